// The GM-ordered browsers without windows: what a click writes into the
// strip and what it sends or leaves pending, OK and Cancel, the Korg banks,
// kits, solo and go-to-note.
#include "SoundsTestUtil.h"

#include "core/SongBuilder.h"
#include "playback/PlayerTestUtil.h"

#include "core/EventSwitch.h"
#include "core/SongDocument.h"
#include "playback/LiveOutput.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/StripSound.h"

#include <QTemporaryDir>

#include <map>
#include <set>

using namespace vlx;

namespace {

using Msg = std::array<int, 3>;

// Records what a browser sends and keeps; plays or not, holds a port open or not.
struct RecordingOutput : IBrowserOutput {
    bool playing = false;
    bool grab = false;
    std::set<int> vstStrips;
    std::map<int, int> routes;
    std::map<int, int> channels;
    std::vector<Msg> sent;
    std::map<int, int> keptCtrl;  // controller -> value
    int keptProgram = -1;

    bool CanSendNow(int strip, bool vstAtOnce) override
    {
        if (vstStrips.count(strip)) return vstAtOnce || playing;
        return playing || grab;
    }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override { sent.push_back({status, d1, d2}); }
    void KeepController(int, int c, int v) override { keptCtrl[c] = v; }
    void KeepProgram(int, int p) override { keptProgram = p; }
    int StripChannel(int strip) const override { return channels.count(strip) ? channels.at(strip) : strip; }
    int StripRoute(int strip) const override { return routes.count(strip) ? routes.at(strip) : 0; }
    void clear()
    {
        sent.clear();
        keptCtrl.clear();
        keptProgram = -1;
    }
};

struct Rig {
    QTemporaryDir dir;
    SongDocument doc;
    RecordingOutput out;
    std::unique_ptr<GmOrderedSet> set;
    std::unique_ptr<TSoundBrowser> b;

    // Strip 1 plays bank 0/0 program 0; strip 9 the drums (MSB `drumMsb`, program 0).
    explicit Rig(int code, int drumMsb = 0)
    {
        QStringList messages;
        set = GmOrderedSet::create(*gmOrderedDesc(code), soundtest::sourceData(), dir.path() + "/", false, messages);
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        soundtest::addChannel(doc.song(), 9, drumMsb, 0, 0);
        doc.song().MidiFileLoaded = true;
        b = std::make_unique<TSoundBrowser>(*set, doc, out);
    }
    void open(int strip, bool autoProg = false)
    {
        OpenRequest r;
        r.Strip = strip;
        r.ChannelLabel = strip + 1;
        r.SoundName = QStringLiteral("Piano");
        r.AutoProgChange = autoProg;
        b->Prepare(r);
    }
    TMidiChannelData& strip(int s) { return doc.song().MidiData[size_t(s)]; }
    // The bytes of the strip's first bank select MSB, LSB and program change events.
    std::array<int, 3> events(int s)
    {
        TMidiChannelData& d = strip(s);
        return {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]};
    }
};

}  // namespace

