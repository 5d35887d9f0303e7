// The multi-bank sound sets (Korg Pa, Kronos, Miditemp MP11), headless:
// `smftool sounds pages CODE`: every bank with its categories, sounds and kits.
// `smftool sounds choose IN OUT --model CODE --strip S --group G
// (--category C --row R | --kit K) [--cancel] [--auto-prog on|off]`: opens
// the strip's browser as the sound window does, switches to bank G
// (factory|user; Kronos presets|gm2|user), clicks, ends with OK (or Cancel)
// and saves the song as OUT.
#include "cmd_open.h"

#include "core/SongDocument.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTextStream>

#include <cstdio>

// The command bodies live in their own namespace, so that a file that
// includes this one (the tests) sees none of the program's names.
namespace groupedcmd {

using namespace vlx;

void groupedPrint(const QString& s) { std::fputs(s.toUtf8().constData(), stdout); }
void groupedFail(const QString& s) { std::fputs(s.toUtf8().constData(), stderr); }

const QString kGroupedUsage = QStringLiteral(
    "usage: smftool sounds choose IN OUT --model CODE --strip S --group G (--category C --row R | --kit K) "
    "[--cancel] [--auto-prog on|off]\n");

QString pages(const GroupedSet& set)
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
        for (int c = 0; c < group.Sounds.Categories.size(); ++c) {
            ts << "category " << c << ' ' << group.Sounds.Categories[c] << '\n';
            for (const SoundEntry& e : group.Sounds.Entries)
                if (e.CatIndex == c)
                    ts << "  " << e.CC00 << '/' << e.CC32 << " program " << e.Patch << ' ' << e.Name << '\n';
        }
        if (!group.Kits.empty()) ts << "kits\n";
        for (const KitRecord& k : group.Kits)
            ts << "  " << k.CC00 << '/' << k.CC32 << " program " << k.Patch << ' ' << k.Name << '\n';
    }
    return out;
}

// -1 when the code is no multi-bank set.
int pagesCommand(int code)
{
    const GroupedSetDesc* d = groupedSetDesc(code);
    if (!d) return -1;
    QStringList messages;
    auto set = GroupedSet::create(*d, shippedDataDir(), userDataDir(), false, GroupedOptions{}, messages);
    for (const QString& m : messages) groupedFail(m + QLatin1Char('\n'));
    groupedPrint(pages(*set));
    return 0;
}

// `args` after "choose"; -1 when the model is no multi-bank set.
int choose(const QStringList& args)
{
    if (args.size() < 2) return -1;
    int code = -1;
    for (int i = 2; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--model")) smftoolModelCode(args[i + 1], code);
    if (!groupedSetDesc(code)) return -1;

    const QString in = args[0];
    const QString outPath = args[1];
    int strip = -1, category = -1, row = -1, kit = -1;
    bool cancel = false, autoProg = true;
    QString group;
    for (int i = 2; i < args.size(); ++i) {
        const QString& k = args[i];
        if (k == QLatin1String("--cancel")) {
            cancel = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            groupedFail(kGroupedUsage);
            return 2;
        }
        const QString v = args[++i];
        if (k == QLatin1String("--model")) continue;
        if (k == QLatin1String("--group")) {
            group = v;
            continue;
        }
        if (k == QLatin1String("--auto-prog") && (v == QLatin1String("on") || v == QLatin1String("off"))) {
            autoProg = v == QLatin1String("on");
            continue;
        }
        int* target = k == QLatin1String("--strip")      ? &strip
                      : k == QLatin1String("--category") ? &category
                      : k == QLatin1String("--row")      ? &row
                      : k == QLatin1String("--kit")      ? &kit
                                                         : nullptr;
        bool ok = false;
        if (target) *target = v.toInt(&ok);
        if (!ok) {
            groupedFail(kGroupedUsage);
            return 2;
        }
    }
    --strip;  // given as 1..16
    if (strip < 0 || strip > 15 || (kit < 0 && (row < 0 || category < 0)) || (kit >= 0 && row >= 0)) {
        groupedFail(kGroupedUsage);
        return 2;
    }

    SettingsValues settings;
    settings.AutoProgChange = autoProg;
    HeadlessSong t(code, settings);
    if (!smftoolOpen(t, in)) {
        groupedFail(t.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    t.Names.createSoundSet(code);
    const GroupedSet* set = t.Names.groupedSet(code);
    if (!set) {
        groupedFail(QStringLiteral("smftool: the sound lists of code %1 cannot be read\n").arg(code));
        return 1;
    }
    const int g = group.isEmpty() ? -1 : set->groupIndex(group);
    if (!group.isEmpty() && (g < 0 || !set->desc().Groups[size_t(g)].Shown)) {
        groupedFail(QStringLiteral("smftool: code %1 has no group %2\n").arg(code).arg(group));
        return 2;
    }
    const TMidiChannelData& d = t.song.MidiData[size_t(strip)];
    if (!d.Active || d.Patch < 0) {
        groupedFail(QStringLiteral("smftool: strip %1 has no program change\n").arg(strip + 1));
        return 1;
    }

    NoBrowserOutput output;  // headless: the choice is only written
    GroupedBrowser b(*set, t.doc, output);
    OpenRequest r;
    r.Strip = strip;
    r.ChannelLabel = strip + 1;
    r.AutoProgChange = t.Settings.AutoProgChange;
    b.PrepareSoundBrowser(r);
    // The choice decides the mode: a kit is chosen from the kit lists.
    b.View.KitMode = kit >= 0;
    if (g >= 0) {
        if (!b.View.offered(g)) {
            groupedFail(QStringLiteral("smftool: group %1 has no %2\n").arg(group, kit >= 0 ? QStringLiteral("kits") : QStringLiteral("sounds")));
            return 2;
        }
        b.SwitchGroup(g);
    }
    if (kit >= 0) {
        if (kit >= b.current().Kits.size()) {
            groupedFail(kGroupedUsage);
            return 2;
        }
        b.LB_DrumsClick(kit);
    } else {
        if (category >= b.current().Categories.size()) {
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
    const bool chosen = b.differsFromBackup();
    if (cancel) b.Btn_CancelClick();
    else b.Btn_OKClick();
    groupedPrint(QStringLiteral("strip %1: bank %2/%3 program %4%5\n")
                     .arg(strip + 1)
                     .arg(b.CC00)
                     .arg(b.CC32)
                     .arg(b.Patch)
                     .arg(cancel ? QStringLiteral(" (cancelled)") : chosen ? QString() : QStringLiteral(" (unchanged)")));
    const SaveResult saved = t.save(1, outPath);
    if (saved.status != SaveResult::Saved) {
        groupedFail(saved.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

}  // namespace groupedcmd

QString smftoolGroupedPages(const vlx::GroupedSet& set) { return groupedcmd::pages(set); }
int smftoolGroupedPagesCommand(int code) { return groupedcmd::pagesCommand(code); }
int smftoolGroupedChoose(const QStringList& args) { return groupedcmd::choose(args); }
