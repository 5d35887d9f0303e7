#pragma once
// A window that passes the keys it does not use to the program's shortcut
// keys has to see them before the control that has the focus: a list or a
// grid takes a typed letter for its search and Space for a selection, a
// button takes Space for a click. The preview filters the key events of the
// window's controls (or the window does, calling ControlKey from its own
// event filter), and the window calls WindowKey from its key handlers; its
// key handling (`preview`, true when it used the key up) then sees every
// press and release once, before any control.
#include <QObject>

#include <functional>

class QComboBox;
class QKeyEvent;
class QWidget;

namespace vlx {

class TKeyPreview : public QObject {
public:
    TKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> preview);

    // Filters the keys of each of the window's controls that can take the
    // focus (call once the controls exist): through this preview, or through
    // `filter` (a window with key rules of its own for some control, whose
    // event filter then calls ControlKey).
    void WatchControls(QObject* filter = nullptr);

    // A control's key event, from the window's event filter. True: the
    // control does not get the key (it was used up, or it is a typed
    // character that an item view would search with). False: the control
    // has it now, and a key it leaves goes on to the window, which has seen
    // it already (WindowKey knows it).
    bool ControlKey(QObject* control, QKeyEvent* e);

    // A key that reached the window itself. False, without a second look,
    // for one that a control passed on after ControlKey had it.
    bool WindowKey(QKeyEvent* e);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* m_window;
    std::function<bool(QKeyEvent*)> m_preview;
    const QKeyEvent* m_previewed = nullptr;
};

// A drop-down that has the focus keeps only the keys it steps with (Up,
// Down, Home, End, F4, Tab and keys with Alt); every other key, press and
// release, goes to its window as if the window had the focus. The window
// passes them on to the program's keyboard: the drop-down would take a
// typed letter or digit for its search and Space for its list.
void PassKeysToWindow(QComboBox* box);

}  // namespace vlx
