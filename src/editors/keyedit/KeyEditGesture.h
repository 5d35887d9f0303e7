#pragma once
// The mouse gestures of the key editor's note panel, in panel pixels over a
// KeyEditorView: what is under the pointer, capturing a note to move it or to
// stretch its end, the rubber band, the lane line, insert and delete. A
// release yields one action in song terms (ticks, keys, lane values) that the
// window hands to KeyEditSession. No event is changed here.
#include "editors/keyedit/KeyEditorView.h"

#include <QLine>
#include <QRect>

namespace vlx {

enum class CaptureType { ctNone, ctLStretching, ctRStretching, ctMoving };
enum class GestureCursor { Arrow, HandPoint, SizeWE, NoDrop, No, Cross };

struct GestureAction {
    enum Kind {
        None,
        SelectNote,      // a click on a note, or the end of a move or stretch: event
        NoteMoved,       // event to key `note` at tick pos1 (then SelectNote)
        NoteEndChanged,  // event's end to tick pos2 (then SelectNote)
        EndSelection,    // rectangle pos1/note1 .. pos2/note2
        LaneValues,      // line (pos1, val1) .. (pos2, val2), a click from clickPos
        InsertNote,      // at pos1, key note
        InsertLane,      // line (pos1, val1) .. (pos2, val2)
        DeleteNote,      // event
        DeleteLaneEvent, // event
        DeleteLaneRange, // pos1 .. pos2
    } kind = None;
    PtrMidiEvent event = nullptr;
    int note = -1, note1 = -1;
    int32_t pos1 = 0, pos2 = 0, clickPos = 0;
    int val1 = 0, val2 = 0;
    bool shift = false;  // Shift held at the press
    bool moved = false;  // a captured note was dragged
};

class NoteGesture {
public:
    int fEditMode = 0;  // 0 edit, 1 insert, 2 delete
    int FocusedNote = -1, VFocusedNote = -1, FocusedCtrl = -1;
    CaptureType NoteCapture = CaptureType::ctNone;
    bool fMouseDown = false;
    bool fShiftKeyDown = false;
    // Overlays: the dragged note's outline, the band, the lane line (null when hidden).
    QRect NoteRect, Band;
    QLine Line;

    // The map entry under a point (first in map order), -1 for none.
    static int HitNote(const KeyEditorView& v, int x, int y);
    static int HitVelocityBar(const KeyEditorView& v, int x, int y);
    static int HitCtrlBar(const KeyEditorView& v, int x, int y);
    // Width of the end zone that stretches a note of `w` pixels (0: none).
    static int StretchZone(int w);
    // Lane value of a pixel row, kept inside 0..127.
    static int LaneValue(const KeyEditorView& v, double y);

    // Press: true when the earlier selection is to be cleared (no Shift).
    bool Press(const KeyEditorView& v, int tb, double x, double y, bool left, bool shift);
    // Move: refreshes the focus and the overlays; true when the focus changed.
    // `dragNote`, when not null, receives the key the dragged note would take.
    bool Move(const KeyEditorView& v, int tb, double x, double y, int* dragNote = nullptr);
    GestureAction Release(const KeyEditorView& v, int tb, double x, double y, bool left);
    GestureCursor Cursor(const KeyEditorView& v, double x, double y) const;

    // A band dragged past the panel's edges scrolls the view: left of the
    // panel (unless the view starts at the song's first measure) or right of
    // the last bar's start. Faster the farther the pointer is out.
    struct BandScroll {
        int dir = 0;  // 1 towards the song's end, -1 towards its start, 0 the scrolling stops
        int intervalMs = 0;
    };
    static BandScroll BandAutoScroll(const KeyEditorView& v, double x);
    // A band of the edit mode begun over the notes is being dragged.
    bool Banding() const { return fMouseDown && fEditMode == 0 && !m_began_inLane; }
    // The view scrolled by `dx` pixels (one measure; positive when later
    // measures came into view): the band's anchor keeps its place in the
    // song, drawn inside the panel.
    void BandScrolled(const KeyEditorView& v, int dx);

private:
    void moveCaptured(const KeyEditorView& v, int tb, double x, double y, const TNoteMapRec& e);
    void captured(const KeyEditorView& v, int tb, const TNoteMapRec& e, int& x1, int& x2, int& y1, bool final) const;
    // The captured note's entry in the map as it now stands (the map is
    // rebuilt at every paint, its order may change under a drag), -1 when the
    // note is no longer in view or in the track.
    int capturedIndex(const KeyEditorView& v) const;
    bool inLane(const KeyEditorView& v, double y) const { return y >= v.NoteAreaHeight(); }

    double m_capX = 0, m_capY = 0, m_lastX = 0, m_lastY = 0;
    int m_rasterOffset = 0, m_lengthOffset = 0;
    // The captured note itself: only compared with the map's note-ons, never
    // followed, as it may have left the track meanwhile.
    PtrMidiEvent m_captured = nullptr;
    bool m_began_inLane = false;
    double m_startX = 0, m_startY = 0;
    QPoint m_bandEnd;
    int32_t m_startPos = 0;
    int m_startNote = -1, m_startVal = -1;
};

}  // namespace vlx
