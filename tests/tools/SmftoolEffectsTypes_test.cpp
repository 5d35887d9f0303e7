// `smftool effects types`: every PSR-S and Tyros model's chorus and reverb
// types in row order, with the descriptors of the parameters each type uses.
#include "../../tools/smftool/cmd_effects_types.cpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <map>

namespace {

// Result of one run of the command: its return code, and what it wrote to standard output, one
// list entry per line.
struct TypesRun {
    int code;
    QStringList lines;
};

// Calls the command's function in this process while GoogleTest captures standard output, then
// hands back the code and the captured text cut into lines. Error output is not captured. Blank
// lines are dropped by the split, so an index into lines counts printed, non-empty lines, and the
// fixed offsets used by the tests rely on that.
TypesRun runEffectsTypes(const QStringList& args)
{
    testing::internal::CaptureStdout();
    const int code = smftoolEffectsTypes(args);
    // Text still in the stdio buffer belongs to this run, so it is pushed out before the capture
    // is closed and read.
    std::fflush(stdout);
    const QString text = QString::fromStdString(testing::internal::GetCapturedStdout());
    return {code, text.split(u'\n', Qt::SkipEmptyParts)};
}

}  // namespace

TEST(SmftoolEffectsTypes, EveryModelAndBlock)
{
    struct Case {
        const char* model;  // sound-set code, id or name
        const char* block;
        // Number of row lines the test counts itself. The head states the same number, so a table
        // cut short under a correct head still fails.
        int rows;
        const char* head;
        // One complete row line: row number, name, the two type numbers and whether the row is
        // usable. Row numbers start at 0, so row 273 is the last of 274.
        const char* someRow;
    };
    // The models are named by code ("41"), id ("PSRS910") and name ("PSR-S950") in turn, so all
    // three ways of choosing a model are exercised. Rows marked "no" are printed and counted too:
    // the PSR-S900 chorus has 274 rows although 31 are usable.
    const Case cases[] = {
        {"41", "chorus", 274, "PSR-S900 chorus: 274 rows, 31 usable, lookup any row", "58\tChorus 6\t65\t0\tyes"},
        {"PSRS910", "chorus", 274, "PSR-S910 chorus: 274 rows, 72 usable, lookup any row", "10\tPercussion Room\t2\t22\tyes"},
        {"PSR-S950", "chorus", 274, "PSR-S950 chorus: 274 rows, 72 usable, lookup any row", "272\tThru\t64\t0\tno"},
        {"80", "chorus", 274, "PSR-S970 chorus: 274 rows, 107 usable, lookup usable rows", "243\tVibe Vibrate\t119\t0\tyes"},
        {"97", "chorus", 275, "PSR-SX900 chorus: 275 rows, 108 usable, lookup usable rows", "272\tReal Rotary\t115\t0\tyes"},
        {"9", "chorus", 274, "Tyros 1 chorus: 274 rows, 27 usable, lookup any row", "231\tDistortion + Rotary SP\t69\t1\tno"},
        {"31", "chorus", 274, "Tyros 2 chorus: 274 rows, 31 usable, lookup any row", "84\tPhaser 2\t72\t8\tyes"},
        {"54", "chorus", 274, "Tyros 3 chorus: 274 rows, 107 usable, lookup usable rows", "72\tEns Detune 1\t87\t0\tyes"},
        {"62", "chorus", 274, "Tyros 4 chorus: 274 rows, 107 usable, lookup usable rows", "273\tNo Effect\t0\t0\tyes"},
        {"74", "chorus", 274, "Tyros 5 chorus: 274 rows, 107 usable, lookup usable rows", "223\tRotary Speaker\t69\t16\tyes"},
        {"41", "reverb", 279, "PSR-S900 reverb: 279 rows, 35 usable, lookup usable rows", "7\tAtmo Hall\t1\t23\tno"},
        {"59", "reverb", 283, "PSR-S910 reverb: 283 rows, 43 usable, lookup usable rows", "277\tBasic Hall\t1\t21\tyes"},
        {"70", "reverb", 283, "PSR-S950 reverb: 283 rows, 43 usable, lookup usable rows", "281\tThru\t64\t0\tno"},
        {"80", "reverb", 293, "PSR-S970 reverb: 293 rows, 53 usable, lookup usable rows", "283\tReal Large Hall\t1\t32\tyes"},
        {"97", "reverb", 300, "PSR-SX900 reverb: 300 rows, 60 usable, lookup usable rows", "297\tLarge Plate +\t4\t18\tyes"},
        {"9", "reverb", 278, "Tyros 1 reverb: 278 rows, 35 usable, lookup usable rows", "277\tNo Effect\t0\t0\tyes"},
        {"31", "reverb", 278, "Tyros 2 reverb: 278 rows, 35 usable, lookup usable rows", "272\tLarge Hall\t1\t2\tyes"},
        {"54", "reverb", 283, "Tyros 3 reverb: 283 rows, 43 usable, lookup usable rows", "272\tBasic Hall\t1\t21\tyes"},
        {"62", "reverb", 285, "Tyros 4 reverb: 285 rows, 45 usable, lookup usable rows", "282\tVocal Hall 2\t1\t28\tyes"},
        {"74", "reverb", 293, "Tyros 5 reverb: 293 rows, 53 usable, lookup usable rows", "10\tPercussion Room\t2\t22\tyes"},
    };
    for (const Case& c : cases) {
        // The table is one long loop, so the trace names the model and block in a failure message.
        SCOPED_TRACE(std::string(c.model) + " " + c.block);
        const TypesRun r = runEffectsTypes({QStringLiteral("--model"), QString::fromUtf8(c.model), QStringLiteral("--block"),
                                            QString::fromUtf8(c.block)});
        // A failed ASSERT leaves the whole test, so the later cases do not run. The EXPECT checks
        // below let the loop go on.
        ASSERT_EQ(r.code, 0);
        ASSERT_FALSE(r.lines.isEmpty());
        EXPECT_EQ(r.lines[0], QString::fromUtf8(c.head));
        int rows = 0;
        // The first three lines are the head and two more lines before the rows. From there a line
        // without a leading tab is a row, and one with a leading tab is a detail of the row above
        // it, so it is not counted.
        for (const QString& l : r.lines.mid(3)) {
            if (l.startsWith(QLatin1String("menu\t"))) break;   // the menu follows the rows
            if (!l.startsWith(u'\t')) ++rows;
        }
        EXPECT_EQ(rows, c.rows);
        // The list search compares whole lines, so name, type numbers and usable mark must all
        // match, down to the tabs. The row number is part of the text, which pins the row's
        // position as well.
        EXPECT_TRUE(r.lines.contains(QString::fromUtf8(c.someRow))) << c.someRow;
    }
}

