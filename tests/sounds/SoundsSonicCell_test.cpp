// The Roland SonicCell on the multi-bank view: its lists and user files of
// exact lengths, the name rules (SRX boards, the converter's fallback on
// MSB 87), the caption and the refused SRX sounds.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/RolandGrouped.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vlx;

namespace {

// Builds the SonicCell set with userDir as the place of the user files. A test that expects import
// messages passes a list and checks it itself. Without one, a message fails the test and its text
// is printed, so the plain calls also prove that the import stayed silent.
std::unique_ptr<GroupedSet> sonicCellSet(const QString& userDir, QStringList* messages = nullptr)
{
    QStringList m;
    auto set = GroupedSet::create(*groupedSetDesc(45), soundtest::sourceData(), userDir + "/", false, {}, m);
    if (messages) *messages = m;
    else EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    return set;
}

// The token must name a group of the set, because the index found is used without a check.
int sonicCellCount(const GroupedSet& set, const char* group)
{
    return int(set.Groups[size_t(set.groupIndex(QString::fromLatin1(group)))].Sounds.Entries.size());
}

}  // namespace

TEST(SonicCell, BuiltInListsAndKits)
{
    // The folder stays empty, so what follows are the built-in lists. The srx group exists even
    // so, with no entries, as its names come from a file alone.
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    EXPECT_EQ(sonicCellCount(*set, "presets"), 896);
    EXPECT_EQ(sonicCellCount(*set, "gm2"), 256);
    EXPECT_EQ(sonicCellCount(*set, "user"), 256);
    EXPECT_EQ(sonicCellCount(*set, "srx"), 0);
    const SoundGroup& presets = set->Groups[size_t(set->groupIndex("presets"))];
    // The positions looked up below sit at the seams of the kit list: 31 is the last preset kit,
    // 39 the eighth of the GM2 kits that start at 32, and 72 the last user kit. User kits start at
    // 41 and repeat the preset names after "USER ", so 41 + 31 = 72 carries the name of row 31.
    EXPECT_EQ(presets.Kits.size(), 73u);
    EXPECT_EQ(presets.Kits.front().Name, "SonicCell Kit");
    EXPECT_EQ(presets.Kits[31].Name, "Scrh&Voi&Wld");
    EXPECT_EQ(presets.Kits[39].Name, "GM2 ORCHSTRA");
    EXPECT_EQ(presets.Kits[72].Name, "USER Scrh&Voi&Wld");
    // The list does not run in bank order: its first entry has the name that NameRules finds at
    // 87/66/126.
    EXPECT_EQ(presets.Sounds.Entries.front().Name, "Brass & Sax");
    const SoundGroup& gm2 = set->Groups[size_t(set->groupIndex("gm2"))];
    EXPECT_EQ(gm2.Sounds.Entries.front().Name, "Brass 1 (GM2)");
    EXPECT_EQ(gm2.Sounds.Categories.size(), 34);
    EXPECT_EQ(presets.Sounds.Categories.size(), 37);
}

// A user file counts only with exactly the bank's lines.
TEST(SonicCell, UserFilesOfExactLength)
{
    // One line short, the exact length and one line over.
    for (int lines : {255, 256, 257}) {
        SCOPED_TRACE(lines);
        QTemporaryDir dir;
        QByteArray text;
        // The fields are category, name, MSB, LSB and program, parted by tabs. A bank holds 128
        // programs, so line index 200 becomes LSB 1, program 72.
        for (int i = 0; i < lines; ++i)
            text += "Mine\tMy Sound " + QByteArray::number(i) + "\t87\t" + QByteArray::number(i / 128) + "\t" +
                    QByteArray::number(i % 128) + "\r\n";
        soundtest::writeFile(dir.path() + "/_Roland_SonicCell_User.txt", text);
        // No message list is passed, so a file of the wrong length must be passed over without a
        // message.
        auto set = sonicCellSet(dir.path());
        const SoundGroup& user = set->Groups[size_t(set->groupIndex("user"))];
        ASSERT_EQ(user.Sounds.Entries.size(), 256u);
        // The entry count is 256 in all three cases, so only the name tells whether the file or
        // the built-in list was used.
        EXPECT_EQ(user.Sounds.Entries.front().Name, lines == 256 ? "My Sound 0" : "User Patch 001");
    }
    // The SRX names come from their file of 128 lines.
    QTemporaryDir dir;
    QByteArray srx;
    for (int i = 0; i < 128; ++i) srx += "Pad\tSRX Pad " + QByteArray::number(i) + "\t93\t4\t" + QByteArray::number(i) + "\r\n";
    soundtest::writeFile(dir.path() + "/_Roland_SonicCell_SRX.txt", srx);
    // The temporary set lives until the whole expression ends, long enough for the count to be
    // read from it.
    EXPECT_EQ(sonicCellCount(*sonicCellSet(dir.path()), "srx"), 128);
}

