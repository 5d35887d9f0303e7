// The browser's note button in the running program: a right click moves the
// song to the strip's next note. After two strips exchanged their output
// channels each keeps its own events, so the next note is still the one of
// the strip's own events, not of the strip now playing on its old channel.
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include "app/AppContext.h"
#include "playback/MidiPlayer.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace vlx;

namespace browsernotebuttontest {

// 120 BPM, 480 ticks a beat: strip 1 plays at 1000 and 3000 ms, strip 5 at
// 2000 and 4000 ms.
QByteArray twoStripSong()
{
    using namespace testutil;
    auto strip = [](int c, uint32_t first, uint32_t second) {
        return ev(0, {0xB0 | c, 0, 0}) + ev(0, {0xB0 | c, 32, 2}) + ev(0, {0xC0 | c, 0}) +
               ev(first, {0x90 | c, 60, 100}) + ev(240, {0x80 | c, 60, 0}) + ev(second - 240, {0x90 | c, 62, 100}) +
               ev(240, {0x80 | c, 62, 0});
    };
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
           chunk(strip(1, 960, 1920) + eot()) + chunk(strip(5, 1920, 1920) + eot());
}

TEST(BrowserNoteButton, RightClickFindsTheStripsOwnNextNoteAfterAnExchange)
{
    struct Case {
        const char* name;
        bool exchanged;
        int strip;
        int32_t expected;
    };
    const Case cases[] = {
        {"strip 1", false, 1, 1000},
        {"strip 1 playing on channel 6", true, 1, 1000},
        {"strip 5 playing on channel 2", true, 5, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = 15;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland SC-88");
        const QString path = p.dir.path() + "/two.mid";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(twoStripSong());
        }
        ASSERT_TRUE(p.form->OpenChosenFile(path));
        ASSERT_EQ(p.ctx->Player->TimePosition.load(), 0);
        if (c.exchanged) {
            // What an exchange changes: the strips' channels, not their events.
            p.ctx->song.MidiData[1].MidiChannel = 5;
            p.ctx->song.MidiData[5].MidiChannel = 1;
        }
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->L_Patch00DblClick(c.strip);
        BrowserWindowFrame* w = sounds->windowOf(15);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        ASSERT_NE(w->Btn_GoToFirstNote, nullptr);
        QTest::mousePress(w->Btn_GoToFirstNote, Qt::RightButton);
        EXPECT_EQ(p.ctx->Player->TimePosition.load(), c.expected);
    }
}

}  // namespace browsernotebuttontest
