// The chorus and reverb controllers of the Motif ES, XF and XS: the bytes
// they write into the templates of the Motif effect track (header
// 43 10 7F mm 36 bb, every parameter in two data bytes) and send, compared
// with messages written out here by hand; the presets; "No Effect"; the
// user slots on a map store.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"

#include "app/SongIO.h"
#include "effects/EffectOutput.h"
#include "playback/LiveOutput.h"
#include "playback/PlayerTestUtil.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kES = 26, kXF = 69, kXS = 51;

SettingsValues motifOn()
{
    SettingsValues s;
    s.MotifDSPsEnabled = true;
    return s;
}

struct MotifRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    explicit MotifRig(int code) : h(code, motifOn()), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        const QString path = effecttest::writeOneTrackSong(
            dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
    }
    MotifEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id).Motif; }
    BlockController& make(EffectBlockId b, bool german = false)
    {
        BlockController& c = h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, b);
        c.edit().setOutput(&out);
        c.setGerman(german);
        EXPECT_NE(c.view(), nullptr);
        EXPECT_TRUE(c.LoadFromTrack());
        out.Sent.clear();
        h.doc.SongChanged = false;
        return c;
    }
};

int rowNamed(const BlockController& c, const char* name)
{
    for (int i = 0; i < c.view()->rowCount(); ++i)
        if (c.view()->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

bool sent(const effecttest::SentSysex& o, const char* hex)
{
    for (const QByteArray& m : o.Sent)
        if (m == hexText(hex)) return true;
    return false;
}

}  // namespace

// The default type goes off yet is sent; a delay time takes two data bytes
// and goes off at its default, sent all the same; pan, return and send take
// one byte and go off at 64, 96 and 0.
TEST(MotifBlockController, EsChorusBytes)
{
    MotifRig rig(kES);
    BlockController& c = rig.make(EffectBlockId::Chorus);
    const TMotifChorus& r = rig.rec().Chorus;

    c.ChooseType(rowNamed(c, "Delay L,C,R"));
    EXPECT_EQ(r.FxType->Meta, hexText("43107F003602000200F7"));
    EXPECT_EQ(r.FxType->DLength, 10);
    rig.out.Sent.clear();
    EXPECT_TRUE(c.SetValue(1, 3334));
    EXPECT_EQ(r.Parameter[0]->Meta, hexText("43107F003602021A06F7"));
    EXPECT_EQ(r.Parameter[0]->DLength, 10);
    EXPECT_EQ(c.control(1).Text, QStringLiteral("333.4ms"));
    EXPECT_TRUE(c.SetValue(1, 3333));
    EXPECT_EQ(r.Parameter[0]->DLength, 0);
    EXPECT_EQ(rig.out.Sent, (std::vector<QByteArray>{hexText("43107F003602021A06F7"), hexText("43107F003602021A05F7")}));
    // Parameter 16 travels in two bytes too.
    c.ChooseType(rowNamed(c, "Delay L,C,R"));
    ASSERT_TRUE(c.control(16).Shown);
    EXPECT_TRUE(c.SetValue(16, 70));
    EXPECT_EQ(r.Parameter[15]->Meta, hexText("43107F003602200046F7"));

    rig.out.Sent.clear();
    c.ChooseType(rowNamed(c, "Chorus 1"));
    EXPECT_EQ(r.FxType->Meta, hexText("43107F003602000500F7"));
    EXPECT_EQ(r.FxType->DLength, 0);
    EXPECT_EQ(rig.out.Sent.front(), hexText("43107F003602000500F7"));
    EXPECT_EQ(c.shownRows(), 12);
    EXPECT_FALSE(c.control(10).Shown);
    EXPECT_FALSE(c.button().On);
    EXPECT_EQ(c.button().Tag, QStringLiteral("Chorus 1"));

    const struct {
        int n;
        int v;
        const char* bytes;
        int length;
    } fixed[] = {{BlockController::kReturn, 95, "43107F003602225FF7", 9}, {BlockController::kReturn, 96, "43107F0036022260F7", 0},
                 {BlockController::kPan, 0, "43107F0036022300F7", 9},    {BlockController::kPan, 64, "43107F0036022340F7", 0},
                 {BlockController::kSend, 1, "43107F0036022401F7", 9},   {BlockController::kSend, 0, "43107F0036022400F7", 0}};
    for (const auto& k : fixed) {
        SCOPED_TRACE(k.bytes);
        rig.out.Sent.clear();
        EXPECT_TRUE(c.SetValue(k.n, k.v));
        const PtrMidiEvent e = k.n == BlockController::kReturn ? r.ChorusReturn
                               : k.n == BlockController::kPan  ? r.ChorusPanorama
                                                                : r.SendToReverb;
        EXPECT_EQ(e->Meta, hexText(k.bytes));
        EXPECT_EQ(e->DLength, k.length);
        EXPECT_EQ(rig.out.Sent, std::vector<QByteArray>{hexText(k.bytes)});
        EXPECT_EQ(c.button().On, k.length != 0);
    }

    // While a song is being shown nothing is written or sent.
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    c.SettingValues = true;
    c.SetValue(BlockController::kReturn, 20);
    c.SetValue(2, 100);
    c.SettingValues = false;
    EXPECT_EQ(r.ChorusReturn->DLength, 0);
    EXPECT_EQ(r.ChorusReturn->Meta, hexText("43107F0036022260F7"));
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
}

// A preset pick writes its number (place 0 off), moves the sliders to its
// values and leaves every parameter event off; a type choice takes the
// preset back to 0.
TEST(MotifBlockController, XfChorusPresets)
{
    MotifRig rig(kXF);
    BlockController& c = rig.make(EffectBlockId::Chorus);
    const TMotifChorus& r = rig.rec().Chorus;
    ASSERT_TRUE(c.hasPresets());
    c.ChooseType(rowNamed(c, "SPX Hall"));
    EXPECT_EQ(r.FxType->Meta, hexText("43107F123602000102F7"));
    EXPECT_EQ(c.shownRows(), 10);
    rig.out.Sent.clear();
    ASSERT_TRUE(c.ChoosePreset(1));
    EXPECT_EQ(c.presetName(), QStringLiteral("Big Hall"));
    EXPECT_EQ(r.Preset->Meta, hexText("43107F1236020201F7"));
    EXPECT_EQ(r.Preset->DLength, 9);
    EXPECT_EQ(rig.out.Sent.front(), hexText("43107F1236020201F7"));
    const int expected[] = {32, 10, 63, 23, 43, 29, 4, 68, 9, 70};
    const int rows[] = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.control(rows[i]).Value, expected[i]) << rows[i];
    for (int n = 0; n < 16; ++n) EXPECT_EQ(r.Parameter[size_t(n)]->DLength, 0) << n;
    EXPECT_TRUE(c.button().On);
    // Parameters 1..16 sit at 2n + 1 on the XF.
    EXPECT_TRUE(c.SetValue(11, 30));
    EXPECT_EQ(r.Parameter[10]->Meta, hexText("43107F12360217001EF7"));

    rig.out.Sent.clear();
    ASSERT_TRUE(c.ChoosePreset(0));
    EXPECT_EQ(r.Preset->DLength, 0);
    EXPECT_EQ(rig.out.Sent.front(), hexText("43107F1236020200F7"));
    EXPECT_FALSE(c.ChoosePreset(5));   // "SPX Hall" names five places
    ASSERT_TRUE(c.ChoosePreset(4));
    c.ChooseType(rowNamed(c, "G Chorus"));
    EXPECT_EQ(r.Preset->Meta, hexText("43107F1236020200F7"));
    EXPECT_EQ(r.Preset->DLength, 0);
    EXPECT_EQ(c.preset(), 0);
    EXPECT_EQ(r.FxType->DLength, 0);   // "G Chorus" is the default type
}

