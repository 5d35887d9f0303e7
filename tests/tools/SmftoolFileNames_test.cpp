// smftool takes its file names as the bytes of its command line: a song whose
// name holds a byte that is no UTF-8 is read, and a save writes exactly the
// name asked for, never another one with exit 0.
#include "support/RawNames.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace testutil;

namespace {

// The argument for the shell's printf %b: bytes above 0x7F as octal escapes,
// so that the process's arguments hold them as they are.
QString shellBytes(const QByteArray& b)
{
    QString out;
    for (const char c : b) {
        const auto u = uint8_t(c);
        if (u >= 0x80 || c == '\\') out += QStringLiteral("\\0%1").arg(u, 3, 8, QLatin1Char('0'));
        else out += QLatin1Char(c);
    }
    return out;
}

// smftool in `folder`, its arguments made of these bytes.
ToolRun runWithBytes(const QString& folder, const QList<QByteArray>& args)
{
    QString script = QStringLiteral("cd \"$0\" && exec \"$1\"");
    QStringList params{folder, smftoolPath()};
    for (const QByteArray& a : args) {
        script += QStringLiteral(" \"$(printf '%b' \"$%1\")\"").arg(params.size());
        params << shellBytes(a);
    }
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script} + params);
    return finishToolRun(p);
}

QByteArray smallSong()
{
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
           chunk(ev(0, {0xC0, 4}) + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot());
}

}  // namespace

TEST(SmftoolFileNames, ASongIsReadAndSavedUnderExactlyTheNamedBytes)
{
    struct Case {
        const char* what;
        QByteArray name;
        QString shown;  // how a message names it
    };
    const Case cases[] = {
        {"plain ASCII", "plain.mid", "plain.mid"},
        {"UTF-8", "Gr\xc3\xbc\xc3\x9f" "e.mid", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e.mid")},
        {"lone Latin-1 byte", "in\xfc.mid", "in\\xFC.mid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawDir raw;
        const QTemporaryDir& dir = raw.dir;
        const QByteArray& folder = raw.bytes;
        ASSERT_TRUE(putRaw(folder + '/' + c.name, smallSong()));
        ToolRun r = runWithBytes(dir.path(), {"dump", c.name});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("track 0")) << r.out.toStdString();

        const QByteArray out = "out" + c.name;
        r = runWithBytes(dir.path(), {"convert", c.name, out, "--format", "1"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        std::vector<QByteArray> both{c.name, out};
        std::sort(both.begin(), both.end());
        EXPECT_EQ(rawEntries(folder), both);
        r = runWithBytes(dir.path(), {"dump", folder + '/' + out});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();

        // A missing one is told by the name asked for.
        r = runWithBytes(dir.path(), {"dump", "no" + c.name});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("\"no" + c.shown + "\"")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("No such file or directory")) << r.err.toStdString();
    }
}
