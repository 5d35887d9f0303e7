/*
 * Runs the delete-range and copy-range tools from one window class; the tool passed to the
 * constructor decides whether the destination row exists. RangeDialog finds or creates the dialog
 * under its parent, and the menu and popup entry points fill its fields before they show it. Ok
 * hands the field texts unparsed to DeleteRange or CopyRange, shows the messages that come back
 * and closes unless the entries are to be corrected. Closing goes through closeEvent, which clears
 * the fields and reports Closed. The two key functions are shared with the transpose-range dialog.
 */
#include "tools/ui/RangeForm.h"
#include "controls/ui/ActiveWindow.h"

#include "core/Lang.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace vlx {

TRangeForm::TRangeForm(RangeTool tool, SongDocument& doc, RangeDialogServices services, QWidget* parent)
    : QDialog(parent), m_tool(tool), m_doc(doc), m_s(std::move(services))
{
    // Read from m_s, because services has already been moved from at this point.
    const bool de = m_s.German;
    const bool copy = tool == RangeTool::Copy;
    // RangeDialog searches by these same two names; a name changed in one place only would make it
    // create a new dialog on every call.
    setObjectName(copy ? QStringLiteral("TCopyRangeForm") : QStringLiteral("TDeleteRangeForm"));
    setWindowTitle(copy ? tr2(de, QStringLiteral("Bereich kopieren"), QStringLiteral(" Copy range"))
                        : tr2(de, QStringLiteral("Bereich l\u00F6schen"), QStringLiteral(" Delete range")));
    setFixedSize(240, copy ? 90 : 65);
    setModal(false);

    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(8, y + 3, 50, 16);
        return l;
    };
    L_SourceFrom = label(tr2(de, QStringLiteral("Von"), QStringLiteral("start")), 6);
    L_SourceTo = label(tr2(de, QStringLiteral("Bis"), QStringLiteral("end")), 34);
    int yButtons = 6;
    // For delete this block is skipped and L_Dest, E_DestMeasure and E_DestBeat stay null, so code
    // that touches the destination has to test them or know the tool is Copy.
    if (copy) {
        L_Dest = label(tr2(de, QStringLiteral("Nach"), QStringLiteral("to")), 62);
        // The destination comes first in the tab order.
        E_DestMeasure = field(60, 62, QStringLiteral("-"));
        E_DestBeat = field(100, 62, QStringLiteral("1"));
    }
    E_SourceFromMeasure = field(60, 6, QStringLiteral("-"));
    E_SourceFromBeat = field(100, 6, QStringLiteral("1"));
    E_SourceToMeasure = field(60, 34, QStringLiteral("-"));
    E_SourceToBeat = field(100, 34, QStringLiteral("1"));
    Btn_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Btn_Ok->setGeometry(150, yButtons, 82, 24);
    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setGeometry(150, yButtons + 28, 82, 24);
    for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    connect(Btn_Ok, &QPushButton::clicked, this, &TRangeForm::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TRangeForm::Btn_CancelClick);
    if (!copy) {
        // A press on the end label switches its colour between black and red,
        // a mark the user can set for the range's end.
        L_SourceTo->installEventFilter(this);
        // Set explicitly so that the label starts in a known colour whatever the theme; the first
        // press then finds it not red and turns it red.
        setLabelColor(L_SourceTo, QColor(0xFF000000u));
        // The two boundaries share their beat.
        connect(E_SourceFromBeat, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (!t.isEmpty()) E_SourceToBeat->setText(t);
        });
        // The two connections cannot set each other off, since textEdited reports the user's
        // typing and not setText. Typing 3 as the start beat makes the end beat 3, while emptying
        // one field leaves the other's beat in place.
        connect(E_SourceToBeat, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (!t.isEmpty()) E_SourceFromBeat->setText(t);
        });
    }
}

QLineEdit* TRangeForm::field(int x, int y, const QString& text)
{
    auto* e = new QLineEdit(text, this);
    e->setGeometry(x, y, 36, 22);
    e->setAlignment(Qt::AlignCenter);
    // Lets the form's eventFilter see the click that clears a "-".
    e->installEventFilter(this);
    return e;
}

