/*
 * Edits one track of the open song: it keeps the selection flags on the track's events, runs
 * commands and gesture results on selected or dragged notes, and swaps whole-track copies for
 * undo, redo and discard. Commands first resolve the selection to note-on pointers, then pass a
 * change function down to runChange, which drops outdated copies, snapshots the track, runs the
 * change inside a SongEdit and keeps the snapshot only if something changed. The selection methods
 * write the Selected flags and then recount, so Stats and the first and last pointers follow from
 * the flags. Open must come first, since it sets the edited track and the baseline for the changed
 * flags. The list is walked under a SongLock in the selection methods, and inside a SongEdit in
 * the changes.
 */
#include "editors/keyedit/KeyEditSession.h"

#include "core/FirstValues.h"
#include "core/NotePairing.h"
#include "core/SongLock.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "editors/drums/DrumSplit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vlx {

// The minima start at 127 and the maxima at 0, so the first note sets both ends. Velocities 90 and
// 120 give minimum 90, maximum 120 and, by integer division of the sum 210, a mean of 105.
void VelocityStats::add(const TypMidiEvent& on)
{
    const int v = on.Value[1], o = on.ValueOrg[1];
    CurrMin = std::min(CurrMin, v);
    CurrMax = std::max(CurrMax, v);
    CurrSum += v;
    ++CurrCnt;
    OrgMin = std::min(OrgMin, o);
    OrgMax = std::max(OrgMax, o);
    OrgSum += o;
    ++OrgCnt;
}

// The thumbs follow the current velocities, the markers the loaded ones at two pixels per step.
// Loaded velocities 60 and 100 with offsets 22 and 12 put the markers at x 132, 172 (mean 80) and
// 222.
VelocityDisplay VelocityDisplayFor(const VelocityStats& s, bool laneShowsVelocity, int a, int b)
{
    VelocityDisplay d;
    if (s.CurrCnt == 0 || laneShowsVelocity) return d;
    d.kind = VelocityDisplay::Range;
    // The lower thumb never goes below 1, and the upper is taken against the raised lower one, so
    // Min <= Max holds even for a stored velocity of 0.
    d.Min = std::max(s.CurrMin, 1);
    d.Max = std::max(s.CurrMax, d.Min);
    d.MarkerMax = 2 * s.OrgMax + a;
    d.MarkerMin = 2 * s.OrgMin + b;
    d.MarkerMean = 2 * s.OrgMV() + b;
    // With the default offsets the outer markers are already 10 apart for equal velocities, so the
    // mean appears from a loaded spread of 6 on (2 * 6 + 10 = 22).
    d.MeanShown = d.MarkerMax - d.MarkerMin > 20;
    return d;
}

KeyEditSession::KeyEditSession(SongDocument& doc) : m_doc(doc), m_owner(doc.newEditOwner())
{
    // The visitor gets the members themselves, so the document can clear them when their events
    // are deleted. An event pointer added to this class and kept between calls has to be listed
    // here too, or it would dangle.
    m_refs = ReferenceRegistration(doc, [this](const EventPointerVisitor& fn) {
        fn(FirstSelectedNoteOn);
        fn(LastSelectedNoteOff);
        fn(VelocityTB_NoteOnEvent);
    });
}

KeyEditSession::~KeyEditSession() = default;

// A mark count that differs from the one last seen means somebody else marked the song between two
// edits of this session, so the flags must stay set on a discard. A flag found cleared after this
// session had marked the song means it was saved or backed up with edits in it, which has the same
// result. Both tests must run before the new edit marks the song again.
KeyEditSession::OwnEdit::OwnEdit(KeyEditSession& s) : m_s(s), m_scope(s.m_doc, s.m_owner)
{
    SongDocument& doc = s.m_doc;
    if (doc.ChangeMarks != s.m_marksSeen) s.m_keepChanged = s.m_keepAutoChanged = true;
    if (s.m_ownMarks) {
        if (!doc.SongChanged) s.m_keepChanged = true;
        if (!doc.AutoBackupChanged) s.m_keepAutoChanged = true;
    }
}

// Marks counted while the scope was open are this session's own. Storing the count here keeps the
// next OwnEdit from taking them for foreign ones.
KeyEditSession::OwnEdit::~OwnEdit()
{
    SongDocument& doc = m_s.m_doc;
    if (doc.ChangeMarks != m_s.m_marksSeen) m_s.m_ownMarks = true;
    m_s.m_marksSeen = doc.ChangeMarks;
}