TEST(MotifBlockController, ReverbTypesAndNoEffect)
{
    MotifRig xf(kXF);
    BlockController& rev = xf.make(EffectBlockId::Reverb);
    rev.ChooseType(rowNamed(rev, "R3 Hall"));
    EXPECT_EQ(xf.rec().Reverb.FxType->Meta, hexText("43107F123601000101F7"));
    EXPECT_EQ(xf.rec().Reverb.FxType->DLength, 10);
    EXPECT_TRUE(sent(xf.out, "43107F123601000101F7"));
    EXPECT_EQ(rev.shownRows(), 10);
    EXPECT_TRUE(rev.fixedRowsShown());
    rev.ChooseType(rowNamed(rev, "REV-X Hall"));
    EXPECT_EQ(xf.rec().Reverb.FxType->DLength, 0);

    // The XS chorus's menu "No Effect": 00 00 on, no rows, pan 64 (off),
    // return and send 64 (on).
    MotifRig xs(kXS);
    BlockController& ch = xs.make(EffectBlockId::Chorus);
    const TMotifChorus& r = xs.rec().Chorus;
    ch.ChooseType(rowNamed(ch, "SPX Hall"));
    ch.ChoosePreset(2);
    xs.out.Sent.clear();
    ch.ChooseNoEffect();
    EXPECT_EQ(r.FxType->Meta, hexText("43107F033602000000F7"));
    EXPECT_EQ(r.FxType->DLength, 10);
    EXPECT_EQ(r.Preset->DLength, 0);
    EXPECT_EQ(r.ChorusReturn->Meta, hexText("43107F0336022340F7"));
    EXPECT_EQ(r.ChorusReturn->DLength, 9);
    EXPECT_EQ(r.SendToReverb->Meta, hexText("43107F0336022540F7"));
    EXPECT_EQ(r.SendToReverb->DLength, 9);
    EXPECT_EQ(r.ChorusPanorama->DLength, 0);
    EXPECT_TRUE(sent(xs.out, "43107F0336022340F7"));
    EXPECT_TRUE(sent(xs.out, "43107F0336022540F7"));
    EXPECT_EQ(ch.shownRows(), 0);
    EXPECT_FALSE(ch.fixedRowsShown());
    EXPECT_EQ(ch.button(), (BlockButtonState{true, QStringLiteral("No effect")}));
    // The same row chosen as a type keeps the send rows of the chorus.
    ch.ChooseType(ch.noEffectRow());
    EXPECT_TRUE(ch.fixedRowsShown());
    EXPECT_EQ(ch.control(BlockController::kReturn).Value, 96);

    // The ES chorus chosen as a type: no rows, the sends left as they stand.
    MotifRig es(kES);
    BlockController& esc = es.make(EffectBlockId::Chorus, true);
    esc.ChooseType(rowNamed(esc, "Chorus 1"));
    esc.SetValue(BlockController::kReturn, 50);
    esc.ChooseType(esc.noEffectRow());
    EXPECT_FALSE(esc.fixedRowsShown());
    EXPECT_EQ(esc.control(BlockController::kReturn).Value, 50);
    EXPECT_EQ(esc.typeText(), QStringLiteral("Kein Effekt"));
}

