/*
 * Takes a whole-song backup before a tool's work runs, then lets the result decide its fate: it
 * becomes the undo step, is swapped back into the song, or is dropped. The first of these settles
 * the run.
 */
#include "tools/EditUndo.h"

namespace vlx {

SongToolRun::SongToolRun(SongDocument& doc)
    : m_doc(doc),
      m_backup(SongSnapshot::Take(doc.song())),
      m_effectGeneration(doc.effectTrackGeneration()),
      m_effectReset(doc.effectResetTick()),
      m_changedFlag(doc.SongChanged),
      m_autoFlag(doc.AutoBackupChanged)
{
}

void SongToolRun::putEffectResetBack() { m_doc.putEffectReset(m_effectGeneration, m_effectReset); }

SongToolRun::~SongToolRun()
{
    // Left by an exception: the song goes back as it was.
    if (!m_done) rollback();
}

void SongToolRun::commit(int code, const QString& label)
{
    if (m_done) return;
    m_done = true;
    m_doc.setUndo(code, label, std::move(m_backup));
    // The lambda outlives this run, so it captures the document pointer and plain values, not
    // `this`; added last, it follows the alsoUndo restores.
    if (m_doc.effectResetTick() != m_effectReset)
        m_also.push_back([doc = &m_doc, generation = m_effectGeneration, tick = m_effectReset] {
            doc->putEffectReset(generation, tick);
        });
    m_doc.Undo.Also = std::move(m_also);
}

void SongToolRun::rollback()
{
    if (m_done) return;
    m_done = true;
    m_backup.SwapInto(m_doc);
    putEffectResetBack();
    // Set after the swap, so both flags end as they were before the run.
    m_doc.SongChanged = m_changedFlag;
    m_doc.AutoBackupChanged = m_autoFlag;
}

void SongToolRun::drop() { m_done = true; }

ToolResult RunSongTool(SongDocument& doc, int code, const QString& label, const std::function<ToolResult()>& work)
{
    SongToolRun run(doc);
    ToolResult r;
    try {
        // Exceptions of other types pass through, and the run's destructor rolls back.
        r = work();
    } catch (const EMidiError& e) {
        run.rollback();
        r.Ok = false;
        r.Messages << e.Message;
        return r;
    }
    // A failure with Touched false keeps whatever the work did to the song.
    if (r.Ok) run.commit(code, label);
    else if (r.Touched) run.rollback();
    else run.drop();
    return r;
}

bool UndoSongTool(SongDocument& doc) { return doc.undo(); }

bool ConfirmAndUndo(SongDocument& doc, bool german, const std::function<bool(const QString&)>& askYesNo)
{
    if (!doc.Undo.present()) return false;
    // An empty askYesNo means undo without asking.
    if (askYesNo && !askYesNo(SongUndoQuestion(doc.Undo.Label, german))) return false;
    return doc.undo();
}

}  // namespace vlx
