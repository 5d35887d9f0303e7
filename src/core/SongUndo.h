#pragma once
// The codes and texts of the song's one undo step. Every command whose undo
// the Edit menu offers numbers itself here: the song tools with a whole-song
// backup, the recording, the drum splitter and merger.
// The editors' own session undo (key editor, logical editor) is not part of it.
#include <QString>

namespace vlx {

enum SongUndoCode {
    kUndoNone = 0,
    kUndoCopyRange = 1,
    kUndoDeleteRange = 2,
    kUndoFadeOut = 3,
    kUndoTransposeRange = 4,
    kUndoRecording = 5,
    kUndoDrumSplit = 20,
    kUndoDrumMerge = 21,
};

// "Undo - delete range" and its twins; the recording's names its channel (1-16).
// An unknown code gives the entry's text while there is nothing to undo.
QString SongUndoLabel(int code, bool german, int recordChannel = 0);
// The menu entry's text while there is nothing to undo.
QString SongUndoEmptyLabel(bool german);
// "Undo the command "delete range"?": the command's name is what follows the
// first " - " of the label.
QString SongUndoQuestion(const QString& label, bool german);

}  // namespace vlx
