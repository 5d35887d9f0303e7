#pragma once
// What a drum editor does to its drum part, without a window: the rows it
// shows, the value columns, slider changes, insert and delete of a value,
// the reset, remapping a note to another note of the kit and the note solo.
//
// The three drum parts share every function; a part is its strip (0..15),
// the track that holds its drum block and the way its messages leave. Every
// change of the song runs as an edit of the document: values changed in
// place as a value edit, every added, removed or moved value as a rewrite of
// the part's drum block. Messages go through the part's output: sent at once
// or kept for the next start, a VST instrument hearing them at once.
#include "core/Song.h"
#include "core/SoundSets.h"
#include "playback/MidiPlayer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vlx {

class SongDocument;

// The column the rows show and edit.
enum class DrumColumn : uint8_t { None = 0, Velocity = 1, Pitch = 2, Reverb = 3, LowPass = 4, Level = 5 };

// One drum-value column: the record field, its event, its NRPN number, the
// neutral value (the keyboard's default, the slider's rest for an unset
// value), the slider range and what the label subtracts.
struct DrumColumnSpec {
    DrumColumn Column;
    int8_t TDrumsRec::*Value;
    PtrMidiEvent TDrumsRec::*Event;
    uint8_t Nrpn;
    int Neutral;
    int Min;
    int Max;
    int LabelOffset;
    TLiveKind Kind;
};

// Null for the velocity column and for none.
const DrumColumnSpec* DrumColumnSpecOf(DrumColumn c);
// The four value columns in the order their messages go out: level,
// low-pass, pitch, reverb.
const std::array<DrumColumn, 4>& DrumSendOrder();

// ---- Rows -------------------------------------------------------------------

constexpr int kDrumRowsPerPage = 20;
constexpr int kDrumPages = 2;

// The notes that get rows: played on the channel (Active, a mean velocity),
// in ascending note order. Only the first 40 have a row.
std::vector<int> ShownDrumNotes(const TMidiChannelData& d);
// The note of row `row` (0..19) on page `page` (0, 1), -1 for none.
int DrumRowNote(const std::vector<int>& shown, int page, int row);
// The note a note is played as: note + Transpose when that is a note, else the note.
int DrumTargetNote(const TDrumsRec& r, int note);

// What one row shows in a column.
struct DrumRowView {
    int Note = -1;
    QString Name;          // the name of the note it is played as
    bool Remapped = false; // played as another note (its name is shown yellow)
    int Min = 0;
    int Max = 127;
    int Slider = 0;        // the slider's value, within Min..Max
    QString Label;         // the value, "---" for an unset one
};
DrumRowView MakeDrumRowView(const TMidiChannelData& d, int note, DrumColumn c);
// A column value as its label shows it: "---" for an unset value; pitch and
// low-pass count from 64.
QString DrumValueText(DrumColumn c, int value);

// ---- The part and its output ----------------------------------------------

struct DrumOutput {
    // A value or All Sound Off: sent at once, else kept for the next start.
    // True when sent.
    std::function<bool(const TLiveChange&)> SendOrKeep;
    // All Sound Off and All Notes Off on the strip now, else All Sound Off
    // kept for the next start.
    std::function<void(int strip)> Silence;
};

class TLiveOutput;
// The part's output through the live output: values sent now (a VST
// instrument at once, stopped or not) or kept for the next start; the
// silencing as All Sound Off and All Notes Off now, else All Sound Off at the
// next start. A strip forced to channel 10 sends there.
DrumOutput DrumLiveOutput(TLiveOutput& live);

struct DrumPartRef {
    SongDocument& Doc;
    int Strip = 16;   // 16: the part has no channel; every edit does nothing
    int Track = 0;    // the track of its drum block
    bool German = false;
    DrumOutput Out{};
    // The editor keeps the part's drum block: the load read the channel's
    // NRPN and RPN values into the records and wrote them back as one block.
    // Without it (a model without drum values) those events are the song's
    // own and stay as they are: a reset or remap changes the records only.
    bool KeepsBlock = true;

    bool valid() const { return Strip >= 0 && Strip <= 15; }
};

// A drum value of `note` goes out under the note number the player uses for
// it: the live NRPN addresses the note it is played as (note + Transpose).
bool SendDrumValue(DrumPartRef& p, DrumColumn c, int note, int value);

