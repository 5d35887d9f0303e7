#pragma once
// Loading and saving songs with the user's settings: the one place where the
// settings are turned into what the load pipeline, the checks and the writers
// take.
#include "app/Settings.h"
#include "core/MidiFileWriter.h"
#include "core/OpenSong.h"
#include "core/SongChecks.h"
#include "core/WriterContext.h"

namespace vlx {

OpenSongSettings OpenSongSettingsFrom(const SettingsValues& s);
CheckContext CheckContextFrom(const SettingsValues& s);
// Settings part of the writers' context; routes, strips and drum editors are
// the caller's.
void ApplyWriterSettings(WriterContext& w, const SettingsValues& s);

// The song checks, note pairing and the System Exclusive pass as load hooks.
void InstallLoadChecks(OpenSongHooks& hooks, const SettingsValues& s, const CheckContext& checks);

}  // namespace vlx
