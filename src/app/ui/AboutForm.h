#pragma once
#include <QDialog>

class QLabel;

namespace vlx {

// The About box: product name, version line and credits; Enter or Esc closes it.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    TAboutForm(bool german, const QString& versionString, QWidget* parent = nullptr);

    QLabel* L_ProductName;
    QLabel* L_Version;
    QLabel* ProgramIconLabel;
    QLabel* L_MyName;
    QLabel* L_ForWho;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vlx
