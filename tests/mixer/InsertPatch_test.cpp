// A bank select and program change given to a strip that has none: where the
// three events go, which track gets them, what the strip then plays, and the
// edges of the track (its end, tick 0).
#include "mixer/MixerTestUtil.h"

#include "core/TempoMap.h"
#include "mixer/InsertPatch.h"

using namespace mixertest;

namespace {

struct Placed {
    int32_t Tick;
    QByteArray Bytes;
};

// The strip's channel events of a track before its first note, as bytes with their ticks.
std::vector<Placed> headOf(const Song& s, int track, int ch)
{
    std::vector<Placed> out;
    for (PtrMidiEvent e = s.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent) {
        if (!e->isChannelMessage() || e->channel() != ch) continue;
        if (e->kind() == 0x90) break;
        QByteArray b;
        b.append(char(e->Command)).append(char(e->Value[0]));
        if (e->DLength == 3) b.append(char(e->Value[1]));
        out.push_back({e->Position, b});
    }
    return out;
}

// Every link of the track agrees both ways, ticks never fall, and the end of track is last.
void expectWellFormed(const TMyTrack& t)
{
    PtrMidiEvent prev = nullptr;
    int n = 0;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
        EXPECT_EQ(e->PrevEvent, prev);
        if (prev) EXPECT_GE(e->Position, prev->Position);
        prev = e;
        ++n;
    }
    EXPECT_EQ(t.TrkLastEvent, prev);
    ASSERT_NE(prev, nullptr);
    EXPECT_TRUE(prev->isMeta(0x2F));
    EXPECT_EQ(t.TrkEventCounter, n);
}

}  // namespace

TEST(InsertPatch, PlacesBankAndProgramFourTicksApartPerStrip)
{
    struct Case {
        int strip;
        int32_t msb, lsb, pc;
        int32_t pcMs;  // at 120 BPM, 480 ticks a quarter: 500/480 ms a tick, halves to even
    } cases[] = {{0, 296, 298, 300, 312}, {1, 300, 302, 304, 317}, {15, 356, 358, 360, 375}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip);
        Rig r;
        r.load({c.strip});
        r.finish();
        const int track = trackOf(r.song(), c.strip);
        const InsertPatchResult res = InsertPatch(r.ctx->doc, c.strip, 300);
        ASSERT_EQ(res.Track, track);
        const std::vector<Placed> head = headOf(r.song(), track, c.strip);
        ASSERT_EQ(head.size(), 3u);
        EXPECT_EQ(head[0].Tick, c.msb);
        EXPECT_EQ(head[0].Bytes, msg({0xB0 + c.strip, 0x00, 0x00}));
        EXPECT_EQ(head[1].Tick, c.lsb);
        EXPECT_EQ(head[1].Bytes, msg({0xB0 + c.strip, 0x20, 0x00}));
        EXPECT_EQ(head[2].Tick, c.pc);
        EXPECT_EQ(head[2].Bytes, msg({0xC0 + c.strip, 0x00}));
        expectWellFormed(r.song().MidiTrack[size_t(track)]);
        // Times follow the tempo map (120 BPM, 480 ticks a quarter).
        for (PtrMidiEvent e : res.Events) EXPECT_EQ(e->TimePosition, TimeAtTick(*r.song().TimeZone, e->Position));
        EXPECT_EQ(res.Events[2]->TimePosition, c.pcMs);
    }
}

