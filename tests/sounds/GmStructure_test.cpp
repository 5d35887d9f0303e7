// The GM-structure sets with banks (Tyros 1, Korg i30, Limex Alpin Master
// 16 and 32, Soli GM Alpha): their tables, name queries with the
// converter's repairs, the views and their switch, the bank radios, the
// MegaVoice list, the kit clicks and the opener.
#include "sounds/SoundsTestUtil.h"

#include "core/EventSwitch.h"
#include "core/SongDocument.h"
#include "sounds/GmStructureSet.h"
#include "sounds/SoundLists.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/DrumKits.h"
#include "sounds/browser/GmStructureBrowser.h"

#include <map>
#include <memory>
#include <vector>

using namespace vlx;

namespace {

struct GsSent {
    uint8_t s, d1, d2;
    bool operator==(const GsSent&) const = default;
};

struct GsOutput : IBrowserOutput {
    std::vector<GsSent> sent;
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override { sent.push_back({status, d1, d2}); }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

const GmStructureSet& gsSetOf(int code)
{
    static std::map<int, std::unique_ptr<GmStructureSet>> sets;
    auto& s = sets[code];
    if (!s) {
        QStringList messages;
        s = GmStructureSet::create(*gmStructureDesc(code), soundtest::sourceData(), messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    return *s;
}

NameQuerySettings gsNames(bool autoProg, bool german = false) { return {autoProg, german}; }

struct StructRig {
    SongDocument doc;
    GsOutput out;
    std::map<QString, bool> stored;
    std::unique_ptr<GmStructureBrowser> b;
    explicit StructRig(int code)
    {
        doc.AutoBackupChanged = false;
        GmViewStore store;
        store.Read = [this](const QString& k) { return stored.count(k) ? stored.at(k) : false; };
        store.Write = [this](const QString& k, bool v) { stored[k] = v; };
        b = std::make_unique<GmStructureBrowser>(gsSetOf(code), doc, out, store);
    }
    void renew(int code)
    {
        GmViewStore store;
        store.Read = [this](const QString& k) { return stored.count(k) ? stored.at(k) : false; };
        store.Write = [this](const QString& k, bool v) { stored[k] = v; };
        b = std::make_unique<GmStructureBrowser>(gsSetOf(code), doc, out, store);
    }
    bool open(int strip, bool autoProg = false, bool german = false)
    {
        OpenRequest r;
        r.Strip = strip;
        r.AutoProgChange = autoProg;
        r.German = german;
        return b->Prepare(r).shown();
    }
    const TMidiChannelData& strip(int s) const { return doc.song().MidiData[size_t(s)]; }
};

// Kept values and event bytes of a strip: MSB, LSB, program.
std::vector<int> gsBytesOf(const TMidiChannelData& d)
{
    auto ev = [](PtrMidiEvent e, int i) { return e ? int(e->Value[size_t(i)]) : -1; };
    return {d.CtrlArray[0].CtrlValue, ev(d.CtrlArray[0].CtrlEvent, 1), d.CtrlArray[32].CtrlValue,
            ev(d.CtrlArray[32].CtrlEvent, 1), d.Patch, ev(d.PatchEvent, 0)};
}

}  // namespace

TEST(GmStructureSets, TablesHoldTheSizesOfEachSet)
{
    const GmStructureSet& ty = gsSetOf(9);
    size_t entries = 0;
    for (const auto& row : ty.Map) entries += row.size();
    EXPECT_EQ(entries, 1140u);
    EXPECT_EQ(ty.Map[16].size(), 33u);
    EXPECT_EQ(ty.Kits.size(), 36u);
    ASSERT_EQ(ty.MegaVoices.size(), 10u);
    EXPECT_EQ(ty.MegaVoices.front().Name, "MegaVoice 12StrGuitar");
    EXPECT_EQ(ty.MegaVoices.back().Name, "MegaVoice SteelGuitar");
    for (size_t i = 1; i < ty.MegaVoices.size(); ++i)
        EXPECT_LE(QString::compare(ty.MegaVoices[i - 1].Name, ty.MegaVoices[i].Name, Qt::CaseInsensitive), 0);
    EXPECT_EQ(ty.DrumSet.size(), 36);

    struct Case {
        int code;
        std::vector<std::pair<int, size_t>> banks;
        size_t kits;
    };
    const Case cases[] = {
        {24, {{1, 128}, {2, 64}, {3, 128}}, 40},
        {23, {{4, 71}, {8, 94}, {12, 128}}, 6},
        {29, {{3, 46}, {4, 32}, {5, 20}, {26, 79}, {27, 34}}, 10},
        {27, {{3, 49}, {4, 34}, {5, 20}, {26, 101}, {27, 53}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const GmStructureSet& s = gsSetOf(c.code);
        for (auto [bank, n] : c.banks) {
            ASSERT_NE(s.bank(bank), nullptr);
            EXPECT_EQ(s.bank(bank)->Sounds.size(), n);
        }
        EXPECT_EQ(s.Kits.size(), c.kits);
        EXPECT_EQ(s.KitTexts.size(), qsizetype(c.kits));
    }
    // The i30 kit view shows its own text where the queries answer the kit line's.
    EXPECT_TRUE(gsSetOf(24).KitTexts.contains("Analog Kit 2"));
    EXPECT_EQ(gsSetOf(24).DrumsChangeName(0, 0, 109, gsNames(false)), "Analog 2 Kit");
    EXPECT_EQ(gsSetOf(29).DrumSet.size(), 11);
}

TEST(GmStructureSets, SourceLinesReadByTheirForm)
{
    // Lines by hand: a bank column line with "xxx", one with too few columns, the kit row.
    QStringList source;
    for (int p = 0; p < 128; ++p) source << QStringLiteral("Cap %1").arg(p);
    source[3] = "Honky Tonk\txxx\txxx\txxx\txxx\txxx";
    source[16] = "Drawbar Organ\tHam Organ 3\tElec. Organ\tDigi. Organ\tMORINO 88' mono 2\txxx";
    source[17] = "Perc Organ\tOnly one\t";
    source << "Drum Kit\t25 808/909 Kit\t40 Brush Kit";
    auto s = GmStructureSet::fromLines(*gmStructureDesc(29), source, {}, {});
    EXPECT_EQ(s->Map[3].size(), 1u);
    ASSERT_EQ(s->Map[16].size(), 5u);
    EXPECT_EQ(s->Map[16][4].Msb, 26);
    EXPECT_EQ(s->Map[16][4].Name, "MORINO 88' mono 2");
    EXPECT_EQ(s->Map[17].size(), 1u);
    ASSERT_EQ(s->Kits.size(), 3u);
    EXPECT_EQ(s->Kits[2].Program, 40);
    // A table of another length builds nothing.
    source.removeLast();
    EXPECT_TRUE(GmStructureSet::fromLines(*gmStructureDesc(29), source, {}, {})->Kits.empty());
}

TEST(GmStructureNames, ProgramAndKitQueriesPerSet)
{
    struct Case {
        int code;
        bool kit;
        int msb, lsb, program;
        bool autoProg;
        const char* name;
    };
    const Case cases[] = {
        {9, false, 8, 1, 2, false, "MegaVoice 12StrGuitar"},
        {9, false, 121, 2, 0, false, "GM2 GrandPianoD"},
        {9, false, 5, 0, 0, false, "GrandPiano"},
        {9, false, 64, 0, 0, false, "SFX CuttingNoise"},
        {9, false, 63, 0, 4, false, "User Sound 5"},
        {9, false, 0, 99, 0, false, "Unknown"},
        {9, false, 0, 99, 0, true, "GrandPiano"},
        {9, true, 62, 0, 0, false, "User Drum 1"},
        {9, true, 120, 5, 56, false, "GM2 SFX Set"},
        {9, true, 126, 0, 35, false, "SFX Arabic Kit"},
        {9, true, 127, 0, 35, false, "Unknown"},
        {24, false, 5, 1, 0, false, "90's Piano"},
        {24, false, 0, 2, 70, false, "Unknown sound"},
        {24, false, 0, 2, 1, false, "Piano Pad"},
        {24, true, 0, 0, 25, false, "Analog Kit"},
        {24, true, 0, 4, 2, false, "Unknown drumset"},
        {23, false, 8, 5, 0, false, "E - Piano 3"},
        {23, false, 1, 0, 0, false, "Unknown sound"},
        {23, false, 1, 0, 0, true, "Grand Piano"},
        {23, true, 99, 7, 16, false, "Power"},
        {23, true, 0, 0, 1, true, "Standard"},
        {23, true, 0, 0, 1, false, "Unknown Drumkit"},
        {29, true, 0, 0, 25, false, "808/909 Kit"},
        {29, true, 0, 0, 2, true, "Drum Kit"},
        {29, true, 0, 0, 2, false, "Unknown Drumkit"},
        {27, true, 0, 0, 25, false, "808/909 Kit"},
        {27, true, 0, 0, 2, false, "Unknown Drumkit"},
        {29, false, 26, 9, 16, false, "MORINO 88' mono 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.msb << "/" << c.lsb << "/" << c.program);
        const GmStructureSet& s = gsSetOf(c.code);
        const QString got = c.kit ? s.DrumsChangeName(int8_t(c.msb), int8_t(c.lsb), int8_t(c.program), gsNames(c.autoProg))
                                  : s.ProgramChangeName(int8_t(c.msb), int8_t(c.lsb), int8_t(c.program), gsNames(c.autoProg));
        EXPECT_EQ(got, QString::fromUtf8(c.name));
    }
    EXPECT_EQ(gsSetOf(9).ProgramChangeName(0, 99, 0, gsNames(false, true)), "Unbekannt");
    EXPECT_EQ(gsSetOf(27).DrumsChangeName(0, 0, 2, gsNames(false, true)), "Unbek. Drumkit");
}

TEST(GmStructureNames, PatchNameRepairsStripsAsEachSetDoes)
{
    struct Case {
        int code, strip, msb, lsb, program;
        bool autoProg;
        const char* name;
        std::vector<int> after;  // MSB value/event, LSB value/event, program value/event
    };
    const Case cases[] = {
        // Tyros 1: strip 10 is a kit; an unknown kit becomes "Standard Kit 1" on MSB 127, program 0.
        {9, 9, 127, 0, 35, false, "Unknown", {127, 127, 0, 0, 35, 35}},
        {9, 9, 127, 0, 35, true, "Standard Kit 1", {127, 127, 0, 0, 0, 0}},
        {9, 9, 0, 0, 8, false, "Room Kit", {0, 0, 0, 0, 8, 8}},
        {9, 3, 0, 99, 0, true, "GrandPiano", {0, 0, 0, 0, 0, 0}},
        // Korg i30: LSB 4 is a kit on any strip; an unknown kit becomes 0/4/0.
        {24, 3, 0, 4, 16, false, "Power Kit", {0, 0, 4, 4, 16, 16}},
        {24, 9, 0, 0, 2, true, "GM Kit 1", {0, 0, 4, 4, 0, 0}},
        {24, 9, 0, 0, 2, false, "Unknown drumset", {0, 0, 0, 0, 2, 2}},
        {24, 2, 7, 1, 0, true, "90's Piano", {0, 0, 1, 1, 0, 0}},
        // Limex Alpin Master 16: only strip 10 holds kits.
        {23, 3, 0, 0, 16, false, "Drawbar Organ", {0, 0, 0, 0, 16, 16}},
        {23, 9, 5, 0, 33, true, "Standard", {0, 0, 0, 0, 0, 0}},
        {29, 2, 3, 0, 1, true, "Piano 2", {0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << " auto " << c.autoProg);
        Song song;
        soundtest::addChannel(song, c.strip, c.msb, c.lsb, c.program);
        const GmStructureSet& s = gsSetOf(c.code);
        const GmPatchAnswer a = s.PatchName(song, c.strip, gsNames(c.autoProg));
        EXPECT_EQ(a.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(!a.Repair.empty(), c.autoProg);
        ApplyGmStripWrite(song, a.Repair);
        EXPECT_EQ(gsBytesOf(song.MidiData[size_t(c.strip)]), c.after);
    }
}

TEST(GmStructureNames, LimexConverterSilencesTheLsbEventEvenForAKnownSound)
{
    Song song;
    soundtest::addChannel(song, 2, 4, 7, 0);
    const GmPatchAnswer a = gsSetOf(23).PatchName(song, 2, gsNames(true));
    EXPECT_EQ(a.Name, "Rhodes");
    EXPECT_TRUE(ApplyGmStripWrite(song, a.Repair));
    const TMidiChannelData& d = song.MidiData[2];
    EXPECT_EQ(d.CtrlArray[32].CtrlValue, 0);
    EXPECT_EQ(ChannelStatusOf(*d.CtrlArray[32].CtrlEvent), 0xB2);
    EXPECT_NE(d.CtrlArray[32].CtrlEvent->DLength, 3);
    // With the converter off nothing is asked of the song.
    EXPECT_TRUE(gsSetOf(23).PatchName(song, 2, gsNames(false)).Repair.empty());
}

TEST(GmStructureView, TheStoredViewSurvivesASwitchAndARestart)
{
    for (int code : {24, 23, 29, 27}) {
        SCOPED_TRACE(code);
        StructRig rig(code);
        soundtest::addChannel(rig.doc.song(), 1, 0, 0, 1);
        ASSERT_TRUE(rig.open(1));
        // Nothing stored: the bank-wise view.
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Banks);
        EXPECT_EQ(rig.b->View.SwitchVisible, code != 27);
        rig.b->ShowStructure();
        EXPECT_TRUE(rig.stored.at(gmStructureDesc(code)->ViewSetting));
        rig.renew(code);
        ASSERT_TRUE(rig.open(1));
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Structure);
        rig.b->ShowBanks();
        rig.renew(code);
        ASSERT_TRUE(rig.open(1));
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Banks);
    }
}

TEST(GmStructureView, ABankLackingTheProgramChoosesItsFirstSound)
{
    struct Case {
        int code, program, bank;
        GsSent msb, lsb, pc;
        const char* row0;
    };
    const Case cases[] = {
        {23, 40, 4, {0xB1, 0, 4}, {0xB1, 32, 0}, {0xC1, 0, 0}, "Rhodes"},
        {24, 100, 2, {0xB1, 0, 0}, {0xB1, 32, 2}, {0xC1, 0, 0}, nullptr},
        // The first entry's own program, not 0, which the bank lacks.
        {29, 0, 3, {0xB1, 0, 3}, {0xB1, 32, 0}, {0xC1, 4, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StructRig rig(c.code);
        soundtest::addChannel(rig.doc.song(), 1, 0, 0, c.program);
        ASSERT_TRUE(rig.open(1));
        rig.out.sent.clear();
        rig.b->BankRadioClick(c.bank);
        EXPECT_EQ(rig.b->View.BankListRow, 0);
        if (c.row0) {
            EXPECT_EQ(rig.b->View.BankList.value(0), c.row0);
        }
        EXPECT_EQ(rig.out.sent, (std::vector<GsSent>{c.msb, c.lsb, c.pc}));
        EXPECT_EQ(rig.b->Patch, c.pc.d1);
        // Written only at OK: the song still holds the opening sound.
        EXPECT_EQ(rig.strip(1).Patch, c.program);
        rig.b->Btn_OKClick();
        EXPECT_EQ(rig.strip(1).Patch, c.pc.d1);
    }
}

TEST(GmStructureView, MegaVoiceChoiceShowsInTheStructure)
{
    StructRig rig(9);
    soundtest::addChannel(rig.doc.song(), 2, 0, 0, 0);
    ASSERT_TRUE(rig.open(2));
    rig.b->ShowFlat();
    const int row = rig.b->View.Flat.indexOf("MegaVoice Fretless");
    ASSERT_GE(row, 0);
    rig.b->LB_FlatClick(row);
    // Tyros 1 writes at the click.
    EXPECT_EQ(gsBytesOf(rig.strip(2)), (std::vector<int>{8, 8, 0, 0, 19, 19}));
    rig.b->ShowStructure();
    EXPECT_EQ(rig.b->View.Categories.value(rig.b->View.CategoryRow), "Organ");
    EXPECT_EQ(rig.b->View.CapitalTones.value(rig.b->View.CapitalRow), "ChurchOrgan");
    EXPECT_EQ(rig.b->View.Variations.value(rig.b->View.VariationRow), "MegaVoice Fretless");
    // A capital tone plays MSB 0, LSB 0 at once and leaves the revoicer button alone.
    rig.b->SaveToRevoicerEnabled = true;
    rig.out.sent.clear();
    rig.b->LB_CapitalTonesClick(3);
    EXPECT_EQ(rig.out.sent, (std::vector<GsSent>{{0xB2, 0, 0}, {0xB2, 32, 0}, {0xC2, 19, 0}}));
    EXPECT_TRUE(rig.b->SaveToRevoicerEnabled);
}

TEST(GmStructureView, AViewSwitchNeverChangesTheStrip)
{
    for (int code : {29, 27, 24, 23}) {
        SCOPED_TRACE(code);
        StructRig rig(code);
        // A bank the program has no variation in.
        soundtest::addChannel(rig.doc.song(), 1, 2, 9, 3);
        ASSERT_TRUE(rig.open(1));
        const std::vector<int> before = gsBytesOf(rig.strip(1));
        rig.out.sent.clear();
        rig.b->ShowStructure();
        rig.b->ShowBanks();
        rig.b->ShowStructure();
        EXPECT_EQ(gsBytesOf(rig.strip(1)), before);
        EXPECT_TRUE(rig.out.sent.empty());
        EXPECT_FALSE(rig.doc.AutoBackupChanged);
    }
}

TEST(GmStructureView, ClicksWithoutASelectionChooseNothing)
{
    StructRig rig(27);
    soundtest::addChannel(rig.doc.song(), 1, 0, 0, 5);
    ASSERT_TRUE(rig.open(1));
    rig.b->ShowStructure();
    rig.b->LB_CategoriesClick(3);
    rig.out.sent.clear();
    const std::vector<int> before = gsBytesOf(rig.strip(1));
    rig.b->LB_VariationsClick(-1);
    rig.b->LB_VariationsClick(0);  // the list is empty after the category click
    rig.b->LB_BankListClick(500);
    rig.b->LB_DrumsClick(-1);
    EXPECT_TRUE(rig.out.sent.empty());
    EXPECT_EQ(gsBytesOf(rig.strip(1)), before);
    // Soli GM Alpha writes at the click.
    rig.b->LB_CapitalTonesClick(2);
    EXPECT_EQ(gsBytesOf(rig.strip(1)), (std::vector<int>{0, 0, 0, 0, 26, 26}));
}

TEST(GmStructureView, KitClicksSendTheSetsBanks)
{
    struct Case {
        int code;
        const char* kit;
        std::vector<GsSent> sent;
    };
    const Case cases[] = {
        {24, "Power Kit", {{0xB9, 0, 0}, {0xB9, 32, 4}, {0xC9, 16, 0}}},
        {29, "Brush Kit", {{0xB9, 0, 0}, {0xB9, 32, 0}, {0xC9, 40, 0}}},
        {23, "Power", {{0xB9, 0, 0}, {0xB9, 32, 0}, {0xC9, 16, 0}}},
        {9, "GM2 Jazz Set", {{0xB9, 0, 120}, {0xB9, 32, 0}, {0xC9, 32, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StructRig rig(c.code);
        soundtest::addChannel(rig.doc.song(), 9, 0, 0, 0);
        ASSERT_TRUE(rig.open(9));
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Kits);
        rig.out.sent.clear();
        rig.b->LB_DrumsClick(rig.b->View.Kits.indexOf(c.kit));
        EXPECT_EQ(rig.out.sent, c.sent);
    }
}

TEST(GmStructureOpener, ViewsCaptionsAndFallbacks)
{
    {   // i30: LSB 4 on any strip opens the kits under the fixed caption.
        StructRig rig(24);
        soundtest::addChannel(rig.doc.song(), 3, 0, 4, 16);
        ASSERT_TRUE(rig.open(3, false, true));
        EXPECT_EQ(rig.b->Caption, "Korg i30 Soundset - Drumkits");
        EXPECT_EQ(rig.b->View.Kits.value(rig.b->View.KitRow), "Power Kit");
        ASSERT_TRUE(rig.open(3, false, false));
        EXPECT_EQ(rig.b->Caption, "Korg i30 sound set - drum kits");
    }
    {   // AM16 strip 10 names channel 10 whatever the strip's channel is; a drum part elsewhere gets sounds.
        StructRig rig(23);
        soundtest::addChannel(rig.doc.song(), 9, 0, 0, 16);
        ASSERT_TRUE(rig.open(9, false, true));
        EXPECT_EQ(rig.b->Caption, "Limex ALPIN MASTER 16 - Midikanal 10");
        EXPECT_EQ(rig.b->View.Heading, "Drumsets");
        EXPECT_EQ(rig.b->View.Kits.value(rig.b->View.KitRow), "Power");
    }
    {   // Tyros 1: user kits and user voices leave the browser hidden.
        StructRig rig(9);
        soundtest::addChannel(rig.doc.song(), 4, 62, 0, 0);
        soundtest::addChannel(rig.doc.song(), 5, 63, 0, 0);
        soundtest::addChannel(rig.doc.song(), 6, 126, 0, 0);
        EXPECT_FALSE(rig.open(4));
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Kits);
        EXPECT_EQ(rig.b->View.KitRow, -1);
        EXPECT_FALSE(rig.open(5));
        // The user voice's program stands in the lists, no variation chosen,
        // under the strip's caption.
        EXPECT_EQ(rig.b->Caption, "Yamaha Tyros - midi-channel 6");
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Structure);
        EXPECT_EQ(rig.b->View.Heading, "Categories");
        EXPECT_EQ(rig.b->View.CategoryRow, 0);
        EXPECT_EQ(rig.b->View.CapitalRow, 0);
        EXPECT_EQ(rig.b->View.CapitalTones.size(), 8);
        EXPECT_FALSE(rig.b->View.Variations.isEmpty());
        EXPECT_EQ(rig.b->View.VariationRow, -1);
        ASSERT_TRUE(rig.open(6, false, true));
        EXPECT_EQ(rig.b->Caption, "Yamaha Tyros - Midikanal 7");
        EXPECT_EQ(rig.b->View.Kits.value(rig.b->View.KitRow), "SFX Kit 1");
    }
    // Kit fallback, every set: the strip's kept program becomes 0; its
    // program change event and the browser's choice keep program 2.
    for (int code : {9, 23, 24, 27, 29}) {
        SCOPED_TRACE(code);
        StructRig rig(code);
        soundtest::addChannel(rig.doc.song(), 9, 0, 0, 2);
        ASSERT_TRUE(rig.open(9, true));
        EXPECT_EQ(rig.b->View.KitRow, 0);
        EXPECT_EQ(rig.strip(9).Patch, 0);
        EXPECT_EQ(rig.strip(9).PatchEvent->Value[0], 2);
        EXPECT_EQ(rig.b->Patch, 2);
        EXPECT_EQ(rig.b->BackupPatch, 2);
        // Opening is no edit of the song: the flags stay as they were.
        EXPECT_FALSE(rig.doc.AutoBackupChanged);
        EXPECT_FALSE(rig.doc.SongChanged);
    }
    // GM-view fallback: the kept MSB becomes 0, and the event's data byte
    // too except on the Alpin Master 32. The i30 takes its banks from the
    // LSB, which stays.
    struct StructureFallback {
        int code, msb, lsb;
        int eventMsb;  // the bank select MSB event's data byte afterwards
    };
    const StructureFallback structureCases[] = {
        {23, 2, 0, 0}, {24, 5, 9, 0}, {27, 2, 0, 0}, {29, 2, 0, 2}};
    for (const StructureFallback& c : structureCases) {
        SCOPED_TRACE(c.code);
        StructRig rig(c.code);
        rig.stored[gmStructureDesc(c.code)->ViewSetting] = true;
        rig.renew(c.code);
        soundtest::addChannel(rig.doc.song(), 1, c.msb, c.lsb, 3);
        ASSERT_TRUE(rig.open(1, false));
        EXPECT_EQ(rig.b->View.VariationRow, -1);
        EXPECT_EQ(rig.strip(1).CtrlArray[0].CtrlValue, c.msb);
        ASSERT_TRUE(rig.open(1, true));
        EXPECT_EQ(rig.b->View.VariationRow, 0);
        EXPECT_EQ(rig.strip(1).CtrlArray[0].CtrlValue, 0);
        EXPECT_EQ(rig.strip(1).CtrlArray[0].CtrlEvent->Value[1], c.eventMsb);
        EXPECT_EQ(rig.strip(1).CtrlArray[32].CtrlValue, c.lsb);
        EXPECT_EQ(rig.strip(1).CtrlArray[32].CtrlEvent->Value[1], c.lsb);
        EXPECT_EQ(rig.strip(1).PatchEvent->Value[0], 3);
        EXPECT_FALSE(rig.doc.AutoBackupChanged);
        EXPECT_FALSE(rig.doc.SongChanged);
    }
    {   // i30 bank view takes its bank from the LSB, whatever the MSB.
        StructRig rig(24);
        soundtest::addChannel(rig.doc.song(), 1, 5, 3, 7);
        ASSERT_TRUE(rig.open(1));
        EXPECT_EQ(rig.b->View.Bank, 3);
        EXPECT_EQ(rig.b->CC00, 0);
        EXPECT_EQ(rig.b->CC32, 3);
        EXPECT_EQ(rig.b->View.BankListRow, 7);
    }
    {   // AM16 bank 4 without the program: no row unless the converter is on; bank 12 always has the program.
        StructRig rig(23);
        soundtest::addChannel(rig.doc.song(), 1, 4, 0, 40);
        ASSERT_TRUE(rig.open(1));
        EXPECT_EQ(rig.b->View.BankListRow, -1);
        EXPECT_EQ(rig.b->Patch, 40);
        ASSERT_TRUE(rig.open(1, true));
        EXPECT_EQ(rig.b->View.BankListRow, 0);
        EXPECT_EQ(rig.b->Patch, 0);
    }
}

// Tyros 1 bank 8 holds, beside the MegaVoices, voices named "S.Articulation ...":
// the opener finds both kinds for a strip on MSB 8, and the MegaVoice list
// shows the MegaVoice alone.
TEST(GmStructureOpener, TyrosBank8FindsArticulationVoicesToo)
{
    QStringList source, drums;
    ASSERT_TRUE(readListFile(soundtest::sourceData() + "/sounds/Tyros/SourceData.txt", source));
    ASSERT_EQ(source.size(), 129);
    source[24] += QStringLiteral("\t3 S.Articulation Nylon");
    const auto set = GmStructureSet::fromLines(*gmStructureDesc(9), source, drums, {});
    SongDocument doc;
    GsOutput out;
    GmStructureBrowser b(*set, doc, out);
    soundtest::addChannel(doc.song(), 2, 8, 3, 24);
    soundtest::addChannel(doc.song(), 3, 8, 0, 19);
    OpenRequest r;
    r.Strip = 2;
    ASSERT_TRUE(b.Prepare(r).shown());
    EXPECT_EQ(b.View.Variations.value(b.View.VariationRow), "S.Articulation Nylon");
    EXPECT_EQ(b.View.FlatRow, -1);
    r.Strip = 3;
    ASSERT_TRUE(b.Prepare(r).shown());
    EXPECT_EQ(b.View.Variations.value(b.View.VariationRow), "MegaVoice Fretless");
    EXPECT_EQ(b.View.Flat.value(b.View.FlatRow), "MegaVoice Fretless");
}

// The drum editors name a Tyros 1 kit's notes from its DrumSet line: a "+"
// kit over the first complete kit of its kind, GM2 and SFX kits by their MSB.
TEST(GmStructureSets, TyrosDrumEditorsReadTheDrumSet)
{
    qputenv("VELMORA_SHARE_DIR", soundtest::sourceData().toUtf8());
    SoundNameProvider names;
    ASSERT_TRUE(names.createSoundSet(9));
    ASSERT_NE(names.kitSource(9), nullptr);
    const DrumKitNames two = ReadDrumNames(9, names.kitSource(9), 127, 0, 1, {});
    EXPECT_TRUE(two.Found);
    EXPECT_EQ(two.KitName, "Standard Kit 2");
    EXPECT_EQ(two.Names[31], "Snare Soft 2");
    EXPECT_EQ(two.Names[35], "Acoustic Bass Drum");  // from "Standard Kit 1"
    EXPECT_EQ(ReadDrumNames(9, names.kitSource(9), 120, 0, 56, {}).KitName, "GM2 SFX Set");
    EXPECT_EQ(ReadDrumNames(9, names.kitSource(9), 126, 0, 35, {}).KitName, "SFX Arabic Kit");
    EXPECT_EQ(ReadDrumNames(9, names.kitSource(9), 127, 0, 35, {}).Found, false);
    qunsetenv("VELMORA_SHARE_DIR");
}
