/*
 * Turns pointer presses, moves and releases into overlay shapes and, at the release, one
 * GestureAction. Press stores where the gesture began, in pixels and in song terms, then either
 * captures the note under the pointer or marks a free drag through fMouseDown. Move draws the
 * outline, band or line from that state, and Release reads the same state, resets it and fills the
 * action, so the three belong in that order. Outline and final move or stretch share their
 * arithmetic in captured(). When the view scrolls under a band, BandScrolled shifts the stored
 * anchor between two moves.
 */
#include "editors/keyedit/KeyEditGesture.h"

#include <algorithm>
#include <cmath>

namespace vlx {

namespace {

// Takes the corners in any order. QRect counts both corners as inside, so (10, 5) and (4, 9) give
// columns 4 to 10, a width of 7; callers with an exclusive bottom edge pass it less one.
QRect spanning(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

}  // namespace

int NoteGesture::HitNote(const KeyEditorView& v, int x, int y)
{
    // r.Y is the exclusive bottom of the note's row and the box reaches h pixels up from it. With
    // half-open ranges, notes that touch do not both claim the shared pixel.
    const int h = v.WhiteNoteHeight / 2;
    for (size_t i = 0; i < v.fNoteMap.size(); ++i) {
        const TNoteMapRec& r = v.fNoteMap[i];
        if (x >= r.X1 && x < r.X2 && y >= r.Y - h && y < r.Y) return int(i);
    }
    return -1;
}

int NoteGesture::HitVelocityBar(const KeyEditorView& v, int x, int y)
{
    // The lane shows velocities only at controller index 0. HitCtrlBar has the opposite test, so
    // at most one of the two can find a bar.
    if (v.fControllerIndex != 0) return -1;
    const int bottom = v.CtrlLaneBottom();
    for (size_t i = 0; i < v.fNoteMap.size(); ++i) {
        const TNoteMapRec& r = v.fNoteMap[i];
        // One pixel stands for one velocity step: with bottom at 400, velocity 100 covers rows 300
        // to 399. An entry without a note-on gets height 0 and cannot be hit.
        const int vel = r.NoteOnEvent ? r.NoteOnEvent->Value[1] : 0;
        if (x >= r.X1 && x < r.X1 + 3 && y >= bottom - vel && y < bottom) return int(i);
    }
    return -1;
}

int NoteGesture::HitCtrlBar(const KeyEditorView& v, int x, int y)
{
    if (v.fControllerIndex == 0) return -1;
    const int bottom = v.CtrlLaneBottom();
    for (size_t i = 0; i < v.fCtrlMap.size(); ++i) {
        const TCtrlMapRec& r = v.fCtrlMap[i];
        if (x >= r.X && x < r.X + 3 && y >= bottom - r.DataValue && y < bottom) return int(i);
    }
    return -1;
}

// A fifth of the width, held between 2 and 14 pixels: 5 gives 2, 40 gives 8 and 100 gives 14.
// Narrower notes have no zone, so they can still be grabbed for moving.
int NoteGesture::StretchZone(int w) { return w < 5 ? 0 : std::clamp(w / 5, 2, 14); }

int NoteGesture::LaneValue(const KeyEditorView& v, double y)
{
    return std::clamp(int(std::trunc(v.CtrlLaneBottom() - y)), 0, 127);
}

bool NoteGesture::Press(const KeyEditorView& v, int tb, double x, double y, bool left, bool shift)
{
    // Stored before the button test, so a press of another button updates it too, while the rest
    // of the gesture state stays as it was.
    fShiftKeyDown = shift;
    if (!left) return false;
    m_captured = nullptr;
    NoteRect = Band = QRect();
    Line = QLine();
    const int X = int(std::trunc(x)), Y = int(std::trunc(y));
    // The focus is taken where the press is; a note focused before the pointer
    // went into the lane does not count there.
    FocusedNote = inLane(v, y) ? -1 : HitNote(v, X, Y);
    m_startX = x;
    m_startY = y;
    m_began_inLane = inLane(v, y);
    // Start tick and key are fixed at the press. Scrolling during the drag changes m_startX but
    // not these, so Release still reports the place that was pressed.
    m_startPos = v.PixToSongPos(X, tb);
    m_startNote = v.PixToNote(Y);
    m_startVal = m_began_inLane ? LaneValue(v, y) : -1;
    if (FocusedNote >= 0) {
        // A note is captured in every edit mode, and Release decides by mode what becomes of it.
        // This path returns without setting fMouseDown; m_captured alone marks the drag.
        m_captured = v.fNoteMap[size_t(FocusedNote)].NoteOnEvent;
        m_capX = m_lastX = x;
        m_capY = m_lastY = y;
        if (fEditMode == 0) {
            const TNoteMapRec& e = v.fNoteMap[size_t(FocusedNote)];
            m_rasterOffset = m_lengthOffset = 0;
            const int z = StretchZone(e.X2 - e.X1);
            // A note from 100 to 140 has a zone of 8 pixels: a press at 132 stretches its end, one
            // at 131 moves the note.
            NoteCapture = z > 0 && X >= e.X2 - z ? CaptureType::ctRStretching : CaptureType::ctMoving;
            NoteRect = QRect(QPoint(e.X1, e.Y - v.WhiteNoteHeight / 2), QPoint(e.X2, e.Y - 1));
        }
        return !shift;
    }
    if (fEditMode == 2) {
        // In delete mode a drag counts only when it began in the lane. The bar focus is taken anew
        // here, but Move may still change it before Release reads it.
        fMouseDown = m_began_inLane;
        VFocusedNote = FocusedCtrl = -1;
        if (m_began_inLane) FocusedCtrl = HitCtrlBar(v, X, Y);
    } else {
        fMouseDown = true;
    }
    return !shift;
}

int NoteGesture::capturedIndex(const KeyEditorView& v) const
{
    if (!m_captured) return -1;
    for (size_t i = 0; i < v.fNoteMap.size(); ++i)
        if (v.fNoteMap[i].NoteOnEvent == m_captured) return int(i);
    return -1;
}

// Gives the dragged note's edges and row for the outline (final false) and for the action (final
// true), both from the last position Move stored. e must be the note's entry in the present map.
void NoteGesture::captured(const KeyEditorView& v, int tb, const TNoteMapRec& e, int& x1, int& x2, int& y1,
                           bool final) const
{
    // Measured from the capture point in one piece, not summed move by move, so truncation errors
    // do not add up over a long drag.
    const int dx = int(std::trunc(m_lastX - m_capX)), dy = int(std::trunc(m_lastY - m_capY));
    if (NoteCapture == CaptureType::ctMoving) {
        y1 = e.Y + dy;
        v.SnapToNoteRow(y1);
        x1 = e.X1 + dx;
        x2 = e.X2 + dx;
        if (v.fRasterIndex >= 1) {
            int s = x1;
            v.SnapToRaster(s, tb);
            // The distance the raster took from the start is taken from the end too, so the
            // outline keeps its width: 103 to 143 snapped to 100 ends at 140. The final result
            // leaves x2 unsnapped, as a move is described by its start and key.
            const int off = x1 - s;
            x1 = s;
            if (!final) x2 -= off;
        }
    } else {
        y1 = e.Y;
        x1 = e.X1;
        x2 = e.X2 + dx;
        // An end dragged to or past the start leaves a note 3 pixels wide, and this minimum is not
        // snapped to the length grid.
        if (x2 - x1 < 3) {
            x2 = x1 + 3;
        } else if (v.NoteLengthIndex >= 1) {
            int s = x2;
            v.SnapToNoteLength(s, tb);
            x2 = s;
        }
    }
}

void NoteGesture::moveCaptured(const KeyEditorView& v, int tb, double x, double y, const TNoteMapRec& e)
{
    if (x == m_lastX && y == m_lastY) return;
    // Stored before captured() is called, which reads its distance from these two fields.
    m_lastX = x;
    m_lastY = y;
    if (fEditMode != 0 || NoteCapture == CaptureType::ctNone) return;
    int x1, x2, y1;
    captured(v, tb, e, x1, x2, y1, false);
    NoteRect = spanning(QPoint(x1, y1 - v.WhiteNoteHeight / 2), QPoint(x2, y1 - 1));
}

bool NoteGesture::Move(const KeyEditorView& v, int tb, double x, double y, int* dragNote)
{
    const int X = int(std::trunc(x)), Y = int(std::trunc(y));
    if (m_captured) {
        const int i = capturedIndex(v);
        if (i < 0) {
            // Out of view or gone: nothing to draw; the release drops the drag.
            m_lastX = x;
            m_lastY = y;
            NoteRect = QRect();
            return false;
        }
        moveCaptured(v, tb, x, y, v.fNoteMap[size_t(i)]);
        // The outline's bottom is the row line less one, so adding one gives back the snapped row,
        // the same y that Release converts to a key.
        if (dragNote && NoteCapture == CaptureType::ctMoving) *dragNote = v.PixToNote(NoteRect.bottom() + 1);
        return false;
    }
    if (fMouseDown && (x != m_startX || y != m_startY)) {
        // The inner max keeps the upper bound at 0 or more when the panel has no width; std::clamp
        // needs bounds in order.
        const int xc = std::clamp(X, 0, std::max(int(v.PanelWidth) - 1, 0));
        const int laneTop = v.NoteAreaHeight();
        const QPoint start{int(m_startX), int(m_startY)};
        if (fEditMode == 0 && !m_began_inLane) {
            const int yc = Y < 0 ? 0 : Y > laneTop ? laneTop - 1 : Y;
            // The anchor may lie outside after the view scrolled under the band.
            m_bandEnd = QPoint(xc, yc);
            Band = spanning(QPoint(std::clamp(start.x(), 0, std::max(int(v.PanelWidth) - 1, 0)), start.y()), m_bandEnd);
        } else if ((fEditMode == 0 || fEditMode == 1) && m_began_inLane && (fEditMode == 0 || v.fControllerIndex > 0)) {
            // Y stays unclamped, so the line may be drawn out of the lane; Release limits the
            // value to 0..127 through LaneValue.
            Line = QLine(start, QPoint(xc, Y));
        } else if (fEditMode == 2 && m_began_inLane && v.fControllerIndex > 0) {
            const int yc = std::clamp(Y, laneTop - 1, v.CtrlLaneBottom() - 1);
            Band = spanning(start, QPoint(xc, yc));
        }
    }
    bool changed = false;
    // One focus field is refreshed per call, by where the pointer is and what the lane shows. The
    // other two keep their old index, so a reader must also know which area the pointer is in.
    if (!inLane(v, y)) {
        const int f = HitNote(v, X, Y);
        changed = f != FocusedNote;
        FocusedNote = f;
    } else if (v.fControllerIndex != 0) {
        const int f = HitCtrlBar(v, X, Y);
        changed = f != FocusedCtrl;
        FocusedCtrl = f;
    } else {
        const int f = HitVelocityBar(v, X, Y);
        changed = f != VFocusedNote;
        VFocusedNote = f;
    }
    return changed;
}

GestureAction NoteGesture::Release(const KeyEditorView& v, int tb, double x, double y, bool left)
{
    GestureAction a;
    // Kept before the flag is cleared, which happens for any button. Without a press behind it, a
    // release in edit or insert mode yields no action.
    const bool wasDown = fMouseDown;
    fMouseDown = false;
    a.shift = fShiftKeyDown;
    if (!left) return a;
    const int X = int(std::trunc(x)), Y = int(std::trunc(y));
    Band = QRect();
    Line = QLine();
    if (m_captured) {
        const int i = capturedIndex(v);
        if (i < 0) {
            // The captured note left the view or the track under the drag:
            // whatever is now at its place is not what was dragged.
            NoteRect = QRect();
            NoteCapture = CaptureType::ctNone;
            m_captured = nullptr;
            return a;
        }
        const TNoteMapRec& e = v.fNoteMap[size_t(i)];
        a.event = e.NoteOnEvent;
        // Compares the last move with the press, so a note dragged away and back to the exact
        // start counts as a click and is only selected.
        const bool moved = m_lastX != m_capX || m_lastY != m_capY;
        if (fEditMode == 0) {
            int x1, x2, y1;
            captured(v, tb, e, x1, x2, y1, true);
            a.note = v.PixToNote(y1);
            a.pos1 = v.PixToSongPos(x1, tb);
            a.pos2 = v.PixToSongPos(x2, tb);
            a.moved = moved;
            a.kind = !moved ? GestureAction::SelectNote
                     : NoteCapture == CaptureType::ctMoving ? GestureAction::NoteMoved
                                                            : GestureAction::NoteEndChanged;
            // A row that maps to no key cannot take the note, so the drag ends as a selection and
            // the note stays put.
            if (a.kind == GestureAction::NoteMoved && a.note < 0) a.kind = GestureAction::SelectNote;
        } else if (fEditMode == 2) {
            // The captured note is the one deleted, wherever the pointer is released.
            a.kind = GestureAction::DeleteNote;
        } else {
            // Insert mode on a note: the note goes in at the release point.
            a.kind = GestureAction::InsertNote;
            int xs = X;
            if (v.fRasterIndex > 0) v.SnapToRaster(xs, tb);
            a.pos1 = v.PixToSongPos(xs, tb);
            a.note = v.PixToNote(Y);
            // Set above to the captured note; an insertion concerns no existing event.
            a.event = nullptr;
            if (a.note < 0) a.kind = GestureAction::None;
        }
        NoteRect = QRect();
        NoteCapture = CaptureType::ctNone;
        m_captured = nullptr;
        return a;
    }
    const int32_t p = v.PixToSongPos(X, tb);
    switch (fEditMode) {
    case 0:
        if (!wasDown) break;
        if (!m_began_inLane) {
            a.kind = GestureAction::EndSelection;
            // The corners go out in press and release order, so after a drag to the left pos1 is
            // the later tick.
            a.pos1 = m_startPos;
            a.note1 = m_startNote;
            a.pos2 = p;
            a.note = v.PixToNote(Y);
        } else {
            a.kind = GestureAction::LaneValues;
            a.pos1 = m_startPos;
            a.val1 = m_startVal;
            a.pos2 = p;
            a.val2 = LaneValue(v, y);
            // A click reaches back a little, so a bar a few pixels left of the pointer is hit.
            a.clickPos = p - std::max(v.QNWidth / 4, 4);
        }
        break;
    case 1: {
        if (!wasDown) break;
        int xs = X;
        if (v.fRasterIndex > 0) v.SnapToRaster(xs, tb);
        const int32_t at = v.PixToSongPos(xs, tb);
        if (!m_began_inLane) {
            a.kind = GestureAction::InsertNote;
            a.pos1 = at;
            a.note = v.PixToNote(Y);
            if (a.note < 0) a.kind = GestureAction::None;
        } else if (v.fControllerIndex > 0) {
            a.kind = GestureAction::InsertLane;
            a.pos1 = m_startPos;
            a.val1 = m_startVal;
            // Only the release end is snapped to the raster; the line starts at the unsnapped tick
            // of the press.
            a.pos2 = at;
            a.val2 = LaneValue(v, y);
        }
        break;
    }
    case 2:
        // Velocities belong to their notes, so nothing can be deleted from the lane while it shows
        // them.
        if (!m_began_inLane || v.fControllerIndex == 0) break;
        // A focused bar goes alone, else the whole dragged range does. The upper check covers an
        // index from a map that has since become shorter.
        if (FocusedCtrl >= 0 && FocusedCtrl < int(v.fCtrlMap.size())) {
            a.kind = GestureAction::DeleteLaneEvent;
            a.event = v.fCtrlMap[size_t(FocusedCtrl)].Event;
        } else {
            a.kind = GestureAction::DeleteLaneRange;
            a.pos1 = m_startPos;
            a.pos2 = p;
        }
        break;
    default:
        break;
    }
    return a;
}

// The interval halves with each 20 pixels farther out: at x = -10 it is 640 ms, at -25 it is 320,
// at -50 it is 160 and at -70 it is 80. The right side uses the same steps, counted from the last
// bar's start.
NoteGesture::BandScroll NoteGesture::BandAutoScroll(const KeyEditorView& v, double x)
{
    BandScroll s;
    if (x < 0) {
        if (v.fLeftStartBar <= 1) return s;
        s.dir = -1;
        s.intervalMs = x < -60 ? 80 : x < -40 ? 160 : x < -20 ? 320 : 640;
        return s;
    }
    if (v.fBarMap.empty()) return s;
    const double d = x - v.fBarMap.back().PixX;
    if (d <= 0) return s;
    s.dir = 1;
    s.intervalMs = d > 60 ? 80 : d > 40 ? 160 : d > 20 ? 320 : 640;
    return s;
}

void NoteGesture::BandScrolled(const KeyEditorView& v, int dx)
{
    if (!Banding()) return;
    // m_startX may leave the panel and is not clamped itself, only the drawn anchor is. In a panel
    // 800 wide, an anchor at 100 scrolled by 300 becomes -200 and is drawn at 0; scrolling back by
    // 300 restores 100.
    m_startX -= dx;
    const int w = std::max(int(v.PanelWidth) - 1, 0);
    const QPoint anchor{std::clamp(int(m_startX), 0, w), int(m_startY)};
    Band = spanning(anchor, m_bandEnd);
}

GestureCursor NoteGesture::Cursor(const KeyEditorView& v, double x, double y) const
{
    const int X = int(std::trunc(x)), Y = int(std::trunc(y));
    const bool lane = inLane(v, y);
    const int note = lane ? -1 : HitNote(v, X, Y);
    const bool bar = lane && (HitCtrlBar(v, X, Y) >= 0 || HitVelocityBar(v, X, Y) >= 0);
    if (note >= 0) {
        if (fEditMode == 1) return GestureCursor::NoDrop;
        if (fEditMode == 2) return GestureCursor::No;
        const TNoteMapRec& e = v.fNoteMap[size_t(note)];
        const int z = StretchZone(e.X2 - e.X1);
        // The same zone test as in Press, so the cursor foretells whether a press will stretch or
        // move the note.
        return z > 0 && X >= e.X2 - z ? GestureCursor::SizeWE : GestureCursor::HandPoint;
    }
    if (bar) return fEditMode == 1 ? GestureCursor::NoDrop : fEditMode == 2 ? GestureCursor::No : GestureCursor::Arrow;
    return fEditMode == 1 ? GestureCursor::HandPoint : fEditMode == 2 ? GestureCursor::Cross : GestureCursor::Arrow;
}

}  // namespace vlx
