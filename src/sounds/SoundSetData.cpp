/*
 * Reads tab-separated list lines into sound tables and kit entries, writes tables back as lines,
 * chooses between a user's list and a built-in one, and saves lists. Lines such as loadListSource
 * returns go through buildSoundTable or appendSoundTable into buildInto, which maps fields to
 * columns by the ListLayout, groups entries into category rows and records bad lines in the
 * ImportReport. In the other direction soundTableLines makes the lines and writeSoundList encodes
 * and saves them. The kit line parser, the note name conversion and the Kronos kit table work
 * apart from that path. Nothing is kept between calls: what carries over is in the table and
 * report the caller passes in.
 */
#include "sounds/SoundSetData.h"

#include "core/Ansi.h"
#include "core/FileSave.h"
#include "core/Lang.h"
#include "sounds/SoundLists.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>

namespace vlx {

namespace {

// The join applies only when category and sub-category are columns 0 and 1; a sub-category
// anywhere else is an ordinary column that the builder counts but does not use.
bool joinsSubCategory(const ListLayout& l)
{
    return l.Columns.size() > 1 && l.Columns[0] == ListColumn::Category && l.Columns[1] == ListColumn::SubCategory;
}

// The columns as the builder sees them: a joined sub-category is part of the
// category field.
std::vector<ListColumn> effectiveColumns(const ListLayout& l)
{
    // The erased column keeps the indices in step with the split fields, because buildInto turns
    // the first TAB of such a line into "_" before it splits. Both steps must change together, or
    // later columns would read the wrong field.
    std::vector<ListColumn> cols = l.Columns;
    if (joinsSubCategory(l)) cols.erase(cols.begin() + 1);
    return cols;
}

int indexIn(const std::vector<ListColumn>& cols, ListColumn c)
{
    const auto it = std::find(cols.begin(), cols.end(), c);
    return it == cols.end() ? -1 : int(it - cols.begin());
}

// Msb and Lsb rules compare with the final bank of the entry, so a bank from FixedMsb or FixedLsb
// matches too. A bank rule with empty Values matches nothing, while Always ignores Values.
bool ruleMatches(const NameRule& r, int msb, int lsb)
{
    switch (r.On) {
    case NameRule::Key::Always: return true;
    case NameRule::Key::Msb: return std::find(r.Values.begin(), r.Values.end(), msb) != r.Values.end();
    case NameRule::Key::Lsb: return std::find(r.Values.begin(), r.Values.end(), lsb) != r.Values.end();
    }
    return false;
}

// The remark index refers to the effective columns, and the fields must be split the same way.
// Several matching rules add up in layout order: suffixes " (GM2)" and " *" on "Kit" give "Kit
// (GM2) *".
QString shownName(const ListLayout& l, const QString& name, int msb, int lsb, const QStringList& fields,
                  int remarkCol)
{
    QString prefix, suffix;
    for (const NameRule& r : l.Names) {
        if (!ruleMatches(r, msb, lsb)) continue;
        if (r.At == NameRule::Place::Prefix)
            prefix += r.Text;
        else
            suffix += r.Text;
    }
    QString out = prefix + name + suffix;
    // A field that is there but empty and a field missing from the line are different cases with
    // texts of their own. The test for "(" looks at the name after the rules, so a suffix such as
    // " (GM2)" also keeps the absent remark away unless AbsentRemarkAlways is set.
    if (remarkCol >= 0) {
        if (remarkCol < fields.size()) {
            const QString& remark = fields[remarkCol];
            if (!remark.isEmpty())
                out += QStringLiteral(" (") + remark + u')';
            else if (!l.RemarkWhenEmpty.isEmpty())
                out += QStringLiteral(" (") + l.RemarkWhenEmpty + u')';
        } else if (!l.RemarkWhenAbsent.isEmpty() && (l.AbsentRemarkAlways || !out.contains(u'('))) {
            out += QStringLiteral(" (") + l.RemarkWhenAbsent + u')';
        }
    }
    return out;
}

QString importMessage(const LineMessage& kind, const ListLayout& l, int lineNo, int lineCount, const QString& line)
{
    QString m = kind.Prefix + QString::number(lineNo);
    if (kind.OfTotal) m += QStringLiteral(" von ") + QString::number(lineCount);
    m += kind.Tail.isEmpty() ? l.Tail : kind.Tail;
    if (kind.ShowLine) {
        const QString shown = listLineForMessage(line);
        m += l.Break + (kind.QuoteLine ? u'"' + shown + u'"' : shown);
    }
    return m;
}

// Adds to whatever the table and report already hold. When a bad line stops the list, the entries
// and category rows made before it stay in the table, so a caller has to look at report.Stopped to
// tell a partial list from a whole one.
void buildInto(SoundTable& t, const QStringList& source, const ListLayout& l, ImportReport& report, bool append)
{
    QStringList lines = source;
    if (l.Sort) {
        // A list may name a category on its first line only; a sort of whole
        // lines would tear such a category apart, so every line names its own
        // category before the sort.
        const int cat = l.columnOf(ListColumn::Category);
        if (cat >= 0) {
            QString current;
            for (QString& line : lines) {
                if (trimList(line).isEmpty()) continue;
                QStringList f = line.split(u'\t');
                if (f.size() <= cat) continue;
                // Lines "Piano, x" and "(blank), y" become "Piano, x" and "Piano, y", so both sort
                // under Piano. Blank fields before the first named category stay blank, and lines
                // too short to hold the category column are left as they are.
                if (trimList(f[cat]).isEmpty())
                    f[cat] = current;
                else
                    current = f[cat];
                line = f.join(u'\t');
            }
        }
        sortListLines(lines);
    }
    const bool join = joinsSubCategory(l);
    const std::vector<ListColumn> cols = effectiveColumns(l);
    // The minimum is already reduced by one for a joined sub-category, so it compares directly
    // with the field count after the join.
    const int minFields = l.minFields();
    const int catCol = indexIn(cols, ListColumn::Category);
    const int nameCol = indexIn(cols, ListColumn::Name);
    const int msbCol = indexIn(cols, ListColumn::Msb);
    const int lsbCol = indexIn(cols, ListColumn::Lsb);
    const int progCol = indexIn(cols, ListColumn::Program);
    const int remarkCol = indexIn(cols, ListColumn::Remark);

    // The category run of the lines read so far. A run gets its row when its
    // first entry is made, so a category of bad lines alone leaves no empty
    // row; a run whose name equals the row before it (only runs without
    // entries lay between) joins that row.
    QString runName;
    bool haveRun = false;
    int runRow = -1;  // -1: the run has no row yet
    int headerRow = -1;
    // Set for an append, so that the first row opened is a new one even if the table's last
    // category has the same name. Once a row is opened it is cleared and equal neighbours may join
    // again.
    bool forceNew = append;

    qsizetype first = 0;
    if (l.CountAfterLeadingBlanks)
        while (first < lines.size() && blankListLine(lines[first])) ++first;
    const int lineCount = int(lines.size() - first);

    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int lineNo = int(i - first) + 1;
        // A blank line says nothing where it is passed over, and always in a
        // sorted list: sorted to the front it would end the import at line 1.
        if ((l.Sort || !l.BlankLineIsShort) && blankListLine(line)) continue;
        // The join and the split work on a copy, because the messages below show the line as it
        // was read.
        QString work = line;
        if (join) {
            const qsizetype tab = work.indexOf(u'\t');
            if (tab >= 0) work[tab] = u'_';
        }
        QStringList f = splitListFields(work);

        // A header opens its row at once, even if no entry follows, unlike a category column,
        // whose row waits for openRow. This test has to come before the field count check, or a
        // header would be reported as too short.
        if (l.HeaderLines && f.size() == 1) {
            t.Categories << l.CategoryPrefix + trimList(f[0]);
            headerRow = int(t.Categories.size()) - 1;
            continue;
        }
        // A field "10 0" becomes "10" and "0", and the fields behind it move one place right to
        // match their columns. This works for a layout whose program column directly follows the
        // LSB, and it must precede the count check, which expects the program as a field of its
        // own.
        if (l.HeaderLines && lsbCol >= 0 && lsbCol < f.size()) {
            const qsizetype blank = f[lsbCol].indexOf(u' ');
            if (blank > 0) {
                const QString program = f[lsbCol].mid(blank + 1);
                f[lsbCol] = f[lsbCol].left(blank);
                f.insert(lsbCol + 1, program);
            }
        }

        // A short line is left here before its category is looked at, so it neither starts nor
        // ends a category run.
        if (f.size() < minFields) {
            report.Messages << importMessage(l.Short, l, lineNo, lineCount, line);
            ++report.BadLines;
            if (l.ShortLine == BadLinePolicy::Stop) {
                report.Stopped = true;
                return;
            }
            continue;
        }

        // The category this line belongs to, by the shared rule.
        auto openRow = [&] {
            if (runRow >= 0) return;
            // With category runs A (good), B (bad lines only), A (good), B gets no row, the last
            // row is still A and the third run continues row 0. If BadNumberOpensCategory gives B
            // a row, the third run opens row 2 instead.
            if (!forceNew && !t.Categories.isEmpty() && t.Categories.back() == runName && !t.Entries.empty())
                runRow = int(t.Categories.size()) - 1;
            else {
                t.Categories << runName;
                runRow = int(t.Categories.size()) - 1;
            }
            forceNew = false;
        };
        if (catCol >= 0) {
            const QString c = l.CategoryPrefix + trimList(f[catCol]);
            // Tested on the field itself, since with a CategoryPrefix the full text is never
            // empty. A blank field keeps the current run going, so a list may name its category on
            // the first line alone.
            const bool named = !trimList(f[catCol]).isEmpty();
            if (!haveRun || forceNew || (named && c != runName)) {
                runName = c;
                runRow = -1;
                haveRun = true;
            }
        }

        bool ok = true;
        // Reads one column less its base and clears ok on failure. With base 1, "128" gives 127
        // and "0" gives -1, which is bad. A column past the end of the line, possible when
        // MinFields is below the column count, also counts as a bad number.
        auto number = [&](int col, int fixed, int base) -> int {
            if (col < 0) return fixed;
            const auto n = col >= f.size() ? std::nullopt
                           : l.TrimNumbers ? readListNumber(trimList(f[col]))
                                           : readListNumber(f[col]);
            if (!n || *n - base < 0 || *n - base > 127) {
                ok = false;
                return 0;
            }
            return *n - base;
        };
        const int msb = number(msbCol, l.FixedMsb, 0);
        const int lsb = ok ? number(lsbCol, l.FixedLsb, 0) : 0;
        const int program = ok ? number(progCol, 0, l.ProgramBase) : 0;
        // The lambda hands back the fixed banks unchecked, so their range is tested here. Past
        // this point all three values lie in 0..127 and the casts to uint8_t below lose nothing.
        if (!ok || (msbCol < 0 && (msb < 0 || msb > 127)) || (lsbCol < 0 && (lsb < 0 || lsb > 127))) {
            if (catCol >= 0 && l.BadNumberOpensCategory) openRow();
            report.Messages << importMessage(l.Bad, l, lineNo, lineCount, line);
            ++report.BadLines;
            if (l.BadNumber == BadLinePolicy::Stop) {
                report.Stopped = true;
                return;
            }
            continue;
        }

        SoundEntry e;
        if (catCol >= 0) {
            openRow();
            e.CatIndex = runRow;
        } else {
            // Without category column and headers, entries get index 0 but no row is added to
            // Categories. entriesByCategory leaves such entries out for as long as the table has
            // no row 0.
            e.CatIndex = l.HeaderLines ? headerRow : 0;
        }
        e.CC00 = uint8_t(msb);
        e.CC32 = uint8_t(lsb);
        e.Patch = uint8_t(program);
        // The name column may lie past the end of the line when MinFields allows short lines; the
        // name then starts empty and consists of rule and remark texts alone.
        e.Name = shownName(l, nameCol >= 0 && nameCol < f.size() ? f[nameCol] : QString(), msb, lsb, f, remarkCol);
        t.Entries.push_back(std::move(e));
    }
}

}  // namespace

