// A sound list that is a named pipe is no list: read at once as one that
// cannot be read, the built-in list in its place, never waited on. Each run
// has an alarm of its own, so that a read that waited ends the run, not the
// test.
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace testutil;

namespace {

ToolRun runWithAlarm(const QStringList& args, const QString& dataDir, const QString& configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_DATA_DIR", dataDir);
    env.insert("VELMORA_CONFIG_DIR", configDir);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::alarm(60); });
    p.start(smftoolPath(), args);
    return finishToolRun(p);
}

}  // namespace

TEST(SoundListPipe, AUserListThatIsAPipeLeavesTheBuiltInListAtOnce)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data"), config = dir.filePath("config");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(config));
    const QString pipe = data + "/Yamaha_XG.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    const ToolRun pages = runWithAlarm({"sounds", "pages", "19"}, data, config);
    ASSERT_NE(pages.code, -2) << "the list was waited on";
    EXPECT_EQ(pages.code, 0) << pages.err.toStdString();
    EXPECT_TRUE(pages.out.contains("program 0 GrandPno: 0/0 GrandPno;")) << pages.out.left(300).toStdString();
    EXPECT_EQ(pages.err, "\"Yamaha_XG.txt\" cannot be read!\n");

    // The list importer names the pipe and says why.
    const ToolRun read = runWithAlarm({"soundlist", "read", pipe, "--columns", "cat,name"}, data, config);
    ASSERT_NE(read.code, -2) << "the list was waited on";
    EXPECT_EQ(read.code, 1);
    EXPECT_EQ(read.err, "soundlist: cannot read " + pipe + ": Not a regular file (a device, a pipe or a folder)\n");
}
