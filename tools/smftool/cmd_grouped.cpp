// The multi-bank sound sets (Korg Pa, Kronos, Miditemp MP11, the Roland
// Integra-7, Juno-Stage, SonicCell, BK-9, fantom XR and SD-50), headless:
// `smftool sounds pages CODE`: every bank with its categories, sounds and kits.
// `smftool sounds choose IN OUT --model CODE --strip S --group G
// (--category C --row R | --kit K | --program P --variation V) [--cancel]
// [--auto-prog on|off]`: opens
// the strip's browser as the sound window does, switches to bank G
// (factory|user; Kronos presets|gm2|user; Korg Pa4X, Pa5X, Pa700, Pa1000
// factory|legacy|gm|user, Pa1000 also musikant), clicks, ends with OK (or
// Cancel) and saves the song as OUT. The Korg Pa models also take
// `--search TEXT --row R`: the search panel's hit R in bank G.
// `smftool sounds save-list CODE --group G [--overwrite] [--german]`: the label menu's
// save item for bank G.
// `smftool sounds open FILE --model CODE --strip S [--german] [--auto-prog
// on|off]`: prints what the browser shows when the sound window opens it for
// the strip (caption, view, heading, the checked bank, the selected category
// and sound or kit, Solo, the opening sound, the strip's bank and program
// after the opener's fallbacks, a refusal's message) and leaves the file alone.
#include "cmd_choose.h"
#include "smftool_err.h"
#include "core/Lang.h"

#include "core/SongDocument.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