int ListLayout::minFields() const
{
    // An explicit MinFields counts the fields as they stand in the file, sub-category included, so
    // both ways of counting lose one for the join. Category, SubCategory, Name, Msb, Lsb, Program
    // and Remark give 6 without the optional remark, then 5.
    const int joined = joinsSubCategory(*this) ? 1 : 0;
    if (MinFields > 0) return MinFields - joined;
    int n = 0;
    for (ListColumn c : Columns)
        if (c != ListColumn::Remark) ++n;
    return n - joined;
}

int ListLayout::columnOf(ListColumn c) const { return indexIn(Columns, c); }

void sortListLines(QStringList& lines)
{
    // The braces matter: with round brackets this line would declare a function instead of a
    // collator.
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // Lines that differ only in case may compare equal; the stable sort keeps them in file order,
    // so the same list gives the same table each time.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
}

std::vector<std::vector<size_t>> SoundTable::entriesByCategory() const
{
    std::vector<std::vector<size_t>> rows(size_t(Categories.size()));
    for (size_t i = 0; i < Entries.size(); ++i) {
        const int c = Entries[i].CatIndex;
        // Entries before the first header (-1) and indices past the last row belong to no category
        // and are skipped. Categories without entries still get an empty list, so the result lines
        // up with Categories index by index.
        if (c >= 0 && c < int(rows.size())) rows[size_t(c)].push_back(i);
    }
    return rows;
}

