#include "sounds/DataPaths.h"

#include "core/SoundSets.h"

namespace vlx {

QString soundSetFolderName(int code)
{
    QString name = QString::fromLatin1(soundSetInfo(browserCodeFor(code)).BrowserClass);
    if (name.startsWith(u'T')) name.remove(0, 1);
    const qsizetype patches = name.indexOf(QLatin1String("Patches"));
    if (patches >= 0) name.truncate(patches);
    if (name.endsWith(u'_')) name.chop(1);
    return name;
}

QString builtInListPath(int code, const QString& list, const QString& shippedDir)
{
    return shippedDir + QStringLiteral("/sounds/") + soundSetFolderName(code) + u'/' + list + QStringLiteral(".txt");
}

QString userListPath(const QString& fileName, const QString& userDir)
{
    QString dir = userDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/')) dir += u'/';
    return dir + fileName;
}

}  // namespace vlx
