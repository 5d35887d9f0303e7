#pragma once
// The key editor's editing of one track, without a window: the selection
// (notes marked in view or over the whole track), the commands on it, the
// gesture results, the controller lane, the clipboard, the velocity range and
// undo and redo as track snapshots. Every change runs as a SongEdit of the
// document and takes the undo copy first; events leave the track only
// through DeleteEvents. The event pointers it keeps (first selected note,
// last selected note-off, the single-note slider's note) are registered with
// the document, so a deletion elsewhere clears them.
#include "core/SongDocument.h"
#include "editors/keyedit/KeyEditNotes.h"
#include "editors/keyedit/KeyEditorView.h"

#include <functional>
#include <random>
#include <vector>

namespace vlx {

// Velocities of the selected note-ons: current (Value[1]) and as loaded (ValueOrg[1]).
struct VelocityStats {
    int CurrMin = 127, CurrMax = 0, CurrSum = 0, CurrCnt = 0;
    int OrgMin = 127, OrgMax = 0, OrgSum = 0, OrgCnt = 0;
    void add(const TypMidiEvent& on);
    int CurrMV() const { return CurrCnt ? CurrSum / CurrCnt : 0; }
    int OrgMV() const { return OrgCnt ? OrgSum / OrgCnt : 0; }
    int CurrDelta() const { return CurrCnt ? CurrMax - CurrMin : 0; }
    int OrgDelta() const { return OrgCnt ? OrgMax - OrgMin : 0; }
};

// What the velocity area of the top bar shows.
struct VelocityDisplay {
    enum Kind { Hidden, Range, Single } kind = Hidden;
    int Min = 1, Max = 127;          // Range: the slider's thumbs
    int MarkerMin = 0, MarkerMean = 0, MarkerMax = 0;  // x of the three markers
    bool MeanShown = false;
    int Value = 0;                   // Single: the note's velocity
};
// Range editor for a selection, with marker offsets a (maximum) and b
// (minimum and mean); Hidden without notes or while the lane shows velocities.
VelocityDisplay VelocityDisplayFor(const VelocityStats& s, bool laneShowsVelocity, int a = 22, int b = 12);

// Which lane the controller lane shows: 0 velocities, 1..5 a controller, 128 pitch bend.
struct LaneKind {
    int index = 0;
    int controller = -1;  // 1, 6, 7, 10, 11 for the controller lanes
};

class KeyEditSession {
public:
    explicit KeyEditSession(SongDocument& doc);
    ~KeyEditSession();
    KeyEditSession(const KeyEditSession&) = delete;
    KeyEditSession& operator=(const KeyEditSession&) = delete;

    // ---- Track and undo ---------------------------------------------------
    // Opens (or switches to) view track `track` (format 1: its index, format
    // 0: strip + 1): no undo or redo copy, a fresh opening copy.
    void Open(int track);
    const EditedTrack& edited() const { return m_edited; }
    int track() const { return m_track; }
    // The copies are of the song state they were taken from: once anyone
    // else has changed the song (a tool, another editor, an undo of the
    // main window, a take, another song), none of them is put back, as if
    // there were none.
    bool CanUndo() const { return m_undo.holds(m_doc); }
    bool CanRedo() const { return m_redo.holds(m_doc); }
    // The undo command: swaps in the undo copy (the replaced state becomes
    // the redo copy), else the redo copy. False when neither exists.
    bool Undo();
    // Discarding every change needs the opening copy and an undo copy.
    bool CanDiscard() const { return m_original.holds(m_doc) && m_undo.holds(m_doc); }
    // Puts the opening copy back. The song's changed flags go back to what
    // they were at the opening, unless the song was changed elsewhere since
    // or a flag was cleared (a save, a backup) after this track was edited:
    // the song then differs from what was saved, and stays marked.
    bool RestoreOriginal();
    bool RestoreDone = false;

    // ---- Selection -----------------------------------------------------------
    bool ExtendedSelection = false;
    int ExtendedSelNoteIdx = -1;
    PtrMidiEvent FirstSelectedNoteOn = nullptr;
    PtrMidiEvent LastSelectedNoteOff = nullptr;
    PtrMidiEvent VelocityTB_NoteOnEvent = nullptr;
    VelocityStats Stats;

