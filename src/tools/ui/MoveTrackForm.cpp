/*
 * Shifts the notes of one channel by a number of ticks, in a window that stays open so that
 * several moves can follow each other. Prepare fills the list and zeroes the tick count; each
 * press of the Process button runs Btn_OkClick, which calls MoveTrackNotes and reports a
 * successful move through Moved. Closing is left to the other button and Esc.
 */
#include "tools/ui/MoveTrackForm.h"
#include "controls/ui/KeyPreview.h"
#include "controls/ui/WindowBorder.h"

#include "core/Lang.h"
#include "core/SongDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace vlx {

TMoveTrackForm::TMoveTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons), m_doc(doc), m_s(std::move(services))
{
    const bool de = m_s.German;
    setObjectName(QStringLiteral("TMoveTrackForm"));
    setWindowTitle(tr2(de, QStringLiteral("Spur verschieben"), QStringLiteral("Move track")));
    setFixedSize(380, 105);
    // Non-modal, so the rest of the application stays usable while the window is open.
    setModal(false);
    L_FromMidiChannel = new QLabel(tr2(de, QStringLiteral("Midikanal:"), QStringLiteral("Midi channel")), this);
    L_FromMidiChannel->setGeometry(10, 13, 78, 18);
    CB_SourceMidiChannel = new QComboBox(this);
    CB_SourceMidiChannel->setGeometry(90, 10, 280, 25);
    PassKeysToWindow(CB_SourceMidiChannel);
    L_ToMidiChannel = new QLabel(tr2(de, QStringLiteral("Noten vom Kanal verschieben um Ticks (+/-)"),
                                     QStringLiteral("Move notes on channel with (ticks +/-)")),
                                 this);
    L_ToMidiChannel->setGeometry(10, 42, 285, 18);
    E_Ticks = new QSpinBox(this);
    // The spin box keeps the shift within -999 to 999, so Btn_OkClick needs no range check of its
    // own.
    E_Ticks->setRange(-999, 999);
    E_Ticks->setGeometry(300, 40, 70, 22);
    Btn_Ok = new QPushButton(QStringLiteral("Process"), this);
    Btn_Ok->setGeometry(190, 75, 85, 25);
    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Schliessen"), QStringLiteral("Close")), this);
    Btn_Cancel->setGeometry(290, 75, 80, 25);
    for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    setTabOrder(CB_SourceMidiChannel, E_Ticks);
    setTabOrder(E_Ticks, Btn_Ok);
    setTabOrder(Btn_Ok, Btn_Cancel);
    // The lambda drops the bool, which tells direct callers whether notes were moved.
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { Btn_OkClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QWidget::close);
}

void TMoveTrackForm::Prepare(const ToolChannelList& list)
{
    CB_SourceMidiChannel->clear();
    CB_SourceMidiChannel->addItems(list.Items);
    CB_SourceMidiChannel->setCurrentIndex(list.Selected);
    // Starting from 0 means that Process does nothing until a shift has been entered.
    E_Ticks->setValue(0);
}

// Returns false without touching the song for a zero shift, an empty selection or an entry that
// has no strip. The tick value isn't reset afterwards, so pressing again with 10 shifts by another
// 10.
bool TMoveTrackForm::Btn_OkClick()
{
    const int ticks = E_Ticks->value();
    if (ticks == 0 || CB_SourceMidiChannel->currentIndex() < 0) return false;
    const int s = StripOfChannelEntry(m_doc.song(), CB_SourceMidiChannel->currentText());
    if (s < 0) return false;
    // Override cursors are stacked by Qt, so each set needs its restore; a return added between
    // the two would leave the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool moved = MoveTrackNotes(m_doc, s, ticks);
    QApplication::restoreOverrideCursor();
    // Called after the normal cursor is back, and only if MoveTrackNotes returned true.
    if (moved && m_s.Moved) m_s.Moved();
    return moved;
}

void TMoveTrackForm::keyPressEvent(QKeyEvent* e)
{
    // Esc closes; every other key, Enter too, is the keyboard's.
    if (e->key() == Qt::Key_Escape) close();
    else if (m_s.KeyPress) m_s.KeyPress(e);
}

void TMoveTrackForm::keyReleaseEvent(QKeyEvent* e)
{
    // Releases are forwarded just as presses are, so the receiver can match the two.
    if (m_s.KeyRelease) m_s.KeyRelease(e);
}

}  // namespace vlx
