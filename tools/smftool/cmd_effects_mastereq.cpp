/*
 * Edits, stores, recalls and describes a model's master EQ from the command line. Each command
 * strips its options from a copy of the arguments and finds the model's editor with meqEditor; the
 * ones that need a song then open it with meqOpen and work through the controller kept in
 * MeqSession. The slot list, text and types commands open no song. Bad usage returns 2 and a
 * refused request mostly 1, and a changed song is written only by the closing smftoolSaveSong
 * call, so an earlier return writes no output.
 */
#include "cmd_effects_mastereq.h"

#include "cmd_convert.h"
#include "cmd_effects_range.h"
#include "cmd_open.h"

#include "app/EffectSlotStore.h"
#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/DisplayRules.h"
#include "effects/MasterEqController.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using namespace vlx;

// Helper names are the file's own: tests compile this file beside others.
namespace {

void meqOut(const QString& s) { smftoolPrint(stdout, s); }

// Any whole number: the slider or preset menu tells its own range.
bool meqNumber(const QString& s, int& v)
{
    return smftoolNumber(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

// The model's master EQ editor from "--model CODE"; null (told) when it has none.
const MasterEqEditor* meqEditor(QStringList& args, int& code, const QString& usage, int& exitCode)
{
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    // The value is dropped, but the option must leave the list: callers treat whatever remains
    // after this function as a usage error.
    smftoolTakeOption(args, QStringLiteral("--block"));
    if (m.isEmpty() || !smftoolModelCode(m, code)) {
        smftoolErr(usage);
        exitCode = 2;
        return nullptr;
    }
    // A model without a descriptor or row ends up with a null editor here, so both cases share the
    // message below.
    const EffectModelDescriptor* d = EffectDescriptor(code);
    const MasterEqEditor* e = d && d->Row ? MasterEqEditorOf(d->Row->Prefix) : nullptr;
    if (!e) {
        // An error from the editor tables themselves is told first, as it explains a missing
        // editor better than the model code does.
        const QString why = MasterEqEditors().Error;
        smftoolErr(why.isEmpty() ? QStringLiteral("smftool: model %1 has no master EQ editor\n").arg(m)
                                 : QStringLiteral("smftool: ") + why + u'\n');
        exitCode = 1;
    }
    return e;
}

// The song opened with the master EQ in use, and the model's one controller.
struct MeqSession {
    const EffectModelDescriptor* D = nullptr;
    std::unique_ptr<HeadlessSong> H;
    // Borrowed from the effect records inside H, so it is valid only while H lives.
    MasterEqController* C = nullptr;
};

// Fills the session and returns nothing on success, or the exit code to end with. The code must
// have passed meqEditor first, because the descriptor and its row are used here without a null
// test.
std::optional<int> meqOpen(int code, const QString& path, MeqSession& s)
{
    // The settings go into the HeadlessSong constructor, so every switch has to be set before the
    // song object is made.
    SettingsValues settings;
    settings.YamahaMasterEQ = true;
    // The Motif racks keep their master EQ in their effect track while Motif editing and the master blocks are on.
    settings.MotifDSPsEnabled = true;
    settings.MotifMasterEQFX = true;
    s.D = EffectDescriptor(code);
    s.H = std::make_unique<HeadlessSong>(code, settings);
    if (!smftoolOpen(*s.H, path)) {
        smftoolErr(s.H->Loaded.Message + u'\n');
        return 1;
    }
    s.C = &s.H->EffectRecords.of(s.D->Row->Id).masterEqController(s.H->doc, *s.D);
    s.C->setGerman(s.H->Settings.GermanLanguage);
    if (!s.C->hasTrack()) {
        smftoolErr(QStringLiteral("smftool: the song has no master EQ for %1\n").arg(s.D->Row->Name));
        return 1;
    }
    // The song's values in the sliders (shown only), so that an edit starts from them.
    if (s.C->editor()->Motif) s.C->LoadFromTrack();
    return std::nullopt;
}

// The one-line summary printed after a change; Motif editors report the button alone, without a
// DSP name.
QString meqState(const MasterEqController& c)
{
    if (c.editor()->Motif) return QStringLiteral("master-eq: button %1\n").arg(c.buttonOn() ? QStringLiteral("on") : QStringLiteral("off"));
    return QStringLiteral("master-eq: %1, button %2\n").arg(c.dspName(), c.buttonOn() ? QStringLiteral("on") : QStringLiteral("off"));
}

}  // namespace

bool smftoolIsMasterEqBlock(const QStringList& args)
{
    const qsizetype b = args.indexOf(QStringLiteral("--block"));
    // The size test keeps a trailing "--block" with no value from reading past the end of the
    // list.
    return b >= 0 && b + 1 < args.size() && args[b + 1] == QLatin1String("master-eq");
}

// Checks run from cheap to costly: syntax, model, slider numbers, then the opened song. The preset
// is applied before the values are checked, since it decides their ranges, and the song is saved
// last.
int smftoolMasterEqSet(const QStringList& argsIn)
{
    const QString usage = QStringLiteral(
        "usage: smftool effects set IN OUT --model CODE --block master-eq [--preset K | --keyboard-preset K]\n"
        "         [--param N V]... [--format 0|1]\n");
    QStringList args = argsIn;
    const int format = smftoolTakeFormat(args);
    const std::optional<QString> preset = smftoolTakeOption(args, QStringLiteral("--preset"));
    const std::optional<QString> keyboard = smftoolTakeOption(args, QStringLiteral("--keyboard-preset"));
    std::vector<std::pair<int, int>> values;
    // "--param" carries two values, so it is cut out by hand, three entries at a time. With "in
    // out --param 3 64" the option sits at 2, 2 + 2 is below the size 5, and removal leaves "in
    // out" for the next search. Pairs keep their command line order.
    for (qsizetype at; (at = args.indexOf(QStringLiteral("--param"))) >= 0;) {
        int n = 0, v = 0;
        if (at + 2 >= args.size() || !meqNumber(args[at + 1], n) || !meqNumber(args[at + 2], v)) {
            smftoolErr(usage);
            return 2;
        }
        values.emplace_back(n, v);
        args.remove(at, 3);
    }
    int k = -1;
    // At most one of the two can be set once the test below has passed, so k serves whichever was
    // given.
    const std::optional<QString>& which = preset ? preset : keyboard;
    if (args.size() < 2 || format < 0 || (preset && keyboard) || (which && !smftoolNumber(*which, 0, 4, k)) ||
        (!which && values.empty())) {
        smftoolErr(usage);
        return 2;
    }
    // The model and block options are still in the list at this point, so IN and OUT have to come
    // before them.
    const QString in = args.takeFirst();
    const QString out = args.takeFirst();
    int code = 0, exitCode = 0;
    const MasterEqEditor* e = meqEditor(args, code, usage, exitCode);
    if (!e) return exitCode;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    if (e->Motif && which) {
        smftoolErr(QStringLiteral("smftool: the %1 master EQ has no presets\n").arg(e->Model));
        return 1;
    }
    // Slider numbers count from 1. Settling this before the song is opened lets the later loops
    // use slider(n) without a null test.
    for (const auto& [n, v] : values)
        if (n < 1 || n > e->sliderCount()) {
            smftoolErr(QStringLiteral("smftool: the %1 master EQ has sliders 1 to %2\n").arg(e->Model).arg(e->sliderCount()));
            return 1;
        }
    MeqSession s;
    if (const auto c = meqOpen(code, in, s)) return *c;
    MasterEqController& c = *s.C;
    // The two preset options take different controller calls, and no more than one of them runs.
    if (preset) c.ChoosePreset(k);
    if (keyboard) c.SelectPreset(k);
    // The ranges are the ones the chosen preset gives the sliders.
    for (const auto& [n, v] : values)
        if (const MasterEqSliderState& st = c.slider(n); !smftoolValueInRange(e->slider(n)->Name, v, st.Min, st.Max))
            return kSmftoolOutOfRange;
    // In order, as the window takes them: a shape set to peaking earlier in
    // the list frees its band's Q for the values after it.
    for (const auto& [n, v] : values) {
        // Asked again for each value, because an earlier SetValue may have changed the answer. A
        // refusal midway leaves the earlier values in the loaded song only, as nothing has been
        // saved yet.
        if (!c.offers(n)) {
            // Zero means that no shape slider governs this one, which selects the plain message.
            const int shape = e->shapeOf(n);
            smftoolErr(shape ? QStringLiteral("smftool: %1 is disabled while %2 is shelving (peak frees it)\n")
                                   .arg(e->slider(n)->Name, e->slider(shape)->Name)
                             : QStringLiteral("smftool: %1 is disabled\n").arg(e->slider(n)->Name));
            return 1;
        }
        c.SetValue(n, v);
    }
    meqOut(meqState(c));
    return smftoolSaveSong(*s.H, format, out);
}

int smftoolMasterEqSlot(const QString& word, const QStringList& argsIn)
{
    const QString usage = QStringLiteral(
        "usage: smftool effects slot save IN --model CODE --block master-eq\n"
        "       smftool effects slot load IN OUT --model CODE --block master-eq [--format 0|1]\n"
        "       smftool effects slot list --model CODE --block master-eq\n");
    QStringList args = argsIn;
    const int format = smftoolTakeFormat(args);
    Settings settings;
    SettingsEffectSlotStore store(settings);
    // The number of file arguments also tells the words apart: 1 is save, 2 is load, and 0 is
    // accepted only for list.
    const int files = word == QLatin1String("save") ? 1 : word == QLatin1String("load") ? 2 : 0;
    if ((!files && word != QLatin1String("list")) || format < 0 || args.size() < files) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = files ? args.takeFirst() : QString();
    const QString out = files == 2 ? args.takeFirst() : QString();
    int code = 0, exitCode = 0;
    const MasterEqEditor* e = meqEditor(args, code, usage, exitCode);
    if (!e) return exitCode;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    if (e->Motif) {
        smftoolErr(QStringLiteral("smftool: the %1 master EQ has no user slot\n").arg(e->Model));
        return 1;
    }
    // Listing reads the stored text straight from the settings, so it needs no song or controller.
    if (!files) {
        const QString t = store.ReadStr(e->Subkey, QLatin1String(MasterEqController::kSlotKey), QString());
        meqOut(QStringLiteral("%1\tmaster-eq\t%2\n").arg(e->Subkey, t.isEmpty() ? QStringLiteral("(empty)") : t));
        return 0;
    }
    MeqSession s;
    if (const auto c = meqOpen(code, in, s)) return *c;
    MasterEqController& c = *s.C;
    if (files == 1) {
        // A failed save has two causes, told apart by the slot text: empty means there was nothing
        // to store, otherwise the write failed.
        if (!c.SaveSlot(store)) {
            // Not written: the settings store has said why.
            if (c.SlotText().isEmpty()) smftoolErr(QStringLiteral("smftool: nothing to save\n"));
            return 1;
        }
        meqOut(c.SlotText() + u'\n');
        return 0;
    }
    const MasterEqSlotResult r = c.ApplySlot(store, true);
    // Messages are printed even when the slot was applied, so a successful load can still write to
    // stderr.
    for (const QString& m : r.Messages) smftoolErr(m + u'\n');
    if (!r.Applied) return 1;
    meqOut(meqState(c));
    return smftoolSaveSong(*s.H, format, out);
}

int smftoolMasterEqText(const QStringList& argsIn)
{
    const QString usage = QStringLiteral("usage: smftool effects text --model CODE --block master-eq --param N VALUE [--locale de]\n");
    QStringList args = argsIn;
    // Noted before the option is taken out, so that "--locale" with an empty or missing value can
    // be told from no locale at all and refused.
    const bool hasLocale = args.contains(QStringLiteral("--locale"));
    const QString locale = smftoolTakeOption(args, QStringLiteral("--locale")).value_or(QString());
    // Takes only N along with the option; VALUE stays behind as the single argument expected
    // below.
    const QString param = smftoolTakeOption(args, QStringLiteral("--param")).value_or(QString());
    int code = 0, exitCode = 0;
    const MasterEqEditor* e = meqEditor(args, code, usage, exitCode);
    if (!e) return exitCode;
    int n = 0, v = 0;
    // The size test must stay ahead of args[0], which would be out of bounds on an empty list.
    if (args.size() != 1 || !meqNumber(param, n) || !meqNumber(args[0], v) || (hasLocale && locale.isEmpty())) {
        smftoolErr(usage);
        return 2;
    }
    if (!e->slider(n)) {
        smftoolErr(QStringLiteral("smftool: the %1 master EQ has sliders 1 to %2\n").arg(e->Model).arg(e->sliderCount()));
        return 1;
    }
    // Only what the slider can show: its range before the first preset or
    // the presets' range.
    const MasterEqSlider& s = *e->slider(n);
    // Ranges counts from 0 and sliders from 1. A slider beyond the end of Ranges falls back to its
    // own limits: with four ranges, slider 5 looks for index 4 and uses Min and Max.
    const std::pair<int, int> presets = size_t(n - 1) < e->Ranges.size() ? e->Ranges[size_t(n - 1)] : std::pair{s.Min, s.Max};
    // The accepted span runs from the lower minimum to the higher maximum, so limits of 0 to 10
    // and 20 to 30 would also let 15 through.
    if (v < std::min(s.Min, presets.first) || v > std::max(s.Max, presets.second)) {
        smftoolErr(usage);
        return 2;
    }
    meqOut(MasterEqValueText(*e, n, v, DisplayRules::decimalPoint(locale)) + u'\n');
    return 0;
}

// Prints a tab-separated table, one row per preset counted from 0, then a closing line with the
// slider ranges.
int smftoolMasterEqTypes(const QStringList& argsIn)
{
    const QString usage = QStringLiteral("usage: smftool effects types --model CODE --block master-eq\n");
    QStringList args = argsIn;
    int code = 0, exitCode = 0;
    const MasterEqEditor* e = meqEditor(args, code, usage, exitCode);
    if (!e) return exitCode;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    meqOut(QStringLiteral("%1: %2 sliders\nrow\tname\tmenu item\ttype\tdefaults\n").arg(e->Caption).arg(e->sliderCount()));
    for (size_t k = 0; k < e->Presets.size(); ++k) {
        const MasterEqPreset& p = e->Presets[k];
        QStringList d;
        for (int x : p.Defaults) d << QString::number(x);
        // The menu texts are read with the preset's index, so MenuItems needs an entry for each
        // preset, in the same order.
        meqOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\n").arg(k).arg(p.Name, e->MenuItems[int(k)]).arg(p.Type).arg(d.join(u' ')));
    }
    QStringList r;
    for (const auto& [lo, hi] : e->Ranges) r << QStringLiteral("%1-%2").arg(lo).arg(hi);
    meqOut(QStringLiteral("ranges\t%1\n").arg(r.join(u' ')));
    return 0;
}
