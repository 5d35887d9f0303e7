/*
 * Cuts at the last dot only, so "a.b.mid" gives "a.b" and ".mid" gives an empty name.
 */
#include "core/SongName.h"

#include <QFileInfo>

namespace vlx {

QString SongNameFromPath(const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? file : file.left(dot);
}

}  // namespace vlx
