/*
 * Lays out a fixed-size white dialog from top to bottom: product name, version line, icon, a name
 * and the credits. The language flag is used only while the box is being built, so an existing box
 * keeps its texts if the language changes afterwards.
 */
#include "app/ui/AboutForm.h"

#include "app/WindowShell.h"
#include "app/ui/ProgramIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vlx {

TAboutForm::TAboutForm(bool german, const QString& versionString, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(AboutCaption(german));
    setFixedSize(400, 235);
    // The labels inherit this palette from the dialog, so the text stays black on white under a
    // dark system theme too.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    L_ProductName = new QLabel(QLatin1String(kAboutProductName), this);
    L_ProductName->setObjectName(QStringLiteral("L_ProductName"));
    QFont big = L_ProductName->font();
    big.setPointSize(20);
    big.setBold(true);
    L_ProductName->setFont(big);
    L_ProductName->setAlignment(Qt::AlignCenter);
    L_Version = new QLabel(versionString, this);
    L_Version->setObjectName(QStringLiteral("L_Version"));
    L_Version->setAlignment(Qt::AlignCenter);
    ProgramIconLabel = new QLabel(this);
    ProgramIconLabel->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIconLabel->setPixmap(ProgramIcon(72));
    ProgramIconLabel->setAlignment(Qt::AlignCenter);
    L_MyName = new QLabel(QStringLiteral("Ostrel"), this);
    L_MyName->setObjectName(QStringLiteral("L_MyName"));
    L_MyName->setAlignment(Qt::AlignCenter);
    QFont bold = L_MyName->font();
    bold.setBold(true);
    L_MyName->setFont(bold);
    L_ForWho = new QLabel(AboutCredits(german), this);
    L_ForWho->setObjectName(QStringLiteral("L_ForWho"));
    L_ForWho->setAlignment(Qt::AlignCenter);
    L_ForWho->setWordWrap(true);
    layout->addWidget(L_ProductName);
    layout->addWidget(L_Version);
    // This stretch and the equal one below the icon share the spare height, which centres the icon
    // between version and name.
    layout->addStretch(1);
    layout->addWidget(ProgramIconLabel);
    layout->addStretch(1);
    layout->addWidget(L_MyName);
    layout->addWidget(L_ForWho);
}

void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
        accept();
        return;
    }
    // The base class handler is not called, so this handler closes the box for the keys tested
    // above and no others.
    event->ignore();
}

}  // namespace vlx
