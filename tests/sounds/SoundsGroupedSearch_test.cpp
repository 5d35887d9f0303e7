// The Korg Pa models with search (Pa4X and Pa5X Musikant, Pa700, Pa1000):
// their lists, name queries with the converter's repairs, the three drum
// tests, kit clicks, the search panel, the preview note, sorting and saving.
#include "SoundsTestUtil.h"

#include "core/EventSwitch.h"
#include "core/SongDocument.h"
#include "sounds/DrumKits.h"
#include "sounds/GroupedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTemporaryDir>

#include <algorithm>

namespace groupedsearchtest {

using namespace vlx;

namespace {

std::unique_ptr<GroupedSet> paSet(int code, const QString& userDir, GroupedOptions options = {},
                                  QStringList* messages = nullptr)
{
    QStringList m;
    auto set = GroupedSet::create(*groupedSetDesc(code), soundtest::sourceData(), userDir + "/", false, options, m);
    if (messages) *messages = m;
    else EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    return set;
}

// An output that records what leaves, with a switch for "live".
struct RecordingOut final : IBrowserOutput {
    bool Live = false;
    std::array<int, 16> Channel{};
    QStringList Log;
    RecordingOut()
    {
        for (int i = 0; i < 16; ++i) Channel[size_t(i)] = i;
    }
    bool CanSendNow(int, bool) override { return Live; }
    void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) override
    {
        Log << QStringLiteral("%1:%2 %3 %4").arg(strip).arg(status, 2, 16, QChar('0')).arg(d1).arg(d2);
    }
    void KeepController(int strip, int c, int v) override { Log << QStringLiteral("keep %1 cc%2=%3").arg(strip).arg(c).arg(v); }
    void KeepProgram(int strip, int p) override { Log << QStringLiteral("keep %1 pc=%2").arg(strip).arg(p); }
    int StripChannel(int strip) const override { return Channel[size_t(strip)]; }
    int StripRoute(int) const override { return 0; }
};

// A hand-driven clock: timers wait in a list, waits are logged.
struct FakeClock {
    std::vector<std::pair<int, std::function<void()>>> Timers;
};

struct Rig {
    QTemporaryDir dir;
    SongDocument doc;
    RecordingOut out;
    FakeClock clock;
    QStringList auditions;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;

    Rig(int code, int strip, std::array<int, 3> v)
    {
        set = paSet(code, dir.path());
        if (strip != 1) soundtest::addChannel(doc.song(), 1, 121, 0, 0);
        soundtest::addChannel(doc.song(), strip, v[0], v[1], v[2]);
        doc.song().MidiFileLoaded = true;
        BrowserHooks hooks;
        hooks.After = [this](int ms, std::function<void()> done) { clock.Timers.push_back({ms, std::move(done)}); };
        hooks.Wait = [this](int ms) { out.Log << QStringLiteral("wait %1").arg(ms); };
        hooks.KitAuditioned = [this](int ch, int m, int l, int p) {
            auditions << QStringLiteral("%1 %2/%3/%4").arg(ch).arg(m).arg(l).arg(p);
        };
        b = std::make_unique<GroupedBrowser>(*set, doc, out, hooks);
    }
    void open(int strip, bool autoProg = false, bool german = false)
    {
        OpenRequest r;
        r.Strip = strip;
        r.AutoProgChange = autoProg;
        r.German = german;
        b->Prepare(r);
    }
    std::array<int, 3> values(int s)
    {
        TMidiChannelData& d = doc.song().MidiData[size_t(s)];
        return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
    }
    std::array<int, 3> events(int s)
    {
        TMidiChannelData& d = doc.song().MidiData[size_t(s)];
        return {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]};
    }
    int group(const char* token) const { return set->groupIndex(QString::fromLatin1(token)); }
    // The search panel's slide run to its end, tick by tick; the ticks it took.
    int slide()
    {
        int ticks = 0;
        while (b->Search.Sliding && ticks < 200) {
            b->SearchPanelTimerTimer();
            ++ticks;
        }
        return ticks;
    }
};

