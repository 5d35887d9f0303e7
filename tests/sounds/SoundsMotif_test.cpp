// The Motif-Rack ES, Motif XF and Motif-Rack XS browsers: their tables and
// category captions, the user file in list and table form, the name rules,
// the opener's views and the radios.
#include "GroupedRig.h"

#include "sounds/NameQueries.h"
#include "sounds/YamahaMotif.h"
#include "sounds/browser/BrowserOutput.h"

using namespace vlx;

namespace {

// The group is found by its token, not by position. The index is used unchecked, so the token must
// name a group of this set. The reference points into the set and is valid only while the set
// lives.
const SoundGroup& motifGroup(const GroupedSet& set, const char* token)
{
    return set.Groups[size_t(set.groupIndex(QString::fromLatin1(token)))];
}

// 26 is the ES and 69 the XF; any other code falls through to the XS name. The leading slash is
// needed because QTemporaryDir::path() ends without one.
QString userFileOf(int code)
{
    return code == 26 ? "/_Yamaha_Motif-Rack_ES_User_Sounds.txt"
                      : code == 69 ? "/_Yamaha_Motif_XF_User_Sounds.txt" : "/_Yamaha_Motif-Rack_XS_User_Sounds.txt";
}

// Call this before the set or tables are built: they read the user file while being created, so a
// file written later has no effect on them.
void writeMotifUser(const QString& dir, int code, const QStringList& lines)
{
    QByteArray text;
    // An empty string in lines still becomes a line of its own, which is how a blank slot line
    // gets into a file without changing its line count.
    for (const QString& l : lines) text += l.toUtf8() + "\r\n";
    soundtest::writeFile(dir + userFileOf(code), text);
}

// Gives count + 1 lines: the header at index 0, then slot i at index i + 1 with the name "My Pad
// i+1". So listFile("list", 512) has 513 lines, and index 6 is slot 5, "My Pad 6".
QStringList listFile(const QString& header, int count)
{
    QStringList l{header};
    for (int i = 0; i < count; ++i) l << QStringLiteral("Pad\tWarm\tMy Pad %1").arg(i + 1);
    return l;
}

// Matches on bank LSB and program only and takes the first hit in table order. The MSB is not
// looked at, so callers check CC00 themselves. The pointer leads into t, and is null when no entry
// matches.
const SoundEntry* entryAt(const SoundTable& t, int lsb, int program)
{
    for (const SoundEntry& e : t.Entries)
        if (e.CC32 == lsb && e.Patch == program) return &e;
    return nullptr;
}

}  // namespace

// The part before the underscore stays as it is. After it, the ES lowers the capitals inside a
// word (PIANO to Piano), while the XF and XS keep the letters' case and only raise the first
// letters of words.
TEST(YamahaMotif, CategoryCaptions)
{
    struct Case {
        MotifModel model;
        const char* key;
        const char* shown;
    };
    // What starts a word differs: a dot, a blank and & do, but the ES slash does not, so SAX/RD
    // becomes Sax/rd. On the XF a single last letter after a blank stays small, as in "Str_X Y z".
    // A key that ends at the underscore comes back unchanged.
    const Case cases[] = {
        {MotifModel::ES, "Ap_A.PIANO", "Ap_A.Piano"},  {MotifModel::ES, "Rp_SAX/RD", "Rp_Sax/rd"},
        {MotifModel::ES, "Me_MUSICAL FX", "Me_Musical Fx"}, {MotifModel::ES, "Kb_", "Kb_"},
        {MotifModel::XF, "Piano_APno", "Piano_APno"},  {MotifModel::XF, "SynLd_H hop", "SynLd_H Hop"},
        {MotifModel::XF, "piano_apno", "piano_Apno"},  {MotifModel::XS, "Drum_a.b&c", "Drum_A.B&C"},
        {MotifModel::XF, "Pad_", "Pad_"},              {MotifModel::XF, "Str_x y z", "Str_X Y z"},
    };
    for (const Case& c : cases) EXPECT_EQ(MotifCategoryCaption(c.model, c.key), c.shown) << c.key;
}

