// The Roland Sound Canvas sets: their shipped maps, the name queries with
// the converter's repairs and the default map, the list clicks, the map
// buttons of one strip and of every channel, the SC-D70 preview note and the
// Sound Canvas VA's instrument path.
#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "sounds/browser/SoundWindow.h"

#include <map>
#include <memory>
#include <vector>

using namespace vlx;

namespace {

const SoundCanvasSet& scSetOf(int code)
{
    static std::map<int, std::unique_ptr<SoundCanvasSet>> sets;
    auto& s = sets[code];
    if (!s) {
        QStringList messages;
        s = SoundCanvasSet::create(*soundCanvasDesc(code), soundtest::sourceData(), messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    return *s;
}

struct ScOutput : IBrowserOutput {
    bool live = true;
    bool opens = false;        // stopped, a MIDI port opens when asked, held open or not
    bool vstRoute = false;     // every strip's route plays a VST instrument
    std::map<int, int> route;  // strip -> route
    QStringList Log;           // "strip:route:XX YY ZZ" sent, "keep strip cc=v" / "keep strip prog=v"
    bool CanSendNow(int, bool vstAtOnce) override { return live || (vstRoute && vstAtOnce); }
    bool OpensPortNow(int) override { return live || (opens && !vstRoute); }
    void Send(int strip, uint8_t s, uint8_t d1, uint8_t d2) override
    {
        Log << QStringLiteral("%1:%2 %3 %4").arg(strip).arg(s, 2, 16, QLatin1Char('0')).arg(d1).arg(d2);
    }
    void KeepController(int strip, int cc, int v) override { Log << QStringLiteral("keep %1 cc%2=%3").arg(strip).arg(cc).arg(v); }
    void KeepProgram(int strip, int v) override { Log << QStringLiteral("keep %1 prog=%2").arg(strip).arg(v); }
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int strip) const override { return route.count(strip) ? route.at(strip) : 0; }
};

struct ScRig {
    SongDocument doc;
    ScOutput out;
    std::vector<std::pair<int, std::function<void()>>> timers;
    QStringList waits;
    bool playing = false;
    std::unique_ptr<SoundCanvasBrowser> b;
    explicit ScRig(int code)
    {
        BrowserHooks h;
        h.After = [this](int ms, std::function<void()> done) { timers.push_back({ms, std::move(done)}); };
        h.Wait = [this](int ms) { out.Log << QStringLiteral("wait %1").arg(ms); };
        h.IsPlaying = [this] { return playing; };
        b = std::make_unique<SoundCanvasBrowser>(scSetOf(code), doc, out, h);
    }
    const TMidiChannelData& strip(int s) const { return doc.song().MidiData[size_t(s)]; }
    void open(int s, bool autoProg = true)
    {
        OpenRequest r;
        r.Strip = s;
        r.AutoProgChange = autoProg;
        b->Prepare(r);
    }
    void fireTimers()
    {
        auto t = std::move(timers);
        timers.clear();
        for (auto& [ms, fn] : t) fn();
    }
};

}  // namespace

// The shipped lists hold exactly the counts of every map of every model.
TEST(SoundCanvas, ShippedMapsHaveTheirCounts)
{
    struct Row {
        int code;
        std::vector<std::pair<int, int>> maps;  // sounds, kits per map
    };
    const std::vector<Row> rows = {
        {15, {{226, 10}, {418, 16}}},
        {1, {{226, 10}, {418, 14}, {774, 27}}},
        {2, {{226, 10}, {418, 14}, {1030, 41}}},
        {3, {{226, 10}, {418, 14}, {774, 25}, {1518, 39}}},
        {4, {{226, 10}, {418, 14}, {774, 25}, {1518, 39}}},
        {83, {{226, 10}, {418, 14}, {774, 25}, {1518, 39}}},
        {17, {{226, 10}, {418, 14}, {774, 25}, {1518, 39}}},
    };
    for (const Row& r : rows) {
        const SoundCanvasSet& s = scSetOf(r.code);
        ASSERT_EQ(s.mapCount(), int(r.maps.size())) << r.code;
        for (int m = 1; m <= s.mapCount(); ++m) {
            size_t sounds = 0;
            for (int p = 0; p < 128; ++p) sounds += s.map(m)[size_t(p)].size();
            EXPECT_EQ(int(sounds), r.maps[size_t(m - 1)].first) << r.code << " map " << m;
            EXPECT_EQ(int(s.map(m)[128].size()), r.maps[size_t(m - 1)].second) << r.code << " map " << m;
            EXPECT_EQ(s.SourceDrums[size_t(m - 1)].size(), qsizetype(s.map(m)[128].size()));
            for (const ScPatch& k : s.map(m)[128]) EXPECT_EQ(k.CC32, m);
        }
    }
    // The lines the maps are known by.
    const SoundCanvasSet& s = scSetOf(3);
    EXPECT_EQ(s.map(1)[7].size(), 1u);
    EXPECT_EQ(s.map(1)[7][0].Name, "Clav.");
    EXPECT_EQ(s.map(1)[0][1].CC00, 8);
    EXPECT_EQ(s.map(1)[0][1].Name, "Piano 1w");
    EXPECT_EQ(s.map(1)[128].back().CC00, 127);
    EXPECT_EQ(s.map(1)[128].back().Name, "CM-64/32L");
    EXPECT_EQ(scSetOf(15).map(1)[128].back().Name, "CM-64/32");
    EXPECT_EQ(scSetOf(15).SourceDrums[0].back(), "CM-64/32L");
    EXPECT_EQ(s.map(4)[0][1].Name, "UprightPiano");
    EXPECT_EQ(s.map(4)[0].back().Name, "Piano 1 (User2)");
    EXPECT_EQ(s.map(4)[0].back().CC00, 65);
    EXPECT_EQ(s.DrumSets[3].size(), 41);
    EXPECT_TRUE(s.SourceDrums[3].contains("Kick & Snare 1"));
}

TEST(SoundCanvas, ListOfAnotherLengthLeavesItsMapEmpty)
{
    const SoundCanvasDesc& d = *soundCanvasDesc(15);
    QStringList good;
    for (int i = 0; i < 128; ++i) good << QStringLiteral("Tone %1\t8 Var %1").arg(i);
    good << QStringLiteral("Standard\t127 CM-64/32L");
    QStringList shortList = good;
    shortList.removeLast();
    auto set = SoundCanvasSet::fromLines(d, {shortList, good}, {}, {});
    EXPECT_TRUE(set->map(1)[0].empty());
    ASSERT_EQ(set->map(2)[0].size(), 2u);
    EXPECT_EQ(set->map(2)[0][1].CC00, 8);
    EXPECT_EQ(set->map(2)[128][1].CC00, 127);
    EXPECT_EQ(set->map(2)[128][1].Name, "CM-64/32L");
}

// Strip 0 on (msb, lsb, program); name, and what the converter wrote.
TEST(SoundCanvas, PatchNameTable)
{
    struct Case {
        const char* what;
        int code, msb, lsb, prog;
        bool autoProg, german, defMap;
        int defIdx;
        const char* name;
        int msbAfter, lsbAfter;
    };
    const std::vector<Case> cases = {
        {"SC-88 map 2 variation", 15, 8, 2, 0, true, false, false, 0, "Piano 1w", 8, 2},
        {"SC-88 map 1 variation", 15, 16, 1, 0, true, false, false, 0, "Piano 1d", 16, 1},
        {"SC-88 miss, converter off", 15, 99, 2, 0, false, false, false, 0, "Piano 1", 99, 2},
        {"SC-88Pro miss, converter off, English", 1, 99, 3, 0, false, false, false, 0, "Unknown sound", 99, 3},
        {"SC-88Pro miss, converter off, German", 1, 99, 3, 0, false, true, false, 0, "Unbek. Sound", 99, 3},
        {"SC-88Pro miss, converter on", 1, 99, 3, 0, true, false, false, 0, "Piano 1", 0, 3},
        {"SC-8850 default map 1", 4, 8, 0, 0, true, false, true, 1, "Piano 1w", 8, 1},
        {"SC-8850 own LSB beats the default", 4, 8, 4, 0, true, false, true, 1, "Upright P w", 8, 4},
        {"SC-8850 no map, converter on: LSB 0", 4, 8, 9, 0, true, false, false, 0, "Upright P w", 8, 0},
        {"VA map 3 user 64 goes to map 2", 83, 64, 3, 0, false, false, false, 0, "Piano 1", 0, 2},
        {"VA map 3 user 65 goes to map 1", 83, 65, 3, 0, false, false, false, 0, "Piano 1", 0, 1},
        {"VA map 4 user 64 is listed", 83, 64, 4, 0, false, false, false, 0, "Piano 1 (User1)", 64, 4},
        {"VA map 3 miss, converter off", 83, 99, 3, 0, false, false, false, 0, "Unknown Sound", 99, 3},
        {"SC-88 default index 4 is map 2", 15, 8, 0, 0, true, false, true, 4, "Piano 1w", 8, 2},
    };
    for (const Case& c : cases) {
        SongDocument doc;
        soundtest::addChannel(doc.song(), 0, c.msb, c.lsb, c.prog);
        const SoundCanvasSet& s = scSetOf(c.code);
        const ScPatchAnswer a = s.PatchName(doc.song(), 0, {c.autoProg, c.german}, {c.defMap, c.defIdx});
        EXPECT_EQ(a.Name, c.name) << c.what;
        ApplyGmStripWrite(doc.song(), a.Repair);
        const TMidiChannelData& d = doc.song().MidiData[0];
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, c.msbAfter) << c.what;
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], c.msbAfter) << c.what;
        EXPECT_EQ(d.CtrlArray[32].CtrlValue, c.lsbAfter) << c.what;
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], c.lsbAfter) << c.what;
    }
}