// A line of too few fields ends the bank's import: its number and the bank
// in the message, the lines before it kept.
TEST(SonicCell, ShortLineEndsTheImport)
{
    struct Case {
        const char* file;
        const char* group;
        // The number of lines the bank needs. The file must have exactly this length, or it would
        // be ignored as a whole and the short line never reached.
        int count;
        const char* message;
    };
    const Case cases[] = {
        {"_Roland_SonicCell_Presets.txt", "presets", 896, "Fehler in Zeile 10 beim Import der Presets f\u00fcr SonicCell"},
        {"_Roland_SonicCell_GM2.txt", "gm2", 256, "Fehler in Zeile 10 beim Import der GM2 Sounds f\u00fcr SonicCell"},
        {"_Roland_SonicCell_User.txt", "user", 256, "Fehler in Zeile 10 beim Import der User Sounds f\u00fcr SonicCell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        QByteArray text;
        for (int i = 0; i < c.count; ++i)
            text += i == 9 ? QByteArray("Mine\tShort\t87\t64\r\n")
                           : "Mine\tMy Sound " + QByteArray::number(i) + "\t87\t64\t" + QByteArray::number(i % 128) + "\r\n";
        soundtest::writeFile(dir.path() + "/" + c.file, text);
        QStringList messages;
        auto set = sonicCellSet(dir.path(), &messages);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        const SoundGroup& g = set->Groups[size_t(set->groupIndex(QString::fromLatin1(c.group)))];
        // This must stop the test on an empty list, since front() of an empty vector is undefined.
        ASSERT_FALSE(g.Sounds.Entries.empty());
        // The numbers are not padded, so only the file's first line has a name that starts this
        // way. This shows that the lines before the short one were kept.
        EXPECT_TRUE(g.Sounds.Entries.front().Name.startsWith("My Sound 0"));
    }
}

// A user sound is found by MSB, LSB and program: a line of the user file on
// another MSB does not name bank 87.
TEST(SonicCell, UserSoundsByTheirWholeBank)
{
    QTemporaryDir dir;
    // This line takes the place of 87/0/0. With the 255 lines below, the file still has the 256
    // lines it needs to count.
    QByteArray text = "Mine\tOther Bank\t88\t0\t0\r\n";
    for (int i = 1; i < 256; ++i)
        text += "Mine\tMy Sound " + QByteArray::number(i) + "\t87\t" + QByteArray::number(i / 128) + "\t" +
                QByteArray::number(i % 128) + "\r\n";
    soundtest::writeFile(dir.path() + "/_Roland_SonicCell_User.txt", text);
    auto set = sonicCellSet(dir.path());
    SongDocument doc;
    soundtest::addChannel(doc.song(), 2, 87, 0, 0);
    // A lookup by position in the file would give "Other Bank" here. The strip query and the bank
    // query below word the failure differently: the latter spells out the three numbers.
    EXPECT_EQ(set->PatchName(doc.song(), 2, NameQuerySettings{false, false}).Name, "Unknown user sound");
    EXPECT_EQ(set->ProgramChangeName(87, 0, 0, NameQuerySettings{false, false}), "Unk.preset MSB=87,LSB=0,PC=0");
}

// The save menu writes the built-in list, also over the user file the bank
// was read from; read back, it gives the built-in sounds.
TEST(SonicCell, SaveWritesTheBuiltInList)
{
    QTemporaryDir dir;
    QByteArray mine;
    for (int i = 0; i < 256; ++i)
        mine += "Mine\tMy Sound " + QByteArray::number(i) + "\t87\t" + QByteArray::number(i / 128) + "\t" +
                QByteArray::number(i % 128) + "\r\n";
    const QString path = dir.path() + "/_Roland_SonicCell_User.txt";
    soundtest::writeFile(path, mine);
    auto set = sonicCellSet(dir.path());
    const int user = set->groupIndex("user");
    ASSERT_EQ(set->Groups[size_t(user)].Sounds.Entries.front().Name, "My Sound 0");
    // The set still holds the names from the file at this point, so the built-in names checked
    // below cannot come from its current entries.
    const GroupedSaveResult r = saveGroupedList(*set, user, dir.path() + "/", false);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(r.Lines, 256);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 257);  // the last line ends with CR LF too
    // Splitting at the line feed leaves the carriage return on each piece, so the expected lines
    // end with it. Index 128 is the first program of LSB 1, and 255 = 128 + 127 is its last.
    EXPECT_EQ(lines[0], "AC.BRASS\tUser Patch 001\t87\t0\t0\r");
    EXPECT_EQ(lines[128], "NoCategory\tUser Patch 129\t87\t1\t0\r");
    EXPECT_EQ(lines[255], "NoCategory\tUser Patch 256\t87\t1\t127\r");
    // The closing CR LF does not count as another line; otherwise the saved file would have 257
    // and be passed over. The group index from the first set fits this one, as both come from the
    // same description.
    auto again = sonicCellSet(dir.path());
    EXPECT_EQ(again->Groups[size_t(user)].Sounds.Entries.front().Name, "User Patch 001");
}

