// A damaged settings file: the store keeps a copy of it as it was, tells the
// program once, and its next write keeps every value that could be read.
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vlx;

namespace {

const QString kPath = QStringLiteral("\\SOFTWARE\\Ostrel\\Velmora XI\\");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TMyRegistry reg(const QString& file)
{
    TMyRegistry r(file);
    r.RootKey = kHKEY_CURRENT_USER;
    r.RegPath = kPath;
    r.CanCreate = true;
    r.SaveNewKey = false;
    r.OnError = [](TMyRegistry&, bool, const QString&) {};
    EXPECT_TRUE(r.Open());
    return r;
}

// The values a user would lose: slots, rules and window places in keys of their own.
struct Stored {
    QString section, name;
    QString text;      // a string value, or
    int32_t number;    // an integer value when text is empty
};
const std::vector<Stored>& storedValues()
{
    static const std::vector<Stored> v = {
        {"", "Lang", "English", 0},
        {"", "MidiOutDevice", "", 3},
        {"Effects\\Tyros 5\\Reverb", "UserSlot1", "Hall 1, warm; long", 0},
        {"Effects\\Tyros 5\\Reverb", "UserSlot2", "a \"quoted\" name", 0},
        {"Revoicer", "Rule 01", "0,48,1 -> 0,50,2", 0},
        {"FormPlaces\\MixerForm", "Left", "", 120},
        {"FormPlaces\\MixerForm", "Top", "", 64},
    };
    return v;
}

void storeAll(const QString& file)
{
    TMyRegistry r = reg(file);
    for (const Stored& s : storedValues()) {
        if (s.text.isEmpty())
            ASSERT_TRUE(r.WriteInteger(s.section, s.name, s.number));
        else
            ASSERT_TRUE(r.WriteString(s.section, s.name, s.text));
    }
}

// Every stored value as the store reads it now.
std::vector<QString> readAllValues(TMyRegistry& r)
{
    std::vector<QString> out;
    for (const Stored& s : storedValues())
        out.push_back(s.text.isEmpty() ? QString::number(r.ReadInteger(s.section, s.name, -1))
                                       : r.ReadString(s.section, s.name, "<missing>"));
    return out;
}

std::vector<QString> expectedValues()
{
    std::vector<QString> out;
    for (const Stored& s : storedValues()) out.push_back(s.text.isEmpty() ? QString::number(s.number) : s.text);
    return out;
}

}  // namespace

TEST(RegistryDamage, EveryReadableValueSurvivesTheNextWriteAndACopyIsKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    storeAll(file);
    const QByteArray good = readAll(file);
    ASSERT_FALSE(good.isEmpty());
    TakeRegistryDamageNotices();
    EXPECT_FALSE(QFile::exists(RegistryDamageCopyPath(file)));  // a sound file is never copied

    // Each damage keeps the lines of the sound file whole and adds what
    // QSettings would misread.
    const qsizetype firstLineEnd = good.indexOf('\n') + 1;
    const qsizetype secondLineEnd = good.indexOf('\n', firstLineEnd) + 1;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        // A stray line with an open quote swallows the lines after it.
        {"stray quoted line", good.left(secondLineEnd) + "He said \"hello\n" + good.mid(secondLineEnd)},
        // A stray header without its ']' moves the keys below it.
        {"stray broken header", good.left(secondLineEnd) + "[HKEY_CURRENT_USER\n" + good.mid(secondLineEnd)},
        // A stray line ending in a backslash joins the next one.
        {"stray continued line", good.left(secondLineEnd) + "x\\\n" + good.mid(secondLineEnd)},
        // Garbage glued to the first header moves its whole section.
        {"garbage at the head", QByteArray("\x00\x13\xff\xfe\"garbage;=", 14) + good},
        // Garbage lines in front of the file.
        {"garbage lines at the head", QByteArray("\x01\x02\"\x7f\xc3\n;;\\\n", 10) + good},
        // The first header without its ']': every key below it would move.
        {"first header without its ]", good.left(good.indexOf(']')) + good.mid(good.indexOf(']') + 1)},
        // A header with bytes glued after its ']'.
        {"bytes after a header", good.left(firstLineEnd - 1) + "\x01x" + good.mid(firstLineEnd - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(file, c.bytes);
        QFile::remove(RegistryDamageCopyPath(file));
        {
            TMyRegistry r = reg(file);
            ASSERT_TRUE(r.WriteInteger("Effects", "NewValue", 7));  // the next write
        }
        TMyRegistry r = reg(file);
        EXPECT_EQ(readAllValues(r), expectedValues());
        EXPECT_EQ(r.ReadInteger("Effects", "NewValue", -1), 7);
        EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), c.bytes);
        EXPECT_EQ(TakeRegistryDamageNotices(), QStringList{file});
        EXPECT_EQ(TakeRegistryDamageNotices(), QStringList());  // told once
        // The mended file is sound: no copy is made again.
        EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), c.bytes);
        storeAll(file);
    }
}

