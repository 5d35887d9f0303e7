// Reading the effect model descriptors: a sound file becomes the rows the
// program works with; a damaged one is refused whole, naming its line.
#include "core/EffectModelTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vlx;

namespace {

const char* const kTwoModels = R"(# two models
[Tyros4]
codes = 62
name = Tyros 4
prefix = Tyros4
settings = yamaha
windows = chorus, variation, insertion 2-4, master-eq if-master-eq, reverb, vocal-harmony if-vocal
thru = 285
insertions = 2-4
follows = 2-4
copies = master-eq, vocal-harmony
bar = 10
bar-master-eq = 1
bar-refresh = repaint
track = Tyros4DSPTrack
track-listed = yes
family = XG
save-tags = F0-Ty4, F01-TY4, F1-TY4
organ-flutes = yes
vocal-switches = format-0
panel = yamaha
panel-width = 240

[KorgPa]
  codes = 42 , 43
name=Korg Pa
prefix = KorgPaXXX
settings = korg
windows = korg-part-eq
)";

// Parses from memory, so no file is needed; the name passed here comes back as the start of each
// error message.
EffectModelsRead parse(const QString& text) { return ParseEffectModels(text.toUtf8(), QStringLiteral("models.txt")); }

}  // namespace

TEST(EffectModelFile, ReadsEveryKeyIntoTheDescriptor)
{
    const EffectModelsRead r = parse(QString::fromUtf8(kTwoModels));
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    // Both entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(r.Models.size(), 2u);
    const EffectModelDesc& t = r.Models[0];
    EXPECT_EQ(t.Id, EffectModelId::Tyros4);
    EXPECT_EQ(t.Codes, std::vector<uint8_t>{62});
    EXPECT_EQ(t.Name, QStringLiteral("Tyros 4"));
    EXPECT_EQ(t.Switch, EffectFamilySwitch::Yamaha);
    using K = EffectWindowKind;
    // Six list entries become eight slots, because "insertion 2-4" unfolds into one slot each for
    // 2, 3 and 4. The order written is kept. The two trailing flags come from the conditions:
    // if-master-eq sets the first, if-vocal the second.
    const std::vector<EffectWindowSlot> windows = {{K::Chorus},          {K::Variation},    {K::Insertion, 2},
                                                   {K::Insertion, 3},    {K::Insertion, 4}, {K::MasterEQ, 0, true},
                                                   {K::Reverb},          {K::VocalHarmony, 0, false, true}};
    EXPECT_EQ(t.Windows, windows);
    EXPECT_EQ(t.ThruIndex, 285);
    EXPECT_EQ(std::pair(t.InsFirst, t.InsLast), std::pair(2, 4));
    // The single "follows" key sets both this flag and the range checked next.
    EXPECT_TRUE(t.FollowsParts);
    EXPECT_EQ(std::pair(t.FollowFirst, t.FollowLast), std::pair(2, 4));
    EXPECT_TRUE(t.CopiesMasterEq && t.CopiesVocal);
    EXPECT_EQ(t.BarMax, 10);
    EXPECT_EQ(t.BarPlusMasterEq, 1);
    // No line of the text sets this one, so it shows the default beside its sibling read from
    // bar-master-eq.
    EXPECT_EQ(t.BarPlusVocal, 0);
    EXPECT_EQ(t.Refresh, EffectBarRefresh::Repaint);
    EXPECT_EQ(t.Track, QStringLiteral("Tyros4DSPTrack"));
    EXPECT_TRUE(t.TrackListed);
    EXPECT_EQ(t.Family, EffectHeaderFamily::XG);
    EXPECT_EQ(t.SaveTags[1], QStringLiteral("F01-TY4"));
    EXPECT_TRUE(t.OrganFlutes);
    EXPECT_EQ(t.VocalSwitches, VocalSwitchMerge::FormatZeroOnly);
    EXPECT_EQ(t.Panel, EffectPanelKind::Yamaha);
    EXPECT_EQ(t.PanelWidth, 240);

    // Keys left out keep their defaults; spaces around keys and values do not count.
    const EffectModelDesc& k = r.Models[1];
    EXPECT_EQ(k.Codes, (std::vector<uint8_t>{42, 43}));
    EXPECT_EQ(k.Name, QStringLiteral("Korg Pa"));
    // Since 0 is an accepted thru value, a missing key has to read as -1 to stay distinguishable.
    EXPECT_EQ(k.ThruIndex, -1);
    EXPECT_EQ(k.InsLast, -1);
    EXPECT_FALSE(k.hasEffectTrack());
    EXPECT_EQ(k.Panel, EffectPanelKind::None);
}

