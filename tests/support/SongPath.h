#pragma once
// What a play of the song from its start leaves a keyboard at a place,
// channel by channel, for the bank selects, the program and the
// controllers KeyboardFold.h folds: the value of the last switched-on event
// the play sends before that place, in the order the player sends them (by
// due time, then tick, then track, then the track's own order); none where
// the song sets nothing before it, and the keyboard keeps the reset's value
// there. Read from the song as it stands now, with every write the user
// made in it. The player's tracks only (not the effect track, which carries
// no channel values), skipped tracks left out, and the three events of a
// Ketron remote sequence, which the keyboard takes as a command and not as
// the channel's sound.
#include "core/Song.h"
#include "support/KeyboardFold.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace songpath {

// An event's place in the play's order.
struct Order {
    int64_t Due = 0;  // ms, the track's delay taken off
    int32_t Tick = 0;
    size_t Track = 0;
    size_t Index = 0;  // place within its track
    auto tie() const { return std::tie(Due, Tick, Track, Index); }
    bool operator<(const Order& o) const { return tie() < o.tie(); }
    bool operator==(const Order& o) const { return tie() == o.tie(); }
};

struct Set {
    Order At;
    int Value = 0;
    const vlx::TypMidiEvent* Event = nullptr;
};

struct Note {
    Order At;
    int Key = 0;
};

class SongPath {
public:
    // `gm2Reset`: the keyboard's reset is GM2 System On (its melodic banks
    // stand on the GM2 melody bank after it).
    explicit SongPath(const vlx::Song& song, bool gm2Reset = false) : m_gm2Reset(gm2Reset)
    {
        const size_t tracks = std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
        for (size_t j = 0; j < tracks; ++j) {
            const vlx::TMyTrack& trk = song.MidiTrack[j];
            if (trk.TrkIgnore) continue;
            size_t i = 0;
            for (vlx::PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
                ++i;
                if (e->Command < 0x80 || e->Command >= 0xF0 || e->DLength <= 0) continue;
                if (e == song.KarvelRemoteCtrl00 || e == song.KarvelRemoteCtrl32 || e == song.KarvelRemotePatch) continue;
                const Order o{int64_t(e->TimePosition) - trk.TrkDelay, e->Position, j, i};
                const int ch = e->Command & 15;
                const int kind = e->Command & 0xF0;
                if (kind == 0x90 && (e->Value[1] & 0x7F) > 0) m_notes[size_t(ch)].push_back({o, e->Value[0] & 0x7F});
                const int key = kind == 0xC0 ? keyfold::kProgram : kind == 0xB0 ? e->Value[0] & 0x7F : -1;
                if (key < 0 || keyfold::keyIndex(key) < 0) continue;
                const int v = (kind == 0xC0 ? e->Value[0] : e->Value[1]) & 0x7F;
                m_sets[size_t(ch)][key].push_back({o, v, e});
                m_order[e] = o;
            }
        }
        for (auto& n : m_notes) std::sort(n.begin(), n.end(), [](const Note& a, const Note& b) { return a.At < b.At; });
        for (auto& byKey : m_sets)
            for (auto& [key, sets] : byKey)
                std::sort(sets.begin(), sets.end(), [](const Set& a, const Set& b) { return a.At < b.At; });
    }

    // The last event of `key` on `channel` the play sends before `at`; none:
    // the song sets nothing there yet.
    std::optional<Set> before(int channel, int key, const Order& at) const
    {
        const std::vector<Set>* sets = setsOf(channel, key);
        if (!sets) return std::nullopt;
        std::optional<Set> last;
        for (const Set& s : *sets) {
            if (!(s.At < at)) break;
            last = s;
        }
        return last;
    }
    // The same from `fromMs` on only: what a play started there sends itself.
    std::optional<Set> between(int channel, int key, int64_t fromMs, const Order& at) const
    {
        const std::optional<Set> s = before(channel, key, at);
        return s && s->At.Due >= fromMs ? s : std::nullopt;
    }
    // The last event of `key` on `channel` due at or before `ms` (the place a
    // seek stopped on).
    std::optional<Set> atPlace(int channel, int key, int64_t ms) const
    {
        return before(channel, key, Order{ms, INT32_MAX, SIZE_MAX, SIZE_MAX});
    }
    // What the keyboard holds for `key` at `at` after a play from the start:
    // the song's value there, else the reset's (-1: not known).
    int heldBefore(int channel, int key, const Order& at) const
    {
        const std::optional<Set> s = before(channel, key, at);
        return s ? s->Value : keyfold::resetValue(channel, key, m_gm2Reset);
    }
    int heldAtPlace(int channel, int key, int64_t ms) const
    {
        const std::optional<Set> s = atPlace(channel, key, ms);
        return s ? s->Value : keyfold::resetValue(channel, key, m_gm2Reset);
    }

    // The channel's first note due at or after `fromMs`, the one of key
    // `key` where one of that key comes at that note's moment.
    std::optional<Note> firstNote(int channel, int64_t fromMs, int key = -1) const
    {
        const std::vector<Note>& notes = m_notes[size_t(channel)];
        const auto first = std::find_if(notes.begin(), notes.end(), [&](const Note& n) { return n.At.Due >= fromMs; });
        if (first == notes.end()) return std::nullopt;
        for (auto it = first; it != notes.end() && it->At.Due == first->At.Due; ++it)
            if (it->Key == key) return *it;
        return *first;
    }
    bool plays(int channel) const { return !m_notes[size_t(channel)].empty(); }
    // Where the play sends a bank select, program or controller event of
    // the song; none for one it never sends.
    std::optional<Order> orderOf(const vlx::TypMidiEvent* e) const
    {
        const auto it = m_order.find(e);
        return it == m_order.end() ? std::nullopt : std::optional<Order>(it->second);
    }
    // Whether the song sets `key` of `channel` from `fromMs` to `toMs`.
    bool setsWithin(int channel, int key, int64_t fromMs, int64_t toMs) const
    {
        const std::vector<Set>* sets = setsOf(channel, key);
        if (!sets) return false;
        return std::any_of(sets->begin(), sets->end(), [&](const Set& s) { return s.At.Due >= fromMs && s.At.Due <= toMs; });
    }

private:
    const std::vector<Set>* setsOf(int channel, int key) const
    {
        const auto& byKey = m_sets[size_t(channel)];
        const auto it = byKey.find(key);
        return it == byKey.end() ? nullptr : &it->second;
    }
    bool m_gm2Reset = false;
    std::array<std::vector<Note>, 16> m_notes;
    std::array<std::map<int, std::vector<Set>>, 16> m_sets;
    std::map<const vlx::TypMidiEvent*, Order> m_order;
};

}  // namespace songpath
