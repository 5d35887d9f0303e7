#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

using namespace vlx;

namespace {

struct ErrorLog {
    struct Entry {
        bool IsBox;
        QString Message;
    };
    std::vector<Entry> entries;
    TMyRegistryError handler()
    {
        return [this](TMyRegistry&, bool IsBox, const QString& msg) { entries.push_back({IsBox, msg}); };
    }
};

}  // namespace

class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("store.ini")); }

    // A component set up as the program's settings functions set it up.
    TMyRegistry reg(const QString& path = QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\"), bool canCreate = true,
                    bool saveNew = false)
    {
        TMyRegistry r(file());
        r.RootKey = kHKEY_CURRENT_USER;
        r.RegPath = path;
        r.CanCreate = canCreate;
        r.SaveNewKey = saveNew;
        r.ShowMessageBox = [this](const QString& caption, const QString& text) { boxes << caption + u'|' + text; };
        EXPECT_TRUE(r.Open());
        return r;
    }
    QStringList boxes;
};

namespace {

const QString kProduct = QStringLiteral("SOFTWARE\\Ostrel\\Velmora XI");

}  // namespace

TEST_F(RegistryTest, OpenRefusesBlankPathAndCompletesTheBackslash)
{
    TMyRegistry r(file());
    r.RegPath = QStringLiteral("   ");
    r.ShowMessageBox = [this](const QString& caption, const QString& text) { boxes << caption + u'|' + text; };
    EXPECT_FALSE(r.Open());
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Error|You must insert a registry string !!")});
    // Operations on the closed component fail quietly instead of touching anything.
    r.SaveNewKey = false;
    EXPECT_EQ(r.ReadInteger(QString(), QStringLiteral("X"), 7), 7);

    ErrorLog log;
    r.OnError = log.handler();
    r.RegPath = QString();
    EXPECT_FALSE(r.Open());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.entries[0].IsBox);
    EXPECT_EQ(boxes.size(), 1);  // the event took it, no second box

    r.RegPath = QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI");
    EXPECT_TRUE(r.Open());
    EXPECT_EQ(r.RegPath, QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\"));
}

