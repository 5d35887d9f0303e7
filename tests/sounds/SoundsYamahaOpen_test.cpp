// Opening the Yamaha arranger browsers on hand-built songs: the view, the
// group and selection of the strip's sound or kit, the captions, Old Voice,
// the with-effects box and hint, the block the strip's voice effects go
// into, and the opening's snapshot that starts afresh each time.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/OrganFlutes.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace yamahaopentest {

using namespace vlx;

namespace {

struct MappedOut final : IBrowserOutput {
    std::array<int, 16> Channel{};
    std::array<int, 16> Route{};
    int Sent = 0;
    MappedOut()
    {
        for (int i = 0; i < 16; ++i) Channel[size_t(i)] = i;
    }
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t, uint8_t, uint8_t) override { ++Sent; }
    void KeepController(int, int, int) override { ++Sent; }
    void KeepProgram(int, int) override { ++Sent; }
    int StripChannel(int strip) const override { return Channel[size_t(strip)]; }
    int StripRoute(int strip) const override { return Route[size_t(strip)]; }
};

struct Rig {
    QTemporaryDir dir;
    SongDocument doc;
    MappedOut out;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;
    std::map<int, YamahaBlockState> blocks;  // the effect track's blocks

    // `files`: the user's list files in the data folder, by name.
    explicit Rig(int code, const std::map<QString, QByteArray>& files = {})
    {
        for (const auto& [name, bytes] : files) soundtest::writeFile(dir.path() + "/" + name, bytes);
        QStringList m;
        set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
        doc.song().MidiFileLoaded = true;
        b = std::make_unique<GroupedBrowser>(*set, doc, out);
        b->Yamaha->BlockState = [this](int dsp) {
            const auto it = blocks.find(dsp);
            return it == blocks.end() ? YamahaBlockState{} : it->second;
        };
    }
    YamahaExtras& x() { return *b->Yamaha; }
    int group(const char* token) const { return set->groupIndex(QString::fromLatin1(token)); }
    void strip(int s, std::array<int, 3> v) { soundtest::addChannel(doc.song(), s, v[0], v[1], v[2]); }
    void open(int s, bool german = false)
    {
        OpenRequest r;
        r.Strip = s;
        r.German = german;
        r.RevoicerVisible = true;
        const int sent = out.Sent;
        b->Prepare(r);
        EXPECT_EQ(out.Sent, sent);  // an opening sends nothing
    }
    void effectsOn() { x().AutoSysex = x().YamahaDspsEnabled = true; }
};

}  // namespace

