/*
 * Forwards the data folder query to userDataDir(), caching and checking nothing.
 */
#include "platform/Paths.h"

#include "core/ShippedData.h"

namespace vlx {

QString DataPath() { return userDataDir(); }

}  // namespace vlx
