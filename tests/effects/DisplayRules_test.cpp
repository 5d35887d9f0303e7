// The value-text rules of the effect editors as data: the rule forms the
// views may use, what a rule does at the ends of its tables and lists, and a
// user's copy of a view replacing a shipped rule.
#include "effects/DisplayRules.h"
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vlx;

namespace {

QString shippedRulesText(const QString& name)
{
    QFile f(EffectCatalogueShippedDir() + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeRulesText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
}

// The PSR-S900 chorus view with `rules` put before the shipped ones (the
// first rule naming a slot and row decides), read from a user folder.
struct RulesView {
    QTemporaryDir dir;
    EffectCatalogue cat;
    const EffectCatalogueView* v = nullptr;
    explicit RulesView(const QString& rules)
    {
        QString text = shippedRulesText(QStringLiteral("Effects_PSRS900_Chorus.txt"));
        text.replace(QStringLiteral("\n[rules]\n"), QStringLiteral("\n[rules]\n") + rules);
        writeRulesText(dir.path() + QStringLiteral("/Effects_PSRS900_Chorus.txt"), text);
        cat = EffectCatalogue::load(EffectCatalogueShippedDir(), dir.path());
        v = cat.view(QStringLiteral("PSRS900"), QStringLiteral("chorus"));
    }
};

}  // namespace

TEST(DisplayRules, RuleFormsAndTheirEnds)
{
    RulesView r(QStringLiteral("1 | 0 | zero Off decimal 10 0 noplus -\n"
                               "2 | 0 | zero off\n"
                               "3 | 0 | plain *\n"
                               "16 | 80 | table-offset 52 * ms\n"
                               "4 | 53 | minus -1 -\n"));
    ASSERT_TRUE(r.cat.Messages.isEmpty()) << r.cat.Messages.join(u'\n').toStdString();
    ASSERT_NE(r.v, nullptr);
    const EffectCatalogueView& v = *r.v;
    // "Hall 1": Reverb Time (table 4, "s"), Diffusion (no table), Initial Delay (table 5, "ms")
    EXPECT_EQ(v.ValueText(0, 1, 0, u','), QStringLiteral("Off"));
    EXPECT_EQ(v.ValueText(0, 1, 36, u','), QStringLiteral("3,6"));
    EXPECT_EQ(v.ValueText(0, 2, 0, u'.'), QStringLiteral("off"));
    EXPECT_EQ(v.ValueText(0, 2, 7, u'.'), QStringLiteral("7"));
    EXPECT_EQ(v.ValueText(0, 3, 127, u'.'), QStringLiteral("127ms"));   // not the table's "200.0ms"
    EXPECT_EQ(v.ValueText(53, 4, 0, u'.'), QStringLiteral("1"));
    // A release read from the descriptor's table: "Analog Feel" has none, so
    // every value stays plain; a value below the offset too.
    EXPECT_EQ(v.ValueText(80, 16, 60, u'.'), QStringLiteral("60ms"));
    EXPECT_EQ(v.ValueText(80, 16, 5, u'.'), QStringLiteral("5ms"));
    // The shipped release rule past its table's 16 rows: the plain value.
    EXPECT_EQ(v.ValueText(181, 16, 67, u'.'), QStringLiteral("680ms"));
    EXPECT_EQ(v.ValueText(181, 16, 68, u'.'), QStringLiteral("68ms"));
    EXPECT_EQ(v.ValueText(181, 16, 40, u'.'), QStringLiteral("40ms"));
    // Out of the view.
    EXPECT_EQ(DisplayRules::text(v, -1, 1, 57, u'.'), QStringLiteral("57"));
    EXPECT_EQ(DisplayRules::text(v, 9999, 1, 57, u'.'), QStringLiteral("57"));
    EXPECT_EQ(DisplayRules::text(v, 0, 0, 57, u'.'), QStringLiteral("57"));
    EXPECT_EQ(DisplayRules::text(v, 0, 17, 57, u'.'), QStringLiteral("57"));
    // A list past its end and below 0.
    EXPECT_EQ(v.ValueText(49, 1, 6, u'.'), QStringLiteral("6"));
    EXPECT_EQ(v.ValueText(51, 1, -1, u'.'), QStringLiteral("-1"));
}

// A centred offset shows "0" at its centre and a "+" only above it, where
// `offset` shows "+0".
TEST(DisplayRules, CentreShowsZeroAtItsCentre)
{
    const EffectParamInfo dB{QStringLiteral("EQ Low Gain"), 52, 76, 64, 0, QStringLiteral("dB")};
    const auto centre = ParseEffectValueRule(QStringLiteral("centre 64"));
    const auto offset = ParseEffectValueRule(QStringLiteral("offset 64"));
    const auto plainCentre = ParseEffectValueRule(QStringLiteral("centre 16 -"));
    ASSERT_TRUE(centre && offset && plainCentre);
    const struct {
        const EffectValueRule* rule;
        int value;
        const char* text;
    } cases[] = {
        {&*centre, 64, "0dB"},  {&*centre, 65, "+1dB"}, {&*centre, 52, "-12dB"}, {&*offset, 64, "+0dB"},
        {&*offset, 63, "-1dB"}, {&*plainCentre, 16, "0"}, {&*plainCentre, 20, "+4"}, {&*plainCentre, 0, "-16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectRuleText(*c.rule, c.value, dB, nullptr, u'.'), QString::fromLatin1(c.text)) << c.value;
    for (const char* bad : {"centre", "centre x", "centre 6x dB"})
        EXPECT_FALSE(ParseEffectValueRule(QString::fromLatin1(bad)).has_value()) << bad;
}

// "Thru", a cutoff switched off, takes no unit in the PSR-S970 variation
// editor, also where no rule names the parameter ("LPF Cutoff" of "Touch
// Wah 3", display table 3, "Hz").
TEST(DisplayRules, ThruStandsAlone)
{
    const EffectCatalogueView* v = TheEffectCatalogue().view(QStringLiteral("PSRS970"), QStringLiteral("variation"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rule(282, 14), nullptr);
    EXPECT_EQ(v->ValueText(282, 14, 60, u'.'), QStringLiteral("Thru"));
    EXPECT_EQ(v->ValueText(282, 14, 59, u'.'), QStringLiteral("18.0kHz"));
}

// Where the editor shows the table's text followed by the unit, "Thru" takes
// the unit too ("ThruHz"); the rules that add it only below 60 or above 0
// keep "Thru" alone, as does every view whose editor leaves it off.
TEST(DisplayRules, ThruTakesTheUnitWhereTheEditorAlwaysAppendsIt)
{
    const struct {
        const char* model;
        const char* block;
        int row, slot, value;
        const char* text;
    } cases[] = {
        {"PSRS900", "chorus", 108, 3, 60, "ThruHz"},   {"PSRS910", "chorus", 112, 3, 60, "ThruHz"},
        {"PSRS950", "chorus", 116, 3, 60, "ThruHz"},   {"PSRS970", "chorus", 108, 3, 60, "ThruHz"},
        {"PSRSX900", "chorus", 113, 3, 60, "ThruHz"},  {"PSRS900", "chorus", 108, 3, 47, "4.5kHz"},
        {"PSRS900", "chorus", 121, 3, 60, "Thru"},     {"PSRSX900", "chorus", 130, 3, 60, "Thru"},
        {"PSRS970", "chorus", 0, 4, 0, "Thru"},        {"PSRS970", "chorus", 0, 5, 60, "Thru"},
        {"Tyros1", "insertion", 108, 3, 60, "ThruHz"}, {"Tyros1", "insertion", 47, 4, 60, "Thru"},
        {"Tyros3", "insertion", 161, 14, 60, "ThruHz"}, {"Tyros4", "insertion", 282, 14, 60, "ThruHz"},
        {"Tyros4", "insertion", 282, 14, 59, "18.0kHz"}, {"Tyros5", "insertion", 108, 3, 60, "ThruHz"},
        {"Genos", "chorus", 108, 3, 60, "ThruHz"},     {"Genos", "chorus", 161, 14, 60, "ThruHz"},
        {"Genos", "chorus", 121, 3, 60, "Thru"},       {"Genos", "chorus", 0, 4, 0, "Thru"},
        {"Genos", "reverb", 121, 3, 60, "ThruHz"},     {"Genos", "reverb", 0, 5, 60, "Thru"},
        {"PSRS970", "insertion", 161, 14, 60, "Thru"}, {"PSRS910", "variation", 274, 14, 60, "ThruHz"},
        {"PSRS970", "variation", 282, 14, 60, "Thru"}, {"PSRSX900", "variation", 108, 3, 60, "Thru"},
        {"PSRS900", "variation", 108, 3, 60, "ThruHz"}, {"PSRS950", "variation", 121, 3, 60, "Thru"},
        {"PSRSX900", "reverb", 121, 3, 60, "ThruHz"},  {"PSRSX900", "reverb", 108, 3, 60, "ThruHz"},
        {"PSRS970", "reverb", 0, 5, 60, "Thru"},       {"PSRSX900", "reverb", 46, 4, 60, "Thru"},
        {"Tyros1", "chorus", 108, 3, 60, "ThruHz"},    {"Tyros4", "chorus", 121, 3, 60, "Thru"},
        {"Tyros2", "chorus", 143, 4, 60, "ThruHz"},    {"Tyros3", "chorus", 46, 4, 60, "Thru"},
        {"Tyros5", "reverb", 0, 4, 0, "Thru"},         {"Tyros3", "variation", 108, 3, 60, "ThruHz"},
        {"Tyros4", "variation", 272, 6, 0, "Thru"},    {"Tyros5", "variation", 272, 7, 60, "Thru"},
        {"Tyros4", "insertion", 272, 6, 0, "Thru"},    {"Tyros5", "insertion", 272, 7, 60, "Thru"},
        {"Genos", "insertion", 272, 6, 0, "Thru"},     {"Genos", "insertion", 261, 4, 60, "ThruHz"},
        {"Tyros1", "variation", 121, 3, 60, "Thru"},   {"Genos", "variation", 108, 3, 60, "ThruHz"},
        {"Genos", "variation", 121, 3, 60, "Thru"},    {"Genos", "insertion", 108, 3, 60, "ThruHz"},
        {"Genos", "insertion", 0, 4, 0, "Thru"},       {"PSRSX900", "insertion", 108, 3, 60, "ThruHz"},
        {"PSRSX900", "insertion", 161, 14, 60, "ThruHz"}, {"PSRSX900", "insertion", 261, 4, 60, "ThruHz"},
        {"PSRSX900", "insertion", 0, 5, 60, "Thru"},   {"PSRSX900", "insertion", 0, 4, 0, "Thru"},
        {"PSRS910", "insertion", 108, 3, 60, "ThruHz"}, {"PSRS950", "insertion", 108, 3, 60, "Thru"},
    };
    for (const auto& c : cases) {
        const EffectCatalogueView* v = TheEffectCatalogue().view(QLatin1String(c.model), QLatin1String(c.block));
        ASSERT_NE(v, nullptr) << c.model << " " << c.block;
        EXPECT_EQ(v->ValueText(c.row, c.slot, c.value, u'.'), QLatin1String(c.text))
            << c.model << " " << c.block << " row " << c.row << " slot " << c.slot << " at " << c.value;
    }
}

TEST(DisplayRules, DamagedRulesAreRefused)
{
    for (const char* bad : {"1 | 0 | zero\n", "1 | 0 | table-offset 52 x\n", "1 | 0 | table-offset 52 -3\n", "1 | 0 | plainly\n",
                            "17 | 0 | plain\n", "1 | 400 | plain\n"}) {
        SCOPED_TRACE(bad);
        RulesView r(QString::fromLatin1(bad));
        ASSERT_EQ(r.cat.Messages.size(), 1);
        EXPECT_TRUE(r.cat.Messages[0].contains(QStringLiteral("Effects_PSRS900_Chorus.txt")));
        EXPECT_TRUE(r.cat.Messages[0].contains(QStringLiteral("the shipped file is used")));
        ASSERT_NE(r.v, nullptr);
        EXPECT_EQ(r.v->ValueText(80, 16, 5, u'.'), QStringLiteral("5"));
    }
}

// The texts no keyboard list gives are a fallback in the data: a user's copy
// of the view may give its own.
TEST(DisplayRules, UserFileReplacesTheFallback)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString text = shippedRulesText(QStringLiteral("Effects_Tyros1_Insertion.txt"));
    const QString from = QStringLiteral("\n16 | 80, 231-236 | plain *\n");
    ASSERT_TRUE(text.contains(from));
    text.replace(from, QStringLiteral("\n16 | 80, 231-236 | scale 10 %\n"));
    ASSERT_TRUE(writeRulesText(dir.path() + QStringLiteral("/Effects_Tyros1_Insertion.txt"), text));
    const EffectCatalogue c = EffectCatalogue::load(EffectCatalogueShippedDir(), dir.path());
    EXPECT_TRUE(c.Messages.isEmpty()) << c.Messages.join(u'\n').toStdString();
    const EffectCatalogueView* v = DisplayRules::view(c, QStringLiteral("9"), QStringLiteral("insertion2"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ValueText(80, 16, 5, u'.'), QStringLiteral("50%"));
    EXPECT_EQ(TheEffectCatalogue().view(QStringLiteral("Tyros1"), QStringLiteral("insertion"))->ValueText(80, 16, 5, u'.'),
              QStringLiteral("5"));
}

TEST(DisplayRules, ViewsAndSeparators)
{
    const EffectCatalogue& c = TheEffectCatalogue();
    EXPECT_EQ(DisplayRules::blockName(QStringLiteral("Insertion12")), QStringLiteral("insertion"));
    EXPECT_EQ(DisplayRules::blockName(QStringLiteral("ve")), QStringLiteral("vocaleffect"));
    EXPECT_EQ(DisplayRules::blockName(QStringLiteral("insertionx")), QStringLiteral("insertionx"));
    ASSERT_NE(DisplayRules::view(c, QStringLiteral("PSR-SX900"), QStringLiteral("chorus")), nullptr);
    EXPECT_EQ(DisplayRules::view(c, QStringLiteral("PSR-SX900"), QStringLiteral("chorus"))->Model, QStringLiteral("PSRSX900"));
    EXPECT_EQ(DisplayRules::view(c, QStringLiteral("97"), QStringLiteral("variation"))->Model, QStringLiteral("PSRSX900"));
    EXPECT_EQ(DisplayRules::view(c, QStringLiteral("PSRS900"), QStringLiteral("vocaleffect")), nullptr);
    EXPECT_EQ(DisplayRules::view(c, QStringLiteral("12345"), QStringLiteral("chorus")), nullptr);
    EXPECT_EQ(DisplayRules::decimalPoint(QStringLiteral("de")), QChar(u','));
    EXPECT_EQ(DisplayRules::decimalPoint(QStringLiteral("en")), QChar(u'.'));
}

// The vocal effect's texts are chosen by the type row; the same rows and
// rules on every model with a vocal effect editor. Values from the keyboard
// manuals' examples.
TEST(DisplayRules, VocalEffectTextsByTypeRow)
{
    struct Case {
        int row, slot, value;
        const char* text;
    };
    const Case cases[] = {
        {14, 1, 64, "+0dB"},          // EQ Hi-Fi, EQ Low Gain: centred
        {14, 1, 52, "-12dB"},
        {16, 3, 0, "-6dB"},           // Gramophon, Output Gain
        {16, 3, 6, "+0dB"},
        {16, 3, 12, "+6dB"},
        {21, 13, 4, "-180deg"},       // Tempo Phaser, LFO Phase Diff
        {21, 13, 64, "+0deg"},
        {21, 13, 124, "+180deg"},
        {0, 13, 64, "E=R"},           // Romantic Reverb, ER/Rev Balance
        {0, 13, 96, "E<R32"},
        {0, 13, 1, "E63>R"},
        {5, 1, 180, "18.0ms"},        // Vocal Doubler, L ch Delay
        {5, 1, 16383, "1.6383s"},
        {11, 3, 10, "1.0"},           // Tempo Delay, High Damp
        {11, 3, 3, "0.3"},
        {18, 2, 1, "Vintage Tube"},   // Overdriven, Device
        {18, 3, 5, "Megaphone"},      // Speaker
        {10, 4, 2, "L&R"},            // Cross Delay, Input select
        {22, 4, 5, "L/R"},            // Tempo Auto Pan, direction
        {16, 5, 1, "PowerBass"},      // Gramophon, Filter type
        {16, 8, 0, "Off"},
        {16, 8, 3, "On"},
        {13, 15, 0, "Mono"},          // Chorus, Input Mode
        {13, 15, 1, "Stereo"},
        {14, 4, 12, "1.2"},           // EQ Width: one decimal
        {0, 15, 64, "+0"},            // Feedback Level: centred without unit
        {0, 12, 3, "3"},              // Density: the plain number
        {7, 16, 70, "+6dB"},          // Delay, EQ High Gain
    };
    for (const char* model : {"PSRS970", "PSRSX900", "Tyros4", "Tyros5", "Genos"}) {
        const EffectCatalogueView* v = TheEffectCatalogue(QLatin1String(model)).view(QLatin1String(model), QStringLiteral("vocaleffect"));
        ASSERT_NE(v, nullptr) << model;
        for (const Case& c : cases)
            EXPECT_EQ(v->ValueText(c.row, c.slot, c.value, u'.'), QLatin1String(c.text))
                << model << " row " << c.row << " parameter " << c.slot << " value " << c.value;
    }
}

// A type the catalogue knows only by its number and name (all sixteen slots
// "Parameter n", 0 to 127, default 64) keeps those ranges and defaults in the
// insertion views, where the slots the editor names no value for are left
// out ("-"): only its value texts follow the editor's rules of the type
// (next test), and a slot no rule names shows the plain number. The
// variation views name their values by the types' numbers, and their lists
// reach every value the slot has.
TEST(DisplayRules, ATypeWithoutParameterListKeepsItsRanges)
{
    const EffectCatalogue& c = TheEffectCatalogue();
    auto unlisted = [](const YamahaEffectType& t) {
        if (t.Source != QLatin1String("generic")) return false;
        for (int slot = 1; slot <= 16; ++slot)
            if (t.Params[size_t(slot - 1)].used() && t.Params[size_t(slot - 1)].Name != QStringLiteral("Parameter %1").arg(slot))
                return false;
        return true;
    };
    int generic = 0;
    for (const EffectCatalogueView& v : c.views()) {
        if (v.Block != QLatin1String("insertion")) continue;
        for (int r = 0; r < v.rowCount(); ++r) {
            if (!unlisted(v.Rows[size_t(r)])) continue;
            ++generic;
            for (int slot = 1; slot <= 16; ++slot) {
                SCOPED_TRACE((v.Model + " " + v.Block + " " + v.Rows[size_t(r)].Name).toStdString() + " slot " +
                             std::to_string(slot));
                const EffectParamInfo& p = v.Rows[size_t(r)].Params[size_t(slot - 1)];
                // The one range the keyboard's table gives for such a type:
                // the PSR-SX900 "Boutique DC Dirty" to "Classic" parameter 9.
                const bool boutique = v.Model == QLatin1String("PSRSX900") && r >= 326 && r <= 328 && slot == 9;
                EXPECT_EQ(p.Min, 0);
                EXPECT_EQ(p.Max, boutique ? 100 : 127);
                EXPECT_EQ(p.Default, 64);
                if (!p.used() || v.rule(r, slot)) continue;
                for (int value : {0, 64, 127}) EXPECT_EQ(v.ValueText(r, slot, value, u'.'), QString::number(value));
            }
        }
    }
    EXPECT_GT(generic, 0);
    const EffectCatalogueView* genos = c.view(QStringLiteral("Genos"), QStringLiteral("insertion"));
    ASSERT_NE(genos, nullptr);
    const int sweet = genos->GetFxIndex(105, 34);
    ASSERT_GE(sweet, 0);
    EXPECT_EQ(genos->Rows[size_t(sweet)].Name, QStringLiteral("Y-Amp Sweet Distortion"));
    EXPECT_EQ(genos->ValueText(sweet, 1, 64, u'.'), QStringLiteral("64"));  // past the amp list

    // The PSR-SX900 variation: the same types by their table numbers, with
    // the texts its editor names and each list ending at the slot's largest value.
    const EffectCatalogueView* sx = c.view(QStringLiteral("PSRSX900"), QStringLiteral("variation"));
    ASSERT_NE(sx, nullptr);
    const struct {
        int row, slot, value;
        const char* text;
        int max;  // the slot's largest value, -1 where it stays 127
    } cases[] = {
        {318, 1, 1, "Bright", -1},       {319, 5, 64, "6.4", -1},       {321, 10, 64, "D=W", -1},
        {322, 11, 10, "OC 1x8", 10},     {326, 11, 11, "Original", 11}, {331, 1, 10, "Sweet Dist", 10},
        {331, 1, 0, "Clean", 10},        {331, 13, 64, "Edge", -1},     {331, 14, 64, "6.4", -1},
        {331, 15, 2, "KT66", 2},         {335, 1, 11, "Modern HG", 11}, {335, 8, 14, "Light", 14},
        {337, 11, 1, "On", -1},          {345, 1, 0, "-60.0dB", -1},    {356, 16, 1, "Sym->Amb", -1},
        {357, 14, 64, "+0deg", -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.row) + " slot " + std::to_string(k.slot));
        ASSERT_LT(k.row, sx->rowCount());
        const EffectParamInfo& p = sx->Rows[size_t(k.row)].Params[size_t(k.slot - 1)];
        EXPECT_EQ(sx->ValueText(k.row, k.slot, k.value, u'.'), QString::fromUtf8(k.text));
        EXPECT_EQ(p.Max, k.max < 0 ? 127 : k.max);
        EXPECT_LE(p.Default, p.Max);
        EXPECT_FALSE(sx->ValueText(k.row, k.slot, p.Max, u'.').isEmpty());
    }
}

// The Genos and PSR-SX900 insertion editors show the amp, compressor,
// presence and ambience types the catalogue knows only by name (all slots
// 0 to 127) by the editors' own rules for those types, with the decimal
// separator of the user's number format; a slot the rules leave out of a
// type shows the plain number, and the types known in full keep their texts.
TEST(DisplayRules, InsertionTypesWithoutParameterListNameTheirValues)
{
    const struct {
        int row, slot, value;
        const char* text;
        const char* german;  // null: the same text
    } cases[] = {
        // Tweed Guy 318-324, Boutique DC 326-328, Y-Amp 329-332
        {318, 1, 0, "Normal", nullptr},      {324, 1, 1, "Bright", nullptr},     {329, 1, 0, "Clean", nullptr},
        {332, 1, 10, "Sweet Dist", nullptr}, {330, 1, 11, "11", nullptr},        {326, 1, 64, "64", nullptr},
        {319, 2, 55, "5.5", "5,5"},          {327, 3, 7, "0.7", "0,7"},          {318, 3, 5, "5", nullptr},
        {328, 4, 100, "10.0", "10,0"},       {320, 5, 36, "3.6", "3,6"},         {326, 5, 0, "1", nullptr},
        {328, 5, 127, "128", nullptr},       {318, 6, 64, "6.4", "6,4"},         {324, 7, 10, "1.0", "1,0"},
        {326, 8, 99, "9.9", "9,9"},          {318, 8, 99, "99", nullptr},        {330, 9, 64, "64", nullptr},
        {321, 10, 64, "D=W", nullptr},       {322, 10, 1, "D63>W", nullptr},     {330, 10, 64, "64", nullptr},
        {326, 11, 11, "Original", nullptr},  {330, 11, 0, "Off", nullptr},       {332, 11, 12, "12", nullptr},
        {323, 12, 2, "2", nullptr},          {319, 13, 0, "Center", nullptr},    {331, 13, 1, "Edge", nullptr},
        {329, 14, 64, "6.4", "6,4"},         {329, 15, 0, "6L6GC", nullptr},     {331, 15, 2, "KT66", nullptr},
        {332, 15, 3, "3", nullptr},          {330, 16, 5, "5", nullptr},
        // Distomp 334-336, 80s Small Box 337-338
        {334, 1, 11, "Modern HG", nullptr},  {336, 1, 12, "12", nullptr},        {337, 1, 0, "0", nullptr},
        {336, 2, 127, "12.7", "12,7"},       {338, 2, 0, "0", nullptr},          {337, 4, 5, "5", nullptr},
        {338, 5, 1, "0.1", "0,1"},           {334, 8, 0, "Off", nullptr},        {335, 8, 14, "Light", nullptr},
        {336, 8, 15, "15", nullptr},         {337, 9, 64, "6.4", "6,4"},         {334, 11, 5, "5", nullptr},
        {337, 11, 0, "Off", nullptr},        {338, 11, 1, "On", nullptr},        {335, 12, 5, "5", nullptr},
        {334, 13, 0, "-32.0dB", "-32,0dB"},  {336, 13, 127, "31.5dB", "31,5dB"}, {335, 14, 7, "7", nullptr},
        {334, 15, 9, "9", nullptr},          {334, 16, 0, "-32.0", "-32,0"},     {336, 16, 65, "0.5", "0,5"},
        // Uni Comp 340-348
        {344, 1, 0, "-60.0dB", "-60,0dB"},   {340, 1, 121, "0.5dB", "0,5dB"},    {341, 2, 3, "3", nullptr},
        {343, 4, 10, "10", nullptr},         {345, 6, 0, "Off", nullptr},        {345, 6, 1, "On", nullptr},
        {346, 7, 10, "10", nullptr},         {341, 9, 0, "-30.0dB", "-30,0dB"},  {347, 9, 61, "0.5dB", "0,5dB"},
        {342, 10, 127, "D<W63", nullptr},    {342, 11, 40, "+0.0", "+0,0"},      {342, 11, 0, "-20.0", "-20,0"},
        {343, 12, 127, "+43.5", "+43,5"},    {345, 13, 0, "off", nullptr},       {345, 13, 5, "5", nullptr},
        {346, 14, 0, "Off", nullptr},        {346, 14, 5, "5", nullptr},         {347, 15, 0, "Dry+Wet", nullptr},
        {347, 15, 1, "Wet", nullptr},
        // Presence 352-353, Ambience 355-357
        {352, 1, 5, "5", nullptr},           {352, 3, 0, "-6.0dB", "-6,0dB"},    {353, 3, 127, "6.7dB", "6,7dB"},
        {352, 4, 5, "5", nullptr},           {353, 10, 64, "64", nullptr},       {355, 3, 63, "-1", nullptr},
        {357, 3, 64, "+0", nullptr},         {356, 3, 64, "64", nullptr},        {356, 5, 9, "9", nullptr},
        {355, 10, 40, "D24>W", nullptr},     {355, 14, 3, "3", nullptr},         {357, 14, 0, "-192deg", nullptr},
        {357, 14, 127, "+189deg", nullptr},  {357, 15, 3, "3", nullptr},         {355, 16, 1, "Cho->Amb", nullptr},
        {356, 16, 0, "Amb->Sym", nullptr},   {356, 16, 1, "Sym->Amb", nullptr},  {357, 16, 0, "Amb->Flg", nullptr},
        {357, 16, 1, "Flg->Amb", nullptr},
        // the neighbours known in full
        {333, 1, 0, "Overdrive", nullptr},   {339, 1, 50, "-35.0dB", "-35,0dB"}, {325, 5, 0, "1", nullptr},
        {354, 16, 1, "Cho->Amb", nullptr},
    };
    const EffectCatalogue& c = TheEffectCatalogue();
    for (const char* model : {"87", "97"}) {
        const EffectCatalogueView* v = DisplayRules::view(c, QLatin1String(model), QStringLiteral("insertion1"));
        ASSERT_NE(v, nullptr) << model;
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string("model ") + model + " row " + std::to_string(k.row) + " slot " +
                         std::to_string(k.slot) + " at " + std::to_string(k.value));
            EXPECT_EQ(DisplayRules::text(*v, k.row, k.slot, k.value, u'.'), QString::fromUtf8(k.text));
            EXPECT_EQ(DisplayRules::text(*v, k.row, k.slot, k.value, u','), QString::fromUtf8(k.german ? k.german : k.text));
        }
    }
}

// The British Combo (309 to 312) and British Legend (313 to 317) types in the
// Tyros 5 and PSR-SX900 variation editors: every slot they use, each value
// text as those editors name it; the insertion editors of the same keyboards
// keep their own "Top Boost".
TEST(DisplayRules, BritishAmpsInTheTyros5AndPsrSx900Editors)
{
    const EffectCatalogue& c = TheEffectCatalogue();
    const struct {
        int first, last, slot, value;
        const char* text;
    } variation[] = {
        {309, 312, 1, 0, "Bright"},    {309, 312, 1, 1, "Position.Y Boost"},
        {313, 317, 1, 0, "High"},      {313, 317, 1, 1, "Low"},
        {309, 317, 2, 0, "0.0"},       {309, 317, 2, 55, "5.5"},   {309, 317, 2, 100, "10.0"},
        {309, 312, 3, 7, "0.7"},       {309, 317, 4, 100, "10.0"},
        {313, 317, 5, 36, "3.6"},      {309, 317, 6, 1, "0.1"},    {309, 317, 7, 64, "6.4"},
        {313, 317, 8, 99, "9.9"},      {309, 317, 9, 0, "0"},      {309, 317, 9, 127, "127"},
        {309, 317, 11, 0, "Off"},      {309, 317, 11, 1, "BS 4x12"}, {309, 317, 11, 10, "OC 1x8"},
        {309, 317, 12, 2, "2"},        {309, 317, 13, 0, "Center"}, {309, 317, 13, 1, "Edge"},
    };
    for (const char* model : {"97", "74"}) {
        const EffectCatalogueView* v = DisplayRules::view(c, QLatin1String(model), QStringLiteral("variation"));
        ASSERT_NE(v, nullptr) << model;
        for (const auto& k : variation)
            for (int row = k.first; row <= k.last; ++row)
                EXPECT_EQ(DisplayRules::text(*v, row, k.slot, k.value, u'.'), QLatin1String(k.text))
                    << "model " << model << " row " << row << " slot " << k.slot << " at " << k.value;
        EXPECT_EQ(DisplayRules::text(*v, 310, 2, 55, u','), QStringLiteral("5,5")) << model;

        const EffectCatalogueView* ins = DisplayRules::view(c, QLatin1String(model), QStringLiteral("insertion1"));
        ASSERT_NE(ins, nullptr) << model;
        for (int row = 309; row <= 312; ++row) {
            EXPECT_EQ(DisplayRules::text(*ins, row, 1, 0, u'.'), QStringLiteral("Bright")) << model << " " << row;
            EXPECT_EQ(DisplayRules::text(*ins, row, 1, 1, u'.'), QStringLiteral("Top Boost")) << model << " " << row;
        }
        EXPECT_EQ(DisplayRules::text(*ins, 313, 1, 1, u'.'), QStringLiteral("Low")) << model;
    }
    // The PSR-S970 variation editor names the mode as the later ones do.
    const EffectCatalogueView* s970 = DisplayRules::view(c, QStringLiteral("80"), QStringLiteral("variation"));
    ASSERT_NE(s970, nullptr);
    for (int row = 309; row <= 312; ++row) {
        EXPECT_EQ(DisplayRules::text(*s970, row, 1, 0, u'.'), QStringLiteral("Bright")) << row;
        EXPECT_EQ(DisplayRules::text(*s970, row, 1, 1, u'.'), QStringLiteral("Position.Y Boost")) << row;
    }
}
