// The Genos vocal harmony editor's rule without a window: the type table and
// its lookups, what a type shows and switches off, the type, mode and
// chordal-type choices, the harmony and synth vocoder sliders' texts and
// bytes, and the auto-switch positions. Every template is compared with a
// message written out here by hand (43 10 4C 04 00 aa dd F7, the address of
// parameter n being n + 1 up to 10 and n + 21 from 11 on).
#include "effects/VocalHarmonyController.h"
#include "effects/VocalSwitchList.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

using GvhVH = VocalHarmonyController;

// A Genos song of `measures` measures of 4/4 (6/8 with `sixEight`) at `division` ticks per quarter note.
QString gvhSongPath(const QTemporaryDir& dir, int measures = 40, bool sixEight = false, int division = 480)
{
    QByteArray t1;
    if (sixEight) t1 += testutil::meta(0, 0x58, testutil::bytes({6, 3, 24, 8}));
    const uint32_t bar = uint32_t(division) * (sixEight ? 3 : 4);
    t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(uint32_t(division), {0x80, 60, 0});
    t1 += testutil::ev(bar * uint32_t(measures - 1) - 10 - uint32_t(division), {0x90, 62, 100}) +
          testutil::ev(uint32_t(division), {0x80, 62, 0}) + testutil::eot(0);
    const QString path = dir.filePath(QStringLiteral("genos.mid"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(0, 1, division) + testutil::chunk(t1));
    return path;
}

SettingsValues gvhSettings()
{
    SettingsValues s;
    s.YamahaVocalHarmony = true;
    return s;
}

QByteArray gvhHex(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }
int gvhLength(const TypMidiEvent* e) { return e ? e->DLength : -1; }

struct GvhRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    std::unique_ptr<VocalEffectController> ve;
    std::unique_ptr<GvhVH> vh;
    explicit GvhRig(int measures = 40, bool sixEight = false, int division = 480)
        : h(87, gvhSettings()), d(EffectDescriptor(87))
    {
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(h.open(gvhSongPath(dir, measures, sixEight, division))) << h.Loaded.Message.toStdString();
        ve = std::make_unique<VocalEffectController>(h.doc, rec(), *d, &out, false);
        vh = std::make_unique<GvhVH>(h.doc, rec(), *d, *ve, &out, false);
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    TYamahaVocalHarmony& vhr() { return rec().VocalHarmony; }
    PtrMidiEvent param(int n) { return vhr().Parameter[size_t(n - 1)]; }
    VocalLoadCopies& loads() { return h.EffectRecords.loadsOf(d->Row->Id); }
};

}  // namespace

