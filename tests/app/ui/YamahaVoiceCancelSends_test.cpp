// A Yamaha arranger voice tried with its settings ("with effects") on strip
// 2, opened with the right button on its fader, and taken back: what the
// keyboard has afterwards (the sends on the port, overlaid with what waits
// for the next start) for every controller the voices touched is the value
// the strip shows; the strip's own insertion block goes back as its type,
// its part and the parameters the song holds switched on; a Cancel that
// gives the song back leaves it unmarked.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/FaderBrowser.h"
#include "app/ui/MainForm.h"
#include "core/SongDocument.h"
#include "mixer/StripEdit.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/StartSends.h"
#include "playback/ui/TransportControls.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

using namespace vlx;
using namespace testutil;

namespace yamahavoicecancel {

constexpr int kStrip = 1;  // MIDI channel 2
constexpr std::array<int, 7> kControllers = {71, 72, 73, 74, 91, 93, 94};
// What the song gives channel 2 where it sets them itself.
constexpr std::array<uint8_t, 7> kOwnValues = {50, 60, 70, 80, 90, 20, 5};

// Channel 2 on bank 0/0 program 5 with a note a beat from 1 s on; with
// `ownControllers` the song sets 71..74, 91, 93, 94 itself at the start
// (else the load gives the strip its switched-off stand-ins). With `block`
// >= 0, the insertion block of that address byte serves channel 2 with
// Hall 2 and its first two parameters of its own.
QByteArray stripSong(bool ownControllers, int block = -1)
{
    QByteArray two = ev(0, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 5}) + ev(0, {0xB1, 7, 100});
    if (ownControllers)
        for (size_t i = 0; i < kControllers.size(); ++i) two += ev(0, {0xB1, uint8_t(kControllers[i]), kOwnValues[i]});
    QByteArray sys;
    if (block >= 0) {
        const uint8_t b = uint8_t(block);
        sys += sysex(0, bytes({0x43, 0x10, 0x4C, 0x03, b, 0x00, 0x01, 0x01, 0xF7}));
        sys += sysex(0, bytes({0x43, 0x10, 0x4C, 0x03, b, 0x02, 0x21, 0xF7}));
        sys += sysex(0, bytes({0x43, 0x10, 0x4C, 0x03, b, 0x03, 0x33, 0xF7}));
        sys += sysex(0, bytes({0x43, 0x10, 0x4C, 0x03, b, 0x0C, 0x01, 0xF7}));
    }
    uint32_t gap = 960;
    for (int beat = 0; beat < 40; ++beat) {
        two += ev(gap, {0x91, uint8_t(60 + beat % 4), 90}) + ev(240, {0x81, uint8_t(60 + beat % 4), 0});
        gap = 240;
    }
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + sys + eot()) + chunk(two + eot());
}

// Channel 2 as stripSong(true) at the start, and at 21 s program 24 with
// controllers of its own (30..36) before its notes go on.
QByteArray twoPlacesSong()
{
    QByteArray two = ev(0, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 5}) + ev(0, {0xB1, 7, 100});
    for (size_t i = 0; i < kControllers.size(); ++i) two += ev(0, {0xB1, uint8_t(kControllers[i]), kOwnValues[i]});
    uint32_t gap = 960;
    for (int beat = 0; beat < 60; ++beat) {
        if (beat == 40) {
            two += ev(gap, {0xC1, 24});
            for (size_t i = 0; i < kControllers.size(); ++i) two += ev(0, {0xB1, uint8_t(kControllers[i]), uint8_t(30 + i)});
            gap = 0;
        }
        two += ev(gap, {0x91, uint8_t(60 + beat % 4), 90}) + ev(240, {0x81, uint8_t(60 + beat % 4), 0});
        gap = 240;
    }
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(two + eot());
}

