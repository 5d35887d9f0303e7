/*
 * Turns mouse and key events into calls on the mixer's handlers, and runs the channel, routing and
 * record mode menus. A menu is handled in two steps: opening it stores the choice's context in
 * members (ChannelPopup, SetAllMidiOuts), and the later item click reads them back. Key events
 * pass MainWindowKeyEvent, which asks TakesMainWindowKeys before KeyDown or KeyUp acts. KeyDown,
 * KeyUp and FollowHeldKeys share the three held-key flags, and OnKeyState is called after the
 * flags are written. Mouse, wheel and velocity field events arrive through eventFilter, whose
 * result decides whether the control still gets the event.
 */
#include "mixer/ui/MixerPanel.h"
#include "controls/ui/ActiveWindow.h"

#include "controls/ui/SliderFactory.h"
#include "mixer/MixerContext.h"
#include "mixer/PatchNameDisplay.h"
#include "core/Lang.h"
#include "mixer/StripEdit.h"
#include "mixer/StripRouting.h"
#include "mixer/StripSelect.h"
#include "mixer/VelocityEdit.h"
#include "mixer/VolumeScaling.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanelRows.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QMenu>

namespace vlx {

using mixerpanel::kPanelRows;
using mixerpanel::PanelRow;
using mixerpanel::two;

// ---------------------------------------------------------------------------
// Popups

void TMixerPanel::ChannelLabelClick(int s)
{
    // Kept as a member because popup() returns at once: ChannelItemClick runs later and needs this
    // state to judge the choice.
    ChannelPopup = ChannelPopupFor(ctx, s);
    if (!ChannelPopup.Open)
        return;
    for (int c = 0; c < 16; ++c)
        if (QAction* a = PM_MidiChannel[size_t(c)])
            a->setChecked(c == ChannelPopup.Checked);
    PopupMenu_Channels->setProperty("Tag", ChannelPopup.Tag);
    if (QLabel* l = L_MidiChannel[size_t(s)])
        PopupMenu_Channels->popup(l->mapToGlobal(QPoint(0, l->height() + 2)));
}

void TMixerPanel::ChannelItemClick(int target)
{
    // The clicked item has its check mark toggled by the menu; the choice is judged by the popup's state.
    ChannelItemChosen(ChannelPopup, target, RedirectMidiChannel);
    // The marks are written again from the popup's state even when the choice changed nothing,
    // which undoes the menu's own toggle of the clicked item.
    for (int c = 0; c < 16; ++c)
        if (QAction* a = PM_MidiChannel[size_t(c)])
            a->setChecked(c == ChannelPopup.Checked);
}

void TMixerPanel::RoutingBoxMouseDown(Qt::KeyboardModifiers shift)
{
    if (!RoutingPopupAvailable(ctx))
        return;
    if (ctx.Player && ctx.Player->State == stPlaying) {
        main.ShowMessage(tr2(ctx.german(), QStringLiteral("Bitte halten Sie die Wiedergabe an."),
                                     QStringLiteral("Not allowed during playback.")));
        return;
    }
    // The Tag is 1 just while the menu is being built, so a second press arriving in that time
    // returns here instead of clearing a half-filled menu.
    if (Panel_MidiRouting->property("Tag").toInt() != 0)
        return;
    Panel_MidiRouting->setProperty("Tag", 1);
    // Ctrl is read at the press and remembered, since RouteItemClick is called from the menu with
    // nothing but the route. It then decides whether the choice goes to all strips or to the
    // active one.
    SetAllMidiOuts = shift.testFlag(Qt::ControlModifier);
    // Clearing deletes the actions the menu owns together with their connections, so reopening
    // never leaves an old item calling RouteItemClick.
    MidiOuts->clear();
    QAction* title = MidiOuts->addAction(RoutingPopupTitle(ctx.german(), ctx.mixer.ActiveMidiChannel));
    title->setObjectName(QStringLiteral("MidiOuts_MI01"));
    title->setEnabled(false);
    int i = 2;
    for (const TRouteItem& item : RoutingPopupItems(ctx)) {
        QAction* a = MidiOuts->addAction(item.Text);
        a->setObjectName(QStringLiteral("MidiOuts_MI") + two(i++));
        a->setCheckable(true);
        a->setChecked(item.Checked);
        a->setProperty("TagString", QString::number(item.Delay));
        // The route is copied so that the lambda holds its own value; item refers to a list that
        // is gone when the click comes.
        const int r = item.Route;
        connect(a, &QAction::triggered, this, [this, r] { RouteItemClick(r); });
    }
    MidiOuts->popup(Panel_MidiRouting->mapToGlobal(QPoint(4, Panel_MidiRouting->height() + 1)));
    Panel_MidiRouting->setProperty("Tag", 0);
}

void TMixerPanel::RouteItemClick(int route)
{
    // The shown browser of the active strip's old output gives its strip the
    // voice back before the strip plays on another output.
    if (route >= 0 && size_t(route) < ctx.MidiRouting.size() && CancelBrowserBeforeRoute)
        CancelBrowserBeforeRoute(StripRouteCode(ctx, ctx.mixer.ActiveMidiIndex));
    // A refused choice leaves labels, drum editors and panel height as they were. The browser has
    // been cancelled by then, because StripRouteCode has to be read while the strip still has its
    // old output.
    if (!ChooseRoute(ctx, route, SetAllMidiOuts))
        return;
    const int a = ctx.mixer.ActiveMidiIndex;
    ShowStripNames();
    L_MidiRouting->setText(RoutingLabelText(ctx, a));
    L_MidiRouting->setToolTip(RoutingLabelHint(ctx, a));
    if (main.RouteChosen)
        main.RouteChosen(RoutedDrumStrips(ctx, SetAllMidiOuts));
    // Read after ChooseRoute, so the height fits the new output.
    main.Panel_Controllers->setFixedHeight(ControllerPanelHeight(StripRouteCode(ctx, a), ctx.settings.AutoSysex));
}

void TMixerPanel::ControllerOverviewClick()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    TControllerForm* f = ControllerForm();
    if (!f)
        return;
    // The label's Tag holds the toggle: 1 means the last click showed the overview, so this one
    // hides it.
    if (L_ControllerOverview->property("Tag").toInt() == 1) {
        L_ControllerOverview->setProperty("Tag", 0);
        f->hide();
    } else {
        L_ControllerOverview->setProperty("Tag", 1);
        ShowToWorkIn(*f);
    }
}