TEST(SoundCanvas, KitAndProgramChangeNames)
{
    // Kits: an unknown program is the map's first kit; the converter sets the program 0.
    SongDocument doc;
    soundtest::addChannel(doc.song(), 9, 0, 1, 1);
    doc.song().MidiData[9].DrumPart = 1;
    const SoundCanvasSet& sc88 = scSetOf(15);
    ScPatchAnswer a = sc88.PatchName(doc.song(), 9, {true, false}, {});
    EXPECT_EQ(a.Name, "Standard");
    ApplyGmStripWrite(doc.song(), a.Repair);
    EXPECT_EQ(doc.song().MidiData[9].Patch, 0);
    EXPECT_EQ(doc.song().MidiData[9].PatchEvent->Value[0], 0);
    EXPECT_EQ(sc88.DrumsChangeName(0, 1, 8, {}), "Room");
    EXPECT_EQ(sc88.DrumsChangeName(99, 1, 8, {}), "Room");
    EXPECT_EQ(sc88.DrumsChangeName(0, 1, 127, {}), "CM-64/32");

    // No bank select before the program change (255/255).
    const int8_t none = int8_t(-1);
    EXPECT_EQ(scSetOf(4).ProgramChangeName(none, none, 0, {true, false}, {}), "Piano 1");
    EXPECT_EQ(scSetOf(2).ProgramChangeName(none, none, 0, {false, true}, {}), "Unbek. Sound");
    EXPECT_EQ(scSetOf(17).ProgramChangeName(none, none, 0, {false, false}, {}), "Unknown sound");
    EXPECT_EQ(scSetOf(17).ProgramChangeName(none, none, 0, {true, false}, {}), "Piano 1");
    EXPECT_EQ(scSetOf(3).ProgramChangeName(8, 1, 0, {false, false}, {}), "Piano 1w");

    // A strip without bank select events: nothing is created, the same answer every time.
    SongDocument bare;
    soundtest::addChannel(bare.song(), 0, -1, -1, 0);
    for (int i = 0; i < 2; ++i) {
        const ScPatchAnswer b = scSetOf(4).PatchName(bare.song(), 0, {true, false}, {});
        EXPECT_EQ(b.Name, "Piano 1");
        EXPECT_FALSE(ApplyGmStripWrite(bare.song(), b.Repair));
        EXPECT_EQ(bare.song().MidiData[0].CtrlArray[32].CtrlValue, 255);
    }
}

