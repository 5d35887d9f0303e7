#include "core/SaveWorkFiles.h"

#include "core/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

namespace {

QByteArray enc(const QString& path) { return PathBytes(path); }

const QLatin1String kWorkEnd(".saving");

QString workFilePrefix(const QString& fileName) { return u'.' + fileName + u'.'; }

bool isWorkFileOf(const QString& entry, const QString& fileName)
{
    const QString prefix = workFilePrefix(fileName);
    if (entry.size() != prefix.size() + 6 + kWorkEnd.size() || !entry.startsWith(prefix) || !entry.endsWith(kWorkEnd))
        return false;
    const QStringView mid = QStringView(entry).mid(prefix.size(), 6);
    return std::all_of(mid.begin(), mid.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

int lockFile(int fd, int how)
{
    int rc;
    do rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

// A file that a remover of stale files took between its making and its lock
// is made again under another name.
int createWorkFile(const QString& folder, const QString& fileName, QString* name)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
        *name = folder + u'/' + workFilePrefix(fileName) + suffix + kWorkEnd;
        const int fd = ::open(enc(*name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Where the file system keeps no locks the file is used unlocked;
        // no remover takes a file it cannot lock.
        struct stat st;
        if (lockFile(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void removeStaleWorkFiles(const QString& folder, const QString& fileName)
{
    // The folder's names read as they come, without a name filter (a file
    // name may hold a filter's wildcards) and with no file information made
    // for each: a folder of many songs is listed once per save.
    QStringList found;
    if (DIR* d = ::opendir(enc(folder).constData())) {
        const QByteArray prefix = enc(workFilePrefix(fileName));
        while (const dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) == 0)
                found << PathFromBytes(QByteArray(e->d_name));
        ::closedir(d);
    }
    for (const QString& entry : found) {
        if (!isWorkFileOf(entry, fileName)) continue;
        const QByteArray path = enc(folder + u'/' + entry);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            lockFile(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(path.constData());
        ::close(fd);
    }
}

}  // namespace vlx
