// smftool refuses what the program's windows never offer: a sound-set code
// the code table does not know, a channel or format outside the choices, a
// fade or a browser row the dialogs do not list, a drum note the kit never
// plays. A refusal prints the usage, ends with a non-zero code and writes no
// file; the same commands with offered values still work.
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CheckedRun {
    int code = -1;
    QString out, err;
};

CheckedRun runChecked(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool", args);
    CheckedRun r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A new song (4/4, the XG set): every channel has a program, channel 10
// plays only the closed hi-hat (note 42). FREE is the same song with
// nothing on channel 11, where a split can go.
struct Songs {
    QTemporaryDir dir;
    QString in = dir.filePath("new.mid");
    QString free = dir.filePath("free.mid");
    QString out = dir.filePath("out.mid");
    Songs()
    {
        EXPECT_EQ(runChecked({"new", in, "--model", "19"}).code, 0);
        EXPECT_EQ(runChecked({"edit", in, free, "delete-track", "11"}).code, 0);
    }

    // `args` with IN and OUT standing for the files.
    QStringList with(const char* args) const
    {
        QStringList list = QString::fromLatin1(args).split(u' ');
        for (QString& a : list) {
            if (a == QLatin1String("IN")) a = in;
            else if (a == QLatin1String("FREE")) a = free;
            else if (a == QLatin1String("OUT")) a = out;
        }
        return list;
    }
};

}  // namespace

TEST(SmftoolChecks, RefusedArgumentsPrintTheUsageAndWriteNothing)
{
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool")) << "build smftool first";
    Songs s;
    // The models have codes 0 to 105; 300 would wrap to a byte (44).
    const char* refused[] = {
        "dump --drums --model 300 IN",
        "dump --names 106 IN",
        "explain --model 300 IN",
        "list IN --model -1",
        "listedit IN 1 OUT --model 300 delete 1",
        "convert IN OUT --format 0 --model 106",
        "redirect IN OUT 1 2 --model 300",
        "edit IN OUT transpose-range 1 2 1 --model 300",
        "new OUT --model 300",
        "sounds choose IN OUT --model 300 --strip 1 --program 0",
        "sounds insert-patch IN OUT --strip 1 --model 300",
        "sounds delay IN OUT --model 300 --time 5",
        "sounds revoice IN OUT --model 300 --rule 0/0/0=0/0/1",
        "drums IN OUT --model 300 reset",
        "split IN OUT 11 42 --model 300",
        "merge IN OUT --model 255",
        "launch --model 300 IN",
        // Channels 1 to 16, files of format 0 or 1.
        "edit IN OUT transpose-range 1 2 1 --channel 0",
        "edit IN OUT transpose-range 1 2 1 --channel 17",
        "edit IN OUT --format 2 longer",
        // The fade-out dialog's steps and controllers.
        "edit IN OUT fade-out 2 5 20",
        "edit IN OUT fade-out 2 5 16 9",
        // Rows the sound browser does not list.
        "sounds choose IN OUT --model 19 --strip 1 --program 0 --variation 99",
        "sounds choose IN OUT --model 19 --strip 10 --kit 999",
        "sounds choose IN OUT --model 14 --strip 1 --bank user --row 99999",
        // A note the kit never plays.
        "split FREE OUT 11 36",
    };
    for (const char* args : refused) {
        SCOPED_TRACE(args);
        const CheckedRun r = runChecked(s.with(args));
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains("usage")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(s.out));
        QFile::remove(s.out);
    }
}

