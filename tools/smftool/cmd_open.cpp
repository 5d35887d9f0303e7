#include "cmd_open.h"

#include "app/SongIO.h"
#include "core/Instruments.h"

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
