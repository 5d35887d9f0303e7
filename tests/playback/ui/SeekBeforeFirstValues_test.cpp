// A channel that plays from the song start but gets its first values later:
// after a wind or a seek to a place before them, its next note finds on the
// keyboard what a play from the song start gives there, the reset's values
// (on the drum channel the model's kit), whichever way the player got there
// and whatever the keyboard held from a later place. The strips keep showing
// the channel's first values there. The program plays into a recording
// port; the check folds what the port received since the last reset up to
// the channel's next note.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"

#include "support/KeyboardFold.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vlx;
using namespace testutil;

// Named: the tests of this folder build as one unit.
namespace seekfirst {

using Bytes = std::vector<QByteArray>;

constexpr int kMelodic = 2;  // MIDI channel 3
constexpr int kDrums = 9;    // MIDI channel 10

struct Model {
    const char* name;
    int code;
    int kitMsb, kitLsb;  // the bank of the kit the reset gives channel 10; -1: the model has none
};
constexpr Model kModels[] = {
    {"Tyros 5", 74, 127, 0}, {"Pa4X", 82, 120, 0}, {"Integra-7", 71, 120, 0}, {"GM", 0, -1, -1}};

// 240 beats a minute, 480 ticks a beat (a beat: 250 ms), 4 s long. Channel
// 3 and channel 10 play a note a beat from the start. At 1 s, ahead of that
// beat's notes, channel 3 gets its first bank selects (8/0), program 40,
// modulation 70, volume 50, pan 20, expression 90, controllers 71 to 74 30
// to 33, reverb 100, chorus 60 and controller 94 50; channel 10 its first
// kit: program 24 on the model's kit bank.
QByteArray laterValuesSong(const Model& m)
{
    using Message = std::vector<int>;
    const std::vector<Message> melodic = {
        {0xB2, 0, 8},    {0xB2, 32, 0},   {0xC2, 40},      {0xB2, 1, 70},   {0xB2, 7, 50},
        {0xB2, 10, 20},  {0xB2, 11, 90},  {0xB2, 71, 30},  {0xB2, 72, 31},  {0xB2, 73, 32},
        {0xB2, 74, 33},  {0xB2, 91, 100}, {0xB2, 93, 60},  {0xB2, 94, 50}};
    std::vector<Message> kit;
    if (m.kitMsb >= 0) kit = {{0xB9, 0, m.kitMsb}, {0xB9, 32, m.kitLsb}};
    kit.push_back({0xC9, 24});
    auto track = [](int note, int channel, const std::vector<Message>& later) {
        QByteArray t;
        for (int beat = 0; beat < 16; ++beat) {
            uint32_t gap = beat == 0 ? 0 : 360;
            if (beat == 4)
                for (const Message& b : later) {
                    QByteArray one;
                    for (int c : b) one.append(char(c));
                    t += vlq(gap) + one;
                    gap = 0;
                }
            t += ev(gap, {0x90 | channel, note, 90}) + ev(120, {0x80 | channel, note, 0});
        }
        return chunk(t + eot());
    };
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x03, 0xD0, 0x90})) + eot()) +
           track(60, kMelodic, melodic) + track(36, kDrums, kit);
}

// What a play from the song start leaves channel 3 before 1 s: the reset's.
struct Held {
    int key, value;
};
const Held kMelodicAtReset[] = {{0, 0},   {32, 0},  {keyfold::kProgram, 0}, {1, 0},  {7, 100},
                                {10, 64}, {11, 127}, {71, 64}, {72, 64}, {73, 64}, {74, 64},
                                {91, 40}, {93, 0},  {94, 0}};

std::string hex(const Bytes& list, size_t from, size_t to, int channel)
{
    std::string s;
    for (size_t i = from; i < to && i < list.size(); ++i) {
        const QByteArray& b = list[i];
        if (b.isEmpty() || (uint8_t(b[0]) < 0xF0 && (uint8_t(b[0]) & 0x0F) != channel)) continue;
        s += b.toHex(' ').toStdString() + " | ";
    }
    return s;
}

