#include "cmd_open.h"

#include <cstdio>

int smftoolPrintSong(const QString& path, int code, const std::function<QString(vlx::HeadlessSong&)>& describe)
{
    vlx::HeadlessSong t(code);
    if (!t.open(path)) {
        std::fprintf(stderr, "%s\n", t.Loaded.Message.toUtf8().constData());
        return 1;
    }
    std::fputs(describe(t).toUtf8().constData(), stdout);
    return 0;
}