// The command bodies live in their own namespace, so that a file that
// includes this one (the tests) sees none of the program's names.
namespace groupedcmd {

using namespace vlx;

void groupedPrint(const QString& s) { smftoolPrint(stdout, s); }
void groupedFail(const QString& s) { smftoolErr(s); }

const QString kGroupedUsage = QStringLiteral(
    "usage: smftool sounds choose IN OUT --model CODE --strip S --group G (--category C --row R | --kit K | "
    "--program P --variation V) [--cancel] [--auto-prog on|off] | sounds choose IN OUT --model CODE --strip S "
    "[--group G] --search TEXT --row R | sounds save-list CODE --group G [--overwrite] [--german]\n");

// The effect data beside an entry or kit (`sounds pages CODE --effects`).
QString voiceDataText(const YamahaVoiceData& v)
{
    QStringList params;
    for (int p : v.Params) params << QString::number(p);
    return QStringLiteral("    data ctrl %1/%2/%3/%4 reverb %5 chorus %6 type %7 params %8 eq %9/%10/%11/%12\n")
        .arg(v.Ctrl71)
        .arg(v.Ctrl72)
        .arg(v.Ctrl73)
        .arg(v.Ctrl74)
        .arg(v.Ctrl91)
        .arg(v.Ctrl93)
        .arg(v.Type)
        .arg(params.join(u','))
        .arg(v.BassFreq)
        .arg(v.BassGain)
        .arg(v.TrebleFreq)
        .arg(v.TrebleGain);
}

QString pages(const GroupedSet& set, bool effects = false)
{
    QString out;
    QTextStream ts(&out);
    const GroupedSetDesc& d = set.desc();
    ts << set.caption(false).trimmed() << " (code " << d.Code << ", " << d.ClassName << ")\n";
    for (size_t g = 0; g < set.Groups.size(); ++g) {
        const SoundGroupDesc& gd = d.Groups[g];
        if (!gd.Shown) continue;
        const SoundGroup& group = set.Groups[g];
        ts << "group " << gd.Token << ": sounds " << group.Sounds.Entries.size() << ", categories "
           << group.Sounds.Categories.size() << ", kits " << group.Kits.size() << '\n';
        const std::vector<std::vector<size_t>> byCategory = group.Sounds.entriesByCategory();
        for (int c = 0; c < group.Sounds.Categories.size(); ++c) {
            ts << "category " << c << ' ' << group.Sounds.Categories[c] << '\n';
            for (const size_t i : byCategory[size_t(c)]) {
                const SoundEntry& e = group.Sounds.Entries[i];
                ts << "  " << e.CC00 << '/' << e.CC32 << " program " << e.Patch << ' ' << e.Name << '\n';
                if (effects && i < group.VoiceData.size()) ts << voiceDataText(group.VoiceData[i]);
            }
        }
        if (!group.Kits.empty()) ts << "kits\n";
        for (size_t i = 0; i < group.Kits.size(); ++i) {
            const KitRecord& k = group.Kits[i];
            ts << "  " << k.CC00 << '/' << k.CC32 << " program " << k.Patch << ' ' << k.Name << '\n';
            if (effects && i < group.KitVoiceData.size()) ts << voiceDataText(group.KitVoiceData[i]);
        }
    }
    return out;
}

// -1 when the code is no multi-bank set.
// The multi-bank row of a code, the Yamaha arrangers' included.
const GroupedSetDesc* pagesDesc(int code)
{
    const GroupedSetDesc* d = groupedSetDesc(code);
    return d ? d : yamahaArrangerSetDesc(code);
}

int pagesCommand(int code, bool effects)
{
    const GroupedSetDesc* d = pagesDesc(code);
    if (!d) {
        // A damaged row file leaves its sets out; say why.
        if (const QString fault = groupedRowsError(); !fault.isEmpty()) {
            groupedFail(QStringLiteral("smftool: ") + fault + QLatin1Char('\n'));
            return 1;
        }
        return -1;
    }
    QStringList messages;
    auto set = GroupedSet::create(*d, shippedDataDir(), userDataDir(), false, smftoolGroupedOptions(), messages);
    for (const QString& m : messages) groupedFail(m + QLatin1Char('\n'));
    groupedPrint(pages(*set, effects));
    return 0;
}

// `args` after "choose"; -1 when the model is no multi-bank set.
int choose(const QStringList& args)
{
    if (args.size() < 2 || !groupedSetDesc(soundChooseCode(args))) return -1;
    SoundChoice c;
    if (!parseSoundChoice(args,
                          {QStringLiteral("--category"), QStringLiteral("--row"), QStringLiteral("--kit"),
                           QStringLiteral("--search"), QStringLiteral("--program"), QStringLiteral("--variation")},
                          kGroupedUsage, c))
        return 2;
    int kit = c.Kit, row = c.Row, category = c.Category;
    const QString& group = c.Group;
    // A search names a hit of the search panel; a bank of one category (the
    // fantom XR cards) needs no --category; a GM2 source bank is chosen by
    // program and variation.
    const bool search = !c.Search.isEmpty();
    const bool byProgram = c.Program >= 0 || c.Variation >= 0;
    if (search && (row < 0 || kit >= 0 || category >= 0 || byProgram || !groupedSetDesc(c.Code)->SearchedBanks)) {
        groupedFail(kGroupedUsage);
        return 2;
    }
    if (byProgram && (c.Program < 0 || c.Program > 127 || c.Variation < 0 || row >= 0 || kit >= 0 || category >= 0)) {
        groupedFail(kGroupedUsage);
        return 2;
    }
    if (!search && !byProgram && ((kit < 0 && row < 0) || (kit >= 0 && row >= 0))) {
        groupedFail(kGroupedUsage);
        return 2;
    }

    HeadlessSong t(c.Code, soundChoiceSettings(c));
    int rc = 0;
    const GroupedSet* set = openSoundChoice(t, c, &SoundNameProvider::groupedSet, rc);
    if (!set) return rc;
    const int code = c.Code;
    const int g = group.isEmpty() ? -1 : set->groupIndex(group);
    if (!group.isEmpty() && (g < 0 || !set->desc().Groups[size_t(g)].Shown)) {
        groupedFail(QStringLiteral("smftool: code %1 has no group %2\n").arg(code).arg(group));
        return 2;
    }

    NoBrowserOutput output;  // headless: the choice is only written
    GroupedBrowser b(*set, t.doc, output);
    const QString refusal = b.Prepare(soundChoiceRequest(t, c)).Message;
    if (!refusal.isEmpty()) {
        groupedFail(refusal + QLatin1Char('\n'));
        return 1;
    }
    if (search) {
        if (g >= 0) b.SwitchGroup(g);
        b.Btn_SearchClick();
        b.E_SelectSoundNameChange(c.Search);
        if (row >= int(b.Search.Hits.size())) {
            groupedFail(QStringLiteral("smftool: the search finds %1 sounds\n").arg(b.Search.Hits.size()));
            return 2;
        }
        b.SelectedSoundsListClick(row);
        return finishSoundChoice(t, c, b);
    }
    if (set->desc().SearchedBanks && kit >= 0) {
        // Every bank has a kit list of its own; without --group the opener's.
        b.ShowKits(g >= 0 ? g : b.View.Current);
        if (kit >= b.current().Kits.size()) {
            groupedFail(kGroupedUsage);
            return 2;
        }
        b.LB_DrumsClick(kit);
        return finishSoundChoice(t, c, b);
    }
    // The choice decides the mode: a kit is chosen from the kit lists.
    b.View.KitMode = kit >= 0;
    if (g >= 0) {
        if (!b.View.offered(g)) {
            groupedFail(QStringLiteral("smftool: group %1 has no %2\n").arg(group, kit >= 0 ? QStringLiteral("kits") : QStringLiteral("sounds")));
            return 2;
        }
        b.SwitchGroup(g);
        // A radio of a drum part shows kits; the command's choice decides.
        b.View.KitMode = kit >= 0;
    }
    if (kit >= 0) {
        if (kit >= b.current().Kits.size()) {
            groupedFail(kGroupedUsage);
            return 2;
        }
        b.LB_DrumsClick(kit);
    } else if (byProgram && b.View.structureShown()) {
        // The family, its capital tone, then the variation, as clicked in the window.
        b.LB_CategoriesClick(c.Program / 8);
        b.LB_CapitalTonesClick(c.Program % 8);
        if (c.Variation >= b.View.Gm2.Variations.size()) {
            groupedFail(QStringLiteral("smftool: program %1 has no variation %2\n").arg(c.Program).arg(c.Variation));
            return 2;
        }
        b.LB_VariationsClick(c.Variation);
    } else {
        if (byProgram) {
            // The variation'th entry of the program, as a row of its category.
            const SoundGroup& sg = set->Groups[size_t(b.View.Current)];
            int seen = 0, entry = -1;
            for (size_t i = 0; i < sg.Sounds.Entries.size() && entry < 0; ++i)
                if (sg.Sounds.Entries[i].Patch == c.Program && seen++ == c.Variation) entry = int(i);
            if (entry < 0) {
                groupedFail(QStringLiteral("smftool: program %1 has no variation %2\n").arg(c.Program).arg(c.Variation));
                return 2;
            }
            category = sg.Sounds.Entries[size_t(entry)].CatIndex;
            row = 0;
            for (int i = 0; i < entry; ++i)
                if (sg.Sounds.Entries[size_t(i)].CatIndex == category) ++row;
        }
        if (category < 0 && b.current().Categories.size() == 1) category = 0;
        if (category < 0 || category >= b.current().Categories.size()) {
            groupedFail(kGroupedUsage);
            return 2;
        }
        b.LB_CategoriesClick(category);
        if (row >= b.current().Sounds.size()) {
            groupedFail(kGroupedUsage);
            return 2;
        }
        b.LB_SoundsClick(row);
    }
    return finishSoundChoice(t, c, b);
}

// What the opened browser shows, one line each; a refused sound also that
// the window goes away for its message.
QString openText(const GroupedBrowser& b, const OpenResult& r, const TMidiChannelData& strip)
{
    const GroupedView::Group& group = b.View.Groups[size_t(b.View.Current)];
    const CategoryView& v = group.View;
    QString out;
    out += QStringLiteral("caption %1\n").arg(b.Caption);
    out += QStringLiteral("view %1\n").arg(b.View.KitMode ? QStringLiteral("kits") : QStringLiteral("sounds"));
    out += QStringLiteral("heading %1\n").arg(b.View.categoriesLabel());
    // The sound view's other headings, as the window shows them.
    if (b.View.soundsLabelShown()) out += QStringLiteral("sounds heading %1\n").arg(b.View.soundsLabel());
    if (b.View.structureShown()) {
        out += QStringLiteral("capital tones heading %1\n").arg(GroupedView::capitalTonesLabel(b.german()));
        out += QStringLiteral("variations heading %1\n").arg(b.View.variationsLabel(b.german()));
    }
    out += QStringLiteral("group %1\n").arg(group.Token);
    if (b.View.KitMode) {
        out += openedRowLine("kit", v.Kits, v.KitRow);
    } else if (group.Structure) {
        const GmStructureView& s = b.View.Gm2;
        out += openedRowLine("category", s.Categories, s.CategoryRow);
        out += openedRowLine("capital tone", s.CapitalTones, s.CapitalRow);
        out += openedRowLine("variation", s.Variations, s.VariationRow);
    } else {
        out += openedRowLine("category", v.Categories, v.CategoryRow);
        out += openedRowLine("sound", v.Sounds, v.SoundRow);
    }
    out += QStringLiteral("solo %1\n").arg(b.SoloTick ? QStringLiteral("on") : QStringLiteral("off"));
    out += QStringLiteral("opening %1/%2 program %3\n").arg(b.BackupCC00).arg(b.BackupCC32).arg(b.BackupPatch);
    out += openedStripLine(strip);
    if (r.HidesWindow) out += QStringLiteral("window hidden for the message\n");
    if (!r.Message.isEmpty()) out += QStringLiteral("message %1\n").arg(r.Message);
    return out;
}

// `args` after "open"; -1 when the model is no multi-bank set.
int open(const QStringList& args)
{
    SoundChoice c;
    bool german = false;
    if (!parseSoundOpen(args, c, german)) return 2;
    // The Yamaha arrangers print their own view (voice groups, effects).
    if (!groupedSetDesc(c.Code) || yamahaArrangerSetDesc(c.Code)) return -1;
    if (!soundOpenComplete(c)) return 2;
    SettingsValues settings = soundChoiceSettings(c);
    settings.GermanLanguage = german;
    HeadlessSong t(c.Code, settings);
    int rc = 0;
    const GroupedSet* set = openSoundChoice(t, c, &SoundNameProvider::groupedSet, rc);
    if (!set) return rc;
    NoBrowserOutput output;
    GroupedBrowser b(*set, t.doc, output);
    OpenRequest r = soundChoiceRequest(t, c);
    r.German = german;
    const OpenResult opened = b.Prepare(r);
    groupedPrint(openText(b, opened, t.song.MidiData[size_t(c.Strip)]));
    return 0;
}

// `smftool sounds save-list CODE --group G [--overwrite] [--german]` for a multi-bank
// set: the bank's sounds into its user list file, as its save item does.
// -1 when the code is no multi-bank set.
int saveList(const QStringList& args)
{
    int code = -1;
    const GroupedSetDesc* d = smftoolNumber(args.value(0), 0, 255, code) ? pagesDesc(code) : nullptr;
    if (!d) return -1;
    bool overwrite = false, german = false;
    QString group;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--overwrite")) overwrite = true;
        else if (args[i] == QLatin1String("--german") || args[i] == QLatin1String("--de")) german = true;
        else if (args[i] == QLatin1String("--group") && i + 1 < args.size()) group = args[++i];
        else {
            groupedFail(kGroupedUsage);
            return 2;
        }
    }
    QStringList messages;
    auto set = GroupedSet::create(*d, shippedDataDir(), userDataDir(), true, smftoolGroupedOptions(), messages);
    for (const QString& m : messages) groupedFail(m + QLatin1Char('\n'));
    // Without --group the first bank.
    const int g = group.isEmpty() ? 0 : set->groupIndex(group);
    if (g < 0 || g >= int(d->Groups.size()) || d->Groups[size_t(g)].SaveMenuDe.isEmpty()) {
        groupedFail(QStringLiteral("smftool: code %1 has no bank %2 to save\n").arg(code).arg(group));
        return 2;
    }
    const QString& file = d->Groups[size_t(g)].UserFile;
    if (QFileInfo::exists(userListPath(file)) && !overwrite) {
        // The overwrite question answered No.
        groupedFail(overwriteQuestion(file, german) + QStringLiteral(" -> No\n"));
        return 1;
    }
    const GroupedSaveResult r = saveGroupedList(*set, g, userDataDir(), german);
    if (!r.Message.isEmpty()) {
        groupedFail(r.Message + QLatin1Char('\n'));
        smftoolWriteFault(QStringLiteral("smftool"), r.Path, r.Reason);
        return 1;
    }
    if (r.Unread) {
        groupedFail(listUnreadMessage(file, german) + QLatin1Char('\n'));
        return 1;
    }
    if (!r.Written) {
        groupedPrint(QStringLiteral("no lines to write\n"));
        return 0;
    }
    groupedPrint(QStringLiteral("%1 lines written to %2\n").arg(r.Lines).arg(r.Path));
    return 0;
}

}  // namespace groupedcmd

QString smftoolGroupedPages(const vlx::GroupedSet& set) { return groupedcmd::pages(set); }
int smftoolGroupedPagesCommand(int code, bool effects) { return groupedcmd::pagesCommand(code, effects); }
int smftoolGroupedChoose(const QStringList& args) { return groupedcmd::choose(args); }
int smftoolGroupedSaveList(const QStringList& args) { return groupedcmd::saveList(args); }
int smftoolGroupedOpen(const QStringList& args) { return groupedcmd::open(args); }