TEST(RegistryDamage, AWhollyDamagedFileIsKeptAndTheStoreStartsAfresh)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator gen(80);
    for (char& c : noise) c = char(gen.bounded(256));
    put(file, noise);
    // The copy of an earlier damage may hold what the user had before any
    // damage: it stays, and this damage gets a copy of its own.
    put(file + ".damaged", "an older copy");
    TakeRegistryDamageNotices();
    {
        TMyRegistry r = reg(file);
        ASSERT_TRUE(r.WriteString("", "Lang", "German"));
    }
    TMyRegistry r = reg(file);
    EXPECT_EQ(r.ReadString("", "Lang", "<missing>"), "German");
    EXPECT_EQ(readAll(file + ".damaged"), "an older copy");
    EXPECT_NE(RegistryDamageCopyPath(file), file + ".damaged");
    EXPECT_TRUE(RegistryDamageCopyPath(file).startsWith(file + ".damaged-"));
    EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), noise);
    EXPECT_EQ(TakeRegistryDamageNotices(), QStringList{file});
    EXPECT_FALSE(readAll(file).contains('\0'));
    EXPECT_TRUE(RegistryDamageMessage(file, false).contains(RegistryDamageCopyPath(file)));

    // A third damage keeps both copies before it.
    const QString second = RegistryDamageCopyPath(file);
    put(file, "[HKEY_CURRENT_USER]\nbroken \"line\n");
    reg(file).ReadString("", "Lang", "");
    EXPECT_EQ(readAll(file + ".damaged"), "an older copy");
    EXPECT_EQ(readAll(second), noise);
    EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), "[HKEY_CURRENT_USER]\nbroken \"line\n");
    EXPECT_EQ(QDir(dir.path()).entryList({"*.damaged*"}).size(), 3);
}

// The notice names what was lost: the lines left out, or nothing when a
// header could be mended.
TEST(RegistryDamage, TheMessageSaysWhatWasLostInTheChosenLanguage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    storeAll(file);
    const QByteArray good = readAll(file);
    TakeRegistryDamageNotices();
    const qsizetype secondLineEnd = good.indexOf('\n', good.indexOf('\n') + 1) + 1;
    put(file, good.left(secondLineEnd) + "He said \"hello\n" + good.mid(secondLineEnd));
    {
        TMyRegistry r = reg(file);
        EXPECT_EQ(readAllValues(r), expectedValues());
    }
    const QString copy = RegistryDamageCopyPath(file);
    EXPECT_EQ(RegistryDamageMessage(file, false),
              "The settings file \"" + file + "\" was damaged. 1 line(s) could not be read and were left out (line 3); "
              "every other setting was kept. A copy of the file as it was is in \"" + copy + "\".");
    EXPECT_EQ(RegistryDamageMessage(file, true),
              QString::fromUtf8("Die Einstellungsdatei \"") + file +
                  QString::fromUtf8("\" war beschädigt. 1 Zeile(n) konnten nicht gelesen werden und wurden weggelassen "
                                    "(Zeile 3); alle anderen Einstellungen sind erhalten. Eine Kopie der Datei, wie sie "
                                    "war, liegt in \"") +
                  copy + "\".");

    // Only the first header lost its ']': mended, nothing lost.
    put(file, good.left(good.indexOf(']')) + good.mid(good.indexOf(']') + 1));
    {
        TMyRegistry r = reg(file);
        EXPECT_EQ(readAllValues(r), expectedValues());
    }
    EXPECT_EQ(TakeRegistryDamageNotices(), QStringList{file});
    EXPECT_EQ(RegistryDamageMessage(file, false),
              "The settings file \"" + file + "\" was damaged. No setting was lost. A copy of the file as it was is in \"" +
                  RegistryDamageCopyPath(file) + "\".");
    EXPECT_TRUE(RegistryDamageMessage(file, true).contains("Es ging keine Einstellung verloren."));
}

