// Pictures of the settings window for a reviewer, every tab in German and
// in English, kept under the build's artifacts/ folder; and what a user sees
// of the routing grid: headings over their columns, whole drop-downs, and
// the grid back at its left edge after a model was chosen.
#include "app/AppContext.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;

namespace {

using windowtest::artifact;
using windowtest::choose;

// The program with three output ports, so that the routing grid has rows.
struct Program : windowtest::Program {
    explicit Program(const char* lang)
        : windowtest::Program(lang, {"Synth A", "Synth B with a long port name:0", "Synth C"})
    {
    }
    TOptionsForm* open()
    {
        form->MMS_ShowSettings->trigger();
        return qobject_cast<TOptionsForm*>(form->window(QStringLiteral("TOptionsForm")));
    }
};

// Labels whose text needs more room than they have, and controls cut off by their parent.
QStringList cutOff(QWidget* top)
{
    QStringList out;
    for (QLabel* l : top->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(top) || l->text().isEmpty() || l->wordWrap())
            continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width() + 1)
            out << l->objectName() + " '" + l->text() + "'";
    }
    for (QCheckBox* c : top->findChildren<QCheckBox*>()) {
        if (!c->isVisibleTo(top) || c->text().isEmpty())
            continue;
        if (c->sizeHint().width() > c->width() + 1)
            out << c->objectName() + " '" + c->text() + "'";
    }
    // Grids: every row in sight is whole (the last one too), every cell's text
    // fits its column, every drop-down in a cell is as high as it needs.
    for (QTableWidget* t : top->findChildren<QTableWidget*>()) {
        if (!t->isVisibleTo(top))
            continue;
        const QRect view = t->viewport()->rect();
        if (t->viewport()->height() < t->rowHeight(0))
            out << t->objectName() + " shows no whole row";
        for (int r = 0; r < t->rowCount(); ++r) {
            const QRect row = t->visualRect(t->model()->index(r, 0)).united(
                t->visualRect(t->model()->index(r, t->columnCount() - 1)));
            if (!row.intersects(view))
                continue;
            if (!view.contains(row))
                out << t->objectName() + QStringLiteral(" row %1 cut at the edge").arg(r + 1);
            for (int c = 0; c < t->columnCount(); ++c) {
                const QRect cell = t->visualRect(t->model()->index(r, c));
                if (const QTableWidgetItem* it = t->item(r, c); it && !it->text().isEmpty()) {
                    // The style's text margins: 3 pixels each side.
                    if (t->fontMetrics().horizontalAdvance(it->text()) + 6 > cell.width())
                        out << t->objectName() + " '" + it->text() + "'";
                }
                if (auto* box = qobject_cast<QComboBox*>(t->cellWidget(r, c))) {
                    if (box->height() < box->sizeHint().height() - 2 || box->geometry().bottom() > cell.bottom() + 1)
                        out << t->objectName() + QStringLiteral(" drop-down of row %1 cut").arg(r + 1);
                    const QString text = box->currentText();
                    QStyleOptionComboBox opt;
                    opt.initFrom(box);
                    opt.editable = box->isEditable();
                    opt.currentText = text;
                    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                                     QStyle::SC_ComboBoxEditField, box);
                    if (!text.isEmpty() && box->fontMetrics().horizontalAdvance(text) > field.width() + 1)
                        out << t->objectName() + " '" + text + "'";
                }
            }
        }
    }
    return out;
}

}  // namespace

class OptionsLook : public ::testing::TestWithParam<const char*> {};

TEST_P(OptionsLook, EveryTab)
{
    const QString lang = QLatin1String(GetParam());
    Program p(GetParam());
    TOptionsForm* f = p.open();
    ASSERT_NE(f, nullptr);
    QCheckBox* multi = f->findChild<QCheckBox*>("CB_MultiMidi");
    ASSERT_TRUE(multi && multi->isEnabled());
    multi->click();

    // The main output's model decides which tabs there are; each is pictured once.
    QStringList pictured;
    for (const char* model : {"GM Soundset", "Yamaha Tyros 5", "Yamaha Motif XF", "Roland Integra-7"}) {
        choose(f->CB_Instrument, model);
        if (QCheckBox* motif = f->findChild<QCheckBox*>("CB_MotifDSPsEnabled"); motif && motif->isVisibleTo(f) &&
                                                                                   !motif->isChecked())
            motif->click();
        for (int t = 0; t < f->TC_Settings->count(); ++t) {
            const QString name = f->TC_Settings->widget(t)->objectName();
            if (!f->TC_Settings->isTabVisible(t) || pictured.contains(name))
                continue;
            f->TC_Settings->setCurrentIndex(t);
            QApplication::processEvents();
            EXPECT_TRUE(cutOff(f->TC_Settings->widget(t)).isEmpty())
                << name.toStdString() << ": " << cutOff(f->TC_Settings->widget(t)).join(", ").toStdString();
            EXPECT_TRUE(f->grab().save(artifact("settings_" + name + "_" + lang)));
            pictured << name;
        }
    }
    for (const char* tab : {"TI_Options", "TI_MIDI", "TI_MidiRouting", "TI_YamahaDSPs", "TI_MotifDSPs",
                            "TI_MotifAudioRouting", "TI_Integra7AudioRouting"})
        EXPECT_TRUE(pictured.contains(tab)) << tab;
    f->Btn_Cancel->click();
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsLook, ::testing::Values("de", "en"));

