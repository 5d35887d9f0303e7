#include "core/FileRead.h"

#include "core/Lang.h"
#include "core/PathBytes.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

namespace {

FileReadResult fault(FileReadResult::Status s, int err)
{
    FileReadResult r;
    r.status = s;
    r.error = err;
    if (err) r.systemError = QString::fromLocal8Bit(std::strerror(err));
    return r;
}

}  // namespace

int OpenFileForReading(const QString& path, FileReadResult* why)
{
    // Without O_NONBLOCK the open of a pipe waits for a writer; no terminal
    // becomes the program's controlling one.
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (why) *why = fault(FileReadResult::OpenFault, err);
        return -1;
    }
    // The file that was opened, not the name, is looked at: nothing can put
    // a pipe under the name between the look and the open.
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        if (why) *why = fault(FileReadResult::OpenFault, err);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = fault(FileReadResult::NotAFile, 0);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (why) *why = FileReadResult{};
    return fd;
}

FileReadResult OpenFileForReading(const QString& path, QFile& file)
{
    FileReadResult r;
    const int fd = OpenFileForReading(path, &r);
    if (fd < 0) return r;
    file.close();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.status = FileReadResult::OpenFault;
        r.systemError = file.errorString();
    }
    return r;
}

FileReadResult ReadFileBytes(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    FileReadResult r;
    const int fd = OpenFileForReading(path, &r);
    if (fd < 0) return r;
    struct stat st;
    qint64 room = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    QByteArray data;
    data.resize(qsizetype(room));
    qint64 have = 0;
    for (;;) {
        if (have == room) {
            // The size looked at may be behind a file that is still growing;
            // the read goes on to its end.
            room = have + 65536;
            data.resize(qsizetype(room));
        }
        const ssize_t n = ::read(fd, data.data() + have, size_t(room - have));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fault(FileReadResult::ReadFault, err);
        }
        if (n == 0) break;
        have += n;
    }
    ::close(fd);
    data.resize(qsizetype(have));
    bytes = std::move(data);
    return r;
}

QString FileReadReason(const FileReadResult& r, bool german)
{
    switch (r.status) {
    case FileReadResult::Ok: return {};
    case FileReadResult::NotAFile:
        return tr2(german, QStringLiteral("Keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Ordner)"),
                   QStringLiteral("Not a regular file (a device, a pipe or a folder)"));
    case FileReadResult::OpenFault:
    case FileReadResult::ReadFault: break;
    }
    return r.systemError.isEmpty() ? tr2(german, QStringLiteral("Kein Grund angegeben"), QStringLiteral("No reason given"))
                                   : r.systemError;
}

}  // namespace vlx
