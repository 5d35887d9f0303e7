#pragma once
// The vocal harmony's timed on/off list: entry 0 holds the song's first
// on/off message (the on/off template), entries 1..20 the switches at their
// song positions; the count is the number of switches + 1 (0: none). The
// display timer sends the due entries while the song plays; the writers
// save them. The auto-switch dialog edits the list through the functions
// here, so that smftool runs the same checks.
//
// Positions are texts "measure.beat.ticks" as the program shows them
// (012.03.240 at 480 ticks per quarter note).
#include "core/Song.h"
#include "core/SongDocument.h"
#include "effects/EffectState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vlx {

// What a position check found.
struct SwitchPositionCheck {
    // PastSongEnd: a position the checks pass that lies at or after the
    // song's end (only the store finds it).
    enum class Result : uint8_t { Empty, Ok, MeasureTooLarge, BeatTooLarge, TicksTooLarge, PastSongEnd };
    Result R = Result::Empty;
    QString Text;        // the normalized text when Ok
    int Measure = 0;
    int Beat = 0;
    int Ticks = 0;
    int Limit = 0;       // the number the message names
};

// One row of the list: position text and "On" / "Off".
struct SwitchRow {
    QString Position;
    bool On = false;
};

// The checks of a typed position: measure past the song's last zone, beat
// past the zone's meter, ticks past one beat of the zone's meter.
SwitchPositionCheck NormalizeSwitchPosition(const Song& song, const QString& text);
// The message of a failed check, or empty.
QString SwitchPositionMessage(const SwitchPositionCheck& c, bool german);
// The message when a position does not come after the row before it.
QString SwitchOrderMessage(const QString& previous, bool german);
// A position as a number that orders positions as measure, beat, ticks; -1
// for a negative part.
int64_t PackSwitchPosition(const Song& song, const QString& text);
// The tick of a position; -1 when it fails a check or lies outside the song.
int32_t SwitchPositionToTicks(const Song& song, const QString& text);

// The rows the dialog opens with: entries 1 .. count - 1.
std::vector<SwitchRow> VocalSwitchRows(const Song& song, const VocalLoadCopies& loads);

// Checks every row (each position valid and inside the song) and stores the
// list in the rows' order: count rows + 1, each entry a message
// 43 10 4C 04 00 0C 40/00 F7 at its tick and time; no rows empties the
// list. A row that fails leaves the list as it was and names the fault in
// `message` (the dialog's words). The rows past the new count keep their
// old contents but are no entries; the player's index stays as it was.
bool StoreVocalSwitchRows(SongDocument& doc, VocalLoadCopies& loads, const std::vector<SwitchRow>& rows, bool german,
                          QString* message = nullptr);

// The display timer: the next due entry (its time reached at `timeMs`),
// advancing the list's index, or null. At most one per call.
PtrMidiEvent NextDueVocalSwitch(VocalLoadCopies& loads, int32_t timeMs);
// Playback stopped: from the first entry again.
void RewindVocalSwitches(VocalLoadCopies& loads);
// The position bar moved to `timeMs`: the index goes to the first entry not
// yet reached, counted from entry 0; the entry before it (the state in force)
// is returned to be sent, unless the index was already there. Null and the
// index kept when no entry lies before `timeMs` or the list has one entry.
PtrMidiEvent SeekVocalSwitches(VocalLoadCopies& loads, int32_t timeMs);

}  // namespace vlx
