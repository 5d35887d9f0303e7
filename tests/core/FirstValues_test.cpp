#include "core/FirstValues.h"

#include "core/EventSwitch.h"
#include "core/SongBuilder.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace songbuilder;

namespace {

void expectNoValues(const Song& s, int ch)
{
    const TMidiChannelData& d = s.MidiData[size_t(ch)];
    EXPECT_EQ(s.FirstPatches[size_t(ch)], nullptr);
    EXPECT_EQ(d.Patch, -1);
    EXPECT_EQ(d.PatchEvent, nullptr);
    for (size_t cc = 0; cc < 128; ++cc) {
        EXPECT_EQ(s.FirstControllers[size_t(ch)][cc], nullptr);
        EXPECT_EQ(d.CtrlArray[cc].CtrlEvent, nullptr);
        EXPECT_EQ(d.CtrlArray[cc].CtrlValue, 255);
    }
}

}  // namespace

TEST(FirstValues, FirstInTrackOrderThenListOrderIgnoredTracksLeftOut)
{
    Song s;
    initSong(s, 480, 5000, 4);
    PtrMidiEvent vol1 = addChannel(s, 1, 0xB0, 7, 90, 960);
    addChannel(s, 1, 0xB0, 7, 91, 1000);
    addChannel(s, 2, 0xB0, 7, 100, 0);  // earlier tick, later track
    PtrMidiEvent prog = addChannel(s, 2, 0xC0, 24, 0, 10);
    addChannel(s, 2, 0xC0, 25, 0, 20);
    s.MidiTrack[3].TrkIgnore = true;
    addChannel(s, 3, 0xB3, 10, 64, 0);
    addChannel(s, 3, 0xC3, 1, 0, 0);
    // values left from an earlier song are replaced
    s.MidiData[5].Patch = 9;
    s.MidiData[5].CtrlArray[7].CtrlValue = 3;

    SetFirstValues(s);
    EXPECT_EQ(s.FirstControllers[0][7], vol1);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, vol1);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlValue, 90);
    EXPECT_EQ(s.FirstPatches[0], prog);
    EXPECT_EQ(s.MidiData[0].PatchEvent, prog);
    EXPECT_EQ(s.MidiData[0].Patch, 24);
    EXPECT_EQ(s.MidiData[0].CtrlArray[10].CtrlValue, 255);
    expectNoValues(s, 3);  // only in the ignored track
    expectNoValues(s, 5);
}

