#include "cmd_mixer.h"
#include "cmd_open.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include "app/SongIO.h"
#include "core/MidiFileWriter.h"
#include "effects/SongEffectImport.h"
#include "mixer/AddChannelTrack.h"
#include "mixer/ControllerOverview.h"
#include "mixer/MixerContext.h"
#include "mixer/StripEdit.h"
#include "mixer/StripSelect.h"
#include "mixer/Transposition.h"
#include "mixer/VelocityEdit.h"
#include "mixer/VolumeScaling.h"
#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"
#include "sounds/SoundNameProvider.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace vlx;

namespace {

const char kUsage[] =
    "usage: smftool mixer IN OUT [--model CODE] [--format 0|1] [--german] STRIP EDIT VALUE...\n"
    "  STRIP 1..16: volume V | controller C V | overview C V | octave up|down |\n"
    "               velocity-offset N | velocity-range LO HI | add-track\n"
    "  STRIP song:  transpose N [MODE] | master D\n"
    "  (V 0..127; C of the controller panel 10 11 71 72 73 74 91 93 94, of the overview also 1;\n"
    "   N -127..127 for the offset, -9..9 for the transposition; LO <= HI 1..127; MODE 1..4; D -32..32)\n";

// The controllers of the controller panel's nine sliders.
constexpr std::array<int, 9> kPanelControllers = {10, 11, 91, 93, 71, 72, 73, 74, 94};

// A file has no ports: nothing is sent, every live value stays pending.
class NoMidiPorts : public IMidiPortSystem {
public:
    std::vector<TDeviceList> OutputPorts() override { return {}; }
    std::vector<TDeviceList> InputPorts() override { return {}; }
    std::unique_ptr<IMidiOutPort> CreateOutput(const TDeviceList&) override { return nullptr; }
};

// The mixer as the program holds it beside an opened song: the one output
// route of the model, a stopped player without ports (it keeps the strips'
// velocity offsets and pending values), the live output and the sound names
// of the model.
struct FileMixer {
    explicit FileMixer(HeadlessSong& h)
        : h(h),
          routes{h.Main},
          player(std::make_unique<TMidiPlayer>(h.song, routes, std::make_unique<NoMidiPorts>())),
          playerSlot(player.get()),
          live(h.doc, routes, routeIndex, &playerSlot),
          names(std::make_unique<SoundNameProvider>()),
          songLength(h.Loaded.SongLength),
          ctx{h.doc,
              h.song,
              mixer,
              live,
              routes,
              routeIndex,
              playerSlot,
              h.Bindings,
              names,
              h.Loaded,
              songLength,
              MixerSettings{h.Settings.GermanLanguage, h.Settings.MultiMidi, h.Settings.RolandSCDefaultMap,
                            h.Settings.RolandSCDefaultMapIdx, h.Settings.IntelligentTranspose,
                            h.Settings.IntelligentTransp_M, h.Settings.UseGermanChords, h.Settings.RecMidiMode,
                            h.Settings.AutoSysex, h.Settings.MidiInputName,
                            // A file tool leaves the user's settings alone.
                            [](const QString&, int32_t) {}},
              [] {}}
    {
        names->AutoProgChange = h.Settings.AutoProgChange;
        names->GermanLanguage = h.Settings.GermanLanguage;
        names->OrganFluteEvent = [&h](int channel) { return h.Bindings.TyrosOrganFluteSysexs[size_t(channel)]; };
        names->createSoundSet(h.Main.InstrumValue);
        // What the program does once the opened song is shown: the strips'
        // records, the transposition and velocity statistics, the first strip
        // in use made active.
        h.song.MidiFileLoaded = true;
        SetMidiChannel(ctx, MixerAfterLoad(ctx));
    }
    ~FileMixer()
    {
        playerSlot = nullptr;
        player.reset();
    }
    FileMixer(const FileMixer&) = delete;
    FileMixer& operator=(const FileMixer&) = delete;

    // Saves as the program does, with the strips' velocity offsets.
    SaveResult save(int format, const QString& path)
    {
        WriterContext w = h.writer();
        for (size_t s = 0; s < 16; ++s) w.Realtime[s].VelocityOffset = player->Realtime[s].Velocity;
        const SaveResult r = format == 0 ? SaveMidiFileFormat0(h.song, path, w) : SaveMidiFileFormat1(h.song, path, w);
        ResetEffectTrackAfterSave(h.doc, w.MainEffects);
        return r;
    }

