// The Motif ES, XF and XS views of the effect catalogue: rows, type bytes,
// usable rows, presets and display tables against lists typed from the
// keyboards' own tables, the lookups and the value texts.
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

using namespace vlx;

namespace {

// Loaded on the first call and shared by the tests from then on. The empty user folder leaves the
// shipped tables alone in it; tests that need a user's copy load a catalogue of their own and do
// not touch this one.
const EffectCatalogue& cat()
{
    static const EffectCatalogue c = EffectCatalogue::load(EffectCatalogueShippedDir(), QString());
    return c;
}

// Returns a reference so that callers can chain calls. A missing view is recorded as a failure
// that does not stop the test, and an empty view stands in for it.
const EffectCatalogueView& view(const char* model, const char* block)
{
    const EffectCatalogueView* v = cat().view(QString::fromLatin1(model), QString::fromLatin1(block));
    if (!v) {
        ADD_FAILURE() << model << " " << block << " missing";
        // Static, because the reference outlives this call.
        static const EffectCatalogueView none;
        return none;
    }
    return *v;
}

// One expected row. Its position in the list is the row number, and the two type bytes are written
// in decimal.
struct Row {
    const char* name;
    int msb, lsb;
};

// Compares by position, so a row that moved fails even if its bytes are right.
void expectRows(const EffectCatalogueView& v, const std::vector<Row>& rows)
{
    // Comes before the loop because row() is dereferenced there for each expected entry. The
    // assertion leaves this helper only; the calling test goes on to its next view.
    ASSERT_EQ(v.rowCount(), int(rows.size())) << v.Model.toStdString() << " " << v.Block.toStdString();
    for (size_t i = 0; i < rows.size(); ++i) {
        const YamahaEffectType& t = *v.row(int(i));
        EXPECT_EQ(t.Name, QString::fromUtf8(rows[i].name)) << v.Model.toStdString() << " " << v.Block.toStdString() << " row " << i;
        EXPECT_EQ(t.MSB, rows[i].msb) << rows[i].name;
        EXPECT_EQ(t.LSB, rows[i].lsb) << rows[i].name;
    }
}

// Shared by the XF and XS checks. Rows follow the order of the list, not that of the bytes, so "No
// Effect" with 0/0 is row 9 here and not row 0.
const std::vector<Row> kXfReverb = {{"REV-X Hall", 1, 0}, {"R3 Hall", 1, 1}, {"SPX Hall", 1, 2}, {"REV-X Room", 1, 16},
                                    {"R3 Room", 1, 17}, {"SPX Room", 1, 18}, {"R3 Plate", 1, 32}, {"SPX Stage", 1, 48},
                                    {"Space Simulator", 1, 64}, {"No Effect", 0, 0}};
const std::vector<Row> kXfMaster = {{"Delay LR Stereo", 2, 72}, {"Compr.+ Distortion + Delay", 7, 48}, {"VCM Compressor 376", 8, 0},
                                    {"Multi Band Compressor", 8, 32}, {"Lo-Fi", 11, 0}, {"Ring Modulator", 12, 0},
                                    {"Dynamic Filter", 12, 32}, {"Isolator", 12, 64}, {"Slice", 12, 80}};

}  // namespace

