// The list layouts, the table builder, kit heads, list sources, the writer and
// the Kronos kit table, checked against lines and values copied by hand from
// the sets' documented formats.
#include "sounds/SoundSetData.h"

#include "sounds/DataPaths.h"
#include "sounds/DrumKits.h"
#include "sounds/SoundLists.h"

#include "SoundsTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vlx;

namespace {

using Col = ListColumn;
using RuleKey = NameRule::Key;
using RulePlace = NameRule::Place;

// Fills the four members that differ from list to list; the others keep the defaults of
// ListLayout, so a test that sets nothing more also checks those defaults. The base is the number
// a list writes for its first program and is taken off on reading: with base 1 a written 17
// becomes Patch 16, with base 0 a written 21 stays 21.
ListLayout makeLayout(std::vector<ListColumn> cols, int base, std::vector<NameRule> names = {}, QString tail = {})
{
    ListLayout l;
    l.Columns = std::move(cols);
    l.ProgramBase = base;
    l.Names = std::move(names);
    l.Tail = std::move(tail);
    return l;
}

// Rules look at the bank number after parsing: MSB 0 turns "Drawbar Orgel" into "GM Drawbar
// Orgel", while MSB 30 leaves the name alone. A filled remark field goes behind the name in
// brackets, an empty one adds nothing. The tail begins with a blank because it is joined directly
// to the line number in an error message.
const ListLayout& limexG4()
{
    // The layout is a function-local static, so its address stays valid for the whole run; the
    // case table in OneTablePerLayout stores such pointers.
    static const ListLayout l = makeLayout({Col::Category, Col::Name, Col::Msb, Col::Lsb, Col::Program, Col::Remark}, 1,
                                       {{RuleKey::Msb, {0}, RulePlace::Prefix, "GM "}}, " beim Import der Sounds für Limex G4");
    return l;
}
// There is no LSB column here, so CC32 comes out as 0. A line may have more fields than the layout
// has columns: in "Bank 0, Grand Piano, 0, 1, 99" the 99 is ignored and the program is still 1,
// stored as 0.
const ListLayout& limexG5()
{
    static const ListLayout l = makeLayout({Col::Category, Col::Name, Col::Msb, Col::Program}, 1,
                                       {{RuleKey::Msb, {0}, RulePlace::Prefix, "GM "}, {RuleKey::Msb, {1}, RulePlace::Prefix, "G4 "}});
    return l;
}
// Programs count from 0 in this list, so a written 5 is stored as 5. The two rules exclude each
// other by their MSB value: bank 0 gets a word in front of the name, bank 26 one behind it.
const ListLayout& doppelpack()
{
    static const ListLayout l =
        makeLayout({Col::Category, Col::Name, Col::Msb, Col::Lsb, Col::Program, Col::Remark}, 0,
               {{RuleKey::Msb, {0}, RulePlace::Prefix, "GM "}, {RuleKey::Msb, {26}, RulePlace::Suffix, " alt"}});
    return l;
}
// The plainest six-column layout, with no name rules and no tail. Other tests copy it and change
// single members (the V3Sound and TE200 cases) or use it where the names must come through
// untouched, as in the encoding checks.
const ListLayout& tradition()
{
    static const ListLayout l = makeLayout({Col::Category, Col::Name, Col::Msb, Col::Lsb, Col::Program, Col::Remark}, 1);
    return l;
}
const ListLayout& lounge()
{
    static const ListLayout l = makeLayout({Col::Category, Col::Name, Col::Msb, Col::Program}, 1);
    return l;
}
const ListLayout& sd2()
{
    static const ListLayout l =
        makeLayout({Col::Category, Col::Name, Col::Msb, Col::Lsb, Col::Program}, 1, {{RuleKey::Msb, {2}, RulePlace::Suffix, " (Preset)"}});
    return l;
}
// The program stands before the bank here. The fields "1, 8" must give Patch 1 and CC00 8; reading
// them in the usual order would swap the two without raising an error, since both values are in
// range.
const ListLayout& mbMusic()
{
    static const ListLayout l = makeLayout({Col::Category, Col::Name, Col::Program, Col::Msb}, 0);
    return l;
}
// These rules are keyed on the LSB, and one rule may list several values. LSB 69 matches the pair
// 68 and 69 and adds " (XMS-1)"; LSB 16 matches no rule, so the name stays bare. The list pads its
// numbers with zeros, and "021" must be read as decimal 21.
const ListLayout& pa1xSounds()
{
    static const ListLayout l = makeLayout({Col::Category, Col::Name, Col::Msb, Col::Lsb, Col::Program}, 0,
                                       {{RuleKey::Lsb, {0}, RulePlace::Suffix, " (GM)"},
                                        {RuleKey::Lsb, {64, 65}, RulePlace::Suffix, " (User)"},
                                        {RuleKey::Lsb, {68, 69}, RulePlace::Suffix, " (XMS-1)"},
                                        {RuleKey::Lsb, {70, 71}, RulePlace::Suffix, " (XMS-2)"}});
    return l;
}
// The first field is skipped, not read as a category. The resulting table therefore has an empty
// category list, although its entries carry CatIndex 0, so CatIndex may not be used as an index
// here without a check.
const ListLayout& pa1xKits()
{
    static const ListLayout l = makeLayout({Col::Ignore, Col::Name, Col::Msb, Col::Lsb, Col::Program}, 0,
                                       {{RuleKey::Lsb, {64}, RulePlace::Prefix, "User "},
                                        {RuleKey::Lsb, {68}, RulePlace::Prefix, "XMS-1 "},
                                        {RuleKey::Lsb, {70}, RulePlace::Prefix, "XMS-2 "}});
    return l;
}
// Categories come from lines of their own in this list. "Factory Piano" without numbers opens a
// category and is not reported as a short line; sounds that come before the first such line get
// CatIndex -1. LSB and program may also share one field, split by a blank: "10 0" means LSB 10,
// program 0.
const ListLayout& pa900()
{
    static const ListLayout l = [] {
        ListLayout x = makeLayout({Col::Name, Col::Msb, Col::Lsb, Col::Program}, 0, {}, " beim Import der Sounds für Korg Pa900m");
        x.HeaderLines = true;
        x.BadNumber = BadLinePolicy::Skip;
        x.ShortLine = BadLinePolicy::Skip;
        return x;
    }();
    return l;
}
// Category and subcategory are joined with an underscore into one name, so "Keyboard" and
// "A.Piano" give "Keyboard_A.Piano". Sorting is part of this layout, so entry order need not
// follow the order in the file.
const ListLayout& kronosGm2()
{
    static const ListLayout l = [] {
        ListLayout x = makeLayout({Col::Category, Col::SubCategory, Col::Name, Col::Msb, Col::Lsb, Col::Program}, 1, {},
                              " beim Import der GM2-Sounds für Korg Kronos");
        x.Sort = true;
        return x;
    }();
    return l;
}
// Korg Pa4X: "Fehler 1" for a short line (no line shown), "Fehler 2" for a bad
// number, which is passed over.
const ListLayout& korgPa()
{
    static const ListLayout l = [] {
        ListLayout x = makeLayout({Col::Category, Col::Name, Col::Msb, Col::Lsb, Col::Program}, 0, {},
                              " beim Import der Factory-Sounds für Korg Pa4Xm");
        // The flag after each text tells whether the offending line is appended to the message.
        // BadNumber is set to Skip below while ShortLine keeps its default, which ends the import;
        // BadLinesByPolicy depends on that difference.
        x.Short = {"Fehler 1 in Zeile ", false};
        x.Bad = {"Fehler 2 in Zeile ", true};
        x.BadNumber = BadLinePolicy::Skip;
        return x;
    }();
    return l;
}

// One expected entry in stored form: the program is already reduced by the layout's base, and the
// name already carries prefix, suffix and remark.
struct WantRow {
    int cat, msb, lsb, prog;
    QString name;
};

// Compares a table with the expected rows in order. The size check has to be an ASSERT because the
// loop indexes both lists by the same number. ASSERT leaves just this helper, not the calling
// test, so the caller goes on after a mismatch; the text in "what" tells which case failed.
void expectRows(const SoundTable& t, const std::vector<WantRow>& rows, const char* what)
{
    ASSERT_EQ(t.Entries.size(), rows.size()) << what;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SoundEntry& e = t.Entries[i];
        EXPECT_EQ(e.CatIndex, rows[i].cat) << what << " entry " << i;
        EXPECT_EQ(e.CC00, rows[i].msb) << what << " entry " << i;
        EXPECT_EQ(e.CC32, rows[i].lsb) << what << " entry " << i;
        EXPECT_EQ(e.Patch, rows[i].prog) << what << " entry " << i;
        EXPECT_EQ(e.Name, rows[i].name) << what << " entry " << i;
    }
}