// The colour in the WindowText role is the only record of the mark: eventFilter reads it back from
// the palette to decide which way to switch.
void TRangeForm::setLabelColor(QLabel* l, const QColor& c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

bool TRangeForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == L_SourceTo && e->type() == QEvent::MouseButtonPress) {
        const bool red = L_SourceTo->palette().color(QPalette::WindowText) == QColor(0xFFFF0000u);
        setLabelColor(L_SourceTo, red ? QColor(0xFF000000u) : QColor(0xFFFF0000u));
    }
    // A click into a field that shows "-" empties it.
    if (e->type() == QEvent::MouseButtonPress)
        if (auto* f = qobject_cast<QLineEdit*>(o); f && f->text() == QLatin1String("-")) f->clear();
    // The press is passed on after the changes above, so a click into a field still places the
    // cursor there.
    return QDialog::eventFilter(o, e);
}

void TRangeForm::ResetFields()
{
    // The destination fields are null in the delete dialog, hence the test inside each loop.
    for (QLineEdit* m : {E_SourceFromMeasure, E_SourceToMeasure, E_DestMeasure})
        if (m) m->setText(QStringLiteral("-"));
    for (QLineEdit* b : {E_SourceFromBeat, E_SourceToBeat, E_DestBeat})
        if (b) b->setText(QStringLiteral("1"));
}

void TRangeForm::SetPosition(Row row, const QString& measure, const QString& beat)
{
    QLineEdit* m = row == From ? E_SourceFromMeasure : row == To ? E_SourceToMeasure : E_DestMeasure;
    QLineEdit* b = row == From ? E_SourceFromBeat : row == To ? E_SourceToBeat : E_DestBeat;
    // Dest in a delete dialog has no fields, so the call changes nothing.
    if (!m || !b) return;
    m->setText(measure);
    b->setText(beat);
}

bool RangeDialogKey(QWidget& dialog, QKeyEvent* e, const std::function<void()>& ok, const std::function<void()>& cancel,
                    const std::function<void(QKeyEvent*)>& toKeyboard)
{
    // Tested before the focus, so Esc cancels from inside a position field as well.
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // In a field, Enter returns true and is used up without running Ok; any other key returns
    // false and goes on to the dialog's own handling. With 5 pressed in a field the result is
    // false, with 5 pressed while a button has the focus it goes to toKeyboard and the result is
    // true.
    if (qobject_cast<const QLineEdit*>(dialog.focusWidget())) return enter;  // Enter in a field stays there
    if (enter) ok();
    else if (toKeyboard) toKeyboard(e);
    return true;
}

bool RangeDialogKeyUp(QWidget& dialog, QKeyEvent* e, const std::function<void(QKeyEvent*)>& toKeyboard)
{
    const int k = e->key();
    // RangeDialogKey never sends these keys to the virtual keyboard, so their release is kept from
    // it too.
    if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) return false;
    // A letter typed into a field was never played: no lone note off for it.
    if (qobject_cast<const QLineEdit*>(dialog.focusWidget())) return false;
    if (toKeyboard) toKeyboard(e);
    return true;
}

void TRangeForm::keyPressEvent(QKeyEvent* e)
{
    if (!RangeDialogKey(*this, e, [this] { Btn_OkClick(); }, [this] { Btn_CancelClick(); }, m_s.KeyPress))
        QDialog::keyPressEvent(e);
}

void TRangeForm::keyReleaseEvent(QKeyEvent* e)
{
    if (!RangeDialogKeyUp(*this, e, m_s.KeyRelease)) QDialog::keyReleaseEvent(e);
}

void TRangeForm::closeEvent(QCloseEvent* e)
{
    // Beats get "-" here too, unlike in ResetFields. The position popup reopens the dialog without
    // a reset, so the rows it does not fill show "-" instead of positions left from the last use.
    for (QLineEdit* f : {E_SourceFromMeasure, E_SourceFromBeat, E_SourceToMeasure, E_SourceToBeat, E_DestMeasure, E_DestBeat})
        if (f) f->setText(QStringLiteral("-"));
    if (m_s.Closed) m_s.Closed();
    QDialog::closeEvent(e);
}