struct Model {
    int code;
    const char* instrument;
};
const Model kTyros5{74, "Yamaha Tyros 5"};
const Model kGenos{87, "Yamaha Genos"};
const Model kPsrS970{80, "Yamaha PSR-S970"};
const Model kPsrSx900{97, "Yamaha PSR-SX900"};
const Model kTyros4{62, "Yamaha Tyros 4"};

struct CancelProgram : windowtest::Program {
    CancelProgram() : windowtest::Program("en") {}
    TPatchesForm* sounds() { return faderbrowser::soundWindow(*form); }
    bool open(const Model& m, const QByteArray& song)
    {
        ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        ctx->MidiRouting[0].Instrument = QString::fromLatin1(m.instrument);
        return form->OpenChosenFile(apptest::writeFile(dir.filePath("song.mid"), song));
    }
    // Strip 2's browser, opened with the right button on its fader (else
    // with a double click on its row of the sound window), on its Panel voices.
    TGroupedBrowserForm* browser(const Model& m, bool fromFader = true)
    {
        if (!sounds()) return nullptr;
        if (fromFader) form->Mixer->VolumeMouseDown(kStrip, Qt::RightButton);
        else sounds()->L_Patch00DblClick(kStrip);
        QCoreApplication::processEvents();
        TGroupedBrowserForm* w = sounds()->groupedWindow(m.code);
        if (!w || !w->isVisible()) return nullptr;
        const int panel = w->browser().Set.groupIndex(QStringLiteral("panel"));
        if (panel < 0) return nullptr;
        w->RB_Groups[size_t(panel)]->click();
        return w;
    }
    void drain(TGroupedBrowserForm* w) { faderbrowser::drain(w); }
    // Two Panel voices clicked one after the other: where the model's
    // tables hold a voice with settings of its own (not the neutral ones:
    // 64 for the sound controllers, reverb 40, chorus 0), another voice of
    // its category and then that one; else two voices of the second category.
    void tryTwoVoices(TGroupedBrowserForm* w)
    {
        const GroupedBrowser& b = w->browser();
        const SoundGroup& g = b.Set.Groups[size_t(b.View.Current)];
        auto neutral = [](const YamahaVoiceData& d) {
            return d.Ctrl71 == 64 && d.Ctrl72 == 64 && d.Ctrl73 == 64 && d.Ctrl74 == 64 && d.Ctrl91 == 40 && d.Ctrl93 == 0;
        };
        int category = 1, second = 2;
        for (size_t i = 0; i < g.VoiceData.size() && i < g.Sounds.Entries.size(); ++i) {
            if (neutral(g.VoiceData[i])) continue;
            category = g.Sounds.Entries[i].CatIndex;
            soundtest::clickRow(w->LB_Categories, category);
            second = -1;
            for (int r = 0; r < w->LB_Sounds->count() && second < 0; ++r)
                if (w->LB_Sounds->item(r)->text() == g.Sounds.Entries[i].Name) second = r;
            break;
        }
        soundtest::clickRow(w->LB_Categories, category);
        ASSERT_GT(w->LB_Sounds->count(), std::max(second, 2));
        ASSERT_GE(second, 0);
        soundtest::clickRow(w->LB_Sounds, second == 1 ? 2 : 1);
        soundtest::clickRow(w->LB_Sounds, second);
        drain(w);
    }
    // What the keyboard has for controller `c` on channel 2 from the sends
    // since the recorder was cleared, overlaid with what waits for the next
    // start; -1: nothing.
    int keyboard(int c)
    {
        int v = -1;
        for (const QByteArray& b : rec.bytes())
            if (b.size() == 3 && uint8_t(b[0]) == 0xB1 && b[1] == c) v = uint8_t(b[2]);
        const int pending = form->Transport->player().Realtime[size_t(kStrip)].Ctrl[size_t(c)];
        return pending >= 0 ? pending : v;
    }
    int shown(int c) { return ControllerPanelValue(*ctx, kStrip, c); }
    // What the keyboard has on channel 2 for bank select MSB, LSB and the
    // program from the sends since the recorder was cleared, overlaid with
    // what waits for the next start; -1: nothing.
    std::array<int, 3> keyboardSound()
    {
        std::array<int, 3> v = sentSound(rec.bytes());
        const TRealtimeChannel& rt = form->Transport->player().Realtime[size_t(kStrip)];
        if (rt.Ctrl[0] >= 0) v[0] = rt.Ctrl[0];
        if (rt.Ctrl[32] >= 0) v[1] = rt.Ctrl[32];
        if (rt.Patch >= 0) v[2] = rt.Patch;
        return v;
    }
    // The same from `sent` alone, on top of `v`.
    static std::array<int, 3> sentSound(const std::vector<QByteArray>& sent, std::array<int, 3> v = {-1, -1, -1})
    {
        for (const QByteArray& b : sent) {
            if (b.size() == 3 && uint8_t(b[0]) == 0xB1 && b[1] == 0) v[0] = uint8_t(b[2]);
            if (b.size() == 3 && uint8_t(b[0]) == 0xB1 && b[1] == 32) v[1] = uint8_t(b[2]);
            if (b.size() >= 2 && uint8_t(b[0]) == 0xC1) v[2] = uint8_t(b[1]);
        }
        return v;
    }
    // The strip's bank selects and program as its channel record holds them.
    std::array<int, 3> stripSound()
    {
        const TMidiChannelData& d = ctx->song.MidiData[size_t(kStrip)];
        return {d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch};
    }
    // The song position bar moved to `ms`, as a drag ends.
    void seek(int32_t ms)
    {
        TTransportControls& t = *form->Transport;
        t.TrackBarMouseDown(Qt::LeftButton);
        form->Sliders.TrackBar->setValue(ms);
        t.TrackBarMouseUp(Qt::LeftButton);
        t.SlidersUpdateTimerTimer();
        QCoreApplication::processEvents();
    }
};

