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

// `characterKeys` is false while a list box has the focus (the character
// commands are then left to it).
KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers mods, const QString& text, bool characterKeys);

}  // namespace vlx
