// The list editor's editing: running the cell commits, inserting and
// deleting events, the grid's keys and mouse, and the note preview.
#include "editors/ui/ListEditorForm.h"

#include "controls/ui/OwnedKeys.h"
#include "mixer/MixerContext.h"
#include "core/FirstValues.h"
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "editors/listedit/InsertDelete.h"
#include "editors/ui/EventListModel.h"
#include "mixer/StripEdit.h"
#include "playback/MidiPlayer.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <climits>

namespace vlx {

void TEventListForm::PrepareSession()
{
    CellEditSession& s = *fSession;
    s.refreshWanted = s.replayWanted = s.timeMapChanged = s.meterChanged = s.lyricsChanged = s.notesChanged = false;
    s.playerTimePosition = ctx.Player ? ctx.Player->TimePosition.load() : 0;
    s.sliderTime = s.playerTimePosition;
    s.explain = MakeExplainContext();
    s.useGermanChords = ctx.settings.UseGermanChords;
    s.autoProgChange = svc.AutoProgChange;
    s.activeMidiIndex = ctx.mixer.ActiveMidiIndex;
    s.isProtected = [this](PtrMidiEvent e) { return IsBoundEffectSysex(ctx.sysexBindings, e); };
    // A mixer control takes the new value as a move of it would: the strip
    // keeps it, it goes to the strip's output now or at the next start, and
    // the mixer's timer redraws the control.
    MixerContext& mixer = ctx;
    s.setMixerControl = [&mixer](int c, int k, int v, bool) {
        StripControllerEdit(mixer, c, k, v, k == 7 ? TEditSource::VolumeSlider : TEditSource::ControllerSlider);
        if (TMidiPlayer* player = mixer.Player) {
            player->LastCtrl[size_t(c)][size_t(k)] = int8_t(v);
            player->UpdateSliders = true;
        }
    };
}

void TEventListForm::AfterEdit(const QString& messageBefore)
{
    CellEditSession& s = *fSession;
    if (fModel->rowCount() > 0)
        emit fModel->dataChanged(fModel->index(0, 0), fModel->index(fModel->rowCount() - 1, kListColumns - 1));
    if (!s.message.isEmpty() && s.message != messageBefore) MessageTimer.start();
    if (s.replayWanted) UpdateFadersTimer.start();
    // A tempo or meter edit: the tempo display shows the tempo of the current
    // zone, also while the song stands.
    if (s.timeMapChanged && ctx.Player) {
        ctx.Player->TempoToShow = ctx.song.CurrentTempo;
        ctx.Player->UpdateTempoDisplay = true;
    }
    if (s.timeMapChanged && svc.TimeMapEdited) svc.TimeMapEdited(s.meterChanged);
    if (s.refreshWanted) {
        TracePosition = s.tracePosition;
        UpdateTimer.start();
    }
    if (s.lyricsChanged) {
        s.lyricsChanged = false;
        emit ctx.doc.notifier().lyricsChanged();
    }
    if (OnSongEdited && ctx.doc.SongChanged) OnSongEdited();
}

void TEventListForm::CellEditDone()
{
    PrepareSession();
    const QString before = fSession->message;
    fSession->commitPending();
    AfterEdit(before);
}

void TEventListForm::FillInsertList()
{
    const ListRequest req = CurrentRequest();
    // The kind in the list now, also the meta kind the master view set, is
    // chosen again in the next view.
    const int previous = CB_Insert->currentIndex();
    CB_Insert->clear();
    if (req.EffectTrack) return;
    CB_Insert->addItems(InsertListItems(ctx.song, req, fGerman));
    // The "Master" entry inserts meta events only.
    const bool master = req.View == 0;
    CB_Insert->setCurrentIndex(master ? CB_Insert->count() - 1 : std::clamp(previous, 0, CB_Insert->count() - 1));
    CB_Insert->setEnabled(!master);
}

void TEventListForm::PM_InsertMidiEventClick()
{
    if (ctx.doc.isPlaying() || ShowingTrack < 0) return;
    const std::optional<InsertKind> kind = InsertKindAt(ctx.song, fSession->request, CB_Insert->currentIndex());
    if (!kind) return;
    PrepareSession();
    std::array<int, 16> codes{};
    for (size_t c = 0; c < 16; ++c) {
        const size_t route = ctx.RouteIndex[c];
        codes[c] = route < ctx.MidiRouting.size() ? ctx.MidiRouting[route].InstrumValue : 0;
    }
    std::array<int, 3> drums{-1, -1, -1};
    if (ctx.Player)
        for (size_t p = 0; p < 3; ++p) drums[p] = ctx.Player->DrumParts[p].DrumMidiChannel.load();
    const QString before = fSession->message;
    const int row = std::max(1, SelectedRow());
    Showing = false;
    const InsertOutcome o = InsertListEvent(*fSession, *kind, row, codes, drums);
    if (o.Inserted) {
        // The new row shows at once; the list follows the song again once
        // the deferred refresh has rebuilt it from the song.
        fModel->insertListRow(row, o.Row);
    } else {
        Showing = true;
    }
    if (!o.Error.isEmpty()) ShowMessage(o.Error);
    if (o.ResetFilter) {
        CB_Filter->setCurrentIndex(0);  // its handler lists again
    }
    AfterEdit(before);
}

void TEventListForm::PM_DeleteMidiEventClick()
{
    if (ctx.doc.isPlaying()) {
        ShowMessage(tr2(fGerman, "Löschen nicht erlaubt während des Abspielens!", "Delete not allowed during playback!"));
        return;
    }
    if (ShowingTrack < 0 || fSession->request.EffectTrack) return;
    // From here a deletion counts as a change of the song, also when it is
    // declined or refused.
    ctx.doc.markChanged();
    if (OnSongEdited) OnSongEdited();
    int top = 0, bottom = 0;
    for (const QModelIndex& i : ASG_EventList->selectionModel()->selectedIndexes()) {
        top = top == 0 ? i.row() + 1 : std::min(top, i.row() + 1);
        bottom = std::max(bottom, i.row() + 1);
    }
    if (top == 0) top = bottom = SelectedRow();
    QString refusal, question;
    if (top >= 1) {
        PrepareSession();
        question = DeleteQuestion(*fSession, top, bottom, &refusal);
    }
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    if (question.isEmpty() || !Confirm(question)) {
        // A single row kept, or none with an event behind it: the channels'
        // first and current values are read again all the same.
        if (top == bottom) {
            SongLock lock(ctx.song);
            RecollectFirstValues(ctx.song);
            ReadFirstValues(ctx.song);
        }
        return;
    }
    const QString before = fSession->message;
    Showing = false;
    DeleteListRows(*fSession, ctx.doc, top, bottom);
    Showing = true;
    AfterEdit(before);
}

std::optional<PreviewNote> TEventListForm::PreviewOfRow(int row, bool withVelocity) const
{
    if (row < 1 || row > fModel->rowCount()) return std::nullopt;
    const ListRow& r = fModel->rows()[size_t(row - 1)];
    if (RowKindOfText(r[4], fGerman) != RowKind::Note) return std::nullopt;
    return ResolvePreviewNote(ctx.song, r[3], r[5], withVelocity ? &r[7] : nullptr, ctx.settings.UseGermanChords);
}

void TEventListForm::PreviewNoteOn(int row)
{
    if (const std::optional<PreviewNote> p = PreviewOfRow(row, true)) fPreview.NoteOn(*p);
}

void TEventListForm::PreviewNoteOff(int row)
{
    if (const std::optional<PreviewNote> p = PreviewOfRow(row, false)) fPreview.NoteOff(*p);
}

namespace {

// Moves a choice box one entry up or down, unless it is at its end.
void stepBox(QComboBox* box, int by)
{
    const int to = box->currentIndex() + by;
    if (box->isEnabled() && to >= 0 && to < box->count()) box->setCurrentIndex(to);
}

// Keys the program's shortcuts serve for this window: the function keys
// (File and Edit commands), winding on the keypad while held, and Ctrl and
// Shift, which set the winding step.
bool passedOn(const QKeyEvent* key)
{
    const int k = key->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F8) return true;
    if (k == Qt::Key_Control || k == Qt::Key_Shift) return true;
    return (k == Qt::Key_Plus || k == Qt::Key_Minus) && (key->modifiers() & Qt::KeypadModifier);
}

}  // namespace

