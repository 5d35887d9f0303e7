#pragma once
// What the range tools share: a measure and beat entry turned into a tick
// and millisecond boundary, the search of every track for its first event at
// a boundary and the notes sounding across it, and the trace of the channel
// state, tempo and meter in a stretch of the song.
//
// Every boundary is searched at the boundary minus the quantize window
// (CopyQuantWindow, a fifth of a beat): an event that starts a little early
// belongs to the part after the boundary.
#include "core/Song.h"
#include "tools/ToolContext.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vlx {

class SongDocument;

// A boundary: a tick and its time in milliseconds. SongStart: measure 1 beat 1;
// SongEnd: at or after the song end (Ticks is then MaxSongPosition).
struct RangeBoundary {
    int32_t Ticks = 0;
    int32_t TimeMs = 0;
    bool SongStart = false;
    bool SongEnd = false;
};

// Measure and beat texts (1-based, as the dialogs show them) to a boundary.
// Empty when either is not a whole number, for measure 0, for beat 0 of
// measure 1 and for a beat above kMaxRangeBeat. A beat past the measure's
// beats runs into the next measure; beat 0 is the last beat of the measure
// before. The tick is exact (the measure grid of the meter zones); the time
// follows from it.
constexpr int kMaxRangeBeat = 256;
std::optional<RangeBoundary> ConvertRangePosition(const Song& song, const QString& measure, const QString& beat);
std::optional<RangeBoundary> ConvertRangePosition(const Song& song, int measure, int beat);

// The play position `timeMs` as the position popup writes it into a dialog:
// the measure in decimal, the beat with a leading "0" below 10. False when it
// cannot be converted.
bool RangePositionTexts(const Song& song, int32_t timeMs, QString& measure, QString& beat);

// Which field a message names.
enum class RangeField { From, To, Dest };
// "Please enter measure and beat into the "From" field, e.g. ..." (delete and
// transpose) or the shorter wording of the copy dialog.
QString RangeEntryMessage(RangeField field, bool copyWording, bool german);
// "Error calculating the "from" position" / "... "to" position".
QString RangeCalcErrorMessage(RangeField field, bool german);
// ""Start-Position" must be smaller than "End of song = 9"!" and the like.
QString RangeBeyondEndMessage(RangeField field, int songEndMeasure, bool german);
QString RangeOrderMessage(bool german);
// "The "From" position is too low!"; the copy's destination: "The "To" position is too low!".
QString RangeTooLowMessage(RangeField field, bool german);

// A note sounding at a boundary: its note-on (tick, values, event).
struct OpenNote {
    bool Open = false;
    int32_t OnTick = -1;
    PtrMidiEvent On = nullptr;
    uint8_t Value[2] = {255, 255};
    uint8_t ValueOrg[2] = {255, 255};
};
// 16 channels x 128 notes, indexed channel * 128 + note.
using NoteTable = std::array<OpenNote, 16 * 128>;
inline int NoteIndex(const TypMidiEvent& e) { return (e.Command & 0x0F) * 128 + (e.Value[0] & 0x7F); }
// A note-on with a velocity above 0; a note-on with velocity 0 ends a note.
bool IsNoteOnEvent(const TypMidiEvent& e);
bool IsNoteOffEvent(const TypMidiEvent& e);

// The double note warnings of one run: shown through the context until the
// user answers No.
struct NoteWarnings {
    const ToolContext* Ctx = nullptr;
    bool Show = true;
    void warn(const QString& text);
};
QString DoubleNoteOnText(bool german);
QString DoubleNoteOffText(bool german);
QString MissingNoteOnText(bool german);

// Walks the track from its first event to its first event at or after
// `limit` (its last event when none is) and returns that event; every event
// passed opens or closes its entry of `open`. Doubled note-ons keep the first
// one and warn; a note-off that ends nothing warns.
PtrMidiEvent WalkToBoundary(const TMyTrack& trk, int32_t limit, NoteTable& open, NoteWarnings& warnings);
// Number of open entries.
int CountOpen(const NoteTable& open);

// A tempo event's value as the range tools carry it into a tempo event they
// write: its bytes and what the tempo shift keeps on it, so that a tempo the
// tools only move or copy keeps its own tempo.
struct CarriedTempo {
    QByteArray Meta;
    int32_t OwnTempo = 0;
    bool isEmpty() const { return Meta.isEmpty(); }
    static CarriedTempo Of(const TypMidiEvent& e) { return {e.Meta, e.OwnTempo}; }
    // A detached tempo event of this value at `position`.
    PtrMidiEvent newEvent(int32_t position) const;
};

// The channel state of a stretch of the song: per channel the last value of
// bank select, a few controllers, program and pitch bend; the last tempo and
// meter data. 255 means no value seen.
inline constexpr std::array<uint8_t, 14> kTracedControllers = {0, 32, 1, 7, 10, 11, 64, 71, 72, 73, 74, 91, 93, 94};
struct TracedState {
    // Per channel: the 14 controller values in the order above, program,
    // pitch bend LSB and MSB.
    std::array<std::array<uint8_t, 17>, 16> Ch;
    CarriedTempo Tempo;
    QByteArray TimeSign;
    TracedState() { clear(); }
    void clear();
    // Records a controller, program, pitch bend, tempo or meter event.
    void trace(const TypMidiEvent& e);
    uint8_t controller(int channel, int slot) const { return Ch[size_t(channel)][size_t(slot)]; }
    uint8_t program(int channel) const { return Ch[size_t(channel)][14]; }
    uint8_t bendLsb(int channel) const { return Ch[size_t(channel)][15]; }
    uint8_t bendMsb(int channel) const { return Ch[size_t(channel)][16]; }
};

// Inserts `ev` before the first event of the track at or after its Position
// (never before the track's head event).
void InsertBeforeFirstAtOrAfter(TMyTrack& trk, PtrMidiEvent ev);

// After list surgery: the tempo map and every event's time, the note pairs of
// tracks 1 on, the note check (its message returned, empty when it passed;
// overlapping notes are left as they are), the XF chords counted again and
// the lyrics read again.
QString FinishSongEdit(SongDocument& doc, const ToolContext& ctx);

}  // namespace vlx
