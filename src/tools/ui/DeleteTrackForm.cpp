/*
 * Asks for one channel and deletes its track. Prepare loads the list; Btn_OkClick maps the
 * selected text to a strip, lifts its solo state, calls DeleteMidiIndex with services fetched at
 * that moment, closes the window and hands over the result. The OK button and the key handler both
 * end in Btn_OkClick, so they behave alike.
 */
#include "tools/ui/DeleteTrackForm.h"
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

TDeleteTrackForm::TDeleteTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons), m_doc(doc), m_s(std::move(services))
{
    const bool de = m_s.German;
    setObjectName(QStringLiteral("TDeleteTrackForm"));
    setWindowTitle(tr2(de, QStringLiteral("Spur (MIDI Kanal) l\u00F6schen"), QStringLiteral(" Delete track (midi channel)")));
    setFixedSize(270, 75);
    L_MidiChannel = new QLabel(tr2(de, QStringLiteral("Midikanal:"), QStringLiteral("Midi channel")), this);
    L_MidiChannel->setGeometry(9, 12, L_MidiChannel->sizeHint().width(), 18);
    // The list starts at 80 and ends 10 from the right edge; a label wider
    // than its room there moves the list's left edge, not the window's.
    const int listX = std::max(80, L_MidiChannel->geometry().right() + 4);
    CB_MidiChannel = new QComboBox(this);
    // The right edge stays at 260: with listX at 80 the list is 180 wide, with listX at 95 it is
    // 165.
    CB_MidiChannel->setGeometry(listX, 10, 260 - listX, 25);
    PassKeysToWindow(CB_MidiChannel);
    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setGeometry(80, 45, 80, 25);
    Btn_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Btn_Ok->setGeometry(180, 45, 80, 25);
    for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    setTabOrder(Btn_Cancel, Btn_Ok);
    setTabOrder(Btn_Ok, CB_MidiChannel);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Ok, &QPushButton::clicked, this, &TDeleteTrackForm::Btn_OkClick);
}

// The old entries go first, since addItems appends. Selected is applied last because it refers to
// the new items.
void TDeleteTrackForm::Prepare(const ToolChannelList& list)
{
    CB_MidiChannel->clear();
    CB_MidiChannel->addItems(list.Items);
    CB_MidiChannel->setCurrentIndex(list.Selected);
}

void TDeleteTrackForm::Btn_OkClick()
{
    const Song& song = m_doc.song();
    // With no song loaded, or no strip for the entry, the method returns and leaves the dialog
    // open.
    if (!song.MidiFileLoaded) return;
    const int s = StripOfChannelEntry(song, CB_MidiChannel->currentText());
    if (s < 0) return;
    // Solo is lifted before the deletion, while s still refers to the strip the user chose.
    if (song.MidiData[size_t(s)].Solo && m_s.Unsolo) m_s.Unsolo(s);
    DeleteTrackServices sv = m_s.DeleteServices ? m_s.DeleteServices() : DeleteTrackServices{};
    // The language is set after the fetch, so the dialog's own setting wins over whatever
    // DeleteServices filled in.
    sv.GermanLanguage = m_s.German;
    // If no ActiveStrip callback is set, the strip being deleted is passed as the active one.
    const DeleteTrackResult r = DeleteMidiIndex(m_doc, s, m_s.ActiveStrip ? m_s.ActiveStrip() : s, sv);
    // The window closes after every call, before the outcome's messages.
    accept();
    // This runs whatever the outcome was, so the receiver has to look at r before assuming that a
    // track is gone.
    if (m_s.Deleted) m_s.Deleted(r);
}

void TDeleteTrackForm::keyPressEvent(QKeyEvent* e)
{
    RangeDialogKey(*this, e, [this] { Btn_OkClick(); }, [this] { reject(); }, m_s.KeyPress);
}

void TDeleteTrackForm::keyReleaseEvent(QKeyEvent* e)
{
    if (m_s.KeyRelease) m_s.KeyRelease(e);
}

}  // namespace vlx
