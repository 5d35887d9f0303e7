// Copy and move track on songs read from format 0 files (split into a
// conductor track and one track per channel): the destination track rebuilt
// or merged, the first-value references on the new events only, and notes
// moved within their split track. Saved files are scanned without the
// program's reader.
#include "core/FirstValues.h"
#include "tools/RangeBoundary.h"
#include "tools/ToolTestUtil.h"
#include "tools/TrackTools.h"

using namespace vlx;
using namespace tooltest;
using testutil::ScannedEvent;

namespace {

// A format 0 file of one track.
QByteArray format0(std::vector<Ev> events)
{
    QByteArray f = smf(480, {std::move(events)});
    f[9] = 0;
    return f;
}

void activate(Song& s)
{
    SetFirstValues(s);
    ReadFirstValues(s);
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
            if (IsNoteOnEvent(*p)) s.MidiData[size_t(p->channel())].Active = true;
}

bool inTrack(const TMyTrack& t, PtrMidiEvent e)
{
    for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
        if (p == e) return true;
    return false;
}

// (tick, status, first data byte, second) of the saved chunk holding channel `ch`'s messages.
std::vector<std::tuple<int64_t, int, int, int>> channelChunk(const QByteArray& file, int ch)
{
    for (const auto& trk : testutil::scanSmf(file).tracks) {
        std::vector<std::tuple<int64_t, int, int, int>> out;
        bool has = false;
        for (const ScannedEvent& e : trk) {
            if (e.status >= 0x80 && e.status < 0xF0) {
                has = has || (e.status & 0x0F) == ch;
                out.emplace_back(e.tick, e.status, e.data.size() > 0 ? uint8_t(e.data[0]) : 0, e.data.size() > 1 ? uint8_t(e.data[1]) : 0);
            }
        }
        if (has) return out;
    }
    return {};
}

}  // namespace

TEST(CopyTrackFormat0, ASmallDestinationTrackIsRebuiltAndFirstValuesNameTheCopies)
{
    // Channel 4 holds only a volume event (no notes): its split track has at
    // most five events and is rebuilt from channel 1's.
    SongDocument doc;
    load(doc, format0({tempo(0, 500000), program(0, 0, 19), cc(0, 0, 7, 90), cc(0, 3, 7, 50), on(480, 0, 60), off(960, 0, 60)}));
    Song& s = doc.song();
    ASSERT_EQ(s.MidiFileOrgFormat, 0);
    ASSERT_EQ(s.MidiTrack.size(), 17u);
    activate(s);
    ASSERT_NE(s.FirstControllers[3][7], nullptr);  // the old volume event of channel 4

    const CopyTrackResult r = CopyTrackToStrip(doc, 0, 3, 0, false, nullptr);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.DestTrack, 4);
    EXPECT_EQ(s.MidiTrack.size(), 17u);
    EXPECT_EQ(s.MidiTrack[4].TrkMidiIndex, 3);
    // Every first value of strip 3 is one of the copies in track 4.
    for (int c = 0; c < 128; ++c)
        if (PtrMidiEvent e = s.FirstControllers[3][size_t(c)]) EXPECT_TRUE(inTrack(s.MidiTrack[4], e)) << c;
    ASSERT_NE(s.FirstControllers[3][7], nullptr);
    EXPECT_EQ(s.FirstControllers[3][7]->Value[1], 90);
    ASSERT_NE(s.FirstPatches[3], nullptr);
    EXPECT_TRUE(inTrack(s.MidiTrack[4], s.FirstPatches[3]));
    EXPECT_EQ(s.MidiData[3].CtrlArray[7].CtrlValue, 90);

    // The old volume 50 is gone; channel 4 plays what channel 1 plays.
    const QByteArray file = save(s);
    const std::vector<std::tuple<int64_t, int, int, int>> want = {
        {0, 0xC3, 19, 0}, {0, 0xB3, 7, 90}, {480, 0x93, 60, 100}, {960, 0x83, 60, 64}};
    EXPECT_EQ(channelChunk(file, 3), want);
}

TEST(CopyTrackFormat0, ALargerDestinationTrackTakesTheCopiesMerged)
{
    // Channel 4 holds six controller events: the copies are merged among
    // them, each after the events already at its tick.
    SongDocument doc;
    load(doc, format0({tempo(0, 500000), program(0, 0, 19), on(480, 0, 60), off(960, 0, 60), cc(0, 3, 10, 1), cc(0, 3, 11, 2),
                       cc(480, 3, 91, 3), cc(480, 3, 93, 4), cc(1000, 3, 1, 5), cc(1000, 3, 74, 6)}));
    Song& s = doc.song();
    ASSERT_EQ(s.MidiFileOrgFormat, 0);
    activate(s);
    const CopyTrackResult r = CopyTrackToStrip(doc, 0, 3, 0, false, nullptr);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.DestTrack, 4);
    ASSERT_NE(s.FirstPatches[3], nullptr);
    EXPECT_TRUE(inTrack(s.MidiTrack[4], s.FirstPatches[3]));
    const std::vector<std::tuple<int64_t, int, int, int>> want = {
        {0, 0xB3, 10, 1},    {0, 0xB3, 11, 2},    {0, 0xC3, 19, 0},   {480, 0xB3, 91, 3}, {480, 0xB3, 93, 4},
        {480, 0x93, 60, 100}, {960, 0x83, 60, 64}, {1000, 0xB3, 1, 5}, {1000, 0xB3, 74, 6}};
    EXPECT_EQ(channelChunk(save(s), 3), want);
}

TEST(MoveTrackFormat0, NotesMoveWithinTheirSplitTrack)
{
    SongDocument doc;
    load(doc, format0({tempo(0, 500000), cc(0, 2, 7, 100), on(480, 2, 60), off(960, 2, 60), on(480, 0, 50), off(960, 0, 50)}));
    Song& s = doc.song();
    ASSERT_EQ(s.MidiFileOrgFormat, 0);
    ASSERT_TRUE(MoveTrackNotes(doc, 2, 25));
    const std::vector<testutil::NoteTuple> want = {{0, 50, 480, 960}, {2, 60, 505, 985}};
    EXPECT_EQ(testutil::scanNotes(save(s)), want);
    // The controller stays at 0 in channel 3's track, the notes stay in it too.
    const std::vector<std::tuple<int64_t, int, int, int>> ch3 = {{0, 0xB2, 7, 100}, {505, 0x92, 60, 100}, {985, 0x82, 60, 64}};
    EXPECT_EQ(channelChunk(save(s), 2), ch3);
    EXPECT_EQ(s.MidiTrack[3].TrkMidiIndex, 2);
}
