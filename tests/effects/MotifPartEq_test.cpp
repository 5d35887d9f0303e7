// The part EQ and output editor of the Motif ES, XF and XS without a
// window: the value texts of data/effects/motif-part-eq.txt, and the bytes
// the seven rows and the output choice write into the part templates
// (43 10 7F mm 37 pp aa d [d] F7) and send, against messages written out by hand.
#include "effects/PartEqController.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kPeqES = 26, kPeqXF = 69, kPeqXS = 51;

struct PeqRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    static SettingsValues settings(bool motif)
    {
        SettingsValues s;
        s.MotifDSPsEnabled = motif;
        return s;
    }
    explicit PeqRig(int code, const std::vector<std::string>& msgs = {}, bool motif = true)
        : h(code, settings(motif)), d(EffectDescriptor(code))
    {
        QByteArray t1;
        for (const std::string& m : msgs) t1 += testutil::sysex(0, hexText(m.c_str()));
        t1 += testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
        EXPECT_TRUE(h.open(effecttest::writeOneTrackSong(dir, t1))) << h.Loaded.Message.toStdString();
    }
    TMotifMultiPart& part(int p) { return h.EffectRecords.of(d->Row->Id).Motif.MultiPart[size_t(p)]; }
    PartEqController& c(int channel)
    {
        PartEqController& m = h.EffectRecords.of(d->Row->Id).partEqController(h.doc, *d);
        m.setOutput(&out);
        m.setChannel(channel);
        return m;
    }
};

}  // namespace

TEST(MotifPartEq, ValueTexts)
{
    ASSERT_TRUE(MotifPartEq().Error.isEmpty()) << MotifPartEq().Error.toStdString();
    const struct {
        int v;
        const char* two;
        const char* one;
    } gains[] = {{96, "+12.00dB", "+12.0dB"}, {76, "+4.50dB", "+4.5dB"}, {70, "+2.25dB", "+2.2dB"},
                 {67, "+1.12dB", "+1.1dB"},   {66, "+0.75dB", "+0.8dB"}, {65, "+0.38dB", "+0.4dB"},
                 {64, "0dB", "0dB"},          {63, "-0.38dB", "-0.4dB"}, {32, "-12.00dB", "-12.0dB"}};
    for (const auto& g : gains) {
        EXPECT_EQ(PartEqController::MotifValueText(PartEqController::kLowGain, g.v), QLatin1String(g.two)) << g.v;
        EXPECT_EQ(PartEqController::MotifValueText(PartEqController::kMidGain, g.v), QLatin1String(g.two)) << g.v;
        EXPECT_EQ(PartEqController::MotifValueText(PartEqController::kHiGain, g.v), QLatin1String(g.one)) << g.v;
    }
    EXPECT_EQ(PartEqController::MotifValueText(PartEqController::kLowGain, 96, u','), QStringLiteral("+12,00dB"));
    EXPECT_EQ(PartEqController::MotifValueText(PartEqController::kLowGain, 63, u','), QStringLiteral("-0,38dB"));
    const struct {
        int row, v;
        const char* text;
    } others[] = {{PartEqController::kLowFreq, 46, "50,1Hz"},  {PartEqController::kLowFreq, 54, "62,5Hz"},
                  {PartEqController::kLowFreq, 56, "66,8Hz"},  {PartEqController::kMidFreq, 141, "675,1Hz"},
                  {PartEqController::kHiFreq, 212, "4,61kHz"}, {PartEqController::kHiFreq, 231, "7,40kHz"},
                  {PartEqController::kHiFreq, 255, "14,0kHz"}, {PartEqController::kHiFreq, 300, "300Hz"},
                  {PartEqController::kMidQ, 0, "0,7"},         {PartEqController::kMidQ, 31, "10,3"},
                  {PartEqController::kMidQ, 40, "40"}};
    for (const auto& k : others)
        EXPECT_EQ(PartEqController::MotifValueText(k.row, k.v, u'.'), QLatin1String(k.text)) << k.row << " " << k.v;
    // A damaged file is refused whole.
    EXPECT_FALSE(ParseMotifPartEqTables("[frequency]\n46 = 50,1\n", "t").Error.isEmpty());
}

