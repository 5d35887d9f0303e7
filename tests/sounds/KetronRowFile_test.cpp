// The Ketron arrangers' rows as data: the shipped file gives every set, a
// damaged one is refused whole with the line of its fault.
#include "core/ShippedData.h"
#include "sounds/SoundSetDesc.h"

#include "RowFileText.h"

#include <gtest/gtest.h>

namespace vlx {
namespace {

constexpr const char* kTwoRows =
    "# two rows\n"
    "[40]\n"
    "class = TSD2Patches\n"
    "model = Ketron SD2/SD4\n"
    "file = _KetronSD2.txt\n"
    "columns = five\n"
    "programs = 1\n"
    "import = Ketron SD2\n"
    "banks = 0 1 2 10\n"
    "default-kit = Standard 1\n"
    "drum-part = yes\n"
    "accept = exact 513\n"
    "msb-suffix = 2 | Preset\n"
    "kits = 0-1 8-11 16\n"
    "live-drums = named\n"
    "\n"
    "[10]\n"
    "class = TSD1Patches\n"
    "model = Ketron SD1\n"
    "file = _Ketron_SD1.txt\n"
    "columns = four\n"
    "programs = 0\n"
    "import = Ketron SD1\n"
    "banks = 0 1 10\n"
    "default-kit = Standard\n"
    "drum-part = no\n"
    "accept = at-least-one\n"
    "user-voices = _Ketron_SD1_User.txt\n";

// Runs row text through the real reader. The file name given here is the one the expected error
// messages start with.
std::vector<SoundSetDesc> readText(const QString& text, QString& error)
{
    return readRowFileText("ketron-rows.txt", text, error, readKetronRows);
}

TEST(KetronRowFile, RowsReadAsWritten)
{
    QString error;
    const std::vector<SoundSetDesc> rows = readText(QString::fromUtf8(kTwoRows), error);
    // Both checks end the test on failure, so the rows are indexed only once two of them are known
    // to exist.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(rows.size(), 2u);
    const SoundSetDesc& sd2 = rows[0];
    EXPECT_EQ(sd2.Code, 40);
    EXPECT_EQ(sd2.ClassName, QStringLiteral("TSD2Patches"));
    EXPECT_EQ(sd2.CaptionEn, QStringLiteral("Ketron SD2/SD4"));
    EXPECT_EQ(sd2.UserAccept, Acceptance::ExactLines);
    // One "accept" value fills two fields: "exact 513" gives the mode and the count.
    EXPECT_EQ(sd2.UserCount, 513);
    EXPECT_EQ(sd2.Sounds.Columns.size(), 5u);
    EXPECT_EQ(sd2.Sounds.ProgramBase, 1);
    EXPECT_EQ(sd2.Names.SearchedMsb, (std::vector<int>{0, 1, 2, 10}));
    // Ranges include both ends: "0-1 8-11 16" becomes 0, 1, then 8 to 11, then 16.
    EXPECT_EQ(sd2.KitPrograms, (std::vector<int>{0, 1, 8, 9, 10, 11, 16}));
    EXPECT_EQ(sd2.Names.Drums, DrumStrip::Strip10OrDrumPart);
    ASSERT_EQ(sd2.Sounds.Names.size(), 1u);
    EXPECT_EQ(sd2.Sounds.Names[0].Values, std::vector<int>{2});
    // The file holds the bare word "Preset"; the leading space and the parentheses are expected
    // from the reader.
    EXPECT_EQ(sd2.Sounds.Names[0].Text, QStringLiteral(" (Preset)"));
    EXPECT_TRUE(sd2.Names.LiveDrumsMsb4);
    EXPECT_EQ(sd2.Names.LiveDrumPatchText, QStringLiteral("Live Drums, Program "));

    const SoundSetDesc& sd1 = rows[1];
    EXPECT_EQ(sd1.Sounds.Columns.size(), 4u);
    EXPECT_EQ(sd1.Sounds.ProgramBase, 0);
    EXPECT_EQ(sd1.UserAccept, Acceptance::AtLeastOne);
    EXPECT_EQ(sd1.UserVoiceFile, QStringLiteral("_Ketron_SD1_User.txt"));
    EXPECT_TRUE(sd1.Names.UserBankMsb2 && sd1.Names.LiveDrumsMsb4);
    // The row lists banks 0 1 10, yet 2 is expected too, in ascending place, in keeping with the
    // user bank flag checked above.
    EXPECT_EQ(sd1.Opener.AcceptedMsb, (std::vector<int>{0, 1, 2, 10}));
    // This row has no "live-drums" key: the MSB 4 flag is still set, but the patch text stays
    // empty.
    EXPECT_TRUE(sd1.Names.LiveDrumPatchText.isEmpty());
}

TEST(KetronRowFile, ADamagedFileIsRefusedWhole)
{
    const QString good = QString::fromUtf8(kTwoRows);
    const struct {
        QString Text;
        const char* Error;
    } cases[] = {
        {QString(good).replace(QStringLiteral("kits = 0-1 8-11 16"), QStringLiteral("kits = 0-1 11-8")),
         "ketron-rows.txt, line 14: bad value of \"kits\": \"0-1 11-8\""},
        {QString(good).replace(QStringLiteral("accept = exact 513"), QStringLiteral("accept = exactly")),
         "ketron-rows.txt, line 12: bad value of \"accept\": \"exactly\""},
        {QString(good).replace(QStringLiteral("drum-part = no"), QStringLiteral("drum-part = sometimes")),
         "ketron-rows.txt, line 26: bad value of \"drum-part\": \"sometimes\""},
        {QString(good).replace(QStringLiteral("columns = four"), QStringLiteral("colour = four")),
         "ketron-rows.txt, line 21: unknown key \"colour\""},
        {QString(good).replace(QStringLiteral("import = Ketron SD1\n"), QString()),
         "ketron-rows.txt, line 17: code 10 without \"import\""},
        {QString(good).replace(QStringLiteral("[10]"), QStringLiteral("[40]")),
         "ketron-rows.txt, line 17: code 40 given twice"},
        {QString(good).replace(QStringLiteral("[10]"), QStringLiteral("[SD1]")),
         "ketron-rows.txt, line 17: a section is a sound-set code"},
        {QString(good).replace(QStringLiteral("banks = 0 1 10"), QStringLiteral("banks 0 1 10")),
         "ketron-rows.txt, line 24: no \"=\""},
    };
    for (const auto& c : cases) {
        QString error;
        // Most faults lie in the second section, so an empty result also shows that the intact
        // first row is not handed out.
        EXPECT_TRUE(readText(c.Text, error).empty()) << c.Error;
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }
    QString error;
    // An unreadable file is reported by its bare name, with neither directory nor line number.
    EXPECT_TRUE(readKetronRows(QStringLiteral("/nonexistent/ketron-rows.txt"), &error).empty());
    EXPECT_EQ(error, QStringLiteral("ketron-rows.txt: cannot be read"));
}

TEST(KetronRowFile, TheShippedFileGivesEveryKetronSet)
{
    QString error;
    const std::vector<SoundSetDesc> rows = readKetronRows(shippedDataDir() + QStringLiteral("/sounds/ketron-rows.txt"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::vector<int> codes;
    for (const SoundSetDesc& d : rows) codes.push_back(d.Code);
    // The comparison covers order as well as content, so adding, dropping or moving a section in
    // the shipped file means changing this list.
    EXPECT_EQ(codes, (std::vector<int>{55, 20, 46, 76, 10, 30, 40, 47, 32, 79, 92, 84, 73, 49, 50}));
    EXPECT_TRUE(soundSetRowsError().isEmpty()) << soundSetRowsError().toStdString();
}

}  // namespace
}  // namespace vlx