TEST_F(RegistryTest, ValuesOfEachKindRoundTrip)
{
    TMyRegistry r = reg();
    const QStringList texts = {
        QString(),
        QStringLiteral("de"),
        QStringLiteral("C:\\Songs\\a.mid"),
        QStringLiteral("a, b; c = \"d\" #e [f] @g"),
        QStringLiteral("  blanks  "),
        QStringLiteral("line1\nline2\r\tend"),
        QStringLiteral("sz:dword:00000001"),
        QString::fromUtf8("Ölkännchen – 日本"),
    };
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(r.WriteString(QString(), QStringLiteral("S%1").arg(i), texts[i]));
    const std::vector<int32_t> ints = {0, 1, -1, 127, -9999, INT32_MIN, INT32_MAX};
    for (size_t i = 0; i < ints.size(); ++i)
        ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("I%1").arg(i), ints[i]));
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    ASSERT_TRUE(r.WriteBinary(QString(), QStringLiteral("B0"), QByteArray()));
    ASSERT_TRUE(r.WriteBinary(QString(), QStringLiteral("B1"), all));
    ASSERT_TRUE(r.WriteBool(QString(), QStringLiteral("T"), true));
    ASSERT_TRUE(r.WriteBool(QString(), QStringLiteral("F"), false));
    r.Close();

    // A fresh component on the same file reads everything back.
    TMyRegistry q = reg(kProduct, false);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(q.ReadString(QString(), QStringLiteral("S%1").arg(i), QStringLiteral("?")), texts[i]) << i;
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(q.ReadInteger(QString(), QStringLiteral("I%1").arg(i), 42), ints[i]) << i;
    EXPECT_EQ(q.ReadBinary(QString(), QStringLiteral("B0"), "x"), QByteArray());
    EXPECT_EQ(q.ReadBinary(QString(), QStringLiteral("B1"), "x"), all);
    EXPECT_TRUE(q.ReadBool(QString(), QStringLiteral("T"), false));
    EXPECT_FALSE(q.ReadBool(QString(), QStringLiteral("F"), true));
    // Booleans are 32-bit integers 1 and 0.
    EXPECT_EQ(q.ReadInteger(QString(), QStringLiteral("T"), 5), 1);
    EXPECT_EQ(q.ReadInteger(QString(), QStringLiteral("F"), 5), 0);

    const RegistryStore store(file());
    EXPECT_EQ(store.readValue(kHKEY_CURRENT_USER, kProduct, QStringLiteral("I3"))->Type, RegType::DWord);
    EXPECT_EQ(store.readValue(kHKEY_CURRENT_USER, kProduct, QStringLiteral("S1"))->Type, RegType::String);
    EXPECT_EQ(store.readValue(kHKEY_CURRENT_USER, kProduct, QStringLiteral("B1"))->Type, RegType::Binary);
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    TMyRegistry r = reg(QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\Yamaha Genos\\"));
    ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("DSP1FormLeft"), 120));
    EXPECT_TRUE(r.ValueExists(QString(), QStringLiteral("Dsp1FormLeft")));
    EXPECT_EQ(r.ReadInteger(QString(), QStringLiteral("dsp1formleft"), 0), 120);
    ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("Dsp1FormLeft"), 300));
    r.Close();

    // Keys too: another spelling of the path reaches the same key.
    TMyRegistry q = reg(QStringLiteral("\\software\\OSTREL\\velmora xi\\YAMAHA GENOS\\"), false);
    EXPECT_EQ(q.ReadInteger(QString(), QStringLiteral("DSP1FORMLEFT"), 0), 300);
    ASSERT_TRUE(q.WriteInteger(QString(), QStringLiteral("dsp2formleft"), 5));

    const RegistryStore store(file());
    EXPECT_EQ(store.subkeyNames(kHKEY_CURRENT_USER, kProduct), QStringList{QStringLiteral("Yamaha Genos")});
    EXPECT_EQ(store.valueNames(kHKEY_CURRENT_USER, kProduct + QStringLiteral("\\Yamaha Genos")),
              (QStringList{QStringLiteral("DSP1FormLeft"), QStringLiteral("dsp2formleft")}));
}

TEST_F(RegistryTest, NamesWithSeparatorsAndEscapesStayApart)
{
    // Names the store file itself uses for structure must not collide with real names.
    const QStringList names = {QStringLiteral("a/b"),  QStringLiteral("a\\b"), QStringLiteral("%."),
                               QStringLiteral("%@"),   QStringLiteral("%25"),  QStringLiteral("%2F"),
                               QStringLiteral("General"), QStringLiteral("x y"), QString()};
    TMyRegistry r = reg();
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(r.WriteInteger(QString(), names[i], i + 1));
    ASSERT_TRUE(r.WriteString(QStringLiteral("Sub/Key"), QStringLiteral("v"), QStringLiteral("slash key")));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(r.ReadInteger(QString(), names[i], -5), i + 1) << names[i].toStdString();
    EXPECT_EQ(r.ReadString(QStringLiteral("Sub/Key"), QStringLiteral("v"), QString()), QStringLiteral("slash key"));

    const RegistryStore store(file());
    QStringList expected = names;
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(store.valueNames(kHKEY_CURRENT_USER, kProduct), expected);
    EXPECT_EQ(store.subkeyNames(kHKEY_CURRENT_USER, kProduct), QStringList{QStringLiteral("Sub/Key")});
}

