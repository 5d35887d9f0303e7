// A walk over the window's commands, for each main output of a table, on
// small songs and on real songs: after every command, once it has settled,
// the keyboard on the recorded port holds the bank, program and controller
// values the song carries at the place, and those the user set as the
// strips show them (KeyboardWalk.h says what is compared and what is left
// out); at every PLAY from the start the model's reset comes before any
// note; at every PLAY each channel's first note finds what a play from the
// start leaves there; a visit ended by Cancel, Esc or the close box of a
// browser that cancels leaves the song byte for byte as it was. A failing
// walk prints its seed and its steps.
#include "app/ui/KeyboardWalk.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>

using namespace vlx;
using namespace testutil;

namespace keyboardwalk {

const QByteArray kXgOn = bytes({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
const QByteArray kGmOn = bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
const QByteArray kGm2On = bytes({0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7});
const QByteArray kGsReset = bytes({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
const QByteArray kKetronReset = bytes({0xF0, 0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7});

struct WalkModel {
    int code;
    const char* instrument;
    QByteArray reset;  // the effect track's, or what the load inserts
    bool realSongs;    // also walks the real songs
};
const WalkModel kModels[] = {
    {74, "Yamaha Tyros 5", kXgOn, true},       {87, "Yamaha Genos", kXgOn, false},
    {80, "Yamaha PSR-S970", kXgOn, false},     {82, "Korg Pa4X Musikant", kGm2On, true},
    {91, "Korg Pa1000 (Musikant)", kGm2On, false}, {71, "Roland Integra-7", kGsReset, true},
    {92, "Ketron SD9", kKetronReset, false},   {1, "Roland SC-88Pro", kGsReset, false},
    {0, "GM Soundset", kGmOn, false},
};

// Faults of paths that are being mended elsewhere: while one stands open on
// a model, the walk reports what it meets of it and goes on without
// failing. Empty this list as the mends land.
const std::set<std::pair<int, Fault>> kKnownOpen = {};

struct WalkRun {
    const char* song;  // empty: a small song
    uint32_t seed;
    int steps;
    bool portHeld;
};

// Which models a table of runs walks.
enum class Models { All, RealSongs, WithEffectsBox };
// The Yamaha arrangers whose browsers offer the with-effects box.
const std::set<int> kEffectsBoxModels = {74, 87, 80};

// Walks each run on each model its own way and fails on what no open fault
// explains; returns, model by model, the clicks made with the with-effects
// box ticked on a strip set up in several tracks.
std::map<int, int> walkAll(const std::vector<WalkRun>& runs, Models models, QByteArray (*small)() = smallSong,
                           const char* smallName = "the small song", Lean lean = {})
{
    std::vector<std::string> failures;
    std::map<int, int> effectClicks;
    for (const WalkModel& m : kModels) {
        if (models == Models::RealSongs && !m.realSongs) continue;
        if (models == Models::WithEffectsBox && !kEffectsBoxModels.count(m.code)) continue;
        for (const WalkRun& r : runs) {
            const uint32_t seed = r.seed + uint32_t(m.code);  // each model walks its own way
            const std::string what = std::string(m.instrument) + " (" + std::to_string(m.code) + "), " +
                                     (*r.song ? r.song : smallName) + ", seed " + std::to_string(seed);
            SCOPED_TRACE(what);
            Walk w(m.code, m.instrument, m.reset, seed, r.portHeld);
            w.lean(lean);
            const bool opened = w.open(r.song, small);
            EXPECT_TRUE(opened) << w.messages();
            if (!opened) return effectClicks;
            w.run(r.steps);
            if (::testing::Test::HasFatalFailure()) return effectClicks;
            effectClicks[m.code] += w.effectClicks();
            bool unexpected = false;
            std::string lines;
            for (const Finding& f : w.findings) {
                const bool known = kKnownOpen.count({m.code, f.Cause}) > 0;
                lines += (known ? "[known open] " : "[walk] ") + what + ": " + f.line() + "\n";
                if (!known) unexpected = true;
            }
            std::cout << lines << "[walk] " << what << ": " << w.summary() << std::endl;
            if (unexpected) failures.push_back(what + "\n" + w.stepList());
        }
    }
    for (const std::string& f : failures) ADD_FAILURE() << "the keyboard parts from the song or the strips: " << f;
    return effectClicks;
}

TEST(KeyboardFollowsStrips, AfterEveryCommandTheKeyboardHoldsWhatTheStripsShow)
{
    walkAll({{"", 1871, 120, true}, {"", 4409, 80, false}}, Models::All);
    walkAll({{"coconut_run2.mid", 2203, 40, true}, {"the_hobo_redfarn.mid", 3301, 30, false}}, Models::RealSongs);
}

// A channel set up in two and in three tracks on one tick, an opening sound
// set again, modulation switched on and off, a channel whose first values
// come after its first notes.
TEST(KeyboardFollowsStrips, OnTheShapesOfRealSongsTheKeyboardHoldsWhatTheStripsShow)
{
    walkAll({{"", 5519, 120, true}, {"", 6607, 80, false}}, Models::All, shapesSong, "the song of real songs' shapes");
}

// The real songs that set a channel up in several tracks on one tick, two of
// them with a note of an earlier track on that tick.
TEST(KeyboardFollowsStrips, OnRealSongsOfSeveralTracksPerChannelTheKeyboardHoldsWhatTheStripsShow)
{
    walkAll({{"tttheme2.mid", 7121, 30, true}, {"modern_motion.mid", 7823, 30, false},
             {"mighty_giant_run.mid", 8419, 30, true}, {"slow_neasy_redfarn.mid", 9043, 30, false}},
            Models::All);
}

// The drum channel and a sound set up in two tracks on one tick with reverb
// and chorus in both, the earlier track playing on that tick: on every
// model, and on the Yamaha arrangers with the with-effects box ticked at
// every click and half the openings on those two strips (a voice or a kit
// tried with its effects and cancelled gives every track's setting back;
// the Genos offers the box on kits too), on the small song and on the two
// real songs of that shape.
TEST(KeyboardFollowsStrips, OnAKitSetUpInTwoTracksTheKeyboardHoldsWhatTheSongCarries)
{
    walkAll({{"", 10427, 60, true}}, Models::All, kitSong, "the song of a kit in two tracks");
    const Lean effects{true, {9, 0}};
    const std::map<int, int> clicks =
        walkAll({{"", 11213, 60, false}, {"slow_neasy_redfarn.mid", 11807, 30, true},
                 {"mighty_giant_run.mid", 12401, 30, false}},
                Models::WithEffectsBox, kitSong, "the song of a kit in two tracks", effects);
    for (int code : kEffectsBoxModels)
        EXPECT_GT(clicks.count(code) ? clicks.at(code) : 0, 0)
            << "model " << code << " tried nothing with its effects on a strip set up in two tracks";
}

// No program change anywhere: the browsers open on strips that play.
TEST(KeyboardFollowsStrips, OnASongWithoutProgramChangesTheKeyboardHoldsWhatTheSongCarries)
{
    walkAll({{"", 13009, 40, true}}, Models::All, songWithoutPrograms, "the song without program changes");
}

}  // namespace keyboardwalk