// A text written by hand in an 8-bit code page (a slot name "Mü VH") is read
// as the user typed it and stored back as UTF-8, once: no notice, no copy,
// no replacement character.
TEST(RegistryDamage, ATextInAnEightBitCodePageIsReadAsTypedAndKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    storeAll(file);
    ASSERT_TRUE(reg(file).WriteString("Vocal", "UserSlotName", "M? VH"));
    QByteArray bytes = readAll(file);
    ASSERT_TRUE(bytes.contains("sz:M? VH"));
    put(file, bytes.replace("sz:M? VH", "sz:M\xfc VH"));  // as an editor in Latin-1 saves it
    TakeRegistryDamageNotices();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        TMyRegistry r = reg(file);
        EXPECT_EQ(readAllValues(r), expectedValues());
        EXPECT_EQ(r.ReadString("Vocal", "UserSlotName", "<missing>"), QString::fromUtf8("M\xc3\xbc VH"));
        ASSERT_TRUE(r.WriteInteger("Effects", "NewValue", 7));  // the next write
    }
    EXPECT_TRUE(readAll(file).contains("sz:M\xc3\xbc VH"));
    EXPECT_FALSE(readAll(file).contains("\xef\xbf\xbd"));
    EXPECT_EQ(TakeRegistryDamageNotices(), QStringList());
    EXPECT_FALSE(QFile::exists(file + ".damaged"));
}

// The file the store writes itself is never taken for damaged, whatever the
// names and texts: a false alarm would drop the lines it could not place.
TEST(RegistryDamage, AFileTheStoreWroteIsNeverTakenForDamaged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    TakeRegistryDamageNotices();
    const QString bad(QChar::ReplacementCharacter);  // a file name that was no UTF-8 reads with it
    const QStringList texts = {bad + "song.mid", QString::fromUtf8("Emoji \xF0\x9F\x8E\xB9 end"), "two\nlines",
                               "crlf\r\nx", "tab\tx", QString("nul") + QChar(0) + "1x", "trailing\\", "\"a\"b\"",
                               "a;b", "a=b", "a,b, c", " lead", "trail ", "[Section]", "@ByteArray(x)", "@Invalid()",
                               QString::fromUtf8("\xC3\xA4\xC2\x80\x7F"), QString(20000, u'x'), QString(3000, u'\\'),
                               "%41%2F", "a\\\nb", QString(QChar(0xFEFF)) + "bom", "#hash", QString()};
    const QStringList names = {"a=b", "[x]", "a;b", "a\"b", QString::fromUtf8("\xC3\xA4"), "%41", "sp ace", "",
                               "a/b", "a\\b", "#x", " lead", bad, "x]", ";x"};
    const QStringList sections = {"", "Yamaha Genos", QString::fromUtf8("Effekte \xC3\xA4"), "x]y", "[a", "a;b",
                                  "General", "a/b", "Sub\\Deeper", bad};
    struct Put {
        QString section, name, text;
    };
    std::vector<Put> puts;
    int i = 0;
    for (const QString& s : sections)
        for (const QString& n : names) puts.push_back({s, n, texts[i++ % texts.size()]});
    {
        TMyRegistry r = reg(file);
        for (const Put& p : puts) ASSERT_TRUE(r.WriteString(p.section, p.name, p.text));
        ASSERT_TRUE(r.WriteBinary("Bin", "b", QByteArray("\x00\xff\n\"", 4)));
        ASSERT_TRUE(r.WriteInteger("Bin", "i", -9999));
    }
    TMyRegistry r = reg(file);
    for (const Put& p : puts)
        EXPECT_EQ(r.ReadString(p.section, p.name, "<missing>"), p.text) << p.section.toStdString() << " / "
                                                                        << p.name.toStdString();
    EXPECT_EQ(r.ReadBinary("Bin", "b", {}), QByteArray("\x00\xff\n\"", 4));
    EXPECT_EQ(r.ReadInteger("Bin", "i", 0), -9999);
    EXPECT_FALSE(QFile::exists(RegistryDamageCopyPath(file)));
    EXPECT_EQ(TakeRegistryDamageNotices(), QStringList());
}

