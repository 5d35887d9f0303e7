// `smftool sounds`: a browser's pages, and a choice made on a file with the
// browser's own handlers and saved.
#include "SoundsTestUtil.h"

#include "../../tools/smftool/cmd_sounds.cpp"

#include "core/MidiFileReader.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The first corpus song to read, and fresh data and settings folders with
// the file to write.
struct SmftoolSoundsFiles {
    QTemporaryDir dir;
    QString in, out;
    SmftoolSoundsFiles()
    {
        qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
        in = soundtest::corpusSongs().value(0);
        out = dir.path() + "/out.mid";
    }
};

}  // namespace

TEST(SmftoolSounds, ChooseWritesTheStripsBankAndProgram)
{
    const SmftoolSoundsFiles files;
    ASSERT_FALSE(files.in.isEmpty()) << "the openttd-openmsx package is missing";
    const QString in = files.in, out = files.out;
    // XG: program 0, second variation (MSB 0, LSB 1) on the strip of channel 3.
    ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "3", "--program", "0", "--variation",
                             "1"}),
              0);
    vlx::Song song;
    vlx::DecodeOptions opt;
    vlx::DecodeState st;
    ASSERT_TRUE(vlx::ReadMidiFile(out, song, opt, st, nullptr));
    const soundtest::FirstSound f = soundtest::firstSound(song, 2);
    EXPECT_EQ(f.Msb, 0);
    EXPECT_EQ(f.Lsb, 1);
    EXPECT_EQ(f.Program, 0);

    // Refusals: a program outside 0..127, a code without a GM-ordered browser, a strip without a program.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "3", "--program", "128"}), 2);
    EXPECT_EQ(smftoolSounds({"pages", "106"}), 1);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "17", "--program", "1"}), 2);
}

// A kit chosen for the drum strip of every corpus song, confirmed and
// saved: the bank selects the loader supplied switched off are played again
// and the file holds them.
TEST(SmftoolSounds, KitOnTheDrumStripOfEveryCorpusSongIsSaved)
{
    const SmftoolSoundsFiles files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    int saved = 0;
    for (const QString& in : songs) {
        for (const char* model : {"14", "19", "16"}) {
            SCOPED_TRACE(in.toStdString() + " model " + model);
            const int rc = smftoolSounds({"choose", in, files.out, "--model", model, "--strip", "10", "--kit", "1"});
            if (rc == 1 && !QFileInfo::exists(files.out)) continue;  // no program change on channel 10
            ASSERT_EQ(rc, 0);
            vlx::Song song;
            vlx::DecodeOptions opt;
            vlx::DecodeState st;
            ASSERT_TRUE(vlx::ReadMidiFile(files.out, song, opt, st, nullptr));
            const soundtest::FirstSound f = soundtest::firstSound(song, 9);
            EXPECT_EQ(f.Msb, QByteArray(model) == "19" ? 127 : 120);
            EXPECT_EQ(f.Lsb, 0);
            QFile::remove(files.out);
            ++saved;
        }
    }
    EXPECT_GT(saved, 0);
}

TEST(SmftoolSounds, PagesListTheMembersBanks)
{
    QStringList messages;
    QTemporaryDir dir;
    auto set = vlx::GmOrderedSet::create(*vlx::gmOrderedDesc(14), soundtest::sourceData(), dir.path() + "/", false,
                                         messages);
    const QString pages = smftoolSoundPages(*set);
    EXPECT_TRUE(pages.startsWith(" Korg Pa1Xpro (code 14, TPa1XPatches)\ncategory 0 Piano\n  program 0 "));
    EXPECT_TRUE(pages.contains("\nuser bank\n  row 0 "));
    EXPECT_TRUE(pages.contains("\nexpansion bank 2\n  row 0 A Program 0\n"));
    EXPECT_TRUE(pages.endsWith("\n  row 255 B Program 127\n"));
    EXPECT_FALSE(pages.contains("SR-G01 card"));
}

namespace {

// Every active System Exclusive body (after F0) of a saved file.
QList<QByteArray> sysexBodies(const vlx::Song& song)
{
    QList<QByteArray> out;
    for (const vlx::TMyTrack& t : song.MidiTrack)
        for (vlx::PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->isSysex() && e->isActive()) out << e->Meta;
    return out;
}

}  // namespace