// Null when nothing is open or the index no longer fits the song's track list, so callers test the
// result before every use.
TMyTrack* KeyEditSession::trk()
{
    const int i = m_edited.trackIndex;
    return i >= 0 && i < int(song().MidiTrack.size()) ? &song().MidiTrack[size_t(i)] : nullptr;
}

const TMyTrack* KeyEditSession::trk() const
{
    const int i = m_edited.trackIndex;
    return i >= 0 && i < int(song().MidiTrack.size()) ? &song().MidiTrack[size_t(i)] : nullptr;
}

bool KeyEditSession::inScope(const TypMidiEvent& e) const
{
    // A format 0 track holds every channel: only the edited one counts.
    return song().MidiFileFormat != 0 || e.channel() == m_edited.channel;
}

void KeyEditSession::Open(int track)
{
    // Every copy of the previous track goes, the redo copy too: a redo must
    // only ever restore the track it was taken from.
    m_undo = TrackSnapshot();
    m_redo = TrackSnapshot();
    m_undoAlso = StartOrderUndo();
    m_redoAlso = StartOrderUndo();
    m_originalAlso = StartOrderUndo();
    m_original = TrackSnapshot();
    RestoreDone = false;
    // The flags and the mark count are read together as the baseline: RestoreOriginal puts these
    // flags back, and only marks made after this point can count as foreign.
    m_changedAtOpen = m_doc.SongChanged;
    m_autoChangedAtOpen = m_doc.AutoBackupChanged;
    m_keepChanged = m_keepAutoChanged = m_ownMarks = false;
    m_marksSeen = m_doc.ChangeMarks;
    ExtendedSelection = false;
    ExtendedSelNoteIdx = -1;
    SongLock lock(song());
    // These point into the track being left, so they go before the new one is set up.
    FirstSelectedNoteOn = LastSelectedNoteOff = VelocityTB_NoteOnEvent = nullptr;
    Stats = {};
    m_track = track;
    m_edited = EditedTrackOf(song(), track);
    if (trk()) m_original = TrackSnapshot::Take(song(), m_edited.trackIndex);
    // The stamp ties the copy to the present song state and to this session's owner id, by which a
    // later check can tell the session's own edits from foreign ones.
    m_original.stamp(m_doc, m_owner);
}

// Each track copy goes together with its record of what was moved in other tracks; one without the
// other would restore half an edit.
void KeyEditSession::dropVoidedCopies()
{
    DropIfVoided(m_doc, m_undo, m_undoAlso);
    DropIfVoided(m_doc, m_redo, m_redoAlso);
    DropIfVoided(m_doc, m_original, m_originalAlso);
}

// One level that toggles: the first call swaps the undo copy in and leaves the replaced state as
// redo copy, the next call swaps that back. The undo copy is tried first, so the redo copy is used
// only when there is no undo copy for this track.
bool KeyEditSession::Undo()
{
    dropVoidedCopies();
    OwnEdit own(*this);
    const int idx = m_edited.trackIndex;
    // What an edit's restore of the song's start moved elsewhere goes back
    // and forth with the track.
    if (!m_undo.empty() && m_undo.track() == idx) {
        m_undoAlso.SwapInto(m_doc, [&] { m_undo.SwapInto(m_doc); });
        m_redo = std::move(m_undo);
        m_redoAlso = std::move(m_undoAlso);
        // Both are reset explicitly after the move, so that the empty() test of the next call does
        // not depend on what the move left behind.
        m_undo = TrackSnapshot();
        m_undoAlso = StartOrderUndo();
    } else if (!m_redo.empty() && m_redo.track() == idx) {
        m_redoAlso.SwapInto(m_doc, [&] { m_redo.SwapInto(m_doc); });
        m_undo = std::move(m_redo);
        m_undoAlso = std::move(m_redoAlso);
        m_redo = TrackSnapshot();
        m_redoAlso = StartOrderUndo();
    } else {
        return false;
    }
    {
        SongEdit edit(m_doc, SongEdit::Values, {idx});
        RecollectFirstValues(song());
    }
    // The swapped-in track is not searched for the slider's note, so the pointer is let go; the
    // other two are found again from the Selected flags by the recount.
    VelocityTB_NoteOnEvent = nullptr;
    RecountSelection();
    return true;
}