enum class End { Cancel, Esc, CloseBox, OldVoice };

std::string endName(End e)
{
    switch (e) {
    case End::Cancel: return "Cancel";
    case End::Esc: return "Esc";
    case End::CloseBox: return "close box";
    case End::OldVoice: return "Old Voice";
    }
    return "";
}

void finish(TGroupedBrowserForm* w, End e)
{
    switch (e) {
    case End::Cancel: QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton); break;
    case End::Esc: QTest::keyClick(w, Qt::Key_Escape); break;
    case End::CloseBox: w->close(); break;
    case End::OldVoice: QTest::mouseClick(w->Btn_OldVoice, Qt::LeftButton); break;
    }
}

TEST(YamahaVoiceCancelSends, TheKeyboardGetsTheStripsControllersBackAndTheSongIsUnmarked)
{
    struct Case {
        Model model;
        bool ownControllers;
        End end;
        bool portHeld = true;  // the output is held open while stopped: the sends go out at once
    };
    std::vector<Case> cases;
    for (const Model& m : {kTyros5, kGenos})
        for (const bool own : {true, false})
            for (const End e : {End::Cancel, End::Esc, End::CloseBox, End::OldVoice}) cases.push_back({m, own, e});
    cases.push_back({kGenos, true, End::Cancel, false});
    cases.push_back({kTyros5, true, End::OldVoice, false});
    cases.push_back({kPsrS970, true, End::Cancel});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model.instrument) + (c.ownControllers ? ", its own controllers" : ", stand-ins") +
                     ", " + endName(c.end) + (c.portHeld ? "" : ", port not held open"));
        CancelProgram p;
        ASSERT_TRUE(p.open(c.model, stripSong(c.ownControllers))) << p.messages.join(" | ").toStdString();
        p.ctx->settings.GrabMidiDriver = c.portHeld;
        SongDocument& doc = p.ctx->doc;
        doc.SongChanged = doc.AutoBackupChanged = false;
        std::array<int, kControllers.size()> opening{};
        for (size_t i = 0; i < kControllers.size(); ++i) opening[i] = p.shown(kControllers[i]);
        if (c.ownControllers)
            for (size_t i = 0; i < kControllers.size(); ++i) ASSERT_EQ(opening[i], kOwnValues[i]);
        p.rec.clear();
        TGroupedBrowserForm* w = p.browser(c.model);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->CB_WithDSP->isChecked());
        ASSERT_NO_FATAL_FAILURE(p.tryTwoVoices(w));
        // The voices reached the keyboard with other values than the strip's.
        ASSERT_NE(p.keyboard(91), opening[4]);

        finish(w, c.end);
        p.drain(w);
        EXPECT_EQ(w->isVisible(), c.end == End::OldVoice);
        for (size_t i = 0; i < kControllers.size(); ++i) {
            const int cc = kControllers[i];
            EXPECT_EQ(p.shown(cc), opening[i]) << "controller " << cc << ": the strip shows its opening value";
            const int kb = p.keyboard(cc);
            if (kb >= 0) EXPECT_EQ(kb, p.shown(cc)) << "controller " << cc << ": the keyboard has what the strip shows";
        }
        if (c.end == End::OldVoice) {
            // Old Voice leaves the song marked; the Cancel after it gives it back.
            QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
            p.drain(w);
        }
        EXPECT_FALSE(doc.SongChanged) << "the song given back is not marked changed";
        EXPECT_FALSE(doc.AutoBackupChanged);
    }
}

