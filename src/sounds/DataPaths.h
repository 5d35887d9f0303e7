#pragma once
// Where the program's shipped data and the user's own files live.
#include "core/ShippedData.h"

#include <QString>

namespace vlx {

// The folder name of a sound set's built-in lists under data/sounds/: the
// browser class of the code without its leading "T", without "Patches" and
// what follows, and without a final "_" (TKorgKronosPatches: KorgKronos,
// TMerish5p_Patches: Merish5p). Codes outside 0..105 name the General MIDI set.
QString soundSetFolderName(int code);

// The built-in list `list` ("Sounds", "DrumSet", ...) of the code's set:
// shippedDir + "/sounds/" + folder + "/" + list + ".txt".
QString builtInListPath(int code, const QString& list, const QString& shippedDir = shippedDataDir());

// A user list file (for example "_Ketron_Event.txt") in the user's data folder.
QString userListPath(const QString& fileName, const QString& userDir = userDataDir());

}  // namespace vlx
