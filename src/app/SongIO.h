#pragma once
// Loading and saving songs with the user's settings: the one place where the
// settings are turned into what the load pipeline, the checks and the writers
// take.
#include "app/Settings.h"
#include "core/MidiFileWriter.h"
#include "core/OpenSong.h"
#include "core/SongChecks.h"
#include "core/WriterContext.h"
#include "sysex/SysexBindings.h"
#include "sysex/SysexPass.h"

#include <memory>

namespace vlx {

OpenSongSettings OpenSongSettingsFrom(const SettingsValues& s);
CheckContext CheckContextFrom(const SettingsValues& s);
// Settings part of the writers' context; routes, strips and drum editors are
// the caller's.
void ApplyWriterSettings(WriterContext& w, const SettingsValues& s);

// The song checks and note pairing as load hooks.
void InstallLoadChecks(OpenSongHooks& hooks, const SettingsValues& s, const CheckContext& checks);

SysexPassOptions SysexPassOptionsFrom(const SettingsValues& s, const TMidiRouting& mainRoute);
// The System Exclusive pass as a load hook. What it binds goes to `live` only
// when the new song replaces the loaded one, so a failed load leaves the
// loaded song's bindings. `path` is the file being opened (empty: new song).
void InstallSysexPassHooks(OpenSongHooks& hooks, const SysexPassOptions& opt, const QString& path,
                           SysexBindings& live);

}  // namespace vlx
