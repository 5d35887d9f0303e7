/*
 * Checks the text that RegistryExportText builds from a store, byte for byte, and the file that
 * SettingsExportFile writes from it. The fixture gives each test a store in its own temporary
 * folder; put() fills it below one fixed key and text() exports that key. Expected results are put
 * together from the shared header and key line, so a change to line ends, digit case or ordering
 * shows up as a mismatch. The last test writes its value through Settings on the same store file
 * and compares the file on disk.
 */
#include "app/RegistryExport.h"
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vlx;

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Ostrel\\Velmora XI");
const QByteArray kHeader = "Windows Registry Editor Version 5.00\r\n";
// Starts with a line break of its own, which gives the blank line between the header and the key.
const QByteArray kKeyLine = "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI]\r\n";

}  // namespace

class RegistryExportTest : public ::testing::Test {
protected:
    // Must stay declared ahead of store, whose initializer asks it for a path.
    QTemporaryDir dir;
    RegistryStore store{dir.filePath(QStringLiteral("store.ini"))};

    // An empty subkey means the exported key itself. A failed ASSERT here leaves only put(), not
    // the calling test, which then goes on to its comparison.
    void put(const QString& subkey, const QString& name, const RegValue& v)
    {
        const QString path = subkey.isEmpty() ? kKey : kKey + u'\\' + subkey;
        ASSERT_TRUE(store.createKey(kHKEY_CURRENT_USER, path));
        ASSERT_TRUE(store.writeValue(kHKEY_CURRENT_USER, path, name, v));
    }
    QByteArray text(const QString& key = kKey) { return RegistryExportText(store, key); }
};

namespace {

// Counts upwards so that a lost or swapped byte shows in the hex text: bytes(27) ends in 1A.
QByteArray bytes(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i));
    return b;
}

}  // namespace

TEST_F(RegistryExportTest, SmallKey)
{
    put(QString(), QStringLiteral("Lang"), RegValue::string(QStringLiteral("de")));
    put(QString(), QStringLiteral("Volume"), RegValue::dword(127));
    EXPECT_EQ(text(), kHeader + kKeyLine + "\"Lang\"=\"de\"\r\n\"Volume\"=dword:0000007F\r\n");
    // A trailing backslash on the key path is dropped.
    EXPECT_EQ(text(kKey + u'\\'), text());
}

TEST_F(RegistryExportTest, ValueKinds)
{
    put(QString(), QString(), RegValue::string(QStringLiteral("default")));
    put(QString(), QStringLiteral("Minus"), RegValue::dword(uint32_t(-1)));
    put(QString(), QStringLiteral("Path\\Name \"q\""), RegValue::string(QStringLiteral("C:\\Songs\\a.mid \"x\"")));
    put(QString(), QStringLiteral("Umlaut"), RegValue{RegType::ExpandString, QString::fromUtf8("Größe %TEMP%"), 0, 0, {}});
    put(QString(), QStringLiteral("Multi"), RegValue{RegType::MultiString, QStringLiteral("a\nb"), 0, 0, {}});
    put(QString(), QStringLiteral("Q"), RegValue{RegType::QWord, {}, 0, 5, {}});
    put(QString(), QStringLiteral("Empty"), RegValue::binary(QByteArray()));
    // The lines are expected by value name, not in the order of the puts: "Empty" is put last but
    // comes straight after the unnamed value, which is written as @.
    QByteArray expected = kHeader + kKeyLine;
    expected += "@=\"default\"\r\n";
    expected += "\"Empty\"=hex:\r\n";
    expected += "\"Minus\"=dword:FFFFFFFF\r\n";
    expected += "\"Multi\"=\"\"\r\n";
    expected += "\"Path\\\\Name \"q\"\"=\"C:\\\\Songs\\\\a.mid \"x\"\"\r\n";
    expected += "\"Q\"=\"\"\r\n";
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // \xDF escape.
    expected += "\"Umlaut\"=\"Gr\xF6\xDF" "e %TEMP%\"\r\n";  // Windows-1252
    EXPECT_EQ(text(), expected);
}