// The type table and the two level tables, looked up both ways; the menu and
// the slots of the Genos view.
TEST(GenosVocalHarmony, TablesLookupsAndMenu)
{
    const VocalHarmonyView* v = TheVocalCatalogue().findView(QStringLiteral("Genos"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rowCount(), 55);
    EXPECT_EQ(v->UserSlots, 33);
    EXPECT_EQ(v->GetFxIndex(12, 43), 29);
    EXPECT_EQ(v->GetFxIndex(13, 0), 45);
    EXPECT_EQ(v->GetFxIndex(64, 0), 54);
    EXPECT_EQ(v->GetFxIndex(12, 24), -1);
    const VocalCatalogue& cat = TheVocalCatalogue();
    EXPECT_EQ(cat.GetBalanceIndex(127, 127), 64);
    EXPECT_EQ(cat.GetBalanceIndex(127, 0), 1);
    EXPECT_EQ(cat.GetBalanceIndex(0, 127), 127);
    EXPECT_EQ(cat.GetBalanceIndex(127, 32), -1);
    EXPECT_EQ(cat.GetDepthIndex(90, 90), 64);
    EXPECT_EQ(cat.GetDepthIndex(110, 64), 43);
    EXPECT_EQ(cat.GetDepthIndex(64, 110), 85);
    EXPECT_EQ(cat.GetDepthIndex(63, 110), -1);
    // Rows the table tells in full.
    EXPECT_EQ(v->row(0)->ParamDefault[17], -1);
    EXPECT_EQ(v->row(44)->ParamDefault[28], 19);
    EXPECT_EQ(v->row(44)->ParamDefault[29], 81);
    EXPECT_EQ(v->row(19)->ParamDefault[39], 110);

    // The menu: submenus and top-level runs, the menu's own captions.
    struct Cat {
        const char* path;   // "" for the top level
        int first, last;
    } cats[] = {{"Standard", 0, 2}, {"", 3, 7}, {"Vocoder", 8, 9}, {"", 10, 39},
                {"XG", 40, 43},     {"Synth Vocoder", 44, 53}, {"", 54, 54}};
    ASSERT_EQ(v->Menu.size(), std::size(cats));
    for (size_t i = 0; i < std::size(cats); ++i) {
        SCOPED_TRACE(i);
        const EffectMenuCategory& m = v->Menu[i];
        EXPECT_EQ(m.Path.join(u'>'), QString::fromLatin1(cats[i].path));
        ASSERT_EQ(int(m.Items.size()), cats[i].last - cats[i].first + 1);
        EXPECT_EQ(m.Items.front().Row, cats[i].first);
        EXPECT_EQ(m.Items.back().Row, cats[i].last);
    }
    const std::pair<int, const char*> captions[] = {{10, "Rock  Roll"},         {13, "Telephon Choir"},
                                                    {19, "Sing C Major Scale"}, {27, "RB Diva"},
                                                    {28, "Closed Pop Chicks"},  {42, "Chromatic XG"},
                                                    {49, "Choir With You"},     {29, "Queen Of Pop"}};
    for (const auto& [row, text] : captions) {
        QString found;
        for (const EffectMenuCategory& m : v->Menu)
            for (const EffectMenuItem& it : m.Items)
                if (it.Row == row) found = it.Caption;
        EXPECT_EQ(found, QString::fromLatin1(text)) << row;
    }
}

// What each type shows: mode and chordal rows, the session or key rows, the
// vocal effect it brings, and the events it switches off; the type event
// on for every type; "Thru" only its bytes.
TEST(GenosVocalHarmony, TypeDisplayCases)
{
    using R = GvhVH::ChordalRows;
    struct Case {
        int row;
        const char* type;    // the type event, on (9)
        const char* mode;    // parameter 1, off
        const char* modeText;
        bool selector;       // the chordal type selector, else the parameter 18 row
        R rows;
        const char* chordalText;
        int effectRow;       // of the vocal effect
        bool effectOn;
    } cases[] = {
        {19, "43104C0400000C0AF7", "43104C04000200F7", "Chordal", true, R::Keys, "ScaleDiatonic", 11, false},
        {12, "43104C0400000C25F7", "43104C04000200F7", "Chordal", true, R::None, "Parallel", 18, true},
        {8, "43104C0400000C06F7", "43104C04000201F7", "Vocoder", false, R::None, "2Abv&1Blw.Simple", 11, false},
        {9, "43104C0400000C07F7", "43104C04000202F7", "Vocoder-Mono", false, R::None, "2Abv&1Blw.Simple", 11, false},
        {38, "43104C0400000C2FF7", "43104C04000201F7", "Vocoder", false, R::None, "2Abv&1Blw.Simple", 20, true},
        {43, "43104C0400005900F7", "43104C04000200F7", "Chordal", false, R::None, "2Abv&1Blw.Simple", 11, false},
        {7, "43104C0400000C22F7", "43104C04000200F7", "Chordal", true, R::Session, "2Abv&1Blw.forDuo", 5, true},
        {1, "43104C0400000C01F7", "43104C04000200F7", "Chordal", true, R::Session, "1Abv&2Blw.Simple", 11, false},
        {40, "43104C0400005A00F7", "43104C04000200F7", "Chordal", true, R::None, "1Abv&2Blw + UnsD.Simple", 11, false},
    };
    GvhRig r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        r.out.Sent.clear();
        r.vh->ChooseType(c.row);
        EXPECT_EQ(gvhHex(r.vhr().FxType), QByteArray(c.type));
        EXPECT_EQ(gvhLength(r.vhr().FxType), 9);
        ASSERT_FALSE(r.out.Sent.empty());
        EXPECT_EQ(r.out.Sent.front(), hexText(c.type));
        EXPECT_EQ(gvhHex(r.param(1)), QByteArray(c.mode));
        EXPECT_EQ(gvhLength(r.param(1)), 0);
        EXPECT_EQ(r.vh->modeText(), QString::fromLatin1(c.modeText));
        EXPECT_EQ(r.vh->chordalSelectorShown(), c.selector);
        EXPECT_EQ(r.vh->chordalRows(), c.rows);
        EXPECT_EQ(r.vh->chordalText(), QString::fromUtf8(c.chordalText));
        EXPECT_EQ(gvhLength(r.param(17)), 0);
        EXPECT_EQ(r.ve->VocalEffectIndex(), c.effectRow);
        EXPECT_EQ(r.ve->switchOn(), c.effectOn);
        // Balance 64: both output levels off; the depths and sends on.
        EXPECT_EQ(gvhLength(r.vhr().LeadOutputLevel), 0);
        EXPECT_EQ(gvhLength(r.vhr().HarmonyOutputLevel), 0);
        EXPECT_EQ(gvhLength(r.vhr().LeadVEDryLevel), 8);
        EXPECT_EQ(gvhLength(r.vhr().HarmonyVESendLevel), 8);
        EXPECT_EQ(gvhLength(r.rec().Microphone.ReverbSend), 8);
        EXPECT_EQ(gvhLength(r.rec().Microphone.ChorusSend), 8);
        EXPECT_EQ(TemplateByte(r.rec().Microphone.ReverbSend, 6), r.vh->preset()->ReverbSend);
        // Every parameter at its default is off; the switch went on with the menu.
        for (int n = 1; n <= 48; ++n) EXPECT_EQ(gvhLength(r.param(n)), 0) << n;
        EXPECT_EQ(gvhHex(r.vhr().PartNumber), QByteArray("43104C04000C40F7"));
        EXPECT_EQ(gvhLength(r.vhr().PartNumber), 8);
    }
    // "Vocal Doubler" brings parameter 14 of its vocal effect at 62.
    r.vh->ChooseType(7);
    EXPECT_EQ(r.ve->control(14).Value, 62);
    // "Vocoder XG" shows its harmony transposes as "---".
    r.vh->ChooseType(43);
    EXPECT_EQ(r.vh->control(30).Text, QStringLiteral("---"));
    r.vh->ForceValue(30, 70);
    EXPECT_EQ(gvhHex(r.param(30)), QByteArray("43104C04003346F7"));
    EXPECT_EQ(r.vh->control(30).Text, QStringLiteral("---"));

    // "Standard Duet" after "Vocoder VH" (parameter 18 at 4): its default -1
    // leaves the slider at 0 with the event on; shown again, the event keeps its state.
    r.vh->ChooseType(8);
    r.vh->ChooseType(0);
    EXPECT_EQ(gvhHex(r.param(18)), QByteArray("43104C04002700F7"));
    EXPECT_EQ(gvhLength(r.param(18)), 8);
    r.vh->ChooseType(0);
    EXPECT_EQ(gvhLength(r.param(18)), 8);
    r.vh->ForceValue(18, 3);
    r.vh->ForceValue(18, 0);
    EXPECT_EQ(gvhLength(r.param(18)), 8);   // no default to go off at

    // "Thru": the type bytes alone, the other events as they were.
    r.vh->ForceValue(21, 80);
    r.vh->ForceValue(GvhVH::kSwitch, GvhVH::kSwitchOff);
    r.out.Sent.clear();
    r.vh->ChooseType(54);
    EXPECT_EQ(gvhHex(r.vhr().FxType), QByteArray("43104C0400004000F7"));
    EXPECT_EQ(gvhLength(r.vhr().FxType), 9);
    EXPECT_EQ(gvhHex(r.param(21)), QByteArray("43104C04002A50F7"));
    EXPECT_EQ(gvhLength(r.param(21)), 8);
    EXPECT_EQ(gvhHex(r.vhr().PartNumber), QByteArray("43104C04000C40F7"));
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(r.out.Sent[0], hexText("43104C0400004000F7"));
    EXPECT_EQ(r.out.Sent[1], hexText("43104C04000C40F7"));
}

