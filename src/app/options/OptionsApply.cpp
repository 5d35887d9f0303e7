#include "app/options/OptionsApply.h"

#include <algorithm>

#include "app/AppContext.h"
#include "app/AppVersion.h"
#include "app/options/OutputNames.h"
#include "core/EffectModelTable.h"
#include "core/Instruments.h"
#include "core/Lang.h"
#include "core/SoundSets.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "playback/MidiPlayer.h"

namespace vlx {

namespace {

const QString kNone = QStringLiteral("-");
const QString kGM = QStringLiteral("GM Soundset");
const QString kSCVA = QStringLiteral("Roland SC-VA (VSTi)");

QString quoted(const QString& port) { return u'"' + port + u'"'; }

const TDeviceList* findDevice(const std::vector<TDeviceList>& devices, const QString& name)
{
    for (const TDeviceList& d : devices)
        if (d.Name == name) return &d;
    return nullptr;
}

void takeDevice(TMidiRouting& r, const TDeviceList& d)
{
    r.OutputName = d.Name;
    r.OutputDevID = uint8_t(d.DeviceID);
    r.VSTi = d.VSTi;
    r.VSTiHandle = d.VSTiHandle;
    r.VSTiUniqueID = d.VSTiUniqueID;
}

// A whole number as the settings window reads its number fields.
std::optional<int32_t> wholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString conversionError(bool german, const QString& text)
{
    return tr2(german, QStringLiteral("'%1' ist kein gültiger Ganzzahlwert").arg(text),
               QStringLiteral("'%1' is not a valid integer value").arg(text));
}

const std::vector<TDeviceList>& outputDevices(const AppContext& ctx)
{
    static const std::vector<TDeviceList> kNone;
    return ctx.Player ? ctx.Player->MidiOutDeviceList : kNone;
}

// ---- The change rule ---------------------------------------------------------

// A Boolean option: the field takes the control's state, and the value is
// stored under its catalogue name, only when they differ.
struct BoolOption {
    const char* Control;
    bool SettingsValues::*Field;
    const char* Stored;
};

bool takeBool(Settings& s, const OptionsState& st, const BoolOption& o)
{
    const bool v = st.checked(QLatin1String(o.Control));
    if (s.*o.Field == v) return false;
    s.*o.Field = v;
    s.StoreSetting(QLatin1String(o.Stored));
    return true;
}

void takeAll(Settings& s, const OptionsState& st, std::initializer_list<BoolOption> options)
{
    for (const BoolOption& o : options) takeBool(s, st, o);
}

bool takeInt(Settings& s, int32_t SettingsValues::*field, const char* storedName, int32_t v)
{
    if (s.*field == v) return false;
    s.*field = v;
    s.StoreSetting(QLatin1String(storedName));
    return true;
}

// A position field: a text that is not a whole number keeps the old value.
void takePosition(Settings& s, const OptionsState& st, const char* control, int32_t SettingsValues::*field,
                  const char* storedName)
{
    if (const auto v = wholeNumber(st.text(QLatin1String(control)))) takeInt(s, field, storedName, *v);
}

// ---- Reload ----------------------------------------------------------------------

struct RunState {
    bool Reload = false;
    bool AutoSysexChanged = false;
    // The reload messages already shown before the question about unsaved
    // work: each is shown once.
    QStringList Told;
};

void show(const OptionsHost& host, const QString& text)
{
    if (host.ShowMessage) host.ShowMessage(text);
}

// A change the loaded song cannot follow: the song goes at the end.
void askReload(RunState& run, const OptionsHost& host, const QString& text)
{
    run.Reload = true;
    if (!run.Told.contains(text)) show(host, text);
}

// A message of the effect options: shown only while no reload is pending.
void askReloadOnce(RunState& run, const OptionsHost& host, const QString& text)
{
    if (run.Reload) return;
    askReload(run, host, text);
}

// The messages of the changes a loaded song cannot follow.
QString mainModelMessage(bool german)
{
    return tr2(german,
               QStringLiteral("Sie haben die Einstellung für das Instrument geändert.\rUm fehlerhafte Zustände "
                              "zu vermeiden sollten Sie das Midifile neu laden!"),
               QStringLiteral("You changed the setting of the main instrument.\rPlease reload the midi file!"));
}

QString korgMessage(bool german)
{
    return tr2(german,
               QStringLiteral("Sie haben die Erweiterung \"Korg Spuren Equalizer\" umgeschaltet.\rBitte "
                              "Midifile neu öffnen!"),
               QStringLiteral("You changed the setting \"Korg track equalizer\".\rPlease reload the midi file!"));
}

QString limexMessage(bool german)
{
    const QString title = QLatin1String(kApplicationTitle);
    return tr2(german,
               QStringLiteral("Sie haben die Erweiterung \"Limex Tradition Exclusiv 200v3\" umgeschaltet.\rBitte "
                              "den") + title + QStringLiteral(" neu starten!"),
               QStringLiteral("You changed the extension \"Limex Tradition Exclusiv 200v3\".\rPlease restart "
                              "the") + title + u'!');
}

QString motifDspMessage(bool german)
{
    return tr2(german,
               QStringLiteral("Sie haben die Motif DSP-Verwaltung eingeschaltet.\rUm fehlerhafte Zustände "
                              "zu vermeiden sollten Sie das Midifile neu laden!"),
               QStringLiteral("You aktivated the support for Motif DSP.\rPlease reload the midi file!"));
}

QString yamahaDspMessage(bool german)
{
    return tr2(german,
               QStringLiteral("Sie haben die DSP-Verwaltung eingeschaltet.\rUm fehlerhafte Zustände zu "
                              "vermeiden sollten Sie das Midifile neu laden!"),
               QStringLiteral("You aktivated the support for DSP.\rPlease reload the midi file!"));
}

QString autoSysexMessage(bool yamaha, bool german)
{
    return tr2(german,
               QStringLiteral("Sie haben die automatisch Anpassung der Sysexs eingeschaltet.\rUm fehlerhafte "
                              "Zustände zu vermeiden sollten Sie das Midifile neu laden!"),
               yamaha ? QStringLiteral("You aktivated the automatic sysex insert.\rPlease reload the midi file!")
                      : QStringLiteral("You activated the automatic sysex insert.\rPlease reload the midi file!"));
}

void stopIfPlaying(AppContext& ctx) { ctx.doc.stopPlayback(); }

// ---- Output routes -------------------------------------------------------------------

// A route row goes into the settings file and into the stored table alike:
// the next route build (VST instruments switched on or off) then starts from
// what the next start reads, not from the table as the last start read it.
void writeRoute(Settings& s, int i, const TMidiRouting& r)
{
    s.WriteStrToUserRegistry(TwoDigitName("MidiInstrument", i), r.Instrument);
    s.WriteStrToUserRegistry(TwoDigitName("MidiOutput", i), EncodeOutputName(r.OutputName));
    TMidiRouting stored;
    stored.Instrument = r.Instrument;
    stored.OutputName = r.OutputName;
    s.MidiRouteLoad[size_t(i)] = stored;
}

void deleteRoute(Settings& s, int i)
{
    s.DeleteFromUserRegistry(TwoDigitName("MidiInstrument", i));
    s.DeleteFromUserRegistry(TwoDigitName("MidiOutput", i));
    s.MidiRouteLoad[size_t(i)] = TMidiRouting{};
}

void applyOutputRoutes(const OptionsState& st, AppContext& ctx, const OptionsHost& host)
{
    Settings& s = ctx.settings;
    const std::vector<TDeviceList>& devices = outputDevices(ctx);
    if (ctx.MidiRouting.empty()) ctx.MidiRouting.push_back(TMidiRouting{});
    if (devices.empty()) {
        // No output at all: route 0 is a virtual route that loses what it is sent.
        const QString name = st.Instrument.Index >= 0 ? st.Instrument.current() : kGM;
        TMidiRouting& r0 = ctx.MidiRouting[0];
        r0.Instrument = name;
        r0.InstrumValue = InstrumentCodeByName(name);
        r0.OutputDevID = 0;
        r0.OutputName = QStringLiteral("Virtual MIDI");
        r0.MSWavetable = false;
        writeRoute(s, 0, r0);
        for (int i = 1; i <= 19; ++i) deleteRoute(s, i);
        return;
    }
    if (!st.GridEnabled) return;  // playing: the routes stay as they are

    GridRoutes g = RoutesFromGrid(st.Rows, devices, ctx.MidiRouting, host.AudioTotalLatencyTime, st.German);
    if (!g.Ok) return;  // checked before; nothing changes
    const int j = int(g.Routes.size());
    if (ctx.Player) ctx.Player->ParkThread();
    ctx.MidiRouting = std::move(g.Routes);
    for (int ch = 0; ch < 16; ++ch) {
        if (ctx.RouteIndex[size_t(ch)] >= j) ctx.RouteIndex[size_t(ch)] = 0;
        if (ctx.Player && ctx.Player->Realtime[size_t(ch)].MidiOutIndex >= j) ctx.Player->Realtime[size_t(ch)].MidiOutIndex = 0;
    }
    for (int i = 0; i < j; ++i) writeRoute(s, i, ctx.MidiRouting[size_t(i)]);
    for (int i = j; i < int(devices.size()) && i < kMaxMidiRoutes; ++i) deleteRoute(s, i);
    if (ctx.Player) ctx.Player->RebuildOutputs();
    // Every strip's tracks play as early as the route they play through now,
    // as a load sets them: a strip sent back to route 0, or whose route is a
    // port now, keeps no instrument's latency.
    if (ctx.song.MidiFileLoaded) {
        SongEdit edit(ctx.doc, SongEdit::Values);
        edit.noChange();
        for (TMyTrack& t : ctx.song.MidiTrack)
            if (t.TrkMidiIndex >= 0 && t.TrkMidiIndex < 16)
                t.TrkDelay = ctx.MidiRouting[ctx.RouteIndex[size_t(t.TrkMidiIndex)]].Delay;
    }
}

// ---- Discarding the song ------------------------------------------------------------

void discardSong(AppContext& ctx, const OptionsHost& host)
{
    {
        // Stopped, and back to the song's start.
        SongEdit edit(ctx.doc, SongEdit::StopPlayer);
        edit.noChange();
        edit.rewind();
        ctx.song.MidiFileLoaded = false;
        // No strip stays armed for recording.
        DisarmRecordStrips(ctx.mixerContext);
    }
    // The old model's block states go with the song: the new model's panel
    // starts with every button off. The user was asked about unsaved work
    // before OK applied anything, so nothing is left to ask at the exit.
    ctx.EffectButtons = {};
    ctx.SongChanged = false;
    if (host.DiscardSongWindows) host.DiscardSongWindows();
    ctx.InstrumentChanged = true;
}

// ---- Effect options --------------------------------------------------------------------

void applyEffectOptions(const OptionsState& st, AppContext& ctx, const OptionsHost& host, RunState& run)
{
    Settings& s = ctx.settings;
    const bool loaded = ctx.song.MidiFileLoaded;
    const int mainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    using V = SettingsValues;

    takeAll(s, st, {{"CB_Integra7AlwaysNewRouting", &V::RolandIntegra7AlwaysNewRouting, "RolandIntegra7AlwaysNewRouting"},
                    {"CB_Integra7AutoRouting", &V::RolandIntegra7AutoRouting, "RolandIntegra7AutoRouting"}});
    if (InModelGroup(ModelGroup::Integra7, mainCode))
        for (int r = 0; r < kAudioRoutingEntries; ++r) {
            const int v = Integra7AudioValue(st.Integra7Audio[size_t(r)]);
            if (s.RolandIntegra7AudioRouting[size_t(r)] == v) continue;
            s.RolandIntegra7AudioRouting[size_t(r)] = v;
            s.WriteIntToUserRegistry(TwoDigitName("RolandIntegra7AudioRouting", r), v);
        }

    if (takeBool(s, st, {"CB_MotifDSPsEnabled", &V::MotifDSPsEnabled, "MotifDSPsEnabled"}) && s.MotifDSPsEnabled &&
        loaded)
        askReloadOnce(run, host, motifDspMessage(st.German));
    takePosition(s, st, "E_MotifDSPsFromPositionTicks", &V::MotifDSPsFromPosition, "MotifDSPsFromPosition");
    takePosition(s, st, "E_MotifSysexsDeltaPosition", &V::MotifDSPsSysexDelta, "MotifDSPsSysexDelta");
    takeAll(s, st, {{"CB_MotifMasterEQFX", &V::MotifMasterEQFX, "MotifMasterEQFX"}});
    takePosition(s, st, "E_MotifGMResetPositionTicks", &V::MotifGMSxPosition, "MotifGMSxPosition");
    takeAll(s, st,
            {{"CB_MotifAlwaysNewRouting", &V::MotifAlwaysNewRouting, "MotifAlwaysNewRouting"},
             {"CB_MotifAutoChorus", &V::MotifAutoChorus, "MotifAutoChorus"},
             {"CB_MotifAutoMasterEQ", &V::MotifAutoMasterEQ, "MotifAutoMasterEQ"},
             {"CB_MotifAutoMasterFX", &V::MotifAutoMasterFX, "MotifAutoMasterFX"},
             {"CB_MotifAutoPartEQ", &V::MotifAutoPartEQ, "MotifAutoPartEQ"},
             {"CB_MotifAutoReverb", &V::MotifAutoReverb, "MotifAutoReverb"},
             {"CB_MotifAutoRouting", &V::MotifAutoRouting, "MotifAutoRouting"}});
    if (InModelGroup(ModelGroup::Motif, mainCode))
        for (int r = 0; r < kAudioRoutingEntries; ++r) {
            const int v = MotifAudioValue(mainCode, st.MotifAudio[size_t(r)]);
            if (s.MotifAudioRouting[size_t(r)] == v) continue;
            s.MotifAudioRouting[size_t(r)] = v;
            s.WriteIntToUserRegistry(TwoDigitName("MotifAudioRouting", r), v);
        }

    if (takeBool(s, st, {"CB_YamahaDSPsEnabled", &V::YamahaDSPsEnabled, "YamahaDSPsEnabled"}) && s.YamahaDSPsEnabled &&
        loaded)
        askReloadOnce(run, host, yamahaDspMessage(st.German));
    takeAll(s, st,
            {{"CB_YamahaAutoChorus", &V::YamahaAutoChorus, "YamahaAutoChorus"},
             {"CB_YamahaAutoMasterEQ", &V::YamahaAutoMasterEQ, "YamahaAutoMasterEQ"},
             {"CB_YamahaAutoReverb", &V::YamahaAutoReverb, "YamahaAutoReverb"},
             {"CB_YamahaAutoVocalHarmony", &V::YamahaAutoVocalHarmony, "YamahaAutoVocalHarmony"}});
    // A slot list never filled (another model) keeps the stored slot.
    if (!st.VocalHarmonySlots.Items.isEmpty())
        takeInt(s, &V::YamahaAutoVocalHarmonyIdx, "YamahaAutoVocalHarmonyIdx", st.VocalHarmonySlots.Index + 1);

    const EffectPanelArrangement panel = ArrangeEffectPanel(mainCode, s);
    const bool yamahaOrMotif = panel.Layout.kind == EffectPanelLayout::YamahaDSPs ||
                               panel.Layout.kind == EffectPanelLayout::MotifDSPs;
    if (yamahaOrMotif && loaded && run.AutoSysexChanged) {
        stopIfPlaying(ctx);
        askReloadOnce(run, host, autoSysexMessage(panel.Layout.kind == EffectPanelLayout::YamahaDSPs, st.German));
    }
    if (host.ArrangeEffectPanel) host.ArrangeEffectPanel(panel);

    takeAll(s, st, {{"CB_YamahaDSPShowAllParams", &V::YamahaDSPShowAllParams, "YamahaDSPShowAllParams"}});
    takePosition(s, st, "E_XGSystemOnPositionTicks", &V::YamahaXGSxPosition, "YamahaXGSxPosition");
    takePosition(s, st, "E_DSPsFromPositionTicks", &V::YamahaDSPsFromPosition, "YamahaDSPsFromPosition");
    takePosition(s, st, "E_SysexsDeltaPosition", &V::YamahaDSPsSysexDelta, "YamahaDSPsSysexDelta");
    takeAll(s, st, {{"CB_YamahaMasterEQ", &V::YamahaMasterEQ, "YamahaMasterEQ"},
                    {"CB_YamahaVocalHarmony", &V::YamahaVocalHarmony, "YamahaVocalHarmony"}});
}

}  // namespace

// ---------------------------------------------------------------------------

EffectPanelArrangement ArrangeEffectPanel(int code, const SettingsValues& s)
{
    EffectPanelArrangement a;
    a.Layout = EffectPanelFor(code, s.AutoSysex, s.YamahaDSPsEnabled, s.MotifDSPsEnabled);
    switch (a.Layout.kind) {
    case EffectPanelLayout::YamahaDSPs: {
        const EffectModelDesc& m = *EffectModel(code);
        a.Dsp1Text = QStringLiteral("1"), a.Dsp1Hint = QStringLiteral("DSP 1");
        a.Dsp3Text = QStringLiteral("3"), a.Dsp3Hint = QStringLiteral("DSP 3");
        a.Dsp5Text = QStringLiteral("5"), a.Dsp5Hint = QStringLiteral("DSP 5");
        a.Layout.Dsp5Hidden = m.PanelDsp5Hidden;
        // Without the DSP 5 button the master EQ and vocal buttons move left.
        if (m.PanelDsp5Hidden) a.MasterEQX = 128, a.VocalHarmonyX = 170, a.VocalEffectX = 170;
        a.MasterEQButton = m.CopiesMasterEq;
        a.VocalButtons = m.CopiesVocal;
        break;
    }
    case EffectPanelLayout::MotifDSPs:
        a.Dsp1Text = QStringLiteral("C"), a.Dsp1Hint = QStringLiteral("Chorus");
        a.Dsp3Text = QStringLiteral("Eq"), a.Dsp3Hint = QStringLiteral("Master EQ");
        a.Dsp5Text = QStringLiteral("Fx"), a.Dsp5Hint = QStringLiteral("Master FX");
        a.MotifMasterWindowsFollow = true;
        break;
    case EffectPanelLayout::GenosDSPs: break;
    case EffectPanelLayout::Plain:
        a.HideKorgPartEQ = !InModelGroup(ModelGroup::KorgTrackEQ, code) && s.AutoSysex && s.KorgDSPsEnabled;
        a.HideIntegra7PartEQ = !InModelGroup(ModelGroup::Integra7, code) && s.AutoSysex;
        a.HideModelEffectWindows = true;
        break;
    }
    return a;
}

bool ArrangementHidesWindow(const EffectPanelArrangement& a, bool motifMasterEQFX, EffectModelId model,
                            EffectWindowKind kind)
{
    if (kind == EffectWindowKind::KorgPartEQ) return a.HideKorgPartEQ;
    if (kind == EffectWindowKind::Integra7PartEQ) return a.HideIntegra7PartEQ;
    if (a.MotifMasterWindowsFollow) {
        // The Motif-Rack ES: a Motif-settings model without the XS/XF insertion pair.
        const bool motifRackES = std::any_of(EffectModels().begin(), EffectModels().end(), [&](const EffectModelDesc& m) {
            return m.Id == model && m.Switch == EffectFamilySwitch::Motif && !m.Motif;
        });
        return motifRackES && !motifMasterEQFX &&
               (kind == EffectWindowKind::MasterEQ || kind == EffectWindowKind::MasterEffect);
    }
    if (!a.HideModelEffectWindows) return false;
    for (const EffectModelDesc& m : EffectModels())
        if (m.Id == model) return m.hasEffectTrack() && !(kind == EffectWindowKind::MasterEQ && m.MasterEqOutlivesPanel);
    return false;
}

GridRoutes RoutesFromGrid(const std::vector<RoutingRow>& rows, const std::vector<TDeviceList>& devices,
                          const std::vector<TMidiRouting>& current, uint32_t latency, bool german)
{
    GridRoutes g;
    const RoutingRow* def = nullptr;
    for (const RoutingRow& r : rows)
        if (r.Default) {
            def = &r;
            break;
        }
    if (!def || def->Port.isEmpty()) {
        g.Message = tr2(german, QStringLiteral("Bitte wählen Sie den Default MIDI-Ausgang!"),
                        QStringLiteral("Please select the default MIDI output!"));
        return g;
    }
    if (def->Model == kNone) {
        g.Message = tr2(german,
                        QStringLiteral("Bitte wählen Sie ein Instrument am MIDI-Ausgang: ") + quoted(def->Port) +
                            QStringLiteral(" gewählt!"),
                        QStringLiteral("Please select an instrument for MIDI output: ") + quoted(def->Port) + u'!');
        return g;
    }
    const uint8_t code0 = InstrumentCodeByName(def->Model);
    if (code0 == kNoInstrumentCode) {
        g.Message = tr2(german, QStringLiteral("Bitte wählen Sie ein Instrument am MIDI-Ausgang: "),
                        QStringLiteral("Please select an instrument for MIDI output: ")) +
                    quoted(def->Port) + u'!';
        return g;
    }
    auto portError = [german](const QString& port) {
        return tr2(german, QStringLiteral("Problem beim Routen des MIDI-Ausgangs "), QStringLiteral("Error routing MIDI output ")) +
               quoted(port) + u'!';
    };
    const TDeviceList* d0 = findDevice(devices, def->Port);
    if (!d0) {
        g.Message = portError(def->Port);
        return g;
    }
    TMidiRouting r0 = current.empty() ? TMidiRouting{} : current[0];  // Delay and MSWavetable stay
    r0.Instrument = def->Model;
    r0.InstrumValue = code0;
    takeDevice(r0, *d0);
    // A VST instrument's delay is the audio engine's latency: a port that
    // takes over the route must not play its strips that much early.
    if (!current.empty() && current[0].VSTi && !r0.VSTi) r0.Delay = 0;
    const uint8_t scva = InstrumentCodeByName(kSCVA);
    if (r0.VSTi && r0.OutputName == kSCVA && r0.InstrumValue != scva) r0.Instrument = kSCVA, r0.InstrumValue = scva;
    g.Routes.push_back(r0);

    for (const RoutingRow& row : rows) {
        if (row.Default || !row.Used) continue;
        const uint8_t code = InstrumentCodeByName(row.Model);
        if (code == kNoInstrumentCode) {
            g.Routes.clear();
            g.Message = tr2(german, QStringLiteral("Bitte wählen Sie ein Instrument am MIDI-Ausgang "),
                            QStringLiteral("Please select an instrument for MIDI output ")) +
                        quoted(row.Port) + u'!';
            return g;
        }
        const TDeviceList* d = findDevice(devices, row.Port);
        if (!d) {
            g.Routes.clear();
            g.Message = portError(row.Port);
            return g;
        }
        if (g.Routes.size() >= size_t(kMaxMidiRoutes)) continue;  // the table holds no more
        const size_t j = g.Routes.size();
        TMidiRouting r;
        if (j < current.size() && !current[j].VSTi) r.Delay = current[j].Delay, r.MSWavetable = current[j].MSWavetable;
        r.Instrument = row.Model;
        r.InstrumValue = code;
        takeDevice(r, *d);
        if (r.VSTi) {
            r.Delay = int32_t(latency);
            r.MSWavetable = false;
            if (r.OutputName.startsWith(QLatin1String("Roland SC-VA"))) {
                if (r.InstrumValue != scva) r.Instrument = kSCVA, r.InstrumValue = scva;
            } else if (!VstiKeepsSoundSet(r.InstrumValue)) {
                r.Instrument = kGM, r.InstrumValue = kGeneralMidiCode;
            }
        }
        g.Routes.push_back(r);
    }
    g.Ok = true;
    return g;
}

std::optional<QString> ValidateOptions(const OptionsState& st, AppContext& ctx, const OptionsHost& host)
{
    // The lyrics offset is not checked here: its field reported a text that
    // is no whole number while it was typed, and OK takes the last value
    // the field could read.
    for (const char* field : {"E_MotifSysexsDeltaPosition", "E_SysexsDeltaPosition"}) {
        const QString t = st.text(QLatin1String(field));
        if (!wholeNumber(t))
            return tr2(st.German, QStringLiteral("Abstand zwischen Sysexs: "), QStringLiteral("Distance between sysexs: ")) +
                   conversionError(st.German, t);
    }
    const std::vector<TDeviceList>& devices = outputDevices(ctx);
    if (!devices.empty() && st.GridEnabled) {
        const GridRoutes g = RoutesFromGrid(st.Rows, devices, ctx.MidiRouting, host.AudioTotalLatencyTime, st.German);
        if (!g.Ok) return g.Message;
    }
    return std::nullopt;
}

QStringList OptionsReloadMessages(const OptionsState& st, const AppContext& ctx, const OptionsHost& host)
{
    QStringList told;
    if (!ctx.song.MidiFileLoaded) return told;
    const Settings& s = ctx.settings;
    auto changed = [&](const char* control, bool now) { return st.checked(QLatin1String(control)) != now; };
    auto switchedOn = [&](const char* control, bool now) { return !now && st.checked(QLatin1String(control)); };

    // The main model route 0 will have, as the route step takes it.
    QString main = ctx.MidiRouting.empty() ? QString() : ctx.MidiRouting[0].Instrument;
    int mainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    const std::vector<TDeviceList>& devices = outputDevices(ctx);
    if (devices.empty()) {
        main = st.Instrument.Index >= 0 ? st.Instrument.current() : kGM;
        mainCode = InstrumentCodeByName(main);
    } else if (st.GridEnabled) {
        const GridRoutes g = RoutesFromGrid(st.Rows, devices, ctx.MidiRouting, host.AudioTotalLatencyTime, st.German);
        if (g.Ok && !g.Routes.empty()) {
            main = g.Routes[0].Instrument;
            mainCode = g.Routes[0].InstrumValue;
        }
    }
    const bool german = st.German;
    // The main model, the Korg track equalizer and the Limex option each tell it.
    if (main != st.PrevMainInstrument) told << mainModelMessage(german);
    if (changed("CB_KorgDSPsEnabled", s.KorgDSPsEnabled)) told << korgMessage(german);
    if (changed("CB_LimexTE200", s.LimexTE200)) told << limexMessage(german);
    if (!told.isEmpty()) return told;
    // The effect options tell only the first of theirs, in the order OK takes them.
    if (switchedOn("CB_MotifDSPsEnabled", s.MotifDSPsEnabled)) return {motifDspMessage(german)};
    if (switchedOn("CB_YamahaDSPsEnabled", s.YamahaDSPsEnabled)) return {yamahaDspMessage(german)};
    if (!changed("CB_AutoSysex", s.AutoSysex)) return told;
    SettingsValues after = s;
    after.AutoSysex = st.checked(QStringLiteral("CB_AutoSysex"));
    after.YamahaDSPsEnabled = st.checked(QStringLiteral("CB_YamahaDSPsEnabled"));
    after.MotifDSPsEnabled = st.checked(QStringLiteral("CB_MotifDSPsEnabled"));
    const EffectPanelLayout::Kind kind = ArrangeEffectPanel(mainCode, after).Layout.kind;
    if (kind == EffectPanelLayout::YamahaDSPs || kind == EffectPanelLayout::MotifDSPs)
        told << autoSysexMessage(kind == EffectPanelLayout::YamahaDSPs, german);
    return told;
}

OptionsApplyResult ApplyOptions(const OptionsState& st, AppContext& ctx, const OptionsHost& host)
{
    if (const auto why = ValidateOptions(st, ctx, host)) {
        show(host, *why);
        return {};
    }
    Settings& s = ctx.settings;
    const bool german = st.German;
    using V = SettingsValues;
    RunState run;

    // A change that takes a changed song off says so first, then the user
    // is asked about the unsaved work while nothing is applied yet.
    if (ctx.SongChanged && host.AskAboutChangedSong) {
        run.Told = OptionsReloadMessages(st, ctx, host);
        if (!run.Told.isEmpty()) {
            for (const QString& m : run.Told) show(host, m);
            if (!host.AskAboutChangedSong()) return {};
        }
    }

    // 1. Language, from the next start on.
    const bool english = st.checked(QStringLiteral("CB_SwitchToEnglish"));
    if (english == s.GermanLanguage)
        s.WriteStrToUserRegistry(QStringLiteral("Lang"), english ? QStringLiteral("en") : QStringLiteral("de"));

    // 2. MIDI input: the choice only; no port is opened or closed here.
    if (st.HasInputPort) {
        const int i = st.MidiInput.Index;
        const std::vector<TDeviceList>* inputs = ctx.Player ? &ctx.Player->MidiInDeviceList : nullptr;
        if (i < 0 || i >= st.MidiInput.Items.size()) {
            ctx.MidiInputDeviceID = -1;
            ctx.MidiInputIndex = -1;
            s.MidiInputName.clear();
        } else {
            ctx.MidiInputDeviceID = inputs && size_t(i) < inputs->size() ? (*inputs)[size_t(i)].DeviceID : i;
            ctx.MidiInputIndex = i;
            s.MidiInputName = st.MidiInput.Items[i];
        }
        s.StoreSetting(QStringLiteral("MidiInputName"));
    }

    // 3.
    takeAll(s, st, {{"CB_MIDIThru", &V::RecMidiThru, "RecMidiThru"}});

    // 4. Output routes.
    applyOutputRoutes(st, ctx, host);
    const TMidiRouting main = ctx.MidiRouting[0];
    if (host.RestoreLostConnections)
        if (const QString m = host.RestoreLostConnections(); !m.isEmpty()) show(host, m);
    // Whether a strip now plays through a VST instrument (the export menus).
    UpdateVstUse(ctx);

    // 5.
    run.AutoSysexChanged = takeBool(s, st, {"CB_AutoSysex", &V::AutoSysex, "AutoSysex"});
    const bool wasMultiMidi = s.MultiMidi;
    takeAll(s, st, {{"CB_AutoProgChange", &V::AutoProgChange, "AutoProgChange"},
                    {"CB_MultiMidi", &V::MultiMidi, "MultiMidi"},
                    {"CB_SysexsOnExtraTrack", &V::SysexsOnExtraTrack, "SysexsOnExtraTrack"}});
    // Without several outputs the next start reads the main output's row
    // only: the stored table holds no more, so that the next route build
    // starts from the same rows. Switched on again, it holds the rows the
    // settings file kept meanwhile, as the next start reads them.
    if (!s.MultiMidi) std::fill(s.MidiRouteLoad.begin() + 1, s.MidiRouteLoad.end(), TMidiRouting{});
    else if (!wasMultiMidi) s.ReadStoredRoutes();

    // 6. and 8. What the main window shows of the routes.
    const bool loaded = ctx.song.MidiFileLoaded;
    // 7. Main model changed with a song loaded.
    if (main.Instrument != st.PrevMainInstrument && loaded) askReload(run, host, mainModelMessage(german));
    RoutingDisplay display;
    display.PanelVisible = s.MultiMidi && ctx.MidiRouting.size() > 1;
    display.MainInstrument = main.VSTi ? main.OutputName : main.Instrument;
    display.AudioExport = loaded && ctx.VSTiInUse;
    display.RolandInsertFxEnabled = s.AutoSysex;
    display.RolandInsertFxVisible = main.Instrument.startsWith(QLatin1String("Roland SC-"));
    const int active = ctx.mixer.ActiveMidiIndex;
    const int panelRoute =
        loaded && display.PanelVisible && active >= 0 && active < 16 ? StripRoute(ctx.mixerContext, active) : 0;
    display.ControllerPanelHeight = ControllerPanelHeight(
        size_t(panelRoute) < ctx.MidiRouting.size() ? int(ctx.MidiRouting[size_t(panelRoute)].InstrumValue) : 0,
        s.AutoSysex);
    if (host.ShowRouting) host.ShowRouting(display);

    // 9. Sound Canvas tone map.
    takeAll(s, st, {{"CB_RolandSCDefaultMap", &V::RolandSCDefaultMap, "RolandSCDefaultMap"}});
    takeInt(s, &V::RolandSCDefaultMapIdx, "RolandSCDefaultMapIdx", st.RolandSCDefaultMapIdx);

    // 10. Options a loaded song cannot follow.
    if (takeBool(s, st, {"CB_KorgDSPsEnabled", &V::KorgDSPsEnabled, "KorgDSPsEnabled"}) && loaded)
        askReload(run, host, korgMessage(german));
    if (takeBool(s, st, {"CB_LimexTE200", &V::LimexTE200, "LimexTE200"}) && loaded)
        askReload(run, host, limexMessage(german));

    // 11.
    if (host.HideSoundBrowsers) host.HideSoundBrowsers();

    // 12. General options.
    takeAll(s, st, {{"CB_InsertSongname", &V::InsertSongName, "InsertSongName"}});
    if (takeBool(s, st, {"CB_IntelligentTranspose", &V::IntelligentTranspose, "IntelligentTranspose"}) &&
        host.IntelligentTransposeChanged)
        host.IntelligentTransposeChanged(s.IntelligentTranspose);
    takeAll(s, st, {{"CB_ShowLyrics", &V::ShowLyrics, "ShowLyrics"}, {"CB_ShowXFChords", &V::ShowXFChords, "ShowXFChords"}});
    if (takeBool(s, st, {"CB_LyricsExtraWindow", &V::LyricsExtraWindow, "LyricsExtraWindow"}) &&
        ctx.song.HyphenArrayElements > 0 && host.LyricsExtraWindowChanged)
        host.LyricsExtraWindowChanged(s.LyricsExtraWindow);
    takeInt(s, &V::VirtualSynthDelay, "VirtualSynthDelay", st.VirtualSynthDelay);
    takeAll(s, st, {{"CB_GrabMidiDriver", &V::GrabMidiDriver, "GrabMidiDriver"},
                    {"CB_RemoveCountIn", &V::RemoveCountIn, "RemoveCountIn"}});
    ctx.RemoveCountInRadical = st.checked(QStringLiteral("CB_RemoveCountInRadical"));
    if (takeBool(s, st, {"CB_UseGermanChords", &V::UseGermanChords, "UseGermanChords"}) && loaded && s.ShowLyrics &&
        ctx.song.HyphenArrayElements > 5 && host.RereadLyrics)
        host.RereadLyrics();

    // 13. Effect options and the effect panel.
    applyEffectOptions(st, ctx, host, run);

    // 14. Reload, or the strips' sound names again.
    if (run.Reload) {
        discardSong(ctx, host);
    } else if (ctx.song.MidiFileLoaded && host.RefreshRoutedChannel) {
        for (int ch = 0; ch < 16; ++ch) {
            const size_t r = ctx.RouteIndex[size_t(ch)];
            if (r > 0 && r < ctx.MidiRouting.size()) host.RefreshRoutedChannel(ch, ctx.MidiRouting[r].InstrumValue);
        }
    }
    return {true, run.Reload};
}

}  // namespace vlx
