#include "core/EventSwitch.h"
#include "core/LoadPreparation.h"
#include "core/ReaderTestUtil.h"

#include <tuple>

using namespace vlx;
using namespace testutil;

namespace {

// A format-1 song: a conductor and one track with the given events; the
// song is long enough (end beyond 999) unless `shortSong`.
Loaded oneTrack(int tb, const QByteArray& body, bool shortSong = false)
{
    QByteArray b = body;
    if (!shortSong) b += ev(5000, {0xB0 | 0x0F, 121, 0});  // a late event keeps the song long
    return decode(header(1, 2, tb) + chunk(eot()) + chunk(b + eot()));
}

struct Seen {
    int tick;
    int status;  // channel status, switched on or off
    int v1, v2;
    bool active;
};

std::vector<Seen> events(const TMyTrack& t)
{
    std::vector<Seen> out;
    for (PtrMidiEvent e : body(t)) {
        const uint8_t st = ChannelStatusOf(*e);
        if (!st) continue;
        out.push_back({e->Position, st, e->Value[0], e->Value[1], e->DLength != 0});
    }
    return out;
}

void expectEvents(const TMyTrack& t, const std::vector<Seen>& want, size_t count)
{
    auto got = events(t);
    ASSERT_GE(got.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].tick, want[i].tick);
        EXPECT_EQ(got[i].status, want[i].status);
        EXPECT_EQ(got[i].v1, want[i].v1);
        EXPECT_EQ(got[i].v2, want[i].v2);
        EXPECT_EQ(got[i].active, want[i].active);
    }
}

}  // namespace

TEST(LoadPreparation, ProgramChangesMoveBehindNewBankSelects)
{
    struct Case {
        int tb, channel, pc, msb, lsb;
    };
    const Case cases[] = {{384, 0, 302, 298, 300}, {480, 0, 377, 373, 375}, {384, 15, 362, 358, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tb * 100 + c.channel);
        // the channel's first note comes after the place the program moves to
        Loaded l = oneTrack(c.tb, ev(0, {0xC0 | c.channel, 5}) + ev(1000, {0x90 | c.channel, 60, 100}));
        ASSERT_TRUE(l.ok);
        LoadPrepOptions opt;
        PrepareProgramsAndBanks(l.song, opt);
        const int b = 0xB0 | c.channel;
        expectEvents(l.song.MidiTrack[1],
                     {{c.msb, b, 0, 0, true}, {c.lsb, b, 32, 0, true}, {c.pc, 0xC0 | c.channel, 5, 0, true},
                      {1000, 0x90 | c.channel, 60, 100, true}},
                     4);
        const TMidiChannelData& d = l.song.MidiData[c.channel];
        EXPECT_TRUE(d.Active);
        EXPECT_EQ(d.Patch, 5);
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, 0);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Position, c.msb);
        EXPECT_EQ(l.song.FirstControllers[c.channel][32], d.CtrlArray[32].CtrlEvent);
        expectWellFormed(l.song);
    }
}

