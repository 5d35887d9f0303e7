#pragma once
#include <QString>

namespace vlx {

// The folder for the user's own files: userDataDir() of core/ShippedData.h.
QString DataPath();

}  // namespace vlx
