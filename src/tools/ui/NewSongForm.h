#pragma once
// The new-song dialog: resolution, meter and tempo. Not modal; its Ok hands
// the choices to whoever opens songs (the loading pipeline builds the song).
#include "tools/NewSong.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vlx {

struct NewSongDialogServices {
    bool German = false;
    std::function<void(const QString&)> Message;
    // The main output's model and delay at the time of the run.
    std::function<NewSongParams()> Defaults;
    // Opens the new song; true when one is loaded afterwards.
    std::function<bool(const NewSongParams&)> Open;
};

class TNewMidiDataForm : public QDialog {
    Q_OBJECT
public:
    TNewMidiDataForm(NewSongDialogServices services, QWidget* parent = nullptr);

    // The choices of the fields; false with the message when the tempo is refused.
    bool ReadParams(NewSongParams& params, QString& message) const;

    QWidget* Panel = nullptr;
    QLabel *L_Resolution = nullptr, *L_Taktart = nullptr, *L_Tempo = nullptr;
    QComboBox *CB_Resolution = nullptr, *CB_TimeSignature = nullptr;
    QLineEdit* E_Tempo = nullptr;
    QPushButton *Btn_Cancel = nullptr, *Btn_OK = nullptr;

    void Btn_OKClick();

private:
    NewSongDialogServices m_s;
};

}  // namespace vlx
