#pragma once
// Where the program's shipped data and the user's own files live.
#include "core/ShippedData.h"

#include <QString>

namespace vlx {

// The user's data folder, ending with '/': VELMORA_DATA_DIR when set, else
// the documents folder + "/Velmora XI/".
QString userDataDir();

}  // namespace vlx
