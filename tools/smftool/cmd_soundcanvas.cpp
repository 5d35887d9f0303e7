// The Roland Sound Canvas sets (SC-88, SC-88Pro, SC-880, SC-8820, SC-8850,
// Sound Canvas VA, SC-D70), headless:
// `smftool sounds pages CODE`: every map's capital tones, variations and kits.
// `smftool sounds choose IN OUT --model CODE --strip S [--map N [--all-channels]]
// [--program P [--variation V] | --kit K] [--cancel] [--auto-prog on|off]`:
// opens the strip's browser as the sound window does, presses map button N
// first (with --all-channels: the Ctrl+click answered Yes, every Sound Canvas
// strip changes map), chooses with the browser's handlers, ends with OK (or
// Cancel) and saves the song as OUT.
// `smftool sounds open FILE --model CODE --strip S [--german] [--auto-prog
// on|off]`: prints what the browser shows when the sound window opens it for
// the strip (caption, view, heading, map button, the selected category,
// capital tone, variation or kit, Solo, the opening sound, the strip's bank
// and program after the opener's fallbacks) and leaves the file alone.
#include "cmd_choose.h"

#include "core/SongDocument.h"
#include "sounds/DataPaths.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "smftool_err.h"

#include <QTextStream>

#include <cstdio>
#include <limits>

namespace {

using namespace vlx;

void scPrint(const QString& s) { smftoolPrint(stdout, s); }
void scFail(const QString& s) { smftoolPrint(stderr, s); }

const QString kScUsage = QStringLiteral(
    "usage: smftool sounds choose IN OUT --model CODE --strip S [--map N [--all-channels]] "
    "[--program P [--variation V] | --kit K] [--cancel] [--auto-prog on|off]\n");

}  // namespace

QString smftoolSoundCanvasPages(const SoundCanvasSet& set)
{
    QString out;
    QTextStream ts(&out);
    const SoundCanvasDesc& d = set.desc();
    ts << d.FormCaption << " (code " << d.Code << ", " << d.ClassName << "), maps " << d.Maps << '\n';
    const QStringList& cats = SoundCanvasSet::categories();
    for (int m = 1; m <= d.Maps; ++m) {
        const ScMap& map = set.map(m);
        size_t sounds = 0;
        for (int p = 0; p < 128; ++p) sounds += map[size_t(p)].size();
        ts << "map " << m << ' ' << d.Buttons[size_t(m - 1)].Caption << ": sounds " << sounds << ", kits "
           << map[128].size() << '\n';
        for (int p = 0; p < 128; ++p) {
            if (p % 8 == 0) ts << "category " << p / 8 << ' ' << cats[p / 8] << '\n';
            for (const ScPatch& e : map[size_t(p)])
                ts << "  " << e.CC00 << '/' << e.CC32 << " program " << p << ' ' << e.Name << '\n';
        }
        ts << "kits\n";
        const QStringList& texts = set.SourceDrums[size_t(m - 1)];
        for (size_t i = 0; i < map[128].size(); ++i) {
            const ScPatch& k = map[128][i];
            ts << "  " << m << " program " << k.CC00 << ' ' << k.Name;
            if (i < size_t(texts.size()) && texts[qsizetype(i)] != k.Name) ts << " (shown as " << texts[qsizetype(i)] << ')';
            ts << '\n';
        }
    }
    return out;
}

// -1 when the code is no Sound Canvas set.
int smftoolSoundCanvasPagesCommand(int code)
{
    const SoundCanvasDesc* d = soundCanvasDesc(code);
    if (!d) return -1;
    QStringList messages;
    auto set = SoundCanvasSet::create(*d, shippedDataDir(), messages);
    for (const QString& m : messages) scFail(m + QLatin1Char('\n'));
    scPrint(smftoolSoundCanvasPages(*set));
    return 0;
}