// Opened without the Text flag so that "\r\n" reaches the comparison unchanged. A file that cannot
// be opened gives an empty array, which still fails against the non-empty bytes the tests expect.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds n well-formed five-field lines, numbered from 0 so that they differ from one another. The
// lines carry no line ends; the caller joins them, and n = 0 gives an empty list.
QStringList numberedLines(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("Cat\tSound %1\t0\t0\t1").arg(i);
    return l;
}

}  // namespace

// Runs one or more lines through each layout and checks rows, categories and silence together. The
// want rows hold stored values: "Orgel, Drawbar Orgel, 0, 0, 17" read with base 1 and the MSB 0
// rule becomes bank 0/0, program 16, "GM Drawbar Orgel".
TEST(SoundSetData, OneTablePerLayout)
{
    struct Case {
        const char* what;
        const ListLayout* layout;
        QStringList lines;
        std::vector<WantRow> want;
        QStringList categories;
    } cases[] = {
        {"G4 MSB 0", &limexG4(), {"Orgel\tDrawbar Orgel\t0\t0\t17"}, {{0, 0, 0, 16, "GM Drawbar Orgel"}}, {"Orgel"}},
        {"G4 MSB 30", &limexG4(), {"Orgel\tDrawbar Orgel\t30\t0\t17"}, {{0, 30, 0, 16, "Drawbar Orgel"}}, {"Orgel"}},
        {"G4 remark",
         &limexG4(),
         {"Orgel\tDrawbar Orgel\t30\t0\t17\twarm", "\tJazz Orgel\t30\t0\t18\t"},
         {{0, 30, 0, 16, "Drawbar Orgel (warm)"}, {0, 30, 0, 17, "Jazz Orgel"}},
         {"Orgel"}},
        {"G5 bank 1", &limexG5(), {"Bank 1\tGrand Piano\t1\t1"}, {{0, 1, 0, 0, "G4 Grand Piano"}}, {"Bank 1"}},
        {"G5 five fields",
         &limexG5(),
         {"Bank 0\tGrand Piano\t0\t1\t99", "\tSample Guitar Steel Acoustic\t35\t63"},
         {{0, 0, 0, 0, "GM Grand Piano"}, {0, 35, 0, 62, "Sample Guitar Steel Acoustic"}},
         {"Bank 0"}},
        {"Doppelpack alt",
         &doppelpack(),
         {"Volksmusik Alt\tAkk. 88/16\u00B4\t26\t0\t5", "\tGrand\t0\t0\t0"},
         {{0, 26, 0, 5, "Akk. 88/16\u00B4 alt"}, {0, 0, 0, 0, "GM Grand"}},
         {"Volksmusik Alt"}},
        {"Tradition remark", &tradition(), {"\tF-Tuba\t30\t0\t123\tBlasmusik"}, {{0, 30, 0, 122, "F-Tuba (Blasmusik)"}}, {""}},
        {"Lounge", &lounge(), {"Accordion\tAlpen\t10\t22"}, {{0, 10, 0, 21, "Alpen"}}, {"Accordion"}},
        {"SD2 preset",
         &sd2(),
         {"Accordeon\tAlpen\t2\t0\t1", "\tAlpen\t10\t0\t1"},
         {{0, 2, 0, 0, "Alpen (Preset)"}, {0, 10, 0, 0, "Alpen"}},
         {"Accordeon"}},
        {"MB Music program first", &mbMusic(), {"Piano\tRock B-Grand\t1\t8"}, {{0, 8, 0, 1, "Rock B-Grand"}}, {"Piano"}},
        {"Pa1X suffixes",
         &pa1xSounds(),
         {"Accordion\tX Accordion\t121\t000\t021", "Accordion\t2 Voices Musette\t121\t016\t021",
          "Brass\tFilm Brass\t121\t069\t000", "Organ\tPopPerc. Organ1\t121\t064\t056", "XMS2 A\tK\t121\t071\t003"},
         {{0, 121, 0, 21, "X Accordion (GM)"},
          {0, 121, 16, 21, "2 Voices Musette"},
          {1, 121, 69, 0, "Film Brass (XMS-1)"},
          {2, 121, 64, 56, "PopPerc. Organ1 (User)"},
          {3, 121, 71, 3, "K (XMS-2)"}},
         {"Accordion", "Brass", "Organ", "XMS2 A"}},
        {"Pa1X kit prefixes",
         &pa1xKits(),
         {"\tXMV StdKit 1\t120\t000\t000", "\tXMV Room Kit 1\t120\t064\t000", "\tStandard Kit 1\t120\t068\t000",
          "\tKORG KR-55\t120\t070\t000"},
         {{0, 120, 0, 0, "XMV StdKit 1"},
          {0, 120, 64, 0, "User XMV Room Kit 1"},
          {0, 120, 68, 0, "XMS-1 Standard Kit 1"},
          {0, 120, 70, 0, "XMS-2 KORG KR-55"}},
         {}},
        {"Pa900 headers",
         &pa900(),
         {"Early\t121\t0 3", "Factory Piano", "Grand Piano RX\t121\t10 0", "Piano Two\t121\t10\t1", "Factory Organ",
          "Jazz Organ\t121\t2 16"},
         {{-1, 121, 0, 3, "Early"},
          {0, 121, 10, 0, "Grand Piano RX"},
          {0, 121, 10, 1, "Piano Two"},
          {1, 121, 2, 16, "Jazz Organ"}},
         {"Factory Piano", "Factory Organ"}},
        {"Kronos GM2",
         &kronosGm2(),
         {"Keyboard\tA.Piano\tAcoustic Piano\t121\t0\t1"},
         {{0, 121, 0, 0, "Acoustic Piano"}},
         {"Keyboard_A.Piano"}},
    };
    for (const Case& c : cases) {
        // A fresh report for each case, so that a message can be tied to the list that caused it.
        ImportReport report;
        const SoundTable t = buildSoundTable(c.lines, *c.layout, report);
        expectRows(t, c.want, c.what);
        EXPECT_EQ(t.Categories, c.categories) << c.what;
        EXPECT_TRUE(report.Messages.isEmpty()) << c.what << ": " << report.Messages.join('|').toStdString();
    }
}

