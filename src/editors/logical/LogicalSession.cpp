#include "editors/logical/LogicalSession.h"

#include "core/FirstValues.h"

namespace vlx {

void LogicalSession::Open(int track, const LogicalSource& source)
{
    m_track = track;
    m_source = source;
    m_undo = TrackSnapshot();
    m_original = TrackSnapshot();
    m_undoAlso = StartOrderUndo();
    m_originalAlso = StartOrderUndo();
    if (track >= 0 && track < int(m_doc.song().MidiTrack.size())) {
        SongLock lock(m_doc.song());
        m_original = TrackSnapshot::Take(m_doc.song(), track);
        m_original.stamp(m_doc, m_owner);
    }
}

void LogicalSession::dropVoidedCopies()
{
    DropIfVoided(m_doc, m_undo, m_undoAlso);
    DropIfVoided(m_doc, m_original, m_originalAlso);
}

LogicalSession::Outcome LogicalSession::Execute(const LogicalEntries& entries, const QLocale& locale, bool german)
{
    Outcome out;
    LogicalRule rule;
    if (!ReadRuleEntries(entries, locale, german, rule, out.message)) return out;
    Song& song = m_doc.song();
    if (m_track < 0 || m_track >= int(song.MidiTrack.size())) return out;
    dropVoidedCopies();
    EditOwnerScope own(m_doc, m_owner);
    StartOrderUndo also;
    {
        SongEdit edit(m_doc, SongEdit::StopPlayer, {m_track});
        // A note the pass moves before its channel's set-up, or before the
        // reset, gets them ahead of it again when the pass ends.
        edit.keepStartOrder(&also, false, &m_originalAlso);
        if (rule.function != LogicalFunction::Select) {
            m_undo = TrackSnapshot::Take(song, m_track);
            m_undo.stamp(m_doc, m_owner);
        }
        out.result = RunLogicalPass(
            song, m_track, rule, m_source,
            [this](const std::vector<PtrMidiEvent>& doomed) { DeleteEvents(m_doc, m_track, doomed); },
            [this](int channel, int played) { return KeyToPlay(m_doc, channel, played); });
        out.ran = true;
        if (!out.result.anyChange) edit.noChange();
        // A changed list: the channels are brought up to the position again.
        else if (out.result.counter != 0) edit.replay();
    }
    if (rule.function != LogicalFunction::Select) m_undoAlso = std::move(also);
    if (out.result.counter != 0)
        out.status = LogicalPassStatus(out.result.counter, german);
    else if (rule.function != LogicalFunction::Select)
        out.message = german ? QStringLiteral("Es wurden keine Midibefehle verändert.")
                             : QStringLiteral("No midi events have been changed.");
    return out;
}

bool LogicalSession::Undo()
{
    dropVoidedCopies();
    if (m_undo.empty()) return false;
    EditOwnerScope own(m_doc, m_owner);
    // What the pass's restore of the song's start moved elsewhere goes back with the track.
    m_undoAlso.SwapInto(m_doc, [&] { m_undo.SwapInto(m_doc); });
    m_undo = TrackSnapshot();
    m_undoAlso = StartOrderUndo();
    {
        SongEdit edit(m_doc, SongEdit::Values, {m_track});
        RecollectFirstValues(m_doc.song());
    }
    return true;
}

bool LogicalSession::DiscardAll()
{
    dropVoidedCopies();
    if (!CanDiscard()) return false;
    EditOwnerScope own(m_doc, m_owner);
    SongEdit edit(m_doc, SongEdit::ListSurgery, {m_track});
    edit.replay();
    m_originalAlso.SwapInto(m_doc, [&] { m_original.SwapInto(m_doc); });
    m_original = TrackSnapshot();
    m_originalAlso = StartOrderUndo();
    // The undo copy's record of other tracks belongs to a pass now gone.
    m_undoAlso = StartOrderUndo();
    return true;
}

}  // namespace vlx
