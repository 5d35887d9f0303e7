#pragma once
// A window another window owns: the main window its editors, the lyrics,
// the sound window and the sound browsers. The window system keeps an owned
// window above its owner, also when the owner is clicked, and minimises it
// with its owner; it stays a window of its own, with its own place, size and
// title-bar buttons. On X11 only dialogs and tool windows are marked as
// belonging to another window, so a plain window becomes a tool window of
// the program, as the effect editors are.
class QWidget;

namespace vlx {

// Makes `owner`'s window the owner of `window`, which must be a window not
// shown yet. The window system is told at every showing, so that a native
// window made again, or an owner shown later, still counts.
void OwnWindow(QWidget& window, QWidget& owner);

// The window `window` was given to by OwnWindow, or null.
QWidget* WindowOwner(const QWidget& window);

}  // namespace vlx
