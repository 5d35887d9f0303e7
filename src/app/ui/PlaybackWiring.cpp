/*
 * Packs what the playback windows need into plain structs of values and callbacks. CreateTransport
 * also works in the other direction: it puts closures over the new transport into the context's
 * StartPlayback, StopPlayback and IsPlaying, and empties them when the transport is destroyed. The
 * callbacks hold references or pointers to the context, its settings, the main window or the
 * transport, so each of these must outlive the calls made through them.
 */
#include "app/ui/PlaybackWiring.h"

#include "app/ActiveRoutes.h"
#include "app/AppContext.h"
#include "app/MainFormTexts.h"
#include "app/SongIO.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "app/ui/VstiToggle.h"
#include "playback/ui/TransportControls.h"

namespace vlx {

LyricsContext LyricsContextOf(AppContext& ctx)
{
    // The place is looked up at each call and passed on by reference, so a change made through it
    // lands in the settings.
    return LyricsContext{
        ctx.doc,
        LyricsSettingsOf(ctx.settings),
        ctx.SongLength,
        [&ctx]() -> FormPlace& { return ctx.settings.formPlace(QStringLiteral("LyricsForm")); }};
}

VstiWindowContext VstiWindowContextOf(AppContext& ctx)
{
    Settings& s = ctx.settings;
    // Capturing s by reference binds to the context's Settings object, not to this function's
    // local name, so the callbacks stay valid after the return.
    VstSettingsIO io;
    io.ReadBool = [&s](const QString& n, bool d) { return s.ReadBoolFromUserRegistry(n, d); };
    io.ReadInt = [&s](const QString& n, int32_t d) { return s.ReadIntFromUserRegistry(n, d); };
    io.ReadStr = [&s](const QString& n, const QString& d) { return s.ReadStrFromUserRegistry(n, d); };
    io.WriteBool = [&s](const QString& n, bool v) { s.WriteBoolToUserRegistry(n, v); };
    io.WriteInt = [&s](const QString& n, int32_t v) { s.WriteIntToUserRegistry(n, v); };
    io.WriteStr = [&s](const QString& n, const QString& v) { s.WriteStrToUserRegistry(n, v); };
    return VstiWindowContext{ctx.mixerContext.playback(), ActiveRoutesOf(ctx), s.VSTiEnabled, std::move(io)};
}

TTransportControls* CreateTransport(AppContext& ctx, TMainForm& main)
{
    const Settings& s = ctx.settings;
    // Filled by position: the order must match the members of TransportSettings, and two swapped
    // values of one type would still compile.
    const TransportSettings settings{s.MidiInputName, s.VirtualSynthDelay, s.MultiMidi,   s.GrabMidiDriver,
                                     s.RecMidiThru,   s.DisplayActive,     s.RecMidiMode, s.RecQuantize,
                                     s.RecLatency};
    TransportWidgets w;
    w.Panel = main.DisplayPanel;
    w.SongPosition = main.SongPosition;
    w.Sliders = &main.Sliders;
    w.VolumeValues = &main.L_VolumeValue;
    w.ControllerValueLabels = &main.ControllerValueLabels;
    w.Text = [&ctx](const QString& name) { return MainFormText(name, ctx.german()); };
    w.ShowMessage = [&main](const QString& text) { main.Prompts.ShowMessage(text); };
    w.ShowMessageLater = [&main](const QString& text) { main.DisplayMessageLater(text); };
    // With no port factory set, a null pointer is passed for the ports.
    auto* t = new TTransportControls(ctx.mixerContext.playback(), settings, ActiveRoutesOf(ctx), std::move(w), &main,
                                     ctx.MidiPortsFactory ? ctx.MidiPortsFactory() : nullptr);
    ctx.StartPlayback = [t] { t->PlayButtonClick(); };
    // In any state but stPlaying this does nothing, so callers need not check first.
    ctx.StopPlayback = [t] {
        if (t->player().State == stPlaying) t->StopButtonClick();
    };
    ctx.IsPlaying = [t] { return t->player().State == stPlaying; };
    // The settings window takes no output choice while the song plays.
    t->OnRoutingGridEnabled = [&main](bool enabled) {
        // Looked up anew at each call; without a settings window the cast gives null and the call
        // is dropped.
        if (auto* options = qobject_cast<TOptionsForm*>(main.window(QStringLiteral("TOptionsForm"))))
            options->EnableOutputs(enabled);
    };
    // The transport goes after the main window's own destructor: only the context is touched.
    QObject::connect(t, &QObject::destroyed, [&ctx] {
        // Callers test these for null before calling; left set, they would reach a destroyed
        // transport.
        ctx.StartPlayback = nullptr;
        ctx.StopPlayback = nullptr;
        ctx.IsPlaying = nullptr;
    });
    return t;
}

QWidget* CreateVstWindow(AppContext& ctx, TMainForm& main)
{
    auto* w = new TVSTiForm(VstiWindowContextOf(ctx), &main);
    ConnectVstWindow(main, w);
    return w;
}

}  // namespace vlx