TEST(OptionsLook, RoutingGridHeadingsDropDownsAndScrolling)
{
    Program p("en");
    TOptionsForm* f = p.open();
    ASSERT_NE(f, nullptr);
    f->findChild<QCheckBox*>("CB_MultiMidi")->click();
    f->TC_Settings->setCurrentWidget(f->findChild<QWidget*>("TI_MidiRouting"));
    QApplication::processEvents();
    QTableWidget* grid = f->ASG_MidiOutputs;
    ASSERT_EQ(grid->rowCount(), 3);

    // Each heading stands over its column.
    const char* headings[] = {"L_HeadingUse", "L_HeadingDefault", "L_HeadingPort", "L_HeadingModel"};
    for (int c = 0; c < 4; ++c) {
        QLabel* h = f->findChild<QLabel*>(headings[c]);
        ASSERT_NE(h, nullptr);
        const int headingX = h->mapTo(f, QPoint(0, 0)).x();
        const int columnX = grid->viewport()->mapTo(f, QPoint(grid->columnViewportPosition(c), 0)).x();
        EXPECT_NEAR(headingX, columnX, 3) << headings[c];
        EXPECT_LE(h->fontMetrics().horizontalAdvance(h->text()), h->width() + 1) << headings[c];
    }
    // Drop-downs show their whole text and the grid needs no sideways scrolling.
    for (int r = 0; r < grid->rowCount(); ++r) {
        QComboBox* model = f->gridModel(r);
        EXPECT_GE(model->height(), model->sizeHint().height() - 2);
        EXPECT_GE(grid->rowHeight(r), model->sizeHint().height() - 2);
    }
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());

    // Choosing a model leaves the grid at its left edge, the use boxes in sight.
    f->gridUse(1)->click();
    choose(f->gridModel(1), "Yamaha Tyros 5");
    QApplication::processEvents();
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->viewport()->rect().contains(f->gridUse(1)->geometry().topLeft()));
    EXPECT_TRUE(f->grab().save(artifact("settings_routing_chosen_en")));
    f->Btn_Cancel->click();
}

// The settings window keeps its size, 500 x 290 as the unscaled main window
// gives it, whatever tab or model is shown: it cannot be resized or
// maximised, and every control of every tab lies whole inside it.
TEST_P(OptionsLook, FixedSizeOnEveryTab)
{
    Program p(GetParam());
    TOptionsForm* f = p.open();
    ASSERT_NE(f, nullptr);
    f->findChild<QCheckBox*>("CB_MultiMidi")->click();
    for (const char* model : {"GM Soundset", "Yamaha Tyros 5", "Yamaha Motif XF", "Roland Integra-7", "Roland SC-88Pro",
                              "Korg Pa4X Musikant"}) {
        SCOPED_TRACE(model);
        choose(f->CB_Instrument, model);
        // A Limex on the second port: its row on the MIDI tab, below the Sound
        // Canvas tone-map row or the Korg equalizer row of the main output.
        if (!f->gridUse(1)->isChecked()) f->gridUse(1)->click();
        choose(f->gridModel(1), "Limex HQ200");
        ASSERT_FALSE(f->findChild<QCheckBox*>("CB_LimexTE200")->isHidden());
        for (int t = 0; t < f->TC_Settings->count(); ++t) {
            if (!f->TC_Settings->isTabVisible(t)) continue;
            f->TC_Settings->setCurrentIndex(t);
            QApplication::processEvents();
            QWidget* page = f->TC_Settings->widget(t);
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_EQ(f->size(), QSize(500, 290));
            EXPECT_EQ(f->minimumSize(), QSize(500, 290));
            EXPECT_EQ(f->maximumSize(), QSize(500, 290));
            if (page->objectName() == QLatin1String("TI_MIDI"))
                EXPECT_TRUE(f->grab().save(artifact(QStringLiteral("settings_TI_MIDI_%1_%2")
                                                        .arg(QString::fromLatin1(model).section(u' ', 1, 1), GetParam()))));
            // Nothing of the page is cut off at its bottom or right edge.
            for (QWidget* c : page->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(page) || c->parentWidget() != page && !qobject_cast<QGroupBox*>(c->parentWidget()))
                    continue;
                const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
                EXPECT_TRUE(page->rect().contains(r)) << c->objectName().toStdString();
                EXPECT_GE(c->height(), std::min(c->minimumSizeHint().height(), c->sizeHint().height()))
                    << c->objectName().toStdString();
            }
        }
    }
    for (QWidget* c : {static_cast<QWidget*>(f->Btn_OK), static_cast<QWidget*>(f->Btn_Cancel)})
        EXPECT_TRUE(f->rect().contains(c->geometry())) << c->objectName().toStdString();
    f->Btn_Cancel->click();
}
