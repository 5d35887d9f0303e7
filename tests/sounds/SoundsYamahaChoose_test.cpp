// Choosing in the Yamaha arranger browsers: kit rows and their bytes, the
// group radios with their category carry, the with-effects box, voice
// clicks, the New Voice caption, the single preview note and the send
// queue on a hand-driven clock.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace yamahachoosetest {

using namespace vlx;

namespace {

using soundtest::FakeClock;

// An output that records what leaves and when, with a switch for "live".
struct RecordingOut final : IBrowserOutput {
    bool Live = false;
    int Route = 0;
    const FakeClock* Clock = nullptr;
    QStringList Log;
    bool CanSendNow(int, bool) override { return Live; }
    void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) override
    {
        Log << QStringLiteral("%1 %2:%3 %4 %5")
                   .arg(Clock ? Clock->Now : 0)
                   .arg(strip)
                   .arg(status, 2, 16, QChar('0'))
                   .arg(d1)
                   .arg(d2);
    }
    void KeepController(int strip, int c, int v) override { Log << QStringLiteral("keep %1 cc%2=%3").arg(strip).arg(c).arg(v); }
    void KeepProgram(int strip, int p) override { Log << QStringLiteral("keep %1 pc=%2").arg(strip).arg(p); }
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return Route; }
};

std::unique_ptr<GroupedSet> shippedSet(int code, const QString& userDir)
{
    QStringList m;
    auto set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), userDir + "/", false, {}, m);
    EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    return set;
}

struct Rig {
    QTemporaryDir dir;
    SongDocument doc;
    FakeClock clock;
    RecordingOut out;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;
    int strip;

