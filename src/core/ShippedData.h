#pragma once
// Where the data shipped with the program lives.
#include <QString>

namespace vlx {

// The folder of the data shipped with the program (it holds "sounds/" and
// "effects/"): VELMORA_SHARE_DIR when set, else a "data" folder next to the
// executable or in its install tree, else the source tree's "data" folder.
QString shippedDataDir();

}  // namespace vlx
