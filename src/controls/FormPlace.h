#pragma once
// A window's stored place and where a window opens. -9999 means never
// stored, and any value below -9998 counts as such.
#include <QMargins>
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
    // Not stored: the window was shown in this run. A window made but never
    // shown leaves the place stored earlier as it is.
    bool ShownInRun = false;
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

// Fitting a window into a screen's free area (`area`) when it is shown. The
// frame is the window's border and title bar around its own area.

// A window's own size that leaves its frame inside the area: no larger than
// the area allows, but never below `minimum` (a window cannot shrink below
// what its controls need).
QSize FitWindowSize(const QSize& size, const QSize& minimum, const QMargins& frame, const QRect& area);

// The top left corner of the frame (where a window is moved to) that keeps
// the whole frame of a window of `size` inside the area. A window larger
// than the area keeps its top and left edge in it: the title bar stays
// reachable.
QPoint FitFramePosition(const QPoint& frameTopLeft, const QSize& size, const QMargins& frame, const QRect& area);

}  // namespace vlx
