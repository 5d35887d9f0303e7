// The GM-structure sets with banks (Tyros 1, Korg i30, Limex Alpin Master 16
// and 32, Soli GM Alpha), headless:
// `smftool sounds pages CODE`: the capital tones with their variations, the
// bank lists, the MegaVoices and the kits.
// `smftool sounds choose IN OUT --model CODE --strip S (--program P
// [--variation V] | --bank gm|N --row R | --group megavoices --row R | --kit K)
// [--cancel] [--auto-prog on|off]`: opens the strip's browser as the sound
// window does, chooses with the browser's handlers, ends with OK (or Cancel)
// and saves the song as OUT.
// `smftool sounds open FILE --model CODE --strip S [--german] [--auto-prog
// on|off]`: prints what the browser shows when it opens for the strip (and,
// for a sound the set does not list, that a refresh hides it); the file is
// only read.
#include "cmd_choose.h"

#include "core/SongDocument.h"
#include "sounds/DataPaths.h"
#include "sounds/GmStructureSet.h"
#include "sounds/browser/GmStructureBrowser.h"
#include "smftool_err.h"

#include <QTextStream>

#include <algorithm>

#include <cstdio>

namespace {

using namespace vlx;

void gsPrint(const QString& s) { smftoolPrint(stdout, s); }
void gsFail(const QString& s) { smftoolPrint(stderr, s); }

const QString kGsUsage = QStringLiteral(
    "usage: smftool sounds choose IN OUT --model CODE --strip S (--program P [--variation V] | --bank gm|N --row R | "
    "--group megavoices --row R | --kit K) [--cancel] [--auto-prog on|off]\n");

}  // namespace

QString smftoolGmStructurePages(const GmStructureSet& set)
{
    QString out;
    QTextStream ts(&out);
    const GmStructureDesc& d = set.desc();
    size_t entries = 0;
    for (const auto& row : set.Map) entries += row.size();
    ts << set.caption(false) << " (code " << d.Code << ", " << d.ClassName << ")\n";
    ts << "sounds " << entries << ", capital tones 128, kits " << set.Kits.size();
    for (const GmBank& b : set.Banks) ts << ", bank " << b.Number << ' ' << b.Sounds.size();
    if (d.HasMegaVoices) ts << ", megavoices " << set.MegaVoices.size();
    ts << '\n';
    const QStringList& cats = GmStructureSet::categories();
    for (int p = 0; p < 128; ++p) {
        if (p % 8 == 0) ts << "category " << p / 8 << ' ' << cats[p / 8] << '\n';
        for (const GmEntry& e : set.Map[size_t(p)])
            ts << "  " << e.Msb << '/' << e.Lsb << " program " << e.Program << ' ' << e.Name << '\n';
    }
    for (const GmBank& b : set.Banks) {
        ts << "bank " << b.Number << '\n';
        for (const GmBankSound& s : b.Sounds) ts << "  program " << s.Program << ' ' << s.Name << '\n';
    }
    if (d.HasMegaVoices) {
        ts << "megavoices\n";
        for (const GmEntry& e : set.MegaVoices)
            ts << "  " << e.Msb << '/' << e.Lsb << " program " << e.Program << ' ' << e.Name << '\n';
    }
    ts << "kits\n";
    for (size_t i = 0; i < set.Kits.size(); ++i) {
        const GmEntry& k = set.Kits[i];
        ts << "  " << k.Msb << '/' << k.Lsb << " program " << k.Program << ' ' << k.Name;
        if (i < size_t(set.KitTexts.size()) && set.KitTexts[qsizetype(i)] != k.Name)
            ts << " (shown as " << set.KitTexts[qsizetype(i)] << ')';
        ts << '\n';
    }
    return out;
}

// -1 when the code is no GM-structure set (another command takes it).
int smftoolGmStructurePagesCommand(int code)
{
    const GmStructureDesc* d = gmStructureDesc(code);
    if (!d) return -1;
    QStringList messages;
    auto set = GmStructureSet::create(*d, shippedDataDir(), messages);
    for (const QString& m : messages) gsFail(m + QLatin1Char('\n'));
    gsPrint(smftoolGmStructurePages(*set));
    return 0;
}