SoundTable buildSoundTable(const QStringList& lines, const ListLayout& layout, ImportReport& report)
{
    SoundTable t;
    buildInto(t, lines, layout, report, false);
    return t;
}

void appendSoundTable(SoundTable& table, const QStringList& lines, const ListLayout& layout, ImportReport& report)
{
    // The category rows already in the table keep their indices, and new rows are added behind
    // them, so CatIndex values held elsewhere remain right.
    buildInto(table, lines, layout, report, true);
}

std::optional<int> readListNumber(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) negative = field[i++] == u'-';
    const qsizetype digits = i;
    int v = 0;
    for (; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        // Checked before the multiplication, so v is at most 100000 here and at most 1000009 after
        // it, and int cannot overflow however many digits follow.
        if (v > 100000) return std::nullopt;  // far outside every list's range
        v = v * 10 + (c.unicode() - '0');
    }
    // An empty field, blanks alone or a bare sign has no digits and is no number, rather than 0.
    if (i == digits) return std::nullopt;
    return negative ? -v : v;
}

namespace {

// The name as the list line holds it: without the texts the layout's name
// rules add when the list is read, or a written list read back would carry
// them twice (" (GM2) (GM2)").
QString listedName(const ListLayout& layout, const SoundEntry& e)
{
    QString name = e.Name;
    QString prefix, suffix;
    // Puts the rule texts together in the same order as shownName, so that several suffixes come
    // off as one piece. A name that does not carry the combined text is left unchanged.
    for (const NameRule& r : layout.Names) {
        if (!ruleMatches(r, e.CC00, e.CC32)) continue;
        if (r.At == NameRule::Place::Prefix)
            prefix += r.Text;
        else
            suffix += r.Text;
    }
    if (!prefix.isEmpty() && name.startsWith(prefix)) name.remove(0, prefix.size());
    if (!suffix.isEmpty() && name.endsWith(suffix)) name.chop(suffix.size());
    return name;
}

}  // namespace

