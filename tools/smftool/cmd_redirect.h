#pragma once
#include <QStringList>

// smftool redirect IN OUT CHANNEL CHANNEL [--format 0|1] [--model CODE]
//   opens the song as the program does, exchanges the MIDI channels (1..16)
//   of the two strips that play on them, as the mixer's channel popup does,
//   and saves it (in the format it was read in unless --format says).
int smftoolRedirect(const QStringList& args);
