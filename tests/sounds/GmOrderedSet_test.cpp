/*
 * Builds GM-ordered sound sets from the shipped lists and checks the tables that come out: one row
 * of variations per program, with the capital sound first, and a further row for the drum kits. A
 * helper builds a set directly and hands back its messages, while the tests on language and
 * missing lists go through SoundNameProvider. User files are written to a temporary directory
 * before the set is built, because the lists are read at that point. A user file that is refused
 * must leave usable names behind and a message that says why.
 */
#include "sounds/GmOrderedSet.h"

#include "SoundsTestUtil.h"
#include "core/Instruments.h"
#include "core/SoundSets.h"
#include "sounds/SoundNameProvider.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace vlx;

namespace {

// The code must belong to a GM-ordered member, since its description is dereferenced without a
// check. The caller's message list is replaced, not extended, so one list can serve several builds
// in a row.
std::unique_ptr<GmOrderedSet> build(int code, const QString& userDir, QStringList* messages = nullptr)
{
    QStringList m;
    auto set = GmOrderedSet::create(*gmOrderedDesc(code), soundtest::sourceData(), userDir, false, m);
    if (messages) *messages = m;
    return set;
}

}  // namespace

// The shipped lists hold exactly the programs, variations, bank numbers and
// kits each member has.
TEST(GmOrderedSets, ShippedListsHaveTheMembersSizesAndBanks)
{
    // The first row reads: code 16 has 64 programs with variations and 128 variations in all,
    // numbered 1 to 9 in CC32, 9 drum kits, and its capital sounds on bank 121/0.
    struct Want {
        int code, withVars, vars, nLo, nHi, kits;
        bool nInMsb;  // variation number goes to CC00, else CC32
        int capMsb, capLsb;
    } wants[] = {
        {16, 64, 128, 1, 9, 9, false, 121, 0},     {13, 128, 1502, 1, 15, 112, true, 0, 0},
        {28, 128, 1502, 1, 15, 112, true, 0, 0},   {35, 60, 119, 11, 13, 16, true, 0, 0},
        {39, 59, 99, 11, 15, 16, true, 0, 0},      {11, 128, 588, 1, 7, 20, true, 0, 0},
        {21, 76, 104, 20, 22, 3, true, 0, 0},      {12, 70, 220, 1, 127, 16, true, 0, 0},
        {38, 121, 1293, 1, 127, 44, true, 0, 4},   {22, 121, 1457, 1, 116, 54, true, 0, 4},
        {14, 109, 727, 1, 31, 61, false, 121, 0},  {36, 108, 535, 1, 127, 33, false, 121, 0},
        {37, 108, 535, 1, 127, 33, false, 121, 0}, {8, 87, 298, 1, 65, 20, false, 0, 0},
        {19, 87, 298, 1, 65, 20, false, 0, 0},     {5, 119, 599, 1, 124, 13, false, 0, 0},
        {6, 119, 721, 0, 126, 16, false, 0, 0},    {7, 119, 733, 0, 126, 26, false, 0, 0},
        {18, 128, 929, 0, 126, 26, false, 0, 0},
    };
    // Stays empty, so nothing replaces the shipped lists while they are counted.
    QTemporaryDir user;
    for (const Want& w : wants) {
        SCOPED_TRACE(w.code);
        QStringList messages;
        auto set = build(w.code, user.path() + "/", &messages);
        ASSERT_TRUE(set->listsBuilt());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(set->SkippedFields, 0);
        // Both start outside 0..127, so the first variation sets them.
        int withVars = 0, vars = 0, lo = 999, hi = -1;
        for (int p = 0; p < 128; ++p) {
            const TVariations& row = set->Map[p];
            ASSERT_FALSE(row.empty());
            EXPECT_EQ(row[0].CC00, w.capMsb);
            EXPECT_EQ(row[0].CC32, w.capLsb);
            if (row.size() > 1) ++withVars;
            std::set<std::pair<int, int>> banks;
            for (const TPatch& v : row) {
                // insert reports false for a pair already in the set. Two sounds of one program on
                // the same bank could not be told apart by bank select.
                EXPECT_TRUE(banks.insert({v.CC00, v.CC32}).second) << "program " << p << " bank twice";
                EXPECT_LE(v.CC00, 127);
                EXPECT_LE(v.CC32, 127);
            }
            // Starts at 1 because entry 0 is the capital sound, which is checked above and does
            // not count as a variation.
            for (size_t k = 1; k < row.size(); ++k) {
                ++vars;
                const int n = w.nInMsb ? row[k].CC00 : row[k].CC32;
                lo = std::min(lo, n);
                hi = std::max(hi, n);
            }
        }
        EXPECT_EQ(withVars, w.withVars);
        EXPECT_EQ(vars, w.vars);
        EXPECT_EQ(lo, w.nLo);
        EXPECT_EQ(hi, w.nHi);
        EXPECT_EQ(int(set->Map[kDrumRow].size()), w.kits);
    }
    // Plain GM has no variations to count, so its name list and kits are checked instead.
    auto gm = build(0, user.path() + "/");
    EXPECT_EQ(gm->GmNames.size(), 128);
    EXPECT_EQ(gm->GmNames.front(), "Piano 1");
    EXPECT_EQ(gm->GmNames.back(), "Gun Shot");
    ASSERT_EQ(gm->Drums.size(), 9u);
    EXPECT_EQ(gm->Drums[4].Name, "TR-808");
    // The kit's program is 25 although it is the fifth in the list; position and program are
    // separate.
    EXPECT_EQ(gm->Drums[4].Patch, 25);
}

