#include "cmd_effects.h"

#include "cmd_convert.h"
#include "cmd_effects_block.h"
#include "cmd_effects_text.h"
#include "cmd_effects_types.h"
#include "cmd_effects_vocal.h"
#include "cmd_effects_vocal_export.h"
#include "cmd_open.h"

#include "app/EffectSlotStore.h"
#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/EffectTrackReport.h"

#include <cstdio>

using namespace vlx;

namespace {

void out(const QString& s) { std::fputs(s.toUtf8().constData(), stdout); }

// The subcommands of "smftool effects": one line each.
struct EffectsCommand {
    const char* word;
    int (*run)(const QStringList& args);
    const char* usage;
};
const EffectsCommand kEffectsCommands[] = {
    {"show", smftoolEffectsShow,
     "show FILE --model CODE [--all] [--max-measures N] [--master-eq] [--vocal-harmony] [--motif-effects] [--auto-slots]"},
    {"types", smftoolEffectsTypes, "types --model CODE --block chorus|reverb|variation|insertionN|master-effect|vh|ve"},
    {"text", smftoolEffectsText, "text --model CODE --block BLOCK (--row R --param N | --control N) VALUE [--locale de]"},
    {"set", smftoolEffectsSet,
     "set IN OUT --model CODE --block chorus|reverb [--type MSB/LSB | --no-effect] [--param N V]... [--pan V] "
     "[--return V] [--send-reverb V] [--format 0|1]"},
    {"slot", smftoolEffectsSlot,
     "slot save IN --model CODE --block chorus|reverb | slot load IN OUT --model CODE --block chorus|reverb | slot list "
     "[--model CODE] | slot save|load|list ... --block vh --slot N [--name NAME]"},
    {"vh-switch", smftoolEffectsVhSwitch,
     "vh-switch IN [OUT] --model CODE [--at POSITION on|off]... [--clear] [--format 0|1]"},
    {"export", smftoolEffectsExport, "export IN --model CODE --block chorus|reverb|variation|insertionN [--dir DIR]"},
    {"vocal-export", smftoolEffectsVocalExport, "vocal-export IN --model CODE --block vh|ve [--dir DIR] [--locale de]"},
};

QString effectsUsage()
{
    QString u = QStringLiteral("usage:");
    for (const EffectsCommand& c : kEffectsCommands) u += QStringLiteral("\n  smftool effects ") + QLatin1String(c.usage);
    return u + u'\n';
}

}  // namespace

int smftoolEffects(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString word = args.isEmpty() ? QString() : args.takeFirst();
    for (const EffectsCommand& c : kEffectsCommands)
        if (word == QLatin1String(c.word)) return c.run(args);
    smftoolErr(effectsUsage());
    return 2;
}

int smftoolEffectsShow(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString m = smftoolTakeOption(args, QStringLiteral("--model"));
    const QString measures = smftoolTakeOption(args, QStringLiteral("--max-measures"));
    const bool all = args.removeAll(QStringLiteral("--all")) > 0;
    // The stored user settings of untouched chorus, reverb and master EQ
    // blocks, as the program applies them with its "User Fx" switches on.
    const bool autoSlots = args.removeAll(QStringLiteral("--auto-slots")) > 0;
    SettingsValues settings;
    smftoolTakeEffectSwitches(args, settings);
    int code = 0;
    bool ok = !m.isEmpty() && smftoolModelCode(m, code);
    if (!measures.isEmpty()) settings.YamahaDSPsMaxMeasure = measures.toInt(&ok);
    if (args.size() != 1 || !ok) {
        smftoolErr(QStringLiteral("usage: smftool effects show FILE --model CODE [--all] [--max-measures N] [--master-eq] "
                                  "[--vocal-harmony] [--motif-effects] [--auto-slots]\n"));
        return 2;
    }
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (!d) {
        const QString why = EffectDescriptorsError();
        smftoolErr(why.isEmpty() ? QStringLiteral("smftool: model %1 has no effect track\n").arg(code)
                                 : QStringLiteral("smftool: ") + why + u'\n');
        return 1;
    }
    settings.YamahaAutoChorus = settings.YamahaAutoReverb = settings.YamahaAutoMasterEQ = autoSlots;
    Settings slotSettings;
    SettingsEffectSlotStore slotStore(slotSettings);
    HeadlessSong h(code, settings);
    if (autoSlots) h.SlotStore = &slotStore;
    if (!smftoolOpen(h, args[0])) {
        smftoolErr(h.Loaded.Message + u'\n');
        return 1;
    }
    const EffectTrackRef fx = h.doc.writerEffects();
    EffectTrackReportOptions opt;
    opt.All = all;
    opt.Track = h.Effects.Options.Track;
    opt.Loads = &h.EffectRecords.loadsOf(d->Row->Id);
    out(DescribeEffectTrack(*d, fx.Track, h.EffectRecords.of(d->Row->Id), fx.SourceTrkNb, opt));
    // The buttons, rows and value texts the open showed.
    out(DescribeEffectSync(h.EffectButtons));
    // What the vocal editors show of a song with vocal messages.
    if (settings.YamahaVocalHarmony && h.EffectButtons.Vocal.SongHadVocal) out(DescribeVocalSync(h.EffectButtons.Vocal));
    return 0;
}
