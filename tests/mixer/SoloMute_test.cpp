// Mute and solo: the flags the player obeys and the muting pairs sent for
// strips that become muted.
#include "mixer/MixerTestUtil.h"
#include "mixer/SoloMute.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

// The channels that got a muting pair, in order.
std::vector<int> pairs(const std::vector<QByteArray>& out)
{
    std::vector<int> ch;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        EXPECT_EQ(uint8_t(out[i][1]), 120);
        EXPECT_EQ(uint8_t(out[i + 1][1]), 123);
        EXPECT_EQ(out[i][0], out[i + 1][0]);
        ch.push_back(uint8_t(out[i][0]) & 0x0F);
    }
    return ch;
}

std::vector<int> all16(std::vector<int> more = {})
{
    std::vector<int> v;
    for (int i = 0; i < 16; ++i) v.push_back(i);
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

TEST(Solo, PhaseKeepsAndRestoresTheMutesWhilePlaying)
{
    Rig rig;
    rig.load({3, 5, 7});
    rig.finish();
    rig.playing(true);
    rig.song().MidiData[5].Mute = rig.song().MidiData[7].Mute = true;

    ASSERT_TRUE(SoloClick(*rig.ctx, 3, false));
    for (int j = 0; j < 16; ++j) EXPECT_EQ(rig.song().MidiData[size_t(j)].Mute, j != 3) << j;
    std::vector<int> expected = all16();
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(pairs(rig.rec.bytes()), expected);
    EXPECT_TRUE(AnySolo(*rig.ctx));

    rig.rec.clear();
    ASSERT_TRUE(SoloClick(*rig.ctx, 3, false));
    // First every strip is muted with its pair, then the phase's mutes come back.
    EXPECT_EQ(pairs(rig.rec.bytes()), all16({5, 7}));
    for (int j = 0; j < 16; ++j) EXPECT_EQ(rig.song().MidiData[size_t(j)].Mute, j == 5 || j == 7) << j;
    EXPECT_FALSE(AnySolo(*rig.ctx));
}

TEST(Solo, TwoSolosThenOneKeepsThePhase)
{
    Rig rig;
    rig.load({1, 2});
    rig.finish();
    SoloClick(*rig.ctx, 1, false);
    SoloClick(*rig.ctx, 2, false);
    SoloClick(*rig.ctx, 1, false);
    EXPECT_TRUE(AnySolo(*rig.ctx));
    EXPECT_FALSE(rig.song().MidiData[2].Mute);
    EXPECT_TRUE(rig.song().MidiData[1].Mute);
}

TEST(Solo, CtrlClearsEverythingAndSendsNothing)
{
    Rig rig;
    rig.load({1, 2});
    rig.finish();
    rig.playing(true);
    SoloClick(*rig.ctx, 1, false);
    rig.rec.clear();
    ASSERT_TRUE(SoloClick(*rig.ctx, 2, true));
    for (const TMidiChannelData& d : rig.song().MidiData) {
        EXPECT_FALSE(d.Mute);
        EXPECT_FALSE(d.Solo);
        EXPECT_FALSE(d.MuteBeforeFirstSolo);
    }
    EXPECT_TRUE(rig.rec.bytes().empty());
}

TEST(Solo, StoppedWithoutGrabSendsNothingButMuteAlwaysSends)
{
    Rig rig;
    rig.load({1, 2});
    rig.finish();
    rig.player->Output(0)->Open();  // a port left open from earlier playing
    SoloClick(*rig.ctx, 1, false);
    EXPECT_TRUE(rig.song().MidiData[2].Mute);
    EXPECT_TRUE(rig.rec.bytes().empty());
    SoloClick(*rig.ctx, 1, true);

    ASSERT_TRUE(MuteClick(*rig.ctx, 2, false));
    EXPECT_EQ(rig.rec.bytes(), (std::vector<QByteArray>{msg({0xB2, 120, 0}), msg({0xB2, 123, 0})}));
    rig.rec.clear();
    MuteClick(*rig.ctx, 2, false);  // unmuting sends nothing
    EXPECT_TRUE(rig.rec.bytes().empty());
    EXPECT_FALSE(rig.song().MidiData[2].Mute);

    // With the port held open the solo silences the others.
    rig.grab(true);
    SoloClick(*rig.ctx, 1, false);
    EXPECT_EQ(pairs(rig.rec.bytes()).size(), 15u);
}

TEST(Solo, VstRoutesAlwaysHearThePairAndForcedDrumsUseChannel10)
{
    Rig rig;
    rig.load({1, 2, 4});
    rig.finish();
    rig.rt(4).MidiOutIndex = 2;  // a VST instrument
    rig.player->DrumParts[1].DrumMidiChannel = 4;
    rig.player->DrumParts[1].ForceToChannel10 = true;
    SoloClick(*rig.ctx, 1, false);
    const std::vector<Sent> out = rig.rec.take();
    ASSERT_EQ(out.size(), 2u);  // stopped, no grab: only the VST strip hears its pair
    EXPECT_EQ(out[0].Port, "VST7");
    EXPECT_EQ(out[0].Bytes, msg({0xB9, 120, 0}));
    EXPECT_EQ(out[1].Bytes, msg({0xB9, 123, 0}));
}

// A sound browser's solo: at once whatever the player does, or what cannot
// go now waits as All Sound Off for the next start.
TEST(Solo, BrowserSolosSilenceAtOnceOrAtTheNextStart)
{
    {
        Rig rig;
        rig.load({1, 2, 3});
        rig.finish();
        rig.player->Output(0)->Open();  // a port left open from earlier playing
        SoloClick(*rig.ctx, 1, false, SoloSilencing::AtOnce);
        EXPECT_EQ(pairs(rig.rec.bytes()).size(), 15u);
        for (int j = 0; j < 16; ++j) EXPECT_NE(rig.rt(j).SoundOff, 1) << j;
    }
    {
        Rig rig;
        rig.load({1, 2, 3});
        rig.finish();
        rig.player->Output(0)->Open();
        rig.rt(3).MidiOutIndex = 2;  // a VST instrument hears its pair at once
        SoloClick(*rig.ctx, 1, false, SoloSilencing::OrAtNextStart);
        const std::vector<Sent> out = rig.rec.take();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].Port, "VST7");
        EXPECT_EQ(out[0].Bytes, msg({0xB3, 120, 0}));
        for (int j = 0; j < 16; ++j) EXPECT_EQ(rig.rt(j).SoundOff == 1, j != 1 && j != 3) << j;
    }
    {
        // A drum part's own solo: only the clicked strip, when its solo goes
        // while another stays and nothing can be sent now, waits for the start.
        Rig rig;
        rig.load({1, 2, 3});
        rig.finish();
        SoloClick(*rig.ctx, 1, false);
        SoloClick(*rig.ctx, 2, false, SoloSilencing::OwnAtNextStart);
        for (int j = 0; j < 16; ++j) EXPECT_NE(rig.rt(j).SoundOff, 1) << j;  // 2 soloed, not muted
        SoloClick(*rig.ctx, 2, false, SoloSilencing::OwnAtNextStart);
        EXPECT_TRUE(rig.song().MidiData[2].Mute);
        EXPECT_TRUE(rig.rec.take().empty());
        for (int j = 0; j < 16; ++j) EXPECT_EQ(rig.rt(j).SoundOff == 1, j == 2) << j;
    }
}