// Works once per opening, because the opening copy is used up. It also needs an undo copy, so
// right after an Undo, which turns that copy into the redo copy, it returns false.
bool KeyEditSession::RestoreOriginal()
{
    RestoreDone = false;
    dropVoidedCopies();
    if (!CanDiscard() || m_original.track() != m_edited.trackIndex) return false;
    // Must be constructed before the flags are put back below: its constructor is what finds out
    // whether they have to stay set.
    OwnEdit own(*this);
    {
        // The channels are brought up to the position from the track put back.
        SongEdit edit(m_doc, SongEdit::ListSurgery, {m_edited.trackIndex});
        edit.replay();
        // What the edits' restores of the song's start moved elsewhere goes
        // back with the track.
        m_originalAlso.SwapInto(m_doc, [&] { m_original.SwapInto(m_doc); });
    }
    m_original = TrackSnapshot();
    m_originalAlso = StartOrderUndo();
    // The undo and redo copies' records of other tracks belong to edits now gone.
    m_undoAlso = StartOrderUndo();
    m_redoAlso = StartOrderUndo();
    RestoreDone = true;
    // This comes after the inner block because the SongEdit marks the song as changed when it
    // closes; set any earlier, the old flag would be overwritten.
    if (!m_keepChanged) m_doc.SongChanged = m_changedAtOpen;
    if (!m_keepAutoChanged) m_doc.AutoBackupChanged = m_autoChangedAtOpen;
    RecountSelection();
    return true;
}

// Takes the copy without opening a SongEdit, so the song is not marked as changed by it.
void KeyEditSession::keepUndoCopy()
{
    if (!trk() || !song().MidiFileLoaded) return;
    SongLock lock(song());
    m_undo = TrackSnapshot::Take(song(), m_edited.trackIndex);
    m_undo.stamp(m_doc, m_owner);
    m_undoAlso = StartOrderUndo();
}

namespace {

// The ticks of a note: its note-on's and its note-off's.
void addNoteTicks(TickSpan& span, PtrMidiEvent on)
{
    span.add(on->Position);
    if (on->NoteOffEvent) span.add(on->NoteOffEvent->Position);
}

}  // namespace

int KeyEditSession::changeTrack(SongEdit::Kind kind, const std::function<int(Song&, TMyTrack&)>& change)
{
    return runChange(kind, [&](Song& s, TMyTrack& t, TickSpan&) { return change(s, t); }, false);
}

int KeyEditSession::changeTicks(SongEdit::Kind kind,
                                const std::function<int(Song&, TMyTrack&, TickSpan& touched)>& change)
{
    return runChange(kind, change, true);
}

// The shared path of all changes that keep an undo copy. The order matters: outdated copies are
// dropped before this edit touches the song, and OwnEdit is opened before the SongEdit so that it
// closes after it and sees its marks.
int KeyEditSession::runChange(SongEdit::Kind kind,
                              const std::function<int(Song&, TMyTrack&, TickSpan& touched)>& change, bool tellsTicks)
{
    TMyTrack* t = trk();
    if (!t || !song().MidiFileLoaded) return 0;
    dropVoidedCopies();
    OwnEdit own(*this);
    StartOrderUndo also;
    int n = 0;
    {
        SongEdit edit(m_doc, kind, {m_edited.trackIndex});
        // A note moved, drawn or pasted before its channel's set-up, or
        // before the reset, gets them ahead of it again when the edit ends.
        edit.keepStartOrder(&also, false, &m_originalAlso);
        // Taken before the change runs, yet moved to m_undo only on success, so a command that
        // changes nothing leaves the previous undo copy in place.
        TrackSnapshot before = TrackSnapshot::Take(song(), m_edited.trackIndex);
        before.stamp(m_doc, m_owner);
        TickSpan touched;
        n = change(song(), *t, touched);
        if (tellsTicks) edit.touchTicks(m_edited.trackIndex, touched);
        if (n > 0) m_undo = std::move(before);
        else edit.noChange();
    }
    // Assigned only after the block, because the start order is restored, and its record filled,
    // when the SongEdit ends. On no change the old record stays with the old undo copy.
    if (n > 0) m_undoAlso = std::move(also);
    return n;
}

int KeyEditSession::changeNotes(SongEdit::Kind kind, const std::vector<PtrMidiEvent>& notes,
                                const std::function<int(Song&, TMyTrack&)>& change)
{
    // A note from 480 to 959 moved by 240 touches 480 and 959 before and 720 and 1199 after;
    // without the first pair the place it left would not be reported. The second loop follows the
    // same pointers, so the change must not free any of the notes.
    return changeTicks(kind, [&](Song& s, TMyTrack& t, TickSpan& touched) {
        for (PtrMidiEvent on : notes) addNoteTicks(touched, on);
        const int n = change(s, t);
        for (PtrMidiEvent on : notes) addNoteTicks(touched, on);
        return n;
    });
}

