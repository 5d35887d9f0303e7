// The key editor's editing handlers: mouse gestures on the note panel, the
// keys, the popup menu, mute and solo. Each maps input
// to KeyEditSession / NoteGesture and repaints; the song changes only there.
#include "controls/ui/OwnedKeys.h"
#include "controls/ui/RangeSlider.h"
#include "controls/ui/SliderFactory.h"
#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/Song.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditStatus.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

namespace vlx {


// Builds the mute, solo and velocity controls and the popup menu, then settles which widget gets
// the keys. The scroll bars, panels, combo boxes, zoom and controller buttons must exist already,
// since their focus policy and event filters are set further down.
void TKeyEditorForm::buildEditControls()
{
    const bool de = svc.German;
    Btn_Mute = new QPushButton(QStringLiteral("M"), this);
    Btn_Solo = new QPushButton(QStringLiteral("S"), this);
    // The buttons, most menu entries and the keys share RunKeyCommand, so a change to a command
    // there holds for each way of calling it.
    connect(Btn_Mute, &QPushButton::clicked, this, [this] { RunKeyCommand({KeyCmd::Mute, 0, true}); });
    connect(Btn_Solo, &QPushButton::clicked, this, [this] { RunKeyCommand({KeyCmd::Solo, 0, true}); });
    L_VelocityValue = new QLabel(this);
    L_VelocityValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VelocityTrackBar = new QSlider(Qt::Horizontal, this);
    VelocityTrackBar->setRange(1, 127);
    // While m_settingVelocity is set, a change of the slider's value touches neither the label nor
    // the notes. Without that test, loading a value into the slider would write it back to the
    // song as an edit.
    connect(VelocityTrackBar, &QSlider::valueChanged, this, [this](int v) {
        if (m_settingVelocity) return;
        L_VelocityValue->setText(QString::number(v));
        if (Session.SetNoteVelocity(v)) PanelNotes->update();
    });
    VelocityEditor = new QWidget(this);
    VelocityEditor->setObjectName(QStringLiteral("VelocityEditor"));
    RangeSliderDesc rd;
    rd.name = QStringLiteral("VelocityRangeSlider");
    rd.trackBitmap = QStringLiteral("Velocity_bgr");
    rd.lowerThumbBitmap = QStringLiteral("Velocity_ThumbLeft");
    rd.upperThumbBitmap = QStringLiteral("Velocity_ThumbRight");
    // The lower limit is 1 because a MIDI note-on with velocity 0 counts as a note-off.
    rd.minLimit = 1;
    rd.maxLimit = 127;
    VelocityRangeSlider = CreateRangeSlider(VelocityEditor, rd);
    L_VelocityNewMin = new QLabel(VelocityEditor);
    L_VelocityNewMax = new QLabel(VelocityEditor);
    L_VelocityNewMin->setAlignment(Qt::AlignCenter);
    L_VelocityNewMax->setAlignment(Qt::AlignCenter);
    // 9-pixel markers of the loaded velocities: lowest blue, mean purple, highest red.
    const std::pair<QFrame**, const char*> marks[] = {
        {&Sh_VelocityOrgMin, "#0000FF"}, {&Sh_VelocityOrgMean, "#800080"}, {&Sh_VelocityOrgMax, "#FF0000"}};
    for (auto [mark, colour] : marks) {
        *mark = new QFrame(VelocityEditor);
        (*mark)->resize(9, 9);
        (*mark)->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(QLatin1String(colour)));
    }
    Sh_VelocityOrgMin->setObjectName(QStringLiteral("Sh_VelocityOrgMin"));
    Sh_VelocityOrgMean->setObjectName(QStringLiteral("Sh_VelocityOrgMean"));
    Sh_VelocityOrgMax->setObjectName(QStringLiteral("Sh_VelocityOrgMax"));
    // Serves both thumbs and therefore reads both bounds each time. The labels follow the thumbs
    // even while m_settingVelocity is set; the notes do not.
    auto rescale = [this] {
        placeThumbLabels();
        if (m_settingVelocity) return;
        const int lo = int(VelocityRangeSlider->MinValue()), hi = int(VelocityRangeSlider->MaxValue());
        if (Session.RescaleVelocities(lo, hi) > 0) PanelNotes->update();
    };
    connect(VelocityRangeSlider, &TRangeSlider::OnMinChange, this, rescale);
    connect(VelocityRangeSlider, &TRangeSlider::OnMaxChange, this, rescale);
    // The wheel shifts the whole range by one: up for a turn towards the
    // user, else down; each bound's move spreads the notes anew.
    connect(VelocityRangeSlider, &TSkinnedSlider::OnMouseWheel, this,
            [this](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool* handled) {
                VelocityRangeSlider->ShiftValues(delta < 0 ? 1.f : -1.f);
                if (handled) *handled = true;
            });

