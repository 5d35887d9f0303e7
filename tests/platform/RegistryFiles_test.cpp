// The settings file as a file: one that is no regular file, or that the user
// may not read or write, is told when it is read and left as it is; a save
// of it is the program's one safe save, which removes what a killed save
// left and keeps a hard-linked file linked.
#include "platform/Registry.h"

#include "core/SaveWorkFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vlx;

// A namespace of its own: the test files of a binary are built together.
namespace settingsfiles {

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

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

TMyRegistry reg(const QString& file, QStringList* boxes = nullptr)
{
    TMyRegistry r(file);
    r.RootKey = kHKEY_CURRENT_USER;
    r.RegPath = QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\");
    r.CanCreate = true;
    r.SaveNewKey = false;
    r.OnError = [boxes](TMyRegistry&, bool isBox, const QString& message) {
        if (boxes && isBox) *boxes << message;
    };
    EXPECT_TRUE(r.Open());
    return r;
}

// Lines as gtest shows them.
std::string lines(const QStringList& l) { return l.join(u'\n').toStdString(); }

// The store's section with one value, as the store writes it.
const QByteArray kSound = "[HKEY_CURRENT_USER]\nSOFTWARE\\Ostrel\\Velmora%20XI\\Lang=sz:English\n";

// The lines `work` gives, run in a child process, or nullopt when the child
// did not end by itself. A child that hangs is ended by its alarm: the test
// fails instead of waiting for ever. With `ordinaryUser`, the superuser's
// child runs as uid 65534, since the superuser reads and writes every file;
// exit code 3 when it cannot.
struct ChildRun {
    int code = -1;
    QStringList lines;
};
std::optional<ChildRun> inChild(const std::function<QStringList()>& work, bool ordinaryUser)
{
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(60);
        if (ordinaryUser && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
        const QByteArray text = work().join(u'\n').toUtf8();
        (void)!::write(fds[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return std::nullopt;
    return ChildRun{WEXITSTATUS(status), QString::fromUtf8(text).split(u'\n')};
}

// What a program run on `file` sees and says: the value read, the files
// told, the notice, and what a write does; then the files told afterwards.
QStringList lookAndWrite(const QString& file)
{
    TakeRegistryDamageNotices();
    QStringList boxes;
    TMyRegistry r = reg(file, &boxes);
    // Read as the program reads its settings, written as it writes them.
    const auto lang = [&r] {
        r.CanCreate = false;
        return r.ValueExists("", "Lang") ? r.ReadString("", "Lang", "?") : QStringLiteral("no value");
    };
    QStringList out;
    out << lang();
    const QStringList told = TakeRegistryDamageNotices();
    out << told.join(u'|');
    out << (told.isEmpty() ? QString() : RegistryDamageMessage(file, false));
    r.CanCreate = true;
    out << (r.WriteString("", "Lang", "German") ? QStringLiteral("written") : QStringLiteral("not written"));
    out << QString::number(boxes.size());
    out << lang();
    out << TakeRegistryDamageNotices().join(u'|');
    return out;
}


// A settings path that is a folder or a named pipe is refused at once, when
// it is first read: the store holds no values, the notice names the path,
// a write fails with its box, and the folder or pipe stays what it is.
// Nothing waits for a writer of the pipe.
TEST(RegistryFiles, APathThatIsNoRegularFileIsToldWhenReadAndServesTheDefaults)
{
    struct Case {
        const char* what;
        std::function<int(const QByteArray&)> make;
        bool (*still)(mode_t);
    };
    const std::vector<Case> cases = {
        {"a folder", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755); },
         [](mode_t m) { return S_ISDIR(m); }},
        {"a named pipe", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644); },
         [](mode_t m) { return S_ISFIFO(m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("Velmora XI.ini");
        ASSERT_EQ(c.make(QFile::encodeName(file)), 0);
        const std::optional<ChildRun> run = inChild([&] { return lookAndWrite(file); }, false);
        ASSERT_TRUE(run.has_value()) << "the store waited on the path";
        ASSERT_EQ(run->code, 0);
        EXPECT_EQ(lines(run->lines),
                  lines({"no value", file,
                         "The settings file \"" + file + "\" is not a regular file (a folder, a pipe or a device) and "
                         "is not read; the program goes on with its default settings. The file stays as it is, and no "
                         "setting can be stored in it.",
                         "not written", "1", "no value", ""}));
        EXPECT_TRUE(c.still(statOf(file).st_mode));
        EXPECT_EQ(entries(dir.path()), QStringList{"Velmora XI.ini"});
    }
    QTemporaryDir dir;
    ASSERT_EQ(::mkdir(QFile::encodeName(dir.filePath("Velmora XI.ini")).constData(), 0755), 0);
    TakeRegistryDamageNotices();
    reg(dir.filePath("Velmora XI.ini")).ValueExists("", "Lang");
    EXPECT_EQ(RegistryDamageMessage(dir.filePath("Velmora XI.ini"), true),
              QString::fromUtf8("Die Einstellungsdatei \"") + dir.filePath("Velmora XI.ini") +
                  QString::fromUtf8("\" ist keine gewöhnliche Datei (ein Ordner, eine Pipe oder ein Gerät) und wird "
                                    "nicht gelesen; das Programm arbeitet mit seinen Standardeinstellungen. Die Datei "
                                    "bleibt, wie sie ist, und keine Einstellung kann darin gespeichert werden."));
}

// A damaged settings file the user may not write is read all the same, as
// it would be mended, and the notice says it could not be mended; one the
// user may not read gives the defaults, and says so. Either stays as it
// is: no copy, no write.
TEST(RegistryFiles, AFileThatMayNotBeWrittenOrReadIsToldAndStaysAsItIs)
{
    const QByteArray headerless = kSound.mid(kSound.indexOf('\n') + 1);
    struct Case {
        const char* what;
        QByteArray bytes;
        mode_t mode;
        mode_t folderMode;
        QString value;
        QString told;  // the notice after the file's name
    };
    const std::vector<Case> cases = {
        {"read-only, without its first line", headerless, 0444, 0755, "English",
         "\" is damaged and could not be mended, since it cannot be written (Permission denied). It has lost its first "
         "line \"[HKEY_CURRENT_USER]\"; the settings below it are read as if it were there. Every setting is read. The "
         "file stays as it is, and no setting can be stored in it."},
        {"read-only, a line left out", kSound + "He said \"hello\n", 0444, 0755, "English",
         "\" is damaged and could not be mended, since it cannot be written (Permission denied). 1 line(s) cannot be "
         "read (line 3). The file stays as it is, and no setting can be stored in it."},
        // Writable, but no copy of the file as it was can be kept beside it.
        {"in a closed folder, without its first line", headerless, 0644, 0555, "English",
         "\" is damaged and could not be mended, since no copy of it can be kept (Permission denied). It has lost its "
         "first line \"[HKEY_CURRENT_USER]\"; the settings below it are read as if it were there. Every setting is read. "
         "The file stays as it is, and no setting can be stored in it."},
        {"unreadable", kSound, 0000, 0755, "no value",
         "\" cannot be read (Permission denied); the program goes on with its default settings. The file stays as it "
         "is, and no setting can be stored in it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("Velmora XI.ini");
        put(file, c.bytes);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folderMode), 0);
        const std::optional<ChildRun> run = inChild([&] { return lookAndWrite(file); }, true);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        ASSERT_TRUE(run.has_value());
        if (run->code == 3) GTEST_SKIP() << "cannot change to an ordinary user here";
        ASSERT_EQ(run->code, 0);
        EXPECT_EQ(lines(run->lines),
                  lines({c.value, file, "The settings file \"" + file + c.told, "not written", "1", c.value, ""}));
        ::chmod(QFile::encodeName(file).constData(), 0644);
        EXPECT_EQ(readAll(file), c.bytes);
        EXPECT_EQ(statOf(file).st_mode & 07777, 0644u);
        EXPECT_EQ(entries(dir.path()), QStringList{"Velmora XI.ini"});
    }
}

// A settings save killed before its rename leaves its file beside the
// settings; the next save removes it, but not the file of a save that is
// still running (it holds its file locked).
TEST(RegistryFiles, TheNextSaveRemovesWhatAKilledSaveLeftButNotARunningSavesFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    put(file, kSound);
    const QString stale = dir.filePath(".Velmora XI.ini.Xy12Zq.saving");
    put(stale, "[HKEY_CURRENT_USER]\nSOFTWARE\\Ostrel\\Velmora%20XI\\La");
    QString running;
    const int fd = createWorkFile(dir.path(), "Velmora XI.ini", &running);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(reg(file).WriteString("", "Lang", "German"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(running));
    ::close(fd);
    QFile::remove(running);
    EXPECT_EQ(reg(file).ReadString("", "Lang", ""), "German");
    EXPECT_EQ(entries(dir.path()), QStringList{"Velmora XI.ini"});
}

// A settings file with a second name keeps it: a save writes into the file,
// and both names see the new settings.
TEST(RegistryFiles, AHardLinkedSettingsFileStaysLinked)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    const QString other = dir.filePath("shared.ini");
    put(file, kSound);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statOf(file).st_ino;
    ASSERT_TRUE(reg(file).WriteString("", "Lang", "German"));
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(statOf(file).st_nlink, nlink_t(2));
    EXPECT_TRUE(readAll(other).contains("Lang=sz:German")) << readAll(other).toStdString();
    EXPECT_EQ(reg(other).ReadString("", "Lang", ""), "German");
    EXPECT_EQ(entries(dir.path()), (QStringList{"Velmora XI.ini", "shared.ini"}));
}

// The store's private copy of the settings lies in a folder of its own in
// the user's runtime folder. A run that was killed (or ended by a signal)
// leaves that folder behind; the next store removes it, and only it: the
// folder of a store still open, in this process or another, stays and
// serves it.
TEST(RegistryFiles, AKilledRunsCopyOfTheSettingsIsRemovedByTheNextRun)
{
    QTemporaryDir dir;
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto folders = [&] {
        return QDir(runtime.path()).entryList({"velmora-settings-*"}, QDir::Dirs | QDir::Hidden, QDir::Name);
    };
    const QString file = dir.filePath("Velmora XI.ini");
    put(file, kSound);

    // A run that is killed: it ends without its store ending.
    const std::optional<ChildRun> killed = inChild(
        [&] {
            TMyRegistry r = reg(file);
            const QString lang = r.ReadString("", "Lang", "?");
            ::_exit(lang == "English" ? 0 : 4);
            return QStringList();
        },
        false);
    ASSERT_TRUE(killed.has_value());
    ASSERT_EQ(killed->code, 0);
    const QStringList left = folders();
    ASSERT_EQ(left.size(), 1);
    ASSERT_TRUE(QFile::exists(runtime.filePath(left[0] + "/settings.ini")));
    // (A forked child draws the same random names: the folder is known by a
    // file of its own, not by its name.)
    const QString mark = runtime.filePath(left[0] + "/left");
    put(mark, "");

    // A store open in this process, and then one of another file.
    TMyRegistry open = reg(file);
    EXPECT_EQ(open.ReadString("", "Lang", "?"), "English");
    EXPECT_FALSE(QFile::exists(mark));
    ASSERT_EQ(folders().size(), 1);
    const QString live = folders()[0];
    const QString other = dir.filePath("other.ini");
    put(other, kSound);
    TMyRegistry second = reg(other);
    EXPECT_EQ(second.ReadString("", "Lang", "?"), "English");
    EXPECT_EQ(folders().size(), 2);
    EXPECT_TRUE(folders().contains(live));
    ASSERT_TRUE(open.WriteString("", "Lang", "German"));
    EXPECT_EQ(open.ReadString("", "Lang", "?"), "German");
    EXPECT_TRUE(readAll(file).contains("Lang=sz:German"));

    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// Many runs at once, with one settings file and one temporary folder: each
// run's store removes the folders that runs before it left (these runs end
// without removing theirs, as killed runs do) while the others make and lock
// their own. Every store reads the stored value: none loses its folder to
// another's remover between its making and its lock. The runs start
// together, released at once by the end of a pipe they all wait on.
TEST(RegistryFiles, ManyStoresStartingAtOnceInOneFolderEachReadTheStoredValue)
{
    QTemporaryDir dir;
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString file = dir.filePath("Velmora XI.ini");
    put(file, kSound);
    constexpr int kRounds = 10;
    constexpr int kRuns = 16;
    QStringList read;
    for (int round = 0; round < kRounds; ++round) {
        int gate[2], out[2];
        ASSERT_EQ(::pipe(gate), 0);
        ASSERT_EQ(::pipe(out), 0);
        std::vector<pid_t> runs;
        for (int i = 0; i < kRuns; ++i) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::alarm(60);
                ::close(gate[1]);
                ::close(out[0]);
                char c;
                while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {}
                TMyRegistry r = reg(file);
                r.CanCreate = false;
                const QByteArray line = (r.ValueExists("", "Lang") ? r.ReadString("", "Lang", "?")
                                                                     : QStringLiteral("no value"))
                                            .toUtf8() +
                                        '\n';
                (void)!::write(out[1], line.constData(), size_t(line.size()));
                ::_exit(0);
            }
            runs.push_back(pid);
        }
        ::close(gate[0]);
        ::close(out[1]);
        ::close(gate[1]);  // all at once
        QByteArray text;
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
        ::close(out[0]);
        for (const pid_t pid : runs) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        read << QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    }
    EXPECT_EQ(read.size(), kRounds * kRuns);
    EXPECT_EQ(read.count("English"), kRounds * kRuns) << lines(read);

    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// The remover's rule, case by case: a folder nobody holds is left over only
// when it holds something (a store puts its copy in only under its lock);
// an empty one may be another run's that is being made, and one that is
// held belongs to a living store, empty or not.
TEST(RegistryFiles, AFolderNobodyHoldsIsTakenForLeftOverOnlyWhenItHoldsSomething)
{
    QTemporaryDir dir;
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    struct Case {
        const char* name;
        bool holdsCopy;
        bool locked;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"velmora-settings-Empty1", false, false, true},
        {"velmora-settings-Copy01", true, false, false},
        {"velmora-settings-Held01", true, true, true},
        {"velmora-settings-Held02", false, true, true},
        // Not a store's folder by its name.
        {"velmora-settings-Copy0123", true, false, true},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        const QString folder = runtime.filePath(c.name);
        ASSERT_TRUE(QDir().mkdir(folder));
        if (c.holdsCopy) put(folder + "/settings.ini", kSound);
        if (c.locked) {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            locks.push_back(fd);
        }
    }
    const QString file = dir.filePath("Velmora XI.ini");
    put(file, kSound);
    TMyRegistry r = reg(file);
    EXPECT_EQ(r.ReadString("", "Lang", "?"), "English");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(runtime.filePath(c.name)), c.stays);
    }
    for (const int fd : locks) ::close(fd);

    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// The settings file with more than a file of `limit` bytes can hold: its