    Rig(int code, int s, std::array<int, 3> v, const std::map<QString, QStringList>& userFiles = {}) : strip(s)
    {
        out.Clock = &clock;
        for (const auto& [name, lines] : userFiles)
            soundtest::writeFile(dir.path() + "/" + name, lines.join("\r\n").toUtf8() + "\r\n");
        set = shippedSet(code, dir.path());
        if (s != 1) soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        soundtest::addChannel(doc.song(), s, v[0], v[1], v[2]);
        doc.song().MidiFileLoaded = true;
        BrowserHooks hooks;
        hooks.After = [this](int ms, std::function<void()> done) { clock.after(ms, std::move(done)); };
        b = std::make_unique<GroupedBrowser>(*set, doc, out, hooks);
        open();
    }
    void open(bool german = false)
    {
        OpenRequest r;
        r.Strip = strip;
        r.German = german;
        b->Prepare(r);
    }
    YamahaExtras& x() { return *b->Yamaha; }
    int group(const char* token) const { return set->groupIndex(QString::fromLatin1(token)); }
    std::array<int, 3> values()
    {
        TMidiChannelData& d = doc.song().MidiData[size_t(strip)];
        return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
    }
    std::array<int, 3> events()
    {
        TMidiChannelData& d = doc.song().MidiData[size_t(strip)];
        return {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]};
    }
    // Shows category `category` of group g.
    void showCategory(const char* token, const QString& category)
    {
        b->SwitchGroup(group(token));
        const int row = int(b->current().Categories.indexOf(category));
        ASSERT_GE(row, 0) << category.toStdString();
        b->LB_CategoriesClick(row);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Kits

TEST(YamahaChoose, KitRowsGiveTheirBankAndProgram)
{
    struct Case {
        int code, row;
        std::array<int, 3> bytes;  // -1 program: checked against the kit record
        const char* caption;       // null: not checked
    };
    const Case cases[] = {
        {41, 14, {126, 0, 0}, nullptr},  {41, 18, {126, 0, 43}, nullptr}, {41, 19, {120, 0, 0}, nullptr},
        {59, 18, {127, 0, 127}, nullptr}, {59, 36, {126, 0, 124}, nullptr}, {70, 33, {126, 0, 8}, nullptr},
        {80, 0, {127, 0, 0}, nullptr},   {80, 25, {120, 0, 0}, nullptr},  {80, 49, {126, 0, 124}, nullptr},
        {31, 25, {126, 0, 35}, nullptr}, {31, 37, {62, 0, 9}, nullptr},   {54, 34, {126, 0, 67}, nullptr},
        {62, 28, {120, 0, 0}, nullptr},  {62, 36, {120, 0, 56}, nullptr},
        {62, 60, {126, 0, 82}, "Irish Cajon&&Steps (Live!)"},
        {62, 93, {62, 0, 19}, nullptr},  {74, 36, {120, 0, 56}, nullptr}, {74, 37, {126, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 row %2").arg(c.code).arg(c.row).toStdString());
        Rig rig(c.code, 9, {127, 0, 0});
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.b->LB_DrumsClick(c.row);
        EXPECT_EQ(rig.values(), c.bytes);
        EXPECT_EQ(rig.events(), c.bytes);
        if (c.caption) EXPECT_EQ(rig.x().NewVoiceCaption, QString::fromUtf8(c.caption));
        // New Voice on the models that have it.
        EXPECT_EQ(rig.x().NewVoiceMark, c.code == 80 || c.code == 54 || c.code == 62 || c.code == 74 ? 6 : 0);
    }
}

TEST(YamahaChoose, CustomKitsAndLsbOneKitsComeFromTheirRecords)
{
    // S970 row 50 and Tyros 5 row 97: the first custom kit, named with its
    // prefix on the S970; Tyros 5 row 85: an SFX kit on LSB 1.
    {
        Rig rig(80, 9, {127, 0, 0}, {{"_Yamaha_PSR-S970_CustomDrums.txt", {"My Kit\t3\t5"}}});
        const SoundGroup& drums = rig.set->Groups[size_t(rig.group("drums"))];
        ASSERT_GT(drums.Kits.size(), 50u);
        rig.b->LB_DrumsClick(50);
        const KitRecord& k = drums.Kits[50];
        EXPECT_EQ(rig.values(), (std::array<int, 3>{k.CC00, k.CC32, k.Patch}));
        EXPECT_EQ(rig.values(), (std::array<int, 3>{62, 3, 4}));
        EXPECT_EQ(k.Name, "Custom My Kit");
        EXPECT_EQ(rig.x().NewVoiceCaption, k.Name);
    }
    {
        Rig rig(74, 9, {127, 0, 0}, {{"_Yamaha_Tyros5_CustomDrums.txt", {"Kit A\t0\t1"}}});
        const SoundGroup& drums = rig.set->Groups[size_t(rig.group("drums"))];
        ASSERT_GT(drums.Kits.size(), 97u);
        rig.b->LB_DrumsClick(85);
        EXPECT_EQ(rig.values()[0], 126);
        EXPECT_EQ(rig.values()[1], 1);
        EXPECT_EQ(rig.values()[2], drums.Kits[85].Patch);
        rig.b->LB_DrumsClick(97);
        EXPECT_EQ(rig.values(), (std::array<int, 3>{62, 0, 0}));
        // New Voice reads the row, the word before the name included.
        EXPECT_EQ(drums.Kits[97].Name, "Kit A");
        EXPECT_EQ(rig.x().NewVoiceCaption, "Custom Kit A");
        EXPECT_EQ(rig.x().LastChoice.Row, 97);
        EXPECT_TRUE(rig.x().LastChoice.Kit);
    }
}

TEST(YamahaChoose, KitClickWithoutRowChangesNothingAndDrumEditorsHearChannel10)
{
    Rig rig(62, 9, {127, 0, 0});
    rig.b->LB_DrumsClick(-1);
    rig.b->LB_DrumsClick(9999);
    EXPECT_EQ(rig.values(), (std::array<int, 3>{127, 0, 0}));
    EXPECT_TRUE(rig.out.Log.isEmpty());
    EXPECT_EQ(rig.x().LastChoice.Group, -1);

    // The second editor on the strip's channel plays on channel 10: the
    // kit goes out on both channels, live only; nothing kept for channel 10.
    QStringList follows;
    rig.x().DrumEditorsFollow = [&follows](int ch, int m, int l, int p) {
        follows << QStringLiteral("%1 %2/%3/%4").arg(ch).arg(m).arg(l).arg(p);
        return 1;
    };
    rig.out.Live = true;
    rig.b->LB_DrumsClick(28);  // GM2 standard set
    const QStringList expected{"0 9:b9 0 120", "0 9:b9 32 0", "0 9:c9 0 0", "0 9:b9 0 120", "0 9:b9 32 0",
                               "0 9:c9 0 0",   "0 9:99 38 110"};
    EXPECT_EQ(rig.out.Log, expected);
    EXPECT_EQ(follows, QStringList{"9 120/0/0"});

    rig.out.Live = false;
    rig.clock.advance(300);
    rig.out.Log.clear();
    rig.b->LB_DrumsClick(0);
    const QStringList kept{"keep 9 cc0=127", "keep 9 cc32=0", "keep 9 pc=0"};
    EXPECT_EQ(rig.out.Log, kept);
}

// Through the window's drum editor hooks (as the program wires them): the
// second and the third editor may both play the strip's part on channel 10,
// and a live kit click goes there once for each of them.
TEST(YamahaChoose, KitGoesToChannel10OnceForEachForcedEditor)
{
    for (int code : {41, 80, 97})
        for (int copies : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << code << " copies " << copies);
            Rig rig(code, 9, {127, 0, 0});
            BrowserHooks hooks;
            hooks.After = [&rig](int ms, std::function<void()> done) { rig.clock.after(ms, std::move(done)); };
            hooks.ForcedToChannel10 = [copies](int channel) { return channel == 9 ? copies : 0; };
            rig.b = std::make_unique<GroupedBrowser>(*rig.set, rig.doc, rig.out, hooks);
            rig.open();
            ASSERT_TRUE(rig.b->View.KitMode);
            rig.out.Live = true;
            rig.x().KitClick(1);
            const auto [msb, lsb, program] = rig.values();
            const QStringList kit{QStringLiteral("0 9:b9 0 %1").arg(msb), QStringLiteral("0 9:b9 32 %1").arg(lsb),
                                  QStringLiteral("0 9:c9 %1 0").arg(program)};
            EXPECT_EQ(rig.out.Log.filter(QStringLiteral(" 9:c9 ")).size(), copies + 1);
            ASSERT_GE(rig.out.Log.size(), 3 * (copies + 1));
            for (int i = 0; i <= copies; ++i) EXPECT_EQ(rig.out.Log.mid(3 * i, 3), kit) << i;
        }
}

TEST(YamahaChoose, GenosDrumStripSwitchesBetweenItsKitLists)
{
    Rig rig(87, 9, {127, 0, 0});
    ASSERT_TRUE(rig.b->View.KitMode);
    for (const char* token : {"legacy", "gm2", "panel"}) {
        rig.b->SwitchGroup(rig.group(token));
        EXPECT_EQ(rig.b->View.Current, rig.group(token));
        EXPECT_EQ(rig.b->current().KitRow, -1);
    }
    // Panel and Legacy kits carry effect data to the effect step; GM2 sets do not run it.
    QStringList steps;
    rig.x().EffectStep = [&steps](YamahaExtras&, const YamahaEffectClick& c) {
        steps << QStringLiteral("%1 %2 %3").arg(c.Kind == ClickKind::Kit ? "kit" : "voice").arg(c.Entry).arg(c.Data ? "data" : "none");
    };
    rig.b->SwitchGroup(rig.group("gm2"));
    rig.b->LB_DrumsClick(1);
    EXPECT_TRUE(steps.isEmpty());
    rig.b->SwitchGroup(rig.group("legacy"));
    rig.b->LB_DrumsClick(0);
    const KitRecord& k = rig.set->Groups[size_t(rig.group("legacy"))].Kits[0];
    EXPECT_EQ(rig.values(), (std::array<int, 3>{k.CC00, k.CC32, k.Patch}));
    EXPECT_EQ(steps, QStringList{"kit 0 data"});
    // The Custom kit list takes no press while it is empty.
    if (rig.set->Groups[size_t(rig.group("custom"))].Kits.empty()) {
        rig.b->SwitchGroup(rig.group("custom"));
        EXPECT_EQ(rig.b->View.Current, rig.group("legacy"));
    }
}

// On a drum strip a group press still decides the with-effects box by the
// pressed group's rule before it switches the kit list: Panel and Legacy kits
// may load their effects, GM2 sets and Custom kits may not.
TEST(YamahaChoose, DrumStripPressSetsTheBoxByThePressedGroup)
{
    for (const int code : {87, 97}) {
        SCOPED_TRACE(code);
        Rig rig(code, 9, {120, 0, 0});
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.x().AutoSysex = rig.x().YamahaDspsEnabled = true;
        rig.x().Opening.DspxIndexToUse = 3;
        rig.x().WithDsp.Enabled = false;
        const struct {
            const char* token;
            bool enabled;
        } presses[] = {{"panel", true}, {"gm2", false}, {"legacy", true}};
        for (const auto& p : presses) {
            rig.b->SwitchGroup(rig.group(p.token));
            EXPECT_EQ(rig.b->View.Current, rig.group(p.token)) << p.token;
            EXPECT_EQ(rig.x().WithDsp.Enabled, p.enabled) << p.token;
        }
        // No block to use: Panel leaves the box off too.
        rig.x().Opening.DspxIndexToUse = 0;
        rig.b->SwitchGroup(rig.group("panel"));
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
    }
}

// A Panel kit with effect data, heard live: its effect block, controllers
// and part EQ go out first, then the drum editors follow, the kit goes out
// on channel 10 and the test note sounds, so that the note has the kit's effects.
TEST(YamahaChoose, KitEffectsGoOutBeforeTheDrumEditorsAndTheTestNote)
{
    Rig rig(97, 9, {127, 0, 0});
    ASSERT_TRUE(rig.b->View.KitMode);
    rig.b->SwitchGroup(rig.group("panel"));
    ASSERT_GT(rig.b->current().Kits.size(), 1);
    rig.x().EffectStep = [&rig](YamahaExtras&, const YamahaEffectClick& c) {
        rig.out.Log << QStringLiteral("effects %1").arg(c.Entry);
    };
    rig.x().DrumEditorsFollow = [&rig](int, int, int, int) {
        rig.out.Log << QStringLiteral("editors");
        return 1;
    };
    rig.out.Live = true;
    rig.x().KitClick(1);
    ASSERT_EQ(rig.out.Log.size(), 9) << rig.out.Log.join(" | ").toStdString();
    EXPECT_TRUE(rig.out.Log[0].startsWith("0 9:b9 0 "));
    EXPECT_TRUE(rig.out.Log[2].startsWith("0 9:c9 "));
    EXPECT_EQ(rig.out.Log[3], "effects 1");
    EXPECT_EQ(rig.out.Log[4], "editors");
    EXPECT_EQ(rig.out.Log[8], "0 9:99 38 110");
}

// A user's custom kit file without kits: Custom keeps its button on a drum
// strip, shows its (empty) kit list and switches the box off.
TEST(YamahaChoose, DrumStripPressShowsAnEmptyCustomKitList)
{
    for (const auto& [code, file] : {std::pair{97, "_Yamaha_PSR-SX900_CustomDrums.txt"},
                                     std::pair{87, "_Yamaha_Genos_CustomDrums.txt"}}) {
        SCOPED_TRACE(code);
        Rig rig(code, 9, {127, 0, 0}, {{QString::fromLatin1(file), {}}});
        ASSERT_TRUE(rig.b->View.KitMode);
        ASSERT_TRUE(rig.set->Groups[size_t(rig.group("custom"))].Kits.empty());
        EXPECT_TRUE(rig.b->View.offered(rig.group("custom")));
        EXPECT_FALSE(rig.b->View.offered(rig.group("xg")));
        rig.x().AutoSysex = rig.x().YamahaDspsEnabled = true;
        rig.x().Opening.DspxIndexToUse = 3;
        rig.b->SwitchGroup(rig.group("panel"));
        ASSERT_TRUE(rig.x().WithDsp.Enabled);
        rig.b->SwitchGroup(rig.group("custom"));
        EXPECT_EQ(rig.b->View.Current, rig.group("custom"));
        EXPECT_EQ(rig.b->current().Shown, CategoryView::Mode::Kits);
        EXPECT_EQ(rig.b->current().KitRow, -1);
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
    }
}

// ---------------------------------------------------------------------------
// Groups

TEST(YamahaChoose, GroupPressCarriesTheCategoryFromItsSource)
{
    // PSR-S900: the source is the current sound's kind (0/104 XG, 0/105
    // Panel, 63 Custom), whatever group was shown.
    struct Case {
        std::array<int, 3> sound;
        const char* expected;  // GM2's category after the press; null: none, list empty
    };
    for (const Case& c : {Case{{0, 104, 0}, "Strings"}, Case{{0, 105, 0}, "Piano"}, Case{{63, 0, 0}, nullptr}}) {
        SCOPED_TRACE(c.sound[1]);
        Rig rig(41, 2, c.sound);
        rig.showCategory("panel", "Piano");
        rig.showCategory("xg", "Strings");
        rig.b->SwitchGroup(rig.group("gm2"));
        const CategoryView& v = rig.b->current();
        EXPECT_EQ(rig.b->View.Current, rig.group("gm2"));
        EXPECT_EQ(rig.b->View.Heading, "Categories");  // the PSR-S900's presses leave the labels
        if (c.expected) {
            ASSERT_GE(v.CategoryRow, 0);
            EXPECT_EQ(v.Categories[v.CategoryRow], c.expected);
            EXPECT_FALSE(v.Sounds.isEmpty());
            EXPECT_EQ(v.SoundRow, -1);
        } else {
            EXPECT_EQ(v.CategoryRow, -1);
            EXPECT_TRUE(v.Sounds.isEmpty());
        }
    }
    // PSR-S910: the shown group is the source; a category the target lacks
    // leaves it without selection and with an empty list.
    {
        Rig rig(59, 2, {0, 0, 0});
        rig.showCategory("panel", "Piano");
        rig.b->SwitchGroup(rig.group("xg"));
        ASSERT_GE(rig.b->current().CategoryRow, 0);
        EXPECT_EQ(rig.b->current().Categories[rig.b->current().CategoryRow], "Piano");
        rig.showCategory("panel", "Guitar&Bass");
        rig.b->SwitchGroup(rig.group("xg"));
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
        EXPECT_EQ(rig.b->View.Heading, "Categories:");
    }
}

// Tyros 5 and Genos: a press carries the shown group's category, empties
// the list where the target lacks it or the source is Custom, and a press
// of the group shown changes neither of its lists.
TEST(YamahaChoose, TyrosFiveAndGenosPressesCarryTheShownCategory)
{
    struct Case {
        const char* from;
        const char* category;  // shown in `from` before the press; null: none
        const char* to;
        const char* expected;  // `to`'s category after the press; null: none, list empty
    };
    const Case cases[] = {
        {"panel", "Organ", "legacy", "Organ"}, {"panel", "Organ", "xg", "Organ"}, {"panel", "Organ", "gm2", "Organ"},
        {"panel", "E.Piano", "xg", nullptr},   {"gm2", "Bass", "panel", "Bass"},  {"custom", nullptr, "panel", nullptr},
    };
    for (const int code : {74, 87}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << code << ' ' << c.from << " -> " << c.to);
            Rig rig(code, 2, {0, 0, 0});
            if (c.category) rig.showCategory(c.from, c.category);
            else rig.b->SwitchGroup(rig.group(c.from));
            rig.b->SwitchGroup(rig.group(c.to));
            const CategoryView& v = rig.b->current();
            EXPECT_EQ(rig.b->View.Current, rig.group(c.to));
            EXPECT_EQ(rig.b->View.Heading, "Categories:");
            if (!c.expected) {
                EXPECT_EQ(v.CategoryRow, -1);
                EXPECT_TRUE(v.Sounds.isEmpty());
                continue;
            }
            ASSERT_GE(v.CategoryRow, 0);
            EXPECT_EQ(v.Categories[v.CategoryRow], c.expected);
            EXPECT_FALSE(v.Sounds.isEmpty());
            EXPECT_EQ(v.SoundRow, -1);
            // The same group again: its lists stay as they are.
            const QStringList sounds = v.Sounds;
            const int row = v.CategoryRow;
            rig.b->SwitchGroup(rig.group(c.to));
            EXPECT_EQ(rig.b->current().CategoryRow, row);
            EXPECT_EQ(rig.b->current().Sounds, sounds);
        }
    }
}

