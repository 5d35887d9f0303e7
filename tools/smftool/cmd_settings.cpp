// smftool settings export OUT
// The Settings menu's Export: every value and subkey of the program's
// settings (the store $VELMORA_CONFIG_DIR names) written to OUT as the
// registry editor's text, by the function the menu item runs.
#include "app/RegistryExport.h"
#include "app/Settings.h"
#include "cmd_convert.h"
#include "smftool_err.h"

int smftoolSettings(const QStringList& args)
{
    using namespace vlx;
    if (args.size() != 2 || args[0] != QLatin1String("export")) {
        smftoolErr(QStringLiteral("usage: smftool settings export OUT\n"));
        return 2;
    }
    QString error;
    if (!SettingsExportFile(QLatin1String(kProductExportKey), args[1], &error)) {
        // The reason alone says neither what nor where; a target that is no
        // file has its message naming it.
        if (error.contains(args[1])) smftoolErr(QStringLiteral("smftool settings: ") + error + u'\n');
        else smftoolWriteFault(QStringLiteral("smftool settings"), args[1], error);
        return 1;
    }
    return 0;
}