// Checks the order of the output around a row: its parameter lines come directly below it, in slot
// order, and the next row follows at once. A row that uses no slot has nothing below it.
TEST(SmftoolEffectsTypes, ParameterLinesFollowTheirRow)
{
    const TypesRun r = runEffectsTypes({"--model", "PSRS900", "--block", "chorus"});
    ASSERT_EQ(r.code, 0);
    // indexOf gives -1 when the row is absent. The check after it stops the test before that value
    // is used as a base for further indexes.
    const int at = int(r.lines.indexOf(QStringLiteral("58\tChorus 6\t65\t0\tyes")));
    ASSERT_GE(at, 0);
    // "Chorus 6": slots 1 to 4, 6 to 13 and 15.
    const QStringList want = {
        "\t1\tLFO Frequency\t0\t127\t6\t1\tHz", "\t2\tLFO Depth\t0\t127\t54\t0\t", "\t3\tF/B Level\t1\t127\t77\t0\t",
        "\t4\tDelay Offset\t0\t127\t106\t2\tms", "\t6\tEQ Low Freq\t4\t40\t28\t3\tHz", "\t7\tEQ Low Gain\t52\t76\t64\t0\tdB",
        "\t8\tEQ High Freq\t28\t58\t46\t3\tHz", "\t9\tEQ High Gain\t52\t76\t64\t0\tdB", "\t10\tDry/Wet\t1\t127\t64\t0\t",
        "\t11\tEQ Mid Freq\t14\t54\t46\t3\tHz", "\t12\tEQ Mid Gain\t52\t76\t64\t0\tdB", "\t13\tEQ Mid Width\t1\t120\t10\t0\t",
        "\t15\tInput Mode\t0\t1\t0\t0\t"};
    ASSERT_GT(r.lines.size(), at + int(want.size()));
    // The first parameter line sits at at + 1. Slots the type does not use are left out and not
    // printed empty, so slot 6 comes right after slot 4, and one missing or extra line shifts the
    // comparisons after it.
    for (int i = 0; i < want.size(); ++i) EXPECT_EQ(r.lines[at + 1 + i], want[i]);
    // With 13 parameter lines this is at + 14. Finding row 59 there shows that the list for row 58
    // has ended.
    EXPECT_EQ(r.lines[at + 1 + int(want.size())], QStringLiteral("59\tChorus 7\t65\t1\tyes"));
    // "Thru" and "No Effect" use no slot.
    const int noEffect = int(r.lines.indexOf(QStringLiteral("273\tNo Effect\t0\t0\tyes")));
    // Row 273 is the last of the 274 chorus rows, so with no parameter lines of its own the very
    // next line has to be the start of the menu.
    ASSERT_GE(noEffect, 0);
    ASSERT_GT(r.lines.size(), noEffect + 1);
    EXPECT_EQ(r.lines[noEffect + 1], QStringLiteral("menu\tChorus"));
}

