// The fifteen Ketron sets: their lists, the name queries with their bank
// rules and converter repairs, the kit programs a click accepts, the user
// bank and the opener's views and refusals.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/NameQueries.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

#include <map>

namespace vlx {
namespace {

struct KetronOutput : IBrowserOutput {
    bool playing = false;
    std::vector<std::array<int, 3>> sent;
    std::vector<std::pair<int, int>> kept;  // controller (128: program), value
    bool CanSendNow(int, bool) override { return playing; }
    void Send(int, uint8_t s, uint8_t a, uint8_t b) override { sent.push_back({s, a, b}); }
    void KeepController(int, int c, int v) override { kept.push_back({c, v}); }
    void KeepProgram(int, int p) override { kept.push_back({128, p}); }
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

std::unique_ptr<SoundSet> ketronSet(int code, const QString& userDir = {})
{
    QTemporaryDir empty;
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(),
                                (userDir.isEmpty() ? empty.path() : userDir) + "/", true, messages);
    EXPECT_TRUE(messages.isEmpty()) << code << ": " << messages.join('\n').toStdString();
    return set;
}

NameQuerySettings kq(bool autoProg, bool german = false) { return {autoProg, german}; }

// A song with one strip `s` on msb/lsb/program (-1: no bank select event).
struct KetronSong {
    SongDocument doc;
    KetronSong(int s, int msb, int lsb, int prog, int drumPart = 0)
    {
        soundtest::addChannel(doc.song(), s, msb, lsb, prog);
        doc.song().MidiData[size_t(s)].DrumPart = uint8_t(drumPart);
        doc.song().MidiFileLoaded = true;
    }
    Song& song() { return doc.song(); }
    TMidiChannelData& strip(int s) { return doc.song().MidiData[size_t(s)]; }
};

const SoundEntry& ketronFirstOn(const SoundSet& set, int msb, int program)
{
    for (const SoundEntry& e : set.Sounds.Entries)
        if (e.CC00 == msb && e.Patch == program) return e;
    ADD_FAILURE() << "no sound " << msb << "/" << program;
    static SoundEntry none;
    return none;
}

}  // namespace
}  // namespace vlx

// ---------------------------------------------------------------------------
// Lists

TEST(KetronSets, ShippedListsHaveTheModelsCounts)
{
    using namespace vlx;
    struct Row {
        int code, sounds, categories, kits, live, user;
    };
    const Row rows[] = {
        {55, 519, 15, 54, 0, 0},  {20, 229, 15, 22, 0, 0},  {46, 384, 15, 32, 0, 0},  {76, 512, 13, 47, 0, 0},
        {10, 355, 15, 48, 50, 128}, {30, 348, 15, 48, 71, 128}, {40, 513, 15, 32, 0, 0}, {47, 307, 15, 25, 63, 128},
        {32, 301, 15, 48, 63, 128}, {79, 544, 15, 47, 0, 0},  {92, 711, 15, 61, 0, 0},  {84, 619, 15, 47, 0, 0},
        {73, 512, 13, 47, 0, 0},  {49, 295, 16, 24, 50, 128}, {50, 295, 16, 24, 50, 128},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        auto set = ketronSet(r.code);
        EXPECT_EQ(set->Sounds.Entries.size(), size_t(r.sounds));
        EXPECT_EQ(set->Sounds.Categories.size(), r.categories);
        EXPECT_EQ(set->DrumsArray.size(), size_t(r.kits));
        EXPECT_EQ(set->LB_Drums.size(), r.kits);
        int live = 0;
        for (const QString& l : set->LiveDrums) live += l.isEmpty() ? 0 : 1;
        EXPECT_EQ(live, r.live);
        EXPECT_EQ(set->LB_User.size(), r.user);
    }
    // The SD40's 107 sounds on MSB 72, its shown kit names that differ from the kit lines.
    auto sd40 = ketronSet(84);
    int on72 = 0;
    for (const SoundEntry& e : sd40->Sounds.Entries) on72 += e.CC00 == 72 ? 1 : 0;
    EXPECT_EQ(on72, 107);
    EXPECT_EQ(sd40->Sounds.Categories.first(), "Accordion");  // sorted
    const int techno = NameQueries(*sd40).findKit(0, 0, 25);
    ASSERT_GE(techno, 0);
    EXPECT_EQ(sd40->DrumsArray[size_t(techno)].Name, "Techno SD)");
    EXPECT_EQ(sd40->LB_Drums[techno], "Techno (SD)");
    // SD2: MSB 2 entries end in " (Preset)"; Audya counts programs from 0.
    auto sd2 = ketronSet(40);
    EXPECT_EQ(sd2->Sounds.Entries[1].Name, "Alpen (Preset)");
    EXPECT_EQ(sd2->Sounds.Categories.first(), "Accordeon");
    auto audya = ketronSet(55);
    EXPECT_EQ(audya->Sounds.Entries[0].Name, "Grand_Piano");
    EXPECT_EQ(audya->Sounds.Entries[0].Patch, 0);
    EXPECT_EQ(audya->Sounds.Categories.count("Guitars"), 2);  // unsorted: a returning category opens a row
    // XD3 first and sixteenth lines as the model has them.
    auto xd3 = ketronSet(49);
    EXPECT_EQ(xd3->Sounds.Entries[0].Name, "Accordeon");
    EXPECT_EQ(xd3->Sounds.Entries[0].Patch, 23);
    EXPECT_EQ(xd3->Sounds.Entries[15].Name, "Finger");
    EXPECT_EQ(xd3->LiveDrums[0], "Bachata");
}

