#pragma once
// Where the data shipped with the program and the user's own files live.
#include <QString>

namespace vlx {

// The folder of the data shipped with the program (it holds "sounds/" and
// "effects/"): VELMORA_SHARE_DIR when set, else a "data" folder next to the
// executable or in its install tree, else the source tree's "data" folder.
QString shippedDataDir();

// The user's data folder (automatic backups, user sound lists, ...), ending
// with '/': VELMORA_DATA_DIR when set, else "Velmora XI" in the user's
// documents folder. The folder is not created here.
QString userDataDir();

// The backups folder of a data folder: `dataPath` + "AutoBackups".
QString AutoBackupFolder(const QString& dataPath);

}  // namespace vlx