TEST(YamahaOpen, KitViewFindsTheStripsKit)
{
    struct Case {
        int code, strip;
        std::array<int, 3> sound;
        const char* group;  // the kit list shown
        int row;            // -1: none
        const char* oldVoice;  // null: the row's name
    };
    const Case cases[] = {
        {87, 9, {0, 0, 0}, "panel", -1, "???"},     {87, 9, {127, 0, 0}, "panel", 29, nullptr},
        {87, 9, {126, 1, 7}, "panel", 64, nullptr}, {87, 9, {126, 0, 7}, "panel", -1, "???"},
        {87, 9, {126, 8, 42}, "panel", 6, nullptr}, {87, 9, {126, 0, 35}, "legacy", 5, nullptr},
        {87, 9, {127, 5, 40}, "legacy", 1, nullptr}, {87, 2, {62, 0, 20}, "custom", -1, "???"},
        {87, 2, {120, 0, 3}, "gm2", -1, "???"},      {87, 2, {120, 0, 56}, "gm2", 8, nullptr},
        {74, 9, {127, 3, 62}, "drums", 18, "Schlager Kit (Live!)"},
        {62, 9, {126, 4, 86}, "drums", 64, nullptr}, {62, 9, {126, 0, 87}, "drums", -1, "???"},
        {62, 2, {62, 1, 5}, "drums", 79, nullptr},   {62, 9, {62, 0, 20}, "drums", -1, "???"},
        {62, 9, {127, 0, 62}, "drums", 18, "Schlager Kit (Live!)"},
        {54, 9, {126, 0, 67}, "drums", 34, nullptr}, {54, 9, {127, 0, 41}, "drums", -1, "???"},
        {80, 9, {126, 2, 20}, "drums", 39, nullptr}, {80, 9, {120, 0, 56}, "drums", 33, nullptr},
        {31, 9, {62, 0, 3}, "drums", 31, nullptr},   {41, 9, {126, 0, 0}, "drums", 14, nullptr},
        {70, 9, {126, 0, 8}, "drums", 33, nullptr},  {59, 9, {126, 0, 8}, "drums", -1, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 %2/%3/%4").arg(c.code).arg(c.sound[0]).arg(c.sound[1]).arg(c.sound[2]).toStdString());
        Rig rig(c.code);
        rig.strip(c.strip, c.sound);
        rig.open(c.strip);
        ASSERT_TRUE(rig.b->View.KitMode);
        EXPECT_EQ(rig.b->View.Current, rig.group(c.group));
        EXPECT_EQ(rig.b->current().KitRow, c.row);
        const QString name = c.row >= 0 ? rig.set->Groups[size_t(rig.group(c.group))].Kits[size_t(c.row)].Name : QString();
        EXPECT_EQ(rig.x().OldVoiceText, c.oldVoice ? QString::fromUtf8(c.oldVoice) : name);
        EXPECT_FALSE(rig.b->SaveToRevoicerVisible);
        EXPECT_FALSE(rig.b->Search.ButtonVisible);
        EXPECT_EQ(rig.x().RadiosVisible, c.code == 87 || c.code == 97);
        EXPECT_FALSE(rig.x().XgRadioVisible);
        EXPECT_EQ(rig.b->View.Heading, c.code == 80 ? "Drumsets:" : "Drumsets");
        EXPECT_EQ(rig.x().NewVoiceCaption, "---");
        EXPECT_FALSE(rig.x().NewVoiceEnabled);
        // The opener changes nothing of the strip.
        EXPECT_EQ(rig.b->CC00, int8_t(c.sound[0]));
        EXPECT_EQ(rig.b->Patch, int8_t(c.sound[2]));
    }
}

// Every program of the kit banks against the keyboards' own position
// tables: the Genos Panel kits by MSB 127, by MSB 126 and by 126 with LSB 1,
// its Legacy kits and GM2 sets; the Tyros 5 kit list from its MSB 127 kits
// over the GM2 sets to its MSB 126 kits. A program no table lists selects
// nothing: on the Tyros 5 also the further rows of its list (the numbered
// 126 kits, the kits on LSB 1). A Tyros 5 strip on 126 with LSB 1 is no
// kit of that table: a 126 kit on LSB 0 would name another sound.
TEST(YamahaOpen, KitPositionsFollowTheKeyboardsTables)
{
    using Pairs = std::map<int, int>;
    const Pairs p127{{0, 29},  {4, 38},  {8, 27},  {17, 0},  {25, 35},  {27, 34},  {32, 28}, {41, 21},
                     {48, 44}, {56, 33}, {57, 32}, {58, 30}, {59, 31},  {60, 36},  {61, 37}, {62, 74},
                     {66, 12}, {67, 13}, {68, 14}, {69, 11}, {70, 16},  {71, 17},  {72, 18}, {73, 1},
                     {74, 2},  {75, 15}, {76, 5},  {77, 3},  {78, 4},   {86, 24},  {87, 25}, {88, 26},
                     {89, 22}, {90, 23}, {91, 20}, {92, 75}, {93, 76},  {100, 82}, {101, 83}, {109, 84}};
    const Pairs p126{{2, 45},   {3, 46},   {20, 19},  {21, 39}, {23, 88}, {24, 86}, {25, 87}, {40, 41},
                     {42, 6},   {43, 42},  {44, 43},  {45, 8},  {46, 10}, {57, 80}, {58, 81}, {59, 65},
                     {60, 59},  {61, 66},  {62, 60},  {63, 85}, {67, 40}, {70, 77}, {80, 53}, {81, 52},
                     {82, 54},  {83, 51},  {84, 55},  {85, 50}, {86, 49}, {88, 56}, {89, 57}, {90, 58},
                     {106, 9},  {107, 73}, {109, 48}, {110, 47}, {117, 78}, {118, 79}, {119, 7}};
    const Pairs p126lsb1{{7, 64},  {14, 61}, {15, 62}, {16, 63}, {42, 69},
                         {44, 72}, {46, 70}, {47, 71}, {97, 67}, {98, 68}};
    const Pairs legacy126{{0, 6}, {1, 7}, {8, 8}, {35, 5}, {49, 4}}, legacy127{{1, 0}, {40, 1}, {16, 2}, {24, 3}};
    const Pairs gm2{{0, 0}, {8, 1}, {16, 2}, {24, 3}, {25, 4}, {32, 5}, {40, 6}, {48, 7}, {56, 8}};
    auto at = [](const Pairs& t, int p) { return t.count(p) ? t.at(p) : -1; };
    const std::vector<int> t127{0,  1,  4,  8,  16, 24, 25, 27, 32, 40, 41, 48, 56, 57,
                                58, 59, 60, 61, 62, 86, 87, 88, 89, 90, 91, 92, 93, 109};
    const std::vector<int> t120{0, 8, 16, 24, 25, 32, 40, 48, 56};
    const std::vector<int> t126{0,  1,  2,  3,  8,  23, 24, 25, 35, 40, 43, 44, 49,  59,  63,  64,  66,  67,  72,  73,  74,
                                75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 88, 89, 90, 107, 108, 109, 110, 117, 118};
    auto pos = [](const std::vector<int>& t, int first, int p) {
        const auto it = std::find(t.begin(), t.end(), p);
        return it == t.end() ? -1 : first + int(it - t.begin());
    };
    const std::array<std::pair<int, int>, 6> banks{{{127, 0}, {127, 8}, {126, 0}, {126, 1}, {126, 8}, {120, 0}}};
    for (const int code : {87, 74}) {
        Rig rig(code);
        for (const auto& [msb, lsb] : banks)
            for (int p = 0; p < 128; ++p) {
                SCOPED_TRACE(testing::Message() << code << " " << msb << "/" << lsb << " program " << p);
                const char* group = "drums";
                int row = -1;
                if (code == 87) {
                    const Pairs& legacy = msb == 126 ? legacy126 : legacy127;
                    const Pairs& panel = msb == 126 ? (lsb == 1 ? p126lsb1 : p126) : p127;
                    if (msb == 120) {
                        group = "gm2";
                        row = at(gm2, p);
                    } else if (legacy.count(p) && !(msb == 126 && lsb == 1)) {
                        group = "legacy";
                        row = at(legacy, p);
                    } else {
                        group = "panel";
                        row = at(panel, p);
                    }
                } else if (msb == 127) {
                    row = pos(t127, 0, p);
                } else if (msb == 120) {
                    row = pos(t120, 28, p);
                } else if (msb == 126 && lsb == 1) {
                    row = -1;
                } else {
                    row = pos(t126, 37, p);
                }
                rig.strip(2, {msb, lsb, p});
                rig.open(2);
                ASSERT_TRUE(rig.b->View.KitMode);
                EXPECT_EQ(rig.b->View.Current, rig.group(group));
                EXPECT_EQ(rig.b->current().KitRow, row);
                const auto& kits = rig.set->Groups[size_t(rig.group(group))].Kits;
                if (row >= 0 && row < int(kits.size())) {
                    EXPECT_EQ(kits[size_t(row)].CC00, msb);
                    EXPECT_EQ(kits[size_t(row)].Patch, p);
                }
                EXPECT_EQ(rig.x().OldVoiceText == "???", row < 0);
                EXPECT_FALSE(rig.x().OldVoiceText.contains(" - Premium"));
            }
    }
}

// Bank MSB 62 holds the Custom kits. The PSR-S970 opens its kit view only
// for channel 10 and the banks 120, 126 and 127: a strip on one of its own
// Custom kits gets the sound view, found nowhere (XG, "???"). The other
// models open their kit view on the kit.
TEST(YamahaOpen, TheCustomKitBankOpensTheKitViewButOnThePsrS970)
{
    struct Case {
        int code;
        std::array<int, 3> sound;
        bool kitView;
        const char* group;
        const char* oldVoice;
    };
    const Case cases[] = {
        {80, {62, 104, 103}, false, "xg", "???"},
        {97, {62, 104, 103}, true, "custom", "Mine"},
        {87, {62, 104, 103}, true, "custom", "Mine"},
        {62, {62, 1, 5}, true, "drums", "Custom DrumKit 6"},
        {74, {62, 104, 103}, true, "drums", "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const YamahaArrangerDesc& a = *yamahaArrangerSetDesc(c.code)->Arranger;
        Rig rig(c.code, {{a.Files + "CustomDrums.txt", "Mine\t104\t104\r\n"}});
        if (c.code == 80) {
            // The kit is in the S970's list all the same.
            const auto& kits = rig.set->Groups[size_t(rig.group("drums"))].Kits;
            EXPECT_TRUE(std::any_of(kits.begin(), kits.end(), [](const KitRecord& k) {
                return k.Name == "Custom Mine" && k.CC00 == 62 && k.CC32 == 104 && k.Patch == 103;
            }));
        }
        rig.strip(2, c.sound);
        rig.open(2);
        EXPECT_EQ(rig.b->View.KitMode, c.kitView);
        EXPECT_EQ(rig.b->View.Current, rig.group(c.group));
        EXPECT_EQ(rig.x().OldVoiceText, QString::fromUtf8(c.oldVoice));
        if (c.kitView) {
            EXPECT_GE(rig.b->current().KitRow, 0);
        } else {
            EXPECT_EQ(rig.b->current().SoundRow, -1);
            EXPECT_EQ(rig.b->View.Heading, "Categories:");
            EXPECT_TRUE(rig.b->Search.ButtonVisible);
        }
    }
}

TEST(YamahaOpen, SoundViewFindsTheGroupAndVoice)
{
    struct Case {
        int code;
        std::array<int, 3> sound;
        const char* group;
        bool found;
    };
    const Case cases[] = {
        {31, {0, 112, 0}, "panel", false}, {31, {0, 0, 0}, "xg", true},     {31, {63, 0, 7}, "custom", true},
        {41, {63, 0, 0}, "panel", true},   {62, {121, 1, 0}, "gm2", true},  {62, {0, 122, 0}, "panel", true},
        {62, {5, 5, 5}, "xg", false},      {62, {63, 0, 200}, "custom", false}, {87, {0, 0, 0}, "xg", true},
        // The Tyros 5 and the Genos head their Custom voices with the categories.
        {74, {63, 0, 1}, "custom", true},  {87, {63, 0, 1}, "custom", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 %2/%3/%4").arg(c.code).arg(c.sound[0]).arg(c.sound[1]).arg(c.sound[2]).toStdString());
        for (bool german : {false, true}) {
            Rig rig(c.code);
            rig.strip(2, c.sound);
            rig.open(2, german);
            ASSERT_FALSE(rig.b->View.KitMode);
            EXPECT_EQ(rig.b->View.Current, rig.group(c.group));
            const CategoryView& v = rig.b->current();
            EXPECT_EQ(v.SoundRow >= 0, c.found);
            EXPECT_EQ(rig.x().OldVoiceText, c.found ? v.Sounds[v.SoundRow] : QStringLiteral("???"));
            if (!c.found && QString(c.group) != "custom") EXPECT_TRUE(v.Sounds.isEmpty());
            if (QString(c.group) == "custom" && c.code == 62) {
                EXPECT_EQ(rig.b->View.Heading, "Sounds");
                EXPECT_FALSE(rig.x().SoundsLabelShown);
            } else {
                EXPECT_EQ(rig.b->View.Heading, german ? "Kategorien" : "Categories");
                EXPECT_TRUE(rig.x().SoundsLabelShown);
            }
            if (c.code == 31 && c.sound[0] == 63) EXPECT_EQ(v.SoundRow, 7);
            EXPECT_TRUE(rig.b->Search.ButtonVisible);
            EXPECT_FALSE(rig.b->Search.Open);
            EXPECT_TRUE(rig.b->SaveToRevoicerVisible);
            EXPECT_FALSE(rig.b->SaveToRevoicerEnabled);
        }
    }
}

TEST(YamahaOpen, CaptionsNameTheModelAndChannel)
{
    struct Case {
        int code;
        const char* de;
        const char* en;
    };
    const Case cases[] = {
        {87, "Yamaha Genos Soundset - Midikanal 4", "Yamaha Genos sound set - midi-channel 4"},
        {74, "Yamaha Tyros5 Soundset - Midikanal 4", "Yamaha Tyros5 sound set - midi-channel 4"},
        {31, "Yamaha Tyros2 Soundset - Midikanal 4", "Yamaha Tyros2 sound set - midi-channel 4"},
        {59, "Yamaha PSR-S910 Soundset - Midikanal 4", "Yamaha PSR-S910 sound set - midi-channel 4"},
        {80, " Yamaha PSRS970 Soundset - Midikanal 4", " Yamaha PSRS970 sound set - midi-channel 4"},
        {97, " Yamaha PSR-SX900 Soundset - Midikanal 4", " Yamaha PSR-SX900 sound set - midi-channel 4"},
    };
    for (const Case& c : cases) {
        Rig rig(c.code);
        rig.strip(1, {0, 0, 0});
        rig.out.Channel[1] = 3;  // the strip plays on channel 4
        rig.open(1, true);
        EXPECT_EQ(rig.b->Caption, QString::fromUtf8(c.de));
        rig.open(1, false);
        EXPECT_EQ(rig.b->Caption, QString::fromUtf8(c.en));
        EXPECT_EQ(rig.b->View.Heading, c.code == 80 || c.code == 97 ? "Categories:" : "Categories");
    }
}

TEST(YamahaOpen, OrganFlutesEventSelectsItsPreset)
{
    // Tyros 5: the RockOrgan registration selects its line; Old Voice keeps
    // the first hit's name. Tyros 3: "ClariBars" bytes select "ClassicJazz".
    struct Case {
        int code, program;
        const char* registration;
        const char* selected;
    };
    for (const Case& c : {Case{74, 16, "RockOrgan", "RockOrgan (OrganFlutes)"}, Case{54, 16, "ClariBars", "ClassicJazz"}}) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code);
        rig.strip(2, {0, 126, c.program});
        QByteArray payload;
        for (const OrganFluteRow& row : OrganFluteVoiceTable(c.code))
            if (row.Name.startsWith(QString::fromLatin1(c.registration))) payload = organFluteMessage(2, row);
        ASSERT_FALSE(payload.isEmpty());
        rig.x().OrganFluteEvent = [payload](int) { return payload; };
        rig.open(2);
        const CategoryView& v = rig.b->current();
        ASSERT_EQ(rig.b->View.Current, rig.group("panel"));
        ASSERT_GE(v.SoundRow, 0);
        EXPECT_EQ(v.Sounds[v.SoundRow], QString::fromLatin1(c.selected));
        const SoundGroup& panel = rig.set->Groups[size_t(rig.group("panel"))];
        const int first = rig.set->findSound(rig.group("panel"), 0, 126, c.program, GroupKeys::MsbLsbProgram);
        EXPECT_EQ(rig.x().OldVoiceText, panel.Sounds.Entries[size_t(first)].Name);
    }
}

TEST(YamahaOpen, TheBlockForTheStripsVoiceEffects)
{
    // Genos: block strip + 1 first, then 1 to 16; a free block is one that is off.
    {
        Rig rig(87);
        rig.effectsOn();
        rig.strip(0, {0, 0, 0});
        rig.strip(6, {0, 0, 0});
        rig.out.Channel[0] = rig.out.Channel[6] = 5;
        rig.blocks = {{4, {true, 3, 5}}, {7, {true, 3, 5}}, {1, {true, 0, 2}}};
        rig.open(6);
        EXPECT_EQ(rig.x().Opening.DspxIndexToUse, 7);
        EXPECT_TRUE(rig.x().Opening.DspDataValid);
        EXPECT_EQ(rig.x().Opening.FxIndex, 3);
        rig.open(0);
        EXPECT_EQ(rig.x().Opening.DspxIndexToUse, 4);
        EXPECT_TRUE(rig.x().WithDsp.Visible);
        rig.strip(4, {0, 0, 0});
        rig.blocks = {{3, {true, 0, 127}}, {5, {true, 0, 127}}};
        rig.open(4);
        EXPECT_EQ(rig.x().Opening.DspxIndexToUse, 5);
        EXPECT_FALSE(rig.x().Opening.DspDataValid);
        EXPECT_TRUE(rig.x().Opening.DspxClearOnCancel);
        EXPECT_FALSE(rig.x().Opening.DspxDataChanged);
        EXPECT_FALSE(rig.x().Opening.DspSysChanged);
    }
    // PSR-SX900 with every block busy: the hint names block 0.
    {
        Rig rig(97);
        rig.effectsOn();
        rig.strip(2, {0, 122, 0});
        for (int b = 1; b <= 6; ++b) rig.blocks[b] = {true, 0, 9};
        rig.open(2);
        EXPECT_EQ(rig.x().WithDsp.Hint, "using DSP0");
        rig.open(2, true);
        EXPECT_EQ(rig.x().WithDsp.Hint, "benutze DSP0");
    }
    // Tyros 4: the variation block serving the channel wins; the hint names it.
    {
        Rig rig(62);
        rig.effectsOn();
        rig.strip(2, {0, 122, 0});
        rig.blocks = {{1, {true, 10, 2}}, {3, {true, 20, 2}}};
        rig.open(2);
        EXPECT_EQ(rig.x().Opening.DspIndex, 1);
        EXPECT_EQ(rig.x().WithDsp.Hint, "using DSP1");
        EXPECT_TRUE(rig.x().WithDsp.Enabled);  // a Panel voice with a block to use
        // An opening on another route: nothing of the one before is kept.
        rig.strip(3, {0, 122, 0});
        rig.out.Route[3] = 2;
        rig.open(3);
        const YamahaOpening& o = rig.x().Opening;
        EXPECT_FALSE(o.DspDataValid);
        EXPECT_EQ(o.DspIndex, 0);
        EXPECT_EQ(o.DspxIndexToUse, 0);
        EXPECT_FALSE(o.Dsp1ClearOnCancel || o.DspxClearOnCancel || o.Dsp1DataChanged || o.DspxDataChanged ||
                     o.DspSysChanged);
        EXPECT_FALSE(rig.x().WithDsp.Visible);
        EXPECT_TRUE(rig.x().WithDsp.Hint.isEmpty());
    }
}

TEST(YamahaOpen, WithEffectsBoxEnabledState)
{
    // The variation block on no strip's channel with a type that lets XG and
    // GM2 voices bring effects: the box is enabled for them also where the
    // strip plays on another output and the box is hidden.
    struct Case {
        int code, variationType;
    };
    for (const Case& c : {Case{62, 285}, Case{54, 272}, Case{74, 42}, Case{80, 319}, Case{31, 273}, Case{59, 42}}) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code);
        rig.effectsOn();
        rig.strip(3, {64, 100, 5});  // an XG bank listed nowhere: the XG group
        rig.out.Route[3] = 2;
        rig.blocks = {{1, {true, c.variationType, 128}}};
        rig.open(3);
        ASSERT_EQ(rig.b->View.Current, rig.group("xg"));
        EXPECT_FALSE(rig.x().WithDsp.Visible);
        EXPECT_TRUE(rig.x().WithDsp.Enabled);
        rig.blocks = {{1, {true, 34, 128}}};
        rig.open(3);
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
    }
    // Genos kits: bank 126 and 127 enable the box, hidden or not; a kit
    // view of no kit bank (and on the PSR-SX900 any kit but a Custom one)
    // keeps the state the opening before left.
    {
        Rig rig(87);
        rig.strip(2, {127, 0, 0});
        rig.open(2);
        EXPECT_FALSE(rig.x().WithDsp.Visible);
        EXPECT_TRUE(rig.x().WithDsp.Enabled);
        rig.strip(9, {0, 0, 0});
        rig.open(9);
        EXPECT_TRUE(rig.x().WithDsp.Enabled);
        rig.strip(4, {120, 0, 0});
        rig.open(4);
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
        rig.open(9);
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
    }
    {
        Rig rig(97);
        rig.effectsOn();
        rig.blocks = {{2, {true, 0, 127}}};
        rig.strip(2, {0, 122, 0});  // a Panel voice, block 2 free
        rig.open(2);
        ASSERT_EQ(rig.b->View.Current, rig.group("panel"));
        EXPECT_TRUE(rig.x().WithDsp.Enabled);
        rig.strip(4, {127, 0, 0});
        rig.open(4);
        ASSERT_TRUE(rig.b->View.KitMode);
        EXPECT_TRUE(rig.x().WithDsp.Visible);
        EXPECT_TRUE(rig.x().WithDsp.Enabled);
        rig.strip(5, {62, 0, 0});
        rig.open(5);
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
        rig.open(4);
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
    }
}