TEST(KetronSets, UserFilesReplaceTheListsByEachSetsRule)
{
    using namespace vlx;
    QTemporaryDir dir;
    auto write = [&](const char* name, int lines, const QString& first = "Piano\tSoft\t1\t0\t3") {
        QByteArray b;
        for (int i = 0; i < lines; ++i) b += (i == 0 ? first : QString("Piano\tSoft %1\t0\t0\t1").arg(i)).toLatin1() + "\r\n";
        soundtest::writeFile(dir.path() + "/" + name, b);
    };
    // MidJay: exactly 229 lines replace the list; 228 or 230 leave the built-in one.
    for (int n : {228, 229, 230}) {
        write("_MidJay.txt", n);
        auto set = ketronSet(20, dir.path());
        EXPECT_EQ(set->FromUserFile, n == 229) << n;
        EXPECT_EQ(set->Sounds.Entries.size(), 229u);
        if (n == 229) {
            EXPECT_EQ(set->Sounds.Entries[0].Name, "Soft");
            EXPECT_EQ(set->Sounds.Entries[0].CC00, 1);
            EXPECT_EQ(set->Sounds.Entries[0].Patch, 2);  // the field counts from 1
        }
    }
    // SD7: an empty file gives the built-in list; Audya: an empty table, and nothing to save.
    soundtest::writeFile(dir.path() + "/_Ketron_SD7.txt", "");
    EXPECT_EQ(ketronSet(79, dir.path())->Sounds.Entries.size(), 544u);
    soundtest::writeFile(dir.path() + "/_Ketron_Audya.txt", "");
    {
        auto audya = ketronSet(55, dir.path());
        EXPECT_TRUE(audya->Sounds.Entries.empty());
        EXPECT_TRUE(audya->Sounds.Categories.isEmpty());
    }
    // Audya's program field counts from 0.
    write("_Ketron_Audya.txt", 1);
    EXPECT_EQ(ketronSet(55, dir.path())->Sounds.Entries[0].Patch, 3);
    // SD1 user bank: 128 lines give their names (the last without a line end), 127 the numbered defaults.
    QByteArray bank;
    for (int i = 0; i < 128; ++i) bank += "Mine " + QByteArray::number(i) + (i < 127 ? "\r\n" : "");
    soundtest::writeFile(dir.path() + "/_Ketron_SD1_User.txt", bank);
    EXPECT_EQ(ketronSet(10, dir.path())->LB_User[127], "Mine 127");
    soundtest::writeFile(dir.path() + "/_Ketron_SD1_User.txt", bank.left(bank.lastIndexOf("\r\n")));
    auto sd1 = ketronSet(10, dir.path());
    EXPECT_EQ(sd1->LB_User[0], "User Voice 1");
    EXPECT_EQ(sd1->LB_User[127], "User Voice 128");
}

