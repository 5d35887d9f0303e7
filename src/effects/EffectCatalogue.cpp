/*
 * Turns the effect catalogue's text files into per-model views and answers questions about them:
 * which row holds a pair of type bytes, how a parameter value reads on screen, what a preset place
 * holds. EffectCatalogue::load reads the type list and the table file first, then the view files,
 * which are checked against both, and then resolves views that share another model's data. The
 * parsers report their first fault through an error string and return nothing. The text functions
 * rely on the parsers' checks and on the value tables that load hands to the views at its end.
 */
#include "effects/EffectCatalogue.h"

#include "core/ShippedData.h"
#include "effects/CatalogueFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace vlx {

namespace {

const QString kTypesFile = QStringLiteral("EffectTypes.txt");
const QString kTablesFile = QStringLiteral("EffectTables.txt");

struct ParseError {
    QString Text;
};

// Reads a decimal number, with blanks around it allowed. Words, an empty or null string and values
// outside int all give nullopt, so callers can pass QString() for a missing field and test the
// result once.
std::optional<int> toInt(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// Keeps empty fields, so callers can tell a blank field from a missing one: "3 | | x" gives "3",
// "" and "x".
QStringList fields(const QString& s)
{
    QStringList f = s.split(u'|');
    for (QString& x : f) x = x.trimmed();
    return f;
}

// "0-6, 11-32, 278" into inclusive ranges; empty on a fault.
std::optional<std::vector<std::pair<int, int>>> parseRanges(const QString& s)
{
    // A blank text is no fault here: it gives a valid result without ranges. Callers that need at
    // least one row test for that themselves, as parseRule does, while a blank "usable" value
    // simply lists no rows.
    std::vector<std::pair<int, int>> out;
    const QString t = s.trimmed();
    if (t.isEmpty()) return out;
    for (const QString& part : t.split(u',')) {
        const QString p = part.trimmed();
        // The search starts at the second character, so a leading minus stays a sign: "-3" is read
        // as one number and then refused below for being negative. "11-32" has its dash at 2 and
        // gives 11 and 32.
        const int dash = p.indexOf(u'-', 1);
        std::optional<int> a, b;
        if (dash > 0) {
            a = toInt(p.left(dash));
            b = toInt(p.mid(dash + 1));
        } else {
            a = b = toInt(p);
        }
        // What passes has 0 <= a <= b. The loops over ranges in parseView lean on this and compare
        // just the upper end with the row count.
        if (!a || !b || *a < 0 || *b < *a) return std::nullopt;
        out.emplace_back(*a, *b);
    }
    return out;
}

// "a/b" type bytes, each 0..127.
std::optional<std::pair<int, int>> parseTypeBytes(const QString& s)
{
    const QStringList p = s.split(u'/');
    if (p.size() != 2) return std::nullopt;
    const auto a = toInt(p[0]);
    const auto b = toInt(p[1]);
    if (!a || !b || *a < 0 || *a > 127 || *b < 0 || *b > 127) return std::nullopt;
    return std::make_pair(*a, *b);
}

QString where(const QString& file, int line) { return QStringLiteral("%1, line %2: ").arg(file).arg(line); }

// A parameter line's fields after the slot: name | min | max | default | table | unit [| source].
bool parseParam(const QStringList& f, const QString& typeSource, EffectParamInfo& p)
{
    // Six fields, or seven when the line names its own source. The table number is only checked
    // for not being negative; if a view lacks that table, its values are shown as plain numbers.
    if (f.size() < 6 || f.size() > 7 || f[0].isEmpty()) return false;
    const auto mn = toInt(f[1]), mx = toInt(f[2]), df = toInt(f[3]), tb = toInt(f[4]);
    if (!mn || !mx || !df || !tb || *tb < 0) return false;
    p.Name = f[0];
    p.Min = *mn;
    p.Max = *mx;
    p.Default = *df;
    p.DisplayTable = *tb;
    p.Unit = f[5];
    p.Source = f.size() == 7 ? f[6] : typeSource;
    // An inverted range is let through only for a descriptor that does not count as used.
    return p.Min <= p.Max || !p.used();
}

bool validSource(const QString& s)
{
    return s == QLatin1String("specified") || s == QLatin1String("partial") || s == QLatin1String("generic");
}

using TypeMap = std::map<QString, YamahaEffectType>;
using TableSets = std::map<QString, std::map<int, EffectDisplayTable>>;
// EffectTables.txt: the numbered table sets and the named value tables.
struct TableFile {
    TableSets Sets;
    EffectValueTables Values;
};

// Reads "[KEY] Name" headers, each followed by "type", "source" and numbered slot lines. The lines
// go straight into the map entry of the last header, and whether an entry got its type bytes can
// be judged only at the next header or the end of the text.
std::optional<TypeMap> parseTypes(const QString& text, const QString& file, QString& error)
{
    TypeMap types;
    // Points into the map, whose nodes stay where they are when others are added, so it remains
    // good as the list grows.
    YamahaEffectType* cur = nullptr;
    bool haveBytes = false;
    // Closes the type being read. It passes when no type is open yet, so the first header can call
    // it as well. The line it reports is that of the next header, or 0 at the end of the text.
    auto finish = [&](int line) {
        if (cur && !haveBytes) {
            error = where(file, line) + QStringLiteral("type %1 has no type bytes").arg(cur->Key);
            return false;
        }
        return true;
    };
    const auto lines = CatalogueLines(text, file, error);
    if (!error.isEmpty()) return std::nullopt;
    for (const auto& [n, l] : lines) {
        if (l.startsWith(u'[')) {
            if (!finish(n)) return std::nullopt;
            // "[HALL1] Hall 1" has its bracket at 6, so the key is the five characters from 1 and
            // the name is what follows. A bracket at 1, or none at all, leaves the key empty,
            // which the next test refuses.
            const int close = l.indexOf(u']');
            const QString key = close > 1 ? l.mid(1, close - 1).trimmed() : QString();
            if (key.isEmpty() || types.count(key)) {
                error = where(file, n) + QStringLiteral("missing or repeated type key");
                return std::nullopt;
            }
            cur = &types[key];
            cur->Key = key;
            cur->Name = l.mid(close + 1).trimmed();
            cur->Source = QStringLiteral("specified");
            haveBytes = false;
            continue;
        }
        const int eq = l.indexOf(u'=');
        if (!cur || eq < 1) {
            error = where(file, n) + QStringLiteral("not a line of a type");
            return std::nullopt;
        }
        const QString k = l.left(eq).trimmed();
        const QString v = l.mid(eq + 1).trimmed();
        if (k == QLatin1String("type")) {
            const auto b = parseTypeBytes(v);
            if (!b) {
                error = where(file, n) + QStringLiteral("bad type bytes");
                return std::nullopt;
            }
            cur->MSB = b->first;
            cur->LSB = b->second;
            haveBytes = true;
        } else if (k == QLatin1String("source")) {
            if (!validSource(v)) {
                error = where(file, n) + QStringLiteral("unknown source");
                return std::nullopt;
            }
            // Parameter lines take this as their default at the moment they are read, so it
            // reaches the lines below it and leaves those above unchanged.
            cur->Source = v;
        } else {
            const auto slot = toInt(k);
            EffectParamInfo p;
            // The order inside this test matters: parseParam fills p, and only then does p.Source
            // hold something for validSource to judge. Slots are numbered 1 to 16 in the file and
            // stored from 0.
            if (!slot || *slot < 1 || *slot > 16 || !parseParam(fields(v), cur->Source, p) || !validSource(p.Source)) {
                error = where(file, n) + QStringLiteral("bad parameter line");
                return std::nullopt;
            }
            cur->Params[size_t(*slot - 1)] = p;
        }
    }
    if (!finish(0)) return std::nullopt;
    if (types.empty()) {
        error = file + QStringLiteral(": no types");
        return std::nullopt;
    }
    return types;
}

// Works as a small state machine over three pointers: values is set inside a [values] section, set
// inside a [set] section, and table once a table line of that set has been read. Each header or
// table line resets those that no longer apply, so a row cannot land in an earlier table.
std::optional<TableFile> parseTables(const QString& text, const QString& file, QString& error)
{
    TableFile out;
    TableSets& sets = out.Sets;
    std::map<int, EffectDisplayTable>* set = nullptr;
    EffectDisplayTable* table = nullptr;
    // A named value table being read: its entries count up from 0.
    std::vector<QString>* values = nullptr;
    const auto lines = CatalogueLines(text, file, error);
    if (!error.isEmpty()) return std::nullopt;
    for (const auto& [n, l] : lines) {
        if (l.startsWith(QLatin1String("[values ")) && l.endsWith(u']')) {
            // The prefix has eight characters and the closing bracket one: "[values time]" is 13
            // long, so four characters are taken from position 8. A blank inside the name is
            // refused, as a rule names its table by a single word.
            const QString name = l.mid(8, l.size() - 9).trimmed();
            if (name.isEmpty() || name.contains(u' ') || out.Values.count(name)) {
                error = where(file, n) + QStringLiteral("missing or repeated value table name");
                return std::nullopt;
            }
            values = &out.Values[name];
            set = nullptr;
            table = nullptr;
            continue;
        }
        // Tried ahead of the set and table lines while a value table is open. An entry is consumed
        // here; a line beginning with a bracket ends the table and falls through to the section
        // tests.
        if (values) {
            const int eq = l.indexOf(u'=');
            const auto idx = eq > 0 ? toInt(l.left(eq)) : std::nullopt;
            const QString entry = eq > 0 ? l.mid(eq + 1).trimmed() : QString();
            if (l.startsWith(u'[')) {
                values = nullptr;   // the next section: handled below
            } else if (!idx || *idx != int(values->size()) || entry.isEmpty()) {
                // The index must equal the number of entries read so far. That rules out gaps,
                // repeats and reordering, and makes the position in the vector the value itself.
                error = where(file, n) + QStringLiteral("a value table's entries are \"index = text\", counting up from 0");
                return std::nullopt;
            } else if (values->size() >= 16384) {
                // Entries 0 to 16383 cover what SplitTwoByteValue can express in its two bytes;
                // the next one is refused.
                error = where(file, n) + QStringLiteral("a value table holds at most 16384 entries");
                return std::nullopt;
            } else {
                values->push_back(entry);
                continue;
            }
        }
        if (l.startsWith(QLatin1String("[set ")) && l.endsWith(u']')) {
            const QString name = l.mid(5, l.size() - 6).trimmed();
            if (name.isEmpty() || sets.count(name)) {
                error = where(file, n) + QStringLiteral("missing or repeated set name");
                return std::nullopt;
            }
            set = &sets[name];
            table = nullptr;
            continue;
        }
        if (l.startsWith(u'[')) {
            error = where(file, n) + QStringLiteral("unknown section (a section is [set NAME] or [values NAME])");
            return std::nullopt;
        }
        if (l.startsWith(QLatin1String("table ")) && !l.contains(u'|')) {
            // "table 9 = xg 2": a copy of a table of a set read before.
            const int eq = l.indexOf(u'=');
            // In "table 9 = xg 2" the equals sign is at 8, so the number is read from the two
            // characters after the six of the prefix, and src holds "xg" and "2".
            const auto num = eq > 6 ? toInt(l.mid(6, eq - 6)) : std::nullopt;
            const QStringList src = eq > 6 ? l.mid(eq + 1).split(u' ', Qt::SkipEmptyParts) : QStringList();
            const auto from = toInt(src.size() == 2 ? src[1] : QString());
            const auto srcSet = src.size() == 2 ? sets.find(src[0]) : sets.end();
            // A table number may occur once in a set. The source must be another set, read
            // earlier, that already holds the table. The comparison of srcSet with the end has to
            // come before the tests that dereference it.
            if (!set || !num || *num < 1 || set->count(*num) || !from || srcSet == sets.end() ||
                &srcSet->second == set || !srcSet->second.count(*from)) {
                error = where(file, n) + QStringLiteral("bad table copy");
                return std::nullopt;
            }
            (*set)[*num] = srcSet->second.at(*from);
            // The copy is complete, so no table is left open: rows after it are faults until the
            // next table line.
            table = nullptr;
            continue;
        }
        if (l.startsWith(QLatin1String("table "))) {
            const QStringList f = fields(l.mid(6));
            const auto num = f.size() == 3 ? toInt(f[0]) : std::nullopt;
            const auto len = toInt(f.size() == 3 ? f[1] : QString());
            // A table line is "number | length | source". The length is fixed here and rows may
            // not go past it. Numbers start at 1, which leaves 0 free to mean no table in
            // ParamValueText.
            if (!set || !num || !len || *num < 1 || *len < 1 || *len > 16384 || set->count(*num) || !validSource(f[2])) {
                error = where(file, n) + QStringLiteral("bad table line");
                return std::nullopt;
            }
            table = &(*set)[*num];
            // Each index starts as not known and a row marks its own. Known is kept apart from the
            // text because a row may give an empty text, which is then shown as empty, while an
            // index without a row shows the plain number.
            table->Texts.assign(size_t(*len), QString());
            table->Known.assign(size_t(*len), false);
            table->Source = f[2];
            continue;
        }
        const int eq = l.indexOf(u'=');
        const auto idx = eq > 0 ? toInt(l.left(eq)) : std::nullopt;
        // Rows may come in any order and may skip indexes, unlike the entries of a value table. A
        // later row for the same index replaces the earlier text.
        if (!table || !idx || *idx < 0 || *idx >= int(table->Texts.size())) {
            error = where(file, n) + QStringLiteral("bad table row");
            return std::nullopt;
        }
        table->Texts[size_t(*idx)] = l.mid(eq + 1).trimmed();
        table->Known[size_t(*idx)] = true;
    }
    // This has to wait for the end, since a header followed directly by another header leaves an
    // empty table without any bad line.
    for (const auto& [name, entries] : out.Values)
        if (entries.empty()) {
            error = file + QStringLiteral(": value table %1 has no entries").arg(name);
            return std::nullopt;
        }
    if (sets.empty()) {
        error = file + QStringLiteral(": no table sets");
        return std::nullopt;
    }
    return out;
}

// Reads one rule as a kind followed by its arguments; a missing number or an unknown kind gives
// nullopt. Slot and Rows are left for the caller to fill in, as the same text form serves view
// rules, control rules and ParseEffectValueRule.
std::optional<EffectValueRule> parseRuleText(const QString& text)
{
    EffectValueRule r;
    QString ruleText = text.trimmed();
    // "zero TEXT [rule]": 0 shows TEXT, every other value the rule (the
    // display table's text and unit when none follows).
    QString zeroText;
    if (ruleText.startsWith(QLatin1String("zero "))) {
        const QStringList z = ruleText.mid(5).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (z.isEmpty()) return std::nullopt;
        // TEXT is one word. "zero Off scale 2 ms" gives the zero text "Off" and leaves "scale 2
        // ms" to be read as the rule.
        zeroText = z[0];
        ruleText = z.size() > 1 ? QStringList(z.mid(1)).join(u' ') : QStringLiteral("table");
    }
    r.ZeroText = zeroText;
    const int sp = ruleText.indexOf(u' ');
    const QString kind = sp < 0 ? ruleText : ruleText.left(sp);
    const QString rest = sp < 0 ? QString() : ruleText.mid(sp + 1).trimmed();
    const QStringList a = rest.isEmpty() ? QStringList() : rest.split(u' ', Qt::SkipEmptyParts);
    auto num = [&](int i) { return i < a.size() ? toInt(a[i]) : std::nullopt; };
    // A missing unit becomes "*", so leaving it out means the same as asking for the parameter's
    // own unit.
    auto unitAt = [&](int i) { return i < a.size() ? a[i] : QStringLiteral("*"); };
    using K = EffectValueRule::Kind;
    if (kind == QLatin1String("table-unit-above") || kind == QLatin1String("table-unit-below")) {
        if (!num(0)) return std::nullopt;
        r.K = kind.endsWith(QLatin1String("above")) ? K::TableUnitAbove : K::TableUnitBelow;
        r.A = *num(0);
        r.Unit = unitAt(1);
    } else if (kind == QLatin1String("offset") || kind == QLatin1String("minus") || kind == QLatin1String("centre")) {
        if (!num(0)) return std::nullopt;
        r.K = kind == QLatin1String("offset") ? K::Offset : kind == QLatin1String("minus") ? K::Minus : K::Centre;
        r.A = *num(0);
        r.Unit = unitAt(1);
    } else if (kind == QLatin1String("signed-scale")) {
        if (!num(0) || !num(1)) return std::nullopt;
        r.K = K::SignedScale;
        r.A = *num(0);
        r.B = *num(1);
        r.Unit = unitAt(2);
    } else if (kind == QLatin1String("scale")) {
        if (!num(0)) return std::nullopt;
        r.K = K::Scale;
        r.A = *num(0);
        r.Unit = unitAt(1);
    } else if (kind == QLatin1String("point-tenth")) {
        r.K = K::PointTenth;
    } else if (kind == QLatin1String("tenths-time")) {
        r.K = K::TenthsTime;
    } else if (kind == QLatin1String("decimal")) {
        // The first number is the divisor in EffectRuleText, so it has to be at least 1. The plus
        // word is required even where no sign is wanted, because the unit is found by its position
        // after it.
        if (!num(0) || !num(1) || *num(0) < 1 || a.size() < 3) return std::nullopt;
        if (a[2] != QLatin1String("plus") && a[2] != QLatin1String("noplus")) return std::nullopt;
        r.K = K::Decimal;
        r.A = *num(0);
        r.B = *num(1);
        r.Plus = a[2] == QLatin1String("plus");
        r.Unit = unitAt(3);
    } else if (kind == QLatin1String("texts")) {
        // The texts are cut from rest and not from a, because they are parted by commas and may
        // hold blanks: "exact Off,Slow Fade" gives "Off" and "Slow Fade".
        const int sp2 = rest.indexOf(u' ');
        if (sp2 < 0) return std::nullopt;
        const QString mode = rest.left(sp2);
        if (mode != QLatin1String("exact") && mode != QLatin1String("rest")) return std::nullopt;
        r.K = mode == QLatin1String("exact") ? K::TextsExact : K::TextsRest;
        for (const QString& t : rest.mid(sp2 + 1).split(u',')) r.Texts << t.trimmed();
        if (r.Texts.isEmpty()) return std::nullopt;
    } else if (kind == QLatin1String("balance")) {
        // Exactly two labels, because EffectRuleText reads both without a check of its own.
        if (a.size() != 2) return std::nullopt;
        r.K = K::Balance;
        r.Texts = a;
    } else if (kind == QLatin1String("pan")) {
        r.K = K::Pan;
    } else if (kind == QLatin1String("table-offset")) {
        // "*" for the table: the descriptor's own display table.
        const bool ownTable = a.size() > 1 && a[1] == QLatin1String("*");
        if (!num(0) || (!ownTable && (!num(1) || *num(1) < 0))) return std::nullopt;
        r.K = K::TableOffset;
        r.A = *num(0);
        // -1 stands for the descriptor's own table. A table number written in the rule cannot be
        // negative, so the two do not clash.
        r.B = ownTable ? -1 : *num(1);
        r.Unit = unitAt(2);
    } else if (kind == QLatin1String("plain") || kind == QLatin1String("table")) {
        r.K = kind == QLatin1String("plain") ? K::Plain : K::Table;
        r.Unit = unitAt(0);
    } else if (kind == QLatin1String("values")) {
        // "values NAME [unit]": a named value table of EffectTables.txt.
        if (a.isEmpty() || a.size() > 2) return std::nullopt;
        // Only the name is kept, and it is looked up anew for each value shown; a name that is not
        // found gives the plain number.
        r.K = K::Values;
        r.Name = a[0];
        r.Unit = unitAt(1);
    } else {
        return std::nullopt;
    }
    return r;
}

// A rule line is "slot | rows | rule". With "3 | 0-6, 11 | offset 64", slot 3 of rows 0 to 6 and
// 11 shows the value 70 as +6 with the parameter's unit. Whether the rows exist is checked by
// parseView once the table is complete.
std::optional<EffectValueRule> parseRule(const QStringList& f)
{
    if (f.size() != 3) return std::nullopt;
    const auto slot = toInt(f[0]);
    const auto rows = parseRanges(f[1]);
    if (!slot || *slot < 1 || *slot > 16 || !rows || rows->empty()) return std::nullopt;
    auto r = parseRuleText(f[2]);
    if (!r) return std::nullopt;
    r->Slot = *slot;
    r->Rows = *rows;
    return r;
}

// One descriptor field changed by an [adjust] line: "max = 63".
bool applyAdjust(EffectParamInfo& p, const QString& change)
{
    // The name may not be blank but the unit may, which takes the unit away. The other fields need
    // a number; a negative table number or an unknown field falls through to false.
    const int eq = change.indexOf(u'=');
    if (eq < 1) return false;
    const QString field = change.left(eq).trimmed();
    const QString value = change.mid(eq + 1).trimmed();
    if (field == QLatin1String("name")) {
        if (value.isEmpty()) return false;
        p.Name = value;
        return true;
    }
    if (field == QLatin1String("unit")) {
        p.Unit = value;
        return true;
    }
    const auto v = toInt(value);
    if (!v) return false;
    if (field == QLatin1String("min")) p.Min = *v;
    else if (field == QLatin1String("max")) p.Max = *v;
    else if (field == QLatin1String("default")) p.Default = *v;
    else if (field == QLatin1String("table") && *v >= 0) p.DisplayTable = *v;
    else return false;
    return true;
}

// A [presets] line: "rows | count" (the number of preset places of those
// rows) or "row | place | name [| values]".
struct PresetLine {
    // Kept so that a fault found after the last line has been read can still name the line it came
    // from.
    int Line = 0;
    std::vector<std::pair<int, int>> Rows;   // a count line: the rows
    int Count = -1;                          // a count line: the count; -1 a preset line
    int Row = -1, Place = -1;
    QString Name;
    // As written in the file, before they are spread over the sixteen slots; parseView does that
    // once the row's descriptors are final.
    std::vector<int> Values;
    bool Known = true;   // false: "?", the values are not known
};

constexpr int kMaxPresetPlaces = 128;
constexpr int kMaxPresetValue = 16383;

// The number of fields decides the form: two make a count line, three an empty place and four a
// named preset. Only what the line itself shows is judged here. Whether the row and place exist,
// and whether the number of values fits, needs the whole table.
std::optional<PresetLine> parsePresetLine(const QString& l, int n, QString& why)
{
    PresetLine p;
    p.Line = n;
    const QStringList f = fields(l);
    if (f.size() == 2) {
        const auto rows = parseRanges(f[0]);
        const auto count = toInt(f[1]);
        if (!rows || rows->empty() || !count || *count < 0 || *count > kMaxPresetPlaces) {
            why = QStringLiteral("a preset count line is \"rows | places\" (0 to %1 places)").arg(kMaxPresetPlaces);
            return std::nullopt;
        }
        p.Rows = *rows;
        p.Count = *count;
        return p;
    }
    if (f.size() < 3 || f.size() > 4) {
        why = QStringLiteral("a preset line is \"row | place | name | values\" or \"rows | places\"");
        return std::nullopt;
    }
    const auto row = toInt(f[0]);
    const auto place = toInt(f[1]);
    if (!row || *row < 0 || !place || *place < 0 || *place >= kMaxPresetPlaces) {
        why = QStringLiteral("bad preset row or place");
        return std::nullopt;
    }
    p.Row = *row;
    p.Place = *place;
    p.Name = f[2];
    if (p.Name.isEmpty()) {
        why = QStringLiteral("a preset without a name (\"-\" marks an empty place)");
        return std::nullopt;
    }
    const bool empty = p.Name == QLatin1String("-");
    // An empty place must have three fields and a named one four, so both mismatches meet in one
    // test. "2 | 0 | Hall |" has four, the last one blank, and passes here with an empty list of
    // values.
    if (empty != (f.size() == 3)) {
        why = empty ? QStringLiteral("an empty preset place (\"-\") holds no values")
                    : QStringLiteral("preset %1 has no values").arg(p.Name);
        return std::nullopt;
    }
    QStringList words = empty ? QStringList() : f[3].split(u' ', Qt::SkipEmptyParts);
    // "? values": stand-ins for values the keyboard's table does not give;
    // they judge the parameter events, the sliders never take them.
    if (!words.isEmpty() && words.front() == QLatin1String("?")) {
        // "3 | 1 | Room | ? 40 64" keeps the values 40 and 64 and clears Known.
        p.Known = false;
        words.pop_front();
    }
    if (!empty)
        for (const QString& w : words) {
            const auto v = toInt(w);
            if (!v || *v < 0 || *v > kMaxPresetValue) {
                why = QStringLiteral("preset value \"%1\" is not a number from 0 to %2").arg(w).arg(kMaxPresetValue);
                return std::nullopt;
            }
            p.Values.push_back(*v);
        }
    return p;
}

// Works in two passes. The loop over the lines checks each line for itself and collects what it
// says. After the loop the collected parts are applied in a fixed order: usable rows, descriptors,
// adjustments, rule checks, presets, captions and menu. The bracketed sections may therefore come
// in any order in the file, while the head is whatever stands before the first of them.
std::optional<EffectCatalogueView> parseView(const QString& text, const QString& file, const TypeMap& types,
                                             const TableFile& tableFile, QString& error)
{
    const TableSets& sets = tableFile.Sets;
    EffectCatalogueView v;
    v.FileName = file;
    enum class Section { Head, Rows, Params, Adjust, Rules, ControlRules, Menu, Captions, Presets } section = Section::Head;
    // "types = own": the rows give their type bytes and the [params] lines
    // their descriptors, as in blocks whose type bytes name other types than
    // the master list's. "same-as = MODEL": the view of that model's block.
    bool ownTypes = false;
    struct ParamLine {
        int Line;
        int Row;
        int Slot;
        EffectParamInfo Info;
    };
    std::vector<ParamLine> paramLines;
    int presetPlaces = 0;
    std::vector<PresetLine> presetLines;
    std::map<int, QString> captions;
    // Runs parallel to v.Menu, as menuRanges does: entry c belongs to category c.
    std::vector<int> menuLines;
    // Each category's items as ranges ({-1, -1}: a separator), expanded once
    // the row count is known, so that a range far past the table is refused
    // before it is spelled out row by row.
    std::vector<std::vector<std::pair<int, int>>> menuRanges;
    // Stays -1 when the head gives no count. No table can have that many rows, so a missing "rows"
    // key is refused by the comparison after the loop.
    int declaredRows = -1;
    std::vector<std::pair<int, int>> usable;
    // An empty value can be meant, as with no usable rows, so flags and not the values tell
    // whether a required key was there.
    bool haveLookup = false, haveUsable = false, haveTables = false;
    auto fail = [&](int n, const QString& what) {
        error = where(file, n) + what;
        return std::nullopt;
    };
    struct Adjust {
        int Line;
        std::vector<std::pair<int, int>> Rows;
        int Slot;
        QString Change;
    };
    std::vector<Adjust> adjusts;
    const auto lines = CatalogueLines(text, file, error);
    if (!error.isEmpty()) return std::nullopt;
    for (const auto& [n, l] : lines) {
        if (l == QLatin1String("[rows]")) { section = Section::Rows; continue; }
        if (l == QLatin1String("[params]")) { section = Section::Params; continue; }
        if (l == QLatin1String("[adjust]")) { section = Section::Adjust; continue; }
        if (l == QLatin1String("[rules]")) { section = Section::Rules; continue; }
        if (l == QLatin1String("[control-rules]")) { section = Section::ControlRules; continue; }
        if (l == QLatin1String("[menu]")) { section = Section::Menu; continue; }
        if (l == QLatin1String("[captions]")) { section = Section::Captions; continue; }
        if (l == QLatin1String("[presets]")) { section = Section::Presets; continue; }
        // The headers are compared whole, so a misspelt one, or one with text after it, ends here
        // and is not taken for a line of the section before it.
        if (l.startsWith(u'[')) return fail(n, QStringLiteral("unknown section"));
        switch (section) {
        case Section::Head: {
            const int eq = l.indexOf(u'=');
            if (eq < 1) return fail(n, QStringLiteral("expected key = value"));
            const QString k = l.left(eq).trimmed();
            const QString val = l.mid(eq + 1).trimmed();
            if (k == QLatin1String("model")) v.Model = val;
            else if (k == QLatin1String("title")) v.Title = val;
            else if (k == QLatin1String("block")) v.Block = val;
            else if (k == QLatin1String("same-as")) {
                if (val.isEmpty()) return fail(n, QStringLiteral("same-as names a model"));
                v.SameAs = val;
            } else if (k == QLatin1String("types")) {
                if (val != QLatin1String("own") && val != QLatin1String("master"))
                    return fail(n, QStringLiteral("types is own or master"));
                ownTypes = val == QLatin1String("own");
            }
            else if (k == QLatin1String("lookup")) {
                if (val == QLatin1String("any")) v.Lookup = EffectLookup::AnyRow;
                else if (val == QLatin1String("usable")) v.Lookup = EffectLookup::UsableRows;
                else return fail(n, QStringLiteral("lookup is any or usable"));
                haveLookup = true;
            } else if (k == QLatin1String("tables")) {
                for (const QString& s : val.split(u',')) {
                    // "+name": the set's tables replace those of the same number
                    // from the sets before it (a model's own variant of a table).
                    QString name = s.trimmed();
                    // Say set a holds tables 1 and 2 and set b holds 2: "a, b" fails because 2 is
                    // given twice, while "a, +b" takes 2 from b. Had b also held 3, "+b" would
                    // fail, since 3 replaces nothing. The sets count in the order written.
                    const bool replaces = name.startsWith(u'+');
                    if (replaces) name = name.mid(1).trimmed();
                    const auto it = sets.find(name);
                    if (it == sets.end()) return fail(n, QStringLiteral("unknown table set %1").arg(name));
                    for (const auto& [num, t] : it->second) {
                        if (replaces != (v.Tables.count(num) != 0))
                            return fail(n, replaces ? QStringLiteral("table %1 replaces nothing").arg(num)
                                                    : QStringLiteral("table %1 given twice").arg(num));
                        v.Tables[num] = t;
                    }
                }
                haveTables = true;
            } else if (k == QLatin1String("rows")) {
                const auto c = toInt(val);
                if (!c || *c < 1) return fail(n, QStringLiteral("bad row count"));
                declaredRows = *c;
                // The count has not been compared with the rows yet, so the reserve is capped; a
                // larger table just grows as its rows come in.
                v.Rows.reserve(size_t(std::min(*c, 1024)));
            } else if (k == QLatin1String("thru-unit")) {
                if (val != QLatin1String("yes") && val != QLatin1String("no"))
                    return fail(n, QStringLiteral("thru-unit is yes or no"));
                v.ThruTakesUnit = val == QLatin1String("yes");
            } else if (k == QLatin1String("presets")) {
                // The preset places of every row ("-" places included); a
                // [presets] count line gives other rows other numbers.
                const auto c = toInt(val);
                if (!c || *c < 0 || *c > kMaxPresetPlaces)
                    return fail(n, QStringLiteral("presets is a number from 0 to %1").arg(kMaxPresetPlaces));
                presetPlaces = *c;
            } else if (k == QLatin1String("usable")) {
                const auto r = parseRanges(val);
                if (!r) return fail(n, QStringLiteral("bad usable rows"));
                usable = *r;
                haveUsable = true;
            } else {
                return fail(n, QStringLiteral("unknown key %1").arg(k));
            }
            break;
        }
        case Section::Rows: {
            const int eq = l.indexOf(u'=');
            const auto idx = eq > 0 ? toInt(l.left(eq)) : std::nullopt;
            // The index has to equal the number of rows so far, so a row's number in the file is
            // its position in v.Rows, and rules, menus and captions can name it directly.
            if (!idx || *idx != int(v.Rows.size())) return fail(n, QStringLiteral("rows must count up from 0"));
            const QStringList f = fields(l.mid(eq + 1));
            if (ownTypes) {
                // "MSB/LSB | name [| source]"
                const auto b = f.size() >= 2 && f.size() <= 3 ? parseTypeBytes(f[0]) : std::nullopt;
                if (!b || f[1].isEmpty() || (f.size() == 3 && !validSource(f[2])))
                    return fail(n, QStringLiteral("a row is \"MSB/LSB | name [| source]\""));
                YamahaEffectType row;
                row.Key = f[0];
                row.Name = f[1];
                row.MSB = b->first;
                row.LSB = b->second;
                row.Source = f.size() == 3 ? f[2] : QStringLiteral("specified");
                v.Rows.push_back(std::move(row));
                break;
            }
            if (f.isEmpty() || f.size() > 2) return fail(n, QStringLiteral("bad row"));
            const auto it = types.find(f[0]);
            if (it == types.end()) return fail(n, QStringLiteral("unknown type %1").arg(f[0]));
            // A copy, so that adjustments, presets and the Usable mark of this row reach neither
            // the type list nor another row of the same type.
            YamahaEffectType row = it->second;
            if (f.size() == 2 && !f[1].isEmpty()) row.Name = f[1];
            v.Rows.push_back(std::move(row));
            break;
        }
        case Section::Params: {
            // "row | slot | name | min | max | default | table | unit [| source]"
            const QStringList f = fields(l);
            const auto row = f.size() >= 8 ? toInt(f[0]) : std::nullopt;
            const auto slot = f.size() >= 8 ? toInt(f[1]) : std::nullopt;
            // Built before the checks, because parseParam fills pl.Info as part of the test. The
            // -1 and 0 stand for fields that are missing or no number, and the test refuses such a
            // line.
            ParamLine pl{n, row.value_or(-1), slot.value_or(0), {}};
            if (!ownTypes || !row || *row < 0 || !slot || *slot < 1 || *slot > 16 ||
                !parseParam(f.mid(2), QStringLiteral("specified"), pl.Info) || !validSource(pl.Info.Source) || !pl.Info.used())
                return fail(n, QStringLiteral("bad parameter line (own types only: row | slot | name | min | max | default | table | unit)"));
            paramLines.push_back(std::move(pl));
            break;
        }
        case Section::Adjust: {
            const QStringList f = fields(l);
            const auto rows = f.size() == 3 ? parseRanges(f[0]) : std::nullopt;
            const auto slot = toInt(f.size() == 3 ? f[1] : QString());
            if (!rows || !slot || *slot < 1 || *slot > 16) return fail(n, QStringLiteral("bad adjust line"));
            adjusts.push_back({n, *rows, *slot, f[2]});
            break;
        }
        case Section::Rules: {
            const auto r = parseRule(fields(l));
            if (!r) return fail(n, QStringLiteral("bad rule"));
            v.Rules.push_back(*r);
            break;
        }
        case Section::ControlRules: {
            // "21 | offset 64 -": the block editor's own row 21 (a depth).
            const QStringList f = fields(l);
            const auto control = f.size() == 2 ? toInt(f[0]) : std::nullopt;
            // Control numbers start above the sixteen slots. The number goes into Slot and Rows
            // stays empty, as fixedRule looks at Slot alone.
            auto r = control && *control >= 17 && *control <= 48 ? parseRuleText(f[1]) : std::nullopt;
            if (!r) return fail(n, QStringLiteral("bad control rule"));
            r->Slot = *control;
            v.ControlRules.push_back(*r);
            break;
        }
        case Section::Menu: {
            // "Legacy > Reverb = 5-7, 10, -, 22": a category path, its rows
            // and separators in menu order; "* = 318, 319" the top-level items.
            const int eq = l.indexOf(u'=');
            if (eq < 1) return fail(n, QStringLiteral("bad menu line"));
            EffectMenuCategory c;
            const QString path = l.left(eq).trimmed();
            if (path != QLatin1String("*"))
                for (const QString& p : path.split(QLatin1Char('>'))) c.Path << p.trimmed();
            // Finds an empty step, as in "A > > B". The path of "*" is an empty list, which holds
            // no such step and passes.
            if (c.Path.contains(QString())) return fail(n, QStringLiteral("bad menu path"));
            std::vector<std::pair<int, int>> ranges;
            for (const QString& tok : l.mid(eq + 1).split(u',')) {
                const QString t = tok.trimmed();
                if (t == QLatin1String("-")) {
                    ranges.emplace_back(-1, -1);
                    continue;
                }
                const auto r = parseRanges(t);
                // A token is one number or one range. An empty token, as between two commas, gives
                // no range at all and is refused here too.
                if (!r || r->size() != 1) return fail(n, QStringLiteral("bad menu item %1").arg(t));
                ranges.push_back(r->front());
            }
            v.Menu.push_back(std::move(c));
            menuRanges.push_back(std::move(ranges));
            menuLines.push_back(n);
            break;
        }
        case Section::Presets: {
            QString why;
            auto p = parsePresetLine(l, n, why);
            if (!p) return fail(n, why);
            presetLines.push_back(std::move(*p));
            break;
        }
        case Section::Captions: {
            const int eq = l.indexOf(u'=');
            const auto idx = eq > 0 ? toInt(l.left(eq)) : std::nullopt;
            QString text = eq > 0 ? l.mid(eq + 1).trimmed() : QString();
            // A caption in double quotes keeps its blanks ("Celeste 3 ").
            if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
            // The quotes are gone by now, so a caption of nothing but two quotes counts as blank
            // and is refused.
            if (!idx || *idx < 0 || text.isEmpty()) return fail(n, QStringLiteral("bad caption"));
            captions[*idx] = text;
            break;
        }
        }
    }
    if (!v.SameAs.isEmpty()) {
        // Only the head: the rows, tables and presets are those of the named view.
        if (v.Model.isEmpty() || v.Title.isEmpty() || v.Block.isEmpty() || declaredRows >= 0 || haveTables || haveUsable ||
            !paramLines.empty() || !presetLines.empty() || !adjusts.empty() || !v.Rules.empty() || !v.ControlRules.empty() ||
            !v.Menu.empty())
            return fail(0, QStringLiteral("a same-as view gives model, title, block and at most lookup"));
        // load copies the named view over this one; the flag tells it whether to keep the lookup
        // given here.
        v.SameAsLookup = haveLookup;
        return v;
    }
    if (v.Model.isEmpty() || v.Title.isEmpty() || v.Block.isEmpty() || !haveLookup || !haveTables || !haveUsable)
        return fail(0, QStringLiteral("model, title, block, lookup, tables and usable are required"));
    if (declaredRows != int(v.Rows.size()))
        return fail(0, QStringLiteral("%1 rows listed, %2 declared").arg(v.Rows.size()).arg(declaredRows));
    for (const auto& [a, b] : usable) {
        if (b >= v.rowCount()) return fail(0, QStringLiteral("usable row %1 past the table").arg(b));
        for (int i = a; i <= b; ++i) v.Rows[size_t(i)].Usable = true;
    }
    for (const ParamLine& pl : paramLines) {
        if (pl.Row >= v.rowCount()) return fail(pl.Line, QStringLiteral("row %1 past the table").arg(pl.Row));
        EffectParamInfo& p = v.Rows[size_t(pl.Row)].Params[size_t(pl.Slot - 1)];
        // A slot that already counts as used was filled by an earlier line, since rows of their
        // own types start with blank descriptors and the adjustments come later.
        if (p.used()) return fail(pl.Line, QStringLiteral("slot %1 of row %2 given twice").arg(pl.Slot).arg(pl.Row));
        p = pl.Info;
    }
    // Applied in file order, so of two adjustments that change the same field of a slot the later
    // one stands.
    for (const Adjust& ad : adjusts) {
        for (const auto& [a, b] : ad.Rows) {
            if (b >= v.rowCount()) return fail(ad.Line, QStringLiteral("row past the table"));
            for (int i = a; i <= b; ++i)
                if (!applyAdjust(v.Rows[size_t(i)].Params[size_t(ad.Slot - 1)], ad.Change))
                    return fail(ad.Line, QStringLiteral("bad change"));
        }
    }
    for (const EffectValueRule& r : v.Rules) {
        for (const auto& [a, b] : r.Rows)
            if (b >= v.rowCount()) return fail(0, QStringLiteral("a rule names row %1 past the table").arg(b));
        if (r.K == EffectValueRule::Kind::Values && !tableFile.Values.count(r.Name))
            return fail(0, QStringLiteral("a rule names the value table %1, which EffectTables.txt lacks").arg(r.Name));
    }
    // Presets, after the adjustments: a preset's values fill the parameters
    // the row uses, in parameter order (or all sixteen when it gives sixteen).
    for (YamahaEffectType& t : v.Rows) t.Presets.assign(size_t(presetPlaces), EffectPreset{});
    // Count lines go first, in a pass of their own, because assign clears the places of a row:
    // taken in file order, a count line below a preset would wipe it. With "presets = 8" in the
    // head and the line "3-5 | 12", rows 3 to 5 get 12 places and the others 8.
    for (const PresetLine& p : presetLines) {
        if (p.Count < 0) continue;
        for (const auto& [a, b] : p.Rows) {
            if (b >= v.rowCount()) return fail(p.Line, QStringLiteral("preset row %1 past the table").arg(b));
            for (int i = a; i <= b; ++i) v.Rows[size_t(i)].Presets.assign(size_t(p.Count), EffectPreset{});
        }
    }
    // Remembers each row and place, so that a repeat is caught even where the first line gave an
    // empty place.
    std::set<std::pair<int, int>> presetsGiven;
    for (const PresetLine& p : presetLines) {
        if (p.Count >= 0) continue;
        if (p.Row >= v.rowCount()) return fail(p.Line, QStringLiteral("preset row %1 past the table").arg(p.Row));
        YamahaEffectType& t = v.Rows[size_t(p.Row)];
        if (p.Place >= int(t.Presets.size()))
            return fail(p.Line, QStringLiteral("row %1 has %2 preset places").arg(p.Row).arg(t.Presets.size()));
        if (!presetsGiven.insert({p.Row, p.Place}).second)
            return fail(p.Line, QStringLiteral("preset place %1 of row %2 given twice").arg(p.Place).arg(p.Row));
        EffectPreset& preset = t.Presets[size_t(p.Place)];
        preset.Name = p.Name;
        preset.Known = p.Known;
        if (preset.empty()) continue;
        // The slot indexes the row uses, in order. For a row using slots 1, 2 and 10 this is 0, 1,
        // 9, so the values "40 64 20" land in Values 0, 1 and 9 and the other slots keep what
        // EffectPreset starts with.
        std::vector<int> used;
        for (int k = 0; k < 16; ++k)
            if (t.Params[size_t(k)].used()) used.push_back(k);
        if (p.Values.size() == 16) {
            for (int k = 0; k < 16; ++k) preset.Values[size_t(k)] = p.Values[size_t(k)];
        } else if (p.Values.size() == used.size()) {
            for (size_t k = 0; k < used.size(); ++k) preset.Values[size_t(used[k])] = p.Values[k];
        } else {
            return fail(p.Line, QStringLiteral("preset %1 gives %2 values; row %3 uses %4 parameters (or give all 16)")
                                    .arg(p.Name)
                                    .arg(p.Values.size())
                                    .arg(p.Row)
                                    .arg(used.size()));
        }
    }
    // The named places come first, without gaps, so that a stored place
    // number means the same preset on every keyboard of the table; the
    // values of the parameters a row uses lie in their ranges. Slot 10 may
    // hold 0 below its range (the keyboards' presets leave the dry/wet
    // balance there); slots the row does not use may hold what the
    // keyboard's table holds there.
    for (int i = 0; i < v.rowCount(); ++i) {
        const YamahaEffectType& t = v.Rows[size_t(i)];
        // Set at the first empty place and not cleared within the row: the places Hall, empty,
        // Room are refused at place 2.
        bool gap = false;
        for (size_t k = 0; k < t.Presets.size(); ++k) {
            const EffectPreset& pr = t.Presets[k];
            if (pr.empty()) {
                gap = true;
                continue;
            }
            if (gap) return fail(0, QStringLiteral("row %1: preset place %2 follows an empty place").arg(i).arg(k));
            // The ranges hold in the tables whose rows carry their own
            // descriptors; a master-list row's presets follow its adjustments.
            for (int s = 0; s < 16 && ownTypes; ++s) {
                const EffectParamInfo& p = t.Params[size_t(s)];
                const int val = pr.Values[size_t(s)];
                // s counts from 0, so 9 is the slot 10 that may hold 0.
                if (!p.used() || (s == 9 && val == 0)) continue;
                if (val < p.Min || val > p.Max)
                    return fail(0, QStringLiteral("row %1 preset %2: value %3 of parameter %4 lies outside %5 to %6")
                                       .arg(i)
                                       .arg(pr.Name)
                                       .arg(val)
                                       .arg(s + 1)
                                       .arg(p.Min)
                                       .arg(p.Max));
            }
        }
    }
    for (const auto& [row, text] : captions)
        if (row >= v.rowCount()) return fail(0, QStringLiteral("a caption names row %1 past the table").arg(row));
    for (size_t c = 0; c < v.Menu.size(); ++c) {
        for (const auto& [a, b] : menuRanges[c]) {
            // The upper end is tested before any item of the range is added. A separator has -1 at
            // both ends, passes, and is told apart by its negative start.
            if (b >= v.rowCount()) return fail(menuLines[c], QStringLiteral("menu row %1 past the table").arg(b));
            if (a < 0) {
                v.Menu[c].Items.push_back({});
                continue;
            }
            for (int i = a; i <= b; ++i) v.Menu[c].Items.push_back({i, QString()});
        }
        for (EffectMenuItem& item : v.Menu[c].Items) {
            if (item.separator()) continue;
            if (item.Row >= v.rowCount()) return fail(menuLines[c], QStringLiteral("menu row %1 past the table").arg(item.Row));
            const auto it = captions.find(item.Row);
            // The caption replaces the name in the menu only; the row keeps its own Name.
            item.Caption = it != captions.end() ? it->second : v.Rows[size_t(item.Row)].Name;
            // A row the menu offers must be found again when a song that
            // holds it is loaded, else the block would be switched off.
            v.Rows[size_t(item.Row)].Usable = true;
        }
    }
    return v;
}

// Half away from zero: num / den with `decimals` places.
QString fixed(long long num, long long den, int decimals, QChar point)
{
    // Works in whole numbers, so halves round alike on both sides of zero. For 5 / 3 with one
    // place, an is 50 and ad is 3; q is 16 with 2 left over, and twice 2 reaches 3, so q becomes
    // 17 and the text is 1.7.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const bool neg = (num < 0) != (den < 0);
    const long long an = std::llabs(num) * scale, ad = std::llabs(den);
    long long q = an / ad;
    if (2 * (an % ad) >= ad) ++q;
    QString s = QString::number(q / scale);
    // The fraction is padded with zeros to its full width, so 10005 / 10000 with four places reads
    // 1.0005 and not 1.5.
    if (decimals > 0) s += point + QStringLiteral("%1").arg(q % scale, decimals, 10, QLatin1Char('0'));
    // A small negative that rounds to nothing loses its sign: -1 / 30 with one place gives 0.0.
    return neg && q != 0 ? u'-' + s : s;
}

// A negative v brings its own minus, so the caller asks for the plus only where it wants one, and
// decides whether 0 gets it.
QString signedNumber(long long v, bool plus) { return (plus ? QStringLiteral("+") : QString()) + QString::number(v); }

}  // namespace

// Both ends belong to a range, and a rule without ranges covers no row.
bool EffectValueRule::covers(int row) const
{
    for (const auto& [a, b] : Rows)
        if (row >= a && row <= b) return true;
    return false;
}

// The other methods that take a row index pass it through here, so the -1 of GetFxIndex or a
// number past the table gives them nullptr and leads to their fallback. The pointer goes into Rows
// and lasts as long as that vector is left alone.
const YamahaEffectType* EffectCatalogueView::row(int index) const
{
    return index >= 0 && index < rowCount() ? &Rows[size_t(index)] : nullptr;
}

int EffectCatalogueView::usableCount() const
{
    int n = 0;
    for (const YamahaEffectType& t : Rows) n += t.Usable ? 1 : 0;
    return n;
}

// The first match wins. If rows 3 and 7 carry the same bytes and only 7 is usable, AnyRow answers
// 3 and UsableRows answers 7. -1 means that no row matched.
int EffectCatalogueView::GetFxIndex(int MSBx, int LSBx) const
{
    for (int i = 0; i < rowCount(); ++i) {
        const YamahaEffectType& t = Rows[size_t(i)];
        if (t.MSB == MSBx && t.LSB == LSBx && (Lookup == EffectLookup::AnyRow || t.Usable)) return i;
    }
    return -1;
}

int EffectCatalogueView::GetFxMSB(int index) const
{
    const YamahaEffectType* t = row(index);
    return t ? t->MSB : 0;
}

int EffectCatalogueView::GetFxLSB(int index) const
{
    const YamahaEffectType* t = row(index);
    return t ? t->LSB : 0;
}

// parseView allows no named place after an empty one, so in a view it built this count is also the
// first free place.
int EffectCatalogueView::presetCount(int rowIndex) const
{
    const YamahaEffectType* t = row(rowIndex);
    int n = 0;
    if (t)
        for (const EffectPreset& p : t->Presets) n += p.empty() ? 0 : 1;
    return n;
}

// Table 0 means no table. The plain number is also the answer for a table the view lacks, a value
// past its end and an index that no row of the file filled.
QString EffectCatalogueView::ParamValueText(int table, int value) const
{
    if (table != 0 && value >= 0) {
        const auto it = Tables.find(table);
        if (it != Tables.end() && value < int(it->second.Texts.size()) && it->second.Known[size_t(value)])
            return it->second.Texts[size_t(value)];
    }
    return QString::number(value);
}

std::vector<int> EffectCatalogueView::menuRows() const
{
    std::vector<int> out;
    for (const EffectMenuCategory& c : Menu)
        for (const EffectMenuItem& i : c.Items)
            if (!i.separator()) out.push_back(i.Row);
    return out;
}

// The first rule in file order wins, so where two rules cover the same slot and row the narrower
// one has to stand above the wider.
const EffectValueRule* EffectCatalogueView::rule(int row, int slot) const
{
    for (const EffectValueRule& r : Rules)
        if (r.Slot == slot && r.covers(row)) return &r;
    return nullptr;
}

const EffectValueRule* EffectCatalogueView::fixedRule(int control) const
{
    for (const EffectValueRule& r : ControlRules)
        if (r.Slot == control) return &r;
    return nullptr;
}

// Takes the decimal point of the default locale and hands on to the overload that does the work. A
// caller that needs the same text under every locale passes its own point there.
QString EffectCatalogueView::ValueText(int rowIndex, int slot, int v) const
{
    const QString dp = QLocale().decimalPoint();
    return ValueText(rowIndex, slot, v, dp.isEmpty() ? QChar(u'.') : dp.at(0));
}

// Gives nullptr for an empty place as well as for a row or place that does not exist, so callers
// need one test.
const EffectPreset* EffectCatalogueView::preset(int rowIndex, int place) const
{
    const YamahaEffectType* t = row(rowIndex);
    if (!t || place < 0 || place >= int(t->Presets.size())) return nullptr;
    const EffectPreset& p = t->Presets[size_t(place)];
    return p.empty() ? nullptr : &p;
}

// Values is shared with the catalogue and set by load. The pointer leads into that shared table,
// so it lasts while a view or the catalogue still holds it.
const QString* EffectCatalogueView::valueText(const QString& name, int index) const
{
    if (!Values || index < 0) return nullptr;
    const auto it = Values->find(name);
    return it != Values->end() && index < int(it->second.size()) ? &it->second[size_t(index)] : nullptr;
}

namespace {

// The table's text and the unit; "Thru" (a cutoff filter switched off)
// alone unless the view's editor appends the unit to every text.
QString displayTableText(const EffectCatalogueView* view, const EffectParamInfo& p, int v, const QString& unit)
{
    const QString t = view ? view->ParamValueText(p.DisplayTable, v) : QString::number(v);
    const bool alone = t == QLatin1String("Thru") && !(view && view->ThruTakesUnit);
    return alone ? t : t + unit;
}

}  // namespace

// Uses the rule for the slot if there is one, else the display table's text with the descriptor's
// unit. An unknown row or a slot outside 1 to 16 gives the bare number.
QString EffectCatalogueView::ValueText(int rowIndex, int slot, int v, QChar point) const
{
    const YamahaEffectType* t = row(rowIndex);
    if (!t || slot < 1 || slot > 16) return QString::number(v);
    const EffectParamInfo& p = t->Params[size_t(slot - 1)];
    const EffectValueRule* r = rule(rowIndex, slot);
    if (!r) return displayTableText(this, p, v, p.Unit);
    return EffectRuleText(*r, v, p, this, point);
}

std::optional<EffectValueRule> ParseEffectValueRule(const QString& text) { return parseRuleText(text); }

// view may be null: the kinds that read a table then fall back to the plain number, while the
// arithmetic kinds need only the rule, the value and the parameter's unit.
QString EffectRuleText(const EffectValueRule& rule, int v, const EffectParamInfo& p, const EffectCatalogueView* view,
                       QChar point)
{
    const EffectValueRule* r = &rule;
    // Differences in 64 bits: a value past every slider still reads as a number.
    const long long w = v;
    auto ParamValueText = [&](int table, int value) {
        return view ? view->ParamValueText(table, value) : QString::number(value);
    };
    auto tableText = [&](const QString& unit) { return displayTableText(view, p, v, unit); };
    const QString unit = r->Unit == QLatin1String("*") ? p.Unit : r->Unit == QLatin1String("-") ? QString() : r->Unit;
    // Comes before the kinds, so the zero text overrides whatever the rule would show for 0, and
    // it takes no unit.
    if (!r->ZeroText.isEmpty() && v == 0) return r->ZeroText;
    using K = EffectValueRule::Kind;
    switch (r->K) {
    case K::Table:
        return tableText(unit);
    case K::TableUnitAbove:
        // The unit is left off at the limit itself: with A = 10, the value 10 shows the text alone
        // and 11 adds the unit.
        return ParamValueText(p.DisplayTable, v) + (v > r->A ? unit : QString());
    case K::TableUnitBelow:
        return ParamValueText(p.DisplayTable, v) + (v < r->A ? unit : QString());
    case K::Offset:
        // With A = 64, 70 gives +6, 60 gives -4 and 64 gives +0. Centre differs only in the
        // middle, where it shows 0 without a sign.
        return signedNumber(w - r->A, v >= r->A) + unit;
    case K::Centre:
        return signedNumber(w - r->A, v > r->A) + unit;
    case K::SignedScale:
        // The product is formed in 64 bits. With A = 2 and B = 64, 66 gives +4 and 60 gives -8.
        return signedNumber(static_cast<long long>(r->A) * (w - r->B), v >= r->B) + unit;
    case K::Scale:
        return QString::number(static_cast<long long>(r->A) * v) + unit;
    case K::Minus:
        return QString::number(w - r->A) + unit;
    case K::PointTenth:
        if (v < 0) return QString::number(v);
        // 0 to 9 become 0.0 to 0.9, and everything from 10 up reads 1.0.
        return v >= 10 ? QStringLiteral("1.0") : QStringLiteral("0.") + QString::number(v);
    case K::TenthsTime:
        // v counts tenths of a millisecond: 9999 gives 999.9ms, 10000 gives 1.0000s and 12345
        // gives 1.2345s.
        return v < 10000 ? fixed(v, 10, 1, point) + QStringLiteral("ms") : fixed(v, 10000, 4, point) + QStringLiteral("s");
    case K::Decimal:
        // With A = 3, B = 64 and Plus set, 69 is 5 / 3 and reads +1.7. The middle value gets the
        // plus as well and reads +0.0.
        return (r->Plus && v >= r->B ? QStringLiteral("+") : QString()) + fixed(w - r->B, r->A, 1, point) + unit;
    case K::TextsExact:
        return v >= 0 && v < r->Texts.size() ? r->Texts[v] : QString::number(v);
    case K::TextsRest:
        if (v < 0) return QString::number(v);
        // Past the end the last text repeats: with Off, Low, High the value 9 reads High. This
        // needs at least one text, which parseRuleText sees to.
        return r->Texts[std::min<qsizetype>(v, r->Texts.size() - 1)];
    case K::Balance: {
        const QString& a = r->Texts[0];
        const QString& b = r->Texts[1];
        // With the labels D and W, 64 reads D=W, 60 reads D4>W and 70 reads D<W6.
        if (v == 64) return a + u'=' + b;
        if (v < 64) return a + QString::number(64 - w) + u'>' + b;
        return a + u'<' + b + QString::number(w - 64);
    }
    case K::Pan:
        if (v == 64) return QStringLiteral("C");
        // 1 gives L63 and 127 gives R63.
        return v < 64 ? QStringLiteral("L") + QString::number(64 - w) : QStringLiteral("R") + QString::number(w - 64);
    case K::TableOffset: {
        // Only a value whose row the table holds reads it: below the offset
        // or past the table's end the plain value stands.
        const int table = r->B < 0 ? p.DisplayTable : r->B;
        // Without a view this is a blank iterator that must not be compared or followed, which is
        // why the condition below tests view first.
        const auto it = view ? view->Tables.find(table) : std::map<int, EffectDisplayTable>::const_iterator();
        const long long n = w - r->A;
        if (!view || v < r->A || it == view->Tables.end() || n >= std::ssize(it->second.Texts))
            return QString::number(v) + unit;
        // n is the index into the table: with A = 10, the value 12 reads entry 2. The condition
        // above has bounded n by the table's size, so the narrowing loses nothing.
        return ParamValueText(table, int(n)) + unit;
    }
    case K::Plain:
        return QString::number(v) + unit;
    case K::Values: {
        // Past the table (or without it) the plain number, without the unit.
        const QString* t = view ? view->valueText(r->Name, v) : nullptr;
        return t ? *t + unit : QString::number(v);
    }
    }
    return QString::number(v);
}

bool IsTwoByteEffectMsb(int msb)
{
    switch (msb) {
    case 5: case 6: case 7: case 8: case 95: case 96: case 97: case 98: case 104: return true;
    default: return false;
    }
}

// The high part comes first: 300 gives 2 and 44, 16383 gives 127 and 127. The clamp keeps both
// parts within 0 to 127 for any input.
std::array<uint8_t, 2> SplitTwoByteValue(int value)
{
    const int v = std::clamp(value, 0, 16383);
    return {uint8_t(v / 128), uint8_t(v % 128)};
}

// The steps build on each other: the type list and the tables, the view files read against them,
// the sharing between views, and a second build with the shipped type list or tables if views
// failed under the user's. Faults end up in Messages; the result may hold fewer views than there
// are files, or none.
EffectCatalogue EffectCatalogue::load(const QString& shippedDir, const QString& userDir, const QString& model)
{
    EffectCatalogue cat;
    const QString shipped = shippedDir.endsWith(u'/') ? shippedDir : shippedDir + u'/';
    // An empty user directory stays empty, since adding a slash would turn it into the root
    // directory.
    const QString user = userDir.isEmpty() || userDir.endsWith(u'/') ? userDir : userDir + u'/';

    auto pick = [&](const QString& name, auto parse, bool* fromUser = nullptr) {
        return PickCatalogueFile(user, shipped, name, cat.Messages, parse, fromUser);
    };

    const auto parseTypesFile = [](const QString& t, const QString& f, QString& e) { return parseTypes(t, f, e); };
    const auto parseTablesFile = [](const QString& t, const QString& f, QString& e) { return parseTables(t, f, e); };
    bool userTypes = false, userSets = false;
    auto types = pick(kTypesFile, parseTypesFile, &userTypes);
    auto sets = pick(kTablesFile, parseTablesFile, &userSets);
    // Views cannot be checked without both, so the catalogue goes back with its messages and no
    // views.
    if (!types || !sets) return cat;

    const QString pattern = model.isEmpty() ? QStringLiteral("Effects_*.txt") : QStringLiteral("Effects_%1_*.txt").arg(model);
    // The names come from the shipped directory alone, so a user file under a name not found there
    // is not read as a view. The sort by name also decides which of two views for the same model
    // and block is kept.
    const QStringList files = QDir(shipped).entryList({pattern}, QDir::Files, QDir::Name);
    // Reads the files and resolves the shared views. refuse runs it again after replacing types or
    // sets, which works because both are captured by reference. failed receives the names that
    // gave no view.
    auto buildViews = [&](QStringList& messages, QStringList& failed) {
        std::vector<EffectCatalogueView> views;
        // pick writes to cat.Messages, so the earlier messages are set aside and put back at the
        // end. The messages of one build can then be dropped together with its views.
        const QStringList before = std::exchange(cat.Messages, {});
        const auto parseViewFile = [&](const QString& t, const QString& f, QString& e) {
            return parseView(t, f, *types, *sets, e);
        };
        // The shipped file of a user's copy that reads well but cannot share
        // the view it names.
        const auto shippedView = [&](const QString& name) -> std::optional<EffectCatalogueView> {
            bool ok = false;
            const QString text = ReadCatalogueText(shipped + name, ok);
            QString error;
            auto v = ok ? parseViewFile(text, shipped + name, error) : std::nullopt;
            if (!v) cat.Messages << (ok ? error : QStringLiteral("%1: cannot be read").arg(shipped + name));
            return v;
        };
        std::set<QString> fromUserFiles;   // FileName of the views read from the user's copies
        for (const QString& name : files) {
            bool fromUser = false;
            auto v = pick(name, parseViewFile, &fromUser);
            if (v && fromUser) fromUserFiles.insert(v->FileName);
            if (!v) {
                failed << name;
                continue;
            }
            // The first view of a model and block is kept. A second one is dropped with a message
            // but not listed in failed, so it does not set off another build.
            if (std::any_of(views.begin(), views.end(), [&](const EffectCatalogueView& w) {
                    return w.Model == v->Model && w.Block == v->Block;
                })) {
                cat.Messages << QStringLiteral("%1: a second view of %2 %3").arg(name, v->Model, v->Block);
                continue;
            }
            views.push_back(std::move(*v));
        }
        // Views that share another model's data of the same block.
        for (auto it = views.begin(); it != views.end();) {
            if (it->SameAs.isEmpty()) {
                ++it;
                continue;
            }
            auto matches = [&](const EffectCatalogueView& w) {
                // A view that shares is no source, even after it has been resolved, as it keeps
                // its SameAs. This rules out chains and a view that names itself.
                return w.SameAs.isEmpty() && w.Block == it->Block && w.Model.compare(it->SameAs, Qt::CaseInsensitive) == 0;
            };
            auto src = std::find_if(views.begin(), views.end(), matches);
            std::optional<EffectCatalogueView> other;
            if (src == views.end()) {
                // A catalogue of one model reads the shared view's file too.
                for (const QString& name : QDir(shipped).entryList({QStringLiteral("Effects_%1_*.txt").arg(it->SameAs)},
                                                                 QDir::Files, QDir::Name)) {
                    // The files in the list have been read above, so their views are either in
                    // views already or were dropped.
                    if (files.contains(name)) continue;
                    bool fromUser = false;
                    auto w = pick(name, parseViewFile, &fromUser);
                    if (w && fromUser && !matches(*w) && w->Block == it->Block) {
                        // The user's copy of the shared view shares in turn.
                        cat.Messages << QStringLiteral("%1: no %2 view of %3 to share (the shipped file is used)")
                                            .arg(w->FileName, w->Block, w->SameAs);
                        w = shippedView(name);
                    }
                    if (w && matches(*w)) {
                        other = std::move(w);
                        break;
                    }
                }
            }
            if (src == views.end() && !other) {
                if (fromUserFiles.erase(it->FileName)) {
                    // A user's copy naming a view it cannot share (none, its
                    // own, or one that shares in turn) is refused like any
                    // damaged copy; the shipped view is resolved anew.
                    cat.Messages << QStringLiteral("%1: no %2 view of %3 to share (the shipped file is used)")
                                        .arg(it->FileName, it->Block, it->SameAs);
                    if (auto v = shippedView(QFileInfo(it->FileName).fileName())) {
                        *it = std::move(*v);
                        it = views.begin();   // a view that now stands alone may serve the earlier ones
                        continue;
                    }
                } else {
                    cat.Messages << QStringLiteral("%1: no %2 view of %3 to share").arg(it->FileName, it->Block, it->SameAs);
                }
                // erase gives back the entry after the removed one, so the loop must not step
                // forward as well.
                it = views.erase(it);
                continue;
            }
            // The copy is made before the entry is overwritten, as src points into the same
            // vector. The data come from the source, while model, title and file name stay those
            // of the sharing view, and so does the lookup if its file gave one.
            EffectCatalogueView copy = other ? *other : *src;
            copy.Model = it->Model;
            copy.Title = it->Title;
            copy.FileName = it->FileName;
            copy.SameAs = it->SameAs;
            if (it->SameAsLookup) copy.Lookup = it->Lookup;
            *it = std::move(copy);
            ++it;
        }
        messages = std::exchange(cat.Messages, before);
        return views;
    };
    QStringList messages, failed;
    std::vector<EffectCatalogueView> views = buildViews(messages, failed);
    // A user's type list or table file can read well and still lack a type or
    // a table set that the shipped views name (a shortened copy, a file of an
    // older program): the shipped views fail with it. Such a file is refused
    // as a whole, so that no view is lost, and the views are built again.
    auto refuse = [&](const QString& name, auto parse, auto& held) {
        // Put together before failed is cleared for the second build. Three failures read as the
        // first name "and 2 other views". failed must not be empty here, which both callers check.
        const QString failedNow = failed.size() == 1
            ? failed.front()
            : QStringLiteral("%1 and %2 other views").arg(failed.front()).arg(failed.size() - 1);
        bool ok = false;
        const QString text = ReadCatalogueText(shipped + name, ok);
        QString error;
        auto r = ok ? parse(text, shipped + name, error) : std::nullopt;
        // If the shipped file cannot be used either, the held data and the first build stay as
        // they are.
        if (!r) return false;
        cat.Messages << QStringLiteral("%1: lacks a type or table set named in %2 (the shipped file is used)").arg(user + name, failedNow);
        held = std::move(r);
        // The first build's messages go with its views; the new build fills both lists afresh.
        messages.clear();
        failed.clear();
        views = buildViews(messages, failed);
        return true;
    };
    if (!failed.isEmpty() && userTypes) refuse(kTypesFile, parseTypesFile, types);
    // Looks at the outcome of the build before it: if the shipped type list cured the failures,
    // the user's tables are kept.
    if (!failed.isEmpty() && userSets) refuse(kTablesFile, parseTablesFile, sets);
    cat.Messages << messages;
    // Comes after the last chance to replace sets, so the tables shown are those the views were
    // checked against. One object serves the catalogue and its views, and a copied view keeps it
    // alive.
    cat.Values = std::make_shared<const EffectValueTables>(sets->Values);
    for (EffectCatalogueView& v : views) v.Values = cat.Values;
    cat.Views = std::move(views);
    return cat;
}

const EffectValueTables& EffectCatalogue::valueTables() const
{
    // A catalogue whose load stopped early has no tables; callers still get a valid reference.
    static const EffectValueTables none;
    return Values ? *Values : none;
}

// Compares exactly, case included. The pointer goes into Views, so it is good only as long as the
// catalogue is.
const EffectCatalogueView* EffectCatalogue::view(const QString& model, const QString& block) const
{
    for (const EffectCatalogueView& v : Views)
        if (v.Model == model && v.Block == block) return &v;
    return nullptr;
}

// Ignores case and accepts the view's title in place of the model; the first match in the list
// wins.
const EffectCatalogueView* EffectCatalogue::findView(const QString& model, const QString& block) const
{
    for (const EffectCatalogueView& v : Views)
        if (v.Block.compare(block, Qt::CaseInsensitive) == 0 &&
            (v.Model.compare(model, Qt::CaseInsensitive) == 0 || v.Title.compare(model, Qt::CaseInsensitive) == 0))
            return &v;
    return nullptr;
}

QString EffectCatalogueShippedDir() { return shippedDataDir() + QStringLiteral("/effects/catalogue/"); }

const EffectCatalogue& TheEffectCatalogue(const QString& model)
{
    // Loaded catalogues live as long as the program: callers keep views.
    static std::mutex lock;
    // One entry for each model name as given, the empty name standing for all views. Entries are
    // not replaced once loaded, so changes to the files after that are not seen.
    static std::map<QString, std::unique_ptr<const EffectCatalogue>> loaded;
    // Held during the load too, so two threads asking for the same model do not load it twice; a
    // request for another model waits meanwhile.
    const std::lock_guard<std::mutex> hold(lock);
    auto& cat = loaded[model];
    if (!cat) cat = std::make_unique<const EffectCatalogue>(EffectCatalogue::load(EffectCatalogueShippedDir(), userDataDir(), model));
    return *cat;
}

}  // namespace vlx