void TMixerPanel::RecModeClick(int mode)
{
    SetRecMidiMode(ctx, mode);
    if (QAction* a = main.Window->findChild<QAction*>(QStringLiteral("PMRM_Exchange")))
        a->setChecked(mode == 0);
    if (QAction* a = main.Window->findChild<QAction*>(QStringLiteral("PMRM_Mix")))
        a->setChecked(mode != 0);
}

// ---------------------------------------------------------------------------
// Keys and label shortcuts

bool TMixerPanel::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool loaded = ctx.song.MidiFileLoaded;
    MixerState& m = ctx.mixer;
    switch (key) {
    case Qt::Key_Shift:
        ShiftKeyPressed = true;
        if (OnKeyState)
            OnKeyState();
        // Modifier keys are noted but reported as unused, so the focused control still receives
        // them.
        return false;
    case Qt::Key_Alt:
        AltKeyPressed = true;
        return false;
    case Qt::Key_Control:
        CtrlKeyPressed = true;
        if (OnKeyState)
            OnKeyState();
        if (loaded)
            TakeVolumeSnapshot(ctx.song, m);
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!loaded)
            return false;
        const int next = NextActiveStrip(ctx.song, m.ActiveMidiIndex, key == Qt::Key_Left ? -1 : +1);
        // A negative result means there is no strip to go to; the active strip stays, but the key
        // still counts as used.
        if (next >= 0)
            SetMidiChannel(next);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!loaded)
            return false;
        const int dir = key == Qt::Key_Up ? +1 : -1;
        if (shift.testFlag(Qt::ControlModifier)) {
            ApplyScaled(KeyboardScaleStep(ctx.song, m, dir));
            return true;
        }
        m.SliderSnapshotTag = 0;
        const int a = m.ActiveMidiIndex;
        if (a < 0 || a > 15)
            return true;
        TCustomTrackBar* tb = main.Sliders->TB_Volume[size_t(a)];
        // Steps past the range are dropped: at 126 Up sets 127, at 127 it would give 128 and the
        // slider is left alone.
        const int v = tb->Value() + dir;
        if (v >= 0 && v <= 127)
            tb->setValue(v);
        return true;
    }
    default: return false;
    }
}

void TMixerPanel::FollowHeldKeys(Qt::KeyboardModifiers held)
{
    ShiftKeyPressed = held.testFlag(Qt::ShiftModifier);
    CtrlKeyPressed = held.testFlag(Qt::ControlModifier);
    AltKeyPressed = held.testFlag(Qt::AltModifier);
    if (OnKeyState)
        OnKeyState();
}

