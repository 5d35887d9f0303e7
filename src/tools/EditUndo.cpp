#include "tools/EditUndo.h"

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
        return tr2(german, QStringLiteral("R\u00FCckg\u00E4ngig - Aufnahme auf MIDI Kanal "),
                   QStringLiteral("Undo - Recording on midi channel ")) +
               QString::number(recordChannel);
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
    if (at >= 0) name = name.mid(at + 3);
    return tr2(german, QStringLiteral("Soll der Befehl \"") + name + QStringLiteral("\" r\u00FCckg\u00E4ngig gemacht werden?"),
               QStringLiteral("Undo the command \"") + name + QStringLiteral("\"?"));
}

SongToolRun::SongToolRun(SongDocument& doc)
    : m_doc(doc),
      m_backup(SongSnapshot::Take(doc.song())),
      m_changedFlag(doc.SongChanged),
      m_autoFlag(doc.AutoBackupChanged)
{
}

SongToolRun::~SongToolRun()
{
    // Left by an exception: the song goes back as it was.
    if (!m_done) rollback();
}

void SongToolRun::commit(int code, const QString& label)
{
    if (m_done) return;
    m_done = true;
    m_doc.Undo.Snapshot = std::move(m_backup);
    m_doc.Undo.Code = code;
    m_doc.Undo.Label = label;
}

void SongToolRun::rollback()
{
    if (m_done) return;
    m_done = true;
    m_backup.SwapInto(m_doc);
    m_doc.SongChanged = m_changedFlag;
    m_doc.AutoBackupChanged = m_autoFlag;
}

void SongToolRun::drop() { m_done = true; }

ToolResult RunSongTool(SongDocument& doc, int code, const QString& label, const std::function<ToolResult()>& work)
{
    SongToolRun run(doc);
    ToolResult r;
    try {
        r = work();
    } catch (const EMidiError& e) {
        run.rollback();
        r.Ok = false;
        r.Messages << e.Message;
        return r;
    }
    if (r.Ok) run.commit(code, label);
    else if (r.Touched) run.rollback();
    else run.drop();
    return r;
}

bool UndoSongTool(SongDocument& doc)
{
    if (!doc.Undo.present()) return false;
    SongUndoSlot slot = std::move(doc.Undo);
    doc.Undo.clear();
    const bool changed = doc.SongChanged, autoChanged = doc.AutoBackupChanged;
    {
        SongEdit edit(doc, SongEdit::StopPlayer);
        slot.Snapshot.SwapInto(doc);
        Song& s = edit.song();
        s.MidiFileLoaded = !s.MidiTrack.empty();
        if (IPlaybackControl* p = doc.playback(); p && p->PlayPosition() >= s.MaxSongPositionTime) edit.rewind();
    }
    doc.SongChanged = changed;
    doc.AutoBackupChanged = autoChanged;
    return true;
}

bool ConfirmAndUndo(SongDocument& doc, bool german, const std::function<bool(const QString&)>& askYesNo)
{
    if (!doc.Undo.present()) return false;
    if (askYesNo && !askYesNo(SongUndoQuestion(doc.Undo.Label, german))) return false;
    return UndoSongTool(doc);
}

}  // namespace vlx