TEST(YamahaChoose, CarriedCategoryNamesIgnoreCaseWhereTheModelDoes)
{
    // A user's Panel list with an upper-case category: the Tyros 4 finds
    // XG "Piano" for it, the PSR-S970 compares the text exactly.
    struct Case {
        int code;
        const char* file;
        bool found;
    };
    for (const Case& c : {Case{62, "_Yamaha_Tyros4_Panel.txt", true}, Case{80, "_Yamaha_PSR-S970_Panel.txt", false}}) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code, 2, {0, 0, 90}, {{c.file, {"PIANO\tMy Grand\t0\t122\t0"}}});
        rig.showCategory("panel", "PIANO");
        rig.b->SwitchGroup(rig.group("xg"));
        const CategoryView& v = rig.b->current();
        EXPECT_EQ(v.CategoryRow >= 0, c.found);
        if (c.found) EXPECT_EQ(v.Categories[v.CategoryRow], "Piano");
    }
}

// The PSR-S900 to S950, Tyros 5 and Genos carry folds the case of the
// letters A to Z only: a user's "ÄPFEL" finds no "äpfel" in the other group,
// "APFEL" finds "apfel". The Tyros 2 to 4 ignore the case of every letter.
TEST(YamahaChoose, CarriedCategoryNamesFoldOnlyTheLettersAToZ)
{
    const QString bom = QString(QChar(0xFEFF));
    struct Case {
        int code;
        const char *panelFile, *legacyFile;
        QString panel, legacy;
        bool found;
    };
    const char* s910Panel = "_Yamaha_PSR-S910_Panel.txt";
    const char* s910Legacy = "_Yamaha_PSR-S910_Legacy.txt";
    const char* t4Panel = "_Yamaha_Tyros4_Panel.txt";
    const char* t4Legacy = "_Yamaha_Tyros4_Legacy.txt";
    const Case cases[] = {
        {59, s910Panel, s910Legacy, QString::fromUtf8("ÄPFEL"), QString::fromUtf8("äpfel"), false},
        {59, s910Panel, s910Legacy, QStringLiteral("APFEL"), QStringLiteral("apfel"), true},
        {62, t4Panel, t4Legacy, QString::fromUtf8("ÄPFEL"), QString::fromUtf8("äpfel"), true},
        {62, t4Panel, t4Legacy, QStringLiteral("APFEL"), QStringLiteral("apfel"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.panel.toStdString());
        Rig rig(c.code, 2, {0, 0, 90},
                {{c.panelFile, {bom + c.panel + "\tMy Apple\t0\t122\t1"}},
                 {c.legacyFile, {bom + c.legacy + "\tMy apple\t0\t123\t1"}}});
        rig.showCategory("panel", c.panel);
        rig.b->SwitchGroup(rig.group("legacy"));
        const CategoryView& v = rig.b->current();
        EXPECT_EQ(v.CategoryRow >= 0, c.found);
        EXPECT_EQ(v.Sounds.isEmpty(), !c.found);
    }
}

TEST(YamahaChoose, CustomPressAndTheSameGroupTwice)
{
    Rig rig(62, 2, {0, 0, 0});
    rig.showCategory("panel", "Piano");
    rig.b->LB_SoundsClick(1);
    // The group shown pressed again: nothing changes.
    rig.b->SwitchGroup(rig.group("panel"));
    EXPECT_EQ(rig.b->current().SoundRow, 1);
    // Custom: "Voices" without the sounds label, 128 rows, none selected
    // until Custom is pressed while shown (then row Patch).
    rig.b->SwitchGroup(rig.group("custom"));
    EXPECT_EQ(rig.b->View.Heading, "Voices");
    EXPECT_FALSE(rig.x().SoundsLabelShown);
    EXPECT_EQ(rig.b->current().Sounds.size(), 128);
    EXPECT_EQ(rig.b->current().SoundRow, -1);
    rig.b->LB_SoundsClick(7);
    EXPECT_EQ(rig.values(), (std::array<int, 3>{63, 0, 7}));
    rig.b->SwitchGroup(rig.group("custom"));
    EXPECT_EQ(rig.b->current().SoundRow, 7);
    // From Custom to Panel: the category is cleared.
    rig.b->SwitchGroup(rig.group("panel"));
    EXPECT_EQ(rig.b->current().CategoryRow, -1);
    EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
    EXPECT_EQ(rig.b->View.Heading, "Categories:");
    EXPECT_TRUE(rig.x().SoundsLabelShown);

    // Tyros 5: the right button presses nothing; a Custom press clears.
    Rig t5(74, 2, {0, 0, 0});
    t5.x().GroupPress(t5.group("legacy"), PressButton::Right);
    EXPECT_NE(t5.b->View.Current, t5.group("legacy"));
    EXPECT_EQ(t5.x().ShownGroup, t5.b->View.Current);
    t5.b->SwitchGroup(t5.group("custom"));
    EXPECT_EQ(t5.b->current().CategoryRow, -1);
    EXPECT_TRUE(t5.b->current().Sounds.isEmpty());
}

// A Custom voice carries no effect data. Where the Custom group is the
// keyboard's 128 numbered rows (Tyros 2 to 4) its click leaves the effect
// blocks, controllers and part EQ alone; where it is a list of named voices
// it runs the step of a voice without data, as XG and GM2 voices do.
TEST(YamahaChoose, CustomVoicesRunTheEffectStepOnlyWhereTheyAreAList)
{
    struct Case {
        int code;
        bool step;
    };
    for (const Case c : {Case{31, false}, Case{54, false}, Case{62, false}, Case{80, true}, Case{97, true},
                         Case{74, true}, Case{87, true}}) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code, 2, {0, 0, 0});
        std::vector<const YamahaVoiceData*> steps;
        rig.x().EffectStep = [&steps](YamahaExtras&, const YamahaEffectClick& k) { steps.push_back(k.Data); };
        rig.b->SwitchGroup(rig.group("custom"));
        if (!rig.b->current().Categories.isEmpty()) rig.b->LB_CategoriesClick(0);
        ASSERT_FALSE(rig.b->current().Sounds.isEmpty());
        rig.b->LB_SoundsClick(0);
        EXPECT_NE(rig.values(), (std::array<int, 3>{0, 0, 0}));  // the voice was chosen
        if (c.step) {
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(steps[0], nullptr);
        } else {
            EXPECT_TRUE(steps.empty());
        }
    }
}

