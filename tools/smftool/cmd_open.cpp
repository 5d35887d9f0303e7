#include "cmd_open.h"

#include <cstdio>

int smftoolPrintSong(const QString& path, int code, const std::function<QString(vlx::HeadlessSong&)>& describe,
                     const vlx::SettingsValues& settings)
{
    vlx::HeadlessSong t(code, settings);
    if (!smftoolOpen(t, path)) {
        smftoolPrint(stderr, t.Loaded.Message + u'\n');
        return 1;
    }
    smftoolPrint(stdout, describe(t));
    return 0;
}

QString smftoolTakeOption(QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size()) return QString();
    const QString v = args[at + 1];
    args.remove(at, 2);
    return v;
}
