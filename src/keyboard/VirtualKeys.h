#pragma once
// The on-screen keyboard's playing: 18 keys from C to F (notes 60 to 77
// before the octave shift), played with the mouse or with letters of the
// computer keyboard on the strip being edited. Whether a message goes out is
// decided by one send call at the edge (the live output: a VST instrument
// route at once, a port route only while live, nothing kept for later).
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vlx {

struct TKeyboardKey {
    int BaseNote;         // 60..77
    const char* Name;     // C, Cis, D, ... F1
    bool Black;
    char16_t Typed;       // the character that plays it, in both languages
    const char* Letter;   // the name of its letter label: L_Key + Letter
    char16_t English;     // with English texts: the character shown (and played too) where it differs, else 0
};

constexpr int kKeyboardKeys = 18;
const std::array<TKeyboardKey, kKeyboardKeys>& KeyboardKeys();

// The key that the typed text plays, exactly as typed (lower case only); -1
// for none. The letters follow the program's language, not the keyboard
// layout: "z", "ö" and "ä" always play; with English texts the keys show
// "Y", ";" and "'", and those characters play them as well.
int KeyIndexForText(const QString& text, bool german);
// The letter painted on key `index` ("A"; "Z" or "Y", "Ö" or ";").
QString KeyLabel(int index, bool german);

constexpr int kMinPlayOctave = -3;
constexpr int kMaxPlayOctave = 3;
constexpr int kVelocityBonus = 30;  // right button, Ctrl (mouse) or Shift (letters)

class TVirtualKeys {
public:
    // Sends one channel message on a strip (kind 0x80, 0x90 or 0xB0; the
    // channel is the strip's output channel, or 10 where a drum editor forces
    // it); false when it did not go out.
    using SendFn = std::function<bool(int strip, uint8_t kind, uint8_t d1, uint8_t d2)>;

    SendFn Send;
    std::function<bool()> SongLoaded;
    // After the pressed keys or the octave changed (the window repaints).
    std::function<void()> Changed;

    // The target: the strip's index 0..15 and the channel it is heard on.
    int MidiIndex = 0;
    int MidiChannel = 0;
    int PlayOctave = 0;
    int Velocity = 100;  // the spin box, 1..127

    // Aims the keyboard at another strip; the octave shift goes back to 0.
    // Nothing is sent; notes still held end on the strip they started on.
    void SetTarget(int strip, int channel);

    // A note on for `note` on the target (velocity capped at 127); nothing
    // without a song, outside 0..127 or while the note already sounds.
    bool NoteOn(int note, int velocity);
    // The note's note off (velocity 64) on the strip the note started on,
    // else on the target; nothing without a song or outside 0..127.
    bool NoteOff(int note);
    // All Sound Off and All Notes Off on the target (and on a strip that
    // still holds a note of an earlier target); every key is released.
    // Nothing at all without a song.
    void AllNotesOff();
    // One octave up or down within -3..3: silences first; false at the limit.
    bool OctaveUp();
    bool OctaveDown();

    // A key area pressed or released (mouse): `bonus` adds to the velocity.
    void PressKey(int index, bool bonus);
    void ReleaseKey(int index);
    // A typed character pressed or released; with Ctrl nothing happens.
    // True when the character is one of the 18.
    bool PressText(const QString& text, bool shift, bool ctrl, bool german);
    bool ReleaseText(const QString& text, bool ctrl, bool german);

    bool Pressed(int index) const { return index >= 0 && index < kKeyboardKeys && m_pressed[size_t(index)]; }
    bool Sounding(int note) const { return note >= 0 && note < 128 && m_noteStrip[size_t(note)] >= 0; }
    int KeyNote(int index) const;  // base note + 12 x octave

private:
    bool loaded() const { return SongLoaded && SongLoaded(); }
    bool send(int strip, uint8_t kind, int d1, int d2);
    void changed();

    std::array<int8_t, 128> m_noteStrip = filled();  // the strip a sounding note started on; -1 none
    std::array<bool, kKeyboardKeys> m_pressed{};
    static std::array<int8_t, 128> filled()
    {
        std::array<int8_t, 128> a{};
        a.fill(-1);
        return a;
    }
};

}  // namespace vlx
