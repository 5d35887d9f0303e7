// Fade out over the last bars of a song written byte by byte: the steps'
// values and places, the notes ended with the fade, the new end, the undo.
#include "support/TestUtil.h"
#include "tools/EditUndo.h"
#include "tools/FadeOut.h"
#include "tools/ToolTestUtil.h"

using namespace vlx;
using namespace tooltest;
using testutil::ScannedEvent;

namespace {

using testutil::kBar;

// (tick, value) of the controller's events on a channel in a chunk.
std::vector<std::pair<int64_t, int>> steps(const QByteArray& file, int track, int ch, int controller)
{
    std::vector<std::pair<int64_t, int>> out;
    for (const ScannedEvent& e : chunk(file, track))
        if (e.status == (0xB0 | ch) && uint8_t(e.data[0]) == controller) out.emplace_back(e.tick, uint8_t(e.data[1]));
    return out;
}

int64_t tickOfMs(int ms) { return std::llround(ms * 480.0 / 500.0); }  // 120 BPM, 480 ticks per quarter

}  // namespace

TEST(FadeOut, SixteenStepsOverEightSecondsFromBar32)
{
    SongDocument doc;
    std::vector<Ev> piano{cc(0, 0, 7, 100), on(29 * kBar, 0, 60), off(39 * kBar, 0, 60), cc(33 * kBar, 0, 7, 50)};
    std::vector<Ev> strings;
    for (int b = 30; b < 40; ++b) strings.push_back(on(b * kBar, 1, 70)), strings.push_back(off(b * kBar + 400, 1, 70));
    std::vector<Ev> quiet{cc(0, 2, 7, 90), on(kBar, 2, 50), off(2 * kBar, 2, 50), cc(40 * kBar - 10, 2, 121, 0)};
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano, strings, quiet}));
    Song& s = doc.song();
    ASSERT_EQ(s.MaxSongPosition, 40 * kBar);
    const QByteArray before = save(s);
    const ToolResult r = FadeOut(doc, {"32", "8", 16, 7}, ToolContext{});
    ASSERT_TRUE(r.Ok) << r.text().toStdString();
    EXPECT_EQ(s.MaxSongPosition, 67205);
    const QByteArray after = save(s);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(chunk(after, t).back().tick, 67205) << t;

    // Track 1: from its volume 100 (the 50 inside the fade is gone); steps 3 ms after the fade start.
    const int v100[] = {93, 87, 81, 75, 68, 62, 56, 50, 43, 37, 31, 25, 18, 12, 6, 0};
    std::vector<std::pair<int64_t, int>> want1{{0, 100}};
    for (int n = 0; n < 16; ++n) want1.emplace_back(tickOfMs(62000 + 3 + 500 * n), v100[n]);
    EXPECT_EQ(steps(after, 1, 0, 7), want1);
    // Track 2: no volume of its own, from 127; 6 ms after the start.
    const auto s2 = steps(after, 2, 1, 7);
    ASSERT_EQ(s2.size(), 16u);
    EXPECT_EQ(s2[0], std::make_pair(tickOfMs(62006), 119));
    EXPECT_EQ(s2[1].second, 111);
    EXPECT_EQ(s2[15].second, 0);
    // Track 3 plays nothing in the fade: no steps, its volume stays.
    EXPECT_EQ(steps(after, 3, 2, 7), (std::vector<std::pair<int64_t, int>>{{0, 90}}));
    // The held note ends with the fade, velocity 64; nothing lies after the fade.
    const auto notes = testutil::scanNotes(after);
    EXPECT_NE(std::find(notes.begin(), notes.end(), testutil::NoteTuple{0, 60, 29 * kBar, 67200}), notes.end());
    for (const auto& [ch, key, on, off] : notes) EXPECT_LE(off, 67200);

    EXPECT_EQ(doc.Undo.Label, "Undo - Fade out");
    ASSERT_TRUE(UndoSongTool(doc));
    EXPECT_EQ(save(s), before);
}

