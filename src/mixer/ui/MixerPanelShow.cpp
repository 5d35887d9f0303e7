/*
 * Keeps the mixer panel's widgets in step with the song and the mixer state, and carries slider
 * movements back into the song. The Show methods read ctx and fill faders, labels, lamps and
 * meters; ShowSong, ShowAfterTake, ShowNoSong and SongEdited are the wider refreshes built from
 * them. SetMidiChannel moves the active strip, which the controller sliders then edit.
 * SliderChanged is the way back: it turns a moved slider into an edit through StripControllerEdit.
 * The two directions are kept apart by fShowing, which has to be true while code sets a slider
 * merely to show a value, or that value would be taken for an edit.
 */
#include "mixer/ui/MixerPanel.h"
#include "core/Lang.h"

#include "controls/ui/SliderFactory.h"
#include "mixer/MixerContext.h"
#include "mixer/PatchNameDisplay.h"
#include "mixer/StripEdit.h"
#include "mixer/StripRouting.h"
#include "mixer/StripSelect.h"
#include "mixer/VelocityEdit.h"
#include "mixer/VolumeScaling.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanelRows.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"

#include <QLabel>

namespace vlx {

using mixerpanel::kPanelRows;
using mixerpanel::PanelRow;
using mixerpanel::two;

// ---------------------------------------------------------------------------
// Showing

int TMixerPanel::ControllerOfSlider(const TCustomTrackBar* tb) const
{
    // A missing slider gives the same -1 as a slider outside the table, so SliderChanged needs a
    // single test for both.
    if (!tb)
        return -1;
    // The object name is the key: a slider named "TB_Reverb" yields 91. Renaming a slider without
    // changing its row cuts it off from its controller.
    for (const PanelRow& r : kPanelRows)
        if (tb->objectName() == QLatin1String(r.Slider))
            return r.Controller;
    return -1;
}

TCustomTrackBar* TMixerPanel::SliderOfController(int c) const
{
    // The search runs through the window's whole child tree by name and type. A null result can
    // mean two things: c has no row, or the row's slider is not in the window.
    for (const PanelRow& r : kPanelRows)
        if (r.Controller == c)
            return main.Window->findChild<TCustomTrackBar*>(QLatin1String(r.Slider));
    return nullptr;
}

void TMixerPanel::ShowControllerValue(int c, int v)
{
    // Controllers without a slider are simply skipped, so callers may pass any number.
    TCustomTrackBar* tb = SliderOfController(c);
    if (!tb)
        return;
    // The flag ends up false whatever it was before. A caller that holds fShowing itself has to
    // set it again after this call, unlike with ShowVolume, which restores the earlier value.
    fShowing = true;
    tb->setValue(v);
    fShowing = false;
    // The slider carries the raw v, while the label gets the number ControllerShownValue makes of
    // it, so the two need not read alike.
    if (QLabel* l = (*main.ControllerValueLabels)[tb->objectName()])
        l->setText(QString::number(ControllerShownValue(c, v)));
}

void TMixerPanel::ShowVolume(int s, int v)
{
    if (s < 0 || s > 15)
        return;
    TCustomTrackBar* tb = main.Sliders->TB_Volume[size_t(s)];
    // The earlier flag is put back at the end, so a call from inside another showing step does not
    // switch that step's protection off halfway.
    const bool showing = fShowing;
    fShowing = true;
    // A fader that shows a value of the song's is usable while the value has its event.
    tb->setEnabled(StripVolumeView(ctx, s).Enabled);
    tb->setValue(v);
    fShowing = showing;
    main.L_VolumeValue[size_t(s)]->setText(QString::number(v));
}

void TMixerPanel::ShowControllerPanel(int s)
{
    // The rows of kPanelRows decide what is refreshed, so a controller added to that table is
    // shown here without further code.
    for (const PanelRow& r : kPanelRows)
        ShowControllerValue(r.Controller, ControllerPanelValue(ctx, s, r.Controller));
}

void TMixerPanel::ShowVelocity(int s)
{
    if (s >= 0 && s < 16)
        main.L_Velocity[size_t(s)]->setText(QString::number(VelocityOffset(ctx, s)));
}

void TMixerPanel::ShowStripNames()
{
    // When DisplayPatchName is set it takes over the naming completely: neither the labels nor the
    // overview form's rows are written by this class then.
    if (DisplayPatchName) {
        for (int s = 0; s < 16; ++s)
            DisplayPatchName(s);
        return;
    }
    // Fetched once for the 16 strips. It may be null, in which case showStripName leaves the
    // overview rows out.
    TControllerForm* overview = ControllerForm();
    for (int s = 0; s < 16; ++s)
        showStripName(s, overview);
}

void TMixerPanel::showStripName(int s, TControllerForm* overview)
{
    if (DisplayPatchName) {
        DisplayPatchName(s);
        return;
    }
    const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    // A sound name needs a loaded file, a strip in use and a patch other than -1. Otherwise an
    // empty string goes out, which clears the name. The test for the loaded file matters because
    // channel data of a song taken off is still in memory.
    const bool sound = ctx.song.MidiFileLoaded && d.Active && d.Patch != -1;
    ShowStripName(s, sound ? DoubleFirstAmpersand(StripSoundName(ctx, s)) : QString());
    if (overview)
        overview->SetRowName(s, StripRowName(ctx, s));
}

// Spreads one name over the label, mute and solo buttons, meter and volume slider. An empty hint
// clears it in these places.
void TMixerPanel::ShowStripName(int s, const QString& hint)
{
    if (s < 0 || s > 15)
        return;
    // The turned label, the tooltips and the volume slider's hover hint show
    // their text as it stands: they get the single "&".
    const QString name = SingleFirstAmpersand(hint);
    L_StripName[size_t(s)]->setText(name);
    // The solo and mute buttons keep it for the main window's delayed hint, as the volume slider does.
    for (QWidget* w : std::initializer_list<QWidget*>{Btn_Mute[size_t(s)], Btn_Solo[size_t(s)]})
        w->setProperty("TagString", name);
    Vol1Gauge[size_t(s)]->setToolTip(name);
    main.Sliders->TB_Volume[size_t(s)]->setTagString(name);
}

void TMixerPanel::UpdateMuteButtons()
{
    // The 16 buttons are gone through on every call; setState returns early for an unchanged
    // state, so just the buttons that differ are repainted.
    for (int s = 0; s < 16; ++s)
        Btn_Mute[size_t(s)]->setState(ctx.song.MidiData[size_t(s)].Mute ? QStringLiteral("LED red") : QStringLiteral("LED off"));
}

void TMixerPanel::UpdateSoloButtons(int s)
{
    if (s < 0 || s > 15)
        return;
    Btn_Solo[size_t(s)]->setState(ctx.song.MidiData[size_t(s)].Solo ? QStringLiteral("LED orange") : QStringLiteral("LED off"));
}

void TMixerPanel::DisplayVolume(int s, int level)
{
    if (s >= 0 && s < 16)
        Vol1Gauge[size_t(s)]->setValue(level);
}

void TMixerPanel::MeterDblClick(int s)
{
    // The jump needs a loaded song, a valid strip and the MoveSongPosition callback; if one is
    // lacking, the double click has no effect.
    if (!ctx.song.MidiFileLoaded || s < 0 || s > 15 || !MoveSongPosition)
        return;
    const int32_t t = ctx.song.CountInArray[size_t(s)].FirstNoteTime;
    // A FirstNoteTime below zero means there is no note to jump to, whereas 0 is a real position
    // at the song's start.
    if (t >= 0)
        MoveSongPosition(t);
}

void TMixerPanel::ShowTransposeButtons()
{
    const MixerState& m = ctx.mixer;
    for (int s = 0; s < 16; ++s) {
        // The entry is compared with -1 and 1 exactly. With any other value both triangles of the
        // strip are dark.
        TransposeMinus[size_t(s)]->setState(m.ManualTransposeArray[size_t(s)] == -1 ? QStringLiteral("TransposeMinusOn")
                                                                                    : QStringLiteral("TransposeMinusOff"));
        TransposePlus[size_t(s)]->setState(m.ManualTransposeArray[size_t(s)] == 1 ? QStringLiteral("TransposePlusOn")
                                                                                  : QStringLiteral("TransposePlusOff"));
    }
    const int t = m.SongTranspose;
    // The sign picks the lamp: a transposition of -3 shows "-3" with the minus button lit, and 0
    // leaves both dark.
    TransposeDisplay->setText(QString::number(t));
    Transpose_Minus->setState(t < 0 ? QStringLiteral("Button on") : QStringLiteral("Button off"));
    Transpose_Plus->setState(t > 0 ? QStringLiteral("Button on") : QStringLiteral("Button off"));
    // Modes count from 1 and the buttons from 0, so mode 3 lights IT_Mode[2]. With a transposition
    // of 0 the four buttons are dark although the setting keeps its mode.
    for (int i = 0; i < 4; ++i)
        IT_Mode[size_t(i)]->setState(t != 0 && ctx.settings.IntelligentTransp_M == i + 1 ? QStringLiteral("Button on")
                                                                                          : QStringLiteral("Button off"));
}

void TMixerPanel::ShowSong()
{
    const OpenSongResult& r = ctx.LastLoad;
    // Runs before the widgets are filled from ctx. Its result is the strip to activate at the end,
    // with a negative number for none.
    const int first = MixerAfterLoad(ctx);
    // Held over the whole loop, so that filling the faders of the new song does not write edits
    // into it. ShowStripVolume restores the flag it finds and so leaves it set.
    fShowing = true;
    for (int s = 0; s < 16; ++s) {
        const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
        ShowStripVolume(s);
        main.L_Velocity[size_t(s)]->setProperty("TagString", r.VelocityTags[size_t(s)]);
        main.L_Velocity[size_t(s)]->setText(QStringLiteral("0"));
        // A solo in the previous song may have left the mute buttons disabled through
        // ShowSoloAndMute.
        Btn_Mute[size_t(s)]->setEnabled(true);
        if (L_MidiChannel[size_t(s)]) {
            // The mask keeps the channel within 0 to 15 and the display counts from 1: a stored 9
            // reads "10".
            L_MidiChannel[size_t(s)]->setText(QString::number((d.MidiChannel & 15) + 1));
            L_MidiChannel[size_t(s)]->setStyleSheet(QString());
        }
        L_MChannel[size_t(s)]->setText(QString::number(s + 1));
        UpdateSoloButtons(s);
        Btn_Rec[size_t(s)]->setState(d.Rec ? QStringLiteral("LED red") : QStringLiteral("LED off"));
        // The strip's three switches name its channel; its sound is named
        // by the strip's label, meter and volume slider.
        const QString hint = tr2(ctx.german(), QStringLiteral("Midikanal "), QStringLiteral("midi channel ")) +
                             QString::number(s + 1);
        for (TStripButton* b : {Btn_Mute[size_t(s)], Btn_Solo[size_t(s)], Btn_Rec[size_t(s)]}) b->setToolTip(hint);
        Vol1Gauge[size_t(s)]->setValue(0);
    }
    fShowing = false;
    // The active strip's frame of the previous song goes: the new song's
    // first strip in use gets it below.
    for (int s = 0; s < 16; ++s)
        main.Sliders->TB_Volume[size_t(s)]->setTrackBitmap(QStringLiteral("TBV_bgrDarker"));
    UpdateMuteButtons();
    ShowTransposeButtons();
    ResetVelocityEditor();
    main.VelocityEditor->hide();
    ShowStripNames();
    if (first >= 0)
        SetMidiChannel(first);
    // The form may not exist, and then there is nothing to refresh.
    if (TControllerForm* f = ControllerForm())
        f->ShowController();
}

void TMixerPanel::ShowAfterTake()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    const int active = MixerAfterTake(ctx);
    // SetMidiChannel calls OnStripEdited even for the strip that is active already, so an
    // unchanged strip is filtered out here.
    if (active >= 0 && active != ctx.mixer.ActiveMidiIndex)
        SetMidiChannel(active);
    if (TControllerForm* f = ControllerForm())
        f->ShowController();
}

