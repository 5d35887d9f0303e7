#pragma once
// The song's one undo step as the commands with a whole-song backup take it
// (range copy, range delete, fade-out, range transpose, the drum splitter and
// merger, the auto-revoicer): the backup is a song snapshot in the document's
// undo step with the command's code and label (core/SongUndo.h); undo puts the
// whole song back, whatever changed since.
#include "core/SongDocument.h"
#include "tools/ToolContext.h"

#include <QString>

#include <functional>
#include <vector>

namespace vlx {

// One run of a tool with a whole-song backup. The backup is taken first;
// commit() makes it the document's undo step; rollback() puts the song back as it
// was (a failure half-way); drop() forgets the backup (a refusal before any
// change). Either way the undo slot keeps its entry unless commit() ran.
class SongToolRun {
public:
    explicit SongToolRun(SongDocument& doc);
    ~SongToolRun();
    SongToolRun(const SongToolRun&) = delete;
    SongToolRun& operator=(const SongToolRun&) = delete;

    void commit(int code, const QString& label);
    // What the run changes beside the song's tracks goes back with its undo
    // step, after the song (in the order given).
    void alsoUndo(std::function<void()> restore) { m_also.push_back(std::move(restore)); }
    void rollback();
    void drop();

private:
    // The effect track's reset tick goes back with the song: an edit that
    // brought the reset ahead of a new first note moved it.
    void putEffectResetBack();

    SongDocument& m_doc;
    SongSnapshot m_backup;
    uint64_t m_effectGeneration;
    int32_t m_effectReset;
    bool m_changedFlag;
    bool m_autoFlag;
    bool m_done = false;
    std::vector<std::function<void()>> m_also;
};

// Runs `work` as a tool run: Ok commits with `code` and `label`; a failure
// that had touched the song, or an EMidiError (its text appended to the
// messages), rolls back.
ToolResult RunSongTool(SongDocument& doc, int code, const QString& label, const std::function<ToolResult()>& work);

// Puts the document's undo step back (SongDocument::undo) and empties it.
// False when there is nothing to undo.
bool UndoSongTool(SongDocument& doc);
// The Edit menu's undo: asks SongUndoQuestion and undoes on Yes. False when
// there is nothing to undo or the answer is No.
bool ConfirmAndUndo(SongDocument& doc, bool german, const std::function<bool(const QString&)>& askYesNo);

}  // namespace vlx