// A file that lost its first line, the header of the store's section: the
// lines before any header are read as that section again, the notice says
// so, and the file as it was is kept. Where the header stands further down,
// the lines before it cannot be placed and are left out.
TEST(RegistryDamage, AFileThatLostItsFirstLineIsReadAsTheStoresSection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    storeAll(file);
    const QByteArray good = readAll(file);
    ASSERT_TRUE(good.startsWith("[HKEY_CURRENT_USER]\n"));
    const QByteArray body = good.mid(good.indexOf('\n') + 1);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool valuesRead;
        QString told;  // a part of the notice
    };
    const std::vector<Case> cases = {
        {"first line gone", body, true, "It had lost its first line \"[HKEY_CURRENT_USER]\"; the line was put back"},
        {"first line cut to its end", "RRENT_USER]\n" + body, true, "(line 1)"},
        {"comment and blank line in front", ";\n\n" + body, true, "No setting was lost."},
        {"header further down", body + "[HKEY_CURRENT_USER]\nSOFTWARE\\Ostrel\\Velmora%20XI\\X=\"sz:x\"\n", false,
         "were left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(file, c.bytes);
        QFile::remove(RegistryDamageCopyPath(file));
        TakeRegistryDamageNotices();
        {
            TMyRegistry r = reg(file);
            ASSERT_TRUE(r.WriteInteger("Effects", "NewValue", 7));  // the next write
        }
        TMyRegistry r = reg(file);
        if (c.valuesRead) EXPECT_EQ(readAllValues(r), expectedValues());
        else EXPECT_FALSE(r.ValueExists("", "Lang"));
        EXPECT_EQ(r.ReadInteger("Effects", "NewValue", -1), 7);
        EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), c.bytes);
        EXPECT_EQ(TakeRegistryDamageNotices(), QStringList{file});
        EXPECT_TRUE(RegistryDamageMessage(file, false).contains(c.told)) << RegistryDamageMessage(file, false).toStdString();
        storeAll(file);
    }
    put(file, body);
    TakeRegistryDamageNotices();
    reg(file).ReadString("", "Lang", "");
    const QString copy = RegistryDamageCopyPath(file);
    EXPECT_EQ(RegistryDamageMessage(file, false),
              "The settings file \"" + file + "\" was damaged. It had lost its first line \"[HKEY_CURRENT_USER]\"; the "
              "line was put back, and the settings below it count again. No setting was lost. A copy of the file as it "
              "was is in \"" + copy + "\".");
    EXPECT_EQ(RegistryDamageMessage(file, true),
              QString::fromUtf8("Die Einstellungsdatei \"") + file +
                  QString::fromUtf8("\" war beschädigt. Ihr fehlte die erste Zeile \"[HKEY_CURRENT_USER]\"; sie wurde "
                                    "ergänzt, und die Einstellungen darunter gelten wieder. Es ging keine Einstellung "
                                    "verloren. Eine Kopie der Datei, wie sie war, liegt in \"") +
                  copy + "\".");
}