// ---- Selection -------------------------------------------------------------------

std::vector<PtrMidiEvent> KeyEditSession::SelectedNotes(const std::vector<TNoteMapRec>& map) const
{
    // The result is in track order whatever the order of the map, so its front is the note that
    // starts first. In the extended mode the map is ignored and the events' own flags decide.
    std::vector<PtrMidiEvent> out;
    const TMyTrack* t = trk();
    if (!t) return out;
    SongLock lock(song());
    std::unordered_set<PtrMidiEvent> inView;
    if (!ExtendedSelection)
        for (const TNoteMapRec& r : map)
            if (r.Selected && r.NoteOnEvent) inView.insert(r.NoteOnEvent);
    // Only events found in the track are used: a map entry is never followed
    // on its own.
    for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
        if (!IsNoteOnEvent(*e) || !inScope(*e)) continue;
        if (ExtendedSelection ? e->Selected : inView.count(e) > 0) out.push_back(e);
    }
    return out;
}

// Counts selected events of every kind and channel, note-offs included, so one selected note
// usually counts as two here but as one in RecountSelection.
int KeyEditSession::CountSelectedEvents() const
{
    const TMyTrack* t = trk();
    int n = 0;
    if (!t) return 0;
    SongLock lock(song());
    for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) n += e->Selected ? 1 : 0;
    return n;
}

int KeyEditSession::CountSelectedNotes(const std::vector<TNoteMapRec>& map)
{
    return int(std::count_if(map.begin(), map.end(), [](const TNoteMapRec& r) { return r.Selected; }));
}

// Clears without regard to channel, so in format 0 flags on the other channels go too.
// ExtendedSelection and Stats are left for the caller to bring up to date.
void KeyEditSession::ClearTrackSelection()
{
    TMyTrack* t = trk();
    if (!t) return;
    SongLock lock(song());
    for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) e->Selected = false;
    FirstSelectedNoteOn = LastSelectedNoteOff = nullptr;
}

void KeyEditSession::SelectNote(PtrMidiEvent on, bool keepOthers)
{
    if (!keepOthers) ClearTrackSelection();
    TMyTrack* t = trk();
    if (!t || !on) return;
    SongLock lock(song());
    ExtendedSelection = false;
    // The pointer is written through only once it has been found in the list, so a note no longer
    // in the track is ignored.
    for (PtrMidiEvent e = t->TrkFirstEvent; e; e = e->NextEvent) {
        if (e != on) continue;
        on->Selected = true;
        if (on->NoteOffEvent) on->NoteOffEvent->Selected = true;
        // Both pointers name the clicked note even when others stay selected; a recount would set
        // them by track order instead.
        FirstSelectedNoteOn = on;
        LastSelectedNoteOff = on->NoteOffEvent;
        return;
    }
}

// FirstSelectedNoteOn stays at the first hit while LastSelectedNoteOff is overwritten up to the
// end. With overlapping notes the two can therefore belong to different notes.
int KeyEditSession::RecountSelection()
{
    Stats = {};
    FirstSelectedNoteOn = LastSelectedNoteOff = nullptr;
    const TMyTrack* t = trk();
    if (!t) return 0;
    SongLock lock(song());
    for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
        if (!e->Selected || !inScope(*e)) continue;
        if (IsNoteOffEvent(*e)) LastSelectedNoteOff = e;
        if (!IsNoteOnEvent(*e)) continue;
        if (!FirstSelectedNoteOn) FirstSelectedNoteOn = e;
        Stats.add(*e);
    }
    return Stats.CurrCnt;
}

int KeyEditSession::SelectRectangle(int32_t pos1, int note1, int32_t pos2, int note2)
{
    int32_t from = pos1, to = pos2;
    if (pos2 < pos1) {
        from = pos2;
        // A drag to the left leaves out the tick it began on: from 960 back to 480 selects starts
        // in 480..959, while 480 to 960 includes both ends.
        to = pos1 - 1;
    }
    const int lo = std::min(note1, note2), hi = std::max(note1, note2);
    ClearTrackSelection();
    TMyTrack* t = trk();
    if (!t) return 0;
    {
        SongLock lock(song());
        for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
            // Only the start of a note counts, so one that begins before the rectangle and sounds
            // into it is not taken.
            if (e->Position < from || e->Position > to || !IsNoteOnEvent(*e) || !inScope(*e)) continue;
            if (e->Value[0] < lo || e->Value[0] > hi) continue;
            e->Selected = true;
            if (e->NoteOffEvent) e->NoteOffEvent->Selected = true;
        }
    }
    return RecountSelection();
}

