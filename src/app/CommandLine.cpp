#include "app/CommandLine.h"

#include "core/Lang.h"
#include "core/PathBytes.h"

namespace vlx {

CommandLineRequest ParseCommandLine(const QStringList& arguments)
{
    CommandLineRequest r;
    if (arguments.size() < 2)
        return r;
    const QString arg = arguments.at(1);
    const QString lower = arg.toLower();
    r.ResetRegistry = lower.contains(QLatin1String("reset_registry"));
    if (lower.contains(QLatin1String(".mid")))
        r.AutoloadFileName = arg;
    return r;
}

bool AutoloadAccepts(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Anything under the name but a folder is taken to the open: a named
    // pipe or a device there is refused by it at once, with its message. The
    // name is looked up as its bytes, as the open takes it.
    return PathExists(path) && !PathIsFolder(path) && path.toLower().endsWith(QLatin1String(".mid"));
}

QString ResetRegistryQuestion(bool german)
{
    return tr2(german,
               QStringLiteral("Soll der \"Velmora XI\" zu Werkseinstellungen zurückgesetzt werden?\r"
                              "(dabei gehen alle selbst gemachte Einstellungen verloren)"),
               QStringLiteral("Reset \"Velmora XI\" to factory settings?"));
}

}  // namespace vlx
