// What smftool itself writes: the whole text of what it lists, a stray
// control character shown and not cut off at, and messages of its own that
// say which file could not be written and why.
#include "support/SmftoolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// smftool with its data and settings folders in `dir` (the data folder
// itself may be named otherwise).
testutil::ToolRun runIn(const QString& dataDir, const QString& configDir, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_DATA_DIR", dataDir);
    env.insert("VELMORA_CONFIG_DIR", configDir);
    p.setProcessEnvironment(env);
    p.start(testutil::smftoolPath(), args);
    return testutil::finishToolRun(p);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Sound names holding a NUL and other control characters: every line of the
// listing is there, each such character as \xNN; tabs and line ends stay.
TEST(SmftoolOwnMessages, ControlCharactersInANameAreShownAndTheListingGoesOn)
{
    QTemporaryDir dir;
    static const char list[] = "Piano\tA\x01" "B\t0\t1\r\n"
                               "Piano\tC\0D\t0\t2\r\n"
                               "Piano\tE\x1b[2JF\x7f\t0\t3\r\n"
                               "Organ\tLast\t0\t4\r\n";
    writeBytes(dir.filePath("_Ketron_Event.txt"), QByteArray(list, sizeof list - 1));
    const testutil::ToolRun r = runIn(dir.path(), dir.path(), {"sounds", "pages", "104"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("category 0 Piano\n"
                               "  0/0 program 1 A\\x01B\n"
                               "  0/0 program 2 C\\x00D\n"
                               "  0/0 program 3 E\\x1B[2JF\\x7F\n"
                               "category 1 Organ\n"
                               "  0/0 program 4 Last\n"))
        << r.out.left(400).toStdString();
    // The kits after the sounds are listed too.
    EXPECT_TRUE(r.out.contains("kits\n  0/0 program 0 "));
}

// A list or an export that cannot be written: the program's own message
// stays as it is, and smftool's names the file and the system's reason.
TEST(SmftoolOwnMessages, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    QTemporaryDir dir;
    // A data folder that is a file: nothing can be made inside it.
    const QString notAFolder = dir.filePath("plain-file");
    writeBytes(notAFolder, "x");
    struct Case {
        QStringList args;
        QString dataDir;
        QString target;      // the file that was to be written
        QString boxMessage;  // the program's own message, empty where none
    };
    const QString missing = dir.filePath("missing/settings.reg");
    const Case cases[] = {
        {{"sounds", "save-list", "55"}, notAFolder, notAFolder + "/_Ketron_Audya.txt",
         "\"_Ketron_Audya.txt\" cannot be written!\n"},
        {{"sounds", "save-list", "74", "--group", "panel"}, notAFolder, notAFolder + "/_Yamaha_Tyros5_Panel.txt",
         "\"_Yamaha_Tyros5_Panel.txt\" cannot be written!\n"},
        {{"settings", "export", missing}, dir.path(), missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const testutil::ToolRun r = runIn(c.dataDir, dir.path(), c.args);
        EXPECT_EQ(r.code, 1);
        if (!c.boxMessage.isEmpty()) EXPECT_TRUE(r.err.startsWith(c.boxMessage)) << r.err.toStdString();
        const QString own = r.err.mid(c.boxMessage.size());
        EXPECT_TRUE(own.contains(": cannot write " + QDir::cleanPath(c.target) + ": ")) << r.err.toStdString();
        // The system's reason ends the line.
        EXPECT_TRUE(own.endsWith(": Not a directory\n") || own.endsWith(": No such file or directory\n"))
            << r.err.toStdString();
    }
}