struct FirstValuesProgram : windowtest::Program {
    TTransportControls& t() { return *form->Transport; }
    TMidiPlayer& player() { return t().player(); }
    TCustomTrackBar* bar() { return form->Sliders.TrackBar; }
    bool open(const Model& m)
    {
        ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        return form->OpenChosenFile(apptest::writeFile(dir.path() + "/later.mid", laterValuesSong(m)));
    }
    // The index of the first note-on of `channel` sent at or after `from`; -1 none.
    int noteOn(int channel, size_t from)
    {
        const Bytes sent = rec.bytes();
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].size() == 3 && uint8_t(sent[i][0]) == (0x90 | channel) && sent[i][2] != 0) return int(i);
        return -1;
    }
    // Plays on until channel 3 and channel 10 have each sent a note since
    // message `from` (while playing, the bar follows).
    void untilBothPlay(size_t from)
    {
        ASSERT_EQ(player().State, stPlaying);
        ASSERT_TRUE(QTest::qWaitFor([&] { return noteOn(kMelodic, from) >= 0 && noteOn(kDrums, from) >= 0; }, 20000))
            << "the channels' next notes";
    }
    // PLAY from the song start and STOP once both channels played their
    // first notes; then STOP again: back at the start, the song played from it.
    void playFromStart()
    {
        ASSERT_EQ(player().TimePosition, 0);
        const size_t from = rec.bytes().size();
        t().PlayButtonClick();
        untilBothPlay(from);
        t().StopButtonClick();
        t().StopButtonClick();
        ASSERT_EQ(player().TimePosition, 0);
    }
    // PLAY from the song start through channel 3's first values and the
    // notes behind them, so that the keyboard holds the later values;
    // `stop`: STOP then.
    void playThroughTheValues(bool stop)
    {
        ASSERT_EQ(player().TimePosition, 0);
        t().PlayButtonClick();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const Bytes sent = rec.bytes();
                const auto volume = std::find(sent.begin(), sent.end(), playertest::msg({0xB2, 7, 50}));
                return volume != sent.end() && noteOn(kMelodic, size_t(volume - sent.begin())) >= 0 &&
                       noteOn(kDrums, size_t(volume - sent.begin())) >= 0 && bar()->Value() >= 1000;
            },
            20000))
            << "the values at 1 s and the notes behind them";
        if (stop) t().StopButtonClick();
    }
    // >> or << held until the bar passes `ms` (one step of 300 ms at a time).
    void windTo(int direction, int32_t ms)
    {
        QPushButton* b = direction < 0 ? t().RewButton : t().ForwButton;
        QTest::mousePress(b, Qt::LeftButton);
        ASSERT_TRUE(t().TransportTimer.isActive());
        while (direction < 0 ? bar()->Value() > ms : bar()->Value() < ms) t().TransportTimerTimer();
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    // The bar pressed on its thumb, dragged pixel by pixel until it passes
    // `ms` and let go there.
    void dragTo(int32_t ms)
    {
        QPoint at = bar()->ThumbRect().center().toPoint();
        QTest::mousePress(bar(), Qt::LeftButton, {}, at);
        const int step = bar()->Value() < ms ? 1 : -1;
        while ((step > 0 ? bar()->Value() < ms : bar()->Value() > ms) && at.x() > 0 && at.x() < bar()->width()) {
            at.rx() += step;
            QTest::mouseMove(bar(), at);
        }
        QTest::mouseRelease(bar(), Qt::LeftButton, {}, at);
    }
};

// The keyboard at the first note of `channel` sent from message `from` on:
// what the port received up to it, folded from the last reset.
keyfold::Keyboard keyboardAtNote(FirstValuesProgram& p, int channel, size_t from, size_t& note)
{
    const int at = p.noteOn(channel, from);
    note = at < 0 ? 0 : size_t(at);
    keyfold::Keyboard kb;
    const Bytes sent = p.rec.bytes();
    for (size_t i = 0; i < note; ++i) kb.take(sent[i], int(i));
    return kb;
}

