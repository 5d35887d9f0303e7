/*
 * Carries out clicks, wheel turns and keys on the strips' buttons and velocity fields. The
 * handlers check that a song is loaded and mostly that the strip is in use, select the strip, let
 * a function on ctx do the change and then redraw the widgets concerned. Two parts run over time:
 * the controller reset sends its steps from single-shot timers, with fResetRunning shutting out a
 * second run, and the velocity field uses fEverythingOK to tell VelocityExit that a key has
 * already settled the entry. VelocityEditorStrip names the strip the range slider writes to, with
 * -1 for none.
 */
#include "mixer/ui/MixerPanel.h"

#include "controls/ui/SliderFactory.h"
#include "mixer/MixerContext.h"
#include "mixer/PatchNameDisplay.h"
#include "core/Lang.h"
#include "mixer/AddChannelTrack.h"
#include "mixer/StripMenus.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "mixer/Transposition.h"
#include "mixer/VelocityEdit.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace vlx {

namespace {

QString noSongMessage(bool de)
{
    return tr2(de, QStringLiteral("Bitte öffnen Sie ein Midifile."), QStringLiteral("Please open a midi file."));
}

}  // namespace

// ---------------------------------------------------------------------------
// Mute, solo, transposition

void TMixerPanel::MuteMouseDown(int s, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(ctx.german()));
        return;
    }
    // The index is used without a range check, so s has to lie within 0 to 15.
    if (!ctx.song.MidiData[size_t(s)].Active)
        return;
    // The right button is handled before the test for the left one; a middle click falls through
    // to that test and does nothing.
    if (button == Qt::RightButton) {
        if (DeleteStrip) DeleteStrip(s);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    // With Ctrl held the active strip stays as it is, and MuteClick learns of the key through its
    // last argument.
    if (!ctrl)
        SetMidiChannel(s);
    MuteClick(ctx, s, ctrl);
    UpdateMuteButtons();
}

void TMixerPanel::SoloMouseDown(int s, Qt::KeyboardModifiers shift)
{
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(ctx.german()));
        return;
    }
    if (!ctx.song.MidiData[size_t(s)].Active)
        return;
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (!ctrl)
        SetMidiChannel(s);
    // The browser is asked first, and the key editor only if the browser is absent or declines.
    // Either one takes the solo over by returning true. Ctrl bypasses both and goes straight to
    // SoloClick.
    const bool handedOver = !ctrl && ((SoloThroughBrowser && SoloThroughBrowser(s)) ||
                                      (SoloThroughKeyEditor && SoloThroughKeyEditor(s)));
    if (!handedOver)
        SoloClick(ctx, s, ctrl);
    // Runs in either case, since a solo that was handed over may have changed the lamps too.
    ShowSoloAndMute();
}

void TMixerPanel::ShowSoloAndMute()
{
    // While some strip is on solo, the 16 mute buttons are disabled; they come back when the last
    // solo ends.
    const bool any = AnySolo(ctx);
    for (int n = 0; n < 16; ++n) {
        Btn_Mute[size_t(n)]->setEnabled(!any);
        UpdateSoloButtons(n);
    }
    UpdateMuteButtons();
}

void TMixerPanel::RecMouseDown(int s, Qt::MouseButton button)
{
    const bool de = ctx.german();
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(de));
        return;
    }
    // Without a player the device number passed is 0. This check stands before the question about
    // an unused strip, so no track is added when recording is blocked anyway.
    const QString noInput = RecordingBlockedMessage(ctx.Player ? ctx.Player->MidiInDeviceListElm : 0,
                                                    ctx.settings.MidiInputName, false, s, de);
    if (!noInput.isEmpty()) {
        main.ShowMessage(noInput);
        return;
    }
    if (RecordingRunning && RecordingRunning())
        return;  // the take goes on into the strip it began on
    if (!ctx.song.MidiData[size_t(s)].Active) {
        // Only a left click offers to activate an unused strip; a right click on one ends here
        // without a menu.
        if (button != Qt::LeftButton)
            return;
        if (!main.AskYesNo(tr2(de, QStringLiteral("Dieser Midikanal ist zZ. nicht belegt.\rSoll dieser aktiviert und für MIDI-Aufnahme eingeschaltet?"),
                                       QStringLiteral("This midi channel is not in use.\rShould it be activated and turned on for MIDI recording?"))))
            return;
        const TAddTrackResult r = AddChannelTrack(ctx, s);
        if (!r.Ok) {
            // A failure may come without a text, and then the click ends silently.
            if (!r.Message.isEmpty())
                main.ShowMessage(r.Message);
            return;
        }
        // After the track is added the method carries on, so the same click that activates the
        // strip also arms it below.
        ShowStripNames();
        main.L_VolumeValue[size_t(s)]->setText(QStringLiteral("100"));
        main.Sliders->TB_Volume[size_t(s)]->setEnabled(true);
        SetVolumeValue(s, 100);
    }
    if (button == Qt::RightButton) {
        ShowRecTransposeMenu(s);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    SetMidiChannel(s);
    // This is a toggle, so a second click disarms. SetMidiChannel comes first and accepts a newly
    // added strip if it is in use by now.
    const TRecArm arm = ToggleRecordArm(ctx, s);
    if (OnRecArm)
        OnRecArm(s, arm.Channel, arm.Armed);
    // The lamps of all 16 strips are redrawn, as arming one strip may alter the Rec flag of
    // others.
    for (int n = 0; n < 16; ++n)
        Btn_Rec[size_t(n)]->setState(ctx.song.MidiData[size_t(n)].Rec ? QStringLiteral("LED red") : QStringLiteral("LED off"));
}

