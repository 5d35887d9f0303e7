/*
 * Collects the settings of a fade-out and applies it to the song. Prepare sets the starting
 * values, Request turns the fields into a FadeOutRequest, and Btn_OKClick runs FadeOut with it. A
 * failed run leaves the dialog open with its entries intact, so the user can correct them and try
 * again; a successful one signals UndoSet and closes.
 */
#include "tools/ui/FadeOutForm.h"

#include "core/Lang.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vlx {

TFadeOutForm::TFadeOutForm(SongDocument& doc, RangeDialogServices services, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_s(std::move(services))
{
    const bool de = m_s.German;
    setObjectName(QStringLiteral("TFadeOutForm"));
    setWindowTitle(QStringLiteral("Fade-Out"));
    setFixedSize(190, 145);

    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        // The 3 pixel offset centres a 16 high label on its 22 high field: for y = 8 both have
        // their middle at 19.
        l->setGeometry(8, y + 3, 110, 16);
        return l;
    };
    L_Position = label(tr2(de, QStringLiteral("Start bei Takt:"), QStringLiteral("Start with bar")), 8);
    L_FadeLength = label(tr2(de, QStringLiteral("Fade-Out Zeit (s):"), QStringLiteral("Fade length")), 34);
    L_FadeElements = label(tr2(de, QStringLiteral("Fade-Out Schritte:"), QStringLiteral("Fade steps")), 60);
    L_FadeController = label(tr2(de, QStringLiteral("mit Controller:"), QStringLiteral("with Controller")), 86);
    auto edit = [this](const QString& text, int y) {
        auto* e = new QLineEdit(text, this);
        e->setGeometry(120, y, 62, 22);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    E_Position = edit(QStringLiteral("32"), 8);
    E_FadeLength = edit(QStringLiteral("8"), 34);
    auto combo = [this](const QStringList& items, int y) {
        auto* c = new QComboBox(this);
        c->addItems(items);
        // Adding items to an empty box selects the first one, so the selection is removed again;
        // both lists stay blank until Prepare.
        c->setCurrentIndex(-1);
        c->setGeometry(120, y, 62, 22);
        return c;
    };
    // The order must match the steps table in Request, which looks values up by index, and the
    // index 4 used in Prepare.
    CB_FadeSteps = combo({"16", "24", "32", "48", "64"}, 60);
    CB_FadeCtrl = combo({"7", "11"}, 86);
    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setGeometry(8, 114, 84, 25);
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setGeometry(98, 114, 84, 25);
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFadeOutForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFadeOutForm::Btn_CancelClick);
}

// Indices 1 and 4 pick the entries "11" and "64", so reordering the lists would change these
// presets.
void TFadeOutForm::Prepare(const QString& bar)
{
    CB_FadeCtrl->setCurrentIndex(1);
    CB_FadeSteps->setCurrentIndex(4);
    E_FadeLength->setText(QStringLiteral("10"));
    if (!bar.isEmpty()) E_Position->setText(bar);
}

// Bar and seconds are passed on as typed, with no check here. With nothing selected (index -1) the
// step count falls back to 16 and the controller to 11, because only index 0 gives 7.
FadeOutRequest TFadeOutForm::Request() const
{
    static const int steps[] = {16, 24, 32, 48, 64};
    FadeOutRequest q;
    q.Bar = E_Position->text();
    q.Seconds = E_FadeLength->text();
    const int s = CB_FadeSteps->currentIndex();
    q.Steps = s >= 0 && s < 5 ? steps[s] : 16;
    q.Controller = CB_FadeCtrl->currentIndex() == 0 ? 7 : 11;
    return q;
}

void TFadeOutForm::Btn_OKClick()
{
    // Without a Context callback, a context holding just the language is used.
    const ToolContext ctx = m_s.Context ? m_s.Context() : ToolContext{m_s.German};
    const ToolResult r = FadeOut(m_doc, Request(), ctx);
    // Messages are shown before the result is tested, so a successful run can report something
    // too.
    if (m_s.Message)
        for (const QString& m : r.Messages) m_s.Message(m);
    if (!r.Ok) return;
    if (m_s.UndoSet) m_s.UndoSet();
    accept();
}

void TFadeOutForm::Btn_CancelClick() { reject(); }

void TFadeOutForm::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc in every field; no other key leaves the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) Btn_OKClick();
    else if (e->key() == Qt::Key_Escape) Btn_CancelClick();
    else QDialog::keyPressEvent(e);
}

}  // namespace vlx
