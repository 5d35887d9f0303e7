// The parameter descriptors the keyboards' variation tables give, as
// `smftool effects types`, `effects text` and `effects set` use them: the
// block's default type "Delay LCR2" on every model, the Tyros 1 and 2
// variation rows, the Genos rows given in full. Expected values are written
// down here from the keyboards' tables.
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

// The slot lines of `row` in an `effects types` listing ("\t1\tLch Delay\t1\t16383\t3333\t0\tms").
QStringList descriptorLines(const QString& listing, int row)
{
    QStringList out;
    bool in = false;
    for (const QString& l : listing.split(u'\n')) {
        if (!l.startsWith(u'\t')) {
            in = l.section(u'\t', 0, 0) == QString::number(row) && l.contains(u'\t');
            continue;
        }
        if (in) out << l.mid(1);
    }
    return out;
}

QString typesOf(const char* model, const char* block)
{
    const testutil::ToolRun r = testutil::runSmftool({"effects", "types", "--model", model, "--block", block});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

const QStringList kDelayLcr2 = {
    "1\tLch Delay\t1\t16383\t3333\t0\tms",  "2\tRch Delay\t1\t16383\t1667\t0\tms", "3\tCch Delay\t1\t16383\t5000\t0\tms",
    "4\tFeedback Delay\t1\t16383\t5000\t0\tms", "5\tF/B Level\t1\t127\t74\t0\t",   "6\tCch Level\t0\t127\t100\t0\t",
    "7\tHigh Damp\t1\t10\t10\t0\t",          "10\tDry/Wet\t1\t127\t32\t0\t",       "13\tEQ Low Freq\t4\t40\t28\t3\tHz",
    "14\tEQ Low Gain\t52\t76\t64\t0\tdB",    "15\tEQ High Freq\t28\t58\t46\t3\tHz", "16\tEQ High Gain\t52\t76\t64\t0\tdB"};

}  // namespace

// "Delay LCR2", row 34 of every variation table: its twelve parameters with
// the keyboard's defaults; 3333 reads 333.3 ms.
TEST(SmftoolEffectsDescriptors, DelayLcr2OnEveryVariationBlock)
{
    for (const char* model : {"41", "59", "70", "80", "97", "9", "31", "54", "62", "74", "87"}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(descriptorLines(typesOf(model, "variation"), 34), kDelayLcr2);
        const testutil::ToolRun t =
            testutil::runSmftool({"effects", "text", "--model", model, "--block", "variation", "--row", "34", "--param", "1", "3333"});
        EXPECT_EQ(t.out, "333.3ms\n");
    }
}

// A slot of each kind of parameter set of the Tyros 1 and 2 variation
// tables (the two share them), and no row a user can choose left with a
// placeholder.
TEST(SmftoolEffectsDescriptors, TyrosVariationRowsAsTheTablesGiveThem)
{
    struct Slot {
        int row;
        const char* line;   // slot, name, min, max (default not given by the table: left out), table, unit
    };
    const Slot given[] = {
        {0, "3\tInitial Delay\t0\t63\t5\tms"},          {29, "6\tWidth\t0\t37\t11\tm"},
        {29, "7\tHeight\t0\t73\t11\tm"},                {35, "3\tFeedback Delay 1\t1\t16383\t0\tms"},
        {36, "1\tLch Delay 1\t1\t14860\t0\tms"},        {37, "4\tInput Select\t0\t2\t0\t"},
        {46, "1\tDelay Time\t0\t127\t7\tms"},           {51, "1\tType\t0\t1\t0\t"},
        {80, "4\tDelay Offset\t0\t139\t23\t"},          {82, "1\tSensivity\t0\t127\t0\t"},
        {92, "1\tOverdrive\t0\t100\t0\t%"},             {108, "11\tEdge(ClipCurve)\t0\t127\t0\t"},
        {124, "2\tAMP Type\t0\t6\t0\t"},                {131, "3\tDelay FB Time\t1\t16383\t3\tms"},
        {141, "5\tDist Output\t0\t127\t18\t"},          {145, "14\tComp. Ratio\t0\t7\t10\t"},
        {156, "1\tPitch\t40\t88\t0\t"},                 {171, "1\tLFO Freq\t5\t29\t14\t"},
        {196, "8\tL/R Diffusion\t1\t127\t0\tms"},       {210, "8\tOutput\t24\t84\t0\tdB"},
        {214, "1\tType\t0\t12\t0\t"},                   {219, "15\tMic L-R Angle\t0\t60\t0\tdeg"},
        {243, "16\tVibrate SW\t0\t1\t0\t"},             {256, "1\tHPF Cutoff\t28\t58\t3\tHz"},
        {258, "11\tLow Adjust\t0\t26\t0\t"},            {261, "1\tSampl Freq Ctrl\t0\t127\t13\tHz"},
        {268, "1\tFilter Type\t0\t5\t0\t"},             {271, "1\tOn/Off SW\t0\t1\t0\t"},
    };
    for (const char* model : {"9", "31"}) {
        SCOPED_TRACE(model);
        const QString listing = typesOf(model, "variation");
        for (const Slot& s : given) {
            SCOPED_TRACE(s.row);
            const QStringList want = QString::fromUtf8(s.line).split(u'\t');
            bool found = false;
            for (const QString& l : descriptorLines(listing, s.row)) {
                QStringList f = l.split(u'\t');
                if (f.value(0) != want[0]) continue;
                found = true;
                f.removeAt(4);   // the default
                EXPECT_EQ(f, want);
            }
            EXPECT_TRUE(found);
        }
        // Unused slots of a set are not shown: Echo has no parameter 9.
        for (const QString& l : descriptorLines(listing, 36)) EXPECT_NE(l.section(u'\t', 0, 0), "9");
        for (int row = 0; row < 272; ++row)
            for (const QString& l : descriptorLines(listing, row))
                EXPECT_FALSE(l.section(u'\t', 1, 1).startsWith("Parameter ")) << row << " " << l.toStdString();
    }
}

