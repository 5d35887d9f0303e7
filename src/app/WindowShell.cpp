/*
 * Holds window-shell logic that works on plain values. HintTimerLogic is a small state machine
 * without a timer of its own: its caller reports events through enter, leave and tick, and reads
 * back the interval and state.
 */
#include "app/WindowShell.h"

#include "core/Lang.h"

#include <cmath>

namespace vlx {

void CheckFormLayout(int32_t& FrmHeight, int32_t& FrmLeft, int32_t& FrmTop, int32_t& FrmWidth, const QRect& desktop)
{
    if (IsNeverStored(FrmHeight) || IsNeverStored(FrmLeft) || IsNeverStored(FrmTop) || IsNeverStored(FrmWidth))
        return;
    const int64_t left = desktop.x();
    const int64_t width = desktop.width();
    const int64_t height = desktop.height();
    if (FrmHeight > height)
        FrmHeight = int32_t(height);
    if (FrmWidth > width)
        FrmWidth = int32_t(width);
    // The width is already reduced here, so the new edge fits: on a desktop from 0 to 1920, an 800
    // wide window at 1910 moves to 1120.
    if (FrmLeft > left + width - 20)
        FrmLeft = int32_t(left + width - FrmWidth);
    if (FrmTop > height - 20)
        FrmTop = int32_t(height - FrmHeight);
}

void HintTimerLogic::enter(HintKind kind, bool controllerPanel)
{
    fKind = kind;
    fShown = false;
    fInterval = controllerPanel ? 100 : 300;
    fRunning = true;
}

void HintTimerLogic::leave()
{
    fRunning = false;
    fShown = false;
    fKind = HintKind::None;
}

HintTimerLogic::Step HintTimerLogic::tick()
{
    if (!fRunning)
        return Step::Nothing;
    // The interval doubles as the phase: below 1000 means waiting, 3000 means shown. A waiting
    // time of 1000 or more would hide the hint without showing it.
    if (fInterval < 1000) {
        fShown = true;
        fInterval = 3000;
        return Step::Show;
    }
    fShown = false;
    fRunning = false;
    fInterval = 300;
    return Step::Hide;
}

QString ScaleItemText(int index)
{
    // The table needs kScaleItems entries; index 1 gives "120%".
    static const int percent[kScaleItems] = {100, 120, 130, 150, 160, 180};
    if (index < 0 || index >= kScaleItems)
        return QString();
    return QStringLiteral("%1%").arg(percent[index]);
}

QString AboutCaption(bool german)
{
    return tr2(german, QStringLiteral("Info über Velmora"), QStringLiteral("About Velmora XI"));
}

QString AboutCredits(bool german)
{
    return tr2(german, QStringLiteral("Ein Editor für Standard-MIDI-Dateien und Keyboards."),
               QStringLiteral("An editor for Standard MIDI Files and keyboards."));
}

}  // namespace vlx
