#pragma once
// The walk's small songs, built byte by byte: one with a channel per track,
// one with the shapes real songs have, one with a kit set up in two tracks,
// one without programs.
#include "support/TestUtil.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace keyboardwalk {

// 120 beats a minute, 480 ticks a beat (a beat: 500 ms), 24 s. Strip 1
// sets bank, program, volume, pan and reverb and plays at tick 0; strip 2
// sets bank, program A, volume and its sound controllers at tick 0, plays
// from 1 s on and takes program B at 10 s and C at 20 s; strip 3 has a
// program and no controller at all and plays from tick 0; strip 10 plays
// drums from tick 0.
inline QByteArray smallSong()
{
    using testutil::ev;
    constexpr int kBeats = 48;
    QByteArray one = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 5}) + ev(0, {0xB0, 7, 90}) +
                     ev(0, {0xB0, 10, 40}) + ev(0, {0xB0, 91, 50});
    QByteArray two = ev(0, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 24}) + ev(0, {0xB1, 7, 100}) +
                     ev(0, {0xB1, 71, 50}) + ev(0, {0xB1, 72, 60}) + ev(0, {0xB1, 73, 70}) + ev(0, {0xB1, 74, 80}) +
                     ev(0, {0xB1, 93, 20});
    QByteArray three = ev(0, {0xC2, 48});
    QByteArray drums = ev(0, {0xC9, 0});
    for (int beat = 0; beat < kBeats; ++beat) {
        const uint32_t gap = beat == 0 ? 0 : 240;
        one += ev(gap, {0x90, 60 + beat % 3, 90}) + ev(240, {0x80, 60 + beat % 3, 0});
        three += ev(gap, {0x92, 67, 80}) + ev(240, {0x82, 67, 0});
        drums += ev(gap, {0x99, beat % 2 ? 38 : 36, 100}) + ev(240, {0x89, beat % 2 ? 38 : 36, 0});
    }
    uint32_t gap = 960;
    for (int beat = 2; beat < kBeats; ++beat) {
        if (beat == 20) two += ev(gap, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 40}), gap = 0;
        if (beat == 40) two += ev(gap, {0xC1, 52}), gap = 0;
        two += ev(gap, {0x91, 64 + beat % 4, 90}) + ev(240, {0x81, 64 + beat % 4, 0});
        gap = 240;
    }
    using testutil::chunk;
    return testutil::header(1, 5, 480) +
           chunk(testutil::meta(0, 0x51, testutil::bytes({0x07, 0xA1, 0x20})) + testutil::eot(kBeats * 480)) +
           chunk(one + testutil::eot()) + chunk(two + testutil::eot()) + chunk(three + testutil::eot()) +
           chunk(drums + testutil::eot());
}

// A track from events at their ticks (in the order given within a tick),
// ending at `beats` beats of 480 ticks.
struct At {
    uint32_t Tick;
    QByteArray Bytes;
};
inline QByteArray trackOf(std::vector<At> evs, int beats)
{
    std::stable_sort(evs.begin(), evs.end(), [](const At& a, const At& b) { return a.Tick < b.Tick; });
    QByteArray body;
    uint32_t now = 0;
    for (const At& e : evs) body += testutil::vlq(e.Tick - now) + e.Bytes, now = e.Tick;
    return testutil::chunk(body + testutil::eot(uint32_t(beats * 480) - now));
}

// Notes on `channel` on every beat from `fromBeat` to `beats`, an eighth
// long, the keys climbing from `key` through `keys` of them.
inline void beatNotes(std::vector<At>& evs, int channel, int fromBeat, int beats, int key, int keys)
{
    using testutil::bytes;
    for (int beat = fromBeat; beat < beats; ++beat) {
        const int k = key + beat % keys;
        evs.push_back({uint32_t(beat * 480), bytes({0x90 + channel, k, 90})});
        evs.push_back({uint32_t(beat * 480 + 240), bytes({0x80 + channel, k, 0})});
    }
}

// Controller `number` of `channel` set to `value` at `tick`.
inline At cc(uint32_t tick, int channel, int number, int value)
{
    return {tick, testutil::bytes({0xB0 + channel, number, value})};
}

// The tempo track of the walk's songs: 120 beats a minute.
inline QByteArray tempoTrack(int beats)
{
    return testutil::chunk(testutil::meta(0, 0x51, testutil::bytes({0x07, 0xA1, 0x20})) + testutil::eot(uint32_t(beats * 480)));
}

