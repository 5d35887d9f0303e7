// User list files with one bad line: the exact German message each set
// shows, and kit lists whose bad or empty lines list no row.
#include "SoundsTestUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/SoundSet.h"
#include "sounds/SoundSetDesc.h"

#include <algorithm>

namespace {

// Writes the text as the one file the caller names into a scratch directory of its own, creates
// the set from there and hands back only what the import reported. The set itself is dropped, so
// this helper suits tests that compare wording and nothing else. Tests that look at sounds or kits
// call create themselves.
QStringList createMessages(int code, const char* file, const QByteArray& text)
{
    const soundtest::ScratchDirs files;
    soundtest::writeFile(files.path(file), text);
    QStringList messages;
    // The code is looked up among the single sets first and among the grouped sets only when that
    // gives null, so the table below can mix both kinds without saying which is which.
    if (const vlx::SoundSetDesc* d = vlx::soundSetDesc(code)) {
        auto set = vlx::SoundSet::create(*d, soundtest::sourceData(), files.dir.path() + "/", true, messages);
    } else if (const vlx::GroupedSetDesc* g = vlx::groupedSetDesc(code)) {
        auto set = vlx::GroupedSet::create(*g, soundtest::sourceData(), files.dir.path() + "/", true, {}, messages);
    } else {
        // ADD_FAILURE marks the test as failed but lets the function run on to its return. The
        // fatal macros such as FAIL can't stand here, because they need a function that returns
        // void.
        ADD_FAILURE() << "no set for code " << code;
    }
    return messages;
}

}  // namespace

