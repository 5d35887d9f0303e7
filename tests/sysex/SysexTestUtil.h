#pragma once
// Songs built by hand with the list primitives, and readable views of their
// System Exclusive events, for the pass's tests.
#include "core/Song.h"
#include "sysex/SysexOps.h"
#include "sysex/SysexPass.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <unordered_set>
#include <vector>

namespace sxt {

using namespace vlx;

// A format 1 song of `tracks` tracks, each with its port event at tick 0 and
// its end at `maxPos`; track i > 0 plays MIDI channel i - 1.
inline void makeSong(Song& s, int tracks, int ppq = 480, int32_t maxPos = 1920)
{
    s.FreeAllTracks();
    s.MidiTrack.resize(size_t(tracks));
    s.NumberOfSourceTracks = tracks;
    s.MidiFileFormat = 1;
    s.MidiFileOrgFormat = 1;
    s.SourceTimeBase = uint16_t(ppq);
    s.MaxSongPosition = maxPos;
    s.SysexFoundOnTrack = -1;
    s.TimeSignature.assign(1, TTimeSign{});
    s.TimeSignature[0].Numerator = 4;
    s.TimeSignature[0].Denominator = 4;
    s.SourceTempo.assign(1, TTempo{});
    s.SourceTempo[0].Tempo = 120;
    s.SourceTempoElements = 1;
    for (int i = 0; i < tracks; ++i) {
        TMyTrack& t = s.MidiTrack[size_t(i)];
        t.TrkMidiIndex = int8_t(i == 0 ? -1 : i - 1);
        AppendEvent(t, NewAnchorEvent());
        AppendEvent(t, NewEndOfTrackEvent(maxPos));
        t.TrkPlayEvent = t.TrkFirstEvent;
    }
}

// Bytes from hex text: "F0 43 10 4C 00 00 7E 00 F7".
inline QByteArray hx(const char* text)
{
    QByteArray out;
    for (const QString& p : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.append(char(p.toInt(nullptr, 16)));
    return out;
}

inline std::string hexOf(const QByteArray& b)
{
    QStringList parts;
    for (char c : b) parts << QStringLiteral("%1").arg(uint8_t(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' ')).toStdString();
}

// Adds a System Exclusive event (wire form, F0 ... F7) at `tick` of track `t`,
// after every event at or before that tick.
inline PtrMidiEvent addSx(Song& s, int t, int32_t tick, const char* wire, bool active = true)
{
    PtrMidiEvent e = NewSysexEvent(hx(wire).mid(1), tick);
    if (!active) e->DLength = 0;
    InsertEventSorted(s.MidiTrack[size_t(t)], e);
    return e;
}

inline PtrMidiEvent addEvent(Song& s, int t, PtrMidiEvent e)
{
    InsertEventSorted(s.MidiTrack[size_t(t)], e);
    return e;
}

// One System Exclusive event as the tests compare it.
struct Sx {
    int track;
    int32_t tick;
    std::string wire;
    bool active;
    bool operator==(const Sx&) const = default;
};
inline void PrintTo(const Sx& x, std::ostream* os)
{
    *os << "{track " << x.track << ", tick " << x.tick << ", " << x.wire << (x.active ? "" : ", off") << "}";
}

inline Sx sxOf(int track, PtrMidiEvent e)
{
    return {track, e->Position, hexOf(QByteArray(1, char(0xF0)) + e->Meta), e->DLength != 0};
}

// Every F0 event of track `t` in list order.
inline std::vector<Sx> sysexOf(const Song& s, int t)
{
    std::vector<Sx> out;
    for (PtrMidiEvent p = s.MidiTrack[size_t(t)].TrkFirstEvent; p; p = p->NextEvent)
        if (p->Command == 0xF0) out.push_back(sxOf(t, p));
    return out;
}

inline std::vector<Sx> allSysex(const Song& s)
{
    std::vector<Sx> out;
    for (int t = 0; t < int(s.MidiTrack.size()); ++t)
        for (const Sx& x : sysexOf(s, t)) out.push_back(x);
    return out;
}

inline bool contains(const std::vector<Sx>& v, const Sx& x)
{
    for (const Sx& y : v)
        if (y == x) return true;
    return false;
}

// List invariants of every track, and every binding names an event of the song.
inline void expectSound(Song& s, SysexBindings& b)
{
    std::unordered_set<PtrMidiEvent> all;
    ASSERT_GE(s.NumberOfSourceTracks, 0);
    ASSERT_LE(size_t(s.NumberOfSourceTracks), s.MidiTrack.size());
    for (size_t i = 0; i < s.MidiTrack.size(); ++i) {
        const TMyTrack& t = s.MidiTrack[i];
        int n = 0;
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
            ++n;
            all.insert(p);
            if (p->NextEvent) {
                ASSERT_EQ(p->NextEvent->PrevEvent, p) << "track " << i;
                EXPECT_LE(p->Position, p->NextEvent->Position) << "track " << i;
            } else {
                EXPECT_EQ(t.TrkLastEvent, p);
            }
        }
        EXPECT_EQ(n, t.TrkEventCounter) << "track " << i;
    }
    b.forEachEventPointer([&](PtrMidiEvent& p) { EXPECT_TRUE(!p || all.count(p)) << "binding names a lost event"; });
    for (PtrMidiEvent p : {s.XGResetEvent, s.GM2ResetEvent, s.SongNameEvent, s.MotifMartor})
        EXPECT_TRUE(!p || all.count(p)) << "song field names a lost event";
    if (s.SysexTrack != -1) {
        EXPECT_GE(s.SysexTrack, 0);
        EXPECT_LT(s.SysexTrack, s.NumberOfSourceTracks);
    }
}

struct Pass {
    SysexPassOptions opt;
    SysexBindings b;
    void run(Song& s) { CheckSysexs(s, opt, b); }
    void op(Song& s, SysexOp o)
    {
        SysexContext ctx{s, opt, b};
        RunSysexOp(o, ctx);
    }
};

}  // namespace sxt
