#include "support/TestUtil.h"
#include "core/Track.h"
#include "editors/keyedit/ChordTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <map>

#include <ostream>

using namespace vlx;

namespace {

QByteArray zeros(int n) { return QByteArray(n, '0'); }

T_StringChords row(const char* name, int code, int bass, const char* value)
{
    return {QString::fromLatin1(name), uint8_t(code), uint8_t(bass), QByteArray(value)};
}

// A 128-note pattern with the given notes sounding.
QByteArray notes(std::initializer_list<int> list)
{
    QByteArray p(128, '0');
    for (int n : list) p[n] = '1';
    return p;
}

}  // namespace

TEST(ChordTable, TriadGroupExpandsIntoVoicingsBassCombinationsAndTwelveRoots)
{
    const std::vector<T_StringChords> rows1 = {
        row("C", 0, 0, "100010010000000000000000"),
        row("C", 0, 8, "000010000000100000010000"),
        row("C", 0, 5, "000000010000"),
    };
    const auto t = BuildChordTable(rows1, {});
    // 12 x (2 voicing rows + 8 derived + 1 bass row x 8 derived)
    ASSERT_EQ(t.size(), size_t(12 * (2 + 8 + 8)));

    // The derived voicings, lower and upper octave, in their fixed order.
    const char* derived[8] = {"100010010000000000000000", "100000010000000010000000", "100010000000000000010000",
                              "100000000000000010010000", "100010010000100000000000", "100000010000100010000000",
                              "100010000000100000010000", "100000000000100010010000"};
    for (int d = 0; d < 8; ++d) {
        const T_ChordsRec& onC = t[size_t(12 * (2 + d))];
        EXPECT_EQ(onC.Topology, QByteArray(derived[d]) + zeros(24)) << d;
        EXPECT_EQ(onC.Name, QStringLiteral("C"));
    }
    // Second derived voicing on D: two zeros in front, ChordRoot 0x32.
    const T_ChordsRec& onD = t[size_t(12 * 3 + 2)];
    EXPECT_EQ(onD.Topology, zeros(2) + QByteArray(derived[1]) + zeros(22));
    EXPECT_EQ(onD.ChordRoot, 0x32);
    EXPECT_EQ(onD.Name, QStringLiteral("D"));
    // The voicing row as written comes first, padded by an empty octave.
    EXPECT_EQ(t[12].Topology, QByteArray("000010000000100000010000") + zeros(24));
    EXPECT_EQ(t[12].Bass, 8);
    // Bass combinations: the bass octave, then each derived voicing.
    const T_ChordsRec& combo = t[size_t(12 * 10 + 12 * 1 + 1)];  // second combination, on Db
    EXPECT_EQ(combo.Topology, zeros(1) + "000000010000" + derived[1] + zeros(11));
    EXPECT_EQ(combo.Bass, 5);
    EXPECT_EQ(combo.ChordRoot, 0x22);
    EXPECT_EQ(combo.Name, QStringLiteral("Db"));
}

TEST(ChordTable, RootSpellingAndDerivationCountsByTones)
{
    const std::vector<T_StringChords> rows1 = {
        row("Cm7", 10, 0, "100100010010000000000000"),       // 4 tones: 16 derived
        row("C7(9)", 22, 0, "101010010010000000000000"),     // 5 tones: 17 derived
        row("CM7(#11)", 3, 0, "101010110001000000000000"),   // 6 tones: 33 derived
        row("C5", 0, 0, "100000010000000000000000"),         // 2 tones: none
        row("C5", 0, 5, "000000010000"),                     // bass row without derivations
        row("Cdim7", 18, 0, "100100100100100000000000"),      // 4 tones in the base octave
    };
    const auto t = BuildChordTable(rows1, {});
    EXPECT_EQ(t.size(), size_t(12 * ((1 + 16) + (1 + 17) + (1 + 33) + 1 + (1 + 16))));
    const char* names[12] = {"Cm7", "Dbm7", "Dm7", "Ebm7", "Em7", "Fm7", "Gbm7", "Gm7", "Abm7", "Am7", "Bbm7", "Bm7"};
    const uint8_t roots[12] = {0x31, 0x22, 0x32, 0x23, 0x33, 0x34, 0x25, 0x35, 0x26, 0x36, 0x27, 0x37};
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(t[size_t(r)].Name, QString::fromLatin1(names[r]));
        EXPECT_EQ(t[size_t(r)].ChordRoot, roots[r]);
        EXPECT_EQ(t[size_t(r)].ChordType, 10);
        EXPECT_EQ(t[size_t(r)].Topology.size(), 48);
    }
    // Five tones: the last derived voicing is the base with an upper C.
    const size_t fiveLast = size_t(12 * (17 + 1 + 16));
    EXPECT_EQ(t[fiveLast].Topology, QByteArray("101010010010100000000000") + zeros(24));
}

