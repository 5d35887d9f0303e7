/*
 * Builds songs in memory event by event and encodes them to bytes that a test can compare. The
 * HandSong constructor gives each track its anchor, the add functions append behind it, and done()
 * closes the tracks and hands out the song. The encode helpers then run a writer on it, and
 * fingerprint() taken before and after shows whether the song changed.
 */
#pragma once
// Songs built by hand with the list primitives, for the writer and check tests.
#include "core/MidiFileWriter.h"
#include "core/Song.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace testutil {

struct HandSong {
    vlx::Song s;

    explicit HandSong(int tracks, int orgFormat = 1, int division = 480, int end = 999)
    {
        s.MidiTrack.resize(size_t(tracks));
        s.NumberOfSourceTracks = tracks;
        s.MidiFileFormat = 1;
        // With 0 here, the format 1 writer uses its channel layout instead of copying the tracks.
        s.MidiFileOrgFormat = uint8_t(orgFormat);
        s.SourceTimeBase = uint16_t(division);
        s.MaxSongPosition = end;
        for (vlx::TMyTrack& t : s.MidiTrack) vlx::AppendEvent(t, vlx::NewAnchorEvent());
    }

    vlx::PtrMidiEvent ch(int track, int tick, uint8_t status, uint8_t v1, uint8_t v2 = 0)
    {
        return add(track, vlx::NewChannelEvent(status, v1, v2, tick));
    }
    vlx::PtrMidiEvent meta(int track, int tick, int type, const QByteArray& data)
    {
        return add(track, vlx::NewMetaEvent(int8_t(type), data, tick));
    }
    vlx::PtrMidiEvent sysex(int track, int tick, const QByteArray& afterF0)
    {
        return add(track, vlx::NewSysexEvent(afterF0, tick));
    }
    // Appends at the list's end whatever the tick, so call order is list order and a track can be
    // made to run backwards.
    vlx::PtrMidiEvent add(int track, vlx::PtrMidiEvent e)
    {
        vlx::AppendEvent(s.MidiTrack[size_t(track)], e);
        return e;
    }

    // Closes every track with its end of track and sets the tracks' channels
    // as the reader does.
    vlx::Song& done()
    {
        for (vlx::TMyTrack& t : s.MidiTrack) {
            // A second call of done() would append a second end of track.
            vlx::AppendEvent(t, vlx::NewEndOfTrackEvent(s.MaxSongPosition));
            int c = -1;
            for (vlx::PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
                if (p->DType != 1 || p->Command >= 0xF0) continue;
                const int pc = p->Command & 0x0F;
                // 16 marks mixed channels and sticks, since pc is at most 15: 0x90 then 0x92 gives
                // 0, then 16. Without channel events c stays -1.
                c = (c == -1 || c == pc) ? pc : 16;
            }
            t.TrkMidiIndex = int8_t(c);
        }
        return s;
    }
};

// Everything a save could change in a song, to prove the save did not.
inline QByteArray fingerprint(const vlx::Song& s)
{
    QByteArray out;
    for (const vlx::TMyTrack& t : s.MidiTrack) {
        out += "|T";
        // Hex keeps commas and semicolons in a text apart from the separators.
        for (vlx::PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
            out += QByteArray::number(p->Command) + ',' + QByteArray::number(p->DLength) + ',' +
                   QByteArray::number(p->DType) + ',' + QByteArray::number(p->MType) + ',' +
                   QByteArray::number(p->Position) + ',' + QByteArray::number(p->Value[0]) + ',' +
                   QByteArray::number(p->Value[1]) + ',' + p->Meta.toHex() + ';';
    }
    return out;
}

inline QByteArray encode1(vlx::Song& s, vlx::WriterContext& ctx, const QString& name = QStringLiteral("/x/Song.mid"))
{
    QByteArray out;
    const vlx::SaveResult r = vlx::EncodeMidiFileFormat1(s, name, ctx, out);
    // EXPECT, because ASSERT cannot return from a non-void function.
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return out;
}

inline QByteArray encode0(vlx::Song& s, vlx::WriterContext& ctx, const QString& name = QStringLiteral("/x/Song.mid"))
{
    QByteArray out;
    const vlx::SaveResult r = vlx::EncodeMidiFileFormat0(s, name, ctx, out);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return out;
}

inline QByteArray port() { return bytes({0x00, 0xFF, 0x21, 0x01, 0x00}); }

inline QByteArray hex(const QByteArray& b) { return b.toHex(' '); }

}  // namespace testutil
