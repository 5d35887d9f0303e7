// The Settings menu's Export from the command line: the stored settings as
// the registry editor's text, and a file that cannot be written told.
#include "app/Settings.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace testutil;

TEST(SmftoolSettingsExport, WritesTheStoredSettingsAndTellsAFileItCannotWrite)
{
    QTemporaryDir dir, config;
    const QByteArray oldConfig = qgetenv("VELMORA_CONFIG_DIR");
    qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    {
        vlx::Settings s;
        s.WriteStrToUserRegistry("Lang", "de");
        s.WriteIntToUserRegistry("Volume", 127);
        s.WriteStrToUserRegistrySubdir("Yamaha Genos", "Path", "C:\\Songs\\a.mid");
    }
    const QString out = dir.filePath("VelmoraXI64.reg");
    ToolRun r = runSmftool({"settings", "export", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readFileBytes(out), QByteArray("Windows Registry Editor Version 5.00\r\n"
                                             "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI]\r\n"
                                             "\"Lang\"=\"de\"\r\n\"Volume\"=dword:0000007F\r\n"
                                             "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI\\Yamaha Genos]\r\n"
                                             "\"Path\"=\"C:\\\\Songs\\\\a.mid\"\r\n"));

    // A folder that is a plain file: nothing written, the reason told, exit 1.
    writeFileBytes(dir.filePath("plain"), "x");
    r = runSmftool({"settings", "export", dir.filePath("plain/out.reg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("smftool settings: ")) << r.err.toStdString();
    EXPECT_EQ(runSmftool({"settings", "import", out}).code, 2);  // importing is not offered
    qputenv("VELMORA_CONFIG_DIR", oldConfig);
}
