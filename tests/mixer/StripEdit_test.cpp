// The strip controller edit: which event changes, when it is switched on,
// whether the value goes out now or waits, and on which status byte.
#include "mixer/MixerTestUtil.h"
#include "mixer/StripEdit.h"

#include "core/EventSwitch.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

enum class EventKind { None, Active, SwitchedOff };

struct EditCase {
    const char* name;
    TEditSource source;
    EventKind event;
    int route;          // 0 a MIDI port, 2 a VST instrument
    bool playing;
    bool grab;
    bool forced10;      // the second drum editor forces the strip onto channel 10
    int labelChannel;   // the strip's channel (0-based) after an exchange
    // expected
    bool changed;       // the song is marked changed
    bool sent;
    bool pending;
    QByteArray message; // what went out, when sent
};

QByteArray cc(int status, int c, int v) { return msg({status, c, v}); }

class StripEditMatrix : public ::testing::TestWithParam<EditCase> {};

TEST_P(StripEditMatrix, EventSendAndPending)
{
    const EditCase& k = GetParam();
    Rig rig;
    rig.load({2});
    PtrMidiEvent ev = nullptr;
    const int c = k.source == TEditSource::VolumeSlider ? 7 : 10;
    if (k.event == EventKind::Active)
        ev = addChannel(rig.song(), 1, 0xB2, c, 40, 0);
    else if (k.event == EventKind::SwitchedOff)
        ev = add(rig.song(), 1, NewInactiveControlChange(2, uint8_t(c), 64, 500, 1, "x"));
    rig.finish();
    if (k.event == EventKind::SwitchedOff) {
        rig.song().MidiData[2].CtrlArray[size_t(c)].CtrlEvent = ev;
        rig.song().MidiData[2].CtrlArray[size_t(c)].CtrlValue = 64;
    }
    rig.song().MidiData[2].MidiChannel = int8_t(k.labelChannel);
    rig.rt(2).MidiOutIndex = uint8_t(k.route);
    rig.playing(k.playing);
    rig.grab(k.grab);
    if (k.forced10) {
        rig.player->DrumParts[1].DrumMidiChannel = 2;
        rig.player->DrumParts[1].ForceToChannel10 = true;
    }

    const TStripEditResult r = StripControllerEdit(*rig.ctx, 2, c, 100, k.source);
    EXPECT_TRUE(r.Applied);
    EXPECT_EQ(rig.song().MidiData[2].CtrlArray[size_t(c)].CtrlValue, 100);
    EXPECT_EQ(rig.ctx->AutoBackupChanged, k.changed);
    EXPECT_EQ(r.Sent, k.sent);
    EXPECT_EQ(r.Pending, k.pending);
    const std::vector<QByteArray> out = rig.sent();
    if (k.sent) {
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], k.message);
    } else {
        EXPECT_TRUE(out.empty());
    }
    const bool volume = k.source == TEditSource::VolumeSlider;
    EXPECT_EQ(rig.rt(2).Ctrl[size_t(c)], !volume && k.pending ? 100 : -1);
    EXPECT_EQ(rig.rt(2).Volume, volume && k.pending ? 100 : -1);
    if (ev) {
        // The event takes the value and is on; its channel stays the strip's own.
        EXPECT_EQ(ev->Value[1], 100);
        EXPECT_EQ(ev->DLength, 3);
        EXPECT_EQ(ev->Command, 0xB2);
        EXPECT_EQ(ev->DType, 1);
        EXPECT_EQ(r.SwitchedOn, k.event == EventKind::SwitchedOff);
    }
}