// The strip's own insertion block (Hall 2, its first two parameters on, the
// rest switched off) given to the tried voices and taken back: once the
// block serves the strip again, the keyboard gets those two parameters only,
// with the song's values, not the placeholders of the parameters the song
// holds switched off; the type, the part and the two parameters the
// keyboard has last are the song's.
TEST(YamahaVoiceCancelSends, TheStripsOwnBlockComesBackAsTheSongHoldsItSwitchedOn)
{
    const QByteArray head = bytes({0xF0, 0x43, 0x10, 0x4C, 0x03, 0x00});
    auto message = [&head](uint8_t address, std::initializer_list<uint8_t> data) {
        QByteArray m = head + char(address);
        for (uint8_t d : data) m += char(d);
        return m + char(0xF7);
    };
    const QByteArray type = message(0x00, {0x01, 0x01}), part = message(0x0C, {0x01});
    const QByteArray first = message(0x02, {0x21}), second = message(0x03, {0x33});
    for (const Model& m : {kTyros5, kGenos}) {
        for (const End e : {End::Cancel, End::OldVoice}) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + endName(e));
            CancelProgram p;
            ASSERT_TRUE(p.open(m, stripSong(true, 0))) << p.messages.join(" | ").toStdString();
            TGroupedBrowserForm* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            ASSERT_NO_FATAL_FAILURE(p.tryTwoVoices(w));
            p.rec.clear();
            finish(w, e);
            p.drain(w);
            std::vector<QByteArray> block;
            for (const QByteArray& b : p.rec.bytes())
                if (b.startsWith(head) && b.size() > head.size() + 1) block.push_back(b);
            std::string sent;
            for (const QByteArray& b : block) sent += b.toHex(' ').toStdString() + " | ";
            const auto last = [&block](uint8_t address) {
                for (auto it = block.rbegin(); it != block.rend(); ++it)
                    if (uint8_t((*it)[6]) == address) return *it;
                return QByteArray();
            };
            EXPECT_EQ(last(0x00), type) << sent;
            EXPECT_EQ(last(0x0C), part) << sent;
            EXPECT_EQ(last(0x02), first) << sent;
            EXPECT_EQ(last(0x03), second) << sent;
            const auto served = std::find(block.rbegin(), block.rend(), part);
            ASSERT_NE(served, block.rend()) << sent;
            const std::vector<QByteArray> after(block.end() - (served - block.rbegin()), block.end());
            EXPECT_EQ(after, (std::vector<QByteArray>{first, second})) << sent;
            if (e == End::OldVoice) w->Btn_CancelClick();
        }
    }
}