// Short lists are compared in full. The long ES chorus and the insertion views are checked by
// their size, some chosen rows and the number of usable ones.
TEST(MotifCatalogue, RowsAndTypeBytesOfEveryView)
{
    // "R3 Hall" 1/2 comes at row 12, long after "Hall 2" 1/1. The lookup test relies on this: ES
    // reverb 1/2 has to give 12.
    expectRows(view("MotifES", "reverb"),
               {{"Hall 1", 1, 0}, {"Hall 2", 1, 1}, {"Room 1", 1, 16}, {"Room 2", 1, 17}, {"Room 3", 1, 18}, {"Stage 1", 1, 32},
                {"Stage 2", 1, 33}, {"Plate", 1, 48}, {"White Room", 1, 64}, {"Tunnel", 1, 65}, {"Basement", 1, 66},
                {"Canyon", 1, 67}, {"R3 Hall", 1, 2}, {"R3 Room", 1, 19}, {"R3 Plate", 1, 49}, {"Large Hall", 1, 8},
                {"Medium Hall", 1, 9}, {"Warm Room", 1, 24}, {"Woody Room", 1, 25}, {"Rich Plate", 1, 56}, {"No Effect", 0, 0}});
    // The same effect name can have other type bytes here than in the XF list: "Lo-Fi" is 13/0
    // here and 11/0 there, "Slice" 14/80 against 12/80.
    expectRows(view("MotifES", "master-effect"),
               {{"Control Delay Stereo", 2, 72}, {"Lo-Fi", 13, 0}, {"V-Distortion", 9, 16}, {"Isolator", 14, 64},
                {"Dynamic Filter", 15, 120}, {"Slice", 14, 80}, {"Ring Modulator", 15, 112}, {"MultiBand Compressor", 10, 80}});
    // 23 rows, with "No Effect" at row 22. "Delay LCR" 2/80 stands before "Delay LR Stereo" 2/72,
    // so sorting by the bytes would break the row numbers.
    const std::vector<Row> xsChorus = {
        {"SPX Hall", 1, 2}, {"SPX Room", 1, 18}, {"SPX Stage", 1, 48}, {"Early Reflection", 13, 80}, {"Cross Delay", 2, 0},
        {"Tempo Cross Delay", 2, 16}, {"Tempo Delay Mono", 2, 32}, {"Tempo Delay Stereo", 2, 40}, {"Delay LR", 2, 64},
        {"Delay LCR", 2, 80}, {"Delay LR Stereo", 2, 72}, {"G Chorus", 3, 0}, {"2 Modulator", 3, 16}, {"SPX Chorus", 3, 32},
        {"Symphonic", 3, 48}, {"Ensemble Detune", 3, 64}, {"VCM Flanger", 4, 0}, {"Classic Flanger", 4, 16},
        {"Tempo Flanger", 4, 32}, {"VCM Phaser Mono", 5, 0}, {"VCM Phaser Stereo", 5, 16}, {"Tempo Phaser", 5, 32},
        {"No Effect", 0, 0}};
    expectRows(view("MotifXS", "chorus"), xsChorus);
    expectRows(view("MotifXF", "chorus"), xsChorus);   // the same rows, written in hexadecimal there
    for (const char* m : {"MotifXF", "MotifXS"}) {
        expectRows(view(m, "reverb"), kXfReverb);
        expectRows(view(m, "master-effect"), kXfMaster);
    }
    // The ES chorus: 53 rows, the three the menu lacks still rows of the view.
    const EffectCatalogueView& es = view("MotifES", "chorus");
    // Asserted, because the samples below reach up to row 52.
    ASSERT_EQ(es.rowCount(), 53);
    // Samples from both ends and from around the places where a shifted list would show. Rows 13,
    // 14 and 44 are the three that are not usable.
    const std::vector<std::pair<int, Row>> some = {{0, {"Hall 1", 1, 0}},
                                                   {8, {"Delay L,C,R", 2, 0}},
                                                   {13, {"Control Delay 1 (Mono)", 2, 64}},
                                                   {14, {"Control Delay 2 (Stereo)", 2, 72}},
                                                   {25, {"Chorus 1", 5, 0}},
                                                   {44, {"Dynamic Flanger", 6, 96}},
                                                   {51, {"Tempo Phaser", 7, 80}},
                                                   {52, {"No Effect", 0, 0}}};
    for (const auto& [i, r] : some) {
        EXPECT_EQ(es.row(i)->Name, QString::fromUtf8(r.name));
        EXPECT_EQ(es.row(i)->MSB, r.msb);
        EXPECT_EQ(es.row(i)->LSB, r.lsb);
        EXPECT_EQ(es.row(i)->Usable, i != 13 && i != 14 && i != 44) << i;
    }
    // 53 rows less the three unusable ones. They keep their row numbers, so the rows after them do
    // not move up.
    EXPECT_EQ(es.usableCount(), 50);
    // Insertion: 54 rows, "Thru" last, no MSB 9, the same in both models.
    for (const char* m : {"MotifXF", "MotifXS"}) {
        const EffectCatalogueView& ins = view(m, "insertion");
        // Asserted before the fixed rows up to 53 are read.
        ASSERT_EQ(ins.rowCount(), 54);
        EXPECT_EQ(ins.usableCount(), 54);
        EXPECT_EQ(ins.row(53)->Name, QStringLiteral("Thru"));
        EXPECT_EQ(ins.row(45)->Name, QStringLiteral("Slice"));
        EXPECT_EQ(ins.row(52)->Name, QStringLiteral("Early Reflection"));
        for (int i = 0; i < 54; ++i) EXPECT_NE(ins.row(i)->MSB, 9) << i;
    }
}

