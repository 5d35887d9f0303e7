// A number given to smftool is a whole number in the range its option takes:
// an empty one, a negative one where none is offered, and one that is no
// number at all are refused alike, with the same message (the usage, or the
// dialog's own words where the dialog answers such a text) and a non-zero
// exit, writing nothing. An empty value is never taken for an absent option.
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace testutil;

namespace {

// A new song of the XG set; OUT stands for the file a command would write.
struct NumberSongs {
    QTemporaryDir dir;
    QString in = dir.filePath("new.mid");
    QString out = dir.filePath("out.mid");
    NumberSongs() { EXPECT_EQ(runSmftool({"new", in, "--model", "19"}).code, 0); }

    QStringList with(QStringList args) const
    {
        args.replaceInStrings(QStringLiteral("IN"), in);
        args.replaceInStrings(QStringLiteral("OUT"), out);
        return args;
    }
};

}  // namespace

TEST(SmftoolNumbers, EmptyNegativeAndNonNumbersAreRefusedAlike)
{
    NumberSongs s;
    const QString usage = QStringLiteral("usage");
    const QString tempo = QStringLiteral("Please enter a valid tempo.\n");
    struct Case {
        QStringList args;
        int code;
        QString err;  // a text the error output holds
    };
    const std::vector<Case> cases = {
        // The new-song dialog's tempo box: its own answer to every text that is no tempo.
        {{"new", "OUT", "--tempo", ""}, 1, tempo},
        {{"new", "OUT", "--tempo", "-120"}, 1, tempo},
        {{"new", "OUT", "--tempo", "fast"}, 1, tempo},
        {{"new", "OUT", "--resolution", ""}, 2, usage},
        {{"new", "OUT", "--model", ""}, 2, usage},
        // The effect scan's measures: none or more.
        {{"effects", "show", "IN", "--model", "74", "--max-measures", ""}, 2, usage},
        {{"effects", "show", "IN", "--model", "74", "--max-measures", "-1"}, 2, usage},
        {{"effects", "show", "IN", "--model", "74", "--max-measures", "five"}, 2, usage},
        {{"effects", "show", "IN", "--model", "300", "--max-measures", "5"}, 2, usage},
        // An empty model or format is no default one.
        {{"convert", "IN", "OUT", "--format", "1", "--model", ""}, 2, usage},
        {{"redirect", "IN", "OUT", "1", "2", "--format", ""}, 2, usage},
        {{"redirect", "IN", "OUT", "1", "2", "--model", ""}, 2, usage},
        // List editor: filters 0.., tracks from 0, rows from 1.
        {{"listedit", "IN", "1", "OUT", "--filter", "", "delete", "2"}, 2, usage},
        {{"listedit", "IN", "-1", "OUT", "delete", "2"}, 2, usage},
        // The key editor's raster list: indices 0 to 11.
        {{"notes", "IN", "OUT", "--track", "10", "--quantize-position", "-1", "--transpose", "1"}, 2, usage},
        // Block values: an empty one is no value left out.
        {{"effects", "set", "IN", "OUT", "--model", "74", "--block", "chorus", "--pan", "", "--return", "64"}, 2, usage},
        {{"effects", "set", "IN", "OUT", "--model", "74", "--block", "part-eq", "--part", "", "--bass-gain", "64"}, 2, usage},
        {{"effects", "text", "--model", "74", "--block", "master-eq", "--param", "", "60"}, 2, usage},
        // A Sound Canvas map counts from 1.
        {{"sounds", "choose", "IN", "OUT", "--model", "1", "--strip", "1", "--map", "-1", "--program", "0"}, 2, usage},
        {{"soundlist", "kit", "1 Kit", "--base", "x"}, 1, QStringLiteral("soundlist: --base takes a whole number from 0 to 1")},
        {{"soundlist", "kronos-row", "-1"}, 1, QStringLiteral("soundlist kronos-row: -1 is no row")},
    };
    for (const Case& c : cases) {
        const QStringList args = s.with(c.args);
        SCOPED_TRACE(args.join(QStringLiteral(" | ")).toStdString());
        const ToolRun r = runSmftool(args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(s.out));
        QFile::remove(s.out);
    }
}

// A position typed into the list editor's cell is the window's text, not a
// number of smftool's: "-1" as the window takes it (the measure read in its
// 16 bits, larger than the song) and refused with the window's message.
TEST(SmftoolNumbers, AListCellTakesItsTextAsTheWindowDoes)
{
    NumberSongs s;
    const ToolRun r = runSmftool(s.with({"listedit", "IN", "1", "OUT", "set", "3", "1", "-1"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("Position not valid: measures greater than ")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(s.out));
}
