/*
 * Turns a text file of chord patterns written on C into a lookup table for twelve roots, and names
 * the chord that a set of sounding notes makes. Source rows are read into two lists, grouped,
 * expanded into 48-character patterns and indexed by pattern; where two entries share a pattern
 * the earlier one wins, so the order of expansion decides names. Detection reduces the sounding
 * notes to the same 48-character form, then tries the table again and again while it folds or
 * drops tones. Each retry runs only if the ones before it found nothing, and most of them change
 * the pattern for those that follow.
 */
#include "editors/keyedit/ChordTable.h"

#include "core/FileRead.h"
#include "core/Track.h"
#include "sounds/DataPaths.h"

#include <QFile>

#include <array>

namespace vlx {

namespace {

// In the table below the high digit of the byte is 3 for a natural and 2 for a flat, and the low
// digit counts the letters from C = 1 to B = 7. The byte and the spelling of a row must agree.
struct Root {
    uint8_t byte;
    char letter;
    bool flat;
};

// The twelve roots from C up; black keys are spelled as flats.
constexpr std::array<Root, 12> kRoots = {{{0x31, 'C', false}, {0x22, 'D', true}, {0x32, 'D', false},
                                          {0x23, 'E', true},  {0x33, 'E', false}, {0x34, 'F', false},
                                          {0x25, 'G', true},  {0x35, 'G', false}, {0x26, 'A', true},
                                          {0x36, 'A', false}, {0x27, 'B', true},  {0x37, 'B', false}}};

// Length of every table pattern. Lookup compares whole strings, so a pattern of any other length
// never matches.
constexpr int kTopology = 48;

// Cuts or pads at the high end only, so character k keeps its pitch.
QByteArray fitted(QByteArray p, int length)
{
    if (p.size() > length) p.truncate(length);
    while (p.size() < length) p.append('0');
    return p;
}

// Expects a name that begins with the one letter C: that letter is replaced and a flat goes in
// behind it, so "Cm7" on E flat becomes "Ebm7".
QString nameOnRoot(const QString& nameOnC, const Root& root)
{
    if (nameOnC.isEmpty()) return nameOnC;
    QString n = nameOnC;
    n[0] = QChar(root.letter);
    if (root.flat) n.insert(1, u'b');
    return n;
}

// Adds twelve entries, one per root. Root r puts r zeros in front, so a tone at character 4 lands
// at 13 for A (r = 9); what passes character 47 is cut off. Bass is an interval and stays the same
// for all roots.
void appendBlock(std::vector<T_ChordsRec>& out, const QByteArray& pattern, const T_StringChords& row)
{
    for (int r = 0; r < 12; ++r) {
        T_ChordsRec e;
        e.Bass = row.Bass;
        e.ChordRoot = kRoots[r].byte;
        e.ChordType = row.Code;
        e.Name = nameOnRoot(row.Name, kRoots[r]);
        e.Topology = fitted(QByteArray(r, '0') + pattern, kTopology);
        out.push_back(std::move(e));
    }
}

// The subsets of the movable tones (2..n) in the order the expansion uses:
// by size, and within one size by ascending tone numbers.
std::vector<std::vector<int>> subsetsBySize(int tones)
{
    std::vector<std::vector<int>> out;
    const int movable = tones - 1;  // tones 2..n
    for (int size = 0; size <= movable; ++size) {
        // For 4 tones and size 2 this yields {2,3}, {2,4}, {3,4}: the rightmost number still below
        // its limit goes up by one and those behind it restart right after it. Size 0 yields the
        // empty set once.
        std::vector<int> pick(size);
        // lexicographic combinations of {2..n} choose size
        for (int i = 0; i < size; ++i) pick[i] = 2 + i;
        while (true) {
            out.push_back(pick);
            int i = size - 1;
            while (i >= 0 && pick[i] == tones - (size - 1 - i)) --i;
            if (i < 0) break;
            ++pick[i];
            for (int j = i + 1; j < size; ++j) pick[j] = pick[j - 1] + 1;
        }
    }
    return out;
}

// One way to spread a base chord over two octaves. Tone 1 is never in the moved list, so the
// lowest tone of the base stays where it is.
struct Derivation {
    std::vector<int> moved;  // tone numbers (1-based) moved up an octave
    bool upperC = false;
};

// Gives 8 derivations for 3 tones, 16 for 4, 17 for 5 and 33 for 6. Any other count gives none,
// and then the group's bass rows add nothing to the table either.
std::vector<Derivation> derivations(int tones)
{
    std::vector<Derivation> out;
    auto add = [&](const std::vector<std::vector<int>>& sets, bool withC) {
        for (const auto& s : sets) out.push_back({s, withC});
    };
    if (tones == 3 || tones == 4) {
        const auto sets = subsetsBySize(tones);
        // 3 tones: {}, {2}, {3}, {2,3}; 4 tones: {}, singles, pairs, {2,3,4}
        add(sets, false);
        add(sets, true);
    } else if (tones == 5 || tones == 6) {
        add(subsetsBySize(tones), false);
        out.push_back({{}, true});
    }
    return out;
}

// Returns 24 characters. With the base tones 0, 4, 7 and tone 2 moved, the result has tones 0, 7
// and 16; upperC adds one at 12.
QByteArray derivedVoicing(const QByteArray& base, const std::vector<int>& tonePositions, const Derivation& d)
{
    QByteArray lower = base;
    QByteArray upper(12, '0');
    for (int t : d.moved) {
        const int pos = tonePositions[t - 1];
        lower[pos] = '0';
        upper[pos] = '1';
    }
    if (d.upperC) upper[0] = '1';
    return lower + upper;
}

// The pointers lead into the vector given to groupsOf, which must neither change nor go away while
// the groups are in use.
struct Group {
    std::vector<const T_StringChords*> voicings;
    std::vector<const T_StringChords*> basses;
};

// Pattern length sorts the rows: over 12 characters is a voicing, exactly 12 with a bass is a bass
// row. Voicings must share the first row's name, while the bass rows that follow join the group
// whatever their name.
std::vector<Group> groupsOf(const std::vector<T_StringChords>& rows)
{
    std::vector<Group> out;
    size_t i = 0;
    while (i < rows.size()) {
        Group g;
        const QString& name = rows[i].Name;
        while (i < rows.size() && rows[i].Value.size() > 12 && rows[i].Name == name) g.voicings.push_back(&rows[i++]);
        while (i < rows.size() && rows[i].Value.size() == 12 && rows[i].Bass != 0) g.basses.push_back(&rows[i++]);
        // Without this step a row that neither loop takes, such as a 12-character row with bass 0,
        // would keep the outer loop from ever advancing.
        if (g.voicings.empty() && g.basses.empty()) {
            ++i;  // a row that fits no group (a bass row without voicings) is passed over
            continue;
        }
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace

bool ReadChordSourceRows(const QString& path, std::vector<T_StringChords>& rows1,
                         std::vector<T_StringChords>& rows2, QString* error)
{
    rows1.clear();
    rows2.clear();
    QFile f(path);
    if (const FileReadResult r = OpenFileForReading(path, f); !r.ok()) {
        if (error) *error = QStringLiteral("Cannot read the chord table %1: %2").arg(path, FileReadReason(r, false));
        return false;
    }
    std::vector<T_StringChords>* target = nullptr;
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line == "[1]") { target = &rows1; continue; }
        if (line == "[2]") { target = &rows2; continue; }
        const QList<QByteArray> cols = line.split('\t');
        bool okCode = false, okBass = false;
        const int chord = cols.size() == 4 ? cols[1].toInt(&okCode) : -1;
        const int bass = cols.size() == 4 ? cols[2].toInt(&okBass) : -1;
        const QByteArray value = cols.size() == 4 ? cols[3] : QByteArray();
        const bool okValue = !value.isEmpty() && value.size() <= 36 &&
                             value.count('0') + value.count('1') == value.size();
        // A row ahead of the first section mark is malformed too, as it has no target. Both lists
        // are emptied on failure, so a caller never gets half a table.
        if (!target || !okCode || !okBass || chord < 0 || chord > 255 || bass < 0 || bass > 11 || !okValue ||
            cols[0].isEmpty()) {
            if (error) *error = QStringLiteral("Chord table %1, line %2 is malformed.").arg(path).arg(lineNo);
            rows1.clear();
            rows2.clear();
            return false;
        }
        target->push_back({QString::fromUtf8(cols[0]), uint8_t(chord), uint8_t(bass), value});
    }
    return true;
}

std::vector<T_ChordsRec> BuildChordTable(const std::vector<T_StringChords>& rows1,
                                         const std::vector<T_StringChords>& rows2)
{
    std::vector<T_ChordsRec> out;
    for (const Group& g : groupsOf(rows1)) {
        if (g.voicings.empty()) continue;
        const T_StringChords& first = *g.voicings.front();
        // Only the first octave of the first voicing is the base; its tones are what the
        // derivations move.
        const QByteArray base = fitted(first.Value.left(12), 12);
        std::vector<int> tones;
        for (int k = 0; k < 12; ++k)
            if (base[k] == '1') tones.push_back(k);
        std::vector<QByteArray> derived;
        for (const Derivation& d : derivations(int(tones.size()))) derived.push_back(derivedVoicing(base, tones, d));
        // Voicings as written come before the derived ones, so on equal patterns the written row
        // names the chord. The derivation that moves nothing repeats the base and often meets such
        // a duplicate.
        for (const T_StringChords* v : g.voicings) appendBlock(out, v->Value + QByteArray(12, '0'), *v);
        for (const QByteArray& d : derived) appendBlock(out, d + QByteArray(12, '0'), first);
        for (const T_StringChords* b : g.basses)
            for (const QByteArray& d : derived) appendBlock(out, b->Value + d, *b);
    }
    // Rows of the second list are not derived: voicings go in as written, and each bass is
    // combined with the group's first voicing only.
    for (const Group& g : groupsOf(rows2)) {
        for (const T_StringChords* v : g.voicings) appendBlock(out, fitted(v->Value, 36), *v);
        if (g.voicings.empty()) continue;
        for (const T_StringChords* b : g.basses) appendBlock(out, b->Value + g.voicings.front()->Value, *b);
    }
    return out;
}

ChordTable::ChordTable(std::vector<T_ChordsRec> entries) : m_entries(std::move(entries))
{
    // emplace leaves an existing key alone, which is what makes the first of several equal
    // patterns win. Indexes rather than pointers keep the map valid when the table is copied.
    m_first.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) m_first.emplace(m_entries[i].Topology.toStdString(), i);
}

const T_ChordsRec* ChordTable::findExact(const QByteArray& pattern) const
{
    const auto it = m_first.find(pattern.toStdString());
    return it == m_first.end() ? nullptr : &m_entries[it->second];
}

const T_ChordsRec* ChordTable::FindChordPattern(const QByteArray& pattern) const
{
    if (const T_ChordsRec* e = findExact(pattern)) return e;
    // Transposing can push an entry's lowest tone into the second octave (4 + 9 = 13), while
    // detection brings the lowest note into the first. The shift bridges that, and the empty top
    // octave ensures that no tone is lost.
    if (pattern.size() >= kTopology && !pattern.mid(36, 12).contains('1'))
        return findExact((QByteArray(12, '0') + pattern).left(kTopology));
    return nullptr;
}

const ChordTable& SharedChordTable()
{
    // Built once per run. A failed read is kept as an empty table and not tried again, and its
    // message is dropped.
    static const ChordTable table = [] {
        std::vector<T_StringChords> r1, r2;
        if (!ReadChordSourceRows(shippedDataDir() + QStringLiteral("/chords/ChordTable.txt"), r1, r2, nullptr))
            return ChordTable();
        return ChordTable(BuildChordTable(r1, r2));
    }();
    return table;
}

namespace {

int lastOne(const QByteArray& q) { return q.lastIndexOf('1'); }
int firstOne(const QByteArray& q) { return q.indexOf('1'); }

// Csus2 and Gsus4 hold the same notes C, D and G, so the new root lies a fifth above the old one.
QString sus2AsSus4(const QString& name, bool german)
{
    const int p = name.indexOf(QStringLiteral("sus2"));
    if (p < 1) return name;
    struct Row {
        const char* root;
        const char* english;  // null: unchanged
        const char* german;
    };
    static const Row rows[] = {{"C", "G", "G"},   {"C#", "G#", "G#"}, {"Db", "Ab", "Ab"}, {"D", "A", "A"},
                               {"D#", "A#", "B"}, {"Eb", "Bb", "B"},  {"E", "B", "H"},    {"F", "C", "C"},
                               {"F#", "C#", "C#"}, {"Gb", "Db", "Db"}, {"G", "D", "D"},   {"G#", "D#", "D#"},
                               {"Ab", "Eb", "Eb"}, {"A", "E", "E"},   {"A#", "F", nullptr}, {"Bb", "F", nullptr},
                               {"B", "Gb", "F"},  {"H", nullptr, "Gb"}};
    QString root = name.left(p);
    for (const Row& r : rows) {
        if (root != QLatin1String(r.root)) continue;
        const char* mapped = german ? r.german : r.english;
        if (mapped) root = QLatin1String(mapped);
        break;
    }
    return root + QStringLiteral("sus4");
}

}  // namespace

QString DetectChordFromNotes(const ChordTable& table, QByteArray q, bool pressed, bool germanChords)
{
    q = fitted(q, 128);
    if (!q.contains('1')) return {};
    const QByteArray octave(12, '0');
    // Removing twelve characters at a time keeps every note's pitch class. Notes 60, 64, 67 become
    // 0, 4, 7, and the lowest note always ends up within the first twelve characters.
    for (int at = q.indexOf(octave); at >= 0; at = q.indexOf(octave)) q.remove(at, 12);
    if (q.count('1') < 3) return {};
    {
        const int a = lastOne(q);
        const int b = q.lastIndexOf('1', a - 1);
        // A top note that only doubles the next one an octave below is dropped, which can leave
        // two tones for the lookup.
        if (a - b == 12) q[a] = '0';
    }
    const int l = firstOne(q);
    int span = 0;
    while (true) {
        const int m = lastOne(q);
        if (m == l) return {};
        // Brings tones four octaves or more above the lowest one down: with the lowest at 0, a
        // tone at 50 moves to 38. It may land on a tone already there, and the two become one.
        if (m - l >= 48) {
            q[m] = '0';
            q[m - 12] = '1';
            continue;
        }
        span = m - l;
        break;
    }
    q = fitted(q, kTopology);
    const T_ChordsRec* found = table.FindChordPattern(q);
    QString name;
    if (!found && q.contains("00000000000")) {
        QByteArray r = q;
        // Eleven zeros after a tone mean that the twelfth character is its octave, so a doubled
        // tone goes with the gap and the rest moves down: 0, 12, 16, 19 becomes 0, 4, 7. This
        // works on a copy; the later tries start from q.
        for (int at = r.indexOf("00000000000", 1); at >= 1; at = r.indexOf("00000000000", 1)) r.remove(at, 12);
        found = table.FindChordPattern(fitted(r, kTopology));
    }
    if (!found && span > 24) {
        // The top tone of a chord wider than two octaves comes down one octave, and stays there
        // for the tries below.
        const int p = lastOne(q);
        q[p] = '0';
        q[p - 12] = '1';
        found = table.FindChordPattern(q);
    }
    // Counted only now, since the folding above can merge tones. The tries below drop a tone only
    // while more than three are left.
    int n = q.count('1');
    if (!found) {
        const int p = lastOne(q);
        if (n > 3 && p >= 12 && (q[p - 12] == '1' || (p >= 24 && q[p - 24] == '1'))) {
            q[p] = '0';
            --n;
            found = table.FindChordPattern(q);
        }
    }
    if (!found && n > 3 && lastOne(q) >= 12) {
        const int p = lastOne(q);
        if (q[p - 12] == '1') {
            q[p] = '0';
            --n;
            found = table.FindChordPattern(q);
            const int p2 = lastOne(q);
            if (!found && n > 3 && p2 >= 12 && q[p2 - 12] == '1') {
                q[p2] = '0';
                found = table.FindChordPattern(q);
            }
        } else {
            static const char* const kBass[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
            // The lowest tone is taken as a foreign bass and the rest looked up alone. Tones 2,
            // 12, 16, 19 give bass D, and the rest moves down to 0, 4, 7: "C/D" if the table names
            // that C.
            const int f = firstOne(q);  // within the first octave: empty octaves are gone
            const QString bass = QLatin1String(kBass[f % 12]);
            q[f] = '0';
            if (firstOne(q) >= 12) q = fitted(q.mid(12), kTopology);
            found = table.FindChordPattern(q);
            if (found) {
                name = found->Name;
                if (!pressed || !name.startsWith(bass)) name += u'/' + bass;
            }
        }
    }
    if (!found) return {};
    if (name.isEmpty()) name = found->Name;
    if (pressed) name = sus2AsSus4(name, germanChords);
    return name;
}

QString DetectChord(const ChordTable& table, const TMyTrack& track, int channel, int32_t tick, bool pressed,
                    bool germanChords)
{
    // Replays the channel from the head of the track, so the last event of a key up to the tick
    // decides. The walk stops at the first later event and so needs a list in tick order.
    QByteArray notes(128, '0');
    for (PtrMidiEvent ev = track.TrkFirstEvent; ev && ev->NextEvent && ev->Position <= tick; ev = ev->NextEvent) {
        if (!ev->isActive() || !ev->isChannelMessage() || ev->channel() != channel) continue;
        const int note = ev->Value[0] & 0x7F;
        if (ev->kind() == 0x80)
            notes[note] = '0';
        else if (ev->kind() == 0x90)
            notes[note] = ev->Value[1] == 0 ? '0' : '1';
    }
    return DetectChordFromNotes(table, notes, pressed, germanChords);
}

}  // namespace vlx