TEST(YamahaMotif, BuiltInTables)
{
    // The directory is new and empty, so no user file is found and the user group shows the
    // built-in voices.
    QTemporaryDir dir;
    struct Case {
        int code, presets, presetCats, user, userCats;
        const char* first;
        const char* firstCat;
        const char* lastCat;
        const char* kit0;
        const char* userKit5;
    };
    // The voice counts are whole banks of 128 programs: the ES has 768 = 6 x 128 presets and 384 =
    // 3 x 128 user voices, the XF and XS 1024 = 8 x 128 and 512 = 4 x 128. The user banks begin at
    // LSB 8, so they end at LSB 10 on the ES and at LSB 11 on the others.
    const Case cases[] = {
        {26, 768, 41, 384, 37, "Full Grand", "Ap_A.Piano", "St_Synth", "Hyper Std", "Rock Mono1"},
        {69, 1024, 69, 512, 64, "Full Concert Grand", "Bass_ABass", "SynLd_H Hop", "Power Standard Kit 1",
         "Nu Orchestra Kit"},
        {51, 1024, 69, 512, 64, "Full Concert Grand", "Bass_ABass", "SynLd_H Hop", "Power Standard Kit 1",
         "Nu Orchestra Kit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto set = soundtest::groupedSetOf(c.code, dir.path());
        const SoundGroup& presets = motifGroup(*set, "presets");
        const SoundGroup& user = motifGroup(*set, "user");
        const SoundGroup& gm = motifGroup(*set, "gm");
        EXPECT_EQ(int(presets.Sounds.Entries.size()), c.presets);
        EXPECT_EQ(presets.Sounds.Categories.size(), c.presetCats);
        EXPECT_EQ(presets.Sounds.Categories.front(), c.firstCat);
        EXPECT_EQ(presets.Sounds.Categories.back(), c.lastCat);
        EXPECT_EQ(int(user.Sounds.Entries.size()), c.user);
        EXPECT_EQ(user.Sounds.Categories.size(), c.userCats);
        ASSERT_EQ(gm.Sounds.Entries.size(), 128u);
        EXPECT_EQ(gm.Sounds.Entries[3].Name, "GM Honkytonk");
        EXPECT_EQ(gm.Sounds.Categories.size(), 16);
        // Looked up by its address, LSB 0 and program 0, so the check holds whatever order the
        // table keeps its entries in.
        const SoundEntry* first = entryAt(presets.Sounds, 0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Name, c.first);
        EXPECT_EQ(first->CC00, 63);
        // Kits: the GM kit first, then the preset kits by program; 32 user kits on 63/40.
        ASSERT_EQ(presets.Kits.size(), 65u);
        ASSERT_EQ(user.Kits.size(), 32u);
        EXPECT_EQ(presets.Kits[0].Name, "Stereo GM");
        EXPECT_EQ((std::array<int, 3>{presets.Kits[0].CC00, presets.Kits[0].CC32, presets.Kits[0].Patch}),
                  (std::array<int, 3>{127, 0, 0}));
        EXPECT_EQ(presets.Kits[1].Name, c.kit0);
        // The GM kit in row 0 moves the preset kits down by one: program p is in row p + 1, so the
        // last row, 64, is program 63. Clicks and selected rows in the kit list follow the same
        // shift.
        EXPECT_EQ((std::array<int, 3>{presets.Kits[64].CC00, presets.Kits[64].CC32, presets.Kits[64].Patch}),
                  (std::array<int, 3>{63, 32, 63}));
        // The user kits have no GM kit in front, so here the row is the program: row 5 is program
        // 5.
        EXPECT_EQ(user.Kits[5].Name, c.userKit5);
        EXPECT_EQ((std::array<int, 3>{user.Kits[5].CC00, user.Kits[5].CC32, user.Kits[5].Patch}),
                  (std::array<int, 3>{63, 40, 5}));
        // User slot s plays on LSB 8 + s / 128 with program s % 128, named with " (User)".
        const SoundEntry* slot300 = entryAt(user.Sounds, 10, 44);
        // For slot 300, 8 + 300 / 128 is LSB 10 and 300 % 128 is program 44. Slots count from 0
        // but the names from 1, hence UserVoice301. The slot lies within the 384 user voices of
        // the ES as well as the 512 of the others.
        ASSERT_NE(slot300, nullptr);
        EXPECT_EQ(slot300->Name, "UserVoice301 (User)");
    }
}

// The insertion columns of the lines, as the tables read them.
TEST(YamahaMotif, TablesCarryInsertionSettings)
{
    QTemporaryDir dir;
    // These are the tables beneath the browser's set. They hold the insertion settings, and their
    // names and categories are still in the form the lines give them.
    const MotifVoiceTables es = buildMotifVoiceTables(MotifModel::ES, soundtest::sourceData(), dir.path(), false);
    const MotifVoiceTables xf = buildMotifVoiceTables(MotifModel::XF, soundtest::sourceData(), dir.path(), false);
    // Searches the preset voices only and returns a pointer into the tables passed in, so those
    // must outlive the result.
    auto find = [](const MotifVoiceTables& t, const char* name) -> const MotifVoice* {
        for (const MotifVoice& v : t.PresetSounds)
            if (v.Name == name) return &v;
        return nullptr;
    };
    const MotifVoice* grand = find(es, "Full Grand");
    ASSERT_NE(grand, nullptr);
    // Still the key as written in the line; the set of the same model shows it as "Ap_A.Piano",
    // the form MotifCategoryCaption makes.
    EXPECT_EQ(grand->CatName, "Ap_A.PIANO");
    EXPECT_EQ((std::array<int, 3>{grand->Inserts.AType, grand->Inserts.BType, grand->Inserts.Connect}),
              (std::array<int, 3>{106, 106, 1}));
    const MotifVoice* concert = find(xf, "Full Concert Grand");
    ASSERT_NE(concert, nullptr);
    EXPECT_EQ(concert->CatName, "Piano_APno");
    // The order here is type and preset of A, the connection, then type and preset of B. Types 47
    // and 50 with connection 1 are also what the MotifVoiceInserts lookup expects for voice
    // 63/0/0.
    EXPECT_EQ((std::array<int, 5>{concert->Inserts.AType, concert->Inserts.APreset, concert->Inserts.Connect,
                                  concert->Inserts.BType, concert->Inserts.BPreset}),
              (std::array<int, 5>{47, 0, 1, 50, 0}));
    // The GM kit: the ES from its own line, the XF thru on both slots with connection 2.
    ASSERT_EQ(es.GMSounds.size(), 129u);
    // 129 is the 128 GM voices plus the GM kit at index 128. The browser's set splits them: its gm
    // group keeps 128 entries and the kit becomes row 0 of the preset kits. Both sizes are
    // asserted first because index 128 is read below.
    ASSERT_EQ(xf.GMSounds.size(), 129u);
    EXPECT_EQ(es.GMSounds[128].Inserts.Connect, 2);
    EXPECT_EQ(es.GMSounds[128].Inserts.AType, 116);
    EXPECT_EQ((std::array<int, 3>{xf.GMSounds[128].Inserts.AType, xf.GMSounds[128].Inserts.BType,
                                  xf.GMSounds[128].Inserts.Connect}),
              (std::array<int, 3>{53, 53, 2}));
    EXPECT_EQ(xf.GMSounds[128].Name, "Stereo GM");
    // The ES kit lines name the kit with its program in front.
    ASSERT_EQ(es.PresetDrums.size(), 64u);
    // The number in front is gone by the time the kit reaches the browser's set, where the same
    // kit is plain "Hyper Std".
    EXPECT_EQ(es.PresetDrums[0].Name, "0 Hyper Std");
    EXPECT_EQ(xf.PresetDrums[0].Name, "Power Standard Kit 1");
    // Reading the shipped preset lines reports nothing.
    EXPECT_TRUE(es.PresetMessages.isEmpty());
}

TEST(YamahaMotif, ValueTexts)
{
    // Items are placed by position, and -1 marks one that is not set, which leaves 0 free as a
    // real value. Here values 1, 5, 6 and 15 are given, at indexes 0, 4, 5 and 14.
    const std::array<int, 16> m = {64, -1, -1, -1, 64, 18, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1};
    EXPECT_EQ(motifValues("64,-,-,-,64,18,-,-,-,-,-,-,-,-,1,-"), m);
    // Fewer items than 16: the missing ones are not set; a bad item is not set.
    std::array<int, 16> shortText;
    shortText.fill(-1);
    // A bad item still uses up its place: in "3,x,7" the 7 lands at index 2 and does not move up
    // to index 1.
    shortText[0] = 3;
    shortText[2] = 7;
    EXPECT_EQ(motifValues("3,x,7"), shortText);
    std::array<int, 16> none;
    none.fill(-1);
    EXPECT_EQ(motifValues(""), none);
}

// The list form counts only with the header and exactly one line a slot;
// the table form fills the slots it names; slot lines of other shapes.
TEST(YamahaMotif, UserFileForms)
{
    struct Case {
        const char* what;
        int code;
        QStringList lines;
        QString message;
        std::array<int, 2> bank;  // LSB and program of the entry looked at
        QString name;
        QString category;  // its category caption, empty: not checked
    };
    // Index n of these lists is slot n - 1, because the header is at index 0. The blanked line
    // still counts as a line, so the file keeps its 513 lines and is accepted as a list.
    QStringList withEmpty = listFile("list", 512);
    withEmpty[6] = QString();  // slot 5
    QStringList eightColumns = listFile("list", 512);
    // The columns are the two halves of the category, the name, bank LSB 9, program 7, then type
    // of A, connection and type of B. The last three are checked after the loop.
    eightColumns[2] = "Bass\tEBass\tOwn Bank\t9\t7\t3\t2\t4";  // slot 1: its own bank, program and types
    QStringList badList = listFile("list", 512);
    badList[2] = "Bass\tEBass\tBad\t9\t-1\t3\t2\t4";  // slot 1
    QStringList fiveColumns = listFile("list", 512);
    // Bank and program alone are not enough to move a voice. Without the three columns after them,
    // 9 and 7 are ignored and the voice stays on 8/1, but its name and category are taken.
    fiveColumns[2] = "Bass\tEBass\tFive\t9\t7";  // slot 1 keeps its bank and position
    const Case cases[] = {
        {"XF list of 513 lines, header with blanks", 69, listFile(" LIST", 512), {}, {8, 5}, "My Pad 6 (User)",
         "Pad_Warm"},
        {"XF list of 512 lines", 69, listFile("list", 511), "\"_Yamaha_Motif_XF_User_Sounds.txt\" must have 513 lines!",
         {8, 5}, "UserVoice006 (User)", {}},
        {"XS list of 512 lines", 51, listFile("list", 511),
         "\"_Yamaha_Motif-Rack_XS_User_Sounds.txt\" must have 513 lines!", {8, 5}, "UserVoice006 (User)", {}},
        {"ES list of 385 lines", 26, listFile("list", 384), {}, {10, 127}, "My Pad 384 (User)", "Pad_warm"},
        {"ES list of 513 lines", 26, listFile("list", 512),
         "\"_Yamaha_Motif-Rack_ES_User_Sounds.txt\" must have 385 lines!", {10, 127}, "UserVoice384 (User)", {}},
        {"an empty list line keeps the built-in slot", 69, withEmpty, {}, {8, 5}, "UserVoice006 (User)", {}},
        {"table line 130", 69, {"table", "130\tPd\tWARM\tHigh"}, {}, {9, 1}, "High (User)", "Pd_WARM"},
        {"ES table line 130", 26, {"TABLE", "130\tPd\tWARM\tHigh"}, {}, {9, 1}, "High (User)", "Pd_Warm"},
        {"table lines 0 and 513 are ignored", 69, {"table", "0\tPd\tWARM\tZero", "513\tPd\tWARM\tOver"}, {}, {8, 0},
         "UserVoice001 (User)", {}},
        {"a later table line wins", 69, {"table", "1\tPd\tWARM\tOne", "1\tPd\tWARM\tTwo"}, {}, {8, 0}, "Two (User)",
         {}},
        {"other header", 69, {"lists", "Pd\tWARM\tMine"}, {}, {8, 0}, "UserVoice001 (User)", {}},
        {"a slot line of eight columns", 69, eightColumns, {}, {9, 7}, "Own Bank (User)", "Bass_EBass"},
        {"a slot line of five columns", 69, fiveColumns, {}, {8, 1}, "Five (User)", "Bass_EBass"},
        // A line with its own bank LSB or program outside 0..127 is a bad line:
        // its slot keeps the built-in voice, the other lines load.
        {"a table line with program 200", 69, {"table", "1\tPd\tWARM\tBad\t9\t200\t3\t2\t4", "2\tPd\tWARM\tGood"},
         {}, {8, 0}, "UserVoice001 (User)", {}},
        {"the line after it loads", 69, {"table", "1\tPd\tWARM\tBad\t9\t200\t3\t2\t4", "2\tPd\tWARM\tGood"},
         {}, {8, 1}, "Good (User)", {}},
        {"a table line with bank LSB 128", 51, {"table", "3\tPd\tWARM\tBad\t128\t5\t3\t2\t4"}, {}, {8, 2},
         "UserVoice003 (User)", {}},
        {"a list line with program -1", 69, badList, {}, {8, 1}, "UserVoice002 (User)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so that no case reads the user file of the one before.
        QTemporaryDir dir;
        writeMotifUser(dir.path(), c.code, c.lines);
        QStringList messages;
        auto set = soundtest::groupedSetOf(c.code, dir.path(), &messages);
        // Compared even where no message is expected, so a line that should be skipped silently
        // fails the case if it is reported.
        EXPECT_EQ(messages.join('\n'), c.message);
        const SoundTable& t = motifGroup(*set, "user").Sounds;
        // A user file replaces voices and never adds or removes any, so the count is the same for
        // good files, bad files and moved voices.
        ASSERT_EQ(int(t.Entries.size()), c.code == 26 ? 384 : 512);
        // With the eight-column line two voices sit on 9/7: slot 1, moved there, and slot 135,
        // whose own place it is (8 + 135 / 128 = 9, 135 % 128 = 7). entryAt takes the first in
        // table order, and that has to be slot 1's.
        const SoundEntry* e = entryAt(t, c.bank[0], c.bank[1]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Name, c.name);
        EXPECT_EQ(e->CC00, 63);
        // value() gives an empty string for an index outside the list, so a wrong CatIndex shows
        // up as a failed comparison and not as a crash.
        if (!c.category.isEmpty()) EXPECT_EQ(t.Categories.value(e->CatIndex), c.category);
    }
    // The eight-column line brings its insertion types and connection (XF).
    QTemporaryDir dir;
    writeMotifUser(dir.path(), 69, eightColumns);
    const MotifVoiceTables xf = buildMotifVoiceTables(MotifModel::XF, soundtest::sourceData(), dir.path(), false);
    // Without this flag the loop would pass when no voice of that name was loaded, since its check
    // would never run.
    bool seen = false;
    for (const MotifVoice& v : xf.UserSounds) {
        if (v.Name != "Own Bank (User)") continue;
        seen = true;
        // Read in the order of the line's last three columns, 3, 2, 4: the connection stands
        // between the two types.
        EXPECT_EQ((std::array<int, 3>{v.Inserts.AType, v.Inserts.Connect, v.Inserts.BType}),
                  (std::array<int, 3>{3, 2, 4}));
    }
    EXPECT_TRUE(seen);
}

// First the name of a bank and program when the caller says whether it is a kit, then the name of
// a song's strip, where PatchName decides that itself and may also propose new values for the
// strip.
TEST(YamahaMotif, NameQueries)
{
    QTemporaryDir dir;
    auto es = soundtest::groupedSetOf(26, dir.path());
    auto xf = soundtest::groupedSetOf(69, dir.path());
    auto xs = soundtest::groupedSetOf(51, dir.path());
    // The first switch replaces an unknown choice by a known one, the second gives the German
    // texts.
    const NameQuerySettings off{false, false}, on{true, false}, de{false, true};
    struct Query {
        const GroupedSet* set;
        bool drums;
        int msb, lsb, prog;
        NameQuerySettings s;
        const char* name;
    };
    // With the switch on, an unknown voice becomes the GM voice of the same program: 0/5/3 is
    // named like 0/0/3. A kit falls back to the first kit of its own bank, so 63/40/40 gives User
    // Kit 1, and to the GM kit when the bank holds no kits. User voice 385 is slot 384: LSB 8 +
    // 384 / 128 = 11, program 0.
    const Query queries[] = {
        {xf.get(), false, 63, 2, 1, off, "DualCoilLeadWah FC2"},
        {xs.get(), false, 63, 2, 1, off, "DualCoilLeadWah FC2"},
        {es.get(), false, 63, 0, 0, off, "Full Grand"},
        {xf.get(), false, 0, 0, 3, off, "GM Honkytonk"},
        {xf.get(), false, 0, 5, 3, off, "Unknown sound"},
        {xf.get(), false, 0, 5, 3, on, "GM Honkytonk"},
        {xf.get(), false, 63, 11, 0, off, "UserVoice385 (User)"},
        {xf.get(), false, 63, 12, 0, off, "Unknown sound"},
        {es.get(), false, 63, 6, 3, on, "GM Honkytonk"},
        {es.get(), false, 63, 11, 0, de, "Unbek. Sound"},
        {xf.get(), true, 63, 40, 5, off, "UDR Nu Orchestra Kit"},
        {es.get(), true, 63, 40, 5, off, "Rock Mono1"},
        {xf.get(), true, 63, 40, 40, off, "Unknown drumset"},
        {xf.get(), true, 63, 40, 40, on, "User Kit 1"},
        {xf.get(), true, 63, 33, 0, off, "Power Standard Kit 1"},
        {es.get(), true, 63, 32, 0, off, "Hyper Std"},
        {xf.get(), true, 63, 32, 70, on, "Power Standard Kit 1"},
        {xf.get(), true, 63, 32, 70, de, "Unbek. Drumset"},
        {xf.get(), true, 127, 0, 9, off, "Stereo GM"},
        {xf.get(), true, 0, 0, 0, off, "Unknown drumset"},
        {xf.get(), true, 0, 0, 0, on, "Stereo GM"},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(std::string(q.name) + " " + std::to_string(q.msb) + "/" + std::to_string(q.lsb));
        EXPECT_EQ(q.drums ? q.set->DrumsChangeName(q.msb, q.lsb, q.prog, q.s)
                          : q.set->ProgramChangeName(q.msb, q.lsb, q.prog, q.s),
                  q.name);
    }

    // The triple is what the song holds before the question, and after is what it holds once a
    // proposed repair has been applied.
    struct Strip {
        const GroupedSet* set;
        int strip, msb, lsb, prog;  // -1: no bank select event
        NameQuerySettings s;
        const char* name;
        std::array<int, 3> after;  // the kept values afterwards
    };
    // With the switch off the values stay as they were, even under a bank without a name. With it
    // on, a kit program past its list goes to 0 (63/32/70 to 63/32/0), while a voice bank on strip
    // 9 changes its LSB and keeps the program (63/0/2 to 63/32/2). Voices land on 0/0 with their
    // program kept.
    const Strip strips[] = {
        {xf.get(), 9, -1, -1, 4, off, "Unknown drumset", {-1, -1, 4}},
        {xf.get(), 9, -1, -1, 4, on, "Stereo GM", {127, 0, 0}},
        {es.get(), 9, -1, -1, 4, on, "Stereo GM", {127, 0, 0}},
        {xf.get(), 2, 127, 0, 7, off, "Stereo GM", {127, 0, 7}},
        {xf.get(), 2, 127, 3, 7, off, "Unknown GM drumset", {127, 3, 7}},
        {es.get(), 2, 127, 3, 7, off, "Unknown drumset", {127, 3, 7}},
        {xf.get(), 2, 127, 3, 7, on, "Stereo GM", {127, 0, 0}},
        {xf.get(), 2, 63, 32, 70, off, "Unknown drumset", {63, 32, 70}},
        {xf.get(), 2, 63, 32, 70, on, "Power Standard Kit 1", {63, 32, 0}},
        {xf.get(), 9, 63, 0, 2, on, "Preset Kit 3", {63, 32, 2}},
        {xf.get(), 2, 63, 40, 5, off, "UDR Nu Orchestra Kit", {63, 40, 5}},
        {es.get(), 2, 63, 40, 5, off, "Rock Mono1", {63, 40, 5}},
        {xf.get(), 2, 63, 40, 33, on, "User Kit 1", {63, 40, 0}},
        {xf.get(), 3, 63, 2, 1, off, "DualCoilLeadWah FC2", {63, 2, 1}},
        {xf.get(), 3, 63, 11, 0, off, "UserVoice385 (User)", {63, 11, 0}},
        {xf.get(), 3, 63, 12, 0, off, "Unknown sound", {63, 12, 0}},
        {xf.get(), 9, 63, 12, 0, off, "Power Standard Kit 1", {63, 12, 0}},
        {es.get(), 3, 63, 12, 0, off, "Hyper Std", {63, 12, 0}},
        {es.get(), 3, 63, 6, 3, on, "GM Honkytonk", {0, 0, 3}},
        {xf.get(), 3, 0, 5, 1, off, "Unknown sound", {0, 5, 1}},
        {xf.get(), 3, 0, 5, 1, on, "GM BritePno", {0, 0, 1}},
        {xf.get(), 3, 5, 0, 1, on, "GM BritePno", {0, 0, 1}},
        {es.get(), 3, 0, 0, 0, de, "GM GrandPno", {0, 0, 0}},
    };
    for (const Strip& c : strips) {
        SCOPED_TRACE(std::string(c.name) + " strip " + std::to_string(c.strip) + " " + std::to_string(c.msb) + "/" +
                     std::to_string(c.lsb) + "/" + std::to_string(c.prog));
        // A new song for each row, because a repair writes into it.
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, c.msb, c.lsb, c.prog);
        const PatchAnswer a = c.set->PatchName(doc.song(), c.strip, c.s);
        EXPECT_EQ(a.Name, c.name);
        // PatchName only proposes the change; the song gets it here. The name in the answer is
        // already that of the repaired choice, so it matches the values compared below.
        if (a.Repair) ApplyStripRepair(doc.song(), *a.Repair);
        const TMidiChannelData& d = doc.song().MidiData[size_t(c.strip)];
        // The int8_t cast lets an unset bank byte of 255 read as the -1 the table uses, and 127,
        // the highest MIDI value, still fits.
        EXPECT_EQ((std::array<int, 3>{int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch}),
                  c.after);
        // A repair never creates an event the song lacks.
        if (c.msb < 0) EXPECT_EQ(d.CtrlArray[0].CtrlEvent, nullptr);
    }
}

// The opener: the kit view for strip 10, MSB 127 and the kit banks; else
// the group of the bank with the strip's voice selected.
TEST(YamahaMotif, Opener)
{
    // A row number of -1 demands that nothing is selected, while -2 leaves the number open.
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool german;
        const char* group;
        bool kits;
        int category, sound, kit;  // -2: not checked
        const char* caption;
    };
    // Kit rows follow the lists: 63/32/5 is row 6 behind the GM kit, 63/40/5 is row 5. GM voices
    // come in categories of 8, so program 10 is category 10 / 8 = 1, row 10 % 8 = 2, and a foreign
    // bank such as 5/0 opens there by program too. In the kit view the XF and XS captions say
    // channel 10 whatever the strip; the ES names the strip's own channel.
    const Case cases[] = {
        {51, 2, {63, 11, 5}, false, "user", false, -2, -2, -2, "Yamaha Motif XS sound set - midi channel 3"},
        {69, 2, {63, 11, 5}, true, "user", false, -2, -2, -2, "Yamaha Motif XF Soundset - Midikanal 3"},
        {26, 2, {63, 11, 5}, false, "presets", false, -1, -1, -2, "Yamaha Motif ES sound set - midi-channel 3"},
        {69, 3, {63, 32, 5}, false, "presets", true, -2, -2, 6, "Yamaha Motif XF sound set - midi channel 10"},
        {69, 3, {63, 40, 5}, false, "user", true, -2, -2, 5, "Yamaha Motif XF sound set - midi channel 10"},
        {26, 3, {63, 40, 5}, true, "user", true, -2, -2, 5, "Yamaha Motif ES Soundset - Midikanal 4"},
        {69, 3, {63, 33, 0}, false, "presets", false, -1, -1, -2, "Yamaha Motif XF sound set - midi channel 4"},
        {26, 2, {127, 0, 0}, false, "presets", true, -2, -2, 0, "Yamaha Motif ES sound set - midi-channel 3"},
        {51, 2, {127, 0, 0}, false, "presets", true, -2, -2, 0, "Yamaha Motif XS sound set - midi channel 10"},
        {69, 2, {127, 0, 0}, true, "presets", true, -2, -2, 0, "Yamaha Motif XF Soundset - Midikanal 10"},
        {26, 9, {0, 0, 0}, false, "presets", true, -2, -2, -1, "Yamaha Motif ES sound set - midi-channel 10"},
        {69, 9, {0, 0, 0}, false, "presets", true, -2, -2, 0, "Yamaha Motif XF sound set - midi channel 10"},
        {69, 2, {0, 0, 10}, false, "gm", false, 1, 2, -2, "Yamaha Motif XF sound set - midi channel 3"},
        {26, 2, {5, 0, 10}, false, "gm", false, 1, 2, -2, "Yamaha Motif ES sound set - midi-channel 3"},
        // A kit program past its list selects no row.
        {69, 9, {63, 32, 70}, false, "presets", true, -2, -2, -1, "Yamaha Motif XF sound set - midi channel 10"},
        {69, 9, {63, 40, 32}, false, "user", true, -2, -2, -1, "Yamaha Motif XF sound set - midi channel 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.v[0]) + "/" + std::to_string(c.v[1]) + "/" +
                     std::to_string(c.v[2]));
        soundtest::GroupedRig<NoBrowserOutput> rig(c.code, c.strip, c.v);
        OpenRequest r;
        r.Strip = c.strip;
        r.German = c.german;
        EXPECT_TRUE(rig.b->Prepare(r).shown());
        EXPECT_EQ(rig.b->Caption, c.caption);
        const int g = rig.set->groupIndex(c.group);
        // Asserted, as the checks below read the view of group g and mean something only if that
        // group is the one shown.
        ASSERT_EQ(rig.b->View.Current, g);
        EXPECT_EQ(rig.b->View.KitMode, c.kits);
        EXPECT_EQ(rig.b->View.Heading, c.kits ? "Drumsets" : c.german ? "Kategorien" : "Categories");
        // GM is offered in the sound view only; every voice list is headed "Presets".
        EXPECT_EQ(rig.b->View.Groups[size_t(rig.set->groupIndex("gm"))].Shown, !c.kits);
        EXPECT_EQ(rig.b->View.Groups[size_t(g)].SoundsLabel, "Presets");
        const CategoryView& v = rig.b->View.Groups[size_t(g)].View;
        if (c.kits) {
            EXPECT_EQ(v.Shown, CategoryView::Mode::Kits);
            EXPECT_EQ(v.KitRow, c.kit);
            continue;
        }
        EXPECT_EQ(v.Shown, CategoryView::Mode::Sounds);
        // The bank belongs to the model but to none of its voice groups, such as 63/11 on the ES,
        // whose user voices end at LSB 10. The presets are shown with nothing selected, so there
        // is no entry to look up.
        if (c.category == -1) {
            EXPECT_EQ(v.CategoryRow, -1);
            EXPECT_TRUE(v.Sounds.isEmpty());
            continue;
        }
        if (c.category >= 0) EXPECT_EQ(v.CategoryRow, c.category);
        if (c.sound >= 0) EXPECT_EQ(v.SoundRow, c.sound);
        // The selected row is the strip's own voice.
        const SoundGroup& sg = rig.set->Groups[size_t(g)];
        // Going back from the rows to the table entry also covers the cases marked -2: for 63/11/5
        // on the XF the selected entry must have program 5 and LSB 11.
        const int e = sg.entryOf(v.CategoryRow, v.SoundRow);
        ASSERT_GE(e, 0);
        EXPECT_EQ(sg.Sounds.Entries[size_t(e)].Patch, c.v[2]);
        // The LSB is compared for bank 63 only; in the GM group the voice is matched by program,
        // and the strip's bank may be another one.
        if (c.v[0] == 63) EXPECT_EQ(sg.Sounds.Entries[size_t(e)].CC32, c.v[1]);
        if (g == rig.set->groupIndex("gm")) EXPECT_EQ(v.Sounds.size(), 8);
    }
}