// Each row writes its part's template at the model's address, one byte or
// two (v div 128, v mod 128), on away from its default, sent either way.
TEST(MotifPartEq, RowBytes)
{
    const struct {
        int code, channel, row, value;
        const char* bytes;
        int length;
    } cases[] = {
        {kPeqXS, 1, PartEqController::kHiFreq, 212, "43107F0337013901 54F7", 10},
        {kPeqES, 0, PartEqController::kLowGain, 70, "43107F0037003046F7", 9},
        {kPeqES, 0, PartEqController::kLowFreq, 54, "43107F0037002E0036F7", 0},
        {kPeqXF, 0, PartEqController::kLowFreq, 54, "43107F1237003100 36F7", 10},
        {kPeqXF, 0, PartEqController::kLowFreq, 56, "43107F1237003100 38F7", 0},
        {kPeqXF, 15, PartEqController::kMidFreq, 128, "43107F12370F350100F7", 10},
        {kPeqXF, 15, PartEqController::kMidFreq, 127, "43107F12370F35007FF7", 10},
        {kPeqES, 4, PartEqController::kMidQ, 31, "43107F003704351FF7", 9},
        {kPeqXS, 9, PartEqController::kHiGain, 76, "43107F0337093B4CF7", 9},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.code << " row " << k.row << " = " << k.value);
        PeqRig rig(k.code);
        PartEqController& c = rig.c(k.channel);
        ASSERT_TRUE(c.motif());
        ASSERT_EQ(c.rowCount(), 7);
        ASSERT_TRUE(c.hasTrack());
        // Through a neighbour first, so that a default value is a change.
        c.SetValue(k.row, k.value == c.control(k.row).Max ? k.value - 1 : k.value + 1);
        rig.out.Sent.clear();
        rig.h.doc.SongChanged = false;
        ASSERT_TRUE(c.SetValue(k.row, k.value));
        const PtrMidiEvent e = c.templateOf(k.channel, k.row);
        EXPECT_EQ(e->Meta, hexText(k.bytes));
        EXPECT_EQ(e->DLength, k.length);
        EXPECT_EQ(rig.out.Sent, std::vector<QByteArray>{hexText(k.bytes)});
        EXPECT_TRUE(rig.h.doc.SongChanged);
    }
}

// The output choice writes the part's output byte (off for "Output L+R"),
// is sent either way and leaves the unsaved-changes flag as it was.
TEST(MotifPartEq, OutputChoice)
{
    PeqRig es(kPeqES);
    PartEqController& c = es.c(2);
    ASSERT_EQ(c.outputChoices().size(), 8u);
    EXPECT_EQ(c.outputChoices()[3].Value, -1);
    EXPECT_EQ(c.outputChoices()[0].Item, QStringLiteral("Output L+ R"));
    EXPECT_EQ(c.outputCaption(), QStringLiteral("Output select"));
    es.h.doc.SongChanged = false;
    EXPECT_TRUE(c.ChooseOutput(9));
    EXPECT_EQ(es.part(2).OutputAssign->Meta, hexText("43107F0037021E09F7"));
    EXPECT_EQ(es.part(2).OutputAssign->DLength, 9);
    EXPECT_EQ(c.outputText(), QStringLiteral("Assignable Output 3+4"));
    EXPECT_TRUE(c.ChooseOutput(0));
    EXPECT_EQ(es.part(2).OutputAssign->Meta, hexText("43107F0037021E00F7"));
    EXPECT_EQ(es.part(2).OutputAssign->DLength, 0);
    EXPECT_EQ(c.outputText(), QStringLiteral("Output L+R"));
    EXPECT_EQ(es.out.Sent, (std::vector<QByteArray>{hexText("43107F0037021E09F7"), hexText("43107F0037021E00F7")}));
    EXPECT_FALSE(es.h.doc.SongChanged);

    PeqRig xs(kPeqXS);
    PartEqController& x = xs.c(0);
    ASSERT_EQ(x.outputChoices().size(), 5u);
    EXPECT_EQ(x.outputChoices()[1].Box, QStringLiteral("Assignable Output L+R"));
    EXPECT_TRUE(x.ChooseOutput(65));
    EXPECT_EQ(xs.part(0).OutputAssign->Meta, hexText("43107F0337001F41F7"));
    // A value the menu lacks shows as the main output.
    EXPECT_EQ(MotifOutputBoxText(MotifAudioOutputs::LeftRight, 9), QStringLiteral("Output L+R"));
}

// Showing a part reads its templates, on or off, and writes, sends and marks nothing;
// a message too short for its value, or no track at all, shows the defaults.
TEST(MotifPartEq, LoadPartShowsOnly)
{
    // Part 2: high frequency 212 and gain 76, mid Q 3, output 8; its low gain message lacks its value.
    PeqRig rig(kPeqXF, {"43107F1237023901 54F7", "43107F1237023B4CF7", "43107F12370238 03F7", "43107F1237021F08F7",
                        "43107F12370233F7"});
    PartEqController& c = rig.c(0);
    rig.h.doc.SongChanged = false;
    rig.out.Sent.clear();
    c.LoadPart(2, QStringLiteral("Kit"));
    EXPECT_EQ(c.partLabel(), QStringLiteral("Ch 3 - Kit"));
    EXPECT_EQ(c.control(PartEqController::kHiFreq).Text, QStringLiteral("4,61kHz"));
    EXPECT_EQ(c.control(PartEqController::kHiGain).Text, QStringLiteral("+4.5dB"));
    EXPECT_EQ(c.control(PartEqController::kMidQ).Value, 3);
    EXPECT_EQ(c.control(PartEqController::kLowGain).Value, 64);
    EXPECT_EQ(c.control(PartEqController::kLowFreq).Text, QStringLiteral("66,8Hz"));
    EXPECT_EQ(c.outputText(), QStringLiteral("Assignable Output L+R"));
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
    EXPECT_FALSE(c.SettingValues);

    PeqRig none(kPeqES, {}, false);
    PartEqController& n = none.c(0);
    EXPECT_FALSE(n.hasTrack());
    n.LoadPart(0, QStringLiteral("Piano"));
    EXPECT_EQ(n.control(PartEqController::kLowFreq).Text, QStringLiteral("62,5Hz"));
    none.h.doc.SongChanged = false;
    EXPECT_TRUE(n.SetValue(PartEqController::kLowGain, 70));
    EXPECT_EQ(n.control(PartEqController::kLowGain).Text, QStringLiteral("+2.25dB"));
    EXPECT_FALSE(n.ChooseOutput(8));
    EXPECT_EQ(n.outputText(), QStringLiteral("Assignable Output 1+2"));
    EXPECT_FALSE(none.h.doc.SongChanged);
}

