/*
 * Collects two positions, a semitone amount and a channel choice, and passes them to
 * TransposeRange on Ok. Prepare loads the channel list and presets the fields; after that the
 * arrows and the number change the amount through eventFilter, and each change goes through
 * SetAmount, which keeps the value and its display together. Closing resets the positions but not
 * the amount. Keys are handled by the functions the delete-range and copy-range dialogs use.
 */
#include "tools/ui/TransposeRangeForm.h"
#include "controls/ui/KeyPreview.h"

#include "core/Lang.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

namespace vlx {

namespace {

// An arrow that points up, or down when turned.
class TArrowShape : public QWidget {
public:
    // Only draws the arrow and shows the hand cursor; the press is picked up by the form, which
    // installs itself as event filter on both arrows.
    TArrowShape(bool turned, QWidget* parent) : QWidget(parent), m_turned(turned) { setCursor(Qt::PointingHandCursor); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = width(), h = height();
        QPainterPath path;
        // One outline, pointing up, serves both directions. It is built from the widget's size
        // with a margin of 2 pixels, the shaft running from 32 to 68 percent of the width.
        path.moveTo(w / 2, 2);
        path.lineTo(w - 2, h / 2);
        path.lineTo(w * 0.68, h / 2);
        path.lineTo(w * 0.68, h - 2);
        path.lineTo(w * 0.32, h - 2);
        path.lineTo(w * 0.32, h / 2);
        path.lineTo(2, h / 2);
        path.closeSubpath();
        if (m_turned) {
            // Shift and half turn together map a point (x, y) to (w - x, h - y). At 26 by 25
            // pixels the tip at (13, 2) lands at (13, 23), so the arrow points down inside the
            // same area; the turn alone would move it out of the widget.
            p.translate(w, h);
            p.rotate(180);
        }
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPath(path);
    }

private:
    bool m_turned;
};

}  // namespace

TTransposeRangeForm::TTransposeRangeForm(SongDocument& doc, TransposeDialogServices services, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_s(std::move(services))
{
    const bool de = m_s.Range.German;
    setObjectName(QStringLiteral("TTransposeRangeForm"));
    setWindowTitle(tr2(de, QStringLiteral("Bereich transponieren"), QStringLiteral(" Transpose range")));
    setFixedSize(245, 190);
    setModal(false);

    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(8, y + 3, 40, 16);
        return l;
    };
    auto field = [this](int x, int y) {
        auto* e = new QLineEdit(QStringLiteral("1"), this);
        e->setGeometry(x, y, 36, 22);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    L_SourceFrom = label(tr2(de, QStringLiteral("Von"), QStringLiteral("start")), 8);
    L_SourceTo = label(tr2(de, QStringLiteral("Bis"), QStringLiteral("end")), 36);
    E_SourceFromMeasure = field(50, 8);
    E_SourceFromBeat = field(90, 8);
    E_SourceToMeasure = field(50, 36);
    E_SourceToBeat = field(90, 36);

    Tr_Panel = new QWidget(this);
    Tr_Panel->setObjectName(QStringLiteral("Tr_Panel"));
    Tr_Panel->setGeometry(140, 6, 97, 56);
    L_Transpose = new QLabel(QStringLiteral("0"), Tr_Panel);
    L_Transpose->setObjectName(QStringLiteral("L_Transpose"));
    L_Transpose->setGeometry(0, 0, 64, 56);
    L_Transpose->setAlignment(Qt::AlignCenter);
    QFont big = L_Transpose->font();
    big.setPointSize(22);
    big.setBold(true);
    L_Transpose->setFont(big);
    L_Transpose->setStyleSheet(QStringLiteral("color: dimgray;"));
    L_Transpose->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the double click that resets the amount has to be caught in
    // eventFilter.
    L_Transpose->installEventFilter(this);
    Tr_Up = new TArrowShape(false, Tr_Panel);
    Tr_Up->setObjectName(QStringLiteral("Tr_Up"));
    Tr_Up->setGeometry(68, 2, 26, 25);
    Tr_Down = new TArrowShape(true, Tr_Panel);
    Tr_Down->setObjectName(QStringLiteral("Tr_Down"));
    Tr_Down->setGeometry(68, 29, 26, 25);
    for (QWidget* w : {Tr_Up, Tr_Down}) w->installEventFilter(this);

    RB_AllChannels = new QRadioButton(tr2(de, QStringLiteral("Alle MIDI-Kan\u00E4le"), QStringLiteral("All MIDI channels")), this);
    RB_AllChannels->setGeometry(8, 70, 230, 20);
    RB_AllChannels->setChecked(true);
    RB_OnlyOnChannel = new QRadioButton(tr2(de, QStringLiteral("nur auf MIDI-Kanal"), QStringLiteral("Only on MIDI channel")), this);
    RB_OnlyOnChannel->setGeometry(8, 92, 230, 20);
    CB_OnlyOnChannel = new QComboBox(this);
    CB_OnlyOnChannel->setGeometry(26, 114, 210, 24);
    // Matches the checked "all channels" button; from here on the two clicked handlers below
    // switch the list on and off.
    CB_OnlyOnChannel->setEnabled(false);
    PassKeysToWindow(CB_OnlyOnChannel);
    connect(RB_AllChannels, &QRadioButton::clicked, this, [this] { CB_OnlyOnChannel->setEnabled(false); });
    connect(RB_OnlyOnChannel, &QRadioButton::clicked, this, [this] { CB_OnlyOnChannel->setEnabled(true); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // Prepare can preselect an entry without bringing up the message.
    connect(CB_OnlyOnChannel, &QComboBox::activated, this, [this](int) { CB_OnlyOnChannelChange(); });

    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setGeometry(44, 152, 92, 26);
    Btn_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Btn_Ok->setGeometry(144, 152, 92, 26);
    for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    connect(Btn_Ok, &QPushButton::clicked, this, &TTransposeRangeForm::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TTransposeRangeForm::Btn_CancelClick);
}

void TTransposeRangeForm::Prepare(const ToolChannelList& channels)
{
    // The dialog is kept between uses, so the old entries must go or the list would grow with each
    // call. The radio buttons are not touched: the choice between all channels and one carries
    // over.
    CB_OnlyOnChannel->clear();
    CB_OnlyOnChannel->addItems(channels.Items);
    CB_OnlyOnChannel->setCurrentIndex(channels.Selected);
    resetFields();
    SetAmount(0);
}

void TTransposeRangeForm::resetFields()
{
    for (QLineEdit* f : {E_SourceFromMeasure, E_SourceFromBeat, E_SourceToMeasure, E_SourceToBeat})
        f->setText(QStringLiteral("1"));
}

void TTransposeRangeForm::SetAmount(int amount)
{
    // At 12 a further press up asks for 13 and stays at 12; at -12 the same holds downwards.
    m_amount = std::clamp(amount, -12, 12);
    L_Transpose->setText(QString::number(m_amount));
}

void TTransposeRangeForm::Tr_UpMouseDown() { SetAmount(m_amount + 1); }
void TTransposeRangeForm::Tr_DownMouseDown() { SetAmount(m_amount - 1); }
void TTransposeRangeForm::L_TransposeDblClick() { SetAmount(0); }

bool TTransposeRangeForm::eventFilter(QObject* o, QEvent* e)
{
    // Qt delivers the second press of a quick pair as a double click instead of a press. The
    // arrows accept both, so two fast clicks from 0 give 2 and not 1; the number reacts to the
    // double click alone and goes back to 0.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        if (o == Tr_Up) Tr_UpMouseDown();
        else if (o == Tr_Down) Tr_DownMouseDown();
        else if (o == L_Transpose && e->type() == QEvent::MouseButtonDblClick) L_TransposeDblClick();
    }
    return QDialog::eventFilter(o, e);
}

void TTransposeRangeForm::CB_OnlyOnChannelChange()
{
    const int strip = TransposeEntryStrip(CB_OnlyOnChannel->currentIndex());
    // The index test has to stand before the MidiData lookup, as an empty list reports -1. The
    // entry is only commented on here; it stays selected.
    if (CB_OnlyOnChannel->currentIndex() >= 0 && !m_doc.song().MidiData[size_t(strip)].Active && m_s.Range.Message)
        m_s.Range.Message(tr2(m_s.Range.German, QStringLiteral("Dieser Midikanal kann nicht transponiert werden."),
                              QStringLiteral("This MIDI channel can't be transposed.")));
}

void TTransposeRangeForm::Btn_OkClick()
{
    const ToolContext ctx = m_s.Range.Context ? m_s.Range.Context() : ToolContext{m_s.Range.German};
    TransposeRangeRequest q;
    q.From = {E_SourceFromMeasure->text(), E_SourceFromBeat->text()};
    q.To = {E_SourceToMeasure->text(), E_SourceToBeat->text()};
    // Taken from m_amount, which SetAmount has already limited to -12 to 12, so the label's text
    // is never parsed.
    q.Semitones = m_amount;
    // -1 stands for every channel. With the single-channel button checked, the list index is
    // translated to a strip, and an index of -1 is raised to 0 first.
    q.OnlyStrip = RB_OnlyOnChannel->isChecked() ? TransposeEntryStrip(std::max(0, CB_OnlyOnChannel->currentIndex())) : -1;
    // The mixer's data is asked for at the moment of the run; without the service a
    // default-constructed TransposeRangeMixer is passed.
    const ToolResult r = TransposeRange(m_doc, q, m_s.Mixer ? m_s.Mixer() : TransposeRangeMixer{}, ctx);
    if (m_s.Range.Message)
        for (const QString& m : r.Messages) m_s.Range.Message(m);
    // A refused run leaves the dialog open with its positions and amount, ready for a correction.
    if (!r.Ok) return;
    // The fields were read into q above, since closing sets them back to "1". Closed is reported
    // from within close(), so it comes before UndoSet here, whereas the delete-range and
    // copy-range dialogs call UndoSet first.
    close();
    if (m_s.Range.UndoSet) m_s.Range.UndoSet();
}

void TTransposeRangeForm::Btn_CancelClick() { close(); }

void TTransposeRangeForm::keyPressEvent(QKeyEvent* e)
{
    // The four position fields are QLineEdits and so keep their keys; with the focus elsewhere
    // Enter runs Ok and other keys go to KeyPress.
    if (!RangeDialogKey(*this, e, [this] { Btn_OkClick(); }, [this] { Btn_CancelClick(); }, m_s.Range.KeyPress))
        QDialog::keyPressEvent(e);
}

void TTransposeRangeForm::keyReleaseEvent(QKeyEvent* e)
{
    if (!RangeDialogKeyUp(*this, e, m_s.Range.KeyRelease)) QDialog::keyReleaseEvent(e);
}

void TTransposeRangeForm::closeEvent(QCloseEvent* e)
{
    // m_amount is left alone, so a transposition can be repeated with the same amount until
    // Prepare or a double click sets it to 0.
    resetFields();
    if (m_s.Range.Closed) m_s.Range.Closed();
    QDialog::closeEvent(e);
}

}  // namespace vlx
