// The helper of `smftool dump --names` on a song built by hand.
#include "../../tools/smftool/cmd_names.cpp"

#include "SoundsTestUtil.h"

#include <gtest/gtest.h>

TEST(SmftoolNames, EveryChannelTrackWithItsStripName)
{
    qputenv("VELMORA_SHARE_DIR", soundtest::sourceData().toUtf8());
    vlx::Song song;
    soundtest::addChannel(song, 0, -1, -1, 24);
    soundtest::addChannel(song, 9, -1, -1, 0);
    // a channel whose record the loader has not filled
    song.MidiTrack.emplace_back();
    vlx::AppendEvent(song.MidiTrack.back(), vlx::NewChannelEvent(0xC2, 40, 0, 5));
    song.MidiTrack.back().TrkFirstEvent->DLength = 2;
    const QString out = smftoolStripNames(song, 0);
    EXPECT_EQ(out, "track 0 channel 1: Nylon-str.Gt\n"
                   "track 1 channel 10: Standard\n"
                   "track 2 channel 3: Violin\n");
    qunsetenv("VELMORA_SHARE_DIR");
}