QStringList soundTableLines(const SoundTable& table, const ListLayout& layout)
{
    QStringList out;
    int lastHeader = -1;
    for (const SoundEntry& e : table.Entries) {
        // value() gives an empty string for an index outside the list, so entries before the first
        // header are written without a category.
        const QString cat = table.Categories.value(e.CatIndex);
        // The header is repeated whenever the category changes from one entry to the next, so
        // entries should be grouped by category. Categories without entries are not written.
        if (layout.HeaderLines && e.CatIndex >= 0 && e.CatIndex != lastHeader) {
            out << cat;
            lastHeader = e.CatIndex;
        }
        QStringList f;
        for (ListColumn c : layout.Columns) {
            switch (c) {
            case ListColumn::Category: f << cat; break;
            case ListColumn::SubCategory: break;
            case ListColumn::Name: f << listedName(layout, e); break;
            case ListColumn::Msb: f << QString::number(e.CC00); break;
            case ListColumn::Lsb: f << QString::number(e.CC32); break;
            case ListColumn::Program: f << QString::number(e.Patch + layout.ProgramBase); break;
            case ListColumn::Remark:
            // The empty field keeps later columns in their places. At the end of the line it
            // serves no purpose, and the loop below removes trailing empty fields while leaving at
            // least one.
            case ListColumn::Ignore: f << QString(); break;
            }
        }
        while (f.size() > 1 && f.back().isEmpty()) f.removeLast();
        out << f.join(u'\t');
    }
    return out;
}

// ---------------------------------------------------------------------------

