#include "cmd_convert.h"

#include "app/SongIO.h"
#include "core/Instruments.h"
#include "core/MidiFileWriter.h"
#include "core/OpenSong.h"
#include "sounds/SoundNameProvider.h"

#include <cstdio>

using namespace vlx;

namespace {

void err(const QString& s) { std::fputs(s.toUtf8().constData(), stderr); }

// "--name VALUE" taken out of args; empty when absent.
QString takeOption(QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size()) return QString();
    const QString v = args[at + 1];
    args.remove(at, 2);
    return v;
}

}  // namespace

bool smftoolLoadSong(const QString& path, int code, Song& song, LoadedSong& ld)
{
    // The program's default settings with one output route of the model.
    ld.main.InstrumValue = uint8_t(code);
    ld.main.Instrument = InstrumentNameByCode(code);
    ld.names = std::make_unique<SoundNameProvider>();
    ld.names->AutoProgChange = ld.settings.AutoProgChange;
    ld.names->createSoundSet(code);

    OpenSongContext ctx{song, ld.changed, ld.routeIndex, ld.recent, {ld.main}, OpenSongSettingsFrom(ld.settings), {},
                        ld.names.get()};
    CheckContext checks = CheckContextFrom(ld.settings);
    checks.DataPath.clear();  // no report files from the tool
    InstallLoadChecks(ctx.Hooks, ld.settings, checks);
    SysexBindings bindings;
    InstallSysexPassHooks(ctx.Hooks, SysexPassOptionsFrom(ld.settings, ld.main), path, bindings);
    ld.result = OpenMidiFile(path, false, ctx);
    ld.routes = ctx.Routes;
    if (!ld.result.Loaded) {
        err(ld.result.Message + QLatin1Char('\n'));
        return false;
    }
    return true;
}

int smftoolConvert(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString f = takeOption(args, QStringLiteral("--format"));
    const QString m = takeOption(args, QStringLiteral("--model"));
    const int format = f == QLatin1String("0") ? 0 : f == QLatin1String("1") ? 1 : -1;
    bool ok = true;
    const int code = m.isEmpty() ? 0 : m.toInt(&ok);
    if (args.size() != 2 || format < 0 || !ok || code < 0 || code > 105) {
        err(QStringLiteral("usage: smftool convert IN OUT --format 0|1 [--model CODE]\n"));
        return 2;
    }

    Song song;
    LoadedSong ld;
    if (!smftoolLoadSong(args[0], code, song, ld)) return 1;
    const OpenSongResult& loaded = ld.result;

    WriterContext w;
    ApplyWriterSettings(w, ld.settings);
    w.MidiRouting = ld.routes;
    for (int s = 0; s < 16; ++s) w.Realtime[size_t(s)].RouteIndex = ld.routeIndex[size_t(s)];
    w.SoundNames = ld.names.get();
    w.DrumsSec.ForceToChannel10 = loaded.DrumEditors[1].ForceToChannel10;
    w.DrumsSec.DrumMidiChannel = loaded.DrumEditors[1].Strip;
    w.DrumsThird.ForceToChannel10 = loaded.DrumEditors[2].ForceToChannel10;
    w.DrumsThird.DrumMidiChannel = loaded.DrumEditors[2].Strip;
    const SaveResult r = format == 0 ? SaveMidiFileFormat0(song, args[1], w) : SaveMidiFileFormat1(song, args[1], w);
    if (!r.ok()) {
        err(r.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

bool smftoolEncodeFormat1(Song& song, QByteArray& out, QString* error)
{
    WriterContext ctx;
    const SaveResult r = EncodeMidiFileFormat1(song, QStringLiteral("bench.mid"), ctx, out);
    if (!r.ok() && error) *error = r.message;
    return r.ok();
}