// The shapes real songs have that the small song lacks, 120 beats a
// minute, 24 s. Strip 1 is set up at tick 0 in two tracks, each with bank
// selects, program, volume and pan of its own, the later one with another
// sound; the earlier track plays from tick 0, the later from 1 s on. Strip
// 10 is set up the same in three tracks, a kit each, the first track
// drumming from tick 0 and the last from 2 s on. Strip 5 is set up at tick 0
// in two tracks that both play from 1 s on: the open moves its set-up behind
// the reset, the bank selects ahead of the program. Strip 3 sets its opening
// sound again at 10 s, with notes between. Strip 4 switches its modulation
// between 0 and 85 and plays on every beat. Strip 6 plays from tick 0 and
// gets its first bank selects, program, volume and modulation only at 10 s:
// its strip shows them from the start, the song plays its first notes on
// what the reset leaves.
inline QByteArray shapesSong()
{
    constexpr int kBeats = 48;
    using testutil::bytes;
    const auto setUp = [&](int ch, int msb, int lsb, int program, int volume, int pan) {
        return std::vector<At>{cc(0, ch, 0, msb), cc(0, ch, 32, lsb), {0, bytes({0xC0 + ch, program})},
                               cc(0, ch, 7, volume), cc(0, ch, 10, pan)};
    };
    const auto notes = [&](std::vector<At>& evs, int ch, int fromBeat, int key, int keys) {
        beatNotes(evs, ch, fromBeat, kBeats, key, keys);
    };
    std::vector<At> oneA = setUp(0, 0, 0, 24, 100, 40), oneB = setUp(0, 0, 1, 40, 80, 90);
    notes(oneA, 0, 0, 60, 3);
    notes(oneB, 0, 2, 72, 2);
    std::vector<At> drumsA = setUp(9, 127, 0, 0, 110, 64), drumsB = setUp(9, 127, 0, 8, 100, 60),
                    drumsC = setUp(9, 127, 0, 16, 90, 70);
    notes(drumsA, 9, 0, 36, 2);
    notes(drumsC, 9, 4, 42, 2);
    std::vector<At> fiveA = setUp(4, 0, 0, 66, 100, 64), fiveB = setUp(4, 0, 1, 26, 90, 64);
    notes(fiveA, 4, 2, 64, 2);
    notes(fiveB, 4, 2, 67, 2);
    std::vector<At> again = setUp(2, 0, 0, 26, 100, 64);
    for (const QByteArray& e : {bytes({0xB2, 0, 0}), bytes({0xB2, 32, 0}), bytes({0xC2, 26})})
        again.push_back({20 * 480, e});
    notes(again, 2, 0, 55, 4);
    std::vector<At> modulation = {{0, bytes({0xC3, 48})}, cc(0, 3, 1, 0)};
    for (const auto& [beat, v] : {std::pair{8, 85}, {18, 0}, {28, 85}, {38, 0}})
        modulation.push_back(cc(uint32_t(beat * 480), 3, 1, v));
    notes(modulation, 3, 0, 48, 3);
    std::vector<At> late = {cc(20 * 480, 5, 0, 0), cc(20 * 480, 5, 32, 0), {20 * 480, bytes({0xC5, 40})},
                            cc(20 * 480, 5, 7, 50), cc(20 * 480, 5, 1, 70)};
    notes(late, 5, 0, 52, 3);
    return testutil::header(1, 11, 480) + tempoTrack(kBeats) + trackOf(oneA, kBeats) + trackOf(drumsA, kBeats) +
           trackOf(fiveA, kBeats) + trackOf(again, kBeats) + trackOf(oneB, kBeats) + trackOf(drumsB, kBeats) +
           trackOf(fiveB, kBeats) + trackOf(modulation, kBeats) + trackOf(drumsC, kBeats) + trackOf(late, kBeats);
}

// Strips 10 and 1 each set up at tick 0 in two tracks as real songs have
// it, with bank selects, sound, volume, pan, reverb and chorus in both (the
// later with other effect values): the earlier track plays from tick 0, on
// the set-up's tick, the later from 2 s on. 120 beats a minute, 24 s.
inline QByteArray kitSong()
{
    constexpr int kBeats = 48;
    using testutil::bytes;
    const auto setUp = [&](int ch, int msb, int lsb, int program, int volume, int reverb, int chorus) {
        return std::vector<At>{cc(0, ch, 0, msb),         cc(0, ch, 32, lsb),        {0, bytes({0xC0 + ch, program})},
                               cc(0, ch, 7, volume),      cc(0, ch, 10, 64),         cc(0, ch, 91, reverb),
                               cc(0, ch, 93, chorus)};
    };
    std::vector<At> drumsA = setUp(9, 127, 0, 0, 100, 19, 0), drumsB = setUp(9, 127, 0, 0, 100, 33, 12);
    beatNotes(drumsA, 9, 0, kBeats, 36, 2);
    beatNotes(drumsB, 9, 4, kBeats, 42, 2);
    // A panel voice of the Yamaha arrangers, whose browsers offer its effects.
    std::vector<At> oneA = setUp(0, 104, 1, 3, 90, 25, 5), oneB = setUp(0, 104, 1, 3, 90, 45, 15);
    beatNotes(oneA, 0, 0, kBeats, 60, 3);
    beatNotes(oneB, 0, 4, kBeats, 67, 2);
    return testutil::header(1, 5, 480) + tempoTrack(kBeats) + trackOf(drumsA, kBeats) + trackOf(oneA, kBeats) +
           trackOf(drumsB, kBeats) + trackOf(oneB, kBeats);
}

// No bank select and no program change anywhere, as many simple songs
// have: strip 1 plays from tick 0 with its volume and pan there, strip 2
// from 1 s on with its first volume and expression only at 6 s, strip 10
// drums from tick 0. 120 beats a minute, 24 s.
inline QByteArray songWithoutPrograms()
{
    constexpr int kBeats = 48;
    std::vector<At> one = {cc(0, 0, 7, 96), cc(0, 0, 10, 40)};
    beatNotes(one, 0, 0, kBeats, 60, 3);
    std::vector<At> two = {cc(12 * 480, 1, 7, 70), cc(12 * 480, 1, 11, 90)};
    beatNotes(two, 1, 2, kBeats, 67, 2);
    std::vector<At> drums;
    beatNotes(drums, 9, 0, kBeats, 36, 2);
    return testutil::header(1, 4, 480) + tempoTrack(kBeats) + trackOf(one, kBeats) + trackOf(two, kBeats) +
           trackOf(drums, kBeats);
}

}  // namespace keyboardwalk