TEST(GmOrderedSets, MemberBankRules)
{
    QTemporaryDir user;
    const QString u = user.path() + "/";
    // GEM: kits from their own list, numbers counted from 1; the list shows names only
    auto gem = build(13, u);
    ASSERT_FALSE(gem->Map[kDrumRow].empty());
    EXPECT_EQ(gem->Map[kDrumRow][0].CC00, 1);
    EXPECT_EQ(gem->Map[kDrumRow][0].CC32, 112);
    EXPECT_EQ(gem->Map[kDrumRow][0].Name, "DK_Stand.1");
    EXPECT_EQ(gem->LB_Drums.front(), "DK_Stand.1");
    auto gems = build(28, u);
    for (int p = 0; p <= kDrumRow; ++p) {
        // Must stop the test on a mismatch, as the loop below indexes both rows with one counter.
        ASSERT_EQ(gems->Map[p].size(), gem->Map[p].size());
        for (size_t k = 0; k < gem->Map[p].size(); ++k) EXPECT_EQ(gems->Map[p][k].Name, gem->Map[p][k].Name);
    }
    // G-70: the last six kits are the SR-G01 card's, programs 0..5 on LSB 25
    auto g70 = build(22, u);
    const TVariations& kits = g70->Map[kDrumRow];
    // The table above gives this member 54 kits, so k = 0 looks at index 48 and k = 5 at index 53.
    // For these kits CC00 holds the program and CC32 the bank LSB.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(kits[kits.size() - 6 + k].CC00, k);
        EXPECT_EQ(kits[kits.size() - 6 + k].CC32, 25);
    }
    EXPECT_EQ(kits[0].CC00, 0);
    EXPECT_EQ(kits[0].CC32, 4);
    EXPECT_EQ(g70->LB_SRG01.size(), 76);
    EXPECT_EQ(g70->SRGDrumSet.size(), 6);
    // MU-90 and XG hold identical tables; the SFX kits sit on MSB 126
    auto mu = build(8, u), xg = build(19, u);
    for (int p = 0; p <= kDrumRow; ++p) ASSERT_EQ(mu->Map[p].size(), xg->Map[p].size());
    int sfxKits = 0;
    for (const TPatch& k : xg->Map[kDrumRow]) sfxKits += k.CC00 == 126;
    EXPECT_EQ(sfxKits, 2);
    EXPECT_EQ(xg->Map[kDrumRow][0].CC00, 127);
    // kit instrument lists: as many lines as the member has
    EXPECT_EQ(build(36, u)->DrumSet.size(), 61);
    EXPECT_EQ(build(37, u)->DrumSet.size(), 34);
    EXPECT_EQ(build(38, u)->DrumSet.size(), 45);
    // The number of instrument lines need not equal the number of kits: here 50 lines stand beside
    // 54 kits.
    EXPECT_EQ(g70->DrumSet.size(), 50);
    EXPECT_EQ(build(6, u)->DrumSet.size(), 18);
    // captions by language
    EXPECT_EQ(mu->caption(true), "Yamaha MU-90R oder Kompatibel");
    EXPECT_EQ(mu->caption(false), "Yamaha MU-90R or compatible");
    EXPECT_EQ(gem->caption(false), " GEM Genesys Pro");
}