TEST(SoundCanvas, NameProviderServesTheCodes)
{
    SoundNameProvider names(soundtest::sourceData(), QString());
    SongDocument doc;
    soundtest::addChannel(doc.song(), 0, 8, 0, 0);
    for (int code : {15, 1, 2, 3, 4, 83, 17}) {
        ASSERT_TRUE(names.createSoundSet(code));
        EXPECT_NE(names.soundCanvasSet(code), nullptr);
        EXPECT_NE(names.kitSource(code), nullptr);
    }
    names.AutoProgChange = true;
    names.ReadSoundCanvasMap = [] { return ScDefaultMap{true, 1}; };
    EXPECT_EQ(names.PatchName(4, doc.song(), 0), "Piano 1w");
    EXPECT_EQ(doc.song().MidiData[0].CtrlArray[32].CtrlValue, 1);
    EXPECT_EQ(names.DrumsChangeName(4, 0, 0, 8), "Room");
}

TEST(SoundCanvas, ClicksWriteAndSendTheChoice)
{
    ScRig rig(15);
    soundtest::addChannel(rig.doc.song(), 0, 0, 2, 0);
    rig.open(0);
    EXPECT_EQ(rig.b->View.Maps.Checked, 2);
    EXPECT_EQ(rig.b->Caption, "Roland SC-88 - midi-channel 1");
    rig.b->LB_CategoriesClick(0);
    ASSERT_EQ(rig.b->View.CapitalTones.size(), 8);
    rig.b->LB_CapitalTonesClick(0);
    rig.b->LB_VariationsClick(1);  // "Piano 1w"
    EXPECT_EQ(rig.strip(0).CtrlArray[0].CtrlValue, 8);
    EXPECT_EQ(rig.strip(0).CtrlArray[32].CtrlValue, 2);
    EXPECT_EQ(rig.out.Log, QStringList({"0:b0 0 0", "0:b0 32 2", "0:c0 0 0", "0:b0 0 8", "0:b0 32 2", "0:c0 0 0"}));

    // A kit click sends the LSB and the program only.
    ScRig kit(3);
    soundtest::addChannel(kit.doc.song(), 9, 0, 1, 0);
    kit.doc.song().MidiData[9].DrumPart = 1;
    kit.open(9);
    ASSERT_EQ(kit.b->View.Shown, GmStructureView::Mode::Kits);
    EXPECT_EQ(kit.b->View.Maps.Checked, 1);
    kit.b->LB_DrumsClick(1);  // "Room"
    EXPECT_EQ(kit.out.Log, QStringList({"9:b9 32 1", "9:c9 8 0"}));
    EXPECT_EQ(kit.strip(9).Patch, 8);
}

// OK on the SC-D70 also writes the events' untransposed copies, so that they
// equal the committed bytes; the other Sound Canvas browsers leave them.
TEST(SoundCanvas, ScD70OkAlsoWritesTheUntransposedBytes)
{
    struct Case {
        int code;
        bool written;
    };
    for (const Case c : {Case{17, true}, Case{15, false}, Case{4, false}}) {
        SCOPED_TRACE(c.code);
        ScRig rig(c.code);
        soundtest::addChannel(rig.doc.song(), 0, 0, 2, 0);
        rig.open(0);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_CapitalTonesClick(1);
        rig.b->LB_VariationsClick(1);  // a variation of the second piano: another bank
        const TMidiChannelData& d = rig.strip(0);
        ASSERT_NE(d.CtrlArray[0].CtrlEvent, nullptr);
        ASSERT_NE(d.PatchEvent, nullptr);
        const int program = d.Patch;
        ASSERT_NE(program, 0);
        rig.b->Btn_OKClick();
        const int msb = d.CtrlArray[0].CtrlEvent->Value[1];
        ASSERT_NE(msb, 0);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->ValueOrg[1], c.written ? msb : 0);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->ValueOrg[1], c.written ? d.CtrlArray[32].CtrlEvent->Value[1] : 2);
        EXPECT_EQ(d.PatchEvent->ValueOrg[0], c.written ? program : 0);
    }
}