namespace {

// Splits "n rest" at the first blank; nothing when n is no whole number.
std::optional<std::pair<int, QString>> kitLeadingNumber(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    // A blank in front is refused, so two blanks between numbers make the next call fail. "12 Jazz
    // Kit" gives 12 and "Jazz Kit"; further blanks stay in the rest.
    if (blank <= 0) return std::nullopt;
    const auto n = readListNumber(text.left(blank));
    if (!n) return std::nullopt;
    return std::make_pair(*n, text.mid(blank + 1));
}

bool isDataByte(int v) { return v >= 0 && v <= 127; }

}  // namespace

// Works in two stages: the head form yields the bank, program and name and leaves the remaining
// fields in rest; then a shared part checks the ranges and takes a marker off the front of rest.
std::optional<KitEntry> parseKitEntry(const QString& line, KitHead head, int programBase)
{
    KitEntry k;
    int msb = 0, lsb = 0, program = 0;
    QString rest;
    if (head == KitHead::Fields) {
        const QStringList f = splitListFields(line);
        if (f.size() < 4) return std::nullopt;
        const auto m = readListNumber(f[1]), l = readListNumber(f[2]), p = readListNumber(f[3]);
        if (!m || !l || !p) return std::nullopt;
        k.Name = f[0];
        msb = *m;
        lsb = *l;
        program = *p - programBase;
        // Joined with TABs again, so the marker and note handling below sees the same form as for
        // the other heads.
        rest = f.mid(4).join(u'\t');
    } else {
        const qsizetype tab = line.indexOf(u'\t');
        QString text = tab < 0 ? line : line.left(tab);
        rest = tab < 0 ? QString() : line.mid(tab + 1);
        if (head == KitHead::Dashed) {
            const qsizetype blank = text.indexOf(u' ');
            if (blank <= 0) return std::nullopt;
            // "0-16-26 Kit" gives MSB 0, LSB 16, program 25; "16-26 Kit" gives MSB 16, LSB 0,
            // program 25. A minus sign cannot get through, because the split turns it into an
            // empty part, which is no number.
            const QStringList parts = text.left(blank).split(u'-');
            if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
            std::vector<int> v;
            for (const QString& p : parts) {
                const auto n = readListNumber(p);
                if (!n || p.startsWith(u' ')) return std::nullopt;
                v.push_back(*n);
            }
            msb = v.front();
            lsb = parts.size() == 3 ? v[1] : 0;
            program = v.back() - 1;
            k.Name = text.mid(blank + 1);
        } else {
            const int numbers = head == KitHead::Program ? 1 : head == KitHead::MsbLsbProgram ? 3 : 2;
            std::vector<int> v;
            for (int n = 0; n < numbers; ++n) {
                const auto part = kitLeadingNumber(text);
                if (!part) return std::nullopt;
                v.push_back(part->first);
                text = part->second;
            }
            k.Name = text;
            // The program is the last number in all of these forms and the banks come before it.
            // For MsbLsbProgram with base 1, "0 16 26 Kit" gives MSB 0, LSB 16 and program 25.
            program = v.back() - programBase;
            if (head == KitHead::MsbProgram || head == KitHead::MsbLsbProgram) msb = v.front();
            if (head == KitHead::LsbProgram) lsb = v.front();
            if (head == KitHead::MsbLsbProgram) lsb = v[1];
        }
    }
    // The ranges are tested while the values are still int; after the cast to uint8_t, a program
    // of -1 or a bank of 256 could no longer be told from a good value.
    if (k.Name.isEmpty() || !isDataByte(msb) || !isDataByte(lsb) || !isDataByte(program)) return std::nullopt;
    k.CC00 = uint8_t(msb);
    k.CC32 = uint8_t(lsb);
    k.Patch = uint8_t(program);

    const qsizetype tab = rest.indexOf(u'\t');
    const QString first = tab < 0 ? rest : rest.left(tab);
    // The length of the marker is the value, so "++" gives Base 2. A first field that is no valid
    // marker, such as "++++" or "##200", is not an error but stays at the front of Notes.
    if (first == QLatin1String("+") || first == QLatin1String("++") || first == QLatin1String("+++")) {
        k.Base = int(first.size());
        rest = tab < 0 ? QString() : rest.mid(tab + 1);
    } else if (first.startsWith(QLatin1String("##"))) {
        const auto n = readListNumber(first.mid(2));
        if (n && isDataByte(*n)) {
            k.Shares = *n;
            rest = tab < 0 ? QString() : rest.mid(tab + 1);
        }
    }
    k.Notes = rest;
    return k;
}

