#include "sounds/DataPaths.h"

#include "platform/Paths.h"

namespace vlx {

QString userDataDir() { return DataPath(); }

}  // namespace vlx
