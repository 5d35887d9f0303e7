// A strip's name that repairs the strip's bank select in place, once the
// song is open, changes the events and nothing else: the song does not count
// as changed for the save question or the automatic backup.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vlx;
using namespace apptest;

TEST(SoundNameRepair, LeavesTheUnsavedChangesFlagsAsTheyWere)
{
    using namespace testutil;
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    ctx.settings.AutoProgChange = true;
    ctx.settings.MidiRouteLoad[0].Instrument = QStringLiteral("Ketron SD5");
    ctx.DataPath = dir.path() + "/data/";
    BuildActiveRoutes(ctx);
    // Channel 3 on bank 0, program 65, which the SD5's bank 0 lacks.
    const QByteArray t = ev(0, {0xB2, 0, 0}) + ev(0, {0xC2, 65}) + ev(0, {0x92, 60, 90}) + ev(96, {0x82, 60, 0});
    const QString path = writeFile(dir.path() + "/songs/sd5.mid", header(1, 1, 96) + chunk(t + eot()));
    ASSERT_TRUE(OpenSongInContext(ctx, path, false, {}).Loaded);
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        TMidiChannelData& d = ctx.song.MidiData[2];
        ASSERT_NE(d.CtrlArray[0].CtrlEvent, nullptr);
        // Another bank select written into the strip, as a browser on
        // another model would; the next name query finds it unknown.
        d.CtrlArray[0].CtrlValue = 64;
        d.CtrlArray[0].CtrlEvent->Value[1] = 64;
        ctx.doc.SongChanged = before;
        ctx.doc.AutoBackupChanged = before;
        EXPECT_EQ(ctx.soundNames->PatchName(32, ctx.song, 2), QString());
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], 0);
        EXPECT_EQ(ctx.doc.SongChanged, before);
        EXPECT_EQ(ctx.doc.AutoBackupChanged, before);
    }
}