TEST(YamahaChoose, WithDspBoxFollowsTheVariationBlock)
{
    // part: the entry last chosen in the variation editor's part menu;
    // channel: the channel the block serves (choosing System keeps it).
    struct Case {
        int code, part, channel, type;
        bool xg, gm2;
    };
    const Case cases[] = {
        {41, 20, 20, 42, false, false},   {41, 128, 128, 42, true, true},  {41, 127, 127, 272, true, true},
        {59, 20, 20, 42, true, false},    {59, 128, 128, 273, true, true}, {70, 20, 20, 42, true, false},
        {70, 127, 127, 42, true, true},   {70, 3, 3, 42, false, false},    {70, 20, 20, 100, false, false},
        {74, 128, 128, 42, true, true},   {74, 128, 128, 318, true, true}, {62, 128, 128, 272, false, false},
        {97, 128, 128, 42, false, false}, {87, 128, 128, 42, false, false},
        // PSR-S970: System or Off with the types 42, 318, 319; a part of 16 to
        // 63 lets XG on but not GM2; a block on a strip lets neither.
        {80, 128, 128, 42, true, true},   {80, 2, 2, 42, false, false},    {80, 20, 20, 42, true, false},
        {80, 127, 127, 318, true, true},  {80, 128, 128, 319, true, true}, {80, 128, 128, 100, false, false},
        // System chosen in the menu while the block served channel 4: only
        // the PSR-S910's XG test reads the menu entry.
        {41, 128, 3, 42, false, false},   {59, 128, 3, 273, true, false},  {70, 128, 3, 272, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 part %2 channel %3 type %4").arg(c.code).arg(c.part).arg(c.channel).arg(c.type).toStdString());
        Rig rig(c.code, 2, {0, 0, 0});
        rig.x().AutoSysex = rig.x().YamahaDspsEnabled = true;
        rig.x().BlockState = [&c](int dsp) {
            return dsp == 1 ? YamahaBlockState{true, c.type, c.part, c.channel} : YamahaBlockState{};
        };
        rig.b->SwitchGroup(rig.group("xg"));
        EXPECT_EQ(rig.x().WithDsp.Enabled, c.xg);
        rig.b->SwitchGroup(rig.group("gm2"));
        EXPECT_EQ(rig.x().WithDsp.Enabled, c.gm2);
        // Panel: a block to use on the main output.
        rig.x().Opening.DspxIndexToUse = 2;
        rig.b->SwitchGroup(rig.group("panel"));
        EXPECT_TRUE(rig.x().WithDsp.Enabled);
        rig.x().AutoSysex = false;
        rig.b->SwitchGroup(rig.group("xg"));
        rig.b->SwitchGroup(rig.group("panel"));
        EXPECT_FALSE(rig.x().WithDsp.Enabled);
    }
    bool stored = false;
    Rig rig(62, 2, {0, 0, 0});
    rig.x().StoreWithDsp = [&stored](bool on) { stored = on; };
    rig.x().WithDspChanged(true);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(rig.x().WithDsp.Checked);
}

// ---------------------------------------------------------------------------
// Voice clicks, preview and the send queue

TEST(YamahaChoose, LiveVoiceClickIsHeardOnceAndEndsItsNote)
{
    Rig rig(62, 2, {0, 0, 90});
    rig.showCategory("xg", "Piano");
    const SoundGroup& xg = rig.set->Groups[size_t(rig.group("xg"))];
    const SoundEntry& e0 = xg.Sounds.Entries[size_t(xg.entryOf(rig.b->current().CategoryRow, 0))];
    rig.out.Live = true;
    rig.b->LB_SoundsClick(0);
    QStringList expected{QStringLiteral("0 2:b2 0 %1").arg(e0.CC00), QStringLiteral("0 2:b2 32 %1").arg(e0.CC32),
                         QStringLiteral("0 2:c2 %1 0").arg(e0.Patch), "0 2:92 48 110"};
    EXPECT_EQ(rig.out.Log, expected);
    EXPECT_EQ(rig.values(), (std::array<int, 3>{e0.CC00, e0.CC32, e0.Patch}));
    rig.clock.advance(299);
    EXPECT_EQ(rig.out.Log.size(), 4);
    rig.clock.advance(1);
    EXPECT_EQ(rig.out.Log.last(), "300 2:82 48 0");
    EXPECT_TRUE(rig.x().NewVoiceEnabled);
    EXPECT_EQ(rig.x().NewVoiceMark, 3);
    EXPECT_EQ(rig.x().NewVoiceCaption, rig.b->current().Sounds[0]);

    // Two clicks within 300 ms: the first note ends, 5 ms pass, the next starts.
    rig.out.Log.clear();
    rig.b->LB_SoundsClick(0);
    rig.clock.advance(100);
    rig.b->LB_SoundsClick(1);
    rig.clock.advance(10);
    const QStringList tail = rig.out.Log.mid(rig.out.Log.size() - 2);
    EXPECT_EQ(tail, (QStringList{"400 2:82 48 0", "405 2:92 48 110"}));
    rig.clock.advance(1000);
    EXPECT_EQ(rig.out.Log.count("400 2:82 48 0") + rig.out.Log.filter(QRegularExpression("^7\\d\\d 2:82 48 0$")).size(), 2);
    EXPECT_FALSE(rig.b->PreviewSounding());

    // A click that is not heard ends a sounding note at once and keeps its values.
    rig.b->LB_SoundsClick(0);
    rig.out.Live = false;
    rig.out.Log.clear();
    rig.b->LB_SoundsClick(1);
    EXPECT_EQ(rig.out.Log.filter("keep").size(), 3);
    EXPECT_EQ(rig.out.Log.last(), QStringLiteral("%1 2:82 48 0").arg(rig.clock.Now));
    EXPECT_FALSE(rig.b->PreviewSounding());

    // Stopped without a held port: pending values, nothing sent, no note.
    Rig cold(62, 2, {0, 0, 90});
    cold.showCategory("xg", "Piano");
    cold.b->LB_SoundsClick(0);
    EXPECT_EQ(cold.out.Log, (QStringList{QStringLiteral("keep 2 cc0=%1").arg(e0.CC00), QStringLiteral("keep 2 cc32=%1").arg(e0.CC32),
                                         QStringLiteral("keep 2 pc=%1").arg(e0.Patch)}));
    EXPECT_TRUE(cold.clock.Timers.empty());
}

TEST(YamahaChoose, NewVoiceChoosesTheNamedVoiceInItsOwnListsAndKeepsTheShownGroup)
{
    // The voice chosen last is chosen again in the lists it came from, even
    // while another group is shown or another category of its group was
    // opened since; the group on show stays on show with its lists.
    struct Case {
        int code;
        const char* first;  // the Panel category of the choice
        const char* later;  // the group shown after the choice
        const char* category;
    };
    for (const Case& c : {Case{80, "Piano", "xg", "Strings"}, Case{97, "Piano & E.Piano", "gm2", "Strings"},
                          Case{80, "Piano", "panel", "Organ"}, Case{97, "Piano & E.Piano", "panel", "Organ"}}) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.later);
        Rig rig(c.code, 2, {0, 0, 24});
        rig.showCategory("panel", QString::fromUtf8(c.first));
        const int pianoRow = rig.b->current().CategoryRow;
        rig.x().SoundClick(1);
        const std::array<int, 3> chosen = rig.values();
        ASSERT_NE(chosen, (std::array<int, 3>{0, 0, 24}));
        const QString caption = rig.x().NewVoiceCaption;
        rig.showCategory(c.later, QString::fromLatin1(c.category));
        const int shown = rig.b->View.Current;
        const CategoryView before = rig.b->current();
        ASSERT_FALSE(before.Sounds.isEmpty());
        rig.out.Live = true;
        rig.out.Log.clear();
        rig.x().NewVoice();
        EXPECT_EQ(rig.values(), chosen);
        EXPECT_TRUE(rig.out.Log.join('\n').contains(QStringLiteral("2:c2 %1 0").arg(chosen[2])))
            << rig.out.Log.join('\n').toStdString();
        EXPECT_EQ(rig.x().NewVoiceCaption, caption);
        EXPECT_EQ(rig.b->View.Current, shown);
        EXPECT_EQ(rig.x().ShownGroup, shown);
        if (shown != rig.group("panel")) {
            EXPECT_EQ(rig.b->current().CategoryRow, before.CategoryRow);
            EXPECT_EQ(rig.b->current().Sounds, before.Sounds);
        }
        const CategoryView& panel = rig.b->View.Groups[size_t(rig.group("panel"))].View;
        EXPECT_EQ(panel.CategoryRow, pianoRow);
        EXPECT_EQ(panel.SoundRow, 1);
    }
}

