// The Motif-Rack ES, Motif XF and Motif-Rack XS browsers headless:
// `sounds pages CODE --inserts` (the tables with each entry's insertion
// settings), `sounds inserts --model 69|51 MSB/LSB/PC [--kit]` (what a voice
// brings for its part) and `sounds open FILE --model CODE --strip S
// [--german]` (what the opener shows for a strip).
#include "cmd_choose.h"

#include "sounds/DataPaths.h"
#include "sounds/MotifVoiceInserts.h"
#include "sounds/YamahaMotif.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTextStream>

namespace motifcmd {

using namespace vlx;

const char* const kMotifUsage =
    "usage: smftool sounds pages 26|69|51 --inserts | sounds inserts --model 69|51 MSB/LSB/PC [--kit] | "
    "sounds open FILE --model 26|69|51 --strip S [--german]\n";

// A negative entry keeps its place as "-", so an array starting 64, -1, 0 gives "64,-,0" and the
// position of a field still tells which of the sixteen entries it is.
QString valuesText(const std::array<int, 16>& v)
{
    QStringList items;
    for (int x : v) items << (x < 0 ? QStringLiteral("-") : QString::number(x));
    return items.join(u',');
}

QString insertsText(const MotifInsertData& d)
{
    // Each arg() fills the lowest-numbered marker still open, so the calls must follow the order
    // of %1 to %7; a field put in the middle means renumbering the markers after it.
    return QStringLiteral("    inserts A %1/%2 %3 connection %4 B %5/%6 %7\n")
        .arg(d.AType)
        .arg(d.APreset)
        .arg(d.AValues)
        .arg(d.Connect)
        .arg(d.BType)
        .arg(d.BPreset)
        .arg(d.BValues);
}

int pagesWithInserts(int code)
{
    // Text that is no number from 0 to 255 arrives here as -1, so it is left to the same check as
    // a number that stands for no Motif model.
    const std::optional<MotifModel> m = motifModelOfCode(code);
    if (!m) {
        soundChooseFail(kMotifUsage);
        return 2;
    }
    const MotifVoiceTables t = buildMotifVoiceTables(*m, shippedDataDir(), userDataDir(), false);
    // Messages about the preset or user tables do not stop the listing: whatever was built is
    // still printed and the exit code stays 0.
    for (const QString& msg : t.PresetMessages + t.UserMessages) soundChooseFail(msg + u'\n');
    QString out;
    QTextStream ts(&out);
    // An empty `cats` leaves the bracket off, as for gm and kits. With a list given, value()
    // answers an index outside it with an empty text, so a CatIndex of -1 prints "[]".
    auto voices = [&ts](const char* title, const std::vector<MotifVoice>& list, const QStringList& cats) {
        ts << title << ' ' << list.size() << '\n';
        for (const MotifVoice& v : list) {
            ts << "  " << v.CC00 << '/' << v.CC32 << " program " << v.Patch << ' ' << v.Name;
            if (!cats.isEmpty()) ts << " [" << cats.value(v.CatIndex) << ']';
            ts << '\n' << insertsText(v.Inserts);
        }
    };
    voices("gm", t.GMSounds, {});
    voices("presets", t.PresetSounds, t.PresetCategories);
    voices("user", t.UserSounds, t.UserCategories);
    voices("kits", t.PresetDrums, {});
    ts.flush();
    soundChoosePrint(out);
    return 0;
}

// Wants exactly three fields. Numbers are stored as they are read, so "63/0/128" returns false
// with 63 and 0 already in `v`; rely on `v` only after true.
bool parseBank(const QString& text, std::array<int, 3>& v)
{
    const QStringList f = text.split(u'/');
    if (f.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!smftoolNumber(f[i], 0, 127, v[size_t(i)])) return false;
    return true;
}

int inserts(const QStringList& args)
{
    int code = -1;
    std::array<int, 3> bank{-1, -1, -1};
    bool kit = false, haveBank = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--kit")) kit = true;
        else if (args[i] == QLatin1String("--model") && i + 1 < args.size()) smftoolModelCode(args[++i], code);
        else if (!haveBank && parseBank(args[i], bank)) haveBank = true;
        else code = -2;
    }
    const std::optional<MotifModel> m = motifModelOfCode(code);
    // The order of the tests matters: motifHasInserts reads through the optional, so !m has to
    // come before it. It also turns down a Motif model without insert data, although `pages` may
    // accept the same code.
    if (!haveBank || !m || !motifHasInserts(*m)) {
        soundChooseFail(kMotifUsage);
        return 2;
    }
    auto lookup = MotifVoiceInserts::create(*m, shippedDataDir(), userDataDir());
    // The three numbers go on as typed, with no shift by one: "63/0/5" asks for program 5 counted
    // from 0.
    const MotifPartInserts p = lookup->voiceInserts(bank[0], bank[1], bank[2], kit);
    soundChoosePrint(QStringLiteral("A type %1 preset %2 values %3\nB type %4 preset %5 values %6\n"
                                    "connection %7 %8\n")
                         .arg(p.A.Type)
                         .arg(p.A.Preset)
                         .arg(valuesText(p.A.Values))
                         .arg(p.B.Type)
                         .arg(p.B.Preset)
                         .arg(valuesText(p.B.Values))
                         .arg(p.Connection)
                         .arg(motifConnectionMark(p.Connection)));
    return 0;
}

