// `smftool redirect` runs the mixer's redirection on a file: exchanging two
// strips' channels twice gives back the song as saved without an exchange.
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray runRedirectTool(const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool", args);
    if (!p.waitForFinished(120000)) return {};
    *exitCode = p.exitCode();
    return p.readAllStandardError();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SmftoolRedirect, ExchangingTwiceGivesBackTheSavedSong)
{
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool")) << "build smftool first";
    const QString in = QString::fromLatin1(testutil::kCorpus) + "/5432gone_redfarn.mid";
    ASSERT_TRUE(QFile::exists(in)) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.mid"), once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
    int rc = -1;
    QByteArray e = runRedirectTool({"convert", in, plain, "--format", "1"}, &rc);
    ASSERT_EQ(rc, 0) << e.toStdString();
    e = runRedirectTool({"redirect", in, once, "1", "2", "--format", "1"}, &rc);
    ASSERT_EQ(rc, 0) << e.toStdString();
    e = runRedirectTool({"redirect", once, twice, "1", "2", "--format", "1"}, &rc);
    ASSERT_EQ(rc, 0) << e.toStdString();
    EXPECT_NE(fileBytes(once), fileBytes(plain));
    EXPECT_EQ(fileBytes(twice), fileBytes(plain));

    // A channel outside 1..16 is refused and nothing is written.
    runRedirectTool({"redirect", in, dir.filePath("bad.mid"), "1", "17"}, &rc);
    EXPECT_EQ(rc, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.mid")));
}