NameQuerySettings names(bool autoOn, bool german = false)
{
    NameQuerySettings s;
    s.AutoProgChange = autoOn;
    s.GermanLanguage = german;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists

TEST(GroupedSearchSet, BuiltInListsHaveTheModelsSizes)
{
    struct Case {
        int code;
        const char* group;
        int sounds, categories, kits;
        const char* firstCategory;
    };
    const Case cases[] = {
        {82, "factory", 1137, 16, 104, "Piano"},  {82, "legacy", 329, 16, 18, "Piano"},
        {82, "gm", 256, 15, 19, "Piano"},         {82, "user", 512, 1, 256, "Usersounds"},
        {103, "factory", 1195, 17, 120, "Piano"}, {103, "legacy", 699, 16, 19, "Piano"},
        {103, "user", 512, 1, 256, "Usersounds"}, {90, "factory", 534, 15, 68, "Piano"},
        {90, "legacy", 505, 15, 19, "Piano"},     {90, "user", 512, 1, 128, "Usersounds"},
        {91, "factory", 575, 15, 71, "Piano"},    {91, "musikant", 216, 16, 27, "Piano"},
        {91, "legacy", 502, 15, 19, "Piano"},     {91, "gm", 256, 15, 19, "Piano"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group);
        auto set = paSet(c.code, dir.path());
        const int g = set->groupIndex(c.group);
        ASSERT_GE(g, 0);
        const SoundGroup& grp = set->Groups[size_t(g)];
        EXPECT_EQ(int(grp.Sounds.Entries.size()), c.sounds);
        EXPECT_EQ(grp.Sounds.Categories.size(), c.categories);
        EXPECT_EQ(int(grp.Kits.size()), c.kits);
        EXPECT_EQ(grp.Sounds.Categories.value(0), QString::fromUtf8(c.firstCategory));
        // The drum editors find a kit's note line by its row.
        const QString records = set->desc().Groups[size_t(g)].KitRecordsName;
        if (!records.isEmpty()) {
            ASSERT_NE(set->kitRecords(records), nullptr);
            const QStringList* notes = set->kitList(QString(records).replace("Drums", "_DrumNames"));
            ASSERT_NE(notes, nullptr);
            EXPECT_EQ(notes->size(), c.kits);
        }
    }
    // The Pa1000's radios: five, the Musikant second.
    auto pa1000 = paSet(91, dir.path());
    QStringList tokens;
    for (const SoundGroupDesc& g : pa1000->desc().Groups) tokens << g.Token;
    EXPECT_EQ(tokens.join(','), QStringLiteral("factory,musikant,legacy,gm,user"));
    EXPECT_EQ(paSet(82, dir.path())->kitList("User_DrumNames")->size(), 256);
    EXPECT_EQ(pa1000->kitList("User_DrumNames")->size(), 128);
}

// Each kit list reaches from its lowest to its highest program: a list
// spread over the range must not stop short of its top kit.
TEST(GroupedSearchSet, KitListsSpanTheirProgramRanges)
{
    struct Case {
        int code;
        const char* group;
        int lowest, highest;
    };
    const Case cases[] = {
        {82, "factory", 0, 126}, {82, "legacy", 1, 125},   {82, "gm", 0, 56},      {103, "factory", 0, 123},
        {103, "legacy", 7, 125}, {103, "gm", 0, 56},       {90, "factory", 1, 123}, {90, "legacy", 7, 125},
        {90, "gm", 0, 56},       {91, "factory", 1, 123},  {91, "musikant", 0, 26}, {91, "legacy", 7, 125},
        {91, "gm", 0, 56},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group);
        auto set = paSet(c.code, dir.path());
        const int g = set->groupIndex(c.group);
        ASSERT_GE(g, 0);
        const auto& kits = set->Groups[size_t(g)].Kits;
        ASSERT_FALSE(kits.empty());
        const auto [lo, hi] = std::minmax_element(kits.begin(), kits.end(),
                                                  [](const KitRecord& a, const KitRecord& b) { return a.Patch < b.Patch; });
        EXPECT_EQ(int(lo->Patch), c.lowest);
        EXPECT_EQ(int(hi->Patch), c.highest);
    }
}

// The converter moves an unknown kit to a General MIDI kit on 120/0; no
// Factory or Legacy kit may stand on those numbers before it, or the strip
// is named by another kit from its next name query on.
TEST(GroupedSearchSet, GeneralMidiKitsAreTheExactEntriesOfTheirNumbers)
{
    const std::pair<int, const char*> gmKits[] = {
        {0, "Standard Kit GM"}, {8, "Room Kit GM"},   {16, "Power Kit GM"},     {24, "Electro Kit GM"}, {25, "Analog Kit GM"},
        {32, "Jazz Kit GM"},    {40, "Brush Kit GM"}, {48, "Orchestra Kit GM"}, {56, "SFX Kit GM"},
    };
    QTemporaryDir dir;
    for (int code : {82, 103, 90, 91}) {
        auto set = paSet(code, dir.path());
        for (const auto& [program, name] : gmKits) {
            SCOPED_TRACE(testing::Message() << code << " program " << program);
            EXPECT_EQ(set->DrumsChangeName(120, 0, int8_t(program), names(true)), QString::fromUtf8(name));
        }
        // A strip the converter moved: the name it gave is the name it keeps.
        SongDocument doc;
        soundtest::addChannel(doc.song(), 2, 127, 5, 16);
        const PatchAnswer first = set->PatchName(doc.song(), 2, names(true));
        ASSERT_TRUE(first.Repair.has_value());
        soundtest::addChannel(doc.song(), 3, first.Repair->Msb, first.Repair->Lsb, first.Repair->Program);
        EXPECT_EQ(first.Name, QStringLiteral("Power Kit GM"));
        EXPECT_EQ(set->PatchName(doc.song(), 3, names(true)).Name, first.Name);
    }
}

