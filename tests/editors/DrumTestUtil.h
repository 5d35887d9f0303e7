#pragma once
// What the drum tests read back of a song: its control changes as text and
// the order of a track.
#include "core/Song.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace drumtest {

using namespace vlx;

// "tick status controller value" (hex bytes) of every channel event of a
// track whose status is `status`.
inline QStringList events(const Song& s, int track, int status)
{
    QStringList out;
    for (PtrMidiEvent e = s.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if (e->DType == 1 && e->Command == status)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(e->Position)
                       .arg(e->Command, 2, 16, QChar('0'))
                       .arg(e->Value[0], 2, 16, QChar('0'))
                       .arg(e->Value[1], 2, 16, QChar('0'))
                       .toUpper();
    return out;
}

// The events of a track in list order must be in tick order, with the end
// of track last.
inline void expectOrdered(const Song& s, int track)
{
    const TMyTrack& t = s.MidiTrack[size_t(track)];
    int count = 0;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent, ++count) {
        if (e->NextEvent) EXPECT_LE(e->Position, e->NextEvent->Position);
        else EXPECT_TRUE(e->isMeta(0x2F));
    }
    EXPECT_EQ(count, t.TrkEventCounter);
}

}  // namespace drumtest
