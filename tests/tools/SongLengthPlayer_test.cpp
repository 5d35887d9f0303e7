// "Longer" with a player standing in the middle of the song: the strips keep
// their values and the player its place, also for values the song sets only
// after the play position. "Shorter" likewise, and no strip keeps a value of
// a drum event that the cut removed.
#include "core/FirstValues.h"
#include "playback/MidiPlayer.h"
#include "tools/SongLength.h"
#include "tools/ToolTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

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

// A song opened as the program opens it, with a player attached and moved
// to `tick` while stopped.
struct StoppedAt {
    SongDocument doc;
    std::vector<TMidiRouting> routes = std::vector<TMidiRouting>(1);
    std::unique_ptr<TMidiPlayer> player;
    StoppedAt(const QByteArray& file, int32_t tick)
    {
        load(doc, file);
        Song& s = doc.song();
        SetFirstValues(s);
        ReadFirstValues(s);
        player = std::make_unique<TMidiPlayer>(s, routes, nullptr);
        player->Attach(doc);
        player->SongLength = s.MaxSongPositionTime;
        player->MoveToTimePosition(TimeAtTick(*s.TimeZone, tick));
    }
    ~StoppedAt() { player->Detach(); }
};

}  // namespace

// Stopped in bar 3 (before the values of bar 5) and in bar 7 (after them).
TEST(SongLength, LongerLeavesTheStripsAndThePlayerWhereTheyStand)
{
    for (const int bar : {3, 7}) {
        SCOPED_TRACE(bar);
        StoppedAt p(lateValuesSong(), (bar - 1) * 1920);
        SongDocument& doc = p.doc;
        Song& s = doc.song();
        TMidiPlayer& player = *p.player;
        const int32_t at = TimeAtTick(*s.TimeZone, (bar - 1) * 1920);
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
    }
}

namespace {

constexpr int kDrumBar = 1920;

// Forty 4/4 bars. Channel 2 plays bars 1 to 3 at volume 100 (the cut lands
// at bar 4). The drum track 10 clicks through all forty bars, sets reverb 30
// at the start and 50 in bar 25, and its only volume, 60, in bar 25.
QByteArray lateDrums()
{
    std::vector<std::vector<Ev>> tracks(11);
    tracks[0] = {tempo(0, 500000), meter(0, 4, 2)};
    tracks[2] = {cc(0, 1, 7, 100)};
    for (int b = 0; b < 3; ++b) {
        tracks[2].push_back(on(b * kDrumBar, 1, 60));
        tracks[2].push_back(off(b * kDrumBar + 480, 1, 60));
    }
    tracks[10] = {cc(0, 9, 91, 30), cc(24 * kDrumBar, 9, 91, 50), cc(24 * kDrumBar, 9, 7, 60)};
    for (int b = 0; b < 40; ++b) {
        tracks[10].push_back(on(b * kDrumBar, 9, 42));
        tracks[10].push_back(off(b * kDrumBar + 240, 9, 42));
    }
    return smf(480, tracks);
}

bool inList(const TMyTrack& t, PtrMidiEvent e)
{
    for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
        if (p == e) return true;
    return false;
}

}  // namespace

// Stopped at the start, in bar 2 (before the cut and the late drum values) and in bar 30
// (past both): strip 2 is untouched, the drum strip's reverb falls back to
// what the song still gives before the position, and its volume, which only
// a removed event gave, is no value at all (not the removed event's 60).
TEST(SongLength, ShorterKeepsNoValueOfARemovedEvent)
{
    for (const int bar : {1, 2, 30}) {
        SCOPED_TRACE(bar);
        StoppedAt p(lateDrums(), (bar - 1) * kDrumBar);
        SongDocument& doc = p.doc;
        Song& s = doc.song();
        TMidiPlayer& player = *p.player;
        // From the start on the strip shows the song's first volume, bar 25's.
        ASSERT_EQ(int(s.MidiData[9].CtrlArray[7].CtrlValue), 60);
        ASSERT_NE(s.MidiData[9].CtrlArray[7].CtrlEvent, nullptr);
        const TCtrlEntry strip2 = s.MidiData[1].CtrlArray[7];

        ASSERT_TRUE(SongShorter(doc));
        ASSERT_EQ(s.MaxSongPosition, 3 * kDrumBar);
        EXPECT_EQ(s.MidiData[1].CtrlArray[7].CtrlEvent, strip2.CtrlEvent);
        EXPECT_EQ(s.MidiData[1].CtrlArray[7].CtrlValue, strip2.CtrlValue);
        // What the song gives the drum strip now: reverb 30 from the start, no volume.
        const TCtrlEntry& reverb = s.MidiData[9].CtrlArray[91];
        ASSERT_NE(reverb.CtrlEvent, nullptr);
        EXPECT_EQ(int(reverb.CtrlValue), 30);
        const TCtrlEntry& volume = s.MidiData[9].CtrlArray[7];
        EXPECT_EQ(volume.CtrlEvent, nullptr);
        EXPECT_EQ(int(volume.CtrlValue), 255) << "the removed volume event's value stays on the strip";
        for (const TMyTrack& t : s.MidiTrack)
            EXPECT_TRUE(!t.TrkPlayEvent || inList(t, t.TrkPlayEvent));
        // The player walks the lists again without meeting a freed event.
        player.MoveToTimePosition(0);
        player.MoveToTimePosition(TimeAtTick(*s.TimeZone, 2 * kDrumBar));
    }
}