// Three members with different message sets, played and stopped: a capital
// tone, a variation, a kit. Expected messages are the strip's channel status
// bytes with the member's bank numbers.
TEST(SoundBrowser, ChoosingSendsTheMembersMessagesLiveOrPending)
{
    struct Case {
        int code;
        bool writesAtOnce;
        std::vector<Msg> capital;  // category 3, capital tone 3: program 27, strip 1
    };
    const Case cases[] = {
        {0, false, {{0xC1, 27, 0}}},
        {19, false, {{0xB1, 0, 0}, {0xB1, 32, 0}, {0xC1, 27, 0}}},
        {14, true, {{0xB1, 0, 121}, {0xB1, 32, 0}, {0xC1, 27, 0}}},
        {13, false, {{0xB1, 0, 0}, {0xC1, 27, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (bool playing : {true, false}) {
            Rig rig(c.code);
            rig.out.playing = playing;
            rig.open(1);
            rig.b->LB_CategoriesClick(3);
            EXPECT_TRUE(rig.out.sent.empty());  // a category click changes nothing
            rig.b->LB_CapitalTonesClick(3);
            EXPECT_EQ(rig.b->Patch, 27);
            if (playing) {
                EXPECT_EQ(rig.out.sent, c.capital);
                EXPECT_EQ(rig.out.keptProgram, -1);
            } else {
                EXPECT_TRUE(rig.out.sent.empty());
                EXPECT_EQ(rig.out.keptProgram, 27);
                EXPECT_EQ(rig.out.keptCtrl.size(), c.capital.size() - 1);
            }
            // Written into the song at once only by the members that do.
            EXPECT_EQ(rig.strip(1).PatchEvent->Value[0], c.writesAtOnce ? 27 : 0);
            EXPECT_EQ(rig.strip(1).Patch, c.writesAtOnce ? 27 : 0);
        }
    }
}

TEST(SoundBrowser, VariationTakesTheMembersBankBytes)
{
    // XG: both bytes of the entry and the program recomputed; Pa1X: LSB with
    // MSB 121, written at once; GEM: MSB only, LSB kept out of the messages.
    for (int code : {19, 14, 13}) {
        SCOPED_TRACE(code);
        Rig rig(code);
        rig.out.playing = true;
        // The strip opens on the member's capital tone of program 0.
        rig.strip(1).CtrlArray[0].CtrlEvent->Value[1] = uint8_t(rig.b->Member.CapitalMsb);
        rig.open(1);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_CapitalTonesClick(0);
        ASSERT_GE(rig.b->Variations.size(), 2);
        const TPatch e = rig.set->Map[0][1];
        rig.out.clear();
        rig.b->LB_VariationsClick(1);
        if (code == 19) {
            EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB1, 0, e.CC00}, {0xB1, 32, e.CC32}, {0xC1, 0, 0}}));
            EXPECT_EQ(rig.events(1), (std::array<int, 3>{0, 0, 0}));  // not yet in the song
        } else if (code == 14) {
            EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB1, 0, 121}, {0xB1, 32, e.CC32}, {0xC1, 0, 0}}));
            EXPECT_EQ(rig.events(1), (std::array<int, 3>{121, e.CC32, 0}));
            EXPECT_EQ(rig.strip(1).CtrlArray[32].CtrlEvent->DLength, 3);
        } else {
            EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB1, 0, e.CC00}, {0xC1, 0, 0}}));
        }
        EXPECT_TRUE(rig.b->SaveToRevoicerEnabled);
        // Choosing the opening sound again disables the button.
        rig.b->LB_VariationsClick(0);
        EXPECT_FALSE(rig.b->SaveToRevoicerEnabled);
    }
}

TEST(SoundBrowser, ClicksWithoutASelectionReadNothingOutsideTheTables)
{
    Rig rig(19);
    rig.out.playing = true;
    rig.open(1);
    rig.b->LB_CategoriesClick(2);  // the variation list is now empty
    rig.out.clear();
    for (int row : {-1, 0, 5, 100000}) rig.b->LB_VariationsClick(row);
    rig.b->LB_DrumsClick(-1);
    rig.b->LB_DrumsClick(999);
    rig.b->LB_BankClick(BrowserView::User, 3);  // XG has no user bank
    EXPECT_TRUE(rig.out.sent.empty());
    EXPECT_EQ(rig.b->Patch, 0);
    // A capital-tone click with no row sends the unchanged choice once more.
    rig.b->LB_CapitalTonesClick(-1);
    EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB1, 0, 0}, {0xB1, 32, 0}, {0xC1, 0, 0}}));
    rig.b->LB_CategoriesClick(99);
    EXPECT_EQ(rig.b->CategoryRow, -1);
    EXPECT_TRUE(rig.b->CapitalTones.isEmpty());
}

