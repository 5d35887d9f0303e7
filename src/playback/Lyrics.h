#pragma once
// The song's lyrics as a list of syllables and line breaks (HyphenArray),
// read from lyric meta events or from the text events of karaoke files.
//
// Reading edits the song: empty and blank lyric events are removed, and with
// LyricsInsertSpaceAtEOL the last syllable event of a line gets a trailing
// blank. The caller learns from the result whether the song changed.
#include "core/EventRemoval.h"
#include "core/Song.h"
#include "playback/ChordNames.h"

#include <QString>

#include <cstdint>

namespace vlx {

class SongDocument;

struct ReadHyphensOptions {
    bool LyricsInsertSpaceAtEOL = false;
    // A line break that comes this long after its syllable is shown this much
    // earlier, and the next line's first syllable half as much.
    int32_t NextLineDelayCompensation = 60;
    int32_t SongLength = 0;  // the player's song length in milliseconds
    ChordContext Chords;     // section words and chord table for the chord-line count
};

// Empty or blanks only.
bool isBlankLine(const QString& text);

// Rebuilds HyphenArray, HyphenArrayElements, BackupHyphenArray,
// LyricsMetaType, LyricsTrack and ChordsFoundInLyrics from the song's events
// (their Position and TimePosition must be current). Returns true when it
// changed the song's events.
bool ReadHyphens(Song& song, const ReadHyphensOptions& opt);
// The same for the document's song, as one edit: removed events leave
// through the document (no reference to them stays), and a change is
// marked and announced.
bool ReadHyphens(SongDocument& doc, const ReadHyphensOptions& opt);

// A stamp of everything the reading looks at: the text and lyric events of
// every track (place, time, length, bytes), the XF chord events (place and
// chord types), the meters and the song's end. Equal stamps: reading again
// would find the same lyrics and lay in the same chords.
uint64_t LyricEventsStamp(const Song& song);

// Whether more than a fifth of the lyric lines of entries 0 .. count-1 are
// chord lines (the text after the last line break is not tested).
bool ChordLinesFound(const AHyphens& entries, int count, const ChordContext& ctx);

// Removes every lyric meta event (type 5) of the track LyricsTrack; the event
// counter never drops below 2. Returns true when it removed any.
bool DeleteLyrics(Song& song);

// Removes one event from a track the way the lyric tools do: the counter is
// lowered only while it is above 2. Every pointer `references` visits lets go
// of it first (the song's own links when the song is given).
void RemoveLyricEvent(TMyTrack& trk, PtrMidiEvent ev, const ReferenceVisit& references = {});

}  // namespace vlx
