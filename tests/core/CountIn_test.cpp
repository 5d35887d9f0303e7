#include "core/ReaderTestUtil.h"

using namespace vlx;
using namespace testutil;

namespace {

// A format-1 song: a conductor (with a meter unless `meter` is 0) and one
// track per given channel, each with note-ons at the given ticks.
struct Notes {
    int channel;
    std::vector<std::pair<int, int>> notes;  // tick, note
    int program = -1;
};

Loaded song(const std::vector<Notes>& tracks, int num = 4, int denExp = 2, int tb = 480)
{
    QByteArray t0 = num ? meta(0, 0x58, bytes({num, denExp, 24, 8})) + eot() : eot();
    QByteArray file = header(1, int(tracks.size()) + 1, tb) + chunk(t0);
    for (const Notes& n : tracks) {
        QByteArray b;
        int now = 0;
        if (n.program >= 0) b += ev(0, {0xC0 | n.channel, n.program});
        for (auto [tick, note] : n.notes) {
            b += ev(uint32_t(tick - now), {0x90 | n.channel, note, 100});
            b += ev(0, {0x80 | n.channel, note, 0});
            now = tick;
        }
        file += chunk(b + eot());
    }
    return decode(file);
}

}  // namespace

TEST(CountIn, ClicksBeforeTheMusic)
{
    Loaded l = song({{9, {{480, 42}, {960, 42}, {1440, 42}, {1920, 42}, {2400, 36}}}});
    ASSERT_TRUE(l.ok);
    const TCountInRec& r = l.song.CountInArray[9];
    EXPECT_EQ(r.Clicks, 4);
    EXPECT_EQ(r.ClickNote, 42);
    EXPECT_EQ(r.FirstClickPos, 480);
    EXPECT_EQ(r.SecondClickPos, 960);
    EXPECT_EQ(r.FirstNotePos, 2400);
    EXPECT_EQ(r.ClickTrack, 1);
    EXPECT_EQ(r.FirstNoteTime, -1);
    EXPECT_EQ(l.song.CountInIdx, 9);
    EXPECT_EQ(l.song.TickPositionOfFirstNote, 2400);

    // a fifth click is more than the meter's four: it is the first note
    Loaded five = song({{9, {{480, 42}, {960, 42}, {1440, 42}, {1920, 42}, {2400, 42}}}});
    EXPECT_EQ(five.song.CountInArray[9].Clicks, 5);
    EXPECT_EQ(five.song.CountInArray[9].FirstNotePos, 2400);
}

TEST(CountIn, SpacingRules)
{
    struct Case {
        int step, denExp, clicks;
    };
    // eighths match in every meter; dotted quarters only in x/8; 14 ticks off still matches
    const Case cases[] = {{240, 2, 4}, {720, 2, 0}, {720, 3, 4}, {494, 2, 4}, {495, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Loaded l = song({{2, {{100, 50}, {100 + c.step, 50}, {100 + 2 * c.step, 50}, {100 + 3 * c.step, 50}, {5000, 60}}}},
                        4, c.denExp);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.song.CountInArray[2].Clicks, c.clicks);
        EXPECT_EQ(l.song.CountInArray[2].FirstNotePos, c.clicks ? 5000 : 100);
    }
}

TEST(CountIn, EdgesOfCollectionAndChoice)
{
    // no meter event: N is 0, so the third equal click ends the count-in
    Loaded nometer = song({{9, {{480, 42}, {960, 42}, {1440, 42}, {1920, 42}}}}, 0);
    EXPECT_EQ(nometer.song.CountInArray[9].Clicks, 3);
    EXPECT_EQ(nometer.song.CountInArray[9].FirstNotePos, 1440);

    // notes at ticks 0..4 are not collected: the first collected is the second click
    Loaded early = song({{9, {{0, 42}, {480, 42}, {960, 42}, {1440, 42}, {3000, 36}}}});
    EXPECT_EQ(early.song.CountInArray[9].FirstClickPos, 480);
    EXPECT_EQ(early.song.CountInArray[9].NoteCount, 4);

    // sixteen equal clicks and nothing else: no first note found
    std::vector<std::pair<int, int>> clicks;
    for (int k = 1; k <= 17; ++k) clicks.push_back({k * 480, 42});
    Loaded endless = song({{9, clicks}}, 16);
    EXPECT_EQ(endless.song.CountInArray[9].NoteCount, 16);
    EXPECT_EQ(endless.song.CountInArray[9].FirstNotePos, endless.song.MaxSongPosition);
    EXPECT_EQ(endless.song.TickPositionOfFirstNote, endless.song.MaxSongPosition);

    // two count-ins: the earlier first click wins; not channel 10 and not
    // before the first note -> none
    Loaded two = song({{9, {{960, 42}, {1440, 42}, {1920, 42}, {3000, 36}}},
                       {3, {{480, 70}, {960, 70}, {1440, 70}, {4000, 60}}},
                       {5, {{100, 30}}}});
    EXPECT_EQ(two.song.TickPositionOfFirstNote, 100);
    EXPECT_EQ(two.song.CountInIdx, -1);

    Loaded twoOk = song({{9, {{960, 42}, {1440, 42}, {1920, 42}, {3000, 36}}},
                         {3, {{480, 70}, {960, 70}, {1440, 70}, {4000, 60}}}});
    EXPECT_EQ(twoOk.song.CountInIdx, 3);

    // a channel whose first program is 119 does not lower the first note
    Loaded fx = song({{4, {{200, 60}}, 119}, {9, {{480, 42}, {960, 42}, {1440, 42}, {1920, 42}, {2400, 36}}}});
    EXPECT_EQ(fx.song.TickPositionOfFirstNote, 2400);
    EXPECT_EQ(fx.song.CountInIdx, 9);
}
