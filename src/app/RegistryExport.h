#pragma once
// Settings export: a key of the settings store with every value and subkey
// below it, as text in the registry editor's format ("Windows Registry Editor
// Version 5.00"), which that editor can merge into a Windows registry. The
// program only writes such files, it never reads them.
#include "platform/Registry.h"

#include <QByteArray>
#include <QString>

namespace vlx {

// The text with every backslash doubled.
QString DoubleBackslashes(const QString& text);

// The export text of `keyPath` (below HKEY_CURRENT_USER, e.g.
// "SOFTWARE\Ostrel\Velmora XI"; a trailing backslash is dropped) in
// Windows-1252 with CR LF line ends: the header line, then for the key and each
// of its subkeys, depth first, an empty line, the key line "[HKEY_CURRENT_USER\...]"
// and one line per value. A key that does not exist gives its key line alone.
QByteArray RegistryExportText(const RegistryStore& store, QString keyPath);

// Writes that text to `fileName`, replacing the file. A file that cannot be
// written is reported: false, with the reason in `error`; an existing file is
// then left as it was.
bool SettingsExportFile(const QString& keyPath, const QString& fileName, QString* error = nullptr,
                        const RegistryStore& store = RegistryStore());

}  // namespace vlx
