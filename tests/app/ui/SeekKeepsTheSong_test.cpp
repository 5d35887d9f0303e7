// A seek or playback that reaches a later program change shows its sound on
// the strip; the name it shows changes nothing in the song: a save after it
// gives the bytes of a save before it.
#include "app/AppContext.h"
#include "app/SongIO.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vlx;

// Real songs whose tracks send bank selects before later program changes,
// on the General MIDI output (whose converter switches the strip's bank
// selects off) and on an XG output.
TEST(SeekKeepsTheSong, ASeekPastALaterProgramChangeChangesNoByte)
{
    const QString song = QStringLiteral("%1/tttheme2.mid").arg(QLatin1String(testutil::kCorpus));
    if (!QFileInfo::exists(song)) GTEST_SKIP() << "the openttd-openmsx package is missing (scripts/setup installs it)";
    for (const int code : {0, 19}) {
        SCOPED_TRACE(code);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
        ASSERT_TRUE(p.form->OpenChosenFile(song)) << p.messages.join('|').toStdString();
        const QString before = p.dir.path() + "/before.mid", after = p.dir.path() + "/after.mid";
        ASSERT_TRUE(SaveSongAs(*p.ctx, before, 1).Ok);
        const bool changed = p.ctx->doc.SongChanged;
        // forward past later program changes, then back before them
        for (const int at : {61000, 120000, 5000, 61000}) {
            p.form->Sliders.TrackBar->setValue(at);
            p.form->Transport->SlidersUpdateTimerTimer();
            QCoreApplication::processEvents();
        }
        // the strips show program changes of later in the song (61 s)
        int later = 0;
        for (int s = 0; s < 16; ++s)
            if (p.ctx->song.MidiData[size_t(s)].PatchEvent && p.ctx->song.MidiData[size_t(s)].PatchEvent != p.ctx->song.FirstPatches[size_t(s)])
                ++later;
        EXPECT_GT(later, 0);
        EXPECT_EQ(p.ctx->doc.SongChanged, changed);
        ASSERT_TRUE(SaveSongAs(*p.ctx, after, 1).Ok);
        EXPECT_EQ(testutil::readFileBytes(after), testutil::readFileBytes(before));
    }
}