// Mode and chordal type chosen after the type: off when equal to the type's
// own, on (8) otherwise, sent either way; the chordal type sets the rows.
TEST(GenosVocalHarmony, ModeAndChordalTypeChoices)
{
    using R = GvhVH::ChordalRows;
    GvhRig r;
    r.vh->ChooseType(8);   // "Vocoder VH", mode 1
    struct Step {
        bool mode;
        int value;
        const char* hex;
        int length;
        bool selector;
        R rows;
    } steps[] = {
        {true, 1, "43104C04000201F7", 0, false, R::None},
        {true, 0, "43104C04000200F7", 8, true, R::None},
        {true, 2, "43104C04000202F7", 8, false, R::None},
        {true, 0, "43104C04000200F7", 8, true, R::None},
        {false, 0, "43104C04002600F7", 0, true, R::Session},
        {false, 38, "43104C04002626F7", 8, true, R::Session},
        {false, 39, "43104C04002627F7", 8, true, R::Keys},
        {false, 40, "43104C04002628F7", 8, true, R::None},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hex);
        r.out.Sent.clear();
        if (s.mode) r.vh->SetMode(s.value);
        else r.vh->SetChordalType(s.value);
        const PtrMidiEvent e = r.param(s.mode ? 1 : 17);
        EXPECT_EQ(gvhHex(e), QByteArray(s.hex));
        EXPECT_EQ(gvhLength(e), s.length);
        ASSERT_EQ(r.out.Sent.size(), 1u);
        EXPECT_EQ(r.out.Sent[0], hexText(s.hex));
        EXPECT_EQ(r.vh->chordalSelectorShown(), s.selector);
        EXPECT_EQ(r.vh->chordalRows(), s.rows);
    }
    // A value outside the lists changes nothing.
    r.out.Sent.clear();
    r.vh->SetMode(3);
    r.vh->SetChordalType(41);
    EXPECT_TRUE(r.out.Sent.empty());
}

