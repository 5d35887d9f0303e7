/*
 * Decodes MIDI file bytes held in memory and checks the track lists that come out. The decode
 * result keeps song, reader state, error text and success flag together. The other helpers walk a
 * track's events through NextEvent, from the anchor onwards.
 */
#pragma once
#include "core/MidiFileReader.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace testutil {

struct Loaded {
    vlx::Song song;
    vlx::DecodeState state;
    QString error;
    bool ok = false;
};

// A refused file fails no check here: ok is false and error is handed back for the caller to test.
inline Loaded decode(const QByteArray& file, vlx::DecodeOptions opt = {})
{
    Loaded l;
    l.ok = vlx::ReadMidiData(file, l.song, opt, l.state, &l.error);
    return l;
}

// The events of a track between its anchor and its end of track.
inline std::vector<vlx::PtrMidiEvent> body(const vlx::TMyTrack& t)
{
    std::vector<vlx::PtrMidiEvent> out;
    for (vlx::PtrMidiEvent p = t.TrkFirstEvent ? t.TrkFirstEvent->NextEvent : nullptr; p && p != t.TrkLastEvent;
         p = p->NextEvent)
        out.push_back(p);
    return out;
}

// Checks the list invariants of every track: links, anchor, end of track, order.
inline void expectWellFormed(const vlx::Song& s)
{
    for (size_t i = 0; i < s.MidiTrack.size(); ++i) {
        const vlx::TMyTrack& t = s.MidiTrack[i];
        // ASSERT leaves only this helper, so the calling test goes on.
        ASSERT_NE(t.TrkFirstEvent, nullptr) << "track " << i;
        EXPECT_TRUE(t.TrkFirstEvent->isMeta(0x21)) << "track " << i;
        EXPECT_TRUE(t.TrkLastEvent->isMeta(0x2F)) << "track " << i;
        EXPECT_EQ(t.TrkLastEvent->Position, s.MaxSongPosition);
        int n = 0;
        for (vlx::PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
            ++n;
            if (p->NextEvent) {
                EXPECT_EQ(p->NextEvent->PrevEvent, p);
                // Events may share a tick.
                EXPECT_LE(p->Position, p->NextEvent->Position) << "track " << i;
            }
        }
        EXPECT_EQ(n, t.TrkEventCounter) << "track " << i;
    }
}

}  // namespace testutil
