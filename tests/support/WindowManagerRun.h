#pragma once
// For window tests that need a real window manager (frames, stacking): the
// named tests of this binary run again in a child process on a fresh X
// display (1024 x 768 unless told) with the openbox window manager. The
// child sees VELMORA_TEST_X11 and takes the X platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace windowtest {

inline bool onXDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs the tests `filter` names under Xvfb and openbox, expecting
// `passed` of them to pass; a machine without them skips.
inline void runUnderWindowManager(const QString& filter, int passed = 1, const QString& screen = QStringLiteral("1024x768"),
                                  int timeoutMs = 300000)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) GTEST_SKIP() << "needs Xvfb and openbox";
    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        screen + QStringLiteral("x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(60000)) number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "the X server gave no display";
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.start(openbox, {});
    ASSERT_TRUE(wm.waitForStarted());
    QProcess child;
    env.insert(QStringLiteral("VELMORA_TEST_X11"), QStringLiteral("1"));
    // The X platform's accessibility bus keeps a buffer to the end; the
    // program's own leaks are checked by the offscreen runs.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    EXPECT_TRUE(child.waitForFinished(timeoutMs));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    const QByteArray summary = "[  PASSED  ] " + QByteArray::number(passed) + (passed == 1 ? " test." : " tests.");
    EXPECT_TRUE(out.contains(summary)) << out.toStdString();
    wm.terminate();
    wm.waitForFinished(30000);
    server.terminate();
    server.waitForFinished(30000);
}

}  // namespace windowtest