TEST(SmftoolSounds, InsertPatchAndDelaySlidersOnAFile)
{
    QTemporaryDir dir;
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    const QString later = dir.path() + "/later.mid";
    soundtest::writeFile(later, soundtest::laterStripSong());
    const QString out = dir.path() + "/out.mid";

    // Channel 3 has no program change: bank selects and program at 304, 306, 308.
    ASSERT_EQ(smftoolSounds({"insert-patch", later, out, "--strip", "3"}), 0);
    vlx::Song song;
    vlx::DecodeOptions opt;
    vlx::DecodeState st;
    ASSERT_TRUE(vlx::ReadMidiFile(out, song, opt, st, nullptr));
    const soundtest::FirstSound f = soundtest::firstSound(song, 2);
    EXPECT_EQ(f.Program, 0);
    EXPECT_EQ(f.Msb, 0);
    EXPECT_EQ(f.Lsb, 0);
    EXPECT_EQ(f.Tick, 308);
    // A strip that has one, a strip out of range.
    EXPECT_EQ(smftoolSounds({"insert-patch", out, out, "--strip", "3"}), 1);
    EXPECT_EQ(smftoolSounds({"insert-patch", later, out, "--strip", "0"}), 2);

    const QString in = QStringLiteral("/usr/share/games/openttd/baseset/openmsx/train_filled_with_cash.mid");
    ASSERT_TRUE(QFileInfo::exists(in)) << "the openttd-openmsx package is missing";

    // A Sound Canvas song: the delay time slider at 115 leaves its message in the file.
    ASSERT_EQ(smftoolSounds({"delay", in, out, "--model", "1", "--time", "115"}), 0);
    vlx::Song gs;
    vlx::DecodeState st2;
    ASSERT_TRUE(vlx::ReadMidiFile(out, gs, opt, st2, nullptr));
    EXPECT_TRUE(sysexBodies(gs).contains(QByteArray::fromHex("41104212400152737AF7")))
        << "the delay time message";
    // No delay message for the General MIDI set; both sliders at once is refused.
    EXPECT_EQ(smftoolSounds({"delay", in, out, "--model", "0", "--time", "80"}), 1);
    EXPECT_EQ(smftoolSounds({"delay", in, out, "--model", "1", "--time", "80", "--feedback", "80"}), 2);
}

// The auto-revoicer's replacement on a file: a rule turns a strip's sound
// into one on another bank, and the new bank select is saved even where the
// load had put in a silent one.
TEST(SmftoolSounds, RevoiceReplacesTheRulesSourceSound)
{
    const SmftoolSoundsFiles files;
    ASSERT_FALSE(files.in.isEmpty()) << "the openttd-openmsx package is missing";
    const QString in = files.in, out = files.out;
    HeadlessSong t(19);
    ASSERT_TRUE(t.open(in));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const vlx::TMidiChannelData& d = t.song.MidiData[size_t(s)];
        if (d.Active && d.DrumPart == 0 && d.PatchEvent && d.CtrlArray[0].CtrlEvent && d.CtrlArray[32].CtrlEvent &&
            d.CtrlArray[32].CtrlEvent->Value[1] != 5)
            strip = s;
    }
    ASSERT_GE(strip, 0);
    const vlx::TMidiChannelData& d = t.song.MidiData[size_t(strip)];
    const int msb = d.CtrlArray[0].CtrlEvent->Value[1], lsb = d.CtrlArray[32].CtrlEvent->Value[1];
    const int program = d.PatchEvent->Value[0];
    const int to = (program + 3) % 128;
    const QString rule = QStringLiteral("%1/%2/%3=%1/5/%4").arg(msb).arg(lsb).arg(program).arg(to);
    ASSERT_EQ(smftoolSounds({"revoice", in, out, "--model", "19", "--rule", "1/2/3=4/5/6", "--rule", rule}), 0);
    vlx::Song song;
    vlx::DecodeOptions opt;
    vlx::DecodeState st;
    ASSERT_TRUE(vlx::ReadMidiFile(out, song, opt, st, nullptr));
    const soundtest::FirstSound f = soundtest::firstSound(song, strip);
    EXPECT_EQ(f.Program, to);
    EXPECT_EQ(f.Msb, msb);
    EXPECT_EQ(f.Lsb, 5);

    // Refusals: no rule, a rule without its new sound, a number outside 0..127.
    const QStringList bad[] = {{"revoice", in, out, "--model", "19"},
                               {"revoice", in, out, "--model", "19", "--rule", "0/0/1"},
                               {"revoice", in, out, "--model", "19", "--rule", "0/0/1=0/0/128"}};
    for (const QStringList& a : bad) EXPECT_EQ(smftoolSounds(a), 2) << a.join(' ').toStdString();
}
