#pragma once
// Stored window places: every window reopens where the user left it. The
// values are named after the window ("DrumsMainFormLeft", and under a model
// subkey "Dsp3FormLeft"); -9999 means never stored, and any value below -9998
// counts as such.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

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

// One window's stored group of values.
struct FormPlaceSpec {
    QString Subkey;  // "" for the product key itself, else a model subkey
    QString Stem;    // value names are Stem + "Left", "Top", "Vis", "Width", "Height"
    bool HasVis;
    bool HasSize;    // also Width and Height; such windows are fitted by the layout check
};

// Every stored window place: the windows without a model, then the effect
// windows of the Yamaha models by subkey.
const std::vector<FormPlaceSpec>& FormPlaceCatalogue();
// Index into FormPlaceCatalogue(); -1 when there is no such window. Names match without case.
int FormPlaceIndex(const QString& subkey, const QString& stem);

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
