// How a finished file reaches its target: renamed over it where that changes
// nothing else, written into it where a rename would replace a pipe, split a
// link, take another user's file or fail in a closed folder, refused where
// the target is no file at all.
#include "core/FileSave.h"
#include "core/SmfEncoder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vlx;

namespace {

constexpr uid_t kNobody = 65534;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

FileFaultTexts texts()
{
    FileFaultTexts t;
    t.OpenFault = "open fault";
    t.WriteFault = "write fault";
    t.NotAFile = "not a file";
    return t;
}

// Runs `fn` as the user nobody (when root) and returns its exit code; -1 when
// the change of user is not possible here.
template <class F>
int asNobody(F&& fn)
{
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(FileSave, APlainFileOfTheSaverIsReplacedWholeAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    put(path, QByteArray(5000, 'x'));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const ino_t before = statOf(path).st_ino;

    EXPECT_EQ(ChooseSaveWay(path).Way, SaveWay::Replace);
    EXPECT_TRUE(WriteSmfFile(path, "new", texts()).ok());
    EXPECT_EQ(readAll(path), "new");
    const struct stat after = statOf(path);
    EXPECT_NE(after.st_ino, before);  // a new file took the name
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList{"song.mid"});

    // Through a link the file it names gets the bytes; the link stays.
    const QString link = dir.filePath("link.mid");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(WriteSmfFile(link, "via link", texts()).ok());
    EXPECT_TRUE(S_ISLNK(statOf(link).st_mode));
    EXPECT_EQ(readAll(path), "via link");

    // A new file in a writable folder.
    EXPECT_TRUE(WriteSmfFile(dir.filePath("new.mid"), "fresh", texts()).ok());
    EXPECT_EQ(readAll(dir.filePath("new.mid")), "fresh");
    EXPECT_EQ(entries(dir.path()), (QStringList{"link.mid", "new.mid", "song.mid"}));
}

TEST(FileSave, AHardLinkedFileIsWrittenInPlaceAndBothNamesSeeTheNewBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    const QString other = dir.filePath("other name.mid");
    put(path, QByteArray(5000, 'x'));  // longer than the new bytes: the rest is cut
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t before = statOf(path).st_ino;

    EXPECT_EQ(ChooseSaveWay(path).Way, SaveWay::InPlace);
    EXPECT_TRUE(WriteSmfFile(path, "new bytes", texts()).ok());
    EXPECT_EQ(readAll(path), "new bytes");
    EXPECT_EQ(readAll(other), "new bytes");
    EXPECT_EQ(statOf(path).st_ino, before);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_EQ(entries(dir.path()), (QStringList{"other name.mid", "song.mid"}));
}

// Written in place, a longer song takes its room on the disk before the
// first old byte is written over: where there is none (a full disk; here a
// limit on the file size) the old song stays whole.
TEST(FileSave, AFileWrittenInPlaceThatCannotGrowKeepsItsOldBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    const QString other = dir.filePath("second name.mid");
    const QByteArray old(3000, 'o');
    put(path, old);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_EQ(ChooseSaveWay(path).Way, SaveWay::InPlace);
    // In a child of its own: the limit and its signal stay there.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
        const FileSaveResult r = SaveFileBytes(path, QByteArray(10000, 'n'));
        _exit(r.ok() ? 1 : r.status == FileSaveResult::WriteFault && r.written == 0 ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 99) << "no file size limit here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail as a write fault before its first byte";
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(readAll(other), old);
    EXPECT_EQ(entries(dir.path()), (QStringList{"second name.mid", "song.mid"}));
}

TEST(FileSave, APipeOrDeviceIsRefusedAndStaysWhatItIs)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.mid");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // A reader holds the pipe open, so that a writer that wrongly opened it
    // would not wait and its bytes would show up here.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    EXPECT_EQ(ChooseSaveWay(fifo).Way, SaveWay::Refuse);
    const SaveResult r = WriteSmfFile(fifo, "MThd", texts());
    EXPECT_EQ(r.status, SaveResult::FileFault);
    EXPECT_EQ(r.message, "not a file");
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    char buf[8];
    EXPECT_LE(::read(reader, buf, sizeof buf), 0);  // nothing went through the pipe
    ::close(reader);
    EXPECT_EQ(entries(dir.path()), QStringList{"pipe.mid"});

    // The same for a device and for a folder.
    EXPECT_EQ(ChooseSaveWay("/dev/null").Way, SaveWay::Refuse);
    EXPECT_EQ(SaveFileBytes("/dev/null", "x").status, FileSaveResult::NotAFile);
    EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
    EXPECT_EQ(SaveFileBytes(dir.path(), "x").status, FileSaveResult::NotAFile);

    EXPECT_EQ(NotAFileMessage("/tmp/p", false), "\"/tmp/p\" is not a regular file (a device, a pipe or a folder); "
                                                "nothing was written to it.");
    EXPECT_EQ(NotAFileMessage("/tmp/p", true), "\"/tmp/p\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder "
                                               "ein Ordner); es wurde nichts hineingeschrieben.");
}

TEST(FileSave, AFileOfAnotherUserKeepsItsOwner)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    put(path, "old");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    const ino_t before = statOf(path).st_ino;

    EXPECT_EQ(ChooseSaveWay(path).Way, SaveWay::InPlace);
    EXPECT_TRUE(WriteSmfFile(path, "new", texts()).ok());
    const struct stat after = statOf(path);
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_ino, before);
}

