// `smftool soundlist`: the sound-list operations of the category browsers,
// headless, through the same core functions the browsers use.
//
//   soundlist read FILE LAYOUT...            the table a list gives, with its import messages
//   soundlist save FILE OUT LAYOUT... [--force] [--german] [--named]
//                                            reads FILE and writes its table as a list to OUT
//                                            (the save command); without --force an existing
//                                            OUT is left and the overwrite question printed;
//                                            --named: the question naming the file in English
//                                            and the message after saving (Technics KN6000)
//   soundlist load --builtin PATH [--user PATH] [--accept exists|one|exact|slots]
//                  [--count N] [--german]    which list a set takes and what it tells the user
//   soundlist kit LINE --head program|lsb-program|msb-program|msb-lsb-program|dashed|fields
//                 [--base N]                 one kit line's head
//   soundlist kronos MSB LSB PROGRAM         the Kronos kit row, -1 for none
//   soundlist kronos-row INDEX               the Kronos row's MSB, LSB and program
//   soundlist note NAME                      a Kronos note name's number
//
// LAYOUT: --columns cat,sub,name,msb,lsb,prog,remark,skip (in file order)
//         [--base 0|1] [--min N] [--msb N] [--lsb N] [--sort] [--headers]
//         [--short stop|skip] [--bad stop|skip] [--tail TEXT] [--break cr|crcr]
//         [--prefix msb|lsb|all:V,V:TEXT]... [--suffix msb|lsb|all:V,V:TEXT]...
//         [--remark-empty TEXT] [--remark-absent TEXT] [--trim-numbers]
//         [--short-prefix TEXT] [--short-show line|none|quoted] [--short-total]
//         [--bad-prefix TEXT] [--bad-show line|none|quoted] [--bad-total]
#include "core/PathBytes.h"
#include "sounds/SoundLists.h"
#include "sounds/SoundSetData.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <limits>

using namespace vlx;

// A named namespace: tests include the command files side by side.
namespace soundlistcmd {

void print(const QString& s) { smftoolPrint(stdout, s); }
void fail(const QString& s) { smftoolPrint(stderr, s); }

// Line breaks inside a message shown on one output line.
QString oneLine(QString s) { return s.replace(u'\r', QLatin1String("\\r")).replace(u'\t', QLatin1String("\\t")); }

QString option(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// A number option: `value` keeps its default when the option is absent;
// given, it is a whole number in lo..hi, else the refusal is told.
bool numberOption(const QStringList& args, const QString& name, int lo, int hi, int& value)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0) return true;
    if (i + 1 < args.size() && smftoolNumber(args[i + 1], lo, hi, value)) return true;
    fail(QStringLiteral("soundlist: %1 takes a whole number from %2 to %3\n").arg(name).arg(lo).arg(hi));
    return false;
}

bool parseRule(const QString& ruleText, NameRule::Place at, NameRule& rule)
{
    const qsizetype a = ruleText.indexOf(u':');
    const qsizetype b = a < 0 ? -1 : ruleText.indexOf(u':', a + 1);
    if (a < 0 || b < 0) return false;
    const QString key = ruleText.left(a).toLower();
    rule.At = at;
    rule.Text = ruleText.mid(b + 1);
    if (key == QLatin1String("all")) {
        rule.On = NameRule::Key::Always;
        return true;
    }
    if (key == QLatin1String("msb"))
        rule.On = NameRule::Key::Msb;
    else if (key == QLatin1String("lsb"))
        rule.On = NameRule::Key::Lsb;
    else
        return false;
    for (const QString& v : ruleText.mid(a + 1, b - a - 1).split(u',', Qt::SkipEmptyParts)) {
        const std::optional<int> n = smftoolNumber(v, 0, 127);
        if (!n) return false;
        rule.Values.push_back(*n);
    }
    return true;
}

void parseMessage(const QStringList& args, const QString& kind, LineMessage& m)
{
    m.Prefix = option(args, "--" + kind + "-prefix", m.Prefix);
    const QString show = option(args, "--" + kind + "-show", "line");
    m.ShowLine = show != QLatin1String("none");
    m.QuoteLine = show == QLatin1String("quoted");
    m.OfTotal = args.contains("--" + kind + "-total");
}

