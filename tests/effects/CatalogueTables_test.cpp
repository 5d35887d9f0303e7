// The catalogue's preset places and named value tables, read from small
// catalogue files written here by hand: what a good file gives, and that
// every damaged line is refused with the file, its line and what is wrong.
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vlx;

namespace {

// Two types: a hall using parameters 1, 2 and 11, and "No Effect".
const char* const kTypes = R"(
[1/0] Hall 1
type = 1/0
1 = Reverb Time | 0 | 69 | 18 | 0 | s
2 = Diffusion | 0 | 10 | 10 | 0 |
11 = Rev Delay | 0 | 127 | 0 | 0 | ms

[0/0] No Effect
type = 0/0
)";

// One table set and two named value tables.
const char* const kTables = R"(
[set xg]
table 1 | 3 | specified
0 = low
1 = mid
2 = high

[values eq-frequency]
0 = Thru
1 = 22
2 = 25
3 = 28
4 = Thru

[values switch]
0 = Off
1 = On
)";

// A reverb view with three preset places a type; "No Effect" has none.
const char* const kView = R"(
model = Test
title = Test Keyboard
block = reverb
lookup = any
tables = xg
rows = 2
usable = 0-1
presets = 3

[rows]
0 = 1/0
1 = 0/0

[adjust]
0 | 2 | max = 8

[rules]
11 | 0 | values eq-frequency Hz
2 | 0 | values switch

[presets]
1 | 0
0 | 0 | Basic | 18 10 0
0 | 1 | Long | 40 8 127
0 | 2 | -
)";

bool write(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// A shipped folder with the three files, `view` as the one view.
struct Folder {
    QTemporaryDir dir;
    bool ok = false;
    Folder(const QString& types, const QString& tables, const QString& view)
    {
        ok = dir.isValid() && write(dir.path() + QStringLiteral("/EffectTypes.txt"), types) &&
             write(dir.path() + QStringLiteral("/EffectTables.txt"), tables) &&
             write(dir.path() + QStringLiteral("/Effects_Test_Reverb.txt"), view);
    }
    EffectCatalogue load() const { return EffectCatalogue::load(dir.path(), QString()); }
};

}  // namespace

// Presets fill the parameters their row uses, in parameter order (or all
// sixteen); "-" places and places past the row's count are no preset; a
// count line gives a row its own number of places. A named value table
// shows its text and the rule's unit, a value past it the plain number.
TEST(CatalogueTables, PresetsAndNamedValueTablesRead)
{
    Folder f(QString::fromLatin1(kTypes), QString::fromLatin1(kTables), QString::fromLatin1(kView));
    ASSERT_TRUE(f.ok);
    const EffectCatalogue c = f.load();
    ASSERT_TRUE(c.Messages.isEmpty()) << c.Messages.join(u'\n').toStdString();
    const EffectCatalogueView* v = c.view(QStringLiteral("Test"), QStringLiteral("reverb"));
    ASSERT_NE(v, nullptr);

    ASSERT_EQ(v->row(0)->Presets.size(), 3u);
    EXPECT_TRUE(v->row(1)->Presets.empty());
    const EffectPreset* basic = v->preset(0, 0);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->Name, QStringLiteral("Basic"));
    const EffectPreset* longHall = v->preset(0, 1);
    ASSERT_NE(longHall, nullptr);
    std::array<int, 16> want{};
    want[0] = 40;
    want[1] = 8;
    want[10] = 127;
    EXPECT_EQ(longHall->Values, want);
    EXPECT_EQ(v->preset(0, 2), nullptr);    // "-"
    EXPECT_EQ(v->preset(0, 3), nullptr);    // past the places
    EXPECT_EQ(v->preset(0, -1), nullptr);
    EXPECT_EQ(v->preset(1, 0), nullptr);    // no places
    EXPECT_EQ(v->preset(5, 0), nullptr);    // no such row

    ASSERT_EQ(c.valueTables().at(QStringLiteral("eq-frequency")).size(), 5u);
    const std::tuple<int, int, const char*> texts[] = {
        // A named table's text always takes the rule's unit.
        {11, 0, "ThruHz"}, {11, 1, "22Hz"},  {11, 4, "ThruHz"}, {11, 5, "5"},  {11, 127, "127"}, {11, -1, "-1"},
        {2, 0, "Off"},    {2, 1, "On"},      {2, 2, "2"},
    };
    for (const auto& [slot, value, text] : texts)
        EXPECT_EQ(v->ValueText(0, slot, value, u'.'), QString::fromLatin1(text)) << slot << " " << value;

    // All sixteen values given, on a row of another count.
    QString sixteen = QString::fromLatin1(kView);
    sixteen.replace(QStringLiteral("0 | 1 | Long | 40 8 127"), QStringLiteral("0 | 1 | Long | 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"));
    sixteen.replace(QStringLiteral("1 | 0\n"), QStringLiteral("1 | 7\n"));
    Folder g(QString::fromLatin1(kTypes), QString::fromLatin1(kTables), sixteen);
    const EffectCatalogue c2 = g.load();
    ASSERT_TRUE(c2.Messages.isEmpty()) << c2.Messages.join(u'\n').toStdString();
    const EffectCatalogueView* v2 = c2.view(QStringLiteral("Test"), QStringLiteral("reverb"));
    EXPECT_EQ(v2->preset(0, 1)->Values[15], 16);
    EXPECT_EQ(v2->row(1)->Presets.size(), 7u);
    EXPECT_EQ(v2->preset(1, 6), nullptr);

    // The shipped band frequencies of the EQ editors: 61 texts, "Thru" at both ends.
    const EffectCatalogue shipped = EffectCatalogue::load(EffectCatalogueShippedDir(), QString(), QStringLiteral("Tyros5"));
    ASSERT_TRUE(shipped.Messages.isEmpty()) << shipped.Messages.join(u'\n').toStdString();
    const std::vector<QString>& eq = shipped.valueTables().at(QStringLiteral("eq-frequency"));
    ASSERT_EQ(eq.size(), 61u);
    EXPECT_EQ(eq[0], QStringLiteral("Thru"));
    EXPECT_EQ(eq[12], QStringLiteral("80"));
    EXPECT_EQ(eq[34], QStringLiteral("1.0k"));
    EXPECT_EQ(eq[59], QStringLiteral("18.0k"));
    EXPECT_EQ(eq[60], QStringLiteral("Thru"));
    EXPECT_EQ(*shipped.views().front().valueText(QStringLiteral("eq-frequency"), 46), QStringLiteral("4.0k"));
}

