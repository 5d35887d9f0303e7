#pragma once
// smftool effects vocal-export: the vocal editors' one-block export.
#include <QStringList>

// smftool effects vocal-export IN --model CODE --block vh|ve [--dir DIR] [--locale de]
int smftoolEffectsVocalExport(const QStringList& args);