// Return codes of the command: 2 when the arguments themselves are incomplete or too many, 1 when
// they are well formed but the model or block cannot be served, and 0 for a view that exists.
TEST(SmftoolEffectsTypes, BadArguments)
{
    EXPECT_EQ(runEffectsTypes({"--model", "PSRS900"}).code, 2);
    EXPECT_EQ(runEffectsTypes({"--model", "PSRS900", "--block", "chorus", "extra"}).code, 2);
    EXPECT_EQ(runEffectsTypes({"--model", "Genos", "--block", "chorus"}).code, 0);   // the Genos chorus has its view
    // From here the arguments have the right form, and it is the model or the block that has no
    // view. Block names must match in full: "insertionx" is refused although "insertion" is a
    // block.
    EXPECT_EQ(runEffectsTypes({"--model", "0", "--block", "reverb"}).code, 1);
    EXPECT_EQ(runEffectsTypes({"--model", "PSRS900", "--block", "master-eq"}).code, 1);
    EXPECT_EQ(runEffectsTypes({"--model", "PSRS900", "--block", "insertionx"}).code, 1);
    // "vh" is a known block, as the vocal harmony test shows, but this model has no such view.
    EXPECT_EQ(runEffectsTypes({"--model", "41", "--block", "vh"}).code, 1);
}