// The value table rule needs no view's tables: without them, the plain number.
TEST(CatalogueTables, ValueTableRuleWithoutTables)
{
    const auto r = ParseEffectValueRule(QStringLiteral("values eq-frequency Hz"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Name, QStringLiteral("eq-frequency"));
    EXPECT_EQ(EffectRuleText(*r, 3, EffectParamInfo{}, nullptr, u'.'), QStringLiteral("3"));
    for (const char* bad : {"values", "values a b c", "sideways 3"})
        EXPECT_FALSE(ParseEffectValueRule(QString::fromLatin1(bad)).has_value()) << bad;
}

// Each damaged line is refused with the file and its line and what is
// wrong; a damaged view is left out, a damaged table file leaves no view.
TEST(CatalogueTables, DamagedPresetAndValueLinesAreRefused)
{
    const struct {
        bool inView;      // else the tables file
        QString from, to;
        const char* line;
        const char* message;
    } damages[] = {
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("0 | 3 | -"), ", line 26:", "row 0 has 3 preset places"},
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("0 | 1 | -"), ", line 26:", "preset place 1 of row 0 given twice"},
        {true, QStringLiteral("Long | 40 8 127"), QStringLiteral("Long | 40 8"), ", line 25:", "preset Long gives 2 values; row 0 uses 3"},
        {true, QStringLiteral("Long | 40 8 127"), QStringLiteral("Long | 40 8 x"), ", line 25:", "preset value \"x\""},
        {true, QStringLiteral("Long | 40 8 127"), QStringLiteral("Long | 40 8 16384"), ", line 25:", "from 0 to 16383"},
        {true, QStringLiteral("Long | 40 8 127"), QStringLiteral("Long"), ", line 25:", "preset Long has no values"},
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("0 | 2 | - | 1 2 3"), ", line 26:", "holds no values"},
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("0 | 2 |  | 1 2 3"), ", line 26:", "a preset without a name"},
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("0 | 200 | -"), ", line 26:", "bad preset row or place"},
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("4 | 0 | -"), ", line 26:", "preset row 4 past the table"},
        {true, QStringLiteral("0 | 2 | -"), QStringLiteral("0 | 2 | - | 1 | 2"), ", line 26:", "a preset line is"},
        {true, QStringLiteral("1 | 0\n"), QStringLiteral("1 | 500\n"), ", line 23:", "preset count line"},
        {true, QStringLiteral("1 | 0\n"), QStringLiteral("1-3 | 0\n"), ", line 23:", "preset row 3 past the table"},
        {true, QStringLiteral("presets = 3"), QStringLiteral("presets = many"), ", line 9:", "presets is a number"},
        {true, QStringLiteral("values switch"), QStringLiteral("values switches"), ", line 0:", "value table switches, which"},
        {true, QStringLiteral("values switch"), QStringLiteral("values"), ", line 20:", "bad rule"},
        {false, QStringLiteral("[values switch]"), QStringLiteral("[values ]"), ", line 15:", "value table name"},
        {false, QStringLiteral("[values switch]"), QStringLiteral("[values eq-frequency]"), ", line 15:", "repeated value table name"},
        {false, QStringLiteral("1 = On\n"), QStringLiteral("2 = On\n"), ", line 17:", "counting up from 0"},
        {false, QStringLiteral("1 = On\n"), QStringLiteral("1 =\n"), ", line 17:", "counting up from 0"},
        {false, QStringLiteral("0 = Off\n1 = On\n"), QString(), "EffectTables.txt: ", "value table switch has no entries"},
        {false, QStringLiteral("[values switch]"), QStringLiteral("[tables switch]"), ", line 15:", "unknown section"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.message);
        QString view = QString::fromLatin1(kView), tables = QString::fromLatin1(kTables);
        QString& text = d.inView ? view : tables;
        ASSERT_TRUE(text.contains(d.from));
        text.replace(d.from, d.to);
        Folder f(QString::fromLatin1(kTypes), tables, view);
        ASSERT_TRUE(f.ok);
        const EffectCatalogue c = f.load();
        ASSERT_EQ(c.Messages.size(), 1) << c.Messages.join(u'\n').toStdString();
        const QString m = c.Messages[0];
        EXPECT_TRUE(m.contains(d.inView ? QStringLiteral("Effects_Test_Reverb.txt") : QStringLiteral("EffectTables.txt")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromLatin1(d.line))) << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromLatin1(d.message))) << m.toStdString();
        EXPECT_TRUE(c.views().empty());
    }
}