// The caption "Kein Effekt" / "No effect" names the menu's item; where a
// type step, a slot or a song lays "No Effect" out as a type, the ES reverb
// and the XF and XS editors name the table's row, the ES chorus its item
// again.
TEST(MotifBlockController, NoEffectCaption)
{
    const struct {
        int code;
        EffectBlockId block;
        bool menu;
        bool german;
        const char* caption;
    } cases[] = {
        {kES, EffectBlockId::Chorus, true, true, "Kein Effekt"},  {kES, EffectBlockId::Chorus, false, false, "No effect"},
        {kES, EffectBlockId::Reverb, true, true, "Kein Effekt"},  {kES, EffectBlockId::Reverb, true, false, "No effect"},
        {kES, EffectBlockId::Reverb, false, true, "No Effect"},   {kES, EffectBlockId::Reverb, false, false, "No Effect"},
        {kXF, EffectBlockId::Chorus, true, false, "No effect"},   {kXF, EffectBlockId::Chorus, false, true, "No Effect"},
        {kXF, EffectBlockId::Chorus, false, false, "No Effect"},
        {kXF, EffectBlockId::Reverb, true, true, "Kein Effekt"},  {kXF, EffectBlockId::Reverb, false, true, "No Effect"},
        {kXS, EffectBlockId::Reverb, true, false, "No effect"},   {kXS, EffectBlockId::Reverb, false, false, "No Effect"},
        {kXS, EffectBlockId::Chorus, true, true, "Kein Effekt"},  {kXS, EffectBlockId::Chorus, false, true, "No Effect"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << (k.block == EffectBlockId::Chorus ? " chorus" : " reverb")
                                        << (k.menu ? " menu " : " type ") << (k.german ? "de" : "en"));
        MotifRig rig(k.code);
        BlockController& c = rig.make(k.block, k.german);
        c.ChooseType(0);
        if (k.menu) c.ChooseNoEffect();
        else c.ChooseType(c.noEffectRow());
        EXPECT_EQ(c.typeText(), QLatin1String(k.caption));
        EXPECT_EQ(c.button().Tag, QLatin1String(k.caption));
        // A later layout of the row (a reload) names the table's row.
        if (k.menu && k.code != kES) {
            c.ChooseType(c.noEffectRow());
            EXPECT_EQ(c.typeText(), QStringLiteral("No Effect"));
        }
    }
}

// The ES reverb's "No Effect" chosen as a type puts pan and return back to
// 64, their messages off, as every other type does; the ES chorus keeps
// its sends.
TEST(MotifBlockController, EsNoEffectTypeSends)
{
    MotifRig rig(kES);
    BlockController& rev = rig.make(EffectBlockId::Reverb);
    rev.ChooseType(rowNamed(rev, "Hall 1"));
    rev.SetValue(BlockController::kPan, 10);
    rev.SetValue(BlockController::kReturn, 20);
    ASSERT_EQ(rig.rec().Reverb.ReverbPanorama->DLength, 9);
    rig.out.Sent.clear();
    rev.ChooseType(rev.noEffectRow());
    EXPECT_EQ(rev.control(BlockController::kPan).Value, 64);
    EXPECT_EQ(rev.control(BlockController::kReturn).Value, 64);
    EXPECT_EQ(rig.rec().Reverb.ReverbPanorama->Meta, hexText("43107F0036012340F7"));
    EXPECT_EQ(rig.rec().Reverb.ReverbPanorama->DLength, 0);
    EXPECT_EQ(rig.rec().Reverb.ReverbReturn->Meta, hexText("43107F0036012240F7"));
    EXPECT_EQ(rig.rec().Reverb.ReverbReturn->DLength, 0);
    EXPECT_TRUE(sent(rig.out, "43107F0036012340F7"));
    EXPECT_TRUE(sent(rig.out, "43107F0036012240F7"));
    EXPECT_EQ(rig.rec().Reverb.FxType->Meta, hexText("43107F003601000000F7"));
    EXPECT_EQ(rig.rec().Reverb.FxType->DLength, 10);
}