void TMixerPanel::ShowNoSong()
{
    // The channels of a song taken off stay in memory until the next one is
    // read; the strips show what they show before the first song.
    for (int s = 0; s < 16; ++s) {
        L_MChannel[size_t(s)]->hide();
        for (TStripButton* b : {Btn_Mute[size_t(s)], Btn_Solo[size_t(s)], Btn_Rec[size_t(s)]}) b->setToolTip(QString());
        Vol1Gauge[size_t(s)]->setValue(0);
        main.Sliders->TB_Volume[size_t(s)]->setTrackBitmap(QStringLiteral("TBV_bgrDarker"));
        if (QLabel* l = L_MidiChannel[size_t(s)]) {
            // The label returns to the strip's own number, so a redirection from the gone song
            // does not remain visible.
            l->setText(QString::number(s + 1));
            l->setStyleSheet(QString());
        }
    }
    ShowStripNames();
    // No strip of a gone song stays active: the first strip on channel 1, as
    // after the start, and the controller rows at their defaults.
    ctx.mixer.ActiveMidiIndex = 0;
    // Index and channel are written directly. SetMidiChannel would turn back if strip 0 is not in
    // use, and would otherwise run the strip callbacks.
    ctx.mixer.ActiveMidiChannel = 0;
    L_MidiChannelBig->setText(QStringLiteral("1"));
    for (const PanelRow& r : kPanelRows)
        ShowControllerValue(r.Controller, ControllerDefault(r.Controller));
}

