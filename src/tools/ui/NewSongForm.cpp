/*
 * Builds the dialog and turns its fields into a NewSongParams on Ok. Btn_OKClick calls ReadParams,
 * which starts from the service's defaults and lays the three choices over them; a refused tempo
 * is reported and leaves the dialog open, an accepted one goes to the Open service before the
 * dialog closes.
 */
#include "tools/ui/NewSongForm.h"
#include "controls/ui/WindowBorder.h"

#include "core/Lang.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vlx {

TNewMidiDataForm::TNewMidiDataForm(NewSongDialogServices services, QWidget* parent)
    : QDialog(parent, kFixedDialogNoIcons), m_s(std::move(services))
{
    // The dialog speaks German in both languages; only its tempo message follows the setting.
    setObjectName(QStringLiteral("TNewMidiDataForm"));
    setWindowTitle(QStringLiteral("neues Midifile"));
    setFixedSize(265, 105);
    setModal(false);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(5, 5, 255, 95);
    Panel = panel;
    auto label = [panel](const QString& text, int y) {
        auto* l = new QLabel(text, panel);
        l->setGeometry(10, y + 2, 75, 18);
        return l;
    };
    L_Resolution = label(QStringLiteral("Aufl\u00F6sung"), 10);
    L_Taktart = label(QStringLiteral("Taktart"), 35);
    L_Tempo = label(QStringLiteral("Tempo"), 60);
    CB_Resolution = new QComboBox(panel);
    CB_Resolution->addItems({"384", "480"});
    CB_Resolution->setCurrentIndex(0);
    CB_Resolution->setGeometry(85, 10, 60, 22);
    CB_TimeSignature = new QComboBox(panel);
    CB_TimeSignature->addItems({"2/4", "3/4", "4/4", "6/8"});
    // Index 2 is "4/4", so an untouched dialog offers 4/4 at 384 ticks and tempo 120.
    CB_TimeSignature->setCurrentIndex(2);
    CB_TimeSignature->setGeometry(85, 35, 60, 22);
    E_Tempo = new QLineEdit(QStringLiteral("120"), panel);
    E_Tempo->setGeometry(85, 60, 60, 22);
    Btn_Cancel = new QPushButton(QStringLiteral("Abbrechen"), panel);
    Btn_Cancel->setGeometry(160, 35, 85, 22);
    Btn_OK = new QPushButton(QStringLiteral("OK"), panel);
    Btn_OK->setGeometry(160, 60, 85, 22);
    // Without this QDialog would let Enter in the tempo field press a button.
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) b->setAutoDefault(false);
    // The chain starts at the meter, although the resolution stands above it and was created
    // first.
    setTabOrder(CB_TimeSignature, CB_Resolution);
    setTabOrder(CB_Resolution, E_Tempo);
    setTabOrder(E_Tempo, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    connect(Btn_OK, &QPushButton::clicked, this, &TNewMidiDataForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QWidget::close);
}

bool TNewMidiDataForm::ReadParams(NewSongParams& p, QString& message) const
{
    // The defaults must come first: they replace the whole struct and would otherwise wipe the
    // choices set below.
    if (m_s.Defaults) p = m_s.Defaults();
    // Goes by position, not by text: entry 0 is 384 and anything else 480, so a change to the list
    // in the constructor must be made here too.
    p.Resolution = CB_Resolution->currentIndex() == 0 ? 384 : 480;
    p.Meter = CB_TimeSignature->currentText();
    p.Tempo = ReadNewSongTempo(E_Tempo->text());
    // An empty message means the tempo is accepted; p is filled in either case.
    message = NewSongTempoError(p.Tempo, m_s.German);
    return message.isEmpty();
}

void TNewMidiDataForm::Btn_OKClick()
{
    NewSongParams p;
    QString message;
    if (!ReadParams(p, message)) {
        if (m_s.Message) m_s.Message(message);
        return;
    }
    if (m_s.Open) m_s.Open(p);
    close();
}

}  // namespace vlx
