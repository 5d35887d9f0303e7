#include "platform/Paths.h"

#include "core/ShippedData.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

QString DataPath() { return userDataDir(); }

RegularFileRead ReadRegularFile(const QString& path)
{
    RegularFileRead r;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        r.status = r.error == ENOENT ? RegularFileRead::Missing : RegularFileRead::Unreadable;
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        r.status = RegularFileRead::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        r.status = RegularFileRead::NotAFile;
    } else {
        r.bytes.reserve(qsizetype(st.st_size));
        char piece[65536];
        for (;;) {
            const ssize_t n = ::read(fd, piece, sizeof piece);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = errno;
                r.status = RegularFileRead::Unreadable;
                r.bytes.clear();
                break;
            }
            if (n == 0) break;
            r.bytes.append(piece, n);
        }
    }
    ::close(fd);
    return r;
}

}  // namespace vlx