TEST(InsertPatch, StripPlaysTheNewEventsAndTheSongIsMarkedChanged)
{
    Rig r;
    r.load({2});
    const int track = trackOf(r.song(), 2);
    // An earlier bank select of the strip, still first in the song.
    PtrMidiEvent old = addChannel(r.song(), track, 0xB2, 0, 8, 0);
    r.finish();
    ASSERT_EQ(r.song().FirstControllers[2][0], old);
    const InsertPatchResult res = InsertPatch(r.ctx->doc, 2, 300);
    ASSERT_EQ(res.Track, track);
    const TMidiChannelData& d = r.song().MidiData[2];
    EXPECT_EQ(d.Patch, 0);
    EXPECT_EQ(d.PatchEvent, res.Events[2]);
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent, res.Events[0]);
    EXPECT_EQ(d.CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(d.CtrlArray[32].CtrlEvent, res.Events[1]);
    EXPECT_EQ(d.CtrlArray[32].CtrlValue, 0);
    // The first values of the song keep what was there and gain what was missing.
    EXPECT_EQ(r.song().FirstControllers[2][0], old);
    EXPECT_EQ(r.song().FirstControllers[2][32], res.Events[1]);
    EXPECT_EQ(r.song().FirstPatches[2], res.Events[2]);
    EXPECT_TRUE(r.ctx->doc.SongChanged);
    EXPECT_TRUE(r.ctx->doc.AutoBackupChanged);
    // Nothing is sent and nothing kept for the next start.
    EXPECT_TRUE(r.sent().empty());
}

TEST(InsertPatch, ChoosesTheTrackOfTheFormat)
{
    {
        SCOPED_TRACE("format 1: the lower of two tracks holding the strip");
        Rig r;
        r.load({4, 4});
        r.finish();
        EXPECT_EQ(InsertPatch(r.ctx->doc, 4, 300).Track, 1);
        EXPECT_EQ(headOf(r.song(), 2, 4).size(), 0u);
    }
    {
        SCOPED_TRACE("format 1: no track for the strip changes nothing");
        Rig r;
        r.load({1});
        r.finish();
        const InsertPatchResult res = InsertPatch(r.ctx->doc, 7, 300);
        EXPECT_EQ(res.Track, -1);
        EXPECT_FALSE(r.ctx->doc.SongChanged);
        EXPECT_EQ(r.song().MidiData[7].PatchEvent, nullptr);
    }
    {
        SCOPED_TRACE("format 0: track 0");
        Rig r;
        r.load({1, 3});
        r.song().MidiFileFormat = 0;
        r.finish();
        EXPECT_EQ(InsertPatch(r.ctx->doc, 3, 300).Track, 0);
        ASSERT_EQ(headOf(r.song(), 0, 3).size(), 3u);
    }
}

TEST(InsertPatch, StaysInsideTheTrack)
{
    {
        SCOPED_TRACE("a track ending before the program change is lengthened to it");
        Rig r;
        initSong(r.song(), 480, 200, 2);
        r.song().MidiFileFormat = 1;
        r.song().MidiTrack[1].TrkMidiIndex = 5;
        addChannel(r.song(), 1, 0x95, 60, 90, 10);
        addChannel(r.song(), 1, 0x85, 60, 0, 100);
        r.song().MidiData[5].Active = true;
        r.finish();
        const InsertPatchResult res = InsertPatch(r.ctx->doc, 5, 300);
        ASSERT_EQ(res.Track, 1);
        const TMyTrack& t = r.song().MidiTrack[1];
        expectWellFormed(t);
        EXPECT_EQ(t.TrkLastEvent->Position, 320);
        EXPECT_EQ(t.TrkLastEvent->PrevEvent, res.Events[2]);
    }
    {
        SCOPED_TRACE("no event before tick 0");
        Rig r;
        r.load({0});
        r.finish();
        const InsertPatchResult res = InsertPatch(r.ctx->doc, 0, 0);
        ASSERT_EQ(res.Track, trackOf(r.song(), 0));
        EXPECT_EQ(res.Events[0]->Position, 0);
        EXPECT_EQ(res.Events[1]->Position, 0);
        EXPECT_EQ(res.Events[2]->Position, 0);
        // MSB, LSB, program in that order at tick 0, after the track's head.
        EXPECT_EQ(res.Events[0]->NextEvent, res.Events[1]);
        EXPECT_EQ(res.Events[1]->NextEvent, res.Events[2]);
        expectWellFormed(r.song().MidiTrack[size_t(res.Track)]);
    }
}
