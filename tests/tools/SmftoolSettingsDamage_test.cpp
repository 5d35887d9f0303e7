// A command that finds the settings file damaged keeps a copy of it, keeps
// every readable value and says so once.
#include "platform/Registry.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace testutil;

TEST(SmftoolSettingsDamage, ACommandTellsADamagedSettingsFileOnce)
{
    QTemporaryDir dir, config;
    const QByteArray oldConfig = qgetenv("VELMORA_CONFIG_DIR");
    qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    const QString song = QString::fromLatin1(kCorpus) + "/keep_on_rolling.mid";
    const QString one = dir.filePath("one.mid");
    ToolRun r = runSmftool({"effects", "set", song, one, "--model", "97", "--block", "chorus", "--type", "66/17"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(runSmftool({"effects", "slot", "save", one, "--model", "97", "--block", "chorus"}).code, 0);
    const QString store = QDir(config.path()).filePath("Velmora XI.ini");
    const QString listed = runSmftool({"effects", "slot", "list", "--model", "97"}).out;
    ASSERT_TRUE(listed.contains("PSR-SX900\tchorus\t53;")) << listed.toStdString();

    QByteArray bytes = readFileBytes(store);
    bytes.insert(bytes.indexOf('\n') + 1, "He said \"hello\n");
    {
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    r = runSmftool({"effects", "slot", "list", "--model", "97"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, listed);
    // The notice names the line left out (the stray quote, line 2) and the copy.
    EXPECT_EQ(r.err, "The settings file \"" + store + "\" was damaged. 1 line(s) could not be read and were left out "
                     "(line 2); every other setting was kept. A copy of the file as it was is in \"" + store +
                         ".damaged\".\n");
    EXPECT_EQ(readFileBytes(store + ".damaged"), bytes);
    r = runSmftool({"effects", "slot", "list", "--model", "97"});
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(r.err, QString());  // the mended file is sound
    qputenv("VELMORA_CONFIG_DIR", oldConfig);
}