TEST(SoundBrowser, KitsByMember)
{
    // GM: program only. XG drum strip (MSB 127): "SFX" kits MSB 126. G-70:
    // internal kits MSB 0 LSB 4, card kits MSB 92 LSB 25. X1: program only.
    {
        Rig rig(0);
        rig.out.playing = true;
        rig.open(9);
        ASSERT_EQ(rig.b->View, BrowserView::Kits);
        EXPECT_EQ(rig.b->Caption, QStringLiteral("GM Soundset - midi-channel 10"));
        const int room = int(rig.b->Drums.indexOf(QStringLiteral("Room")));
        ASSERT_GE(room, 0);
        rig.b->LB_DrumsClick(room);
        EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xC9, 8, 0}}));
    }
    {
        Rig rig(19, 127);
        rig.open(9);
        ASSERT_EQ(rig.b->View, BrowserView::Kits);
        int sfx = -1;
        for (int i = 0; i < rig.b->Drums.size(); ++i)
            if (rig.b->Drums[i].startsWith(QLatin1String("SFX"))) sfx = i;
        ASSERT_GE(sfx, 0);
        rig.b->LB_DrumsClick(sfx);
        EXPECT_TRUE(rig.out.sent.empty());  // stopped: pending
        EXPECT_EQ(rig.out.keptCtrl[0], 126);
        EXPECT_EQ(rig.out.keptCtrl[32], 0);
        EXPECT_EQ(rig.out.keptProgram, rig.set->Map[kDrumRow][size_t(sfx)].CC32);
    }
    {
        Rig rig(22, 0);
        rig.out.playing = true;
        rig.open(9);
        const int n = int(rig.b->Drums.size());
        ASSERT_EQ(n, 54);
        rig.b->LB_DrumsClick(47);
        const int internal = rig.set->Map[kDrumRow][47].CC00;
        EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB9, 0, 0}, {0xB9, 32, 4}, {0xC9, internal, 0}}));
        rig.out.clear();
        rig.b->LB_DrumsClick(48);
        EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB9, 0, 92}, {0xB9, 32, 25}, {0xC9, 0, 0}}));
    }
    {
        Rig rig(11);
        rig.out.playing = true;
        rig.open(9);
        rig.b->LB_DrumsClick(1);
        ASSERT_EQ(rig.out.sent.size(), 1u);
        EXPECT_EQ(rig.out.sent[0][0], 0xC9);
    }
}

// The kit goes to channel 10 once for each drum editor of the strip that
// plays its part there (the second and the third may both do).
TEST(SoundBrowser, ForcedDrumPartGetsTheKitOnChannel10WhenLive)
{
    for (int copies : {1, 2}) {
        SCOPED_TRACE(copies);
        Rig rig(11);
        std::vector<std::array<int, 4>> auditioned;
        BrowserHooks h;
        h.ForcedToChannel10 = [copies](int channel) { return channel == 4 ? copies : 0; };
        h.KitAuditioned = [&](int ch, int m, int l, int p) { auditioned.push_back({ch, m, l, p}); };
        rig.b = std::make_unique<TSoundBrowser>(*rig.set, rig.doc, rig.out, h);
        soundtest::addChannel(rig.doc.song(), 4, 3, 1, 0);
        rig.strip(4).DrumPart = 2;
        rig.out.playing = true;
        rig.open(9);  // the kit view of the tenth strip
        rig.b->MidiIndex = 4;
        rig.b->MidiChannel = 4;
        rig.b->CC00 = 3;
        rig.b->CC32 = 1;
        rig.b->LB_DrumsClick(1);
        const int p = rig.set->Map[kDrumRow][1].CC00;
        std::vector<Msg> want{{0xC4, p, 0}};
        for (int i = 0; i < copies; ++i) want.insert(want.end(), {{0xB9, 0, 3}, {0xB9, 32, 1}, {0xC9, p, 0}});
        EXPECT_EQ(rig.out.sent, want);
        EXPECT_EQ(auditioned, (std::vector<std::array<int, 4>>{{4, 3, 1, p}}));
        // Stopped: the strip's kit waits, the channel-10 copies are dropped.
        rig.out.playing = false;
        rig.out.clear();
        rig.b->LB_DrumsClick(1);
        EXPECT_TRUE(rig.out.sent.empty());
        EXPECT_EQ(rig.out.keptProgram, p);
    }
}

