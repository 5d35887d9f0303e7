#pragma once
// One opening of the logical editor on a track: the copy taken when it
// opened (for discarding every change), the copy taken before the last pass
// (for Undo), and the pass itself run as one edit of the song document.
#include "core/SongDocument.h"
#include "editors/logical/LogicalRule.h"

#include <QString>

namespace vlx {

class LogicalSession {
public:
    explicit LogicalSession(SongDocument& doc) : m_doc(doc), m_owner(doc.newEditOwner()) {}

    // The window opens on `track`: no undo copy, a fresh opening copy.
    void Open(int track, const LogicalSource& source);
    int track() const { return m_track; }
    const LogicalSource& source() const { return m_source; }
    void setSource(const LogicalSource& s) { m_source = s; }

    struct Outcome {
        bool ran = false;          // the rule passed its checks and a pass ran
        QString message;           // a refusal, or "No midi events have been changed."
        QString status;            // the status line after a pass that changed something
        LogicalPassResult result;
    };
    // Checks the entries, then runs one pass: playback stops first; a
    // Transform or Delete pass takes the undo copy first.
    Outcome Execute(const LogicalEntries& entries, const QLocale& locale, bool german);

    // Both copies are of the song state they were taken from: once anyone
    // else has changed the song, neither is put back.
    bool CanUndo() const { return m_undo.holds(m_doc); }
    // Puts the track back as it was before the last pass that took a copy.
    bool Undo();
    // Discarding everything since the window opened needs both copies.
    bool CanDiscard() const { return m_original.holds(m_doc) && m_undo.holds(m_doc); }
    // Puts the opening copy back; the undo copy stays.
    bool DiscardAll();

private:
    // Lets go of the copies whose song state someone else has changed.
    void dropVoidedCopies();

    SongDocument& m_doc;
    int m_owner;  // the document's owner id of the passes and the copies
    int m_track = -1;
    LogicalSource m_source;
    TrackSnapshot m_original;
    TrackSnapshot m_undo;
    // What the passes' restores of the song's start changed beside the
    // track: since the last copy, and since the window opened.
    StartOrderUndo m_undoAlso, m_originalAlso;
};

}  // namespace vlx
