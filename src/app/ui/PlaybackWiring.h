#pragma once
// Connects the transport, the lyrics and the VST instruments window to the
// program: the song document, the mixer's context, the settings they read,
// the active routes, and the main window's widgets, prompts and texts.
#include "playback/LyricsOptions.h"
#include "playback/ui/VstiForm.h"

#include <QWidget>

namespace vlx {

class AppContext;
class TMainForm;
class TTransportControls;

// What the lyrics view and window read of the context.
LyricsContext LyricsContextOf(AppContext& ctx);
// What the VST instruments window works on in the context.
VstiWindowContext VstiWindowContextOf(AppContext& ctx);

// Creates the transport on the main window's display panel and sliders (after
// CreateSliders), with the player on the context's ports; the context's
// playback commands go to it while it lives.
TTransportControls* CreateTransport(AppContext& ctx, TMainForm& main);
// Creates the VST instruments window (hidden); the main window owns it.
QWidget* CreateVstWindow(AppContext& ctx, TMainForm& main);

}  // namespace vlx