// A browser's solo that treats a VST instrument as a port: while stopped the
// instrument's strip waits for the next start as a closed port does, where
// the instrument-first rule silences it at once. Each strip's pair goes on
// its own route and channel, in strip order; the port test is the strip's own,
// the clicked strip's for an instrument.
TEST(Solo, BrowserSoloLiveOrAtTheNextStartWaitsForAVstInstrumentToo)
{
    struct Case {
        const char* name;
        SoloSilencing how;
        bool playing;
        bool grab;
        std::vector<std::pair<QString, int>> sent;  // route's port and channel of each pair
        std::vector<int> waiting;                   // strips with All Sound Off for the next start
        bool portsRefuse = false;                   // no port opens
    };
    // Strips 1, 2, 3 in use; 2 plays on Port B, 3 on the VST instrument, the
    // rest on Port A. Strip 1 is soloed.
    const auto portsBut = [](std::vector<std::pair<QString, int>> vst) {
        std::vector<std::pair<QString, int>> v;
        for (int j = 0; j < 16; ++j) {
            if (j == 1) continue;
            if (j == 3) v.insert(v.end(), vst.begin(), vst.end());
            else v.emplace_back(j == 2 ? QStringLiteral("Port B") : QStringLiteral("Port A"), j);
        }
        return v;
    };
    const std::vector<int> allBut1 = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<int> allBut1And3 = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {"stopped", SoloSilencing::LiveOrAtNextStart, false, false, {}, allBut1},
        // The instrument has no port of its own: the clicked strip's port decides.
        {"stopped, held open", SoloSilencing::LiveOrAtNextStart, false, true, portsBut({{QStringLiteral("VST7"), 3}}),
         {}},
        {"stopped, held open, no port opens", SoloSilencing::LiveOrAtNextStart, false, true, {}, allBut1, true},
        {"playing", SoloSilencing::LiveOrAtNextStart, true, false, portsBut({{QStringLiteral("VST7"), 3}}), {}},
        {"instrument first, stopped", SoloSilencing::OrAtNextStart, false, false, {{QStringLiteral("VST7"), 3}},
         allBut1And3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.load({1, 2, 3});
        rig.finish();
        rig.rt(2).MidiOutIndex = 1;
        rig.rt(3).MidiOutIndex = 2;
        rig.player->Output(0)->Open();  // a port left open from earlier playing
        rig.playing(c.playing);
        rig.grab(c.grab);
        rig.rec.refuseOpen = c.portsRefuse;
        rig.rec.clear();
        for (auto& m : rig.player->RMSValue) m.NotesOn = 2;  // notes sounding on every meter
        ASSERT_TRUE(SoloClick(*rig.ctx, 1, false, c.how, true));
        // Every muted strip's meter falls, whether its silencing went out or waits.
        for (int j = 0; j < 16; ++j) EXPECT_EQ(rig.player->RMSValue[size_t(j)].NotesOn, j == 1 ? 2 : 0) << j;
        std::vector<std::pair<QString, int>> sent;
        const std::vector<Sent> out = rig.rec.take();
        ASSERT_EQ(out.size() % 2, 0u);
        for (size_t i = 0; i < out.size(); i += 2) {
            const uint8_t status = uint8_t(out[i].Bytes[0]);
            EXPECT_EQ(status & 0xF0, 0xB0) << i;
            EXPECT_EQ(out[i].Bytes, msg({status, 120, 0})) << i;
            EXPECT_EQ(out[i + 1].Bytes, msg({status, 123, 0})) << i;
            EXPECT_EQ(out[i + 1].Port, out[i].Port) << i;
            sent.emplace_back(out[i].Port, status & 0x0F);
        }
        EXPECT_EQ(sent, c.sent);
        std::vector<int> waiting;
        for (int j = 0; j < 16; ++j)
            if (rig.rt(j).SoundOff == 1) waiting.push_back(j);
        EXPECT_EQ(waiting, c.waiting);
    }
}

