#include "core/FileSave.h"

#include "core/Lang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

namespace {

QByteArray enc(const QString& path) { return QFile::encodeName(path); }

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The file a path names: symbolic links followed, so that a link stays a link
// and its target gets the new bytes.
QString resolvedPath(const QString& path)
{
    QFileInfo info(path);
    QString p = info.absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(enc(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        const QString next = QFileInfo(p).symLinkTarget();
        if (next.isEmpty()) return p;
        p = next;
    }
    return p;
}

bool folderWritable(const QString& file)
{
    return ::access(enc(QFileInfo(file).absolutePath()).constData(), W_OK | X_OK) == 0;
}

// The permission bits a new file gets from the process's mask.
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint v = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) mask = mode_t(v);
            break;
        }
    }
    return 0666 & ~mask;
}

struct WriteOutcome {
    qint64 written = 0;
    int err = 0;
};

WriteOutcome writeAll(int fd, const char* data, qint64 size)
{
    WriteOutcome o;
    while (o.written < size) {
        const ssize_t n = ::write(fd, data + o.written, size_t(size - o.written));
        if (n < 0) {
            if (errno == EINTR) continue;
            o.err = errno;
            return o;
        }
        if (n == 0) {
            o.err = ENOSPC;
            return o;
        }
        o.written += n;
    }
    return o;
}

FileSaveResult fault(FileSaveResult::Status s, int err, qint64 written = 0, qint64 total = 0)
{
    FileSaveResult r;
    r.status = s;
    r.written = written;
    r.total = total;
    r.systemError = err ? errnoText(err) : QString();
    return r;
}

FileSaveResult writeFault(const WriteOutcome& o, qint64 total)
{
    return fault(o.written > 0 && o.written < total ? FileSaveResult::ShortWrite : FileSaveResult::WriteFault, o.err,
                 o.written, total);
}

