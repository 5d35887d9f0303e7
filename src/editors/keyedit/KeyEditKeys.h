#pragma once
// The key editor's keyboard: which command a key with its modifiers means,
// and whether the key is consumed. The window runs the command.
#include <Qt>

namespace vlx {

enum class KeyCmd {
    None,
    Play, Stop, PlayStop, Rewind9, Close,
    ForwardHold, RewindHold,
    ScrollEnd, ScrollHome, ScrollMeasureBack, ScrollMeasureForward, OctaveDown, OctaveUp,
    Shorten, Lengthen, MoveBack, MoveForward, MoveMeasureBack, MoveMeasureForward,
    TransposeUp, TransposeDown, TransposeOctaveUp, TransposeOctaveDown,
    Delete, Raster, NoteLength, RasterAndLength,
    SelectAll, SelectLower, SelectSame, SelectHigher, SelectInvert,
    Copy, Cut, Paste, FixedLength, QuantizeLength, QuantizePosition, Undo,
    SoloIfNoDrums, Solo, Mute,
    ZoomVOut, ZoomVIn, ZoomHOut, ZoomHIn,
};

struct KeyCommand {
    KeyCmd cmd = KeyCmd::None;
    int arg = 0;          // Raster / NoteLength: the list index 1..4
    bool consumed = false;
};

// Where the native key codes of a key event come from: X keyboard keycodes
// (X11, Wayland and the other Linux platforms), Windows virtual keys, or Mac
// virtual key codes.
enum class NativeKeyCodes { Xkb, Windows, Mac };

#if defined(Q_OS_WIN)
inline constexpr NativeKeyCodes kNativeKeyCodes = NativeKeyCodes::Windows;
#elif defined(Q_OS_MACOS)
inline constexpr NativeKeyCodes kNativeKeyCodes = NativeKeyCodes::Mac;
#else
inline constexpr NativeKeyCodes kNativeKeyCodes = NativeKeyCodes::Xkb;
#endif

// A key of the digit row is meant by its place on the keyboard, also when
// Shift makes the layout report the symbol printed above the digit: returns
// Qt::Key_0 .. Qt::Key_9 for a key of the digit row, else `key` unchanged.
// `scanCode` and `virtualKey` are the event's native codes (0 for an event
// the program made itself).
int DigitRowKey(int key, Qt::KeyboardModifiers mods, quint32 scanCode, quint32 virtualKey,
                NativeKeyCodes codes = kNativeKeyCodes);

// `characterKeys` is false while a list box has the focus (the character
// commands are then left to it).
KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers mods, const QString& text, bool characterKeys);

}  // namespace vlx