TEST(GroupedSearchSet, DrumEditorsFindTheKitsNoteLines)
{
    QTemporaryDir dir;
    auto pa4x = paSet(82, dir.path());
    auto pa1000 = paSet(91, dir.path());
    struct Case {
        const GroupedSet* set;
        int msb, lsb, program;
        const char* kit;  // the head of the kit's line
        const char* note36;
    };
    const Case cases[] = {
        {pa4x.get(), 120, 0, 52, "52 Pop Kit 1 Amb", "Kick 29"},
        {pa4x.get(), 99, 1, 126, "126 Tusche ST", "Kick 104"},
        {pa4x.get(), 120, 65, 3, "131 User DrumKit 132", "Bass Drum 1"},
        {pa4x.get(), 127, 0, 40, "40 Brush Kit XG", "Kick 18"},
        {pa1000.get(), 100, 0, 3, "3 Musikant Kit 3", "Kick 4"},
        {pa1000.get(), 120, 64, 127, "127 User DrumKit 128", "Bass Drum 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kit);
        const int code = c.set->desc().Code;
        const KitLines k = FindDrumKit(code, c.set, int8_t(c.msb), int8_t(c.lsb), int8_t(c.program));
        EXPECT_EQ(k.Kit.section('\t', 0, 0), QString::fromUtf8(c.kit));
        const DrumKitNames n = ReadDrumNames(code, c.set, int8_t(c.msb), int8_t(c.lsb), int8_t(c.program), {});
        EXPECT_EQ(n.Names[36], QString::fromUtf8(c.note36));
    }
    // The Pa1000 has no second user bank.
    EXPECT_TRUE(FindDrumKit(91, pa1000.get(), 120, 65, 3).Kit.isEmpty());
}

TEST(GroupedSearchSet, UserFilesReportBadLinesAndKeepNoEmptyRows)
{
    QTemporaryDir dir;
    // Line 2 has a bad program, line 4 too few fields: the import stops there.
    soundtest::writeFile(dir.path() + "/_Korg_Pa4Xm_Factory.txt",
                         "Piano\tGrand\t121\t1\t0\r\n"
                         "Piano\tBad\t121\t1\tabc\r\n"
                         "\tUpright\t121\t2\t0\r\n"
                         "Orgel\tB3\t121\r\n"
                         "Orgel\tNever\t121\t3\t0\r\n");
    soundtest::writeFile(dir.path() + "/_Korg_Pa4Xm_User.txt", "Usersounds\tMine\t121\t64\tx\r\n");
    QStringList messages;
    auto set = paSet(82, dir.path(), {}, &messages);
    EXPECT_EQ(messages, (QStringList{
                            "Fehler 2 in Zeile 2 beim Import der Factory-Sounds für Korg Pa4Xm\rPiano\tBad\t121\t1\tabc",
                            "Fehler 1 in Zeile 4 beim Import der Factory-Sounds für Korg Pa4Xm",
                            "Fehler 2 in Zeile 1 beim Import der User-Sounds für Korg Pa4Xm",
                        }));
    const SoundGroup& f = set->Groups[0];
    ASSERT_EQ(f.Sounds.Entries.size(), 2u);
    EXPECT_EQ(f.Sounds.Entries[1].Name, QStringLiteral("Upright"));
    // Saved, the bank has no nameless rows.
    EXPECT_EQ(set->savedLines(0), (QStringList{"Piano\tGrand\t121\t1\t0", "Piano\tUpright\t121\t2\t0"}));
    EXPECT_TRUE(set->Groups[size_t(set->groupIndex("user"))].Sounds.Entries.empty());
    EXPECT_FALSE(saveGroupedList(*set, set->groupIndex("user"), dir.path(), false).Written);
}

// ---------------------------------------------------------------------------
// Names

TEST(GroupedSearchSet, NameTablesAndRepairs)
{
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool autoOn;
        const char* name;
        std::array<int, 3> after;  // the strip's values afterwards
    };
    const Case cases[] = {
        // No kit of the lists has 120/0/47: the first GM kit, program 0 written.
        {82, 9, {120, 0, 47}, false, "Unknown drums", {120, 0, 47}},
        {82, 9, {120, 0, 47}, true, "Standard Kit GM", {120, 0, 0}},
        // No exact kit: the GM kit with the program names it; the bank is repaired.
        {82, 9, {127, 5, 16}, false, "Power Kit GM", {127, 5, 16}},
        {90, 9, {127, 5, 16}, true, "Power Kit GM", {120, 0, 16}},
        {82, 3, {120, 65, 3}, true, "User Drumkit 132", {120, 65, 3}},
        {103, 3, {120, 65, 3}, true, "User Drumkit 132", {120, 65, 3}},
        {90, 3, {120, 65, 3}, false, "Unknown drums", {120, 65, 3}},
        // MSB 99 with program 126 is a kit where the model says so.
        {82, 3, {99, 1, 126}, false, "Tusche ST", {99, 1, 126}},
        {103, 3, {99, 1, 126}, false, "Unknown drums", {99, 1, 126}},
        {91, 3, {99, 1, 126}, false, "Unknown drums", {99, 1, 126}},
        {90, 3, {99, 1, 126}, false, "Unknown sound", {99, 1, 126}},
        // Strip index 9 is always a drum strip; the same sound elsewhere is a sound.
        {82, 9, {121, 0, 0}, false, "Standard Kit GM", {121, 0, 0}},
        {82, 4, {121, 0, 0}, false, "Acoustic Grand Piano", {121, 0, 0}},
        {82, 4, {121, 65, 10}, false, "Usersound 139", {121, 65, 10}},
        {82, 4, {5, 0, 0}, false, "Unknown sound", {5, 0, 0}},
        {82, 4, {5, 0, 0}, true, "Acoustic Grand Piano", {121, 0, 0}},
        {91, 4, {121, 127, 16}, false, "DRAWBARS", {121, 127, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << " " << c.v[0] << "/" << c.v[1] << "/"
                                        << c.v[2] << " auto " << c.autoOn);
        Rig rig(c.code, c.strip, c.v);
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), c.strip, names(c.autoOn));
        EXPECT_EQ(a.Name, QString::fromUtf8(c.name));
        std::array<int, 3> after = c.v;
        if (a.Repair) after = {a.Repair->Msb, a.Repair->Lsb, a.Repair->Program};
        EXPECT_EQ(after, c.after);
    }
    QTemporaryDir dir;
    auto pa4x = paSet(82, dir.path());
    auto pa5x = paSet(103, dir.path());
    EXPECT_EQ(pa4x->DrumsChangeName(120, 0, 47, names(true, true)), QStringLiteral("Unbek.Drumkit"));
    EXPECT_EQ(pa4x->DrumsChangeName(120, 65, 71, names(false)), QStringLiteral("User Drumkit 200"));
    EXPECT_EQ(paSet(90, dir.path())->DrumsChangeName(120, 65, 3, names(true)), QStringLiteral("Unknown drums"));
    // The Pa5X's MSB-99 entries are sounds: the program change names them.
    EXPECT_EQ(pa5x->ProgramChangeName(99, 1, 126, names(false)), QStringLiteral("Tusche ST"));
    EXPECT_EQ(pa4x->ProgramChangeName(5, 3, 0, names(false, true)), QStringLiteral("Unbek. Sound"));

    // An empty user list has no first sound: the unknown text, not a stale name.
    QTemporaryDir user;
    soundtest::writeFile(user.path() + "/_Korg_Pa4Xm_User.txt", QByteArray());
    auto empty = paSet(82, user.path());
    EXPECT_TRUE(empty->Groups[size_t(empty->groupIndex("user"))].Sounds.Entries.empty());
    EXPECT_EQ(empty->ProgramChangeName(121, 64, 0, names(true)), QStringLiteral("Unknown User-sound"));
    EXPECT_EQ(empty->ProgramChangeName(121, 64, 0, names(true, true)), QStringLiteral("Unbek. User-Sound"));
    EXPECT_EQ(pa4x->ProgramChangeName(121, 64, 0, names(true)), QStringLiteral("Usersound 1"));
}