TEST(SonicCell, NameRules)
{
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    // The first flag allows a fallback with a repair of the strip, the second asks for German
    // texts.
    const NameQuerySettings off{false, false}, on{true, false}, de{false, true};
    // LSB 5 is the second half of its board, so program 0 gives 128 + 0 + 1 = 129.
    EXPECT_EQ(set->ProgramChangeName(93, 5, 0, off), "SRX-05 Sound 129");
    EXPECT_EQ(set->ProgramChangeName(93, 25, 0, off), "Unk.preset MSB=93,LSB=25,PC=0");
    EXPECT_EQ(set->DrumsChangeName(86, 64, 31, off), "Scrh&Voi&Wld");
    EXPECT_EQ(set->DrumsChangeName(86, 0, 0, off), "USER SonicCell Kit");
    EXPECT_EQ(set->DrumsChangeName(120, 0, 48, off), "GM2 Orchestra");

    struct Case {
        int msb, lsb, prog;
        NameQuerySettings s;
        const char* name;
        // MSB, LSB and program in the strip's events once a repair, if there is one, has been
        // applied. With the first flag off they stay as they were. With it on, 0/0/61 moves to the
        // GM2 bank as 121/0/61, and 86/0/40, past the 32 user kits, falls back to program 0.
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {93, 5, 0, off, "SRX-05 Sound 129", {93, 5, 0}},
        {93, 25, 0, de, "Unbek. SRX Sound", {93, 25, 0}},
        {87, 66, 126, off, "Brass & Sax", {87, 66, 126}},
        {87, 71, 5, off, "Unknown preset", {87, 71, 5}},
        {87, 71, 5, on, "Preset 64-006", {87, 0, 5}},
        {87, 1, 0, off, "User Patch 129", {87, 1, 0}},
        {85, 64, 3, off, "Preset Performance 4", {85, 64, 3}},
        {0, 0, 61, on, "Brass 1 (GM2)", {121, 0, 61}},
        {86, 0, 40, on, "User SonicCell Kit", {86, 0, 0}},
        {86, 0, 40, off, "Unknown user drumkit", {86, 0, 40}},
        {86, 64, 40, on, "SonicCell Kit", {86, 64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 2, c.msb, c.lsb, c.prog);
        const PatchAnswer a = set->PatchName(doc.song(), 2, c.s);
        EXPECT_EQ(a.Name, c.name);
        // PatchName only proposes the repair; the song changes when it is applied here.
        if (a.Repair) ApplyStripRepair(doc.song(), *a.Repair);
        const TMidiChannelData& d = doc.song().MidiData[2];
        // A control change carries the controller number and then its value, hence index 1; a
        // program change has a single data byte, hence index 0. Controllers 0 and 32 are the bank
        // select MSB and LSB.
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                      d.PatchEvent->Value[0]}),
                  c.after);
    }
}

