#pragma once
// Songs for the tool tests: Standard MIDI Files written byte by byte, read
// through the program's reader into a song document, and saved again for
// an independent scan.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SmfScan.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/WriterTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace tooltest {

using namespace vlx;

// One event of a hand-written track: absolute tick and its bytes.
struct Ev {
    int tick;
    QByteArray bytes;
};

using testutil::bytes;
using testutil::vlq;

inline Ev on(int tick, int ch, int key, int vel = 100) { return {tick, bytes({0x90 | ch, key, vel})}; }
inline Ev off(int tick, int ch, int key) { return {tick, bytes({0x80 | ch, key, 64})}; }
inline Ev cc(int tick, int ch, int c, int v) { return {tick, bytes({0xB0 | ch, c, v})}; }
inline Ev program(int tick, int ch, int p) { return {tick, bytes({0xC0 | ch, p})}; }
inline Ev tempo(int tick, int us) { return {tick, bytes({0xFF, 0x51, 3, (us >> 16) & 0xFF, (us >> 8) & 0xFF, us & 0xFF})}; }
inline Ev meter(int tick, int num, int denExp) { return {tick, bytes({0xFF, 0x58, 4, num, denExp, 24, 8})}; }
inline Ev xfChord(int tick, int root, int type)
{
    return {tick, bytes({0xFF, 0x7F, 7, 0x43, 0x7B, 0x01, root, type, 0x7F, 0x7F})};
}

// A format 1 file of the tracks (events sorted by tick, end of track after the last).
inline QByteArray smf(int division, std::vector<std::vector<Ev>> tracks)
{
    QByteArray f = "MThd";
    f += bytes({0, 0, 0, 6, 0, 1, int(tracks.size() >> 8), int(tracks.size() & 0xFF), division >> 8, division & 0xFF});
    for (auto& t : tracks) {
        std::stable_sort(t.begin(), t.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
        QByteArray body;
        int at = 0;
        for (const Ev& e : t) {
            body += vlq(uint32_t(e.tick - at)) + e.bytes;
            at = e.tick;
        }
        body += vlq(0) + bytes({0xFF, 0x2F, 0});
        f += "MTrk";
        const int n = int(body.size());
        f += bytes({(n >> 24) & 0xFF, (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF});
        f += body;
    }
    return f;
}

// Eight 4/4 bars at 480 ticks per quarter, one 480-tick note per bar (note
// 60 + bar) on channel 1, ending exactly at bar 9.
inline QByteArray barSong8()
{
    std::vector<Ev> t;
    for (int b = 1; b <= 8; ++b) {
        t.push_back(on((b - 1) * 1920, 0, 60 + b));
        t.push_back(off((b - 1) * 1920 + 480, 0, 60 + b));
    }
    t.push_back(cc(8 * 1920 - 10, 0, 121, 0));
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, t});
}

// Reads the file into the document as a load does for the tools: time map,
// note pairs, first note.
inline void load(SongDocument& doc, const QByteArray& file)
{
    Song& s = doc.song();
    DecodeOptions opt;
    DecodeState st;
    QString error;
    ASSERT_TRUE(ReadMidiData(file, s, opt, st, &error)) << error.toStdString();
    for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    UpdateTimeZoneData(s);
    s.TickPositionOfFirstNote = s.MaxSongPosition;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
            if ((p->Command & 0xF0) == 0x90 && p->DType == 1) s.TickPositionOfFirstNote = std::min(s.TickPositionOfFirstNote, p->Position);
    for (int c = 0; c < 16; ++c) s.MidiData[size_t(c)].Active = false;
    s.MidiFileLoaded = true;
}

inline QByteArray save(Song& s)
{
    WriterContext ctx;
    return testutil::encode1(s, ctx);
}

// Every event of chunk `track` of a saved file as (tick, status, data).
inline std::vector<testutil::ScannedEvent> chunk(const QByteArray& file, int track)
{
    return testutil::scanSmf(file).tracks.at(size_t(track));
}

}  // namespace tooltest