// `args` after "choose"; -1 when the model is no GM-structure set.
int smftoolGmStructureChoose(const QStringList& args)
{
    if (args.size() < 2) return -1;
    if (!gmStructureDesc(soundChooseCode(args))) return -1;
    SoundChoice c;
    if (!parseSoundChoice(args,
                          {QStringLiteral("--program"), QStringLiteral("--variation"), QStringLiteral("--bank"),
                           QStringLiteral("--row"), QStringLiteral("--kit")},
                          kGsUsage, c))
        return 2;
    const int program = c.Program, variation = c.Variation, bank = c.Bank, row = c.Row, kit = c.Kit;
    const QString& group = c.Group;
    const bool flat = group == QLatin1String("megavoices");
    const int ways = (program >= 0) + (bank >= 0) + flat + (kit >= 0);
    if (ways != 1 || (!group.isEmpty() && !flat) || (program > 127) || ((bank >= 0 || flat) != (row >= 0)) ||
        (variation >= 0 && program < 0)) {
        gsFail(kGsUsage);
        return 2;
    }

    HeadlessSong t(c.Code, soundChoiceSettings(c));
    int rc = 0;
    const GmStructureSet* set = openSoundChoice(t, c, &SoundNameProvider::gmStructureSet, rc);
    if (!set) return rc;

    NoBrowserOutput output;  // headless: the choice is only written
    GmStructureBrowser b(*set, t.doc, output);
    // A user sound the set does not list opens with nothing chosen; the
    // choice then goes on as in the window.
    b.Prepare(soundChoiceRequest(t, c));
    const auto refused = [&] {
        gsFail(kGsUsage);
        return 2;
    };
    if (kit >= 0) {
        if (kit >= b.View.Kits.size()) return refused();
        b.LB_DrumsClick(kit);
    } else if (flat) {
        if (!set->desc().HasMegaVoices) return refused();
        b.ShowFlat();
        if (row >= b.View.Flat.size()) return refused();
        b.LB_FlatClick(row);
    } else if (bank >= 0) {
        if (std::find(b.View.BankRadios.begin(), b.View.BankRadios.end(), bank) == b.View.BankRadios.end())
            return refused();
        b.ShowBanks();
        b.BankRadioClick(bank);
        if (row >= b.View.BankList.size()) return refused();
        b.LB_BankListClick(row);
    } else {
        b.ShowStructure();
        b.LB_CategoriesClick(program / 8);
        b.LB_CapitalTonesClick(program % 8);
        if (variation >= 0) {
            if (variation >= b.View.Variations.size()) return refused();
            b.LB_VariationsClick(variation);
        }
    }
    return finishSoundChoice(t, c, b);
}

// What the opened browser shows, one line each.
QString smftoolGmStructureOpenText(const GmStructureBrowser& b, const OpenResult& r)
{
    using Mode = GmStructureView::Mode;
    const GmStructureView& v = b.View;
    QString out;
    auto line = [&out](const char* what, const QStringList& items, int row) {
        out += QStringLiteral("%1 %2%3\n").arg(QLatin1String(what)).arg(row).arg(row >= 0 && row < items.size() ? QStringLiteral(" ") + items[row] : QString());
    };
    out += QStringLiteral("caption %1\n").arg(b.Caption);
    const char* views[] = {"structure", "banks", "flat", "kits"};
    out += QStringLiteral("view %1\n").arg(QLatin1String(views[int(v.Shown)]));
    out += QStringLiteral("heading %1\n").arg(v.Heading);
    if (v.Shown == Mode::Kits) {
        line("kit", v.Kits, v.KitRow);
    } else if (v.Shown == Mode::Banks) {
        out += QStringLiteral("bank %1\n").arg(v.Bank);
        line("sound", v.BankList, v.BankListRow);
    } else {
        line("category", v.Categories, v.CategoryRow);
        line("capital tone", v.CapitalTones, v.CapitalRow);
        line("variation", v.Variations, v.VariationRow);
        if (b.HasMegaVoices()) line("megavoice", v.Flat, v.FlatRow);
    }
    out += QStringLiteral("old voice %1/%2 program %3\n").arg(b.BackupCC00).arg(b.BackupCC32).arg(b.BackupPatch);
    if (!r.Message.isEmpty()) out += QStringLiteral("message %1\n").arg(r.Message);
    if (r.Is == OpenResult::Outcome::NotListed)
        out += QStringLiteral("not listed: the strip plays a sound the set does not list; a refresh hides the window\n");
    return out;
}

// `args` after "open"; -1 when the model is no GM-structure set.
int smftoolGmStructureOpen(const QStringList& args)
{
    SoundChoice c;
    bool german = false;
    if (!parseSoundOpen(args, c, german)) return 2;
    if (!gmStructureDesc(c.Code)) return -1;
    if (!soundOpenComplete(c)) return 2;
    vlx::SettingsValues settings = soundChoiceSettings(c);
    settings.GermanLanguage = german;
    HeadlessSong t(c.Code, settings);
    int rc = 0;
    const GmStructureSet* set = openSoundChoice(t, c, &SoundNameProvider::gmStructureSet, rc);
    if (!set) return rc;
    NoBrowserOutput output;
    GmStructureBrowser b(*set, t.doc, output);
    OpenRequest r = soundChoiceRequest(t, c);
    r.German = german;
    gsPrint(smftoolGmStructureOpenText(b, b.Prepare(r)));
    return 0;
}
