#pragma once
// Connects the sound window and its browsers to the program: the song
// document, the sound sets, the player's output, the mute/solo service, the
// song position and the prompts.
#include <QWidget>

namespace vlx {

class AppContext;
class TMainForm;

// Creates the sound window (hidden) with everything it needs; the main
// window owns it.
QWidget* CreateSoundWindow(AppContext& ctx, TMainForm& main);
// Creates the auto-revoicer window (hidden) on the sound window's
// environment and gives the Edit menu's "Auto Revoicer" its command.
QWidget* CreateAutoRevoicer(AppContext& ctx, TMainForm& main);
// A drum editor's solo of `channel`, handed to the sound browser that serves
// the channel; false when none does and the editor solos it itself.
bool DrumSoloThroughBrowser(TMainForm& main, int channel);
// A double-click on a drum editor's kit name: the browser of `channel`'s
// set, shown for the channel whatever browser is on screen.
void ShowDrumKitBrowser(TMainForm& main, int channel);

}  // namespace vlx
