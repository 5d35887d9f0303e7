// The sound browser's "< >" in the running program: after two strips
// exchanged their output channels each strip still jumps to its own notes
// (the song's events keep their channel), the left button to the first
// note, the right button to the next one.
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ChannelRedirect.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

// 120 beats a minute, 480 ticks a beat: strip 1 plays at 500 and 2000 ms.
QByteArray firstStripNotes()
{
    return ev(0, {0xC0, 4}) + ev(480, {0x90, 60, 100}) + ev(240, {0x80, 60, 0}) + ev(1200, {0x90, 62, 100}) +
           ev(240, {0x80, 62, 0});
}

// The song opened with the Ketron Event set on the main output (strip 1 and
// 2 exchanged first when asked) and strip 1's browser shown; null if any step fails.
BrowserWindowFrame* openStripOneBrowser(windowtest::Program& p, const QByteArray& song, bool exchange = false)
{
    p.ctx->MidiRouting[0].InstrumValue = 104;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Ketron Event");
    if (!p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", song))) return nullptr;
    if (exchange) ExchangeStripChannels(p.ctx->song, 0, 1, nullptr);
    auto* sounds = static_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
    if (!sounds) return nullptr;
    sounds->DisplayInstrumentPatches(0, true);
    BrowserWindowFrame* w = sounds->windowOf(p.ctx->MidiRouting[0].InstrumValue);
    return w && w->Btn_GoToFirstNote ? w : nullptr;
}

}  // namespace

TEST(BrowserNoteJump, EachStripJumpsToItsOwnNotesAfterAnExchange)
{
    windowtest::Program p{"en"};
    // Strip 2 plays at 1000 ms.
    const QByteArray second = ev(0, {0xC1, 8}) + ev(960, {0x91, 64, 100}) + ev(240, {0x81, 64, 0});
    const QByteArray song = header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                            chunk(firstStripNotes() + eot()) + chunk(second + eot());
    BrowserWindowFrame* w = openStripOneBrowser(p, song, true);
    ASSERT_NE(w, nullptr);
    TCustomTrackBar* bar = p.form->Sliders.TrackBar;
    struct Press {
        Qt::MouseButton button;
        int32_t position;  // where the song stands afterwards
    };
    const Press presses[] = {{Qt::RightButton, 500}, {Qt::RightButton, 2000}, {Qt::LeftButton, 500}};
    for (const Press& c : presses) {
        SCOPED_TRACE(std::to_string(int(c.button)) + " to " + std::to_string(c.position));
        QTest::mousePress(w->Btn_GoToFirstNote, c.button, {}, QPoint(4, 4));
        EXPECT_EQ(bar->Value(), c.position);
    }
}

// The right button looks for the next note after where the song position
// slider stands, also when the player stands elsewhere (the slider set
// without the player following it, as while it is dragged).
TEST(BrowserNoteJump, NextNoteSearchStartsAtTheSlider)
{
    windowtest::Program p{"en"};
    const QByteArray song =
        header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(firstStripNotes() + eot());
    BrowserWindowFrame* w = openStripOneBrowser(p, song);
    ASSERT_NE(w, nullptr);
    TCustomTrackBar* bar = p.form->Sliders.TrackBar;
    struct Case {
        int32_t player, slider;  // where each stands before the press
        int32_t position;        // where the song stands afterwards
    };
    const Case cases[] = {
        {0, 600, 2000},    // the slider past the first note, the player before it
        {2000, 100, 500},  // the player past the last note, the slider before the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " / " + std::to_string(c.slider));
        bar->setValue(c.player);  // the player follows
        ASSERT_EQ(int32_t(p.ctx->Player->TimePosition), c.player);
        {
            const QSignalBlocker quiet(bar);
            bar->setValue(c.slider);
        }
        ASSERT_EQ(int32_t(p.ctx->Player->TimePosition), c.player);
        QTest::mousePress(w->Btn_GoToFirstNote, Qt::RightButton, {}, QPoint(4, 4));
        EXPECT_EQ(bar->Value(), c.position);
        EXPECT_EQ(int32_t(p.ctx->Player->TimePosition), c.position);
    }
}