TEST(GmOrderedSets, KorgUserAndExpansionBanks)
{
    QTemporaryDir user;
    const QString u = user.path() + "/";
    auto pa1x = build(14, u);
    // Rows 0..127 are bank A, 128..255 bank B, and row 256 holds the user drum kits. The lines
    // below index up to 256, so a shorter table has to end the test.
    ASSERT_EQ(pa1x->MapUser.size(), 257u);
    const QString cap5 = pa1x->Map[5][0].Name;
    // Without a user file a slot shows the bank letter, the program and the name of the capital
    // sound. The number counts from 0.
    EXPECT_EQ(pa1x->MapUser[128 + 5][0].Name, "B 5 - " + cap5);
    EXPECT_EQ(pa1x->MapUser[128 + 5][0].CC00, 121);
    EXPECT_EQ(pa1x->MapUser[128 + 5][0].CC32, 65);
    EXPECT_EQ(pa1x->MapUser[256][0].Name, "User Drumkit 1");
    EXPECT_EQ(pa1x->MapUser[256][63].Name, "User Drumkit 64");
    // Kit names count from 1 but their bank numbers from 0, so "User Drumkit 64" sits on 63.
    EXPECT_EQ(pa1x->MapUser[256][63].CC32, 63);
    // The display list covers the two program banks only, 2 * 128 lines, without the kit row.
    EXPECT_EQ(pa1x->LB_User.size(), 256);
    EXPECT_EQ(pa1x->MapEXB1[129][0].CC32, 69);
    EXPECT_TRUE(pa1x->MapEXB1[129][0].Name.startsWith("B 1 - "));
    EXPECT_EQ(pa1x->MapEXB2[3][0].Name, "A Program 3");
    EXPECT_EQ(pa1x->MapEXB2[128 + 3][0].Name, "B Program 3");
    EXPECT_EQ(pa1x->MapEXB2[256][0].Name, "Drumkit 1");
    EXPECT_TRUE(build(37, u)->MapUser.empty());  // the DoX1 builds no user table

    // Pa80 with user files: a list of 128 lines is refused with a message,
    // a table-form kit file names the kits it lists
    QString a = "list\n";
    // The heading and 127 names make 128 lines, one short of the 129 that are required.
    for (int i = 0; i < 127; ++i) a += QString("Mine %1\n").arg(i);
    soundtest::writeFile(u + "_Korg_Pa80_User_B1s.txt", a.toLatin1());
    // Kit numbers in the file count from 1, so 64 fills entry 63. Kit 1 is listed with an empty
    // name and must come out as "User -".
    soundtest::writeFile(u + "_Korg_Pa80_UserDrums.txt", "table\n64\tLast kit\n1\t\n");
    QString b = "list\n";
    for (int i = 0; i < 128; ++i) b += i == 7 ? QString("\n") : QString("B name %1\n").arg(i);
    soundtest::writeFile(u + "_Korg_Pa80_User_B2s.txt", b.toLatin1());
    QStringList messages;
    auto pa80 = build(36, u, &messages);
    EXPECT_EQ(messages, QStringList({"\"_Korg_Pa80_User_B1s.txt\" must have 129 lines!"}));
    // The refused file leaves bank A with the names it has when there is no user file.
    EXPECT_EQ(pa80->MapUser[0][0].Name, "A 0 - " + pa80->Map[0][0].Name);
    EXPECT_EQ(pa80->MapUser[128 + 3][0].Name, "B 3 - B name 3");
    EXPECT_EQ(pa80->MapUser[128 + 7][0].Name, "B -");
    EXPECT_EQ(pa80->MapUser[256][63].Name, "Last kit");
    EXPECT_EQ(pa80->MapUser[256][0].Name, "User -");
}