TEST(SonicCell, CaptionAndRefusedSrx)
{
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    SongDocument doc;
    soundtest::addChannel(doc.song(), 2, 87, 64, 0);
    soundtest::addChannel(doc.song(), 4, 93, 4, 7);
    doc.song().MidiFileLoaded = true;
    NoBrowserOutput out;
    GroupedBrowser b(*set, doc, out);
    OpenRequest r;
    // Strips count from 0 and the caption from 1, so strip 2 shows as channel 3.
    r.Strip = 2;
    EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
    EXPECT_EQ(b.Caption, "Roland ConicCell sound set - midi-channel 3");
    r.German = true;
    // The language is taken from each request, so one browser can be prepared again in the other
    // one.
    b.Prepare(r);
    EXPECT_EQ(b.Caption, "Roland SonicCell Soundset - Midikanal 3");
    r.Strip = 4;
    r.German = false;
    // The refusal comes as the message of Prepare. The caption has already moved on to the refused
    // strip, and the strip keeps its bank.
    EXPECT_EQ(b.Prepare(r).Message, "Edit not allowed!");
    EXPECT_EQ(b.Caption, "Roland ConicCell sound set - midi-channel 5");
    EXPECT_EQ(doc.song().MidiData[4].CtrlArray[0].CtrlValue, 93);
}

// The kit view: the tenth strip or a kit bank (86, 92, 120) on any strip; one
// kit list of 73 rows (32 preset kits, the nine GM2 kits, 32 user kits), the
// row reckoned from the bank and program; none for a bank or program it lacks.
TEST(SonicCell, OpenerKitRows)
{
    struct Case {
        int strip;
        std::array<int, 3> v;
        bool kits;
        int row;  // the kit row, or -1
    };
    // User kits start at row 41, so 86/0/5 gives 46. GM2 kits start at row 32 and are found by
    // program, with gaps between the programs: 25 is the fifth, giving 36, while 1 has no kit. For
    // MSB 120 the LSB does not matter, as 120/7/25 shows. On the tenth strip an 87 bank is looked
    // up by program among the GM2 kits too.
    const Case cases[] = {
        {9, {87, 64, 10}, true, -1}, {9, {87, 64, 0}, true, 32}, {3, {86, 0, 5}, true, 46},
        {3, {86, 64, 9}, true, 9},   {3, {120, 7, 25}, true, 36}, {3, {120, 0, 1}, true, -1},
        {4, {92, 0, 0}, true, -1},   {3, {86, 1, 0}, true, -1},   {3, {87, 64, 0}, false, -1},
    };
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strip << " " << c.v[0] << "/" << c.v[1] << "/" << c.v[2]);
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, c.v[0], c.v[1], c.v[2]);
        NoBrowserOutput out;
        GroupedBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = c.strip;
        r.AutoProgChange = true;
        EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
        EXPECT_EQ(b.View.KitMode, c.kits);
        // Outside the kit view the row is not checked, so the -1 of the last case is only a
        // filler.
        if (c.kits) EXPECT_EQ(b.current().KitRow, c.row);
        const TMidiChannelData& d = doc.song().MidiData[size_t(c.strip)];
        // Opening must leave the strip's values alone, even with AutoProgChange set and even where
        // no row is found.
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch}), c.v);
    }
}

// Cancel gives the drum editors on the strip's channel the opening kit only
// when the opening sound is one of the SonicCell's kits (MSB 86, 92 or 120);
// after another opening sound they are left as they are.
TEST(SonicCell, CancelRefreshesTheDrumEditorsOnlyForAKitAtOpening)
{
    struct Case {
        std::array<int, 3> v;
        bool refreshed;
    };
    // 92/0/0 counts as a kit here although the opener finds no row for it: the MSB alone decides.
    // 121 is the bank of the GM2 sounds, not of the kits.
    const Case cases[] = {
        {{86, 0, 5}, true}, {{92, 0, 0}, true}, {{120, 0, 0}, true}, {{121, 0, 0}, false}, {{87, 64, 0}, false},
    };
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1] << "/" << c.v[2]);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 3, c.v[0], c.v[1], c.v[2]);
        doc.song().MidiFileLoaded = true;
        NoBrowserOutput out;
        // The hook writes into this list by reference, so it is declared before the browser and
        // outlives it.
        std::vector<std::array<int, 4>> restored;
        BrowserHooks h;
        h.KitRestored = [&](int ch, int msb, int lsb, int p) { restored.push_back({ch, msb, lsb, p}); };
        GroupedBrowser b(*set, doc, out, h);
        OpenRequest r;
        r.Strip = 3;
        // The opening sound that Cancel goes back to is the one the strip has at this call, so
        // Prepare must come first.
        b.Prepare(r);
        b.Btn_CancelClick();
        // Comparing the whole list also proves that the hook ran exactly once, with the channel
        // counted from 0.
        if (c.refreshed) EXPECT_EQ(restored, (std::vector<std::array<int, 4>>{{3, c.v[0], c.v[1], c.v[2]}}));
        else EXPECT_TRUE(restored.empty());
    }
}