// Voices tried where the strip's second controllers are in force, the song
// moved back before them, Old Voice and OK: OK commits the chosen voice,
// and the controllers the voices wrote at the second place hold the song's
// values again, as the strip's controllers where the song stands do.
TEST(YamahaVoiceCancelSends, OldVoiceThenOkAfterAMoveLeavesTheControllersTheVoicesWrote)
{
    for (const Model& m : {kTyros5, kGenos}) {
        SCOPED_TRACE(m.instrument);
        CancelProgram p;
        ASSERT_TRUE(p.open(m, twoPlacesSong())) << p.messages.join(" | ").toStdString();
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(kStrip)];
        p.seek(25000);
        ASSERT_EQ(d.Patch, 24);
        std::array<PtrMidiEvent, kControllers.size()> later{};
        for (size_t i = 0; i < kControllers.size(); ++i) {
            later[i] = d.CtrlArray[size_t(kControllers[i])].CtrlEvent;
            ASSERT_NE(later[i], nullptr);
            ASSERT_EQ(int(later[i]->Value[1]), int(30 + i));
        }
        TGroupedBrowserForm* w = p.browser(m);
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(p.tryTwoVoices(w));
        ASSERT_NE(later[4]->Value[1], 34) << "the voice wrote its reverb send where the song stood";
        p.seek(10000);
        ASSERT_EQ(d.CtrlArray[91].CtrlValue, 90);
        p.rec.clear();
        QTest::mouseClick(w->Btn_OldVoice, Qt::LeftButton);
        p.drain(w);
        const GroupedBrowser& b = w->browser();
        const int chosen = b.Patch;
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        p.drain(w);
        EXPECT_EQ(d.Patch, chosen) << "OK commits the voice chosen before Old Voice";
        for (size_t i = 0; i < kControllers.size(); ++i) {
            const int cc = kControllers[i];
            EXPECT_EQ(int(later[i]->Value[1]), int(30 + i)) << "controller " << cc << " at the second place";
            EXPECT_EQ(later[i]->DLength, 3) << "controller " << cc << " at the second place";
            EXPECT_EQ(p.shown(cc), kOwnValues[i]) << "controller " << cc << " where the song stands";
            const int kb = p.keyboard(cc);
            if (kb >= 0) EXPECT_EQ(kb, kOwnValues[i]) << "controller " << cc << ": the keyboard has what the strip shows";
        }
    }
}

std::string soundText(const std::array<int, 3>& s)
{
    return std::to_string(s[0]) + "/" + std::to_string(s[1]) + "/" + std::to_string(s[2]);
}

