/*
 * Calls `describe` only once the song is open; a failed open prints the load's message and returns
 * 1 instead.
 */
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