// The Genos variation rows its table gives in full, defaults included.
TEST(SmftoolEffectsDescriptors, GenosRowsGivenInFull)
{
    const QString listing = typesOf("87", "variation");
    EXPECT_EQ(descriptorLines(listing, 92),
              (QStringList{"1\tOverdrive\t0\t100\t36\t0\t%", "2\tDevice\t0\t4\t1\t0\t", "3\tSpeaker\t0\t5\t1\t0\t",
                           "4\tPresence\t0\t20\t6\t0\t", "5\tOutput Level\t0\t100\t86\t0\t%", "10\tDry/Wet\t1\t127\t127\t0\t"}));
    EXPECT_EQ(descriptorLines(listing, 131),
              (QStringList{"1\tLch Delay Time\t1\t16383\t2500\t0\tms", "2\tRch Delay Time\t1\t16383\t3000\t0\tms",
                           "3\tDelay FB Time\t1\t16383\t3750\t3\tms", "4\tDelay FB Level\t1\t127\t80\t0\t",
                           "5\tDelay Mix\t0\t127\t50\t0\t", "6\tDist Drive\t0\t127\t10\t0\t", "7\tDist Output\t0\t127\t110\t0\t",
                           "8\tDist EQ Low\t52\t76\t67\t0\tdB", "9\tDist EQ Mid\t52\t76\t65\t0\tdB",
                           "10\tDry/Wet\t1\t127\t127\t0\t"}));
    EXPECT_EQ(descriptorLines(listing, 339),
              (QStringList{"1\tThreshold\t0\t120\t50\t0\tdB", "2\tKnee\t0\t8\t3\t0\t", "3\tAttack\t0\t127\t85\t130\tms",
                           "4\tRelease\t0\t127\t90\t131\tms", "5\tRatio\t0\t127\t60\t132\t", "6\tSideChain EQ S\t0\t1\t0\t0\t",
                           "7\tSideChain EQ Q\t0\t126\t49\t133\t", "8\tSideChain EQ F\t0\t127\t73\t134\tHz",
                           "9\tSideChain EQ G\t0\t120\t60\t0\tdB", "10\tDry/Wet\t1\t127\t127\t0\t",
                           "11\tOutput Level\t0\t120\t40\t0\tdB", "12\tMakeUp Gain\t0\t120\t46\t0\tdB",
                           "13\tPost-comp HPF\t0\t127\t0\t135\tHz", "14\tClipper\t0\t100\t0\t0\t",
                           "15\tClipper Source\t0\t1\t0\t0\t"}));
    EXPECT_EQ(descriptorLines(listing, 350), (QStringList{"10\tDry/Wet\t1\t127\t26\t0\t", "16\tPedal Control\t0\t127\t0\t0\t"}));
    // The same types in the PSR-SX900 variation and the Genos insertion blocks.
    EXPECT_EQ(descriptorLines(typesOf("97", "variation"), 339), descriptorLines(listing, 339));
    EXPECT_EQ(descriptorLines(typesOf("87", "insertion1"), 131), descriptorLines(listing, 131));
}

