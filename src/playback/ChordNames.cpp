/*
 * Answers questions about chord words and chord lines from two name tables that are built once and
 * then only read. A single word is looked up directly, or split at its slash and tested in two
 * parts. A whole line is cut into tokens by NextChordToken, and IsExtChordLine adds up what
 * ClassifyChordText says of each token. The German switch and the section words come in with each
 * call, so the tables are the only state kept here.
 */
#include "playback/ChordNames.h"

#include <QHash>


namespace vlx {

namespace {

// The chord types in table order: what follows the root.
constexpr const char16_t* kSuffixes[kChordTypes] = {
    u"", u"+", u"+5", u"+5/7", u"+5(7)", u"+7", u"+9", u"-", u"-5", u"-5/7", u"-5(7)", u"-7", u"-9",
    u"\u00B0", u"\u00B07", u"\u00B0j7", u"13", u"1+2+5", u"1+5", u"1+8", u"2", u"4", u"47", u"4/7", u"4(7)",
    u"5", u"5+", u"5-", u"(b5)", u"6", u"69", u"6/9", u"6(9)", u"7", u"79", u"7(9)", u"7/9", u"7/9/#11",
    u"7/9/13", u"7/9/b13", u"7/b9", u"7(b9)", u"7/b9/#11", u"7/b9/13", u"7/b9/b13", u"7/#9", u"7(#9)",
    u"7/#9/#11", u"7/#9/b13", u"7#11", u"7(#11)", u"7/#11", u"7/13", u"7(13)", u"7/13/sus4", u"7/b13",
    u"7(b13)", u"7\u00B0", u"7+", u"7+5", u"7b5", u"7(b5)", u"7aug", u"7sus4", u"7/sus4", u"9", u"9+", u"9-",
    u"0", u"07", u"add9", u"aug", u"aug7", u"dim", u"dim7", u"j", u"j7", u"j9", u"m", u"m-5", u"m5-7", u"m6",
    u"m6/9", u"m6(9)", u"m7", u"m7+", u"m7-5", u"m7b5", u"m7(b5)", u"m7/b5", u"m7/9", u"m7(9)", u"m7/9/11",
    u"m7/11", u"m7_11", u"m7(11)", u"m9", u"m(9)", u"m_add9", u"m_add11", u"m_maj7", u"m_maj7/9", u"mM7",
    u"mM7b5", u"mM7(b5)", u"mM7_9", u"mM7(9)", u"msus4", u"maj", u"maj7", u"maj7/9", u"maj7(9)",
    u"maj7/9/13", u"maj7/#5", u"maj7/#11", u"maj7/13", u"maj7(13)", u"maj7+5", u"maj7+11", u"maj9", u"mj7",
    u"mj9", u"sus2", u"sus4", u"M", u"M6", u"M6(9)", u"M7", u"M7b5", u"M7/9", u"M7(9)", u"M7#11", u"M7(#11)",
    u"M7aug", u"M9", u"M(9)",
};

constexpr const char16_t* kFlatRoots[kChordRoots] = {u"C", u"Db", u"D", u"Eb", u"E", u"F",
                                                     u"Gb", u"G", u"Ab", u"A", u"Bb", u"B"};
constexpr const char16_t* kSharpRoots[kChordRoots] = {u"C", u"C#", u"D", u"D#", u"E", u"F",
                                                      u"F#", u"G", u"G#", u"A", u"A#", u"B"};

struct NameTable {
    // Names gives index to name. FirstIndex gives name to index and holds the lowest index where a
    // name occurs more than once.
    std::vector<QString> Names;
    QHash<QString, int> FirstIndex;
};

NameTable buildTable(bool german)
{
    NameTable t;
    t.Names.reserve(kChordNames);
    // The nesting order is the index formula, so it must not change: half 1, type 1 ("+") and root
    // 1 give 1632 + 12 + 1 = 1645, which is "C#+".
    for (int half = 0; half < 2; ++half) {
        for (int type = 0; type < kChordTypes; ++type) {
            for (int root = 0; root < kChordRoots; ++root) {
                QString r = QString::fromUtf16(half == 0 ? kFlatRoots[root] : kSharpRoots[root]);
                // In German spelling "B" is root 10 and "H" is root 11, so the same word "B" has a
                // different index in each table.
                if (german) {
                    if (root == 11) r = QStringLiteral("H");
                    else if (root == 10) r = QStringLiteral("B");  // B flat and A sharp
                }
                t.Names.push_back(r + QString::fromUtf16(kSuffixes[type]));
            }
        }
    }
    // The naturals are spelled alike in both halves, so "C" stands at 0 and again at 1632.
    // QHash::insert replaces an existing value, and without the test the later index would win.
    for (int i = 0; i < int(t.Names.size()); ++i)
        if (!t.FirstIndex.contains(t.Names[size_t(i)])) t.FirstIndex.insert(t.Names[size_t(i)], i);
    return t;
}

const NameTable& table(bool german)
{
    // The first call of either language builds both tables. Initialisation of local statics is
    // thread-safe in C++.
    static const NameTable english = buildTable(false);
    static const NameTable germanTable = buildTable(true);
    return german ? germanTable : english;
}

bool inTable(const QString& w, bool german) { return table(german).FirstIndex.contains(w); }

bool isSlashOrDash(const QString& w) { return w == QLatin1String("/") || w == QLatin1String("-"); }

// L/R: L must be a name; R a name, or the first character of L followed by R
// ("C7/9" because "C9" is).
bool slashChord(const QString& w, bool german)
{
    // The word must contain a slash, which both callers check first. Only the first character of
    // the left part is joined to the right part: "Db7/9" passes because "Db7" and "D9" are names.
    const int slash = w.indexOf(QLatin1Char('/'));
    const QString left = w.left(slash), right = w.mid(slash + 1);
    if (!inTable(left, german)) return false;
    return inTable(right, german) || inTable(left.left(1) + right, german);
}

bool isSeparator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('|') || c == QLatin1Char(':'); }

}  // namespace

