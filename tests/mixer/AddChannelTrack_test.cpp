// A track for a channel not in use: the sixteen initial events at their
// ticks, the strip's fresh values, refusals and the format-0 layout.
#include "mixer/AddChannelTrack.h"
#include "mixer/MixerTestUtil.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

struct Expected {
    int tick, status, v1, v2;
};

std::vector<Expected> initialEvents(int s, int msb)
{
    return {{250, 0xB0 + s, 121, 0}, {256, 0xB0 + s, 0, msb},  {258, 0xB0 + s, 32, 0},  {260, 0xC0 + s, 0, 0},
            {300, 0xB0 + s, 7, 100}, {310, 0xB0 + s, 10, 64},  {320, 0xB0 + s, 11, 127}, {330, 0xB0 + s, 91, 40},
            {340, 0xB0 + s, 93, 0},  {350, 0xB0 + s, 94, 0},   {360, 0xB0 + s, 1, 0},   {370, 0xE0 + s, 0, 64},
            {380, 0xB0 + s, 71, 64}, {390, 0xB0 + s, 72, 64},  {400, 0xB0 + s, 73, 64}, {410, 0xB0 + s, 74, 64}};
}

TEST(AddChannelTrack, Format1AppendsATrackWithTheInitialEvents)
{
    Rig rig;
    rig.load({0, 1, 2, 3});
    rig.finish();
    rig.rt(5).Velocity = 12;
    rig.rt(5).MidiOutIndex = 1;
    const size_t before = rig.song().MidiTrack.size();

    const TAddTrackResult r = AddChannelTrack(*rig.ctx, 5);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    ASSERT_EQ(rig.song().MidiTrack.size(), before + 1);
    EXPECT_EQ(rig.song().NumberOfSourceTracks, int(before + 1));
    const TMyTrack& t = rig.song().MidiTrack.back();
    EXPECT_EQ(t.TrkName, "Piano");
    EXPECT_EQ(t.TrkMidiIndex, 5);
    EXPECT_EQ(t.TrkPatchNumber, 0);
    EXPECT_EQ(t.TrkEventCounter, 18);

    PtrMidiEvent e = t.TrkFirstEvent;
    ASSERT_TRUE(e && e->isMeta(0x21));
    EXPECT_EQ(e->Meta, QByteArray(1, '\0'));
    EXPECT_EQ(e->Position, 0);
    e = e->NextEvent;
    for (const Expected& x : initialEvents(5, 0)) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Position, x.tick);
        EXPECT_EQ(e->Command, x.status) << x.tick;
        EXPECT_EQ(e->DLength, (x.status & 0xF0) == 0xC0 ? 2 : 3);
        EXPECT_EQ(e->Value[0], x.v1);
        EXPECT_EQ(e->Value[1], x.v2);
        EXPECT_EQ(e->ValueOrg[1], x.v2);
        e = e->NextEvent;
    }
    ASSERT_TRUE(e && e->isMeta(0x2F));
    EXPECT_EQ(e->Position, rig.song().MaxSongPosition);
    EXPECT_EQ(e, t.TrkLastEvent);

    // 120 beats per minute, 480 ticks per quarter: tick 250 at 260 ms, tick 410 at 427 ms.
    EXPECT_EQ(t.TrkFirstEvent->NextEvent->TimePosition, 260);
    EXPECT_EQ(t.TrkLastEvent->PrevEvent->TimePosition, 427);

    const TMidiChannelData& d = rig.song().MidiData[5];
    EXPECT_TRUE(d.Active);
    EXPECT_EQ(d.DrumPart, 0);
    EXPECT_EQ(d.Patch, 0);
    ASSERT_NE(d.PatchEvent, nullptr);
    EXPECT_EQ(d.PatchEvent->Position, 260);
    EXPECT_EQ(d.CtrlArray[7].CtrlValue, 100);
    EXPECT_EQ(d.CtrlArray[7].CtrlEvent->Position, 300);
    EXPECT_EQ(d.CtrlArray[121].CtrlValue, 0);
    EXPECT_EQ(d.CtrlArray[5].CtrlValue, 255);
    EXPECT_EQ(rig.song().FirstControllers[5][74], d.CtrlArray[74].CtrlEvent);
    EXPECT_EQ(rig.song().FirstPatches[5], d.PatchEvent);
    EXPECT_EQ(rig.rt(5).Velocity, 0);
    EXPECT_EQ(rig.rt(5).MidiOutIndex, 0);
}

