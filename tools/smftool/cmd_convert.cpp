#include "cmd_convert.h"

#include "cmd_open.h"

#include "app/SongIO.h"
#include "core/EffectModelTable.h"
#include "core/Lang.h"
#include "core/MidiFileWriter.h"

#include <cstdio>

using namespace vlx;

void smftoolTakeEffectSwitches(QStringList& args, SettingsValues& settings)
{
    // The effect track's optional blocks, as the settings switch them on.
    if (args.removeAll(QStringLiteral("--master-eq")) > 0) settings.YamahaMasterEQ = true;
    if (args.removeAll(QStringLiteral("--vocal-harmony")) > 0) settings.YamahaVocalHarmony = true;
    // The Motif models build their effect track only with Motif effect editing on.
    if (args.removeAll(QStringLiteral("--motif-effects")) > 0) settings.MotifDSPsEnabled = true;
}

namespace {

void err(const QString& s) { smftoolErr(s); }

}  // namespace

int smftoolConvert(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const std::optional<QString> f = smftoolTakeOption(args, QStringLiteral("--format"));
    const int format = f == QLatin1String("0") ? 0 : f == QLatin1String("1") ? 1 : -1;
    int code = 0;
    const bool knownModel = smftoolTakeModel(args, code);
    SettingsValues settings;
    smftoolTakeEffectSwitches(args, settings);
    // The options window's count-in removal; "Radical remove" only goes with it.
    settings.RemoveCountIn = args.removeAll(QStringLiteral("--remove-count-in")) > 0;
    const bool radical = args.removeAll(QStringLiteral("--radical")) > 0;
    const bool ok = knownModel && (!radical || settings.RemoveCountIn);
    if (args.size() != 2 || format < 0 || !ok) {
        err(QStringLiteral("usage: smftool convert IN OUT --format 0|1 [--model CODE] [--master-eq] [--vocal-harmony] "
                           "[--motif-effects] [--remove-count-in [--radical]]\n"));
        return 2;
    }
    // Another model's load treats the Motif messages as foreign and drops
    // them, so the Motif effect track is built only for a Motif model; the
    // output stays as it was.
    if (settings.MotifDSPsEnabled && !HasMotifEffectTrack(code)) {
        err(QStringLiteral("smftool convert: --motif-effects needs a Motif model: --model 26 (Motif-Rack ES), "
                           "69 (Motif XF) or 51 (Motif-Rack XS)\n"));
        return 2;
    }

    // The program's default settings with one output route of the model.
    HeadlessSong h(code, settings);
    h.RemoveCountInRadical = radical;
    if (!smftoolOpen(h, args[0])) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    const SaveResult r = h.save(format, args[1]);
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
