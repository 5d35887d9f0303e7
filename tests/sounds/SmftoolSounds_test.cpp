// `smftool sounds`: a browser's pages, and a choice made on a file with the
// browser's own handlers and saved.
#include "SoundsTestUtil.h"

#include "../../tools/smftool/cmd_sounds.cpp"

#include "core/MidiFileReader.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The first program change of `channel` with the bank selects before it in its track.
std::array<int, 3> firstSound(const vlx::Song& song, int channel)
{
    for (const vlx::TMyTrack& t : song.MidiTrack) {
        int msb = -1, lsb = -1;
        for (vlx::PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
            if (!e->isChannelMessage() || e->channel() != channel || !e->isActive()) continue;
            if (e->kind() == 0xB0 && e->Value[0] == 0) msb = e->Value[1];
            if (e->kind() == 0xB0 && e->Value[0] == 32) lsb = e->Value[1];
            if (e->kind() == 0xC0) return {msb, lsb, e->Value[0]};
        }
    }
    return {-1, -1, -1};
}

}  // namespace

TEST(SmftoolSounds, ChooseWritesTheStripsBankAndProgram)
{
    const QDir corpus(QStringLiteral("/usr/share/games/openttd/baseset/openmsx"));
    const QStringList songs = corpus.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    const QString in = corpus.filePath(songs.first());
    const QString out = dir.path() + "/out.mid";
    // XG: program 0, second variation (MSB 0, LSB 1) on the strip of channel 3.
    ASSERT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "3", "--program", "0", "--variation",
                             "1"}),
              0);
    vlx::Song song;
    vlx::DecodeOptions opt;
    vlx::DecodeState st;
    ASSERT_TRUE(vlx::ReadMidiFile(out, song, opt, st, nullptr));
    EXPECT_EQ(firstSound(song, 2), (std::array<int, 3>{0, 1, 0}));

    // Refusals: a program outside 0..127, a code without a GM-ordered browser, a strip without a program.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "3", "--program", "128"}), 2);
    EXPECT_EQ(smftoolSounds({"pages", "31"}), 1);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "19", "--strip", "17", "--program", "1"}), 2);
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
