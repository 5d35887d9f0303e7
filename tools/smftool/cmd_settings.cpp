// smftool settings export OUT
// The Settings menu's Export: every value and subkey of the program's
// settings (the store $VELMORA_CONFIG_DIR names) written to OUT as the
// registry editor's text, by the function the menu item runs.
#include "app/RegistryExport.h"
#include "app/Settings.h"
#include "cmd_convert.h"

int smftoolSettings(const QStringList& args)
{
    using namespace vlx;
    if (args.size() != 2 || args[0] != QLatin1String("export")) {
        smftoolErr(QStringLiteral("usage: smftool settings export OUT\n"));
        return 2;
    }
    QString error;
    if (!SettingsExportFile(QLatin1String(kProductExportKey), args[1], &error)) {
        smftoolErr(QStringLiteral("smftool settings: ") + error + u'\n');
        return 1;
    }
    return 0;
}
