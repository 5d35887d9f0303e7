#pragma once
// A strip's sound in the song: its first bank select MSB and LSB events and
// its first program change, as the channel record names them. The browsers
// and the auto-revoicer write a sound through these functions, so that every
// write goes through a song edit and never through a missing event.
#include <QString>

#include <cstdint>

namespace vlx {

class Song;
class SongDocument;
struct TypMidiEvent;

struct StripSound {
    int Msb = -1;  // -1: no bank select event (nor a stored value)
    int Lsb = -1;
    int Program = -1;
};

// What the strip plays now, read from its events (the stored values where an
// event is missing).
StripSound ReadStripSound(const Song& song, int strip);

struct StripSoundWrite {
    bool Banks = true;         // write the bank select events (the GM browser writes the program only)
    int MsbLength = 3;         // data length the MSB event gets; -1 keeps it
    int LsbLength = 3;         // the same for the LSB event (0: kept silent)
    bool AlsoOriginal = false; // the values as read (ValueOrg) too, as a restore does
    // A bank select event the strip lacks: true inserts it just before the
    // program change (with the lengths above), false leaves it out, and the
    // channel record's value of that controller as it is.
    bool InsertMissing = false;
    // The write is an edit of the song even when no byte changes (OK commits
    // a sound that differs from the one the browser opened with).
    bool Commit = false;
    // An opener's fallback: the song's bytes change, the unsaved-changes
    // flags stay as they were (opening a browser is no edit of the song).
    bool KeepFlags = false;
    // A note an earlier track plays on the sound's first tick ahead of it
    // gets the written sound too: its track's own bank selects and program
    // change there take it, and with Commit a copy goes ahead of a note that
    // has none. A restore (Cancel) leaves them to the visit's journal.
    bool EarlierNotes = true;
};

// Writes bank select and program into the strip's events and channel record
// as one song edit. The unsaved-changes flags are raised when a byte changed
// (or the write commits) and left as they were otherwise. False when the strip has no program change
// to write to (only the channel record's program then changes).
bool WriteStripSound(SongDocument& doc, int strip, int msb, int lsb, int program, const StripSoundWrite& how);

// Sets the program the strip's channel record keeps, leaving the song's
// program change event and the unsaved-changes flags as they are.
void KeepStripProgram(SongDocument& doc, int strip, int program);

// Sets the bank select MSB the strip's channel record keeps, leaving the
// song's bank select event and the unsaved-changes flags as they are. A strip
// without a bank select MSB event keeps its record saying so.
void KeepStripBankMsb(SongDocument& doc, int strip, int msb);

// The time in milliseconds of the first active note-on of the song's
// channel `channel` after `afterMs`; -1 when none follows.
int32_t NextNoteOnTime(const Song& song, int channel, int32_t afterMs);

}  // namespace vlx