// Every rule but All needs a reference key, read from exactly one selected note in view; otherwise
// it returns 0 and leaves the selection alone. With key 60 as reference, Higher takes 60..127 and
// Lower 0..60, both including the reference.
int KeyEditSession::SelectByRule(Rule rule, const std::vector<TNoteMapRec>& map)
{
    int ref = -1;
    if (rule != Rule::All) {
        if (ExtendedSelection || CountSelectedNotes(map) != 1) return 0;
        for (const TNoteMapRec& r : map)
            if (r.Selected && r.NoteOnEvent) ref = r.NoteOnEvent->Value[0];
        if (ref < 0) return 0;
    }
    const int n = selectPitches([&](int k) {
        return rule == Rule::All || (rule == Rule::Same && k == ref) || (rule == Rule::Higher && k >= ref) ||
               (rule == Rule::Lower && k <= ref);
    });
    if (n > 0) ExtendedSelNoteIdx = ref;
    return n;
}

int KeyEditSession::SelectKeyNotes(int note)
{
    const int n = selectPitches([note](int k) { return k == note; });
    if (n > 0) ExtendedSelNoteIdx = note;
    return n;
}

int KeyEditSession::selectPitches(const std::function<bool(int key)>& pass)
{
    ClearTrackSelection();
    TMyTrack* t = trk();
    if (!t) return 0;
    {
        SongLock lock(song());
        // Note-offs are tested by their own key rather than through their pairing, so unpaired
        // ones are flagged as well. The count returned still covers note-ons only.
        for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
            if ((IsNoteOnEvent(*e) || IsNoteOffEvent(*e)) && inScope(*e)) e->Selected = pass(e->Value[0]);
    }
    const int n = RecountSelection();
    ExtendedSelection = n > 0;
    return n;
}

// Flips only the notes in scope; controllers and other channels of a format 0 track keep their
// flags. Inverting a full selection gives 0 and ends the extended mode.
int KeyEditSession::SelectInvert(const std::vector<TNoteMapRec>& map)
{
    if (!ExtendedSelection && CountSelectedNotes(map) == 0) return 0;
    TMyTrack* t = trk();
    if (!t) return 0;
    {
        SongLock lock(song());
        for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
            if ((IsNoteOnEvent(*e) || IsNoteOffEvent(*e)) && inScope(*e)) e->Selected = !e->Selected;
    }
    const int n = RecountSelection();
    ExtendedSelection = n > 0;
    if (n > 0) ExtendedSelNoteIdx = -1;
    return n;
}

