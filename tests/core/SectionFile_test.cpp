// The one reader of the "[section] key = value" data files: what it hands on
// (sections, keys, values, line numbers, rows of a table's own form) and the
// one wording of a fault, "file, line N: what is wrong".
#include "core/SectionFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace vlx {
namespace {

TEST(SectionFile, SectionsRowsAndLineNumbers)
{
    // CR LF line ends, comments, blank lines, spaces around keys and values,
    // a value holding "=" and an empty value.
    const QByteArray text = "# head\r\n\r\n[ Tyros4 ]\r\nname = Tyros 4\r\n  codes=62 , 63  \r\n"
                            "# between\r\n[KorgPa]\r\nrow = a = b\r\nempty =\r\n";
    const SectionFile f = ParseSections(text, QStringLiteral("models.txt"));
    ASSERT_TRUE(f.ok()) << f.Error.toStdString();
    // An ASSERT, because the lines below index into the vector and must not run when a section is
    // absent.
    ASSERT_EQ(f.Sections.size(), 2u);
    const Section& a = f.Sections[0];
    EXPECT_EQ(a.Name, QStringLiteral("Tyros4"));
    EXPECT_EQ(a.Line, 3);
    ASSERT_EQ(a.Rows.size(), 2u);
    EXPECT_EQ(a.Rows[0].Key, QStringLiteral("name"));
    EXPECT_EQ(a.Rows[0].Value, QStringLiteral("Tyros 4"));
    EXPECT_EQ(a.Rows[0].Line, 4);
    EXPECT_EQ(a.Rows[1].Key, QStringLiteral("codes"));
    // Trimming touches the ends of the value; the blank before the comma stays.
    EXPECT_EQ(a.Rows[1].Value, QStringLiteral("62 , 63"));
    // Text is the row before it is split, with the two leading and two trailing blanks gone.
    EXPECT_EQ(a.Rows[1].Text, QStringLiteral("codes=62 , 63"));
    const Section& b = f.Sections[1];
    EXPECT_EQ(b.Line, 7);
    ASSERT_EQ(b.Rows.size(), 2u);
    EXPECT_EQ(b.Rows[0].Key, QStringLiteral("row"));
    // The first "=" splits the row, so later ones belong to the value.
    EXPECT_EQ(b.Rows[0].Value, QStringLiteral("a = b"));
    // HasValue tells "empty =" from a row with no "=" at all; both would otherwise show an empty
    // Value.
    EXPECT_TRUE(b.Rows[1].HasValue);
    EXPECT_TRUE(b.Rows[1].Value.isEmpty());
    EXPECT_EQ(b.Rows[1].Line, 9);
}

TEST(SectionFile, FaultsNameFileAndLineAndLeaveNothing)
{
    const struct {
        const char* Text;
        const char* Error;
        // These two replace the wording after the "file, line N: " part. A null pointer leaves the
        // option's default in force, which is why the fifth row passes nullptr to get to the
        // second one.
        const char* NoValue = nullptr;           // a table's own wording, else the reader's
        const char* RowBeforeSection = nullptr;
    } cases[] = {
        {"[A]\nkey = 1\n[B\n", "t.txt, line 3: bad section"},
        {"[A]\nkey = 1\n[]\n", "t.txt, line 3: bad section"},
        {"[A]\nkey = 1\nno value here\n", "t.txt, line 3: no \"=\""},
        {"\n# c\nkey = 1\n[A]\n", "t.txt, line 3: a row before the first section"},
        {"key = 1\n", "t.txt, line 1: a value before the first [model]", nullptr, "a value before the first [model]"},
        {"[A]\nkey\n", "t.txt, line 2: a line without \"key = value\"", "a line without \"key = value\""},
    };
    for (const auto& c : cases) {
        SectionFileOptions o;
        if (c.NoValue) o.NoValue = QString::fromUtf8(c.NoValue);
        if (c.RowBeforeSection) o.RowBeforeSection = QString::fromUtf8(c.RowBeforeSection);
        const SectionFile f = ParseSections(QByteArray(c.Text), QStringLiteral("t.txt"), o);
        EXPECT_EQ(f.Error, QString::fromUtf8(c.Error)) << c.Text;
        // In the first three rows [A] and its key are sound and come before the fault, yet they
        // are not handed on either: a caller gets the whole file or nothing.
        EXPECT_TRUE(f.Sections.empty()) << c.Text;
    }
}

TEST(SectionFile, TablesOfTheirOwnFormAndRowsBeforeTheFirstSection)
{
    // Both options turn something that is a fault by default into data: a row without "=", and a
    // row ahead of the first header.
    SectionFileOptions o;
    o.RowsWithoutValue = true;
    o.RowsBeforeSection = true;
    const SectionFile f = ParseSections(QByteArray("model = X\n[table T]\n0 Grand Piano\n-\n"), QStringLiteral("t.txt"), o);
    ASSERT_TRUE(f.ok()) << f.Error.toStdString();
    ASSERT_EQ(f.Sections.size(), 2u);
    // Rows ahead of the first header are gathered in a nameless section at index 0. Its line is 0
    // since no header line exists, and [table T] moves to index 1.
    EXPECT_EQ(f.Sections[0].Line, 0);
    EXPECT_TRUE(f.Sections[0].Name.isEmpty());
    EXPECT_EQ(f.Sections[0].Rows[0].Key, QStringLiteral("model"));
    const auto& rows = f.Sections[1].Rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].HasValue);
    // With no "=" to split at, Text carries the content, and the table's own reader has to take it
    // apart.
    EXPECT_EQ(rows[0].Text, QStringLiteral("0 Grand Piano"));
    EXPECT_EQ(rows[1].Text, QStringLiteral("-"));
    EXPECT_EQ(rows[1].Line, 4);
}