    HeadlessSong& h;
    std::vector<TMidiRouting> routes;
    std::array<uint8_t, 16> routeIndex{};
    std::unique_ptr<TMidiPlayer> player;
    TMidiPlayer* playerSlot = nullptr;
    MixerState mixer;
    TLiveOutput live;
    std::unique_ptr<SoundNameProvider> names;
    int32_t songLength = 0;
    MixerContext ctx;
};

struct Outcome {
    int code = 0;      // 0: save; else the exit code
    QString message;   // for standard error
};

Outcome usage() { return {2, QString::fromLatin1(kUsage)}; }

Outcome notInUse(int s) { return {1, QStringLiteral("smftool: strip %1 is not in use").arg(s + 1)}; }

// A slider runs its edit only when its value changes.
void moveSlider(MixerContext& ctx, int shown, int s, int c, int v, TEditSource source)
{
    if (v != shown) StripControllerEdit(ctx, s, c, v, source);
}

Outcome stripEdit(MixerContext& ctx, int s, const QStringList& a)
{
    const QString& edit = a[0];
    const bool inUse = ctx.song.MidiData[size_t(s)].Active;
    auto number = [&a](int at, int lo, int hi) { return at < a.size() ? smftoolNumber(a[at], lo, hi) : std::nullopt; };

    if (edit == QLatin1String("volume")) {
        const std::optional<int> v = number(1, 0, 127);
        if (a.size() != 2 || !v) return usage();
        if (!inUse) return notInUse(s);
        // A press on the slider makes the strip active.
        SetMidiChannel(ctx, s);
        moveSlider(ctx, StripVolumeView(ctx, s).Value, s, 7, *v, TEditSource::VolumeSlider);
        return {};
    }
    if (edit == QLatin1String("controller") || edit == QLatin1String("overview")) {
        const bool panel = edit == QLatin1String("controller");
        const std::optional<int> c = number(1, 0, 127);
        const std::optional<int> v = number(2, 0, 127);
        const bool known = c && (panel ? std::find(kPanelControllers.begin(), kPanelControllers.end(), *c) !=
                                             kPanelControllers.end()
                                       : FindOverviewController(*c) != nullptr);
        if (a.size() != 3 || !known || !v) return usage();
        if (!inUse) return notInUse(s);
        if (panel) {
            // The controller panel edits the active strip: a click on the strip makes it so.
            SetMidiChannel(ctx, s);
            moveSlider(ctx, ControllerPanelValue(ctx, s, *c), s, *c, *v, TEditSource::ControllerSlider);
        } else {
            moveSlider(ctx, OverviewRows(ctx, *c)[size_t(s)].Value, s, *c, *v, TEditSource::Overview);
        }
        return {};
    }
    if (edit == QLatin1String("octave")) {
        if (a.size() != 2 || (a[1] != QLatin1String("up") && a[1] != QLatin1String("down"))) return usage();
        if (!StripOctaveStep(ctx, s, a[1] == QLatin1String("up") ? +1 : -1)) return notInUse(s);
        return {};
    }
    if (edit == QLatin1String("velocity-offset")) {
        const std::optional<int> n = number(1, -kMaxVelocityOffset, kMaxVelocityOffset);
        if (a.size() != 2 || !n) return usage();
        SetVelocityOffset(ctx, s, *n);
        return {};
    }
    if (edit == QLatin1String("velocity-range")) {
        const std::optional<int> lo = number(1, 1, 127);
        const std::optional<int> hi = number(2, 1, 127);
        if (a.size() != 3 || !lo || !hi || *lo > *hi) return usage();
        if (!OpenVelocityEditor(ctx, s))
            return inUse ? Outcome{1, QStringLiteral("smftool: strip %1 is a drum part: the velocity editor does "
                                                     "not open on it").arg(s + 1)}
                         : notInUse(s);
        // The two thumbs, the lower one first, as the editor's slider moves them.
        const std::function<int(int)>& random = ctx.Player->RandomVelocity;
        SetVelocityRange(ctx, s, *lo, -1, random);
        SetVelocityRange(ctx, s, -1, *hi, random);
        return {};
    }
    if (edit == QLatin1String("add-track")) {
        if (a.size() != 1) return usage();
        // The record button offers a track only for a strip that is not in use.
        if (inUse) return {1, ChannelInUseMessage(ctx.german())};
        const TAddTrackResult r = AddChannelTrack(ctx, s);
        if (!r.Ok)
            return {1, r.Message.isEmpty() ? QStringLiteral("smftool: strip %1 got no track").arg(s + 1) : r.Message};
        // The strip's sound is named as the patch-name display names it; on
        // the way the sound converter may adapt the new bank and program to
        // the output's model, as it does in the mixer.
        StripSoundName(ctx, s);
        // The strip's volume slider is opened at 100 (from the 0 of a free strip).
        moveSlider(ctx, 0, s, 7, 100, TEditSource::VolumeSlider);
        return {};
    }
    return usage();
}

Outcome songEdit(FileMixer& m, const QStringList& a)
{
    MixerContext& ctx = m.ctx;
    if (a[0] == QLatin1String("transpose")) {
        const std::optional<int> n = a.size() >= 2 ? smftoolNumber(a[1], -9, 9) : std::nullopt;
        const std::optional<int> mode = a.size() == 3 ? smftoolNumber(a[2], 1, 4) : std::nullopt;
        if (a.size() < 2 || a.size() > 3 || !n || (a.size() == 3 && !mode)) return usage();
        // One press of "-" or "+" per semitone, then the mode button.
        for (int i = 0; i < std::abs(*n); ++i) SongTransposeStep(ctx, *n < 0 ? -1 : +1);
        if (mode) SetTransposeMode(ctx, *mode);
        return {};
    }
    if (a[0] == QLatin1String("master")) {
        const std::optional<int> d = a.size() == 2 ? smftoolNumber(a[1], -32, 32) : std::nullopt;
        if (!d) return usage();
        // The press takes the snapshot; the slider then stands at D. A
        // slider left at 0, where it starts, runs no edit: the scaling would
        // lift a silent strip to the lowest step.
        TakeVolumeSnapshot(ctx.song, ctx.mixer);
        if (*d == 0) return {};
        const std::array<int, 16> volumes = ScaledVolumes(ctx.mixer, *d);
        for (int s = 0; s < 16; ++s)
            if (volumes[size_t(s)] >= 0)
                moveSlider(ctx, StripVolumeView(ctx, s).Value, s, 7, volumes[size_t(s)], TEditSource::VolumeSlider);
        return {};
    }
    return usage();
}

}  // namespace

