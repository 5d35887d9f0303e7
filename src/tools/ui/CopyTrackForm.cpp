/*
 * Lets the user pick a source and a destination channel and copies the one track onto the other.
 * Prepare fills both lists, and Btn_OkClick turns the chosen entries back into strip indices, has
 * CopyTrackToStrip do the work and passes the outcome to the callbacks in m_s. The OK button and
 * the key handler share Btn_OkClick but differ when an entry is missing: the button still closes
 * the dialog, while Btn_OkClick alone returns with it open. The callbacks tested here may be left
 * unset.
 */
#include "tools/ui/CopyTrackForm.h"
#include "controls/ui/KeyPreview.h"
#include "controls/ui/WindowBorder.h"

#include "tools/ui/RangeForm.h"

#include "core/Lang.h"
#include "core/SongDocument.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vlx {

TCopyTrackForm::TCopyTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons), m_doc(doc), m_s(std::move(services))
{
    // Read from m_s because services has already been moved from.
    const bool de = m_s.German;
    setObjectName(QStringLiteral("TCopyTrackForm"));
    setWindowTitle(tr2(de, QStringLiteral("Spur kopieren"), QStringLiteral(" Copy track")));
    setFixedSize(290, 105);
    L_FromMidiChannel = new QLabel(tr2(de, QStringLiteral("von Midikanal:"), QStringLiteral("From midi channel")), this);
    L_FromMidiChannel->setGeometry(9, 13, L_FromMidiChannel->sizeHint().width(), 18);
    L_ToMidiChannel = new QLabel(tr2(de, QStringLiteral("auf Midikanal:"), QStringLiteral("To midi channel")), this);
    L_ToMidiChannel->setGeometry(9, 43, L_ToMidiChannel->sizeHint().width(), 18);
    // The lists start at 100 and end 10 from the right edge; a label wider
    // than its room there moves the lists' left edge, not the window's.
    const int listX = std::max({100, L_FromMidiChannel->geometry().right() + 4, L_ToMidiChannel->geometry().right() + 4});
    CB_SourceMidiChannel = new QComboBox(this);
    // The width is taken from a right edge of 280, so moving listX never shifts that edge. If a
    // label is 105 wide, its right() is 9 + 105 - 1 = 113, listX becomes 117 and the list is 163
    // wide.
    CB_SourceMidiChannel->setGeometry(listX, 10, 280 - listX, 25);
    CB_DestMidiChannel = new QComboBox(this);
    CB_DestMidiChannel->setGeometry(listX, 40, 280 - listX, 25);
    for (QComboBox* b : {CB_SourceMidiChannel, CB_DestMidiChannel}) PassKeysToWindow(b);
    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setGeometry(100, 75, 80, 25);
    Btn_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Btn_Ok->setGeometry(200, 75, 80, 25);
    for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        // Without autoDefault a focused button doesn't take Enter as its own click, so the key
        // reaches keyPressEvent.
        b->setAutoDefault(false);
    }
    setTabOrder(Btn_Cancel, Btn_Ok);
    setTabOrder(Btn_Ok, CB_SourceMidiChannel);
    setTabOrder(CB_SourceMidiChannel, CB_DestMidiChannel);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] {
        Btn_OkClick();
        // Btn_OkClick has already hidden the dialog when it got as far as the copy; the test keeps
        // accept() from running twice.
        if (isVisible()) accept();  // the button ends the dialog after every click
    });
}

// Clearing first lets the dialog be filled repeatedly without piling up entries. The index is set
// after the items, and -1 leaves the list blank, which Btn_OkClick reports as no choice.
void TCopyTrackForm::Prepare(const CopyTrackLists& lists)
{
    CB_SourceMidiChannel->clear();
    CB_SourceMidiChannel->addItems(lists.Sources.Items);
    CB_SourceMidiChannel->setCurrentIndex(lists.Sources.Selected);
    CB_DestMidiChannel->clear();
    CB_DestMidiChannel->addItems(lists.Dests.Items);
    CB_DestMidiChannel->setCurrentIndex(lists.Dests.Selected);
}

void TCopyTrackForm::Btn_OkClick()
{
    const bool de = m_s.German;
    auto say = [this](const QString& m) {
        if (m_s.Message) m_s.Message(m);
    };
    const QString src = CB_SourceMidiChannel->currentText(), dst = CB_DestMidiChannel->currentText();
    // An entry of "-" counts as no channel, just like an empty list. The source is tested first,
    // so one message appears even if both are missing.
    if (src.isEmpty() || src == QLatin1String("-")) {
        say(tr2(de, QStringLiteral("Bitte w\u00E4hlen Sie einen Quell-Midikanal aus!"), QStringLiteral("Please select the source midi channel!")));
        return;
    }
    if (dst.isEmpty() || dst == QLatin1String("-")) {
        say(tr2(de, QStringLiteral("Bitte w\u00E4hlen Sie einen Ziel-Midikanal aus!"), QStringLiteral("Please select the destination midi channel!")));
        return;
    }
    const int s = StripOfChannelEntry(m_doc.song(), src), d = StripOfChannelEntry(m_doc.song(), dst);
    // Without a MainDelay callback the delay passed is 0.
    const CopyTrackResult r = CopyTrackToStrip(m_doc, s, d, m_s.MainDelay ? m_s.MainDelay() : 0, de, m_s.PartEqLinks);
    if (!r.Message.isEmpty()) say(r.Message);
    // Copied runs only on success, whereas a message is shown for either outcome and the dialog
    // closes in both cases.
    if (r.Ok && m_s.Copied) m_s.Copied(s, d);
    accept();
}

void TCopyTrackForm::keyPressEvent(QKeyEvent* e)
{
    RangeDialogKey(*this, e, [this] { Btn_OkClick(); }, [this] { reject(); }, m_s.KeyPress);
}

void TCopyTrackForm::keyReleaseEvent(QKeyEvent* e)
{
    if (m_s.KeyRelease) m_s.KeyRelease(e);
}

}  // namespace vlx
