#include "cmd_effects_block.h"
#include "cmd_effects_song.h"

#include "effects/BlockEditorRules.h"

#include "cmd_convert.h"
#include "cmd_effects_range.h"
#include "cmd_effects_vocal.h"
#include "cmd_open.h"

#include "app/EffectSlotStore.h"
#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/BlockController.h"
#include "effects/EffectModels.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using namespace vlx;

// Helper names are the file's own: tests compile this file beside others.
namespace {

void blockOut(const QString& s) { smftoolPrint(stdout, s); }

// The song opened for one block of a model, with the block's editor state
// read from the effect track.
struct BlockSession {
    int Code = 0;
    const EffectModelDescriptor* D = nullptr;
    std::unique_ptr<HeadlessSong> H;
    BlockController* C = nullptr;   // the block's one controller, kept with the song's records
};

// Opens `path` for `--model CODE --block chorus|reverb` taken from `args`;
// the exit code when it cannot (the message is told).
std::optional<int> blockOpen(QStringList& args, const QString& path, BlockSession& s, const QString& usage)
{
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    const QString b = smftoolTakeOption(args, QStringLiteral("--block")).value_or(QString());
    EffectBlockId block = EffectBlockId::Chorus;
    int dsp = 0;
    // A Motif part's insertion: "insertion-a5" is insertion A of part 5 (block 2 x 4 + 0).
    int motifPart = 0;
    const bool motifInsertion = b.startsWith(QLatin1String("insertion-a")) || b.startsWith(QLatin1String("insertion-b"));
    if (motifInsertion) {
        motifPart = b.size() > 11 && b.at(11).isDigit() ? smftoolNumber(b.mid(11), 1, 16).value_or(0) : 0;
        block = EffectBlockId::Insertion;
        dsp = 2 * (motifPart - 1) + (b.at(10) == u'b' ? 1 : 0);
    }
    if (m.isEmpty() || !smftoolModelCode(m, s.Code) || (motifInsertion ? motifPart == 0 : !EffectBlockByName(b, block, dsp))) {
        smftoolErr(usage);
        return 2;
    }
    s.D = EffectDescriptor(s.Code);
    if (!s.D) {
        smftoolErr(QStringLiteral("smftool: model %1 has no effect track\n").arg(s.Code));
        return 1;
    }
    const bool motifRack = s.D->Row->Motif;
    if (block == EffectBlockId::MasterEffect && s.D->Row->Family != EffectHeaderFamily::Motif) {
        smftoolErr(QStringLiteral("smftool: %1 has no master effect block\n").arg(s.D->Row->Name));
        return 1;
    }
    if (motifInsertion != motifRack && block == EffectBlockId::Insertion) {
        smftoolErr(motifRack ? QStringLiteral("smftool: %1 names its insertions insertion-aP and insertion-bP (P the part 1-16)\n")
                                   .arg(s.D->Row->Name)
                             : QStringLiteral("smftool: %1 has no part insertions\n").arg(s.D->Row->Name));
        return 1;
    }
    if (block == EffectBlockId::Insertion && !motifRack &&
        (dsp < s.D->Row->InsFirst || dsp > s.D->Row->InsLast || dsp < 1)) {
        smftoolErr(QStringLiteral("smftool: %1 has no insertion block %2\n").arg(s.D->Row->Name).arg(dsp));
        return 1;
    }
    SettingsValues settings;
    // The Motif blocks are edited in the Motif effect track, which the open builds only with this on.
    settings.MotifDSPsEnabled = true;
    s.H = std::make_unique<HeadlessSong>(s.Code, settings);
    if (!smftoolOpen(*s.H, path)) {
        smftoolErr(s.H->Loaded.Message + u'\n');
        return 1;
    }
    s.C = &s.H->EffectRecords.of(s.D->Row->Id).blockController(s.H->doc, *s.D, block, dsp);
    s.C->setGerman(s.H->Settings.GermanLanguage);
    if (!s.C->view()) {
        smftoolErr(QStringLiteral("smftool: %1 has no %2 editor\n").arg(s.D->Row->Name, b));
        return 1;
    }
    if (!s.C->LoadFromTrack()) {
        smftoolErr(QStringLiteral("smftool: the song has no effect track for %1\n").arg(s.D->Row->Name));
        return 1;
    }
    return std::nullopt;
}

// "--format 0|1" (default 1) taken out of the arguments; -1 when wrong.
QString blockPartText(int part)
{
    if (part == BlockController::kPartOff) return QStringLiteral("Off");
    if (part == BlockController::kPartMic) return QStringLiteral("Mic");
    if (part == BlockController::kPartSystem) return QStringLiteral("System");
    return QStringLiteral("Ch ") + QString::number(part + 1);
}

QString blockState(const BlockController& c)
{
    const BlockButtonState b = c.button();
    QString name = c.block() == EffectBlockId::Insertion ? c.blockName() + QString::number(c.dsp()) : c.blockName();
    if (c.motifInsertion())
        name = QStringLiteral("insertion-%1%2").arg(QLatin1Char(c.dsp() % 2 ? 'b' : 'a')).arg(c.motifPart() + 1);
    const QString kb = c.keyboardPartName(c.part());
    const QString part = c.part() < 0 ? QString() : QStringLiteral(", part ") + (kb.isEmpty() ? blockPartText(c.part()) : kb);
    return QStringLiteral("%1: %2%3, button %4\n").arg(name, b.Tag, part, b.On ? QStringLiteral("on") : QStringLiteral("off"));
}

// A number given to a block's option, in lo..hi.
bool blockNumber(const QString& s, int lo, int hi, int& v) { return smftoolNumber(s, lo, hi, v); }

// Where a number's range is the block's own (its rows, its presets), told by the block.
constexpr int kAnyValue = std::numeric_limits<int>::max();

// The name label of control n as the editor shows it: the shown type's
// parameter name or the fixed row's.
QString blockControlName(const BlockController& c, int n)
{
    if (n > 16) {
        const BlockControlRow* row = c.fixedRow(n);
        return row && !row->Name.isEmpty() ? row->Name : QStringLiteral("control %1").arg(n);
    }
    const YamahaEffectType* t = c.view() ? c.view()->row(c.row()) : nullptr;
    return t && t->Params[size_t(n - 1)].used() ? t->Params[size_t(n - 1)].Name : QStringLiteral("parameter %1").arg(n);
}

const char* const kSetUsage =
    "usage: smftool effects set IN OUT --model CODE\n"
    "         --block chorus|reverb|variation|insertionN|insertion-aP|insertion-bP|master-effect\n"
    "         [--type MSB/LSB | --type-row N | --no-effect | --thru] [--part 1-16|off|mic]\n"
    "         [--connection system|insertion] [--preset P] [--switch on|off]\n"
    "         [--param N V]... [--pan V] [--return V] [--send-reverb V] [--send-chorus V]\n"
    "         [--mw V] [--bend V] [--cat V] [--ac1 V] [--ac2 V] [--format 0|1]\n";

}  // namespace