TEST(Mute, CtrlUnmutesAllAndEmptyStripsOrNoSongDoNothing)
{
    Rig rig;
    rig.load({1});
    rig.finish();
    rig.song().MidiData[6].Mute = true;  // a muted strip not in use
    EXPECT_FALSE(MuteClick(*rig.ctx, 3, false));
    EXPECT_FALSE(rig.song().MidiData[3].Mute);
    EXPECT_TRUE(MuteClick(*rig.ctx, 1, true));
    EXPECT_FALSE(rig.song().MidiData[6].Mute);
    rig.song().MidiFileLoaded = false;
    EXPECT_FALSE(MuteClick(*rig.ctx, 1, false));
    EXPECT_FALSE(SoloClick(*rig.ctx, 1, false));
}

}  // namespace

TEST(SwitchNotices, EveryChangedStripIsAnnouncedOnce)
{
    Rig rig;
    rig.load({1, 2, 4});
    rig.finish();
    std::vector<int> notices;
    QObject::connect(&rig.ctx->doc.notifier(), &SongNotifier::channelStateChanged,
                     [&](int strip) { notices.push_back(strip); });
    ASSERT_TRUE(MuteClick(*rig.ctx, 2, false));
    EXPECT_EQ(notices, std::vector<int>{2});
    notices.clear();
    ASSERT_TRUE(SoloClick(*rig.ctx, 4, false));  // every other strip muted; 2 was already
    std::vector<int> expected = all16();
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(notices, expected);
    notices.clear();
    ASSERT_FALSE(MuteClick(*rig.ctx, 9, false));  // an empty strip: nothing
    EXPECT_TRUE(notices.empty());
}

TEST(RecordArm, TheTakeGoesToTheArmedStripsChannelAfterAChannelExchange)
{
    Rig rig;
    rig.load({2, 5});
    rig.finish();
    rig.song().MidiData[2].MidiChannel = 5;  // strip 2 sends on channel 5
    rig.song().MidiData[5].MidiChannel = 2;  // and strip 5 on channel 2
    std::vector<int> notices;
    QObject::connect(&rig.ctx->doc.notifier(), &SongNotifier::channelStateChanged,
                     [&](int strip) { notices.push_back(strip); });

    TRecArm arm = ToggleRecordArm(*rig.ctx, 2);
    EXPECT_TRUE(arm.Armed);
    EXPECT_EQ(arm.Channel, 2);
    EXPECT_EQ(rig.ctx->mixer.RecMidiIndex, 2);
    EXPECT_EQ(rig.ctx->mixer.RecMidiChannel, 2);
    arm = ToggleRecordArm(*rig.ctx, 5);  // arming another strip disarms the first
    EXPECT_EQ(arm.Channel, 5);
    EXPECT_FALSE(rig.song().MidiData[2].Rec);
    EXPECT_EQ(notices, (std::vector<int>{2, 2, 5}));
    arm = ToggleRecordArm(*rig.ctx, 5);
    EXPECT_FALSE(arm.Armed);
    EXPECT_EQ(rig.ctx->mixer.RecMidiChannel, -1);
}