// The radios keep or clear the lists' selections by what the current choice is.
TEST(YamahaMotif, Radios)
{
    struct Case {
        const char* what;
        int code, strip;
        std::array<int, 3> v;
        const char* from;  // the group whose lists are used first ("" none)
        const char* to;
        bool kits;           // the kit lists are shown afterwards
        bool keepsSelection;  // the selection made before stays
        bool changes;         // the radio shows another group
    };
    // A selection survives when the strip's present choice fits the group switched to. The ES
    // presets fill LSB 0 to 5 (768 / 128 = 6 banks), so a voice on LSB 6 clears them, while on the
    // XF even a user voice on LSB 11 leaves the preset lists alone.
    const Case cases[] = {
        {"GM on strip 10 does nothing", 69, 9, {127, 0, 0}, "", "gm", true, true, false},
        {"GM with a GM voice keeps its lists", 69, 2, {0, 0, 10}, "gm", "gm", false, true, true},
        {"Presets with a GM voice empties them", 69, 2, {0, 0, 10}, "presets", "presets", false, false, true},
        {"Presets with a Motif voice keeps them", 69, 2, {63, 2, 1}, "presets", "presets", false, true, true},
        {"Presets with an XF user voice on LSB 11", 69, 2, {63, 11, 0}, "presets", "presets", false, true, true},
        {"User with an XF user voice on LSB 11", 69, 2, {63, 11, 0}, "user", "user", false, true, true},
        {"User with a preset voice", 69, 2, {63, 0, 0}, "user", "user", false, false, true},
        {"ES Presets with a voice on LSB 6", 26, 2, {63, 6, 0}, "presets", "presets", false, false, true},
        {"Presets on strip 10 with a preset kit", 69, 9, {63, 32, 3}, "presets", "presets", true, true, true},
        {"User on strip 10 with a preset kit", 69, 9, {63, 32, 3}, "user", "user", true, false, true},
        {"ES LSB 11 is a kit bank for the radios", 26, 2, {63, 11, 3}, "user", "user", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soundtest::GroupedRig<NoBrowserOutput> rig(c.code, c.strip, c.v);
        OpenRequest r;
        r.Strip = c.strip;
        rig.b->Prepare(r);
        GroupedBrowser& b = *rig.b;
        const int to = rig.set->groupIndex(c.to);
        // The selection the user left in the target group's lists.
        CategoryView& target = b.View.Groups[size_t(to)].View;
        if (QString(c.from).isEmpty() || c.kits) {
            target.KitRow = 2;
        } else {
            const int category = 1;
            target.CategoryRow = category;
            // The rows are put straight into the view, because a click would write a new voice to
            // the strip and change the very choice the radio is to judge. The sound list has to be
            // filled for the same category, or row 1 would point at nothing.
            target.Sounds = rig.set->Groups[size_t(to)].soundsOf(category);
            target.SoundRow = 1;
        }
        const int before = b.View.Current;
        // Set after Prepare and right before the switch, so the radio is judged against exactly
        // the case's triple, whatever Prepare left in these fields.
        b.CC00 = int8_t(c.v[0]);
        b.CC32 = int8_t(c.v[1]);
        b.Patch = int8_t(c.v[2]);
        b.SwitchGroup(to);
        EXPECT_EQ(b.View.Current, c.changes ? to : before);
        // A radio that does nothing leaves the old group showing, so the target's lists have
        // nothing more to tell.
        if (!c.changes) continue;
        EXPECT_EQ(b.View.KitMode, c.kits);
        EXPECT_EQ(b.View.Heading, c.kits ? "Drumsets" : "Categories");
        if (c.kits) {
            EXPECT_EQ(target.KitRow, c.keepsSelection ? 2 : -1);
            continue;
        }
        EXPECT_EQ(target.SoundRow, c.keepsSelection ? 1 : -1);
        // The user radio keeps the rows even when it clears the selection.
        if (to == rig.set->groupIndex("user")) EXPECT_FALSE(target.Sounds.isEmpty());
        // The presets lose their rows together with the selection, unlike the user group above.
        if (to == rig.set->groupIndex("presets") && !c.keepsSelection) EXPECT_TRUE(target.Sounds.isEmpty());
    }
}

// A click writes the choice at once and sends it; a preset kit is sent
// again on channel 10 for a drum editor forced there, a user kit is not.
TEST(YamahaMotif, ClicksWriteAtOnce)
{
    soundtest::GroupedRig<soundtest::SentMessages> rig(69, 2, {0, 0, 0});
    OpenRequest r;
    r.Strip = 2;
    rig.b->Prepare(r);
    GroupedBrowser& b = *rig.b;
    // The strip's 0/0/0 opens the GM group, so category 1 and row 2 give program 1 x 8 + 2 = 10.
    b.LB_CategoriesClick(1);
    b.LB_SoundsClick(2);
    EXPECT_EQ(rig.events(2), (std::array<int, 3>{0, 0, 10}));
    // Controllers 0 and 32 carry the bank and must go out before the program change, since a bank
    // select takes effect only with the next program. 0xB2 and 0xC2 address strip 2; a program
    // change has one data byte, so its third number is just 0.
    EXPECT_EQ(rig.out.Sent, (std::vector<std::array<int, 3>>{{0xB2, 0, 0}, {0xB2, 32, 0}, {0xC2, 10, 0}}));
    EXPECT_TRUE(b.SaveToRevoicerEnabled);

    soundtest::GroupedRig<soundtest::SentMessages> kits(69, 9, {127, 0, 0});
    std::vector<std::array<int, 4>> auditioned;
    BrowserHooks hooks;
    // The hook's answer is used as a number of editors, so true counts as one.
    hooks.ForcedToChannel10 = [](int) { return true; };
    hooks.KitAuditioned = [&](int ch, int m, int l, int p) { auditioned.push_back({ch, m, l, p}); };
    // Hooks are handed over at construction, so a second browser is made on the rig's set, song
    // and output; the rig's own browser is not used here.
    GroupedBrowser kb(*kits.set, kits.doc, kits.out, hooks);
    r.Strip = 9;
    kb.Prepare(r);
    kb.LB_DrumsClick(3);
    EXPECT_EQ(kits.events(9), (std::array<int, 3>{63, 32, 2}));
    // Three messages for the strip and the same three again for the one forced editor. The kit in
    // row 3 is program 2, because the GM kit takes row 0.
    EXPECT_EQ(kits.out.Sent.size(), 6u);
    kb.SwitchGroup(kits.set->groupIndex("user"));
    // Cleared after the switch, so that only the messages of the next click are counted.
    kits.out.Sent.clear();
    kb.LB_DrumsClick(5);
    EXPECT_EQ(kits.events(9), (std::array<int, 3>{63, 40, 5}));
    EXPECT_EQ(kits.out.Sent, (std::vector<std::array<int, 3>>{{0xB9, 0, 63}, {0xB9, 32, 40}, {0xC9, 5, 0}}));
    // Each click reports its kit once, whether or not the messages were sent a second time.
    EXPECT_EQ(auditioned, (std::vector<std::array<int, 4>>{{9, 63, 32, 2}, {9, 63, 40, 5}}));
}

// A preset kit goes again on channel 10 once for each drum editor on the
// strip's channel that is forced there (the second and the third may both
// be); a user kit is sent on the strip's channel only.
TEST(YamahaMotif, APresetKitGoesToChannel10OnceForEachForcedEditor)
{
    struct Case {
        int forced;  // drum editors on the channel forced to channel 10
        const char* kits;
        int row;
        size_t sent;
    };
    // A preset kit sends 3 + 3 x forced messages, so 9 for two editors; a user kit stays at 3 even
    // with two.
    const Case cases[] = {
        {0, "presets", 3, 3},
        {1, "presets", 3, 6},
        {2, "presets", 3, 9},
        {2, "user", 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.forced) + " " + c.kits);
        soundtest::GroupedRig<soundtest::SentMessages> rig(69, 9, {127, 0, 0});
        BrowserHooks hooks;
        // Channels are counted from 0 here, so channel 10 is 9; a question about any other channel
        // gets 0 and would leave the extra messages out.
        hooks.ForcedToChannel10 = [&c](int channel) { return channel == 9 ? c.forced : 0; };
        GroupedBrowser b(*rig.set, rig.doc, rig.out, hooks);
        OpenRequest r;
        r.Strip = 9;
        b.Prepare(r);
        b.SwitchGroup(rig.set->groupIndex(c.kits));
        rig.out.Sent.clear();
        b.LB_DrumsClick(c.row);
        ASSERT_EQ(rig.out.Sent.size(), c.sent);
        // Starts behind the strip's own three messages and checks each repeat in full: bank 63/32,
        // then program 2 for row 3. With three messages in all the loop does not run. The size is
        // asserted before it, as the iterators would otherwise run past the end.
        for (size_t i = 3; i < c.sent; i += 3)
            EXPECT_EQ((std::vector<std::array<int, 3>>(rig.out.Sent.begin() + long(i), rig.out.Sent.begin() + long(i) + 3)),
                      (std::vector<std::array<int, 3>>{{0xB9, 0, 63}, {0xB9, 32, 32}, {0xC9, 2, 0}}));
    }
}

