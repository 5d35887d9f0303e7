#include "core/ShippedData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vlx {

QString shippedDataDir()
{
    const QString env = qEnvironmentVariable("VELMORA_SHARE_DIR");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        for (const QString& rel : {QStringLiteral("data"), QStringLiteral("../data"),
                                   QStringLiteral("../share/velmora-xi/data")}) {
            const QString dir = QDir::cleanPath(app + u'/' + rel);
            if (QFileInfo(dir + QStringLiteral("/sounds")).isDir()) return dir;
        }
    }
    return QDir::cleanPath(QStringLiteral(VELMORA_SOURCE_DIR "/data"));
}

}  // namespace vlx
