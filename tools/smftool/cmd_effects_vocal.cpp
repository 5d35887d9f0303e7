#include "cmd_effects_vocal.h"

#include "cmd_convert.h"
#include "cmd_effects_range.h"
#include "cmd_open.h"

#include "app/EffectSlotStore.h"
#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/VocalHarmonyController.h"
#include "effects/VocalSwitchList.h"
#include "effects/VocalSync.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using namespace vlx;

namespace {

void vocalOut(const QString& s) { smftoolPrint(stdout, s); }

// The song opened with the vocal blocks, the editors' controllers set from it.
struct VocalSession {
    int Code = 0;
    const EffectModelDescriptor* D = nullptr;
    std::unique_ptr<HeadlessSong> H;
    std::shared_ptr<VocalControllers> C;   // the model's own pair, kept with its records
    VocalEffectController* VE = nullptr;
    VocalHarmonyController* VH = nullptr;
};

std::optional<int> vocalOpen(QStringList& args, const QString& path, VocalSession& s, const QString& usage,
                             bool german = false)
{
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    if (!smftoolModelCode(m, s.Code)) {
        smftoolErr(usage);
        return 2;
    }
    s.D = EffectDescriptor(s.Code);
    if (!s.D || !s.D->hasLoadCopies()) {
        smftoolErr(QStringLiteral("smftool: model %1 has no vocal harmony\n").arg(s.Code));
        return 1;
    }
    SettingsValues settings;
    settings.YamahaVocalHarmony = true;
    settings.GermanLanguage = german;
    s.H = std::make_unique<HeadlessSong>(s.Code, settings);
    if (!smftoolOpen(*s.H, path)) {
        smftoolErr(s.H->Loaded.Message + u'\n');
        return 1;
    }
    ModelEffectRecords& rec = s.H->EffectRecords.of(s.D->Row->Id);
    s.C = rec.vocalControllers(s.H->doc, *s.D);
    s.C->setGerman(s.H->Settings.GermanLanguage);
    s.VE = &s.C->Effect;
    s.VH = &s.C->Harmony;
    if (!s.VH->view() || !s.VH->hasTrack()) {
        smftoolErr(QStringLiteral("smftool: %1 has no vocal harmony editor\n").arg(s.D->Row->Name));
        return 1;
    }
    // The editors show what the song holds, as the open's sync left it.
    const SettingsValues& st = s.H->Settings;
    VocalSyncOptions vo;
    vo.German = st.GermanLanguage;
    SyncVocalFromTrack(s.H->doc, rec, s.H->EffectRecords.loadsOf(s.D->Row->Id), *s.D, vo, s.VH, s.VE);
    return std::nullopt;
}

}  // namespace

