#pragma once
// Note names as the list editor shows them: "C-2" for 0, "C3" for 60, "G8"
// for 127; German names spell B flat "B" and B "H". Empty outside 0..127.
#include <QString>

namespace vlx {

QString NoteName(int key, bool germanNames);

}  // namespace vlx
