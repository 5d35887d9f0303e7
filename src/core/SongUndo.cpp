/*
 * Maps an undo code to its menu text in German or English and turns such a text into the
 * confirmation question. The two steps are tied by the " - " separator: SongUndoQuestion cuts the
 * command's name out of the finished label, so each command label must keep it.
 */
#include "core/SongUndo.h"

#include "core/Lang.h"

namespace vlx {

QString SongUndoLabel(int code, bool german, int recordChannel)
{
    switch (code) {
    case kUndoCopyRange:
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Bereich kopieren"), QStringLiteral("Undo - copy range"));
    case kUndoDeleteRange:
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Bereich l\u00F6schen"),
                   QStringLiteral("Undo - delete range"));
    case kUndoFadeOut:
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Fade-Out"), QStringLiteral("Undo - Fade out"));
    case kUndoTransposeRange:
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Bereich transponieren"),
                   QStringLiteral("Undo - transpose range"));
    case kUndoRecording:
        // The trailing blank in both texts separates them from the channel number appended below.
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Aufnahme auf MIDI Kanal "),
                   QStringLiteral("Undo - Recording on midi channel ")) +
               QString::number(recordChannel);
    case kUndoDrumSplit:
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Drum Split"), QStringLiteral("Undo - drum split"));
    case kUndoDrumMerge:
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Drum Merge"), QStringLiteral("Undo - drum merge"));
    // Also reached by kUndoNone, which has no case of its own.
    default:
        return SongUndoEmptyLabel(german);
    }
}

QString SongUndoEmptyLabel(bool german)
{
    return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig"), QStringLiteral("Undo"));
}

QString SongUndoQuestion(const QString& label, bool german)
{
    QString name = label;
    const qsizetype at = name.indexOf(QStringLiteral(" - "));
    // Skips the three separator characters. "Undo - Fade out" leaves "Fade out"; the hyphen in
    // "Fade-Out" has no blanks around it and does not match. A label without the separator is
    // quoted whole.
    if (at >= 0) name = name.mid(at + 3);
    return tr2(german, QStringLiteral("Soll der Befehl \"") + name + QStringLiteral("\" r\u00FCckg\u00E4ngig gemacht werden?"),
               QStringLiteral("Undo the command \"") + name + QStringLiteral("\"?"));
}

}  // namespace vlx