TEST_F(RegistryExportTest, BinaryLinesWrapAfterEvery25Bytes)
{
    put(QString(), QStringLiteral("B26"), RegValue::binary(bytes(26)));
    put(QString(), QStringLiteral("B27"), RegValue::binary(bytes(27)));
    put(QString(), QStringLiteral("B52"), RegValue::binary(QByteArray(52, char(0xAB))));
    // The first line holds 26 bytes and a break comes only when another byte follows, so B26 stays
    // on one line and B27 carries 1A over. For B52 the lines hold 26, 25 and 1 bytes.
    QByteArray expected = kHeader + kKeyLine;
    expected += "\"B26\"=hex:00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,10,11,12,13,14,15,16,17,18,19\r\n";
    expected += "\"B27\"=hex:00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,10,11,12,13,14,15,16,17,18,19,\\\r\n"
                "1A\r\n";
    QByteArray ab26, ab25;
    for (int i = 0; i < 26; ++i)
        ab26 += "AB,";
    for (int i = 0; i < 25; ++i)
        ab25 += "AB,";
    ab25.chop(1);  // bytes 26..50: the line goes on after byte 50
    expected += "\"B52\"=hex:" + ab26 + "\\\r\n" + ab25 + ",\\\r\nAB\r\n";
    EXPECT_EQ(text(), expected);
}

TEST_F(RegistryExportTest, SubkeysDepthFirst)
{
    put(QString(), QStringLiteral("Top"), RegValue::dword(1));
    put(QStringLiteral("Yamaha Genos"), QStringLiteral("Dsp1FormLeft"), RegValue::dword(2));
    put(QStringLiteral("Yamaha Genos\\Deeper"), QStringLiteral("V"), RegValue::string(QStringLiteral("x")));
    put(QStringLiteral("Korg Pa700"), QStringLiteral("SortSounds"), RegValue::dword(0));
    ASSERT_TRUE(store.createKey(kHKEY_CURRENT_USER, kKey + QStringLiteral("\\Empty")));
    // Outside the exported key: not written.
    ASSERT_TRUE(store.createKey(kHKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Ostrel\\Other")));
    // A key's own values come before its subkeys, and siblings go by name although Yamaha was put
    // first. Deeper follows its parent directly, and the key without values still gets its key
    // line.
    QByteArray expected = kHeader + kKeyLine + "\"Top\"=dword:00000001\r\n";
    expected += "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI\\Empty]\r\n";
    expected += "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI\\Korg Pa700]\r\n\"SortSounds\"=dword:00000000\r\n";
    expected += "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI\\Yamaha Genos]\r\n\"Dsp1FormLeft\"=dword:00000002\r\n";
    expected += "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Velmora XI\\Yamaha Genos\\Deeper]\r\n\"V\"=\"x\"\r\n";
    EXPECT_EQ(text(), expected);
}

TEST_F(RegistryExportTest, MissingKeyGivesItsKeyLineAlone)
{
    EXPECT_EQ(text(), kHeader + kKeyLine);
}

TEST_F(RegistryExportTest, ExportFileIsReplacedAndFailuresAreReported)
{
    Settings settings(store.file());
    settings.WriteStrToUserRegistry(QStringLiteral("Lang"), QStringLiteral("en"));
    const QString out = dir.filePath(QStringLiteral("VelmoraXI64.reg"));
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new export, so any old content left behind would show after the expected
    // text.
    old.write(QByteArray(5000, 'x'));
    old.close();
    QString error;
    ASSERT_TRUE(SettingsExportFile(QLatin1String(kProductExportKey), out, &error, store));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kHeader + kKeyLine + "\"Lang\"=\"en\"\r\n");
    f.close();

    // A file that cannot be created is reported, not passed over.
    const QString bad = dir.filePath(QStringLiteral("VelmoraXI64.reg/inside.reg"));
    EXPECT_FALSE(SettingsExportFile(QLatin1String(kProductExportKey), bad, &error, store));
    EXPECT_FALSE(error.isEmpty());
    // Only the result is checked here, as error may still hold the text of the call before.
    EXPECT_FALSE(SettingsExportFile(QLatin1String(kProductExportKey), QString(), &error, store));
}
