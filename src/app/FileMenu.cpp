/*
 * Works out the File menu's enabled items, its texts and its dialog settings from the song and the
 * program's state, and leaves showing them to the caller. The functions do not call for a fixed
 * order and keep nothing between calls; RememberSourceFolder is the one that changes something,
 * the source folder in the settings. Texts come in German or English by the flag passed in.
 */
#include "app/FileMenu.h"

#include "app/MainFormTexts.h"
#include "core/Lang.h"
#include "core/PathBytes.h"

#include <QFileInfo>

namespace vlx {

FileMenuState FileMenuStateAfterOpen(const AppContext& ctx)
{
    FileMenuState s;
    const bool loaded = ctx.song.MidiFileLoaded;
    s.Save = loaded;
    s.AudioProduction = loaded;
    s.AudioExport = loaded && ctx.VSTiInUse;
    // Depends on the song's last measure and not on loaded, so the value held in the song decides
    // even when no file is loaded.
    s.MidiLonger = ctx.song.MaxSongPositionMeasure < 999;
    s.MidiShorter = ctx.song.MaxSongPositionMeasure == 999;
    return s;
}

bool SaveCommandsEnabled(const AppContext& ctx) { return ctx.song.MidiFileLoaded || ctx.InstrumentChanged; }

bool RememberSourceFolder(Settings& settings, const QString& filePath)
{
    const QString folder = FolderOfFile(filePath);
    // A folder whose name is no UTF-8 cannot be stored, nor shown by a dialog.
    if (folder == settings.SourcePath || !PathStoresAsText(folder))
        return false;
    // The member is updated together with the stored value, because the comparison above uses it
    // to skip writing the same folder again.
    settings.SourcePath = folder;
    settings.WriteStrToUserRegistry(QStringLiteral("SourcePath"), folder);
    return true;
}

QString SongPropertiesText(const Song& song, int fileFormat, int32_t songLengthMs, bool german)
{
    const QString name = QFileInfo(song.MidiFileName).fileName();
    // A negative length counts as zero, and parts of a second are dropped: 754999 ms become 754
    // seconds, shown as 12:34.
    const int32_t seconds = std::max<int32_t>(songLengthMs, 0) / 1000;
    const QString length = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60);
    // The file name is joined with + and not inserted with arg, so a name containing "%1" cannot
    // be mistaken for a placeholder.
    const QString q = QStringLiteral("\"");
    if (german)
        return QStringLiteral("Dateiname ") + q + name + q + QStringLiteral("\r\rAuflösung: ") +
               QString::number(song.SourceTimeBase) + QStringLiteral("\rMIDI-Format: ") +
               QString::number(fileFormat) + QStringLiteral("\rSonglänge: ") + length;
    // The English text puts the format before the resolution, the German one the other way round,
    // so the two cannot share one template.
    return QStringLiteral("File name ") + q + name + q + QStringLiteral("\r\rMIDI-Format: ") +
           QString::number(fileFormat) + QStringLiteral("\rResolution: ") +
           QString::number(song.SourceTimeBase) + QStringLiteral("\rSong length: ") + length;
}

QString OverwriteQuestion(bool german, const QString& midiFileName)
{
    const QString q = QStringLiteral("\"");
    return tr2(german, QStringLiteral("Wollen Sie die Datei ") + q + midiFileName + q + QStringLiteral(" überschreiben?"),
               QStringLiteral("Do you really want to overwrite the midifile ") + q + midiFileName + q +
                   QStringLiteral("?"));
}

QString DiscardChangesQuestion(bool german)
{
    return tr2(german,
               QStringLiteral("Das geänderte Midifile konnte nicht gesichert werden.\r"
                              "Sollen die Änderungen verworfen werden?"),
               QStringLiteral("The changed midifile could not be backed up.\rDiscard the changes?"));
}

QString OpenDialogFilter() { return QStringLiteral("Midifiles (*.mid)"); }

QString SaveDialogFilter(int format)
{
    // Any format other than 0 gets the format 1 filter.
    return format == 0 ? QStringLiteral("Midifile Format 0 (*.mid)") : QStringLiteral("Midifile Format 1 (*.mid)");
}

QStringList SaveDialogFilters() { return {SaveDialogFilter(0), SaveDialogFilter(1)}; }

QString OpenDialogTitle(bool german) { return MainFormText(QStringLiteral("OpenDialog"), german); }

// The German save dialog has no title of its own: the platform's shows.
QString SaveDialogTitle(bool german) { return MainFormText(QStringLiteral("SaveDialog"), german); }

QString RecentFileToOpen(const QStringList& recent, int index)
{
    if (index < 0 || index >= recent.size())
        return QString();
    // The bounds test above must come first, since at() requires a valid index. A file deleted
    // since it was listed gives the same empty result as a bad index.
    const QString path = recent.at(index);
    return PathIsFile(path) ? path : QString();
}

}  // namespace vlx