// Covers how a category index is assigned. A name is compared with the category that is open at
// the moment, not with all earlier ones, and the comparison respects case after trimming blanks.
TEST(SoundSetData, CategoriesOpenByTheSharedRule)
{
    const ListLayout& l = korgPa();
    ImportReport report;
    // empty first field, continuation, blanks around a name, case counts, a returning name
    const SoundTable t = buildSoundTable({"\tA\t121\t0\t0", "\tB\t121\t0\t1", "Piano\tC\t121\t0\t2", " Piano \tD\t121\t0\t3",
                                          "PIANO\tE\t121\t0\t4", "Orgel\tF\t121\t0\t5", "Piano\tG\t121\t0\t6"},
                                         l, report);
    // Line by line: the empty first field opens category "" because none is open yet, the second
    // empty field continues it, " Piano " equals the open "Piano" once trimmed, "PIANO" differs by
    // case, and the last "Piano" opens a new category because "Orgel" came in between. The same
    // name may thus stand twice in Categories.
    EXPECT_EQ(t.Categories, QStringList({"", "Piano", "PIANO", "Orgel", "Piano"}));
    std::vector<int> cats;
    for (const SoundEntry& e : t.Entries) cats.push_back(e.CatIndex);
    EXPECT_EQ(cats, (std::vector<int>{0, 0, 1, 1, 2, 3, 4}));

    // sorted: whole lines, case-blind; runs of one name merge
    ListLayout sorted = l;
    // Sorting ignores case, but the category comparison does not. "Piano, a" and "piano, b" are
    // equal up to the name, where a comes before b, so the two end up next to each other and still
    // open two categories.
    sorted.Sort = true;
    const SoundTable s = buildSoundTable(
        {"Zither\tZ\t1\t0\t0", "piano\tb\t1\t0\t1", "Orgel\tO\t1\t0\t2", "Piano\ta\t1\t0\t3", "akkordeon\tk\t1\t0\t4"},
        sorted, report);
    EXPECT_EQ(s.Categories, QStringList({"akkordeon", "Orgel", "Piano", "piano", "Zither"}));
    ASSERT_EQ(s.Entries.size(), 5u);
    EXPECT_EQ(s.Entries[2].Name, "a");
    EXPECT_EQ(s.Entries[3].Name, "b");

    // sorted, a category named on its first line only keeps its sounds
    const SoundTable f = buildSoundTable({"Piano\tZeta\t1\t0\t0", "\tAlpha\t1\t0\t1", "Bass\tBeta\t1\t0\t2",
                                          "\tGamma\t1\t0\t3"},
                                         sorted, report);
    // The category has to be filled in before the lines are sorted. "Alpha" has an empty first
    // field and is sorted as if it read "Piano, Alpha", which puts it in front of "Zeta" but still
    // behind the Bass sounds. Sorting the raw text would move the lines that begin with a tab to
    // the front and cut them off from their category.
    EXPECT_EQ(f.Categories, QStringList({"Bass", "Piano"}));
    expectRows(f, {{0, 1, 0, 2, "Beta"}, {0, 1, 0, 3, "Gamma"}, {1, 1, 0, 1, "Alpha"}, {1, 1, 0, 0, "Zeta"}},
               "sorted first-line categories");

    // an appended list (TE200) always opens a new category after the others
    ListLayout te200 = tradition();
    // The prefix changes category names, the Always rule changes sound names; the two are set
    // separately. Always needs no key values, hence the empty list.
    te200.CategoryPrefix = "TE200 ";
    te200.Names = {{RuleKey::Always, {}, RulePlace::Prefix, "TE200 "}};
    SoundTable tr = buildSoundTable({"Bass\tTuba\t30\t0\t1"}, tradition(), report);
    // Appending leaves the existing entries as they are and numbers its categories after them:
    // "Tuba" keeps index 0, and both appended sounds get 1. The second one has an empty first
    // field and continues "TE200 Bass".
    appendSoundTable(tr, {"Bass\tTuba\t31\t0\t2", "\tHelikon\t31\t0\t3"}, te200, report);
    EXPECT_EQ(tr.Categories, QStringList({"Bass", "TE200 Bass"}));
    expectRows(tr, {{0, 30, 0, 0, "Tuba"}, {1, 31, 0, 1, "TE200 Tuba"}, {1, 31, 0, 2, "TE200 Helikon"}}, "TE200");
    EXPECT_TRUE(report.Messages.isEmpty());
}