// Lets the browser prepare itself for the strip and prints the state it ends up in. Nothing is
// chosen and the song is not saved, so the file stays as it was.
int openStrip(const QStringList& args)
{
    QString file;
    int code = -1, strip = -1;
    bool german = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--german")) german = true;
        else if (args[i] == QLatin1String("--model") && i + 1 < args.size()) smftoolModelCode(args[++i], code);
        else if (args[i] == QLatin1String("--strip") && i + 1 < args.size()) {
            // A refused value replaces an earlier good one: `--strip 3 --strip x` ends at -2 and
            // fails the range check below.
            if (!smftoolStrip(args[++i], strip)) strip = -2;
        }
        else if (file.isEmpty()) file = args[i];
        else strip = -2;
    }
    if (file.isEmpty() || !motifModelOfCode(code) || strip < 0 || strip > 15) {
        soundChooseFail(kMotifUsage);
        return 2;
    }
    HeadlessSong t(code);
    if (!smftoolOpen(t, file)) {
        soundChooseFail(t.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    // The set is created before it is asked for. A null answer ends with 1, like a song that
    // cannot be opened, while wrong arguments end with 2.
    t.Names.createSoundSet(code);
    const GroupedSet* set = t.Names.groupedSet(code);
    if (!set) {
        soundChooseFail(QStringLiteral("smftool: the sound lists of code %1 cannot be read\n").arg(code));
        return 1;
    }
    NoBrowserOutput output;
    GroupedBrowser b(*set, t.doc, output);
    OpenRequest r;
    r.Strip = strip;
    // The strip counts from 0 and its label from 1: `--strip 5` gives Strip 4 and ChannelLabel 5.
    r.ChannelLabel = strip + 1;
    // The song was opened with default settings, so --german takes effect only through this
    // request.
    r.German = german;
    r.AutoProgChange = t.Settings.AutoProgChange;
    b.Prepare(r);
    QString out;
    QTextStream ts(&out);
    // Read only after Prepare, which sets the browser up for the requested strip.
    const GroupedView& v = b.View;
    ts << "caption: " << b.Caption << '\n';
    ts << "view: " << (v.KitMode ? "kits" : "sounds") << '\n';
    QStringList radios;
    for (const GroupedView::Group& g : v.Groups)
        if (g.Shown) radios << g.Label;
    ts << "radios: " << radios.join(u',') << '\n';
    // Current counts through all Groups, hidden ones included, not through the radios listed
    // above. With groups A, B and C, B hidden and Current 2, the radios are A and C and this line
    // gives C's token.
    ts << "group: " << v.Groups[size_t(v.Current)].Token << '\n';
    ts << "heading: " << v.Heading << '\n';
    const CategoryView& c = v.Groups[size_t(v.Current)].View;
    if (v.KitMode) {
        // Rows count from 0. A negative row means no selection and is printed alone, as "kit: -1",
        // without a name; category and sound below do the same.
        ts << "kit: " << c.KitRow << (c.KitRow >= 0 ? u' ' + c.Kits.value(c.KitRow) : QString()) << '\n';
    } else {
        ts << "sounds heading: " << v.Groups[size_t(v.Current)].SoundsLabel << '\n';
        ts << "category: " << c.CategoryRow << (c.CategoryRow >= 0 ? u' ' + c.Categories.value(c.CategoryRow) : QString())
           << '\n';
        ts << "sound: " << c.SoundRow << (c.SoundRow >= 0 ? u' ' + c.Sounds.value(c.SoundRow) : QString()) << '\n';
        ts << "sounds listed: " << c.Sounds.size() << '\n';
    }
    ts.flush();
    soundChoosePrint(out);
    return 0;
}

}  // namespace motifcmd

// -1: not a Motif command.
int smftoolMotifSounds(const QString& sub, const QStringList& args)
{
    if (sub == QLatin1String("pages") && args.size() == 2 && args[1] == QLatin1String("--inserts"))
        return motifcmd::pagesWithInserts(smftoolNumber(args[0], 0, 255).value_or(-1));
    if (sub == QLatin1String("inserts")) return motifcmd::inserts(args);
    if (sub == QLatin1String("open")) {
        int code = -1;
        // Looks ahead for the model just to decide whose command this is, since other browsers
        // answer `open` too. With another model the result is -1 and the caller can go on;
        // openStrip then parses the arguments again in full.
        for (int i = 0; i + 1 < args.size(); ++i)
            if (args[i] == QLatin1String("--model")) smftoolModelCode(args[i + 1], code);
        if (vlx::motifModelOfCode(code)) return motifcmd::openStrip(args);
    }
    return -1;
}