// A voice's spaced effect messages go out before its test note, which then
// lasts its 300 ms: from a list and as a search hit, with and without the
// Organ Flutes step of a Tyros 5 Panel voice.
TEST(YamahaChoose, VoiceEffectsGoOutBeforeTheTestNote)
{
    struct Case {
        int code;
        const char* group;
        bool hit;
    };
    for (const Case& c : {Case{74, "panel", false}, Case{74, "xg", false}, Case{87, "legacy", false},
                          Case{74, "panel", true}, Case{87, "gm2", true}}) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.group << (c.hit ? " hit" : ""));
        Rig rig(c.code, 2, {0, 0, 0});
        rig.x().EffectStep = [&rig](YamahaExtras& x, const YamahaEffectClick&) {
            x.queue().Then(50, [&rig] { rig.out.Log << QStringLiteral("%1 effects").arg(rig.clock.Now); });
        };
        rig.x().OrganFlutesStep = [&rig](YamahaExtras& x, const QString&) {
            x.queue().Then(50, [&rig] { rig.out.Log << QStringLiteral("%1 flutes").arg(rig.clock.Now); });
        };
        rig.b->SwitchGroup(rig.group(c.group));
        rig.b->LB_CategoriesClick(0);
        rig.out.Live = true;
        if (c.hit)
            rig.x().SearchHit(rig.group(c.group), 0);
        else
            rig.b->LB_SoundsClick(0);
        rig.clock.advance(1000);
        const bool flutes = c.code == 74 && !c.hit && QLatin1String(c.group) == QLatin1String("panel");
        QStringList tail;
        if (flutes) tail << "50 flutes";
        const int at = flutes ? 100 : 50;
        tail << QStringLiteral("%1 effects").arg(at) << QStringLiteral("%1 2:92 48 110").arg(at)
             << QStringLiteral("%1 2:82 48 0").arg(at + 300);
        ASSERT_GE(rig.out.Log.size(), 3 + tail.size()) << rig.out.Log.join(" | ").toStdString();
        EXPECT_EQ(rig.out.Log.mid(3), tail) << rig.out.Log.join(" | ").toStdString();
        EXPECT_TRUE(rig.out.Log[2].startsWith("0 2:c2 "));
    }
}