// Numbers past a dialog's range, up to the ends of what a number holds: the
// usage and nothing written, before any arithmetic is done with them.
TEST(SmftoolChecks, NumbersNoDialogOffersAreRefusedWhateverTheirSize)
{
    Songs s;
    const char* refused[] = {
        // Strips 1 to 16; the move dialog's ticks -999 to 999.
        "edit IN OUT delete-track -2147483648",
        "edit IN OUT delete-track 17",
        "edit IN OUT delete-track 0 --model 74",
        "edit IN OUT copy-track 1 -2147483648",
        "edit IN OUT copy-track 2147483647 11 --model 74",
        "edit IN OUT move-track 1 -2147483648",
        "edit IN OUT move-track 10 -1000",
        "edit IN OUT move-track 10 1000",
        "edit IN OUT move-track -2147483648 5",
        // The transpose dialog's -12 to 12; a number too large to read.
        "edit IN OUT transpose-range 1 2 13",
        "edit IN OUT transpose-range 1 2 2147483648",
        "sounds choose IN OUT --model 19 --strip -2147483648 --program 0",
        "sounds choose IN OUT --model 74 --strip -2147483648 --group panel --category 0 --row 0",
        "sounds insert-patch IN OUT --strip -2147483648",
        // The GS delay sliders: time 70 to 115, feedback 64 to 127.
        "sounds delay IN OUT --model 1 --time 2147483647",
        "sounds delay IN OUT --model 1 --feedback 63",
        // No key moves further than 127, no note past the furthest tick.
        "notes IN OUT --track 10 --move 2147483647",
        "notes IN OUT --track 10 --move -2147483648",
        "notes IN OUT --track 10 --transpose 2147483647",
        "notes IN OUT --track 10 --transpose -128",
        // A master EQ slider's own range: gain 52 to 76.
        "effects text --model 74 --block master-eq --param 1 -2147483648",
        "effects text --model 74 --block master-eq --param 1 77",
        // A name query takes bank bytes and a program, not any number.
        "sounds name 74 2147483647/0/0",
    };
    for (const char* args : refused) {
        SCOPED_TRACE(args);
        const CheckedRun r = runChecked(s.with(args));
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(s.out));
        QFile::remove(s.out);
    }
    // The ends of the ranges are taken.
    const std::pair<const char*, const char*> offered[] = {
        {"edit IN OUT move-track 10 999", nullptr},
        {"edit IN OUT delete-track 16", nullptr},
        {"notes IN OUT --track 10 --transpose 1", nullptr},
        {"effects text --model 74 --block master-eq --param 1 76", "+12dB\n"},
        {"effects text --model 74 --block master-eq --param 1 52", "-12dB\n"},
    };
    for (const auto& [args, text] : offered) {
        SCOPED_TRACE(args);
        const CheckedRun r = runChecked(s.with(args));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        if (text) EXPECT_EQ(r.out, text);
        else EXPECT_TRUE(QFile::exists(s.out));
        QFile::remove(s.out);
    }
}

TEST(SmftoolChecks, OfferedValuesStillWork)
{
    Songs s;
    const char* offered[] = {
        "edit IN OUT fade-out 2 5 64 7",
        "edit IN OUT --format 0 transpose-range 1 3 2 --channel 1 --model 19",
        "sounds choose IN OUT --model 19 --strip 1 --program 0 --variation 1",
        "sounds choose IN OUT --model 14 --strip 1 --bank user --row 1",
        "split FREE OUT 11 42",
        "convert IN OUT --format 0 --model 87",
    };
    for (const char* args : offered) {
        SCOPED_TRACE(args);
        const CheckedRun r = runChecked(s.with(args));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(s.out));
        QFile::remove(s.out);
    }
}

// The dialog never offers channel 10: the tool says why it does nothing there.
TEST(SmftoolChecks, TransposingTheDrumChannelIsRefusedWithItsReason)
{
    Songs s;
    const CheckedRun r = runChecked(s.with("edit IN OUT transpose-range 1 4 2 --channel 10"));
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "channel 10 plays drums: drums are not transposed\n");
    EXPECT_FALSE(QFile::exists(s.out));
}

// A note without a name in the kit shows its pitch in quotes, as the drum
// editor shows it: quoted once, and said to be unnamed.
TEST(SmftoolChecks, DrumDumpQuotesUnnamedNotesOnce)
{
    const QString song = QString::fromLatin1(testutil::kCorpus) + "/chuggachugga.mid";
    ASSERT_TRUE(QFile::exists(song)) << "the openttd-openmsx package is missing";
    const CheckedRun r = runChecked({"dump", "--drums", "--model", "0", song});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("  note 28 \"E0\" (unnamed) pitch -")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  note 35 \"Acoustic Bass Drum\" pitch -"));
    EXPECT_FALSE(r.out.contains("\"\""));
}
