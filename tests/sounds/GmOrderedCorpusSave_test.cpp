// Every corpus song opened for every GM-ordered keyboard model, as the
// program opens it (the model's name queries adapt unknown sounds and switch
// bank selects on and off), can be saved: no event is left half switched.
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "sounds/GmOrderedSet.h"

using namespace vlx;

TEST(GmOrderedCorpusSave, EverySongOpenedForEveryModelSaves)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    for (const GmOrderedDesc& d : gmOrderedMembers()) {
        for (const QString& f : songs) {
            SCOPED_TRACE(f.toStdString() + " model " + std::to_string(d.Code));
            HeadlessSong t(d.Code);
            ASSERT_TRUE(t.open(f));
            QByteArray bytes;
            const SaveResult r = t.encode(1, f, bytes);
            EXPECT_EQ(r.status, SaveResult::Saved) << r.message.toStdString();
        }
    }
}