int noteNameToNumber(const QString& name)
{
    // Semitones above C, indexed from A. Octaves start at C, so A and B are the upper end of
    // theirs: "B3" is 11 + 5 * 12 = 71, just below "C4" at 72.
    static constexpr int kClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3) return -1;
    const QChar letter = name[0];
    if (letter < u'A' || letter > u'G') return -1;
    int pitch = kClass[letter.unicode() - 'A'];
    const bool sharp = name[1] == u'#';
    if (sharp) ++pitch;
    // A sharp needs exactly three characters and a plain note exactly two, which refuses both "C#"
    // without an octave and "C34".
    if (sharp != (name.size() == 3)) return -1;
    const QChar digit = name.back();
    if (digit < u'0' || digit > u'9') return -1;
    const int n = pitch + (digit.unicode() - '0' + 2) * 12;
    // Octave 8 goes past the range after G: "G#8" would be 128 and gives -1.
    return n <= 127 ? n : -1;
}

// ---------------------------------------------------------------------------

namespace kronos {

namespace {
// Signed bytes, so that the values compare directly with the arguments of GetDrumKitIndex. Numbers
// above 127 do not fit, and in the braces below they would not compile.
struct Row {
    int8_t Lsb;
    int8_t Program;
};
// Kit list rows in list order; bank select MSB 0 for all.
constexpr std::array<Row, kKitCount> kRows{{
    {16, 26},  {16, 24},  {16, 28},  {16, 34},  {16, 29},  {16, 20},  {16, 18},  {16, 21},  {16, 23},  {16, 22},
    {16, 31},  {16, 72},  {16, 75},  {16, 76},  {16, 77},  {16, 74},  {16, 73},  {16, 81},  {16, 78},  {16, 80},
    {16, 79},  {15, 106}, {15, 109}, {15, 110}, {15, 111}, {15, 108}, {15, 107}, {16, 65},  {16, 60},  {16, 62},
    {16, 61},  {16, 63},  {16, 64},  {16, 37},  {16, 38},  {16, 38},  {16, 36},  {16, 66},  {16, 67},  {16, 67},
    {16, 1},   {16, 2},   {16, 3},   {16, 4},   {15, 118}, {15, 119}, {15, 120}, {15, 121}, {15, 122}, {15, 123},
    {15, 124}, {15, 125}, {16, 39},  {16, 11},  {16, 12},  {16, 9},   {16, 13},  {16, 14},  {16, 15},  {16, 16},
    {16, 17},  {16, 10},  {16, 43},  {16, 41},  {16, 42},  {16, 44},  {16, 45},  {16, 46},  {16, 47},  {16, 48},
    {16, 49},  {16, 50},  {16, 51},  {16, 52},  {16, 53},  {16, 54},  {16, 55},  {16, 56},
}};
}  // namespace

int GetDrumKitIndex(int8_t msb, int8_t lsb, int8_t patch)
{
    int found = -1;
    // The loop has no early exit, so that the last of equal rows wins. Setting row 34 and looking
    // its values up again therefore gives 35, not 34.
    for (int k = 0; k < kKitCount; ++k)
        if (msb == 0 && kRows[size_t(k)].Lsb == lsb && kRows[size_t(k)].Program == patch) found = k;
    return found;
}

void SetDrumKitMLP(int index, int8_t& msb, int8_t& lsb, int8_t& patch)
{
    msb = 0;
    if (index < 0 || index >= kKitCount) return;
    lsb = kRows[size_t(index)].Lsb;
    patch = kRows[size_t(index)].Program;
}

}  // namespace kronos

// ---------------------------------------------------------------------------

namespace {

QString quotedName(const QString& path) { return u'"' + QFileInfo(path).fileName() + u'"'; }

// May change its input: for Slots the raw lines are replaced by the parsed names. A refusal by
// AtLeastOne or ExactLines adds no message, and a message from the slot parser is passed on even
// when the bank was loaded.
bool sourceAccepts(const ListSource& s, QStringList& lines, bool german, QStringList& messages)
{
    switch (s.Accept) {
    case Acceptance::Exists: return true;
    case Acceptance::AtLeastOne: return !lines.isEmpty();
    case Acceptance::ExactLines: return lines.size() == s.Count;
    case Acceptance::Slots: {
        const UserBankFile bank =
            parseUserBankText(lines.join(u'\n'), QFileInfo(s.UserFile).fileName(), s.Count, german);
        if (!bank.Message.isEmpty()) messages << bank.Message;
        if (!bank.Loaded) return false;
        lines = bank.Names;
        return true;
    }
    }
    return false;
}

}  // namespace

