// Test entry: every test binary runs with its settings store and data folder
// in a fresh temporary directory, so no test touches the user's files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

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
#ifdef VELMORA_TEST_GUI
    // Windows under test play into no port of the system; tests that need
    // ports give the player their own.
    if (qEnvironmentVariableIsEmpty("VELMORA_PLAYER_PORTS")) qputenv("VELMORA_PLAYER_PORTS", "none");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