// `args` after "choose"; -1 when the model is no Sound Canvas set.
int smftoolSoundCanvasChoose(const QStringList& argsIn)
{
    if (argsIn.size() < 2 || !soundCanvasDesc(soundChooseCode(argsIn))) return -1;
    // The map options are this browser's own; the rest are every browser's.
    QStringList args;
    int map = -1;
    bool all = false;
    for (int i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == QLatin1String("--all-channels")) {
            all = true;
        } else if (argsIn[i] == QLatin1String("--map") && i + 1 < argsIn.size()) {
            // Maps count from 1; anything else is refused with the usage below.
            map = smftoolNumber(argsIn[++i], 1, std::numeric_limits<int>::max()).value_or(0);
        } else {
            args << argsIn[i];
        }
    }
    SoundChoice c;
    if (!parseSoundChoice(args, {QStringLiteral("--program"), QStringLiteral("--variation"), QStringLiteral("--kit")},
                          kScUsage, c))
        return 2;
    const SoundCanvasDesc& d = *soundCanvasDesc(c.Code);
    const int ways = (c.Program >= 0) + (c.Kit >= 0);
    if (ways > 1 || (ways == 0 && map < 0) || c.Program > 127 || (c.Variation >= 0 && c.Program < 0) ||
        (map >= 0 && (map < 1 || map > d.Maps)) || (all && map < 0) || !c.Group.isEmpty()) {
        scFail(kScUsage);
        return 2;
    }

    HeadlessSong t(c.Code, soundChoiceSettings(c));
    int rc = 0;
    const SoundCanvasSet* set = openSoundChoice(t, c, &SoundNameProvider::soundCanvasSet, rc);
    if (!set) return rc;

    NoBrowserOutput output;  // headless: the choice is only written
    SoundCanvasBrowser b(*set, t.doc, output);
    b.Prepare(soundChoiceRequest(t, c));
    const auto refused = [&] {
        scFail(kScUsage);
        return 2;
    };
    if (map >= 0) {
        if (all) {
            const ScAllChannelsResult r = b.MapButtonAllChannels(map);
            scPrint(QStringLiteral("map %1 on all channels: %2 strips changed\n").arg(map).arg(r.Changed.size()));
        } else {
            b.MapButtonClick(map);
        }
    }
    if (c.Kit >= 0) {
        if (b.View.Shown != vlx::GmStructureView::Mode::Kits || c.Kit >= b.View.Kits.size()) return refused();
        b.LB_DrumsClick(c.Kit);
    } else if (c.Program >= 0) {
        if (b.View.Shown == vlx::GmStructureView::Mode::Kits) return refused();
        b.LB_CategoriesClick(c.Program / 8);
        b.LB_CapitalTonesClick(c.Program % 8);
        if (c.Variation >= 0) {
            if (c.Variation >= b.View.Variations.size()) return refused();
            b.LB_VariationsClick(c.Variation);
        }
    }
    return finishSoundChoice(t, c, b);
}

// What the opened browser shows, one line each.
QString smftoolSoundCanvasOpenText(const SoundCanvasBrowser& b, const TMidiChannelData& strip)
{
    using Mode = GmStructureView::Mode;
    const GmStructureView& v = b.View;
    QString out;
    out += QStringLiteral("caption %1\n").arg(b.Caption);
    out += QStringLiteral("view %1\n").arg(v.Shown == Mode::Kits ? QStringLiteral("kits") : QStringLiteral("structure"));
    out += QStringLiteral("heading %1\n").arg(v.Heading);
    // The map by its number, as `--map N` of `sounds choose` names it.
    out += QStringLiteral("map %1 %2\n").arg(v.Maps.Checked).arg(v.Maps.Captions.value(v.Maps.Checked - 1));
    if (v.Shown == Mode::Kits) {
        out += openedRowLine("kit", v.Kits, v.KitRow);
    } else {
        out += openedRowLine("category", v.Categories, v.CategoryRow);
        out += openedRowLine("capital tone", v.CapitalTones, v.CapitalRow);
        out += openedRowLine("variation", v.Variations, v.VariationRow);
    }
    out += QStringLiteral("solo %1\n").arg(b.SoloTick ? QStringLiteral("on") : QStringLiteral("off"));
    out += QStringLiteral("opening %1/%2 program %3\n").arg(b.BackupCC00).arg(b.BackupCC32).arg(b.BackupPatch);
    out += openedStripLine(strip);
    return out;
}

// `args` after "open"; -1 when the model is no Sound Canvas set.
int smftoolSoundCanvasOpen(const QStringList& args)
{
    SoundChoice c;
    bool german = false;
    if (!parseSoundOpen(args, c, german)) return 2;
    if (!soundCanvasDesc(c.Code)) return -1;
    if (!soundOpenComplete(c)) return 2;
    SettingsValues settings = soundChoiceSettings(c);
    settings.GermanLanguage = german;
    HeadlessSong t(c.Code, settings);
    int rc = 0;
    const SoundCanvasSet* set = openSoundChoice(t, c, &SoundNameProvider::soundCanvasSet, rc);
    if (!set) return rc;
    NoBrowserOutput output;
    SoundCanvasBrowser b(*set, t.doc, output);
    OpenRequest r = soundChoiceRequest(t, c);
    r.German = german;
    b.Prepare(r);
    scPrint(smftoolSoundCanvasOpenText(b, t.song.MidiData[size_t(c.Strip)]));
    return 0;
}
