#pragma once
// Every command's error output. Inline, so that a command file a test
// compiles on its own needs nothing else linked in.
#include "core/Lang.h"

#include <QString>

#include <cstdio>

// A message's carriage returns end its lines here as in a box: a terminal
// would write the next line over the one before.
inline void smftoolErr(const QString& s) { std::fputs(vlx::MessageLines(s).toUtf8().constData(), stderr); }