TEST(FirstValues, SeveralValuesAtTheFirstOnesTickTheLastPlayedIsTheStrips)
{
    // What a song that sets a value twice on its first tick plays is the
    // second, in one track or in a later one; an earlier track's value at a
    // later tick still wins over a later track's earlier one. A sound stays
    // the first one's track's: its bank selects belong to its program change.
    Song s;
    initSong(s, 480, 5000, 3);
    addChannel(s, 1, 0xB2, 7, 0, 0);
    PtrMidiEvent vol = addChannel(s, 1, 0xB2, 7, 3, 0);
    addChannel(s, 1, 0xB2, 7, 90, 480);  // a later tick: a change, not a start value
    addChannel(s, 1, 0xC2, 3, 0, 0);
    addChannel(s, 1, 0xB2, 91, 29, 0);
    PtrMidiEvent prog = addChannel(s, 1, 0xC2, 0, 0, 0);
    PtrMidiEvent rev = addChannel(s, 1, 0xB2, 91, 48, 0);
    addChannel(s, 1, 0xB2, 10, 20, 10);
    PtrMidiEvent pan = addChannel(s, 2, 0xB2, 10, 100, 10);  // the same tick in a later track
    PtrMidiEvent chorus = addChannel(s, 1, 0xB2, 93, 5, 20);
    PtrMidiEvent msb = addChannel(s, 1, 0xB2, 0, 8, 0);
    addChannel(s, 2, 0xB2, 0, 16, 0);
    addChannel(s, 2, 0xC2, 40, 0, 0);  // the sound of another track
    addChannel(s, 2, 0xB2, 93, 90, 0);  // earlier, but in a later track
    addChannel(s, 2, 0xB2, 11, 80, 0);
    PtrMidiEvent expr = addChannel(s, 2, 0xB2, 11, 70, 0);

    SetFirstValues(s);
    const TMidiChannelData& d = s.MidiData[2];
    const struct {
        const char* what;
        PtrMidiEvent first, expected;
        int shown, value;
    } rows[] = {
        {"volume 0 then 3", s.FirstControllers[2][7], vol, d.CtrlArray[7].CtrlValue, 3},
        {"program 3 then 0", s.FirstPatches[2], prog, d.Patch, 0},
        {"reverb 29 then 48", s.FirstControllers[2][91], rev, d.CtrlArray[91].CtrlValue, 48},
        {"pan in two tracks", s.FirstControllers[2][10], pan, d.CtrlArray[10].CtrlValue, 100},
        {"chorus earlier in a later track", s.FirstControllers[2][93], chorus, d.CtrlArray[93].CtrlValue, 5},
        {"bank select in two tracks", s.FirstControllers[2][0], msb, d.CtrlArray[0].CtrlValue, 8},
        {"expression twice in a later track", s.FirstControllers[2][11], expr, d.CtrlArray[11].CtrlValue, 70},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.first, r.expected) << r.what;
        EXPECT_EQ(r.shown, r.value) << r.what;
    }
    EXPECT_EQ(d.PatchEvent, prog);
    EXPECT_EQ(d.CtrlArray[7].CtrlEvent, vol);

    // A stand-in the load switched off is not a value the keyboard gets.
    SwitchEventOff(rev, 1);
    SetFirstValues(s);
    EXPECT_EQ(s.FirstControllers[2][91]->Value[1], 29);
}

// After the load's own steps, and at every collecting again: a channel
// that a later track also gives a program change on its first one's tick
// plays that track's sound, the last of them; the strip shows it, with that
// track's bank selects of the tick where it has them. A later tick and an
// ignored track do not count.
TEST(FirstValues, ALaterTracksProgramOnTheFirstOnesTickIsTheStripsSound)
{
    Song s;
    initSong(s, 480, 5000, 5);
    // Channel 10: a kit in tracks 1 and 3, another in track 2 without banks.
    PtrMidiEvent msb = addChannel(s, 1, 0xB9, 0, 127, 0);
    addChannel(s, 1, 0xC9, 0, 0, 0);
    addChannel(s, 2, 0xC9, 8, 0, 0);
    PtrMidiEvent kit = addChannel(s, 3, 0xC9, 16, 0, 0);
    addChannel(s, 4, 0xC9, 24, 0, 0);  // ignored
    s.MidiTrack[4].TrkIgnore = true;
    // Channel 3: the later track's program comes with its own bank selects.
    addChannel(s, 1, 0xB2, 0, 0, 0);
    addChannel(s, 1, 0xC2, 3, 0, 0);
    PtrMidiEvent msb3 = addChannel(s, 2, 0xB2, 0, 8, 0);
    PtrMidiEvent lsb3 = addChannel(s, 2, 0xB2, 32, 1, 0);
    PtrMidiEvent prog3 = addChannel(s, 2, 0xC2, 40, 0, 0);
    // Channel 5: a later track's program one tick later is a change.
    PtrMidiEvent prog5 = addChannel(s, 1, 0xC4, 10, 0, 0);
    addChannel(s, 2, 0xC4, 11, 0, 1);

    RecollectFirstValues(s);
    EXPECT_EQ(s.FirstPatches[9], kit);
    EXPECT_EQ(s.MidiData[9].PatchEvent, kit);
    EXPECT_EQ(s.MidiData[9].Patch, 16);
    EXPECT_EQ(s.FirstControllers[9][0], msb) << "the first track's bank select stays the strip's";
    EXPECT_EQ(s.MidiData[2].PatchEvent, prog3);
    EXPECT_EQ(s.MidiData[2].CtrlArray[0].CtrlEvent, msb3);
    EXPECT_EQ(s.MidiData[2].CtrlArray[32].CtrlEvent, lsb3);
    EXPECT_EQ(s.MidiData[2].CtrlArray[32].CtrlValue, 1);
    EXPECT_EQ(s.MidiData[4].PatchEvent, prog5);

    // The load's own collecting keeps to the first one's track: its repairs
    // work on those events.
    SetFirstValues(s);
    EXPECT_EQ(s.MidiData[9].Patch, 0);
    FollowLaterTracksSounds(s);
    EXPECT_EQ(s.MidiData[9].PatchEvent, kit);
}