TEST(KetronSets, UnreadableUserFilesLeaveTheBuiltInListsWithAMessage)
{
    using namespace vlx;
    QTemporaryDir dir;
    // A folder under the file's name cannot be read as a file.
    QDir(dir.path()).mkdir("_Ketron_SD7.txt");
    QDir(dir.path()).mkdir("_Ketron_SD1_User.txt");
    for (int code : {79, 10}) {
        QStringList messages;
        auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), dir.path() + "/", true, messages);
        EXPECT_FALSE(messages.isEmpty()) << code;
        EXPECT_FALSE(set->Sounds.Entries.empty());
        if (code == 10) EXPECT_EQ(set->LB_User[2], "User Voice 3");
    }
}

// ---------------------------------------------------------------------------
// Name queries

TEST(KetronSets, ProgramAndKitNamesFollowEachSetsBanks)
{
    using namespace vlx;
    auto midjay = ketronSet(20);
    const NameQueries mj(*midjay);
    // MSB 4 on MidJay: a text, different for the strip and the event.
    {
        KetronSong s(2, 4, 0, 5);
        const PatchAnswer a = mj.PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, "Live Drums, Program 6");
        ApplyStripRepair(s.song(), *a.Repair);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlValue, 4);  // the bank stays
    }
    EXPECT_EQ(mj.ProgramChangeName(4, 0, 5, kq(true)), "Drum 2, Program 6");
    // Kits by program alone.
    EXPECT_EQ(mj.DrumsChangeName(127, 5, 8, kq(false)), "Folk");
    EXPECT_EQ(mj.DrumsChangeName(0, 0, 8, kq(false)), "Folk");

    auto sd1 = ketronSet(10);
    EXPECT_EQ(NameQueries(*sd1).ProgramChangeName(2, 0, 2, kq(false)), "User Voice 3");
    EXPECT_EQ(NameQueries(*sd1).ProgramChangeName(2, 0, -1, kq(false)), "Unknown sound");
    EXPECT_EQ(NameQueries(*sd1).ProgramChangeName(4, 0, -1, kq(true)), "Unknown sound");
    // SD5: pattern 17 is not in its live-drum list.
    auto sd5 = ketronSet(32);
    EXPECT_EQ(NameQueries(*sd5).ProgramChangeName(4, 0, 16, kq(true)), "");
    EXPECT_EQ(NameQueries(*sd5).ProgramChangeName(4, 0, 0, kq(true)), "Live Drum 01");
    // XD3: 50 live drums, the 51st empty.
    auto xd3 = ketronSet(49);
    EXPECT_EQ(NameQueries(*xd3).ProgramChangeName(4, 0, 49, kq(false)), "Live Drum 50");
    EXPECT_EQ(NameQueries(*xd3).ProgramChangeName(4, 0, 50, kq(false)), "");
    EXPECT_EQ(NameQueries(*xd3).ProgramChangeName(2, 0, 127, kq(false)), "User Voice 128");
    // A bank the set does not search: bank 0's sound with the converter on, else unknown.
    EXPECT_EQ(NameQueries(*sd1).ProgramChangeName(11, 0, 5, kq(true)), ketronFirstOn(*sd1, 0, 5).Name);
    EXPECT_EQ(NameQueries(*sd1).ProgramChangeName(11, 0, 5, kq(false, true)), "Unbek. Sound");
    EXPECT_EQ(NameQueries(*sd1).ProgramChangeName(-1, 0, 5, kq(false)), "Unknown sound");
    // Bank 0 lacking the program: with the converter on the fallback names nothing.
    auto midjpro = ketronSet(76);
    EXPECT_EQ(NameQueries(*midjpro).ProgramChangeName(64, 0, 119, kq(true)), "");
    EXPECT_EQ(NameQueries(*sd5).ProgramChangeName(64, 0, 65, kq(true)), "");
    EXPECT_EQ(NameQueries(*sd5).ProgramChangeName(64, 0, 65, kq(false)), "Unknown sound");
    // Default kits.
    EXPECT_EQ(NameQueries(*midjpro).DrumsChangeName(0, 0, 5, kq(true)), "Standard 1 (SD)");
    EXPECT_EQ(NameQueries(*midjpro).DrumsChangeName(0, 0, 2, kq(true)), "Standard 1");
    EXPECT_EQ(NameQueries(*midjpro).DrumsChangeName(0, 0, 5, kq(false, true)), "Unbek. Drumset");
    EXPECT_EQ(NameQueries(*midjay).DrumsChangeName(0, 0, 5, kq(true)), "Standard");
    EXPECT_EQ(NameQueries(*ketronSet(55)).DrumsChangeName(0, 0, 120, kq(true)), "Standard 1");
}

