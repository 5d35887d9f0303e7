#pragma once
// Automatic backups: the song, while it has unsaved changes, is written every
// ten minutes into the "AutoBackups" folder of the data folder under its name
// with the date and time; the song loader backs a changed song up the same
// way before it replaces it.
#include "app/AppContext.h"
#include "core/ShippedData.h"  // AutoBackupFolder

#include <QDateTime>
#include <QString>

#include <functional>

namespace vlx {

// The backup file for the song file `midiFileName` at `now`: the folder, the
// song's name (the file name without its extension; nothing for a new song),
// "_", the time as yyyyMMdd_hhmmss and ".mid". Two backups within one second get the same name; the later one
// replaces the earlier.
QString AutoBackupFileName(const QString& folder, const QString& midiFileName, const QDateTime& now);

struct BackupOutcome {
    enum Kind { Nothing, Written, Failed } kind = Nothing;
    QString path;     // the backup file (Written, and Failed after a name was chosen)
    QString message;  // why it failed
    // Failed: the song writer failed and returned, having told its own
    // message (not the folder, nor a fault the writer raised).
    bool byWriter = false;
    QString writerMessage;  // that message
};

// Writes the song to a new backup file now, in the format it was loaded in.
// Leaves the change flags alone.
BackupOutcome BackupSongNow(AppContext& ctx, const QDateTime& now);

// The backup timer: nothing without changes since the last backup; the flag
// clears before the attempt, so a failed backup is tried again only after the
// next change.
BackupOutcome AutoBackupTimerTick(AppContext& ctx, const QDateTime& now);

// What the user is told about a backup's outcome: the writer's own message
// each time it cannot write the file; nothing of the backup's own, nothing
// when the folder is missing or the writer raised an encoding or memory fault.
QString BackupFailureReport(const BackupOutcome& outcome);

// Whether the VST set goes beside the backup: once the song writer has run
// to its end, also when it could not write the file.
bool BackupTakesVstSet(const BackupOutcome& outcome);

}  // namespace vlx