TEST(FileSave, AWritableFileInAFolderTheSaverMayNotWriteIsWrittenInPlace)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("closed");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/song.mid";
    put(path, "the old song, longer than the new one");
    const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(path);
    int code = -1;
    if (geteuid() != 0) {
        ASSERT_EQ(::chmod(f.constData(), 0555), 0);
        code = WriteSmfFile(path, "new", texts()).ok() ? 0 : 1;
        ::chmod(f.constData(), 0755);
    } else {
        // As root every folder is writable: the save runs as a user who owns
        // the file and the data folder (where the old file's copy is kept
        // meanwhile) but may not write the song's folder.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(f.constData(), 0755), 0);
        ASSERT_EQ(::chown(p.constData(), kNobody, kNobody), 0);
        const QString data = dir.filePath("data");
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_EQ(::chown(QFile::encodeName(data).constData(), kNobody, kNobody), 0);
        code = asNobody([&] {
            qputenv("VELMORA_DATA_DIR", QFile::encodeName(data));
            if (ChooseSaveWay(path).Way != SaveWay::InPlace) return 2;
            return WriteSmfFile(path, "new", texts()).ok() ? 0 : 1;
        });
        if (code < 0) GTEST_SKIP() << "cannot change to an ordinary user here";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(entries(folder), QStringList{"song.mid"});
}

TEST(FileSave, AFinishedFileIsRenamedBesideTheTargetOrCopiedIntoIt)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("take.wav");
    put(target, "old audio, and more of it");

    // Safe to replace: made beside the target and renamed over it.
    EXPECT_EQ(StagingFolderFor(target), QDir(dir.path()).absolutePath());
    {
        StagedFile staged(target);
        ASSERT_TRUE(staged.open());
        staged.file().write("new audio");
        EXPECT_TRUE(staged.commit().ok());
    }
    EXPECT_EQ(readAll(target), "new audio");
    EXPECT_EQ(entries(dir.path()), QStringList{"take.wav"});

    // Hard-linked: made in the temporary folder and copied into the file.
    const QString other = dir.filePath("copy.wav");
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    EXPECT_EQ(StagingFolderFor(target), QDir::tempPath());
    {
        StagedFile staged(target);
        ASSERT_TRUE(staged.open());
        staged.file().write(QByteArray(3 << 20, 'a'));  // more than one piece of the copy
        EXPECT_TRUE(staged.commit().ok());
    }
    EXPECT_EQ(readAll(other), QByteArray(3 << 20, 'a'));
    EXPECT_EQ(entries(dir.path()), (QStringList{"copy.wav", "take.wav"}));

    // A file that is never committed leaves the target as it was.
    {
        StagedFile staged(target);
        ASSERT_TRUE(staged.open());
        staged.file().write("cancelled");
    }
    EXPECT_EQ(readAll(other), QByteArray(3 << 20, 'a'));

    // A pipe is refused before anything is made.
    const QString fifo = dir.filePath("pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    StagedFile staged(fifo);
    EXPECT_FALSE(staged.open());
    EXPECT_EQ(staged.result().status, FileSaveResult::NotAFile);
    EXPECT_EQ(StagingFolderFor(fifo), QString());
}

// A file the user made read-only stays as it is, though its folder would let
// a rename replace it: every way a finished file reaches its target refuses
// it as a file that cannot be opened for writing. Run as an ordinary user,
// since root may write any file.
TEST(FileSave, AReadOnlyFileInAWritableFolderIsRefusedByEveryWay)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("songs");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/song.mid";
    const QString finished = folder + "/finished.wav";
    put(path, "the old song");
    put(finished, "finished");
    const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(path);
    ASSERT_EQ(::chmod(p.constData(), 0444), 0);
    const auto attempts = [&] {
        if (ChooseSaveWay(path).Way != SaveWay::Denied) return 2;
        if (SaveFileBytes(path, "new").status != FileSaveResult::OpenFault) return 3;
        if (WriteSmfFile(path, "new", texts()).message != "open fault\r" + QString::fromLocal8Bit(std::strerror(EACCES)))
            return 4;
        StagedFile staged(path);
        if (staged.open() || staged.result().status != FileSaveResult::OpenFault) return 5;
        if (InstallFinishedFile(finished, path).status != FileSaveResult::OpenFault) return 6;
        return 0;
    };
    int code = -1;
    if (geteuid() != 0) {
        code = attempts();
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        for (const QByteArray& own : {f, p, QFile::encodeName(finished)})
            ASSERT_EQ(::chown(own.constData(), kNobody, kNobody), 0);
        code = asNobody(attempts);
        if (code < 0) GTEST_SKIP() << "cannot change to an ordinary user here";
    }
    EXPECT_EQ(code, 0) << "the step that let the save through";
    EXPECT_EQ(readAll(path), "the old song");
    EXPECT_EQ(statOf(path).st_mode & 07777, 0444u);
    EXPECT_EQ(entries(folder), (QStringList{"finished.wav", "song.mid"}));
}

// A file that cannot be written is told with the writer's own text and,
// on a line of its own after it, the system's reason: a folder that is not
// there, a limit on the file size (a full disk fails the same way).
TEST(FileSave, TheWritersTextIsFollowedByTheSystemsReason)
{
    QTemporaryDir dir;
    const QString lost = dir.filePath("no folder/song.mid");
    EXPECT_EQ(WriteSmfFile(lost, "new", texts()).message, "open fault\r" + QString::fromLocal8Bit(std::strerror(ENOENT)));

    FileFaultTexts t = texts();
    t.ShortWrite = [](qint64 written, qint64 total) { return QStringLiteral("only %1 of %2").arg(written).arg(total); };
    const QString path = dir.filePath("song.mid");
    // In a child of its own: the limit and its signal stay there.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
        const SaveResult r = WriteSmfFile(path, QByteArray(10000, 'n'), t);
        _exit(r.message == "only 4096 of 10000\r" + QString::fromLocal8Bit(std::strerror(EFBIG)) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 99) << "no file size limit here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write without its reason";
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(entries(dir.path()), QStringList{});
}