// Two voices tried, Old Voice, OK: the keyboard, which Old Voice gave the
// opening voice back, gets the committed voice's bank select and program,
// sent at once where the output is held open, else waiting for the next
// start in place of Old Voice's; nothing else goes out (no controller, no
// block, no note). PLAY from where the song stands leaves the keyboard on
// the strip's voice. With a click after Old Voice the keyboard has the
// choice already, and OK sends nothing.
TEST(YamahaVoiceCancelSends, OldVoiceThenOkGivesTheKeyboardTheCommittedVoice)
{
    struct Case {
        Model model;
        bool fromFader;
        bool portHeld;
        bool clickAfter = false;  // a voice clicked again after Old Voice
        bool drainFirst = true;   // Old Voice's sends all out before OK
    };
    std::vector<Case> cases;
    for (const Model& m : {kTyros5, kGenos, kPsrS970, kPsrSx900})
        for (const bool fader : {true, false})
            for (const bool held : {true, false}) cases.push_back({m, fader, held});
    cases.push_back({kTyros4, true, true});
    cases.push_back({kTyros4, false, false});
    cases.push_back({kTyros5, true, true, true});
    cases.push_back({kGenos, false, false, true});
    cases.push_back({kTyros5, true, true, false, false});
    cases.push_back({kGenos, true, false, false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model.instrument) + (c.fromFader ? ", from the fader" : ", from the sound window") +
                     (c.portHeld ? ", output held open" : ", output not held open") +
                     (c.clickAfter ? ", a click after Old Voice" : "") +
                     (c.drainFirst ? "" : ", OK while Old Voice's sends still wait"));
        CancelProgram p;
        ASSERT_TRUE(p.open(c.model, stripSong(true))) << p.messages.join(" | ").toStdString();
        p.ctx->settings.GrabMidiDriver = c.portHeld;
        p.form->Transport->player().Options.GrabMidiDriver = c.portHeld;
        // Stopped in the middle of the song, past its program change.
        p.seek(5000);
        playertest::StartSends(*p.form->Transport, p.rec);  // what the seek queued is gone
        p.rec.clear();
        TGroupedBrowserForm* w = p.browser(c.model, c.fromFader);
        ASSERT_NE(w, nullptr);
        const std::array<int, 3> opening = p.stripSound();
        ASSERT_NO_FATAL_FAILURE(p.tryTwoVoices(w));
        const GroupedBrowser& b = w->browser();
        const std::array<int, 3> chosen{b.CC00, b.CC32, b.Patch};
        ASSERT_NE(chosen, opening);
        QTest::mouseClick(w->Btn_OldVoice, Qt::LeftButton);
        if (c.drainFirst || c.clickAfter) p.drain(w);
        ASSERT_EQ(p.stripSound(), opening) << "Old Voice lets the opening voice be heard";
        if (c.drainFirst || c.clickAfter) ASSERT_EQ(p.keyboardSound(), opening) << soundText(p.keyboardSound());
        std::array<int, 3> committed = chosen;
        if (c.clickAfter) {
            ASSERT_NO_FATAL_FAILURE(p.tryTwoVoices(w));
            committed = {b.CC00, b.CC32, b.Patch};
        }
        const size_t before = p.rec.bytes().size();
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        p.drain(w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(p.stripSound(), committed) << "OK commits the voice chosen before Old Voice";
        EXPECT_EQ(p.keyboardSound(), p.stripSound())
            << "after OK: the keyboard " << soundText(p.keyboardSound()) << ", the strip " << soundText(p.stripSound());
        const std::vector<QByteArray> all = p.rec.bytes();
        const std::vector<QByteArray> sent(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end());
        std::string text;
        for (const QByteArray& m : sent) text += m.toHex(' ').toStdString() + " | ";
        if (c.drainFirst || c.clickAfter) {
            // What OK sends, or nothing: no controller, block or note.
            std::vector<QByteArray> expected;
            if (c.portHeld && !c.clickAfter)
                expected = {playertest::msg({0xB1, 0, committed[0]}), playertest::msg({0xB1, 32, committed[1]}),
                            playertest::msg({0xC1, committed[2]})};
            EXPECT_EQ(sent.size(), expected.size()) << text;
            for (size_t i = 0; i < std::min(sent.size(), expected.size()); ++i)
                EXPECT_EQ(sent[i].left(expected[i].size()), expected[i]) << text;
        }
        // PLAY from where the song stands: the keyboard stays on the strip's voice.
        const std::array<int, 3> sentBefore = CancelProgram::sentSound(all);
        const std::array<int, 3> kb = CancelProgram::sentSound(playertest::StartSends(*p.form->Transport, p.rec), sentBefore);
        EXPECT_EQ(kb, p.stripSound()) << "after PLAY: the keyboard " << soundText(kb) << ", the strip "
                                      << soundText(p.stripSound());
    }
}

}  // namespace yamahavoicecancel