TEST(KetronSets, PatchNameRepairsWithTheConverterOn)
{
    using namespace vlx;
    // Audya strip without bank select: bank 0's name, kept MSB 0, no event changed.
    auto audya = ketronSet(55);
    {
        KetronSong s(2, -1, -1, 5);
        const PatchAnswer a = NameQueries(*audya).PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, ketronFirstOn(*audya, 0, 5).Name);
        ASSERT_TRUE(a.Repair);
        ApplyStripRepair(s.song(), *a.Repair);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlValue, 0);
        EXPECT_EQ(s.strip(2).PatchEvent->Value[0], 5);
        EXPECT_EQ(NameQueries(*audya).PatchName(s.song(), 2, kq(true)).Name, ketronFirstOn(*audya, 0, 5).Name);
        // Off: unknown, nothing to repair.
        KetronSong off(2, -1, -1, 5);
        const PatchAnswer b = NameQueries(*audya).PatchName(off.song(), 2, kq(false));
        EXPECT_EQ(b.Name, "Unknown sound");
        EXPECT_FALSE(b.Repair);
    }
    // A known bank-1 sound: its name, the MSB kept, the LSB event switched off with value 0.
    {
        KetronSong s(2, 1, 5, 3);
        const PatchAnswer a = NameQueries(*audya).PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, ketronFirstOn(*audya, 1, 3).Name);
        EXPECT_TRUE(ApplyStripRepair(s.song(), *a.Repair));
        const TMidiChannelData& d = s.strip(2);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], 1);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], 0);
        EXPECT_EQ(d.CtrlArray[32].CtrlValue, 0);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->DLength, 0);
    }
    // An unsearched bank: bank 0's sound, the MSB event set to 0 and on.
    {
        KetronSong s(2, 64, 0, 3);
        const PatchAnswer a = NameQueries(*audya).PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, ketronFirstOn(*audya, 0, 3).Name);
        ApplyStripRepair(s.song(), *a.Repair);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlEvent->Value[1], 0);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlEvent->DLength, 3);
    }
    // Bank 0 lacking the program (MIDJPRO 119, SD5 65): the strip still moves
    // to bank 0, named by no name; off, it is unknown and stays.
    auto midjpro = ketronSet(76);
    for (const auto& [code, program] : {std::pair{76, 119}, std::pair{32, 65}}) {
        SCOPED_TRACE(code);
        auto set = ketronSet(code);
        KetronSong s(2, 64, 0, program);
        const PatchAnswer a = NameQueries(*set).PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, "");
        ApplyStripRepair(s.song(), *a.Repair);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlEvent->Value[1], 0);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlEvent->DLength, 3);
        EXPECT_EQ(NameQueries(*set).PatchName(s.song(), 2, kq(true)).Name, "");
        KetronSong off(2, 64, 0, program);
        const PatchAnswer b = NameQueries(*set).PatchName(off.song(), 2, kq(false, true));
        EXPECT_EQ(b.Name, "Unbek. Sound");
        EXPECT_FALSE(b.Repair);
    }
    // An unknown kit: "Standard 1 (SD)" and program 0 (never "Standard 1", program 2), MSB 0.
    {
        KetronSong s(9, 5, 3, 5);
        const PatchAnswer a = NameQueries(*midjpro).PatchName(s.song(), 9, kq(true));
        EXPECT_EQ(a.Name, "Standard 1 (SD)");
        ApplyStripRepair(s.song(), *a.Repair);
        const TMidiChannelData& d = s.strip(9);
        EXPECT_EQ(d.Patch, 0);
        EXPECT_EQ(d.PatchEvent->Value[0], 0);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], 0);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->DLength, 0);
        EXPECT_EQ(NameQueries(*midjpro).PatchName(s.song(), 9, kq(true)).Name, "Standard 1 (SD)");
        KetronSong off(9, 5, 3, 5);
        EXPECT_EQ(NameQueries(*midjpro).PatchName(off.song(), 9, kq(false, true)).Name, "Unbek. Drumset");
        EXPECT_EQ(NameQueries(*midjpro).PatchName(off.song(), 9, kq(false, false)).Name, "Unknown drumset");
    }
    // SD40: "Standard 1" is the kit of program 2 for the strip; the default kit is "Standard 1 (SD)".
    auto sd40 = ketronSet(84);
    {
        KetronSong s(9, 0, 0, 2);
        EXPECT_EQ(NameQueries(*sd40).PatchName(s.song(), 9, kq(true)).Name, "Standard 1");
        EXPECT_EQ(NameQueries(*sd40).DrumsChangeName(0, 0, 4, kq(true)), "Standard 1 (SD)");
    }
    // SD40: a sound on MSB 72 is named, not moved.
    {
        KetronSong s(2, 72, 0, 114);
        const PatchAnswer a = NameQueries(*sd40).PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, "Pop Slow");
        ApplyStripRepair(s.song(), *a.Repair);
        EXPECT_EQ(s.strip(2).CtrlArray[0].CtrlEvent->Value[1], 72);
    }
    // A drum part is a drum strip on SD2, MIDJPRO, SD7, SD9, SD40, SD1000, not on SD1.
    for (int code : {40, 76, 79, 92, 84, 73, 10, 20}) {
        auto set = ketronSet(code);
        KetronSong s(3, 0, 0, 0, 2);
        const bool drums = code != 10 && code != 20;
        EXPECT_EQ(NameQueries(*set).PatchName(s.song(), 3, kq(false)).Name,
                  drums ? set->DrumsArray[0].Name : ketronFirstOn(*set, 0, 0).Name)
            << code;
    }
}

