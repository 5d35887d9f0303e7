// The Yamaha S90 and S90 ES on the multi-bank view: their tables and
// category captions, the user file in list and table form, the name rules
// and the opener's groups and kit rows.
#include "GroupedRig.h"

#include "sounds/NameQueries.h"
#include "sounds/YamahaS90.h"
#include "sounds/browser/BrowserOutput.h"

using namespace vlx;

namespace {

const SoundGroup& s90Group(const GroupedSet& set, const char* token)
{
    return set.Groups[size_t(set.groupIndex(QString::fromLatin1(token)))];
}

// A user file of the given lines, CR LF after each.
void writeS90User(const QString& dir, bool es, const QStringList& lines)
{
    QByteArray text;
    for (const QString& l : lines) text += l.toUtf8() + "\r\n";
    soundtest::writeFile(dir + (es ? "/_Yamaha_S90ES_User_Sounds.txt" : "/_Yamaha_S90_User_Sounds.txt"), text);
}

QStringList s90ListFile(const QString& header, int count)
{
    QStringList l{header};
    for (int i = 0; i < count; ++i) l << QStringLiteral("Pd\tWARM\tMy Pad %1").arg(i + 1);
    return l;
}

}  // namespace

TEST(YamahaS90, CategoryCaptions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ap_A.PIANO", "Ap_A.Piano"}, {"Rp_SAX/REED", "Rp_Sax/reed"}, {"St_ENSEM.", "St_Ensem."},
        {"Me_MUSICAL FX", "Me_Musical Fx"}, {"Gt_A&B", "Gt_A&B"}, {"ap_a.piano", "Ap_A.Piano"},
        {"Kb_", "Kb_"}, {"LONGER_X", "Longer_x"}, {"", ""},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(FormatCategoryName(raw), shown) << raw;
}

TEST(YamahaS90, BuiltInTables)
{
    QTemporaryDir dir;
    struct Case {
        int code, presets, user, presetKits, userKits;
    };
    for (const Case c : {Case{33, 384, 128, 49, 8}, Case{34, 512, 256, 65, 32}}) {
        SCOPED_TRACE(c.code);
        auto set = soundtest::groupedSetOf(c.code, dir.path());
        const SoundGroup& presets = s90Group(*set, "presets");
        const SoundGroup& user = s90Group(*set, "user");
        const SoundGroup& gm = s90Group(*set, "gm");
        EXPECT_EQ(int(presets.Sounds.Entries.size()), c.presets);
        EXPECT_EQ(int(user.Sounds.Entries.size()), c.user);
        ASSERT_EQ(gm.Sounds.Entries.size(), 128u);
        EXPECT_EQ(gm.Sounds.Entries[0].Name, "GM NaturlGrnd");
        EXPECT_EQ(gm.Sounds.Categories.size(), 16);
        EXPECT_EQ(int(presets.Kits.size()), c.presetKits);
        EXPECT_EQ(int(user.Kits.size()), c.userKits);
        EXPECT_EQ(presets.Kits.front().Name, "Stereo GM");
        EXPECT_EQ((std::array<int, 3>{presets.Kits[1].CC00, presets.Kits[1].CC32, presets.Kits[1].Patch}),
                  (std::array<int, 3>{63, 32, 0}));
        EXPECT_EQ((std::array<int, 3>{user.Kits[2].CC00, user.Kits[2].CC32, user.Kits[2].Patch}),
                  (std::array<int, 3>{63, 40, 2}));
        // Every voice is on MSB 63 with its bank's LSB.
        for (const SoundEntry& e : presets.Sounds.Entries) ASSERT_TRUE(e.CC00 == 63 && e.CC32 <= (c.code == 34 ? 3 : 2));
    }
    auto s90 = soundtest::groupedSetOf(33, dir.path());
    const SoundTable& t = s90Group(*s90, "presets").Sounds;
    ASSERT_EQ(t.Categories.size(), 41);
    EXPECT_EQ(t.Categories.mid(0, 4), QStringList({"Ap_A.Piano", "Ap_E.Grand", "Ap_Other", "Ba_A.Bass"}));
    const SoundEntry& first = t.Entries.front();
    EXPECT_EQ(first.Name, "3LayerS700");
    EXPECT_EQ((std::array<int, 3>{first.CC00, first.CC32, first.Patch}), (std::array<int, 3>{63, 0, 0}));
}