TEST(EffectModelFile, ADamagedFileIsRefusedWithItsLine)
{
    const QString good = QString::fromUtf8(kTwoModels);
    const struct {
        QString Text;
        // Compared as a whole, so the wording and the listed choices are fixed as well as the line
        // number.
        const char* Error;
    } cases[] = {
        {good + QStringLiteral("sizes = 4\n"), "models.txt, line 30: unknown key \"sizes\""},
        {QString(good).replace(QStringLiteral("thru = 285"), QStringLiteral("thru = many")),
         "models.txt, line 8: \"many\" is not a number from 0 to 1023"},
        {QString(good).replace(QStringLiteral("codes = 42 , 43"), QStringLiteral("codes = 42, 62")),
         "models.txt, line 25: code 62 belongs to two models"},
        {QString(good).replace(QStringLiteral("codes = 42 , 43"), QStringLiteral("codes = 42, 256")),
         "models.txt, line 25: \"256\" is not a number from 0 to 255"},
        {QString(good).replace(QStringLiteral("[KorgPa]"), QStringLiteral("[KorgPa5X]")),
         "models.txt, line 24: unknown model \"KorgPa5X\""},
        {QString(good).replace(QStringLiteral("[KorgPa]"), QStringLiteral("[Tyros4]")),
         "models.txt, line 24: model \"Tyros4\" given twice"},
        {QString(good).replace(QStringLiteral("windows = korg-part-eq"), QStringLiteral("windows = korg-part-eq, eq")),
         "models.txt, line 29: \"eq\" is not one of chorus, reverb, variation, insertion, multi-part, master-eq, "
         "master-effect, vocal-harmony, vocal-effect, korg-part-eq, integra7-part-eq"},
        {QString(good).replace(QStringLiteral("insertions = 2-4"), QStringLiteral("insertions = 4-2")),
         "models.txt, line 9: \"4-2\" ends before it starts"},
        {QString(good).replace(QStringLiteral("organ-flutes = yes"), QStringLiteral("organ-flutes = sometimes")),
         "models.txt, line 19: \"sometimes\" is neither yes nor no"},
        {QString(good).replace(QStringLiteral("bar = 10"), QStringLiteral("thru = 10")),
         "models.txt, line 12: key \"thru\" given twice"},
        {QString(good).replace(QStringLiteral("name=Korg Pa\n"), QString()),
         "models.txt, line 24: model without \"name\""},
        {QString(good).replace(QStringLiteral("family = XG\n"), QString()),
         "models.txt, line 2: \"track\", \"family\" and \"save-tags\" go together"},
        {QString(good).replace(QStringLiteral("save-tags = F0-Ty4, F01-TY4, F1-TY4"), QStringLiteral("save-tags = F0-Ty4")),
         "models.txt, line 18: save-tags needs three names"},
        {QStringLiteral("codes = 9\n") + good, "models.txt, line 1: a value before the first [model]"},
        {QString(good).replace(QStringLiteral("prefix = Tyros4"), QStringLiteral("prefix Tyros4")),
         "models.txt, line 5: a line without \"key = value\""},
        {QString(good).replace(QStringLiteral("prefix = Tyros4"), QStringLiteral("prefix =")),
         "models.txt, line 5: key \"prefix\" has no value"},
        {QStringLiteral("# nothing here\n"), "models.txt: no model"},
        {good + QStringLiteral("user-slots = chorus\n"), "models.txt, line 24: \"user-slots\" and \"user-slot-key\" go together"},
        {good + QStringLiteral("block-export = echo\n"), "models.txt, line 30: \"echo\" is not one of chorus, reverb, variation, insertion"},
    };
    for (const auto& c : cases) {
        const EffectModelsRead r = parse(c.Text);
        EXPECT_EQ(r.Error, QString::fromUtf8(c.Error));
        EXPECT_TRUE(r.Models.empty()) << c.Error;
    }
}

TEST(EffectModelFile, AMissingFileNamesItsPath)
{
    QTemporaryDir dir;
    // The temporary directory is new and has no "effects" folder, so opening this path must fail.
    const QString path = dir.path() + QStringLiteral("/effects/models.txt");
    const EffectModelsRead r = ReadEffectModels(path);
    EXPECT_TRUE(r.Models.empty());
    // Only the start is checked, leaving the rest of the message free.
    EXPECT_TRUE(r.Error.startsWith(path)) << r.Error.toStdString();
}