// value, then filler values.
QByteArray largerThan(qint64 limit)
{
    QByteArray bytes = kSound;
    for (int i = 0; bytes.size() <= limit; ++i)
        bytes += "SOFTWARE\\Ostrel\\Velmora%20XI\\Filler" + QByteArray::number(i) + "=sz:" + QByteArray(60, 'f') + '\n';
    return bytes;
}

QStringList& logged()
{
    static QStringList lines;
    return lines;
}

// A private copy that cannot be written (a file-size limit below the file's
// size, a temporary folder that refuses new files): the store says so once,
// naming the file, the folder and the system's reason, every read gives the
// default, and nothing is written over the file, neither at once nor at
// the end of a batch (the shut-down's). Each write that fails says why on a
// line of its own; nothing else is written to the log.
TEST(RegistryFiles, ACopyThatCannotBeWrittenIsToldOnceAndTheFileKeepsItsSettings)
{
    constexpr qint64 kLimit = 4096;
    struct Case {
        const char* what;
        bool limit;        // a file-size limit, else a folder that refuses new files
        int reason;        // the system's
    };
    const std::vector<Case> cases = {
        {"a file-size limit", true, EFBIG},
        {"a folder that refuses new files", false, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QTemporaryDir runtime;
        const QString file = dir.filePath("Velmora XI.ini");
        const QByteArray bytes = largerThan(kLimit);
        put(file, bytes);
        const QString folder = c.limit ? runtime.path() : runtime.filePath("closed");
        if (!c.limit) {
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }
        if (::geteuid() == 0) {
            for (const QString& p : {dir.path(), file, runtime.path(), folder})
                ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kNobody, kNobody), 0);
        }
        const std::optional<ChildRun> run = inChild(
            [&] {
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
                qputenv("TMPDIR", QFile::encodeName(folder));
                if (c.limit) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    struct rlimit limit {};
                    ::getrlimit(RLIMIT_FSIZE, &limit);
                    limit.rlim_cur = kLimit;
                    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(5);
                }
                qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged() << m; });
                TakeRegistryDamageNotices();
                QStringList boxes;
                TMyRegistry r = reg(file, &boxes);
                QStringList out;
                r.CanCreate = false;
                int found = 0;
                for (int i = 0; i < 100; ++i)
                    found += r.ValueExists("", "Lang") + r.ValueExists("", "Filler1");
                out << QString::number(found) << r.ReadString("", "Lang", "default");  // missing: empty
                const QStringList told = TakeRegistryDamageNotices();
                out << told.join(u'|') << (told.isEmpty() ? QString() : RegistryDamageMessage(file, false));
                r.CanCreate = true;
                out << (r.WriteString("", "Lang", "German") ? "written" : "not written");
                r.BeginUpdate();
                for (int i = 0; i < 20; ++i) r.WriteInteger("Yamaha Genos", QStringLiteral("Dsp%1FormLeft").arg(i), i);
                r.EndUpdate();
                out << boxes << TakeRegistryDamageNotices().join(u'|') << logged();
                return out;
            },
            true);
        ASSERT_TRUE(run.has_value());
        if (run->code == 3) GTEST_SKIP() << "cannot change to an ordinary user here";
        ASSERT_EQ(run->code, 0);
        const QString why = QString::fromLocal8Bit(std::strerror(c.reason));
        const QString path = QDir::toNativeSeparators(file);
        EXPECT_EQ(lines(run->lines),
                  lines({"0", "", file,
                         "The settings file \"" + file + "\" cannot be read: no working copy of it can be written in the "
                         "folder \"" + folder + "\" (" + why + "). The program goes on with its default settings for "
                         "this run. The file stays as it is, and no setting is stored in it until the program is "
                         "started again.",
                         "not written",
                         "Failed to set data for \"Lang\": The settings file " + path + " cannot be written.\r" + why,
                         "The settings file " + path + " cannot be written.\r" + why, ""}));
        EXPECT_EQ(readAll(file), bytes);
        EXPECT_EQ(entries(dir.path()), QStringList{"Velmora XI.ini"});
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

