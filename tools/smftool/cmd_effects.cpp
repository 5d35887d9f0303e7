#include "cmd_effects.h"

#include "cmd_convert.h"
#include "effects/BlockEditorRules.h"
#include "effects/SongEventEditor.h"
#include "cmd_effects_block.h"
#include "cmd_effects_parteq.h"
#include "cmd_effects_mastereq.h"
#include "cmd_effects_song.h"
#include "cmd_effects_text.h"
#include "cmd_effects_types.h"
#include "cmd_effects_vocal.h"
#include "cmd_effects_vocal_export.h"
#include "cmd_open.h"

#include "app/EffectSlotStore.h"
#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/EffectTrackReport.h"
#include "effects/MasterEqController.h"

#include <cstdio>
#include <limits>

using namespace vlx;

namespace {

void out(const QString& s) { smftoolPrint(stdout, s); }

// The subcommands of "smftool effects": one line each.
struct EffectsCommand {
    const char* word;
    int (*run)(const QStringList& args);
    const char* usage;
};
const EffectsCommand kEffectsCommands[] = {
    {"show", smftoolEffectsShow,
     "show FILE --model CODE [--all] [--max-measures N] [--master-eq] [--vocal-harmony] [--motif-effects] [--auto-slots]"},
    {"types", smftoolEffectsTypes, "types --model CODE --block chorus|reverb|variation|insertionN|master-effect|master-eq|vh|ve"},
    {"text", smftoolEffectsText,
     "text --model CODE --block BLOCK (--row R --param N | --control N) VALUE [--locale de] (master-eq: no --row)"},
    {"text", smftoolPartEqText, "text --model CODE --block part-eq --param 1-4 VALUE [--locale de]"},
    {"set", smftoolEffectsSet,
     "set IN OUT --model CODE --block chorus|reverb [--type MSB/LSB | --no-effect] [--preset P] [--param N V]... "
     "[--pan V] [--return V] [--send-reverb V] [--format 0|1] | set IN OUT --model CODE --block vh [--type MSB/LSB | "
     "--type-row N] [--mode M] [--chordal C] [--carrier K] [--param N V]... [--balance P] [--lead-depth P] "
     "[--harmony-depth P] [--reverb V] [--chorus V] [--switch on|off] [--format 0|1] | set IN OUT --model CODE "
     "--block ve [--type MSB/LSB | --type-row N | --no-effect] [--param N V]... [--switch on|off] [--level V] "
     "[--format 0|1] | set IN OUT --model CODE "
     "--block master-eq [--preset K | --keyboard-preset K] [--param N V]... [--format 0|1] | set IN OUT --model CODE "
     "--block sc-insertion|part-eq ... (Sound Canvas, Korg Pa, Integra-7: see the README)"},
    {"set", smftoolPartEqSet,
     "set IN OUT --model CODE --block part-eq --part 1-16 [--bass-gain V] [--bass-freq V] [--treble-gain V] "
     "[--treble-freq V] [--format 0|1]"},
    {"slot", smftoolEffectsSlot,
     "slot save IN --model CODE --block chorus|reverb | slot load IN OUT --model CODE --block chorus|reverb | slot list "
     "[--model CODE] | slot save|load|list ... --block vh --slot N [--name NAME] | slot save|load|list ... --block master-eq"},
    {"vh-switch", smftoolEffectsVhSwitch,
     "vh-switch IN [OUT] --model CODE [--at POSITION on|off]... [--clear] [--format 0|1] [--german]"},
    {"export", smftoolEffectsExport, "export IN --model CODE --block chorus|reverb|variation|insertionN [--dir DIR]"},
    {"export", smftoolPartEqExport, "export IN --model 97|87 --block part-eq --part 1-16 [--dir DIR]"},
    {"vocal-export", smftoolEffectsVocalExport, "vocal-export IN --model CODE --block vh|ve [--dir DIR] [--locale de]"},
};

QString effectsUsage()
{
    QString u = QStringLiteral("usage:");
    for (const EffectsCommand& c : kEffectsCommands) u += QStringLiteral("\n  smftool effects ") + QLatin1String(c.usage);
    return u + u'\n';
}

// The model of --model edits the song's own messages (Sound Canvas, Korg Pa, Integra-7).
bool songEventModel(const QStringList& args)
{
    const qsizetype m = args.indexOf(QStringLiteral("--model"));
    int code = 0;
    return m >= 0 && m + 1 < args.size() && smftoolModelCode(args[m + 1], code) && SongEventEditorFor(code);
}

}  // namespace