// Below a header whose name cannot be told, the lines stay in the file and in
// its copy, and are read as no key's values: neither the store's section nor
// the key before them gets them, also after the next write.
TEST(RegistryDamage, TheLinesBelowAGarbledHeaderStayInTheFileUnread)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    storeAll(file);
    const QByteArray good = readAll(file);
    const QByteArray below = "SOFTWARE\\Ostrel\\Velmora%20XI\\Lang=\"sz:German\"\n"
                             "SOFTWARE\\Ostrel\\Velmora%20XI\\Hidden=\"sz:below\"\n";
    struct Case {
        const char* what;
        QByteArray header;
    };
    const std::vector<Case> cases = {
        {"control bytes", "[\x01\x02garbage]"},
        {"a control byte in bytes of a code page", "[\xff\x01\xfe]"},
        {"the store's name and a control byte", "[HKEY_CURRENT_USER\x01]"},
        {"quotes and marks", "[a\"b;c=d]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = good + c.header + "\n" + below;
        put(file, bytes);
        QFile::remove(RegistryDamageCopyPath(file));
        TakeRegistryDamageNotices();
        for (int write = 0; write < 2; ++write) {
            SCOPED_TRACE(write);
            {
                TMyRegistry r = reg(file);
                ASSERT_TRUE(r.WriteInteger("Effects", "NewValue", 7));
            }
            TMyRegistry r = reg(file);
            EXPECT_EQ(readAllValues(r), expectedValues());
            EXPECT_FALSE(r.ValueExists("", "Hidden"));
            EXPECT_FALSE(r.ValueExists("FormPlaces\\MixerForm", "Hidden"));
            const QByteArray now = readAll(file);
            EXPECT_TRUE(now.contains("sz:German") && now.contains("sz:below")) << now.toStdString();
        }
        EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), bytes);
        EXPECT_EQ(TakeRegistryDamageNotices(), QStringList{file});  // once: the mended file is sound
        const int header = int(good.count('\n')) + 1;
        EXPECT_TRUE(RegistryDamageMessage(file, false)
                        .contains(QString("2 line(s) below a section header that cannot be read (line %1) stay in the "
                                          "file but are not read.")
                                      .arg(header)))
            << RegistryDamageMessage(file, false).toStdString();
        storeAll(file);
    }
}

namespace {

// Three values of the store's section, as the store writes them, without
// their section header.
const QByteArray kBody = "SOFTWARE\\Ostrel\\Velmora%20XI\\Lang=sz:English\n"
                         "SOFTWARE\\Ostrel\\Velmora%20XI\\MidiOutDevice=dword:00000003\n"
                         "SOFTWARE\\Ostrel\\Velmora%20XI\\FormPlaces\\MixerForm\\Left=dword:00000078\n";

// The three values as read, "-" for one that is missing.
QStringList bodyValues(TMyRegistry& r)
{
    return {r.ValueExists("", "Lang") ? r.ReadString("", "Lang", "?") : "-",
            r.ValueExists("", "MidiOutDevice") ? QString::number(r.ReadInteger("", "MidiOutDevice", -1)) : "-",
            r.ValueExists("FormPlaces\\MixerForm", "Left")
                ? QString::number(r.ReadInteger("FormPlaces\\MixerForm", "Left", -1))
                : "-"};
}

const QStringList kBodyRead = {"English", "3", "120"};
const QStringList kBodyUnread = {"-", "-", "-"};

}  // namespace

