#pragma once
// Shut-down: what is asked before the program closes, and the window places
// written back as it closes. Nothing else is stored at shut-down.
#include "app/AppContext.h"

#include <QString>

#include <functional>

namespace vlx {

enum class CloseQuestion {
    None,            // close without asking
    Terminate,       // "Velmora XI beenden?" Yes / No
    UnsavedChanges,  // save, discard or cancel
};

// A loaded song with unsaved changes is never closed without the user's
// choice; otherwise the confirmation setting decides whether to ask.
CloseQuestion CloseQueryQuestion(const AppContext& ctx);

QString TerminateQuestion(bool german);
QString UnsavedChangesQuestion(bool german, const QString& midiFileName);

// The values written at shut-down, in their order: the windows without a
// model (always, from the places the settings hold: a window never opened in
// this run keeps the place read at start-up), the key editor's view values,
// then the windows stored only when they exist (`exists` gets the window's
// subkey and stem, e.g. "" and "TransposeForm", "Yamaha Genos" and "Dsp3Form").
// The Sound Canvas insertion window stores its own place when it is destroyed.
void WriteShutDownSettings(Settings& settings, const std::function<bool(const QString&, const QString&)>& exists);

// Playback stops before the song is freed.
void ReleaseSongForShutDown(AppContext& ctx);

}  // namespace vlx