bool TEventListForm::GridKeepsKey(const QKeyEvent& key) const
{
    // Whatever the modifier where the grid's keys do not ask for one; Ctrl+A
    // (the grid's select all) with Ctrl held and Alt not.
    static const TOwnedKeyTable keys = {
        {Qt::Key_Escape, {}, true},
        {Qt::Key_Space, {}, true},
        {Qt::Key_Up, {}, true},
        {Qt::Key_Down, {}, true},
        {Qt::Key_Insert, {}, true},
        {Qt::Key_Delete, {}, true},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_P, {}, true},
        {Qt::Key_S, {}, true},
        {Qt::Key_0, Qt::KeypadModifier, true},
    };
    return !fEditing && ASG_EventList->hasFocus() && keys.Has(key);
}

bool TEventListForm::GridKeyDown(QKeyEvent* key)
{
    if (passedOn(key)) {
        if (svc.PassKey) svc.PassKey(key);
        return true;  // not the grid's (F2 would open a cell editor)
    }
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier, shift = mods & Qt::ShiftModifier;
    const bool loaded = ctx.song.MidiFileLoaded;
    switch (key->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Space:
        if (ctx.doc.isPlaying()) {
            if (svc.StopPlayback) svc.StopPlayback();
        } else if (svc.StartPlayback) {
            svc.StartPlayback();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int by = key->key() == Qt::Key_Up ? -1 : 1;
        if (ctrl || alt) {
            // the insert list, the track list (its handler lists the track) or the filter
            stepBox(ctrl && alt ? CB_Insert : ctrl ? CB_TrackList : CB_Filter, by);
            return true;
        }
        if (shift) return false;
        PM_InsertMidiEvent->setEnabled(true);
        PreviewNoteOn(SelectedRow() + by);  // held down, each row's note in turn
        return false;  // the grid moves on
    }
    case Qt::Key_Insert:
        if (PM_InsertMidiEvent->isEnabled()) PM_InsertMidiEventClick();
        return true;
    case Qt::Key_Delete: PM_DeleteMidiEventClick(); return true;
    case Qt::Key_A:
        if (ctrl && !alt) PM_InsertMidiEvent->setEnabled(false);
        return false;
    case Qt::Key_P:
        if (loaded && svc.StartPlayback) svc.StartPlayback();
        return true;
    case Qt::Key_S:
    case Qt::Key_0:
        if (key->key() == Qt::Key_0 && !(key->modifiers() & Qt::KeypadModifier)) return false;
        if (loaded && svc.StopPlayback) svc.StopPlayback();
        return true;
    default: return false;
    }
}

bool TEventListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ASG_EventList && !fEditing) {
        if (event->type() == QEvent::KeyPress) return GridKeyDown(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (passedOn(key)) {
                if (svc.PassKey) svc.PassKey(key);
                return true;
            }
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
            if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && plain && !key->isAutoRepeat())
                PreviewNoteOff(SelectedRow());
        }
    }
    if (watched == ASG_EventList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // One row selected: the insert command may run.
        const QModelIndexList rows = ASG_EventList->selectionModel()->selectedIndexes();
        int top = INT_MAX, bottom = -1;
        for (const QModelIndex& i : rows) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
        }
        PM_InsertMidiEvent->setEnabled(rows.isEmpty() || top == bottom);
        PreviewNoteOff(SelectedRow());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