// The variation, insertion and vocal effect blocks: the head, the rows up to
// the menu, a row and the menu lines.
TEST(SmftoolEffectsTypes, VariationInsertionAndVocalEffectBlocks)
{
    struct Case {
        const char* model;
        // The name as typed, which can differ from the one in the head: "insertion2" and
        // "insertion4" both print "insertion", and "ve" prints "vocaleffect".
        const char* block;
        int rows;
        const char* head;
        const char* someRow;
        const char* menuLine;   // a category line of the menu; null: no menu
    };
    const Case cases[] = {
        {"41", "variation", 274, "PSR-S900 variation: 274 rows, 193 usable, lookup usable rows", "104\tVintage Distortion Hard\t98\t0\tyes", "menu\tDistortion"},
        {"59", "variation", 275, "PSR-S910 variation: 275 rows, 273 usable, lookup usable rows", "274\tTouch Wah 3\t82\t3\tyes", "menu\tWah Pedal/Tempo"},
        {"70", "variation", 274, "PSR-S950 variation: 274 rows, 273 usable, lookup usable rows", "211\tTouch Wah 3\t82\t3\tyes", "menu\t*"},
        {"80", "variation", 320, "PSR-S970 variation: 320 rows, 320 usable, lookup any row", "319\tNo Effect\t0\t0\tyes", "menu\tLegacy > Wah Pedal"},
        {"97", "variation", 360, "PSR-SX900 variation: 360 rows, 360 usable, lookup usable rows", "349\tReal Rotary\t69\t32\tyes", "menu\tEQ  Comp"},
        {"9", "variation", 274, "Tyros 1 variation: 274 rows, 181 usable, lookup usable rows", "128\tStereo Amp 4\t75\t24\tno", "menu\tDistortion"},
        {"31", "variation", 274, "Tyros 2 variation: 274 rows, 191 usable, lookup usable rows", "128\tStereo Amp 4\t75\t24\tyes", "menu\tMisc"},
        {"54", "variation", 274, "Tyros 3 variation: 274 rows, 274 usable, lookup any row", "7\tAtmo Hall\t1\t23\tyes", "menu\tVintage Distortion"},
        {"62", "variation", 287, "Tyros 4 variation: 287 rows, 287 usable, lookup any row", "284\tVintage Compressor 376\t124\t4\tyes", "menu\tWah Touch"},
        {"74", "variation", 320, "Tyros 5 variation: 320 rows, 320 usable, lookup any row", "290\tJazz Combo Warm Chrous\t100\t33\tyes", "menu\tLegacy > Wah Pedal"},
        {"41", "insertion2", 273, "PSR-S900 insertion: 273 rows, 107 usable, lookup usable rows", "272\tThru\t64\t0\tyes", "menu\tEQ/Enhancer"},
        {"59", "insertion", 273, "PSR-S910 insertion: 273 rows, 131 usable, lookup usable rows", "243\tVibe Vibrate\t119\t0\tyes", "menu\tMisc"},
        {"70", "insertion4", 273, "PSR-S950 insertion: 273 rows, 131 usable, lookup usable rows", "73\tEns Detune 2\t87\t16\tyes", "menu\tSpatial"},
        {"80", "insertion3", 319, "PSR-S970 insertion: 319 rows, 319 usable, lookup any row", "318\tThrough\t64\t0\tyes", "menu\tDistortion A"},
        {"97", "insertion6", 359, "PSR-SX900 insertion: 359 rows, 359 usable, lookup usable rows", "318\tTweed Guy Warm Bass\t103\t32\tyes", "menu\tLegacy > Chorus"},
        {"87", "insertion1", 359, "Genos insertion: 359 rows, 359 usable, lookup any row", "348\tUni Comp EP&Synth\t83\t41\tyes", "menu\tModulation"},
        {"9", "insertion5", 273, "Tyros 1 insertion: 273 rows, 180 usable, lookup usable rows", "146\tCompr.+ Overdr.+ Tmp_Delay\t101\t1\tyes", "menu\tRotary SP"},
        {"31", "insertion", 273, "Tyros 2 insertion: 273 rows, 190 usable, lookup usable rows", "232\tDistortion +2Rotary SP\t86\t1\tyes", "menu\tTremolo"},
        {"54", "insertion", 273, "Tyros 3 insertion: 273 rows, 273 usable, lookup any row", "51\tGate Reverb 1\t10\t0\tyes", "menu\tWah Pedal"},
        {"62", "insertion", 286, "Tyros 4 insertion: 286 rows, 286 usable, lookup any row", "272\tGate Reverb 2\t10\t16\tyes", "menu\tDynamic"},
        {"74", "insertion", 319, "Tyros 5 insertion: 319 rows, 319 usable, lookup any row", "285\tUS Combo Twin\t99\t32\tyes", "menu\tLegacy > Misc"},
        {"80", "ve", 24, "PSR-S970 vocaleffect: 24 rows, 24 usable, lookup usable rows", "11\tTempo Delay\t21\t0\tyes", "menu\tDelay"},
        {"97", "ve", 24, "PSR-SX900 vocaleffect: 24 rows, 24 usable, lookup usable rows", "23\tNo Effect\t0\t0\tyes", "menu\tReverb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.block);
        const TypesRun r = runEffectsTypes({QStringLiteral("--model"), QString::fromUtf8(c.model), QStringLiteral("--block"),
                                            QString::fromUtf8(c.block)});
        ASSERT_EQ(r.code, 0);
        ASSERT_FALSE(r.lines.isEmpty());
        EXPECT_EQ(r.lines[0], QString::fromUtf8(c.head));
        int rows = 0;
        // Same counting as in the chorus and reverb test. Stopping at the menu matters because its
        // category lines have no leading tab and would be counted as rows.
        for (const QString& l : r.lines.mid(3)) {
            if (l.startsWith(QLatin1String("menu\t"))) break;
            if (!l.startsWith(u'\t')) ++rows;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(r.lines.contains(QString::fromUtf8(c.someRow))) << c.someRow;
        // Compared as a whole line and not as a pattern: the "menu\t*" of the PSR-S950 is a
        // literal star, and the two spaces in "EQ  Comp" count.
        if (c.menuLine) EXPECT_TRUE(r.lines.contains(QString::fromUtf8(c.menuLine))) << c.menuLine;
        else EXPECT_FALSE(r.lines.join(u'\n').contains(QLatin1String("\nmenu\t")));
    }
    // A category line is followed by its items with their captions.
    const TypesRun t5 = runEffectsTypes({"--model", "Tyros5", "--block", "insertion2"});
    const int at = int(t5.lines.indexOf(QStringLiteral("menu\tDistortion B")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(t5.lines[at + 1], QStringLiteral("\t305\tSmall Stereo Distortion"));
    EXPECT_EQ(t5.lines[at + 14], QStringLiteral("\t-"));
    EXPECT_EQ(t5.lines.last(), QStringLiteral("\t318\tThrough"));
    // The caption here reads "Chorus", while the Tyros 5 variation row 290 in the table above
    // reads "Chrous". Both are compared exactly as printed, so the two spellings must not be
    // brought into line with each other.
    const TypesRun t5v = runEffectsTypes({"--model", "Tyros 5", "--block", "insertion"});
    EXPECT_TRUE(t5v.lines.contains(QStringLiteral("\t290\tJazz Combo Warm Chorus")));
}

// The vocal harmony view has its own layout: two lines at the top, then two lines for each of 55
// types, the row and its defaults. Row n is therefore at 2 + 2 * n and its defaults one line
// later, so row 44 is at index 90 and row 54 at 110. The same expectations hold for all four
// models.
TEST(SmftoolEffectsTypes, VocalHarmonyTypes)
{
    for (const char* model : {"80", "97", "62", "74"}) {
        SCOPED_TRACE(model);
        const TypesRun r = runEffectsTypes({QStringLiteral("--model"), QString::fromUtf8(model), QStringLiteral("--block"), QStringLiteral("vh")});
        ASSERT_EQ(r.code, 0);
        // 112 lines in total. This has to be an ASSERT, because the fixed indexes below are read
        // without further checks.
        ASSERT_EQ(r.lines.size(), 2 + 55 * 2);
        EXPECT_TRUE(r.lines[0].endsWith(QLatin1String(" vocal harmony: 55 rows")));
        // Only the beginning of the row is compared, so the columns after it are not covered here.
        EXPECT_TRUE(r.lines[2].startsWith(QLatin1String("0\tStandard Duet\t12\t0\tharmony\t0\t1\t11\toff\t16\t16\t0\t18\t")));
        EXPECT_EQ(r.lines[3], QStringLiteral("\tdefaults\t0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -1 0 1 64 64 64 64 64 66 62 64 64 64 64 64 100 92 0 0 64 74 54 64 0 0 1 1 0 8 50 30"));
        EXPECT_TRUE(r.lines[2 + 44 * 2].startsWith(QLatin1String("44\tFat Saw\t13\t1\tvocoder\t")));
        EXPECT_TRUE(r.lines[2 + 54 * 2].startsWith(QLatin1String("54\tThru\t64\t0\tthru\t")));
    }
}

// The Motif views: every block of the three models prints its rows as the
// keyboards' tables list them (tests/effects/MotifViews.txt), each row with
// its named preset places (number, name, the sixteen values).
TEST(SmftoolEffectsTypes, MotifBlocksWithTheirPresetPlaces)
{
    // The list is found from the path of this source file as the compiler recorded it, and not
    // from a path relative to the directory the test is started in.
    QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../effects/MotifViews.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Expected lines by section name, in file order. The order counts, since whole lists are
    // compared at the end.
    std::map<QString, QStringList> hand;
    QString section;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString l = raw.trimmed();
        if (l.isEmpty() || l.startsWith(u'#')) continue;
        // Drops both brackets: "[MotifES chorus]" becomes the key "MotifES chorus".
        if (l.startsWith(u'[')) section = l.mid(1, l.size() - 2);
        else hand[section] << l;
    }
    struct Case {
        const char* code;
        const char* block;
        // Section of the hand list to compare with. The Motif XS shares the Motif XF sections for
        // reverb, insertion and master effect, and has one of its own for the chorus.
        const char* list;
        const char* head;
    };
    const Case cases[] = {
        {"26", "chorus", "MotifES chorus", "Motif ES chorus: 53 rows, 50 usable, lookup any row"},
        {"26", "reverb", "MotifES reverb", "Motif ES reverb: 21 rows, 21 usable, lookup any row"},
        {"26", "master-effect", "MotifES master-effect", "Motif ES master-effect: 8 rows, 8 usable, lookup any row"},
        {"69", "chorus", "MotifXF chorus", "Motif XF chorus: 23 rows, 23 usable, lookup usable rows"},
        {"69", "reverb", "MotifXF reverb", "Motif XF reverb: 10 rows, 10 usable, lookup usable rows"},
        {"69", "insertion", "MotifXF insertion", "Motif XF insertion: 54 rows, 54 usable, lookup usable rows"},
        {"69", "master-effect", "MotifXF master-effect", "Motif XF master-effect: 9 rows, 9 usable, lookup usable rows"},
        {"51", "chorus", "MotifXS chorus", "Motif XS chorus: 23 rows, 23 usable, lookup any row"},
        {"51", "reverb", "MotifXF reverb", "Motif XS reverb: 10 rows, 10 usable, lookup usable rows"},
        {"51", "insertion2", "MotifXF insertion", "Motif XS insertion: 54 rows, 54 usable, lookup usable rows"},
        {"51", "master-effect", "MotifXF master-effect", "Motif XS master-effect: 9 rows, 9 usable, lookup usable rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.block);
        const TypesRun r = runEffectsTypes({QStringLiteral("--model"), QString::fromUtf8(c.code), QStringLiteral("--block"),
                                            QString::fromUtf8(c.block)});
        ASSERT_EQ(r.code, 0);
        ASSERT_FALSE(r.lines.isEmpty());
        EXPECT_EQ(r.lines[0], QString::fromUtf8(c.head));
        // Rows and place names in the hand list's form.
        QStringList got;
        // Preset names collected for the row printed last, which is the final entry of got. They
        // are joined to it when the next row begins.
        QStringList places;
        // Finishes the current row by adding its place names, so places A and B give "... | yes |
        // A, B". Without places the row ends in a bare "|", because the trailing blank is trimmed
        // just as it is from the hand list's lines. Before the first row there is nothing to
        // finish.
        auto flush = [&] {
            if (got.isEmpty()) return;
            got.back() = (got.back() + QStringLiteral(" | ") + places.join(QStringLiteral(", "))).trimmed();
            places.clear();
        };
        for (const QString& l : r.lines.mid(3)) {
            // The effect-type menu follows the rows.
            if (l.startsWith(QLatin1String("menu\t"))) break;
            // Empty fields are kept, so the leading tab of a detail line gives an empty f[0]. A
            // place line thus has exactly five fields with "place" in f[1], and parameter lines
            // fall through both branches.
            const QStringList f = l.split(u'\t');
            if (!l.startsWith(u'\t')) {
                // The previous row has to be finished before the new one is added, or its names
                // would be joined to the wrong row.
                flush();
                ASSERT_EQ(f.size(), 5) << l.toStdString();
                // One arg call with all five strings fills the places in a single pass, so a
                // percent sign in an effect name is not taken for a placeholder.
                got << QStringLiteral("%1 | %2 | %3/%4 | %5").arg(f[0], f[1], f[2], f[3], f[4]);
            } else if (f.size() == 5 && f[1] == QLatin1String("place")) {
                // "? values": a preset known by name and number only, its values stand-ins.
                QStringList values = f[4].split(u' ');
                if (values.front() == QLatin1String("?")) values.pop_front();
                EXPECT_EQ(values.size(), 16) << l.toStdString();
                // The size before adding is the number expected next: 0, then 1, then 2. It starts
                // again at 0 for each row, as flush empties the list.
                EXPECT_EQ(f[2].toInt(), places.size()) << l.toStdString();   // named places first, no gaps
                places << f[3];
            }
        }
        // No further row comes along to finish the last one, so it is done here.
        flush();
        // A section name that is not in the file yields an empty list, which then differs from the
        // printed rows and fails the test.
        EXPECT_EQ(got, hand[QString::fromUtf8(c.list)]);
    }
    // One place line in full.
    const TypesRun r = runEffectsTypes({"--model", "69", "--block", "chorus"});
    // The comparison above covers the names and the count of values. This checks the values
    // themselves, for one place.
    EXPECT_TRUE(r.lines.contains(QStringLiteral("\tplace\t1\tBig Hall\t32 10 63 23 43 0 0 0 0 0 29 4 68 9 70 0")));
    const TypesRun ins = runEffectsTypes({"--model", "69", "--block", "insertion2"});
    // The question mark is part of the printed line, followed by sixteen values. The loop above
    // removes it only for its own count.
    EXPECT_TRUE(ins.lines.contains(QStringLiteral("\tplace\t1\tHi Q\t? 64 64 64 64 0 0 64 64 0 0 64 0 0 0 0 0")));
}