int smftoolEffectsSet(const QStringList& argsIn)
{
    // The vocal blocks have editors of their own.
    if (const qsizetype b = argsIn.indexOf(QStringLiteral("--block")); b >= 0 && b + 1 < argsIn.size()) {
        if (argsIn[b + 1] == QLatin1String("vh")) return smftoolEffectsVocalSet(argsIn);
        if (argsIn[b + 1] == QLatin1String("ve")) return smftoolEffectsVocalEffectSet(argsIn);
    }
    // The Sound Canvas insertion effect and the Korg and Integra-7 part EQ live in the song's own messages.
    if (const qsizetype b = argsIn.indexOf(QStringLiteral("--block"));
        b >= 0 && b + 1 < argsIn.size() && (argsIn[b + 1] == QLatin1String("sc-insertion") || argsIn[b + 1] == QLatin1String("part-eq")))
        return smftoolSongEventSet(argsIn);
    QStringList args = argsIn;
    const int format = smftoolTakeFormat(args);
    const std::optional<QString> type = smftoolTakeOption(args, QStringLiteral("--type"));
    const bool noEffect = args.removeAll(QStringLiteral("--no-effect")) > 0;
    const bool thru = args.removeAll(QStringLiteral("--thru")) > 0;
    // A row of the whole table as the editors' type menu and Ctrl+Up/Down choose it.
    const std::optional<QString> typeRow = smftoolTakeOption(args, QStringLiteral("--type-row"));
    const std::optional<QString> partText = smftoolTakeOption(args, QStringLiteral("--part"));
    const std::optional<QString> connection = smftoolTakeOption(args, QStringLiteral("--connection"));
    // A preset place of the type, as the preset menu chooses it (the Motif XF and XS).
    const std::optional<QString> presetText = smftoolTakeOption(args, QStringLiteral("--preset"));
    // The Motif master effect's on/off switch.
    const std::optional<QString> switchText = smftoolTakeOption(args, QStringLiteral("--switch"));
    if (switchText && *switchText != QLatin1String("on") && *switchText != QLatin1String("off")) {
        smftoolErr(QString::fromLatin1(kSetUsage));
        return 2;
    }
    int preset = -1;
    if (presetText && !blockNumber(*presetText, 0, kAnyValue, preset)) {
        smftoolErr(QString::fromLatin1(kSetUsage));
        return 2;
    }
    int partItem = -1;
    if (partText) {
        int n = 0;
        if (*partText == QLatin1String("off")) partItem = BlockController::kItemOff;
        else if (*partText == QLatin1String("mic")) partItem = BlockController::kItemMic;
        else if (blockNumber(*partText, 1, 16, n)) partItem = n - 1;
        else {
            smftoolErr(QString::fromLatin1(kSetUsage));
            return 2;
        }
    }
    if (connection && *connection != QLatin1String("system") && *connection != QLatin1String("insertion")) {
        smftoolErr(QString::fromLatin1(kSetUsage));
        return 2;
    }
    std::vector<std::pair<int, QString>> values;   // control, value
    for (qsizetype at; (at = args.indexOf(QStringLiteral("--param"))) >= 0;) {
        int n = 0;
        if (at + 2 >= args.size() || !blockNumber(args[at + 1], 1, 16, n)) {
            smftoolErr(QString::fromLatin1(kSetUsage));
            return 2;
        }
        values.emplace_back(n, args[at + 2]);
        args.remove(at, 3);
    }
    const std::pair<const char*, int> fixed[] = {{"--pan", BlockController::kPan},
                                                 {"--return", BlockController::kReturn},
                                                 {"--send-reverb", BlockController::kSend},
                                                 {"--send-chorus", BlockController::kSendChorus},
                                                 {"--mw", BlockController::kDepthFirst},
                                                 {"--bend", BlockController::kDepthFirst + 1},
                                                 {"--cat", BlockController::kDepthFirst + 2},
                                                 {"--ac1", BlockController::kDepthFirst + 3},
                                                 {"--ac2", BlockController::kDepthFirst + 4}};
    for (const auto& [name, n] : fixed) {
        if (const std::optional<QString> v = smftoolTakeOption(args, QLatin1String(name))) values.emplace_back(n, *v);
    }
    const int typeChoices = int(noEffect) + int(thru) + int(bool(type)) + int(bool(typeRow));
    if (args.size() < 2 || format < 0 || typeChoices > 1 ||
        (typeChoices == 0 && values.empty() && partItem < 0 && !connection && preset < 0 && !switchText)) {
        smftoolErr(QString::fromLatin1(kSetUsage));
        return 2;
    }
    const QString in = args.takeFirst();
    const QString out = args.takeFirst();
    BlockSession s;
    if (const auto code = blockOpen(args, in, s, QString::fromLatin1(kSetUsage))) return *code;
    if (!args.isEmpty()) {
        smftoolErr(QString::fromLatin1(kSetUsage));
        return 2;
    }
    BlockController& c = *s.C;
    // The fixed rows are named by what they are: the master effect has a switch, no pan.
    const bool master = c.block() == EffectBlockId::MasterEffect;
    for (const auto& [n, text] : values)
        if (master && n > 16) {
            smftoolErr(QStringLiteral("smftool: the master effect has no such control\n"));
            return 1;
        }
    if (switchText && !master) {
        smftoolErr(QStringLiteral("smftool: only the master effect has a switch\n"));
        return 1;
    }
    if ((partItem >= 0 || connection) && c.part() < 0) {
        smftoolErr(QStringLiteral("smftool: the %1 has no part\n").arg(c.blockName()));
        return 1;
    }
    if (partItem == BlockController::kItemMic && !c.offersMic()) {
        smftoolErr(QStringLiteral("smftool: this %1 block offers no Mic part\n").arg(c.blockName()));
        return 1;
    }
    // The microphone's own block offers Off and Mic only, as its part menu does.
    if (partItem >= 0 && partItem <= 15 && c.block() == EffectBlockId::Insertion &&
        InsertionPartMenu(*s.D->Row, c.dsp()).ChannelsHidden) {
        smftoolErr(QStringLiteral("smftool: this %1 block offers only Off and Mic\n").arg(c.blockName()));
        return 1;
    }
    if (connection && !c.offersSystem()) {
        smftoolErr(QStringLiteral("smftool: only the variation has a connection\n"));
        return 1;
    }
    // The variation menu's "Through" and "No Effect" where the editor sets them apart from the types.
    if (const int apart = thru || noEffect ? ApartMenuRow(c, thru) : -1; apart >= 0) {
        c.ChooseThroughOrNoEffect(apart);
    } else if (thru) {
        if (c.thruRow() < 0) {
            smftoolErr(QStringLiteral("smftool: the %1 has no \"Through\"\n").arg(c.blockName()));
            return 1;
        }
        c.Thru();
    } else if (noEffect) {
        if (c.noEffectRow() < 0) {
            smftoolErr(QStringLiteral("smftool: the %1 table has no \"No Effect\"\n").arg(c.blockName()));
            return 1;
        }
        c.ChooseNoEffect();
    } else if (type) {
        const QStringList ml = type->split(u'/');
        int msb = 0, lsb = 0;
        const int row = ml.size() == 2 && blockNumber(ml[0], 0, 127, msb) && blockNumber(ml[1], 0, 127, lsb)
                            ? c.rowOfType(msb, lsb)
                            : -1;
        if (row < 0) {
            smftoolErr(QStringLiteral("smftool: type %1 is not in the %2 %3 table\n").arg(*type, s.D->Row->Name, c.blockName()));
            return 1;
        }
        c.ChooseType(row);
    } else if (typeRow) {
        int row = -1;
        if (!blockNumber(*typeRow, 0, kAnyValue, row) || !ChooseTypeRow(c, row)) {
            smftoolErr(QStringLiteral("smftool: row %1 is not in the %2 %3 table\n").arg(*typeRow, s.D->Row->Name, c.blockName()));
            return 1;
        }
    }
    if (connection == QLatin1String("system")) {
        c.SetDSPPartNumber(BlockController::kPartSystem);
    } else if (connection == QLatin1String("insertion") && c.part() == BlockController::kPartSystem && partItem < 0) {
        // Back to an insertion connection: the block serves no part until one is given.
        c.SetDSPPartNumber(BlockController::kPartOff);
    }
    if (partItem >= 0) c.SetPartItem(partItem);
    if (preset >= 0) {
        if (!c.hasPresets()) {
            smftoolErr(QStringLiteral("smftool: the %1 %2 has no presets\n").arg(s.D->Row->Name, c.blockName()));
            return 1;
        }
        if (!c.ChoosePreset(preset)) {
            smftoolErr(QStringLiteral("smftool: %1 has no preset %2\n").arg(c.rowName()).arg(preset));
            return 1;
        }
    }
    // The master effect's switch: the fixed control after its parameters.
    if (switchText) values.emplace_back(BlockController::kPan, *switchText == QLatin1String("on") ? "1" : "0");
    for (const auto& [n, text] : values) {
        int v = 0;
        // Any whole number here: the slider's own range is told below.
        if (!blockNumber(text, std::numeric_limits<int>::min(), kAnyValue, v)) {
            smftoolErr(QString::fromLatin1(kSetUsage));
            return 2;
        }
        if (n == 10 && c.part() == BlockController::kPartSystem && !c.control(n).Shown) {
            // The type has the balance; a system effect leaves it to the keyboard.
            smftoolErr(QStringLiteral("smftool: the %1 shows no parameter 10 while it is a system effect\n").arg(c.blockName()));
            return 1;
        }
        if (n > c.lastControl() || !c.control(n).Shown) {
            smftoolErr(n <= 16 ? QStringLiteral("smftool: %1 does not use parameter %2\n").arg(c.rowName()).arg(n)
                               : QStringLiteral("smftool: the %1 has no such control\n").arg(c.blockName()));
            return 1;
        }
        // A value past the slider's ends is refused, whether a type parameter or a fixed row.
        if (!smftoolValueInRange(blockControlName(c, n), v, c.control(n).Min, c.control(n).Max)) return kSmftoolOutOfRange;
        c.SetValue(n, v);
    }
    blockOut(blockState(c));
    return smftoolSaveSong(*s.H, format, out);
}

