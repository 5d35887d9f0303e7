/*
 * Lays out the multi-bank browser window at a Motif's size and picks the window class for a
 * browser. The base class builds the controls and handles the choosing, while this class moves
 * them. Placement runs in the constructor and again after each showing of the state, so it has to
 * stay repeatable: it sets fixed positions and creates nothing.
 */
#include "sounds/ui/MotifBrowserForm.h"

#include "sounds/YamahaMotif.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace vlx {

namespace {

constexpr int kMotifWidth = 400, kMotifHeight = 315;
constexpr int kMotifListTop = 46, kMotifListHeight = 225;

}  // namespace

TMotifBrowserForm::TMotifBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent)
    : TGroupedBrowserForm(browser, german, parent)
{
    const std::optional<MotifModel> m = motifModelOfCode(browser.Set.desc().Code);
    // An ES, or a code that yields no model, gets no heading, so L_Voices stays null there.
    if (m && *m != MotifModel::ES) {
        L_Voices = new QLabel(QStringLiteral("Voices"), this);
        L_Voices->setObjectName(QStringLiteral("L_Voices"));
        L_Voices->setGeometry(15, 5, 45, 18);
        // The note button tells what it does in the English window.
        if (!german) Btn_GoToFirstNote->setToolTip(QStringLiteral("goto first note"));
    }
    place();
    setFixedSize(kMotifWidth, kMotifHeight);
    ShowState();
}

void TMotifBrowserForm::place()
{
    const std::optional<MotifModel> m = motifModelOfCode(browser().Set.desc().Code);
    // The radios: ES 15, 95, 160; XF 60, 130, 190; XS 60, 135, 200.
    const int es[3] = {15, 95, 160}, xf[3] = {60, 130, 190}, xs[3] = {60, 135, 200};
    // Testing m first keeps an empty optional from being dereferenced; such a set takes the ES
    // places. The heading spans x 15 to 60, hence the later start of the XF and XS radios.
    const int* xs3 = !m || *m == MotifModel::ES ? es : *m == MotifModel::XF ? xf : xs;
    for (size_t i = 0; i < RB_Groups.size() && i < 3; ++i) RB_Groups[i]->setGeometry(xs3[i], 4, 66, 20);
    CB_Solo->setGeometry(330, 3, 60, 22);
    L_Categories->setGeometry(10, 27, 150, 18);
    L_Sounds->setGeometry(165, 27, 225, 18);
    LB_Categories->setGeometry(10, kMotifListTop, 150, kMotifListHeight);
    LB_Categories->setFixedWidth(150);
    LB_Sounds->setGeometry(165, kMotifListTop, 225, kMotifListHeight);
    // The kit list covers both columns: 150 + 5 gap + 225 = 380.
    LB_Drums->setGeometry(10, kMotifListTop, 380, kMotifListHeight);
    // 46 + 225 + 8 puts the buttons at y 279.
    const int y = kMotifListTop + kMotifListHeight + 8;
    Btn_SaveToRevoicer->setGeometry(10, y, 145, kBrowserButtonHeight);
    Btn_GoToFirstNote->setGeometry(160, y, 44, kBrowserButtonHeight);
    Btn_Cancel->setGeometry(215, y, 85, kBrowserButtonHeight);
    Btn_OK->setGeometry(305, y, 85, kBrowserButtonHeight);
}

void TMotifBrowserForm::ShowState()
{
    TGroupedBrowserForm::ShowState();
    // The multi-bank window places its sound list for its own width.
    place();
}

TGroupedBrowserForm* MakeGroupedBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent)
{
    if (browser.Set.desc().MotifRules) return new TMotifBrowserForm(browser, german, parent);
    return new TGroupedBrowserForm(browser, german, parent);
}

}  // namespace vlx
