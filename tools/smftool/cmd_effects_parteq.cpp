/*
 * Sets, exports and describes the part EQ of one part from the command line. The set and export
 * commands open the song through partEqOpen, which takes the shared options out of the argument
 * list and leaves a controller loaded with the chosen part; the text command works from static row
 * descriptions and opens no song. Motif models use their own row numbers, so each command picks
 * the Motif or the plain variant before it touches a row. A set request is checked in full before
 * the first value changes, and the song is saved last.
 */
#include "cmd_effects_parteq.h"

#include "cmd_convert.h"
#include "cmd_effects_range.h"
#include "cmd_open.h"

#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/DisplayRules.h"
#include "effects/PartEqController.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using namespace vlx;

// Helper names are the file's own: tests compile this file beside others.
namespace {

void partEqOut(const QString& s) { smftoolPrint(stdout, s); }

// The usage texts are plain char strings so that partEqOpen can be handed the one of the command
// that called it.
const char* const kPartEqSetUsage =
    "usage: smftool effects set IN OUT --model CODE --block part-eq --part 1-16 [--bass-gain V] [--bass-freq V]\n"
    "         [--treble-gain V] [--treble-freq V] [--format 0|1]\n"
    "       the Motif racks also [--mid-gain V] [--mid-freq V] [--mid-q V] [--output V]\n";
const char* const kPartEqExportUsage =
    "usage: smftool effects export IN --model CODE --block part-eq --part 1-16 [--dir DIR]\n";
const char* const kPartEqTextUsage =
    "usage: smftool effects text --model CODE --block part-eq --param 1-4 (Motif 1-7) VALUE [--locale de]\n";

// Any whole number: each row tells its own range.
bool partEqNumber(const QString& s, int& v)
{
    return smftoolNumber(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

// The song opened for the model's part EQ on part `--part`.
struct PartEqSession {
    int Code = 0;
    const EffectModelDescriptor* D = nullptr;
    std::unique_ptr<HeadlessSong> H;
    // Points into the effect records owned by H and must not be used after H is gone.
    PartEqController* C = nullptr;
};

// Returns nothing on success or the exit code to end with. It removes the model, block and part
// options from the caller's list, so callers can test for leftover arguments only after this call.
std::optional<int> partEqOpen(QStringList& args, const QString& path, PartEqSession& s, const char* usage)
{
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    smftoolTakeOption(args, QStringLiteral("--block"));
    const QString partText = smftoolTakeOption(args, QStringLiteral("--part")).value_or(QString());
    int part = 0;
    if (!smftoolModelCode(m, s.Code) || !smftoolNumber(partText, 1, 16, part)) {
        smftoolErr(QString::fromLatin1(usage));
        return 2;
    }
    s.D = EffectDescriptor(s.Code);
    if (!s.D || !PartEqEditors().find(s.D->Row->Prefix)) {
        smftoolErr(QStringLiteral("smftool: model %1 has no part EQ editor\n").arg(s.Code));
        return 1;
    }
    SettingsValues settings;
    // The Motif racks build their effect track only with Motif editing on.
    settings.MotifDSPsEnabled = true;
    // The settings are passed at construction, so the Motif switch above has to be set first.
    s.H = std::make_unique<HeadlessSong>(s.Code, settings);
    if (!smftoolOpen(*s.H, path)) {
        smftoolErr(s.H->Loaded.Message + u'\n');
        return 1;
    }
    s.C = &s.H->EffectRecords.of(s.D->Row->Id).partEqController(s.H->doc, *s.D);
    s.C->setGerman(s.H->Settings.GermanLanguage);
    // Parts are 1 to 16 on the command line and channels count from 0: "--part 10" becomes channel
    // 9, which partEqState prints as "Ch 10" again.
    s.C->setChannel(part - 1);
    if (!s.C->hasTrack()) {
        smftoolErr(QStringLiteral("smftool: the song has no effect track for %1\n").arg(s.D->Row->Name));
        return 1;
    }
    // Done before the controller is handed out, so that callers work on the chosen part from their
    // first read of a row.
    s.C->LoadPart(part - 1, QString());
    return std::nullopt;
}

// Builds the summary line: the channel, then each row's text with the on or off state of its
// template event, and for Motif models the output at the end.
QString partEqState(const PartEqController& c)
{
    QString t = QStringLiteral("part-eq: Ch %1").arg(c.channel() + 1);
    for (int row = 1; row <= c.rowCount(); ++row) {
        const PtrMidiEvent e = c.templateOf(c.channel(), row);
        t += QStringLiteral(", %1 %2").arg(c.control(row).Text, TemplateOn(e) ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (c.motif()) t += QStringLiteral(", %1").arg(c.outputText());
    return t + u'\n';
}

}  // namespace

bool smftoolIsPartEq(const QStringList& args)
{
    const qsizetype b = args.indexOf(QStringLiteral("--block"));
    // Without the size test, "--block" as the last argument would read beyond the list.
    return b >= 0 && b + 1 < args.size() && args[b + 1] == QLatin1String("part-eq");
}

int smftoolPartEqSet(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const int format = smftoolTakeFormat(args);
    // The rows by option: the arrangers' four, then the Motif racks' seven.
    struct Option {
        const char* Name;
        // Row 0 marks an option that only the Motif racks have; real rows start at 1.
        int Row, MotifRow;
    };
    const Option options[] = {{"--bass-gain", PartEqController::kBassGain, PartEqController::kLowGain},
                              {"--bass-freq", PartEqController::kBassFreq, PartEqController::kLowFreq},
                              {"--treble-gain", PartEqController::kTrebleGain, PartEqController::kHiGain},
                              {"--treble-freq", PartEqController::kTrebleFreq, PartEqController::kHiFreq},
                              {"--mid-gain", 0, PartEqController::kMidGain},
                              {"--mid-freq", 0, PartEqController::kMidFreq},
                              {"--mid-q", 0, PartEqController::kMidQ}};
    // Holds pointers into the options table, which therefore has to outlive it. The values follow
    // the table's order and not the command line's: "--treble-gain 70 --bass-gain 60" sets the
    // bass gain first.
    std::vector<std::pair<const Option*, int>> values;
    for (const Option& o : options) {
        const std::optional<QString> v = smftoolTakeOption(args, QLatin1String(o.Name));
        if (!v) continue;
        int n = 0;
        if (!partEqNumber(*v, n)) {
            smftoolErr(QString::fromLatin1(kPartEqSetUsage));
            return 2;
        }
        values.emplace_back(&o, n);
    }
    const std::optional<QString> outputText = smftoolTakeOption(args, QStringLiteral("--output"));
    // Stays -1 when no output was asked for, since 0 is a value the user may give.
    int output = -1;
    // An output is a data byte; the model's menu tells which it offers.
    if (args.size() < 2 || format < 0 || (values.empty() && !outputText) ||
        (outputText && !smftoolNumber(*outputText, 0, std::numeric_limits<int>::max(), output))) {
        smftoolErr(QString::fromLatin1(kPartEqSetUsage));
        return 2;
    }
    // The files must come ahead of the model, block and part options, which are still in the list
    // until partEqOpen takes them.
    const QString in = args.takeFirst();
    const QString out = args.takeFirst();
    PartEqSession s;
    if (const auto code = partEqOpen(args, in, s, kPartEqSetUsage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(QString::fromLatin1(kPartEqSetUsage));
        return 2;
    }
    const bool motif = s.C->motif();
    // Has to come before the range check, which would otherwise look up row 0 on a model that
    // lacks the option.
    for (const auto& [o, v] : values)
        if (!motif && o->Row == 0) {
            smftoolErr(QStringLiteral("smftool: the %1 part EQ has no %2\n").arg(s.D->Row->Name, QLatin1String(o->Name)));
            return 1;
        }
    if (output >= 0) {
        bool known = false;
        // Menu entries with a negative value never count as a match, so they cannot be chosen by
        // number.
        for (const MotifOutputChoice& c : s.C->outputChoices()) known = known || (c.Value >= 0 && c.Value == output);
        if (!known) {
            smftoolErr(QStringLiteral("smftool: the %1 part EQ has no output %2\n").arg(s.D->Row->Name).arg(output));
            return 1;
        }
    }
    // A separate pass ahead of the edits: if the second of two values is out of range, the first
    // has not been applied either.
    for (const auto& [o, v] : values) {
        const int row = motif ? o->MotifRow : o->Row;
        const QString name = motif ? PartEqController::MotifRowName(row) : PartEqController::RowName(row);
        if (const EffectControlState& c = s.C->control(row); !smftoolValueInRange(name, v, c.Min, c.Max)) return kSmftoolOutOfRange;
    }
    // The controller gets a stand-alone output object for the duration of the edits. It is local,
    // while the controller belongs to the session declared earlier and outlives it, so the pointer
    // is cleared again before the function returns.
    NoEffectOutput none;
    s.C->setOutput(&none);
    for (const auto& [o, v] : values) s.C->SetValue(motif ? o->MotifRow : o->Row, v);
    if (output >= 0) s.C->ChooseOutput(output);
    s.C->setOutput(nullptr);
    partEqOut(partEqState(*s.C));
    return smftoolSaveSong(*s.H, format, out);
}

// Writes the part's block file and prints its path. Without "--dir" an empty directory is passed
// on, together with the song's path.
int smftoolPartEqExport(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString dir = smftoolTakeOption(args, QStringLiteral("--dir")).value_or(QString());
    if (args.isEmpty()) {
        smftoolErr(QString::fromLatin1(kPartEqExportUsage));
        return 2;
    }
    const QString in = args.takeFirst();
    PartEqSession s;
    if (const auto code = partEqOpen(args, in, s, kPartEqExportUsage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(QString::fromLatin1(kPartEqExportUsage));
        return 2;
    }
    // Not every part EQ editor has an export, so the controller's behaviour is asked before
    // anything is written.
    if (!s.C->behaviour().CaptionExport) {
        smftoolErr(QStringLiteral("smftool: the %1 part EQ editor writes no block file\n").arg(s.D->Row->Name));
        return 1;
    }
    const BlockExportResult r = s.C->Export(in, dir);
    if (!r.Written) {
        smftoolErr(QStringLiteral("smftool: ") + r.Message + u'\n');
        return 1;
    }
    partEqOut(r.Path + u'\n');
    return 0;
}

int smftoolPartEqText(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    smftoolTakeOption(args, QStringLiteral("--block"));
    const QString paramText = smftoolTakeOption(args, QStringLiteral("--param")).value_or(QString());
    const bool hasLocale = args.contains(QStringLiteral("--locale"));
    const QString locale = smftoolTakeOption(args, QStringLiteral("--locale")).value_or(QString());
    int code = 0, row = 0, value = 0;
    // Only the widest row limit can be tested here, as the model's family is not known yet. Row 6,
    // which the usage text gives to the Motif racks alone, is refused for other models by validRow
    // further down.
    if (!smftoolModelCode(m, code) || !smftoolNumber(paramText, 1, PartEqController::kMaxRows, row) || args.size() != 1 || !partEqNumber(args[0], value) || (hasLocale && locale.isEmpty())) {
        smftoolErr(QString::fromLatin1(kPartEqTextUsage));
        return 2;
    }
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (!d || !PartEqEditors().find(d->Row->Prefix)) {
        smftoolErr(QStringLiteral("smftool: model %1 has no part EQ editor\n").arg(code));
        return 1;
    }
    // There is no controller to ask without a song, so the family comes from the model's
    // descriptor.
    const bool motif = d->Row->Family == EffectHeaderFamily::Motif;
    if (!motif && !PartEqController::validRow(row)) {
        smftoolErr(QString::fromLatin1(kPartEqTextUsage));
        return 2;
    }
    // The text of a value the window's slider can show.
    const EffectControlDescription c = motif ? PartEqController::MotifRowControl(row, false) : PartEqController::RowControl(row);
    const QString name = motif ? PartEqController::MotifRowName(row) : PartEqController::RowName(row);
    // An out-of-range value returns its own exit code, unlike the 2 given for bad syntax.
    if (!smftoolValueInRange(name, value, c.Min, c.Max)) return kSmftoolOutOfRange;
    // The locale affects only the decimal point of the printed text.
    const QChar point = DisplayRules::decimalPoint(locale);
    partEqOut((motif ? PartEqController::MotifValueText(row, value, point) : PartEqController::ValueText(row, value, point)) + u'\n');
    return 0;
}