QString ChordNameAt(int index, bool german)
{
    if (index < 0 || index >= kChordNames) return {};
    return table(german).Names[size_t(index)];
}

int ChordNameIndex(const QString& word, bool german) { return table(german).FirstIndex.value(word, -1); }

bool IsChordName(const QString& word, bool german)
{
    // This has to come before the slash test: "/" alone would be split into two empty parts and
    // rejected.
    if (isSlashOrDash(word)) return true;
    if (!word.contains(QLatin1Char('/'))) return inTable(word, german);
    return slashChord(word, german);
}

int ClassifyChordText(const QString& word, const ChordContext& ctx)
{
    if (isSlashOrDash(word)) return 0;
    if (!word.contains(QLatin1Char('/'))) {
        // Section words go before the table, so a word that is both counts as 0. The comparison is
        // exact, case included, unlike the one in IsChordLineText.
        if (ctx.SectionWords.contains(word)) return 0;
        return inTable(word, ctx.UseGermanChords) ? 1 : -1;
    }
    return slashChord(word, ctx.UseGermanChords) ? 1 : -1;
}

bool IsBlankText(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

bool IsChordLineText(const QString& text, const QStringList& sectionWords)
{
    if (IsBlankText(text) || sectionWords.isEmpty()) return false;
    const QString t = text.toLower();
    int a = 0, b = int(t.size());
    while (a < b && t[a].unicode() <= 32) ++a;
    while (b > a && t[b - 1].unicode() <= 32) --b;
    const QString core = t.mid(a, b - a);
    for (const QString& w : sectionWords)
        if (core == w.toLower()) return true;
    return false;
}

// The outputs are written only when a token is found. A token has at least one character, so a
// caller that continues at start + length always moves on.
bool NextChordToken(const QString& text, int from, int& start, int& length)
{
    const int n = int(text.size());
    int p = from;
    while (p < n && isSeparator(text[p])) ++p;
    if (p >= n) return false;
    int e = p;
    while (e < n) {
        const QChar c = text[e];
        if (c == QLatin1Char(' ') || c == QLatin1Char('|')) break;
        // A colon inside a word otherwise stays in it: "Intro:" is one token, while "C:||" ends
        // before the colon and gives "C".
        if (c == QLatin1Char(':') && e + 2 < n && text[e + 1] == QLatin1Char('|') && text[e + 2] == QLatin1Char('|'))
            break;
        ++e;
    }
    start = p;
    length = e - p;
    return true;
}

int IsExtChordLine(const QString& text, const ChordContext& ctx)
{
    if (IsBlankText(text)) return 0;
    const QString line = text + QStringLiteral("    ");
    int sum = 0, pos = 0, start = 0, len = 0;
    while (NextChordToken(line, pos, start, len)) {
        pos = start + len;
        const QString tok = line.mid(start, len);
        if (tok == QLatin1String("/") || tok == QLatin1String("-") || tok == QLatin1String("cc")) continue;
        const int c = ClassifyChordText(tok, ctx);
        // One unknown word voids the line, whatever was counted before it: "C G hello" gives 0,
        // while "| C / Am |" gives 2.
        if (c < 0) return 0;
        sum += c;
    }
    return sum;
}

}  // namespace vlx