// What a set's lists tell the user speaks the language the names are asked
// for when the lists are read, whichever way they come to be read.
TEST(SoundListLanguage, MessagesSpeakTheLanguageAskedForWhenTheListsAreRead)
{
    QTemporaryDir user;
    const QString u = user.path() + "/";
    QString bank = "list\n";
    for (int i = 0; i < 127; ++i) bank += QString("Mine %1\n").arg(i);
    soundtest::writeFile(u + "_Korg_Pa80_User_B1s.txt", bank.toLatin1());
    // A directory under the list's name exists but cannot be read as a file, which brings up the
    // reading error.
    ASSERT_TRUE(QDir(u).mkdir("_Korg_Kronos.txt"));
    SoundNameProvider names(soundtest::sourceData(), u);
    bool german = false;
    // The lambda holds a reference, so changing the variable later changes what the provider is
    // told.
    names.ReadGermanLanguage = [&german] { return german; };
    const struct {
        uint8_t code;
        bool german;
        QStringList messages;
    } cases[] = {
        {InstrumentCodeByName("Korg Pa60/Pa80"), true, {"\"_Korg_Pa80_User_B1s.txt\" muss 129 Zeilen haben!"}},
        {InstrumentCodeByName("Korg Kronos"), false, {"\"_Korg_Kronos.txt\" cannot be read!"}},
    };
    for (const auto& c : cases) {
        // Has to be set before the set is created, because the messages are worded while the lists
        // are read.
        german = c.german;
        ASSERT_TRUE(names.createSoundSet(c.code));
        // The second case expects its own message alone, so taking the messages must also empty
        // the store. The cast prints the code as a number, not as a character.
        EXPECT_EQ(names.takeMessages(), c.messages) << int(c.code);
    }
}

TEST(GmOrderedSets, UserListReplacesTheBuiltInOne)
{
    QTemporaryDir user;
    const QString u = user.path() + "/";
    QString gm;
    for (int p = 0; p < 128; ++p) gm += QString("My %1\r\n").arg(p);
    // The line after the 128 names lists the kits. The first needs no number, 8 is a valid
    // program, and 300 is out of range and must be skipped and counted.
    gm += "My Kit\t8 My Room\t300 Bad\r\n";
    soundtest::writeFile(u + "GM_Soundset.txt", gm.toLatin1());
    QStringList messages;
    auto set = build(0, u, &messages);
    // The file ends its lines with CR LF, and the CR must not become part of the name.
    EXPECT_EQ(set->GmNames[3], "My 3");
    ASSERT_EQ(set->Drums.size(), 2u);
    EXPECT_EQ(set->Drums[1].Name, "My Room");
    EXPECT_EQ(set->SkippedFields, 1);
    EXPECT_EQ(messages, QStringList({"\"GM_Soundset.txt\": 1 invalid entries skipped"}));

    // a user list of the wrong size, or one that cannot be read, leaves the built-in list in place
    soundtest::writeFile(u + "GM2_Soundset.txt", "only\none\n");
    ASSERT_TRUE(QDir(u).mkdir("Yamaha_XG.txt"));
    auto gm2 = build(16, u, &messages);
    EXPECT_EQ(gm2->Map[0][0].Name, "Acoustic Grand Piano");
    EXPECT_EQ(messages, QStringList({"\"GM2_Soundset.txt\" is not a valid list and is not used!"}));
    auto xg = build(19, u, &messages);
    EXPECT_EQ(xg->Map[0][0].Name, "GrandPno");
    EXPECT_EQ(messages, QStringList({"\"Yamaha_XG.txt\" cannot be read!"}));
}

TEST(GmOrderedSets, MissingShippedListsLeaveEmptyTablesThatStillAnswer)
{
    QTemporaryDir empty;
    QStringList messages;
    SoundNameProvider names(empty.path(), empty.path());
    // Creating the set succeeds even without its lists; only listsBuilt tells that the tables are
    // empty.
    ASSERT_TRUE(names.createSoundSet(19));
    EXPECT_FALSE(names.gmOrderedSet(19)->listsBuilt());
    EXPECT_FALSE(names.takeMessages().isEmpty());
    Song song;
    soundtest::addChannel(song, 0, 0, 0, 5);
    // Index 9 is the drum strip, which is why its unknown answer speaks of a drumkit.
    soundtest::addChannel(song, 9, 127, 0, 0);
    names.AutoProgChange = true;
    EXPECT_EQ(names.PatchName(19, song, 0), "Unknown sound");
    EXPECT_EQ(names.PatchName(19, song, 9), "Unknown drumkit");
    EXPECT_EQ(names.ProgramChangeName(19, 0, 0, 5), "Unknown sound");
    ASSERT_TRUE(names.createSoundSet(0));
    // Plain GM has an answer of its own for a missing name.
    EXPECT_EQ(names.PatchName(0, song, 0), "???");
}
