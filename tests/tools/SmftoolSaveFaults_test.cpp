// Saves that cannot be made as asked fail as the save's error, exit code 1,
// the old file and its folder as they were: a file the user made read-only,
// a limit on the file size, a settings file that cannot be written.
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testutil;

namespace {

constexpr uid_t kNobody = 65534;

QString corpusSong() { return QString::fromLatin1(kCorpus) + "/keep_on_rolling.mid"; }

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// smftool as an ordinary user: root may write any file, so as root the run
// changes to the user nobody. The folders of the run belong to that user.
struct UserRun {
    QTemporaryDir base;
    QString work, config, data;

    UserRun()
        : work(base.filePath("work")), config(base.filePath("config")), data(base.filePath("data"))
    {
        for (const QString& d : {work, config, data}) QDir().mkpath(d);
        ::chmod(QFile::encodeName(base.path()).constData(), 0755);
        if (geteuid() == 0)
            for (const QString& d : {work, config, data}) own(d);
    }

    static bool root() { return geteuid() == 0; }

    // Why smftool cannot run as the ordinary user here; empty when it can.
    // The change of user alone is not enough: that user may not enter the
    // checkout (a clone in a folder of root's own), and then neither the
    // built tool nor its shipped data can be reached. That is asked of the
    // system as that user, not of the tool: a tool that starts and fails as
    // that user is a fault the tests below are to show.
    static QString cannotRun()
    {
        if (!root()) return {};
        const QString data = qEnvironmentVariableIsEmpty("VELMORA_SHARE_DIR")
                                 ? QStringLiteral(VELMORA_SOURCE_DIR "/data")
                                 : qEnvironmentVariable("VELMORA_SHARE_DIR");
        QProcess p;
        p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
                            "test -x \"$1\" && test -r \"$2\"", "sh", smftoolPath(), data + "/effects/models.txt"});
        const ToolRun r = finishToolRun(p);
        if (r.code == 0) return {};
        return QString("smftool or its data cannot be reached as uid 65534 here (no setpriv, or the checkout lies in a "
                       "folder that user may not enter), exit code %1")
            .arg(r.code);
    }

    void own(const QString& path) const
    {
        if (root()) ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0) << path.toStdString();
    }

    // A file of the user with these bytes, made read-only.
    void readOnlyFile(const QString& path, const QByteArray& bytes) const
    {
        ASSERT_TRUE(writeFileBytes(path, bytes));
        own(path);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }

    ToolRun run(const QStringList& args, std::function<void()> inChild = {}) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_CONFIG_DIR", config);
        env.insert("VELMORA_DATA_DIR", data);
        env.insert("HOME", base.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        if (inChild) p.setChildProcessModifier(inChild);
        if (root())
            p.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", smftoolPath()} + args);
        else
            p.start(smftoolPath(), args);
        return finishToolRun(p);
    }
};

}  // namespace