void TMixerPanel::ShowRecTransposeMenu(int s)
{
    if (s < 0 || s > 15)
        return;
    QMenu* m = PopupMenu_RecTranspose;
    // The menu is filled anew on each opening. Clearing it deletes the old actions it owns, along
    // with their connections, so a click cannot reach an earlier strip.
    m->clear();
    // Without the callback the current transposition counts as 0, and the item for 0, if there is
    // one, gets the check mark.
    const int now = RecTransposeOf ? RecTransposeOf(s) : 0;
    QAction* info = m->addAction(RecTransposeTitle(ctx.song.MidiData[size_t(s)].MidiChannel & 15, now));
    info->setObjectName(QStringLiteral("PMRT_Info"));
    // The first entry is just a heading, disabled so that it cannot be chosen.
    info->setEnabled(false);
    for (const TRecTransposeItem& item : RecTransposeItems()) {
        QAction* a = m->addAction(QLatin1String(item.Text));
        a->setCheckable(true);
        a->setChecked(item.Semitones == now);
        // The lambda runs long after the loop has ended, so it takes strip and semitones by value.
        const int semitones = item.Semitones;
        connect(a, &QAction::triggered, this, [this, s, semitones] {
            if (SetRecTranspose) SetRecTranspose(s, semitones);
        });
    }
    m->setProperty("Tag", s);
    // Beside the button, opening upwards over the strip.
    TStripButton* b = Btn_Rec[size_t(s)];
    // For a button 20 wide and 20 high the point is (24, -78): 4 pixels to its right and 78 above
    // its top edge.
    m->popup(b->mapToGlobal(QPoint(b->width() + 4, b->height() - 98)));
}

