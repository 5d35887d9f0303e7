#pragma once
// Songs built by hand for the time-map and channel-value tests, and an
// independent song-length computation from a file's bytes.
#include "core/Song.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace songbuilder {

using namespace vlx;

// `tracks` tracks of anchor and end of track at `maxPos`.
inline void initSong(Song& s, int tb, int32_t maxPos, int tracks)
{
    s.SourceTimeBase = uint16_t(tb);
    s.MaxSongPosition = maxPos;
    s.MidiTrack.clear();
    s.MidiTrack.resize(size_t(tracks));
    for (TMyTrack& t : s.MidiTrack) {
        AppendEvent(t, NewAnchorEvent());
        AppendEvent(t, NewEndOfTrackEvent(maxPos));
    }
    s.NumberOfSourceTracks = tracks;
}

inline PtrMidiEvent add(Song& s, int track, PtrMidiEvent ev)
{
    InsertEventSorted(s.MidiTrack[size_t(track)], ev);
    return ev;
}

inline PtrMidiEvent addTempo(Song& s, int track, int32_t tick, int32_t usPerQuarter)
{
    QByteArray d;
    d.append(char((usPerQuarter >> 16) & 0xFF)).append(char((usPerQuarter >> 8) & 0xFF)).append(char(usPerQuarter & 0xFF));
    return add(s, track, NewMetaEvent(0x51, d, tick));
}

// A time-signature event as the file stores it: the denominator as a power of two.
inline PtrMidiEvent addMeter(Song& s, int track, int32_t tick, int numerator, int denominatorExp)
{
    QByteArray d;
    d.append(char(numerator)).append(char(denominatorExp)).append(char(24)).append(char(8));
    return add(s, track, NewMetaEvent(0x58, d, tick));
}

inline PtrMidiEvent addChannel(Song& s, int track, int command, int v1, int v2, int32_t tick)
{
    return add(s, track, NewChannelEvent(uint8_t(command), uint8_t(v1), uint8_t(v2), tick));
}

// A format-1 song of `bars` 4/4 bars at 480 ticks per quarter: track 0 the
// conductor (one meter, one tempo), tracks 1 and 2 on strips 0 and 1, which
// play on channels 1 and 2.
inline void initTwoStripSong(Song& s, int bars, int32_t usPerQuarter)
{
    initSong(s, 480, bars * 1920, 3);
    addMeter(s, 0, 0, 4, 2);
    addTempo(s, 0, 0, usPerQuarter);
    s.MidiFileFormat = s.MidiFileOrgFormat = 1;
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiTrack[2].TrkMidiIndex = 1;
    s.MidiData[0].MidiChannel = 0;
    s.MidiData[1].MidiChannel = 1;
    s.MaxSongPositionMeasure = bars;
}

// The song length in milliseconds of a Standard MIDI File, computed without
// the program's map: the end tick as the reader takes it (the last event tick,
// tempo and other meta events from type 0x2F on not counted, plus 10, at least
// 999), the tempo events of the first track chunk (the only ones a loaded song
// plays by), and the sum over the stretches between them of ticks times
// microseconds per quarter / division. Returns -1 for a file it cannot parse.
inline double ReferenceSongLengthMs(const QByteArray& file)
{
    const auto* b = reinterpret_cast<const uint8_t*>(file.constData());
    const int64_t n = file.size();
    int64_t pos = 0;
    auto need = [&](int64_t k) { return pos + k <= n; };
    auto be = [&](int k) {
        uint32_t v = 0;
        for (int i = 0; i < k; ++i) v = (v << 8) | b[pos++];
        return v;
    };
    auto vlq = [&](bool& ok) {
        uint32_t v = 0;
        for (;;) {
            if (!need(1)) {
                ok = false;
                return v;
            }
            const uint8_t c = b[pos++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
    };
    if (!need(14) || file.left(4) != "MThd") return -1;
    pos = 10;
    const uint32_t tracks = be(2);
    double division = be(2);
    if (division == 0) division = 480;

    struct Change {
        int64_t tick;
        double us;
    };
    std::vector<Change> tempi;
    int64_t maxTick = 0;
    for (uint32_t t = 0; t < tracks; ++t) {
        if (!need(8) || file.mid(int(pos), 4) != "MTrk") return -1;
        pos += 4;
        const int64_t end = pos + 4 + be(4);
        int64_t tick = 0;
        int running = 0;
        while (pos < end) {
            bool ok = true;
            tick += int32_t(vlq(ok));
            if (!ok || !need(1)) return -1;
            int status = b[pos];
            if (status < 0x80) status = running;
            else ++pos;
            if (status == 0xFF) {
                if (!need(1)) return -1;
                const int type = b[pos++];
                const uint32_t len = vlq(ok);
                if (!ok || !need(len)) return -1;
                if (type == 0x51 && t == 0 && len >= 3) {
                    double us = (b[pos] << 16) | (b[pos + 1] << 8) | b[pos + 2];
                    tempi.push_back({tick, us == 0 ? 500000.0 : us});
                }
                pos += len;
                if (type < 0x2F) maxTick = std::max(maxTick, tick);
                if (type == 0x2F) break;
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                const uint32_t len = vlq(ok);
                if (!ok || !need(len)) return -1;
                pos += len;
                maxTick = std::max(maxTick, tick);
                running = 0;
            } else if (status >= 0x80 && status < 0xF0) {
                const int len = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (!need(len)) return -1;
                pos += len;
                running = status;
                maxTick = std::max(maxTick, tick);
            } else {
                return -1;
            }
        }
        pos = std::max(pos, end);
    }
    const int64_t endTick = std::max<int64_t>(maxTick + 10, 999);

    std::stable_sort(tempi.begin(), tempi.end(), [](const Change& a, const Change& c) { return a.tick < c.tick; });
    double ms = 0, us = 500000;
    int64_t at = 0;
    for (const Change& c : tempi) {
        if (c.tick >= endTick) break;
        ms += double(c.tick - at) * us / 1000.0 / division;
        at = c.tick;
        us = c.us;
    }
    return ms + double(endTick - at) * us / 1000.0 / division;
}

}  // namespace songbuilder
