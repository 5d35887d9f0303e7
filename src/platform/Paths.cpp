#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace vlx {

QString DataPath()
{
    const QByteArray env = qgetenv("VELMORA_DATA_DIR");
    QString dir = !env.isEmpty() ? QString::fromLocal8Bit(env)
                                 : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                       QLatin1String("/Velmora XI");
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

}  // namespace vlx