// Every command that writes a file refuses a read-only one with its own
// error message: the file keeps its bytes and its mode, no copy is left.
TEST(SmftoolSaveFaults, AReadOnlyFileIsRefusedByEveryWriter)
{
    if (const QString why = UserRun::cannotRun(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    UserRun u;
    // A song whose chorus block the export writes.
    const QString chorusSong = u.work + "/chorus.mid";
    ASSERT_EQ(runSmftool({"effects", "set", corpusSong(), chorusSong, "--model", "97", "--block", "chorus", "--type",
                          "66/17"})
                  .code,
              0);
    u.own(chorusSong);
    struct Case {
        const char* what;
        QStringList args;
        QString target;
        QString err;  // the whole message; empty: only the file's name in it
    };
    const QString song = u.work + "/song.mid", fresh = u.work + "/new.mid";
    const std::vector<Case> cases = {
        {"song save", {"convert", corpusSong(), song, "--format", "1"}, song,
         "Error saving the midifile \"" + song + "\"!\nPermission denied\n"},
        {"new song", {"new", fresh}, fresh, "Error saving the midifile \"" + fresh + "\"!\nPermission denied\n"},
        {"user sound list", {"sounds", "save-list", "102", "--overwrite"}, u.data + "/_Deebach_MaxII.txt",
         "\"_Deebach_MaxII.txt\" cannot be written!\nsmftool: cannot write " + u.data + "/_Deebach_MaxII.txt: Permission denied\n"},
        {"effect block file", {"effects", "export", chorusSong, "--model", "97", "--block", "chorus", "--dir", u.work},
         u.work + "/_Chorus 1_Chorus.mid",
         "smftool: Error rewriting the midi file \"" + u.work + "/_Chorus 1_Chorus.mid\"!\nPermission denied\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u.readOnlyFile(c.target, "the user's own");
        const QString folder = QFileInfo(c.target).absolutePath();
        const QStringList before = entries(folder);
        const ToolRun r = u.run(c.args);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFileBytes(c.target), "the user's own");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(entries(folder), before);
    }
}

// A limit on the file size below the song's: the save fails as a short
// write, its two sentences on lines of their own, the old song and its
// folder stay as they were, the program lives.
TEST(SmftoolSaveFaults, AFileSizeLimitFailsTheSaveAsAShortWrite)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QStringList args;  // "TARGET" stands for the file saved
    };
    const std::vector<Case> cases = {
        {"song save", {"convert", corpusSong(), "TARGET", "--format", "1"}},
        {"new song", {"new", "TARGET"}},
    };
    const auto saving = [](QStringList args, const QString& target) {
        args.replaceInStrings(QStringLiteral("TARGET"), target);
        return args;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString whole = dir.filePath(QString::fromLatin1(c.what) + ".mid");
        ASSERT_EQ(runSmftool(saving(c.args, whole)).code, 0);
        const qint64 total = QFileInfo(whole).size();
        ASSERT_GT(total, 4096);
        const QString folder = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/song.mid";
        ASSERT_TRUE(writeFileBytes(target, "the old song"));

        QProcess p;
        p.setChildProcessModifier([] {
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.start(smftoolPath(), saving(c.args, target));
        const ToolRun r = finishToolRun(p);
        ASSERT_NE(r.code, -2) << "ended by a signal";
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, QString("Error saving the midifile \"%1\"\nThere were only 4096 from %2 bytes saved\nFile too large\n")
                             .arg(target)
                             .arg(total));
        EXPECT_EQ(readFileBytes(target), "the old song");
        EXPECT_EQ(entries(folder), QStringList{"song.mid"});
    }
}

// A folder that is not there: every writer's message, then the system's
// reason; nothing is made.
TEST(SmftoolSaveFaults, AMissingFolderIsToldWithTheSystemsReason)
{
    QTemporaryDir dir;
    const QString chorusSong = dir.filePath("chorus.mid");
    ASSERT_EQ(runSmftool({"effects", "set", corpusSong(), chorusSong, "--model", "97", "--block", "chorus", "--type",
                          "66/17"})
                  .code,
              0);
    const QString lost = dir.filePath("no folder");
    const QString song = lost + "/song.mid";
    struct Case {
        const char* what;
        QStringList args;
        QString err;
    };
    const std::vector<Case> cases = {
        {"song save", {"convert", corpusSong(), song, "--format", "0"},
         "Error rewriting the midi file \"" + song + "\"!\nNo such file or directory\n"},
        {"new song", {"new", song}, "Error saving the midifile \"" + song + "\"!\nNo such file or directory\n"},
        {"effect block file", {"effects", "export", chorusSong, "--model", "97", "--block", "chorus", "--dir", lost},
         "smftool: Error rewriting the midi file \"" + lost + "/_Chorus 1_Chorus.mid\"!\nNo such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = runSmftool(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(QFileInfo::exists(lost));
    }
}

// A slot saved into a settings file the user may not write is not saved:
// the store's error, no slot text, exit code 1.
TEST(SmftoolSaveFaults, ASlotSaveIntoAnUnwritableSettingsFileFails)
{
    if (const QString why = UserRun::cannotRun(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    UserRun u;
    const QString song = u.work + "/chorus.mid";
    ASSERT_EQ(runSmftool({"effects", "set", corpusSong(), song, "--model", "97", "--block", "chorus", "--type", "66/17"})
                  .code,
              0);
    u.own(song);
    const QString store = u.config + "/Velmora XI.ini";
    u.readOnlyFile(store, "[HKEY_CURRENT_USER]\n");
    const ToolRun r = u.run({"effects", "slot", "save", song, "--model", "97", "--block", "chorus"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.contains("Failed to set data for \"ChorusUserData\"")) << r.err.toStdString();
    EXPECT_EQ(readFileBytes(store), "[HKEY_CURRENT_USER]\n");
}