// Short user lists: the converter finds no sound of the strip's program.
// The user sound still moves to the first user bank, with an empty name; a
// sound without a General MIDI sound of its program keeps its bank.
TEST(GroupedSearchSet, ConverterWithoutASoundOfTheProgram)
{
    QTemporaryDir user;
    soundtest::writeFile(user.path() + "/_Korg_Pa4Xm_User.txt", "Mine\tMy Five\t121\t65\t5\r\n");
    soundtest::writeFile(user.path() + "/_Korg_Pa4Xm_GMXG.txt", "Piano\tOnly Piano\t121\t0\t0\r\n");
    auto set = paSet(82, user.path());
    struct Case {
        std::array<int, 3> v;
        bool autoOn;
        const char* name;
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {{121, 65, 10}, true, "", {121, 64, 10}},
        {{121, 66, 5}, true, "My Five", {121, 64, 5}},
        {{121, 67, 10}, false, "Unknown User-sound", {121, 67, 10}},
        {{5, 0, 10}, true, "", {5, 0, 10}},
        {{5, 0, 0}, true, "Only Piano", {121, 0, 0}},
        {{5, 0, 10}, false, "Unknown sound", {5, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " auto " << c.autoOn);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 4, c.v[0], c.v[1], c.v[2]);
        const PatchAnswer a = set->PatchName(doc.song(), 4, names(c.autoOn));
        EXPECT_EQ(a.Name, QString::fromUtf8(c.name));
        std::array<int, 3> after = c.v;
        if (a.Repair) after = {a.Repair->Msb, a.Repair->Lsb, a.Repair->Program};
        EXPECT_EQ(after, c.after);
    }
}

