#pragma once
// Connects the three drum editors, the drum splitter and the drum merger to
// the program: the song document, the live output (channel-10 forcing), the
// mute/solo service, the player and the Edit menu's launchers.
#include <QWidget>

#include <vector>

namespace vlx {

class AppContext;
class TMainForm;

// Creates drum editor `part` (0..2) hidden; the main window owns it.
QWidget* CreateDrumEditor(AppContext& ctx, TMainForm& main, int part);
// Gives the Edit menu's drum entries (three editors, splitter, merger) their
// open functions.
void ConnectDrumTools(AppContext& ctx, TMainForm& main);
// The drum strips `strips` play on another output now: each editor working on
// one of their channels reads its kit again, frees its page switch, and its
// Edit menu and drum popup entries name the model of that channel's output.
void DrumEditorsAfterRoute(AppContext& ctx, TMainForm& main, const std::vector<int>& strips);

}  // namespace vlx
