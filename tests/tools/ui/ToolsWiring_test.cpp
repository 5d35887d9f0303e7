// What the main window does around the song tools: after a tool the lyric
// highlight stands at the position slider's time, and a deleted strip
// leaves the sound window's row empty with its browser closed and the
// effect windows of its model closed, only its own blocks freed.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/BlockEditorWindow.h"
#include "effects/ui/EffectWindowSetup.h"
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
#include <QMenu>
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

// A System Exclusive event at `tick`: `hex` is the message after its F0.
tooltest::Ev toolsWiringSysex(int tick, const char* hex)
{
    const QByteArray m = testutil::hexText(hex);
    return {tick, bytes({0xF0}) + vlq(uint32_t(m.size())) + m};
}

// The item of strip `strip` in an effect window's part menu (its last sixteen).
QString toolsWiringPartItem(const BlockEditorWindow& w, int strip)
{
    const QList<QAction*> items = w.partMenu()->actions();
    return items.size() >= 16 ? items[items.size() - 16 + strip]->text() : QString();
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

// Tyros 4, insertion 2 on channel 1 and insertion 3 on channel 2, both
// "Hall 1", their windows and the variation's open: strip 1's mute right
// click with Yes frees insertion 2 alone, and every one of the three
// windows closes, each naming strip 1 in its part menu by its channel.
TEST(ToolsWiring, ADeletedStripClosesEveryEffectWindowOfItsModelAndFreesOnlyItsBlocks)
{
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 62;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 4");
    const QByteArray song =
        smf(480, {{tempo(0, 500000), toolsWiringSysex(0, "43104C0300000100F7"), toolsWiringSysex(0, "43104C03000C00F7"),
                   toolsWiringSysex(0, "43104C0301000100F7"), toolsWiringSysex(0, "43104C03010C01F7")},
                  {program(0, 0, 0), on(0, 0, 60), off(960, 0, 60)},
                  {program(0, 1, 48), on(0, 1, 64), off(960, 1, 64)}});
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/blocks.mid", song)));
    auto window = [&](EffectWindowKind kind, int dsp) {
        return dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(EffectModelId::Tyros4, kind, dsp));
    };
    BlockEditorWindow* dsp2 = window(EffectWindowKind::Insertion, 2);
    BlockEditorWindow* dsp3 = window(EffectWindowKind::Insertion, 3);
    BlockEditorWindow* variation = window(EffectWindowKind::Variation, 0);
    ASSERT_TRUE(dsp2 && dsp3 && variation);
    ASSERT_EQ(dsp2->controller().part(), 0);
    ASSERT_EQ(dsp3->controller().part(), 1);
    ASSERT_EQ(dsp3->typeLabel()->text(), QStringLiteral("Hall 1"));
    const QString dsp3Part = dsp3->partLabel()->text();
    ASSERT_TRUE(dsp3Part.startsWith(QStringLiteral("Ch 2"))) << dsp3Part.toStdString();
    for (BlockEditorWindow* w : {dsp2, dsp3, variation}) w->SetShown(true);
    ASSERT_TRUE(dsp3->isVisible());

    QTest::mouseClick(p.form->Mixer->Btn_Mute[0], Qt::RightButton);
    ASSERT_FALSE(p.ctx->song.MidiData[0].Active);
    for (BlockEditorWindow* w : {dsp2, dsp3, variation}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(toolsWiringPartItem(*w, 0), QStringLiteral("Ch 1"));
    }
    // The block on the deleted strip's channel: part Off and "Through".
    EXPECT_EQ(dsp2->controller().part(), BlockController::kPartOff);
    EXPECT_EQ(dsp2->controller().row(), dsp2->controller().thruRow());
    EXPECT_EQ(dsp2->partLabel()->text(), QStringLiteral("Off"));
    // The block of the other strip keeps its part and type.
    EXPECT_EQ(dsp3->controller().part(), 1);
    EXPECT_EQ(dsp3->typeLabel()->text(), QStringLiteral("Hall 1"));
    EXPECT_EQ(dsp3->partLabel()->text(), dsp3Part);
}