// Every choice and Cancel tell the voice's own settings to follow: the
// restored voice's, not the last tried one's.
TEST(YamahaMotif, CancelReappliesTheOpeningVoice)
{
    soundtest::GroupedRig<NoBrowserOutput> rig(69, 2, {63, 2, 1});
    std::vector<std::array<int, 5>> applied;
    BrowserHooks hooks;
    // The hook is called after the choice is made, with strip, bank, program and the kit flag,
    // which is stored as 0 or 1.
    hooks.VoiceApplied = [&](int s, int m, int l, int p, bool kit) { applied.push_back({s, m, l, p, kit}); };
    GroupedBrowser b(*rig.set, rig.doc, rig.out, hooks);
    OpenRequest r;
    r.Strip = 2;
    b.Prepare(r);
    b.SwitchGroup(rig.set->groupIndex("gm"));
    b.LB_CategoriesClick(0);
    b.LB_SoundsClick(4);
    b.Btn_CancelClick();
    EXPECT_EQ(rig.events(2), (std::array<int, 3>{63, 2, 1}));
    // Just two calls: the sound click (category 0, row 4, program 4) and Cancel. Opening,
    // switching the group and picking a category apply no voice. Cancel's call must come last and
    // carry the opening voice, or whatever follows the hook would keep the settings of the tried
    // one.
    EXPECT_EQ(applied, (std::vector<std::array<int, 5>>{{2, 0, 0, 4, 0}, {2, 63, 2, 1, 0}}));
}
