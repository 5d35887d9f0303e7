#pragma once
// A value given to a slider of an effect editor. The window's slider stops
// at its ends, so a value past them is a mistake, not a wish for the end:
// the user is told the row's range and nothing is set or saved.
#include "smftool_err.h"

#include <QString>

#include <cstdio>

namespace vlx {

// The exit code of a value outside its row's range.
inline constexpr int kSmftoolOutOfRange = 2;

// Whether `value` lies in min..max; when not, says "<name> takes MIN to MAX".
inline bool smftoolValueInRange(const QString& name, int value, int min, int max)
{
    if (value >= min && value <= max) return true;
    smftoolErr(QStringLiteral("smftool: %1 takes %2 to %3\n").arg(name).arg(min).arg(max));
    return false;
}

}  // namespace vlx
