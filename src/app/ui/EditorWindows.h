#pragma once
// The editor windows and the virtual keyboard made with what they need of
// the program: the song document, the settings they keep, the player, the
// live output and the main window's prompts.
class QWidget;

namespace vlx {

class AppContext;
class TMainForm;

QWidget* CreateKeyEditor(AppContext& ctx, TMainForm& main);
QWidget* CreateListEditor(AppContext& ctx, TMainForm& main);
QWidget* CreateLogicalEditor(AppContext& ctx, TMainForm& main);
QWidget* CreateVirtualKeyboard(AppContext& ctx, TMainForm& main);

// A window another program window opens (the logical editor from the key or
// list editor, a dialog from a drum editor) is owned by the window it was
// opened from while that one is active: the window manager raises a window
// together with its owner, and an owner of main would lift the main window
// over the editor the user works in.
void OwnByOpener(QWidget& window, QWidget& main);

}  // namespace vlx