TEST(SoundBrowser, VstRoutesGetGmAndGm2ChoicesAtOnceOthersWhilePlaying)
{
    for (int code : {0, 16, 19}) {
        SCOPED_TRACE(code);
        Rig rig(code);
        rig.out.vstStrips = {1};
        rig.open(1);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_CapitalTonesClick(1);
        if (code == 19) {
            EXPECT_TRUE(rig.out.sent.empty());
            EXPECT_EQ(rig.out.keptProgram, 1);
        } else {
            EXPECT_EQ(rig.out.sent.back(), (Msg{0xC1, 1, 0}));
            EXPECT_EQ(rig.out.keptProgram, -1);
        }
    }
}

TEST(SoundBrowser, KorgUserAndExpansionBanks)
{
    Rig rig(14);
    rig.out.playing = true;
    rig.open(1);
    rig.b->BankButton(KorgBank::User);  // a melodic strip: the list changes, nothing else
    EXPECT_EQ(rig.b->View, BrowserView::User);
    EXPECT_TRUE(rig.out.sent.empty());
    rig.b->LB_BankClick(BrowserView::User, 130);
    EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB1, 0, 121}, {0xB1, 32, 65}, {0xC1, 2, 0}}));
    EXPECT_EQ(rig.events(1), (std::array<int, 3>{121, 65, 2}));
    rig.out.clear();
    rig.b->LB_BankClick(BrowserView::EXB2, 255);
    EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB1, 0, 121}, {0xB1, 32, 71}, {0xC1, 127, 0}}));

    // Drum part: the EXB1 button lists that bank's kits and takes a kit of it.
    // The drum editors show that kit as a plain change of kit; only a kit
    // click counts as an audition that holds their page switch.
    std::vector<std::array<int, 4>> listed, auditioned;
    BrowserHooks h;
    h.KitListed = [&](int ch, int m, int l, int p) { listed.push_back({ch, m, l, p}); };
    h.KitAuditioned = [&](int ch, int m, int l, int p) { auditioned.push_back({ch, m, l, p}); };
    rig.b = std::make_unique<TSoundBrowser>(*rig.set, rig.doc, rig.out, h);
    rig.strip(9).DrumPart = 1;
    rig.open(9);
    rig.out.clear();
    rig.b->BankButton(KorgBank::EXB1);
    EXPECT_EQ(rig.b->View, BrowserView::Kits);
    EXPECT_EQ(rig.b->Drums.size(), 64);
    EXPECT_EQ(rig.b->DrumRow, 0);  // program 0 is the first EXB1 kit
    EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB9, 0, 120}, {0xB9, 32, 68}, {0xC9, 0, 0}}));
    EXPECT_EQ(listed, (std::vector<std::array<int, 4>>{{9, 120, 68, 0}}));
    EXPECT_TRUE(auditioned.empty());
    rig.out.clear();
    rig.b->LB_DrumsClick(3);
    EXPECT_EQ(rig.out.sent, (std::vector<Msg>{{0xB9, 0, 120}, {0xB9, 32, 68}, {0xC9, 3, 0}}));
    EXPECT_EQ(rig.events(9), (std::array<int, 3>{120, 68, 3}));
    EXPECT_EQ(auditioned, (std::vector<std::array<int, 4>>{{9, 120, 68, 3}}));
    EXPECT_EQ(listed.size(), 1u);
}