TEST_F(RegistryTest, ReadersAndTheirDefaults)
{
    ErrorLog log;
    {
        // A missing integer with SaveNewKey is stored with its default, in that key only.
        TMyRegistry r = reg(QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\"), true, true);
        r.OnError = log.handler();
        EXPECT_EQ(r.ReadInteger(QStringLiteral("Sub"), QStringLiteral("Count"), 17), 17);
        // A missing string reads as empty, not as its default, and is then not written back ...
        EXPECT_EQ(r.ReadString(QString(), QStringLiteral("Name"), QStringLiteral("dflt")), QString());
        // ... but with an empty default the empty string is stored.
        EXPECT_EQ(r.ReadString(QString(), QStringLiteral("Empty"), QString()), QString());
    }
    const RegistryStore store(file());
    const QString sub = kProduct + QStringLiteral("\\Sub");
    ASSERT_TRUE(store.valueExists(kHKEY_CURRENT_USER, sub, QStringLiteral("Count")));
    EXPECT_EQ(store.readValue(kHKEY_CURRENT_USER, sub, QStringLiteral("Count"))->DWord, 17u);
    EXPECT_FALSE(store.valueExists(kHKEY_CURRENT_USER, kProduct, QStringLiteral("Count")));
    EXPECT_FALSE(store.valueExists(kHKEY_CURRENT_USER, kProduct, QStringLiteral("Name")));
    EXPECT_TRUE(store.valueExists(kHKEY_CURRENT_USER, kProduct, QStringLiteral("Empty")));
    // The missing integer was reported without a box; the missing strings were no error.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_FALSE(log.entries[0].IsBox);

    TMyRegistry r = reg();
    r.OnError = log.handler();
    ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("Two"), 2));
    ASSERT_TRUE(r.WriteString(QString(), QStringLiteral("Text"), QStringLiteral("12")));
    ASSERT_TRUE(r.WriteBinary(QString(), QStringLiteral("Bin"), QByteArray("\x01", 1)));
    log.entries.clear();
    EXPECT_TRUE(r.ReadBool(QString(), QStringLiteral("Two"), false));
    // A value of another kind gives the default, reported without a box.
    EXPECT_FALSE(r.ReadBool(QString(), QStringLiteral("Text"), false));
    EXPECT_EQ(r.ReadInteger(QString(), QStringLiteral("Text"), -3), -3);
    EXPECT_EQ(r.ReadString(QString(), QStringLiteral("Two"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(r.ReadInteger(QString(), QStringLiteral("Bin"), 9), 9);
    EXPECT_EQ(log.entries.size(), 4u);
    for (const auto& e : log.entries)
        EXPECT_FALSE(e.IsBox);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RegistryTest, KeysDeleteWithTheirSubtree)
{
    TMyRegistry r = reg();
    ASSERT_TRUE(r.WriteString(QStringLiteral("A\\B\\C"), QStringLiteral("v"), QStringLiteral("x")));
    ASSERT_TRUE(r.WriteString(QStringLiteral("A\\D"), QStringLiteral("v"), QStringLiteral("y")));
    EXPECT_TRUE(r.KeyExists(QString(), QStringLiteral("A")));
    EXPECT_TRUE(r.KeyExists(QStringLiteral("A"), QStringLiteral("b")));
    EXPECT_FALSE(r.KeyExists(QStringLiteral("A"), QStringLiteral("C")));

    EXPECT_TRUE(r.DeleteKey(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_FALSE(r.KeyExists(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(r.KeyExists(QStringLiteral("A"), QStringLiteral("D")));
    // A key emptied of its last subkey and value still exists.
    EXPECT_TRUE(r.DeleteValue(QStringLiteral("A\\D"), QStringLiteral("V")));
    EXPECT_TRUE(r.DeleteKey(QString(), QStringLiteral("A\\D")));
    EXPECT_TRUE(r.KeyExists(QString(), QStringLiteral("A")));

    ErrorLog log;
    r.OnError = log.handler();
    EXPECT_FALSE(r.DeleteValue(QString(), QStringLiteral("Nope")));
    EXPECT_FALSE(r.DeleteKey(QString(), QStringLiteral("Nokey")));
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_FALSE(log.entries[0].IsBox);
    EXPECT_EQ(log.entries[0].Message, QStringLiteral("The Value Nope was not deleted!"));
    EXPECT_EQ(log.entries[1].Message, QStringLiteral("The key Nokey was not deleted!"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RegistryTest, WriteFailuresAreReportedWithABox)
{
    // Without CanCreate a missing key cannot be written.
    {
        TMyRegistry r = reg(QStringLiteral("\\SOFTWARE\\Missing\\"), false);
        EXPECT_FALSE(r.WriteInteger(QString(), QStringLiteral("X"), 1));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error|")));
        EXPECT_FALSE(RegistryStore(file()).keyExists(kHKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Missing")));
    }
    // A store file that cannot be written (its folder is a plain file).
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TMyRegistry r(dir.filePath(QStringLiteral("blocker/store.ini")));
    r.RootKey = kHKEY_CURRENT_USER;
    r.RegPath = kProduct;
    r.CanCreate = true;
    ErrorLog log;
    r.OnError = log.handler();
    r.ShowMessageBox = [this](const QString& caption, const QString& text) { boxes << caption + u'|' + text; };
    ASSERT_TRUE(r.Open());
    EXPECT_FALSE(r.WriteString(QString(), QStringLiteral("Lang"), QStringLiteral("de")));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.entries[0].IsBox);
    // The system's reason on a line of its own.
    EXPECT_TRUE(log.entries[0].Message.endsWith(QStringLiteral("store.ini cannot be written.\r") +
                                                QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << log.entries[0].Message.toStdString();
    EXPECT_EQ(boxes.size(), 1);  // only the earlier one: the event took this failure
    // What was not written is not seen afterwards either.
    EXPECT_FALSE(r.ValueExists(QString(), QStringLiteral("Lang")));
}

TEST_F(RegistryTest, RootKeys)
{
    for (int root : std::initializer_list<int>{kHKEY_CLASSES_ROOT, kHKEY_CURRENT_USER, kHKEY_LOCAL_MACHINE, kHKEY_USERS, kHKEY_CURRENT_CONFIG,
                     kHKEY_DYN_DATA, 6, -1, 1000}) {
        TMyRegistry r(file());
        r.RootKey = root;
        r.RegPath = QStringLiteral("\\SOFTWARE\\Test");
        r.CanCreate = true;
        ASSERT_TRUE(r.Open());
        ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("Root"), root));
    }
    const RegistryStore store(file());
    const QString path = QStringLiteral("SOFTWARE\\Test");
    EXPECT_EQ(store.readValue(kHKEY_CURRENT_USER, path, QStringLiteral("Root"))->DWord, 1u);
    EXPECT_EQ(store.readValue(kHKEY_CLASSES_ROOT, path, QStringLiteral("Root"))->DWord, 0u);
    // Unknown ordinals select HKEY_LOCAL_MACHINE: the last of them wrote there.
    EXPECT_EQ(store.readValue(kHKEY_LOCAL_MACHINE, path, QStringLiteral("Root"))->DWord, 1000u);
    EXPECT_EQ(RootKeyName(7), QStringLiteral("HKEY_LOCAL_MACHINE"));
}

TEST_F(RegistryTest, DamagedStoreFileReadsAsDefaults)
{
    QByteArray garbage;
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.append(char(x >> 24));
    }
    // Lines that look like entries but carry no known type, or a broken one.
    garbage += "\n[HKEY_CURRENT_USER]\nSOFTWARE\\Ostrel\\Velmora%20XI\\Lang=de\n"
               "SOFTWARE\\Ostrel\\Velmora%20XI\\N=dword:12\nSOFTWARE\\Ostrel\\Velmora%20XI\\B=hex:1,zz\n"
               "SOFTWARE\\Ostrel\\Velmora%20XI\\L=a, b\nSOFTWARE\\Ostrel\\Velmora%20XI\\V=@Variant(\\0\\xff)\n";
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
    f.close();

    TMyRegistry r = reg();
    // The hand-made entries after the garbage were taken in, each of no readable kind.
    EXPECT_TRUE(r.ValueExists(QString(), QStringLiteral("Lang")));
    EXPECT_TRUE(r.ValueExists(QString(), QStringLiteral("L")));
    for (const char* name : {"Lang", "N", "B", "L", "V", "Missing"}) {
        EXPECT_EQ(r.ReadInteger(QString(), QLatin1String(name), 77), 77) << name;
        EXPECT_EQ(r.ReadString(QString(), QLatin1String(name), QStringLiteral("d")),
                  r.ValueExists(QString(), QLatin1String(name)) ? QStringLiteral("d") : QString())
            << name;
        EXPECT_EQ(r.ReadBinary(QString(), QLatin1String(name), "d"), QByteArray("d")) << name;
    }
    // The store stays usable.
    ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("After"), 5));
    EXPECT_EQ(r.ReadInteger(QString(), QStringLiteral("After"), 0), 5);
}

TEST_F(RegistryTest, BatchedWritesAreSeenAtOnceAndWrittenAtTheEnd)
{
    TMyRegistry r = reg();
    r.BeginUpdate();
    ASSERT_TRUE(r.WriteInteger(QString(), QStringLiteral("A"), 1));
    ASSERT_TRUE(r.WriteString(QStringLiteral("Sub"), QStringLiteral("B"), QStringLiteral("b")));
    EXPECT_EQ(r.ReadInteger(QString(), QStringLiteral("A"), 0), 1);
    EXPECT_FALSE(QFile::exists(file()));
    r.EndUpdate();
    EXPECT_TRUE(QFile::exists(file()));
    TMyRegistry q = reg(kProduct, false);
    EXPECT_EQ(q.ReadString(QStringLiteral("Sub"), QStringLiteral("B"), QString()), QStringLiteral("b"));
    EXPECT_TRUE(boxes.isEmpty());

    // A batch that cannot be written is reported once, with a box.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TMyRegistry bad(dir.filePath(QStringLiteral("blocker/store.ini")));
    bad.RootKey = kHKEY_CURRENT_USER;
    bad.RegPath = kProduct;
    bad.CanCreate = true;
    bad.ShowMessageBox = [this](const QString& caption, const QString& text) { boxes << caption + u'|' + text; };
    ASSERT_TRUE(bad.Open());
    bad.BeginUpdate();
    EXPECT_TRUE(bad.WriteInteger(QString(), QStringLiteral("A"), 1));
    EXPECT_TRUE(bad.WriteInteger(QString(), QStringLiteral("B"), 2));
    bad.EndUpdate();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error|")));
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("store.ini cannot be written.\r") +
                                  QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << boxes[0].toStdString();
    // The store is usable again afterwards, and still reports what it cannot write.
    EXPECT_FALSE(bad.WriteInteger(QString(), QStringLiteral("C"), 3));
    EXPECT_EQ(boxes.size(), 2);
}

// Names found without regard to case follow every change of the store: a
// write, a delete of a value or of a key with its subtree, a batch, and a
// file changed on disk. Where a hand-written file holds one name in several
// spellings, the first in code order is read, and after it is deleted the
// next.
TEST(RegistryNames, FoundWithoutCaseTheyFollowEveryChange)
{
    QTemporaryDir dir;
    const auto file = [&] { return dir.filePath(QStringLiteral("store.ini")); };
    TMyRegistry r(file());
    r.RootKey = kHKEY_CURRENT_USER;
    r.RegPath = QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\");
    r.CanCreate = true;
    r.SaveNewKey = false;
    ASSERT_TRUE(r.Open());
    // Looked for (without making the key) in other spellings than written.
    const auto seen = [&](const QString& section, const QString& name) {
        r.CanCreate = false;
        const QString v = r.ValueExists(section.toUpper(), name.toUpper())
                              ? r.ReadString(section.toLower(), name.toLower(), "?")
                              : QStringLiteral("-");
        r.CanCreate = true;
        return v;
    };
    ASSERT_TRUE(r.WriteString(QString(), QStringLiteral("Lang"), QStringLiteral("de")));
    ASSERT_TRUE(r.WriteString(QStringLiteral("Yamaha Genos\\Slots"), QStringLiteral("Slot1"), QStringLiteral("a")));
    ASSERT_TRUE(r.WriteString(QStringLiteral("Yamaha Genos"), QStringLiteral("Name"), QStringLiteral("b")));
    EXPECT_EQ(seen(QString(), QStringLiteral("Lang")), QStringLiteral("de"));
    EXPECT_EQ(seen(QStringLiteral("Yamaha Genos\\Slots"), QStringLiteral("Slot1")), QStringLiteral("a"));
    // Another spelling writes the stored one.
    ASSERT_TRUE(r.WriteString(QStringLiteral("YAMAHA GENOS"), QStringLiteral("NAME"), QStringLiteral("c")));
    EXPECT_EQ(seen(QStringLiteral("Yamaha Genos"), QStringLiteral("Name")), QStringLiteral("c"));

    EXPECT_TRUE(r.DeleteValue(QString(), QStringLiteral("LANG")));
    EXPECT_EQ(seen(QString(), QStringLiteral("Lang")), QStringLiteral("-"));
    EXPECT_TRUE(r.DeleteKey(QStringLiteral("yamaha genos"), QStringLiteral("SLOTS")));
    EXPECT_EQ(seen(QStringLiteral("Yamaha Genos\\Slots"), QStringLiteral("Slot1")), QStringLiteral("-"));
    EXPECT_FALSE(r.KeyExists(QStringLiteral("Yamaha Genos"), QStringLiteral("slots")));
    EXPECT_TRUE(r.KeyExists(QString(), QStringLiteral("yamaha genos")));
    ASSERT_TRUE(r.WriteString(QStringLiteral("Yamaha Genos\\Slots"), QStringLiteral("Slot2"), QStringLiteral("d")));
    EXPECT_EQ(seen(QStringLiteral("Yamaha Genos\\Slots"), QStringLiteral("Slot2")), QStringLiteral("d"));
    EXPECT_TRUE(r.DeleteKey(QString(), QStringLiteral("YAMAHA genos")));
    EXPECT_FALSE(r.KeyExists(QString(), QStringLiteral("Yamaha Genos")));
    EXPECT_EQ(seen(QStringLiteral("Yamaha Genos"), QStringLiteral("Name")), QStringLiteral("-"));

    r.BeginUpdate();
    ASSERT_TRUE(r.WriteString(QStringLiteral("Tyros5"), QStringLiteral("Batch"), QStringLiteral("e")));
    EXPECT_EQ(seen(QStringLiteral("Tyros5"), QStringLiteral("Batch")), QStringLiteral("e"));
    r.EndUpdate();
    EXPECT_EQ(seen(QStringLiteral("Tyros5"), QStringLiteral("Batch")), QStringLiteral("e"));

    // Written by hand: one value in three spellings, a key without its
    // marker entry, and the value written above gone.
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[HKEY_CURRENT_USER]\n"
            "SOFTWARE\\Ostrel\\Velmora%20XI\\name=sz:lower\n"
            "SOFTWARE\\Ostrel\\Velmora%20XI\\NAME=sz:upper\n"
            "SOFTWARE\\Ostrel\\Velmora%20XI\\Name=sz:mixed\n"
            "SOFTWARE\\Ostrel\\Velmora%20XI\\Korg\\Part=sz:f\n");
    f.close();
    EXPECT_EQ(seen(QStringLiteral("Tyros5"), QStringLiteral("Batch")), QStringLiteral("-"));
    EXPECT_EQ(seen(QStringLiteral("korg"), QStringLiteral("part")), QStringLiteral("f"));
    EXPECT_EQ(r.ReadString(QString(), QStringLiteral("Name"), "?"), QStringLiteral("mixed"));
    EXPECT_EQ(r.ReadString(QString(), QStringLiteral("nAME"), "?"), QStringLiteral("upper"));
    EXPECT_TRUE(r.DeleteValue(QString(), QStringLiteral("NAME")));
    EXPECT_EQ(r.ReadString(QString(), QStringLiteral("nAME"), "?"), QStringLiteral("mixed"));
    EXPECT_TRUE(r.DeleteValue(QString(), QStringLiteral("Name")));
    EXPECT_EQ(r.ReadString(QString(), QStringLiteral("nAME"), "?"), QStringLiteral("lower"));
    const RegistryStore store(file());
    EXPECT_EQ(store.valueNames(kHKEY_CURRENT_USER, kProduct), QStringList{QStringLiteral("name")});
}
