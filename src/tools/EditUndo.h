#pragma once
// The one-step undo of the song tools that keep a whole-song backup (range
// copy, range delete, fade-out, range transpose, MIDI recording): the backup
// is a song snapshot in the document's undo slot with the tool's code and
// label; undo puts the whole song back, whatever changed since.
#include "core/SongDocument.h"
#include "tools/ToolContext.h"

#include <QString>

#include <functional>

namespace vlx {

enum SongUndoCode {
    kUndoNone = 0,
    kUndoCopyRange = 1,
    kUndoDeleteRange = 2,
    kUndoFadeOut = 3,
    kUndoTransposeRange = 4,
    kUndoRecording = 5,
};

// "Undo - delete range" and its twins; the recording's names its channel (1-16).
QString SongUndoLabel(int code, bool german, int recordChannel = 0);
// The menu entry's text while there is nothing to undo.
QString SongUndoEmptyLabel(bool german);
// "Undo the command "delete range"?": the command's name is what follows the
// first " - " of the label.
QString SongUndoQuestion(const QString& label, bool german);

// One run of a tool with a whole-song backup. The backup is taken first;
// commit() puts it into the undo slot; rollback() puts the song back as it
// was (a failure half-way); drop() forgets the backup (a refusal before any
// change). Either way the undo slot keeps its entry unless commit() ran.
class SongToolRun {
public:
    explicit SongToolRun(SongDocument& doc);
    ~SongToolRun();
    SongToolRun(const SongToolRun&) = delete;
    SongToolRun& operator=(const SongToolRun&) = delete;

    void commit(int code, const QString& label);
    void rollback();
    void drop();

private:
    SongDocument& m_doc;
    SongSnapshot m_backup;
    bool m_changedFlag;
    bool m_autoFlag;
    bool m_done = false;
};

// Runs `work` as a tool run: Ok commits with `code` and `label`; a failure
// that had touched the song, or an EMidiError (its text appended to the
// messages), rolls back.
ToolResult RunSongTool(SongDocument& doc, int code, const QString& label, const std::function<ToolResult()>& work);

// Puts the undo slot's song back and empties the slot. False when there is
// nothing to undo. The unsaved-changes flags stay as they are; playback
// stops, and the player goes back to the start when its position lies past
// the restored song's end.
bool UndoSongTool(SongDocument& doc);
// The Edit menu's undo: asks SongUndoQuestion and undoes on Yes. False when
// there is nothing to undo or the answer is No.
bool ConfirmAndUndo(SongDocument& doc, bool german, const std::function<bool(const QString&)>& askYesNo);

}  // namespace vlx