TEST(SoundCanvas, MapButtonKeepsOrFallsBack)
{
    // A variation the new map has is kept; one it lacks falls back to the capital tone.
    ScRig rig(3);
    soundtest::addChannel(rig.doc.song(), 0, 8, 4, 0);  // "Upright P w"
    rig.open(0);
    EXPECT_EQ(rig.b->View.Maps.Checked, 4);
    rig.b->MapButtonClick(1);
    EXPECT_EQ(rig.b->View.Variations[rig.b->View.VariationRow], "Piano 1w");
    EXPECT_EQ(rig.b->CC00, 8);
    EXPECT_EQ(rig.strip(0).CtrlArray[32].CtrlValue, 1);
    ScRig lack(3);
    soundtest::addChannel(lack.doc.song(), 0, 1, 4, 0);  // "UprightPiano": map 1 lacks MSB 1
    lack.open(0);
    lack.out.Log.clear();
    lack.b->MapButtonClick(2);
    EXPECT_EQ(lack.b->CC00, 0);
    EXPECT_EQ(lack.b->View.VariationRow, 0);
    EXPECT_EQ(lack.strip(0).CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(lack.out.Log, QStringList({"0:b0 0 0", "0:b0 32 2", "0:c0 0 0"}));

    // Kits: the map's first kit when it lacks the program; only LSB and program are heard.
    ScRig kit(3);
    soundtest::addChannel(kit.doc.song(), 9, 0, 4, 59);
    kit.doc.song().MidiData[9].DrumPart = 1;
    kit.open(9);
    kit.out.Log.clear();
    kit.b->MapButtonClick(1);
    EXPECT_EQ(kit.b->Patch, 0);
    EXPECT_EQ(kit.b->View.KitRow, 0);
    EXPECT_EQ(kit.out.Log, QStringList({"9:b9 32 1", "9:c9 0 0"}));

    // No capital tone chosen: the button does nothing.
    ScRig none(3);
    soundtest::addChannel(none.doc.song(), 0, 0, 4, 0);
    none.open(0);
    none.b->LB_CategoriesClick(1);
    none.out.Log.clear();
    none.b->MapButtonClick(1);
    EXPECT_TRUE(none.out.Log.isEmpty());
    EXPECT_EQ(none.strip(0).CtrlArray[32].CtrlValue, 4);
}

// The opener shows the kit list's own spellings; a map button lists the
// kits by the names of the map's kit row, row for row the same kits.
TEST(SoundCanvas, MapButtonListsTheKitsByTheirNames)
{
    struct Case {
        int code, openLsb, program, map;
        const char* opened;  // the chosen kit's row as the opener shows it
        const char* chosen;  // ... and after the map button
        const char* last;    // the last row after the map button
    };
    const Case cases[] = {
        {3, 4, 40, 4, "Brush 1", "Brush", "Kit 4-065"},     // the same map again
        {3, 1, 40, 4, "Brush", "Brush", "Kit 4-065"},
        {15, 2, 0, 1, "Standard 1", "Standard", "CM-64/32"},  // the SC-88's list spells it "CM-64/32L"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScRig rig(c.code);
        soundtest::addChannel(rig.doc.song(), 9, 0, c.openLsb, c.program);
        rig.doc.song().MidiData[9].DrumPart = 1;
        rig.open(9);
        ASSERT_GE(rig.b->View.KitRow, 0);
        EXPECT_EQ(rig.b->View.Kits[rig.b->View.KitRow], c.opened);
        rig.b->MapButtonClick(c.map);
        const ScVariations& kits = scSetOf(c.code).map(c.map)[128];
        ASSERT_EQ(rig.b->View.Kits.size(), qsizetype(kits.size()));
        ASSERT_GE(rig.b->View.KitRow, 0);
        EXPECT_EQ(rig.b->View.Kits[rig.b->View.KitRow], c.chosen);
        EXPECT_EQ(rig.b->View.Kits.back(), c.last);
    }
}

// The drum editors on the strip's channel follow both a kit click and a map
// button; only the kit click holds their page switch until OK or Cancel.
TEST(SoundCanvas, DrumEditorsFollowAMapButtonWithoutHoldingTheirPages)
{
    SongDocument doc;
    soundtest::addChannel(doc.song(), 9, 0, 4, 40);
    doc.song().MidiData[9].DrumPart = 1;
    NoBrowserOutput out;
    QStringList calls;
    BrowserHooks h;
    auto log = [&calls](const char* what) {
        return [&calls, what](int ch, int m, int l, int p) {
            calls << QStringLiteral("%1 %2 %3/%4/%5").arg(QLatin1String(what)).arg(ch).arg(m).arg(l).arg(p);
        };
    };
    h.KitAuditioned = log("held");
    h.KitListed = log("follows");
    SoundCanvasBrowser b(scSetOf(3), doc, out, h);
    OpenRequest r;
    r.Strip = 9;
    b.Prepare(r);
    b.MapButtonClick(1);  // map 1 has kit 40 too
    b.LB_DrumsClick(1);   // "Room"
    EXPECT_EQ(calls, QStringList({"follows 9 0/1/40", "held 9 0/1/8"}));
}

// Every channel: only strips on a Sound Canvas route change, each by its own
// route's rule; the song is marked changed; the browser keeps its own choice.
TEST(SoundCanvas, AllChannelsSwitchChangesOnlySoundCanvasStrips)
{
    ScRig rig(4);
    Song& song = rig.doc.song();
    soundtest::addChannel(song, 0, 8, 4, 0);    // SC route, sound
    soundtest::addChannel(song, 1, 0, 0, 5);    // GM route
    soundtest::addChannel(song, 2, 0, 2, 10);   // SC route, already on map 2
    soundtest::addChannel(song, 9, 0, 4, 8);    // SC route, drum part
    soundtest::addChannel(song, 3, -1, -1, 7);  // SC route, no bank select events
    song.MidiData[9].DrumPart = 1;
    rig.open(0);
    rig.b->OnSoundCanvas = [](int strip) { return strip != 1; };
    EXPECT_EQ(rig.b->AllChannelsQuestion(2), "Should all channels be changed to \"Map 88\"?");
    rig.b->German = true;
    EXPECT_EQ(rig.b->AllChannelsQuestion(4), "Soll die Umstellung auf \"Map 8850\" auf allen Midikanälen erfolgen?");
    rig.doc.SongChanged = false;
    rig.out.live = false;
    const ScAllChannelsResult r = rig.b->MapButtonAllChannels(2);
    EXPECT_EQ(r.Changed, (std::vector<int>{0, 3, 9}));
    EXPECT_EQ(r.Refreshed, (std::vector<int>{0, 2, 3, 9}));
    EXPECT_TRUE(rig.doc.SongChanged);
    // The browser's own strip moved with the others: OK keeps it there.
    EXPECT_EQ(rig.b->CC00, 0);
    EXPECT_EQ(rig.b->CC32, 2);
    EXPECT_EQ(rig.b->View.Maps.Checked, 2);
    rig.b->Btn_OKClick();
    EXPECT_EQ(song.MidiData[0].CtrlArray[32].CtrlValue, 2);
    EXPECT_EQ(song.MidiData[0].CtrlArray[0].CtrlEvent->Value[1], 0);
    EXPECT_EQ(song.MidiData[0].CtrlArray[32].CtrlEvent->Value[1], 2);
    EXPECT_EQ(song.MidiData[1].CtrlArray[32].CtrlValue, 0);  // the GM strip untouched
    EXPECT_FALSE(song.MidiData[9].CtrlArray[0].CtrlEvent->isActive());
    EXPECT_EQ(song.MidiData[9].CtrlArray[32].CtrlEvent->Value[1], 2);
    EXPECT_EQ(song.MidiData[3].CtrlArray[32].CtrlValue, 255);  // no event: its record says so
    // Stopped, and the SC-8850's port cannot be opened: nothing is sent or kept.
    EXPECT_TRUE(rig.out.Log.isEmpty()) << rig.out.Log.join(' ').toStdString();

    // Live: each strip on its own channel, a drum part gets controller 0 too.
    rig.out.Log.clear();
    rig.out.live = true;
    rig.b->MapButtonAllChannels(1);
    EXPECT_TRUE(rig.out.Log.contains("9:b9 0 0"));
    EXPECT_TRUE(rig.out.Log.contains("9:b9 32 1"));
    EXPECT_TRUE(rig.out.Log.contains("2:c2 10 0"));
    EXPECT_FALSE(rig.out.Log.join(' ').contains("1:"));
}

// How each member makes the all-channels switch heard while stopped with the
// ports not held: the port opened for it (sent when it opens, else nothing,
// not even kept), the live-or-pending rule (kept), or always sent.
TEST(SoundCanvas, AllChannelsSwitchIsHeardAsTheMemberSays)
{
    const QStringList sent = {"0:b0 0 0", "0:b0 32 2", "0:c0 5 0"};
    const QStringList kept = {"keep 0 cc0=0", "keep 0 cc32=2", "keep 0 prog=5"};
    struct Case {
        int code;
        bool opens;
        QStringList log;
    };
    const Case cases[] = {
        {15, true, sent}, {15, false, {}},  {1, true, sent},   {1, false, {}},    {2, true, sent},
        {2, false, {}},   {4, true, sent},  {4, false, {}},    {3, true, kept},   {3, false, kept},
        {83, true, kept}, {83, false, kept}, {17, true, sent}, {17, false, sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.opens);
        ScRig rig(c.code);
        soundtest::addChannel(rig.doc.song(), 0, 0, 1, 5);
        rig.out.live = false;
        rig.out.opens = c.opens;
        rig.open(0);
        rig.out.Log.clear();
        rig.b->MapButtonAllChannels(2);
        EXPECT_EQ(rig.out.Log, c.log);
        EXPECT_EQ(rig.strip(0).CtrlArray[32].CtrlEvent->Value[1], 2);
    }
}

TEST(SoundCanvas, ScD70PreviewNote)
{
    ScRig rig(17);
    soundtest::addChannel(rig.doc.song(), 0, 0, 4, 0);
    rig.open(0);
    rig.b->LB_VariationsClick(1);
    EXPECT_EQ(rig.out.Log.mid(3), QStringList({"0:90 48 110"}));
    ASSERT_EQ(rig.timers.size(), 1u);
    EXPECT_EQ(rig.timers[0].first, 300);
    // A second click within 300 ms: note off, 5 ms, note on.
    rig.out.Log.clear();
    rig.b->LB_VariationsClick(2);
    EXPECT_EQ(rig.out.Log.mid(3), QStringList({"0:80 48 0", "wait 5", "0:90 48 110"}));
    rig.out.Log.clear();
    rig.fireTimers();  // the first timer finds its note ended; the second ends the last one
    EXPECT_EQ(rig.out.Log, QStringList({"0:80 48 0"}));

    // A kit previews note 38.
    ScRig kit(17);
    soundtest::addChannel(kit.doc.song(), 9, 0, 4, 0);
    kit.doc.song().MidiData[9].DrumPart = 1;
    kit.open(9);
    kit.b->LB_DrumsClick(3);
    EXPECT_EQ(kit.out.Log.back(), "9:99 38 110");

    // While playing: no preview, and a sounding one ends at once.
    rig.out.Log.clear();
    rig.b->LB_VariationsClick(1);
    rig.playing = true;
    rig.out.Log.clear();
    rig.b->LB_VariationsClick(2);
    EXPECT_EQ(rig.out.Log.mid(3), QStringList({"0:80 48 0"}));
    EXPECT_FALSE(rig.b->PreviewSounding());
}

// Stopped with the ports not held: the SC-D70 opens the strip's port for a
// variation or kit click and previews it; its capital-tone click and the
// other members keep the choice for the next start, as does a VST route.
TEST(SoundCanvas, ScD70ClickOpensThePortItself)
{
    struct Case {
        int code;
        bool vst;
        bool kit;
        QStringList log;
    };
    const Case cases[] = {
        {17, false, false, {"0:b0 0 1", "0:b0 32 4", "0:c0 0 0", "0:90 48 110"}},
        {17, false, true, {"9:b9 32 4", "9:c9 8 0", "9:99 38 110"}},
        {17, true, false, {"keep 0 cc0=1", "keep 0 cc32=4", "keep 0 prog=0"}},
        {3, false, false, {"keep 0 cc0=1", "keep 0 cc32=4", "keep 0 prog=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.vst * 2 + c.kit);
        ScRig rig(c.code);
        const int s = c.kit ? 9 : 0;
        soundtest::addChannel(rig.doc.song(), s, 0, 4, 0);
        if (c.kit) rig.doc.song().MidiData[9].DrumPart = 1;
        rig.out.live = false;
        rig.out.opens = true;
        rig.out.vstRoute = c.vst;
        rig.open(s);
        if (c.kit) rig.b->LB_DrumsClick(3);  // program 8
        else rig.b->LB_VariationsClick(1);  // bank MSB 1
        EXPECT_EQ(rig.out.Log, c.log);
        EXPECT_EQ(rig.timers.size(), c.log.back().startsWith(QLatin1String("keep")) ? 0u : 1u);
    }
    // The capital-tone click has no preview and keeps the ordinary rule.
    ScRig rig(17);
    soundtest::addChannel(rig.doc.song(), 0, 0, 4, 0);
    rig.out.live = false;
    rig.out.opens = true;
    rig.open(0);
    rig.b->LB_CategoriesClick(0);
    rig.b->LB_CapitalTonesClick(1);
    EXPECT_EQ(rig.out.Log, QStringList({"keep 0 cc0=0", "keep 0 cc32=4", "keep 0 prog=1"}));
}

// A capital-tone click that hits no tone: the SC-88 and SC-88Pro write the
// held sound into the strip again (its silent bank select MSB plays again),
// the other members only send it.
TEST(SoundCanvas, EmptyCapitalToneClickWritesOnTheOlderMembers)
{
    for (const int code : {15, 1, 2, 3, 4, 83, 17}) {
        SCOPED_TRACE(code);
        ScRig rig(code);
        soundtest::addChannel(rig.doc.song(), 0, 8, 1, 0);
        rig.doc.song().MidiData[0].CtrlArray[0].CtrlEvent->DLength = 0;
        rig.open(0);
        rig.b->LB_CategoriesClick(0);
        rig.out.Log.clear();
        rig.b->LB_CapitalTonesClick(-1);
        EXPECT_EQ(rig.out.Log, QStringList({"0:b0 0 8", "0:b0 32 1", "0:c0 0 0"}));
        EXPECT_EQ(rig.strip(0).CtrlArray[0].CtrlEvent->isActive(), code == 15 || code == 1);
    }
}

TEST(SoundCanvas, OpenerCaptionsAndMapChoice)
{
    ScRig va(83);
    soundtest::addChannel(va.doc.song(), 0, 0, 3, 0);
    OpenRequest r;
    r.Strip = 0;
    r.VstRoute = true;
    va.b->Prepare(r);
    EXPECT_EQ(va.b->Caption, " Roland Sound Canvas VA - midi-channel 1");
    EXPECT_EQ(va.b->View.Heading, "Categories:");
    EXPECT_EQ(va.b->View.Maps.Checked, 3);
    r.VstRoute = false;
    va.b->Prepare(r);
    EXPECT_EQ(va.b->Caption, " Roland SC-8820 - midi-channel 1");
    EXPECT_EQ(va.b->Policy.VstAtOnce, true);

    ScRig pro(1);
    soundtest::addChannel(pro.doc.song(), 0, 0, 7, 0);
    pro.open(0);
    EXPECT_EQ(pro.b->View.Maps.Checked, 3);
    EXPECT_EQ(pro.b->View.Maps.Captions, QStringList({"SC-55", "SC-88", "SC-88Pro"}));
}

// The opener: the LSB picks the map (the model's own for 0 and beyond the
// older maps), the program its category, capital tone and variations; the
// tenth strip shows the kits whatever its drum part. A variation or kit the
// map lacks stays unselected, or with the converter on becomes the capital
// tone (MSB 0, the LSB kept) or the first kit (program 0).
TEST(SoundCanvas, OpenerMapRowsAndFallbacks)
{
    struct Map {
        int code, lsb, checked;
    };
    for (const Map& m : {Map{15, 3, 2}, Map{15, 1, 1}, Map{1, 0, 3}, Map{1, 2, 2}, Map{3, 4, 4}, Map{3, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << m.code << " LSB " << m.lsb);
        ScRig rig(m.code);
        soundtest::addChannel(rig.doc.song(), 0, 0, m.lsb, 0);
        rig.open(0);
        EXPECT_EQ(rig.b->View.Maps.Checked, m.checked);
    }
    {
        ScRig rig(1);
        soundtest::addChannel(rig.doc.song(), 0, 0, 0, 127);
        rig.open(0, false);
        EXPECT_EQ(rig.b->View.Shown, GmStructureView::Mode::Structure);
        EXPECT_EQ(rig.b->View.CategoryRow, 15);
        EXPECT_EQ(rig.b->View.CapitalTones.size(), 8);
        EXPECT_EQ(rig.b->View.CapitalRow, 7);
        EXPECT_EQ(rig.b->View.VariationRow, 0);
    }
    for (const bool autoProg : {false, true}) {
        SCOPED_TRACE(autoProg);
        ScRig rig(3);
        soundtest::addChannel(rig.doc.song(), 0, 99, 2, 0);
        // Opening is no edit of the song, also where a fallback writes it.
        rig.doc.SongChanged = rig.doc.AutoBackupChanged = false;
        rig.open(0, autoProg);
        EXPECT_FALSE(rig.doc.SongChanged);
        EXPECT_FALSE(rig.doc.AutoBackupChanged);
        EXPECT_EQ(rig.b->View.VariationRow, autoProg ? 0 : -1);
        EXPECT_EQ(rig.strip(0).CtrlArray[0].CtrlEvent->Value[1], autoProg ? 0 : 99);
        EXPECT_EQ(rig.strip(0).CtrlArray[0].CtrlValue, autoProg ? 0 : 99);
        EXPECT_EQ(rig.strip(0).CtrlArray[32].CtrlValue, 2);
        EXPECT_EQ(rig.strip(0).Patch, 0);

        ScRig kit(3);
        soundtest::addChannel(kit.doc.song(), 9, 0, 0, 5);  // no kit on program 5
        kit.doc.SongChanged = kit.doc.AutoBackupChanged = false;
        kit.open(9, autoProg);
        EXPECT_FALSE(kit.doc.SongChanged);
        EXPECT_FALSE(kit.doc.AutoBackupChanged);
        EXPECT_EQ(kit.b->View.Shown, GmStructureView::Mode::Kits);
        EXPECT_EQ(kit.b->View.Heading, "Drumsets");
        EXPECT_FALSE(kit.b->View.Kits.isEmpty());
        EXPECT_EQ(kit.b->View.KitRow, autoProg ? 0 : -1);
        EXPECT_EQ(kit.strip(9).Patch, autoProg ? 0 : 5);
        EXPECT_EQ(kit.strip(9).CtrlArray[0].CtrlValue, 0);
        EXPECT_EQ(kit.b->BackupPatch, 5);
    }
}

// A kit program the map lacks, with the converter on: the first kit is
// shown and the strip's record plays it, while the song's program change
// keeps its program. Only the SC-880 takes that kit as its own choice, so
// that its OK writes program 0; the others write the song's program back.
TEST(SoundCanvas, KitFallbackMovesTheRecordAndOnlyTheSc880ChoosesIt)
{
    for (const int code : {15, 1, 2, 3, 4, 17, 83}) {
        SCOPED_TRACE(code);
        const bool sc880 = code == 2;
        ScRig rig(code);
        soundtest::addChannel(rig.doc.song(), 9, 0, 0, 5);  // no kit on program 5
        rig.open(9, true);
        ASSERT_EQ(rig.b->View.Shown, GmStructureView::Mode::Kits);
        EXPECT_EQ(rig.b->View.KitRow, 0);
        EXPECT_EQ(rig.strip(9).Patch, 0);
        EXPECT_EQ(rig.strip(9).PatchEvent->Value[0], 5);
        EXPECT_EQ(rig.strip(9).CtrlArray[0].CtrlEvent->Value[1], 0);
        EXPECT_EQ(rig.strip(9).CtrlArray[32].CtrlEvent->Value[1], 0);
        EXPECT_EQ(rig.b->BackupPatch, 5);
        EXPECT_EQ(rig.b->Patch, sc880 ? 0 : 5);
        rig.b->Btn_OKClick();
        EXPECT_EQ(rig.strip(9).PatchEvent->Value[0], sc880 ? 0 : 5);
        EXPECT_EQ(rig.strip(9).Patch, sc880 ? 0 : 5);
    }
}

// The Sound Canvas VA on a route that plays a VST instrument: every click,
// map switch and all-channels switch reaches the instrument at once, also
// stopped, and nothing waits for the next start; the SC-8820 in the same
// place keeps its choices for playback.
TEST(SoundCanvas, VaInstrumentRouteHearsEveryChoiceAtOnce)
{
    for (const int code : {83, 3}) {
        SCOPED_TRACE(code);
        const bool va = code == 83;
        ScRig rig(code);
        Song& song = rig.doc.song();
        soundtest::addChannel(song, 0, 0, 4, 0);
        soundtest::addChannel(song, 9, 0, 4, 0);
        song.MidiData[9].DrumPart = 1;
        rig.out.live = false;
        rig.out.vstRoute = true;
        rig.open(0);
        rig.out.Log.clear();
        rig.b->LB_VariationsClick(3);  // "Upright P w": MSB 8, which map 3 has too
        rig.b->MapButtonClick(3);
        rig.b->MapButtonAllChannels(2);
        const QStringList sent = {"0:b0 0 8", "0:b0 32 4", "0:c0 0 0",   // the variation
                                  "0:b0 0 8", "0:b0 32 3", "0:c0 0 0",   // its map 3
                                  "0:b0 0 0", "0:b0 32 2", "0:c0 0 0",   // every channel to map 2
                                  "9:b9 0 0", "9:b9 32 2", "9:c9 0 0"};
        if (va) {
            EXPECT_EQ(rig.out.Log, sent);
        } else {
            EXPECT_FALSE(rig.out.Log.join(' ').contains(':'));
            EXPECT_TRUE(rig.out.Log.contains("keep 0 cc0=8"));
            EXPECT_TRUE(rig.out.Log.contains("keep 9 cc32=2"));
        }
        // A kit click: LSB and program only.
        ScRig kit(code);
        soundtest::addChannel(kit.doc.song(), 9, 0, 4, 0);
        kit.doc.song().MidiData[9].DrumPart = 1;
        kit.out.live = false;
        kit.out.vstRoute = true;
        kit.open(9);
        kit.out.Log.clear();
        kit.b->LB_DrumsClick(1);
        const int program = scSetOf(code).map(4)[128][1].CC00;
        if (va) EXPECT_EQ(kit.out.Log, QStringList({"9:b9 32 4", QStringLiteral("9:c9 %1 0").arg(program)}));
        else EXPECT_EQ(kit.out.Log, QStringList({"keep 9 cc32=4", QStringLiteral("keep 9 prog=%1").arg(program)}));
    }
}

// The strips a solo mutes are silenced at once by most members; the SC-8820
// and the Sound Canvas VA leave a port that is not live to the next start;
// the VA's instrument hears it at once, the SC-8820's waits too.
TEST(SoundCanvas, SoloSilencesAsTheMemberSays)
{
    const std::pair<int, SoloSend> members[] = {
        {15, SoloSend::AtOnce}, {1, SoloSend::AtOnce},  {2, SoloSend::AtOnce},
        {3, SoloSend::LiveOrNextStart}, {4, SoloSend::AtOnce}, {83, SoloSend::InstrumentAtOnce},
        {17, SoloSend::AtOnce}};
    for (const auto& [code, expected] : members) {
        SCOPED_TRACE(code);
        SongDocument doc;
        ScOutput out;
        std::vector<std::pair<int, SoloSend>> soloed;
        BrowserHooks h;
        h.ToggleSolo = [&](int s, SoloSend how) { soloed.emplace_back(s, how); };
        SoundCanvasBrowser b(scSetOf(code), doc, out, h);
        soundtest::addChannel(doc.song(), 2, 0, 2, 0);
        OpenRequest r;
        r.Strip = 2;
        b.Prepare(r);
        b.CB_SoloMouseDown();
        EXPECT_EQ(soloed, (std::vector<std::pair<int, SoloSend>>{{2, expected}}));
    }
}

// A rule saved for the auto-revoicer names the opening sound as the list
// editor does: a bank select LSB that names no map is read in the default
// map the settings give (the SC-880 only with the converter on), not in the
// model's own map, whose MSB 8 is another sound.
TEST(SoundCanvas, SavedRuleNamesTheOpeningSoundInTheDefaultMap)
{
    struct Case {
        int code;
        ScDefaultMap map;
        int msb;
        const char* source;
    };
    const Case cases[] = {
        {3, {false, 1}, 8, "Upright P w"},  // the own map 4
        {3, {true, 1}, 8, "Piano 1w"},      // map 1
        {3, {true, 0}, 8, "Upright P w"},   // never set: the own map
        {2, {true, 1}, 99, "Unknown sound"},  // the SC-880 with the converter off: its own map, a miss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.map.Index * 10 + c.map.On);
        SoundNameProvider names(soundtest::sourceData(), QString());
        names.ReadSoundCanvasMap = [&c] { return c.map; };
        SongDocument doc;
        doc.song().MidiFileLoaded = true;
        soundtest::addChannel(doc.song(), 2, c.msb, 0, 0);
        NoBrowserOutput out;
        SoundWindowEnv env;
        env.Doc = &doc;
        env.Names = &names;
        env.Output = &out;
        env.MainCode = [&c] { return c.code; };
        env.StripCode = [&c](int) { return c.code; };
        SoundBrowsers browsers(env);
        const SoundBrowsers::Prepared p = browsers.Prepare(2, true);
        ASSERT_NE(p.Browser, nullptr);
        const TRevoicerRec r = p.Browser->ChoiceAsRule({});
        EXPECT_EQ(r.SourceVoiceCC00, c.msb);
        EXPECT_EQ(r.SourceVoiceCC32, 0);
        EXPECT_EQ(r.SourceVoiceName, c.source);
    }
}