// The ES chorus pauses 4 ms after each parameter message that went out
// live; its sends, its type and the other Motif blocks do not.
TEST(MotifBlockController, EsChorusParameterPause)
{
    const struct {
        int code;
        EffectBlockId block;
        int n;        // control edited
        bool live;
        std::vector<int> pauses;
    } cases[] = {
        {kES, EffectBlockId::Chorus, 1, true, {4}},
        {kES, EffectBlockId::Chorus, 1, false, {}},
        {kES, EffectBlockId::Chorus, BlockController::kPan, true, {}},
        {kES, EffectBlockId::Chorus, BlockController::kReturn, true, {}},
        {kES, EffectBlockId::Reverb, 1, true, {}},
        {kXF, EffectBlockId::Chorus, 1, true, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " control " << k.n << (k.live ? " live" : ""));
        MotifRig rig(k.code);
        BlockController& c = rig.make(k.block);
        c.ChooseType(0);
        rig.out.Pauses.clear();
        rig.out.Sent.clear();
        rig.out.Live = k.live;
        // Away from the default and back: both messages go out, each followed by its pause.
        const int v = c.control(k.n).Value;
        ASSERT_TRUE(c.SetValue(k.n, v == c.control(k.n).Min ? v + 1 : v - 1));
        ASSERT_TRUE(c.SetValue(k.n, v));
        std::vector<int> want;
        for (int i = 0; i < 2; ++i) want.insert(want.end(), k.pauses.begin(), k.pauses.end());
        EXPECT_EQ(rig.out.Pauses, want);
        if (k.live) EXPECT_EQ(rig.out.Sent.size(), 2u);
    }
}

// On the program's output the ES chorus's pause holds the messages that
// follow back on a timer, in their order; the window thread never sleeps.
TEST(MotifBlockController, EsChorusPauseWaitsOnATimer)
{
    MotifRig rig(kES);
    playertest::Recorder port;
    std::vector<TMidiRouting> routes;
    std::unique_ptr<TMidiPlayer> player = playertest::attachedFakePlayer(rig.h.doc, routes, port);
    std::vector<int> slept;
    player->Pause = [&](int ms) { slept.push_back(ms); };
    player->Options.GrabMidiDriver = true;
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(rig.h.doc, routes, routeIndex);
    live.SetPlayer(player.get());
    std::vector<std::pair<int, std::function<void()>>> timers;
    LiveEffectOutput out(live, [&](int ms, std::function<void()> then) { timers.emplace_back(ms, std::move(then)); });
    BlockController& c = rig.make(EffectBlockId::Chorus);
    c.edit().setOutput(&out);
    auto fire = [&](size_t i) {
        ASSERT_LT(i, timers.size());
        EXPECT_EQ(timers[i].first, 4);
        auto then = std::move(timers[i].second);
        then();
    };
    c.ChooseType(rowNamed(c, "Delay L,C,R"));
    for (size_t i = 0; i < timers.size(); ++i) fire(i);
    ASSERT_FALSE(out.Waiting());
    timers.clear();
    port.clear();

    ASSERT_TRUE(c.SetValue(1, 3334));
    ASSERT_TRUE(c.SetValue(1, 3333));
    ASSERT_TRUE(c.SetValue(BlockController::kPan, 0));
    const QByteArray away = hexText("F043107F00360202" "1A06F7"), back = hexText("F043107F00360202" "1A05F7"),
                     pan = hexText("F043107F00360223" "00F7");
    EXPECT_EQ(port.bytes(), std::vector<QByteArray>({away}));
    ASSERT_EQ(timers.size(), 1u);
    fire(0);
    // The message back at the default is followed by its own pause.
    EXPECT_EQ(port.bytes(), std::vector<QByteArray>({away, back}));
    ASSERT_EQ(timers.size(), 2u);
    fire(1);
    EXPECT_EQ(port.bytes(), std::vector<QByteArray>({away, back, pan}));
    EXPECT_EQ(timers.size(), 2u);
    EXPECT_FALSE(out.Waiting());
    EXPECT_EQ(slept, std::vector<int>());
}

// A song's preset is shown with its values, the song's own values on top.
TEST(MotifBlockController, LoadShowsThePresetAndTheValuesOnTop)
{
    MotifRig rig(kXF);
    BlockController& c = rig.make(EffectBlockId::Chorus);
    c.ChooseType(rowNamed(c, "SPX Hall"));
    c.ChoosePreset(1);
    c.SetValue(2, 5);
    c.ChooseType(0);   // the window shows something else before the load
    TMotifChorus& r = rig.rec().Chorus;
    r.FxType->Meta = hexText("43107F123602000102F7");
    r.FxType->DLength = 10;
    r.Preset->Meta = hexText("43107F1236020201F7");
    r.Preset->DLength = 9;
    r.Parameter[1]->Meta = hexText("43107F123602050005F7");
    r.Parameter[1]->DLength = 10;
    rig.out.Sent.clear();
    ASSERT_TRUE(c.LoadFromTrack());
    EXPECT_EQ(c.preset(), 1);
    EXPECT_EQ(c.control(1).Value, 32);
    EXPECT_EQ(c.control(2).Value, 5);
    EXPECT_EQ(r.Preset->DLength, 9);
    EXPECT_TRUE(rig.out.Sent.empty());
}

