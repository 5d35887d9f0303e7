#include "core/FileSave.h"

#include "core/Lang.h"
#include "core/PathBytes.h"
#include "core/SaveWorkFiles.h"
#include "core/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlx {

namespace {

QByteArray enc(const QString& path) { return PathBytes(path); }

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The file a path names: symbolic links followed, so that a link stays a link
// and its target gets the new bytes.
QString resolvedPath(const QString& path)
{
    QString p = AbsolutePathOf(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(enc(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        QByteArray target(qsizetype(std::max<off_t>(st.st_size, 4095)) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(enc(p).constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) return p;
        target.truncate(n);
        const QString next = PathFromBytes(target);
        p = next.startsWith(u'/') ? QDir::cleanPath(next) : QDir::cleanPath(QFileInfo(p).absolutePath() + u'/' + next);
    }
    return p;
}

qint64 fileSize(const QString& path)
{
    struct stat st;
    return ::stat(enc(path).constData(), &st) == 0 ? qint64(st.st_size) : 0;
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

void syncFolder(const QString& folder)
{
    const int fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the bytes of `from`, from its start, to `to` at its current
// position, in pieces: an audio file may be larger than is worth holding.
WriteOutcome copyBytes(int from, int to, qint64 total)
{
    WriteOutcome o;
    QByteArray piece(qsizetype(qMin<qint64>(qMax<qint64>(total, 1), 1 << 20)), Qt::Uninitialized);
    while (o.written < total) {
        const ssize_t n = ::pread(from, piece.data(), size_t(qMin<qint64>(total - o.written, piece.size())), off_t(o.written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            o.err = n < 0 ? errno : EIO;  // the source ended early
            return o;
        }
        const WriteOutcome w = writeAll(to, piece.constData(), n);
        o.written += w.written;
        if (w.err) {
            o.err = w.err;
            return o;
        }
    }
    return o;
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
    const QFileInfo info(target);
    removeStaleWorkFiles(info.absolutePath(), info.fileName());
    const int fd = createWorkFile(info.absolutePath(), info.fileName(), &temp);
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

// Opens the existing target for reading and writing over it; -1 with the
// result set when it cannot be opened or is no regular file. A pipe or
// device is opened without waiting and closed again untouched.
int openInPlace(const QString& target, FileSaveResult* r)
{
    const int fd = ::open(enc(target).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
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

// Puts a file of its own in `folder` under the name `wanted`, or under that
// name and a number when it is taken: an earlier copy may hold the only
// whole old song. Empty when no name could be given.
QString placeUnderFreeName(const QString& temp, const QString& folder, const QString& wanted)
{
    const QByteArray from = enc(temp);
    for (int k = 1; k < 1000; ++k) {
        const QString name = folder + u'/' + wanted + (k == 1 ? QString() : QString::number(k));
        const QByteArray to = enc(name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return name;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        // A file system without that rename: a second name, then the first goes.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return name;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

// The whole old file, kept while a save writes over it: beside it, or in the
// data folder's backups when its own folder takes no new file; named after
// it with a '~' (and a number when that name is taken).
struct OldCopy {
    QString path;
    int fd = -1;
};

// 0 with the copy made, written and synced, or the fault; nothing is left
// of a copy that failed.
int keepOldCopy(const QString& target, int oldFd, qint64 oldSize, OldCopy* copy)
{
    const QFileInfo info(target);
    QString folder = info.absolutePath();
    if (!folderWritable(target)) {
        folder = AutoBackupFolder(userDataDir());
        if (!QDir().mkpath(folder)) return EACCES;
    }
    removeStaleWorkFiles(folder, info.fileName());
    QString temp;
    const int fd = createWorkFile(folder, info.fileName(), &temp);
    if (fd < 0) return errno;
    int err = 0;
    struct stat old;
    if (::fstat(oldFd, &old) == 0) {
        // Readable by those who could read the old file, and no one else.
        struct stat now;
        const bool sameGroup = ::fstat(fd, &now) == 0 &&
                               (now.st_gid == old.st_gid || ::fchown(fd, uid_t(-1), old.st_gid) == 0);
        ::fchmod(fd, (old.st_mode & 0666 & (sameGroup ? 0666 : 0600)) | 0600);
    }
    if (const WriteOutcome o = copyBytes(oldFd, fd, oldSize); o.err) err = o.err;
    else if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
    if (!err) {
        copy->path = placeUnderFreeName(temp, folder, info.fileName() + u'~');
        if (copy->path.isEmpty()) err = errno ? errno : EEXIST;
    }
    if (err) {
        ::close(fd);
        ::unlink(enc(temp).constData());
        return err;
    }
    syncFolder(folder);
    copy->fd = fd;
    return 0;
}

// The new bytes are gone wrong: the old ones go back from the copy, which
// stays where that fails.
void putBackOldBytes(int fd, OldCopy& copy, qint64 oldSize)
{
    if (::lseek(fd, 0, SEEK_SET) == 0 && !copyBytes(copy.fd, fd, oldSize).err && ::ftruncate(fd, off_t(oldSize)) == 0 &&
        (::fsync(fd) == 0 || errno == EINVAL))
        ::unlink(enc(copy.path).constData());
}

// Writes the new bytes (`fill`, from the file's start, `total` of them) into
// the existing file: first a whole copy of the old file is kept, then the
// room is taken, the bytes written, the file cut to its new length and
// synced, and only then the copy removed. Killed at any moment, the save
// leaves the old file whole, the new one whole, or the old one in the copy.
FileSaveResult writeInPlace(const QString& target, qint64 total, const std::function<WriteOutcome(int fd)>& fill)
{
    FileSaveResult r;
    const int fd = openInPlace(target, &r);
    if (fd < 0) return r;
    struct stat st;
    const qint64 oldSize = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    OldCopy copy;
    if (oldSize > 0) {
        if (const int err = keepOldCopy(target, fd, oldSize, &copy)) {
            ::close(fd);
            return fault(FileSaveResult::OpenFault, err);
        }
    }
    const auto dropCopy = [&] {
        if (copy.fd < 0) return;
        ::close(copy.fd);
        ::unlink(enc(copy.path).constData());
    };
    if (const int err = reserveRoom(fd, total)) {
        ::close(fd);
        dropCopy();
        return fault(FileSaveResult::WriteFault, err, 0, total);
    }
    const WriteOutcome o = fill(fd);
    if (!o.err) {
        if (::ftruncate(fd, off_t(total)) != 0 || (::fsync(fd) != 0 && errno != EINVAL))
            r = fault(FileSaveResult::WriteFault, errno, total, total);
    } else {
        r = writeFault(o, total);
    }
    if (!r.ok() && copy.fd >= 0) putBackOldBytes(fd, copy, oldSize);
    if (::close(fd) != 0 && r.ok()) r = fault(FileSaveResult::WriteFault, errno, total, total);
    if (r.ok()) {
        r.written = r.total = total;
        dropCopy();
    } else if (copy.fd >= 0) {
        ::close(copy.fd);
    }
    return r;
}

FileSaveResult writeBytesInPlace(const QString& target, const QByteArray& bytes)
{
    return writeInPlace(target, bytes.size(), [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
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
        if (end != ReplaceEnd::NoCopy || !PathExists(t.Path)) return r;
    }
    return writeBytesInPlace(t.Path, bytes);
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
    const qint64 total = fileSize(finished);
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
        if (!PathExists(t.Path)) return fault(FileSaveResult::OpenFault, 0);
    }
    const int in = ::open(enc(finished).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fault(FileSaveResult::OpenFault, errno);
    const FileSaveResult r = writeInPlace(t.Path, total, [&](int fd) { return copyBytes(in, fd, total); });
    ::close(in);
    return r;
}

StagedFile::~StagedFile()
{
    if (m_file) ::unlink(enc(m_name).constData());  // never committed
}

bool StagedFile::open()
{
    if (m_result = refusal(ChooseSaveWay(m_target)); !m_result.ok()) return false;
    const QString folder = StagingFolderFor(m_target);
    if (folder.isEmpty()) {
        m_result = fault(FileSaveResult::NotAFile, 0);
        return false;
    }
    const QString fileName = QFileInfo(m_target).fileName();
    removeStaleWorkFiles(folder, fileName);
    const int fd = createWorkFile(folder, fileName, &m_name);
    if (fd < 0) {
        m_result = fault(FileSaveResult::OpenFault, errno);
        return false;
    }
    m_file = std::make_unique<QFile>();
    if (!m_file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(enc(m_name).constData());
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
    if (!m_file->flush() || (::fsync(m_file->handle()) != 0 && errno != EINVAL)) {
        m_result = fault(FileSaveResult::WriteFault, errno);
    } else {
        // Installed while still open: its lock keeps it from the remover of
        // stale files until it is in place.
        m_result = InstallFinishedFile(m_name, m_target);
    }
    m_file.reset();
    ::unlink(enc(m_name).constData());  // a staging file not renamed goes with it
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

QString WithSaveReason(const QString& message, const FileSaveResult& r)
{
    if (r.ok() || r.systemError.isEmpty()) return message;
    return message + u'\r' + r.systemError;
}

}  // namespace vlx