const EditCase kCases[] = {
    // No event: the controller panel changes the value only.
    {"NoEvent", TEditSource::ControllerSlider, EventKind::None, 0, true, true, false, 2, false, false, false, {}},
    {"NoEventOverview", TEditSource::Overview, EventKind::None, 0, true, true, false, 2, false, false, false, {}},
    // The volume is marked, sent or kept even without an event.
    {"VolumeNoEventStopped", TEditSource::VolumeSlider, EventKind::None, 0, false, false, false, 2, true, false, true, {}},
    {"VolumeNoEventPlaying", TEditSource::VolumeSlider, EventKind::None, 0, true, false, false, 2, true, true, false, cc(0xB2, 7, 100)},
    {"PlayingSends", TEditSource::ControllerSlider, EventKind::Active, 0, true, false, false, 2, true, true, false, cc(0xB2, 10, 100)},
    {"StoppedKeeps", TEditSource::ControllerSlider, EventKind::Active, 0, false, false, false, 2, true, false, true, {}},
    {"GrabbedPortSends", TEditSource::ControllerSlider, EventKind::Active, 0, false, true, false, 2, true, true, false, cc(0xB2, 10, 100)},
    {"SwitchedOffIsSwitchedOn", TEditSource::ControllerSlider, EventKind::SwitchedOff, 0, false, false, false, 2, true, false, true, {}},
    {"VolumeSwitchedOffGrabbed", TEditSource::VolumeSlider, EventKind::SwitchedOff, 0, false, true, false, 2, true, true, false, cc(0xB2, 7, 100)},
    // A VST instrument hears the controller panel only while playing, grab or not.
    {"VstStoppedKeeps", TEditSource::ControllerSlider, EventKind::Active, 2, false, true, false, 2, true, false, true, {}},
    {"VstPlayingSends", TEditSource::ControllerSlider, EventKind::Active, 2, true, false, false, 2, true, true, false, cc(0xB2, 10, 100)},
    {"VstVolumeStoppedKeeps", TEditSource::VolumeSlider, EventKind::Active, 2, false, true, false, 2, true, false, true, {}},
    // The overview sends to a VST instrument at once, also while stopped.
    {"OverviewVstStoppedSends", TEditSource::Overview, EventKind::Active, 2, false, false, false, 2, true, true, false, cc(0xB2, 10, 100)},
    {"OverviewMidiStoppedKeeps", TEditSource::Overview, EventKind::Active, 0, false, false, false, 2, true, false, true, {}},
    // The status follows the strip's channel, or channel 10 for a forced drum part.
    {"ExchangedChannel", TEditSource::ControllerSlider, EventKind::Active, 0, true, false, false, 4, true, true, false, cc(0xB4, 10, 100)},
    {"ForcedChannel10", TEditSource::ControllerSlider, EventKind::Active, 0, true, false, true, 4, true, true, false, cc(0xB9, 10, 100)},
    {"ForcedChannel10Volume", TEditSource::VolumeSlider, EventKind::Active, 0, false, true, true, 2, true, true, false, cc(0xB9, 7, 100)},
};

INSTANTIATE_TEST_SUITE_P(Cases, StripEditMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StripEdit, NothingWithoutSongOrForAStripNotInUse)
{
    Rig rig;
    rig.load({0});
    addChannel(rig.song(), 1, 0xB0, 10, 30, 0);
    rig.finish();
    rig.playing(true);
    rig.song().MidiFileLoaded = false;
    EXPECT_FALSE(StripControllerEdit(*rig.ctx, 0, 10, 5, TEditSource::ControllerSlider).Applied);
    rig.song().MidiFileLoaded = true;
    rig.ctx->mixer.ActiveMidiIndex = -1;
    EXPECT_FALSE(StripControllerEdit(*rig.ctx, 0, 10, 5, TEditSource::ControllerSlider).Applied);
    // Volume and overview need the strip in use.
    EXPECT_FALSE(StripControllerEdit(*rig.ctx, 3, 7, 5, TEditSource::VolumeSlider).Applied);
    EXPECT_FALSE(StripControllerEdit(*rig.ctx, 3, 10, 5, TEditSource::Overview).Applied);
    EXPECT_EQ(rig.song().MidiData[0].CtrlArray[10].CtrlValue, 30);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_FALSE(rig.ctx->AutoBackupChanged);
}

TEST(StripEdit, PanelValuesAndLabels)
{
    Rig rig;
    rig.load({0});
    addChannel(rig.song(), 1, 0xB0, 10, 0, 0);
    rig.finish();
    struct {
        int c, value;
    } const rows[] = {{10, 0}, {11, 127}, {91, 40}, {93, 0}, {71, 64}, {74, 64}, {94, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(ControllerPanelValue(*rig.ctx, 0, r.c), r.value) << r.c;
    EXPECT_EQ(ControllerShownValue(10, 0), -64);
    EXPECT_EQ(ControllerShownValue(10, 64), 0);
    EXPECT_EQ(ControllerShownValue(10, 127), 63);
    EXPECT_EQ(ControllerShownValue(91, 127), 127);
}

}  // namespace
