#pragma once
// Files whose names are no UTF-8, made, read, listed and removed by their
// bytes: Qt's own file calls cannot name them (QTemporaryDir leaves them).
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testutil {

// The folder's names as the system holds them, sorted.
inline std::vector<QByteArray> rawEntries(const QByteArray& folder)
{
    std::vector<QByteArray> out;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

inline bool putRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

inline QByteArray readRaw(const QByteArray& path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, n);
    ::close(fd);
    return out;
}

// Everything inside `folder`, the folder itself kept.
inline void emptyRaw(const QByteArray& folder)
{
    for (const QByteArray& name : rawEntries(folder)) {
        const QByteArray path = folder + '/' + name;
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            emptyRaw(path);
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    }
}

// A temporary folder emptied by bytes before QTemporaryDir removes it.
struct RawDir {
    QTemporaryDir dir;
    QByteArray bytes = QFile::encodeName(dir.path());
    ~RawDir() { emptyRaw(bytes); }
};

}  // namespace testutil