void TMixerPanel::ShowRouting(int s)
{
    // The model of the strip's output, also for a VST instrument; the choice
    // of a route names the instrument itself.
    const int r = StripRoute(ctx, s);
    // A negative route turns into a huge number when cast to size_t, so this one comparison
    // catches both ends: route -1 gives an empty label, as does an index past the table.
    L_MidiRouting->setText(size_t(r) < ctx.MidiRouting.size() ? ctx.MidiRouting[size_t(r)].Instrument : QString());
    L_MidiRouting->setToolTip(RoutingLabelHint(ctx, s));
    // The routing box while several outputs can be chosen, else the model's name alone.
    const bool routing = ctx.settings.MultiMidi && ctx.MidiRouting.size() > 1;
    // Exactly one of the two is visible. The box needs MultiMidi and at least two routes; with a
    // single route there is nothing to choose.
    Panel_MidiRouting->setVisible(routing);
    L3_ActiveInstrument->setVisible(!routing);
    L3_ActiveInstrument->setText(RoutingLabelText(ctx, s));
}

// Makes strip s the active one and redraws what depends on it. Strips not in use are refused, so
// the selection cannot move to them by this way.
void TMixerPanel::SetMidiChannel(int s)
{
    if (s < 0 || s > 15 || !ctx.song.MidiData[size_t(s)].Active)
        return;
    // Read before the call below changes the active strip; afterwards the old index would be lost
    // and its fader would keep the active frame.
    const int previous = ctx.mixer.ActiveMidiIndex;
    // The vlx:: is needed: inside the class the plain name finds this method itself, not the free
    // function that changes the state.
    const bool changed = vlx::SetMidiChannel(ctx, s);
    if (OnStripEdited)
        OnStripEdited(s);  // the virtual keyboard plays on the edited strip, also when it was active
    if (!changed)
        return;  // the active strip already
    if (previous >= 0 && previous < 16)
        main.Sliders->TB_Volume[size_t(previous)]->setTrackBitmap(QStringLiteral("TBV_bgrDarker"));
    // From here s is the strip and c its channel. They can differ: widgets are indexed by s, while
    // captions show c, counted from 1.
    const int c = ctx.mixer.ActiveMidiChannel;
    ShowRouting(s);
    if (L3_ActiveMidiIndex)
        L3_ActiveMidiIndex->setText(ActiveChannelCaption(ctx.german(), c));
    main.Panel_Controllers->setFixedHeight(ControllerPanelHeight(StripRouteCode(ctx, s), ctx.settings.AutoSysex));
    main.Sliders->TB_Volume[size_t(s)]->setTrackBitmap(QStringLiteral("TBV_bgrGray"));
    ShowControllerPanel(s);
    L_MidiChannelBig->setText(QString::number(c + 1));
    // Once a strip has been chosen, ShowStripChannel no longer greys the first strip's number.
    ctx.mixer.FirstStripGrey = false;
    for (int n = 0; n < 16; ++n) {
        L_MChannel[size_t(n)]->hide();
        if (QLabel* l = L_MidiChannel[size_t(n)]) {
            // A strip counts as redirected when its channel is not its own index: strip 4 sending
            // on channel 9 gives 9 != 4 and turns red. The result is kept in RedirectColour for
            // ShowStripChannel to use later.
            const bool redirected = (ctx.song.MidiData[size_t(n)].MidiChannel & 15) != n;
            ctx.mixer.RedirectColour[size_t(n)] = redirected;
            l->setStyleSheet(redirected ? QStringLiteral("color: #FF0000;") : QString());
        }
    }
    // Comes after the loop has hidden all 16 markers, so a single marker remains.
    L_MChannel[size_t(s)]->show();
    // Called last, when the panel already shows the new strip.
    if (OnActiveStripChanged) OnActiveStripChanged(s);
}

