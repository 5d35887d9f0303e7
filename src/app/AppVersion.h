#pragma once
// The program's version text, as the about box and the update check use it.
#include <QString>

namespace vlx {

inline constexpr const char* kVelmoraVersion = "0.1.0";
// The application title, with its leading blank.
inline constexpr const char* kApplicationTitle = " Velmora XI";

// The version line of the about box: a copyright prefix, the year, " - Version " and the version.
QString VersionLine(int year, const QString& versionRoot);

}  // namespace vlx
