// Test entry: every test binary runs with its settings store and data folder
// in a fresh temporary directory, so no test touches the user's files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <unistd.h>

#ifdef VELMORA_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("VELMORA_CONFIG_DIR", (tmp.path() + "/config").toUtf8());
    qputenv("VELMORA_DATA_DIR", (tmp.path() + "/data").toUtf8());
    qputenv("HOME", tmp.path().toUtf8());
    // Test binaries run side by side, each program on a JACK server of its
    // own: their clients must not share names (see JackClientName).
    if (!qEnvironmentVariableIsSet("VELMORA_JACK_CLIENT_TAG"))
        qputenv("VELMORA_JACK_CLIENT_TAG", "-" + QByteArray::number(qint64(getpid())));
#ifdef VELMORA_TEST_GUI
    // Windows are shown on one screen of 1600 x 1000 pixels, a common desktop
    // that the main window must fit on; VELMORA_TEST_SCREEN ("1024x768")
    // gives a test run another size.
    {
        int width = 1600, height = 1000;
        const QList<QByteArray> size = qgetenv("VELMORA_TEST_SCREEN").split('x');
        if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
            width = size[0].toInt();
            height = size[1].toInt();
        }
        QFile screen(tmp.path() + "/screen.json");
        if (screen.open(QIODevice::WriteOnly)) {
            screen.write(QByteArray(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": )") +
                         QByteArray::number(width) + R"(, "height": )" + QByteArray::number(height) +
                         R"(, "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
            screen.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName()).toUtf8());
        }
    }
    // A test that needs a real window manager's frames runs again on an X
    // display of its own (VELMORA_TEST_X11 with DISPLAY set).
    if (!qEnvironmentVariableIsEmpty("VELMORA_TEST_X11")) qputenv("QT_QPA_PLATFORM", "xcb");
    // Windows under test play into no port of the system; tests that need
    // ports give the player their own.
    if (qEnvironmentVariableIsEmpty("VELMORA_PLAYER_PORTS")) qputenv("VELMORA_PLAYER_PORTS", "none");
    // They see one stand-in audio output that never opens, so that a start
    // does not report a computer without one; a test of that empties it.
    if (!qEnvironmentVariableIsSet("VELMORA_AUDIO_OUTPUTS")) qputenv("VELMORA_AUDIO_OUTPUTS", "Test output");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    // Tests find smftool, the test plug-ins and the artifacts folder beside
    // this binary. Qt keeps the binary's path from its first lookup, so it is
    // looked up here, while the file is surely there: building another test
    // binary relinks this one, and a process whose file was replaced while it
    // runs can no longer tell where that file lies.
    QCoreApplication::applicationFilePath();
    return RUN_ALL_TESTS();
}