TEST(SoundBrowser, CancelRestoresTheOpeningSoundAndSendsIt)
{
    struct Case {
        int code;
        std::vector<Msg> live;
        size_t keptControllers;
    };
    const Case cases[] = {
        {14, {{0xB1, 0, 5}, {0xB1, 32, 3}, {0xC1, 7, 0}}, 2},
        {39, {{0xB1, 0, 5}, {0xC1, 7, 0}}, 1},
        {0, {{0xC1, 7, 0}}, 0},
    };
    for (const Case& c : cases) {
        for (bool playing : {true, false}) {
            SCOPED_TRACE(c.code * 10 + playing);
            Rig rig(c.code);
            TMidiChannelData& d = rig.strip(1);
            d.CtrlArray[0].CtrlEvent->Value[1] = d.CtrlArray[0].CtrlValue = 5;
            d.CtrlArray[32].CtrlEvent->Value[1] = d.CtrlArray[32].CtrlValue = 3;
            d.PatchEvent->Value[0] = 7;
            d.Patch = 7;
            rig.out.playing = playing;
            rig.open(1);
            rig.b->LB_CategoriesClick(5);
            rig.b->LB_CapitalTonesClick(2);
            rig.b->LB_VariationsClick(0);
            rig.out.clear();
            rig.b->Btn_CancelClick();
            if (c.code != 0) {
                EXPECT_EQ(rig.events(1), (std::array<int, 3>{5, 3, 7}));
                EXPECT_EQ(d.CtrlArray[0].CtrlEvent->ValueOrg[1], 5);
                EXPECT_EQ(d.PatchEvent->ValueOrg[0], 7);
            }
            EXPECT_EQ(d.Patch, 7);
            EXPECT_EQ(d.PatchEvent->Value[0], 7);
            if (playing) {
                EXPECT_EQ(rig.out.sent, c.live);
            } else {
                EXPECT_TRUE(rig.out.sent.empty());
                EXPECT_EQ(rig.out.keptProgram, 7);
                EXPECT_EQ(rig.out.keptCtrl.size(), c.keptControllers);
            }
        }
    }
}

TEST(SoundBrowser, OkCommitsAndOnlyEverRaisesTheChangedFlags)
{
    // Unchanged: flags as they were, both ways.
    for (bool before : {false, true}) {
        Rig rig(19);
        rig.open(1);
        rig.doc.SongChanged = rig.doc.AutoBackupChanged = before;
        rig.b->Btn_OKClick();
        EXPECT_EQ(rig.doc.AutoBackupChanged, before);
        EXPECT_EQ(rig.doc.SongChanged, before);
    }
    // Changed: written and flagged; nothing sent by OK.
    Rig rig(19);
    rig.open(1);
    int p = 0;
    while (rig.set->Map[size_t(p)].size() < 2) ++p;
    rig.b->LB_CategoriesClick(p / 8);
    rig.b->LB_CapitalTonesClick(p % 8);
    rig.b->LB_VariationsClick(1);
    const TPatch e = rig.set->Map[size_t(p)][1];
    rig.out.clear();
    rig.b->Btn_OKClick();
    EXPECT_TRUE(rig.out.sent.empty());
    EXPECT_EQ(rig.events(1), (std::array<int, 3>{e.CC00, e.CC32, p}));
    EXPECT_TRUE(rig.doc.AutoBackupChanged);
    EXPECT_TRUE(rig.doc.SongChanged);

    // HDS: the LSB event ends silent.
    Rig hds(39);
    hds.open(1);
    hds.b->Btn_OKClick();
    EXPECT_EQ(hds.strip(1).CtrlArray[32].CtrlEvent->DLength, 0);
    EXPECT_EQ(hds.strip(1).CtrlArray[0].CtrlEvent->DLength, 3);
}

// Cancel gives the opening flags back only for the song it opened with: an
// edit another window made while the browser was open stays a change to
// save, whether or not the browser itself tried a sound.
TEST(SoundBrowser, CancelKeepsTheFlagsOfAnEditMadeElsewhere)
{
    for (int code : {19, 14}) {
        for (bool tried : {false, true}) {
            SCOPED_TRACE(testing::Message() << code << (tried ? " tried" : " untried"));
            Rig rig(code);
            rig.doc.SongChanged = rig.doc.AutoBackupChanged = false;
            rig.open(1);
            if (tried) {
                rig.b->LB_CategoriesClick(1);
                rig.b->LB_CapitalTonesClick(0);
            }
            // The event list window sets strip 9's program meanwhile.
            rig.strip(9).PatchEvent->Value[0] = 25;
            rig.doc.markChanged();
            rig.b->Btn_CancelClick();
            EXPECT_EQ(rig.events(1), (std::array<int, 3>{0, 0, 0}));
            EXPECT_TRUE(rig.doc.SongChanged);
            EXPECT_TRUE(rig.doc.AutoBackupChanged);
        }
    }
    // Without it Cancel leaves nothing to save.
    Rig rig(19);
    rig.doc.SongChanged = rig.doc.AutoBackupChanged = false;
    rig.open(1);
    rig.b->LB_CategoriesClick(1);
    rig.b->LB_CapitalTonesClick(0);
    rig.b->Btn_CancelClick();
    EXPECT_FALSE(rig.doc.SongChanged);
    EXPECT_FALSE(rig.doc.AutoBackupChanged);
}

