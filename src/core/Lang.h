#pragma once
// Every message exists as a German and an English twin; one flag chooses.
#include <QString>

namespace vlx {

inline QString tr2(bool german, const QString& de, const QString& en) { return german ? de : en; }

}  // namespace vlx
