#include "core/ReaderTestUtil.h"
#include "core/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

using namespace vlx;
using namespace testutil;

namespace {

// One NRPN entry, one RPN entry and two channel-record values, written the
// way the drum editors and the load write them.
void writeMarks(Song& s)
{
    (*s.NRPNArray)[3][1][8] = 5;
    (*s.RPNArray)[9][0][0] = 2;
    s.MidiData[4].Patch = 17;
    s.MidiData[9].DrumArray[36].Name = QStringLiteral("Kick");
}

// Where the marks are not written, every table entry reads -1 and every
// channel record reads as ResetChannelData leaves it. Returns the places
// that differ, for the message.
std::vector<std::string> differences(const Song& s, bool marked)
{
    std::vector<std::string> out;
    for (bool rpn : {false, true}) {
        const TParamTable& t = rpn ? *s.RPNArray : *s.NRPNArray;
        for (size_t c = 0; c < 16; ++c)
            for (size_t m = 0; m < 127; ++m)
                for (size_t l = 0; l < 127; ++l) {
                    const bool mark = marked && (rpn ? c == 9 && m == 0 && l == 0 : c == 3 && m == 1 && l == 8);
                    if (t[c][m][l] != (mark ? (rpn ? 2 : 5) : -1))
                        out.push_back((rpn ? "rpn " : "nrpn ") + std::to_string(c) + " " + std::to_string(m) + " " +
                                      std::to_string(l) + " = " + std::to_string(t[c][m][l]));
                }
    }
    for (size_t c = 0; c < 16; ++c) {
        TMidiChannelData want;
        ResetChannelData(want, int(c));
        if (marked && c == 4) want.Patch = 17;
        if (marked && c == 9) want.DrumArray[36].Name = QStringLiteral("Kick");
        const TMidiChannelData& d = s.MidiData[c];
        bool same = d.MidiChannel == want.MidiChannel && d.Patch == want.Patch && d.PatchGM == want.PatchGM &&
                    d.sPatch == want.sPatch && d.DrumPart == want.DrumPart && d.Active == want.Active &&
                    d.PatchEvent == nullptr;
        for (size_t k = 0; k < 128; ++k) {
            const TDrumsRec& r = d.DrumArray[k];
            const TDrumsRec& w = want.DrumArray[k];
            same = same && d.CtrlArray[k].CtrlValue == 255 && d.CtrlArray[k].CtrlEvent == nullptr &&
                   r.Name == w.Name && r.Level == w.Level && r.Pitch == w.Pitch && r.sReverb == w.sReverb &&
                   r.FirstEvent == nullptr;
        }
        if (!same) out.push_back("channel record " + std::to_string(c));
    }
    return out;
}

QByteArray oneNoteSong()
{
    return header(0, 1, 480) + chunk(ev(0, {0x90, 60, 100}) + ev(10, {0x80, 60, 0}) + eot());
}

}  // namespace

TEST(SongModel, ListPrimitivesKeepLinksAndCounter)
{
    TMyTrack t;
    AppendEvent(t, NewAnchorEvent());
    PtrMidiEvent eot = NewEndOfTrackEvent(999);
    AppendEvent(t, eot);
    PtrMidiEvent a = NewChannelEvent(0x90, 60, 100, 10);
    PtrMidiEvent b = NewChannelEvent(0x80, 60, 0, 5);
    InsertEventSorted(t, a);
    InsertEventSorted(t, b);
    ASSERT_EQ(t.TrkEventCounter, 4);
    EXPECT_EQ(t.TrkFirstEvent->NextEvent, b);
    EXPECT_EQ(b->NextEvent, a);
    EXPECT_EQ(a->NextEvent, eot);
    EXPECT_EQ(eot->PrevEvent, a);
    // an event later than the end of track still goes before it
    PtrMidiEvent late = NewChannelEvent(0xB0, 7, 100, 5000);
    InsertEventSorted(t, late);
    EXPECT_EQ(t.TrkLastEvent, eot);
    EXPECT_EQ(eot->PrevEvent, late);
    DeleteEvent(t, b);
    EXPECT_EQ(t.TrkFirstEvent->NextEvent, a);
    EXPECT_EQ(a->PrevEvent, t.TrkFirstEvent);
    EXPECT_EQ(t.TrkEventCounter, 4);

    a->NoteOffEvent = late;  // any link: the copy must point into itself
    TMyTrack c = CopyTrack(t);
    ASSERT_EQ(c.TrkEventCounter, t.TrkEventCounter);
    PtrMidiEvent ca = c.TrkFirstEvent->NextEvent;
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->Value[0], 60);
    EXPECT_EQ(ca->NoteOffEvent, ca->NextEvent);
    FreeTrackEvents(c);
    FreeTrackEvents(t);
    EXPECT_EQ(t.TrkFirstEvent, nullptr);
}

TEST(SongModel, MoveFreesTheOverwrittenSongsEvents)
{
    Song a;
    a.MidiTrack.resize(1);
    AppendEvent(a.MidiTrack[0], NewAnchorEvent());
    Song b;
    b.MidiTrack.resize(2);
    AppendEvent(b.MidiTrack[1], NewAnchorEvent());
    a = std::move(b);  // ASan reports a leak if a's old events were not freed
    EXPECT_EQ(a.MidiTrack.size(), 2u);
    EXPECT_TRUE(b.MidiTrack.empty());
    Song c(std::move(a));
    EXPECT_EQ(c.MidiTrack.size(), 2u);
    EXPECT_EQ((*c.NRPNArray)[15][126][126], -1);
}

