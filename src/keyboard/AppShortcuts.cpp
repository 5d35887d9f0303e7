/*
 * Turns key presses and releases into lists of commands and runs them. The Resolve functions only
 * compute: from a key, a state and the language they build the actions, first from a table of key
 * codes and then from the typed text, so one press can collect actions from both. TAppShortcuts
 * reads the state once per key event, resolves, and runs the actions in order, the note and octave
 * commands on the keyboard and the others through the functions bound to them. Between a press and
 * its release it remembers which physical key played which keyboard key.
 */
#include "keyboard/AppShortcuts.h"

#include <Qt>

#include <algorithm>

namespace vlx {

namespace {

using C = AppCommand;

// What a key of the first step needs before it acts.
enum class Needs : uint8_t { Nothing, Song, SongNotWinding };

// One line of the key code tables. Rows are tried from the top and the first that fits the key
// ends the search, so a second row for the same key would never be reached.
struct CodeRow {
    int Key;
    bool Keypad;        // only from the numeric keypad
    Needs Condition;
    C Plain;
    C WithCtrl;         // None: the same as Plain
    bool Consumed;      // used up whether or not the condition held
};

// Step one of a key press, by key code.
const CodeRow kDown[] = {
    {Qt::Key_Return, false, Needs::Song, C::Play, C::None, true},
    {Qt::Key_Enter, false, Needs::Song, C::Play, C::None, true},
    {Qt::Key_Shift, false, Needs::Nothing, C::ShiftDown, C::None, false},
    {Qt::Key_Control, false, Needs::Nothing, C::CtrlDown, C::None, false},
    {Qt::Key_Escape, false, Needs::Nothing, C::CloseKeyboard, C::None, false},
    {Qt::Key_PageUp, false, Needs::SongNotWinding, C::WindForward, C::None, true},
    {Qt::Key_Plus, true, Needs::SongNotWinding, C::WindForward, C::None, true},
    {Qt::Key_PageDown, false, Needs::SongNotWinding, C::WindBackward, C::None, true},
    {Qt::Key_Minus, true, Needs::SongNotWinding, C::WindBackward, C::None, true},
    {Qt::Key_Insert, false, Needs::Song, C::Stop, C::None, true},
    {Qt::Key_M, false, Needs::Nothing, C::OctaveUp, C::None, false},
    {Qt::Key_N, false, Needs::Nothing, C::OctaveDown, C::None, false},
    {Qt::Key_X, false, Needs::Nothing, C::AllNotesOff, C::None, false},
    {Qt::Key_F1, false, Needs::Nothing, C::Manual, C::None, false},
    {Qt::Key_F2, false, Needs::Nothing, C::OpenSong, C::None, false},
    {Qt::Key_F3, false, Needs::Song, C::SaveSong, C::None, false},
    {Qt::Key_F4, false, Needs::Song, C::SaveFormat0, C::None, false},
    {Qt::Key_F5, false, Needs::Song, C::ListEditor, C::KeyEditor, false},
    {Qt::Key_F6, false, Needs::Song, C::TrackCopy, C::RangeCopy, false},
    {Qt::Key_F7, false, Needs::Song, C::TrackDelete, C::RangeDelete, false},
    {Qt::Key_F8, false, Needs::Song, C::TrackMove, C::RangeTranspose, false},
};

// A key release, by key code.
const CodeRow kUp[] = {
    {Qt::Key_Shift, false, Needs::Nothing, C::ShiftUp, C::None, false},
    {Qt::Key_Control, false, Needs::Nothing, C::CtrlUp, C::None, false},
    {Qt::Key_PageUp, false, Needs::Song, C::WindForwardEnd, C::None, true},
    {Qt::Key_Plus, true, Needs::Song, C::WindForwardEnd, C::None, true},
    {Qt::Key_PageDown, false, Needs::Song, C::WindBackwardEnd, C::None, true},
    {Qt::Key_Minus, true, Needs::Song, C::WindBackwardEnd, C::None, true},
};

// Judges a row's condition on the state passed in. A song that is already winding fails
// SongNotWinding, which keeps the repeats of a held Page Up from starting the winding again.
bool holds(Needs n, const TAppState& s)
{
    switch (n) {
    case Needs::Nothing: return true;
    case Needs::Song: return s.SongLoaded;
    case Needs::SongNotWinding: return s.SongLoaded && !s.Winding;
    }
    return false;
}

// Applies the first row that fits the key. A failed condition drops the action but not the row's
// Consumed: Page Up without a song does nothing and is still used up, while F3 without a song
// stays free for the window.
template <size_t N>
void byCode(const CodeRow (&rows)[N], const TAppKey& key, const TAppState& s, TKeyOutcome& out)
{
    for (const CodeRow& r : rows) {
        // A keypad row needs the keypad flag, so the plus of the main block does not wind. A row
        // without the flag takes the key from either place.
        if (r.Key != key.Key || (r.Keypad && !key.Keypad))
            continue;
        if (holds(r.Condition, s)) {
            // Winding from a key steps by that key's own Shift and Ctrl, not by
            // whatever Shift or Ctrl press some window saw last.
            if (r.Plain == C::WindForward || r.Plain == C::WindBackward) {
                // The modifiers must come before the wind command, as actions run in list order.
                // Shift with Page Up gives CtrlUp, ShiftDown, WindForward.
                out.Actions.push_back({key.Ctrl ? C::CtrlDown : C::CtrlUp});
                out.Actions.push_back({key.Shift ? C::ShiftDown : C::ShiftUp});
            }
            // Ctrl+F5 gives KeyEditor. Ctrl+F1 still gives Manual, because its row names no
            // command for Ctrl.
            out.Actions.push_back({key.Ctrl && r.WithCtrl != C::None ? r.WithCtrl : r.Plain});
        }
        out.Consumed = out.Consumed || r.Consumed;
        return;
    }
}

}  // namespace

const char* AppCommandName(AppCommand c)
{
    static const char* const names[] = {
        "None",        "Play",          "Stop",        "Record",      "BackToLastStart", "WindForward",
        "WindBackward", "WindForwardEnd", "WindBackwardEnd", "ShiftDown", "ShiftUp",        "CtrlDown",
        "CtrlUp",      "CloseKeyboard", "Manual",      "OpenSong",    "SaveSong",        "SaveFormat0",
        "ListEditor",  "KeyEditor",     "TrackCopy",   "RangeCopy",   "TrackDelete",     "RangeDelete",
        "TrackMove",   "RangeTranspose", "OctaveUp",   "OctaveDown",  "AllNotesOff",     "NoteOn",
        "NoteOff",
    };
    // The assert checks only how many names there are, not their order: a new command's name must
    // stand at the same position as in the enum.
    static_assert(std::size(names) == size_t(AppCommand::Count));
    // Count and anything above it give an empty string, never a null pointer.
    return size_t(c) < std::size(names) ? names[size_t(c)] : "";
}

// Both steps add to the same outcome. The text step can set Consumed but never clears it, so a key
// used up by its code stays used up.
TKeyOutcome ResolveKeyDown(const TAppKey& key, const TAppState& s, bool german)
{
    TKeyOutcome out;
    byCode(kDown, key, s, out);

    // Step two, by the typed text, whatever step one did.
    const QString& t = key.Text;
    if (t == QLatin1String(" ")) {
        if (s.SongLoaded)
            out.Actions.push_back({s.Playing ? C::Stop : C::Play});
        // Space is used up even without a song, unlike "*", "0" and "9", which are used up only
        // when they act.
        out.Consumed = true;
    } else if (t == QLatin1String("*")) {
        if (s.SongLoaded) {
            // While recording, PLAY ends the recording.
            out.Actions.push_back({s.Recording ? C::Play : C::Record});
            out.Consumed = true;
        }
    } else if (t == QLatin1String("0")) {
        if (s.SongLoaded) {
            out.Actions.push_back({C::Stop});
            out.Consumed = true;
        }
    } else if (t == QLatin1String("9")) {
        // A last start at 0 ms counts as none, so "9" then gives no action and is left to the
        // window.
        if (s.SongLoaded && !s.Playing && s.LastPlayTimePosition != 0) {
            out.Actions.push_back({C::BackToLastStart});
            out.Consumed = true;
        }
    } else if (const int i = KeyIndexForText(t, german); i >= 0 && !key.Ctrl) {
        // Note keys leave Consumed as it was, so the window may still see the character. With Ctrl
        // held no note is made.
        out.Actions.push_back({C::NoteOn, i, key.Shift});
    }
    return out;
}

// The winding rows for a release ask only for a song, not for SongNotWinding: the release normally
// comes while the winding runs, and that condition would then block the command that ends it.
TKeyOutcome ResolveKeyUp(const TAppKey& key, const TAppState& s, bool german)
{
    TKeyOutcome out;
    byCode(kUp, key, s, out);
    if (const int i = KeyIndexForText(key.Text, german); i >= 0 && !key.Ctrl)
        out.Actions.push_back({C::NoteOff, i});
    return out;
}

// A listing only: the Resolve functions do not read it, so a change to the code tables or to the
// text step has to be repeated here by hand. The rows are built on the first call and live as long
// as the program.
const std::vector<TShortcutRow>& ShortcutTable()
{
    static const std::vector<TShortcutRow> rows = {
        {"Enter", C::Play, "song loaded"},
        {"Space", C::Play, "song loaded, stopped"},
        {"Space", C::Stop, "song loaded, playing"},
        {"Insert", C::Stop, "song loaded"},
        {"0", C::Stop, "song loaded"},
        {"*", C::Record, "song loaded, not recording"},
        {"*", C::Play, "song loaded, recording (ends the recording)"},
        {"9", C::BackToLastStart, "song loaded, stopped, played before"},
        {"Page Up, keypad +", C::WindForward, "song loaded, not winding; release ends"},
        {"Page Down, keypad -", C::WindBackward, "song loaded, not winding; release ends"},
        {"Esc", C::CloseKeyboard, ""},
        {"M", C::OctaveUp, ""},
        {"N", C::OctaveDown, ""},
        {"X", C::AllNotesOff, ""},
        {"a w s e d f t g z h u j k o l p \u00f6 \u00e4, with English texts also y ; '", C::NoteOn,
         "without Ctrl; Shift: velocity + 30"},
        {"F1", C::Manual, ""},
        {"F2", C::OpenSong, ""},
        {"F3", C::SaveSong, "song loaded"},
        {"F4", C::SaveFormat0, "song loaded"},
        {"F5", C::ListEditor, "song loaded"},
        {"Ctrl+F5", C::KeyEditor, "song loaded"},
        {"F6", C::TrackCopy, "song loaded"},
        {"Ctrl+F6", C::RangeCopy, "song loaded"},
        {"F7", C::TrackDelete, "song loaded"},
        {"Ctrl+F7", C::RangeDelete, "song loaded"},
        {"F8", C::TrackMove, "song loaded"},
        {"Ctrl+F8", C::RangeTranspose, "song loaded"},
    };
    return rows;
}

// A second Bind for the same command replaces the first, and an empty function unbinds it. Count
// and above are ignored. A function bound to a note or octave command is stored but not called,
// since Run handles those itself.
void TAppShortcuts::Bind(AppCommand c, std::function<void()> run)
{
    if (size_t(c) < m_bound.size())
        m_bound[size_t(c)] = std::move(run);
}

// The keyboard's commands need no binding because m_keys is a reference given at construction. For
// the others the answer is whether a function is bound.
bool TAppShortcuts::Available(AppCommand c) const
{
    switch (c) {
    case C::OctaveUp:
    case C::OctaveDown:
    case C::AllNotesOff:
    case C::NoteOn:
    case C::NoteOff:
        return true;
    case C::None:
    case C::Count:
        return false;
    default:
        return bool(m_bound[size_t(c)]);
    }
}

// For the keyboard's commands true means handled, not that something sounded: OctaveUp at the
// limit still returns true.
bool TAppShortcuts::Run(const TAppAction& a)
{
    switch (a.Command) {
    case C::OctaveUp: m_keys.OctaveUp(); return true;
    case C::OctaveDown: m_keys.OctaveDown(); return true;
    case C::AllNotesOff: m_keys.AllNotesOff(); return true;
    case C::NoteOn: m_keys.PressKey(a.KeyIndex, a.Bonus); return true;
    case C::NoteOff: m_keys.ReleaseKey(a.KeyIndex); return true;
    default: break;
    }
    // This test must precede the call below, as calling an empty std::function throws.
    if (!Available(a.Command))
        return false;
    m_bound[size_t(a.Command)]();
    return true;
}

bool TAppShortcuts::KeyDown(const TAppKey& key)
{
    // The state is read once, before any action runs, so a command that changes it does not alter
    // the rest of this key's actions.
    const TKeyOutcome o = ResolveKeyDown(key, state(), German);
    for (const TAppAction& a : o.Actions) {
        // A key with unknown physical code 0 is not remembered, because all such keys would share
        // one entry; its release goes by text.
        if (a.Command == C::NoteOn && key.Native != 0) {
            const auto held = std::find_if(m_held.begin(), m_held.end(),
                                           [&key](const auto& h) { return h.first == key.Native; });
            // A held key repeats its press. Updating the entry keeps one per physical key, so the
            // single erase on release leaves none behind.
            if (held != m_held.end())
                held->second = a.KeyIndex;
            else
                m_held.emplace_back(key.Native, a.KeyIndex);
        }
        Run(a);
    }
    return o.Consumed;
}

bool TAppShortcuts::KeyUp(const TAppKey& key)
{
    TKeyOutcome o = ResolveKeyUp(key, state(), German);
    // A release reads the modifiers of its own moment: matched by its text
    // alone, a note typed with Shift would go on sounding when Shift goes up
    // first, and that note could not be played again. A physical key ends the
    // note its press played and no other (a comma let go as ";" leaves the
    // "ö" that is held sounding).
    if (key.Native != 0) {
        // With a known physical key the text has no say in which note ends. If no press of that
        // key was remembered, no note off is sent.
        std::erase_if(o.Actions, [](const TAppAction& a) { return a.Command == C::NoteOff; });
        const auto held =
            std::find_if(m_held.begin(), m_held.end(), [&key](const auto& h) { return h.first == key.Native; });
        if (held != m_held.end()) {
            if (!key.Ctrl)
                o.Actions.push_back({C::NoteOff, held->second});
            // The entry goes only after its key index has been read above, since erasing
            // invalidates the iterator.
            m_held.erase(held);
        }
    }
    for (const TAppAction& a : o.Actions)
        Run(a);
    return o.Consumed;
}

}  // namespace vlx
