// The block editor window builds its fixed rows from the block's rows of
// blocks.txt: a copy of the file in a temporary data folder with one row
// changed (range, default, label, value text, kind) and the panel height
// changed, and the window shows each change.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "support/Artifacts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>

#include <map>

using namespace vlx;
using edtest::EditorRig;

namespace {

bool copyChanged(const QString& to, const std::vector<std::pair<QString, QString>>& changes)
{
    QFile in(EffectBlockKindsPath());
    if (!in.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(in.readAll());
    for (const auto& [from, replacement] : changes) {
        if (!text.contains(from)) return false;
        text.replace(from, replacement);
    }
    QDir().mkpath(QFileInfo(to).path());
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0;
}

}  // namespace

TEST(BlockEditorRows, WindowShowsTheRowsOfTheDataFolder)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString file = data.path() + QStringLiteral("/effects/blocks.txt");
    ASSERT_TRUE(copyChanged(
        file, {{QStringLiteral("control 18 = ChorusReturn | Chorus Return | 0-127 | 64 | plain | off-at-default"),
                QStringLiteral("control 18 = ChorusReturn | Chorus Level | 20-90 | 50 | offset 64 dB | off-at-default")},
               {QStringLiteral("control 19 = SendToReverb | Send To Reverb | 0-127 | 64 | plain | off-at-default"),
                QStringLiteral("control 19 = SendToReverb | Send To Reverb | 0-127 | 64 | plain | off-at-default depth")},
               {QStringLiteral("editor-height = 113\n"), QStringLiteral("editor-height = 90\neditor-height-all = 125\n")}}));
    const EffectBlockKinds kinds = LoadEffectBlockKinds(file);
    ASSERT_TRUE(kinds.Error.isEmpty()) << kinds.Error.toStdString();

    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        // The descriptor outlives the window that points to it.
        QString error;
        const auto d = ResolveEffectDescriptor(*EffectDescriptor(41)->Row, kinds, error);
        ASSERT_NE(d, nullptr) << error.toStdString();
        EditorRig rig(41);
        rig.useDescriptor(d.get());
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus, 0, all);
        ASSERT_EQ(&w.controller().descriptor(), d.get());
        w.ChooseRow(rig.row("Chorus 1"));
        w.show();
        QApplication::processEvents();

        TCustomTrackBar* s = w.slider(BlockController::kReturn);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->MinValue(), 20);
        EXPECT_EQ(s->MaxValue(), 90);
        EXPECT_EQ(s->Value(), 50);
        EXPECT_EQ(w.nameLabel(BlockController::kReturn)->text(), QStringLiteral("Chorus Level"));
        EXPECT_EQ(w.valueLabel(BlockController::kReturn)->text(), QStringLiteral("-14dB"));
        // A step below the range is no step: the slider keeps its bound.
        w.controller().SetValue(BlockController::kReturn, 0);
        w.ShowController();
        EXPECT_EQ(s->Value(), 20);
        EXPECT_EQ(w.valueLabel(BlockController::kReturn)->text(), QStringLiteral("-44dB"));

        // The send is a depth row now: shown only with all parameters, 10
        // pixels below the return, and the panel takes the kind's heights.
        QLabel* send = w.nameLabel(BlockController::kSend);
        EXPECT_EQ(send->isVisible(), all);
        const int rows = w.controller().shownRows();
        const int returnY = w.nameLabel(BlockController::kReturn)->y();
        if (all) EXPECT_EQ(send->y(), returnY + 23 + 10);
        EXPECT_EQ(w.middlePanel()->height(), 23 * rows + (all ? 125 : 90));

        // The shipped rows, for comparison: 0 to 127 in the same window's slider.
        EditorRig plain(41);
        BlockEditorWindow& p = plain.open(EffectBlockId::Chorus, 0, all);
        p.ChooseRow(plain.row("Chorus 1"));
        EXPECT_EQ(p.slider(BlockController::kReturn)->MaxValue(), 127);
        EXPECT_EQ(p.nameLabel(BlockController::kReturn)->text(), QStringLiteral("Chorus Return"));
        EXPECT_EQ(p.middlePanel()->height(), 23 * rows + 113);
    }
}

// A Genos insertion type the catalogue has no parameter list for shows the
// rows its editor names values for by number (not the dry/wet row 10 nor
// row 16), each value by the editor's rule for the type (at the defaults 64
// the amp lists are passed, the tenths read 6.4) or the plain number; a type
// with a list keeps its texts.
TEST(BlockEditorRows, ATypeWithoutParameterListNamesItsValues)
{
    EditorRig rig(87);
    BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 16, false, false);
    w.PartChanged();  // a part chosen: the rows show
    w.ChooseRow(rig.row("Y-Amp Sweet Distortion"));
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Y-Amp Sweet Distortion"));
    const QString tenths = QStringLiteral("6") + QLocale().decimalPoint() + QStringLiteral("4");
    const std::map<int, QString> named{{2, tenths}, {3, tenths}, {4, tenths}, {5, tenths}, {6, tenths},
                                       {7, tenths}, {8, tenths}, {13, QStringLiteral("Edge")}, {14, tenths}};
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        if (n == 10 || n == 16) {
            EXPECT_FALSE(w.nameLabel(n)->isVisibleTo(&w));
            EXPECT_FALSE(w.valueLabel(n)->isVisibleTo(&w));
            continue;
        }
        ASSERT_TRUE(w.nameLabel(n)->isVisibleTo(&w)) << w.typeLabel()->text().toStdString() << " " << w.height();
        EXPECT_EQ(w.nameLabel(n)->text(), QStringLiteral("Parameter %1").arg(n));
        const TCustomTrackBar* s = w.findChild<TCustomTrackBar*>(QStringLiteral("Parameter%1").arg(n, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Value(), 64);
        const auto it = named.find(n);
        EXPECT_EQ(w.valueLabel(n)->text(), it != named.end() ? it->second : QString::number(s->Value()));
    }
    EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/block_editor_genos_insertion_y_amp.png"));
    w.ChooseRow(rig.row("Distomp Mild Drive"));
    bool ok = false;
    w.valueLabel(1)->text().toInt(&ok);
    EXPECT_FALSE(ok) << w.valueLabel(1)->text().toStdString();  // the distortion type's name
}

// The PSR-SX900 variation names the values of the same type by its number:
// at its defaults the lists stand at their last texts, the others at 64.
TEST(BlockEditorRows, SX900VariationNamesTheValuesOfATypeWithoutParameterList)
{
    EditorRig rig(97);
    BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
    w.ChooseRow(rig.row("Y-Amp Sweet Distortion"));
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Y-Amp Sweet Distortion"));
    const std::vector<std::pair<int, QString>> shown{
        {1, "Sweet Dist"}, {2, "6.4"}, {10, "64"}, {11, "OC 1x8"}, {13, "Edge"}, {15, "KT66"}, {16, "64"}};
    for (const auto& [slot, text] : shown) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(w.nameLabel(slot)->isVisibleTo(&w));
        EXPECT_EQ(w.nameLabel(slot)->text(), QStringLiteral("Parameter %1").arg(slot));
        EXPECT_EQ(w.valueLabel(slot)->text(), text);
    }
    EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/block_editor_psr_sx900_variation_y_amp.png"));
}