int smftoolEffects(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString word = args.isEmpty() ? QString() : args.takeFirst();
    // The editor commands run the editors' rules: without them a set or an
    // export would quietly differ from what the windows do.
    if (word != QLatin1String("show") && !word.isEmpty())
        if (const QString fault = EffectEditorTablesError(); !fault.isEmpty()) {
            smftoolErr(QStringLiteral("smftool: ") + fault + u'\n');
            return 1;
        }
    // The part EQ and master EQ editors have commands of their own; the Korg
    // Pa and Integra-7 part EQ is one of the song-event editors.
    if (smftoolIsPartEq(args) && !songEventModel(args)) {
        if (word == QLatin1String("set")) return smftoolPartEqSet(args);
        if (word == QLatin1String("text")) return smftoolPartEqText(args);
        if (word == QLatin1String("export")) return smftoolPartEqExport(args);
    }
    if (smftoolIsMasterEqBlock(args)) {
        if (word == QLatin1String("set")) return smftoolMasterEqSet(args);
        if (word == QLatin1String("text")) return smftoolMasterEqText(args);
        if (word == QLatin1String("types")) return smftoolMasterEqTypes(args);
        if (word == QLatin1String("slot")) {
            QStringList rest = args;
            const QString sub = rest.isEmpty() ? QString() : rest.takeFirst();
            return smftoolMasterEqSlot(sub, rest);
        }
    }
    // The first line of a word serves every other block (the part EQ's own
    // lines are there for the usage text).
    for (const EffectsCommand& c : kEffectsCommands)
        if (word == QLatin1String(c.word)) return c.run(args);
    smftoolErr(effectsUsage());
    return 2;
}

int smftoolEffectsShow(const QStringList& argsIn)
{
    QStringList args = argsIn;
    SettingsValues settings;
    const std::optional<QString> m = smftoolTakeOption(args, QStringLiteral("--model"));
    const bool measuresGiven = args.contains(QStringLiteral("--max-measures"));
    // A number of measures from the song's start: none or more.
    const bool measuresOk = smftoolTakeNumber(args, QStringLiteral("--max-measures"), 0,
                                              std::numeric_limits<int32_t>::max(), settings.YamahaDSPsMaxMeasure);
    const bool all = args.removeAll(QStringLiteral("--all")) > 0;
    // The stored user settings of untouched chorus, reverb and master EQ
    // blocks, as the program applies them with its "User Fx" switches on.
    const bool autoSlots = args.removeAll(QStringLiteral("--auto-slots")) > 0;
    smftoolTakeEffectSwitches(args, settings);
    int code = 0;
    const bool ok = m && smftoolModelCode(*m, code) && measuresOk;
    if (args.size() != 1 || !ok) {
        smftoolErr(QStringLiteral("usage: smftool effects show FILE --model CODE [--all] [--max-measures N] [--master-eq] "
                                  "[--vocal-harmony] [--motif-effects] [--auto-slots]\n"));
        return 2;
    }
    // The models whose settings live in the song's own messages.
    if (int exitCode = 0; !all && !measuresGiven && smftoolSongEventShow(code, args[0], exitCode)) return exitCode;
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (!d) {
        const QString why = EffectDescriptorsError();
        smftoolErr(why.isEmpty() ? QStringLiteral("smftool: model %1 has no effect track\n").arg(code)
                                 : QStringLiteral("smftool: ") + why + u'\n');
        return 1;
    }
    settings.YamahaAutoChorus = settings.YamahaAutoReverb = settings.YamahaAutoMasterEQ = autoSlots;
    settings.MotifAutoChorus = settings.MotifAutoReverb = settings.MotifAutoMasterFX = autoSlots;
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
    // What the master EQ editor shows: its preset and the value of every row.
    if (settings.YamahaMasterEQ) {
        const MasterEqController& c = h.EffectRecords.of(d->Row->Id).masterEqController(h.doc, *d);
        if (c.editor() && c.hasTrack()) {
            out(QStringLiteral("master EQ window: %1\n").arg(c.dspName()));
            for (const QString& row : c.rows()) out(QStringLiteral("  ") + row + u'\n');
        }
    }
    return 0;
}
