#include "app/ui/EditorWindows.h"

#include "playback/LiveOutput.h"

#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/OwnedKeys.h"
#include "editors/keyedit/KeyEditStrip.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/LogicalEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/TransportControls.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"

#include <QApplication>
#include <QWindow>
#include <QPointer>

namespace vlx {

namespace {

// One message on a strip's output now; false when it cannot go out now.
// A VST instrument route takes it at once; a port route only while the song
// plays or the port is held open. Nothing is kept for later.
// Previews and the virtual keyboard play now or not at all: a VST
// instrument at once, a port while live; nothing waits for the next start.
bool sendNow(AppContext& ctx, int strip, uint8_t kind, uint8_t d1, uint8_t d2)
{
    return ctx.live.Send(strip, kind, d1, d2, TSendRule::VstAtOnce);
}

// The main window's transport as the editors call it.
std::function<bool()> isPlayingOf(AppContext& ctx)
{
    return [&ctx] { return ctx.IsPlaying && ctx.IsPlaying(); };
}
std::function<void()> playOf(AppContext& ctx)
{
    return [&ctx] {
        if (ctx.StartPlayback)
            ctx.StartPlayback();
    };
}
std::function<void()> stopOf(AppContext& ctx)
{
    return [&ctx] {
        if (ctx.StopPlayback)
            ctx.StopPlayback();
    };
}

// The take being recorded on `channel`, message by message as it came in;
// empty unless a recording on that channel runs.
std::vector<RecordedSpan> recordedTakeOf(const TRecordInput& in, int channel)
{
    std::vector<RecordedSpan> out;
    if (!in.RecordingMidi() || in.Options.RecMidiChannel != channel) return out;
    const std::vector<TRecordingEventsRec>& a = in.Recorder.RecordingEventsArray;
    auto at = [&a](int32_t i) { return i >= 0 && size_t(i) < a.size() ? &a[size_t(i)] : nullptr; };
    for (const TRecordingEventsRec& r : a) {
        const int kind = r.MidiMessage & 0xF0;
        if (kind == 0x90) {
            const TRecordingEventsRec* off = at(r.NoteOffIdx);
            out.push_back({r.PlayPos, off ? off->PlayPos : -1, r.Data1, r.Data2, false});
        } else if (kind == 0x80) {
            // A note-off of a key held down before the take began has no note to show.
            if (const TRecordingEventsRec* on = at(r.NoteOnIdx)) out.push_back({on->PlayPos, r.PlayPos, r.Data1, on->Data2, true});
        }
    }
    return out;
}

}  // namespace

QWidget* CreateKeyEditor(AppContext& ctx, TMainForm& main)
{
    KeyEditorServices s;
    Settings& st = ctx.settings;
    s.German = st.GermanLanguage;
    s.UseGermanChords = st.UseGermanChords;
    s.QNWidth = st.KeyEditor_QNWidth;
    s.WhiteNoteHeight = st.KeyEditor_WhiteNoteHeight;
    s.RasterIndex = st.KeyEditor_RasterIdx;
    s.NoteLengthIndex = st.KeyEditor_NoteLengthIdx;
    s.StoreView = [&st](int qn, int height, int raster, int length) {
        st.KeyEditor_QNWidth = qn;
        st.KeyEditor_WhiteNoteHeight = height;
        st.KeyEditor_RasterIdx = raster;
        st.KeyEditor_NoteLengthIdx = length;
    };
    s.IsPlaying = isPlayingOf(ctx);
    s.PlayTimeMs = [&ctx] { return ctx.Player ? int32_t(ctx.Player->TimePosition) : 0; };
    s.Play = playOf(ctx);
    s.MoveTo = [&main](int32_t ms) {
        if (main.Transport) main.Transport->SeekTo(ms);
    };
    // The preview plays on the strip its status names, on that strip's MIDI channel.
    s.SendNote = [&ctx](uint8_t status, int note, int velocity) {
        sendNow(ctx, status & 0x0F, status & 0xF0, uint8_t(note & 0x7F), uint8_t(velocity & 0x7F));
    };
    s.Message = [&main](const QString& m) { main.Prompts.ShowMessage(m); };
    s.Confirm = [&main](const QString& q) { return main.Prompts.AskYesNo && main.Prompts.AskYesNo(q); };
    s.Stop = [&ctx] {
        if (ctx.StopPlayback) ctx.StopPlayback();
    };
    s.Wind = [&main](int direction, bool pressed) {
        if (!main.Transport) return;
        if (pressed) main.Transport->WindPress(direction);
        else main.Transport->WindRelease(direction);
    };
    s.RecordedNotes = [&main](int channel) {
        return main.Transport && main.Transport->Recording ? recordedTakeOf(*main.Transport->Recording, channel)
                                                           : std::vector<RecordedSpan>();
    };
    s.LastPlayTimeMs = [&ctx] { return ctx.Player ? int32_t(ctx.Player->LastPlayTimePosition.load()) : 0; };
    s.BackToLastStart = [&main] {
        if (main.Transport) main.Transport->BackToLastStart();
    };
    // M and S switch the mixer's strips; the mixer shows the new switches
    // from the change notice.
    s.Mute = [&ctx](int strip) { KeyEditorMute(ctx.mixerContext, strip); };
    s.Solo = [&ctx](int strip) { KeyEditorSolo(ctx.mixerContext, strip); };
    s.IsDrumStrip = [&ctx](int strip) { return KeyEditorDrumPart(ctx.mixerContext, strip) != 0; };
    s.PatchName = [&ctx](int strip) { return StripSoundName(ctx.mixerContext, strip); };
    s.OpenLogicalEditor = [&main] {
        if (main.EditMenu) main.EditMenu->MME_LogicalEditorClick();
    };
    auto* form = new TKeyEditorForm(ctx.doc, std::move(s), &main);
    if (main.Mixer)
        main.Mixer->SoloThroughKeyEditor = [ke = QPointer<TKeyEditorForm>(form)](int strip) {
            return ke && ke->SoloFromMixer(strip);
        };
    if (main.Transport) {
        QObject::connect(main.Transport, &TTransportControls::songEnded, form, &TKeyEditorForm::SongEnded);
        QObject::connect(main.Transport, &TTransportControls::positionSought, form, &TKeyEditorForm::FollowSeek);
        QObject::connect(main.Transport, &TTransportControls::playbackStarted, form, &TKeyEditorForm::PlaybackStarted);
        QObject::connect(main.Transport, &TTransportControls::playbackStopped, form, &TKeyEditorForm::PlaybackStopped);
    }
    return form;
}

QWidget* CreateListEditor(AppContext& ctx, TMainForm& main)
{
    Settings& st = ctx.settings;
    ListEditorServices s{st.AutoSysex, st.YamahaDSPsEnabled, st.AutoProgChange, {}, {}, {}, {}, {}, {}};
    s.IsPlaying = isPlayingOf(ctx);
    s.StartPlayback = playOf(ctx);
    s.StopPlayback = stopOf(ctx);
    s.PassKey = [](QKeyEvent* e) { return ForwardAppKey(e); };
    s.OpenLogicalEditor = [&main] {
        if (main.EditMenu)
            main.EditMenu->MME_LogicalEditorClick();
    };
    s.TimeMapEdited = [&main](bool withPosition) {
        if (main.Transport) main.Transport->TimeMapEdited(withPosition);
    };
    auto* list = new TEventListForm(ctx.mixerContext, std::move(s), &main);
    QObject::connect(&main, &TMainForm::songOpened, list, &TEventListForm::SongOpened);
    return list;
}

QWidget* CreateLogicalEditor(AppContext& ctx, TMainForm& main)
{
    LogicalEditorServices s;
    s.German = ctx.settings.GermanLanguage;
    s.UseGermanChords = ctx.settings.UseGermanChords;
    s.IsPlaying = isPlayingOf(ctx);
    s.Play = playOf(ctx);
    s.Stop = stopOf(ctx);
    s.Back = [&main] {
        if (main.Transport) main.Transport->BackToLastStart();
    };
    s.LastPlayTimeMs = [&ctx] { return ctx.Player ? int64_t(ctx.Player->LastPlayTimePosition.load()) : int64_t(0); };
    s.Message = [&main](const QString& m) { main.Prompts.ShowMessage(m); };
    s.AskYesNo = [&main](const QString& q) { return main.Prompts.AskYesNo(q); };
    // On the channel of a drum part the note picker names the kit's drums,
    // as that part's editor reads them.
    s.DrumName = [&ctx](int channel, int note) {
        if (channel < 0 || channel > 15 || note < 0 || note > 127) return QString();
        for (const DrumEditorSetup& part : ctx.LastLoad.DrumEditors)
            if (part.Enabled && part.Strip == channel)
                return ctx.song.MidiData[size_t(channel)].DrumArray[size_t(note)].Name;
        return QString();
    };
    s.SelectionChanged = [&main] {
        if (auto* ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")))) {
            ke->UpdateDisplayedEvents();
            ke->CheckForSelection();
        }
    };
    return new TLogicalEditorForm(ctx.doc, std::move(s), &main);
}

QWidget* CreateVirtualKeyboard(AppContext& ctx, TMainForm& main)
{
    auto* kb = new TVirtualKeysForm(ctx.settings.VirtualKeyVelocity, ctx.settings.GermanLanguage,
                                    [&ctx](int v) {
                                        ctx.settings.VirtualKeyVelocity = v;
                                        ctx.settings.WriteIntToUserRegistry(QStringLiteral("VirtualKeyVelocity"), v);
                                    },
                                    &main);
    // The octave keys and the all-notes-off key count with any modifier in
    // the keyboard's own window: Ctrl+N or Ctrl+Alt+M pressed there steps the
    // octave and runs no main-window item.
    OwnKeys(*kb, TOwnedKeyTable{{Qt::Key_M, {}, true}, {Qt::Key_N, {}, true}, {Qt::Key_X, {}, true}});
    kb->Keys.SongLoaded = [&ctx] { return ctx.song.MidiFileLoaded; };
    kb->Keys.Send = [&ctx](int strip, uint8_t kind, uint8_t d1, uint8_t d2) {
        return sendNow(ctx, strip, kind, d1, d2);
    };
    const int a = ctx.mixer.ActiveMidiIndex;
    if (a >= 0 && a <= 15)
        kb->SetTarget(a, ctx.mixer.ActiveMidiChannel);
    return kb;
}

void OwnByOpener(QWidget& window, QWidget& main)
{
    QWidget* opener = QApplication::activeWindow();
    if (!opener || opener == &window || opener->window() == &window) opener = &main;
    opener = opener->window();
    window.winId();
    opener->winId();
    if (window.windowHandle() && opener->windowHandle()) window.windowHandle()->setTransientParent(opener->windowHandle());
}

}  // namespace vlx
