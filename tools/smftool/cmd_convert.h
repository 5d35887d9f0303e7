#pragma once
#include "cmd_open.h"
#include "smftool_err.h"
// smftool convert, and the in-memory format-1 encoding that smftool bench times.
#include "core/Song.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// smftool convert IN OUT --format 0|1: loads IN as the program does and saves
// it as OUT in the given format. Returns the process exit code.
int smftoolConvert(const QStringList& args);

// Encodes `song` as a format-1 file in memory with the default settings.
// Returns false with `error` set when the song cannot be encoded.
bool smftoolEncodeFormat1(vlx::Song& song, QByteArray& out, QString* error);


namespace vlx { struct SettingsValues; }
// "--master-eq", "--vocal-harmony" and "--motif-effects" taken out of the
// arguments into the settings that switch the effect track's master EQ and
// vocal blocks on, and the Motif models' effect track.
void smftoolTakeEffectSwitches(QStringList& args, vlx::SettingsValues& settings);
