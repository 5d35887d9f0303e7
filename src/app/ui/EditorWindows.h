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

}  // namespace vlx