// A strip's unknown kit without the converter: every Ketron set writes
// "Unbek. Drumset" with its blank, as the event list does.
TEST(KetronSets, UnknownKitOfAStripInBothLanguages)
{
    using namespace vlx;
    struct Row {
        int code;
        const char* de;
    };
    for (const Row& r : {Row{84, "Unbek. Drumset"}, Row{73, "Unbek. Drumset"}, Row{49, "Unbek. Drumset"},
                         Row{50, "Unbek. Drumset"}, Row{76, "Unbek. Drumset"}, Row{79, "Unbek. Drumset"}}) {
        SCOPED_TRACE(r.code);
        auto set = ketronSet(r.code);
        for (bool german : {true, false}) {
            KetronSong s(9, 0, 0, 5);  // no set has a kit on program 5
            const PatchAnswer a = NameQueries(*set).PatchName(s.song(), 9, kq(false, german));
            EXPECT_EQ(a.Name, german ? r.de : "Unknown drumset");
            EXPECT_FALSE(a.Repair.has_value());
            EXPECT_EQ(NameQueries(*set).DrumsChangeName(0, 0, 5, kq(false, german)),
                      german ? "Unbek. Drumset" : "Unknown drumset");
        }
    }
}

// The converter on a sound no bank lists, where bank 0 lacks the program too
// (the SD1000 and MIDJPRO lists have no bank-0 program 119): both move the
// strip to bank 0 all the same and name nothing.
TEST(KetronSets, ConverterWhereBankZeroLacksTheProgram)
{
    using namespace vlx;
    struct Row {
        int code, msb;
        const char* name;
        int msbAfter;
    };
    for (const Row& r : {Row{73, 5, "", 0}, Row{73, 1, "Voice 1-0-120", 1}, Row{76, 5, "", 0}}) {
        SCOPED_TRACE(r.code);
        auto set = ketronSet(r.code);
        KetronSong s(2, r.msb, 3, 119);
        s.strip(2).CtrlArray[0].CtrlEvent->DLength = 0;
        const PatchAnswer a = NameQueries(*set).PatchName(s.song(), 2, kq(true));
        EXPECT_EQ(a.Name, r.name);
        ASSERT_TRUE(a.Repair.has_value());
        ApplyStripRepair(s.song(), *a.Repair);
        const TMidiChannelData& d = s.strip(2);
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, r.msbAfter);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], r.msbAfter);
        // Moved to bank 0, the MSB event plays again; a strip left on its bank keeps it as it was.
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->DLength, r.msbAfter == 0 ? 3 : 0);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->DLength, 0);
        EXPECT_EQ(d.Patch, 119);
        // A program change row is named by bank 0 alone, with nothing where it lacks the program.
        EXPECT_EQ(NameQueries(*set).ProgramChangeName(5, 0, 119, kq(true)), "");
    }
}

