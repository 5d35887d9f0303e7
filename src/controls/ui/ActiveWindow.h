#pragma once
// Which window holds the keys. OwnedKeys decides which of the active
// window's keys it runs itself; this decides which window is active, so
// that the window the user works in is the one the next key reaches.
// Window managers differ here: some bring a tool window that a command
// shows to the front without the keys, and when a question closes, some
// give the focus to the main window rather than to the editor that asked.
// The program does not leave it to them.
class QWidget;

namespace vlx {

// Shows `window` for the user to work in: shown, brought to the front and
// made the active window, with `keys` (the control its own keys work from)
// holding the focus; without one the window keeps its own focus.
void ShowToWorkIn(QWidget& window, QWidget* keys = nullptr);

// Makes `window`, shown already, the active window: where a click gives the
// keys to another window (a click in the lyrics to the main window, say).
void GiveKeysTo(QWidget& window);

// Whether `w` is a window of its own with a frame: not a popup, tool tip,
// splash screen or the desktop.
bool IsFramedWindow(const QWidget& w);

// From now on, for the whole run: a question, message box or other modal
// dialog is made the active window as it opens, and when it closes the
// window that was active when it opened is made active again (the window it
// belongs to, if it closed meanwhile), unless a window was opened for the
// user to work in meanwhile; a window that holds the keys as it closes gives
// them to the window it belongs to.
// Calling it again changes nothing.
void ReturnKeysAfterDialogs();

}  // namespace vlx
