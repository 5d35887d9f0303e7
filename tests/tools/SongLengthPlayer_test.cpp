// "Longer" with a player standing in the middle of the song: the strips keep
// their values and the player its place, also for values the song sets only
// after the play position.
#include "core/FirstValues.h"
#include "playback/MidiPlayer.h"
#include "tools/SongLength.h"
#include "tools/ToolTestUtil.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

// Channel 9 plays from the start and sets volume 80 and reverb 30 in bar 5;
// channel 2 starts at volume 100 and falls to 50 in bar 5. Ten 4/4 bars.
QByteArray lateValuesSong()
{
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)},
                     {program(0, 8, 4), on(0, 8, 60), off(480, 8, 60), on(3 * 1920, 8, 62), off(3 * 1920 + 480, 8, 62),
                      cc(4 * 1920, 8, 7, 80), cc(4 * 1920, 8, 91, 30), on(4 * 1920, 8, 64), off(4 * 1920 + 480, 8, 64),
                      on(9 * 1920, 8, 65), off(9 * 1920 + 480, 8, 65)},
                     {cc(0, 1, 7, 100), on(0, 1, 60), off(480, 1, 60), cc(4 * 1920, 1, 7, 50), on(4 * 1920, 1, 60),
                      off(4 * 1920 + 480, 1, 60)}});
}

// Every strip's current controller values and their events, and its program event.
struct StripState {
    std::vector<std::pair<const void*, int>> values;
    bool operator==(const StripState&) const = default;
};

StripState stripState(const Song& s)
{
    StripState out;
    for (const TMidiChannelData& d : s.MidiData) {
        for (const TCtrlEntry& c : d.CtrlArray) out.values.emplace_back(c.CtrlEvent, c.CtrlValue);
        out.values.emplace_back(d.PatchEvent, d.Patch);
    }
    return out;
}

}  // namespace

// Stopped in bar 3 (before the values of bar 5) and in bar 7 (after them).
TEST(SongLength, LongerLeavesTheStripsAndThePlayerWhereTheyStand)
{
    for (const int bar : {3, 7}) {
        SCOPED_TRACE(bar);
        SongDocument doc;
        load(doc, lateValuesSong());
        Song& s = doc.song();
        SetFirstValues(s);
        ReadFirstValues(s);
        std::vector<TMidiRouting> routes(1);
        TMidiPlayer player(s, routes, nullptr);
        player.Attach(doc);
        player.SongLength = s.MaxSongPositionTime;
        const int32_t at = TimeAtTick(*s.TimeZone, (bar - 1) * 1920);
        player.MoveToTimePosition(at);
        ASSERT_EQ(player.TimePosition, at);
        ASSERT_NE(s.MidiData[8].CtrlArray[7].CtrlEvent, nullptr);
        ASSERT_EQ(int(s.MidiData[8].CtrlArray[7].CtrlValue), 80);
        const StripState before = stripState(s);
        std::vector<PtrMidiEvent> playing;
        for (const TMyTrack& t : s.MidiTrack) playing.push_back(t.TrkPlayEvent);

        const int32_t end = s.MaxSongPosition;
        ASSERT_TRUE(SongLonger(doc));
        ASSERT_EQ(s.MaxSongPosition, end + 1920);
        EXPECT_TRUE(stripState(s) == before);
        EXPECT_EQ(int(s.MidiData[8].CtrlArray[7].CtrlValue), 80);
        EXPECT_EQ(int(s.MidiData[8].CtrlArray[91].CtrlValue), 30);
        EXPECT_EQ(player.TimePosition, at);
        std::vector<PtrMidiEvent> after;
        for (const TMyTrack& t : s.MidiTrack) after.push_back(t.TrkPlayEvent);
        EXPECT_EQ(after, playing);
        player.Detach();
    }
}