void TMixerPanel::ShowStripChannel(int s)
{
    if (s < 0 || s > 15)
        return;
    const int c = ctx.song.MidiData[size_t(s)].MidiChannel & 15;
    if (QLabel* l = L_MidiChannel[size_t(s)]) {
        l->setText(QString::number(c + 1));
        // Grey is for strip 0 on channel 0 while FirstStripGrey holds. Red needs a redirection now
        // and RedirectColour set, so a strip redirected since that flag was last worked out stays
        // uncoloured for the time being.
        const bool grey = s == 0 && c == 0 && ctx.mixer.FirstStripGrey;
        l->setStyleSheet(c != s && ctx.mixer.RedirectColour[size_t(s)] ? QStringLiteral("color: #FF0000;")
                         : grey                                        ? QStringLiteral("color: #808080;")
                                                                       : QString());
    }
    // The big number and the caption belong to the active strip; for another strip the work ends
    // here.
    if (s != ctx.mixer.ActiveMidiIndex)
        return;
    L_MidiChannelBig->setText(QString::number(ctx.mixer.ActiveMidiChannel + 1));
    if (L3_ActiveMidiIndex)
        L3_ActiveMidiIndex->setText(ActiveChannelCaption(ctx.german(), ctx.mixer.ActiveMidiChannel));
}