// The user slots: field counts, the preset field, bad values, the reset.
TEST(MotifBlockController, UserSlots)
{
    struct Case {
        int code;
        EffectBlockId block;
        const char* slot;
        bool applied;
        QStringList messages;
        const char* type;    // the type shown after it
        int checkRow;        // a control and the value it holds after it (0: none)
        int checkValue;
    };
    const QString key[] = {QStringLiteral("Yamaha Motif-Rack ES"), QStringLiteral("Yamaha Motif XF"),
                           QStringLiteral("Yamaha Motif-Rack XS")};
    auto keyOf = [&](int code) { return code == kES ? key[0] : code == kXF ? key[1] : key[2]; };
    const Case cases[] = {
        {kES, EffectBlockId::Chorus, "52;64;64;64;0", true, {}, "No Effect", 0, 0},
        {kES, EffectBlockId::Chorus, "25;200;50;0;6,54,77,106,0,28,64,46,64,0,46,64,10,0,0,0", true, {}, "Chorus 1",
         BlockController::kPan, 64},
        {kES, EffectBlockId::Chorus, "25;64;50;0;6,54,77,106,0,28,64,46,64,0,46,64,10,0,0", false,
         {QStringLiteral("Parameter number not valid!")}, "Chorus 1", BlockController::kReturn, 50},
        {kES, EffectBlockId::Chorus, "25;64;96;0;6,54,x,106,0,28,64,46,64,0,46,64,10,0,0,0", true,
         {QStringLiteral("Parameter 3 not valid!")}, "Chorus 1", 4, 106},
        // A row the menu does not offer is still a type of the table.
        {kES, EffectBlockId::Chorus, "13;64;96;0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, {}, "Control Delay 1 (Mono)", 0, 0},
        {kES, EffectBlockId::Chorus, "53;64;96;0;0", false, {QStringLiteral("DSP not valid!")}, nullptr, 0, 0},
        {kES, EffectBlockId::Reverb, "12;64;80;21,10,18,23,43,0,0,0,0,0,31,4,69,9,64,0", true, {}, "R3 Hall",
         BlockController::kReturn, 80},
        {kES, EffectBlockId::Reverb, "12;64;64;64;1,2", false, {QStringLiteral("The saved settings for the Reverb are invalid!")},
         nullptr, 0, 0},
        {kXF, EffectBlockId::Chorus, "0;7;64;96;0;32,10,63,23,43,0,0,0,0,0,29,4,68,9,70,0", true,
         {QStringLiteral("Preset not valid!")}, "SPX Hall", 1, 32},
        {kXS, EffectBlockId::Chorus, "19;20;64;96;0;1,2,3,4,5,6,7,8,9,0,11,12,13,14,15,16", true,
         {QStringLiteral("Preset not valid!")}, "VCM Phaser Mono", 0, 0},
        {kXS, EffectBlockId::Chorus, "0;1;64;96;32,10,63,23,43,0,0,0,0,0,29,4,68,9,70,0", false, {QStringLiteral("The saved settings for the Chorus are invalid!")},
         nullptr, 0, 0},
        {kXF, EffectBlockId::Reverb, "1;2;64;80;0;1,2,3,4,5,0,0,0,0,0,1,2,3,4,5,0", false,
         {QStringLiteral("The saved settings for the Reverb Fx are invalid!")}, nullptr, 0, 0},
        {kXF, EffectBlockId::Reverb, "0;0;64;64;32,500,43,13,49,29,8,7,55,0,0,0,0,0,0,0", true, {}, "REV-X Hall", 2, 10},
        {kXS, EffectBlockId::Reverb, "9;x;y;z;w", true, {}, "No Effect", 0, 0},
        {kXF, EffectBlockId::Chorus, "", false, {QStringLiteral("There are no saved settings for the Chorus yet.")}, nullptr,
         0, 0},
        {kXS, EffectBlockId::Reverb, "", false, {QStringLiteral("There are no saved settings for the Reverb Fx yet.")}, nullptr,
         0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.slot);
        MotifRig rig(k.code);
        BlockController& c = rig.make(k.block);
        effecttest::MapSlotStore store;
        ASSERT_TRUE(c.hasUserSlot());
        EXPECT_EQ(c.slotKey(), keyOf(k.code));
        if (*k.slot) store.WriteStr(keyOf(k.code), c.slotValueName(), QString::fromLatin1(k.slot));
        const BlockSlotResult r = c.ApplySlot(store, true);
        EXPECT_EQ(r.Applied, k.applied);
        EXPECT_EQ(r.Messages, k.messages);
        if (k.type) EXPECT_EQ(c.rowName(), QLatin1String(k.type));
        if (k.checkRow) EXPECT_EQ(c.control(k.checkRow).Value, k.checkValue);
    }
}

TEST(MotifBlockController, SlotTextsAndReset)
{
    MotifRig rig(kXF);
    BlockController& rev = rig.make(EffectBlockId::Reverb);
    effecttest::MapSlotStore store;
    rev.ChooseType(rowNamed(rev, "R3 Hall"));
    rev.ChoosePreset(2);
    rev.SetValue(BlockController::kReturn, 80);
    ASSERT_TRUE(rev.SaveSlot(store));
    const QString saved = store.ReadStr(QStringLiteral("Yamaha Motif XF"), QStringLiteral("ReverbUserData"), QString());
    EXPECT_TRUE(saved.startsWith(QStringLiteral("1;2;64;80;"))) << saved.toStdString();
    EXPECT_EQ(saved.split(u';').last().split(u',').size(), 16);

    rev.ResetSlot();
    EXPECT_EQ(rev.rowName(), QStringLiteral("REV-X Hall"));
    EXPECT_EQ(rev.control(BlockController::kReturn).Value, 64);
    EXPECT_EQ(store.ReadStr(QStringLiteral("Yamaha Motif XF"), QStringLiteral("ReverbUserData"), QString()), saved);

    BlockController& ch = rig.make(EffectBlockId::Chorus, true);
    EXPECT_EQ(ch.SaveQuestion(), QStringLiteral("Sollen die Einstellungen für den Chorus gespeichert werden?"));
    EXPECT_EQ(ch.ResetQuestion(), QStringLiteral("Sollen die Einstellungen für den Chorus auf \"G Chorus\" zurückgesetzt werden?"));
    EXPECT_TRUE(ch.ApplyQuestion(QStringLiteral("SPX Hall"))
                    .startsWith(QStringLiteral("Sollen die gespeicherten Einstellungen für den Chorus Fx gesetzt werden?")));
    rev.setGerman(true);
    EXPECT_EQ(rev.SaveQuestion(),
              QStringLiteral("Sollen die aktuellen Einstellungen für den Reverb auf dem User Fx Platz gespeichert werden?"));
    rev.setGerman(false);
    EXPECT_EQ(rev.ResetQuestion(), QStringLiteral("Reset the settings for the Reverb to default?"));
    ch.ResetSlot();
    EXPECT_EQ(ch.rowName(), QStringLiteral("G Chorus"));
    EXPECT_EQ(ch.control(BlockController::kReturn).Value, 96);
    EXPECT_EQ(ch.control(BlockController::kSend).Value, 0);
}

// Keys without a window: the Ctrl steps over usable rows, the rows, the
// preset steps onto named places.
TEST(MotifBlockController, KeySteps)
{
    MotifRig es(kES);
    BlockController& c = es.make(EffectBlockId::Chorus);
    BlockEditorKeys k(c, false);
    const struct {
        int from;
        int delta;
        int to;   // -1: nothing chosen
    } steps[] = {{12, +1, 15}, {43, +1, 45}, {51, +1, 52}, {52, +1, -1}, {15, -1, 12}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        c.ChooseType(s.from);
        EXPECT_EQ(k.StepType(s.delta, true), s.to >= 0);
        EXPECT_EQ(c.row(), s.to >= 0 ? s.to : s.from);
    }
    // Without rows nothing moves and no hidden slider is stepped.
    c.ChooseNoEffect();
    c.ActiveParameter = BlockController::kPan;
    EXPECT_FALSE(k.StepActive(+1));
    EXPECT_FALSE(k.MoveActive(+1));

    MotifRig xs(kXS);
    BlockController& ch = xs.make(EffectBlockId::Chorus);
    BlockEditorKeys kx(ch, false);
    ch.ChooseType(rowNamed(ch, "G Chorus"));
    ch.ActiveParameter = 9;
    EXPECT_TRUE(kx.MoveActive(+1));
    EXPECT_EQ(ch.ActiveParameter, 11);
    while (kx.StepPreset(+1, 19)) {
    }
    EXPECT_EQ(ch.preset(), 4);
    ch.ChooseType(rowNamed(ch, "VCM Phaser Mono"));
    while (kx.StepPreset(+1, 19)) {
    }
    EXPECT_EQ(ch.preset(), 19);
    EXPECT_TRUE(kx.StepPreset(-1, 19));
    EXPECT_EQ(ch.preset(), 18);

    MotifRig xf(kXF);
    BlockController& rev = xf.make(EffectBlockId::Reverb);
    BlockEditorKeys kr(rev, false);
    rev.ChooseType(rowNamed(rev, "R3 Hall"));
    rev.ActiveParameter = 5;
    EXPECT_TRUE(kr.MoveActive(+1));
    EXPECT_EQ(rev.ActiveParameter, 11);
    rev.ActiveParameter = BlockController::kPan;
    EXPECT_TRUE(kr.MoveActive(-1));
    EXPECT_EQ(rev.ActiveParameter, 15);
}

// The master effect: the type (its default off), the XF/XS preset, two-byte
// parameters, the on/off switch as the fixed control 17 (00 off, 01 on, sent
// either way), kept over a type choice.
TEST(MotifBlockController, MasterEffectBytes)
{
    MotifRig xf(kXF);
    BlockController& c = xf.make(EffectBlockId::MasterEffect);
    const TMotifMasterFX& r = xf.rec().MasterFX;
    ASSERT_TRUE(c.hasPresets());
    c.ChooseType(rowNamed(c, "Lo-Fi"));
    xf.out.Sent.clear();
    EXPECT_TRUE(c.SetValue(17, 1));
    EXPECT_EQ(r.FxOnOff->Meta, hexText("43107F1236112301F7"));
    EXPECT_EQ(r.FxOnOff->DLength, 9);
    EXPECT_TRUE(c.SetValue(17, 0));
    EXPECT_EQ(r.FxOnOff->DLength, 0);
    EXPECT_EQ(xf.out.Sent, (std::vector<QByteArray>{hexText("43107F1236112301F7"), hexText("43107F1236112300F7")}));
    EXPECT_TRUE(c.SetValue(17, 1));
    c.ChooseType(rowNamed(c, "Lo-Fi"));
    EXPECT_EQ(c.control(17).Value, 1);
    EXPECT_EQ(r.FxOnOff->DLength, 9);
    c.ChooseType(rowNamed(c, "Delay LR Stereo"));
    EXPECT_EQ(c.control(17).Value, 1);
    EXPECT_TRUE(c.SetValue(1, 800));
    EXPECT_EQ(r.Parameter[0]->Meta, hexText("43107F123611030620F7"));
    EXPECT_EQ(r.Parameter[0]->DLength, 10);

    MotifRig es(kES);
    BlockController& m = es.make(EffectBlockId::MasterEffect);
    EXPECT_FALSE(m.hasPresets());
    EXPECT_EQ(m.row(), 0);
    EXPECT_FALSE(m.button().On);
    EXPECT_TRUE(m.SetValue(17, 1));
    EXPECT_EQ(es.rec().MasterFX.FxOnOff->Meta, hexText("43107F0036112201F7"));
    EXPECT_TRUE(m.button().On);
    // The ES keeps parameter n at 2n; its first row's delay starts at 800.
    EXPECT_EQ(m.control(1).Value, 800);
    EXPECT_TRUE(m.SetValue(1, 900));
    EXPECT_EQ(es.rec().MasterFX.Parameter[0]->Meta, hexText("43107F003611020704F7"));
}

// A song carrying the Motif ES chorus default type switched on opens with
// the button off; after a value edit the editor counts every event of the
// block, the type too, so the button goes on and stays on with the value
// back at its default.
TEST(MotifBlockController, EditCountsAnActiveDefaultType)
{
    QTemporaryDir dir;
    const QString path = effecttest::writeOneTrackSong(dir, testutil::sysex(0, hexText("43107F003602000500F7")) +
                                                                testutil::ev(10, {0x90, 60, 100}) +
                                                                testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0));
    HeadlessSong h(kES, motifOn());
    ASSERT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
    const EffectModelDescriptor* d = EffectDescriptor(kES);
    BlockController& c = h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::Chorus);
    ASSERT_TRUE(c.LoadFromTrack());
    ASSERT_EQ(h.EffectRecords.of(d->Row->Id).Motif.Chorus.FxType->DLength, 10);
    EXPECT_FALSE(c.button().On);
    for (const int v : {c.control(BlockController::kPan).Default + 1, c.control(BlockController::kPan).Default}) {
        ASSERT_TRUE(c.SetValue(BlockController::kPan, v));
        EXPECT_TRUE(c.button().On) << v;
    }
}

