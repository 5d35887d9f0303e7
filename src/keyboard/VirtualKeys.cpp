/*
 * Maps typed characters and key indexes to notes and sends them to a strip. Mouse and letter input
 * meet in PressKey and ReleaseKey, which work out the note from the octave and call NoteOn and
 * NoteOff. m_noteStrip remembers the strip each sounding note started on; it blocks a second note
 * on and steers the note off. m_pressed is kept apart from it and holds only which keys are shown
 * as down.
 */
#include "keyboard/VirtualKeys.h"

#include <algorithm>

namespace vlx {

// The position in this array is the key index used everywhere else, and the notes rise by one per
// entry: index 8 is note 68.
const std::array<TKeyboardKey, kKeyboardKeys>& KeyboardKeys()
{
    static const std::array<TKeyboardKey, kKeyboardKeys> keys = {{
        {60, "C", false, u'a', "A", 0},           {61, "Cis", true, u'w', "W", 0},
        {62, "D", false, u's', "S", 0},           {63, "Dis", true, u'e', "E", 0},
        {64, "E", false, u'd', "D", 0},           {65, "F", false, u'f', "F", 0},
        {66, "Fis", true, u't', "T", 0},          {67, "G", false, u'g', "G", 0},
        {68, "Gis", true, u'z', "Z", u'y'},       {69, "A", false, u'h', "H", 0},
        {70, "Ais", true, u'u', "U", 0},          {71, "B", false, u'j', "J", 0},
        {72, "C1", false, u'k', "K", 0},          {73, "Cis1", true, u'o', "O", 0},
        {74, "D1", false, u'l', "L", 0},          {75, "Dis1", true, u'p', "P", 0},
        {76, "E1", false, u'\u00F6', "OE", u';'}, {77, "F1", false, u'\u00E4', "AE", u'\''},
    }};
    return keys;
}

int KeyIndexForText(const QString& text, bool german)
{
    if (text.size() != 1)
        return -1;
    const char16_t c = text.at(0).unicode();
    const auto& keys = KeyboardKeys();
    for (int i = 0; i < kKeyboardKeys; ++i) {
        const TKeyboardKey& k = keys[size_t(i)];
        // A key that shows an English letter takes that character too: a key
        // whose label plays nothing would mislead.
        if (k.Typed == c || (!german && k.English != 0 && k.English == c))
            return i;
    }
    return -1;
}

QString KeyLabel(int index, bool german)
{
    if (index < 0 || index >= kKeyboardKeys)
        return QString();
    const TKeyboardKey& k = KeyboardKeys()[size_t(index)];
    return QString(QChar(!german && k.English != 0 ? k.English : k.Typed)).toUpper();
}

// A strip outside 0 to 15 leaves the whole target unchanged. The channel is cut to four bits, so
// 16 becomes 0.
void TVirtualKeys::SetTarget(int strip, int channel)
{
    if (strip < 0 || strip > 15)
        return;
    MidiIndex = strip;
    MidiChannel = channel & 0x0F;
    PlayOctave = 0;
    changed();
}

// Without a Send function this reports failure, so the callers record nothing as sent.
bool TVirtualKeys::send(int strip, uint8_t kind, int d1, int d2)
{
    return Send && Send(strip, kind, uint8_t(d1), uint8_t(d2));
}

void TVirtualKeys::changed()
{
    if (Changed)
        Changed();
}

bool TVirtualKeys::NoteOn(int note, int velocity)
{
    if (!loaded() || note < 0 || note > 127 || m_noteStrip[size_t(note)] >= 0)
        return false;
    // The lower limit matters: in MIDI a note on with velocity 0 means note off. At the top, 100
    // plus the bonus of 30 is cut to 127.
    const int v = std::clamp(velocity, 1, 127);
    if (!send(MidiIndex, 0x90, note, v))
        return false;
    // Marked only after a successful send, so a note that did not go out can be tried again.
    m_noteStrip[size_t(note)] = int8_t(MidiIndex);
    return true;
}

bool TVirtualKeys::NoteOff(int note)
{
    if (!loaded() || note < 0 || note > 127)
        return false;
    // A note held while the target changed ends where it sounds.
    const int strip = m_noteStrip[size_t(note)] >= 0 ? m_noteStrip[size_t(note)] : MidiIndex;
    // If the send fails the mark stays, and a later NoteOff or AllNotesOff still reaches the right
    // strip.
    if (!send(strip, 0x80, note, 64))
        return false;
    m_noteStrip[size_t(note)] = -1;
    return true;
}

void TVirtualKeys::AllNotesOff()
{
    if (!loaded())
        return;
    // Collects each strip once: with target 3 and two notes held on strip 1, strips 1 and 3 are
    // silenced.
    std::array<bool, 16> strips{};
    strips[size_t(MidiIndex & 15)] = true;
    for (int8_t s : m_noteStrip)
        if (s >= 0)
            strips[size_t(s & 15)] = true;
    for (int s = 0; s < 16; ++s) {
        if (!strips[size_t(s)])
            continue;
        send(s, 0xB0, 120, 0);  // All Sound Off
        send(s, 0xB0, 123, 0);  // All Notes Off
    }
    m_noteStrip.fill(-1);
    m_pressed.fill(false);
    changed();
}

bool TVirtualKeys::OctaveUp()
{
    if (PlayOctave >= kMaxPlayOctave)
        return false;
    // Must come before the octave changes. KeyNote uses the current octave, so key 0 pressed as
    // note 60 would be released as 72.
    AllNotesOff();
    ++PlayOctave;
    changed();
    return true;
}

bool TVirtualKeys::OctaveDown()
{
    if (PlayOctave <= kMinPlayOctave)
        return false;
    AllNotesOff();
    --PlayOctave;
    changed();
    return true;
}

int TVirtualKeys::KeyNote(int index) const
{
    // An index out of range gives the nearest end key. Key 16 at octave -1 is 76 - 12 = 64.
    return KeyboardKeys()[size_t(std::clamp(index, 0, kKeyboardKeys - 1))].BaseNote + 12 * PlayOctave;
}

void TVirtualKeys::PressKey(int index, bool bonus)
{
    if (index < 0 || index >= kKeyboardKeys)
        return;
    NoteOn(KeyNote(index), Velocity + (bonus ? kVelocityBonus : 0));
    m_pressed[size_t(index)] = true;  // shown whether or not a note went out
    changed();
}

void TVirtualKeys::ReleaseKey(int index)
{
    if (index < 0 || index >= kKeyboardKeys)
        return;
    NoteOff(KeyNote(index));
    m_pressed[size_t(index)] = false;
    changed();
}

// True with Ctrl as well: the result says that the character belongs to a key, not that a note was
// played.
bool TVirtualKeys::PressText(const QString& text, bool shift, bool ctrl, bool german)
{
    const int i = KeyIndexForText(text, german);
    if (i < 0)
        return false;
    if (!ctrl)
        PressKey(i, shift);
    return true;
}

bool TVirtualKeys::ReleaseText(const QString& text, bool ctrl, bool german)
{
    const int i = KeyIndexForText(text, german);
    if (i < 0)
        return false;
    if (!ctrl)
        ReleaseKey(i);
    return true;
}

}  // namespace vlx