// A first section header that is damaged or misspelled is the store's own:
// the values below it are read, the notice names the header. Where the
// file holds the store's header further down, or a later header names no
// root key, the lines below it stay in the file unread, and the notice says
// so: it never says that nothing was lost while a line is not read.
TEST(RegistryDamage, ADamagedFirstHeaderIsTheStoresOwnAndUnreadLinesAreTold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Velmora XI.ini");
    const QByteArray other = "SOFTWARE\\Ostrel\\Velmora%20XI\\Other=sz:x\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList values;  // the body's values as read
        QString told;        // a part of the notice
    };
    const std::vector<Case> cases = {
        {"misspelled", "[HKEY_CURRENT_US]\n" + kBody, kBodyRead,
         "Its first section header \"[HKEY_CURRENT_US]\" (line 1) was damaged; it was put back as "
         "\"[HKEY_CURRENT_USER]\", and the settings below it count again. No setting was lost."},
        {"misspelled, without its ]", "[HKEY_CURRENT_US\n" + kBody, kBodyRead,
         "\"[HKEY_CURRENT_US\" (line 1) was damaged"},
        {"in other letter case", "[hkey_current_user]\n" + kBody, kBodyRead, "\"[hkey_current_user]\" (line 1)"},
        {"with a control byte", "[HKEY_CURRENT_USER\x01]\n" + kBody, kBodyRead, "\"[HKEY_CURRENT_USER?]\" (line 1)"},
        {"garbage glued in front", "\x02x[HKEY_CURRENT_USRE]\n" + kBody, kBodyRead, "(line 1) was damaged"},
        {"empty", "[]\n" + kBody, kBodyRead, "\"[]\" (line 1) was damaged"},
        {"after a comment", ";x\n\n[HKEY_CURENT_USER]\n" + kBody, kBodyRead, "\"[HKEY_CURENT_USER]\" (line 3)"},
        {"the store's header further down", "[HKEY_CURRENT_US]\n" + kBody + "[HKEY_CURRENT_USER]\n" + other,
         kBodyUnread, "3 line(s) below a section header that cannot be read (line 1) stay in the file but are not read."},
        {"a later header misspelled", "[HKEY_CURRENT_USER]\n" + other + "[HKEY_CURRENT_USRE]\n" + kBody, kBodyUnread,
         "3 line(s) below a section header that cannot be read (line 3) stay in the file but are not read."},
        {"a later header without its ] and misspelled", "[HKEY_CURRENT_USER]\n" + other + "[HKEY_CURRENT_US\n" + kBody,
         kBodyUnread, "3 line(s) below a section header that cannot be read (line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(file, c.bytes);
        QFile::remove(RegistryDamageCopyPath(file));
        TakeRegistryDamageNotices();
        for (int write = 0; write < 2; ++write) {
            SCOPED_TRACE(write);
            {
                TMyRegistry r = reg(file);
                EXPECT_EQ(bodyValues(r), c.values);
                ASSERT_TRUE(r.WriteInteger("Effects", "NewValue", 7));  // the next write
            }
            TMyRegistry r = reg(file);
            EXPECT_EQ(bodyValues(r), c.values);
            EXPECT_EQ(r.ReadInteger("Effects", "NewValue", -1), 7);
            EXPECT_EQ(r.ValueExists("", "Other"), c.bytes.contains(other));
            if (write == 0) {
                EXPECT_EQ(TakeRegistryDamageNotices(), QStringList{file});
                const QString message = RegistryDamageMessage(file, false);
                EXPECT_TRUE(message.contains(c.told)) << message.toStdString();
                if (c.values == kBodyUnread) EXPECT_FALSE(message.contains("No setting was lost")) << message.toStdString();
            } else {
                EXPECT_EQ(TakeRegistryDamageNotices(), QStringList());  // told once: the mended file is sound
            }
        }
        EXPECT_EQ(readAll(RegistryDamageCopyPath(file)), c.bytes);
        // Lines not read stay in the file.
        if (c.values == kBodyUnread) EXPECT_TRUE(readAll(file).contains("Lang=sz:English"));
    }
    // The notice in German.
    put(file, "[HKEY_CURRENT_US]\n" + kBody);
    TakeRegistryDamageNotices();
    reg(file).ReadString("", "Lang", "");
    EXPECT_EQ(RegistryDamageMessage(file, true),
              QString::fromUtf8("Die Einstellungsdatei \"") + file +
                  QString::fromUtf8("\" war beschädigt. Ihre erste Abschnittsüberschrift \"[HKEY_CURRENT_US]\" (Zeile 1) "
                                    "war beschädigt; sie wurde als \"[HKEY_CURRENT_USER]\" wiederhergestellt, und die "
                                    "Einstellungen darunter gelten wieder. Es ging keine Einstellung verloren. Eine "
                                    "Kopie der Datei, wie sie war, liegt in \"") +
                  RegistryDamageCopyPath(file) + "\".");
}