// A Motif XF or XS song carrying the master effect's default type switched
// on: a preset chosen after the open lights the button, as a value edit
// does, also preset 0, which leaves the type message the only one on.
TEST(MotifBlockController, MasterEffectPresetCountsAnActiveDefaultType)
{
    const struct {
        int code;
        const char* type;
    } models[] = {{kXF, "43107F123611000820F7"}, {kXS, "43107F033611000820F7"}};
    for (const auto& m : models) {
        for (const int place : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << m.code << " preset " << place);
            QTemporaryDir dir;
            const QString path = effecttest::writeOneTrackSong(dir, testutil::sysex(0, hexText(m.type)) +
                                                                        testutil::ev(10, {0x90, 60, 100}) +
                                                                        testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0));
            HeadlessSong h(m.code, motifOn());
            ASSERT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
            const EffectModelDescriptor* d = EffectDescriptor(m.code);
            BlockController& c = h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::MasterEffect);
            ASSERT_TRUE(c.LoadFromTrack());
            const TMotifMasterFX& r = h.EffectRecords.of(d->Row->Id).Motif.MasterFX;
            ASSERT_EQ(r.FxType->DLength, 10);
            EXPECT_FALSE(c.button().On);
            ASSERT_TRUE(c.ChoosePreset(place));
            EXPECT_EQ(r.Preset->DLength, place == 0 ? 0 : 9);
            EXPECT_TRUE(c.button().On);
        }
    }
}