void TMixerPanel::ShowRecLamp(bool lit)
{
    if (L_Rec)
        L_Rec->setStyleSheet(lit ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #4C5761;"));
}

void TMixerPanel::ResetButtonClick()
{
    // The reset is still running when this method returns; a further click during that time is
    // ignored.
    if (fResetRunning)
        return;
    const TResetPasses passes = ResetPassesNow(ctx);
    if (!passes.WhilePlaying && !passes.HeldOpen)
        return;
    fResetRunning = true;
    Btn_Reset->setState(QStringLiteral("LED orange"));
    // setState merely requests a repaint for later, but the first steps are sent straight away.
    // This call draws the lamp before them.
    Btn_Reset->repaint();
    // If both passes are due, the one for playing goes first and the flag keeps the second in
    // mind. If only HeldOpen is set, the line below starts with that pass.
    fResetThenHeldOpen = passes.WhilePlaying && passes.HeldOpen;
    startResetPass(!passes.WhilePlaying);
}

void TMixerPanel::startResetPass(bool heldOpenPass)
{
    fResetSteps = ResetPassSteps(ctx, heldOpenPass);
    fResetNext = 0;
    resetStep();
}

// Sends steps up to the next pause, then returns to the event loop and lets a timer call it again.
// With three steps and a pause after the first, it sends one, waits 15 ms, sends two and then goes
// to the closing 100 ms.
void TMixerPanel::resetStep()
{
    while (fResetNext < fResetSteps.size()) {
        // The index moves on before the step is sent, so the timer's next call resumes with the
        // following step.
        const TResetStep step = fResetSteps[fResetNext++];
        SendStripReset(ctx, step.Strip);
        // A pause after the last step is left out, since the closing wait follows anyway.
        if (step.PauseAfter && fResetNext < fResetSteps.size()) {
            QTimer::singleShot(15, this, &TMixerPanel::resetStep);
            return;
        }
    }
    // A last pause, then the second pass or the end.
    QTimer::singleShot(100, this, [this] {
        // The state is asked again because it may have changed during the first pass. The flag is
        // cleared before the second pass starts, so that pass ends in the branch below.
        // fResetRunning stays set between the two.
        if (fResetThenHeldOpen && ResetPassesNow(ctx).HeldOpen) {
            fResetThenHeldOpen = false;
            startResetPass(true);
            return;
        }
        fResetThenHeldOpen = false;
        Btn_Reset->setState(QStringLiteral("LED off"));
        fResetRunning = false;
    });
}

void TMixerPanel::TransposeMouseDown(int s, int dir)
{
    if (!ctx.song.MidiFileLoaded || !ctx.song.MidiData[size_t(s)].Active)
        return;
    // The strip is selected before its button is lit. The lamp shows the press; TransposeMouseUp
    // then redraws the buttons from the stored transposition.
    SetMidiChannel(s);
    (dir < 0 ? TransposeMinus : TransposePlus)[size_t(s)]->setState(dir < 0 ? QStringLiteral("TransposeMinusOn")
                                                                            : QStringLiteral("TransposePlusOn"));
    StripOctaveStep(ctx, s, dir);
}

void TMixerPanel::TransposeMouseUp(int s)
{
    if (!ctx.song.MidiFileLoaded) {
        main.ShowMessage(noSongMessage(ctx.german()));
        return;
    }
    if (ctx.song.MidiData[size_t(s)].Active)
        ShowTransposeButtons();
}

void TMixerPanel::SongTransposeClick(int dir)
{
    // A false result means nothing was changed, so neither the redraw nor the callback is needed.
    if (!SongTransposeStep(ctx, dir))
        return;
    ShowTransposeButtons();
    if (OnSongTransposed)
        OnSongTransposed();
}

void TMixerPanel::ITModeClick(int mode)
{
    if (SetTransposeMode(ctx, mode))
        ShowTransposeButtons();
}

// ---------------------------------------------------------------------------
// Velocity row and editor

void TMixerPanel::ResetVelocityEditor()
{
    // The strip is cleared before the slider moves. Otherwise VelocityRangeChanged could take the
    // reset for an edit and write 1 to 127 into the strip's notes. The range starts at 1 because a
    // MIDI note-on with velocity 0 counts as a note-off.
    ctx.mixer.VelocityEditorStrip = -1;
    if (TRangeSlider* rs = main.Sliders->VelocityRangeSlider) {
        rs->setMinValue(1);
        rs->setMaxValue(127);
    }
}

void TMixerPanel::VelocityMouseDown(int s, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    // Ctrl opens the range editor and leaves the active strip alone; a plain press goes on to the
    // repeat timer below.
    if (shift.testFlag(Qt::ControlModifier)) {
        ResetVelocityEditor();
        if (!OpenVelocityEditor(ctx, s)) {
            main.VelocityEditor->hide();
            return;
        }
        // The range is set while the editor names no strip, so showing it rewrites nothing.
        ctx.mixer.VelocityEditorStrip = -1;
        // NewMin and NewMax put the slider back where this strip's range stands now, not at the
        // full range.
        const TNotesVelocity& nv = ctx.mixer.NotesVelocities[size_t(s)];
        if (TRangeSlider* rs = main.Sliders->VelocityRangeSlider) {
            rs->setMinValue(float(nv.NewMin));
            rs->setMaxValue(float(nv.NewMax));
        }
        const TVelocityMarks m = VelocityMarks(ctx, s);
        Sh_Velocity[0]->move(m.MinX, Sh_Velocity[0]->y());
        Sh_Velocity[1]->move(m.MeanX, Sh_Velocity[1]->y());
        Sh_Velocity[2]->move(m.MaxX, Sh_Velocity[2]->y());
        Sh_Velocity[1]->setVisible(m.MeanVisible);
        L_VelocityEditorMidiCh->setText(QString::number(s + 1));
        main.VelocityEditor->move(main.Panel_Velocities->x() + main.L_Velocity[size_t(s)]->x() - 6, main.VelocityEditor->y());
        // Set only after the slider has its values; from here on its movements change this strip.
        ctx.mixer.VelocityEditorStrip = s;
        main.VelocityEditor->show();
        main.VelocityEditor->raise();
        return;
    }
    if (!ctx.song.MidiData[size_t(s)].Active)
        return;
    SetMidiChannel(s);
    // The right button counts up, any other down. The press itself alters nothing: it picks the
    // direction and starts the 700 ms timer, which VelocityMouseUp stops again.
    fVelocityDelta = button == Qt::RightButton ? +1 : -1;
    VelocityTimer.start(700);
}

void TMixerPanel::VelocityMouseUp() { VelocityTimer.stop(); }

void TMixerPanel::VelocityWheel(int s, int delta)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    // The sign of the turn counts, not its size: -120 and -15 are both one step down.
    StepVelocityOffset(ctx, s, delta < 0 ? -1 : +1);
    ShowVelocity(s);
}

