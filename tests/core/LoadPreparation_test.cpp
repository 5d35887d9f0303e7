#include "core/EventSwitch.h"
#include "core/LoadPreparation.h"
#include "core/ReaderTestUtil.h"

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
        Loaded l = oneTrack(c.tb, ev(0, {0xC0 | c.channel, 5}) + ev(10, {0x90 | c.channel, 60, 100}));
        ASSERT_TRUE(l.ok);
        LoadPrepOptions opt;
        PrepareProgramsAndBanks(l.song, opt);
        const int b = 0xB0 | c.channel;
        expectEvents(l.song.MidiTrack[1],
                     {{10, 0x90 | c.channel, 60, 100, true}, {c.msb, b, 0, 0, true}, {c.lsb, b, 32, 0, true},
                      {c.pc, 0xC0 | c.channel, 5, 0, true}},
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
    Loaded y2 = oneTrack(384, ev(100, {0xC9, 0}) + ev(10, {0x99, 36, 100}));
    LoadPrepOptions on;
    on.StripCode[9] = 87;
    PrepareProgramsAndBanks(y2.song, on);
    auto got = events(y2.song.MidiTrack[1]);
    std::vector<int> ticks;
    for (const Seen& s : got) ticks.push_back(s.tick);
    EXPECT_EQ(ticks, (std::vector<int>{110, 334, 336, 338, 5110}));
}

TEST(LoadPreparation, DrumKitBankMovesAndMainOutputLsb)
{
    // channel 10 without program: a kit 0 at 338 (TB 384), then its bank selects
    Loaded k = oneTrack(384, ev(0, {0x99, 36, 100}) + ev(4000, {0x89, 36, 0}), true);
    PrepareProgramsAndBanks(k.song, {});
    ASSERT_NE(k.song.FirstPatches[9], nullptr);
    EXPECT_EQ(k.song.FirstPatches[9]->Position, 338);
    EXPECT_EQ(k.song.MidiData[9].CtrlArray[0].CtrlEvent->Position, 334);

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
    // 7 at 404, (10 exists), 11 at 405, then 71.. and 1
    EXPECT_EQ(ticks.front(), 404007);
    EXPECT_EQ(ticks[1], 405011);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_EQ(l.song.MidiData[0].CtrlArray[91].CtrlValue, 40);

    // remote sequence: program as the first event after tick 30 is found
    Loaded r = oneTrack(384, ev(0, {0xBF, 0, 77}) + ev(0, {0xBF, 32, 1}) + ev(40, {0xCF, 3}));
    FindKarvelRemoteSequence(r.song);
    ASSERT_NE(r.song.KarvelRemotePatch, nullptr);
    Loaded r2 = oneTrack(384, ev(0, {0xBF, 0, 77}) + ev(0, {0xBF, 32, 1}) + ev(0, {0x90, 1, 1}) + ev(4, {0xCF, 3}));
    FindKarvelRemoteSequence(r2.song);
    EXPECT_EQ(r2.song.KarvelRemotePatch, nullptr);
    EXPECT_EQ(r2.song.KarvelRemoteCtrl00, nullptr);
}