// A user sound the list lacks moves to LSB 64 by its LSB event alone: a
// switched-off bank MSB event stays off, a switched-off LSB event (also one
// that holds 64 already) plays again.
TEST(GroupedSearchSet, UserSoundRepairWritesTheLsbEventAlone)
{
    QTemporaryDir user;
    soundtest::writeFile(user.path() + "/_Korg_Pa4Xm_User.txt", "Mine\tMy Five\t121\t65\t5\r\n");
    auto set = paSet(82, user.path());
    struct Case {
        int lsb;
        bool msbOn, lsbOn;
    };
    const Case cases[] = {{66, false, true}, {66, true, false}, {64, true, false}, {64, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "LSB " << c.lsb << " MSB on " << c.msbOn << " LSB on " << c.lsbOn);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 4, 121, c.lsb, 5);
        TMidiChannelData& d = doc.song().MidiData[4];
        if (!c.msbOn) SwitchEventOff(d.CtrlArray[0].CtrlEvent, 1);
        if (!c.lsbOn) SwitchEventOff(d.CtrlArray[32].CtrlEvent, 0);
        const PatchAnswer a = set->PatchName(doc.song(), 4, names(true));
        EXPECT_EQ(a.Name, QStringLiteral("My Five"));
        ASSERT_TRUE(a.Repair.has_value());
        ApplyStripRepair(doc.song(), *a.Repair);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->isActive(), c.msbOn);
        EXPECT_TRUE(d.CtrlArray[32].CtrlEvent->isActive());
        EXPECT_EQ(d.CtrlArray[32].CtrlValue, 64);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], 64);
        EXPECT_EQ(d.Patch, 5);
        EXPECT_EQ(d.PatchEvent->Value[0], 5);
    }
}

// ---------------------------------------------------------------------------
// The opener and the group radios: three drum tests

TEST(GroupedSearchBrowser, OpenerAndRadiosTestDrumsEachTheirWay)
{
    struct Case {
        int code, strip, channel;
        std::array<int, 3> v;
        bool kitView;
        const char* group;
        const char* selected;  // the selected kit or sound; "" none
        bool radiosKits;       // a radio press shows kit lists
    };
    const Case cases[] = {
        {82, 3, 3, {99, 1, 126}, true, "factory", "Tusche ST", true},
        {91, 3, 3, {99, 1, 126}, false, "musikant", "Tusche ST", true},
        {90, 3, 3, {99, 1, 126}, false, "gm", "", false},
        // MIDI channel 10 on strip index 3: the radios show kits, the opener the sound view.
        {82, 3, 9, {121, 0, 0}, false, "gm", "Acoustic Grand Piano", true},
        {82, 9, 9, {121, 1, 0}, true, "gm", "Standard Kit GM", true},
        {90, 3, 3, {100, 0, 0}, false, "gm", "", false},
        {91, 3, 3, {100, 0, 5}, true, "musikant", "Musikant Kit 5", true},
        {82, 3, 3, {120, 65, 0}, true, "user", "User Drumkit 129", true},
        {90, 3, 3, {120, 65, 0}, true, "gm", "Standard Kit GM", true},
        {91, 3, 3, {120, 64, 127}, true, "user", "User Drumkit 128", true},
        {82, 3, 3, {121, 66, 5}, false, "user", "Usersound 262", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << " " << c.v[0] << "/" << c.v[1] << "/"
                                        << c.v[2]);
        Rig rig(c.code, c.strip, c.v);
        rig.out.Channel[size_t(c.strip)] = c.channel;
        rig.open(c.strip);
        EXPECT_EQ(rig.b->View.KitMode, c.kitView);
        EXPECT_EQ(rig.b->View.Current, rig.group(c.group));
        const CategoryView& v = rig.b->current();
        const QString shown = c.kitView ? v.Kits.value(v.KitRow) : v.Sounds.value(v.SoundRow);
        EXPECT_EQ(shown, QString::fromUtf8(c.selected));
        EXPECT_FALSE(rig.b->Search.Open);
        EXPECT_EQ(rig.b->Search.ButtonVisible, !c.kitView);
        EXPECT_EQ(rig.values(c.strip), c.v);  // the opener writes nothing
        rig.b->SwitchGroup(rig.group("legacy"));
        EXPECT_EQ(rig.b->View.KitMode, c.radiosKits);
    }
    // Captions and the unknown kit with the converter on: no row.
    Rig pa1000(91, 4, {121, 0, 0});
    pa1000.out.Channel[4] = 4;
    pa1000.open(4, false, false);
    EXPECT_EQ(pa1000.b->Caption, QStringLiteral(" Korg Pa1000 sound set - midi-channel 5"));
    pa1000.open(4, false, true);
    EXPECT_EQ(pa1000.b->Caption, QStringLiteral(" Korg Pa1000 Soundset - Midikanal 5"));
    Rig unknown(82, 9, {121, 1, 0});
    unknown.open(9, true);
    EXPECT_EQ(unknown.b->current().KitRow, -1);
}

TEST(GroupedSearchBrowser, RadiosCarryTheUserCategoryByName)
{
    Rig rig(82, 4, {121, 64, 3});
    rig.open(4);
    EXPECT_EQ(rig.b->View.Current, rig.group("user"));
    // No factory category is called "Usersounds".
    rig.b->SwitchGroup(rig.group("factory"));
    EXPECT_EQ(rig.b->current().CategoryRow, -1);
    EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
    // A factory sound current: the user bank shows its first category.
    rig.b->LB_CategoriesClick(2);
    rig.b->LB_SoundsClick(0);
    rig.b->SwitchGroup(rig.group("user"));
    EXPECT_EQ(rig.b->current().CategoryRow, 0);
    EXPECT_EQ(rig.b->current().Sounds.size(), 512);
}