// Finds the top or bottom voice by sampling the track at regular points and scoring the notes that
// sound there; a note is selected when its score ends above 0. At 480 ticks per quarter the points
// lie 60 ticks apart, or 40 for raster indexes above 6. A note that begins and ends between two
// points gets no score and is not selected.
int KeyEditSession::SelectVoice(bool top, int rasterIndex)
{
    ClearTrackSelection();
    TMyTrack* t = trk();
    if (!t) return 0;
    const Song& s = song();
    const int tb = TimeBaseOf(s);
    const int32_t step = std::max(rasterIndex > 6 ? tb / 12 : tb / 8, 1);
    const int c = m_edited.channel;
    const bool format0 = s.MidiFileFormat == 0;
    {
        SongLock lock(song());
        std::unordered_map<PtrMidiEvent, int> score;
        std::array<std::vector<PtrMidiEvent>, 128> open;
        PtrMidiEvent e = t->TrkFirstEvent;
        // Starts one step in and runs until a point at or past the song's end has been covered.
        // The 64-bit counter cannot overflow near the largest tick, and the step of at least 1
        // makes the loop end.
        for (int64_t at = step; at - step < s.MaxSongPosition; at += step) {
            // The notes of channel c sounding at `at`, carried forward from the last point.
            for (; e && e->NextEvent && e->Position < at; e = e->NextEvent) {
                if (e->channel() != c) continue;
                std::vector<PtrMidiEvent>& q = open[e->Value[0] & 0x7F];
                // Notes overlapping on one key are kept in order and a note-off ends the oldest,
                // at most 32 being held. Since only events before the point are read, a note
                // ending exactly there still sounds and one starting there does not.
                if (IsNoteOnEvent(*e) && q.size() < 32) q.push_back(e);
                else if (IsNoteOffEvent(*e) && !q.empty()) q.erase(q.begin());
            }
            int lo = -1, hi = -1, sounding = 0;
            for (int k = 0; k < 128; ++k) {
                if (open[size_t(k)].empty()) continue;
                if (lo < 0) lo = k;
                hi = k;
                ++sounding;
            }
            if (sounding == 1) {
                // A note sounding alone loses points, so a purely single-voiced passage selects
                // nothing. For the top voice in format 1, a note that is highest at 4 points and
                // alone at 3 gets 8 - 6 = 2 and is selected; alone at 4 it ends at 0 and is not.
                for (PtrMidiEvent on : open[size_t(lo)]) score[on] -= 2;
            } else if (sounding > 1) {
                const int extreme = top ? hi : lo;
                for (int k = lo; k <= hi; ++k)
                    for (PtrMidiEvent on : open[size_t(k)]) {
                        int& v = score[on];
                        // Setting a score to 0 instead of lowering it discards what the note has
                        // gathered so far, so only the later points decide about it.
                        if (k == extreme) v += 2;
                        else if (top) v = format0 ? 0 : v - 1;
                        else v = format0 ? v - 2 : 0;
                    }
            }
        }
        for (PtrMidiEvent p = t->TrkFirstEvent; p && p->NextEvent; p = p->NextEvent) {
            if (!IsNoteOnEvent(*p) || !inScope(*p)) continue;
            auto it = score.find(p);
            if (it == score.end() || it->second <= 0) continue;
            p->Selected = true;
            if (p->NoteOffEvent) p->NoteOffEvent->Selected = true;
        }
    }
    const int n = RecountSelection();
    ExtendedSelection = n > 0;
    if (n > 0) ExtendedSelNoteIdx = -1;
    return n;
}

// ---- Commands ------------------------------------------------------------------------

int KeyEditSession::MoveSelected(const std::vector<TNoteMapRec>& map, int32_t delta)
{
    // The selection is resolved before the edit starts, and the same list serves the change and
    // the touched ticks. The other commands below follow this pattern.
    const auto notes = SelectedNotes(map);
    return changeNotes(SongEdit::ListSurgery, notes,
                       [&](Song& s, TMyTrack& t) { return MoveNotes(s, t, notes, delta); });
}

int KeyEditSession::LengthenSelected(const std::vector<TNoteMapRec>& map, int32_t step)
{
    const auto notes = SelectedNotes(map);
    return changeNotes(SongEdit::ListSurgery, notes,
                       [&](Song& s, TMyTrack& t) { return LengthenNotes(s, t, notes, step); });
}

int KeyEditSession::ShortenSelected(const std::vector<TNoteMapRec>& map, int32_t step)
{
    const auto notes = SelectedNotes(map);
    return changeNotes(SongEdit::ListSurgery, notes,
                       [&](Song& s, TMyTrack& t) { return ShortenNotes(s, t, notes, step); });
}

// All or nothing: if one key would leave the range, the result is 0 and no undo copy is kept. The
// document is passed on because the new key depends on the song transposition.
int KeyEditSession::TransposeSelected(const std::vector<TNoteMapRec>& map, int delta)
{
    const auto notes = SelectedNotes(map);
    // Sounding notes change key: the player restarts them.
    return changeNotes(SongEdit::StopAndRestart, notes,
                       [&](Song&, TMyTrack& t) { return TransposeNotes(m_doc, t, notes, delta); });
}

int KeyEditSession::FixedLengthSelected(const std::vector<TNoteMapRec>& map, int32_t step)
{
    const auto notes = SelectedNotes(map);
    return changeNotes(SongEdit::ListSurgery, notes,
                       [&](Song& s, TMyTrack& t) { return FixedLength(s, t, notes, step); });
}

int KeyEditSession::QuantizeLengthSelected(const std::vector<TNoteMapRec>& map, int32_t step)
{
    const auto notes = SelectedNotes(map);
    return changeNotes(SongEdit::ListSurgery, notes,
                       [&](Song& s, TMyTrack& t) { return QuantizeLength(s, t, notes, step); });
}

int KeyEditSession::QuantizePositionSelected(const std::vector<TNoteMapRec>& map, int32_t step)
{
    const auto notes = SelectedNotes(map);
    return changeNotes(SongEdit::ListSurgery, notes,
                       [&](Song& s, TMyTrack& t) { return QuantizePosition(s, t, notes, step); });
}