TEST(LoadPreparation, StartProgramChangesMoveBehindTheirBankSelectsButNotBehindTheirNote)
{
    // A program change before 300/384 of a quarter moves to 4 x channel + 2
    // ticks behind it (tick 306 for channel 2 at 384 ticks per quarter), its
    // new bank selects 4 and 2 ticks before it. Where a note of the channel
    // lies ahead of that place it goes one tick before the note instead, so
    // that the note plays the sound the strip shows; with no room there for
    // its bank selects it stays where it is. A note already before it, or
    // one of another channel, does not hold it back.
    struct Case {
        const char* what;
        int pcTick;
        int noteChannel, noteTick;
        bool noteInOtherTrack;
        std::vector<int> order;  // own track in list order: 0 MSB, 32 LSB, 128 program, 144 the note
        int pc, msb, lsb;        // where the program and its bank selects end
    };
    const std::vector<int> banksFirst{0, 32, 128, 144}, noteFirst{144, 0, 32, 128}, noNote{0, 32, 128};
    const Case cases[] = {
        {"note with it", 0, 1, 0, false, noteFirst, 0, 0, 0},
        {"note 1 tick after it", 0, 1, 1, false, banksFirst, 0, 0, 0},
        {"note 6 ticks after it", 0, 1, 6, false, banksFirst, 5, 1, 3},
        {"note at 100", 0, 1, 100, false, banksFirst, 99, 95, 97},
        {"note in another track", 0, 1, 100, true, noNote, 99, 95, 97},
        {"note at the place the move reaches", 0, 1, 306, false, banksFirst, 305, 301, 303},
        {"note just behind it", 0, 1, 307, false, banksFirst, 306, 302, 304},
        {"note of another channel", 0, 2, 100, false, noNote, 306, 302, 304},
        {"later program with its note", 50, 1, 50, false, {0, 32, 144, 128}, 50, 46, 48},
        {"later program, note at 200", 50, 1, 200, false, banksFirst, 199, 195, 197},
        {"note before it", 50, 1, 20, false, noteFirst, 306, 302, 304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray own, other;
        if (c.noteTick <= c.pcTick) {
            own = ev(uint32_t(c.noteTick), {0x90 | c.noteChannel, 60, 100}) + ev(uint32_t(c.pcTick - c.noteTick), {0xC1, 5}) +
                  ev(2000, {0x80 | c.noteChannel, 60, 0});
        } else if (c.noteInOtherTrack) {
            own = ev(uint32_t(c.pcTick), {0xC1, 5}) + ev(3000, {0xB1, 121, 0});
            other = ev(uint32_t(c.noteTick), {0x90 | c.noteChannel, 60, 100}) + ev(2000, {0x80 | c.noteChannel, 60, 0});
        } else {
            own = ev(uint32_t(c.pcTick), {0xC1, 5}) + ev(uint32_t(c.noteTick - c.pcTick), {0x90 | c.noteChannel, 60, 100}) +
                  ev(2000, {0x80 | c.noteChannel, 60, 0});
        }
        Loaded l = decode(header(1, 3, 384) + chunk(eot()) + chunk(own + eot()) + chunk(other + eot()));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        PrepareProgramsAndBanks(l.song, {});
        expectWellFormed(l.song);
        const TMidiChannelData& d = l.song.MidiData[1];
        ASSERT_NE(d.PatchEvent, nullptr);
        EXPECT_EQ(d.PatchEvent->Position, c.pc);
        ASSERT_NE(d.CtrlArray[0].CtrlEvent, nullptr);
        ASSERT_NE(d.CtrlArray[32].CtrlEvent, nullptr);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Position, c.msb);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Position, c.lsb);
        std::vector<int> order;
        for (PtrMidiEvent e : body(l.song.MidiTrack[1])) {
            if (e == d.CtrlArray[0].CtrlEvent) order.push_back(0);
            if (e == d.CtrlArray[32].CtrlEvent) order.push_back(32);
            if (e == d.PatchEvent) order.push_back(128);
            if (e->Command == (0x90 | c.noteChannel) && c.noteChannel == 1) {
                order.push_back(144);
                EXPECT_EQ(e->Position, c.noteTick);
            }
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST(LoadPreparation, AProgramChangeWhoseTargetLiesPastTheTrackEndStays)
{
    // Songs shorter than the place a start program moves to (300/384 of a
    // quarter): one note on channel 2 and a program change at tick 0 on
    // channel 1, at high resolutions. The load ends and the program change
    // stays where the file has it, in front of its bank selects.
    const std::pair<int, int> cases[] = {{3840, 1920}, {1920, 1200}, {7680, 3840}, {3840, 2992}};
    for (auto [tb, length] : cases) {
        SCOPED_TRACE(tb * 10000 + length);
        const QByteArray b = ev(0, {0xC0, 7}) + ev(0, {0x91, 60, 100}) + ev(uint32_t(length), {0x81, 60, 0}) + eot();
        Loaded l = decode(header(1, 2, tb) + chunk(eot()) + chunk(b));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_GT(l.song.MaxSongPosition, 999);
        ASSERT_LE(l.song.MaxSongPosition, tb * 300 / 384 + 2);
        PrepareProgramsAndBanks(l.song, {});
        expectWellFormed(l.song);
        const TMidiChannelData& d = l.song.MidiData[0];
        ASSERT_NE(d.PatchEvent, nullptr);
        EXPECT_EQ(d.PatchEvent->Position, 0);
        EXPECT_EQ(d.Patch, 7);
        expectEvents(l.song.MidiTrack[1], {{0, 0xB0, 0, 0, true}, {0, 0xB0, 32, 0, true}, {0, 0xC0, 7, 0, true}}, 3);
    }
}

TEST(LoadPreparation, WithoutAutoProgChangeBankSelectsAreInsertedSwitchedOff)
{
    Loaded l = oneTrack(384, ev(0, {0xC1, 5}) + ev(0, {0x91, 60, 100}));
    LoadPrepOptions opt;
    opt.AutoProgChange = false;
    PrepareProgramsAndBanks(l.song, opt);
    expectEvents(l.song.MidiTrack[1], {{0, 0xB1, 0, 0, false}, {0, 0xB1, 32, 0, false}, {0, 0xC1, 5, 0, true}}, 3);
    // a switched-off event keeps its status byte and switches on again
    PtrMidiEvent msb = l.song.MidiData[1].CtrlArray[0].CtrlEvent;
    EXPECT_EQ(msb->Command, 0xFF);
    EXPECT_EQ(msb->MType, 1);
    EXPECT_EQ(l.song.MidiData[1].CtrlArray[32].CtrlEvent->MType, 0);
    SwitchEventOn(msb);
    EXPECT_EQ(msb->Command, 0xB1);
    EXPECT_EQ(msb->DLength, 3);

    // a song of the minimum length: nothing moves even with AutoProgChange
    Loaded s = oneTrack(384, ev(0, {0xC1, 5}) + ev(0, {0x91, 60, 100}), true);
    EXPECT_EQ(s.song.MaxSongPosition, 999);
    PrepareProgramsAndBanks(s.song, {});
    EXPECT_EQ(s.song.MidiData[1].PatchEvent->Position, 0);
}

TEST(LoadPreparation, CloseProgramChangesAndYamahaDrums)
{
    // 3 ticks apart: the first is switched off; 5 apart: both stay
    for (auto [gap, firstOn] : {std::pair{3, false}, std::pair{5, true}}) {
        Loaded l = oneTrack(384, ev(1000, {0xC2, 1}) + ev(uint32_t(gap), {0xC2, 2}) + ev(10, {0x92, 60, 1}));
        PrepareProgramsAndBanks(l.song, {});
        std::vector<Seen> pcs;
        for (const Seen& s : events(l.song.MidiTrack[1]))
            if ((s.status & 0xF0) == 0xC0) pcs.push_back(s);
        ASSERT_EQ(pcs.size(), 2u);
        EXPECT_EQ(pcs[0].active, firstOn);
        EXPECT_TRUE(pcs[1].active);
        EXPECT_EQ(l.song.MidiData[2].Patch, 2);
    }

    // channel 10 on a Yamaha model, program at tick 100: MSB 127 active at 96, LSB 0 off at 98
    Loaded y = oneTrack(384, ev(100, {0xC9, 0}) + ev(10, {0x99, 36, 100}));
    LoadPrepOptions off;
    off.AutoProgChange = false;
    off.StripCode[9] = 87;
    PrepareProgramsAndBanks(y.song, off);
    expectEvents(y.song.MidiTrack[1], {{96, 0xB9, 0, 127, true}, {98, 0xB9, 32, 0, false}, {100, 0xC9, 0, 0, true}}, 3);
    // with AutoProgChange the program first moves to 338
    Loaded y2 = oneTrack(384, ev(100, {0xC9, 0}) + ev(400, {0x99, 36, 100}));
    LoadPrepOptions on;
    on.StripCode[9] = 87;
    PrepareProgramsAndBanks(y2.song, on);
    auto got = events(y2.song.MidiTrack[1]);
    std::vector<int> ticks;
    for (const Seen& s : got) ticks.push_back(s.tick);
    EXPECT_EQ(ticks, (std::vector<int>{334, 336, 338, 500, 5500}));
}

TEST(LoadPreparation, CloseProgramChangesOfOneChannelInTwoTracksBothStay)
{
    // Channel 3 in two tracks: track 1 with bank MSB 8, LSB 0 and program 1
    // at tick `first`, track 2 with program 2 at tick `second`, a few ticks
    // apart. Only a program change of the same track switches an earlier one
    // off: both stay on, and the first keeps its bank selects, moved to 4 and
    // 2 ticks before it.
    struct Case {
        const char* what;
        int first, second;
    };
    const Case cases[] = {{"second 2 ticks later", 1000, 1002}, {"second 4 ticks later", 1000, 1004},
                          {"same tick", 1000, 1000}, {"second 3 ticks earlier", 1000, 997}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray one = ev(uint32_t(c.first), {0xB2, 0, 8}) + ev(0, {0xB2, 32, 0}) + ev(0, {0xC2, 1}) +
                               ev(20, {0x92, 60, 100}) + ev(480, {0x82, 60, 0});
        const QByteArray two = ev(uint32_t(c.second), {0xC2, 2}) + ev(30, {0x92, 64, 100}) + ev(480, {0x82, 64, 0});
        Loaded l = decode(header(1, 3, 384) + chunk(eot()) + chunk(one + eot()) + chunk(two + eot()));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        PrepareProgramsAndBanks(l.song, {});
        expectWellFormed(l.song);
        expectEvents(l.song.MidiTrack[1],
                     {{c.first - 4, 0xB2, 0, 8, true}, {c.first - 2, 0xB2, 32, 0, true}, {c.first, 0xC2, 1, 0, true}}, 3);
        expectEvents(l.song.MidiTrack[2],
                     {{c.second - 4, 0xB2, 0, 0, true}, {c.second - 2, 0xB2, 32, 0, true}, {c.second, 0xC2, 2, 0, true}}, 3);
    }
}

TEST(LoadPreparation, AProgramChangeANoteStillPlaysStaysOn)
{
    // Two program changes of channel 6 in one track a few ticks apart: the
    // earlier is switched off only when nothing of the channel has sounded
    // with it. A note struck between the two plays the earlier sound, so
    // that program change stays on (as a format-0 save of a channel played
    // from two tracks leaves them), and the later one's bank selects, new or
    // the song's own, come right before it in their order, never before the
    // note.
    struct Case {
        const char* what;
        QByteArray body;
        std::vector<Seen> want;  // channel 6 from the first program change on
    };
    const Case cases[] = {
        {"note between, same tick",
         ev(1000, {0xC5, 66}) + ev(0, {0x95, 60, 100}) + ev(0, {0xC5, 26}) + ev(480, {0x85, 60, 0}),
         {{1000, 0xC5, 66, 0, true},
          {1000, 0x95, 60, 100, true},
          {1000, 0xB5, 0, 0, true},
          {1000, 0xB5, 32, 0, true},
          {1000, 0xC5, 26, 0, true}}},
        {"note between, 3 ticks later",
         ev(1000, {0xC5, 66}) + ev(1, {0x95, 60, 100}) + ev(2, {0xC5, 26}) + ev(480, {0x85, 60, 0}),
         {{1000, 0xC5, 66, 0, true},
          {1001, 0x95, 60, 100, true},
          {1003, 0xB5, 0, 0, true},
          {1003, 0xB5, 32, 0, true},
          {1003, 0xC5, 26, 0, true}}},
        {"note between, the later one with bank selects of its own",
         ev(1000, {0xC5, 66}) + ev(0, {0x95, 60, 100}) + ev(0, {0xB5, 0, 8}) + ev(0, {0xB5, 32, 1}) +
             ev(2, {0xC5, 26}) + ev(480, {0x85, 60, 0}),
         {{1000, 0xC5, 66, 0, true},
          {1000, 0x95, 60, 100, true},
          {1002, 0xB5, 0, 8, true},
          {1002, 0xB5, 32, 1, true},
          {1002, 0xC5, 26, 0, true}}},
        {"note of another channel between",
         ev(1000, {0xC5, 66}) + ev(0, {0x94, 60, 100}) + ev(2, {0xC5, 26}) + ev(480, {0x84, 60, 0}),
         {{1000, 0xC5, 66, 0, false}, {1002, 0xC5, 26, 0, true}}},
        {"note-on of velocity 0 between",
         ev(1000, {0xC5, 66}) + ev(0, {0x95, 60, 0}) + ev(2, {0xC5, 26}),
         {{1000, 0xC5, 66, 0, false}, {1002, 0xC5, 26, 0, true}}},
        {"nothing between",
         ev(1000, {0xC5, 66}) + ev(2, {0xC5, 26}) + ev(10, {0x95, 60, 100}) + ev(480, {0x85, 60, 0}),
         {{1000, 0xC5, 66, 0, false}, {1002, 0xC5, 26, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = oneTrack(384, c.body);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        PrepareProgramsAndBanks(l.song, {});
        expectWellFormed(l.song);
        std::vector<Seen> got;
        bool from = false;
        for (const Seen& e : events(l.song.MidiTrack[1])) {
            if ((e.status & 0x0F) != 5) continue;
            if (e.status == 0xC5 && e.v1 == 66) from = true;
            // only what sounds or is saved of the run: switched-off leftovers
            // of the earlier program change are not part of it
            if (from && (e.active || e.status == 0xC5)) got.push_back(e);
        }
        std::vector<Seen> want = c.want;
        if (!want.back().active || want.size() == 2) {
            // without a note between only the program changes are compared
            std::vector<Seen> programs;
            for (const Seen& e : got)
                if (e.status == 0xC5) programs.push_back(e);
            got = programs;
        } else {
            got.resize(std::min(got.size(), want.size()));
        }
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].tick, want[i].tick);
            EXPECT_EQ(got[i].status, want[i].status);
            EXPECT_EQ(got[i].v1, want[i].v1);
            if (want[i].status == 0x95) EXPECT_EQ(got[i].v2, want[i].v2);
            EXPECT_EQ(got[i].active, want[i].active);
        }
        EXPECT_EQ(l.song.MidiData[5].PatchEvent->Value[0], 26);
    }
}

TEST(LoadPreparation, DrumKitBankMovesAndMainOutputLsb)
{
    // channel 10 without program: a kit 0 at 338 (TB 384), then its bank
    // selects; a first drum note before that tick keeps them ahead of it
    for (const auto& [note, pc, msb] : {std::tuple{400, 338, 334}, {0, 0, 0}, {200, 199, 195}}) {
        SCOPED_TRACE(note);
        Loaded k = oneTrack(384, ev(uint32_t(note), {0x99, 36, 100}) + ev(4000, {0x89, 36, 0}), true);
        PrepareProgramsAndBanks(k.song, {});
        ASSERT_NE(k.song.FirstPatches[9], nullptr);
        EXPECT_EQ(k.song.FirstPatches[9]->Position, pc);
        EXPECT_EQ(k.song.MidiData[9].CtrlArray[0].CtrlEvent->Position, msb);
        std::vector<int> kinds;
        for (const Seen& e : events(k.song.MidiTrack[1])) kinds.push_back(e.status & 0xF0);
        EXPECT_EQ(kinds, (std::vector<int>{0xB0, 0xB0, 0xC0, 0x90, 0x80}));
    }

    // bank selects at 980 before a program at 1000 move to 996 and 998
    Loaded m = oneTrack(384, ev(980, {0xB3, 0, 8}) + ev(0, {0xB3, 32, 3}) + ev(20, {0xC3, 7}) + ev(1, {0x93, 1, 1}));
    PrepareProgramsAndBanks(m.song, {});
    expectEvents(m.song.MidiTrack[1], {{996, 0xB3, 0, 8, true}, {998, 0xB3, 32, 3, true}, {1000, 0xC3, 7, 0, true}}, 3);
    Loaded m2 = oneTrack(384, ev(980, {0xB3, 0, 8}) + ev(0, {0xB3, 32, 3}) + ev(20, {0xC3, 7}) + ev(1, {0x93, 1, 1}));
    LoadPrepOptions off;
    off.AutoProgChange = false;
    PrepareProgramsAndBanks(m2.song, off);
    expectEvents(m2.song.MidiTrack[1], {{980, 0xB3, 0, 8, true}, {980, 0xB3, 32, 3, true}, {1000, 0xC3, 7, 0, true}}, 3);

    // G-70 main output: every LSB becomes 4 except 4 and 25
    Loaded g = oneTrack(384, ev(1000, {0xB0, 32, 25}) + ev(4, {0xC0, 1}) + ev(0, {0xB1, 32, 9}) + ev(0, {0xC1, 1}) +
                                 ev(5, {0x90, 1, 1}) + ev(0, {0x91, 1, 1}));
    LoadPrepOptions g70;
    g70.MainCode = 22;
    PrepareProgramsAndBanks(g.song, g70);
    EXPECT_EQ(g.song.MidiData[0].CtrlArray[32].CtrlValue, 25);
    EXPECT_EQ(g.song.MidiData[1].CtrlArray[32].CtrlValue, 4);
    EXPECT_EQ(g.song.MidiData[1].CtrlArray[32].CtrlEvent->Value[1], 4);
}

TEST(LoadPreparation, DefaultControllersAndRemoteSequence)
{
    Loaded l = oneTrack(384, ev(0, {0x90, 60, 100}) + ev(0, {0xB0, 10, 30}));
    for (int c = 0; c < 16; ++c)
        for (int x = 0; x < 128; ++x) {
            PtrMidiEvent e = l.song.FirstControllers[c][x];
            l.song.MidiData[c].CtrlArray[x] = {e, e ? e->Value[1] : uint8_t(255)};
        }
    l.song.MidiData[0].Active = true;
    InsertDefaultControllers(l.song, {});
    std::vector<int> ticks;
    for (const Seen& s : events(l.song.MidiTrack[1]))
        if (!s.active) ticks.push_back(s.tick * 1000 + s.v1);
    // The first note at tick 0: 7, (10 exists), 11, then 71.. and 1, all at
    // tick 0 directly ahead of it.
    EXPECT_EQ(ticks.front(), 7);
    EXPECT_EQ(ticks[1], 11);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_EQ(l.song.MidiData[0].CtrlArray[91].CtrlValue, 40);
    EXPECT_EQ(l.song.MidiData[0].CtrlArray[7].CtrlEvent->NextEvent->NextEvent->Value[0], 71);
    // The first note after tick 404: 7 at 404, 11 at 405, in the note's
    // track after the events at those ticks.
    Loaded later = oneTrack(384, ev(0, {0xB0, 10, 30}) + ev(500, {0x90, 60, 100}));
    for (int c = 0; c < 16; ++c)
        for (int x = 0; x < 128; ++x) {
            PtrMidiEvent e = later.song.FirstControllers[c][x];
            later.song.MidiData[c].CtrlArray[x] = {e, e ? e->Value[1] : uint8_t(255)};
        }
    later.song.MidiData[0].Active = true;
    InsertDefaultControllers(later.song, {});
    ticks.clear();
    for (const Seen& s : events(later.song.MidiTrack[1]))
        if (!s.active) ticks.push_back(s.tick * 1000 + s.v1);
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.front(), 404007);
    EXPECT_EQ(ticks[1], 405011);
    EXPECT_EQ(ticks.back(), 413001);

    // remote sequence: program as the first event after tick 30 is found
    Loaded r = oneTrack(384, ev(0, {0xBF, 0, 77}) + ev(0, {0xBF, 32, 1}) + ev(40, {0xCF, 3}));
    FindKarvelRemoteSequence(r.song);
    ASSERT_NE(r.song.KarvelRemotePatch, nullptr);
    Loaded r2 = oneTrack(384, ev(0, {0xBF, 0, 77}) + ev(0, {0xBF, 32, 1}) + ev(0, {0x90, 1, 1}) + ev(4, {0xCF, 3}));
    FindKarvelRemoteSequence(r2.song);
    EXPECT_EQ(r2.song.KarvelRemotePatch, nullptr);
    EXPECT_EQ(r2.song.KarvelRemoteCtrl00, nullptr);
}