void TRangeForm::finish()
{
    close();
}

void TRangeForm::Btn_CancelClick() { close(); }

void TRangeForm::Btn_OkClick()
{
    // Fetched anew for each run, so the tool works with the present state; without the service the
    // context carries just the language.
    const ToolContext ctx = m_s.Context ? m_s.Context() : ToolContext{m_s.German};
    ToolResult r;
    if (m_tool == RangeTool::Delete) {
        r = DeleteRange(m_doc, {E_SourceFromMeasure->text(), E_SourceFromBeat->text()},
                        {E_SourceToMeasure->text(), E_SourceToBeat->text()}, ctx);
    } else {
        // A named variable, because its destination is read back after the run.
        CopyRangeEntries e{{E_SourceFromMeasure->text(), E_SourceFromBeat->text()},
                           {E_SourceToMeasure->text(), E_SourceToBeat->text()},
                           {E_DestMeasure->text(), E_DestBeat->text()}};
        // The write-back below happens before the outcome is looked at, so a refused copy that
        // stays open shows the rewritten measure too.
        r = CopyRange(m_doc, e, ctx);
        // The run rewrites the destination as the entry means it.
        E_DestMeasure->setText(e.Dest.Measure);
    }
    // The messages are shown for every outcome, before the decision whether to close.
    if (m_s.Message)
        for (const QString& m : r.Messages) m_s.Message(m);
    // A refused delete range closes as a completed one does; the start at
    // 1:1 and every refused copy keep the entries for a correction.
    if (!r.Ok && !r.Ended) return;
    // Three outcomes are possible: neither flag set has already returned with the dialog open,
    // Ended without Ok closes without touching the undo entries, and Ok reports UndoSet and then
    // closes.
    if (r.Ok && m_s.UndoSet) m_s.UndoSet();
    finish();
}

TRangeForm* RangeDialog(RangeTool tool, QWidget* parent, SongDocument& doc, const RangeDialogServices& services)
{
    const QString name = tool == RangeTool::Copy ? QStringLiteral("TCopyRangeForm") : QStringLiteral("TDeleteRangeForm");
    // Without a parent there is nothing to search, so each call creates a new dialog. When one is
    // found, the doc and services of this call are not used; the dialog keeps those it was created
    // with.
    if (parent)
        if (auto* f = parent->findChild<TRangeForm*>(name, Qt::FindDirectChildrenOnly)) return f;
    auto* f = new TRangeForm(tool, doc, services, parent);
    f->setWindowFlag(Qt::Window);
    return f;
}

namespace {

void openRange(RangeTool tool, QWidget* parent, SongDocument& doc, const RangeDialogServices& services)
{
    TRangeForm* f = RangeDialog(tool, parent, doc, services);
    // Also applies to a dialog that is already open: the menu command discards the positions
    // entered in it.
    f->ResetFields();
    ShowToWorkIn(*f);
}

}  // namespace

void OpenDeleteRangeDialog(QWidget* parent, SongDocument& doc, const RangeDialogServices& services)
{
    openRange(RangeTool::Delete, parent, doc, services);
}

void OpenCopyRangeDialog(QWidget* parent, SongDocument& doc, const RangeDialogServices& services)
{
    openRange(RangeTool::Copy, parent, doc, services);
}

bool SetRangeDialogPosition(RangeTool tool, TRangeForm::Row row, QWidget* parent, SongDocument& doc,
                            const RangeDialogServices& services, int32_t timeMs)
{
    QString m, b;
    // Converted before RangeDialog is called, so a failure neither creates a dialog nor changes a
    // field.
    if (!RangePositionTexts(doc.song(), timeMs, m, b)) return false;
    TRangeForm* f = RangeDialog(tool, parent, doc, services);
    // Fills one row and leaves the others, so the start, end and destination can be set by
    // separate calls while the dialog stays open.
    f->SetPosition(row, m, b);
    f->show();
    f->raise();
    return true;
}

}  // namespace vlx