int smftoolEffectsVocalSlot(const QString& word, const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage = QStringLiteral(
        "usage: smftool effects slot save IN --model CODE --block vh --slot N --name NAME\n"
        "       smftool effects slot load IN OUT --model CODE --block vh --slot N [--format 0|1]\n"
        "       smftool effects slot list --model CODE --block vh\n");
    // Only the option's own value: a slot name or a file called "vh" stays.
    smftoolTakeOption(args, QStringLiteral("--block"));
    Settings settings;
    SettingsEffectSlotStore store(settings);
    // No slot given: none chosen, which the slot dialog refuses with its own words.
    int slot = 0;
    const bool ok = smftoolTakeNumber(args, QStringLiteral("--slot"), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max(), slot);
    const QString name = smftoolTakeOption(args, QStringLiteral("--name")).value_or(QString());
    if (word == QLatin1String("list")) {
        const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
        int code = 0;
        const EffectModelDescriptor* d = smftoolModelCode(m, code) ? EffectDescriptor(code) : nullptr;
        if (!d || !args.isEmpty()) {
            smftoolErr(usage);
            return 2;
        }
        SongDocument doc;
        ModelEffectRecords rec;
        VocalEffectController ve(doc, rec, *d, nullptr, false);
        VocalHarmonyController vh(doc, rec, *d, ve, nullptr, false);
        for (int n = 1; n <= vh.slotCount(); ++n) vocalOut(vh.SlotCaption(store, n) + u'\n');
        return 0;
    }
    const int format = smftoolTakeFormat(args);
    const int files = word == QLatin1String("save") ? 1 : word == QLatin1String("load") ? 2 : 0;
    if (!files || args.size() < files || format < 0 || !ok) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString out = files == 2 ? args.takeFirst() : QString();
    VocalSession s;
    if (const auto code = vocalOpen(args, in, s, usage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    if (files == 1) {
        QString why;
        if (!s.VH->SaveSlot(store, slot, name, &why)) {
            if (!why.isEmpty()) smftoolErr(QStringLiteral("smftool: ") + why + u'\n');
            return 1;
        }
        vocalOut(s.VH->SlotText(name) + u'\n');
        return 0;
    }
    if (slot < 1 || slot > s.VH->slotCount()) {
        smftoolErr(QStringLiteral("smftool: %1 has user slots 1 to %2\n").arg(s.D->Row->Name).arg(s.VH->slotCount()));
        return 1;
    }
    if (!s.VH->ApplySlot(store, slot, false).Applied) {
        smftoolErr(QStringLiteral("smftool: slot %1 holds no usable setting\n").arg(slot));
        return 1;
    }
    vocalOut(QStringLiteral("vocal harmony: %1, vocal effect: %2\n").arg(s.VH->rowName(), s.VE->rowName()));
    return smftoolSaveSong(*s.H, format, out);
}

int smftoolEffectsVhSwitch(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage = QStringLiteral(
        "usage: smftool effects vh-switch IN [OUT] --model CODE [--at POSITION on|off]... [--clear] [--format 0|1]\n"
        "         [--german]\n"
        "       (without --at and --clear the list is printed)\n");
    std::vector<SwitchRow> rows;
    const bool clear = args.removeAll(QStringLiteral("--clear")) > 0;
    const bool german = args.removeAll(QStringLiteral("--german")) > 0;
    for (qsizetype at; (at = args.indexOf(QStringLiteral("--at"))) >= 0;) {
        if (at + 2 >= args.size()) {
            smftoolErr(usage);
            return 2;
        }
        const QString state = args[at + 2].toLower();
        if (state != QLatin1String("on") && state != QLatin1String("off")) {
            smftoolErr(usage);
            return 2;
        }
        rows.push_back({args[at + 1], state == QLatin1String("on")});
        args.remove(at, 3);
    }
    const int format = smftoolTakeFormat(args);
    const bool edit = clear || !rows.empty();
    if (args.isEmpty() || format < 0) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString out = edit && !args.isEmpty() && !args.first().startsWith(QLatin1String("--")) ? args.takeFirst() : QString();
    if (edit && out.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    VocalSession s;
    if (const auto code = vocalOpen(args, in, s, usage, german)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    VocalLoadCopies& loads = s.H->EffectRecords.loadsOf(s.D->Row->Id);
    if (edit) {
        QString message;
        if (!StoreVocalSwitchRows(s.H->doc, loads, rows, s.H->Settings.GermanLanguage, &message)) {
            QString m = message;
            m.replace(u'\r', u'\n');
            smftoolErr(QStringLiteral("smftool: ") + m + u'\n');
            return 1;
        }
    }
    for (const SwitchRow& r : VocalSwitchRows(s.H->doc.song(), loads))
        vocalOut(r.Position + u'\t' + (r.On ? QStringLiteral("On") : QStringLiteral("Off")) + u'\n');
    return edit ? smftoolSaveSong(*s.H, format, out) : 0;
}

namespace {

const char* const kVocalSetUsage =
    "usage: smftool effects set IN OUT --model CODE --block vh [--type MSB/LSB | --type-row N]\n"
    "         [--mode M] [--chordal C] [--carrier K] [--param N V]... [--balance P]\n"
    "         [--lead-depth P] [--harmony-depth P] [--reverb V] [--chorus V]\n"
    "         [--harmony-channel off|1-16] [--melody-channel off|1-16] [--keyboard off|upper|lower]\n"
    "         [--switch on|off] [--format 0|1]\n";

// The Setup page's slider position of a channel or keyboard-control word;
// -1 when it is none of them.
int vocalSetupPosition(const QString& text, bool harmony, bool melody)
{
    const QString t = text.toLower();
    if (!harmony && !melody) {
        static const char* const words[3] = {"off", "upper", "lower"};
        for (int i = 0; i < 3; ++i)
            if (t == QLatin1String(words[i])) return i;
        return -1;
    }
    // The harmony channel's slider has Off at 0, the melody channel's at 16.
    if (t == QLatin1String("off")) return harmony ? 0 : 16;
    int ch = 0;
    if (!smftoolNumber(t, 1, 16, ch)) return -1;
    return harmony ? ch : ch - 1;
}

// Any whole number: each slider and choice tells its own range.
bool vocalNumber(const QString& s, int& v)
{
    return smftoolNumber(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

// Every "--param N V" taken out of the arguments, N 1..last; false on a
// malformed one (what came before it is taken).
bool vocalTakeParams(QStringList& args, int last, std::vector<std::pair<int, int>>& params)
{
    for (qsizetype at; (at = args.indexOf(QStringLiteral("--param"))) >= 0;) {
        int n = 0, v = 0;
        if (at + 2 >= args.size() || !smftoolNumber(args[at + 1], 1, last, n) || !vocalNumber(args[at + 2], v))
            return false;
        params.emplace_back(n, v);
        args.remove(at, 3);
    }
    return true;
}

}  // namespace

int smftoolEffectsVocalSet(const QStringList& argsIn)
{
    using VH = VocalHarmonyController;
    QStringList args = argsIn;
    const QString usage = QString::fromLatin1(kVocalSetUsage);
    smftoolTakeOption(args, QStringLiteral("--block"));
    const int format = smftoolTakeFormat(args);
    const std::optional<QString> type = smftoolTakeOption(args, QStringLiteral("--type"));
    const std::optional<QString> typeRow = smftoolTakeOption(args, QStringLiteral("--type-row"));
    // Single values in the order the editor's handlers run: mode, chordal
    // type, carrier, then the sliders.
    struct Single {
        const char* Option;
        bool Given = false;
        int Value = 0;
    };
    Single singles[] = {{"--mode"}, {"--chordal"}, {"--carrier"}, {"--balance"}, {"--lead-depth"},
                        {"--harmony-depth"}, {"--reverb"}, {"--chorus"}};
    bool ok = format >= 0 && (!type || !typeRow);
    for (Single& s : singles) {
        const std::optional<QString> text = smftoolTakeOption(args, QLatin1String(s.Option));
        s.Given = bool(text);
        if (text && !vocalNumber(*text, s.Value)) ok = false;
    }
    // The Setup page: harmony channel, keyboard control, melody channel.
    struct Setup {
        const char* Option;
        int Control;
        bool Harmony, Melody;
        int Position = -1;
    } setups[] = {{"--harmony-channel", VH::kHarmonyChannel, true, false},
                  {"--keyboard", VH::kKeyboardCtrl, false, false},
                  {"--melody-channel", VH::kMelodyChannel, false, true}};
    for (Setup& one : setups) {
        const std::optional<QString> text = smftoolTakeOption(args, QLatin1String(one.Option));
        if (!text) continue;
        one.Position = vocalSetupPosition(*text, one.Harmony, one.Melody);
        if (one.Position < 0) ok = false;
    }
    const std::optional<QString> sw = smftoolTakeOption(args, QStringLiteral("--switch"));
    if (sw && sw->toLower() != QLatin1String("on") && sw->toLower() != QLatin1String("off")) ok = false;
    std::vector<std::pair<int, int>> params;
    if (ok) ok = vocalTakeParams(args, 48, params);
    if (!ok || args.size() < 2) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString out = args.takeFirst();
    VocalSession s;
    if (const auto code = vocalOpen(args, in, s, usage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    VocalHarmonyController& c = *s.VH;
    auto fail = [&](const QString& why) {
        smftoolErr(QStringLiteral("smftool: ") + why + u'\n');
        return 1;
    };
    if (type || typeRow) {
        int row = -1;
        if (type) {
            const QStringList ml = type->split(u'/');
            int msb = 0, lsb = 0;
            if (ml.size() == 2 && smftoolNumber(ml[0], 0, 127, msb) && smftoolNumber(ml[1], 0, 127, lsb))
                row = c.GetFxIndex(msb, lsb);
            if (row < 0) return fail(QStringLiteral("type %1 is not in the %2 vocal harmony table").arg(*type, s.D->Row->Name));
        } else if (!smftoolNumber(*typeRow, 0, std::numeric_limits<int>::max(), row) || !c.view()->row(row)) {
            return fail(QStringLiteral("row %1 is not in the %2 vocal harmony table").arg(*typeRow, s.D->Row->Name));
        }
        // The type menu's choice: the type with its defaults, the harmony switched on.
        c.ChooseType(row);
    }
    const bool harmonyType = c.preset() && c.preset()->K == VocalHarmonyPreset::Kind::Harmony;
    const bool vocoder = c.vocoderShown();
    const Single& mode = singles[0];
    const Single& chordal = singles[1];
    const Single& carrier = singles[2];
    if (mode.Given || chordal.Given) {
        if (!harmonyType) return fail(QStringLiteral("the mode and chordal type belong to a harmony type"));
        if (mode.Given) {
            if (mode.Value < 0 || mode.Value > 2) return fail(QStringLiteral("the mode is 0 (Chordal), 1 (Vocoder) or 2 (Vocoder Mono)"));
            c.SetMode(mode.Value);
        }
        if (chordal.Given) {
            if (chordal.Value < 0 || chordal.Value > 40) return fail(QStringLiteral("the chordal type is 0 to 40"));
            c.SetChordalType(chordal.Value);
        }
    }
    if (carrier.Given) {
        if (!vocoder) return fail(QStringLiteral("the carrier belongs to a synth vocoder type"));
        if (carrier.Value < 0 || carrier.Value > 9) return fail(QStringLiteral("the carrier is 0 to 9"));
        c.SetCarrier(carrier.Value);
    }
    for (const auto& [n, v] : params) {
        if (!c.offers(n)) return fail(QStringLiteral("%1 has no slider for parameter %2").arg(c.rowName().isEmpty() ? QStringLiteral("the shown type") : c.rowName()).arg(n));
        if (!smftoolValueInRange(QStringLiteral("parameter %1").arg(n), v, c.control(n).Min, c.control(n).Max)) return kSmftoolOutOfRange;
        c.SetValue(n, v);
    }
    // The synth vocoder page writes the lead depth and the sends through its own sliders.
    const std::pair<int, int> levels[] = {{3, VH::kBalance},
                                          {4, vocoder ? VH::kSVEffectDepth : VH::kLeadEffect},
                                          {5, VH::kHarmonyEffect},
                                          {6, vocoder ? VH::kSVEffectReverb : VH::kEffectReverb},
                                          {7, vocoder ? VH::kSVEffectChorus : VH::kEffectChorus}};
    for (const auto& [i, n] : levels) {
        const Single& one = singles[size_t(i)];
        if (!one.Given) continue;
        if (!c.offers(n)) return fail(QStringLiteral("%1 has no %2 slider").arg(c.rowName(), QString::fromLatin1(one.Option + 2)));
        if (!smftoolValueInRange(QString::fromLatin1(one.Option + 2), one.Value, c.control(n).Min, c.control(n).Max))
            return kSmftoolOutOfRange;
        c.SetValue(n, one.Value);
    }
    // As the slider is moved there: a position it already shows changes nothing.
    for (const Setup& one : setups)
        if (one.Position >= 0) c.SetValue(one.Control, one.Position);
    if (sw) c.ForceValue(VH::kSwitch, sw->toLower() == QLatin1String("on") ? VH::kSwitchOn : VH::kSwitchOff);
    vocalOut(QStringLiteral("vocal harmony: %1, switch %2\n")
                 .arg(c.rowName().isEmpty() ? QStringLiteral("-") : c.rowName(), c.switchOn() ? QStringLiteral("on") : QStringLiteral("off")));
    return smftoolSaveSong(*s.H, format, out);
}

namespace {

const char* const kVocalEffectSetUsage =
    "usage: smftool effects set IN OUT --model CODE --block ve [--type MSB/LSB | --type-row N | --no-effect]\n"
    "         [--param N V]... [--switch on|off] [--level V] [--format 0|1]\n";

}  // namespace

int smftoolEffectsVocalEffectSet(const QStringList& argsIn)
{
    using VE = VocalEffectController;
    QStringList args = argsIn;
    const QString usage = QString::fromLatin1(kVocalEffectSetUsage);
    smftoolTakeOption(args, QStringLiteral("--block"));
    const int format = smftoolTakeFormat(args);
    const std::optional<QString> type = smftoolTakeOption(args, QStringLiteral("--type"));
    const std::optional<QString> typeRow = smftoolTakeOption(args, QStringLiteral("--type-row"));
    const bool noEffect = args.removeAll(QStringLiteral("--no-effect")) > 0;
    const std::optional<QString> levelText = smftoolTakeOption(args, QStringLiteral("--level"));
    const std::optional<QString> swText = smftoolTakeOption(args, QStringLiteral("--switch"));
    const QString sw = swText ? swText->toLower() : QString();
    int level = 0;
    bool ok = format >= 0 && int(bool(type)) + int(bool(typeRow)) + int(noEffect) <= 1 &&
              (!levelText || vocalNumber(*levelText, level)) &&
              (!swText || sw == QLatin1String("on") || sw == QLatin1String("off"));
    std::vector<std::pair<int, int>> params;
    if (ok) ok = vocalTakeParams(args, 16, params);
    if (!ok || args.size() < 2) {
        smftoolErr(usage);
        return 2;
    }
    const QString in = args.takeFirst();
    const QString out = args.takeFirst();
    VocalSession s;
    if (const auto code = vocalOpen(args, in, s, usage)) return *code;
    if (!args.isEmpty()) {
        smftoolErr(usage);
        return 2;
    }
    VocalEffectController& c = *s.VE;
    auto fail = [&](const QString& why) {
        smftoolErr(QStringLiteral("smftool: ") + why + u'\n');
        return 1;
    };
    if (!c.view() || !c.hasTrack()) return fail(QStringLiteral("%1 has no vocal effect editor").arg(s.D->Row->Name));
    if (noEffect) {
        if (c.noEffectRow() < 0) return fail(QStringLiteral("the vocal effect table has no \"No Effect\""));
        c.ChooseNoEffect();
    } else if (type || typeRow) {
        int row = -1;
        if (type) {
            const QStringList ml = type->split(u'/');
            int msb = 0, lsb = 0;
            if (ml.size() == 2 && smftoolNumber(ml[0], 0, 127, msb) && smftoolNumber(ml[1], 0, 127, lsb))
                row = c.GetFxIndex(msb, lsb);
            if (row < 0) return fail(QStringLiteral("type %1 is not in the %2 vocal effect table").arg(*type, s.D->Row->Name));
        } else if (!smftoolNumber(*typeRow, 0, std::numeric_limits<int>::max(), row) || !c.view()->row(row)) {
            return fail(QStringLiteral("row %1 is not in the %2 vocal effect table").arg(*typeRow, s.D->Row->Name));
        }
        // The type menu's choice: the type with every parameter at its default.
        c.ChooseType(row);
    }
    for (const auto& [n, v] : params) {
        if (!c.used(n))
            return fail(QStringLiteral("%1 does not use parameter %2").arg(c.rowName().isEmpty() ? QStringLiteral("the shown type") : c.rowName()).arg(n));
        if (!smftoolValueInRange(c.GetParamName(n), v, c.control(n).Min, c.control(n).Max)) return kSmftoolOutOfRange;
    }
    if (levelText &&
        !smftoolValueInRange(QStringLiteral("Output Level"), level, c.control(VE::kOutputLevel).Min, c.control(VE::kOutputLevel).Max))
        return kSmftoolOutOfRange;
    for (const auto& [n, v] : params) c.SetValue(n, v);
    if (levelText) c.ForceValue(VE::kOutputLevel, level);
    if (swText) c.ForceValue(VE::kSwitch, sw == QLatin1String("on") ? 1 : 0);
    vocalOut(QStringLiteral("vocal effect: %1, switch %2\n")
                 .arg(c.rowName().isEmpty() ? QStringLiteral("-") : c.rowName(), c.switchOn() ? QStringLiteral("on") : QStringLiteral("off")));
    return smftoolSaveSong(*s.H, format, out);
}
