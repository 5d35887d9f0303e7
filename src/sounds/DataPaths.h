#pragma once
// Where the program's shipped data and the user's own files live.
#include <QString>

namespace vlx {

// The folder of the data shipped with the program (it holds "sounds/"):
// VELMORA_SHARE_DIR when set, else a "data" folder next to the executable or
// in its install tree, else the source tree's "data" folder.
QString shippedDataDir();

// The user's data folder, ending with '/': VELMORA_DATA_DIR when set, else
// the documents folder + "/Velmora XI/".
QString userDataDir();

}  // namespace vlx