// Up and Down over the seven rows; the wheel turned away lowers, and does nothing without a song.
TEST(MotifPartEq, KeysAndWheel)
{
    PeqRig rig(kPeqXS);
    PartEqController& c = rig.c(0);
    c.LoadPart(0, QStringLiteral("Piano"));
    c.ActiveParameter = 1;
    EXPECT_FALSE(c.MoveActive(-1));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(c.MoveActive(+1));
    EXPECT_EQ(c.ActiveParameter, 7);
    EXPECT_FALSE(c.MoveActive(+1));
    EXPECT_TRUE(c.StepActive(+1));
    EXPECT_EQ(c.control(7).Value, 232);
    c.SetValue(7, 255);
    EXPECT_FALSE(c.StepActive(+1));
    EXPECT_TRUE(c.Wheel(1, 120, true));
    EXPECT_EQ(c.control(1).Value, 63);
    EXPECT_TRUE(c.Wheel(1, -120, true));
    EXPECT_EQ(c.control(1).Value, 64);
    EXPECT_FALSE(c.Wheel(1, 120, false));
    EXPECT_TRUE(c.behaviour().OnTop);
    EXPECT_TRUE(c.behaviour().NameSelects);
    EXPECT_EQ(c.behaviour().Caption, QStringLiteral("Motif-Rack XS - Part EQ"));
}

// The track copy: the target part's seven EQ templates take the source
// part's value bytes and switches (the part byte stays the target's); the
// output choice is not an EQ setting and stays the target's own.
TEST(MotifPartEq, TrackCopyTakesTheSourcePartsEq)
{
    PeqRig xf(kPeqXF, {"43107F1237023346F7",      // part 3 low gain 70
                       "43107F123702350148F7",    // part 3 mid frequency 200
                       "43107F1237023B32F7",      // part 3 high gain 50
                       "43107F1237021F40F7",      // part 3 output 64
                       "43107F123705310064F7"});  // part 6 low frequency 100, its own
    const PtrMidiEvent output = xf.part(5).OutputAssign;
    ASSERT_NE(output, nullptr);
    const QByteArray outputBefore = output->Meta;
    const int outputLength = output->DLength;
    xf.h.doc.SongChanged = false;

    EXPECT_TRUE(CopyStripPartEq(xf.h.doc, xf.h.EffectRecords, PartEqGate{kPeqXF, true, true, true}, 2, 5));
    const struct {
        PtrMidiEvent TMotifMultiPart::*field;
        const char* bytes;
        int length;
    } rows[] = {
        {&TMotifMultiPart::EQBassGain, "43107F1237053346F7", 9},
        {&TMotifMultiPart::EQBassFreq, "43107F123705310038F7", 0},   // the source's default, off
        {&TMotifMultiPart::EQMidGain, "43107F1237053740F7", 0},
        {&TMotifMultiPart::EQMidFreq, "43107F123705350148F7", 10},
        {&TMotifMultiPart::EQMidQ, "43107F1237053800F7", 0},
        {&TMotifMultiPart::EQTrebleGain, "43107F1237053B32F7", 9},
        {&TMotifMultiPart::EQTrebleFreq, "43107F123705390167F7", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bytes);
        const PtrMidiEvent e = xf.part(5).*r.field;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Meta, hexText(r.bytes));
        EXPECT_EQ(e->DLength, r.length);
    }
    EXPECT_EQ(output->Meta, outputBefore);
    EXPECT_EQ(output->DLength, outputLength);
    EXPECT_TRUE(xf.h.doc.SongChanged);
    EXPECT_TRUE(xf.out.Sent.empty());

    // Motif effect editing off: nothing.
    EXPECT_FALSE(CopyStripPartEq(xf.h.doc, xf.h.EffectRecords, PartEqGate{kPeqXF, true, true, false}, 5, 2));
}