void TMixerPanel::ShowStrip(int s)
{
    if (s < 0 || s > 15)
        return;
    const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    ShowStripVolume(s);
    // The meter of a strip in use follows the player.
    if (!d.Active)
        Vol1Gauge[size_t(s)]->setValue(0);
    // With DisplayPatchName set, showStripName returns before it uses the form, so the form is not
    // looked up.
    showStripName(s, DisplayPatchName ? nullptr : ControllerForm());
    ShowStripChannel(s);
}

void TMixerPanel::ShowStripVolume(int s)
{
    if (s < 0 || s > 15)
        return;
    const TStripVolumeView v = StripVolumeView(ctx, s);
    TCustomTrackBar* tb = main.Sliders->TB_Volume[size_t(s)];
    const bool showing = fShowing;
    fShowing = true;
    tb->setEnabled(v.Enabled);
    tb->setValue(v.Value);
    fShowing = showing;
    // The fader can stand at a value that has no label: if Labelled is false the text is blank,
    // though the fader still takes v.Value.
    main.L_VolumeValue[size_t(s)]->setText(v.Labelled ? QString::number(v.Value) : QString());
}

void TMixerPanel::SongEdited()
{
    // If something called during the refresh reports an edit again, the flag stops it here instead
    // of starting a second refresh inside the first.
    if (fFollowing || !ctx.song.MidiFileLoaded)
        return;
    fFollowing = true;
    for (int s = 0; s < 16; ++s)
        ShowStrip(s);
    ShowTransposeButtons();
    const int a = ctx.mixer.ActiveMidiIndex;
    // The edit may have emptied the active strip; the controller rows then stay as they are.
    if (a >= 0 && a < 16 && ctx.song.MidiData[size_t(a)].Active)
        ShowControllerPanel(a);
    fFollowing = false;
}