// The harmony and setup sliders: the text each shows and the template it
// leaves, against the messages of the block's table.
TEST(GenosVocalHarmony, HarmonySliderTextsAndBytes)
{
    GvhRig r;
    r.vh->ChooseType(1);   // "Standard Trio"
    TYamahaVocalHarmony& h = r.vhr();
    struct Case {
        int control;
        int value;
        const char* hex;
        int length;
        const char* text;
    };
    auto ev = [&](int control) -> PtrMidiEvent {
        switch (control) {
        case GvhVH::kHarmonyChannel: return h.HarmonyChannel;
        case GvhVH::kMelodyChannel: return h.MelodyChannel;
        case GvhVH::kKeyboardCtrl: return h.AdditionalParam;
        case GvhVH::kSwitch: return h.PartNumber;
        default: return r.param(control);
        }
    };
    const Case cases[] = {
        {9, 6, "43104C04000A06F7", 8, "Urban C"},
        {9, 2, "43104C04000A02F7", 8, "R&B"},
        {9, 0, "43104C04000A00F7", 0, "Normal"},
        {12, 2, "43104C04002102F7", 8, "min(Harm)"},
        {18, 1, "43104C04002701F7", 8, "Auto"},
        {19, 3, "43104C04002803F7", 8, "Hard"},
        {20, 0, "43104C04002900F7", 8, "Off"},
        {29, 61, "43104C0400323DF7", 8, "-3oct."},
        {29, 67, "43104C04003243F7", 8, "+3oct."},
        {29, 64, "43104C04003240F7", 0, "+0oct."},
        {30, 50, "43104C04003332F7", 8, "-14"},
        {37, 127, "43104C04003A7FF7", 8, "R63"},
        {38, 1, "43104C04003B01F7", 8, "L63"},
        {41, 0, "43104C04003E00F7", 0, "as MIC"},
        {41, 15, "43104C04003E0FF7", 8, "15 (fast)"},
        {41, 100, "43104C04003E64F7", 8, "100"},
        {42, 1, "43104C04003F01F7", 8, "1 (slow)"},
        {43, 18, "43104C04004012F7", 8, "Cmp&EQ Solid"},
        {44, 0, "43104C04004100F7", 8, "Dynamic"},
        {GvhVH::kHarmonyChannel, 0, "43104C0400147EF7", 8, "Off"},
        {GvhVH::kHarmonyChannel, 1, "43104C04001400F7", 8, "1"},
        {GvhVH::kMelodyChannel, 16, "43104C0400157FF7", 8, "Off"},
        {GvhVH::kMelodyChannel, 0, "43104C04001500F7", 8, "1"},
        {GvhVH::kKeyboardCtrl, 1, "4373011100501001F7", 9, "Upper"},
        {GvhVH::kKeyboardCtrl, 0, "4373011100501000F7", 9, "Off"},
        {GvhVH::kSwitch, 63, "43104C04000C00F7", 8, "Off"},
        {GvhVH::kSwitch, 64, "43104C04000C40F7", 8, "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        r.out.Sent.clear();
        r.vh->ForceValue(c.control, c.value);
        EXPECT_EQ(gvhHex(ev(c.control)), QByteArray(c.hex));
        EXPECT_EQ(gvhLength(ev(c.control)), c.length);
        ASSERT_EQ(r.out.Sent.size(), 1u);
        EXPECT_EQ(r.out.Sent[0], hexText(c.hex));
        EXPECT_EQ(r.vh->control(c.control).Text, QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(r.vh->switchOn());

    // The level pairs: balance off only at 64, the depths always on.
    struct Pair {
        int control;
        int value;
        PtrMidiEvent first, second;   // in the order they are sent
        const char* firstHex;
        const char* secondHex;
        int length;
        const char* text;
    } pairs[] = {
        {GvhVH::kBalance, 1, h.HarmonyOutputLevel, h.LeadOutputLevel, "43104C04001700F7", "43104C0400167FF7", 8, "L63>H"},
        {GvhVH::kBalance, 127, h.HarmonyOutputLevel, h.LeadOutputLevel, "43104C0400177FF7", "43104C04001600F7", 8, "L<H63"},
        {GvhVH::kBalance, 64, h.HarmonyOutputLevel, h.LeadOutputLevel, "43104C0400177FF7", "43104C0400167FF7", 0, "Ld=Hrm"},
        {GvhVH::kLeadEffect, 43, h.LeadVESendLevel, h.LeadVEDryLevel, "43104C04001A40F7", "43104C0400186EF7", 8, "43"},
        {GvhVH::kHarmonyEffect, 85, h.HarmonyVEDryLevel, h.HarmonyVESendLevel, "43104C04001940F7", "43104C04001B6EF7", 8, "85"},
        {GvhVH::kHarmonyEffect, 1, h.HarmonyVEDryLevel, h.HarmonyVESendLevel, "43104C0400197FF7", "43104C04001B00F7", 8, "1"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.firstHex);
        r.out.Sent.clear();
        r.vh->ForceValue(p.control, p.value);
        EXPECT_EQ(gvhHex(p.first), QByteArray(p.firstHex));
        EXPECT_EQ(gvhHex(p.second), QByteArray(p.secondHex));
        EXPECT_EQ(gvhLength(p.first), p.length);
        EXPECT_EQ(gvhLength(p.second), p.length);
        ASSERT_EQ(r.out.Sent.size(), 2u);
        EXPECT_EQ(r.out.Sent[0], hexText(p.firstHex));
        EXPECT_EQ(r.out.Sent[1], hexText(p.secondHex));
        EXPECT_EQ(r.vh->control(p.control).Text, QString::fromLatin1(p.text));
    }
}

// The synth vocoder page: the carrier against the type's own pair, the
// value lists, the band-pass filters, the effect depth (dry first) and the
// two sends, which go on so that the saved song keeps them.
TEST(GenosVocalHarmony, SynthVocoderTextsBytesAndSavedSends)
{
    GvhRig r;
    ASSERT_NE(r.rec().Microphone.ChorusSend, nullptr);
    // The sends as the opened song's "Standard Trio" wrote them,
    // which a synth vocoder type leaves untouched.
    const QByteArray chorusBefore = r.rec().Microphone.ChorusSend->Meta, reverbBefore = r.rec().Microphone.ReverbSend->Meta;
    const int chorusOn = gvhLength(r.rec().Microphone.ChorusSend), reverbOn = gvhLength(r.rec().Microphone.ReverbSend);
    r.vh->SetHarmony(45);   // "Simple Saw"
    EXPECT_EQ(r.vh->carrierText(), QStringLiteral("Simple Saw"));
    EXPECT_EQ(r.rec().Microphone.ChorusSend->Meta, chorusBefore);
    EXPECT_EQ(r.rec().Microphone.ReverbSend->Meta, reverbBefore);
    EXPECT_EQ(gvhLength(r.rec().Microphone.ChorusSend), chorusOn);
    EXPECT_EQ(gvhLength(r.rec().Microphone.ReverbSend), reverbOn);
    // "Fat Saw": only parameter 29 differs from the type's own pair.
    r.out.Sent.clear();
    r.vh->SetCarrier(1);
    EXPECT_EQ(gvhHex(r.param(29)), QByteArray("43104C04003213F7"));
    EXPECT_EQ(gvhLength(r.param(29)), 8);
    EXPECT_EQ(gvhHex(r.param(30)), QByteArray("43104C04003351F7"));
    EXPECT_EQ(gvhLength(r.param(30)), 0);
    EXPECT_EQ(r.out.Sent, (std::vector<QByteArray>{hexText("43104C04003213F7"), hexText("43104C04003351F7")}));
    EXPECT_EQ(r.vh->carrierText(), QStringLiteral("Fat Saw"));
    r.vh->SetCarrier(0);
    EXPECT_EQ(gvhLength(r.param(29)), 0);
    EXPECT_EQ(gvhLength(r.param(30)), 0);
    r.vh->SetCarrier(2);   // "Sync Saw": both differ
    EXPECT_EQ(gvhHex(r.param(29)), QByteArray("43104C04003203F7"));
    EXPECT_EQ(gvhHex(r.param(30)), QByteArray("43104C04003354F7"));
    EXPECT_EQ(gvhLength(r.param(30)), 8);

    struct Case {
        int control;
        int value;
        const char* hex;
        int length;
        const char* text;
    } cases[] = {
        {15, 46, "43104C0400242EF7", 8, "-18dB"},
        {15, 64, "43104C04002440F7", 8, "+0dB"},
        {24, 82, "43104C04002D52F7", 8, "+18dB"},
        {3, 29, "43104C0400041DF7", 8, "200ms"},
        {3, 0, "43104C04000400F7", 0, "1ms"},
        {4, 23, "43104C04000517F7", 8, "3000ms"},
        {7, 27, "43104C0400081BF7", 8, "Thru"},
        {7, 58, "43104C0400083AF7", 8, "16kHz"},
        {1, 62, "43104C0400023EF7", 8, "-2"},
        {1, 64, "43104C04000240F7", 0, "+0"},
        {32, 66, "43104C04003542F7", 8, "+2"},
        {2, 50, "43104C04000332F7", 8, "-14"},
        {12, 100, "43104C04002164F7", 8, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        r.out.Sent.clear();
        r.vh->ForceValue(c.control, c.value);
        EXPECT_EQ(gvhHex(r.param(c.control)), QByteArray(c.hex));
        EXPECT_EQ(gvhLength(r.param(c.control)), c.length);
        EXPECT_EQ(r.out.Sent, std::vector<QByteArray>{hexText(c.hex)});
        EXPECT_EQ(r.vh->control(c.control).Text, QString::fromLatin1(c.text));
    }
    // The effect depth: dry first, both on at the ends too.
    const TYamahaVocalHarmony& h = r.vhr();
    r.out.Sent.clear();
    r.vh->ForceValue(GvhVH::kSVEffectDepth, 1);
    EXPECT_EQ(r.out.Sent, (std::vector<QByteArray>{hexText("43104C0400187FF7"), hexText("43104C04001A00F7")}));
    EXPECT_EQ(gvhLength(h.LeadVEDryLevel), 8);
    EXPECT_EQ(gvhLength(h.LeadVESendLevel), 8);
    r.vh->ForceValue(GvhVH::kSVEffectDepth, 127);
    EXPECT_EQ(gvhHex(h.LeadVEDryLevel), QByteArray("43104C04001800F7"));
    EXPECT_EQ(gvhHex(h.LeadVESendLevel), QByteArray("43104C04001A7FF7"));

    // The sends: written, sent and on.
    r.out.Sent.clear();
    r.vh->ForceValue(GvhVH::kSVEffectChorus, 20);
    r.vh->ForceValue(GvhVH::kSVEffectReverb, 30);
    EXPECT_EQ(r.out.Sent, (std::vector<QByteArray>{hexText("43104C10001214F7"), hexText("43104C1000131EF7")}));
    EXPECT_EQ(gvhHex(r.rec().Microphone.ChorusSend), QByteArray("43104C10001214F7"));
    EXPECT_EQ(gvhLength(r.rec().Microphone.ChorusSend), 8);
    EXPECT_EQ(gvhHex(r.rec().Microphone.ReverbSend), QByteArray("43104C1000131EF7"));
    EXPECT_EQ(gvhLength(r.rec().Microphone.ReverbSend), 8);
    // ... and so they are in the saved song, once each.
    const QString saved = r.dir.filePath(QStringLiteral("saved.mid"));
    ASSERT_TRUE(r.h.save(1, saved).ok());
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(saved));
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C10001214F7")).size(), 1u);
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C1000131EF7")).size(), 1u);
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C04003203F7")).size(), 1u);
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C0400004000F7")).size(), 0u);   // the type as built, off
}

// Before any type there is no row to compare with: a parameter is written
// and on, and nothing reads a row.
TEST(GenosVocalHarmony, ParametersBeforeAnyType)
{
    GvhRig r;
    ASSERT_EQ(r.vh->HarmonyIndex(), -1);
    r.vh->ForceValue(21, 64);
    EXPECT_EQ(gvhHex(r.param(21)), QByteArray("43104C04002A40F7"));
    EXPECT_EQ(gvhLength(r.param(21)), 8);
    r.vh->SetCarrier(0);
    EXPECT_EQ(gvhLength(r.param(29)), 8);
    EXPECT_EQ(gvhLength(r.param(30)), 8);
    r.vh->SetMode(0);
    EXPECT_EQ(gvhLength(r.param(1)), 8);
}

// The auto-switch positions of a Genos song at 480 ticks per quarter note.
TEST(GenosVocalHarmony, AutoSwitchPositions)
{
    using Res = SwitchPositionCheck::Result;
    GvhRig four;
    const Song& song = four.h.doc.song();
    struct Case {
        const char* typed;
        Res result;
        const char* text;
    } cases[] = {
        {"5", Res::Ok, "005.01.000"},
        {"5.2", Res::Ok, "005.02.000"},
        {"x", Res::Ok, "001.01.000"},
        {"5.4.480", Res::Ok, "005.04.480"},
        {"5.4.481", Res::TicksTooLarge, nullptr},
        {"5.5", Res::BeatTooLarge, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SwitchPositionCheck k = NormalizeSwitchPosition(song, QString::fromLatin1(c.typed));
        EXPECT_EQ(k.R, c.result);
        if (c.text) EXPECT_EQ(k.Text, QString::fromLatin1(c.text));
    }
    GvhRig six(40, true);
    EXPECT_EQ(NormalizeSwitchPosition(six.h.doc.song(), QStringLiteral("5.6.240")).R, Res::Ok);
    const SwitchPositionCheck past = NormalizeSwitchPosition(six.h.doc.song(), QStringLiteral("5.1.241"));
    EXPECT_EQ(past.R, Res::TicksTooLarge);
    EXPECT_EQ(SwitchPositionMessage(past, false),
              QStringLiteral("Position not valid: ticks greater than 240 are not allowed.\rPlease enter again!"));

    // A position in the song's last measure after its end passes the check
    // but is refused when stored, with a text of its own; the list stays.
    VocalLoadCopies& L = four.loads();
    QString msg;
    ASSERT_TRUE(StoreVocalSwitchRows(four.h.doc, L, {{"5", true}}, false, &msg)) << msg.toStdString();
    const int lastMeasure = song.TimeZone->back().Measure;
    const QString end = QString::number(lastMeasure) + QStringLiteral(".4.480");
    EXPECT_EQ(NormalizeSwitchPosition(song, end).R, Res::Ok);
    EXPECT_FALSE(StoreVocalSwitchRows(four.h.doc, L, {{"5", true}, {end, false}}, false, &msg));
    EXPECT_EQ(msg, QStringLiteral("Position not valid: the position lies at or after the end of the song.\rPlease enter again!"));
    EXPECT_EQ(L.SwitchCount, 2);
    EXPECT_EQ(L.Switches[1]->Position, 4 * 1920);
    EXPECT_EQ(L.Switches[1]->Meta, hexText("43104C04000C40F7"));
    EXPECT_EQ(L.Switches[1]->DLength, 8);

    // A 1000-measure song: the last measures are stored at their ticks.
    GvhRig long1000(1001);
    ASSERT_TRUE(StoreVocalSwitchRows(long1000.h.doc, long1000.loads(), {{"999.4.0", true}, {"1000", false}}, false, &msg))
        << msg.toStdString();
    EXPECT_EQ(long1000.loads().Switches[1]->Position, 998 * 1920 + 3 * 480);
    EXPECT_EQ(long1000.loads().Switches[2]->Position, 999 * 1920);
    // Four-digit ticks in a long song: the positions still order as
    // measure, beat, ticks past what a 32-bit number holds.
    GvhRig fine(2600, false, 1920);
    const Song& fs = fine.h.doc.song();
    ASSERT_EQ(fs.MTB_Length, 4);
    const int64_t a = PackSwitchPosition(fs, QStringLiteral("2500.4.1920")), b = PackSwitchPosition(fs, QStringLiteral("2501.1.0000"));
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_GT(PackSwitchPosition(fs, QStringLiteral("2501.1.0001")), b);
    EXPECT_EQ(PackSwitchPosition(fs, QStringLiteral("-3.1.0")), -1);
}
