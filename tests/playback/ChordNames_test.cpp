/*
 * Checks how chord text is recognised, from single names up to whole lines. Names are looked up in
 * a table by index and back, words are sorted into chord, neutral or other, and lines are scored
 * from their words. The German switch changes which names count, so one context is built from the
 * other and differs in that flag alone.
 */
#include "playback/ChordNames.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;

namespace {

ChordContext english()
{
    return {false, {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"}};
}

ChordContext german()
{
    ChordContext c = english();
    c.UseGermanChords = true;
    return c;
}

}  // namespace

// The index is type * 12 + semitone, in a flat half of 136 types followed by a sharp half from
// 1632 on: C#+ is 1632 + 12 + 1 = 1645. Indexes outside the table give an empty string.
TEST(ChordNames, TableEntriesByIndex)
{
    struct Case { int index; bool german; const char* name; };
    const Case cases[] = {
        {0, false, "C"}, {1, false, "Db"}, {10, false, "Bb"}, {11, false, "B"}, {12, false, "C+"},
        {1633, false, "C#"}, {1642, false, "A#"}, {1645, false, "C#+"},
        {10, true, "B"}, {11, true, "H"}, {1642, true, "B"}, {1643, true, "H"},
        // last type of each half
        {135 * 12, false, "CM(9)"}, {kChordNames - 1, false, "BM(9)"},
        {-1, false, ""}, {kChordNames, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ChordNameAt(c.index, c.german), QString::fromUtf8(c.name)) << c.index;
    // The degree sign is one character.
    EXPECT_EQ(ChordNameAt(13 * 12, false), QString::fromUtf8("C\u00B0"));
    EXPECT_EQ(ChordNameIndex("C#", false), 1633);
    // German "B" stands at index 10 first (flat half) and again in the sharp half.
    EXPECT_EQ(ChordNameIndex("B", true), 10);
    EXPECT_EQ(ChordNameIndex("X", false), -1);
}

// A bad name on either side of the slash rejects the word, yet C7/9 passes although 9 alone names
// no chord.
TEST(ChordNames, IsChordName)
{
    struct Case { const char* word; bool english; bool german; };
    const Case cases[] = {
        {"C#m7", true, true}, {"Bbm7", true, false}, {"Hm7", false, true}, {"cm7", false, false},
        {"C7/9", true, true}, {"Am/E", true, true}, {"C/G", true, true}, {"X/G", false, false},
        {"C/X", false, false}, {"/", true, true}, {"-", true, true}, {"Bb", true, false},
        {"B", true, true}, {"H", false, true}, {"C\u00B07", true, true}, {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsChordName(QString::fromUtf8(c.word), false), c.english) << c.word;
        EXPECT_EQ(IsChordName(QString::fromUtf8(c.word), true), c.german) << c.word;
    }
}

TEST(ChordNames, ClassifyChordText)
{
    const ChordContext ctx = english();
    EXPECT_EQ(ClassifyChordText("/", ctx), 0);
    EXPECT_EQ(ClassifyChordText("-", ctx), 0);
    EXPECT_EQ(ClassifyChordText("Intro:", ctx), 0);
    EXPECT_EQ(ClassifyChordText("intro:", ctx), -1);  // section words match exactly here
    EXPECT_EQ(ClassifyChordText("Am", ctx), 1);
    EXPECT_EQ(ClassifyChordText("C/G", ctx), 1);
    EXPECT_EQ(ClassifyChordText("and", ctx), -1);
    EXPECT_EQ(ClassifyChordText("Intro:/C", ctx), -1);  // section words are not looked at with a slash
}

TEST(ChordNames, ChordLines)
{
    const ChordContext ctx = english();
    struct Case { const char* line; int score; bool label; };
    // The score counts chords, but stray words can cancel it: "C - / cc G" has two chords against
    // one stray word and scores 2, "C G and more" has two against two and scores 0.
    const Case cases[] = {
        {"Intro: C G | Am F :||", 4, false},
        {"| C | G |", 2, false},
        {"Refrain:", 0, true},
        {" refrain: ", 0, true},
        {"REFRAIN:", 0, true},
        {"C G and more", 0, false},
        {"", 0, false},
        {"    ", 0, false},
        {"C - / cc G", 2, false},
        {"C7/9 Am/E", 2, false},
        {"Intro: Refrain:", 0, false},
        {"Am     F      C", 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsExtChordLine(c.line, ctx), c.score) << c.line;
        // A label is a single section word, in upper or lower case and with blanks around it; two
        // of them are no label.
        EXPECT_EQ(IsChordLineText(c.line, ctx.SectionWords), c.label) << c.line;
    }
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText("   "));
    EXPECT_FALSE(IsBlankText(" x "));
    EXPECT_FALSE(IsChordLineText("Refrain:", {}));
    // German names in a German line only.
    EXPECT_EQ(IsExtChordLine("H7 Bb", english()), 0);
    EXPECT_EQ(IsExtChordLine("H7 B", german()), 2);
}

TEST(ChordNames, Tokens)
{
    const QString line = "::Intro: C |Am F:|| x";
    QStringList toks;
    int pos = 0, s = 0, n = 0;
    while (NextChordToken(line, pos, s, n)) {
        toks << line.mid(s, n);
        // The next search must start behind the token just found.
        pos = s + n;
    }
    // The colon stays on "Intro:" but is dropped from "F:||", though the splitter is given no
    // section words.
    EXPECT_EQ(toks, QStringList({"Intro:", "C", "Am", "F", "x"}));
}
