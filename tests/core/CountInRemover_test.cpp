#include "core/CountInRemover.h"
#include "core/ReaderTestUtil.h"

#include <unordered_set>

using namespace vlx;
using namespace testutil;

namespace {

struct Note {
    int on, off, note;
};

// A format-1 song: conductor with the given meter, a drum track (channel 10),
// a melody track starting at `firstNote`, a lyrics track.
Loaded song(const std::vector<Note>& drums, int firstNote, int num = 4, int denExp = 2,
            const std::vector<int>& lyrics = {}, int timeBase = 480)
{
    std::vector<std::tuple<int, int, int, int>> evs;  // tick, order, status, note
    for (const Note& n : drums) {
        evs.push_back({n.on, 1, 0x99, n.note});
        evs.push_back({n.off, 0, 0x89, n.note});
    }
    std::sort(evs.begin(), evs.end());
    QByteArray d;
    int now = 0;
    for (auto [tick, order, status, note] : evs) {
        d += ev(uint32_t(tick - now), {status, note, status == 0x99 ? 100 : 64});
        now = tick;
    }
    QByteArray m = ev(0, {0xC0, 1}) + ev(uint32_t(firstNote), {0x90, 60, 100}) + ev(480, {0x80, 60, 0});
    QByteArray ly;
    now = 0;
    for (int t : lyrics) {
        ly += meta(uint32_t(t - now), 0x05, "la");
        now = t;
    }
    return decode(header(1, 4, timeBase) + chunk(meta(0, 0x58, bytes({num, denExp, 24, 8})) + eot()) + chunk(d + eot()) +
                  chunk(m + eot()) + chunk(ly + eot()));
}

std::vector<int> drumNotes(const Song& s)
{
    std::vector<int> out;
    for (PtrMidiEvent e : body(s.MidiTrack[1]))
        if (e->Command == 0x99) out.push_back(e->Position * 1000 + e->Value[0]);
    return out;
}

}  // namespace

TEST(CountInRemover, ClicksAreDeletedAndNoMeasureCutWhenMusicStartsInMeasureTwo)
{
    Loaded l = song({{0 + 5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1540, 42}, {1920, 2000, 36}}, 1920);
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.song.CountInIdx, 9);
    CountInOptions opt;
    opt.RemoveCountIn = true;
    int reloads = 0;
    opt.ReloadTempoTimeSign = [&](Song&) { ++reloads; };
    HandleCountInOnLoad(l.song, opt);
    EXPECT_EQ(drumNotes(l.song), (std::vector<int>{1920036}));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(l.song.TickPositionOfFirstNote, 1920);
    expectWellFormed(l.song);
}

TEST(CountInRemover, SpacingLimitsAndMeters)
{
    // eighths in 4/4: too close, nothing is removed
    Loaded e = song({{5, 100, 42}, {245, 300, 42}, {485, 540, 42}, {725, 780, 42}, {1920, 2000, 36}}, 1920);
    ASSERT_EQ(e.song.CountInIdx, 9);
    EXPECT_FALSE(RemoveCountInMeasures(e.song, 4, true, false));
    EXPECT_EQ(drumNotes(e.song).size(), 5u);
    // the same in 6/8 passes the 185-tick limit
    Loaded s = song({{5, 100, 42}, {245, 300, 42}, {485, 540, 42}, {725, 780, 42}, {1440, 1500, 36}}, 1440, 6, 3);
    ASSERT_EQ(s.song.CountInIdx, 9);
    EXPECT_TRUE(RemoveCountInMeasures(s.song, 6, true, false));
    EXPECT_EQ(drumNotes(s.song), (std::vector<int>{1440036}));
    // 5/4: no remover runs, the lists are rebuilt all the same
    Loaded f = song({{480, 500, 42}, {960, 1000, 42}, {1440, 1500, 42}, {1920, 2000, 42}, {2400, 2500, 36}}, 2400, 5);
    CountInOptions opt;
    opt.RemoveCountIn = true;
    int reloads = 0;
    opt.ReloadTempoTimeSign = [&](Song&) { ++reloads; };
    HandleCountInOnLoad(f.song, opt);
    EXPECT_EQ(drumNotes(f.song).size(), 5u);
    EXPECT_EQ(reloads, 1);
    // RemoveCountIn off: only the first-note position moves to the first click
    Loaded o = song({{480, 500, 42}, {960, 1000, 42}, {1440, 1500, 42}, {1920, 2000, 42}, {2400, 2500, 36}}, 2400);
    HandleCountInOnLoad(o.song, {});
    EXPECT_EQ(o.song.TickPositionOfFirstNote, 480);
    EXPECT_EQ(o.song.TickOrgPosOfFirstNote, 2400);
    EXPECT_EQ(drumNotes(o.song).size(), 5u);
}

