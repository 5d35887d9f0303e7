#pragma once
#include <QString>

namespace vlx {

// The name a song takes from its file: the file name without its folder and
// without its extension (the text from the last dot on). "Song1.midi" gives
// "Song1", "noext" stays "noext".
QString SongNameFromPath(const QString& path);

}  // namespace vlx
