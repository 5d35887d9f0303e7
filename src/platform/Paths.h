#pragma once
#include <QString>

namespace vlx {

// The folder for the user's own files (automatic backups, user sound lists,
// ...), with a trailing '/': $VELMORA_DATA_DIR when that is set, else
// "Velmora XI" in the user's documents folder. The folder is not created here.
QString DataPath();

}  // namespace vlx