TEST(YamahaOpen, SnapshotTakesOnlyTemplatesThatExist)
{
    // The effect track's serving block and part EQ as templates; a missing
    // template is not taken. The part EQ is read by the strip's channel.
    struct FakeEffects final : IStripEffects {
        EffectBlockImage Block;
        std::map<int, PartEqImage> Eq;
        int blockServing(int) const override { return 0; }
        int freeInsertion() const override { return 0; }
        EffectBlockImage readBlock(int dsp) const override
        {
            EffectBlockImage b = Block;
            b.Dsp = dsp;
            return b;
        }
        int applyBlock(const EffectBlockImage&) override { return 0; }
        PartEqImage readPartEq(int channel) const override
        {
            const auto it = Eq.find(channel);
            return it == Eq.end() ? PartEqImage{} : it->second;
        }
        int applyPartEq(int, const PartEqImage&) override { return 0; }
    };
    auto tmpl = [](bool on, int value) {
        TemplateImage t;
        t.Present = true;
        t.On = on;
        t.Message = QByteArray::fromHex("43104c080000") + char(value) + QByteArray::fromHex("f7");
        return t;
    };
    FakeEffects fx;
    fx.Block.Parameters[0] = tmpl(true, 33);
    fx.Block.Parameters[1] = tmpl(false, 44);
    PartEqImage eq;
    eq.Bands = {tmpl(true, 16), tmpl(true, 64), tmpl(true, 47), TemplateImage{}};
    fx.Eq[5] = eq;

    Rig rig(74);
    rig.effectsOn();
    rig.x().Effects = &fx;
    rig.strip(2, {0, 0, 0});
    rig.out.Channel[2] = 5;
    rig.blocks = {{3, {true, 12, 5}}};
    rig.open(2);
    const YamahaOpening& o = rig.x().Opening;
    EXPECT_EQ(o.DspIndex, 3);
    EXPECT_EQ(o.ParamValues[0], 33);
    EXPECT_EQ(o.ParamLengths[0], 8);
    EXPECT_EQ(o.ParamLengths[1], 0);  // switched off
    EXPECT_EQ(o.ParamLengths[2], -1);  // missing: not restored
    EXPECT_EQ(o.ParamValues[2], -1);
    EXPECT_EQ(o.PartEq, (std::array<int, 4>{16, 64, 47, -1}));
    EXPECT_EQ(o.Controllers, (std::array<int, 7>{-1, -1, -1, -1, -1, -1, -1}));
    ASSERT_TRUE(o.Strip.has_value());
    EXPECT_EQ(o.Strip->strip(), 2);
}

}  // namespace yamahaopentest
