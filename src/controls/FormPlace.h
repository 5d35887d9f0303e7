#pragma once
// A window's stored place and where a window opens. -9999 means never
// stored, and any value below -9998 counts as such.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace vlx {

constexpr int32_t kNeverStored = -9999;

inline bool IsNeverStored(int32_t v) { return v < -9998; }

struct FormPlace {
    int32_t Left = kNeverStored;
    int32_t Top = kNeverStored;
    int32_t Width = kNeverStored;   // only the windows stored with a size
    int32_t Height = kNeverStored;  // only the windows stored with a size
    bool Vis = false;               // the window was open at shut-down
};

// Keeps a stored position on the desktop (all screens together). Nothing
// happens when either value was never stored. A left edge left of the desktop
// or within 20 pixels of its right edge goes to the desktop's left edge; a top
// edge above the desktop or within 20 pixels of its bottom goes to 0 (to the
// desktop's top edge when 0 is not on the desktop).
void CheckFormPosition(int32_t& Left, int32_t& Top, const QRect& desktop);

// Where a window opens: its stored place, or, when either coordinate was never
// stored, centred on `reference` (the main window's frame for most windows,
// the screen for the main window).
QPoint FormOpenPosition(const FormPlace& place, const QSize& windowSize, const QRect& reference);

}  // namespace vlx