void TMixerPanel::ActivationEvent(QObject* watched, QEvent* event)
{
    // Other windows send WindowActivate too, hence the check of watched; the application's state
    // change counts whichever object it is seen on.
    const bool mainWindowBack = event->type() == QEvent::WindowActivate && watched == main.Window;
    const bool focusLost = event->type() == QEvent::ApplicationStateChange &&
                           static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive;
    // queryKeyboardModifiers asks the system for the keys down now, while keyboardModifiers would
    // give the state as of the last event received, which misses a release made elsewhere.
    if (mainWindowBack || focusLost)
        FollowHeldKeys(QGuiApplication::queryKeyboardModifiers());
}

void TMixerPanel::KeyUp(int key)
{
    switch (key) {
    case Qt::Key_Shift: ShiftKeyPressed = false; break;
    case Qt::Key_Control: CtrlKeyPressed = false; break;
    // Alt returns before the shared OnKeyState call, matching KeyDown, which does not report Alt
    // either.
    case Qt::Key_Alt: AltKeyPressed = false; return;
    default: return;
    }
    if (OnKeyState)
        OnKeyState();
}

namespace {
// A field the user types into keeps its own arrow keys.
bool isTypingField(const QWidget* w)
{
    // A read-only field does not count as typing, so the arrows pressed in it still work the
    // mixer.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}
}  // namespace

bool TMixerPanel::TakesMainWindowKeys(QObject* receiver) const
{
    auto* w = qobject_cast<QWidget*>(receiver);
    // An open menu is a window of its own, so its keys fail the window test and are not taken for
    // the main window's.
    if (!w || w->window() != main.Window || isTypingField(w))
        return false;
    // A key the focused field did not use goes on to its parents: still the field's.
    const QWidget* focus = QApplication::focusWidget();
    return !(focus && focus->window() == main.Window && isTypingField(focus));
}

bool TMixerPanel::MainWindowKeyEvent(QObject* receiver, QKeyEvent* k)
{
    // A key not used goes on to the control's parents and is seen again
    // here: what the handlers do for it is the same each time.
    if (!TakesMainWindowKeys(receiver)) {
        // Shift or Ctrl let go in a typing field or an open menu: the key is
        // up all the same, and winding must not go on at the Ctrl step.
        if (k->type() == QEvent::KeyRelease && !k->isAutoRepeat() &&
            (k->key() == Qt::Key_Shift || k->key() == Qt::Key_Control))
            KeyUp(k->key());
        // False even after KeyUp has run, so the field or menu still gets its release.
        return false;
    }
    if (k->type() == QEvent::KeyRelease) {
        // A held key that repeats can send release and press pairs; acting on those releases would
        // clear a flag while the key is still down.
        if (!k->isAutoRepeat())
            KeyUp(k->key());
        return false;
    }
    return KeyDown(k->key(), k->modifiers());
}

bool TMixerPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == E_Velocity) {
        if (t == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                VelocityKey(key);
                return true;
            }
        } else if (t == QEvent::FocusOut) {
            VelocityExit();
        }
        return false;
    }
    for (int s = 0; s < 16; ++s) {
        if (watched == main.L_Velocity[size_t(s)]) {
            if (t == QEvent::MouseButtonPress) {
                auto* e = static_cast<QMouseEvent*>(event);
                VelocityMouseDown(s, e->button(), e->modifiers());
            } else if (t == QEvent::MouseButtonRelease) {
                VelocityMouseUp();
            } else if (t == QEvent::MouseButtonDblClick) {
                // Qt sends the first click's press and release before this event, so
                // VelocityMouseDown and VelocityMouseUp have already run once for the strip, and
                // another release follows.
                VelocityDblClick(s);
            } else if (t == QEvent::Wheel) {
                VelocityWheel(s, static_cast<QWheelEvent*>(event)->angleDelta().y());
                return true;
            }
            return false;
        }
        if (watched == main.L_VolumeValue[size_t(s)] && t == QEvent::MouseButtonDblClick) {
            main.Sliders->TB_Volume[size_t(s)]->setValue(100);
            return true;
        }
        if (watched == L_MidiChannel[size_t(s)] && t == QEvent::MouseButtonPress) {
            ChannelLabelClick(s);
            return true;
        }
    }
    // The event type is tested first, so the search for sliders by name runs for double clicks and
    // not for every event filtered. A slider without an entry in the label map gives a null label,
    // which never equals watched.
    if (t == QEvent::MouseButtonDblClick)
        for (const PanelRow& r : kPanelRows)
            if (TCustomTrackBar* tb = main.Window->findChild<TCustomTrackBar*>(QLatin1String(r.Slider));
                tb && watched == (*main.ControllerValueLabels)[tb->objectName()]) {
                tb->setValue(ControllerDefault(r.Controller));
                return true;
            }
    return QObject::eventFilter(watched, event);
}

}  // namespace vlx