int smftoolEffectsSlot(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage = QStringLiteral(
        "usage: smftool effects slot save IN --model CODE --block chorus|reverb|master-effect\n"
        "       smftool effects slot load IN OUT --model CODE --block chorus|reverb|master-effect [--format 0|1]\n"
        "       smftool effects slot list [--model CODE]\n");
    const QString word = args.isEmpty() ? QString() : args.takeFirst();
    // The vocal harmony's slots are numbered and named.
    if (const qsizetype b = args.indexOf(QStringLiteral("--block")); b >= 0 && b + 1 < args.size() && args[b + 1] == QLatin1String("vh"))
        return smftoolEffectsVocalSlot(word, args);
    Settings settings;
    SettingsEffectSlotStore store(settings);
    if (word == QLatin1String("list")) {
        int code = 0;
        if (!smftoolTakeModel(args, code) || !args.isEmpty()) {
            smftoolErr(usage);
            return 2;
        }
        for (const EffectModelDesc& d : EffectModels()) {
            if (d.UserSlotKey.isEmpty() || (code && !(std::find(d.Codes.begin(), d.Codes.end(), code) != d.Codes.end())))
                continue;
            for (const QString& block : d.UserSlotBlocks) {
                EffectBlockId id = EffectBlockId::Reverb;
                EffectBlockByName(block, id);
                const QString name = EffectSlotValueName(id);
                const QString text = store.ReadStr(d.UserSlotKey, name, QString());
                blockOut(QStringLiteral("%1\t%2\t%3\n").arg(d.Name, block, text.isEmpty() ? QStringLiteral("(empty)") : text));
            }
        }
        return 0;
    }
    const int format = smftoolTakeFormat(args);
    const int files = word == QLatin1String("save") ? 1 : word == QLatin1String("load") ? 2 : 0;
    if (!files || args.size() < files || format < 0) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString out = files == 2 ? args.takeFirst() : QString();
    BlockSession s;
    if (const auto code = blockOpen(args, in, s, usage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    BlockController& c = *s.C;
    if (!c.hasUserSlot()) {
        smftoolErr(QStringLiteral("smftool: the %1 %2 has no user slot\n").arg(s.D->Row->Name, c.blockName()));
        return 1;
    }
    if (files == 1) {
        if (!c.SaveSlot(store)) {
            // Not written: the settings store has said why.
            if (c.SlotText().isEmpty()) smftoolErr(QStringLiteral("smftool: nothing to save\n"));
            return 1;
        }
        blockOut(c.SlotText() + u'\n');
        return 0;
    }
    // A slot refused after its type went in (a wrong parameter count)
    // leaves the block as the editor does, type, pan and return set: that
    // song is written, and the refusal still ends the command with 1.
    const int layouts = c.layoutCount();
    const BlockSlotResult r = c.ApplySlot(store, true);
    for (const QString& m : r.Messages) smftoolErr(m + u'\n');
    if (!r.Applied && c.layoutCount() == layouts) return 1;
    blockOut(blockState(c));
    const int saved = smftoolSaveSong(*s.H, format, out);
    return saved != 0 || r.Applied ? saved : 1;
}

int smftoolEffectsExport(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage =
        QStringLiteral("usage: smftool effects export IN --model CODE --block chorus|reverb|variation|insertionN [--dir DIR]\n");
    const QString dir = smftoolTakeOption(args, QStringLiteral("--dir")).value_or(QString());
    if (args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    BlockSession s;
    if (const auto code = blockOpen(args, in, s, usage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    const BlockController& c = *s.C;
    if (!c.canExport()) {
        smftoolErr(QStringLiteral("smftool: the %1 %2 editor writes no block file\n").arg(s.D->Row->Name, c.blockName()));
        return 1;
    }
    const BlockExportResult r = c.Export(in, dir);
    if (!r.Written) {
        smftoolErr(QStringLiteral("smftool: ") + r.Message + u'\n');
        return 1;
    }
    blockOut(r.Path + u'\n');
    return 0;
}