TEST(ListImportFaults, EachSetTellsItsBadLineInItsOwnWords)
{
    struct Case {
        int code;
        const char* file;
        const char* good;
        const char* bad;
        const char* message;  // UTF-8; the bad line follows where the set shows it
        // When true, the bad line is appended directly to the message, so the message must already
        // end with the breaks the set puts in between: "\r\r" for code 88, a single "\r" for code
        // 43.
        bool showsLine;
    };
    // A code and file can appear twice, because too few fields and an unreadable number may be
    // worded differently. For code 60 the short line "Piano\tShort\t1\t4" gives the bare message,
    // while "Piano\tBad\t1\tx\t1" gives the message, "\r" and the line. A new row should therefore
    // say which of the two faults it covers through its bad line.
    const Case cases[] = {
        {88, "_V3Sound_MPR5.txt", "Piano\tGood\t0\t0\t1", "Piano\tShort\t0",
         "Fehler in Zeile 2 beim Import der Sounds für V3Sound MPR5+\r\r", true},
        {96, "_V3Sound_MusikWendrak.txt", "Piano\tGood\t0\t0", "Piano\tBad\tx\t0",
         "Fehler in Zeile 2 beim Import der Sounds für V3Sound Musik Wendrak\r\r", true},
        {77, "_Limex_Quattropack.txt", "Piano\tGood\t0\t1", "Piano\tShort\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Limex Quattropack\r\r", true},
        {44, "_Limex_TraditionExclusiv.txt", "Piano\tGood\t30\t0\t1", "Piano\tBad\t30\tx\t1",
         "Fehler in Zeile 2 beim Import der Sounds für Limex Tradition Exclusiv", false},
        {58, "_Limex_TraditionExclusiv200.txt", "Piano\tGood\t30\t0\t1", "Piano\tShort\t30",
         "Fehler in Zeile 2 beim Import der Sounds für Limex Tradition Exclusiv 200", false},
        {60, "_Roland_VIMA_JM-8.txt", "Piano\tGood\t1\t4\t1", "Piano\tShort\t1\t4",
         "Fehler in Zeile 2 beim Import der Sounds für Roland VIMA JM-8", false},
        {60, "_Roland_VIMA_JM-8.txt", "Piano\tGood\t1\t4\t1", "Piano\tBad\t1\tx\t1",
         "Fehler in Zeile 2 beim Import der Sounds für Roland VIMA JM-8\r", true},
        {78, "_Korg_Kronos.txt", "Piano\tGood\t0\t0", "Piano\tShort\t0",
         "Fehler in Zeile 2 beim Import der Voices für Korg Kronos", false},
        {78, "_Korg_Kronos.txt", "Piano\tGood\t0\t0", "Piano\tBad\tx\t0",
         "Fehler in Zeile 2 beim Import der Voices für Korg Kronos\r", true},
        // The Korg multi-bank sets: a short line ends the list, a bad number passes it over;
        // which of the two messages carries the line differs per set and bank.
        {43, "_Korg_Pa2Xpro.txt", "Piano\tGood\t121\t0\t0", "Piano\tShort\t121\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Korg Pa2Xpro", false},
        {43, "_Korg_Pa2Xpro.txt", "Piano\tGood\t121\t0\t0", "Piano\tBad\t121\tx\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Korg Pa2Xpro\r", true},
        {43, "_Korg_Pa2Xpro_User.txt", "Mine\tGood\t121\t64\t0", "\tShort\t121\t64",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa2Xpro", false},
        {43, "_Korg_Pa2Xpro_User.txt", "Mine\tGood\t121\t64\t0", "\tBad\t121\t64\tx",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa2Xpro", false},
        {52, "_Korg_Pa500m_GM2.txt", "Piano\tGood\t121\t0\t0", "Piano\tShort\t121\t0",
         "Fehler in Zeile 2 beim Import der GM2 Sounds für Korg Pa500m\r", true},
        {52, "_Korg_Pa500m_User.txt", "Mine\tGood\t121\t64\t0", "\tShort\t121\t64",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa500m\r", true},
        {64, "_Korg_Pa3Xm.txt", "Piano\tGood\t121\t0\t0", "Piano\tShort\t121\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Korg Pa3Xm", false},
        {64, "_Korg_Pa3Xm.txt", "Piano\tGood\t121\t0\t0", "Piano\tBad\t121\tx\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Korg Pa3Xm\r", true},
        {64, "_Korg_Pa3Xm_User.txt", "Mine\tGood\t121\t64\t0", "\tShort\t121\t64",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa3Xm", false},
        {64, "_Korg_Pa3Xm_User.txt", "Mine\tGood\t121\t64\t0", "\tBad\t121\t64\tx",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa3Xm", false},
        {75, "_Korg_Pa900m.txt", "Factory Piano", "Bad\tx\t10 0",
         "Fehler in Zeile 2 beim Import der Sounds für Korg Pa900m\r", true},
        {75, "_Korg_Pa900m.txt", "Factory Piano", "Short\t121",
         "Fehler in Zeile 2 beim Import der Sounds für Korg Pa900m\r", true},
        {75, "_Korg_Pa900m_User.txt", "Mine\tGood\t121\t64\t0", "\tShort\t121\t64",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa900m", false},
        {75, "_Korg_Pa900m_User.txt", "Mine\tGood\t121\t64\t0", "\tBad\t121\t64\tx",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa900m", false},
        // The Ketron arrangers name the line's number and the model, never the line.
        {55, "_Ketron_Audya.txt", "Piano\tGood\t0\t0\t1", "Piano\tShort\t0\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron Audya", false},
        {55, "_Ketron_Audya.txt", "Piano\tGood\t0\t0\t1", "Piano\tBad\t0\tx\t1",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron Audya", false},
        {76, "_Ketron_SD1000.txt", "Piano\tGood\t0\t1", "Piano\tShort\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron SD1000", false},
        {79, "_Ketron_SD7.txt", "Piano\tGood\t0\t1", "Piano\tWrong\tx\t1",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron SD7", false},
        {92, "_Ketron_SD9.txt", "Piano\tGood\t0\t1", "Piano\tShort\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron SD9", false},
        {84, "_Ketron_SD40.txt", "Piano\tGood\t0\t1", "Piano\tShort\t0",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron SD40", false},
    };
    for (const Case& c : cases) {
        // The code alone would not identify a failing row, since code 43 has four of them; the bad
        // line tells them apart.
        SCOPED_TRACE(std::to_string(c.code) + " " + c.bad);
        const QByteArray text = QByteArray(c.good) + "\r\n" + c.bad + "\r\n";
        // The literals hold "ü" as UTF-8 bytes, so they are decoded explicitly before the
        // comparison with the set's text.
        const QString expected = QString::fromUtf8(c.message) + (c.showsLine ? QString::fromUtf8(c.bad) : QString());
        // Comparing the whole list also checks that nothing else was reported, neither for the
        // good line nor for the end of the file.
        EXPECT_EQ(createMessages(c.code, c.file, text), QStringList{expected});
    }
}

// A file of zero bytes is one damaged line: the set's message for a bad
// first line, and the list ends before it. An empty file has no line at all:
// no sounds and nothing to say.
TEST(ListImportFaults, AFileOfZerosHasABadFirstLineAndAnEmptyFileNone)
{
    struct Case {
        int code;
        const char* file;
        const char* message;  // UTF-8, up to the line break
        bool showsLine;       // the damaged line follows the message
    };
    // Code 104 and the others are tried through both lookups in the loop, so each code listed here
    // must be known to one of them; the second lookup is dereferenced without a test for null.
    const Case cases[] = {
        {74, "_Yamaha_Tyros5_Panel.txt", "Fehler in Zeile 1 beim Import der Panel Sounds für Tyros5", true},
        {41, "_Yamaha_PSR-S900_Panel.txt", "Fehler in Zeile 1 beim Import der Panel Sounds für PSR-S900", true},
        {55, "_Ketron_Audya.txt", "Fehler in Zeile 1 beim Import der Sounds für Ketron Audya", false},
        {104, "_Ketron_Event.txt", "Fehler in Zeile 1 beim Import der Sounds für Ketron Event", true},
    };
    for (const Case& c : cases) {
        // The three sizes are the empty file, a damaged line shorter than the quoting limit of 80
        // characters, and one far beyond it.
        for (const qsizetype zeros : {qsizetype(0), qsizetype(1), qsizetype(100000)}) {
            SCOPED_TRACE(std::to_string(c.code) + " zeros " + std::to_string(zeros));
            const soundtest::ScratchDirs files;
            // The size is passed explicitly because a zero byte would end an ordinary C string,
            // and the file would come out empty.
            soundtest::writeFile(files.path(c.file), QByteArray(zeros, '\0'));
            QStringList messages;
            size_t sounds = 0;
            if (const vlx::SoundSetDesc* d = vlx::soundSetDesc(c.code)) {
                auto set = vlx::SoundSet::create(*d, soundtest::sourceData(), files.dir.path() + "/", true, messages);
                sounds = set->Sounds.Entries.size();
            } else {
                auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(c.code), soundtest::sourceData(),
                                                   files.dir.path() + "/", true, {}, messages);
                // For a grouped set only the first group's sounds are counted.
                sounds = set->Groups.front().Sounds.Entries.size();
            }
            EXPECT_EQ(sounds, 0u);
            if (zeros == 0) {
                EXPECT_EQ(messages, QStringList{});
            } else {
                // This has to be an ASSERT, since the lines below read messages[0], which does not
                // exist in an empty list.
                ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
                if (c.showsLine) {
                    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message) + u'\r'))
                        << messages[0].left(100).toStdString();
                    // The line is quoted by its first 80 characters.
                    EXPECT_EQ(messages[0].count(QChar(0)), std::min<qsizetype>(zeros, 80));
                    // The character 0x2026 is the ellipsis, which marks a cut quotation. One zero
                    // is quoted whole and has no ellipsis; of 100000 zeros, 80 are quoted and the
                    // ellipsis follows.
                    EXPECT_EQ(messages[0].endsWith(QChar(0x2026)), zeros > 80);
                } else {
                    // Here the message must end with the model's name, so not even a line break
                    // may follow it.
                    EXPECT_EQ(messages[0], QString::fromUtf8(c.message)) << messages[0].left(100).toStdString();
                }
            }
        }
    }
}

TEST(ListImportFaults, KitListsSkipBadLinesAndEndAtAnEmptyOne)
{
    struct Case {
        int code;
        const char* file;
        QStringList expectedRows;  // the kit list's rows, in order
        // It starts with a space because it is joined straight to the number, as in "Fehler in
        // Zeile 2" + " beim Import der Drums für Limex HQ200".
        const char* tail;          // the message's words after the line number
        const char* lineBreak;
    };
    const Case cases[] = {
        {94, "_V3Sound_MMEdition_Drums.txt", {"Kit A", "Kit B"}, " beim Import der Drums für V3Sound MM-Edition",
         "\r\r"},
        {65, "_Limex_HQ200_Drums.txt", {"Kit A", "Kit B"}, " beim Import der Drums für Limex HQ200", "\r\r"},
        {77, "_Limex_Quattropack_Drums.txt", {"Kit A", "Kit B"}, " beim Import der Drums für Limex Quattropack",
         "\r\r"},
        // The Tradition 200 kit is appended after the user's list, however that ended.
        {81, "_V3Sound_TR521_Drums.txt", {"Kit A", "Kit B", "Tradition 200 Kit"},
         " beim Import der Drums für V3Sound TR521", "\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const soundtest::ScratchDirs files;
        soundtest::writeFile(files.path(c.file), "0 Kit A\t35 Kick\r\nnot a kit\t35 Kick\r\n1 Kit B\t35 Kick\r\n"
                                                 "\r\n2 Kit C\t35 Kick\r\n");
        QStringList messages;
        auto set = vlx::SoundSet::create(*vlx::soundSetDesc(c.code), soundtest::sourceData(), files.dir.path() + "/",
                                         true, messages);
        EXPECT_EQ(set->LB_Drums, c.expectedRows);
        const QString tail = QString::fromUtf8(c.tail), br = QString::fromLatin1(c.lineBreak);
        EXPECT_EQ(messages, QStringList({"Fehler in Zeile 2" + tail + br + "not a kit\t35 Kick", "Fehler in Zeile 4" + tail + br}));
        // Every row stands for a kit that reads; the unread lines are found by no query.
        for (int row = 0; row < set->LB_Drums.size(); ++row) {
            // A row number is not taken as an index into DrumsArray; kitOfRow translates it. The
            // check for a negative result must come before the cast, which would turn -1 into a
            // huge index.
            const int kit = set->kitOfRow(row);
            ASSERT_GE(kit, 0);
            EXPECT_NE(set->DrumsArray[size_t(kit)].CC00, 255) << row;
        }
    }
    // The Pa1X+XMS-1 reads its files only with all 170 kit or 1495 sound lines;
    // a line of too few fields ends its list there, told without the line.
    {
        const soundtest::ScratchDirs files;
        QStringList kits, sounds;
        // The remainder keeps the last field within 0 to 127 while the names go on counting: Kit
        // 127 has 127, Kit 128 has 0 and Kit 169 has 41.
        for (int i = 0; i < 170; ++i) kits << QStringLiteral("Drums\tKit %1\t120\t0\t%2").arg(i).arg(i % 128);
        kits[5] = QStringLiteral("Drums\tBroken\t120\t0");
        for (int i = 0; i < 1495; ++i) sounds << QStringLiteral("Cat\tSound %1\t121\t1\t%2").arg(i).arg(i % 128);
        sounds[3] = QStringLiteral("Cat\tShort\t121");
        soundtest::writeFile(files.path("_Korg_Pa1X_Drums+XMS1.txt"), (kits.join("\r\n") + "\r\n").toLatin1());
        soundtest::writeFile(files.path("_Korg_Pa1X+XMS1.txt"), (sounds.join("\r\n") + "\r\n").toLatin1());
        QStringList messages;
        auto set = vlx::SoundSet::create(*vlx::soundSetDesc(48), soundtest::sourceData(), files.dir.path() + "/",
                                         true, messages);
        EXPECT_EQ(set->LB_Drums, (QStringList{"Kit 0", "Kit 1", "Kit 2", "Kit 3", "Kit 4"}));
        QStringList names;
        for (const vlx::SoundEntry& e : set->Sounds.Entries) names << e.Name;
        EXPECT_EQ(names, (QStringList{"Sound 0", "Sound 1", "Sound 2"}));
        // The order counts as well: the kit list's message comes before the sound list's.
        EXPECT_EQ(messages, (QStringList{QString::fromUtf8("Fehler in Zeile 6 beim Import der Drums für Korg Pa1X+XMS1"),
                                         QString::fromUtf8("Fehler in Zeile 4 beim Import der Sounds für Korg Pa1X+XMS1")}))
            << messages.join('\n').toStdString();
        // The kits after the short line are found by no query.
        EXPECT_EQ(set->DrumsArray.size(), size_t(170));
        // The count starts at index 5, the short line itself, and takes in the well-formed kits
        // behind it. A CC00 of 255 marks a record that was not filled, so not one may hold another
        // value.
        const auto read = std::count_if(set->DrumsArray.begin() + 5, set->DrumsArray.end(),
                                        [](const vlx::KitRecord& k) { return k.CC00 != 255; });
        EXPECT_EQ(read, 0);
    }
}

// A number that does not read: Okyweb4 ends the import there; the VIMA JM-8
// and the KN6000 tell the line and read on, the bad line naming no sound.
TEST(ListImportFaults, ABadNumberEndsOrSkipsAsEachSetReads)
{
    struct Case {
        int code;
        const char* file;
        // The whole file is given here, because the line after the bad one decides the test: sound
        // C appears only if the import went on.
        QByteArray text;
        QStringList names;
    };
    const Case cases[] = {
        {53, "_Technics_KN6000.txt", "Piano\tA\t32\t0\t1\r\nPiano\tB\t32\t0\tx\r\nPIANO\tC\t32\t0\t3\r\n", {"A", "C"}},
        {60, "_Roland_VIMA_JM-8.txt", "Piano\tA\t1\t4\t2\r\n\tB\t1\tx\t3\r\n\tC\t1\t4\t4\r\n", {"A", "C"}},
        {99, "_M-Live_Okyweb4.txt", "Piano\tA\t0\t001\r\n\tB\tx\t002\r\n\tC\t0\t003\r\n", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const soundtest::ScratchDirs files;
        soundtest::writeFile(files.path(c.file), c.text);
        QStringList messages;
        auto set = vlx::SoundSet::create(*vlx::soundSetDesc(c.code), soundtest::sourceData(), files.dir.path() + "/",
                                         true, messages);
        QStringList names;
        for (const vlx::SoundEntry& e : set->Sounds.Entries) names << e.Name;
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(messages.size(), 1);
        // Only the opening shared by the three sets is compared, since the model's name and what
        // follows it differ. The full wording for code 60 is checked in the first test's table.
        EXPECT_TRUE(messages[0].startsWith("Fehler in Zeile 2 beim Import der Sounds für ")) << messages[0].toStdString();
    }
}