void TMixerPanel::VelocityDblClick(int s)
{
    if (!ctx.song.MidiFileLoaded || !ctx.song.MidiData[size_t(s)].Active)
        return;
    // A timer left running by the press would go on changing the offset while the entry field is
    // open.
    VelocityTimer.stop();
    if (fActiveVelocityField != 0 && !fVelocityEditOnEntry.isEmpty()) {
        fEverythingOK = true;
        const int other = fActiveVelocityField - 1;
        SetVelocityOffset(ctx, other, VelocityOffsetFromEntry(fVelocityEditOnEntry, VelocityOffset(ctx, other)));
        main.L_Velocity[size_t(other)]->setText(fVelocityEditOnEntry);
    }
    // Holds the strip number plus one, so that 0 can mean no field is open: strip 4 is stored as
    // 5.
    fActiveVelocityField = s + 1;
    SetMidiChannel(s);
    fVelocityEditBackup = fVelocityEditOnEntry = QString::number(VelocityOffset(ctx, s));
    // The strips are 37 pixels apart, so the field for strip 3 moves to x = 111. The Tag set next
    // is how VelocityKey and VelocityExit find the strip.
    E_Velocity->move(37 * s, 0);
    E_Velocity->setProperty("Tag", s);
    E_Velocity->setText(fVelocityEditOnEntry);
    // With the text selected, the first digit typed replaces the old number.
    E_Velocity->selectAll();
    E_Velocity->show();
    E_Velocity->setFocus();
}

void TMixerPanel::VelocityKey(int key)
{
    const int s = E_Velocity->property("Tag").toInt();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        fActiveVelocityField = 0;
        // Set before hide(), because hiding a focused field takes its focus away and can lead to
        // VelocityExit at once.
        fEverythingOK = true;
        E_Velocity->hide();
        // An empty field leaves the offset unchanged.
        if (!E_Velocity->text().isEmpty()) {
            SetVelocityOffset(ctx, s, VelocityOffsetFromText(E_Velocity->text()));
            ShowVelocity(s);
        }
    } else if (key == Qt::Key_Escape) {
        fActiveVelocityField = 0;
        fEverythingOK = true;  // nothing is stored, and nothing restored
        E_Velocity->hide();
    }
}

void TMixerPanel::VelocityExit()
{
    // Return, Enter and Escape have set the flag and hidden the field, so this exit just uses the
    // flag up. It has to be cleared, or the next exit without a key would pass for a settled one.
    if (!E_Velocity->isVisible() && fEverythingOK) {
        fEverythingOK = false;
        return;
    }
    E_Velocity->hide();
    if (fEverythingOK) {
        fEverythingOK = false;
        return;
    }
    const int s = E_Velocity->property("Tag").toInt();
    // Without the flag, what is stored and shown comes from fVelocityEditOnEntry, not from the
    // text now in the field.
    SetVelocityOffset(ctx, s, VelocityOffsetFromEntry(fVelocityEditOnEntry, VelocityOffset(ctx, s)));
    main.L_Velocity[size_t(s)]->setText(fVelocityEditOnEntry);
    fActiveVelocityField = 0;
}

void TMixerPanel::VelocityRangeChanged(bool lower)
{
    TRangeSlider* rs = main.Sliders->VelocityRangeSlider;
    if (!rs)
        return;
    // Fractions are cut off, so a handle at 63.9 counts as 63.
    const int lo = int(std::trunc(rs->MinValue()));
    const int hi = int(std::trunc(rs->MaxValue()));
    const int s = ctx.mixer.VelocityEditorStrip;
    // The bound that did not move is passed as -1. If no strip is named, the notes are left alone
    // and the code below still updates the two numbers.
    if (s >= 0 && s < 16)
        SetVelocityRange(ctx, s, lower ? lo : -1, lower ? -1 : hi, ctx.Player ? ctx.Player->RandomVelocity : nullptr);
    L_VelocityNewMin->setText(QString::number(lo));
    L_VelocityNewMax->setText(QString::number(hi));
    // The numbers travel with the handles at 2.03 pixels per velocity step: a lower bound of 64
    // gives 129 + 13 = 142, an upper bound of 127 gives 257 + 56 = 313.
    L_VelocityNewMin->move(int(std::trunc(lo * 2.03)) + 13, L_VelocityNewMin->y());
    L_VelocityNewMax->move(int(std::trunc(hi * 2.03)) + 56, L_VelocityNewMax->y());
}

void TMixerPanel::CloseVelocityEditor()
{
    main.VelocityEditor->hide();
    // With no strip named, later movements of the range slider cannot change notes.
    ctx.mixer.VelocityEditorStrip = -1;
}

}  // namespace vlx