// Laying out a master effect type, a row whose slider already stands on its
// new default (here also the top of its range: "Mid Mute" of "Isolator",
// 0 to 1, default 1, after "FB High Damp" of "Delay LR Stereo" left at its
// minimum 1) still runs the edit rule: its value text ("off": the XF and XS
// Isolator switches read 1 so), the message written off and sent.
TEST(MotifBlockController, MasterEffectRowOnItsDefaultStillSends)
{
    for (const auto& [code, mid] : {std::pair{kXF, "43107F1236110D0001F7"}, std::pair{kXS, "43107F0336110D0001F7"}}) {
        SCOPED_TRACE(code);
        MotifRig rig(code);
        BlockController& c = rig.make(EffectBlockId::MasterEffect);
        c.ChooseType(rowNamed(c, "Delay LR Stereo"));
        ASSERT_TRUE(c.SetValue(6, 1));
        rig.out.Sent.clear();
        c.ChooseType(rowNamed(c, "Isolator"));
        EXPECT_EQ(c.control(6).Value, 1);
        EXPECT_EQ(c.control(6).Text, QStringLiteral("off"));
        EXPECT_TRUE(sent(rig.out, mid));
        const TMotifMasterFX& r = rig.rec().MasterFX;
        EXPECT_EQ(r.Parameter[5]->Meta, hexText(mid));
        EXPECT_EQ(r.Parameter[5]->DLength, 0);
    }
}