void expectAsFromTheStart(FirstValuesProgram& p, const Model& m, size_t from)
{
    size_t note = 0;
    const keyfold::Keyboard melodic = keyboardAtNote(p, kMelodic, from, note);
    const Bytes sent = p.rec.bytes();
    ASSERT_GE(melodic.LastReset, 0) << "the keyboard got the song's reset";
    for (const Held& h : kMelodicAtReset)
        EXPECT_EQ(melodic.value(kMelodic, h.key), h.value)
            << "channel 3's " << keyfold::keyName(h.key) << "; sent: " << hex(sent, size_t(melodic.LastReset), note, kMelodic);
    const keyfold::Keyboard drums = keyboardAtNote(p, kDrums, from, note);
    // The reset's kit, never a melodic bank: the bank pair is either the
    // kit's or, nothing sent since the reset, the reset's own.
    EXPECT_EQ(drums.value(kDrums, keyfold::kProgram), 0) << hex(sent, size_t(drums.LastReset), note, kDrums);
    for (const auto& [cc, kit] : {std::pair{0, m.kitMsb}, {32, m.kitLsb}}) {
        const int v = drums.value(kDrums, cc);
        EXPECT_TRUE(v == -1 || (kit >= 0 && v == kit))
            << "channel 10's " << keyfold::keyName(cc) << " " << v << "; sent: "
            << hex(sent, size_t(drums.LastReset), note, kDrums);
    }
}

TEST(SeekBeforeFirstValues, TheNextNoteFindsWhatAPlayFromTheStartGivesThere)
{
    struct Way {
        const char* what;
        // Takes the player to a place before 1 s; returns (in `from`) the
        // message after which the channels' next notes are looked for, the
        // player playing towards them.
        std::function<void(FirstValuesProgram&, size_t& from)> go;
    };
    const Way ways[] = {
        {">> from the start",
         [](FirstValuesProgram& p, size_t& from) {
             p.playFromStart();
             p.windTo(1, 300);
             from = p.rec.bytes().size();
             p.t().PlayButtonClick();
         }},
        {"<< back from after the values",
         [](FirstValuesProgram& p, size_t& from) {
             p.playThroughTheValues(true);
             p.windTo(-1, 700);
             from = p.rec.bytes().size();
             p.t().PlayButtonClick();
         }},
        {"the bar while stopped, from the start",
         [](FirstValuesProgram& p, size_t& from) {
             p.playFromStart();
             p.dragTo(400);
             from = p.rec.bytes().size();
             p.t().PlayButtonClick();
         }},
        {"the bar while stopped, back from after the values",
         [](FirstValuesProgram& p, size_t& from) {
             p.playThroughTheValues(true);
             p.dragTo(600);
             from = p.rec.bytes().size();
             p.t().PlayButtonClick();
         }},
        // The press stops playback, the release plays on.
        {"the bar while playing, back from after the values",
         [](FirstValuesProgram& p, size_t& from) {
             p.playThroughTheValues(false);
             p.dragTo(600);
             from = p.rec.bytes().size();
         }},
        {"STOP, STOP and PLAY after the values",
         [](FirstValuesProgram& p, size_t& from) {
             p.playThroughTheValues(true);
             p.t().StopButtonClick();
             from = p.rec.bytes().size();
             p.t().PlayButtonClick();
         }},
    };
    for (const Model& m : kModels)
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(m.name) + ", " + w.what);
            FirstValuesProgram p;
            ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
            size_t from = 0;
            w.go(p, from);
            if (HasFatalFailure()) return;
            ASSERT_LT(p.player().TimePosition, 1000) << "a place before the values";
            p.untilBothPlay(from);
            if (HasFatalFailure()) return;
            p.t().StopButtonClick();
            expectAsFromTheStart(p, m, from);
            // The strip still shows channel 3's first values.
            const TMidiChannelData& md = p.ctx->song.MidiData[size_t(kMelodic)];
            EXPECT_EQ(md.CtrlArray[1].CtrlValue, 70);
            EXPECT_EQ(md.CtrlArray[7].CtrlValue, 50);
            EXPECT_EQ(md.Patch, 40);
        }
}

}  // namespace seekfirst