// The length of the neighbouring measure, not of the current one: from a 3/4 bar followed by a 4/4
// bar at 480 ticks per quarter, the step to the right is 1920. At the first or last measure its
// own length is used. The result carries no sign and is 0 without a selection.
int32_t KeyEditSession::MeasureStep(const std::vector<TNoteMapRec>& map, bool towardsStart) const
{
    const auto notes = SelectedNotes(map);
    if (notes.empty()) return 0;
    const Song& s = song();
    SongLock lock(s);
    int32_t tick = 0;
    if (towardsStart) {
        tick = notes.front()->Position;
    } else {
        // The latest end is searched for, since a long early note can end after the notes that
        // follow it.
        for (PtrMidiEvent on : notes)
            tick = std::max(tick, on->NoteOffEvent ? on->NoteOffEvent->Position : on->Position);
    }
    int32_t m = 0, beat = 0;
    if (!GetMeasureBeatFromSongPos(s, tick, m, beat)) return 0;
    int32_t other = towardsStart ? (m > 1 ? m - 1 : m) : (m < s.MaxSongPositionMeasure ? m + 1 : m);
    const int32_t at = MTCToSongPositionEx(s, other, 1, 0);
    return at >= 0 ? TicksInMeasureAtPos(s, at) : 0;
}

// ---- Gesture results ---------------------------------------------------------------------

bool KeyEditSession::NoteMoved(PtrMidiEvent on, int key, int32_t startPos)
{
    // The key may change under a sounding note: the player restarts it.
    return changeTicks(SongEdit::StopAndRestart, [&](Song& s, TMyTrack& t, TickSpan& touched) {
               // The note is looked up first, so a gesture whose note has meanwhile left the track
               // changes nothing.
               for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                   if (e == on) {
                       addNoteTicks(touched, on);
                       const bool moved = MoveOneNote(s, t, on, KeyToPlay(m_doc, on->Command & 0x0F, key), startPos, &touched);
                       // Read again after the move because re-pairing can have given the note
                       // another note-off.
                       addNoteTicks(touched, on);
                       return moved ? 1 : 0;
                   }
               return 0;
           }) > 0;
}

bool KeyEditSession::NoteEndChanged(PtrMidiEvent on, int32_t endPos, int noteLengthIndex)
{
    // Index 0 means a free stretch, passed on as grid 0.
    const int32_t grid = noteLengthIndex > 0 ? NoteStepTicks(noteLengthIndex, TimeBaseOf(song()), 1) : 0;
    // Tells a note that is not in the track from one whose end did not move; only the latter gets
    // an undo copy below.
    bool found = false;
    const bool changed = changeTicks(SongEdit::ListSurgery, [&](Song& s, TMyTrack& t, TickSpan& touched) {
                             for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                                 if (e == on) {
                                     found = true;
                                     addNoteTicks(touched, on);
                                     const bool stretched = StretchNoteEnd(s, t, on, endPos, grid);
                                     addNoteTicks(touched, on);
                                     return stretched ? 1 : 0;
                                 }
                             return 0;
                         }) > 0;
    // A stretch that leaves the end where it was still counts as an edit for
    // Undo: the copy holds the track as the stretch found it.
    if (found && !changed) keepUndoCopy();
    return changed;
}

PtrMidiEvent KeyEditSession::NoteInserted(int32_t pos, int key, bool shift, int noteLengthIndex)
{
    const int tb = TimeBaseOf(song());
    // Index 0 stands for an eighth: 240 ticks at 480 per quarter, which InsertNewNote shortens to
    // 239.
    const int32_t length = NoteStepTicks(noteLengthIndex, tb, tb / 2);
    PtrMidiEvent made = nullptr;
    changeTicks(SongEdit::ListSurgery, [&](Song& s, TMyTrack& t, TickSpan& touched) {
        // Checked before KeyToPlay is asked, so a drop outside the keyboard adds nothing and the
        // method returns null.
        if (key < 0 || key > 127) return 0;
        made = InsertNewNote(s, t, m_edited.channel, pos, KeyToPlay(m_doc, m_edited.channel, key), shift, length, &touched);
        if (made) addNoteTicks(touched, made);
        return made ? 1 : 0;
    });
    return made;
}

