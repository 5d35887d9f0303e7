// What the main window does around the song tools: after a tool the lyric
// highlight stands at the position slider's time, and a deleted strip
// leaves the sound window's row empty with its browser closed.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/LyricsView.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowTestUtil.h"
#include "tools/ToolTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>

using namespace vlx;
using namespace tooltest;

namespace {

tooltest::Ev toolsWiringLyric(int tick, const QByteArray& text)
{
    return {tick, bytes({0xFF, 0x05, int(text.size())}) + text};
}

// 120 bpm, 480 ticks: a syllable every 500 ms on track 1 (channel 1), a
// second strip on channel 3.
QByteArray toolsWiringSong()
{
    std::vector<Ev> t1{program(0, 0, 0)};
    const char* words[] = {"one ", "two ", "three ", "four ", "five ", "six"};
    for (int i = 0; i < 6; ++i) {
        t1.push_back(toolsWiringLyric(480 * i, words[i]));
        t1.push_back(on(480 * i, 0, 60));
        t1.push_back(off(480 * i + 240, 0, 60));
    }
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, t1, {program(0, 2, 48), on(0, 2, 67), off(3000, 2, 67)}});
}

}  // namespace

TEST(ToolsWiring, AfterAToolTheLyricHighlightStandsAtTheSlider)
{
    windowtest::Program p("en");
    const QString f = apptest::writeFile(p.dir.path() + "/lyrics.mid", toolsWiringSong());
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    ASSERT_EQ(p.ctx->song.HyphenArrayElements, 6);
    TEditMenu& m = *p.form->EditMenu;
    // Each time the slider stands inside a syllable other than the first.
    for (int32_t at : {1700, 2600}) {
        SCOPED_TRACE(at);
        p.form->Sliders.TrackBar->setValue(at);
        ASSERT_TRUE(m.Item(EditTool::MidiLonger)->isEnabled());
        m.Item(EditTool::MidiLonger)->trigger();
        EXPECT_EQ(p.form->Lyrics->Highlight.CurrentHyphen, at / 500);
        EXPECT_EQ(p.form->Sliders.TrackBar->Value(), at);
    }
}

TEST(ToolsWiring, ADeletedStripLeavesItsSoundRowEmptyAndItsBrowserClosed)
{
    windowtest::Program p("en");
    const QString f = apptest::writeFile(p.dir.path() + "/two.mid", toolsWiringSong());
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    ASSERT_FALSE(sounds->L_Patch[2]->text().isEmpty());
    ASSERT_TRUE(sounds->L_Patch[2]->isEnabled());
    sounds->OpenStripBrowser(2);
    TGmOrderedPatches* browser = sounds->browserWindow(p.ctx->MidiRouting[0].InstrumValue);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->isVisible());

    QTest::mouseClick(p.form->Mixer->Btn_Mute[2], Qt::RightButton);
    ASSERT_FALSE(p.ctx->song.MidiData[2].Active);
    EXPECT_TRUE(sounds->L_Patch[2]->text().isEmpty());
    EXPECT_FALSE(sounds->L_Patch[2]->isEnabled());
    EXPECT_FALSE(browser->isVisible());
    // The other strip's row stays.
    EXPECT_FALSE(sounds->L_Patch[0]->text().isEmpty());
}