// A new, empty file of its own beside `target`, hidden, opened for writing.
int createSibling(const QString& target, QString* name)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
        *name = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' + suffix;
        const int fd = ::open(enc(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file `fd` what the file it replaces has: its permission bits
// and its group, or the permissions a new file gets. False when the group
// cannot be kept: the new file would then change the target's group.
bool takeAttributes(int fd, const QString& target)
{
    struct stat old;
    if (::stat(enc(target).constData(), &old) != 0) {
        ::fchmod(fd, newFileMode());  // the new file's bits are only a courtesy
        return true;
    }
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

enum class ReplaceEnd { Done, NoCopy, Failed };

// The finished bytes into a new file beside the target, renamed over it.
// NoCopy: the new file could not be made as it must be; nothing is touched.
ReplaceEnd replaceWith(const QString& target, const QByteArray& bytes, FileSaveResult* r)
{
    QString temp;
    const int fd = createSibling(target, &temp);
    if (fd < 0) {
        *r = fault(FileSaveResult::OpenFault, errno);
        return ReplaceEnd::NoCopy;
    }
    const auto drop = [&] {
        ::close(fd);
        ::unlink(enc(temp).constData());
    };
    if (!takeAttributes(fd, target)) {
        drop();
        return ReplaceEnd::NoCopy;
    }
    const WriteOutcome o = writeAll(fd, bytes.constData(), bytes.size());
    if (o.err) {
        drop();
        *r = writeFault(o, bytes.size());
        return ReplaceEnd::Failed;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int err = errno;
        drop();
        *r = fault(FileSaveResult::WriteFault, err, o.written, bytes.size());
        return ReplaceEnd::Failed;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(enc(temp).constData());
        *r = fault(FileSaveResult::WriteFault, err, o.written, bytes.size());
        return ReplaceEnd::Failed;
    }
    if (::rename(enc(temp).constData(), enc(target).constData()) != 0) {
        const int err = errno;
        ::unlink(enc(temp).constData());
        *r = fault(FileSaveResult::OpenFault, err);
        return ReplaceEnd::Failed;
    }
    *r = FileSaveResult{};
    r->written = r->total = bytes.size();
    return ReplaceEnd::Done;
}

// Opens the existing target for writing over it; -1 with the result set when
// it cannot be opened or is no regular file. A pipe or device is opened
// without waiting and closed again untouched.
int openInPlace(const QString& target, FileSaveResult* r)
{
    const int fd = ::open(enc(target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        *r = fault(errno == ENXIO ? FileSaveResult::NotAFile : FileSaveResult::OpenFault, errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *r = fault(FileSaveResult::NotAFile, 0);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Takes the room a longer file needs before the first old byte is written
// over, so that a full disk (or a limit on the file size) fails the save
// while the old file is still whole. 0, or the fault; what was taken on a
// fault is given back. A file system that cannot reserve room is written as
// before.
int reserveRoom(int fd, qint64 length)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || length <= st.st_size) return 0;
    const int err = ::posix_fallocate(fd, 0, off_t(length));
    if (err == 0 || err == EINVAL || err == EOPNOTSUPP || err == ENODEV || err == ESPIPE) return 0;
    if (::ftruncate(fd, st.st_size) != 0) {
        // nothing more can be done: the old bytes are still in their place
    }
    return err;
}

// Cuts the file written over from its start to the new length and closes it;
// the file keeps its name, links, owner and permissions.
FileSaveResult closeInPlace(int fd, qint64 length)
{
    FileSaveResult r;
    if (::ftruncate(fd, off_t(length)) != 0 || (::fsync(fd) != 0 && errno != EINVAL))
        r = fault(FileSaveResult::WriteFault, errno, length, length);
    if (::close(fd) != 0 && r.ok()) r = fault(FileSaveResult::WriteFault, errno, length, length);
    if (r.ok()) r.written = r.total = length;
    return r;
}

FileSaveResult writeInPlace(const QString& target, const QByteArray& bytes)
{
    FileSaveResult r;
    const int fd = openInPlace(target, &r);
    if (fd < 0) return r;
    if (const int err = reserveRoom(fd, bytes.size())) {
        ::close(fd);
        return fault(FileSaveResult::WriteFault, err, 0, bytes.size());
    }
    const WriteOutcome o = writeAll(fd, bytes.constData(), bytes.size());
    if (o.err) {
        ::close(fd);
        return writeFault(o, bytes.size());
    }
    return closeInPlace(fd, bytes.size());
}

}  // namespace

SaveTarget ChooseSaveWay(const QString& path)
{
    SaveTarget t;
    t.Path = resolvedPath(path);
    struct stat st;
    if (::stat(enc(t.Path).constData(), &st) != 0) {
        t.Way = errno == ENOENT ? SaveWay::Replace : SaveWay::InPlace;
        return t;
    }
    if (!S_ISREG(st.st_mode)) {
        t.Way = SaveWay::Refuse;
        return t;
    }
    // The file's own permission, as the saver's effective user: the folder's
    // would let a rename replace a file the user has made read-only.
    if (::faccessat(AT_FDCWD, enc(t.Path).constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS)) {
        t.Way = SaveWay::Denied;
        return t;
    }
    const bool safe = st.st_nlink == 1 && st.st_uid == ::geteuid() && folderWritable(t.Path);
    t.Way = safe ? SaveWay::Replace : SaveWay::InPlace;
    return t;
}

// The fault for a target that is not written at all; Ok for the others.
static FileSaveResult refusal(const SaveTarget& t)
{
    switch (t.Way) {
    case SaveWay::Refuse: return fault(FileSaveResult::NotAFile, 0);
    case SaveWay::Denied: return fault(FileSaveResult::OpenFault, EACCES);
    case SaveWay::Replace:
    case SaveWay::InPlace: break;
    }
    return {};
}

FileSaveResult SaveRefusal(const QString& path) { return refusal(ChooseSaveWay(path)); }

FileSaveResult SaveFileBytes(const QString& path, const QByteArray& bytes)
{
    const SaveTarget t = ChooseSaveWay(path);
    if (const FileSaveResult no = refusal(t); !no.ok()) return no;
    if (t.Way == SaveWay::Replace) {
        FileSaveResult r;
        const ReplaceEnd end = replaceWith(t.Path, bytes, &r);
        // A copy that cannot be made as it must be: an existing file is
        // written in place instead.
        if (end != ReplaceEnd::NoCopy || !QFileInfo::exists(t.Path)) return r;
    }
    return writeInPlace(t.Path, bytes);
}

QString StagingFolderFor(const QString& target)
{
    const SaveTarget t = ChooseSaveWay(target);
    switch (t.Way) {
    case SaveWay::Replace: return QFileInfo(t.Path).absolutePath();
    case SaveWay::InPlace:
    case SaveWay::Denied: return QDir::tempPath();  // refused when installed
    case SaveWay::Refuse: break;
    }
    return {};
}

FileSaveResult InstallFinishedFile(const QString& finished, const QString& target)
{
    const SaveTarget t = ChooseSaveWay(target);
    if (const FileSaveResult no = refusal(t); !no.ok()) return no;
    const QFileInfo done(finished);
    const qint64 total = done.size();
    if (t.Way == SaveWay::Replace && done.absolutePath() == QFileInfo(t.Path).absolutePath()) {
        const int fd = ::open(enc(finished).constData(), O_RDONLY | O_CLOEXEC);
        const bool kept = fd >= 0 && takeAttributes(fd, t.Path);
        if (fd >= 0) ::close(fd);
        if (kept) {
            if (::rename(enc(finished).constData(), enc(t.Path).constData()) != 0)
                return fault(FileSaveResult::OpenFault, errno);
            FileSaveResult r;
            r.written = r.total = total;
            return r;
        }
        if (!QFileInfo::exists(t.Path)) return fault(FileSaveResult::OpenFault, 0);
    }
    QFile in(finished);
    if (!in.open(QIODevice::ReadOnly)) return fault(FileSaveResult::OpenFault, 0);
    FileSaveResult r;
    const int fd = openInPlace(t.Path, &r);
    if (fd < 0) return r;
    if (const int err = reserveRoom(fd, total)) {
        ::close(fd);
        return fault(FileSaveResult::WriteFault, err, 0, total);
    }
    // Copied in pieces: an audio file may be larger than is worth holding.
    qint64 at = 0;
    QByteArray piece;
    while (at < total) {
        piece = in.read(qMin<qint64>(total - at, 1 << 20));
        if (piece.isEmpty()) {
            ::close(fd);
            return fault(FileSaveResult::WriteFault, 0, at, total);
        }
        const WriteOutcome o = writeAll(fd, piece.constData(), piece.size());
        if (o.err) {
            ::close(fd);
            return writeFault(WriteOutcome{at + o.written, o.err}, total);
        }
        at += piece.size();
    }
    return closeInPlace(fd, total);
}

bool StagedFile::open()
{
    if (m_result = refusal(ChooseSaveWay(m_target)); !m_result.ok()) return false;
    const QString folder = StagingFolderFor(m_target);
    if (folder.isEmpty()) {
        m_result = fault(FileSaveResult::NotAFile, 0);
        return false;
    }
    m_file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.") + QFileInfo(m_target).fileName() +
                                              QStringLiteral(".XXXXXX"));
    if (!m_file->open()) {
        m_result = fault(FileSaveResult::OpenFault, 0);
        m_result.systemError = m_file->errorString();
        m_file.reset();
        return false;
    }
    m_result = {};
    return true;
}

FileSaveResult StagedFile::commit()
{
    if (!m_file) return m_result.ok() ? fault(FileSaveResult::OpenFault, 0) : m_result;
    const QString name = m_file->fileName();
    if (!m_file->flush() || (::fsync(m_file->handle()) != 0 && errno != EINVAL)) {
        m_result = fault(FileSaveResult::WriteFault, errno);
    } else {
        m_file->close();
        m_result = InstallFinishedFile(name, m_target);
    }
    m_file.reset();  // a staging file not renamed goes with it
    return m_result;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

QString NotAFileMessage(const QString& path, bool german)
{
    return tr2(german,
               QStringLiteral("\"%1\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Ordner); es wurde nichts "
                              "hineingeschrieben.")
                   .arg(path),
               QStringLiteral("\"%1\" is not a regular file (a device, a pipe or a folder); nothing was written to it.")
                   .arg(path));
}

}  // namespace vlx
