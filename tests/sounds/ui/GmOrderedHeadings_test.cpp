// The headings over a GM-ordered browser's sound lists, member by member and
// in both languages; a picture of each window kind for the artifacts.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/ui/GmOrderedPatches.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace vlx;
using windowtest::artifact;

namespace {

TEST(GmOrderedHeadings, SomeMembersEndTheirGermanHeadingsWithAColon)
{
    struct Case {
        int code;
        const char* shot;
        const char* capitalDe;
        const char* variationsDe;
    } cases[] = {
        {19, "xg", "Grund-Sounds", "Variationen"},      {11, "x1", "Grund-Sounds:", "Variationen:"},
        {14, "pa1x", "Grund-Sounds:", "Variationen:"},  {36, "pa80", "Grund-Sounds", "Variationen:"},
        {37, "dox1", "Grund-Sounds", "Variationen:"},   {28, "gems", "Grund-Sounds", "Variationen:"},
        {13, "gem", "Grund-Sounds", "Variationen"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QStringList messages;
        auto set = GmOrderedSet::create(*gmOrderedDesc(c.code), soundtest::sourceData(), dir.path() + "/", false,
                                        messages);
        ASSERT_NE(set, nullptr) << c.code;
        SongDocument doc;
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        doc.song().MidiFileLoaded = true;
        NoBrowserOutput out;
        TSoundBrowser b(*set, doc, out, {});
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::to_string(c.code) + (german ? " de" : " en"));
            OpenRequest r;
            r.Strip = 1;
            r.ChannelLabel = 2;
            r.German = german;
            b.Prepare(r);
            TGmOrderedPatches w(b, german);
            w.ShowState();
            w.show();
            ASSERT_NE(w.L_CapitalTones, nullptr);
            ASSERT_NE(w.L_Tones, nullptr);
            EXPECT_EQ(w.L_CapitalTones->text(), german ? QString::fromUtf8(c.capitalDe) : "Capital tones:");
            EXPECT_EQ(w.L_Tones->text(), german ? QString::fromUtf8(c.variationsDe) : "Variations:");
            if (c.code == 14 || c.code == 36)
                EXPECT_TRUE(w.grab().save(
                    artifact(QStringLiteral("browser_%1_%2").arg(QLatin1String(c.shot), german ? "de" : "en"))));
        }
    }
}

}  // namespace
