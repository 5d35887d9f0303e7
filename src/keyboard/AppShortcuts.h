#pragma once
// The one table of keyboard shortcuts that nearly every window shares:
// transport, the File and Edit commands on the function keys, and the note
// and octave keys of the on-screen keyboard. A window passes on the keys it
// does not use; the table says what each key does in the program's present
// state and whether the key is used up. The commands are bound late by the
// program to its launchers: a command left unbound (a window test that wires
// only some) does nothing.
#include "keyboard/VirtualKeys.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vlx {

enum class AppCommand : uint8_t {
    None,
    Play,            // the PLAY button
    Stop,            // the STOP button
    Record,          // a left click on the record button
    BackToLastStart, // the position bar back to where playback last started
    WindForward,     // press and release of the forward and rewind buttons
    WindBackward,
    WindForwardEnd,
    WindBackwardEnd,
    ShiftDown,       // the winding step follows Shift and Ctrl
    ShiftUp,
    CtrlDown,
    CtrlUp,
    CloseKeyboard,
    Manual,
    OpenSong,
    SaveSong,
    SaveFormat0,
    ListEditor,
    KeyEditor,
    TrackCopy,
    RangeCopy,
    TrackDelete,
    RangeDelete,
    TrackMove,
    RangeTranspose,
    // The keyboard's own commands (always there).
    OctaveUp,
    OctaveDown,
    AllNotesOff,
    NoteOn,   // TAppAction::KeyIndex, ::Bonus
    NoteOff,
    Count
};

// The command's name as the table lists it ("Play", "TrackCopy").
const char* AppCommandName(AppCommand c);

// A key as the table reads it: the key code (Qt::Key), the typed text and
// the modifiers. `Keypad`: the key is on the numeric keypad. `Native`: the
// physical key (the platform's scan code), 0 when unknown; its press and its
// release carry the same one, whatever text each of them types.
struct TAppKey {
    int Key = 0;
    QString Text;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Keypad = false;
    uint32_t Native = 0;
};

// What the table's conditions read.
struct TAppState {
    bool SongLoaded = false;
    bool Playing = false;
    bool Recording = false;
    bool Winding = false;              // the transport timer runs
    int32_t LastPlayTimePosition = 0;  // ms where playback last started
};

struct TAppAction {
    AppCommand Command = AppCommand::None;
    int KeyIndex = -1;   // NoteOn, NoteOff: the keyboard key 0..17
    bool Bonus = false;  // NoteOn: Shift held, velocity + 30
    bool operator==(const TAppAction&) const = default;
};

struct TKeyOutcome {
    std::vector<TAppAction> Actions;
    bool Consumed = false;  // the window where the key arose does nothing more with it
};

// A key press: first by key code, then by typed text.
TKeyOutcome ResolveKeyDown(const TAppKey& key, const TAppState& state, bool german);
// A key release.
TKeyOutcome ResolveKeyUp(const TAppKey& key, const TAppState& state, bool german);

// A row of the table as the program lists it: the keys, the command and the
// condition, in both forms of the function keys (with and without Ctrl).
struct TShortcutRow {
    const char* Keys;
    AppCommand Command;
    const char* Condition;
};
const std::vector<TShortcutRow>& ShortcutTable();

// The commands bound to what the program has. The keyboard's own commands
// are bound to the keyboard given.
class TAppShortcuts {
public:
    explicit TAppShortcuts(TVirtualKeys& keys) : m_keys(keys) {}

    bool German = false;  // the program's language: which letters the note keys take
    std::function<TAppState()> State;

    void Bind(AppCommand c, std::function<void()> run);
    // False: the command's window or tool does not exist yet; its keys do nothing.
    bool Available(AppCommand c) const;

    // The key handlers every forwarding window calls; true when the key was used up.
    // The release of a physical key ends the note its press played, also when
    // the release types another character than the press did (Shift let go
    // first turns the ";" of a German layout into ","), and no other note;
    // without a known physical key the release goes by its text.
    bool KeyDown(const TAppKey& key);
    bool KeyUp(const TAppKey& key);

    // Runs one action; false when its command is not available.
    bool Run(const TAppAction& a);

    TVirtualKeys& keys() { return m_keys; }

private:
    TAppState state() const { return State ? State() : TAppState{}; }

    TVirtualKeys& m_keys;
    std::array<std::function<void()>, size_t(AppCommand::Count)> m_bound{};
    // The physical keys held down whose press played a keyboard key, with that key 0..17.
    std::vector<std::pair<uint32_t, int>> m_held;
};

}  // namespace vlx
