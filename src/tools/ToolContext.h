#pragma once
// What every song tool is given besides the song document: the language,
// the questions it may ask, the note check's context and the lyric options
// with which it reads the lyrics again after an edit. No window: questions
// and messages go through callbacks.
#include "core/SongChecks.h"
#include "playback/ChordNames.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vlx {

struct ToolContext {
    bool GermanLanguage = false;
    // A Yes/No question (the note warnings); without it the answer is Yes.
    std::function<bool(const QString&)> AskYesNo{};
    // The note check after an edit (CheckForNoteOnsNoteOffs, RemoveNoteOverlaps).
    CheckContext Checks{};
    // The text transposition in semitones (the main window's song transposition);
    // XF chords are cut untransposed and the chord lines transposed again after.
    int TextTranspose = 0;
    ChordContext Chords{};
    bool LyricsInsertSpaceAtEOL = false;

    bool ask(const QString& q) const { return !AskYesNo || AskYesNo(q); }
};

// The outcome of a tool run: whether it changed the song, and the messages
// to show in their order (a refusal, or the note check's report).
struct ToolResult {
    bool Ok = false;
    bool Touched = false;  // the song was changed before the run failed
    QStringList Messages;
    // Refused by the run's checks, yet the run went to its end as a change
    // does (the notes paired, the views told) with the song as it was: the
    // delete range's dialog closes on it as after a cut.
    bool Ended = false;
    static ToolResult success() { return {true, false, {}, false}; }
    static ToolResult failure(const QString& m) { return {false, false, {m}, false}; }
    static ToolResult failure(const QStringList& m) { return {false, false, m, false}; }
    QString text() const { return Messages.join(QLatin1Char('\n')); }
};

}  // namespace vlx
