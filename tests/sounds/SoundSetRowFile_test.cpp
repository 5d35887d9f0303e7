// The category-list sets' rows as data: keys set the row's fields, quoted
// texts keep their blanks, a damaged file is refused whole with the line of
// its fault, and the shipped file gives every set.
#include "core/ShippedData.h"
#include "sounds/SoundSetDesc.h"

#include "RowFileText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vlx {
namespace {

constexpr const char* kTwoRows =
    "# two rows\n"
    "[65]\n"
    "class = TLimexHQ200Patches\n"
    "caption = Limex HQ200 | Limex HQ200 sound set\n"
    "file = _Limex_HQ200.txt\n"
    "columns = category name msb lsb program remark\n"
    "min-fields = 5\n"
    "programs = 1\n"
    "import = Limex HQ200\n"
    "line-break = double\n"
    "sound-names = msb 0 prefix \"GM \" | lsb 64 65 suffix \" (User)\"\n"
    "kit-lines = program\n"
    "kit-import = Limex HQ200 | Limex HQ-200\n"
    "opener = \" Limex HQ200 Soundset\" | \" Limex HQ200 sound set\"\n"
    "more = TE200Sounds | \"TE200 \" | \" beim Import der TE200-Sounds für Limex HQ200\" | \"TE200 \" | te200\n"
    "kit-rows = 0 2-4 1\n"
    "\n"
    "[60]\n"
    "class = TRolandVimaJM8\n"
    "caption = \" Roland VIMA JM-8\"\n"
    "file = _Roland_VIMA_JM-8.txt\n"
    "columns = category name msb program\n"
    "programs = 0\n"
    "import = Roland VIMA JM-8\n"
    "kit-lines = msb-lsb-program\n"
    "kit-import = Roland VIMA JM-8\n"
    "unknown-sound = \"Unb.Preset \" | \"Unk.preset \"\n"
    "patch-kit-names = 127 0 Standard Kit 1 XG | any 29 Tradition Exclusiv Kit\n"
    "accept = exact 1495\n"
    "writes-at-once = no\n";

// Runs the text through the same reader the shipped file uses, under the name the expected errors
// begin with.
std::vector<SoundSetDesc> readText(const QString& text, QString& error)
{
    return readRowFileText("category-rows.txt", text, error, readSoundSetRows);
}

// The row count is asserted before indexing, since a failed read gives an empty vector and rows[0]
// would be out of range.
TEST(SoundSetRowFile, RowsReadAsWritten)
{
    QString error;
    const std::vector<SoundSetDesc> rows = readText(QString::fromUtf8(kTwoRows), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(rows.size(), 2u);

    const SoundSetDesc& hq = rows[0];
    EXPECT_EQ(hq.Code, 65);
    // An unquoted text loses the blanks around the bar, and the two halves are the German and the
    // English caption.
    EXPECT_EQ(hq.CaptionDe, QStringLiteral("Limex HQ200"));
    EXPECT_EQ(hq.CaptionEn, QStringLiteral("Limex HQ200 sound set"));
    EXPECT_EQ(hq.Sounds.Columns.size(), 6u);
    EXPECT_EQ(hq.Sounds.MinFields, 5);
    EXPECT_EQ(hq.Sounds.ProgramBase, 1);
    // The row gives only "Limex HQ200"; the reader builds the sentence around it. For kits, the
    // two names of "kit-import" go to two different messages, the missing one and the bad one.
    EXPECT_EQ(hq.Sounds.Tail, QString::fromUtf8(" beim Import der Sounds für Limex HQ200"));
    EXPECT_EQ(hq.Sounds.Break, QStringLiteral("\r\r"));
    EXPECT_EQ(hq.KitTailMissing, QString::fromUtf8(" beim Import der Drums für Limex HQ200"));
    EXPECT_EQ(hq.KitTailBad, QString::fromUtf8(" beim Import der Drums für Limex HQ-200"));
    ASSERT_EQ(hq.Sounds.Names.size(), 2u);
    EXPECT_EQ(hq.Sounds.Names[0].At, NameRule::Place::Prefix);
    // The trailing blank is inside the quotes and must survive, or names would run together with
    // the prefix.
    EXPECT_EQ(hq.Sounds.Names[0].Text, QStringLiteral("GM "));
    EXPECT_EQ(hq.Sounds.Names[1].On, NameRule::Key::Lsb);
    EXPECT_EQ(hq.Sounds.Names[1].Values, (std::vector<int>{64, 65}));
    EXPECT_EQ(hq.Sounds.Names[1].Text, QStringLiteral(" (User)"));
    EXPECT_EQ(hq.Opener.CaptionDe, QStringLiteral(" Limex HQ200 Soundset"));
    // A range expands in place and the written order is kept: "0 2-4 1" becomes 0, 2, 3, 4, 1, not
    // a sorted list.
    EXPECT_EQ(hq.KitRows, (std::vector<int>{0, 2, 3, 4, 1}));
    // The further list reads as the main one, with its own prefix, tail and name rule.
    ASSERT_EQ(hq.More.size(), 1u);
    const ListLayout& te = hq.More[0].Layout;
    EXPECT_EQ(hq.More[0].List, QStringLiteral("TE200Sounds"));
    EXPECT_TRUE(hq.More[0].OnlyWithTe200);
    EXPECT_EQ(te.Columns, hq.Sounds.Columns);
    EXPECT_EQ(te.Break, QStringLiteral("\r\r"));
    EXPECT_EQ(te.CategoryPrefix, QStringLiteral("TE200 "));
    EXPECT_EQ(te.Tail, QString::fromUtf8(" beim Import der TE200-Sounds für Limex HQ200"));
    ASSERT_EQ(te.Names.size(), 1u);
    // The further list's rule has no bank condition in the file, so it applies to every sound,
    // unlike the main list's msb and lsb rules.
    EXPECT_EQ(te.Names[0].On, NameRule::Key::Always);
    EXPECT_EQ(te.Names[0].Text, QStringLiteral("TE200 "));
    // Keys not given keep the row's defaults.
    EXPECT_TRUE(hq.Policy.WritesAtOnce && hq.Policy.SoloAtOnce);
    EXPECT_EQ(hq.UserAccept, Acceptance::Exists);

    const SoundSetDesc& jm8 = rows[1];
    EXPECT_EQ(jm8.CaptionDe, QStringLiteral(" Roland VIMA JM-8"));
    // With no bar in the caption, the one text serves both languages.
    EXPECT_EQ(jm8.CaptionEn, jm8.CaptionDe);
    EXPECT_EQ(jm8.Kits, KitLineForm::MsbLsbProgram);
    EXPECT_STREQ(jm8.Names.Sound.De, "Unb.Preset ");
    EXPECT_STREQ(jm8.Names.Sound.En, "Unk.preset ");
    ASSERT_EQ(jm8.Names.PatchKitNames.size(), 2u);
    EXPECT_EQ(jm8.Names.PatchKitNames[0].Msb, 127);
    // Only the first two words are numbers; the rest of the entry is the name, digits included, so
    // "127 0 Standard Kit 1 XG" gives MSB 127, program 0 and "Standard Kit 1 XG".
    EXPECT_EQ(jm8.Names.PatchKitNames[0].Name, QStringLiteral("Standard Kit 1 XG"));
    // "any" is stored as -1, outside the MIDI range 0 to 127, so it can't be mistaken for a real
    // bank.
    EXPECT_EQ(jm8.Names.PatchKitNames[1].Msb, -1);
    EXPECT_EQ(jm8.Names.PatchKitNames[1].Program, 29);
    EXPECT_EQ(jm8.UserAccept, Acceptance::ExactLines);
    EXPECT_EQ(jm8.UserCount, 1495);
    EXPECT_FALSE(jm8.Policy.WritesAtOnce);
    EXPECT_TRUE(jm8.More.empty());
}

TEST(SoundSetRowFile, ADamagedFileIsRefusedWhole)
{
    const QString good = QString::fromUtf8(kTwoRows);
    // Edits a copy, so the cases don't add up. A pattern that no longer occurs in the base text
    // leaves it valid, and the case then fails because rows come back.
    auto with = [&good](const char* from, const char* to) {
        return QString(good).replace(QString::fromUtf8(from), QString::fromUtf8(to));
    };
    const struct {
        QString Text;
        const char* Error;
    } cases[] = {
        {with("kit-rows = 0 2-4 1", "kit-rows = 0 4-2"), "category-rows.txt, line 16: bad value of \"kit-rows\": \"0 4-2\""},
        {with("msb 0 prefix \"GM \"", "msb 0 before \"GM \""),
         "category-rows.txt, line 11: bad value of \"sound-names\": \"msb 0 before \"GM \" | lsb 64 65 suffix \" (User)\"\""},
        {with("msb 0 prefix \"GM \"", "msb prefix \"GM \""),
         "category-rows.txt, line 11: bad value of \"sound-names\": \"msb prefix \"GM \" | lsb 64 65 suffix \" (User)\"\""},
        {with("kit-lines = program\n", "kit-lines = programme\n"),
         "category-rows.txt, line 12: bad value of \"kit-lines\": \"programme\""},
        {with("\"TE200 \" | te200", "\"TE200 \" | always"), nullptr},
        {with("caption = \" Roland VIMA JM-8\"", "caption = a | b | c"),
         "category-rows.txt, line 20: bad value of \"caption\": \"a | b | c\""},
        {with("any 29 Tradition", "some 29 Tradition"), nullptr},
        {with("writes-at-once = no", "writes-at-once = later"),
         "category-rows.txt, line 30: bad value of \"writes-at-once\": \"later\""},
        {with("writes-at-once = no", "writes-at-twice = no"), "category-rows.txt, line 30: unknown key \"writes-at-twice\""},
        {with("writes-at-once = no", "programs = 1"), "category-rows.txt, line 30: \"programs\" given twice"},
        {with("kit-import = Roland VIMA JM-8\n", ""), "category-rows.txt, line 18: code 60 without \"kit-import\""},
        {with("[60]", "[65]"), "category-rows.txt, line 18: code 65 given twice"},
        {with("[60]", "[JM8]"), "category-rows.txt, line 18: a section is a sound-set code"},
        {with("accept = exact 1495", "accept = exact none"),
         "category-rows.txt, line 29: bad value of \"accept\": \"exact none\""},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(readText(c.Text, error).empty()) << (c.Error ? c.Error : c.Text.toStdString().c_str());
        if (c.Error) EXPECT_EQ(error, QString::fromUtf8(c.Error));
        else EXPECT_TRUE(error.startsWith(QStringLiteral("category-rows.txt, line "))) << error.toStdString();
    }
    QString error;
    // A file that can't be opened has no line to blame, so the message carries the bare file name
    // without its folder.
    EXPECT_TRUE(readSoundSetRows(QStringLiteral("/nonexistent/category-rows.txt"), &error).empty());
    EXPECT_EQ(error, QStringLiteral("category-rows.txt: cannot be read"));
}

TEST(SoundSetRowFile, TheShippedFileGivesEveryCategorySet)
{
    QString error;
    const std::vector<SoundSetDesc> rows =
        readSoundSetRows(shippedDataDir() + QStringLiteral("/sounds/category-rows.txt"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::vector<int> codes;
    for (const SoundSetDesc& d : rows) codes.push_back(d.Code);
    // Compares order as well as content: a row added, dropped or moved in the shipped file needs
    // the same change here.
    EXPECT_EQ(codes, (std::vector<int>{104, 101, 100, 105, 98, 85, 86, 93, 65, 66, 57, 56, 77, 44, 58, 102, 63, 48, 94,
                                       88, 96, 89, 95, 81, 99, 60, 53}));
    // Checks the lookup by code as well as the direct read above, and that its own load reports no
    // error.
    for (int code : codes) EXPECT_NE(soundSetDesc(code), nullptr) << code;
    EXPECT_TRUE(soundSetRowsError().isEmpty()) << soundSetRowsError().toStdString();
}

}  // namespace
}  // namespace vlx