    // The notes a command works on: every selected note-on of the track in
    // the extended mode, else the selected notes of the note map (in view).
    std::vector<PtrMidiEvent> SelectedNotes(const std::vector<TNoteMapRec>& map) const;
    int CountSelectedEvents() const;
    static int CountSelectedNotes(const std::vector<TNoteMapRec>& map);
    // Clears every Selected flag of the track.
    void ClearTrackSelection();
    // Marks one note (and its note-off) selected, as a click on it does.
    void SelectNote(PtrMidiEvent noteOn, bool keepOthers);
    // Recounts the selected note-ons into Stats, FirstSelectedNoteOn and
    // LastSelectedNoteOff; returns their number.
    int RecountSelection();
    // The rectangle of a selection gesture in the note area (corners in any order).
    int SelectRectangle(int32_t pos1, int note1, int32_t pos2, int note2);
    // The selection menu; each returns the number of note-ons selected and
    // sets ExtendedSelection to that being above 0.
    enum class Rule { All, Same, Higher, Lower };
    int SelectByRule(Rule rule, const std::vector<TNoteMapRec>& map);
    int SelectInvert(const std::vector<TNoteMapRec>& map);
    // Ctrl+click on the keyboard: exactly the notes of one pitch in the whole track.
    int SelectKeyNotes(int note);
    int SelectVoice(bool top, int rasterIndex);

    // ---- Commands on the selection (each takes the undo copy) ----------------
    int MoveSelected(const std::vector<TNoteMapRec>& map, int32_t delta);
    int LengthenSelected(const std::vector<TNoteMapRec>& map, int32_t step);
    int ShortenSelected(const std::vector<TNoteMapRec>& map, int32_t step);
    int TransposeSelected(const std::vector<TNoteMapRec>& map, int delta);
    int FixedLengthSelected(const std::vector<TNoteMapRec>& map, int32_t step);
    int QuantizeLengthSelected(const std::vector<TNoteMapRec>& map, int32_t step);
    int QuantizePositionSelected(const std::vector<TNoteMapRec>& map, int32_t step);
    // Step of one measure for Shift+Left / Shift+Right from the selection.
    int32_t MeasureStep(const std::vector<TNoteMapRec>& map, bool towardsStart) const;

    // ---- Gesture results -------------------------------------------------------
    bool NoteMoved(PtrMidiEvent noteOn, int key, int32_t startPos);
    bool NoteEndChanged(PtrMidiEvent noteOn, int32_t endPos, int noteLengthIndex);
    PtrMidiEvent NoteInserted(int32_t pos, int key, bool shift, int noteLengthIndex);
    bool NoteDeleted(PtrMidiEvent noteOn);
    bool LaneEventDeleted(PtrMidiEvent ev, LaneKind lane);

    // ---- Controller lane ---------------------------------------------------------
    bool IsLaneEvent(const TypMidiEvent& e, LaneKind lane) const;
    // Values set along a line from (pos1, val1) to (pos2, val2) (a click when
    // the two lie less than 5 ticks apart: from clickPos up to pos2 to val1).
    int SetLaneValues(LaneKind lane, int32_t pos1, int val1, int32_t pos2, int val2, int32_t clickPos);
    // New controller or pitch-bend events along a line on the raster (with
    // the undo copy), or for a short gesture one at pos2, the release point
    // (without).
    int InsertLaneLine(LaneKind lane, int32_t pos1, int val1, int32_t pos2, int val2, int rasterIndex);
    int DeleteLaneRange(LaneKind lane, int32_t pos1, int32_t pos2);

