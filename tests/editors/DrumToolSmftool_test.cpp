// `smftool split` and `smftool merge`: the drum splitter's and merger's OK on
// a file, saved and read back as the program reads it.
#include "../../tools/smftool/cmd_drumtools.cpp"

#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

class DrumToolSmftool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
        qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
        const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
        QByteArray t1 = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
        for (int i = 0; i < 4; ++i)
            t1 += ev(0, {0x99, 36, 100}) + ev(48, {0x89, 36, 0}) + ev(0, {0x99, 38, 90}) + ev(48, {0x89, 38, 0}) +
                  ev(0, {0x99, 42, 80}) + ev(48, {0x89, 42, 0});
        QFile f(path("in.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 2, 96) + chunk(t0) + chunk(t1 + eot()));
    }
    void TearDown() override
    {
        qunsetenv("VELMORA_CONFIG_DIR");
        qunsetenv("VELMORA_DATA_DIR");
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // "channel:note" of every note-on, sorted.
    static QStringList noteOns(const Song& s)
    {
        QStringList out;
        for (const TMyTrack& t : s.MidiTrack)
            for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                if (e->DType == 1 && e->kind() == 0x90 && e->Value[1] > 0)
                    out << QStringLiteral("%1:%2").arg(e->channel() + 1).arg(e->Value[0]);
        out.sort();
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(DrumToolSmftool, SplitAndMergeBackSurviveSaving)
{
    ASSERT_EQ(smftoolSplit({path("in.mid"), path("split.mid"), "12", "36", "38"}), 0);
    {
        HeadlessSong t(19);
        ASSERT_TRUE(t.open(path("split.mid")));
        EXPECT_EQ(t.Loaded.DrumEditors[1].Strip, 11);
        EXPECT_EQ(noteOns(t.song).count("12:36"), 4);
        EXPECT_EQ(noteOns(t.song).count("12:38"), 4);
        EXPECT_EQ(noteOns(t.song).count("10:42"), 4);
        EXPECT_FALSE(noteOns(t.song).contains("10:36"));
    }
    ASSERT_EQ(smftoolMerge({path("split.mid"), path("back.mid"), "--to-main", "36", "38", "--to-other"}), 0);
    HeadlessSong back(19), orig(19);
    ASSERT_TRUE(back.open(path("back.mid")));
    ASSERT_TRUE(orig.open(path("in.mid")));
    EXPECT_EQ(noteOns(back.song), noteOns(orig.song));
    EXPECT_EQ(back.Loaded.DrumEditors[1].Strip, 16);
}

TEST_F(DrumToolSmftool, MergeSendsMainKitNotesToTheOtherKit)
{
    // Only main-kit notes marked: the main kit keeps its named notes, so the
    // merge goes ahead.
    ASSERT_EQ(smftoolSplit({path("in.mid"), path("split.mid"), "12", "36"}), 0);
    ASSERT_EQ(smftoolMerge({path("split.mid"), path("moved.mid"), "--to-other", "42"}), 0);
    HeadlessSong t(19);
    ASSERT_TRUE(t.open(path("moved.mid")));
    const QStringList notes = noteOns(t.song);
    EXPECT_EQ(notes.count("12:36"), 4);
    EXPECT_EQ(notes.count("12:42"), 4);
    EXPECT_EQ(notes.count("10:38"), 4);
    EXPECT_FALSE(notes.contains("10:42"));
}

TEST_F(DrumToolSmftool, BadArgumentsAndRefusalsWriteNothing)
{
    struct Case {
        QStringList args;
        bool merge;
        int rc;
    };
    const Case cases[] = {
        {{"in.mid", "out.mid", "12"}, false, 2},                  // no note
        {{"in.mid", "out.mid", "12", "200"}, false, 2},           // no note 0..127
        {{"in.mid", "out.mid", "10", "36"}, false, 1},            // channel 10 plays already
        {{"in.mid", "out.mid", "12", "36", "--model", "x"}, false, 2},
        {{"in.mid", "out.mid", "--kit", "4"}, true, 2},
        {{"in.mid", "out.mid", "37"}, true, 2},                   // a note before a direction
        {{"in.mid", "out.mid", "--to-other", "36"}, true, 1},     // no second kit
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        args[0] = path("in.mid");
        args[1] = path("out.mid");
        EXPECT_EQ(c.merge ? smftoolMerge(args) : smftoolSplit(args), c.rc) << c.args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(path("out.mid"))) << c.args.join(' ').toStdString();
    }
}

// On a Yamaha arranger the split switches the part modes (channel 10 to
// drum mode 2, the new channel to 3) and gives the new part the kit's part
// EQ; the merge that empties the second kit switches its part mode off. The
// messages found in the saved files as the keyboard wants them.
TEST_F(DrumToolSmftool, SplitAndMergeOnAYamahaArrangerWriteThePartModesAndEq)
{
    // The kit's part EQ: bass gain 0x45 on part 10.
    QByteArray in = readFileBytes(path("in.mid"));
    ASSERT_TRUE(writeFileBytes(path("eq.mid"), withSysexMessages(in, {{1, {bytes({0x43, 0x10, 0x4C, 0x08, 0x09, 0x72, 0x45, 0xF7})}}}, {})));
    const QByteArray drumMode = bytes({0x43, 0x10, 0x4C, 0x08, 0x09, 0x07, 0x02, 0xF7});
    const QByteArray newMode = bytes({0x43, 0x10, 0x4C, 0x08, 0x0B, 0x07, 0x03, 0xF7});
    const QByteArray newEq = bytes({0x43, 0x10, 0x4C, 0x08, 0x0B, 0x72, 0x45, 0xF7});
    for (const char* model : {"62", "87", "41"}) {
        SCOPED_TRACE(model);
        ASSERT_EQ(smftoolSplit({path("eq.mid"), path("split.mid"), "12", "36", "38", "--model", model}), 0);
        const ScannedFile split = scanSmf(readFileBytes(path("split.mid")));
        EXPECT_EQ(findSysex(split, drumMode).size(), 1u);
        EXPECT_EQ(findSysex(split, newMode).size(), 1u);
        EXPECT_EQ(findSysex(split, newEq).size(), 1u);
        ASSERT_EQ(smftoolMerge({path("split.mid"), path("back.mid"), "--model", model, "--to-main", "36", "38", "--to-other"}), 0);
        EXPECT_TRUE(findSysex(scanSmf(readFileBytes(path("back.mid"))), newMode).empty());
    }
    // The XG set of the default model has no part modes to write.
    ASSERT_EQ(smftoolSplit({path("eq.mid"), path("plain.mid"), "12", "36"}), 0);
    EXPECT_TRUE(findSysex(scanSmf(readFileBytes(path("plain.mid"))), newMode).empty());
}
