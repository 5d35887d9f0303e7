// A save killed at any moment: the save runs in a child that is held at each
// of its system calls in turn and killed there. Whatever the moment, the old
// file is whole, the new one is whole, or the old one is whole in the copy
// the save kept of it; and the next save of the same target leaves none of
// the killed save's files behind.
#include "core/FileSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vlx;

// A namespace of its own: the test files of a binary are built together.
namespace savekill {

constexpr uid_t kNobody = 65534;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes into the existing file, so that its links and owner stay.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A song-like fill of `n` bytes that differs from every other fill.
QByteArray bytesOf(char tag, int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = char(tag + (i % 7));
    return b;
}

// Whether the traced child stops at a call of the memory allocator (on its
// entry, or on the exit of such a call): those come and go with the state of
// the allocator, and counted they would shift every later stop from run to run.
bool memoryCall(pid_t pid, bool* inMemoryCall)
{
    struct __ptrace_syscall_info info {};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) return false;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        const auto nr = long(info.entry.nr);
        *inMemoryCall = nr == SYS_mmap || nr == SYS_munmap || nr == SYS_mprotect || nr == SYS_madvise ||
                        nr == SYS_brk || nr == SYS_mremap;
    }
    return *inMemoryCall;
}

enum class End { Killed, Finished, CannotTrace };

// Runs `save` in a child traced from its start. The child is killed at its
// `stop`-th system-call stop (entry and exit of each call count one each), or
// runs to its end when it has fewer; `code` gets its exit code then.
End runKilledAt(int stop, const std::function<int()>& save, int* code = nullptr)
{
    const pid_t pid = fork();
    if (pid < 0) return End::CannotTrace;
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(98);
        ::raise(SIGSTOP);
        _exit(save());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status)) return End::CannotTrace;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int seen = 0, pass = 0;
    bool inMemoryCall = false;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(intptr_t(pass)));
        ::waitpid(pid, &status, 0);
        pass = 0;
        if (WIFEXITED(status)) {
            if (code) *code = WEXITSTATUS(status);
            return WEXITSTATUS(status) == 98 ? End::CannotTrace : End::Finished;
        }
        if (WIFSIGNALED(status)) return End::Killed;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);  // the child's own signal goes on
            continue;
        }
        if (memoryCall(pid, &inMemoryCall)) continue;
        if (++seen == stop) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return End::Killed;
        }
    }
}