TEST(SoundBrowser, OkInsertsAMissingBankSelectCancelLeavesItOut)
{
    // Cancel leaves a strip without bank select events as it was: no values
    // appear where none were, and nothing counts as changed. Also after a
    // member that writes the song at once auditioned another bank.
    for (int code : {19, 14}) {
        SCOPED_TRACE(code);
        Rig rig(code);
        soundtest::addChannel(rig.doc.song(), 2, -1, -1, 10);
        rig.doc.SongChanged = rig.doc.AutoBackupChanged = false;
        rig.open(2);
        rig.b->LB_CategoriesClick(1);
        rig.b->LB_CapitalTonesClick(0);
        rig.b->Btn_CancelClick();
        const TMidiChannelData& d = rig.strip(2);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent, nullptr);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent, nullptr);
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, 255);
        EXPECT_EQ(d.CtrlArray[32].CtrlValue, 255);
        EXPECT_EQ(d.PatchEvent->Value[0], 10);
        if (code == 19) EXPECT_FALSE(rig.doc.SongChanged);
    }

    Rig rig(19);
    soundtest::addChannel(rig.doc.song(), 2, -1, -1, 10);  // program change only
    rig.strip(2).PatchEvent->TimePosition = 1234;
    rig.open(2);
    rig.b->LB_CategoriesClick(1);
    rig.b->LB_CapitalTonesClick(0);
    rig.b->Btn_OKClick();
    const TMidiChannelData& d = rig.strip(2);
    ASSERT_NE(d.CtrlArray[0].CtrlEvent, nullptr);
    ASSERT_NE(d.CtrlArray[32].CtrlEvent, nullptr);
    // Both right before the program change, at its tick, on its channel.
    EXPECT_EQ(d.CtrlArray[32].CtrlEvent->NextEvent, d.PatchEvent);
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent->NextEvent, d.CtrlArray[32].CtrlEvent);
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Command, 0xB2);
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Position, d.PatchEvent->Position);
    // Played when the program change is, not at the song's start.
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent->TimePosition, 1234);
    EXPECT_EQ(d.CtrlArray[32].CtrlEvent->TimePosition, 1234);
    EXPECT_EQ(d.CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(d.PatchEvent->Value[0], 8);
}

// The loader supplies a strip's missing bank selects switched off: meta
// events holding their status byte. Playing them again switches them on as
// channel messages; HDS keeps its LSB switched off. Either way every event
// stays one the file writer can save.
TEST(SoundBrowser, SwitchedOffBankSelectsComeBackAsChannelMessages)
{
    auto switchedOn = [](const TypMidiEvent* e) { return e->DType == 1 && e->Command == 0xB1 && e->DLength == 3; };
    auto switchedOff = [](const TypMidiEvent* e) {
        return e->DType == 2 && e->Command == 0xFF && e->DLength == 0 && ChannelStatusOf(*e) == 0xB1;
    };
    struct Case {
        int code;
        bool ok;        // OK, else a capital-tone click of a member that writes at once
        bool lsbPlayed; // after it
    };
    for (const Case c : {Case{19, true, true}, Case{14, false, true}, Case{39, true, false}}) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code);
        TMidiChannelData& d = rig.strip(1);
        SwitchEventOff(d.CtrlArray[0].CtrlEvent, 1);
        SwitchEventOff(d.CtrlArray[32].CtrlEvent, 0);
        rig.open(1);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_CapitalTonesClick(1);
        if (c.ok) rig.b->Btn_OKClick();
        const TypMidiEvent* msb = d.CtrlArray[0].CtrlEvent;
        const TypMidiEvent* lsb = d.CtrlArray[32].CtrlEvent;
        EXPECT_TRUE(switchedOn(msb));
        EXPECT_EQ(msb->Value[0], 0);
        EXPECT_EQ(msb->Value[1], c.code == 14 ? 121 : 0);
        EXPECT_TRUE(c.lsbPlayed ? switchedOn(lsb) : switchedOff(lsb));
        EXPECT_EQ(lsb->Value[0], 32);
        EXPECT_EQ(d.PatchEvent->Value[0], 1);
    }
    // HDS turns a played LSB silent the way the loader does.
    Rig hds(39);
    hds.open(1);
    hds.b->Btn_OKClick();
    EXPECT_TRUE(switchedOff(hds.strip(1).CtrlArray[32].CtrlEvent));
}