// The list form counts only with the header and exactly one line a slot;
// the table form renames the slots it names.
TEST(YamahaS90, UserFileForms)
{
    struct Case {
        const char* what;
        bool es;
        QStringList lines;
        QString message;      // expected message, empty: none
        int slot;             // a slot whose entry is looked up
        QString name;         // its name
        QString category;     // its category
        std::array<int, 2> bank;  // its LSB and program
    };
    QStringList longer = s90ListFile(" List ", 128);
    longer << QString();  // a trailing empty line counts
    const Case cases[] = {
        {"list of 129 lines", false, s90ListFile(" List ", 128), {}, 5, "My Pad 6 (Custom)", "Pd_Warm", {8, 5}},
        {"list of 130 lines", false, longer, {}, 5, "UserVoice006", {}, {8, 5}},
        {"S90 ES list of 200 lines", true, s90ListFile("list", 199),
         "\"_Yamaha_S90ES_User_Sounds.txt\" must have 257 lines!", 5, "UserVoice006", {}, {8, 5}},
        {"S90 ES list of 257 lines", true, s90ListFile("list", 256), {}, 200, "My Pad 201 (Custom)", "Pd_Warm",
         {9, 72}},
        {"table renames slot 1", false, {"table", "1\tap\ta.piano\tMine"}, {}, 0, "Mine (Custom)", "Ap_A.Piano", {8, 0}},
        {"table slot 129 and 0 skipped", false, {"table", "129\tAp\tA.PIANO\tX", "0\tAp\tA.PIANO\tY"}, {}, 0,
         "UserVoice001", {}, {8, 0}},
        {"S90 ES table slot 130", true, {"TABLE", "130\tPd\tWARM\tHigh"}, {}, 129, "High (Custom)", "Pd_Warm", {9, 1}},
        {"table line of two fields keeps the slot", false, {"table", "1\tAp\tMine"}, {}, 0, "UserVoice001", {}, {8, 0}},
        {"other header", false, {"lists", "Ap\tA.PIANO\tMine"}, {}, 0, "UserVoice001", {}, {8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        writeS90User(dir.path(), c.es, c.lines);
        QStringList messages;
        auto set = soundtest::groupedSetOf(c.es ? 34 : 33, dir.path(), &messages);
        EXPECT_EQ(messages.join('\n'), c.message);
        const SoundTable& t = s90Group(*set, "user").Sounds;
        ASSERT_EQ(int(t.Entries.size()), c.es ? 256 : 128);
        int customs = 0;
        const SoundEntry* found = nullptr;
        for (const SoundEntry& e : t.Entries) {
            customs += e.Name.endsWith(" (Custom)");
            if (e.CC32 == c.bank[0] && e.Patch == c.bank[1]) found = &e;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Name, c.name);
        if (!c.category.isEmpty()) EXPECT_EQ(t.Categories.value(found->CatIndex), c.category);
        // A table line renames its slot alone; the built-in names of the other slots stay.
        if (c.lines.front().trimmed().toLower() == "table") EXPECT_EQ(customs, c.name.endsWith(" (Custom)") ? 1 : 0);
    }
    // A custom name in a built-in category joins it: one "Ap_A.Piano" row.
    QTemporaryDir dir;
    writeS90User(dir.path(), false, {"table", "3\tAP\tA.piano\tMine"});
    auto set = soundtest::groupedSetOf(33, dir.path());
    EXPECT_EQ(s90Group(*set, "user").Sounds.Categories.count("Ap_A.Piano"), 1);
}

TEST(YamahaS90, NameRules)
{
    QTemporaryDir dir;
    // The user file's names show in the browser only: the queries keep the built-in ones.
    writeS90User(dir.path(), false, {"table", "6\tAp\tA.PIANO\tMine"});
    auto s90 = soundtest::groupedSetOf(33, dir.path());
    auto es = soundtest::groupedSetOf(34, dir.path());
    const NameQuerySettings off{false, false}, on{true, false}, de{false, true};
    struct Query {
        const GroupedSet* set;
        bool drums;
        int msb, lsb, prog;
        NameQuerySettings s;
        const char* name;
    };
    const Query queries[] = {
        {s90.get(), false, 63, 2, 0, off, "PresetC001"},
        {es.get(), false, 63, 3, 0, off, "PresetD001"},
        {s90.get(), false, 63, 3, 0, on, "GM NaturlGrnd"},
        {s90.get(), false, 63, 3, 0, off, "Unknown sound"},
        {s90.get(), false, 63, 8, 5, off, "U1 UserVoice006"},
        {es.get(), false, 63, 9, 1, off, "U2 UserVoice130"},
        {s90.get(), false, 63, 9, 1, off, "Unknown sound"},
        {s90.get(), false, 0, 0, 0, de, "Unbek. Sound"},
        {s90.get(), false, 0, 0, 0, on, "GM NaturlGrnd"},
        {s90.get(), true, 63, 40, 8, on, "User Kit 1"},
        {s90.get(), true, 63, 40, 8, off, "Unknown drumkit"},
        {s90.get(), true, 63, 40, 7, off, "User Kit 8"},
        {s90.get(), true, 63, 32, 3, off, "Preset Kit 4"},
        {s90.get(), true, 63, 32, 48, on, "Preset Kit 1"},
        {s90.get(), true, 127, 0, 0, on, "Stereo GM"},
        {s90.get(), true, 127, 0, 0, de, "Unbek. Drumkit"},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(q.drums ? q.set->DrumsChangeName(q.msb, q.lsb, q.prog, q.s) : q.set->ProgramChangeName(q.msb, q.lsb, q.prog, q.s),
                  q.name);
    }

    struct Strip {
        int strip, msb, lsb, prog;
        NameQuerySettings s;
        const char* name;
        std::array<int, 3> after;
    };
    const Strip strips[] = {
        {9, 63, 0, 3, on, "Preset Kit 4", {63, 32, 3}},
        {9, 63, 0, 3, off, "Preset Kit 4", {63, 0, 3}},
        {9, 63, 40, 9, on, "User Kit 1", {63, 40, 0}},
        {9, 0, 0, 5, on, "Stereo GM", {127, 0, 0}},
        {9, 0, 0, 5, off, "Unknown drumkit", {0, 0, 5}},
        {2, 0, 0, 0, on, "GM NaturlGrnd", {0, 0, 0}},
        {2, 121, 0, 0, on, "GM NaturlGrnd", {0, 0, 0}},
        {2, 121, 0, 0, off, "Unknown sound", {121, 0, 0}},
        {2, 63, 8, 5, on, "U1 UserVoice006", {63, 8, 5}},
        {2, 63, 5, 5, on, "GM E.Piano2", {0, 0, 5}},
    };
    for (const Strip& c : strips) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, c.msb, c.lsb, c.prog);
        const PatchAnswer a = s90->PatchName(doc.song(), c.strip, c.s);
        EXPECT_EQ(a.Name, c.name);
        if (a.Repair) ApplyStripRepair(doc.song(), *a.Repair);
        const TMidiChannelData& d = doc.song().MidiData[size_t(c.strip)];
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                      d.PatchEvent->Value[0]}),
                  c.after);
    }
}

