#pragma once
// The one way smftool opens a song: as the program does (HeadlessSong), with
// its default settings and every strip routed to one output of a sound-set code.
#include "app/SongIO.h"
#include "core/Instruments.h"

#include <QString>
#include <QStringList>

#include <functional>

// Opens the song and prints what `describe` makes of it on standard output
// (the load's error on standard error). Returns the exit code.
int smftoolPrintSong(const QString& path, int code, const std::function<QString(vlx::HeadlessSong&)>& describe);

// "--name VALUE" taken out of the arguments; empty when absent.
QString smftoolTakeOption(QStringList& args, const QString& name);

// A sound-set code given on the command line: a whole number that the code
// table knows. False for anything else (an unknown code would quietly play
// as General MIDI, a large one would wrap to another model).
inline bool smftoolModelCode(const QString& text, int& code)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || !vlx::IsKnownInstrumentCode(v)) return false;
    code = v;
    return true;
}