// GM and GM2 silence what their solo mutes live or at the next start; the
// other members at once.
TEST(SoundBrowser, SoloSilencesAsTheMemberSays)
{
    const std::vector<std::pair<int, SoloSend>> members{{0, SoloSend::InstrumentAtOnce},
                                                        {16, SoloSend::InstrumentAtOnce},
                                                        {13, SoloSend::AtOnce},
                                                        {19, SoloSend::AtOnce},
                                                        {22, SoloSend::AtOnce}};
    for (const auto& [code, expected] : members) {
        SCOPED_TRACE(code);
        Rig rig(code);
        std::vector<std::pair<int, SoloSend>> soloed;
        BrowserHooks h;
        h.ToggleSolo = [&](int s, SoloSend how) { soloed.emplace_back(s, how); };
        rig.b = std::make_unique<TSoundBrowser>(*rig.set, rig.doc, rig.out, h);
        rig.open(1);
        rig.b->CB_SoloMouseDown();
        EXPECT_EQ(soloed, (std::vector<std::pair<int, SoloSend>>{{1, expected}}));
    }
}

TEST(SoundBrowser, SoloAndGoToNote)
{
    Rig rig(16);
    std::vector<int> soloed;
    std::vector<int32_t> moved;
    BrowserHooks h;
    h.ToggleSolo = [&](int s, SoloSend) { soloed.push_back(s); rig.strip(s).Solo = !rig.strip(s).Solo; };
    h.MoveTo = [&](int32_t t) { moved.push_back(t); };
    h.NextNoteTime = [](int) { return 500; };
    h.SongLength = [] { return 400; };
    rig.b = std::make_unique<TSoundBrowser>(*rig.set, rig.doc, rig.out, h);
    rig.open(1);
    rig.b->CB_SoloMouseDown();
    EXPECT_EQ(soloed, std::vector<int>{1});
    EXPECT_TRUE(rig.b->SoloTick);
    rig.strip(1).Active = false;
    rig.b->CB_SoloMouseDown();
    EXPECT_EQ(soloed.size(), 1u);  // an inactive strip does nothing

    rig.doc.song().CountInArray[1].FirstNoteTime = -1;
    rig.b->GoToFirstNote();
    EXPECT_TRUE(moved.empty());
    rig.doc.song().CountInArray[1].FirstNoteTime = 250;
    rig.b->GoToFirstNote();
    rig.b->GoToNextNote();  // 500 is past the song's end: nothing
    EXPECT_EQ(moved, std::vector<int32_t>{250});
}