TEST(ChordTable, WideVoicingsAreUsedAsWritten)
{
    const std::vector<T_StringChords> rows2 = {
        row("C", 0, 0, "0000000100001000100000001"),
        row("C", 0, 5, "000000010000"),
    };
    const auto t = BuildChordTable({}, rows2);
    ASSERT_EQ(t.size(), size_t(24));
    EXPECT_EQ(t[0].Topology, QByteArray("0000000100001000100000001") + zeros(23));
    EXPECT_EQ(t[12 + 11].Topology, zeros(11) + "000000010000" + "0000000100001000100000001");
    EXPECT_EQ(t[12 + 11].Name, QStringLiteral("B"));
}

TEST(ChordTable, LookupGivesTheFirstEntryInArrayOrder)
{
    const ChordTable& table = SharedChordTable();
    ASSERT_GT(table.count(), 1000);
    // Equal topologies under different names: the index must answer as a
    // search from the start would.
    std::map<QByteArray, int> first;
    for (int i = 0; i < table.count(); ++i) first.emplace(table.entries()[size_t(i)].Topology, i);
    for (const auto& [topology, index] : first)
        ASSERT_EQ(table.FindChordPattern(topology), &table.entries()[size_t(index)]);

    const T_ChordsRec* c = table.FindChordPattern(QByteArray("100010010000") + zeros(36));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Name, QStringLiteral("C"));
    EXPECT_EQ(c->ChordRoot, 0x31);
    EXPECT_EQ(c->ChordType, 0);
    EXPECT_EQ(c->Bass, 0);
    const T_ChordsRec* d = table.FindChordPattern(QByteArray("00100010010000") + zeros(34));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Name, QStringLiteral("D"));
    EXPECT_EQ(d->ChordRoot, 0x32);
    const T_ChordsRec* db = table.FindChordPattern(QByteArray("0100010010000") + zeros(35));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->Name, QStringLiteral("Db"));
    EXPECT_EQ(db->ChordRoot, 0x22);
    EXPECT_EQ(table.FindChordPattern(QByteArray("111111111111") + zeros(36)), nullptr);
    // Ambiguous readings: the row written first wins (A C E G reads as Am7).
    EXPECT_EQ(table.FindChordPattern(QByteArray("000000000100100010010000") + zeros(24))->Name, QStringLiteral("Am7"));
}

TEST(ChordTable, MalformedSourceIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[1]\nC\t0\t0\t1000100100000000000000x0\n");
    f.close();
    std::vector<T_StringChords> r1, r2;
    QString error;
    EXPECT_FALSE(ReadChordSourceRows(path, r1, r2, &error));
    EXPECT_TRUE(error.contains("line 2"));
    EXPECT_TRUE(r1.empty());
    EXPECT_FALSE(ReadChordSourceRows(dir.filePath("missing.txt"), r1, r2, &error));
}