// A settings save that runs into a full disk or a file-size limit says
// which file, and on a line of its own the system's reason, as the song
// saves do; the file keeps what it held.
TEST(RegistryFiles, ASaveThatFailsGivesTheSystemsReasonOnALineOfItsOwn)
{
    QTemporaryDir dir;
    QTemporaryDir runtime;
    const QString file = dir.filePath("Velmora XI.ini");
    put(file, kSound);
    const std::optional<ChildRun> run = inChild(
        [&] {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(5);
            QStringList boxes;
            TMyRegistry r = reg(file, &boxes);
            r.CanCreate = false;  // the key is there: only the value is written
            QStringList out;
            out << (r.WriteString("", "Long", QString(5000, u'x')) ? "written" : "not written");
            out << r.ReadString("", "Lang", "?") << QString::number(r.ValueExists("", "Long"));
            r.BeginUpdate();
            r.WriteString("", "Long", QString(5000, u'y'));
            r.EndUpdate();
            return out << boxes;
        },
        false);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->code, 0);
    const QString why = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString path = QDir::toNativeSeparators(file);
    EXPECT_EQ(lines(run->lines),
              lines({"not written", "English", "0",
                     "Failed to set data for \"Long\": The value \"Long\" cannot be written: the settings file " + path +
                         " cannot be written.\r" + why,
                     "The settings file " + path + " cannot be written.\r" + why}));
    EXPECT_EQ(readAll(file), kSound);
}

}  // namespace settingsfiles