// Checks what a bad line does to the messages, to the rows already read and to the lines after it.
// Line numbers in messages count from 1.
TEST(SoundSetData, BadLinesByPolicy)
{
    // stop, the line shown after one CR: only the good lines before it
    {
        ImportReport r;
        const SoundTable t = buildSoundTable(
            {"Piano\tGrand\t0\t0\t1", "Orgel\tX\t0\t0", "Orgel\tY\t0\t0\t2"}, limexG4(), r);
        // The second line has four fields where the program is missing, so the import ends there.
        // The valid third line "Y" is not read, as the single expected row below shows.
        EXPECT_EQ(r.Messages,
                  QStringList({QString::fromUtf8("Fehler in Zeile 2 beim Import der Sounds für Limex G4\rOrgel\tX\t0\t0")}));
        EXPECT_TRUE(r.Stopped);
        expectRows(t, {{0, 0, 0, 0, "GM Grand"}}, "G4 stop");
        EXPECT_EQ(t.Categories, QStringList({"Piano"}));  // the bad line left no category row
    }
    // two CRs (V3Sound), numbers out of range are bad lines: program 0 and 129 of a
    // 1-based list, a bank of 128
    {
        // Each of the four lines breaks one limit. With base 1 a program must be 1 to 128, so 0
        // would become -1 and 129 would become 128; a bank must be 0 to 127; "1x" shows that a
        // field has to be a number as a whole, not just begin with one.
        ListLayout v3 = tradition();
        v3.Tail = QString::fromUtf8(" beim Import der Sounds für V3Sound TR521");
        v3.Break = "\r\r";
        for (const QString bad : {"P\tZero\t0\t0\t0", "P\tHigh\t0\t0\t129", "P\tBank\t128\t0\t1", "P\tText\t1x\t0\t1"}) {
            ImportReport r;
            const SoundTable t = buildSoundTable({"P\tOk\t3\t0\t1", bad}, v3, r);
            // ASSERT, because the next line reads Messages[0] and an empty list must not be
            // indexed.
            ASSERT_EQ(r.Messages.size(), 1) << bad.toStdString();
            EXPECT_EQ(r.Messages[0], QString::fromUtf8("Fehler in Zeile 2 beim Import der Sounds für V3Sound TR521\r\r") + bad);
            EXPECT_EQ(t.Entries.size(), 1u);
        }
    }
    // Korg Pa: "Fehler 1" stops without the line, "Fehler 2" passes the line over
    {
        // A blank before a number is accepted (" 121"), one behind it is not ("121 "). The sixth
        // line has five fields but the last is empty; that counts as a short line, not as a bad
        // number, so "Fehler 1" is raised and ends the import. The good seventh line is therefore
        // missing from the rows.
        ImportReport r;
        const SoundTable t = buildSoundTable({"Piano\tA\t121\t0\t0", "Piano\tB\tabc\t0\t1", "Piano\tC\t 121\t0\t2",
                                              "Piano\tD\t121 \t0\t3", "Piano\tE\t121\t0\t4", "Piano\tF\t121\t0\t",
                                              "Piano\tG\t121\t0\t6"},
                                             korgPa(), r);
        const QString tail = QString::fromUtf8(" beim Import der Factory-Sounds für Korg Pa4Xm");
        EXPECT_EQ(r.Messages, QStringList({"Fehler 2 in Zeile 2" + tail + "\rPiano\tB\tabc\t0\t1",
                                           "Fehler 2 in Zeile 4" + tail + "\rPiano\tD\t121 \t0\t3",
                                           "Fehler 1 in Zeile 6" + tail}));
        EXPECT_EQ(r.BadLines, 3);
        expectRows(t, {{0, 121, 0, 0, "A"}, {0, 121, 0, 2, "C"}, {0, 121, 0, 4, "E"}}, "Pa");
    }
    // blank lines anywhere, also last and also sorted first, say nothing
    {
        ImportReport r;
        // A copy of the shared layout, since the original is const and serves other tests; Sort is
        // switched on to bring the blank lines to the front.
        ListLayout g4plus = limexG4();
        g4plus.Sort = true;
        const SoundTable t =
            buildSoundTable({"Piano\tGrand\t0\t0\t1", "", "Orgel\tJazz\t30\t0\t2", "  ", ""}, g4plus, r);
        EXPECT_TRUE(r.Messages.isEmpty());
        EXPECT_EQ(t.Entries.size(), 2u);
        EXPECT_EQ(t.Categories, QStringList({"Orgel", "Piano"}));
    }
}