TEST(SectionFile, FaultTextInBothLanguagesAndAFileThatCannotBeRead)
{
    EXPECT_EQ(SectionFault(QStringLiteral("blocks.txt"), 12, QStringLiteral("unknown key \"x\"")),
              QStringLiteral("blocks.txt, line 12: unknown key \"x\""));
    EXPECT_EQ(SectionFault(QStringLiteral("blocks.txt"), 12, QStringLiteral("x"), true),
              QStringLiteral("blocks.txt, Zeile 12: x"));
    EXPECT_EQ(SectionFault(QStringLiteral("models.txt"), 0, QStringLiteral("no model")),
              QStringLiteral("models.txt: no model"));
    // Works on a finished English text: "line" becomes "Zeile", while the file name, the number
    // and the message stay as they are. With false the text comes back unchanged.
    EXPECT_EQ(SectionFaultText(QStringLiteral("models.txt, line 5: key \"x\" given twice"), true),
              QStringLiteral("models.txt, Zeile 5: key \"x\" given twice"));
    EXPECT_EQ(SectionFaultText(QStringLiteral("models.txt, line 5: x"), false), QStringLiteral("models.txt, line 5: x"));

    QTemporaryDir dir;
    const SectionFile missing = ReadSectionFile(dir.filePath(QStringLiteral("gone.txt")));
    // The fault shows the bare file name without the temporary folder, and no line number, as no
    // line was reached.
    EXPECT_EQ(missing.Error, QStringLiteral("gone.txt: cannot be read"));
    QFile w(dir.filePath(QStringLiteral("rows.txt")));
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write("[A]\nname = Ä\n");
    // Closing writes out what QFile still buffers; without it the reader could find an empty file.
    w.close();
    const SectionFile read = ReadSectionFile(w.fileName());
    ASSERT_TRUE(read.ok()) << read.Error.toStdString();
    EXPECT_EQ(read.FileName, QStringLiteral("rows.txt"));
    // The two UTF-8 bytes of the letter must come back as one character, which a byte-by-byte
    // Latin-1 reading would not give.
    EXPECT_EQ(read.Sections[0].Rows[0].Value, QString::fromUtf8("Ä"));
}

}  // namespace
}  // namespace vlx
