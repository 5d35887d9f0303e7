#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "controls/ui/QtCursorPlatform.h"
#include "core/EffectModelTable.h"
#include "core/FileSave.h"
#include "core/Lang.h"
#include "core/PathBytes.h"
#include "core/SectionFile.h"
#include "effects/BlockEditorRules.h"
#include "sounds/SoundSetDesc.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    vlx::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora XI"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    // Controls ask the cursor service from their first moment.
    vlx::InstallQtCursorService();

    vlx::AppContext ctx;
    // The command line as its bytes (Qt has taken out its own options): a song
    // whose name is no UTF-8 opens and saves under that name.
    vlx::TMainForm mainForm(ctx, vlx::ArgumentsFromArgv(argc, argv));
    mainForm.show();
    // A damaged effect model file leaves every model without effect blocks; the
    // user learns why before opening a song.
    if (const QString fault = vlx::EffectModelsError(); !fault.isEmpty())
        QMessageBox::warning(&mainForm, QApplication::applicationName(),
                             vlx::tr2(ctx.german(),
                                      QStringLiteral("Die Beschreibung der Effektmodelle ist beschädigt, kein Modell "
                                                     "hat Effektblöcke:\n"),
                                      QStringLiteral("The effect model file is damaged, no model has effect blocks:\n")) +
                                 vlx::SectionFaultText(fault, ctx.german()));
    // A damaged sound-set row file leaves those sets without a browser.
    if (const QString fault = vlx::soundSetRowsError(); !fault.isEmpty())
        QMessageBox::warning(&mainForm, QApplication::applicationName(),
                             vlx::tr2(ctx.german(),
                                      QStringLiteral("Eine Datei der Soundsets ist beschädigt, ihre Soundsets fehlen:\n"),
                                      QStringLiteral("A sound-set file is damaged, its sound sets are missing:\n")) +
                                 vlx::SectionFaultText(fault, ctx.german()));
    // A damaged effect editor file leaves its editors without their rules.
    if (const QString fault = vlx::EffectEditorTablesError(); !fault.isEmpty())
        QMessageBox::warning(&mainForm, QApplication::applicationName(),
                             vlx::tr2(ctx.german(),
                                      QStringLiteral("Eine Datei der Effekt-Editoren ist beschädigt, ihre Editoren "
                                                     "arbeiten ohne ihre Regeln:\n"),
                                      QStringLiteral("An effect editor file is damaged, its editors work without "
                                                     "their rules:\n")) +
                                 vlx::SectionFaultText(fault, ctx.german()));
    mainForm.RunStartupWindows();
    return app.exec();
}