// Checks how the first part of a kit line is taken apart under each KitHead form. Numbers the form
// does not carry come out as 0. The plus signs are counted into Base, so "+++" gives 3 and none
// gives 0; "##2" sets Shares to 2, which is otherwise -1. What follows the head and its mark is
// kept in Notes with its tabs.
TEST(SoundSetData, KitHeadsOfEveryForm)
{
    struct Case {
        const char* line;
        KitHead head;
        int base;
        int msb, lsb, prog;
        QString name;
        int mark, shares;
        QString notes;
    } cases[] = {
        {"8 Room Kit\t+\t38 Snare Snappy\t40 Snare Tight", KitHead::Program, 0, 0, 0, 8, "Room Kit", 1, -1,
         "38 Snare Snappy\t40 Snare Tight"},
        {"0 Standard Kit (Live!)\t13 Surdo Mute", KitHead::Program, 0, 0, 0, 0, "Standard Kit (Live!)", 0, -1,
         "13 Surdo Mute"},
        {"64 5 User Kit\t++", KitHead::LsbProgram, 0, 0, 64, 5, "User Kit", 2, -1, ""},
        {"0 1 Standard 1\t36 Kick", KitHead::MsbProgram, 0, 0, 0, 1, "Standard 1", 0, -1, "36 Kick"},
        {"127 1 17 Rock Kit\t+++\t36 Kick", KitHead::MsbLsbProgram, 0, 127, 1, 17, "Rock Kit", 3, -1, "36 Kick"},
        {"127-0-18 Rock Drum Kit (Live!)", KitHead::Dashed, 0, 127, 0, 17, "Rock Drum Kit (Live!)", 0, -1, ""},
        {"127-17 Rock Kit", KitHead::Dashed, 0, 127, 0, 16, "Rock Kit", 0, -1, ""},
        {"127-2 Standard Kit 2 (Live!)\t+\t31 Snare Soft 2", KitHead::Dashed, 0, 127, 0, 1, "Standard Kit 2 (Live!)", 1,
         -1, "31 Snare Soft 2"},
        {"Pop Kit 1 Amb\t120\t0\t52", KitHead::Fields, 0, 120, 0, 52, "Pop Kit 1 Amb", 0, -1, ""},
        {"Tusche ST\t99\t1\t126", KitHead::Fields, 0, 99, 1, 126, "Tusche ST", 0, -1, ""},
        {"Standard New 1\t111\t4\t1", KitHead::Fields, 1, 111, 4, 0, "Standard New 1", 0, -1, ""},
        {"CM-64/32L\t111\t4\t128", KitHead::Fields, 1, 111, 4, 127, "CM-64/32L", 0, -1, ""},
        {"4 Pop 2\t##2", KitHead::Program, 0, 0, 0, 4, "Pop 2", 0, 2, ""},
    };
    // Dashed heads count programs from 1 whatever base is passed: "127-0-18" is called with base 0
    // and gives 17. With just two numbers, as in "127-17", the LSB is 0 and the second number is
    // the program. The Fields form does use the base: a written 128 with base 1 gives 127.
    for (const Case& c : cases) {
        const auto k = parseKitEntry(c.line, c.head, c.base);
        // Must be an ASSERT: the checks below read through k, which an unparsable line leaves
        // empty.
        ASSERT_TRUE(k) << c.line;
        EXPECT_EQ(k->CC00, c.msb) << c.line;
        EXPECT_EQ(k->CC32, c.lsb) << c.line;
        EXPECT_EQ(k->Patch, c.prog) << c.line;
        EXPECT_EQ(k->Name, c.name) << c.line;
        EXPECT_EQ(k->Base, c.mark) << c.line;
        EXPECT_EQ(k->Shares, c.shares) << c.line;
        EXPECT_EQ(k->Notes, c.notes) << c.line;
    }
    // Lines that must give no result: a missing number, numbers without a name behind them ("0
    // 5"), a program above 127, a dashed program outside 1 to 128, a dashed head without a dash,
    // and a tabbed line with a field missing or not numeric.
    const std::pair<const char*, KitHead> bad[] = {
        {"x Kit", KitHead::Program},          {"0 5", KitHead::MsbProgram},           {"200 Big", KitHead::Program},
        {"127-0-0 Zero", KitHead::Dashed},    {"127-0-129 High", KitHead::Dashed},    {"127 Kit", KitHead::Dashed},
        {"Kit\t120\t0", KitHead::Fields},     {"Kit\t120\tx\t0", KitHead::Fields},    {"", KitHead::Program},
    };
    for (const auto& [line, head] : bad) EXPECT_FALSE(parseKitEntry(line, head)) << line;
}

// Covers both directions of the Kronos table, from bank and program to kit index and back, then
// the default path through KitLists and the note names used in kit lists.
TEST(SoundSetData, KronosKitTableAndNoteNames)
{
    // Each tuple is MSB, LSB, program and the expected index; -1 stands for no kit. All three
    // numbers have to match: program 26 is kit 0 under LSB 16, but nothing under LSB 15 or under
    // MSB 120.
    const std::tuple<int, int, int, int> lookups[] = {
        {0, 16, 26, 0},   {0, 16, 56, 77},   {0, 15, 106, 21},   {0, 15, 125, 51},  {0, 16, 1, 40},
        {0, 16, 38, 35},  {0, 16, 67, 39},   {0, 16, 0, -1},     {0, 15, 26, -1},   {120, 16, 26, -1},
        {121, 0, 0, -1},  {-1, -1, -1, -1},
    };
    for (const auto& [m, l, p, want] : lookups)
        EXPECT_EQ(kronos::GetDrumKitIndex(int8_t(m), int8_t(l), int8_t(p)), want) << m << '/' << l << '/' << p;

    // Takes each index through the table and back. The start values 9 differ from the MSB 0 that
    // must be written, so a call that left m alone would show. Kits 34 and 38 do not come back as
    // themselves: their numbers are found again as 35 and 39. Code that stores a kit as bank and
    // program cannot tell these pairs apart.
    for (int k = 0; k < kronos::kKitCount; ++k) {
        int8_t m = 9, l = 9, p = 9;
        kronos::SetDrumKitMLP(k, m, l, p);
        EXPECT_EQ(m, 0);
        const int back = kronos::GetDrumKitIndex(m, l, p);
        EXPECT_EQ(back, k == 34 ? 35 : k == 38 ? 39 : k) << k;
    }
    int8_t m = 5, l = 7, p = 9;
    kronos::SetDrumKitMLP(0, m, l, p);
    EXPECT_EQ(std::make_tuple(m, l, p), std::make_tuple(int8_t(0), int8_t(16), int8_t(26)));
    kronos::SetDrumKitMLP(51, m, l, p);
    EXPECT_EQ(std::make_tuple(m, l, p), std::make_tuple(int8_t(0), int8_t(15), int8_t(125)));
    // An index outside the table still sets the MSB to 0 but leaves LSB and program as they were:
    // 5, 7, 9 becomes 0, 7, 9. A caller cannot take a changed MSB as a sign that the kit exists.
    // The three variables are reset in each round because the call writes to them.
    for (int outside : {-1, 78}) {
        m = 5, l = 7, p = 9;
        kronos::SetDrumKitMLP(outside, m, l, p);
        EXPECT_EQ(std::make_tuple(m, l, p), std::make_tuple(int8_t(0), int8_t(7), int8_t(9)));
    }

    // the kit source answers through the table unless it is told otherwise
    KitLists lists;
    // A default-constructed KitLists already answers from the built-in table, so bank 0/16 with
    // program 56 gives kit 77, the same as the direct lookup above.
    EXPECT_EQ(lists.kronosKitIndex(0, 16, 56), 77);
    // 78 is the code of the Kronos set here, not a kit index. Kit is a tab-separated line whose
    // first field is the name, so the rest is cut off before comparing.
    EXPECT_EQ(FindDrumKit(78, &lists, 0, 16, 26).Kit.section('\t', 0, 0), "x Trance Kit");

    // C3 is 60, so a note number is 12 times the octave, plus 24, plus the step in the octave: E0
    // = 0 + 24 + 4 = 28 and G8 = 96 + 24 + 7 = 127. B9 would be 143 and is refused for leaving the
    // range. Negative octaves, the German H, flats and a missing octave give -1 as well.
    const std::pair<const char*, int> notes[] = {{"E0", 28}, {"D#1", 39}, {"C3", 60}, {"D#3", 63}, {"G8", 127},
                                                 {"C-1", -1}, {"H3", -1}, {"C", -1},   {"Cb3", -1}, {"B9", -1}};
    for (const auto& [name, want] : notes) EXPECT_EQ(noteNameToNumber(name), want) << name;
}