// ---------------------------------------------------------------------------
// Kit clicks

TEST(GroupedSearchBrowser, KitClicksWriteTheirBankAndKeepThemPending)
{
    struct Case {
        int code;
        const char* group;
        int row;
        std::array<int, 3> written;
    };
    const Case cases[] = {
        {82, "user", 199, {120, 65, 71}},
        {103, "user", 127, {120, 64, 127}},
        {90, "user", 127, {120, 64, 127}},
        {82, "factory", 103, {99, 1, 126}},
        {91, "musikant", 5, {100, 0, 5}},
        {82, "gm", 18, {127, 0, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group << " " << c.row);
        Rig rig(c.code, 9, {120, 0, 0});
        rig.open(9);
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.b->SwitchGroup(rig.group(c.group));
        rig.b->LB_DrumsClick(c.row);
        EXPECT_EQ(rig.values(9), c.written);
        EXPECT_EQ(rig.events(9), c.written);
        // Stopped: all three wait for the player; the drum editors follow.
        EXPECT_EQ(rig.out.Log, (QStringList{QStringLiteral("keep 9 cc0=%1").arg(c.written[0]),
                                            QStringLiteral("keep 9 cc32=%1").arg(c.written[1]),
                                            QStringLiteral("keep 9 pc=%1").arg(c.written[2])}));
        EXPECT_EQ(rig.auditions, QStringList{QStringLiteral("9 %1/%2/%3").arg(c.written[0]).arg(c.written[1]).arg(c.written[2])});
        EXPECT_EQ(rig.set->DrumsChangeName(int8_t(c.written[0]), int8_t(c.written[1]), int8_t(c.written[2]), names(false)),
                  rig.b->current().Kits.value(c.row));
    }
    // Live, with a drum part forced to channel 10: a factory kit is heard
    // there too, a user kit only on the strip's channel.
    for (const char* group : {"factory", "user"}) {
        Rig rig(82, 9, {120, 0, 0});
        rig.b = std::make_unique<GroupedBrowser>(*rig.set, rig.doc, rig.out, [&rig] {
            BrowserHooks h;
            h.ForcedToChannel10 = [](int) { return true; };
            h.After = [&rig](int ms, std::function<void()> done) { rig.clock.Timers.push_back({ms, std::move(done)}); };
            return h;
        }());
        rig.out.Channel[9] = 3;  // the strip plays on channel 4
        rig.open(9);
        rig.out.Live = true;
        rig.b->SwitchGroup(rig.group(group));
        rig.b->LB_DrumsClick(0);
        const bool user = QByteArray(group) == "user";
        EXPECT_EQ(rig.out.Log.filter("9:c3 ").size(), 1) << group;
        EXPECT_EQ(rig.out.Log.filter("9:c9 ").size(), user ? 0 : 1) << group;
        EXPECT_EQ(rig.out.Log.filter("9:b9 ").size(), user ? 0 : 2) << group;
        // A kit is heard through the drum part, not with a preview note.
        EXPECT_TRUE(rig.out.Log.filter("9:93 ").isEmpty()) << group;
        EXPECT_TRUE(rig.out.Log.filter("9:99 ").isEmpty()) << group;
        EXPECT_TRUE(rig.clock.Timers.empty()) << group;
    }
    // No row selected: nothing happens.
    Rig none(82, 9, {120, 0, 0});
    none.open(9);
    none.b->LB_DrumsClick(-1);
    EXPECT_EQ(none.values(9), (std::array{120, 0, 0}));
    EXPECT_TRUE(none.out.Log.isEmpty());
    EXPECT_TRUE(none.auditions.isEmpty());
}

// ---------------------------------------------------------------------------
// The search panel and the preview note

TEST(GroupedSearchBrowser, SearchListsTheCheckedBanksNames)
{
    Rig rig(82, 4, {121, 13, 0});
    rig.open(4);
    EXPECT_EQ(rig.b->View.Current, rig.group("factory"));
    rig.b->Btn_SearchClick();
    rig.slide();
    EXPECT_TRUE(rig.b->Search.Open);
    EXPECT_EQ(rig.b->Search.Lines, QStringList{QStringLiteral("    ")});
    rig.b->SelectedSoundsListClick(0);  // the blank line is no hit
    EXPECT_EQ(rig.values(4), (std::array{121, 13, 0}));
    rig.b->E_SelectSoundNameChange("pi");
    EXPECT_TRUE(rig.b->Search.Lines.isEmpty());
    rig.b->E_SelectSoundNameChange("PiA");
    EXPECT_EQ(rig.b->Search.Lines.size(), 42);
    EXPECT_TRUE(rig.b->Search.Lines.contains("Italian Piano"));
    EXPECT_TRUE(rig.b->Search.Lines.contains("Studio E.Piano 1"));

    // The User group, the text with its blank.
    rig.b->SwitchGroup(rig.group("user"));
    rig.b->RadioMouseUp();
    ASSERT_EQ(rig.clock.Timers.size(), 1u);
    EXPECT_EQ(rig.clock.Timers[0].first, 100);
    rig.b->E_SelectSoundNameChange("sound 12");
    QStringList expected{"Usersound 12"};
    for (int i = 120; i <= 129; ++i) expected << QStringLiteral("Usersound %1").arg(i);
    EXPECT_EQ(rig.b->Search.Lines, expected);
    rig.b->SelectedSoundsListClick(3);  // "Usersound 122"
    EXPECT_EQ(rig.values(4), (std::array{121, 64, 121}));
    // Back to Factory: 100 ms later the hits are the Factory's.
    rig.b->SwitchGroup(rig.group("factory"));
    rig.b->RadioMouseUp();
    EXPECT_EQ(rig.b->Search.Lines, expected);
    rig.clock.Timers.back().second();
    EXPECT_FALSE(rig.b->Search.Lines.contains("Usersound 12"));
    EXPECT_GT(rig.b->Search.Lines.size(), 100);  // "Sound 121-…" of the Factory list

    // Closing keeps text and hits, opening empties them; a closed panel starts no timer.
    rig.b->E_SelectSoundNameChange("italian");
    rig.b->Btn_SearchClick();
    rig.slide();
    EXPECT_FALSE(rig.b->Search.Open);
    EXPECT_EQ(rig.b->Search.Text, QStringLiteral("italian"));
    EXPECT_EQ(rig.b->Search.Lines, QStringList{"Italian Piano"});
    const size_t timers = rig.clock.Timers.size();
    rig.b->RadioMouseUp();
    EXPECT_EQ(rig.clock.Timers.size(), timers);
    rig.b->Btn_SearchClick();
    EXPECT_TRUE(rig.b->Search.Text.isEmpty());
    EXPECT_TRUE(rig.b->Search.Hits.empty());
    // Every opening closes the panel.
    rig.open(4);
    EXPECT_FALSE(rig.b->Search.Open);
}

// "Suchen" slides the panel 5 pixels a tick: open at 251 on the 51st tick,
// closed (below 1) on the 51st and stopped on the 52nd; a second press turns
// it round where it stands. A radio's release searches again only while the
// panel stands higher than 1, whichever way it moves.
TEST(GroupedSearchBrowser, SearchPanelSlidesFivePixelsATick)
{
    using Tick = GroupedBrowser::SlideTick;
    Rig rig(82, 4, {121, 13, 0});
    rig.open(4);
    SearchPanel& p = rig.b->Search;
    EXPECT_EQ(rig.b->SearchPanelTimerTimer(), Tick::Idle);
    rig.b->Btn_SearchClick();
    EXPECT_EQ(p.Height, 0);
    rig.b->RadioMouseUp();
    EXPECT_TRUE(rig.clock.Timers.empty());
    EXPECT_EQ(rig.b->SearchPanelTimerTimer(), Tick::Moved);
    EXPECT_EQ(p.Height, 5);
    rig.b->RadioMouseUp();  // opening, above 1: the search is due
    EXPECT_EQ(rig.clock.Timers.size(), 1u);
    for (int i = 0; i < 49; ++i) EXPECT_EQ(rig.b->SearchPanelTimerTimer(), Tick::Moved);
    EXPECT_EQ(p.Height, 250);
    EXPECT_EQ(rig.b->SearchPanelTimerTimer(), Tick::Opened);
    EXPECT_EQ(p.Height, 251);
    EXPECT_FALSE(p.Sliding);

    rig.b->Btn_SearchClick();  // close
    for (int i = 0; i < 51; ++i) EXPECT_EQ(rig.b->SearchPanelTimerTimer(), Tick::Moved);
    EXPECT_LT(p.Height, 0);
    EXPECT_EQ(rig.b->SearchPanelTimerTimer(), Tick::Closed);
    EXPECT_FALSE(p.Sliding);
    rig.b->RadioMouseUp();
    EXPECT_EQ(rig.clock.Timers.size(), 1u);

    // Turned round half way: it opens again from where it stood.
    rig.b->Btn_SearchClick();
    for (int i = 0; i < 21; ++i) rig.b->SearchPanelTimerTimer();
    const int reached = p.Height;
    EXPECT_GT(reached, 1);
    rig.b->Btn_SearchClick();
    rig.b->SearchPanelTimerTimer();
    EXPECT_EQ(p.Height, reached - 5);
    rig.b->Btn_SearchClick();
    rig.b->SearchPanelTimerTimer();
    EXPECT_EQ(p.Height, reached);
    // Every opening of the browser shuts it at once.
    rig.open(4);
    EXPECT_EQ(p.Height, 0);
    EXPECT_FALSE(p.Sliding);
    EXPECT_FALSE(p.Open);
}

TEST(GroupedSearchBrowser, OnePreviewNoteAtATime)
{
    Rig rig(82, 4, {121, 13, 0});
    rig.out.Channel[4] = 6;
    rig.open(4);
    rig.out.Live = true;
    rig.b->Btn_SearchClick();
    rig.b->E_SelectSoundNameChange("italian");
    rig.b->SelectedSoundsListClick(0);  // "Italian Piano"
    rig.b->LB_SoundsClick(0);           // "Konzert Fluegel", within 300 ms
    const QStringList expected{"4:b6 0 121", "4:b6 32 14", "4:c6 0 0",  "4:96 48 110",
                               "4:b6 0 121", "4:b6 32 13", "4:c6 0 0",  "4:86 48 0",
                               "wait 5",     "4:96 48 110"};
    EXPECT_EQ(rig.out.Log, expected);
    ASSERT_EQ(rig.clock.Timers.size(), 2u);
    EXPECT_EQ(rig.clock.Timers[1].first, 300);
    rig.out.Log.clear();
    rig.clock.Timers[0].second();  // the first note's timer: already ended
    EXPECT_TRUE(rig.out.Log.isEmpty());
    rig.clock.Timers[1].second();
    EXPECT_EQ(rig.out.Log, QStringList{"4:86 48 0"});

    // A click that chooses nothing ends a sounding preview at once, and so
    // does a choice that is only kept.
    rig.out.Log.clear();
    rig.b->LB_SoundsClick(1);
    rig.b->LB_SoundsClick(9999);
    EXPECT_EQ(rig.out.Log.mid(4), QStringList{"4:86 48 0"});
    rig.b->LB_SoundsClick(1);
    rig.out.Live = false;
    rig.out.Log.clear();
    rig.b->LB_SoundsClick(0);
    EXPECT_EQ(rig.out.Log.last(), QStringLiteral("4:86 48 0"));
    EXPECT_FALSE(rig.b->PreviewSounding());
    for (auto& t : rig.clock.Timers) t.second();
    EXPECT_EQ(rig.out.Log.count("4:86 48 0"), 1);
}

// ---------------------------------------------------------------------------
// Sorting and saving

TEST(GroupedSearchSet, SortMessagesAndSavedListsReadBack)
{
    const QString title = QStringLiteral(" Velmora XI");
    EXPECT_EQ(sortSoundsMessage(true, true, title),
              QStringLiteral("Nach dem Neustart des Velmora XI werden die Sounds sortiert angezeigt"));
    EXPECT_EQ(sortSoundsMessage(false, true, title),
              QStringLiteral("Nach dem Neustart des Velmora XI werden die Sounds nicht mehr sortiert angezeigt"));
    EXPECT_EQ(sortSoundsMessage(true, false, title), QStringLiteral("After restarting the Velmora XI the sounds will be sorted"));
    EXPECT_EQ(sortSoundsMessage(false, false, title),
              QStringLiteral("After restarting the Velmora XI the sounds will not be sorted anymore"));

    QTemporaryDir dir;
    for (const int code : {103, 91}) {
        SCOPED_TRACE(code);
        auto built = paSet(code, dir.path());
        const int g = built->groupIndex("factory");
        const GroupedSaveResult r = saveGroupedList(*built, g, dir.path(), false);
        ASSERT_TRUE(r.Written) << r.Message.toStdString();
        EXPECT_EQ(r.Lines, int(built->Groups[size_t(g)].Sounds.Entries.size()));
        QStringList lines;
        ASSERT_TRUE(readListFile(r.Path, lines));
        for (const QString& l : lines) ASSERT_FALSE(l.startsWith('\t')) << l.toStdString();
        auto again = paSet(code, dir.path());
        EXPECT_TRUE(again->Groups[size_t(g)].FromUserFile);
        EXPECT_EQ(again->Groups[size_t(g)].Sounds.Categories, built->Groups[size_t(g)].Sounds.Categories);
        EXPECT_EQ(again->Groups[size_t(g)].Sounds.Entries, built->Groups[size_t(g)].Sounds.Entries);
    }
    // The file's bytes: Windows-1252, the category on every line, CR LF.
    QFile f(dir.path() + "/_Korg_Pa5Xm_Factory.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(64);
    EXPECT_TRUE(head.startsWith(QByteArray("Piano\t\xD6sterr.Grand 1\t121\t20\t0\r\nPiano\tItalien Grand 1\t121\t16\t0\r\n")))
        << head.toHex().toStdString();

    // Sorted: the lines without a category stay with theirs; the User bank is never sorted.
    QTemporaryDir plain;
    GroupedOptions sorted;
    sorted.SortedSets = {103};
    auto s = paSet(103, plain.path(), sorted);
    const SoundGroup& f2 = s->Groups[size_t(s->groupIndex("factory"))];
    EXPECT_EQ(f2.Sounds.Categories.size(), 17);
    EXPECT_EQ(f2.Sounds.Categories.value(0), QStringLiteral("Akkordeon"));
    EXPECT_EQ(s->Groups[size_t(s->groupIndex("user"))].Sounds.Entries.front().Name, QStringLiteral("Usersound 1"));
    EXPECT_EQ(paSet(103, plain.path())->Groups[0].Sounds.Categories.value(0), QStringLiteral("Piano"));
}

}  // namespace groupedsearchtest