// ---------------------------------------------------------------------------
// Choosing

TEST(KetronSets, KitClicksTakeOnlyTheSetsProgramsAndKeepTheBank)
{
    using namespace vlx;
    struct Case {
        int code, program;
        bool accepted;
    };
    const Case cases[] = {{92, 4, false}, {92, 47, false}, {92, 5, true}, {76, 5, false}, {79, 5, false},
                          {20, 2, false}, {20, 8, true},   {10, 96, true}, {10, 119, true}, {55, 127, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " program " + std::to_string(c.program));
        QStringList messages;
        const QString line = QString("%1 Test\t36 Kick").arg(c.program);
        auto set = SoundSet::fromLines(*soundSetDesc(c.code), {"Piano\tP\t0\t0\t1"}, {"0 Standard\t36 Kick", line},
                                       messages);
        KetronSong s(9, 10, 3, 0);
        KetronOutput out;
        SoundSetBrowser b(*set, s.doc, out);
        OpenRequest r;
        r.Strip = 9;
        EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
        b.LB_DrumsClick(1);
        if (!c.accepted) {
            EXPECT_EQ(b.Patch, 0);
            EXPECT_TRUE(out.kept.empty());
            continue;
        }
        EXPECT_EQ(b.Patch, c.program);
        EXPECT_EQ(b.CC00, 10);
        EXPECT_EQ(b.CC32, 3);
        // Stopped: the program alone is kept pending.
        EXPECT_EQ(out.kept, (std::vector<std::pair<int, int>>{{128, c.program}}));
        b.Btn_OKClick();
        EXPECT_EQ(s.strip(9).PatchEvent->Value[0], c.program);
        EXPECT_EQ(s.strip(9).CtrlArray[0].CtrlEvent->Value[1], 10);
        EXPECT_EQ(s.strip(9).CtrlArray[32].CtrlEvent->Value[1], 3);
    }
    // Playing: one program change, no bank select.
    auto sd9 = ketronSet(92);
    KetronSong s(9, 0, 0, 0);
    KetronOutput out;
    out.playing = true;
    SoundSetBrowser b(*sd9, s.doc, out);
    OpenRequest r;
    r.Strip = 9;
    b.Prepare(r);
    b.LB_DrumsClick(1);
    EXPECT_EQ(out.sent, (std::vector<std::array<int, 3>>{{0xC9, sd9->DrumsArray[1].Patch, 0}}));
}

TEST(KetronSets, OnlyAudyaAndMidJayWriteAtTheClick)
{
    using namespace vlx;
    for (int code : {55, 20, 46, 76, 10, 30, 40, 47, 32, 79, 92, 84, 73, 49, 50}) {
        auto set = ketronSet(code);
        KetronSong s(2, 0, 0, 0);
        KetronOutput out;
        SoundSetBrowser b(*set, s.doc, out);
        OpenRequest r;
        r.Strip = 2;
        ASSERT_TRUE(b.Prepare(r).Message.isEmpty()) << code;
        b.LB_CategoriesClick(1);
        b.LB_SoundsClick(2);
        const SoundEntry& e = set->Sounds.Entries[size_t(set->entryOf(1, 2))];  // by position
        EXPECT_EQ((std::array<int, 3>{b.CC00, b.CC32, b.Patch}), (std::array<int, 3>{e.CC00, e.CC32, e.Patch})) << code;
        const bool atOnce = code == 55 || code == 20 || code == 46;
        EXPECT_EQ(s.strip(2).PatchEvent->Value[0] == e.Patch, atOnce || e.Patch == 0) << code;
    }
    // SD7, SD9 and SD40 show the first "&" doubled; the table keeps the name.
    for (int code : {79, 92, 84}) {
        auto set = ketronSet(code);
        int cat = -1;
        for (const SoundEntry& e : set->Sounds.Entries)
            if (e.Name == "Bass&Lead") cat = e.CatIndex;
        ASSERT_GE(cat, 0) << code;
        KetronSong s(2, 0, 0, 0);
        KetronOutput out;
        SoundSetBrowser b(*set, s.doc, out);
        b.LB_CategoriesClick(cat);
        EXPECT_TRUE(b.View.Sounds.contains("Bass&&Lead")) << code;
    }
}

