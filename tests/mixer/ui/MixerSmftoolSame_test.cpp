// Each mixer edit made on the main window and by `smftool mixer` on the same
// file gives the same saved song.
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/RangeSlider.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

namespace {

// Pianos on channels 1 (volume 100, panorama 30, velocities 40 and 100) and
// 4 (volume 50, velocity 70), after a tempo track.
QByteArray mixerTwoStrips()
{
    // Delta times add up to note 60 sounding from tick 480 to 720 and note 62 from 720 to 960, so
    // both tracks end at tick 960.
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 30}) + ev(480, {0x90, 60, 40}) +
                          ev(240, {0x80, 60, 0}) + ev(0, {0x90, 62, 100}) + ev(240, {0x80, 62, 0}) + eot();
    const QByteArray t2 = ev(0, {0xC3, 0}) + ev(0, {0xB3, 7, 50}) + ev(480, {0x93, 64, 70}) + ev(480, {0x83, 64, 0}) + eot();
    // The header's track count of 3 has to match the chunks that follow. The tempo bytes 07 A1 20
    // are 500000 microseconds a quarter, 120 beats per minute.
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t1) + chunk(t2);
}

}  // namespace

TEST(MixerSmftoolSame, EveryEditGivesTheSameSong)
{
    using Action = std::function<void(windowtest::Program&)>;
    // The return type is spelled out because a deduced one would drop the reference and ask for a
    // copy of the panel.
    auto panel = [](windowtest::Program& p) -> TMixerPanel& { return *p.form->Mixer; };
    // The tool counts strips from 1 and the window's handlers from 0, so "4" goes with index 3 and
    // "6" with index 5. TB_Panorama takes no index: it edits the active strip, which has to be
    // strip 1 after the opening.
    const struct {
        QStringList edit;
        Action window;
    } cases[] = {
        // Pressing the master slider and letting it go unmoved: the song as opened.
        {{"song", "master", "0"}, [&](windowtest::Program& p) { panel(p).MasterVolMouseDown(); panel(p).MasterVolMouseUp(); }},
        {{"4", "volume", "90"}, [](windowtest::Program& p) { p.form->Sliders.TB_Volume[3]->setValue(90); }},
        {{"1", "controller", "10", "100"}, [](windowtest::Program& p) { p.form->Sliders.TB_Panorama->setValue(100); }},
        {{"4", "overview", "10", "0"},
         [&](windowtest::Program& p) {
             // No controller is picked here, so the case relies on the overview opening on
             // controller 10. Strip 4 has no such event in the song.
             panel(p).ControllerOverviewClick();
             auto* f = qobject_cast<TControllerForm*>(p.form->window("TControllerForm"));
             // A failed ASSERT leaves only this lambda; the loop below still saves and compares.
             ASSERT_NE(f, nullptr);
             f->MidiCh_CtrlValue[3]->setValue(0);
         }},
        {{"4", "octave", "down"},
         [&](windowtest::Program& p) {
             panel(p).TransposeMouseDown(3, -1);
             panel(p).TransposeMouseUp(3);
         }},
        {{"1", "velocity-offset", "-50"},
         [&](windowtest::Program& p) {
             // The double click opens the field and Return applies its text. With -50, velocity
             // 100 becomes 50, while 40 would fall to -10, so both sides must also treat the low
             // end alike.
             panel(p).VelocityDblClick(0);
             panel(p).E_Velocity->setText("-50");
             panel(p).VelocityKey(Qt::Key_Return);
         }},
        {{"1", "velocity-range", "60", "90"},
         [&](windowtest::Program& p) {
             // Ctrl with the left button opens the range editor on the strip's own lowest and
             // highest velocity, 40 and 100. Moving the ends to 60 and 90 maps 40 to 60 and 100 to
             // 90.
             panel(p).VelocityMouseDown(0, Qt::LeftButton, Qt::ControlModifier);
             p.form->Sliders.VelocityRangeSlider->setMinValue(60);
             p.form->Sliders.VelocityRangeSlider->setMaxValue(90);
         }},
        {{"6", "add-track"},
         [&](windowtest::Program& p) {
             // Without a chosen input the press would only bring up a message and add no track.
             p.ctx->settings.MidiInputName = "Keyboard";
             panel(p).RecMouseDown(5, Qt::LeftButton);
         }},
        {{"song", "transpose", "-2"},
         [&](windowtest::Program& p) {
             panel(p).SongTransposeClick(-1);
             panel(p).SongTransposeClick(-1);
         }},
        {{"song", "transpose", "5", "3"},
         [&](windowtest::Program& p) {
             for (int i = 0; i < 5; ++i) panel(p).SongTransposeClick(+1);
             panel(p).ITModeClick(3);
         }},
        {{"song", "master", "10"},
         [&](windowtest::Program& p) {
             // The drag has to lie between press and release: the release puts the slider back to
             // 0 and leaves the volumes where the drag took them.
             panel(p).MasterVolMouseDown();
             p.form->Sliders.TB_MasterVol->setValue(10);
             panel(p).MasterVolMouseUp();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.join(' ').toStdString());
        // A new program for each case keeps settings and edits of one case out of the next.
        windowtest::Program p;
        const QString in = p.dir.path() + "/in.mid";
        ASSERT_TRUE(writeFileBytes(in, mixerTwoStrips()));
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        c.window(p);
        const QString fromWindow = p.dir.path() + "/window.mid";
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, fromWindow, 1).Ok);
        const QString fromTool = p.dir.path() + "/tool.mid";
        // The tool reads the untouched input, not the window's result, and writes to a file of its
        // own.
        const ToolRun r = runSmftool(QStringList{"mixer", in, fromTool} + c.edit);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // Hex text keeps zero bytes and makes a difference readable in the failure message.
        EXPECT_EQ(readFileBytes(fromTool).toHex().toStdString(), readFileBytes(fromWindow).toHex().toStdString());
    }
}

// The master slider pressed and let go where it starts changes nothing, a
// silent strip included; the tool's "master 0" leaves it silent as well.
TEST(MixerSmftoolSame, MasterLeftAtZeroKeepsASilentStrip)
{
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(480, {0x90, 60, 90}) + ev(240, {0x80, 60, 0}) + eot();
    const QByteArray t2 = ev(0, {0xC3, 0}) + ev(0, {0xB3, 7, 0}) + ev(480, {0x93, 64, 70}) + ev(240, {0x83, 64, 0}) + eot();
    windowtest::Program p;
    const QString in = p.dir.path() + "/in.mid";
    ASSERT_TRUE(writeFileBytes(in, header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
                                       chunk(t1) + chunk(t2)));
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    // No value is set between press and release, which is the counterpart of the tool's "master
    // 0".
    p.form->Mixer->MasterVolMouseDown();
    p.form->Mixer->MasterVolMouseUp();
    const QString fromWindow = p.dir.path() + "/window.mid";
    ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, fromWindow, 1).Ok);
    const QString fromTool = p.dir.path() + "/tool.mid";
    const ToolRun r = runSmftool(QStringList{"mixer", in, fromTool, "song", "master", "0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Equal files alone would not show that strip 4 is still silent, so its volume event of 0 is
    // looked for in the window's file; the comparison below then covers the tool's file too.
    EXPECT_TRUE(readFileBytes(fromWindow).contains(bytes({0xB3, 7, 0})));
    EXPECT_EQ(readFileBytes(fromTool).toHex().toStdString(), readFileBytes(fromWindow).toHex().toStdString());
}