bool KeyEditSession::NoteDeleted(PtrMidiEvent on)
{
    return changeTicks(SongEdit::ListSurgery, [&](Song&, TMyTrack& t, TickSpan& touched) {
               for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
                   if (e != on || !IsNoteOnEvent(*e)) continue;
                   std::vector<PtrMidiEvent> doomed{on};
                   if (on->NoteOffEvent) doomed.push_back(on->NoteOffEvent);
                   // The ticks are collected while the events still exist. After the deletion the
                   // loop must not go on, as its own event is gone; hence the immediate return.
                   addNoteTicks(touched, on);
                   DeleteEvents(m_doc, m_edited.trackIndex, doomed);
                   return 1;
               }
               return 0;
           }) > 0;
}

bool KeyEditSession::LaneEventDeleted(PtrMidiEvent ev, LaneKind lane)
{
    return changeTicks(SongEdit::ListSurgery, [&](Song&, TMyTrack& t, TickSpan& touched) {
               for (PtrMidiEvent e = t.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
                   // Lane 0 shows the velocities of note-ons, and deleting one of those here would
                   // leave its note-off behind.
                   if (e != ev || lane.index == 0 || !IsLaneEvent(*e, lane)) continue;
                   touched.add(ev->Position);
                   DeleteEvents(m_doc, m_edited.trackIndex, {ev});
                   return 1;
               }
               return 0;
           }) > 0;
}

// ---- Drum statistics -------------------------------------------------------------------------

void KeyEditSession::UpdateDrumChannelStats()
{
    Song& s = song();
    if (!s.MidiFileLoaded) return;
    // The track as the song has it now (it may have been replaced since the opening).
    const EditedTrack e = EditedTrackOf(s, m_track);
    if (e.strip < 0) return;
    {
        SongLock lock(s);
        RecountDrumNotes(s, e.strip, true);
    }
    // Sent after the lock is released, so that a directly connected slot does not run while it is
    // held.
    emit m_doc.notifier().channelStateChanged(e.strip);
}

// ---- Velocity range --------------------------------------------------------------------------

int KeyEditSession::RescaleVelocities(int lo, int hi)
{
    TMyTrack* t = trk();
    if (!t) return 0;
    lo = std::clamp(lo, 1, 127);
    // An upper limit below the lower one is raised to it: 100 and 80 become 100..100.
    hi = std::clamp(hi, lo, 127);
    Stats.CurrMin = lo;
    Stats.CurrMax = hi;
    const int delta = hi - lo;
    const int orgDelta = Stats.OrgDelta();
    int n = 0;
    OwnEdit own(*this);
    SongEdit edit(m_doc, SongEdit::Values, {m_edited.trackIndex});
    // Velocities in place (never 0, which would make a note-on a note-off):
    // no event moves.
    edit.touchTicks(m_edited.trackIndex, TickSpan{});
    for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
        if (!e->Selected || !IsNoteOnEvent(*e) || !inScope(*e)) continue;
        int v;
        // Scaled from the loaded velocities, so repeated drags do not add up rounding and a range
        // once squeezed to a single value can be spread again. With loaded velocities 40..100 and
        // a target of 60..90, a loaded 70 gives 30 * 30 / 60 = 15, thus 75.
        if (orgDelta > 0) v = (e->ValueOrg[1] - Stats.OrgMin) * delta / orgDelta;
        else v = delta > 0 ? int(m_rng() % uint32_t(delta)) : 0;
        e->Value[1] = uint8_t(std::clamp(lo + v, 1, 127));
        ++n;
    }
    if (n == 0) edit.noChange();
    return n;
}

bool KeyEditSession::SetNoteVelocity(int velocity)
{
    // Null once the note has been deleted or the track swapped by Undo, in which case the slider
    // has no effect.
    PtrMidiEvent on = VelocityTB_NoteOnEvent;
    if (!on || !IsNoteOnEvent(*on)) return false;
    OwnEdit own(*this);
    SongEdit edit(m_doc, SongEdit::Values, {m_edited.trackIndex});
    edit.touchTicks(m_edited.trackIndex, TickSpan{});
    on->Value[1] = uint8_t(std::clamp(velocity, 1, 127));
    return true;
}

// The tick where the measure holding `tick` starts: in 4/4 at 480 ticks per quarter, 2500 gives
// 1920. Negative ticks count as 0, and -1 means the position could not be placed in a measure.
int32_t KeyEditSession::barStartOf(int32_t tick) const
{
    int32_t m = 0, beat = 0;
    if (!GetMeasureBeatFromSongPos(song(), std::max(tick, 0), m, beat)) return -1;
    return MTCToSongPositionEx(song(), m, 1, 0);
}

}  // namespace vlx
