// The key editor's pointer over the note panel: the gesture's overlays, the
// status texts of the top bar, and scrolling while a band is dragged past the
// panel's edges.
#include "core/NoteNames.h"
#include "core/Song.h"
#include "core/SongDocument.h"
#include "core/SongTime.h"
#include "editors/keyedit/KeyEditStatus.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vlx {

namespace {

Qt::CursorShape editCursor(GestureCursor c)
{
    switch (c) {
    case GestureCursor::HandPoint: return Qt::PointingHandCursor;
    case GestureCursor::SizeWE: return Qt::SizeHorCursor;
    case GestureCursor::NoDrop:
    case GestureCursor::No: return Qt::ForbiddenCursor;
    case GestureCursor::Cross: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

PtrMidiEvent TKeyEditorForm::focusedNoteOn() const
{
    const std::vector<TNoteMapRec>& map = View.fNoteMap;
    const int i = Gesture.FocusedNote >= 0 ? Gesture.FocusedNote : Gesture.VFocusedNote;
    return i >= 0 && i < int(map.size()) ? map[size_t(i)].NoteOnEvent : nullptr;
}

void TKeyEditorForm::showFocused(bool inLane)
{
    if (inLane && View.fControllerIndex != 0) {
        const int i = Gesture.FocusedCtrl;
        const bool hit = i >= 0 && i < int(View.fCtrlMap.size());
        stFocusedNote->setText(FocusedCtrlStatus(hit ? View.fCtrlMap[size_t(i)].Event : nullptr, svc.German));
        if (hit) E_VeloVal->setText(QString::number(View.fCtrlMap[size_t(i)].DataValue));
        return;
    }
    const FocusedNoteTexts t = FocusedNoteStatus(doc.song(), focusedNoteOn(), ShowNoteLength, svc.German,
                                                 svc.UseGermanChords);
    stNote->setText(t.Note);
    stNoteIdx->setText(t.NoteIdx);
    stFocusedNote->setText(t.Focused);
}

void TKeyEditorForm::notesMove(QMouseEvent* e)
{
    const Song& song = doc.song();
    if (!song.MidiFileLoaded) return;
    const double px = e->position().x(), py = e->position().y();
    const int x = int(px), y = int(py);
    const bool inLane = y >= View.NoteAreaHeight();
    // The gesture: focus, the dragged note's outline, the band or the lane line.
    constexpr int kNoDrag = -2;
    int dragNote = kNoDrag;
    const bool focusChanged = Gesture.Move(View, tb(), px, py, &dragNote);
    PanelNotes->setCursor(editCursor(Gesture.Cursor(View, px, py)));
    if (dragNote != kNoDrag) {
        // A note being moved sounds at the key it reaches, and the top bar
        // names that key; the position shown stays as it was.
        if (DragNoteVelocity > 0 && dragNote != MovingNotePlaying) {
            if (MovingNotePlaying >= 0) stopPreview(MovingNotePlaying);
            MovingNotePlaying = dragNote >= 0 && dragNote <= 127 ? dragNote : -1;
            playPreview(dragNote, DragNoteVelocity);
        }
        const KeyTexts t = KeyStatus(dragNote, svc.UseGermanChords);
        stNote->setText(t.Note);
        stNoteIdx->setText(t.NoteIdx);
    }
    if (PanelNotes->NoteOutline != Gesture.NoteRect || PanelNotes->Overlay != Gesture.Band ||
        PanelNotes->OverlayLine != Gesture.Line) {
        PanelNotes->NoteOutline = Gesture.NoteRect;
        PanelNotes->Overlay = Gesture.Band;
        PanelNotes->OverlayLine = Gesture.Line;
        PanelNotes->update();
    }
    if (Gesture.NoteCapture != CaptureType::ctNone) return;
    if (focusChanged) showFocused(inLane);
    if (e->buttons() & Qt::LeftButton) {
        if (Gesture.Banding()) bandAutoScroll(px);
        return;
    }
    int bar = 0, beat = 0, tick = 0;
    View.PixToBarBeatTick(x, tb(), bar, beat, tick);
    const PointerStatusTexts t =
        PointerStatus(song, inLane, inLane ? -1 : View.PixToNote(y), inLane ? nullptr : focusedNoteOn(), ShowNoteLength,
                      svc.UseGermanChords, bar, beat, tick, NoteGesture::LaneValue(View, py));
    stNote->setText(t.Note);
    stNoteIdx->setText(t.NoteIdx);
    stPosition->setText(t.Position);
    if (inLane && View.fControllerIndex != 0 && Gesture.FocusedCtrl >= 0) return;  // the focused bar's value stays
    E_VeloVal->setText(t.VeloVal);
}

void TKeyEditorForm::notesLeave()
{
    stFocusedNote->setText(ShowNoteLength ? QStringLiteral("...") : QStringLiteral("---"));
    stNote->setText(QStringLiteral("-"));
    stNoteIdx->setText(QStringLiteral("(-)"));
    stPosition->setText(QStringLiteral("-"));
}

void TKeyEditorForm::bandAutoScroll(double x)
{
    const NoteGesture::BandScroll s = NoteGesture::BandAutoScroll(View, x);
    if (s.dir == 0) {
        AutoScrollTimer->stop();
        return;
    }
    AutoScrollTimerDir = s.dir;
    if (AutoScrollTimer->interval() != s.intervalMs) AutoScrollTimer->setInterval(s.intervalMs);
    if (!AutoScrollTimer->isActive()) AutoScrollTimer->start();
}

void TKeyEditorForm::autoScrollStep()
{
    if (!Gesture.Banding()) {
        AutoScrollTimer->stop();
        return;
    }
    const int m = View.fLeftStartBar;
    const bool right = AutoScrollTimerDir > 0;
    if (right ? m >= doc.song().MaxSongPositionMeasure : m < 2) {
        AutoScrollTimer->stop();
        return;
    }
    // One measure: the band's anchor keeps its place in the song.
    const std::vector<TBarMapRec>& bars = View.fBarMap;
    const int w = bars.size() > 1 ? bars[1].PixX - bars[0].PixX : 0;
    HorizScrollBar->setValue(right ? m : m - 2);  // the value is the first shown measure - 1
    Gesture.BandScrolled(View, right ? w : -w);
    PanelNotes->Overlay = Gesture.Band;
    PanelNotes->update();
}

}  // namespace vlx
