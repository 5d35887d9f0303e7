#pragma once
#include <QStringList>

// smftool mixer IN OUT [--model CODE] [--format 0|1] [--german] STRIP EDIT VALUE...
//   opens the song as the program does, makes one edit of a mixer strip (or,
//   with STRIP "song", of the whole song) through the function the mixer's
//   control runs, and saves it (in the format it was read in unless --format
//   says). See tools/smftool/README.md for the edits.
int smftoolMixer(const QStringList& args);
