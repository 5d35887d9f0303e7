#pragma once
// The files of a save in progress. A save makes its files under ".NAME.XXXXXX.saving" (NAME the target's
// file name) and holds a lock on each for as long as it works on it. A kill
// leaves such a file behind, unlocked: the next save of the same target
// removes those, and never one that a running save still holds.
#include <QString>

namespace vlx {

// A new, empty file of its own in `folder` for a save of `fileName`, opened
// for reading and writing and locked; -1 (errno set) when none can be made.
int createWorkFile(const QString& folder, const QString& fileName, QString* name);

// Removes the files that killed saves of `fileName` left in `folder`: the
// saver's own, unlocked, still under their name.
void removeStaleWorkFiles(const QString& folder, const QString& fileName);

}  // namespace vlx
