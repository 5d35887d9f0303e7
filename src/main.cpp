#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "controls/ui/QtCursorPlatform.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora XI"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    // Controls ask the cursor service from their first moment.
    vlx::InstallQtCursorService();

    vlx::AppContext ctx;
    vlx::TMainForm mainForm(ctx, QApplication::arguments());
    mainForm.show();
    mainForm.RunStartupWindows();
    return app.exec();
}
