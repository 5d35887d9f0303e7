#pragma once
// A tiny Standard MIDI File scanner for tests, written apart from the
// program's reader so that the two check each other. It trusts its input:
// use it on files that are known to be sound.
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

namespace testutil {

struct ScannedEvent {
    int64_t tick = 0;
    uint8_t status = 0;       // as the file means it (running status resolved)
    int metaType = -1;        // meta events only
    QByteArray data;          // the data bytes (meta and SysEx: after the length)
};

struct ScannedFile {
    int format = 0;
    int division = 0;
    std::vector<std::vector<ScannedEvent>> tracks;
};

inline uint32_t scanVar(const uint8_t*& p)
{
    uint32_t v = 0;
    uint8_t b;
    do {
        b = *p++;
        v = (v << 7) | (b & 0x7F);
    } while (b & 0x80);
    return v;
}

inline ScannedFile scanSmf(const QByteArray& file)
{
    ScannedFile out;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(file.constData());
    out.format = (base[8] << 8) | base[9];
    const int tracks = (base[10] << 8) | base[11];
    out.division = (base[12] << 8) | base[13];
    const uint8_t* p = base + 14;
    for (int t = 0; t < tracks; ++t) {
        const uint32_t len = (uint32_t(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
        const uint8_t* q = p + 8;
        const uint8_t* end = q + len;
        std::vector<ScannedEvent> evs;
        uint8_t status = 0;
        int64_t tick = 0;
        while (q < end) {
            tick += scanVar(q);
            ScannedEvent e;
            e.tick = tick;
            const uint8_t b = *q;
            if (b == 0xFF) {
                e.status = 0xFF;
                e.metaType = q[1];
                q += 2;
                const uint32_t n = scanVar(q);
                e.data = QByteArray(reinterpret_cast<const char*>(q), n);
                q += n;
                status = 0;
                evs.push_back(e);
                if (e.metaType == 0x2F) break;
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                e.status = b;
                ++q;
                const uint32_t n = scanVar(q);
                e.data = QByteArray(reinterpret_cast<const char*>(q), n);
                q += n;
                status = 0;
                evs.push_back(e);
                continue;
            }
            if (b & 0x80) {
                status = b;
                ++q;
            }
            e.status = status;
            const int kind = status & 0xF0;
            const int n = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            e.data = QByteArray(reinterpret_cast<const char*>(q), n);
            q += n;
            evs.push_back(e);
        }
        out.tracks.push_back(std::move(evs));
        p = end;
    }
    return out;
}

// Every event of the file's tracks as (tick, status, meta type, data), sorted:
// what a file holds whatever the order of the events at one tick.
inline std::vector<std::tuple<int64_t, int, int, QByteArray>> sortedEvents(const QByteArray& file)
{
    std::vector<std::tuple<int64_t, int, int, QByteArray>> out;
    for (const auto& trk : scanSmf(file).tracks)
        for (const ScannedEvent& e : trk) out.emplace_back(e.tick, e.status, e.metaType, e.data);
    std::sort(out.begin(), out.end());
    return out;
}

// Note-ons with a velocity above 0.
inline int scanNoteOns(const QByteArray& file)
{
    int count = 0;
    for (const auto& trk : scanSmf(file).tracks)
        for (const ScannedEvent& e : trk)
            if ((e.status & 0xF0) == 0x90 && e.status < 0xF0 && uint8_t(e.data[1]) > 0) ++count;
    return count;
}

// Pairs the note-ons and note-offs of `events` (in time order) per channel
// and key; a note-on with velocity 0 ends a note, a note-off that ends nothing
// is no note. A note-off ends the oldest sounding note of its key, or with
// `lastIn` the newest. onNote(channel, key, on tick, off tick) for every note,
// off tick -1 for one that never ends; onStart(channel, key, tick) for every
// note-on as it comes.
template <class OnNote, class OnStart>
inline void pairNotes(const std::vector<ScannedEvent>& events, bool lastIn, OnNote&& onNote, OnStart&& onStart)
{
    std::map<std::pair<int, int>, std::deque<int64_t>> open;
    for (const ScannedEvent& e : events) {
        if (e.status < 0x80 || e.status >= 0xF0) continue;
        const int kind = e.status & 0xF0, ch = e.status & 0x0F;
        if (kind != 0x80 && kind != 0x90) continue;
        const int key = uint8_t(e.data[0]);
        auto& q = open[{ch, key}];
        if (kind == 0x90 && uint8_t(e.data[1]) > 0) {
            q.push_back(e.tick);
            onStart(ch, key, e.tick);
        } else if (!q.empty()) {
            onNote(ch, key, lastIn ? q.back() : q.front(), e.tick);
            if (lastIn) q.pop_back();
            else q.pop_front();
        }
    }
    for (auto& [k, q] : open)
        for (int64_t t : q) onNote(k.first, k.second, t, int64_t(-1));
}

template <class OnNote>
inline void pairNotes(const std::vector<ScannedEvent>& events, bool lastIn, OnNote&& onNote)
{
    pairNotes(events, lastIn, onNote, [](int, int, int64_t) {});
}

// (channel, key, on tick, off tick) of every note, paired first-in first-out
// per track, channel and key. A note that never ends has off tick -1.
using NoteTuple = std::tuple<int, int, int64_t, int64_t>;

inline std::vector<NoteTuple> scanNotes(const QByteArray& file)
{
    std::vector<NoteTuple> notes;
    for (const auto& trk : scanSmf(file).tracks)
        pairNotes(trk, false, [&](int ch, int key, int64_t on, int64_t off) { notes.emplace_back(ch, key, on, off); });
    std::sort(notes.begin(), notes.end());
    return notes;
}

// Per chunk of a written file: the channel of each chunk's
// first channel message (-1 none).
inline std::vector<int> chunkChannels(const QByteArray& file)
{
    std::vector<int> out;
    for (const auto& trk : scanSmf(file).tracks) {
        int c = -1;
        for (const ScannedEvent& e : trk)
            if (e.status >= 0x80 && e.status < 0xF0) {
                c = e.status & 0x0F;
                break;
            }
        out.push_back(c);
    }
    return out;
}

// The index of the chunk whose meta or SysEx data equals `data`; -1 none.
inline int chunkHolding(const QByteArray& file, const QByteArray& data)
{
    const auto tracks = scanSmf(file).tracks;
    for (size_t t = 0; t < tracks.size(); ++t)
        for (const ScannedEvent& e : tracks[t])
            if ((e.status == 0xFF || e.status == 0xF0) && e.data == data) return int(t);
    return -1;
}

// A Reset All Controllers (controller 121, value 0) of a scanned file.
struct ScannedReset {
    int track;
    uint8_t status;
    int64_t tick;
};

inline std::vector<ScannedReset> resetsOf(const ScannedFile& f)
{
    std::vector<ScannedReset> found;
    for (size_t t = 0; t < f.tracks.size(); ++t)
        for (const ScannedEvent& e : f.tracks[t])
            if ((e.status & 0xF0) == 0xB0 && e.data.size() == 2 && uint8_t(e.data[0]) == 121 && e.data[1] == 0)
                found.push_back({int(t), e.status, e.tick});
    return found;
}

}  // namespace testutil
