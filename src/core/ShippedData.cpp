/*
 * Works out data folders from environment variables, the executable's place and the user's
 * documents folder.
 */
#include "core/ShippedData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vlx {

QString shippedDataDir()
{
    const QString env = qEnvironmentVariable("VELMORA_SHARE_DIR");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    // Qt knows the executable's folder only through an application object; without one the source
    // tree's folder is the answer.
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        for (const QString& rel : {QStringLiteral("data"), QStringLiteral("../data"),
                                   QStringLiteral("../share/velmora-xi/data")}) {
            const QString dir = QDir::cleanPath(app + u'/' + rel);
            // The "sounds" folder marks the right place, so an unrelated "data" folder is passed
            // over.
            if (QFileInfo(dir + QStringLiteral("/sounds")).isDir()) return dir;
        }
    }
    return QDir::cleanPath(QStringLiteral(VELMORA_SOURCE_DIR "/data"));
}

QString userDataDir()
{
    const QByteArray env = qgetenv("VELMORA_DATA_DIR");
    QString dir = !env.isEmpty() ? QString::fromLocal8Bit(env)
                                 : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                       QLatin1String("/Velmora XI");
    dir = QDir::cleanPath(dir);
    // cleanPath drops a trailing slash, so it is put back; a bare "/" already ends with one.
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

QString AutoBackupFolder(const QString& dataPath)
{
    QString folder = dataPath;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QLatin1String("AutoBackups");
}

}  // namespace vlx