// The opener picks the group by the bank select and the kit list by the
// strip index alone; a click is heard, OK writes it.
TEST(YamahaS90, OpenerAndClicks)
{
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        const char* group;
        int category, row;  // the found voice's category and row; the kit row for strip 9
        const char* caption;
    };
    const Case cases[] = {
        {33, 2, {63, 8, 5}, "user", -2, 0, " Yamaha S90 - midi-channel 3"},
        {34, 2, {63, 9, 1}, "user", -2, 0, "Yamaha S90 ES - midi-channel 3"},
        {33, 2, {63, 0, 0}, "presets", 0, 0, " Yamaha S90 - midi-channel 3"},
        {33, 2, {63, 2, 127}, "presets", -2, 0, " Yamaha S90 - midi-channel 3"},
        {33, 2, {0, 5, 10}, "gm", 1, 2, " Yamaha S90 - midi-channel 3"},
        {33, 9, {63, 40, 2}, "user", -1, 2, "Yamaha S90 - midi-channel 10"},
        {33, 9, {63, 0, 3}, "presets", -1, 4, "Yamaha S90 - midi-channel 10"},
        {33, 9, {0, 0, 7}, "presets", -1, 0, "Yamaha S90 - midi-channel 10"},
        {34, 9, {127, 0, 5}, "presets", -1, 0, "Yamaha S90 ES - midi-channel 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + std::to_string(c.strip) + c.group);
        soundtest::GroupedRig<NoBrowserOutput> rig(c.code, c.strip, c.v);
        OpenRequest r;
        r.Strip = c.strip;
        EXPECT_TRUE(rig.b->Prepare(r).Message.isEmpty());
        EXPECT_EQ(rig.b->Caption, c.caption);
        const int g = rig.set->groupIndex(c.group);
        ASSERT_EQ(rig.b->View.Current, g);
        const CategoryView& v = rig.b->View.Groups[size_t(g)].View;
        if (c.strip == 9) {
            EXPECT_EQ(v.KitRow, c.row);
            continue;
        }
        ASSERT_GE(v.CategoryRow, 0);
        ASSERT_GE(v.SoundRow, 0);
        if (c.category >= 0) EXPECT_EQ(v.CategoryRow, c.category);
        if (c.category >= 0) EXPECT_EQ(v.SoundRow, c.row);
        // The row shown is the strip's own voice.
        const SoundGroup& sg = rig.set->Groups[size_t(g)];
        const int e = sg.entryOf(v.CategoryRow, v.SoundRow);
        ASSERT_GE(e, 0);
        EXPECT_EQ(sg.Sounds.Entries[size_t(e)].Patch, c.v[2]);
    }

    // A click is heard only; OK writes the choice.
    soundtest::GroupedRig<NoBrowserOutput> rig(33, 2, {0, 0, 0});
    OpenRequest r;
    r.Strip = 2;
    rig.b->Prepare(r);
    const int presets = rig.set->groupIndex("presets");
    rig.b->SwitchGroup(presets);
    rig.b->LB_CategoriesClick(0);
    rig.b->LB_SoundsClick(0);
    EXPECT_EQ(rig.values(2), (std::array<int, 3>{0, 0, 0}));
    rig.b->Btn_OKClick();
    EXPECT_EQ(rig.events(2), (std::array<int, 3>{63, 0, 0}));
}