// Follows the choice between a built-in list and a user file: first the acceptance rules, then
// files that cannot be read, then the text encodings. The built-in list has exactly one line, so a
// result with one line "Built, In" shows that it was used.
TEST(SoundSetData, ListSourcesAndAcceptance)
{
    QTemporaryDir dir;
    const QString builtIn = dir.filePath("Sounds.txt");
    soundtest::writeFile(builtIn, "Built\tIn\t0\t0\t1\r\n");
    const QString user = dir.filePath("_User.txt");
    // With n = 0 the file has no bytes at all; a lone line end would be a different case.
    // Otherwise the text ends with a line end, which must not count as one more line, or the exact
    // counts below would be off by one.
    auto withLines = [&](int n) {
        soundtest::writeFile(user, n == 0 ? QByteArray() : (numberedLines(n).join("\r\n") + "\r\n").toLatin1());
    };

    struct Case {
        const char* what;
        Acceptance accept;
        int count;
        int lines;
        bool taken;
    } cases[] = {
        {"MidJay 228", Acceptance::ExactLines, 229, 228, false}, {"MidJay 229", Acceptance::ExactLines, 229, 229, true},
        {"MidJay 230", Acceptance::ExactLines, 229, 230, false}, {"Pa1X 1494", Acceptance::ExactLines, 1495, 1494, false},
        {"Pa1X 1495", Acceptance::ExactLines, 1495, 1495, true}, {"Pa1X 1496", Acceptance::ExactLines, 1495, 1496, false},
        {"PA-800 971", Acceptance::ExactLines, 972, 971, false}, {"PA-800 972", Acceptance::ExactLines, 972, 972, true},
        {"SD user 127", Acceptance::ExactLines, 128, 127, false}, {"SD user 128", Acceptance::ExactLines, 128, 128, true},
        {"SD user 129", Acceptance::ExactLines, 128, 129, false}, {"SD9 empty", Acceptance::AtLeastOne, 0, 0, false},
        {"SD9 one", Acceptance::AtLeastOne, 0, 1, true},          {"Audya empty", Acceptance::Exists, 0, 0, true},
    };
    for (const Case& c : cases) {
        withLines(c.lines);
        // The flag at the end selects German messages (true) or English ones (false). ExactLines
        // compares with the count; AtLeastOne and Exists are given 0 here and still accept a file.
        const LoadedList l = loadListSource({builtIn, user, c.accept, c.count}, true);
        EXPECT_EQ(l.FromUser, c.taken) << c.what;
        EXPECT_TRUE(l.UserExists) << c.what;
        // An empty file under Exists is taken as it is and gives 0 lines: the user's empty list
        // replaces the built-in one. Under AtLeastOne the same empty file falls back to the one
        // built-in line.
        EXPECT_EQ(l.Lines.size(), c.taken ? c.lines : 1) << c.what;
        EXPECT_TRUE(l.Messages.isEmpty()) << c.what;  // a count that does not fit is passed over silently
    }
    // no user file: the built-in list
    QFile::remove(user);
    EXPECT_EQ(loadListSource({builtIn, user, Acceptance::Exists, 0}, true).Lines, QStringList({"Built\tIn\t0\t0\t1"}));

    // slots: "list" with the wrong count is refused with the set's message
    const QString s90 = dir.filePath("_Yamaha_S90ES_User_Sounds.txt");
    // The first word names the form of the file. "list" needs one line for each of the 256 slots
    // plus this heading, 257 in all; here there are 1 + 199 = 200. Unlike a wrong count under
    // ExactLines, this one is reported.
    soundtest::writeFile(s90, ("list\r\n" + QStringList(199, "Voice").join("\r\n")).toLatin1());
    LoadedList l = loadListSource({builtIn, s90, Acceptance::Slots, 256}, true);
    EXPECT_FALSE(l.FromUser);
    EXPECT_EQ(l.Messages, QStringList({"\"_Yamaha_S90ES_User_Sounds.txt\" muss 257 Zeilen haben!"}));
    l = loadListSource({builtIn, s90, Acceptance::Slots, 256}, false);
    EXPECT_EQ(l.Messages, QStringList({"\"_Yamaha_S90ES_User_Sounds.txt\" must have 257 lines!"}));
    // The "table" form names single slots by number, counted from 1, so slot 2 lands at index 1.
    // The result still has all 256 slots, however few are given.
    soundtest::writeFile(s90, "table\r\n2\tMy Pad\r\n");
    l = loadListSource({builtIn, s90, Acceptance::Slots, 256}, false);
    // ASSERT, since the fallback list has a single line and reading Lines[1] from it would be out
    // of range.
    ASSERT_TRUE(l.FromUser);
    EXPECT_EQ(l.Lines.size(), 256);
    EXPECT_EQ(l.Lines[1], "My Pad");

    // an existing file that cannot be read: the built-in list and a message
    const QString folder = dir.filePath("_Folder.txt");
    // A folder bearing the list's name exists but cannot be read as a file, which tests the read
    // failure without touching permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir("_Folder.txt"));
    l = loadListSource({builtIn, folder, Acceptance::Exists, 0}, true);
    EXPECT_FALSE(l.FromUser);
    EXPECT_EQ(l.Lines.size(), 1);
    EXPECT_EQ(l.Messages, QStringList({"\"_Folder.txt\" kann nicht gelesen werden!"}));
    if (geteuid() != 0) {  // the superuser reads a file of mode 000
        withLines(3);
        QFile::setPermissions(user, QFileDevice::Permissions());
        l = loadListSource({builtIn, user, Acceptance::Exists, 0}, false);
        EXPECT_EQ(l.Lines.size(), 1);
        EXPECT_EQ(l.Messages, QStringList({"\"_User.txt\" cannot be read!"}));
        // Gives the owner access again, because the encoding checks below write to this same file.
        QFile::setPermissions(user, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // UTF-8 and UTF-16 marks are honoured, no mark is Windows-1252
    const QString line = QString::fromUtf8("Blasinstrumente\tFlügelhorn\t30\t0\t1");
    ImportReport r;
    soundtest::writeFile(user, "\xEF\xBB\xBF" + line.toUtf8() + "\r\n");
    SoundTable t = buildSoundTable(loadListSource({builtIn, user, Acceptance::Exists, 0}, true).Lines, tradition(), r);
    EXPECT_EQ(t.Categories, QStringList({"Blasinstrumente"}));
    EXPECT_EQ(t.Entries.at(0).Name, QString::fromUtf8("Flügelhorn"));
    // FF FE marks UTF-16 with the low byte first. The bytes are copied straight from QString's
    // memory, which fits this mark on a little-endian machine; the length is doubled because
    // size() counts 16-bit units, not bytes.
    QByteArray utf16("\xFF\xFE");
    const QString crlf = line + "\r\n";
    utf16.append(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
    soundtest::writeFile(user, utf16);
    t = buildSoundTable(loadListSource({builtIn, user, Acceptance::Exists, 0}, true).Lines, tradition(), r);
    EXPECT_EQ(t.Entries.at(0).Name, QString::fromUtf8("Flügelhorn"));
    // FC is ü in Windows-1252 and would not be valid UTF-8 at this place, so the name comes out
    // right only if a file without a mark is decoded as Windows-1252. The line also has no line
    // end, which must not lose it.
    soundtest::writeFile(user, "B\tFl\xFCgelhorn\t30\t0\t1");
    t = buildSoundTable(loadListSource({builtIn, user, Acceptance::Exists, 0}, true).Lines, tradition(), r);
    EXPECT_EQ(t.Entries.at(0).Name, QString::fromUtf8("Flügelhorn"));
    EXPECT_TRUE(r.Messages.isEmpty());
}

// Writes a table, reads it back and compares, then checks that a failed write is reported and
// leaves nothing behind, and last the wording of the overwrite question.
TEST(SoundSetData, WriterRoundTripAndFailures)
{
    QTemporaryDir dir;
    // a Korg Pa list naming each category on its first line only
    const QStringList source = {QString::fromUtf8("Piano\tÖsterr.Grand 1\t121\t20\t0"), "\tItalien Grand 1\t121\t16\t0",
                                "Orgel\t Jazz \t121\t127\t16", "\tRock\t121\t1\t17"};
    ImportReport r;
    const SoundTable t = buildSoundTable(source, korgPa(), r);
    const QString path = dir.filePath("_Korg_Pa5Xm_Factory.txt");
    const WriteResult w = writeSoundList(path, soundTableLines(t, korgPa()), true);
    ASSERT_TRUE(w.Ok);
    EXPECT_TRUE(w.Message.isEmpty());
    // The output is not a copy of the source: each line now carries its category, so "Italien
    // Grand 1" gets "Piano" in front. Ö is written as the single byte D6, the last line also ends
    // with "\r\n", and the blanks around " Jazz " are kept.
    EXPECT_EQ(readBytes(path), QByteArray("Piano\t\xD6sterr.Grand 1\t121\t20\t0\r\n"
                                          "Piano\tItalien Grand 1\t121\t16\t0\r\n"
                                          "Orgel\t Jazz \t121\t127\t16\r\n"
                                          "Orgel\tRock\t121\t1\t17\r\n"));
    QStringList back;
    ASSERT_TRUE(readListFile(path, back));
    // The texts differ but the tables must be equal: a repeated category name continues the open
    // category just as an empty field does.
    EXPECT_EQ(buildSoundTable(back, korgPa(), r), t);
    EXPECT_TRUE(r.Messages.isEmpty());

    // the target cannot take the file: reported, the folder holds nothing new
    ASSERT_TRUE(QDir(dir.path()).mkdir("_Busy.txt"));
    // Hidden entries are included so that a leftover temporary file with a leading dot would be
    // noticed too.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    WriteResult f = writeSoundList(dir.filePath("_Busy.txt"), {"a"}, true);
    EXPECT_FALSE(f.Ok);
    EXPECT_EQ(f.Message, "\"_Busy.txt\" kann nicht geschrieben werden!");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // The parent folder does not exist. The message names the bare file, without the folder part
    // of the path.
    f = writeSoundList(dir.filePath("missing/_Limex_G4.txt"), {"a"}, false);
    EXPECT_EQ(f.Message, "\"_Limex_G4.txt\" cannot be written!");
    if (geteuid() != 0) {  // a read-only folder binds everyone but the superuser
        QDir(dir.path()).mkdir("ro");
        const QString ro = dir.filePath("ro");
        // Read and execute without write: the folder can still be listed for the check below, but
        // no file can be created in it.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(writeSoundList(ro + "/_Limex_G4.txt", {"a"}, true).Ok);
        EXPECT_TRUE(QDir(ro).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The German question names the file in either wording. The default English one does not name
    // it, and NamedEnglish does but drops ".txt": "_Technics_KN6000.txt" appears as
    // "_Technics_KN6000". Lines are separated by "\r".
    EXPECT_EQ(overwriteQuestion("_V3Sound_MMEdition.txt", true),
              QString::fromUtf8("Es existiert bereits eine Datei mit dem Namen \"_V3Sound_MMEdition.txt\"!\r"
                                "Wollen Sie diese Datei überschreiben?"));
    EXPECT_EQ(overwriteQuestion("_V3Sound_MMEdition.txt", false),
              "There is a file with the same name!\rDo you want to overwrite it?");
    EXPECT_EQ(overwriteQuestion("_Technics_KN6000.txt", false, OverwriteWording::NamedEnglish),
              "There is already a file with the name \"_Technics_KN6000\"!\rDo you want to overwrite it?");
    EXPECT_EQ(overwriteQuestion("_Technics_KN6000.txt", true, OverwriteWording::NamedEnglish),
              QString::fromUtf8("Es existiert bereits eine Datei mit dem Namen \"_Technics_KN6000.txt\"!\r"
                                "Wollen Sie diese Datei überschreiben?"));
}

TEST(SoundSetData, BuiltInListFolders)
{
    const std::pair<int, const char*> sets[] = {{78, "KorgKronos"}, {98, "Merish5p"}, {60, "RolandVimaJM8"},
                                                {31, "Tyros2"},     {85, "LimexG4"},  {81, "V3SoundTR521"}};
    for (const auto& [code, name] : sets) EXPECT_EQ(soundSetFolderName(code), name) << code;
    // The list name is given without its ending here, and the path is built from the share folder,
    // "sounds", the folder of the set and the name plus ".txt". userListPath, in contrast, takes
    // the full file name and puts it directly into the data folder.
    EXPECT_EQ(builtInListPath(81, "TE200Sounds", "/share"), "/share/sounds/V3SoundTR521/TE200Sounds.txt");
    EXPECT_EQ(userListPath("_Ketron_Event.txt", "/data"), "/data/_Ketron_Event.txt");
}

TEST(SoundSetData, CustomVoiceLinesOfTheNewerYamahas)
{
    // Custom voice lines: category, name, LSB, program from 0; the MSB is 63.
    // The newer model trims blanks around the two numbers, names a short line
    // with "Weniger als 4 Felder", the line count and the line in quotes, and
    // passes it over.
    ListLayout genos = makeLayout({Col::Category, Col::Name, Col::Lsb, Col::Program}, 0, {},
                                  QString::fromUtf8(" beim Import der Custom Sounds für Genos"));
    // The layout has no MSB column, so this value goes into CC00 of every entry.
    genos.FixedMsb = 63;
    genos.TrimNumbers = true;
    genos.ShortLine = BadLinePolicy::Skip;
    genos.BadNumber = BadLinePolicy::Skip;
    genos.Short = {"Weniger als 4 Felder in Zeile ", true, true, true};
    ImportReport r;
    // " 3 " and "5 " are read as 3 and 5 thanks to TrimNumbers. The two bad lines do not close the
    // category: "Voice 3" has an empty first field and still belongs to "Expansion A" with index
    // 0.
    const SoundTable t = buildSoundTable(
        {"Expansion A\tVoice 1\t 3 \t5 ", "Expansion A\tShort\t3", "\tVoice 2\t4\tx", "\tVoice 3\t4\t0"}, genos, r);
    const QString tail = QString::fromUtf8(" beim Import der Custom Sounds für Genos");
    EXPECT_EQ(r.Messages, QStringList({"Weniger als 4 Felder in Zeile 2 von 4" + tail + "\r\"Expansion A\tShort\t3\"",
                                       "Fehler in Zeile 3" + tail + "\r\tVoice 2\t4\tx"}));
    expectRows(t, {{0, 63, 3, 5, "Voice 1"}, {0, 63, 4, 0, "Voice 3"}}, "Genos custom");

    // the older model converts the numbers as they stand
    ListLayout tyros = genos;
    tyros.TrimNumbers = false;
    tyros.Short = {};
    tyros.ShortLine = BadLinePolicy::Stop;
    ImportReport r5;
    const SoundTable t5 = buildSoundTable({"Custom\tCustom Voice 002\t0\t1", "Custom\tX\t0\t2 "}, tyros, r5);
    expectRows(t5, {{0, 63, 0, 1, "Custom Voice 002"}}, "Tyros 5 custom");
    EXPECT_EQ(r5.BadLines, 1);
}

// The German text gives the full file name, the English one leaves out ".txt". Both are compared
// in full, so a change to the wording has to be made here as well.
TEST(SoundSetData, SavedMessageNamesTheFile)
{
    EXPECT_EQ(listSavedMessage("_Technics_KN6000.txt", true),
              QString::fromUtf8("Die Sounds wurden in der Datei \"_Technics_KN6000.txt\", im Installationsverzeichniss "
                                "gespeichert!"));
    EXPECT_EQ(listSavedMessage("_Technics_KN6000.txt", false),
              "The sounds were save in file \"_Technics_KN6000\", into the install dir!");
}

TEST(SoundSetData, UnreadableUserFileAlsoForTheSuperuser)
{
    // A file that opens but fails at its first read binds everyone, root too:
    // the process's own memory file read from address 0.
    QTemporaryDir dir;
    const QString builtIn = dir.filePath("Sounds.txt");
    soundtest::writeFile(builtIn, "Built\tIn\t0\t0\t1\r\n");
    const QString user = dir.filePath("_Technics_KN6000.txt");
    // A symbolic link, so the loader opens the user path as usual and meets the error when it
    // reads. This relies on Linux's /proc. UserExists must stay true: the file is there, it just
    // cannot be used.
    ASSERT_TRUE(QFile::link("/proc/self/mem", user));
    const LoadedList l = loadListSource({builtIn, user, Acceptance::Exists, 0}, true);
    EXPECT_FALSE(l.FromUser);
    EXPECT_TRUE(l.UserExists);
    EXPECT_EQ(l.Lines, QStringList({"Built\tIn\t0\t0\t1"}));
    EXPECT_EQ(l.Messages, QStringList({"\"_Technics_KN6000.txt\" kann nicht gelesen werden!"}));
}

// Guards the way a target is replaced: a regular file must be written so that its other names
// follow, and a target that is not a regular file must be left alone.
TEST(SoundSetData, AListFileWithASecondNameOrAPipeAsTargetKeepsWhatItIs)
{
    QTemporaryDir dir;
    // A list file with a second name: both names see the new list.
    const QString path = dir.filePath("_Limex_G4.txt");
    const QString other = dir.filePath("shared list.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Longer than the new list on purpose: if the file were overwritten in place without being
        // shortened, the end of this text would remain behind "a".
        f.write("an old list, longer than the new one\r\n");
    }
    // A hard link gives the same file two names. Renaming a new file over the first name would
    // leave the old text under the second one, so the check on "other" fails if the writer
    // replaces the file instead of its content.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(writeSoundList(path, {"a"}, false).Ok);
    EXPECT_EQ(readBytes(other), QByteArray("a\r\n"));

    // A pipe is no list file: refused, and it stays a pipe.
    const QString fifo = dir.filePath("_Pipe.txt");
    // Opening a pipe for writing normally waits until a reader appears, and there is none here, so
    // a writer that simply opened the target would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const WriteResult f = writeSoundList(fifo, {"a"}, false);
    EXPECT_FALSE(f.Ok);
    EXPECT_EQ(f.Message, "\"_Pipe.txt\" cannot be written!");
    struct stat st {};
    // Asks the file system for the type afterwards, since a refusal alone would not show whether
    // the pipe had been replaced by a regular file.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