    // ---- Clipboard --------------------------------------------------------------
    bool ClipboardExtended = false;
    int ClipboardMidiChannel = 0;
    int32_t ClipboardRefTickPos = 0;
    bool HasClipboard() const { return !m_clip.empty(); }
    int Copy(const std::vector<TNoteMapRec>& map);
    int Cut(const std::vector<TNoteMapRec>& map);
    int Remove(const std::vector<TNoteMapRec>& map);
    // Pastes at the bar of `activePosition` (a clipboard taken in view) or at
    // the copied ticks (extended). Notes raised past key 127 by the octave
    // shift, or starting before tick 0 or at the track's end, are left out
    // with their note-offs; a note that would end past the track's end ends there.
    int Paste(int32_t activePosition);

    // ---- Drum statistics ---------------------------------------------------------
    // Counts the drum notes of the edited track's strip afresh (notes drawn
    // or deleted here) and announces the strip's new state, so that a drum
    // editor on it lists what the channel plays now.
    void UpdateDrumChannelStats();

    // ---- Velocity range ----------------------------------------------------------
    // Spreads the selected note-ons over lo..hi by their loaded velocities
    // (Stats must hold the selection); all-equal loaded velocities get random ones.
    int RescaleVelocities(int lo, int hi);
    // The single-note slider: sets VelocityTB_NoteOnEvent's velocity.
    bool SetNoteVelocity(int velocity);

private:
    // Scope of an edit by this session: tells its own marks of the song from
    // everyone else's (for the flags RestoreOriginal puts back). Opened
    // before the edit's SongEdit, so it closes after that marked the song.
    class OwnEdit {
    public:
        explicit OwnEdit(KeyEditSession& s);
        ~OwnEdit();
        OwnEdit(const OwnEdit&) = delete;
        OwnEdit& operator=(const OwnEdit&) = delete;

    private:
        KeyEditSession& m_s;
        EditOwnerScope m_scope;
    };
    // Lets go of the copies whose song state someone else has changed.
    void dropVoidedCopies();

    Song& song() { return m_doc.song(); }
    const Song& song() const { return m_doc.song(); }
    TMyTrack* trk();
    const TMyTrack* trk() const;
    bool inScope(const TypMidiEvent& e) const;
    // Runs `change` as one edit of the track with the undo copy taken first;
    // keeps the copy only when `change` reports a change.
    int changeTrack(SongEdit::Kind kind, const std::function<int(Song&, TMyTrack&)>& change);
    // As changeTrack, for a change that adds to `touched` every tick where it
    // changes the list (SongEdit::touchTicks), so that views mend only there.
    int changeTicks(SongEdit::Kind kind, const std::function<int(Song&, TMyTrack&, TickSpan& touched)>& change);
    // As changeTicks, for a change of `notes` (note-ons of the track, with
    // their note-offs) that moves no other event and frees none of them:
    // their ticks before and after are the ticks touched.
    int changeNotes(SongEdit::Kind kind, const std::vector<PtrMidiEvent>& notes,
                    const std::function<int(Song&, TMyTrack&)>& change);
    int runChange(SongEdit::Kind kind, const std::function<int(Song&, TMyTrack&, TickSpan& touched)>& change,
                  bool tellsTicks);
    // The track as it is now becomes the undo copy, for a command that counts
    // as an edit although it changed nothing.
    void keepUndoCopy();
    int32_t barStartOf(int32_t tick) const;
    // Selects exactly the notes (on and off) of the track whose pitch passes,
    // recounts, and sets ExtendedSelection to there being any.
    int selectPitches(const std::function<bool(int key)>& pass);

    SongDocument& m_doc;
    int m_owner = 0;  // the document's owner id of this session's edits and copies
    int m_track = -1;
    EditedTrack m_edited;
    TrackSnapshot m_original, m_undo, m_redo;
    StartOrderUndo m_undoAlso, m_redoAlso, m_originalAlso;
    // The changed flags at the opening, and what was seen of the song's marks since.
    bool m_changedAtOpen = false, m_autoChangedAtOpen = false;
    bool m_keepChanged = false, m_keepAutoChanged = false;
    bool m_ownMarks = false;
    uint64_t m_marksSeen = 0;
    std::vector<TypMidiEvent> m_clip;
    ReferenceRegistration m_refs;
    std::mt19937 m_rng{12345};
};

}  // namespace vlx
