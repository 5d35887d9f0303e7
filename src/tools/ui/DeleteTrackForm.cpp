#include "tools/ui/DeleteTrackForm.h"
#include "controls/ui/WindowBorder.h"

#include "tools/ui/RangeForm.h"

#include "core/Lang.h"
#include "core/SongDocument.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vlx {

TDeleteTrackForm::TDeleteTrackForm(SongDocument& doc, TrackDialogServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons), m_doc(doc), m_s(std::move(services))
{
    const bool de = m_s.German;
    setObjectName(QStringLiteral("TDeleteTrackForm"));
    setWindowTitle(tr2(de, QStringLiteral("Spur (MIDI Kanal) l\u00F6schen"), QStringLiteral(" Delete track (midi channel)")));
    setFixedSize(290, 75);
    L_MidiChannel = new QLabel(tr2(de, QStringLiteral("Midikanal:"), QStringLiteral("Midi channel")), this);
    L_MidiChannel->setGeometry(9, 13, 88, 18);
    CB_MidiChannel = new QComboBox(this);
    CB_MidiChannel->setGeometry(100, 10, 180, 25);
    Btn_Cancel = new QPushButton(tr2(de, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setGeometry(100, 45, 80, 25);
    Btn_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Btn_Ok->setGeometry(200, 45, 80, 25);
    for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    setTabOrder(Btn_Cancel, Btn_Ok);
    setTabOrder(Btn_Ok, CB_MidiChannel);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Ok, &QPushButton::clicked, this, &TDeleteTrackForm::Btn_OkClick);
}

void TDeleteTrackForm::Prepare(const ToolChannelList& list)
{
    CB_MidiChannel->clear();
    CB_MidiChannel->addItems(list.Items);
    CB_MidiChannel->setCurrentIndex(list.Selected);
}

void TDeleteTrackForm::Btn_OkClick()
{
    const Song& song = m_doc.song();
    if (!song.MidiFileLoaded) return;
    const int s = StripOfChannelEntry(song, CB_MidiChannel->currentText());
    if (s < 0) return;
    if (song.MidiData[size_t(s)].Solo && m_s.Unsolo) m_s.Unsolo(s);
    DeleteTrackServices sv = m_s.DeleteServices ? m_s.DeleteServices() : DeleteTrackServices{};
    sv.GermanLanguage = m_s.German;
    const DeleteTrackResult r = DeleteMidiIndex(m_doc, s, m_s.ActiveStrip ? m_s.ActiveStrip() : s, sv);
    // The window closes after every call, before the outcome's messages.
    accept();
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