// The files of `folder` a save of "song.mid" keeps while it works.
QStringList workFiles(const QString& folder)
{
    return QDir(folder).entryList({".song.mid.*"}, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList oldCopies(const QString& folder)
{
    return QDir(folder).entryList({"song.mid~*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// Each way a save writes into the existing file, with a song that grows and
// one that shrinks: killed at every call, then saved again to its end.
TEST(SaveKill, ASaveWrittenInPlaceLeavesTheOldSongWholeOrACopyOfIt)
{
    struct Case {
        const char* what;
        enum { HardLink, OtherUser, ClosedFolder } kind;
        int oldSize, newSize;
    };
    const std::vector<Case> cases = {
        {"hard link, growing", Case::HardLink, 3000, 9000},
        {"hard link, shrinking", Case::HardLink, 9000, 3000},
        {"another user's file", Case::OtherUser, 4000, 6000},
        {"a folder the saver may not write", Case::ClosedFolder, 7000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool root = geteuid() == 0;
        if (c.kind == Case::OtherUser && !root) continue;  // needs root to give a file away
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString folder = dir.filePath("songs"), data = dir.filePath("data");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(data));
        const QString path = folder + "/song.mid";
        const QByteArray old = bytesOf('a', c.oldSize), fresh = bytesOf('n', c.newSize);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        bool asNobody = false;
        if (c.kind == Case::HardLink)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/second.mid").constData()), 0);
        if (c.kind == Case::OtherUser) ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        if (c.kind == Case::ClosedFolder) {
            if (root) {
                // As root every folder is writable: the save runs as a user
                // who owns the file and the data folder, not the song's folder.
                for (const QString& p : {path, data}) ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kNobody, kNobody), 0);
                asNobody = true;
            } else {
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            }
        }
        // The copy is kept beside the song, or in the data folder's backups
        // where the song's folder takes no new file.
        const QString copyFolder = c.kind == Case::ClosedFolder ? data + "/AutoBackups" : folder;
        const auto save = [&](const QByteArray& bytes) {
            return [&, bytes] {
                qputenv("VELMORA_DATA_DIR", QFile::encodeName(data));
                if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 97;
                if (ChooseSaveWay(path).Way != SaveWay::InPlace) return 96;
                return SaveFileBytes(path, bytes).ok() ? 0 : 1;
            };
        };
        const QStringList before = entries(folder);
        int copyMoments = 0;
        bool finished = false;
        for (int stop = 1; !finished && stop < 20000; ++stop) {
            SCOPED_TRACE(stop);
            int code = -1;
            const End end = runKilledAt(stop, save(fresh), &code);
            if (end == End::CannotTrace) GTEST_SKIP() << "a child cannot be traced here (ptrace)";
            finished = end == End::Finished;
            if (finished) ASSERT_EQ(code, 0);
            const QByteArray now = readAll(path);
            const QStringList copies = oldCopies(copyFolder);
            for (const QString& copy : copies)
                ASSERT_EQ(readAll(copyFolder + '/' + copy), old) << "a copy that is not the old song: " << copy.toStdString();
            if (now != old && now != fresh) {
                ASSERT_FALSE(copies.isEmpty()) << "the song is neither old nor new, and no copy holds the old one";
                ++copyMoments;
            }
            if (finished) {
                EXPECT_EQ(now, fresh);
                EXPECT_EQ(entries(folder), before);
                EXPECT_EQ(copies, QStringList());
                break;
            }
            // The next save goes through whole and leaves nothing of the killed one.
            ASSERT_EQ(runKilledAt(0, save(bytesOf('x', 100)), &code), End::Finished);
            ASSERT_EQ(code, 0);
            EXPECT_EQ(readAll(path), bytesOf('x', 100));
            ASSERT_EQ(workFiles(folder), QStringList());
            ASSERT_EQ(workFiles(copyFolder), QStringList());
            EXPECT_EQ(oldCopies(copyFolder), copies);  // a copy the kill left is never written over
            for (const QString& copy : copies) QFile::remove(copyFolder + '/' + copy);
            put(path, old);
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(copyMoments, 0) << "no moment where only the copy held the old song: the test saw no writing";
        if (c.kind == Case::HardLink) EXPECT_EQ(readAll(folder + "/second.mid"), fresh);
        if (c.kind == Case::OtherUser) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, kNobody);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

// A save that renames a new file over the target: killed at every call, the
// target is the old song or the new one, and what the kill left beside it
// goes with the next save.
TEST(SaveKill, ANormalSaveIsOldOrNewAndItsLeftoversGoWithTheNextSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    const QByteArray old = bytesOf('a', 4000), fresh = bytesOf('n', 6000);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_EQ(ChooseSaveWay(path).Way, SaveWay::Replace);
    int leftovers = 0;
    bool finished = false;
    for (int stop = 1; !finished && stop < 20000; ++stop) {
        SCOPED_TRACE(stop);
        const End end = runKilledAt(stop, [&] { return SaveFileBytes(path, fresh).ok() ? 0 : 1; });
        if (end == End::CannotTrace) GTEST_SKIP() << "a child cannot be traced here (ptrace)";
        finished = end == End::Finished;
        const QByteArray now = readAll(path);
        ASSERT_TRUE(now == old || now == fresh) << "the song is neither old nor new";
        if (!workFiles(dir.path()).isEmpty()) ++leftovers;
        ASSERT_TRUE(SaveFileBytes(path, old).ok());
        ASSERT_EQ(entries(dir.path()), QStringList{"song.mid"}) << "the next save left the killed one's file";
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(leftovers, 0) << "no moment where the kill left a file: the test saw no writing";
}

// What the next save removes: its own target's files that no save holds.
// A save in progress (its file open and locked), another target's files and
// the user's own files that look alike stay.
TEST(SaveKill, ALaterSaveRemovesOnlyItsOwnStaleFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    ASSERT_TRUE(SaveFileBytes(path, "old").ok());
    const auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
    };
    struct Case {
        QString name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".song.mid.Ab3xYz.saving", true},  // a killed save's file
        {".song.mid.000000.saving", true},
        {".song.mid.backup", false},        // the user's own
        {".song.mid.Ab3xYz", false},
        {".song.mid.Ab3xYz.saving.txt", false},
        {".song.mid.Ab3.saving", false},
        {".other.mid.Ab3xYz.saving", false},  // another target's
        {"song.mid~", false},                 // a copy the user may need
    };
    for (const Case& c : cases) make(c.name);
    // A save of the same target in progress in another process holds its file.
    make(".song.mid.HeLd42.saving");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(QFile::encodeName(dir.filePath(".song.mid.HeLd42.saving")).constData(), O_RDWR);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char done;
        (void)!::read(go[0], &done, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // And one in this process: a file built piece by piece, not yet in place.
    StagedFile staged(path);
    ASSERT_TRUE(staged.open());
    staged.file().write("staged");

    EXPECT_TRUE(SaveFileBytes(path, "new").ok());
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(c.name)), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(".song.mid.HeLd42.saving"))) << "a file another save holds";
    (void)!::write(go[1], "x", 1);
    int status = 0;
    ::waitpid(holder, &status, 0);

    // The staged file survived the other save and goes in place whole.
    EXPECT_TRUE(staged.commit().ok());
    EXPECT_EQ(readAll(path), "staged");
    // The holder is gone: its file is stale now.
    EXPECT_TRUE(SaveFileBytes(path, "last").ok());
    EXPECT_FALSE(QFile::exists(dir.filePath(".song.mid.HeLd42.saving")));

    // A name that holds the wildcards of a name filter.
    make(".song [1].mid.Ab3xYz.saving");
    EXPECT_TRUE(SaveFileBytes(dir.filePath("song [1].mid"), "x").ok());
    EXPECT_FALSE(QFile::exists(dir.filePath(".song [1].mid.Ab3xYz.saving")));
}

}  // namespace savekill
