#include "app/ui/MainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora XI"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    vlx::TMainForm w;
    w.show();
    return app.exec();
}