// Texts the editors show with these descriptors.
TEST(SmftoolEffectsDescriptors, TextsOfTheGivenDescriptors)
{
    struct Case {
        const char* model;
        int row, param, value;
        const char* text;
    };
    const Case cases[] = {
        {"9", 34, 13, 28, "500Hz"},      // table 3
        {"31", 92, 1, 36, "36%"},        // the unit after the plain value
        {"9", 212, 1, 19, "40ms"},       // table 8's last entry
        {"31", 29, 6, 37, "10.2m"},      // table 11 at the Tyros' narrower width
        {"87", 131, 1, 2500, "250.0ms"}, // a delay in tenths of a millisecond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " row " + std::to_string(c.row));
        const testutil::ToolRun t = testutil::runSmftool({"effects", "text", "--model", c.model, "--block", "variation", "--row",
                                                          QString::number(c.row), "--param", QString::number(c.param),
                                                          QString::number(c.value)});
        EXPECT_EQ(t.out, QString::fromUtf8(c.text) + u'\n');
    }
}

// "Delay LCR2"'s left delay through the editor: 3000 in two data bytes,
// the keyboard's default 3333 switched off.
TEST(SmftoolEffectsDescriptors, DelayLcr2LeftDelayIsWrittenInTwoBytes)
{
    QTemporaryDir dir;
    QByteArray t = testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0);
    const QString song = effecttest::writeOneTrackSong(dir, t), out = dir.filePath("out.mid");
    const QByteArray lch3000 = hexText("43104C0201421738F7");
    for (const char* model : {"41", "80", "97", "9", "74", "87"}) {
        SCOPED_TRACE(model);
        for (int value : {3000, 3333}) {
            const testutil::ToolRun r = testutil::runSmftool({"effects", "set", song, out, "--model", model, "--block", "variation",
                                                              "--type", "5/0", "--param", "1", QString::number(value)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
            EXPECT_EQ(testutil::findSysex(f, lch3000).size(), value == 3000 ? 1u : 0u) << value;
            // No other left-delay message: the default leaves the template off.
            size_t any = 0;
            for (const auto& trk : f.tracks)
                for (const testutil::ScannedEvent& e : trk) any += e.status == 0xF0 && e.data.startsWith(hexText("43104C020142"));
            EXPECT_EQ(any, value == 3000 ? 1u : 0u) << value;
        }
    }
}

// Where no keyboard table gives an EQ default, the EQ slots start where most
// given types have them (flat gains; 500 Hz, 2.0 kHz and 4.0 kHz; width 10),
// whatever the slot's range: no slot starts at the end of its range.
TEST(SmftoolEffectsDescriptors, EqSlotsWithoutAGivenDefault)
{
    struct Case {
        int row;
        QStringList lines;   // the EQ slots of the row, in slot order
    };
    const Case cases[] = {
        // Distortion Heavy: the distortion's own low EQ and the mid band.
        {117, {"2\tEQ Low Freq\t4\t40\t28\t3\tHz", "3\tEQ Low Gain\t52\t76\t64\t0\tdB", "7\tEQ Mid Freq\t14\t54\t40\t3\tHz",
               "8\tEQ Mid Gain\t52\t76\t64\t0\tdB", "9\tEQ Mid Width\t1\t120\t10\t0\t"}},
        // 3Band EQ: the wider frequency ranges of the EQ types.
        {254, {"1\tEQ Low Gain\t52\t76\t64\t0\tdB", "2\tEQ Mid Freq\t14\t58\t40\t3\tHz", "3\tEQ Mid Gain\t52\t76\t64\t0\tdB",
               "4\tEQ Mid Width\t1\t120\t10\t0\t", "5\tEQ High Gain\t52\t76\t64\t0\tdB", "6\tEQ Low Freq\t8\t40\t28\t3\tHz",
               "7\tEQ High Freq\t28\t58\t46\t3\tHz"}},
        // 2Band EQ.
        {253, {"1\tEQ Low Freq\t8\t40\t28\t3\tHz", "2\tEQ Low Gain\t52\t76\t64\t0\tdB", "3\tEQ High Freq\t28\t58\t46\t3\tHz",
               "4\tEQ High Gain\t52\t76\t64\t0\tdB"}},
    };
    for (const char* model : {"9", "31"}) {
        const QString listing = typesOf(model, "variation");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model) + " row " + std::to_string(c.row));
            QStringList eq;
            for (const QString& l : descriptorLines(listing, c.row))
                if (l.section(u'\t', 1, 1).startsWith(QLatin1String("EQ "))) eq << l;
            EXPECT_EQ(eq, c.lines);
        }
    }
}