// The group buttons: a list keeps what it shows while the choice is one of
// the model's own voices of that list, else its lists lose their selection;
// on the drum strip a kit list keeps its row for a kit of its own bank only.
TEST(YamahaS90, GroupButtonsKeepOnlyTheirOwnChoice)
{
    auto open = [](soundtest::GroupedRig<NoBrowserOutput>& rig, int strip) {
        OpenRequest r;
        r.Strip = strip;
        ASSERT_TRUE(rig.b->Prepare(r).Message.isEmpty());
    };
    auto view = [](soundtest::GroupedRig<NoBrowserOutput>& rig, const char* g) -> const CategoryView& {
        return rig.b->View.Groups[size_t(rig.set->groupIndex(g))].View;
    };
    auto press = [](soundtest::GroupedRig<NoBrowserOutput>& rig, const char* g) {
        rig.b->SwitchGroup(rig.set->groupIndex(g));
    };
    for (const int code : {33, 34}) {
        SCOPED_TRACE(code);
        {
            // A user voice: the preset lists stay as they were.
            soundtest::GroupedRig<NoBrowserOutput> rig(code, 2, {63, 8, 5});
            open(rig, 2);
            const int presetRow = view(rig, "presets").CategoryRow;
            press(rig, "presets");
            EXPECT_EQ(view(rig, "presets").CategoryRow, presetRow);
        }
        {
            // A preset voice: the user list keeps its rows, without a selected voice.
            soundtest::GroupedRig<NoBrowserOutput> rig(code, 2, {63, 1, 7});
            open(rig, 2);
            const CategoryView before = view(rig, "user");
            press(rig, "user");
            EXPECT_EQ(view(rig, "user").CategoryRow, before.CategoryRow);
            EXPECT_EQ(view(rig, "user").Sounds, before.Sounds);
            EXPECT_EQ(view(rig, "user").SoundRow, -1);
            // A GM voice chosen: the preset lists lose their category.
            rig.b->CC00 = 0;
            rig.b->CC32 = 0;
            press(rig, "presets");
            EXPECT_EQ(view(rig, "presets").CategoryRow, -1);
            EXPECT_TRUE(view(rig, "presets").Sounds.isEmpty());
        }
        {
            // The drum strip on "Stereo GM": neither kit list keeps a row.
            soundtest::GroupedRig<NoBrowserOutput> rig(code, 9, {127, 0, 0});
            open(rig, 9);
            press(rig, "presets");
            EXPECT_EQ(view(rig, "presets").KitRow, -1);
            press(rig, "user");
            EXPECT_EQ(view(rig, "user").KitRow, -1);
            // A preset kit keeps its row in the preset kit list.
            soundtest::GroupedRig<NoBrowserOutput> kit(code, 9, {63, 32, 3});
            open(kit, 9);
            press(kit, "user");
            press(kit, "presets");
            EXPECT_EQ(view(kit, "presets").KitRow, 4);
        }
    }
}