TEST(AddChannelTrack, BankSelectByTheMainOutputsModel)
{
    struct Case {
        int code, strip, msb, drumPart;
    } const cases[] = {
        {9, 9, 127, 1}, {42, 9, 120, 1}, {9, 3, 0, 0}, {42, 3, 121, 0}, {0, 9, 0, 1}, {0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        rig.load({0});
        rig.finish();
        ASSERT_TRUE(AddChannelTrack(*rig.ctx, c.strip).Ok);
        EXPECT_EQ(rig.song().MidiData[size_t(c.strip)].CtrlArray[0].CtrlValue, c.msb) << c.code << "/" << c.strip;
        EXPECT_EQ(rig.song().MidiData[size_t(c.strip)].DrumPart, c.drumPart);
    }
}

TEST(AddChannelTrack, RefusalsChangeNothing)
{
    Rig rig;
    rig.load({0, 1});
    rig.finish();
    const size_t n = rig.song().MidiTrack.size();
    TAddTrackResult r = AddChannelTrack(*rig.ctx, 1);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "The midi channel is already available");
    rig.song().MidiTrack[2].TrkMidiIndex = 16;  // a track of several channels
    r = AddChannelTrack(*rig.ctx, 6);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "Format 1 midifiles with more than 1 midi channel per track are not suported!");
    EXPECT_EQ(rig.song().MidiTrack.size(), n);
    EXPECT_FALSE(rig.song().MidiData[6].Active);
}

TEST(AddChannelTrack, Format0MergesWithTheTracksEventsInTickOrder)
{
    Rig rig;
    Song& s = rig.song();
    initSong(s, 480, 4000, 17);
    s.MidiFileFormat = 1;
    s.MidiFileOrgFormat = 0;
    for (int t = 1; t < 17; ++t) s.MidiTrack[size_t(t)].TrkMidiIndex = int8_t(t - 1);
    addChannel(s, 1, 0x90, 60, 90, 0);
    s.MidiData[0].Active = true;
    // Strip 4 is not in use but holds a pitch bend and a note-off of its channel.
    PtrMidiEvent bend = addChannel(s, 5, 0xE4, 0, 70, 255);
    PtrMidiEvent off = addChannel(s, 5, 0x84, 60, 0, 300);
    rig.finish();

    ASSERT_TRUE(AddChannelTrack(*rig.ctx, 4).Ok);
    EXPECT_EQ(s.MidiTrack.size(), 17u);
    const TMyTrack& t = s.MidiTrack[5];
    EXPECT_EQ(t.TrkName, "Piano");
    std::vector<int> ticks;
    int count = 0;
    bool sawBend = false, sawOff = false;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
        ticks.push_back(e->Position);
        sawBend |= e == bend;
        sawOff |= e == off;
        count += e->DType == 1 && e != bend && e != off;
    }
    EXPECT_TRUE(sawBend);
    EXPECT_TRUE(sawOff);
    EXPECT_EQ(count, 16);
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
    EXPECT_TRUE(t.TrkLastEvent->isMeta(0x2F));
    EXPECT_EQ(t.TrkEventCounter, 2 + 2 + 16);
}

TEST(AddChannelTrack, StopsPlaybackFirst)
{
    Rig rig;
    rig.load({0});
    rig.finish();
    rig.playing(true);
    PlaybackSpy spy;
    spy.player = rig.player.get();
    rig.ctx->doc.setPlayback(&spy);
    ASSERT_TRUE(AddChannelTrack(*rig.ctx, 2).Ok);
    EXPECT_EQ(spy.stops, 1);
    EXPECT_EQ(spy.starts, 0);
    EXPECT_TRUE(rig.ctx->SongChanged);
    rig.ctx->doc.setPlayback(nullptr);
}

}  // namespace
