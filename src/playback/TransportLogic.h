#pragma once
// What the transport controls compute: the position text of a song time, the
// winding step, the strips' values handed to the player after a seek, and the
// loop points. The windows call these; they touch no control.
#include "core/Song.h"
#include "core/SoundSets.h"

#include <QString>

#include <cstdint>

namespace vlx {

class TMidiPlayer;

// Index of the zone whose time span holds `ms` (the last zone for later times).
int ZoneIndexAtTime(const ATimeZone& zones, int32_t ms);

// Measure and beat of a song time in its zone: "12:03" (beat with two digits).
QString PositionTextAt(const ATimeZone& zones, int timeBase, int32_t ms, int zone);
QString PositionTextAt(const Song& song, int32_t ms);

// Splits "12:03" into measure and beat; false when it is not such a text.
bool SplitPositionText(const QString& text, int& measure, int& beat);

// The position bar's value after one winding step of 50 ms: 300 ms per step,
// 800 with Shift, 2000 with Ctrl (Ctrl wins), held within 0..songLength.
int32_t WindStep(int32_t value, int direction, bool ctrl, bool shift, int32_t songLength);

// Saved copies of the strips' values when a seek begins (the bar's press, a
// wind's press, a jump): its release compares with them.
void SaveValuesBeforeSeek(Song& song);
// After a wind or a seek the keyboard gets, strip by strip, what the song
// carries at the player's new place for the bank selects, the program and
// controllers 1, 7, 10, 11, 71-74, 91, 93 and 94: the value of the last
// switched-on event at or before it (at the song start: ahead of the
// channel's first note), whatever the strip shows (the walk may leave a
// value met after the place there). Before the channel's first such event,
// what a play from the song start leaves there: nothing where
// the keyboard holds that already (TMidiPlayer::KeyboardMayHoldOther), else
// the reset's value (the load's switched-off stand-in where the strip
// stands on one; on the drum channel the model's kit), on a channel that
// plays a note somewhere in the song. The strip the sound window shows
// keeps a sound its browser tries, while the keyboard may still play it
// (TMidiPlayer::WindowGaveSound), unless the seek moved the strip to
// another sound; after a start from the song start it goes as every other.

// The bank selects and program strip `strip` hands the keyboard by that rule
// at the player's place now (each -1: nothing to send), for a window that
// gave the keyboard another sound there; with `held`, before the channel's
// first ones the reset's even where the keyboard holds them already. The
// caller holds the song's mutex.
BankProgram CarriedSoundAtPlace(const Song& song, TMidiPlayer& player, int strip, bool held = false);

// After winding: the above, and every set drum value of the drum strips.
void CopyValuesAfterWind(const Song& song, TMidiPlayer& player, int displayedMidiIndex);
// The strips' values that differ from the copies saved before a seek, as
// the strips show them (controller 1 included; bank and program as one;
// drum values).
void CopyChangedValuesAfterSeek(const Song& song, TMidiPlayer& player);
// Which drum values a seek that saved the strips' values passes on besides
// the changed ones.
enum class SeekValues {
    // Those whose event is switched on: a play from the song start never
    // sends one switched off or missing.
    Carried,
    // Every set one: until a song has been played from its start, the
    // keyboard has had neither its reset nor its first values.
    EverySet,
};
// After any seek that saved the values first (the bar's press and release,
// a jump to a note, the key editor's time line): the values the song
// carries as above, and the drum values `which` names.
void CopyValuesAfterSeek(const Song& song, TMidiPlayer& player, int displayedMidiIndex,
                         SeekValues which = SeekValues::Carried);

// The message asking for a loop length when the length edit holds none
// (empty or "0"); empty when it holds one.
QString LoopLengthMessage(const QString& lengthText, bool german);

struct LoopPointsResult {
    bool Ok = false;
    QString Message;       // shown when not Ok (empty: dropped silently)
    int32_t LoopStart = 0;
    int32_t LoopEnd = 0;
};
// Loop start and end (ms) of `length` measures from measure `startMeasure`,
// and each track's TrkLoopStart. The caller holds the song's mutex. A length
// of 0 (an edit of zeros) ends where it starts and fails as such.
LoopPointsResult CalculateLoopPoints(Song& song, int startMeasure, int length, int32_t songLength, bool german);

// Accepts a loop edit's text: digits only (an empty text is accepted but
// changes nothing).
bool IsLoopEditText(const QString& text);

}  // namespace vlx

namespace vlx {

// What the display timer shows, carried from tick to tick.
struct DisplayState {
    int32_t TrackBarPosition = 0;           // the bar's last step, 0..447
    int32_t CurrentTimeZone = 0;
    int32_t CurrentTempo = 120;
    QString BackupSongPosition = QStringLiteral("1:01");
};

// One display tick while playing: what changed and must be shown.
struct DisplayUpdate {
    bool MoveBar = false;
    int32_t BarValue = 0;
    bool TempoChanged = false;
    int32_t Tempo = 0;
    bool PositionChanged = false;
    QString Position;
};
DisplayUpdate DisplayStep(const Song& song, DisplayState& st, int32_t timePosition, int32_t songLength,
                          int32_t virtualSynthDelay);

}  // namespace vlx