// While a preset is in force the song keeps only its number and the keyboard
// plays the preset's values: a parameter edited back to the type's default
// (not the preset's value) is a change and stays in the saved song, shown
// again after the reopen; an edit to the preset's own value leaves the song.
TEST(MotifBlockController, ChorusAndReverbEditsJudgedAgainstThePresetInForce)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* type;
        int place;
        const char* preset;
        int typeDefault, presetValue;  // of parameter 1
        const char* atDefault;         // parameter 1 at the type's default, after F0
    } cases[] = {
        {kXS, EffectBlockId::Chorus, "G Chorus", 3, "Mist", 5, 11, "43107F0336020300" "05F7"},
        {kXF, EffectBlockId::Chorus, "G Chorus", 3, "Mist", 5, 11, "43107F1236020300" "05F7"},
        {kXS, EffectBlockId::Reverb, "REV-X Hall", 1, "Small Hall", 32, 28, "43107F0336010300" "20F7"},
        {kXF, EffectBlockId::Reverb, "REV-X Hall", 1, "Small Hall", 32, 28, "43107F1236010300" "20F7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.code << " " << k.type << " / " << k.preset);
        for (const bool toDefault : {true, false}) {
            SCOPED_TRACE(toDefault ? "edited to the type's default" : "edited to the preset's value");
            MotifRig rig(k.code);
            BlockController& c = rig.make(k.block);
            c.ChooseType(rowNamed(c, k.type));
            ASSERT_TRUE(c.ChoosePreset(k.place));
            ASSERT_EQ(c.presetName(), QLatin1String(k.preset));
            ASSERT_EQ(c.control(1).Value, k.presetValue);
            // Away from the preset's value first, so that the last edit is a change.
            ASSERT_TRUE(c.SetValue(1, k.presetValue + 1));
            rig.out.Sent.clear();
            ASSERT_TRUE(c.SetValue(1, toDefault ? k.typeDefault : k.presetValue));
            const QByteArray atDefault = hexText(k.atDefault);
            if (toDefault) EXPECT_EQ(rig.out.Sent, std::vector<QByteArray>{atDefault});

            const QString saved = rig.dir.filePath("saved.mid");
            ASSERT_TRUE(rig.h.save(1, saved).ok());
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(saved));
            EXPECT_EQ(testutil::findSysex(f, atDefault).size(), toDefault ? 1u : 0u);
            // Parameter 1's message (header and address) at any value.
            int parameterOne = 0;
            for (const auto& trk : f.tracks)
                for (const testutil::ScannedEvent& e : trk)
                    parameterOne += e.status == 0xF0 && e.data.left(7) == atDefault.left(7);
            EXPECT_EQ(parameterOne, toDefault ? 1 : 0);

            HeadlessSong again(k.code, motifOn());
            ASSERT_TRUE(again.open(saved)) << again.Loaded.Message.toStdString();
            BlockController& shown = again.EffectRecords.of(rig.d->Row->Id).blockController(again.doc, *rig.d, k.block);
            ASSERT_TRUE(shown.LoadFromTrack());
            EXPECT_EQ(shown.preset(), k.place);
            EXPECT_EQ(shown.control(1).Value, toDefault ? k.typeDefault : k.presetValue);
        }
    }
}