bool parseLayout(const QStringList& args, ListLayout& l)
{
    const QString cols = option(args, "--columns");
    if (cols.isEmpty()) {
        fail("soundlist: --columns is needed\n");
        return false;
    }
    for (const QString& c : cols.split(u',')) {
        static const std::pair<const char*, ListColumn> names[] = {
            {"cat", ListColumn::Category}, {"sub", ListColumn::SubCategory}, {"name", ListColumn::Name},
            {"msb", ListColumn::Msb},      {"lsb", ListColumn::Lsb},         {"prog", ListColumn::Program},
            {"remark", ListColumn::Remark}, {"skip", ListColumn::Ignore}};
        bool known = false;
        for (const auto& [n, col] : names)
            if (c == QLatin1String(n)) {
                l.Columns.push_back(col);
                known = true;
            }
        if (!known) {
            fail("soundlist: unknown column " + c + "\n");
            return false;
        }
    }
    l.ProgramBase = l.MinFields = l.FixedMsb = l.FixedLsb = 0;
    if (!numberOption(args, "--base", 0, 1, l.ProgramBase) ||
        !numberOption(args, "--min", 0, std::numeric_limits<int>::max(), l.MinFields) ||
        !numberOption(args, "--msb", 0, 127, l.FixedMsb) || !numberOption(args, "--lsb", 0, 127, l.FixedLsb))
        return false;
    l.Sort = args.contains("--sort");
    l.HeaderLines = args.contains("--headers");
    l.ShortLine = option(args, "--short") == QLatin1String("skip") ? BadLinePolicy::Skip : BadLinePolicy::Stop;
    l.BadNumber = option(args, "--bad") == QLatin1String("skip") ? BadLinePolicy::Skip : BadLinePolicy::Stop;
    l.Tail = option(args, "--tail");
    if (option(args, "--break") == QLatin1String("crcr")) l.Break = "\r\r";
    l.RemarkWhenEmpty = option(args, "--remark-empty");
    l.RemarkWhenAbsent = option(args, "--remark-absent");
    l.TrimNumbers = args.contains("--trim-numbers");
    parseMessage(args, "short", l.Short);
    parseMessage(args, "bad", l.Bad);
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        const bool prefix = args[i] == QLatin1String("--prefix");
        if (!prefix && args[i] != QLatin1String("--suffix")) continue;
        NameRule r;
        if (!parseRule(args[i + 1], prefix ? NameRule::Place::Prefix : NameRule::Place::Suffix, r)) {
            fail("soundlist: bad name rule " + args[i + 1] + "\n");
            return false;
        }
        l.Names.push_back(std::move(r));
    }
    return true;
}

bool readTable(const QString& file, const ListLayout& l, SoundTable& t, ImportReport& report)
{
    QStringList lines;
    QString reason;
    if (!readListFile(file, lines, &reason)) {
        fail("soundlist: cannot read " + file + ": " + reason + "\n");
        return false;
    }
    t = buildSoundTable(lines, l, report);
    return true;
}

int cmdRead(const QStringList& args)
{
    ListLayout l;
    if (args.size() < 2 || !parseLayout(args, l)) return 1;
    SoundTable t;
    ImportReport report;
    if (!readTable(args[1], l, t, report)) return 1;
    for (qsizetype c = 0; c < t.Categories.size(); ++c)
        print(QStringLiteral("category %1 %2\n").arg(c).arg(t.Categories[c]));
    for (const SoundEntry& e : t.Entries)
        print(QStringLiteral("sound %1 %2/%3/%4 %5\n").arg(e.CatIndex).arg(e.CC00).arg(e.CC32).arg(e.Patch).arg(e.Name));
    for (const QString& m : report.Messages) print("message " + oneLine(m) + "\n");
    print(QStringLiteral("entries %1 bad %2%3\n").arg(t.Entries.size()).arg(report.BadLines)
              .arg(report.Stopped ? QStringLiteral(" stopped") : QString()));
    return 0;
}

int cmdSave(const QStringList& args)
{
    ListLayout l;
    if (args.size() < 3 || !parseLayout(args, l)) return 1;
    const bool german = args.contains("--german");
    const bool named = args.contains("--named");
    SoundTable t;
    ImportReport report;
    if (!readTable(args[1], l, t, report)) return 1;
    for (const QString& m : report.Messages) print("message " + oneLine(m) + "\n");
    if (PathExists(args[2]) && !args.contains("--force")) {
        print("question " +
              oneLine(overwriteQuestion(QFileInfo(args[2]).fileName(), german,
                                        named ? OverwriteWording::NamedEnglish : OverwriteWording::Standard)) +
              "\n");
        return 2;
    }
    // A list without sounds is not written: an existing file stays as it was.
    if (t.Entries.empty() && report.BadLines > 0) {
        fail(listUnreadMessage(args[1], german) + "\n");
        return 1;
    }
    if (t.Entries.empty()) {
        print("nothing written\n");
        return 0;
    }
    const WriteResult w = writeSoundList(args[2], soundTableLines(t, l), german);
    if (!w.Ok) {
        fail(w.Message + "\n");
        smftoolWriteFault(QStringLiteral("smftool"), args[2], w.Reason);
        return 1;
    }
    print(QStringLiteral("written %1 lines\n").arg(t.Entries.size()));
    if (named) print("message " + listSavedMessage(QFileInfo(args[2]).fileName(), german) + "\n");
    return 0;
}