// Two strips whose output channels were exchanged keep their own events:
// the first note is the one of the strip's own events, whichever channel it
// plays on now and whichever channel its label shows.
TEST(SoundBrowser, FirstNoteOfTheStripsOwnEventsAfterAnExchange)
{
    struct Case {
        const char* name;
        int strip, label;
        bool exchanged;
        int32_t expected;
    };
    const Case cases[] = {
        {"strip 1, not exchanged", 1, 2, false, 250},
        {"strip 1 playing on channel 6", 1, 6, true, 250},
        {"strip 5 playing on channel 2", 5, 2, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(16);
        std::vector<int32_t> moved;
        BrowserHooks h;
        h.MoveTo = [&](int32_t t) { moved.push_back(t); };
        if (c.exchanged) {
            rig.doc.song().MidiData[1].MidiChannel = 5;
            rig.doc.song().MidiData[5].MidiChannel = 1;
        }
        rig.doc.song().CountInArray[1].FirstNoteTime = 250;
        rig.doc.song().CountInArray[5].FirstNoteTime = 300;
        rig.b = std::make_unique<TSoundBrowser>(*rig.set, rig.doc, rig.out, h);
        OpenRequest r;
        r.Strip = c.strip;
        r.ChannelLabel = c.label;  // the opener names the strip's channel
        r.SoundName = QStringLiteral("Piano");
        rig.b->Prepare(r);
        rig.b->GoToFirstNote();
        EXPECT_EQ(moved, std::vector<int32_t>{c.expected});
    }
}

// The player's own output: stopped without a held-open port the choice
// waits and leaves first when playback starts; held open it goes at once.
TEST(SoundBrowser, PlayerOutputKeepsTheChoiceForTheNextStart)
{
    playertest::Recorder rec;
    std::vector<TMidiRouting> routes;
    SongDocument doc;
    Song& song = doc.song();
    songbuilder::initSong(song, 480, 1920, 0);
    soundtest::addChannel(song, 1, 0, 0, 0);
    playertest::finishSong(song);
    TMidiPlayer player(song, routes, std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}));
    TMidiRouting rt;
    rt.OutputName = player.MidiOutDeviceList[0].Name;
    routes.push_back(rt);
    player.RebuildOutputs();
    player.Pause = [](int) {};
    player.Options.GrabMidiDriver = false;
    for (int s = 0; s < 16; ++s) player.Realtime[size_t(s)].MidiChannel = uint8_t(s);

    QTemporaryDir dir;
    QStringList messages;
    auto set = GmOrderedSet::create(*gmOrderedDesc(19), soundtest::sourceData(), dir.path() + "/", false, messages);
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(song, routes, routeIndex);
    live.SetPlayer(&player);
    PlayerBrowserOutput out(live);
    TSoundBrowser b(*set, doc, out);
    OpenRequest r;
    r.Strip = 1;
    r.ChannelLabel = 2;
    b.Prepare(r);
    b.LB_CategoriesClick(2);
    b.LB_CapitalTonesClick(1);  // program 17
    EXPECT_TRUE(rec.bytes().empty());
    player.PreparePlay();
    const std::vector<QByteArray> want{playertest::msg({0xB1, 0, 0}), playertest::msg({0xB1, 32, 0}),
                                       playertest::msg({0xC1, 17, 0})};
    EXPECT_EQ(rec.bytes(), want);

    rec.clear();
    player.Options.GrabMidiDriver = true;
    b.LB_CapitalTonesClick(2);
    const std::vector<QByteArray> now{playertest::msg({0xB1, 0, 0}), playertest::msg({0xB1, 32, 0}),
                                      playertest::msg({0xC1, 18, 0})};
    EXPECT_EQ(rec.bytes(), now);
}

// The browser's channel is the strip's own: a channel exchange moves it, a
// drum editor's forcing to channel 10 does not (the browser adds its own
// channel-10 copies).
TEST(SoundBrowser, PlayerOutputNamesTheStripsOwnChannel)
{
    SongDocument doc;
    std::vector<TMidiRouting> routes;
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(doc, routes, routeIndex);
    PlayerBrowserOutput out(live);
    doc.song().MidiData[4].MidiChannel = 6;
    live.SetForcedToChannel10(1, 4, true);
    EXPECT_EQ(out.StripChannel(4), 6);
    EXPECT_EQ(live.Channel(4), 9);
    // Each forced editor of the strip is a copy of its kit messages on channel 10.
    EXPECT_EQ(live.Channel10Copies(4), 1);
    live.SetForcedToChannel10(2, 4, true);
    EXPECT_EQ(live.Channel10Copies(4), 2);
    live.SetForcedToChannel10(1, 5, true);
    EXPECT_EQ(live.Channel10Copies(4), 1);
}
