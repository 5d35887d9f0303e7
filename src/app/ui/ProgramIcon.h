#pragma once
// The program's picture: three mixer faders on a dark rounded square. Used
// as the windows' icon and in the About box.
#include <QPixmap>

namespace vlx {

QPixmap ProgramIcon(int size);

}  // namespace vlx
