#pragma once
// Small pieces of the main window's shell that need no window: fitting a
// stored window rectangle into the desktop, the hover hints' timing, the
// scale items, and the About box's texts.
#include "app/FormPlaces.h"

#include <QRect>
#include <QString>

namespace vlx {

// Fits a stored rectangle into the desktop (all screens together). Nothing
// changes when any value was never stored. Height and width shrink to the
// desktop; a left edge within 20 pixels of the desktop's right edge moves the
// window to end there; a top edge within 20 pixels of the desktop's height
// moves it to end there. Negative positions stay.
void CheckFormLayout(int32_t& FrmHeight, int32_t& FrmLeft, int32_t& FrmTop, int32_t& FrmWidth, const QRect& desktop);
inline void CheckFormLayout(FormPlace& p, const QRect& desktop)
{
    CheckFormLayout(p.Height, p.Left, p.Top, p.Width, desktop);
}

// The hover hints share one timer: waiting (300 ms, 100 ms for the
// controller panel) after the mouse enters, then shown for 3000 ms; leaving
// ends it at once.
enum class HintKind { None = 0, Strip = 1, Velocity = 2, Controller = 3 };

class HintTimerLogic {
public:
    // The mouse entered a hint source: restart waiting for that hint.
    void enter(HintKind kind, bool controllerPanel);
    // The mouse left: no hint pending or shown.
    void leave();
    // The timer fired: returns what changed.
    enum class Step { Nothing, Show, Hide };
    Step tick();

    bool running() const { return fRunning; }
    int interval() const { return fInterval; }
    HintKind kind() const { return fKind; }
    bool shown() const { return fShown; }

private:
    bool fRunning = false;
    bool fShown = false;
    int fInterval = 500;
    HintKind fKind = HintKind::None;
};

// The scale items of the View menu: "100%" .. "180%".
inline constexpr int kScaleItems = 6;
QString ScaleItemText(int index);

// About box texts.
QString AboutCaption(bool german);
inline constexpr const char* kAboutProductName = "Velmora XI x64";
QString AboutCredits(bool german);

}  // namespace vlx
