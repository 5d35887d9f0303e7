// A bank select and program change given to a strip that has none: where the
// three events go (at their own ticks, or ahead of a first note that comes
// earlier), which track gets them, what the strip then plays, and the edges
// of the track (its end, tick 0).
#include "mixer/MixerTestUtil.h"

#include "core/MidiFileWriter.h"
#include "core/TempoMap.h"
#include "mixer/InsertPatch.h"
#include "support/TestUtil.h"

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
        // The strip plays no note before its end: only a controller.
        Rig r;
        initSong(r.song(), 480, 200, 2);
        r.song().MidiFileFormat = 1;
        r.song().MidiTrack[1].TrkMidiIndex = 5;
        addChannel(r.song(), 1, 0xB5, 10, 30, 10);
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

// The first note of the strip decides where the three events go: one at
// their ticks or earlier (tick 0 as in a take recorded from the start) takes
// them directly ahead of it, in its track, behind what the channel sets up
// there; a later one leaves them at their ticks. The saved file holds them
// so, track by track, as built here by hand.
TEST(InsertPatch, AFirstNoteAtTheProgramsTickOrEarlierGetsTheSoundAheadOfIt)
{
    using testutil::chunk;
    using testutil::eot;
    using testutil::ev;
    // Strip 3 (channel 3): P = 300 + 4 x 2 = 308. `notes` are the ticks of
    // its notes, each 100 ticks long, in track 1; with `second`, track 2
    // holds channel 3 too, with one note at `second`. Channel 3's pan 40
    // stands at tick 0 in track 1.
    struct Case {
        const char* what;
        std::vector<int32_t> notes;
        int32_t second;  // -1: no second track
        int track;       // where the events go
        QByteArray one, two;  // the saved tracks 1 and 2 (without their end)
    };
    const QByteArray bank = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 0}) + ev(0, {0xC2, 0});
    const Case cases[] = {
        {"notes from tick 0", {0, 480}, -1, 1,
         ev(0, {0xB2, 10, 40}) + bank + ev(0, {0x92, 60, 90}) + ev(100, {0x82, 60, 0}) + ev(380, {0x92, 60, 90}) +
             ev(100, {0x82, 60, 0}),
         {}},
        {"the first note at tick 200", {200}, -1, 1,
         ev(0, {0xB2, 10, 40}) + ev(200, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 0}) + ev(0, {0xC2, 0}) +
             ev(0, {0x92, 60, 90}) + ev(100, {0x82, 60, 0}),
         {}},
        {"the first note on the program's own tick", {308}, -1, 1,
         ev(0, {0xB2, 10, 40}) + ev(308, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 0}) + ev(0, {0xC2, 0}) +
             ev(0, {0x92, 60, 90}) + ev(100, {0x82, 60, 0}),
         {}},
        {"the first note after the program's tick", {309}, -1, 1,
         ev(0, {0xB2, 10, 40}) + ev(304, {0xB2, 0, 0}) + ev(2, {0xB2, 32, 0}) + ev(2, {0xC2, 0}) +
             ev(1, {0x92, 60, 90}) + ev(100, {0x82, 60, 0}),
         {}},
        {"the first note in the second track", {960}, 0, 2,
         ev(0, {0xB2, 10, 40}) + ev(960, {0x92, 60, 90}) + ev(100, {0x82, 60, 0}),
         bank + ev(0, {0x92, 60, 90}) + ev(100, {0x82, 60, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        const int tracks = c.second >= 0 ? 3 : 2;
        initSong(r.song(), 480, 1920, tracks);
        r.song().MidiFileFormat = r.song().MidiFileOrgFormat = 1;
        for (int t = 1; t < tracks; ++t) r.song().MidiTrack[size_t(t)].TrkMidiIndex = 2;
        addChannel(r.song(), 1, 0xB2, 10, 40, 0);
        for (int32_t at : c.notes) {
            addChannel(r.song(), 1, 0x92, 60, 90, at);
            addChannel(r.song(), 1, 0x82, 60, 0, at + 100);
        }
        if (c.second >= 0) {
            addChannel(r.song(), 2, 0x92, 60, 90, c.second);
            addChannel(r.song(), 2, 0x82, 60, 0, c.second + 100);
        }
        r.song().MidiData[2].Active = true;
        r.finish();
        const InsertPatchResult res = InsertPatch(r.ctx->doc, 2, 300);
        ASSERT_EQ(res.Track, c.track);
        for (int t = 1; t < tracks; ++t) expectWellFormed(r.song().MidiTrack[size_t(t)]);
        for (PtrMidiEvent e : res.Events) EXPECT_EQ(e->TimePosition, TimeAtTick(*r.song().TimeZone, e->Position));
        EXPECT_EQ(r.song().MidiData[2].PatchEvent, res.Events[2]);

        WriterContext w;
        QByteArray saved;
        ASSERT_TRUE(EncodeMidiFileFormat1(r.song(), QStringLiteral("a.mid"), w, saved).ok());
        // Each track as saved: its port, its events, its end at the song's
        // end (tick 1920).
        const QByteArray port = ev(0, {0xFF, 0x21, 0x01, 0x00});
        auto endOf = [](const std::vector<int32_t>& notes) {
            int32_t at = 0;
            for (int32_t t : notes) at = std::max(at, t + 100);
            return at;
        };
        QByteArray expected = testutil::header(1, tracks, 480) + chunk(port + eot(1920)) +
                              chunk(port + c.one + eot(uint32_t(1920 - endOf(c.notes))));
        if (c.second >= 0) expected += chunk(port + c.two + eot(uint32_t(1920 - c.second - 100)));
        EXPECT_EQ(saved.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    }
}