TEST(FirstValues, LyricPrompterRemoteCommandOnChannel16)
{
    // Events of channel 16 in track 1 (or `track`): kind, controller or program, value, tick.
    struct Ev {
        int track, command, v1, v2;
        int32_t tick;
    };
    struct Case {
        const char* name;
        std::vector<Ev> events;
        int ctrl00, ctrl32, patch;             // index into events of the remote fields, -1 none
        int firstMsb, firstLsb, firstProgram;  // index of channel 16's first values, -1 none
    };
    const Case cases[] = {
        {"whole command, then the channel's own values",
         {{1, 0xBF, 0, 77, 0}, {1, 0xBF, 32, 3, 5}, {1, 0xCF, 1, 0, 10},
          {1, 0xBF, 0, 0, 500}, {1, 0xBF, 32, 0, 500}, {1, 0xCF, 20, 0, 600}},
         0, 1, 2, 3, 4, 5},
        {"bank select LSB too late",
         {{1, 0xBF, 0, 77, 0}, {1, 0xBF, 32, 3, 25}, {1, 0xCF, 1, 0, 30}},
         -1, -1, -1, -1, -1, 2},
        {"program change too late",
         {{1, 0xBF, 0, 77, 0}, {1, 0xBF, 32, 3, 5}, {1, 0xCF, 1, 0, 45}, {1, 0xCF, 7, 0, 600}},
         -1, -1, -1, -1, -1, 3},
        {"bank select 77 from tick 100 on is a sound choice",
         {{1, 0xBF, 0, 77, 100}, {1, 0xBF, 32, 3, 105}, {1, 0xCF, 1, 0, 110}},
         -1, -1, -1, 0, 1, 2},
        {"a second bank select 77 moves the start",
         {{1, 0xBF, 0, 77, 0}, {1, 0xBF, 0, 77, 50}, {1, 0xBF, 32, 3, 65}, {1, 0xCF, 1, 0, 85}},
         1, 2, 3, -1, -1, -1},
        {"the three events must share a track",
         {{1, 0xBF, 0, 77, 0}, {2, 0xBF, 32, 3, 5}, {2, 0xCF, 1, 0, 10}},
         0, -1, -1, -1, 1, 2},
        {"a bank select of the channel's own on the command's tick keeps it out",
         {{1, 0xBF, 0, 5, 0}, {1, 0xBF, 0, 77, 0}, {1, 0xBF, 32, 3, 5}, {1, 0xCF, 1, 0, 10}},
         -1, -1, -1, 0, 2, 3},
        {"an ignored track's command does not count",
         {{3, 0xBF, 0, 77, 0}, {3, 0xBF, 32, 3, 5}, {3, 0xCF, 1, 0, 10}},
         -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Song s;
        initSong(s, 480, 5000, 4);
        s.MidiTrack[3].TrkIgnore = true;
        std::vector<PtrMidiEvent> ev;
        for (const Ev& e : c.events) ev.push_back(addChannel(s, e.track, e.command, e.v1, e.v2, e.tick));
        auto at = [&](int i) { return i < 0 ? nullptr : ev[size_t(i)]; };
        SetFirstValues(s);
        EXPECT_EQ(s.KarvelRemoteCtrl00, at(c.ctrl00));
        EXPECT_EQ(s.KarvelRemoteCtrl32, at(c.ctrl32));
        EXPECT_EQ(s.KarvelRemotePatch, at(c.patch));
        EXPECT_EQ(s.FirstControllers[15][0], at(c.firstMsb));
        EXPECT_EQ(s.FirstControllers[15][32], at(c.firstLsb));
        EXPECT_EQ(s.FirstPatches[15], at(c.firstProgram));
        EXPECT_EQ(s.MidiData[15].PatchEvent, at(c.firstProgram));
    }
}

// Links the load's own search set stay; but this runs after commands that
// delete events, and a link must not outlive its event.
TEST(FirstValues, RemoteCommandLinksStayWhileTheirEventsExist)
{
    Song s;
    initSong(s, 480, 5000, 3);
    PtrMidiEvent msb = addChannel(s, 1, 0xBF, 0, 77, 0);
    PtrMidiEvent lsb = addChannel(s, 1, 0xBF, 32, 3, 5);
    PtrMidiEvent pc = addChannel(s, 1, 0xCF, 1, 0, 10);
    SetFirstValues(s);
    ASSERT_EQ(s.KarvelRemotePatch, pc);

    DeleteEvent(s.MidiTrack[1], lsb);
    DeleteEvent(s.MidiTrack[1], pc);
    SetFirstValues(s);
    EXPECT_EQ(s.KarvelRemoteCtrl00, msb);
    EXPECT_EQ(s.KarvelRemoteCtrl32, nullptr);
    EXPECT_EQ(s.KarvelRemotePatch, nullptr);

    // A command in an ignored track, found by the load's search: kept, and
    // none of its events becomes a first value.
    s.MidiTrack[2].TrkIgnore = true;
    s.KarvelRemoteCtrl00 = addChannel(s, 2, 0xBF, 0, 77, 0);
    s.KarvelRemoteCtrl32 = addChannel(s, 2, 0xBF, 32, 3, 5);
    s.KarvelRemotePatch = addChannel(s, 2, 0xCF, 1, 0, 10);
    const PtrMidiEvent kept[] = {s.KarvelRemoteCtrl00, s.KarvelRemoteCtrl32, s.KarvelRemotePatch};
    DeleteEvent(s.MidiTrack[1], msb);
    SetFirstValues(s);
    EXPECT_EQ(s.KarvelRemoteCtrl00, kept[0]);
    EXPECT_EQ(s.KarvelRemoteCtrl32, kept[1]);
    EXPECT_EQ(s.KarvelRemotePatch, kept[2]);
    EXPECT_EQ(s.FirstPatches[15], nullptr);

    // A link whose event was changed into something else is dropped too.
    kept[2]->Command = 0xC0;
    SetFirstValues(s);
    EXPECT_EQ(s.KarvelRemotePatch, nullptr);
    EXPECT_EQ(s.KarvelRemoteCtrl32, kept[1]);
}

TEST(FirstValues, ReadFirstValuesRestoresTheStrips)
{
    Song s;
    initSong(s, 480, 5000, 2);
    PtrMidiEvent pan = addChannel(s, 1, 0xB2, 10, 30, 0);
    PtrMidiEvent prog = addChannel(s, 1, 0xC2, 48, 0, 0);
    SetFirstValues(s);

    // playing and seeking changed the strips
    TMidiChannelData& d = s.MidiData[2];
    d.Patch = 3;
    d.PatchEvent = nullptr;
    d.CtrlArray[10].CtrlValue = 99;
    d.CtrlArray[7].CtrlValue = 1;
    s.MidiData[4].Patch = 12;
    pan->Value[1] = 31;  // a strip wrote into the first event itself

    ReadFirstValues(s);
    EXPECT_EQ(d.Patch, 48);
    EXPECT_EQ(d.PatchEvent, prog);
    EXPECT_EQ(d.CtrlArray[10].CtrlEvent, pan);
    EXPECT_EQ(d.CtrlArray[10].CtrlValue, 31);
    EXPECT_EQ(d.CtrlArray[7].CtrlValue, 255);
    expectNoValues(s, 4);
}

TEST(FirstValues, NextNoteOnChannelAfterThePosition)
{
    Song s;
    initSong(s, 480, 5000, 4);
    s.MidiTrack[3].TrkIgnore = true;  // ignored tracks are searched too
    struct N {
        int track, command;
        int32_t ms;
    };
    const N notes[] = {
        {1, 0x90, 0},    {1, 0x90, 500},  {1, 0x90, 2000}, {2, 0x90, 1200}, {2, 0x80, 600},
        {2, 0x91, 700},  {3, 0x93, 300},  {1, 0x92, 9000},
    };
    for (const N& n : notes) addChannel(s, n.track, n.command, 60, 100, n.ms)->TimePosition = n.ms;

    struct Case {
        int channel;
        int32_t now, want;
    };
    const Case cases[] = {
        {0, 0, 500},      // only notes strictly after the position
        {0, 500, 1200},   // the earlier of two tracks' next notes
        {0, 1200, 2000},
        {0, 2000, 6000},  // none after: the song length
        {1, 0, 700},
        {3, 0, 300},      // an ignored track
        {2, 0, 6000},     // a note past the song length gives the song length
        {4, 0, 6000},
        {16, 0, 6000},
        {-1, 0, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " at " << c.now);
        EXPECT_EQ(GetNextNoteOnChannel(s, c.channel, c.now, 6000), c.want);
    }
}

// First values read again after an edit keep the load's switched-off
// defaults and bank placeholders (the walk takes no switched-off event) while
// they are still what they were and no event the walk takes comes before
// them; one turned into another controller does not stay.
TEST(FirstValues, RecollectedFirstValuesKeepTheSwitchedOffDefaults)
{
    Song s;
    initSong(s, 480, 5000, 2);
    PtrMidiEvent ownChorus = addChannel(s, 1, 0xB0, 93, 20, 100);
    PtrMidiEvent msb = addChannel(s, 1, 0xB0, 0, 0, 400);
    PtrMidiEvent volume = addChannel(s, 1, 0xB0, 7, 100, 500);
    PtrMidiEvent pan = addChannel(s, 1, 0xB0, 10, 64, 501);
    PtrMidiEvent program = addChannel(s, 1, 0xC0, 5, 0, 502);
    PtrMidiEvent chorus = addChannel(s, 1, 0xB0, 93, 0, 503);
    addChannel(s, 1, 0xB0, 0, 8, 899);  // a later program change's own bank select
    addChannel(s, 1, 0xC0, 9, 0, 900);
    for (PtrMidiEvent e : {msb, volume, pan, program, chorus}) SwitchEventOff(e, 1);
    s.FirstControllers[0][0] = msb;
    s.FirstControllers[0][7] = volume;
    s.FirstControllers[0][10] = pan;
    s.FirstControllers[0][93] = chorus;
    s.FirstPatches[0] = program;
    pan->Value[0] = 11;  // now an expression default

    RecollectFirstValues(s);
    const TMidiChannelData& d = s.MidiData[0];
    EXPECT_EQ(s.FirstControllers[0][0], msb);  // the first program change's, not the later one's
    EXPECT_EQ(d.CtrlArray[0].CtrlEvent, msb);
    EXPECT_EQ(d.CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(s.FirstControllers[0][7], volume);
    EXPECT_EQ(d.CtrlArray[7].CtrlEvent, volume);
    EXPECT_EQ(d.CtrlArray[7].CtrlValue, 100);
    EXPECT_EQ(s.FirstControllers[0][10], nullptr);
    EXPECT_EQ(d.CtrlArray[10].CtrlValue, 255);
    EXPECT_EQ(s.FirstControllers[0][93], ownChorus);  // the song's own comes first
    EXPECT_EQ(d.CtrlArray[93].CtrlValue, 20);
    EXPECT_EQ(s.FirstPatches[0], program);
    EXPECT_EQ(d.Patch, 5);
}

// An event an edit turned into another controller or channel in place is no
// strip value and no first value any more, switched on or off; the others stay.
TEST(FirstValues, StaleEntriesAreDroppedByKind)
{
    Song s;
    initSong(s, 480, 5000, 2);
    PtrMidiEvent volume = addChannel(s, 1, 0xB0, 7, 90, 0);
    PtrMidiEvent moved = addChannel(s, 1, 0xB1, 7, 80, 10);
    PtrMidiEvent renumbered = addChannel(s, 1, 0xB2, 7, 70, 20);
    PtrMidiEvent off = addChannel(s, 1, 0xB3, 7, 100, 30);
    PtrMidiEvent program = addChannel(s, 1, 0xC4, 3, 0, 40);
    SwitchEventOff(off, 1);
    SetFirstValues(s);
    s.MidiData[3].CtrlArray[7] = {off, 100};
    s.FirstControllers[3][7] = off;
    moved->Command = 0xB5;
    renumbered->Value[0] = 10;
    program->Command = 0xC6;

    DropStaleChannelEntries(s);
    struct Row {
        int ch;
        PtrMidiEvent event;
    };
    for (const Row& r : std::vector<Row>{{0, volume}, {1, nullptr}, {2, nullptr}, {3, off}}) {
        SCOPED_TRACE(r.ch);
        EXPECT_EQ(s.MidiData[size_t(r.ch)].CtrlArray[7].CtrlEvent, r.event);
        EXPECT_EQ(s.FirstControllers[size_t(r.ch)][7], r.event);
        if (!r.event) EXPECT_EQ(s.MidiData[size_t(r.ch)].CtrlArray[7].CtrlValue, 255);
    }
    EXPECT_EQ(s.MidiData[4].PatchEvent, nullptr);
    EXPECT_EQ(s.MidiData[4].Patch, -1);
    EXPECT_EQ(s.FirstPatches[4], nullptr);
}

// The bank selects a strip takes with a later track's program change are
// the ones the keyboard holds when that program change arrives: the last
// ones played before it, wherever the load put them (4 and 2 ticks ahead of
// it, as it spreads a set-up), in whichever track; the later track's own
// switched-off ones only where none plays.
TEST(FirstValues, ALaterTracksSoundTakesTheBankSelectsThatPlayLast)
{
    Song s;
    initSong(s, 480, 5000, 4);
    // Channel 6: both tracks spread as the load spreads a set-up.
    addChannel(s, 1, 0xB5, 0, 0, 393);
    addChannel(s, 1, 0xB5, 32, 0, 395);
    addChannel(s, 1, 0xC5, 66, 0, 397);
    PtrMidiEvent msb6 = addChannel(s, 2, 0xB5, 0, 0, 393);
    PtrMidiEvent lsb6 = addChannel(s, 2, 0xB5, 32, 1, 395);
    PtrMidiEvent prog6 = addChannel(s, 2, 0xC5, 26, 0, 397);
    // Channel 10: the later track's bank selects are switched off, so the
    // first track's MSB plays, and its LSB is switched off too.
    PtrMidiEvent msb10 = addChannel(s, 1, 0xB9, 0, 120, 0);
    addChannel(s, 1, 0xC9, 0, 0, 0);
    SwitchEventOff(addChannel(s, 2, 0xB9, 0, 127, 0), 1);
    PtrMidiEvent lsb10 = addChannel(s, 3, 0xB9, 32, 0, 0);
    SwitchEventOff(lsb10, 0);
    SwitchEventOff(addChannel(s, 2, 0xB9, 32, 3, 0), 0);
    PtrMidiEvent kit = addChannel(s, 3, 0xC9, 8, 0, 0);
    // Channel 2: a bank select of a track behind the program's on its tick
    // comes after it; the program's own track has one of its own.
    addChannel(s, 1, 0xC1, 4, 0, 0);
    PtrMidiEvent msb2 = addChannel(s, 2, 0xB1, 0, 8, 0);
    PtrMidiEvent prog2 = addChannel(s, 2, 0xC1, 5, 0, 0);
    addChannel(s, 3, 0xB1, 0, 16, 0);

    RecollectFirstValues(s);
    const TMidiChannelData& d6 = s.MidiData[5];
    EXPECT_EQ(d6.PatchEvent, prog6);
    EXPECT_EQ(d6.CtrlArray[0].CtrlEvent, msb6);
    EXPECT_EQ(d6.CtrlArray[32].CtrlEvent, lsb6);
    EXPECT_EQ(d6.CtrlArray[32].CtrlValue, 1);
    EXPECT_EQ(s.FirstControllers[5][32], lsb6);
    const TMidiChannelData& d10 = s.MidiData[9];
    EXPECT_EQ(d10.PatchEvent, kit);
    EXPECT_EQ(d10.CtrlArray[0].CtrlEvent, msb10) << "the one that plays";
    EXPECT_EQ(d10.CtrlArray[0].CtrlValue, 120);
    EXPECT_EQ(d10.CtrlArray[32].CtrlEvent, lsb10) << "none plays: the program's own track's";
    EXPECT_EQ(s.MidiData[1].PatchEvent, prog2);
    EXPECT_EQ(s.MidiData[1].CtrlArray[0].CtrlEvent, msb2);
}

// A strip's first value behind a note an earlier track plays on its tick:
// the settings of its kind those notes play with on that tick, or where the
// first such note has none, where a copy goes. A bank select's copy goes
// ahead of the program change the note plays with.
TEST(FirstValues, TheSettingsAheadOfAnEarlierTracksNoteOnTheTick)
{
    Song s;
    initSong(s, 480, 5000, 5);
    // Channel 10: tracks 1 and 3 set volume and play, track 2 plays without
    // one, track 4's volume is the strip's.
    PtrMidiEvent vol1 = addChannel(s, 1, 0xB9, 7, 100, 0);
    addChannel(s, 1, 0x99, 36, 100, 0);
    addChannel(s, 2, 0x99, 38, 100, 0);
    PtrMidiEvent vol3 = addChannel(s, 3, 0xB9, 7, 90, 0);
    addChannel(s, 3, 0x99, 40, 100, 0);
    PtrMidiEvent vol4 = addChannel(s, 4, 0xB9, 7, 80, 0);
    // Channel 1: track 1 plays first with a program but no bank select;
    // track 2's note plays with no pan at all; track 3 sets both.
    PtrMidiEvent prog1 = addChannel(s, 1, 0xC0, 3, 0, 0);
    PtrMidiEvent note1 = addChannel(s, 1, 0x90, 60, 100, 0);
    addChannel(s, 2, 0x90, 64, 100, 0);
    addChannel(s, 3, 0xB0, 0, 8, 0);
    addChannel(s, 3, 0xB0, 10, 30, 0);
    addChannel(s, 3, 0xC0, 5, 0, 0);
    // Channel 3: the earlier track's note comes a tick later.
    addChannel(s, 1, 0x92, 60, 100, 1);
    addChannel(s, 2, 0xB2, 7, 70, 0);
    RecollectFirstValues(s);

    ASSERT_EQ(s.FirstControllers[9][7], vol4);
    const FirstNoteReach vol = ReachOfFirstValue(s, vol4);
    ASSERT_EQ(vol.Settings.size(), 2u);
    EXPECT_EQ(vol.Settings[0].Event, vol1);
    EXPECT_EQ(vol.Settings[0].Track, 1);
    EXPECT_EQ(vol.Settings[1].Event, vol3);
    EXPECT_EQ(vol.Before.Event, nullptr) << "track 2's note plays with track 1's volume";

    const TMidiChannelData& d1 = s.MidiData[0];
    const FirstNoteReach program = ReachOfFirstValue(s, d1.PatchEvent);
    ASSERT_EQ(program.Settings.size(), 1u);
    EXPECT_EQ(program.Settings[0].Event, prog1);
    const FirstNoteReach msb = ReachOfFirstValue(s, d1.CtrlArray[0].CtrlEvent);
    EXPECT_TRUE(msb.Settings.empty());
    EXPECT_EQ(msb.Before.Event, prog1);
    const FirstNoteReach pan = ReachOfFirstValue(s, d1.CtrlArray[10].CtrlEvent);
    EXPECT_EQ(pan.Before.Event, note1);
    EXPECT_EQ(pan.Before.Track, 1);
    const PtrMidiEvent copy = CopySettingAhead(s, pan, *d1.CtrlArray[10].CtrlEvent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->NextEvent, note1);
    EXPECT_EQ(copy->Command, 0xB0);
    EXPECT_EQ(copy->Value[1], 30);

    EXPECT_TRUE(ReachOfFirstValue(s, s.FirstControllers[2][7]).Settings.empty());
    EXPECT_EQ(ReachOfFirstValue(s, s.FirstControllers[2][7]).Before.Event, nullptr);
    // Only a strip's first value reaches back.
    EXPECT_EQ(ReachOfFirstValue(s, vol3).Before.Event, nullptr);
    EXPECT_TRUE(ReachOfFirstValue(s, vol3).Settings.empty());
}

// The strip's value is the first one in track order; a later track may set
// the controller at an earlier tick, and the channel's notes ahead of the
// strip's value play with that one: a write has to reach it. A note with no
// such value ahead of it plays as in a song of one track (nothing reaches
// back), and a sound keeps to its own tick.
TEST(FirstValues, AValueALaterTrackSetsAtAnEarlierTickIsReachedByTheStripsWrite)
{
    Song s;
    initSong(s, 480, 5000, 4);
    // Channel 6 as a song of two tracks sets it up: track 1 plays its first
    // note at 2034 and sets volume and pan after it; track 2 sets them at
    // 2029 and plays at 2043; track 3 sets the volume again later.
    addChannel(s, 1, 0xC5, 66, 0, 0);
    addChannel(s, 1, 0x95, 55, 96, 2034);
    PtrMidiEvent vol1 = addChannel(s, 1, 0xB5, 7, 40, 2044);
    PtrMidiEvent pan1 = addChannel(s, 1, 0xB5, 10, 84, 2044);
    addChannel(s, 2, 0xC5, 26, 0, 0);
    PtrMidiEvent vol2 = addChannel(s, 2, 0xB5, 7, 30, 2029);
    PtrMidiEvent pan2off = addChannel(s, 2, 0xB5, 10, 64, 2029);
    SetChannelEventOn(pan2off, false, 0);
    addChannel(s, 2, 0x95, 43, 100, 2043);
    addChannel(s, 3, 0xB5, 7, 50, 2040);
    // Channel 1: the later track's earlier volume comes after every note
    // ahead of the strip's, so no note plays with it.
    addChannel(s, 1, 0x90, 60, 100, 100);
    PtrMidiEvent volC1 = addChannel(s, 1, 0xB0, 7, 90, 300);
    addChannel(s, 2, 0xB0, 7, 80, 200);
    // Channel 2: a later track's program change at an earlier tick.
    PtrMidiEvent progC2 = addChannel(s, 1, 0xC1, 5, 0, 300);
    addChannel(s, 2, 0xC1, 9, 0, 0);
    addChannel(s, 2, 0x91, 60, 100, 10);
    RecollectFirstValues(s);

    ASSERT_EQ(s.FirstControllers[5][7], vol1);
    const FirstNoteReach vol = ReachOfFirstValue(s, vol1);
    ASSERT_EQ(vol.Settings.size(), 2u) << "track 1's note, then track 2's and track 1's notes: 2029 and 2040";
    EXPECT_EQ(vol.Settings[0].Event, vol2);
    EXPECT_EQ(vol.Settings[0].Track, 2);
    EXPECT_EQ(vol.Settings[1].Track, 3);
    EXPECT_EQ(vol.Before.Event, nullptr);
    // A switched-off value plays nothing: the notes play as if it were not there.
    ASSERT_EQ(s.FirstControllers[5][10], pan1);
    EXPECT_TRUE(ReachOfFirstValue(s, pan1).Settings.empty());
    EXPECT_EQ(ReachOfFirstValue(s, pan1).Before.Event, nullptr);

    ASSERT_EQ(s.FirstControllers[0][7], volC1);
    EXPECT_TRUE(ReachOfFirstValue(s, volC1).Settings.empty());
    ASSERT_EQ(s.FirstPatches[1], progC2);
    EXPECT_TRUE(ReachOfFirstValue(s, progC2).Settings.empty());
}