TEST(YamahaChoose, ModelsWithoutPreviewAndClicksWithoutRows)
{
    // Tyros 2 and the PSR-S play no note and have no New Voice.
    for (int code : {31, 41}) {
        Rig rig(code, 2, {0, 0, 0});
        rig.showCategory("xg", "Piano");
        rig.out.Live = true;
        rig.b->LB_SoundsClick(0);
        EXPECT_EQ(rig.out.Log.size(), 3);
        EXPECT_EQ(rig.x().NewVoiceCaption, "---");
        rig.out.Log.clear();
        rig.b->LB_SoundsClick(-1);
        rig.b->LB_SoundsClick(100000);
        EXPECT_TRUE(rig.out.Log.isEmpty());
    }
}

TEST(YamahaChoose, ClickStepsRunInOrderThroughOneQueue)
{
    Rig rig(62, 2, {0, 0, 0});
    QStringList steps;
    rig.x().OrganFlutesStep = [&rig](YamahaExtras& x, const QString& voice) {
        x.queue().Then(50, [&rig, voice] { rig.out.Log << QStringLiteral("%1 flutes %2").arg(rig.clock.Now).arg(voice); });
    };
    rig.x().EffectStep = [&steps](YamahaExtras&, const YamahaEffectClick& c) {
        steps << QStringLiteral("%1 %2 %3").arg(c.Group).arg(c.Entry).arg(c.Data ? "data" : "none");
    };
    rig.showCategory("panel", "Piano");
    const QString name = rig.b->current().Sounds[0];
    rig.out.Live = true;
    rig.b->LB_SoundsClick(0);
    rig.clock.advance(10);
    rig.showCategory("xg", "Piano");
    rig.b->LB_SoundsClick(0);  // queued behind the flutes message
    EXPECT_EQ(rig.out.Log.size(), 3);  // the first voice's test note follows its flutes message
    rig.clock.advance(100);
    ASSERT_EQ(rig.out.Log.size(), 10);
    EXPECT_EQ(rig.out.Log[3], QStringLiteral("50 flutes %1").arg(name));
    EXPECT_EQ(rig.out.Log[4], "50 2:92 48 110");
    EXPECT_TRUE(rig.out.Log[5].startsWith("50 2:b2 0 "));
    EXPECT_EQ(rig.out.Log[8], "50 2:82 48 0");
    EXPECT_EQ(rig.out.Log[9], "55 2:92 48 110");
    ASSERT_EQ(steps.size(), 2);
    EXPECT_TRUE(steps[0].endsWith("data"));
    EXPECT_TRUE(steps[1].endsWith("none"));
    // Cancel queues behind what is still waiting.
    rig.b->LB_SoundsClick(1);
    rig.showCategory("panel", "Piano");
    rig.b->LB_SoundsClick(0);
    const qsizetype before = rig.out.Log.size();
    rig.b->Btn_CancelClick();
    EXPECT_EQ(rig.out.Log.size(), before);  // the flutes message of the last click waits first
    rig.clock.advance(60);
    EXPECT_TRUE(rig.out.Log.filter("flutes").size() == 2);
    EXPECT_TRUE(rig.out.Log.last().endsWith("2:c2 0 0"));
    EXPECT_EQ(rig.values(), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace yamahachoosetest

namespace yamahachoosetest {

// A step that queues further steps while it runs (an effect step sending its
// blocks one after the other) keeps their gaps: nothing leaves early.
TEST(YamahaChoose, StepsQueuedByARunningStepKeepTheirGaps)
{
    FakeClock clock;
    YamahaSendQueue q([&clock](int ms, std::function<void()> done) { clock.after(ms, std::move(done)); });
    QStringList sent;
    auto note = [&](const char* what) { return [&sent, &clock, what] { sent << QStringLiteral("%1 %2").arg(clock.Now).arg(what); }; };
    q.Send([&] {
        sent << QStringLiteral("%1 voice").arg(clock.Now);
        q.Then(50, note("flutes"));
        q.Then(5, note("block"));
    });
    q.Send(note("preview"));
    EXPECT_EQ(sent, QStringList{"0 voice"});
    clock.advance(49);
    EXPECT_EQ(sent, QStringList{"0 voice"});
    clock.advance(100);
    const QStringList expected{"0 voice", "50 flutes", "55 block", "55 preview"};
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(q.Busy());
}

}  // namespace yamahachoosetest
