// Every strip of the openttd-openmsx songs names its sound from the General
// MIDI lists once the song went through the whole load.
#include "core/OpenSong.h"
#include "sounds/SoundNameProvider.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vlx;

TEST(NamesCorpus, EveryStripWithAProgramShowsItsGeneralMidiName)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    // A missing folder yields an empty list, so the test stops here instead of passing without
    // opening a song.
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    SoundNameProvider names;
    ASSERT_TRUE(names.createSoundSet(0));
    const QStringList kits = {"Standard", "Room", "Power", "Electronic", "TR-808", "Jazz", "Brush", "Orchestra", "SFX"};
    Song song;
    bool changed = false;
    std::array<uint8_t, 16> routes{};
    QStringList recent;
    // One song and one context serve all the files in turn, so the checks below also rely on each
    // load replacing the strips of the song before.
    OpenSongContext ctx{song, changed, routes, recent, {}, {}, {}, &names};
    int named = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        OpenSongResult r = OpenMidiFile(dir + "/" + name, false, ctx);
        ASSERT_TRUE(r.Loaded) << r.Message.toStdString();
        for (int s = 0; s < 16; ++s) {
            if (!song.MidiData[s].Active || song.MidiData[s].Patch == -1) continue;
            EXPECT_NE(r.StripNames[s], "???") << "strip " << s;
            EXPECT_FALSE(r.StripNames[s].isEmpty()) << "strip " << s;
            // Index 9 is MIDI channel 10, the drum channel, so its name has to be one of the kits.
            if (s == 9) EXPECT_TRUE(kits.contains(r.StripNames[s])) << r.StripNames[s].toStdString();
            ++named;
        }
    }
    // Skipped strips check nothing; over 100 named ones in 31 files means more than three per song
    // on average.
    EXPECT_GT(named, 100);
}
