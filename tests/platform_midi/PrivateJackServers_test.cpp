// The test run ends the private JACK servers its own tests started, found by
// the process ids they recorded, and never another run's servers.
#include "support/JackTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A stand-in process whose command line reads like a private server's.
void startLookalike(QProcess& p, const QString& name)
{
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec -a 'jackd -S -n %1' sleep 120").arg(name)});
    ASSERT_TRUE(p.waitForStarted(10000));
}

void recordPid(const QString& dir, qint64 pid)
{
    QFile f(dir + QStringLiteral("/jackd-") + QString::number(pid));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(pid) + '\n');
}

}  // namespace

TEST(TestRunServers, ScriptEndsOnlyTheServersItsTestsRecorded)
{
    QTemporaryDir dir;
    QProcess mine, another, reused;
    startLookalike(mine, QStringLiteral("velmora_private_1"));
    // Another run's server has the same kind of name, but no record here.
    startLookalike(another, QStringLiteral("velmora_private_2"));
    // A recorded id whose server is gone and now belongs to another program.
    reused.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    ASSERT_TRUE(reused.waitForStarted(10000));
    recordPid(dir.path(), mine.processId());
    recordPid(dir.path(), reused.processId());

    QProcess stop;
    stop.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), QStringLiteral("source \"$1\" && stop_recorded_jacks \"$2\""), QStringLiteral("stop"),
                QStringLiteral(VELMORA_SOURCE_DIR "/scripts/private-jacks.sh"), dir.path()});
    ASSERT_TRUE(stop.waitForFinished(30000));
    EXPECT_EQ(stop.exitCode(), 0) << stop.readAllStandardError().toStdString();

    EXPECT_TRUE(mine.waitForFinished(10000));
    EXPECT_EQ(another.state(), QProcess::Running);
    EXPECT_EQ(reused.state(), QProcess::Running);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    another.kill();
    reused.kill();
    another.waitForFinished(5000);
    reused.waitForFinished(5000);

    // The script names no server by pattern any more.
    QFile script(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/test"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_FALSE(script.readAll().contains("pkill"));
}

TEST(TestRunServersJack, PrivateServerRecordsItsProcessIdWhileItRuns)
{
    if (!jacktest::PrivateServer::Installed()) GTEST_SKIP() << "jackd is not installed";
    QTemporaryDir dir;
    const QByteArray before = qgetenv("VELMORA_PRIVATE_JACK_DIR");
    qputenv("VELMORA_PRIVATE_JACK_DIR", dir.path().toUtf8());
    {
        jacktest::PrivateServer server;
        ASSERT_TRUE(server.Start()) << server.Output().toStdString();
        const QString record = server.RecordFile();
        ASSERT_FALSE(record.isEmpty());
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const qint64 pid = f.readAll().trimmed().toLongLong();
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
        EXPECT_TRUE(cmdline.readAll().contains("velmora_private_"));
        server.Stop(false);
        EXPECT_FALSE(QFileInfo::exists(record));
    }
    if (before.isNull())
        qunsetenv("VELMORA_PRIVATE_JACK_DIR");
    else
        qputenv("VELMORA_PRIVATE_JACK_DIR", before);
}