// Checks both directions: from a pair of type bytes to its row, and from a row back to its bytes.
TEST(MotifCatalogue, Lookups)
{
    // A row of -1 means that the view has no such pair.
    struct Case {
        const char* model;
        const char* block;
        int msb, lsb, row;
    };
    // Both bytes must match: XF chorus 3/0 is a type but 3/1 gives -1. Unusable ES rows are still
    // found (2/64 gives 13), so a song that holds them can be named. The same bytes can be another
    // row in another view: 2/72 is row 10 of the XF insertion and row 0 of its master effect.
    const Case cases[] = {
        {"MotifES", "chorus", 5, 0, 25},   {"MotifES", "chorus", 2, 64, 13}, {"MotifES", "chorus", 2, 72, 14},
        {"MotifES", "chorus", 6, 96, 44},  {"MotifES", "reverb", 1, 2, 12},  {"MotifXF", "chorus", 0x0D, 0x50, 3},
        {"MotifXF", "chorus", 0, 0, 22},   {"MotifXF", "chorus", 3, 1, -1},  {"MotifXF", "reverb", 1, 0, 0},
        {"MotifXF", "reverb", 1, 64, 8},   {"MotifXF", "reverb", 0, 0, 9},   {"MotifXF", "reverb", 1, 3, -1},
        {"MotifXS", "reverb", 1, 64, 8},   {"MotifXS", "chorus", 3, 0, 11},  {"MotifXS", "chorus", 13, 80, 3},
        {"MotifXS", "chorus", 1, 0, -1},   {"MotifXF", "insertion", 2, 72, 10}, {"MotifXF", "insertion", 2, 80, 9},
        {"MotifXF", "insertion", 13, 80, 52}, {"MotifXS", "insertion", 0, 0, 53}, {"MotifXF", "insertion", 1, 0, -1},
        {"MotifXF", "insertion", 9, 0, -1}, {"MotifXF", "master-effect", 8, 32, 3}, {"MotifXS", "master-effect", 8, 32, 3},
        {"MotifES", "master-effect", 8, 32, -1}, {"MotifES", "master-effect", 2, 72, 0}, {"MotifXF", "master-effect", 2, 72, 0},
        {"MotifXS", "master-effect", 2, 72, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view(c.model, c.block).GetFxIndex(c.msb, c.lsb), c.row) << c.model << " " << c.block << " " << c.msb << "/" << c.lsb;
    const EffectCatalogueView& ins = view("MotifXF", "insertion");
    // Row 52 goes back to 13/80, the pair that the lookup above turns into 52.
    EXPECT_EQ(ins.GetFxMSB(52), 13);
    EXPECT_EQ(ins.GetFxLSB(52), 80);
    EXPECT_EQ(ins.GetFxMSB(53), 0);
    // 54 is one past the last row. Rows outside the view, also negative ones, give 0, which is
    // what "Thru" at row 53 gives too; the 0 alone does not tell them apart.
    EXPECT_EQ(ins.GetFxMSB(54), 0);
    EXPECT_EQ(ins.GetFxLSB(-1), 0);
}

TEST(MotifCatalogue, DefaultsAndTheMendedSliceDefault)
{
    // Params counts from 0, so index 0 is parameter 1. Row 25 is "Chorus 1".
    EXPECT_EQ(view("MotifES", "chorus").row(25)->Params[0].Default, 6);
    // Row 5 of the ES master effect is "Slice". Its default of 7 has to lie between its limits 5
    // and 11.
    const YamahaEffectType& slice = *view("MotifES", "master-effect").row(5);
    EXPECT_EQ(slice.Params[0].Min, 5);
    EXPECT_EQ(slice.Params[0].Max, 11);
    EXPECT_EQ(slice.Params[0].Default, 7);   // "16th.", as the XF and XS have it
    EXPECT_EQ(view("MotifES", "master-effect").ParamValueText(14, 7), QStringLiteral("16th."));
    // "VCM Compressor 376" as an insertion: its own Input Level default; "Noisy"
    // with a default below its minimum.
    const EffectCatalogueView& ins = view("MotifXF", "insertion");
    // Found by its type bytes and not by a fixed row number. The assertion guards the uses below,
    // since -1 is the answer for a missing type.
    const int vcm = ins.GetFxIndex(8, 0);
    ASSERT_GE(vcm, 0);
    EXPECT_EQ(ins.row(vcm)->Params[0].Name, QStringLiteral("Input Level"));
    EXPECT_EQ(ins.row(vcm)->Params[0].Default, 48);
    EXPECT_EQ(ins.row(vcm)->Params[0].DisplayTable, 27);
    EXPECT_EQ(ins.row(0)->Params[0].DisplayTable, 4);
    // Index 9 is parameter 10. This is the default of the type itself; the presets of a row can
    // hold another value at the same place.
    EXPECT_EQ(ins.row(0)->Params[9].Default, 26);
}

// Covers values inside a table, the last value of some tables and values outside them.
TEST(MotifCatalogue, ParamValueTexts)
{
    // The table number is read within one view, so the same number can give different texts in two
    // blocks.
    struct Case {
        const char* model;
        const char* block;
        int table, value;
        const char* text;
    };
    // A value outside its table reads as the plain number: ES chorus table 14 ends at 21 with
    // "4th*8", so 22 reads "22", and -1 in table 5 reads "-1". Table 0 also gives the number
    // itself. Table 10 at value 6 reads "10" for the XF insertion but "10.0" for its master
    // effect, so texts must not be shared between blocks by table number.
    const Case cases[] = {
        {"MotifES", "chorus", 3, 4, "32"},     {"MotifES", "chorus", 14, 21, "4th*8"}, {"MotifES", "chorus", 14, 22, "22"},
        {"MotifES", "chorus", 14, 0, "32th/3"}, {"MotifES", "chorus", 0, 100, "100"}, {"MotifES", "reverb", 3, 61, "61"},
        {"MotifES", "reverb", 4, 21, "2.4"},   {"MotifES", "reverb", 5, -1, "-1"},    {"MotifES", "reverb", 27, 69, "26.0"},
        {"MotifXF", "chorus", 3, 34, "1.0k"},  {"MotifXF", "chorus", 14, 11, "4th"},  {"MotifXF", "chorus", 14, 29, "4th*16"},
        {"MotifXF", "reverb", 3, 60, "20.0k"}, {"MotifXF", "reverb", 5, 127, "200.0"}, {"MotifXF", "reverb", 7, 12, "12"},
        {"MotifXS", "reverb", 25, 69, "18.0"}, {"MotifXS", "reverb", 26, 69, "10.0"}, {"MotifXS", "chorus", 2, 100, "10.0"},
        {"MotifXS", "chorus", 2, 101, "11.1"}, {"MotifXS", "chorus", 21, 8, "0"},     {"MotifXS", "chorus", 21, 17, "17"},
        {"MotifXS", "chorus", 1, 5, "0.21"},   {"MotifXF", "insertion", 15, 0, "-oo"}, {"MotifXF", "insertion", 15, 4, "-51"},
        {"MotifXF", "insertion", 31, 12, "1.00"}, {"MotifXF", "insertion", 31, 32, "3.17"}, {"MotifXF", "insertion", 13, 0, "44.1k"},
        {"MotifXF", "insertion", 32, 5, "5"},  {"MotifXF", "insertion", 27, 1, "-138.0"}, {"MotifXF", "insertion", 27, 5, "-96.12"},
        {"MotifXF", "insertion", 10, 6, "10"}, {"MotifXF", "insertion", 7, 127, "400.0"}, {"MotifXF", "master-effect", 13, 11, "3.68k"},
        {"MotifXF", "master-effect", 13, 127, "344.5"}, {"MotifXF", "master-effect", 10, 6, "10.0"},
        {"MotifXF", "master-effect", 14, 17, "4thx4"}, {"MotifXF", "master-effect", 30, 136, "40.0k"},
        {"MotifXF", "master-effect", 30, 5, "21.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view(c.model, c.block).ParamValueText(c.table, c.value), QString::fromUtf8(c.text))
            << c.model << " " << c.block << " table " << c.table << " value " << c.value;
}

TEST(MotifCatalogue, PresetsAsTheTablesGiveThem)
{
    using V = std::array<int, 16>;
    // Row and place both count from 0. The values are the sixteen slots in order.
    struct Case {
        const char* model;
        const char* block;
        int row, place;
        const char* name;
        V values;
    };
    // Place 6 of "Space Simulator" (XF reverb row 8) is the last of its seven presets. Slots
    // beyond those a type uses are compared as well, mostly zeros, so stray numbers there fail
    // too.
    const Case cases[] = {
        {"MotifXF", "chorus", 0, 1, "Big Hall", {32, 10, 63, 23, 43, 0, 0, 0, 0, 0, 29, 4, 68, 9, 70, 0}},
        {"MotifXF", "chorus", 19, 15, "Vibrato1", {214, 23, 38, 44, 0, 1, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MotifXS", "chorus", 17, 2, "Psychedelic", {12, 11, 0, 72, 188, 22, 64, 48, 64, 0, 38, 64, 7, 16, 9, 0}},
        {"MotifXS", "chorus", 19, 1, "Orange90", {119, 50, 40, 38, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MotifXF", "reverb", 8, 6, "3 Walls", {25, 7, 56, 20, 45, 65, 69, 52, 20, 0, 29, 4, 64, 8, 61, 1}},
        {"MotifXS", "reverb", 0, 0, "Basic", {32, 10, 43, 13, 49, 29, 8, 7, 55, 0, 0, 0, 0, 0, 0, 0}},
        {"MotifXF", "insertion", 3, 0, "Basic", {3800, 3800, 98, 0, 10, 0, 0, 0, 0, 0, 0, 0, 22, 64, 46, 64}},
        {"MotifXF", "master-effect", 7, 1, "Near", {0, 85, 74, 127, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MotifXS", "master-effect", 2, 0, "Basic", {61, 95, 1, 101, 96, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MotifXF", "master-effect", 8, 3, "Rock", {8, 60, 0, 127, 64, 0, 0, 127, 0, 127, 0, 0, 19, 70, 46, 64}},
    };
    for (const Case& c : cases) {
        // preset() hands out a pointer, so it is asserted before the name and values are read.
        const EffectPreset* p = view(c.model, c.block).preset(c.row, c.place);
        ASSERT_NE(p, nullptr) << c.model << " " << c.block << " " << c.row << "/" << c.place;
        EXPECT_EQ(p->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(p->Values, c.values) << c.name;
    }
    // Named place counts; "Thru" and "No Effect" have none.
    struct Count {
        const char* model;
        const char* block;
        int row, count;
    };
    // The samples take in the largest count here (20, for the XF "VCM Phaser Mono"), the rows
    // without an effect and an ES row, which has no presets although it is an ordinary type.
    const Count counts[] = {{"MotifXF", "chorus", 19, 20}, {"MotifXS", "chorus", 22, 0}, {"MotifXF", "reverb", 8, 7},
                            {"MotifXS", "reverb", 9, 0},   {"MotifXF", "master-effect", 7, 3}, {"MotifXF", "master-effect", 2, 16},
                            {"MotifXF", "insertion", 53, 0}, {"MotifES", "chorus", 25, 0}};
    for (const Count& c : counts) EXPECT_EQ(view(c.model, c.block).presetCount(c.row), c.count) << c.model << " " << c.block << " " << c.row;
    const EffectCatalogueView& ins = view("MotifXF", "insertion");
    const int vcm = ins.GetFxIndex(8, 0);
    // The master effect's row with the same type bytes, row 2, also has 16 presets.
    EXPECT_EQ(ins.presetCount(vcm), 16);
    EXPECT_EQ(ins.preset(vcm, 0)->Values[5], 1);   // the unused slot 6 holds 1
    // A preset the table does not give takes the type's defaults: place 0 of
    // "G Chorus" in the XF chorus; in range ("Noisy" slot 3 at its minimum).
    const EffectCatalogueView& xf = view("MotifXF", "chorus");
    EXPECT_EQ(xf.preset(11, 0)->Values[0], 5);
    EXPECT_EQ(xf.preset(11, 0)->Values[9], 0);
    EXPECT_EQ(xf.preset(21, 0)->Values[0], 21);   // "Tempo Phaser" "Basic"
    EXPECT_EQ(xf.preset(19, 0)->Values[5], 0);    // "VCM Phaser Mono" "E.Piano"
    EXPECT_EQ(xf.preset(10, 6)->Name, QStringLiteral("Analog Delay"));
    // Slot 10 of the same row and place differs between the two models: 0 in the XF, 33 in the XS.
    // The two chorus views have equal rows but cannot share their presets.
    EXPECT_EQ(xf.preset(10, 6)->Values[9], 0);
    EXPECT_EQ(view("MotifXS", "chorus").preset(10, 6)->Values[9], 33);
    EXPECT_EQ(xf.preset(0, 4)->Values, (V{48, 3, 0, 0, 51, 0, 0, 0, 0, 0, 5, 4, 127, 10, 64, 0}));   // "Gymnasium"
}

// The insertion presets the table does not give: every "VCM Compressor 376"
// preset holds 1 at its unused slot 6, also those whose names the master effect
// spells otherwise; the reverbs, delays, choruses and flangers hold 0 at the
// dry/wet balance, the other types their default there (the "VCM EQ 501"
// slot 10 is a band frequency, not a balance).
TEST(MotifCatalogue, InsertionPresetsTheTableDoesNotGive)
{
    const EffectCatalogueView& ins = view("MotifXF", "insertion");
    const int vcm = ins.GetFxIndex(8, 0);
    ASSERT_GE(vcm, 0);
    // Runs to the row's own count, so preset() is asked for named places only.
    for (int place = 0; place < ins.presetCount(vcm); ++place)
        EXPECT_EQ(ins.preset(vcm, place)->Values[5], 1) << ins.preset(vcm, place)->Name.toStdString();
    // Row numbers of the insertion view, not type bytes; they must be adapted if a row is added or
    // moved. Row 52 is "Early Reflection".
    const int zeroAtBalance[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 22, 52};
    // Stops before row 53, "Thru", which has no presets.
    for (int row = 0; row < 53; ++row) {
        const YamahaEffectType* t = ins.row(row);
        ASSERT_NE(t, nullptr);
        // A tenth parameter named "-" is left out, so its slot is not compared with a default.
        if (t->Params[9].Name == QStringLiteral("-")) continue;
        const bool zero = std::find(std::begin(zeroAtBalance), std::end(zeroAtBalance), row) != std::end(zeroAtBalance);
        // Presets a master effect preset of the same name gives keep its value.
        const int master = view("MotifXF", "master-effect").GetFxIndex(t->MSB, t->LSB);
        // GetFxIndex gives -1 for a type that the master effect lacks. A shared type is passed
        // over unless it is in the zero list: row 10, 2/72, is also a master effect but is still
        // checked for 0.
        if (master >= 0 && !zero) continue;
        for (int place = 0; place < ins.presetCount(row); ++place)
            EXPECT_EQ(ins.preset(row, place)->Values[9], zero ? 0 : t->Params[9].Default)
                << t->Name.toStdString() << " " << ins.preset(row, place)->Name.toStdString();
    }
}

// Reads the shipped text, changes one spot, writes it as the user's copy and loads both folders.
// Accepted copies leave Messages empty, refused ones put their reason there.
TEST(MotifCatalogue, PresetPlacesAreCheckedAndAUserCopyReplacesTheView)
{
    const QString shipped = EffectCatalogueShippedDir();
    // The name is joined without a slash, so the shipped folder's path has to end in one. The
    // temporary folder's path does not, hence the "/" below.
    QFile f(shipped + QStringLiteral("Effects_MotifXF_Reverb.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The catalogue is limited to the XS, while the changed file belongs to the XF. The XF reverb
    // must therefore be read for the sake of the view that shares it. The folder is deleted when
    // the lambda returns, so the catalogue has to hold everything by then.
    auto loadWith = [&](const QString& userText) {
        QTemporaryDir dir;
        QFile u(dir.path() + QStringLiteral("/Effects_MotifXF_Reverb.txt"));
        // EXPECT and not ASSERT, because an ASSERT returns nothing and this lambda returns a
        // catalogue.
        EXPECT_TRUE(u.open(QIODevice::WriteOnly));
        u.write(userText.toUtf8());
        // Closed before the load, so that the text is on disk and not still in the write buffer.
        u.close();
        return EffectCatalogue::load(shipped, dir.path(), QStringLiteral("MotifXS"));
    };
    // The user's copy renames a row: the XF view and the XS view that shares it show it.
    QString renamed = text;
    // A row line has the form "row = MSB/LSB | name". The bytes stay as they were, so the name is
    // the one thing that changes.
    renamed.replace(QStringLiteral("0 = 1/0 | REV-X Hall"), QStringLiteral("0 = 1/0 | My Hall"));
    {
        const EffectCatalogue c = loadWith(renamed);
        EXPECT_TRUE(c.Messages.isEmpty()) << c.Messages.join(u'\n').toStdString();
        ASSERT_NE(c.view(QStringLiteral("MotifXS"), QStringLiteral("reverb")), nullptr);
        EXPECT_EQ(c.view(QStringLiteral("MotifXS"), QStringLiteral("reverb"))->row(0)->Name, QStringLiteral("My Hall"));
    }
    // A gap before a named place, and a value outside its parameter's range,
    // refuse the copy with its reason; the shipped view stays.
    const struct {
        // The first case moves "Small Hall" from place 1 to place 5 and leaves place 1 empty. The
        // second raises the first value of "Basic" from 32 to 70, one above the limit of 69.
        QString from, to;
        const char* why;
    } damaged[] = {
        {QStringLiteral("0 | 1 | Small Hall |"), QStringLiteral("0 | 5 | Small Hall |"), "follows an empty place"},
        {QStringLiteral("0 | 0 | Basic | 32 "), QStringLiteral("0 | 0 | Basic | 70 "), "lies outside 0 to 69"},
    };
    for (const auto& d : damaged) {
        QString t = text;
        // Without this a changed shipped file would make the replacement do nothing, and the copy
        // would be accepted as undamaged.
        ASSERT_TRUE(t.contains(d.from)) << d.from.toStdString();
        t.replace(d.from, d.to);
        const EffectCatalogue c = loadWith(t);
        ASSERT_FALSE(c.Messages.isEmpty()) << d.why;
        EXPECT_TRUE(c.Messages.join(u'\n').contains(QString::fromLatin1(d.why))) << c.Messages.join(u'\n').toStdString();
        EXPECT_EQ(c.view(QStringLiteral("MotifXS"), QStringLiteral("reverb"))->row(0)->Name, QStringLiteral("REV-X Hall"));
    }
}

// Parameter 10 may hold 0 below its range; any other value outside it is
// refused, also where parameter 10 is not a balance: the master effect's
// "High Threshold" of "Multi Band Compressor" (73 to 121).
TEST(MotifCatalogue, PresetValuesAtParameterTenAreCheckedToo)
{
    const QString shipped = EffectCatalogueShippedDir();
    QFile f(shipped + QStringLiteral("Effects_MotifXF_MasterEffect.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Row 3, place 0 of the master effect. Counted from 1, the tenth of these fifteen values is
    // 84, the one that the cases below change.
    const QString basic = QStringLiteral("3 | 0 | Basic | 16 90 3 41 15 84 3 40 4 84 3 40 52 96 6");
    ASSERT_TRUE(text.contains(basic));
    const struct {
        const char* values;
        // True if the whole copy must be turned down for this value.
        bool refused;
    } cases[] = {{"16 90 3 41 15 84 3 40 4 200 3 40 52 96 6", true},
                 {"16 90 3 41 15 84 3 40 4 72 3 40 52 96 6", true},
                 {"16 90 3 41 15 84 3 40 4 121 3 40 52 96 6", false},
                 {"16 90 3 41 15 84 3 40 4 0 3 40 52 96 6", false}};
    // A new folder for each case, and a fresh copy of the text, so one case's change does not
    // reach the next.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QFile u(dir.path() + QStringLiteral("/Effects_MotifXF_MasterEffect.txt"));
        ASSERT_TRUE(u.open(QIODevice::WriteOnly));
        QString t = text;
        // Keeps the row, place and name and swaps the values. 200 lies above the range and 72 one
        // below it, so both are refused; 121 is the upper limit and 0 the exception, so both are
        // taken.
        t.replace(basic, QStringLiteral("3 | 0 | Basic | ") + QString::fromLatin1(c.values));
        u.write(t.toUtf8());
        u.close();
        // Hides the shared cat() within the loop; the checks below look at this catalogue.
        const EffectCatalogue cat = EffectCatalogue::load(shipped, dir.path(), QStringLiteral("MotifXF"));
        EXPECT_EQ(!cat.Messages.isEmpty(), c.refused) << c.values << ": " << cat.Messages.join(u'\n').toStdString();
        const EffectPreset* p = cat.view(QStringLiteral("MotifXF"), QStringLiteral("master-effect"))->preset(3, 0);
        ASSERT_NE(p, nullptr);
        // Index 9 after the split is the tenth value. For a refused copy the shipped 84 must be
        // back; for an accepted one the user's number must arrive unchanged, so 0 has to stay 0
        // and not be raised to 73.
        EXPECT_EQ(p->Values[9], c.refused ? 84 : QString::fromLatin1(c.values).split(u' ')[9].toInt()) << c.values;
    }
}

// A user's copy that names a view it cannot share (none of that model, its
// own model, or one that itself shares: a circle) is refused like any damaged
// copy: the shipped view stays, for every model and for a catalogue of one.
TEST(MotifCatalogue, AUserCopyThatCannotShareKeepsTheShippedView)
{
    const QString shipped = EffectCatalogueShippedDir();
    // A copy with a head and no rows: it depends entirely on the view that same-as names.
    const QString head = QStringLiteral("model = %1\ntitle = Motif\nblock = reverb\nsame-as = %2\n");
    // In the last case the XF copy points to the XS, whose shipped reverb itself shares the XF's,
    // so neither would have rows to give.
    const struct {
        const char* file;
        const char* model;
        const char* sameAs;
    } cases[] = {{"Effects_MotifXS_Reverb.txt", "MotifXS", "Nobody"},
                 {"Effects_MotifXS_Reverb.txt", "MotifXS", "MotifXS"},
                 {"Effects_MotifXF_Reverb.txt", "MotifXF", "MotifXS"}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QFile u(dir.path() + u'/' + QString::fromLatin1(c.file));
        ASSERT_TRUE(u.open(QIODevice::WriteOnly));
        u.write(head.arg(QString::fromLatin1(c.model), QString::fromLatin1(c.sameAs)).toUtf8());
        u.close();
        // The empty name loads all models, the other two load one. Sharing is resolved across
        // models, so a catalogue of one model is tried as well.
        for (const QString& only : {QString(), QStringLiteral("MotifXF"), QStringLiteral("MotifXS")}) {
            const EffectCatalogue cat = EffectCatalogue::load(shipped, dir.path(), only);
            // A message is required if the catalogue covers the model whose copy is bad. For a
            // catalogue of the other model nothing is said about messages, and just the view is
            // checked.
            if (only.isEmpty() || only == QString::fromLatin1(c.model))
                EXPECT_FALSE(cat.Messages.isEmpty()) << c.file << " " << c.sameAs;
            for (const char* m : {"MotifXF", "MotifXS"}) {
                // A catalogue of one model is not asked for the views of the other.
                if (!only.isEmpty() && only != QString::fromLatin1(m)) continue;
                const EffectCatalogueView* v = cat.view(QString::fromLatin1(m), QStringLiteral("reverb"));
                ASSERT_NE(v, nullptr) << c.file << " same-as " << c.sameAs << ": " << m << " lost its reverb (catalogue of "
                                      << only.toStdString() << ")";
                // Ten rows, as in kXfReverb. A copy that was taken over in spite of its fault
                // would bring none.
                EXPECT_EQ(v->rowCount(), 10);
                EXPECT_EQ(v->row(0)->Name, QStringLiteral("REV-X Hall"));
            }
        }
    }
}

namespace {

// MotifViews.txt beside this file: "[MODEL block]", then "row | name | MSB/LSB
// | usable | named places".
std::map<QString, QStringList> handTranscribedViews()
{
    // Keyed by the text between the brackets, such as "MotifXF chorus". Lines keep their order,
    // which is the row order.
    std::map<QString, QStringList> out;
    // __FILE__ is the path given when the test was built, so the source folder has to be there
    // when the test runs.
    QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/MotifViews.txt"));
    // An empty map is the sign of failure; the caller's check for eight sections catches it.
    if (!f.open(QIODevice::ReadOnly)) return out;
    QString section;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Also takes off the carriage return of a file with Windows line ends.
        const QString l = raw.trimmed();
        if (l.isEmpty() || l.startsWith(u'#')) continue;
        if (l.startsWith(u'[')) {
            // Drops the first and last character, so the closing bracket has to be the last one on
            // the line.
            section = l.mid(1, l.size() - 2);
            continue;
        }
        // The entry is made by the first row under a heading. A heading without rows gives none,
        // and a row before the first heading goes under an empty name; either changes the number
        // of sections.
        out[section] << l;
    }
    return out;
}

// The same line form from a view.
QStringList viewLines(const EffectCatalogueView& v)
{
    // Writes a view in the transcribed form, so that the two sides can be compared as plain text
    // and a failure shows the whole row.
    QStringList out;
    for (int i = 0; i < v.rowCount(); ++i) {
        const YamahaEffectType& t = *v.row(i);
        QStringList places;
        // Empty places are passed over, so the line lists the named presets in order but not their
        // place numbers.
        for (const EffectPreset& p : t.Presets)
            if (!p.empty()) places << p.Name;
        // A row without presets would end in a blank after the last bar. Trimming it gives "53 |
        // Thru | 0/0 | yes |" for the insertion, which can then equal a trimmed line of the file.
        out << QStringLiteral("%1 | %2 | %3/%4 | %5 | %6")
                   .arg(i)
                   .arg(t.Name)
                   .arg(t.MSB)
                   .arg(t.LSB)
                   .arg(t.Usable ? QStringLiteral("yes") : QStringLiteral("no"), places.join(QStringLiteral(", ")))
                   .trimmed();
    }
    return out;
}

}  // namespace

TEST(MotifCatalogue, EveryViewAsTheTablesListIt)
{
    const auto hand = handTranscribedViews();
    // Eight sections serve the eleven views below, three of them twice.
    ASSERT_EQ(hand.size(), 8u);
    // The XS reverb, insertion and master effect are the XF's tables.
    const std::vector<std::pair<const char*, const char*>> views = {
        {"MotifES chorus", "MotifES chorus"},           {"MotifES reverb", "MotifES reverb"},
        {"MotifES master-effect", "MotifES master-effect"}, {"MotifXF chorus", "MotifXF chorus"},
        {"MotifXS chorus", "MotifXS chorus"},           {"MotifXF reverb", "MotifXF reverb"},
        {"MotifXS reverb", "MotifXF reverb"},           {"MotifXF insertion", "MotifXF insertion"},
        {"MotifXS insertion", "MotifXF insertion"},     {"MotifXF master-effect", "MotifXF master-effect"},
        {"MotifXS master-effect", "MotifXF master-effect"},
    };
    // The first name is the view that is checked, the second the section it must equal.
    for (const auto& [name, list] : views) {
        // The block names contain a hyphen but no blank, so the split gives exactly model and
        // block.
        const QStringList mb = QString::fromLatin1(name).split(u' ');
        const EffectCatalogueView* v = cat().view(mb[0], mb[1]);
        ASSERT_NE(v, nullptr) << name;
        // Checked first because at() throws for a missing key.
        ASSERT_TRUE(hand.count(QString::fromLatin1(list))) << list;
        QStringList expected;
        for (const QString& l : hand.at(QString::fromLatin1(list))) expected << l.trimmed();
        const QStringList got = viewLines(*v);
        // Asserted, since the loop indexes both lists by the size of one.
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << name;
    }
}

namespace {

// Turns a table text into a number that can be compared across the change of unit: "946" gives 946
// and "1.05k" gives 1050. For a text that is no number, ok becomes false and the result is 0.
double tableNumber(const QString& text, bool* ok)
{
    QString t = text;
    double scale = 1;
    if (t.endsWith(u'k')) {
        t.chop(1);
        scale = 1000;
    }
    return t.toDouble(ok) * scale;
}

}  // namespace

// The attack, release, oscillator and delay-offset tables are known from the
// keyboards' lists by a few telling texts only; the texts in between must run
// along the stated range, so that every value of the slider reads as a time or
// frequency (a plain "60" with the unit would read as 60 ms).
TEST(MotifCatalogue, TimeAndFrequencyTablesRiseThroughEveryValue)
{
    struct Known {
        int at;  // -1: the texts follow one another somewhere in the table
        // Texts of successive values, beginning at the place above.
        std::vector<const char*> texts;
    };
    struct Case {
        const char* model;
        const char* block;
        // The size is the number of values in the table, so the last one is size - 1.
        int table, size;
        std::vector<Known> known;
    };
    // The last run starts at 125 and has three texts, so it reaches 127, the end of a table of
    // 128.
    const std::vector<Known> attack = {{0, {"0.3", "0.9", "1.8", "2.7", "3.6", "5.4", "7.2", "9.0", "10", "12"}},
                                       {64, {"112"}},
                                       {125, {"223", "225", "227"}}};
    const std::vector<Known> release = {{0, {"2.6", "3.0", "3.4"}}, {-1, {"8.6", "13", "17"}}, {64, {"369"}},
                                        {126, {"2128", "2171"}}};
    // The middle run crosses from plain numbers to the "k" texts, the spot where a wrong unit
    // would show.
    const std::vector<Known> oscillator = {{0, {"0.5", "1.5", "2.0", "2.5"}}, {-1, {"946", "1.00k", "1.05k"}},
                                           {64, {"151"}}, {126, {"4.73k", "5.00k"}}};
    const std::vector<Known> offset = {{0, {"0.09", "0.11", "0.13", "0.15"}}, {33, {"1.02"}}, {70, {"6.35"}},
                                       {78, {"9.41", "9.85", "10.29", "10.73"}}, {138, {"35.77", "36.21"}}};
    // The same known texts are used for the models and blocks that have the table, so a difference
    // between their copies shows up here.
    const Case cases[] = {
        {"MotifES", "chorus", 17, 128, attack},           {"MotifES", "chorus", 18, 128, release},
        {"MotifES", "chorus", 20, 140, offset},           {"MotifXF", "chorus", 20, 140, offset},
        {"MotifXS", "chorus", 20, 140, offset},           {"MotifXF", "insertion", 17, 128, attack},
        {"MotifXF", "insertion", 18, 128, release},       {"MotifXF", "insertion", 19, 128, oscillator},
        {"MotifXF", "insertion", 20, 140, offset},        {"MotifES", "master-effect", 17, 128, attack},
        {"MotifES", "master-effect", 18, 128, release},   {"MotifES", "master-effect", 19, 128, oscillator},
        {"MotifXF", "master-effect", 19, 128, oscillator},
    };
    for (const Case& c : cases) {
        const EffectCatalogueView& v = view(c.model, c.block);
        const std::string where = std::string(c.model) + " " + c.block + " table " + std::to_string(c.table);
        QStringList texts;
        for (int i = 0; i < c.size; ++i) texts << v.ParamValueText(c.table, i);
        // The first value past the end must read as its own number, 128 for the attack table. A
        // table with an entry too many would give its text instead.
        EXPECT_EQ(v.ParamValueText(c.table, c.size), QString::number(c.size)) << where;
        for (const Known& k : c.known) {
            QStringList run;
            for (const char* t : k.texts) run << QString::fromLatin1(t);
            int at = k.at;
            // Takes the first entry that equals the run's first text exactly, or -1 if there is
            // none, which the next check reports.
            if (at < 0) at = int(texts.indexOf(run.front()));
            EXPECT_GE(at, 0) << where << " lacks " << run.front().toStdString();
            // mid() gives a shorter list if the run would go past the end, so a table that is cut
            // off fails the comparison instead of reading outside it.
            if (at >= 0) EXPECT_EQ(texts.mid(at, run.size()), run) << where << " at " << at;
        }
        // Below the smallest text, so the first value, such as 0.09, passes the comparison.
        double last = -1;
        for (int i = 0; i < c.size; ++i) {
            bool ok = false;
            const double n = tableNumber(texts[i], &ok);
            EXPECT_TRUE(ok) << where << " value " << i << " reads " << texts[i].toStdString();
            // Strictly greater, so two equal neighbours fail too. From "946" to "1.00k" the
            // numbers go from 946 to 1000; without the scale the second would be 1 and look like a
            // fall.
            EXPECT_GT(n, last) << where << " value " << i << " reads " << texts[i].toStdString();
            last = n;
        }
    }
}