int smftoolMixer(const QStringList& argsIn)
{
    QStringList args = argsIn;
    // Without --format the song keeps the format it was read in.
    const std::optional<QString> f = smftoolTakeOption(args, QStringLiteral("--format"));
    int format = !f ? -1 : *f == QLatin1String("0") ? 0 : *f == QLatin1String("1") ? 1 : -2;
    int code = 0;
    const bool modelOk = smftoolTakeModel(args, code);
    SettingsValues settings;
    settings.GermanLanguage = args.removeAll(QStringLiteral("--german")) > 0;
    int strip = -1;
    const bool song = args.size() >= 4 && args[2] == QLatin1String("song");
    if (format == -2 || !modelOk || args.size() < 4 || (!song && !smftoolStrip(args[2], strip))) {
        smftoolErr(QString::fromLatin1(kUsage));
        return 2;
    }
    HeadlessSong h(code, settings);
    if (!smftoolOpen(h, args[0])) {
        smftoolErr(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    FileMixer m(h);
    const QStringList edit = args.mid(3);
    const Outcome o = song ? songEdit(m, edit) : stripEdit(m.ctx, strip, edit);
    if (o.code != 0) {
        smftoolErr(o.message.endsWith(QLatin1Char('\n')) ? o.message : o.message + QLatin1Char('\n'));
        return o.code;
    }
    if (format < 0) format = h.song.MidiFileOrgFormat == 0 ? 0 : 1;
    const SaveResult r = m.save(format, args[1]);
    if (!r.ok()) {
        smftoolErr(r.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}