int cmdLoad(const QStringList& args)
{
    ListSource s;
    s.BuiltIn = option(args, "--builtin");
    s.UserFile = option(args, "--user");
    s.Count = 0;
    if (!numberOption(args, "--count", 0, std::numeric_limits<int>::max(), s.Count)) return 1;
    const QString accept = option(args, "--accept", "exists");
    s.Accept = accept == QLatin1String("one")     ? Acceptance::AtLeastOne
               : accept == QLatin1String("exact") ? Acceptance::ExactLines
               : accept == QLatin1String("slots") ? Acceptance::Slots
                                                  : Acceptance::Exists;
    const LoadedList l = loadListSource(s, args.contains("--german"));
    print(QStringLiteral("source %1\nlines %2\n")
              .arg(l.FromUser ? QStringLiteral("user") : l.Found ? QStringLiteral("built-in") : QStringLiteral("none"))
              .arg(l.Lines.size()));
    for (const QString& m : l.Messages) print("message " + oneLine(m) + "\n");
    return l.Found ? 0 : 1;
}

int cmdKit(const QStringList& args)
{
    if (args.size() < 2) return 1;
    const QString h = option(args, "--head", "program");
    const KitHead head = h == QLatin1String("lsb-program")       ? KitHead::LsbProgram
                         : h == QLatin1String("msb-program")     ? KitHead::MsbProgram
                         : h == QLatin1String("msb-lsb-program") ? KitHead::MsbLsbProgram
                         : h == QLatin1String("dashed")          ? KitHead::Dashed
                         : h == QLatin1String("fields")          ? KitHead::Fields
                                                                 : KitHead::Program;
    int base = 0;
    if (!numberOption(args, "--base", 0, 1, base)) return 1;
    const auto k = parseKitEntry(args[1], head, base);
    if (!k) {
        print("no kit\n");
        return 1;
    }
    print(QStringLiteral("kit %1/%2/%3 %4\nbase %5\nshares %6\nnotes %7\n")
              .arg(k->CC00).arg(k->CC32).arg(k->Patch).arg(k->Name).arg(k->Base).arg(k->Shares).arg(oneLine(k->Notes)));
    return 0;
}

}  // namespace soundlistcmd

int smftoolSoundList(const QStringList& args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("read")) return soundlistcmd::cmdRead(args);
    if (sub == QLatin1String("save")) return soundlistcmd::cmdSave(args);
    if (sub == QLatin1String("load")) return soundlistcmd::cmdLoad(args);
    if (sub == QLatin1String("kit")) return soundlistcmd::cmdKit(args);
    if (sub == QLatin1String("kronos") && args.size() >= 4) {
        // The values as the song holds them: signed bytes; anything else would
        // wrap into another kit.
        int8_t v[3];
        for (int i = 0; i < 3; ++i) {
            const std::optional<int> n = smftoolNumber(args[i + 1], -128, 127);
            if (!n) {
                soundlistcmd::fail("soundlist kronos: " + args[i + 1] + " is no byte value\n");
                return 1;
            }
            v[i] = int8_t(*n);
        }
        soundlistcmd::print(QString::number(kronos::GetDrumKitIndex(v[0], v[1], v[2])) + "\n");
        return 0;
    }
    if (sub == QLatin1String("kronos-row") && args.size() >= 2) {
        // Rows count from 0.
        const std::optional<int> index = smftoolNumber(args[1], 0, std::numeric_limits<int>::max());
        if (!index) {
            soundlistcmd::fail("soundlist kronos-row: " + args[1] + " is no row\n");
            return 1;
        }
        const int row = *index;
        int8_t m = 0, l = -1, p = -1;
        kronos::SetDrumKitMLP(row, m, l, p);
        soundlistcmd::print(QStringLiteral("%1 %2 %3\n").arg(m).arg(l).arg(p));
        return 0;
    }
    if (sub == QLatin1String("note") && args.size() >= 2) {
        soundlistcmd::print(QString::number(noteNameToNumber(args[1])) + "\n");
        return 0;
    }
    soundlistcmd::fail("usage: smftool soundlist read|save|load|kit|kronos|kronos-row|note ...\n");
    return 1;
}