// ---- Edits ---------------------------------------------------------------------

// A row slider of `note` moved to `value` in column `c`. The velocity column
// sets the offset to the mean velocity; a value column sets the value (an
// unset value at its neutral position stays unset), patches its event or
// rewrites the block for a new value, and sends it. Returns the label text,
// or nothing when the label stays.
std::optional<QString> DrumSliderChange(DrumPartRef& p, int note, DrumColumn c, int value);

// Inserts the neutral value of an unset value, deletes a set one; sends the
// neutral value, rewrites the block. Returns the label text ("---" after a
// delete); nothing for the velocity column.
std::optional<QString> DrumInsertDelete(DrumPartRef& p, int note, DrumColumn c);

// Every note's velocity offset and remap back to 0; a remapped note's former
// target gets its neutral values and the note its own; the block is
// rewritten with every note addressing itself. Values stay set.
void DrumResetDefaults(DrumPartRef& p);

// Plays `note` as `target` (0..127): the former target gets its neutral
// values, the block is rewritten, the note's values go to the new target, the
// channel is silenced.
void DrumRemapNote(DrumPartRef& p, int note, int target);

// The note solo: a left press on the value label of `note`. The first press
// mutes every other note of the part, a press on another note moves the
// solo there, a press on the soloed note ends it. `drumSolo` is the window's
// solo state. Returns the soloed note, -1 when the solo ended.
int DrumNoteSolo(Song& song, int strip, int note, bool& drumSolo);

// ---- The three drum parts ------------------------------------------------------

// What tells the three drum editors apart; everything else is one window.
struct DrumPartConfig {
    int Part;                   // 1..3
    const char* Caption;        // the window's caption
    const char* SettingsName;   // prefix of the stored position ("...Left", "...Top", "...Vis")
    bool ChannelLabel;          // shows its channel and offers channel 10 (second and third part)
    bool RemapNeedsSong;        // the remap popup opens only while a song is loaded
    bool RemapWheelSteps;       // the wheel over the remap list steps the choice (else it scrolls)
    // Where a mouse release gives the main window the focus: nowhere (the
    // second part), beside the rows (the first: the window and its rows'
    // panel, not a control), or on the window itself (the third: its panels
    // keep their releases, as its controls do).
    enum class Release : uint8_t { Ignored, BesideRows, OnWindow } ReleaseActivatesMain;
};
// `part` 0..2; any other value gives the first part.
const DrumPartConfig& DrumPartConfigOf(int part);

// Part 1 (the second) or 2 (the third) plays on MIDI channel 10 (`on`) or on its own
// channel; the song keeps the switch for its routing tag when saved.
void SetDrumPartChannel10(SongDocument& doc, int part, bool on);

// ---- Columns offered per model ------------------------------------------------

// Whether drum editor `part` (0..2) offers the value column for the model of
// sound-set `code`; models outside the drum-value list get none. The first
// and second editors offer velocity and pitch, level and low-pass by the
// model's lists, reverb but on the two Ketron models without it; the third
// offers velocity and reverb always, pitch by the level list, low-pass by
// its list and level but on those two Ketron models.
bool DrumColumnOffered(int part, int code, DrumColumn c);
// The velocity header moves right into the level header's place (else it
// stands first). Only where that place is free: the first and second editors
// when they offer no level column; the third names the pitch column for it,
// but its level header is shown wherever its pitch header is not, so its
// velocity header stays first.
bool DrumVelocityHeaderMoves(int part, int code);

// Whether drum editor `part` shows the header of column `c` on the model,
// laid out by `rule`: the load's rule is the columns the editor offers; after
// a split or merge the refresh's own lists decide, the same for the three
// editors but for their level header. A value column's header needs the
// part's drum block (`keepsBlock`): without it the column's first edit would
// write a block over the channel's own NRPN and RPN events.
bool DrumHeaderShown(int part, int code, DrumHeaderRule rule, bool keepsBlock, DrumColumn c);
// The velocity header's place by `rule`: after a split or merge it moves
// right wherever the level header is not shown.
bool DrumVelocityHeaderMoves(int part, int code, DrumHeaderRule rule);

}  // namespace vlx
