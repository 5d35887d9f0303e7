/*
 * Checks that DataPath takes the folder from the environment variable, reducing its trailing
 * slashes to one, and otherwise uses a subfolder of the user's documents folder.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

using namespace vlx;

TEST(DataPath, FollowsTheEnvironmentElseTheDocumentsFolder)
{
    const QByteArray old = qgetenv("VELMORA_DATA_DIR");
    qputenv("VELMORA_DATA_DIR", "/tmp/velmora-data//");
    EXPECT_EQ(DataPath(), QStringLiteral("/tmp/velmora-data/"));
    qunsetenv("VELMORA_DATA_DIR");
    EXPECT_EQ(DataPath(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Velmora XI/"));
    qputenv("VELMORA_DATA_DIR", old);
}