    MyPopupMenu = new QMenu(this);
    // popupMenu later finds most entries by comparing their text with the same two strings, so a
    // wording changed here has to be changed there too, or the entry is no longer switched on and
    // off.
    auto add = [this](QMenu* m, const char* german, const char* english, std::function<void()> run) {
        return m->addAction(tr2(svc.German, german, english), this, std::move(run));
    };
    QMenu* sel = MyPopupMenu->addMenu(tr2(de, "Auswählen", "Selection"));
    using R = KeyEditSession::Rule;
    auto rule = [this](R r) {
        // A rule that selects nothing leaves the panel and velocity controls as they are; "all"
        // refreshes them whatever the count.
        if (Session.SelectByRule(r, View.fNoteMap) > 0 || r == R::All) afterEdit();
    };
    // The menu shows the keys the window's key handler runs the commands with.
    auto keys = [](QAction* act, const QKeySequence& k) {
        act->setShortcut(k);
        act->setShortcutVisibleInContextMenu(true);
    };
    keys(add(sel, "Alle Noten auswählen", "Select all notes", [rule] { rule(R::All); }), QKeySequence(Qt::CTRL | Qt::Key_A));
    sel->addSeparator();
    keys(add(sel, "Gleiche Noten auswählen", "Select same notes", [rule] { rule(R::Same); }), QKeySequence(Qt::CTRL | Qt::Key_E));
    keys(add(sel, "Alle oberhalb auswählen", "Select higher notes", [rule] { rule(R::Higher); }), QKeySequence(Qt::CTRL | Qt::Key_U));
    keys(add(sel, "Alle unterhalb auswählen", "Select lower notes", [rule] { rule(R::Lower); }), QKeySequence(Qt::CTRL | Qt::Key_D));
    sel->addSeparator();
    add(sel, "Oberste Noten auswählen", "Select highest notes", [this] {
        Session.SelectVoice(true, View.fRasterIndex);
        afterEdit();
    });
    add(sel, "Unterste Noten auswählen", "Select lowest notes", [this] {
        Session.SelectVoice(false, View.fRasterIndex);
        afterEdit();
    });
    sel->addSeparator();
    keys(add(sel, "Auswahl umkehren", "Invert selection", [this] { RunKeyCommand({KeyCmd::SelectInvert, 0, true}); }),
         QKeySequence(Qt::CTRL | Qt::Key_I));
    MyPopupMenu->addSeparator();
    // The modes are 0 for editing, 1 for inserting and 2 for deleting; notesDown tests for the
    // same numbers.
    add(MyPopupMenu, "Note / Controller bearbeiten", "Edit notes", [this] { SetEditMode(0); });
    add(MyPopupMenu, "Note / Controller einfügen", "Insert notes", [this] { SetEditMode(1); });
    add(MyPopupMenu, "Note / Controller löschen", "Delete notes", [this] { SetEditMode(2); });
    MyPopupMenu->addSeparator();
    keys(add(MyPopupMenu, "Feste Länge", "Set fixed length", [this] { RunKeyCommand({KeyCmd::FixedLength, 0, true}); }),
         QKeySequence(Qt::CTRL | Qt::Key_F));
    keys(add(MyPopupMenu, "Länge quantisieren", "Quantize length", [this] { RunKeyCommand({KeyCmd::QuantizeLength, 0, true}); }),
         QKeySequence(Qt::CTRL | Qt::Key_L));
    keys(add(MyPopupMenu, "Position quantisieren", "Quantize position",
             [this] { RunKeyCommand({KeyCmd::QuantizePosition, 0, true}); }),
         QKeySequence(Qt::CTRL | Qt::Key_Q));
    MyPopupMenu->addSeparator();
    keys(add(MyPopupMenu, "Ausschneiden", "Cut", [this] { RunKeyCommand({KeyCmd::Cut, 0, true}); }), QKeySequence(Qt::CTRL | Qt::Key_X));
    keys(add(MyPopupMenu, "Kopieren", "Copy", [this] { RunKeyCommand({KeyCmd::Copy, 0, true}); }), QKeySequence(Qt::CTRL | Qt::Key_C));
    PM_SelectionPaste = add(MyPopupMenu, "Einfügen", "Paste", [this] { RunKeyCommand({KeyCmd::Paste, 0, true}); });
    keys(PM_SelectionPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
    keys(add(MyPopupMenu, "Löschen", "Remove", [this] { RunKeyCommand({KeyCmd::Delete, 0, true}); }), QKeySequence(Qt::Key_Delete));
    MyPopupMenu->addSeparator();
    PM_Undo = add(MyPopupMenu, "Rückgängig", "Undo", [this] { UndoClick(); });
    keys(PM_Undo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    MyPopupMenu->addSeparator();
    PM_LogicalEditor = add(MyPopupMenu, "Logical Editor", "Logical Editor", [this] {
        if (svc.OpenLogicalEditor) svc.OpenLogicalEditor();
    });
    PM_LogicalEditor->setObjectName(QStringLiteral("PM_LogicalEditor"));

    // Keys go to the window, not to the scroll bars, panels or buttons (a
    // button with the focus would take Space for a click).
    for (QWidget* w : {static_cast<QWidget*>(HorizScrollBar), static_cast<QWidget*>(VertScrollBar),
                       static_cast<QWidget*>(PanelNotes), static_cast<QWidget*>(PanelKeys),
                       static_cast<QWidget*>(TimeLine), static_cast<QWidget*>(Btn_Mute), static_cast<QWidget*>(Btn_Solo),
                       static_cast<QWidget*>(Btn_Ctrls), static_cast<QWidget*>(Btn_CtrlSelect),
                       static_cast<QWidget*>(ZoomHPlus), static_cast<QWidget*>(ZoomHMinus),
                       static_cast<QWidget*>(ZoomVPlus), static_cast<QWidget*>(ZoomVMinus)})
        w->setFocusPolicy(Qt::NoFocus);
    // A list keeps the focus after a choice with the mouse; its keys still
    // go to the window's key handling, never to the list (Down would choose
    // another track and offer to drop the edits, a letter would search).
    // Unlike the other windows' key preview, a key the window leaves unused
    // does not go on to the list either.
    for (QWidget* w : {static_cast<QWidget*>(CB_TrackList), static_cast<QWidget*>(CB_Raster),
                       static_cast<QWidget*>(CB_NoteLength), static_cast<QWidget*>(HorizScrollBar),
                       static_cast<QWidget*>(VertScrollBar)})
        w->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    // Its table's keys and its menu's shortcuts are the window's own, also
    // where the main window's menu binds the same keys (Ctrl+Z, Ctrl+L, ...).
    OwnKeys(*this, [this](const QKeyEvent& e) {
        // The same test as in keyPressEvent, so the window claims just the keys it goes on to
        // handle.
        const KeyCommand k = keyCommandOf(e);
        return k.cmd != KeyCmd::None || k.consumed;
    });
    // Without tracking, Qt sends move events only while a mouse button is held.
    PanelNotes->setMouseTracking(true);
    ShowVelocity(false);
}

void TKeyEditorForm::layoutEditControls()
{
    // May be called before buildEditControls has made the controls; there is nothing to place
    // then.
    if (!Btn_Mute) return;
    Btn_Mute->setGeometry(612, 2, 26, 24);
    Btn_Solo->setGeometry(612, 26, 26, 24);
    // The range editor covers x 640 to 960 and y 2 to 50, and the single slider below, with its
    // label, lies inside that area. The two share one place, so only one of them can be of use at
    // a time.
    VelocityEditor->setGeometry(640, 2, 320, 48);
    VelocityRangeSlider->move(10, 15);  // sized by its track bitmap
    L_VelocityValue->setGeometry(644, 28, 56, 20);
    VelocityTrackBar->setGeometry(704, 28, 186, 20);
}

// Colours M and S from the song's flags, not from the clicks, so it has to run after anything that
// may have changed them. With no strip (below 0) both are black, and the test before each lookup
// keeps the index from going negative.
void TKeyEditorForm::refreshStripButtons()
{
    if (!Btn_Mute) return;
    const Song& song = doc.song();
    const int s = edited.strip;
    const bool mute = s >= 0 && song.MidiData[size_t(s)].Mute;
    const bool solo = s >= 0 && song.MidiData[size_t(s)].Solo;
    Btn_Mute->setStyleSheet(mute ? QStringLiteral("color: #FF0000") : QStringLiteral("color: #000000"));
    Btn_Solo->setStyleSheet(solo ? QStringLiteral("color: #FF0000") : QStringLiteral("color: #000000"));
}

void TKeyEditorForm::afterEdit()
{
    // repaint() paints at once, where update() would only queue the paint. The note map belongs to
    // what was last painted, so it is brought up to date before the velocity controls are set.
    PanelNotes->repaint();
    ShowVelocity(false);
}

// Begins a gesture. The song is not changed on the press; the gesture becomes an edit in notesUp,
// when the button is released.
void TKeyEditorForm::notesDown(QMouseEvent* e)
{
    if (!doc.song().MidiFileLoaded) return;
    // Takes the focus back from a combo box, so the keys that follow go to the window.
    setFocus();
    const QPointF p = e->position();
    const bool left = e->button() == Qt::LeftButton;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // The right button leaves before the gesture sees the press, so the selection stays as it was
    // for the menu to act on.
    if (e->button() == Qt::RightButton) {
        popupMenu(e->globalPosition().toPoint());
        return;
    }
    // The focus is found from the maps as painted.
    Gesture.Move(View, tb(), p.x(), p.y());
    if (Gesture.Press(View, tb(), p.x(), p.y(), left, shift)) {
        Session.ClearTrackSelection();
        Session.ExtendedSelection = false;
    }
    // A left press on empty space chooses the track-wide mode by Shift, in
    // every edit mode; a delete-mode press on a note leaves it.
    if (left && Gesture.FocusedNote < 0) Session.ExtendedSelection = shift;
    else if (left && Gesture.fEditMode == 2) Session.ExtendedSelection = false;
    PanelNotes->NoteOutline = Gesture.NoteRect;
    if (Gesture.FocusedNote >= 0 && Gesture.fEditMode == 0) {
        // FocusedNote is an index into the note map and is good only until the map is rebuilt, so
        // the record is used here and not kept.
        const TNoteMapRec& r = View.fNoteMap[size_t(Gesture.FocusedNote)];
        const int key = r.NoteOnEvent->Value[0];
        // The grabbed note sounds as a dragged one does.
        if (DragNoteVelocity > 0) {
            // Remembered so that notesUp can stop this very key. A DragNoteVelocity of 0 turns the
            // preview off, and the field then stays as it was.
            MovingNotePlaying = key;
            playPreview(key, DragNoteVelocity);
        }
        const KeyTexts t = KeyStatus(key, svc.UseGermanChords);
        stNote->setText(t.Note);
        stNoteIdx->setText(t.NoteIdx);
    }
    PanelNotes->update();
}

void TKeyEditorForm::notesUp(QMouseEvent* e)
{
    // Stopped first, so the view cannot scroll on by itself once the button is up.
    AutoScrollTimer->stop();
    const QPointF p = e->position();
    const GestureAction a = Gesture.Release(View, tb(), p.x(), p.y(), e->button() == Qt::LeftButton);
    // The outline and overlays of the drag are cleared before the edit is applied, because
    // applyAction may paint at once and would otherwise show them once more.
    PanelNotes->NoteOutline = QRect();
    PanelNotes->Overlay = QRect();
    PanelNotes->OverlayLine = QLine();
    // -1 stands for no key sounding, so a release without a preview stops nothing.
    if (MovingNotePlaying >= 0) {
        stopPreview(MovingNotePlaying);
        MovingNotePlaying = -1;
    }
    applyAction(a);
    PanelNotes->update();
}

// Carries out what a finished gesture stands for: each kind leads to one call on the session.
// Clicking, moving or resizing a note also sets selectAfter, so the note ends up selected; the
// other kinds just repaint, and a rectangle refreshes the velocity controls too.
void TKeyEditorForm::applyAction(const GestureAction& a)
{
    // Taken from the view as it is now, so lane edits go to the controller on show.
    const LaneKind lane{View.fControllerIndex, View.fCtrlValue};
    PtrMidiEvent selectAfter = nullptr;
    switch (a.kind) {
    case GestureAction::None:
        return;
    case GestureAction::SelectNote:
        selectAfter = a.event;
        break;
    case GestureAction::NoteMoved:
        Session.NoteMoved(a.event, a.note, a.pos1);
        selectAfter = a.event;
        break;
    case GestureAction::NoteEndChanged:
        Session.NoteEndChanged(a.event, a.pos2, View.NoteLengthIndex);
        selectAfter = a.event;
        break;
    case GestureAction::EndSelection:
        Session.SelectRectangle(a.pos1, a.note1, a.pos2, a.note);
        break;
    case GestureAction::LaneValues:
        Session.SetLaneValues(lane, a.pos1, a.val1, a.pos2, a.val2, a.clickPos);
        break;
    case GestureAction::InsertNote:
        Session.NoteInserted(a.pos1, a.note, a.shift, View.NoteLengthIndex);
        break;
    case GestureAction::InsertLane:
        Session.InsertLaneLine(lane, a.pos1, a.val1, a.pos2, a.val2, View.fRasterIndex);
        break;
    case GestureAction::DeleteNote:
        Session.NoteDeleted(a.event);
        break;
    case GestureAction::DeleteLaneEvent:
        Session.LaneEventDeleted(a.event, lane);
        break;
    case GestureAction::DeleteLaneRange:
        Session.DeleteLaneRange(lane, a.pos1, a.pos2);
        break;
    }
    if (selectAfter) {
        // The note stays selected; with Shift the earlier selection stays too.
        // One selected note shows its own slider, several the range editor.
        Session.SelectNote(selectAfter, a.shift);
        // The order counts: the new selection is counted first, then painted, and only then are
        // the velocity controls chosen.
        Session.RecountSelection();
        PanelNotes->repaint();
        ShowVelocity(true);
        return;
    }
    if (a.kind == GestureAction::EndSelection) {
        afterEdit();
        return;
    }
    PanelNotes->repaint();
}

// Switches the menu's entries to fit the selection, then opens it. popup() returns at once, so the
// chosen entry runs later, from the event loop.
void TKeyEditorForm::popupMenu(const QPoint& global)
{
    const int inView = KeyEditSession::CountSelectedNotes(View.fNoteMap);
    // A track-wide selection counts as something selected even when none of its notes is in view.
    const bool any = Session.ExtendedSelection || inView > 0;
    PM_Undo->setEnabled(Session.CanUndo());
    PM_SelectionPaste->setEnabled(Session.HasClipboard());
    for (QAction* act : MyPopupMenu->actions()) {
        const QString t = act->text();
        if (t == tr2(svc.German, "Feste Länge", "Set fixed length") || t == tr2(svc.German, "Länge quantisieren", "Quantize length") ||
            t == tr2(svc.German, "Position quantisieren", "Quantize position") || t == tr2(svc.German, "Ausschneiden", "Cut") ||
            t == tr2(svc.German, "Kopieren", "Copy") || t == tr2(svc.German, "Löschen", "Remove"))
            act->setEnabled(any);
        if (act->menu())
            for (QAction* s : act->menu()->actions()) {
                const QString st = s->text();
                // What is left for the last branch are the same, higher and lower rules. They
                // start from one reference note, so they need exactly one selected in view: with
                // two selected, or a track-wide selection, they are off.
                if (st == tr2(svc.German, "Auswahl umkehren", "Invert selection")) s->setEnabled(any);
                else if (st != tr2(svc.German, "Alle Noten auswählen", "Select all notes") && !s->isSeparator() &&
                         st != tr2(svc.German, "Oberste Noten auswählen", "Select highest notes") &&
                         st != tr2(svc.German, "Unterste Noten auswählen", "Select lowest notes"))
                    s->setEnabled(!Session.ExtendedSelection && inView == 1);
            }
    }
    MyPopupMenu->popup(global);
}

// Switches between editing, inserting and deleting. Going to insert or delete drops the selection,
// while going back to editing keeps it; the velocity statistics are emptied in each case before
// the controls are refreshed.
void TKeyEditorForm::SetEditMode(int mode)
{
    Gesture.fEditMode = mode;
    if (mode != 0) {
        Session.ClearTrackSelection();
        PanelNotes->repaint();
    }
    Session.Stats = {};
    ShowVelocity(false);
}

void TKeyEditorForm::UndoClick()
{
    // The player must not go on through events that are being swapped out;
    // it stays stopped afterwards.
    if (!Session.CanUndo() && !Session.CanRedo()) return;
    if (svc.IsPlaying && svc.IsPlaying() && svc.Stop) svc.Stop();
    // Playback has been stopped by now, also when Undo returns false.
    if (!Session.Undo()) return;
    PanelNotes->repaint();
    ShowVelocity(true);
}

// Offers to put the track back as it was opened and returns true only if that was done. Without a
// Confirm hook nothing is ever discarded. Both callers go on whatever the answer, so a "no" keeps
// the edits.
bool TKeyEditorForm::discardChanges()
{
    if (!Session.CanDiscard() || !svc.Confirm) return false;
    if (!svc.Confirm(tr2(svc.German, "Sollen alle Änderungen verworfen werden?", "Discard all the changes made?")))
        return false;
    return Session.RestoreOriginal();
}

// Moves the editor to another track. The order matters: edits are settled and drum notes counted
// while the session still holds the old track, and the old strip is read before setEdited replaces
// it.
void TKeyEditorForm::changeSwitchTrack(int track)
{
    discardChanges();
    // The track left behind may have new or fewer drum notes; one put back
    // as it was opened has those already counted.
    if (!Session.RestoreDone) Session.UpdateDrumChannelStats();
    // M and S stay with the editor: a strip the editor muted or soloed is
    // released, and the newly shown one is switched the same way.
    const int left = edited.strip;
    const Song& song = doc.song();
    // Both flags are noted before either hook runs, because the hooks change them. With strip 3
    // muted and the new track on strip 5, Mute runs for 3 and then for 5. The test for the hook is
    // part of the flag, so the later calls need none.
    const bool muted = left >= 0 && song.MidiData[size_t(left)].Mute && svc.Mute;
    const bool soloed = left >= 0 && song.MidiData[size_t(left)].Solo && svc.Solo;
    if (muted) svc.Mute(left);
    if (soloed) svc.Solo(left);
    setEdited(track);
    if (edited.strip >= 0 && muted) svc.Mute(edited.strip);
    if (edited.strip >= 0 && soloed) svc.Solo(edited.strip);
    ShowingTrack = Track;
    Session.Open(track);
    // A fresh gesture drops the focused note, an index into the old track's map, and the edit mode
    // with it.
    Gesture = NoteGesture{};
    refreshStripButtons();
    ShowVelocity(false);
    repaintAll();
}

// Returns false when the editor is hidden or shows another strip, which tells the caller that
// nothing was done. On true the solo went through the editor's own command, so its S button is
// already right.
bool TKeyEditorForm::SoloFromMixer(int strip)
{
    if (!isVisible() || edited.strip < 0 || edited.strip != strip) return false;
    RunKeyCommand({KeyCmd::Solo, 0, true});
    return true;
}

// Runs one command from a key, button or menu entry. Cases that finish their own work return; note
// edits break out with `changed` set, and the shared end of the method repaints and recounts for
// them. A new edit command should therefore break, not return.
void TKeyEditorForm::RunKeyCommand(const KeyCommand& k)
{
    const Song& song = doc.song();
    const bool loaded = song.MidiFileLoaded;
    const int t = tb();
    // A reference to the view's live map, not a copy, so it changes whenever the map is rebuilt.
    const std::vector<TNoteMapRec>& map = View.fNoteMap;
    const bool playing = svc.IsPlaying && svc.IsPlaying();
    int changed = 0;
    int transposed = 0;
    switch (k.cmd) {
    case KeyCmd::Play:
        if (loaded && svc.Play) svc.Play();
        return;
    case KeyCmd::Stop:
        if (loaded && svc.Stop) svc.Stop();
        return;
    case KeyCmd::ForwardHold:
    case KeyCmd::RewindHold:
        // True starts winding in the given direction; keyReleaseEvent sends the matching false
        // when the key comes up.
        if (loaded && svc.Wind) svc.Wind(k.cmd == KeyCmd::ForwardHold ? 1 : -1, true);
        return;
    case KeyCmd::Rewind9:
        // Does nothing during playback or when the last play time is 0.
        if (loaded && !playing && svc.LastPlayTimeMs && svc.LastPlayTimeMs() != 0 && svc.BackToLastStart)
            svc.BackToLastStart();
        return;
    case KeyCmd::PlayStop:
        if (!loaded) return;
        if (playing && svc.Stop) svc.Stop();
        else if (!playing && svc.Play) svc.Play();
        return;
    case KeyCmd::Close:
        // Closing is refused while a mouse button is down, so a drag is not cut off halfway.
        if (Gesture.fMouseDown) return;
        discardChanges();
        close();
        return;
    case KeyCmd::ScrollEnd:
        HorizScrollBar->setValue(HorizScrollBar->maximum());
        return;
    case KeyCmd::ScrollHome:
        HorizScrollBar->setValue(0);
        return;
    case KeyCmd::ScrollMeasureBack:
        HorizScrollBar->setValue(HorizScrollBar->value() - 1);
        return;
    case KeyCmd::ScrollMeasureForward:
        HorizScrollBar->setValue(HorizScrollBar->value() + 1);
        return;
    case KeyCmd::OctaveDown:
        VertScrollBar->setValue(VertScrollBar->value() - 1);
        return;
    case KeyCmd::OctaveUp:
        // Stops one short of the end: with a maximum of 10, value 8 goes to 9 and 9 stays.
        if (VertScrollBar->value() < VertScrollBar->maximum() - 1) VertScrollBar->setValue(VertScrollBar->value() + 1);
        return;
    case KeyCmd::MoveBack:
    case KeyCmd::MoveForward: {
        const int32_t step = NoteStepTicks(View.fRasterIndex, t, 1);
        changed = Session.MoveSelected(map, k.cmd == KeyCmd::MoveBack ? -step : step);
        break;
    }
    case KeyCmd::MoveMeasureBack:
        changed = Session.MoveSelected(map, -Session.MeasureStep(map, true));
        break;
    case KeyCmd::MoveMeasureForward:
        changed = Session.MoveSelected(map, Session.MeasureStep(map, false));
        break;
    case KeyCmd::Shorten:
        changed = Session.ShortenSelected(map, NoteStepTicks(View.NoteLengthIndex, t, 1));
        break;
    case KeyCmd::Lengthen:
        changed = Session.LengthenSelected(map, NoteStepTicks(View.NoteLengthIndex, t, 1));
        break;
    // The transpose cases only note the distance in semitones; the work is done once, after the
    // switch.
    case KeyCmd::TransposeUp: transposed = 1; break;
    case KeyCmd::TransposeDown: transposed = -1; break;
    case KeyCmd::TransposeOctaveUp: transposed = 12; break;
    case KeyCmd::TransposeOctaveDown: transposed = -12; break;
    case KeyCmd::Delete:
        changed = Session.Remove(map);
        break;
    case KeyCmd::Raster:
    case KeyCmd::NoteLength:
    case KeyCmd::RasterAndLength:
        // RasterAndLength passes both tests and so sets both boxes to the same index.
        if (k.cmd != KeyCmd::NoteLength) CB_Raster->setCurrentIndex(k.arg);
        if (k.cmd != KeyCmd::Raster) CB_NoteLength->setCurrentIndex(k.arg);
        return;
    case KeyCmd::SelectAll:
        Session.SelectByRule(KeyEditSession::Rule::All, map);
        afterEdit();
        return;
    case KeyCmd::SelectLower:
    case KeyCmd::SelectSame:
    case KeyCmd::SelectHigher: {
        const auto r = k.cmd == KeyCmd::SelectLower  ? KeyEditSession::Rule::Lower
                       : k.cmd == KeyCmd::SelectSame ? KeyEditSession::Rule::Same
                                                     : KeyEditSession::Rule::Higher;
        if (Session.SelectByRule(r, map) > 0) afterEdit();
        return;
    }
    case KeyCmd::SelectInvert:
        // Zero counts as a result here, unlike with the rules above, so the panel is painted again
        // for it too.
        if (Session.SelectInvert(map) >= 0) afterEdit();
        return;
    case KeyCmd::Copy:
        Session.Copy(map);
        return;
    case KeyCmd::Cut:
        changed = Session.Cut(map);
        break;
    case KeyCmd::Paste:
        changed = Session.Paste(ActivePosition);
        break;
    case KeyCmd::FixedLength:
        changed = Session.FixedLengthSelected(map, NoteStepTicks(View.NoteLengthIndex, t, t / 2));
        break;
    case KeyCmd::QuantizeLength:
        changed = Session.QuantizeLengthSelected(map, NoteStepTicks(View.NoteLengthIndex, t, t / 2));
        break;
    case KeyCmd::QuantizePosition:
        changed = Session.QuantizePositionSelected(map, NoteStepTicks(View.fRasterIndex, t, t / 2));
        break;
    case KeyCmd::Undo:
        UndoClick();
        return;
    case KeyCmd::SoloIfNoDrums:
        // A drum strip ends here; any other falls through to the plain solo.
        if (svc.IsDrumStrip && edited.strip >= 0 && svc.IsDrumStrip(edited.strip)) return;
        [[fallthrough]];
    case KeyCmd::Solo:
        if (svc.Solo && edited.strip >= 0) svc.Solo(edited.strip);
        refreshStripButtons();
        return;
    case KeyCmd::Mute:
        if (svc.Mute && edited.strip >= 0) svc.Mute(edited.strip);
        refreshStripButtons();
        return;
    case KeyCmd::ZoomVOut: ZoomVStep(false); return;
    case KeyCmd::ZoomVIn: ZoomVStep(true); return;
    case KeyCmd::ZoomHOut: ZoomHStep(false); return;
    case KeyCmd::ZoomHIn: ZoomHStep(true); return;
    default:
        return;
    }
    if (transposed != 0) {
        changed = Session.TransposeSelected(map, transposed);
        // The transpose preview: the pitch a selection was made by (Ctrl+click
        // on a key, same, higher or lower) follows the notes, in view or not;
        // else the most selected key in view sounds at its new pitch.
        if (changed > 0) {
            PanelNotes->repaint();
            // Read after the repaint above, which brings in the pitches as transposed.
            int pitch = View.fSelectedNoteIdx;
            int& ref = Session.ExtendedSelNoteIdx;
            // A negative reference means there is none. One semitone up, 126 becomes 127 and is
            // played; 127 itself fails the test, and the pitch from the view is used instead.
            if (Session.ExtendedSelection && ref >= (transposed > 0 ? 0 : 1) && ref <= (transposed > 0 ? 126 : 127)) {
                ref += transposed;
                pitch = ref;
            }
            // A pitch that already sounds is not struck again, and the old one is stopped before
            // the new one starts, so at most one transpose preview sounds.
            if (DragNoteVelocity > 0 && pitch >= 0 && pitch <= 127 && pitch != TransposerNotePlaying) {
                if (TransposerNotePlaying >= 0) stopPreview(TransposerNotePlaying);
                TransposerNotePlaying = pitch;
                playPreview(pitch, DragNoteVelocity);
            }
        }
    }
    // Painting comes first, then the recount, then the velocity controls, which show the selection
    // as it is after the edit.
    if (changed > 0) {
        PanelNotes->repaint();
        Session.RecountSelection();
        ShowVelocity(false);
    }
}

// Gets the events of the combo boxes and scroll bars before they do. Only key presses and releases
// are redirected to the window's handlers; everything else takes its normal way.
bool TKeyEditorForm::eventFilter(QObject* watched, QEvent* e)
{
    const bool press = e->type() == QEvent::KeyPress, release = e->type() == QEvent::KeyRelease;
    if (!press && !release) return QWidget::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Tab and Shift+Tab still move the focus on.
    const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                     !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (tab) return QWidget::eventFilter(watched, e);
    if (press) keyPressEvent(k);
    else keyReleaseEvent(k);
    // Taken here: a key the window left unused would otherwise go on up to
    // the window and run a second time (Esc would ask twice whether to drop
    // the edits).
    k->accept();
    return true;
}

// Used both to claim keys and to run them, so the two cannot disagree. Whether a combo box has the
// focus is passed on, since that can change what a key stands for.
KeyCommand TKeyEditorForm::keyCommandOf(const QKeyEvent& e) const
{
    const bool listFocus = CB_TrackList->hasFocus() || CB_NoteLength->hasFocus() || CB_Raster->hasFocus();
    const int key = DigitRowKey(e.key(), e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey());
    return KeyCommandFor(key, e.modifiers(), e.text(), !listFocus);
}

void TKeyEditorForm::keyPressEvent(QKeyEvent* e)
{
    const KeyCommand k = keyCommandOf(*e);
    // A key can also be consumed without having a command: it then passes this test, RunKeyCommand
    // does nothing and the key is swallowed. A command that is not marked consumed runs and still
    // goes on to the base class.
    if (k.cmd == KeyCmd::None && !k.consumed) {
        QWidget::keyPressEvent(e);
        return;
    }
    RunKeyCommand(k);
    if (!k.consumed) QWidget::keyPressEvent(e);
}

void TKeyEditorForm::keyReleaseEvent(QKeyEvent* e)
{
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const int key = e->key();
    // Page Up and the keypad's plus give 1, Page Down and the keypad's minus give -1. Plus and
    // minus elsewhere on the keyboard lack the keypad modifier and give 0.
    const int wind = key == Qt::Key_PageUp || (keypad && key == Qt::Key_Plus)    ? 1
                     : key == Qt::Key_PageDown || (keypad && key == Qt::Key_Minus) ? -1
                                                                                   : 0;
    // A held key can send release events as it repeats. Acting on those would end the winding
    // while the key is still down.
    if (wind != 0 && !e->isAutoRepeat()) {
        if (doc.song().MidiFileLoaded && svc.Wind) svc.Wind(wind, false);
        return;
    }
    // Ends the preview that a transpose command started. -1 marks that none sounds, so the next
    // transpose may play the same pitch again.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && TransposerNotePlaying >= 0) {
        stopPreview(TransposerNotePlaying);
        TransposerNotePlaying = -1;
    }
    QWidget::keyReleaseEvent(e);
}

}  // namespace vlx
