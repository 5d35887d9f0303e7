// The block editors' per-model table (data/effects/editors.txt): the shipped
// file names every block editor the catalogue has a view for, and a damaged
// file is refused with its line.
#include "effects/BlockEditorRules.h"

#include "effects/EffectCatalogue.h"
#include "effects/EffectModelDescriptor.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;

// Walks the catalogue rather than the table, so a view without a row fails here, while a table row
// that no view matches goes unnoticed.
TEST(BlockEditorRules, ShippedTableCoversEveryBlockEditor)
{
    // The parse error is checked before any lookup, because a refused table has no rows and every
    // find would then fail without saying why.
    const BlockEditorTable& t = BlockEditors();
    ASSERT_TRUE(t.Error.isEmpty()) << t.Error.toStdString();
    int views = 0;
    for (const EffectCatalogueView& v : TheEffectCatalogue().views()) {
        // The starting value matters: when the name lookup fails for "insertion", b must still
        // hold Insertion for the caption check below. Other names the lookup doesn't know are
        // skipped and not counted.
        EffectBlockId b = EffectBlockId::Insertion;
        if (!EffectBlockByName(v.Block, b) && v.Block != QLatin1String("insertion")) continue;
        ++views;
        const BlockEditorBehaviour* row = t.find(v.Model, v.Block);
        // Fatal, since the next line dereferences row.
        ASSERT_NE(row, nullptr) << v.Model.toStdString() << " " << v.Block.toStdString();
        // The equality checks both directions: an insertion row must have an empty caption, and
        // every other block must have one.
        EXPECT_EQ(row->Caption.isEmpty(), b == EffectBlockId::Insertion) << v.Model.toStdString();
    }
    // Guards against a loop that passes because it visited few or no views: 11 * 4 = 44.
    EXPECT_GE(views, 44);   // eleven models with four blocks
    // A few rows as the keyboards have them.
    EXPECT_EQ(t.find("PSRS900", "chorus")->Caption, QStringLiteral("PSR-S900 - Chorus"));
    EXPECT_TRUE(t.find("PSRS900", "chorus")->EscCloses);
    EXPECT_TRUE(t.find("PSRS900", "chorus")->WheelRaises);
    EXPECT_FALSE(t.find("PSRS970", "chorus")->EscCloses);
    EXPECT_TRUE(t.find("PSRSX900", "reverb")->TypeSteps);
    EXPECT_FALSE(t.find("Tyros3", "insertion")->TypeSteps);
    EXPECT_EQ(t.find("Tyros1", "variation")->Caption, QStringLiteral("Tyros - DSP1 (Variation)"));
}

TEST(BlockEditorRules, DamagedTablesAreRefusedWithTheirLine)
{
    // One damaged text and the complete message expected for it, file name and line number
    // included.
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"chorus = X | esc\n", "t.txt, line 1: a row before the first section"},
        {"[A]\nchorus = X | esc\n# c\nreverb = Y | sometimes\n", "t.txt, line 4: unknown flag \"sometimes\""},
        {"[A]\necho = X\n", "t.txt, line 2: unknown block \"echo\""},
        {"[A]\nchorus = X\nchorus = Y\n", "t.txt, line 3: \"chorus\" given twice"},
        {"[A\n", "t.txt, line 1: bad section"},
        {"[A]\nchorus X\n", "t.txt, line 2: no \"=\""},
        {"[A]\nvariation = V | voice-box=42\n", "t.txt, line 2: bad flag \"voice-box=42\""},
        {"[A]\nvariation = V | voice-box=42/x\n", "t.txt, line 2: bad flag \"voice-box=42/x\""},
        {"[A]\nreverb = R | designed-rows=23/462/400\n", "t.txt, line 2: bad flag \"designed-rows=23/462/400\""},
        {"[A]\nchorus = C | designed-send-slider=x\n", "t.txt, line 2: bad flag \"designed-send-slider=x\""},
    };
    for (const Case& c : cases) {
        const BlockEditorTable t = ParseBlockEditorTable(QByteArray(c.text), QStringLiteral("t.txt"));
        EXPECT_EQ(t.Error, QString::fromLatin1(c.error));
        EXPECT_TRUE(t.Rows.empty());
    }
    // An empty caption before the bar is legal, and flags are separated by spaces.
    const BlockEditorTable ok =
        ParseBlockEditorTable("[M]\nchorus = M - Chorus | esc wheel-raises\ninsertion = | type-steps\n", "t.txt");
    ASSERT_TRUE(ok.Error.isEmpty());
    const BlockEditorBehaviour* ins = ok.find("M", "insertion");
    ASSERT_NE(ins, nullptr);
    EXPECT_TRUE(ins->Caption.isEmpty());
    // Flags belong to their own row: esc and wheel-raises from the chorus row above must not carry
    // over.
    EXPECT_TRUE(ins->TypeSteps && !ins->EscCloses && !ins->WheelRaises);
}

// `smftool effects set --type-row N` chooses a row of the whole table as the
// editors' menu and Ctrl+Down do: also one the menu does not offer (the
// PSR-SX900 reverb's "Thru", row 298); a row past the table is refused.
TEST(BlockEditorRules, SmftoolChoosesATypeRow)
{
    QTemporaryDir dir;
    const QByteArray t1 = testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
    const QString in = dir.filePath("in.mid");
    ASSERT_TRUE(testutil::writeFileBytes(in, testutil::header(0, 1, 480) + testutil::chunk(t1)));
    const QString out = dir.filePath("out.mid");
    const EffectCatalogueView* v = TheEffectCatalogue().findView("PSRSX900", "reverb");
    ASSERT_NE(v, nullptr);
    // Pins the bounds used below: rows run from 0 to 299, so 298 is valid and 300 is the first
    // number past the end.
    ASSERT_EQ(v->rowCount(), 300);
    const YamahaEffectType* thru = v->row(298);
    ASSERT_EQ(thru->Name, QStringLiteral("Thru"));
    const testutil::ToolRun r = testutil::runSmftool(
        {"effects", "set", in, out, "--model", "97", "--block", "reverb", "--type-row", "298", "--format", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile s = testutil::scanSmf(testutil::readFileBytes(out));
    // The expected message takes its two type bytes from the catalogue row, so it follows the
    // table. It begins after the F0 status byte and includes the closing F7.
    const QByteArray msg = testutil::hexText("43104C020100") + QByteArray().append(char(thru->MSB)).append(char(thru->LSB)).append(char(0xF7));
    // Exactly one match, so a type written twice fails as well.
    EXPECT_EQ(testutil::findSysex(s, msg).size(), 1u);
    const testutil::ToolRun bad = testutil::runSmftool(
        {"effects", "set", in, out, "--model", "97", "--block", "reverb", "--type-row", "300"});
    EXPECT_EQ(bad.code, 1);
    // The message must name the refused row, so that a failure for some other reason doesn't pass.
    EXPECT_TRUE(bad.err.contains("row 300")) << bad.err.toStdString();
}
