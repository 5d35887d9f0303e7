#include "cmd_open.h"

#include "app/SongIO.h"
#include "core/Instruments.h"
#include "core/MidiFileWriter.h"

#include <cstdio>

bool smftoolOpenSong(const QString& path, int code, ToolSong& out, QString* error)
{
    using namespace vlx;
    out.main.InstrumValue = uint8_t(code);
    out.main.Instrument = InstrumentNameByCode(code);
    out.names.AutoProgChange = out.settings.AutoProgChange;
    out.names.createSoundSet(code);

    bool changed = false;
    QStringList recent;
    OpenSongContext ctx{out.song, changed, out.routeIndex, recent, {out.main}, OpenSongSettingsFrom(out.settings), {},
                        &out.names};
    CheckContext checks = CheckContextFrom(out.settings);
    checks.DataPath.clear();  // no report files from the tool
    InstallLoadChecks(ctx.Hooks, out.settings, checks);
    InstallSysexPassHooks(ctx.Hooks, SysexPassOptionsFrom(out.settings, out.main), path, out.bindings);
    out.loaded = OpenMidiFile(path, false, ctx);
    if (!out.loaded.Loaded && error) *error = out.loaded.Message;
    return out.loaded.Loaded;
}

bool smftoolSaveSong(ToolSong& t, const QString& path, int format, QString* error)
{
    using namespace vlx;
    WriterContext w;
    ApplyWriterSettings(w, t.settings);
    w.MidiRouting = {t.main};
    for (int s = 0; s < 16; ++s) w.Realtime[size_t(s)].RouteIndex = t.routeIndex[size_t(s)];
    w.SoundNames = &t.names;
    w.DrumsSec.ForceToChannel10 = t.loaded.DrumEditors[1].ForceToChannel10;
    w.DrumsSec.DrumMidiChannel = t.loaded.DrumEditors[1].Strip;
    w.DrumsThird.ForceToChannel10 = t.loaded.DrumEditors[2].ForceToChannel10;
    w.DrumsThird.DrumMidiChannel = t.loaded.DrumEditors[2].Strip;
    const SaveResult r = format == 0 ? SaveMidiFileFormat0(t.song, path, w) : SaveMidiFileFormat1(t.song, path, w);
    if (!r.ok() && error) *error = r.message;
    return r.ok();
}

int smftoolPrintSong(const QString& path, int code, const std::function<QString(ToolSong&)>& describe)
{
    ToolSong t;
    QString error;
    if (!smftoolOpenSong(path, code, t, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::fputs(describe(t).toUtf8().constData(), stdout);
    return 0;
}
