#pragma once
// The fade-out dialog: start bar, fade time in seconds, number of steps and
// the controller. Shown modal by the Edit menu, which presets it.
#include "tools/FadeOut.h"
#include "tools/ui/RangeForm.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vlx {

class TFadeOutForm : public QDialog {
    Q_OBJECT
public:
    TFadeOutForm(SongDocument& doc, RangeDialogServices services, QWidget* parent = nullptr);

    // The Edit menu's preset: controller 11, 64 steps, 10 seconds, and the
    // bar of the play position (unchanged when it is empty).
    void Prepare(const QString& bar);
    // The request the fields give now.
    FadeOutRequest Request() const;

    QLabel *L_Position = nullptr, *L_FadeLength = nullptr, *L_FadeElements = nullptr, *L_FadeController = nullptr;
    QLineEdit *E_Position = nullptr, *E_FadeLength = nullptr;
    QComboBox *CB_FadeSteps = nullptr, *CB_FadeCtrl = nullptr;
    QPushButton *Btn_OK = nullptr, *Btn_Cancel = nullptr;

    void Btn_OKClick();
    void Btn_CancelClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    SongDocument& m_doc;
    RangeDialogServices m_s;
};

}  // namespace vlx