TEST(FadeOut, EntriesOutOfRangeAreRefused)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000)}, {on(0, 0, 60), off(100, 0, 60), cc(40 * kBar - 10, 0, 121, 0)}}));
    const QByteArray before = save(doc.song());
    struct Case {
        FadeOutRequest q;
        QString message;
    };
    for (const Case& c : std::vector<Case>{{{"abc", "8"}, "Please enter a correct bar."},
                                           {{"-3", "8"}, "Please enter a correct bar."},
                                           {{"0", "8"}, "Please enter a smaller bar value!"},
                                           {{"45", "8"}, "Please enter a smaller bar value!"},
                                           {{"32", "2"}, "Please enter a fade-out time between 3 and 30!"},
                                           {{"32", "31"}, "Please enter a fade-out time between 3 and 30!"},
                                           {{"38", "30"}, "Please enter a smaller bar value\ror a shorter Fade length!"}}) {
        const ToolResult r = FadeOut(doc, c.q, ToolContext{});
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.text(), c.message);
    }
    EXPECT_EQ(save(doc.song()), before);
    EXPECT_FALSE(doc.Undo.present());
}

TEST(FadeOut, EveryNoteOnSoundingAtTheEndGetsItsOwnNoteOff)
{
    // The same key struck twice on one channel (two parts merged into one
    // track do this) and held through the fade: both need their note-off.
    SongDocument doc;
    std::vector<Ev> piano{on(31 * kBar, 0, 60), on(31 * kBar + 100, 0, 60), on(31 * kBar + 200, 0, 64),
                          off(39 * kBar, 0, 60), off(39 * kBar + 10, 0, 60), off(39 * kBar + 20, 0, 64),
                          cc(40 * kBar - 10, 0, 121, 0)};
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano}));
    ASSERT_TRUE(FadeOut(doc, {"32", "8", 16, 11}, ToolContext{}).Ok);
    const auto notes = testutil::scanNotes(save(doc.song()));
    using testutil::NoteTuple;
    EXPECT_EQ(notes, (std::vector<NoteTuple>{{0, 60, 31 * kBar, 67200}, {0, 60, 31 * kBar + 100, 67200}, {0, 64, 31 * kBar + 200, 67200}}));
}

TEST(FadeOut, AControllerAtTheFadeStartBehindAnotherEventGivesTheStartValue)
{
    // At the first beat of bar 32 a note-on comes first and the new level
    // after it, on the same tick: the fade falls from that level.
    for (const int controller : {7, 11}) {
        SongDocument doc;
        std::vector<Ev> piano{cc(0, 0, controller, 100), on(31 * kBar, 0, 60), cc(31 * kBar, 0, controller, 40),
                              off(39 * kBar, 0, 60), cc(40 * kBar - 10, 0, 121, 0)};
        load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano}));
        ASSERT_TRUE(FadeOut(doc, {"32", "8", 16, controller}, ToolContext{}).Ok);
        std::vector<std::pair<int64_t, int>> want{{0, 100}, {31 * kBar, 40}};
        for (int n = 0; n < 16; ++n) want.emplace_back(tickOfMs(62000 + 3 + 500 * n), 40 * (15 - n) / 16);
        EXPECT_EQ(steps(save(doc.song()), 1, 0, controller), want) << controller;
    }
}

TEST(FadeOut, AnEventPastTheFadeEndGoesEvenWhenItsTimeSaysOtherwise)
{
    // A note-off whose time lies before the fade end while its tick lies
    // after it (a load can leave times a few milliseconds early): it goes
    // with everything after the fade, and its note ends at the fade end.
    SongDocument doc;
    std::vector<Ev> piano{on(31 * kBar, 0, 60), on(67000, 0, 62), off(67300, 0, 62), off(39 * kBar, 0, 60),
                          cc(40 * kBar - 10, 0, 121, 0)};
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano}));
    Song& s = doc.song();
    for (PtrMidiEvent p = s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->Position == 67300) p->TimePosition = 69990;
    ASSERT_TRUE(FadeOut(doc, {"32", "8", 16, 7}, ToolContext{}).Ok);
    for (size_t t = 0; t < s.MidiTrack.size(); ++t) {
        const TMyTrack& trk = s.MidiTrack[t];
        ASSERT_TRUE(trk.TrkLastEvent);
        // The tempo track holds nothing from the fade start on: its end goes to the fade end.
        EXPECT_EQ(trk.TrkLastEvent->Position, t == 0 ? 67200 : 67205) << t;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p->NextEvent; p = p->NextEvent)
            EXPECT_LE(p->Position, p->NextEvent->Position) << "track " << t << " at " << p->Position;
    }
    using testutil::NoteTuple;
    EXPECT_EQ(testutil::scanNotes(save(s)), (std::vector<NoteTuple>{{0, 60, 31 * kBar, 67200}, {0, 62, 67000, 67200}}));
    for (const ScannedEvent& e : chunk(save(s), 1)) EXPECT_LE(e.tick, 67205);
}