TEST(DetectChord, ReadsTheSoundingNotes)
{
    const ChordTable& table = SharedChordTable();
    struct Case {
        const char* what;
        QByteArray pattern;
        bool pressed;
        bool german;
        const char* expected;
    };
    const Case cases[] = {
        {"triad in two octaves", notes({36, 40, 43, 72, 76, 79}), true, false, "C"},
        {"open voicing", notes({48, 67, 76}), true, false, "C"},
        {"two notes", notes({48, 52}), true, false, ""},
        {"nothing", notes({}), true, false, ""},
        {"D sus2 pressed", notes({50, 52, 57}), true, false, "Asus4"},
        {"D sus2 dragged", notes({50, 52, 57}), false, false, "Dsus2"},
        {"E sus2 pressed, German", notes({52, 54, 59}), true, true, "Hsus4"},
        {"slash bass, pressed", notes({39, 48, 52, 55}), true, false, "C/Eb"},
        {"slash bass, dragged", notes({39, 48, 52, 55}), false, false, "C/Eb"},
        {"no chord", notes({48, 49, 50, 51}), true, false, ""},
        {"top octave double dropped", notes({48, 52, 55, 64}), true, false, "C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectChordFromNotes(table, c.pattern, c.pressed, c.german), QString::fromLatin1(c.expected))
            << c.what;
}

TEST(DetectChord, NoteOnAtTheTickSoundsNoteOffAtTheTickHasEnded)
{
    TMyTrack trk;
    AppendEvent(trk, NewAnchorEvent());
    for (int n : {60, 64, 67}) AppendEvent(trk, NewChannelEvent(0x92, uint8_t(n), 100, 0));
    AppendEvent(trk, NewChannelEvent(0x92, 70, 100, 480));       // C7 from 480
    AppendEvent(trk, NewChannelEvent(0x82, 70, 0, 960));         // its seventh ends at 960
    AppendEvent(trk, NewChannelEvent(0x93, 61, 100, 0));         // another channel: not heard
    AppendEvent(trk, NewEndOfTrackEvent(2000));
    const ChordTable& table = SharedChordTable();
    EXPECT_EQ(DetectChord(table, trk, 2, 479, true, false), QStringLiteral("C"));
    EXPECT_EQ(DetectChord(table, trk, 2, 480, true, false), QStringLiteral("C7"));
    EXPECT_EQ(DetectChord(table, trk, 2, 960, true, false), QStringLiteral("C"));
    EXPECT_EQ(DetectChord(table, trk, 5, 480, true, false), QString());
    FreeTrackEvents(trk);
}

TEST(DetectChord, EveryChordTypeOnEveryRootInRootPositionAndInversion)
{
    struct Type {
        const char* name;  // on C
        std::vector<int> tones;
    };
    const Type types[] = {
        {"C", {0, 4, 7}},           {"C6", {0, 4, 7, 9}},          {"CM7", {0, 4, 7, 11}},
        {"CM7(#11)", {0, 4, 6, 7, 11}}, {"C9", {0, 2, 4, 7}},      {"CM7(9)", {0, 2, 4, 7, 11}},
        {"C6(9)", {0, 2, 4, 7, 9}}, {"Caug", {0, 4, 8}},           {"Cm", {0, 3, 7}},
        {"Cm6", {0, 3, 7, 9}},      {"Cm7", {0, 3, 7, 10}},        {"Cm7(b5)", {0, 3, 6, 10}},
        {"Cm(9)", {0, 2, 3, 7}},    {"Cm7(9)", {0, 2, 3, 7, 10}},  {"Cm7(11)", {0, 3, 5, 7, 10}},
        {"CmM7", {0, 3, 7, 11}},    {"CmM7(9)", {0, 2, 3, 7, 11}}, {"Cdim", {0, 3, 6}},
        {"Cdim7", {0, 3, 6, 9}},    {"C7", {0, 4, 7, 10}},         {"C7sus4", {0, 5, 7, 10}},
        {"C7(b5)", {0, 4, 6, 10}},  {"C7(9)", {0, 2, 4, 7, 10}},   {"C7(#11)", {0, 4, 6, 7, 10}},
        {"C7(13)", {0, 4, 7, 9, 10}}, {"C7(b9)", {0, 1, 4, 7, 10}}, {"C7(b13)", {0, 4, 7, 8, 10}},
        {"C7(#9)", {0, 3, 4, 7, 10}}, {"CM7aug", {0, 4, 8, 11}},   {"C7aug", {0, 4, 8, 10}},
        {"Csus4", {0, 5, 7}},       {"Csus2", {0, 2, 7}},          {"C(b5)", {0, 4, 6}},
        {"CM7(b5)", {0, 4, 6, 11}}, {"CmM7(b5)", {0, 3, 6, 11}},
    };
    const char* roots[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const ChordTable& table = SharedChordTable();
    for (const Type& t : types) {
        for (int r = 0; r < 12; ++r) {
            const QString expected = QString::fromLatin1(roots[r]) + QString::fromLatin1(t.name).mid(1);
            QByteArray rootPosition(128, '0'), inversion(128, '0');
            for (int tone : t.tones) rootPosition[48 + r + tone] = '1';
            // First inversion: the second tone lowest, the root an octave up.
            for (int tone : t.tones) inversion[48 + r + (tone == 0 ? 12 : tone)] = '1';
            // The drag reading (no sus2 rewrite) names what the table holds.
            EXPECT_EQ(DetectChordFromNotes(table, rootPosition, false, false), expected) << "root position";
            // An inversion can sound like another chord: it reads as the
            // chord itself, or as a chord of the same notes on another root.
            auto pitchSet = [](const std::vector<int>& tones, int root) {
                std::vector<int> s;
                for (int tone : tones) s.push_back((root + tone) % 12);
                std::sort(s.begin(), s.end());
                return s;
            };
            QStringList readings;
            for (const Type& other : types)
                for (int r2 = 0; r2 < 12; ++r2)
                    if (pitchSet(other.tones, r2) == pitchSet(t.tones, r))
                        readings << QString::fromLatin1(roots[r2]) + QString::fromLatin1(other.name).mid(1);
            const QString inv = DetectChordFromNotes(table, inversion, false, false);
            EXPECT_TRUE(readings.contains(inv)) << "inversion of " << expected.toStdString() << " read as "
                                                << inv.toStdString();
            if (!readings.contains(expected)) ADD_FAILURE() << "no reading of itself";
        }
    }
}

TEST(DetectChord, BassUnderATriad)
{
    const ChordTable& table = SharedChordTable();
    // G under C E G: the table's "C" over the bass G.
    QByteArray p = notes({43, 48, 52, 55});
    QByteArray q = p;
    for (int at = q.indexOf(QByteArray(12, '0')); at >= 0; at = q.indexOf(QByteArray(12, '0'))) q.remove(at, 12);
    const T_ChordsRec* e = table.FindChordPattern(q.leftJustified(48, '0', true));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name, QStringLiteral("C"));
    EXPECT_EQ(e->Bass, 5);
    EXPECT_EQ(DetectChordFromNotes(table, p, true, false), QStringLiteral("C"));
}

// First and second inversion of every chord type, on every root: each reads
// as the chord itself, except where its lowest note is the root of another
// chord of the same notes (Cm7 over Eb is Eb6); symmetric chords take the
// name of their lowest note. The readings on C are spelled out; every other
// root reads the same names transposed. A sus chord whose lowest note is the
// root of neither reading (D G C) may read as either sus chord of its notes.
TEST(DetectChord, InversionsOfEveryChordTypeReadTheSameOnEveryRoot)
{
    struct Type {
        const char* name;
        std::vector<int> tones;
        const char* first;   // root moved up an octave
        const char* second;  // root and second tone moved up
    };
    const Type types[] = {
        {"C", {0, 4, 7}, "C", "C"},                    {"C6", {0, 4, 7, 9}, "C6", "C6"},
        {"CM7", {0, 4, 7, 11}, "CM7", "CM7"},          {"CM7(#11)", {0, 4, 6, 7, 11}, "CM7(#11)", "CM7(#11)"},
        {"C9", {0, 2, 4, 7}, "C9", "C9"},              {"CM7(9)", {0, 2, 4, 7, 11}, "CM7(9)", "CM7(9)"},
        {"C6(9)", {0, 2, 4, 7, 9}, "C6(9)", "C6(9)"},  {"Caug", {0, 4, 8}, "Eaug", "Abaug"},
        {"Cm", {0, 3, 7}, "Cm", "Cm"},                 {"Cm6", {0, 3, 7, 9}, "Cm6", "Cm6"},
        {"Cm7", {0, 3, 7, 10}, "Eb6", "Eb6"},          {"Cm7(b5)", {0, 3, 6, 10}, "Ebm6", "Ebm6"},
        {"Cm(9)", {0, 2, 3, 7}, "Cm(9)", "Cm(9)"},     {"Cm7(9)", {0, 2, 3, 7, 10}, "Cm7(9)", "Cm7(9)"},
        {"Cm7(11)", {0, 3, 5, 7, 10}, "Eb6(9)", "Eb6(9)"}, {"CmM7", {0, 3, 7, 11}, "CmM7", "CmM7"},
        {"CmM7(9)", {0, 2, 3, 7, 11}, "CmM7(9)", "CmM7(9)"}, {"Cdim", {0, 3, 6}, "Cdim", "Cdim"},
        {"Cdim7", {0, 3, 6, 9}, "Ebdim7", "Gbdim7"},   {"C7", {0, 4, 7, 10}, "C7", "C7"},
        {"C7sus4", {0, 5, 7, 10}, "C7sus4", "C7sus4"}, {"C7(b5)", {0, 4, 6, 10}, "C7(b5)", "Gb7(b5)"},
        {"C7(9)", {0, 2, 4, 7, 10}, "C7(9)", "C7(9)"}, {"C7(#11)", {0, 4, 6, 7, 10}, "C7(#11)", "C7(#11)"},
        {"C7(13)", {0, 4, 7, 9, 10}, "C7(13)", "C7(13)"}, {"C7(b9)", {0, 1, 4, 7, 10}, "C7(b9)", "C7(b9)"},
        {"C7(b13)", {0, 4, 7, 8, 10}, "C7(b13)", "C7(b13)"}, {"C7(#9)", {0, 3, 4, 7, 10}, "C7(#9)", "C7(#9)"},
        {"CM7aug", {0, 4, 8, 11}, "CM7aug", "CM7aug"}, {"C7aug", {0, 4, 8, 10}, "C7aug", "C7aug"},
        {"Csus4", {0, 5, 7}, "Fsus2", "Csus4|Fsus2"},  {"Csus2", {0, 2, 7}, "Csus2|Gsus4", "Gsus4"},
        {"C(b5)", {0, 4, 6}, "C(b5)", "C(b5)"},        {"CM7(b5)", {0, 4, 6, 11}, "CM7(b5)", "CM7(b5)"},
        {"CmM7(b5)", {0, 3, 6, 11}, "CmM7(b5)", "CmM7(b5)"},
    };
    const char* roots[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // A name on C moved up r semitones: its root letter (and accidental) respelled.
    auto transposed = [&](const QString& name, int r) {
        const int len = name.size() > 1 && (name[1] == 'b' || name[1] == '#') ? 2 : 1;
        int pc = -1;
        for (int i = 0; i < 12; ++i)
            if (name.left(len) == QLatin1String(roots[i])) pc = i;
        EXPECT_GE(pc, 0) << name.toStdString();
        return QString::fromLatin1(roots[(pc + r) % 12]) + name.mid(len);
    };
    const ChordTable& table = SharedChordTable();
    for (const Type& t : types) {
        for (int r = 0; r < 12; ++r) {
            QByteArray first(128, '0'), second(128, '0');
            for (int tone : t.tones) {
                first[48 + r + (tone == 0 ? 12 : tone)] = '1';
                second[48 + r + (tone <= t.tones[1] ? tone + 12 : tone)] = '1';
            }
            auto expect = [&](const QByteArray& pattern, const char* names, const char* which) {
                QStringList allowed;
                for (const QString& n : QString::fromLatin1(names).split('|')) allowed << transposed(n, r);
                const QString got = DetectChordFromNotes(table, pattern, false, false);
                EXPECT_TRUE(allowed.contains(got)) << t.name << " " << which << " inversion on " << roots[r] << " read as "
                                                   << got.toStdString();
            };
            expect(first, t.first, "first");
            expect(second, t.second, "second");
        }
    }
}
