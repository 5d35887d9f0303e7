#pragma once
// XF chord events: sequencer-specific meta events 43 7B 01 root type bass
// basstype on the song's chord track. Reading them into the song's chord
// list with display names, and writing the roots and bass notes back to the
// values they had when read.
#include "core/Song.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vlx {

// Meta type 127 with at least 7 data bytes beginning 43 7B 01.
bool IsXFChordEvent(const TypMidiEvent& ev);

// The chord symbol of root, type, bass and bass type bytes: "Em/C", "Bb7",
// "cc"; "/G" for a bass under no chord; German names ("H", "B") on request.
QString XFChordName(uint8_t root, uint8_t type, uint8_t bass, uint8_t bassType, bool useGermanChords);

// The text of an XF chord meta event's data (43 7B 01 root type bass basstype).
QString XFChordToStr(const QByteArray& data, bool german, bool useGermanChords);
// The parts of an XF chord name: a root or bass byte as letter and accidental
// (German B and H on request), and a chord type's suffix ("???" when unknown).
QString XFChordNoteName(uint8_t value, bool useGermanChords);
QString XFChordSuffix(int type);

// Rebuilds XF_ChordsArray and XF_ChordsArrayElements from the chord track
// XF_Track; does nothing unless the song counts chords and has that track.
void ReadXFChords(Song& song, bool useGermanChords);

// Writes each chord event's root and bass byte back as read (event k of the
// track from entry k of XF_ChordsArray).
void ResetXFChords(Song& song);

}  // namespace vlx