TEST(CountInRemover, HangingNoteOffRadicalStepAndEmptyMeasure)
{
    // the last click's note-off lies at the first note: it goes in step 3
    Loaded h = song({{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1920, 42}, {1920, 2000, 36}}, 1920);
    RemoveCountInMeasures(h.song, 4, false, false);
    for (PtrMidiEvent e : body(h.song.MidiTrack[1])) EXPECT_NE(e->Value[0], 42);

    // radical: side stick and closed hi-hat go until the first other drum note
    Loaded r = song({{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1540, 42}, {1920, 1930, 37},
                     {1940, 1950, 42}, {2000, 2010, 36}, {2100, 2110, 42}},
                    1920);
    RemoveCountInMeasures(r.song, 4, false, true);
    EXPECT_EQ(drumNotes(r.song), (std::vector<int>{2000036, 2100042}));

    // Two measures are counted as one length, not one measure doubled: with
    // 97 ticks per quarter in 3/8 they are 291 ticks (one measure alone is
    // 145), so a side stick sounding from 289 to 290 still goes, note-off too.
    Loaded odd = song({{5, 60, 42}, {105, 160, 42}, {289, 290, 37}, {400, 410, 36}}, 400, 3, 3, {}, 97);
    odd.song.CountInIdx = 9;
    odd.song.CountInArray[9].FirstClickPos = 5;
    odd.song.CountInArray[9].SecondClickPos = 105;
    odd.song.CountInArray[9].ClickTrack = 1;
    odd.song.CountInArray[9].ClickNote = 42;
    RemoveCountInMeasures(odd.song, 3, false, true);
    for (PtrMidiEvent e : body(odd.song.MidiTrack[1])) EXPECT_NE(e->Value[0], 37) << e->Position;

    // first note at 3840, measure 2 holds just a lyric at 2000: it is cut
    Loaded c = song({{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1540, 42}, {3840, 3900, 36}}, 3840, 4, 2,
                    {2000});
    ASSERT_EQ(c.song.TickPositionOfFirstNote, 3840);
    const int32_t end = c.song.MaxSongPosition;
    EXPECT_TRUE(RemoveCountInMeasures(c.song, 4, true, false));
    EXPECT_EQ(c.song.TickPositionOfFirstNote, 1920);
    EXPECT_EQ(c.song.MaxSongPosition, end - 1920);
    auto lyr = body(c.song.MidiTrack[3]);
    ASSERT_EQ(lyr.size(), 1u);
    EXPECT_EQ(lyr[0]->Position, 1924);
    EXPECT_EQ(drumNotes(c.song), (std::vector<int>{1920036}));
    expectWellFormed(c.song);

    // a controller inside measure 2 keeps it
    Loaded k = song({{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1540, 42}, {3840, 3900, 36}}, 3840);
    InsertEventSorted(k.song.MidiTrack[3], NewChannelEvent(0xB3, 7, 100, 1000));
    InsertEventSorted(k.song.MidiTrack[3], NewChannelEvent(0xB3, 7, 90, 2500));
    EXPECT_TRUE(RemoveCountInMeasures(k.song, 4, true, false));
    EXPECT_EQ(k.song.TickPositionOfFirstNote, 3840);
}

// The count-in records name the clicks they were found on; once the clicks go,
// no link of the song may still name one (the song's pointer walk would visit
// freed memory).
TEST(CountInRemover, NoLinkOfTheSongNamesARemovedClick)
{
    struct Case {
        const char* name;
        std::vector<Note> drums;
        bool radical;
    };
    const Case cases[] = {
        {"plain", {{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1540, 42}, {1920, 2000, 36}}, false},
        {"hanging note-off", {{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1920, 42}, {1920, 2000, 36}}, false},
        {"radical",
         {{5, 100, 42}, {480, 580, 42}, {960, 1060, 42}, {1440, 1540, 42}, {1920, 1930, 37}, {1940, 1950, 42},
          {2000, 2010, 36}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = song(c.drums, 1920);
        ASSERT_EQ(l.song.CountInIdx, 9);
        ASSERT_NE(l.song.CountInArray[9].NoteEvents[1], nullptr);
        const size_t before = body(l.song.MidiTrack[1]).size();
        ASSERT_TRUE(RemoveCountInMeasures(l.song, 4, true, c.radical));
        ASSERT_LT(body(l.song.MidiTrack[1]).size(), before);
        std::unordered_set<PtrMidiEvent> live;
        for (const TMyTrack& t : l.song.MidiTrack)
            for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) live.insert(p);
        int stale = 0;
        ForEachSongEventPointer(l.song, [&](PtrMidiEvent& p) { stale += p && !live.count(p); });
        EXPECT_EQ(stale, 0);
        expectWellFormed(l.song);
    }
}