TEST(KetronSets, UserBankRadiosAndUserVoiceChoice)
{
    using namespace vlx;
    auto sd1 = ketronSet(10);
    KetronSong s(2, 2, 0, 7);
    KetronOutput out;
    SoundSetBrowser b(*sd1, s.doc, out);
    OpenRequest r;
    r.Strip = 2;
    r.German = true;
    ASSERT_TRUE(b.Prepare(r).Message.isEmpty());
    EXPECT_EQ(b.View.Shown, CategoryView::Mode::User);
    EXPECT_TRUE(b.View.Radios);
    EXPECT_EQ(b.View.UserRow, 7);
    EXPECT_EQ(b.Caption, "Ketron SD1 - Midikanal 3");
    // Factory view: no category, the user voice still current.
    b.RB_GM2MouseDown();
    EXPECT_EQ(b.View.Shown, CategoryView::Mode::Sounds);
    EXPECT_EQ(b.View.CategoryRow, -1);
    EXPECT_TRUE(b.View.Sounds.isEmpty());
    b.RB_UserMouseDown();
    EXPECT_EQ(b.View.UserRow, 7);
    b.LB_UserClick(0);
    EXPECT_EQ((std::array<int, 3>{b.CC00, b.CC32, b.Patch}), (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(out.kept, (std::vector<std::pair<int, int>>{{0, 2}, {32, 0}, {128, 0}}));
    // A user voice click leaves the save-to-revoicer button as the last factory click set it.
    EXPECT_FALSE(b.SaveToRevoicerEnabled);
    b.RB_GM2MouseDown();
    b.LB_CategoriesClick(0);
    b.LB_SoundsClick(0);
    EXPECT_TRUE(b.SaveToRevoicerEnabled);
    b.RB_UserMouseDown();
    b.LB_UserClick(7);  // the opening voice again
    EXPECT_TRUE(b.SaveToRevoicerEnabled);
    b.LB_UserClick(0);
    out.kept.clear();
    EXPECT_EQ(s.strip(2).PatchEvent->Value[0], 7);  // written only by OK
    b.Btn_OKClick();
    EXPECT_EQ(s.strip(2).PatchEvent->Value[0], 0);
    // A factory sound current: "User Voices" shows no row.
    KetronSong f(2, 0, 0, 0);
    SoundSetBrowser fb(*sd1, f.doc, out);
    fb.Prepare(r);
    EXPECT_EQ(fb.View.Shown, CategoryView::Mode::Sounds);
    fb.RB_UserMouseDown();
    EXPECT_EQ(fb.View.UserRow, -1);
}

TEST(KetronSets, OpenerAcceptsEachSetsBanksAndRefusesTheRest)
{
    using namespace vlx;
    struct Case {
        int code, msb;
        bool accepted;
    };
    const Case cases[] = {{55, 3, true},  {55, 2, false}, {76, 3, false}, {76, 11, true}, {20, 2, false},
                          {40, 2, true},  {50, 11, false}, {50, 2, true},  {84, 72, true}, {84, 73, false},
                          {79, 64, true}, {10, 4, false},  {10, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " MSB " + std::to_string(c.msb));
        auto set = ketronSet(c.code);
        KetronSong s(2, c.msb, 0, 1);
        KetronOutput out;
        SoundSetBrowser b(*set, s.doc, out);
        b.Caption = "before";
        b.View.Heading = "before";
        b.View.Shown = CategoryView::Mode::Kits;
        b.View.KitRow = 3;
        b.SoloTick = true;
        OpenRequest r;
        r.Strip = 2;
        r.German = true;
        const OpenResult opened = b.Prepare(r);
        EXPECT_EQ(opened.Message.isEmpty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(opened.Message, "Programm nicht editierbar!");
            // The window still opens and serves the new strip...
            EXPECT_TRUE(opened.shown());
            EXPECT_EQ(b.MidiIndex, 2);
            EXPECT_EQ(b.MidiChannel, 2);
            EXPECT_EQ(b.BackupCC00, c.msb);
            EXPECT_EQ(b.BackupPatch, 1);
            // ...with the lists and the solo box of its last opening. A set
            // with user voices has named the strip's channel before it tested the bank.
            const bool userVoices = !set->desc().UserVoiceFile.isEmpty();
            EXPECT_EQ(b.Caption, userVoices ? set->desc().Opener.CaptionDe + " - Midikanal 3" : "before");
            EXPECT_EQ(b.View.Heading, userVoices ? "Kategorien" : "before");
            EXPECT_EQ(b.View.Shown, CategoryView::Mode::Kits);
            EXPECT_EQ(b.View.KitRow, 3);
            EXPECT_TRUE(b.SoloTick);
            r.UserRequest = false;
            EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
        }
    }
    // SD7 strip 4 with a drum part: the kit view, captioned channel 10.
    auto sd7 = ketronSet(79);
    KetronSong s(3, 0, 0, 8, 1);
    KetronOutput out;
    SoundSetBrowser b(*sd7, s.doc, out);
    OpenRequest r;
    r.Strip = 3;
    r.German = true;
    EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
    EXPECT_EQ(b.View.Shown, CategoryView::Mode::Kits);
    EXPECT_EQ(b.Caption, "Ketron SD7 - Midikanal 10");
    r.German = false;
    b.Prepare(r);
    EXPECT_EQ(b.Caption, "Ketron SD7 - midi-channel 10");
    // An unknown kit with the converter on: program 0 in the channel record;
    // the song's program change and bank selects stay.
    for (int code : {79, 10, 84, 92}) {
        SCOPED_TRACE(code);
        auto ketron = ketronSet(code);
        KetronSong k(9, 1, 2, 47);  // no kit of these sets has program 47
        SoundSetBrowser kb(*ketron, k.doc, out);
        r.Strip = 9;
        r.AutoProgChange = true;
        kb.Prepare(r);
        EXPECT_EQ(kb.View.KitRow, 0);
        EXPECT_EQ(k.strip(9).Patch, 0);
        EXPECT_EQ(k.strip(9).PatchEvent->Value[0], 47);
        EXPECT_EQ(k.strip(9).CtrlArray[0].CtrlEvent->Value[1], 1);
        EXPECT_EQ(k.strip(9).CtrlArray[32].CtrlEvent->Value[1], 2);
        EXPECT_EQ(kb.BackupPatch, 47);
    }
}

TEST(KetronSets, OpenerHeadingsHaveNoColonInEitherView)
{
    using namespace vlx;
    for (int code : {55, 20, 46, 76, 10, 30, 40, 47, 32, 79, 92, 84, 73, 49, 50}) {
        SCOPED_TRACE(code);
        auto set = ketronSet(code);
        KetronSong s(2, 0, 0, 0);
        soundtest::addChannel(s.song(), 9, 0, 0, 0);
        KetronOutput out;
        SoundSetBrowser b(*set, s.doc, out);
        OpenRequest r;
        r.Strip = 2;
        for (bool german : {true, false}) {
            r.German = german;
            r.Strip = 2;
            ASSERT_TRUE(b.Prepare(r).Message.isEmpty());
            EXPECT_EQ(b.View.Heading, german ? "Kategorien" : "Categories");
            r.Strip = 9;
            ASSERT_TRUE(b.Prepare(r).Message.isEmpty());
            EXPECT_EQ(b.View.Heading, "Drumsets");
        }
    }
}

TEST(KetronSets, Sd40UnknownKitBecomesProgramZeroUnderItsOwnName)
{
    using namespace vlx;
    // The strip is moved to program 0, so the name answered is that kit's,
    // "Standard 1 (SD)", not "Standard 1" (program 2); DrumsChangeName agrees.
    auto sd40 = ketronSet(84);
    KetronSong s(9, 0, 0, 4);
    const PatchAnswer a = NameQueries(*sd40).PatchName(s.song(), 9, kq(true));
    EXPECT_EQ(a.Name, "Standard 1 (SD)");
    ASSERT_TRUE(a.Repair);
    ApplyStripRepair(s.song(), *a.Repair);
    EXPECT_EQ(s.strip(9).Patch, 0);
    EXPECT_EQ(s.strip(9).PatchEvent->Value[0], 0);
    EXPECT_EQ(NameQueries(*sd40).PatchName(s.song(), 9, kq(true)).Name, "Standard 1 (SD)");
    EXPECT_EQ(NameQueries(*sd40).DrumsChangeName(0, 0, 4, kq(true)), "Standard 1 (SD)");
}
