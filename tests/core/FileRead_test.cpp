// How every reader opens a file it reads: a regular file is read whole, a
// named pipe, a device or a folder is refused at once (a pipe without a
// writer would hold the open, a device like /dev/zero never ends), and a song
// that cannot be read is named in its message with the system's reason.
#include "core/FileRead.h"
#include "core/MidiFileReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vlx;

// File-local names of their own: the test files of this folder compile side by side.
namespace {

constexpr uid_t kReaderNobody = 65534;
const char* const kReadEndedBySignal = "<ended by a signal: the read waited>";

void putReadFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString readReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// `fn` run in a child of its own, which an alarm ends should it wait: the
// test cannot hang on a read that blocks, it sees that read fail instead.
// The child's text comes back through a pipe whose only writer it is.
QString readInChild(const std::function<QString()>& fn, bool asNobody = false)
{
    int fds[2];
    if (::pipe(fds) != 0) return QStringLiteral("<no pipe>");
    const pid_t pid = fork();
    if (pid < 0) return QStringLiteral("<no fork>");
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(30);
        if (asNobody && (::setgid(kReaderNobody) != 0 || ::setuid(kReaderNobody) != 0)) _exit(3);
        const QByteArray text = fn().toUtf8();
        (void)!::write(fds[1], text.constData(), size_t(text.size()));
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray text;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return QString::fromLatin1(kReadEndedBySignal);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return QStringLiteral("<cannot change user>");
    return QString::fromUtf8(text);
}

// What the song reader says about `path`; empty when it read the file.
QString songReadMessage(const QString& path, bool german = false)
{
    QByteArray data;
    QString message;
    return ReadSongFileBytes(path, german, data, message) ? QString() : message;
}

}  // namespace

// A pipe nobody writes to, a device and a folder are no files: the read
// comes back at once with the refusal, whichever way a reader opens them.
TEST(FileRead, APipeADeviceOrAFolderIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.mid");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const QString got = readInChild([&] {
            QByteArray bytes;
            const FileReadResult whole = ReadFileBytes(path, bytes);
            QFile f;
            const FileReadResult opened = OpenFileForReading(path, f);
            return QStringLiteral("%1 %2 %3 %4")
                .arg(int(whole.status))
                .arg(bytes.size())
                .arg(int(opened.status))
                .arg(f.isOpen() ? QStringLiteral("open") : QStringLiteral("closed"));
        });
        EXPECT_EQ(got, QStringLiteral("%1 0 %1 closed").arg(int(FileReadResult::NotAFile)));
    }
    EXPECT_TRUE(S_ISFIFO([&] {
        struct stat st {};
        ::lstat(QFile::encodeName(fifo).constData(), &st);
        return st.st_mode;
    }()));
}

// A regular file is read whole, also through a symbolic link; a missing one
// is refused with the system's reason.
TEST(FileRead, ARegularFileIsReadWholeAndAMissingOneGetsItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    const QByteArray bytes = QByteArray(70000, 'x') + "end";  // more than one piece of a read
    putReadFile(path, bytes);
    const QString link = dir.filePath("link.mid");
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString& p : {path, link}) {
        QByteArray got;
        EXPECT_TRUE(ReadFileBytes(p, got).ok());
        EXPECT_EQ(got, bytes);
        QFile f;
        ASSERT_TRUE(OpenFileForReading(p, f).ok());
        EXPECT_EQ(f.readAll(), bytes);
    }
    QByteArray none = "old";
    const FileReadResult missing = ReadFileBytes(dir.filePath("none.mid"), none);
    EXPECT_EQ(missing.status, FileReadResult::OpenFault);
    EXPECT_EQ(missing.systemError, readReason(ENOENT));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(FileReadReason(missing, false), readReason(ENOENT));
}

// The song reader's messages: its own text, the file between quotes, and
// why, where the system or the check knows it.
TEST(FileRead, ASongThatCannotBeReadIsNamedWithTheReason)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.mid");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString missing = dir.filePath("none.mid");
    const QString shortFile = dir.filePath("short.mid");
    putReadFile(shortFile, QByteArray(23, 'M'));
    const QString enough = dir.filePath("24.mid");
    putReadFile(enough, QByteArray(24, 'M'));
    const QString q = QStringLiteral("\"");
    const QString notAFile = QStringLiteral("Not a regular file (a device, a pipe or a folder)");
    struct Case {
        QString path;
        bool german;
        QString message;
    };
    const std::vector<Case> cases = {
        {missing, false, "Error opening the midi file\r" + q + missing + q + "\r" + readReason(ENOENT)},
        {fifo, false, "Error opening the midi file\r" + q + fifo + q + "\r" + notAFile},
        {fifo, true,
         "Fehler beim Zugriff auf der Datei\r" + q + fifo + q +
             "\rKeine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Ordner)"},
        {dir.path(), false, "Error opening the midi file\r" + q + dir.path() + q + "\r" + notAFile},
        {"/dev/zero", false, "Error opening the midi file\r\"/dev/zero\"\r" + notAFile},
        {shortFile, false, "Error in midifile: file too short!\r" + q + shortFile + q},
        {shortFile, true, "Fehler in der Mididatei: Datei zu kurz!\r" + q + shortFile + q},
        {enough, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(readInChild([&] { return songReadMessage(c.path, c.german); }), c.message);
    }

    // A file the user may not read: the system's reason.
    const QString closed = dir.filePath("closed.mid");
    putReadFile(closed, QByteArray(100, 'M'));
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString got = readInChild([&] { return songReadMessage(closed); }, geteuid() == 0);
    if (got == "<cannot change user>") GTEST_SKIP() << "cannot change to an ordinary user here";
    EXPECT_EQ(got, "Error opening the midi file\r" + q + closed + q + "\r" + readReason(EACCES));
}