TEST(SongModel, AMovedFromTrackNamesNoEvents)
{
    // Tracks change places in the song's vector (inserting and deleting
    // tracks, undo and redo) and every track is freed once at the end. A
    // moved-from track that still named its events would free them twice.
    auto filled = [] {
        TMyTrack t;
        AppendEvent(t, NewAnchorEvent());
        AppendEvent(t, NewEndOfTrackEvent(10));
        t.TrkPlayEvent = t.TrkFirstEvent;
        t.TrkLoopStart = t.TrkLastEvent;
        return t;
    };
    TMyTrack a = filled();
    const PtrMidiEvent anchor = a.TrkFirstEvent;
    TMyTrack b(std::move(a));
    TMyTrack c;
    c = std::move(b);
    EXPECT_EQ(c.TrkFirstEvent, anchor);
    EXPECT_EQ(c.TrkEventCounter, 2);
    for (const TMyTrack* t : {&a, &b}) {
        EXPECT_EQ(t->TrkFirstEvent, nullptr);
        EXPECT_EQ(t->TrkLastEvent, nullptr);
        EXPECT_EQ(t->TrkPlayEvent, nullptr);
        EXPECT_EQ(t->TrkLoopStart, nullptr);
        EXPECT_EQ(t->TrkEventCounter, 0);
    }

    std::vector<TMyTrack> tracks;
    for (int i = 0; i < 3; ++i) tracks.push_back(filled());
    std::rotate(tracks.begin(), tracks.begin() + 1, tracks.end());
    std::swap(tracks[0], tracks[2]);
    // ASan: every list freed exactly once, none leaked.
    for (TMyTrack* t : {&a, &b, &c}) FreeTrackEvents(*t);
    for (TMyTrack& t : tracks) FreeTrackEvents(t);
}

TEST(SongModel, ParameterTablesAndChannelRecordsKeepWhatWasWrittenAndNothingElse)
{
    // The tables and records take their memory only at the first access:
    // every way a song is made, copied, moved or read over must still show
    // exactly the values written, -1 and fresh records everywhere else.
    auto marked = [] {
        Song s;
        writeMarks(s);
        return s;
    };
    QByteArray broken = oneNoteSong();
    broken[0] = 'X';
    struct Case {
        const char* name;
        std::function<Song()> make;
        bool marked;
    } cases[] = {
        {"untouched", [] { return Song(); }, false},
        {"written", marked, true},
        {"copy of a written song", [&] { Song s = marked(); Song c = CopySong(s); (*s.NRPNArray)[3][1][8] = 9; s.MidiData[4].Patch = 1; return c; }, true},
        {"copy of an untouched song", [] { Song s; return CopySong(s); }, false},
        {"written song moved", [&] { Song s = marked(); Song t(std::move(s)); return t; }, true},
        {"untouched song moved over a written one", [&] { Song s = marked(); Song fresh; s = std::move(fresh); return s; }, false},
        {"written song moved over an untouched one", [&] { Song s; Song w = marked(); s = std::move(w); return s; }, true},
        {"swapped with an untouched song", [&] { Song s = marked(); Song o; s.swap(o); (*s.NRPNArray)[0][0][0] = 1; return o; }, true},
        {"swapped with a written song", [&] { Song s; Song w = marked(); s.swap(w); return w; }, false},
        {"read over a written song", [&] {
             Song s = marked();
             DecodeState st;
             EXPECT_TRUE(ReadMidiData(oneNoteSong(), s, {}, st, nullptr));
             return s;
         }, false},
        {"failed read over a written song", [&] {
             Song s = marked();
             DecodeState st;
             QString error;
             EXPECT_FALSE(ReadMidiData(broken, s, {}, st, &error));
             return s;
         }, true},
        {"failed read after a good one, then written", [&] {
             Song s;
             DecodeState st;
             EXPECT_TRUE(ReadMidiData(oneNoteSong(), s, {}, st, nullptr));
             writeMarks(s);
             EXPECT_FALSE(ReadMidiData(broken, s, {}, st, nullptr));
             return s;
         }, true},
    };
    for (const Case& c : cases) {
        const Song s = c.make();
        const std::vector<std::string> diff = differences(s, c.marked);
        EXPECT_TRUE(diff.empty()) << c.name << ": " << diff.size() << " places differ, first " << diff.front();
    }
}

TEST(SongModel, ChannelRecordsAreOneBlockForEveryLook)
{
    // The writers look at the records without making them; once made,
    // every look (const or not, from any thread) sees the same block.
    Song s;
    const Song& cs = s;
    EXPECT_EQ(cs.MidiData.Peek(5).MidiChannel, 5);
    EXPECT_EQ(cs.MidiData.Peek(5).Patch, -1);
    EXPECT_EQ(s.MidiData.made(), nullptr);

    std::vector<const TMidiChannelData*> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = i % 2 ? &cs.MidiData[7] : &s.MidiData[7]; });
    for (std::thread& t : threads) t.join();
    for (const TMidiChannelData* p : seen) EXPECT_EQ(p, &s.MidiData[7]);

    s.MidiData[7].Patch = 40;
    EXPECT_EQ(cs.MidiData.Peek(7).Patch, 40);
    EXPECT_EQ(&cs.MidiData.Peek(7), &s.MidiData[7]);
}