// Leaves fShowing alone, in contrast to ShowVolume. A change signal from the slider is thus
// handled by SliderChanged as an edit and reaches the song.
void TMixerPanel::SetVolumeValue(int s, int v)
{
    main.Sliders->TB_Volume[size_t(s)]->setValue(v);
}

// ---------------------------------------------------------------------------
// Sliders

bool TMixerPanel::SliderChanged(TCustomTrackBar* sender)
{
    // The result tells whether the slider belongs to this panel, not whether anything changed:
    // true also comes back for a refused edit or a value that was merely shown. False means null
    // or an unknown slider.
    if (!sender)
        return false;
    TMainSliders& sl = *main.Sliders;
    if (sender == sl.TB_MasterVol) {
        if (fShowing || !ctx.song.MidiFileLoaded)
            return true;
        // The master slider has no event of its own. It works out new strip volumes and moves the
        // strip faders, whose changes come back through this method one by one.
        ApplyScaled(ScaledVolumes(ctx.mixer, sender->Value()));
        return true;
    }
    for (int s = 0; s < 16; ++s)
        if (sender == sl.TB_Volume[size_t(s)]) {
            if (fShowing)
                return true;
            // Controller 7 is channel volume in the MIDI standard.
            const TStripEditResult r = StripControllerEdit(ctx, s, 7, sender->Value(), TEditSource::VolumeSlider);
            // The number follows the edit, not the slider: if the edit is refused, the label keeps
            // its old text.
            if (r.Applied)
                main.L_VolumeValue[size_t(s)]->setText(QString::number(sender->Value()));
            return true;
        }
    const int c = ControllerOfSlider(sender);
    if (c < 0)
        return false;
    if (fShowing)
        return true;
    // Controller sliders have no strip of their own and edit the active one.
    const int s = ctx.mixer.ActiveMidiIndex;
    const TStripEditResult r = StripControllerEdit(ctx, s, c, sender->Value(), TEditSource::ControllerSlider);
    if (!r.Applied)
        return true;
    if (QLabel* l = (*main.ControllerValueLabels)[sender->objectName()])
        l->setText(QString::number(ControllerShownValue(c, sender->Value())));
    // The overview form is updated only if the edit has an event behind it and the form is open on
    // this very controller. The cast gives null for no window or one of another class.
    if (r.HasEvent) {
        QWidget* w = main.ControllerWindow(false);
        auto* f = qobject_cast<TControllerForm*>(w);
        if (f && f->isVisible() && f->ControllerIndex() == c)
            f->MirrorRowValue(s, sender->Value());
    }
    return true;
}

void TMixerPanel::ApplyScaled(const std::array<int, 16>& volumes)
{
    // A negative entry leaves that strip's fader alone; 0 is a real volume and is set.
    for (int s = 0; s < 16; ++s)
        if (volumes[size_t(s)] >= 0)
            SetVolumeValue(s, volumes[size_t(s)]);
}

void TMixerPanel::VolumeMouseDown(int s, Qt::MouseButton button)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    // The strip is selected first, so the browser opens with it already active.
    SetMidiChannel(s);
    // The right button opens the sound browser of the strip's model (with the sound window).
    if (button == Qt::RightButton && OpenStripBrowser)
        OpenStripBrowser(s);
}

void TMixerPanel::MasterVolMouseDown()
{
    if (!ctx.song.MidiFileLoaded)
        return;
    // Records the state at the start of the drag, before the first movement of the master slider
    // is scaled.
    TakeVolumeSnapshot(ctx.song, ctx.mixer);
    main.Sliders->TB_MasterVol->setTag(ctx.mixer.MasterVolumeMaxIdx);
}

void TMixerPanel::MasterVolMouseUp()
{
    // The slider springs back to 0. Without the flag, SliderChanged would take this as a movement
    // and scale the volumes once more, with 0.
    fShowing = true;
    main.Sliders->TB_MasterVol->setValue(0);
    fShowing = false;
}

}  // namespace vlx
