/*
 * Builds the name of a song's backup copy, writes the copy and sorts the result for whoever tells
 * the user. The timer tick only decides whether a backup is due and leaves the work to
 * BackupSongNow, whose BackupOutcome the last two functions read through kind and byWriter.
 */
#include "app/AutoBackup.h"

#include "core/Lang.h"
#include "core/SongName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vlx {

QString AutoBackupFileName(const QString& folder, const QString& midiFileName, const QDateTime& now)
{
    const QString stem = SongNameFromPath(midiFileName);
    // The time has fixed width with the year first, so one song's backups sort by age; 14:07:09
    // ends the name in "_140709.mid".
    return folder + u'/' + stem + u'_' + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1String(".mid");
}

BackupOutcome BackupSongNow(AppContext& ctx, const QDateTime& now)
{
    BackupOutcome out;
    // A song without source tracks gives Nothing with an empty path, and no folder is created for
    // it.
    if (ctx.song.NumberOfSourceTracks == 0)
        return out;
    const bool de = ctx.german();
    const QString folder = AutoBackupFolder(ctx.DataPath);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        out.kind = BackupOutcome::Failed;
        out.message = tr2(de, QStringLiteral("Der Ordner für Sicherungskopien kann nicht angelegt werden:\r\"%1\""),
                          QStringLiteral("The folder for backups cannot be created:\r\"%1\""))
                          .arg(folder);
        return out;
    }
    // A backup of the same name (within the same second) is written over.
    out.path = AutoBackupFileName(folder, ctx.song.MidiFileName, now);
    // SaveWithWriters takes 0 as format 0 and every other value as format 1, so a song read as
    // format 2 is backed up as format 1.
    const int format = ctx.SongFileFormat;
    SongSaveOutcome saved = ctx.SaveSong ? ctx.SaveSong(ctx.song, out.path, format)
                                         : SaveWithWriters(ctx, ctx.song, out.path, format);
    if (!saved.Ok) {
        out.kind = BackupOutcome::Failed;
        out.byWriter = !saved.Raised;
        if (out.byWriter) out.writerMessage = saved.Message;
        // Both values go into one arg call, so a "%2" inside the path is not taken for the
        // message's place.
        out.message = tr2(de, QStringLiteral("Die Sicherungskopie konnte nicht geschrieben werden:\r\"%1\"\r%2"),
                          QStringLiteral("The backup could not be written:\r\"%1\"\r%2"))
                          .arg(out.path, saved.Message);
        return out;
    }
    out.kind = BackupOutcome::Written;
    return out;
}

BackupOutcome AutoBackupTimerTick(AppContext& ctx, const QDateTime& now)
{
    if (!ctx.AutoBackupChanged)
        return {};
    ctx.AutoBackupChanged = false;
    return BackupSongNow(ctx, now);
}

QString BackupFailureReport(const BackupOutcome& outcome)
{
    return outcome.kind == BackupOutcome::Failed && outcome.byWriter ? outcome.writerMessage : QString();
}

bool BackupTakesVstSet(const BackupOutcome& outcome)
{
    return outcome.kind == BackupOutcome::Written || (outcome.kind == BackupOutcome::Failed && outcome.byWriter);
}

}  // namespace vlx