LoadedList loadListSource(const ListSource& source, bool german)
{
    LoadedList out;
    if (!source.UserFile.isEmpty() && QFileInfo::exists(source.UserFile)) {
        out.UserExists = true;
        // Read into a list of its own, so that lines of a refused user file cannot mix with the
        // built-in list.
        QStringList lines;
        // A folder with the file's name passes the exists test but cannot be read as a list; it
        // gets the same message as an unreadable file, and the built-in list is tried next.
        if (!QFileInfo(source.UserFile).isFile() || !readListFile(source.UserFile, lines))
            out.Messages << quotedName(source.UserFile) +
                                tr2(german, " kann nicht gelesen werden!", " cannot be read!");
        else if (sourceAccepts(source, lines, german, out.Messages)) {
            out.Lines = lines;
            out.FromUser = true;
            return out;
        }
    }
    // Reached without a user file as well as after a refused one; messages collected so far are
    // kept. If this read fails too, the lines are emptied, so that Found being false goes with an
    // empty list.
    if (source.BuiltIn.isEmpty() || !readListFile(source.BuiltIn, out.Lines)) {
        out.Lines.clear();
        out.Found = false;
        if (!source.BuiltIn.isEmpty())
            out.Messages << u'"' + source.BuiltIn + u'"' +
                                tr2(german, " fehlt oder ist beschädigt!", " is missing or damaged!");
    }
    return out;
}

QString overwriteQuestion(const QString& fileName, bool german, OverwriteWording wording)
{
    // The wording argument matters for the English text alone; the German question names the file
    // exactly as passed in.
    if (german)
        return QStringLiteral("Es existiert bereits eine Datei mit dem Namen \"") + fileName +
               QStringLiteral("\"!\rWollen Sie diese Datei überschreiben?");
    if (wording == OverwriteWording::NamedEnglish)
        return QStringLiteral("There is already a file with the name \"") + QFileInfo(fileName).completeBaseName() +
               QStringLiteral("\"!\rDo you want to overwrite it?");
    return QStringLiteral("There is a file with the same name!\rDo you want to overwrite it?");
}

QString listSavedMessage(const QString& fileName, bool german)
{
    if (german)
        return QStringLiteral("Die Sounds wurden in der Datei \"") + fileName +
               QStringLiteral("\", im Installationsverzeichniss gespeichert!");
    // completeBaseName drops the folder and the last extension: "a.b.txt" appears as "a.b".
    return QStringLiteral("The sounds were save in file \"") + QFileInfo(fileName).completeBaseName() +
           QStringLiteral("\", into the install dir!");
}

QString listSavedInDataFolderMessage(const QString& fileName, bool german)
{
    if (german)
        return QStringLiteral("Die Sounds wurden in der Datei \"") + fileName +
               QStringLiteral("\" im Datenordner gespeichert!");
    return QStringLiteral("The sounds were saved in file \"") + QFileInfo(fileName).completeBaseName() +
           QStringLiteral("\" in the data folder!");
}

QString listUnreadMessage(const QString& fileName, bool german)
{
    return quotedName(fileName) + tr2(german, " konnte nicht gelesen werden: es wurde nichts geschrieben.",
                                      " could not be read: nothing was written.");
}

WriteResult writeSoundList(const QString& path, const QStringList& lines, bool german)
{
    QByteArray bytes;
    // The list is encoded in memory before the save begins, so the file is handed over in one
    // piece. A list without lines gives an empty file.
    for (const QString& l : lines) bytes += stringToAnsi(l) + "\r\n";
    const FileSaveResult w = SaveFileBytes(path, bytes);
    WriteResult r;
    r.Ok = w.ok();
    if (!r.Ok) {
        r.Message = quotedName(path) + tr2(german, " kann nicht geschrieben werden!", " cannot be written!");
        // The not-a-file status gets a fixed text here; any other failure passes on the system's
        // own error text.
        r.Reason = w.status == FileSaveResult::NotAFile ? QStringLiteral("not a regular file") : w.systemError;
    }
    return r;
}

}  // namespace vlx
