// The player with recording ports: routes, output functions, the pending
// values of a start, the play loop's sending rules, stop, seek, loop jump,
// tempo offset and meters.
#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"
#include "playback/Routes.h"
#include "playback/TransportLogic.h"
#include "playback/TransportTempo.h"

#include "playback/PlayerTestUtil.h"
#include "core/FirstValues.h"
#include "core/TempoMap.h"
#include "core/Track.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vlx;
using namespace playertest;
using namespace songbuilder;

namespace {

struct Rig {
    Recorder rec;
    Song song;
    std::vector<TMidiRouting> routes;
    std::unique_ptr<TMidiPlayer> p;
    std::vector<int> pauses;

    explicit Rig(QStringList ports = {QStringLiteral("Synth A")}, int routeCount = 1)
    {
        p = std::make_unique<TMidiPlayer>(song, routes, std::make_unique<FakePorts>(rec, ports));
        for (int r = 0; r < routeCount; ++r) {
            TMidiRouting rt;
            rt.OutputName = p->MidiOutDeviceList[size_t(r)].Name;
            rt.OutputDevID = uint8_t(p->MidiOutDeviceList[size_t(r)].DeviceID);
            rt.Instrument = QStringLiteral("GM Soundset");
            routes.push_back(rt);
        }
        p->RebuildOutputs();
        p->Pause = [this](int ms) { pauses.push_back(ms); };
    }
    ~Rig() { p.reset(); }

    // Plays until `count` messages arrived (or 3 s), then stops.
    std::vector<Sent> playFor(size_t count)
    {
        p->Play();
        waitFor([&] { std::lock_guard g(rec.m); return rec.sent.size() >= count; }, 3000);
        p->ParkThread();
        auto out = rec.take();
        p->State = stStopped;
        return out;
    }
};

std::vector<QByteArray> bytesOf(const std::vector<Sent>& s)
{
    std::vector<QByteArray> v;
    for (const Sent& x : s) v.push_back(x.Bytes);
    return v;
}

// An effect track: its anchor, then `events`, timed by the song's tempo
// map and placed at its start.
void buildEffectTrack(TMyTrack& fx, const Song& song, std::initializer_list<PtrMidiEvent> events)
{
    AppendEvent(fx, NewMetaEvent(0x21, QByteArray(1, '\0'), 0));
    for (PtrMidiEvent e : events) AppendEvent(fx, e);
    for (PtrMidiEvent e = fx.TrkFirstEvent; e; e = e->NextEvent)
        e->TimePosition = TickToTime(*song.TimeZone, e->Position).value_or(0);
    fx.TrkPlayEvent = fx.TrkFirstEvent;
}

}  // namespace

// ---- Routes ------------------------------------------------------------------

TEST(Routes, TableFromStoredRoutesDevicesAndInstruments)
{
    std::array<TMidiRouting, kMaxMidiRoutes> stored{};
    auto dev = [](int id, const char* name, bool vst = false) { return TDeviceList{id, QString::fromUtf8(name), vst, vst ? 77u : 0u, vst ? 99u : 0u}; };

    // A stored route whose port is present; one naming an absent port disappears.
    stored[0].OutputName = QStringLiteral("FluidSynth:midi");
    stored[0].Instrument = QStringLiteral("GM2 Soundset");
    stored[1].OutputName = QStringLiteral("Gone:port");
    stored[1].Instrument = QStringLiteral("GM Soundset");
    std::vector<TDeviceList> devs{dev(0, "Midi Through:Port-0"), dev(1, "FluidSynth:midi"), dev(2, "FluidSynth:midi")};
    RouteBuildInput in{&stored, &devs, nullptr, 0};
    auto t = BuildRouteTable(in);
    ASSERT_EQ(t.size(), 2u);  // both ports of that name become routes
    EXPECT_EQ(t[0].OutputDevID, 1);
    EXPECT_EQ(t[1].OutputDevID, 2);
    EXPECT_EQ(t[0].Instrument, QStringLiteral("GM2 Soundset"));
    EXPECT_FALSE(t[0].VSTi);

    // Nothing present, route 0 names no port: the wavetable port wins, else the first.
    std::array<TMidiRouting, kMaxMidiRoutes> none{};
    std::vector<TDeviceList> win{dev(0, "Alpha"), dev(1, "Microsoft GS Wavetable Synth")};
    t = BuildRouteTable({&none, &win, nullptr, 0});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].OutputName, QStringLiteral("Microsoft GS Wavetable Synth"));
    EXPECT_TRUE(t[0].MSWavetable);
    EXPECT_EQ(t[0].Instrument, QStringLiteral("GM Soundset"));
    // Route 0 names an absent port: the first port, not the wavetable.
    std::array<TMidiRouting, kMaxMidiRoutes> absent{};
    absent[0].OutputName = QStringLiteral("Gone");
    t = BuildRouteTable({&absent, &win, nullptr, 0});
    EXPECT_EQ(t[0].OutputName, QStringLiteral("Alpha"));

    // No device at all: "Virtual MIDI" with the stored model.
    std::array<TMidiRouting, kMaxMidiRoutes> model{};
    model[0].Instrument = QStringLiteral("GM2 Soundset");
    std::vector<TDeviceList> empty;
    t = BuildRouteTable({&model, &empty, nullptr, 0});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].OutputName, QStringLiteral("Virtual MIDI"));
    EXPECT_EQ(t[0].OutputDevID, 0);
    EXPECT_EQ(RoutingLabelText(t[0]), QStringLiteral("GM2 Soundset"));
}

TEST(Routes, VstInstrumentsClaimedAndUnclaimed)
{
    std::array<TMidiRouting, kMaxMidiRoutes> stored{};
    stored[0].OutputName = QStringLiteral("Kars");
    stored[0].Instrument = QStringLiteral("Yamaha Tyros 4");  // not a VST set: becomes GM
    std::array<TVSTiSlot, 5> vst{};
    vst[0] = {true, -1, QStringLiteral("Kars"), 11, 21};
    vst[1] = {true, -1, QStringLiteral("Roland SC-VA Sound Canvas"), 12, 22};
    std::vector<TDeviceList> devs{{0, QStringLiteral("Port"), false, 0, 0}, {0, QStringLiteral("Kars"), true, 11, 21}};
    auto t = BuildRouteTable({&stored, &devs, &vst, 40});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].VSTi);
    EXPECT_EQ(t[0].Instrument, QStringLiteral("GM Soundset"));
    EXPECT_EQ(t[0].Delay, 40);
    EXPECT_EQ(t[0].VSTiUniqueID, 21u);
    EXPECT_EQ(vst[0].MidiRoutingIdx, 0);
    EXPECT_EQ(t[1].Instrument, QStringLiteral("Roland SC-VA (VSTi)"));
    EXPECT_EQ(t[1].InstrumValue, 83);
    EXPECT_EQ(t[1].OutputDevID, 1);
    EXPECT_EQ(vst[1].MidiRoutingIdx, 1);
    EXPECT_EQ(RoutingLabelText(t[1]), QStringLiteral("Roland SC-VA Sound Canvas"));
}

TEST(Routes, RebuildFreesOldOutputsAndResetsStrips)
{
    Rig rig({QStringLiteral("A"), QStringLiteral("B")}, 2);
    IMidiOutPort* first = rig.p->Output(1);
    ASSERT_NE(first, nullptr);
    rig.p->Realtime[3].MidiOutIndex = 1;
    rig.p->Realtime[3].Patch = 5;
    rig.p->RebuildOutputs();
    rig.p->InitializeRealtimeData();
    EXPECT_NE(rig.p->Output(1), nullptr);
    EXPECT_EQ(rig.p->Realtime[3].MidiOutIndex, 0);
    EXPECT_FALSE(rig.p->Realtime[3].HasPending());
    EXPECT_EQ(rig.p->Realtime[3].MidiChannel, 3);  // the channel stays
}

TEST(Routes, EffectPanelAndVariationHint)
{
    EXPECT_EQ(EffectPanelFor(62, true, true, false).YamahaBitmap, QStringLiteral("Panel_Yamaha_240"));
    EXPECT_EQ(EffectPanelFor(62, true, true, false).YamahaX, 758);
    EXPECT_EQ(EffectPanelFor(41, true, true, false).YamahaX, 800);
    EXPECT_TRUE(EffectPanelFor(80, true, true, false).Dsp5Hidden);
    EXPECT_EQ(EffectPanelFor(69, true, false, true).kind, EffectPanelLayout::MotifDSPs);
    EXPECT_EQ(EffectPanelFor(87, true, true, false).GenosHeight, 150);
    EXPECT_EQ(EffectPanelFor(97, true, true, false).GenosButtonsY, 85);
    EXPECT_EQ(EffectPanelFor(62, false, true, false).kind, EffectPanelLayout::Plain);
    EXPECT_TRUE(IsXGFamilyCode(26));
    EXPECT_FALSE(IsXGFamilyCode(1));
}

// ---- Ports and output functions --------------------------------------------

TEST(Player, PortsSortedByNameThenNumberText)
{
    Recorder rec;
    Song song;
    std::vector<TMidiRouting> routes;
    QStringList names;
    for (int i = 0; i < 11; ++i) names << QStringLiteral("zz%1").arg(i);
    names[2] = names[10] = QStringLiteral("Same");
    names[5] = QStringLiteral("alpha");
    TMidiPlayer p(song, routes, std::make_unique<FakePorts>(rec, names));
    ASSERT_EQ(p.MidiOutDeviceListElm, 11);
    EXPECT_EQ(p.MidiOutDeviceList[0].Name, QStringLiteral("alpha"));
    EXPECT_EQ(p.MidiOutDeviceList[1].DeviceID, 10);  // "10" sorts before "2"
    EXPECT_EQ(p.MidiOutDeviceList[2].DeviceID, 2);

    TMidiPlayer none(song, routes, nullptr);
    EXPECT_TRUE(none.NoOutputPorts);
    EXPECT_EQ(none.NoPortsMessage(false),
              QStringLiteral("There is no midi interface in your computer!\rTherefor no midi playback posible!"));
}

TEST(Player, ResetMessagesAndSysexFraming)
{
    Rig rig;
    rig.p->Output(0)->Open();
    struct Case {
        int code;
        QByteArray bytes;
    } cases[] = {
        {1, msg({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})},
        {67, msg({0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})},
        {9, msg({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})},
        {10, msg({0xF0, 0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7})},
        {14, msg({0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7})},
        {0, msg({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})},
    };
    for (const Case& c : cases) {
        rig.rec.clear();
        EXPECT_TRUE(rig.p->SendResetForCode(0, c.code));
        EXPECT_EQ(rig.rec.bytes(), std::vector<QByteArray>{c.bytes}) << c.code;
    }
    rig.rec.clear();
    EXPECT_FALSE(rig.p->SendResetForCode(0, 13));  // GEM sets get none
    EXPECT_TRUE(rig.rec.bytes().empty());

    // F7 continuation to a port still starts with F0; a VST instrument sees F7.
    rig.p->SendSysex(0, 0xF7, msg({0x01, 0x02, 0xF7}));
    EXPECT_EQ(rig.rec.bytes().back(), msg({0xF0, 0x01, 0x02, 0xF7}));
    QByteArray vstBytes;
    rig.routes.push_back(TMidiRouting{});
    rig.routes[1].VSTi = true;
    rig.p->VstSendSysex = [&](uint32_t, const QByteArray& b) { vstBytes = b; };
    rig.p->SendSysex(1, 0xF7, msg({0x05, 0xF7}));
    EXPECT_EQ(vstBytes, msg({0xF7, 0x05, 0xF7}));

    // A message longer than 65535 bytes leaves whole.
    QByteArray big(70000, char(0x11));
    big.append(char(0xF7));
    rig.rec.clear();
    rig.p->SendSysex(0, 0xF0, big);
    ASSERT_EQ(rig.rec.bytes().size(), 1u);
    EXPECT_EQ(rig.rec.bytes()[0].size(), 70002);
    EXPECT_EQ(uint8_t(rig.rec.bytes()[0].back()), 0xF7);
}

TEST(Player, LiveOrPending)
{
    Rig rig;
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(rig.song, rig.routes, routeIndex);
    live.SetPlayer(rig.p.get());
    rig.p->Options.GrabMidiDriver = false;
    // Stopped, not grabbing: kept for the next start.
    EXPECT_FALSE(live.SendOrKeep({TLiveKind::Program, 2, 0, 40}));
    EXPECT_FALSE(live.SendOrKeep({TLiveKind::Controller, 2, 91, 30}));
    EXPECT_FALSE(live.SendOrKeep({TLiveKind::DrumPitch, 2, 36, 70}));
    EXPECT_FALSE(rig.p->SendOrKeepSysex(msg({0x41, 0xF7})));
    EXPECT_EQ(rig.p->Realtime[2].Patch, 40);
    EXPECT_EQ(rig.p->Realtime[2].Ctrl[91], 30);
    EXPECT_EQ(rig.p->Realtime[2].DrumPitch[36], 70);
    EXPECT_EQ(rig.p->RealtimeSysex, msg({0x41, 0xF7}));
    EXPECT_TRUE(rig.rec.bytes().empty());

    // Grabbing: sent at once on the strip's channel, the port stays open.
    rig.p->Options.GrabMidiDriver = true;
    rig.song.MidiData[4].MidiChannel = 6;
    EXPECT_TRUE(live.SendOrKeep({TLiveKind::Volume, 4, 0, 99}));
    EXPECT_TRUE(live.SendOrKeep({TLiveKind::DrumLevel, 4, 38, 12}));
    EXPECT_EQ(rig.rec.bytes(), (std::vector<QByteArray>{msg({0xB6, 7, 99}), msg({0xB6, 99, 26}), msg({0xB6, 98, 38}),
                                                         msg({0xB6, 6, 12})}));
    EXPECT_TRUE(rig.p->Output(0)->IsOpen());
}

// A message heard through the port opened for it: a MIDI port opens whether
// or not the ports are held open; a VST instrument hears it only while playing.
TEST(Player, PortOpensRuleIgnoresTheHeldPorts)
{
    struct Case {
        const char* name;
        bool playing, grab, vst;
        bool opens, liveOrPending;
    };
    const Case cases[] = {
        {"stopped, ports not held", false, false, false, true, false},
        {"stopped, ports held", false, true, false, true, true},
        {"stopped, a VST instrument", false, true, true, false, false},
        {"playing a VST instrument", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        std::array<uint8_t, 16> routeIndex{};
        TLiveOutput live(rig.song, rig.routes, routeIndex);
        EXPECT_FALSE(live.CanSendNow(2, TSendRule::PortOpens));  // no player yet
        live.SetPlayer(rig.p.get());
        rig.routes[0].VSTi = c.vst;
        rig.p->Options.GrabMidiDriver = c.grab;
        rig.p->State = c.playing ? stPlaying : stStopped;
        EXPECT_EQ(live.CanSendNow(2, TSendRule::LiveOrPending), c.liveOrPending);
        EXPECT_EQ(live.CanSendNow(2, TSendRule::PortOpens), c.opens);
        if (!c.vst) EXPECT_TRUE(rig.p->Output(0)->IsOpen());
        rig.p->State = stStopped;
    }
}

// Effect messages that only make sense now (a channel exchange following an
// effect block, a drum mode switch) go to the main output while it is live and
// are never kept for the next start.
TEST(Player, SystemExclusiveLiveOnly)
{
    struct Case {
        const char* name;
        bool playing, grab, vstMain;
        bool sent;
    };
    const Case cases[] = {
        {"playing", true, false, false, true},
        {"stopped", false, false, false, false},
        {"stopped, port held open", false, true, false, true},
        {"stopped, main output a VST instrument", false, true, true, false},
        {"playing a VST instrument", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        std::array<uint8_t, 16> routeIndex{};
        TLiveOutput live(rig.song, rig.routes, routeIndex);
        EXPECT_FALSE(live.SendSysexLive(msg({0x43, 0x10, 0xF7})));  // no player yet
        live.SetPlayer(rig.p.get());
        rig.routes[0].VSTi = c.vstMain;
        rig.p->Options.GrabMidiDriver = c.grab;
        if (c.playing) rig.p->Output(0)->Open();
        rig.p->State = c.playing ? stPlaying : stStopped;
        EXPECT_EQ(live.SendSysexLive(msg({0x43, 0x10, 0xF7})), c.sent);
        EXPECT_TRUE(rig.p->RealtimeSysex.isEmpty());
        if (!c.vstMain)
            EXPECT_EQ(rig.rec.bytes(), c.sent ? std::vector<QByteArray>{msg({0xF0, 0x43, 0x10, 0xF7})}
                                              : std::vector<QByteArray>{});
        rig.p->State = stStopped;
    }
}

// A strip's own System Exclusive (an organ registration) goes out on the
// route the strip plays on, under the same live-only rule, never on the main
// output for a strip of another route, and is never kept.
TEST(Player, StripSystemExclusiveOnTheStripsRoute)
{
    struct Case {
        const char* name;
        int route;
        bool playing, grab, vstSecond;
        QString port;  // empty: nothing sent
    };
    const Case cases[] = {
        {"main route, playing", 0, true, false, false, QStringLiteral("Main")},
        {"second route, playing", 1, true, false, false, QStringLiteral("Two")},
        {"second route, port held open", 1, false, true, false, QStringLiteral("Two")},
        {"second route, stopped", 1, false, false, false, QString()},
        {"second route a VST instrument, stopped", 1, false, true, true, QString()},
    };
    const QByteArray body = msg({0x43, 0x73, 0x01, 0x06, 0x0B, 0xF7});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({QStringLiteral("Main"), QStringLiteral("Two")}, 2);
        std::array<uint8_t, 16> routeIndex{};
        TLiveOutput live(rig.song, rig.routes, routeIndex);
        EXPECT_FALSE(live.SendStripSysexLive(3, body));  // no player yet
        live.SetPlayer(rig.p.get());
        rig.routes[1].VSTi = c.vstSecond;
        rig.p->Realtime[3].MidiOutIndex = uint8_t(c.route);
        rig.p->Options.GrabMidiDriver = c.grab;
        if (c.playing) {
            rig.p->Output(0)->Open();
            rig.p->Output(1)->Open();
        }
        rig.p->State = c.playing ? stPlaying : stStopped;
        EXPECT_EQ(live.SendStripSysexLive(3, body), !c.port.isEmpty());
        EXPECT_FALSE(live.SendStripSysexLive(16, body));
        EXPECT_TRUE(rig.p->RealtimeSysex.isEmpty());
        const std::vector<Sent> sent = rig.rec.take();
        if (c.port.isEmpty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Port, c.port);
            EXPECT_EQ(sent[0].Bytes, msg({0xF0, 0x43, 0x73, 0x01, 0x06, 0x0B, 0xF7}));
        }
        rig.p->State = stStopped;
    }
}

TEST(Player, PreparePlaySendsPendingValuesInOrderOnce)
{
    Rig rig;
    initSong(rig.song, 480, 1920, 1);
    rig.song.MidiData[1].DrumPart = 1;
    rig.song.MidiData[1].DrumArray[36].Transpose = 2;
    finishSong(rig.song);
    TRealtimeChannel& rt = rig.p->Realtime[1];
    rt.SoundOff = 1;
    rt.Ctrl[0] = 8;
    rt.Ctrl[32] = 1;
    rt.Patch = 25;
    rt.Ctrl[10] = 64;
    rt.Ctrl[91] = 40;
    // Drum values wait under the note they address (36 remapped: its target 38).
    rt.DrumLevel[38] = 100;
    rt.DrumReverb[38] = 5;
    rt.Volume = 90;
    rig.p->PreparePlay();
    const std::vector<QByteArray> want{
        msg({0xB1, 120, 0}), msg({0xB1, 0, 8}),   msg({0xB1, 32, 1}),  msg({0xC1, 25, 0}),
        msg({0xB1, 10, 64}), msg({0xB1, 99, 26}), msg({0xB1, 98, 38}), msg({0xB1, 6, 100}),
        msg({0xB1, 99, 29}), msg({0xB1, 98, 38}), msg({0xB1, 6, 5}),   msg({0xB1, 91, 40}),
        msg({0xB1, 7, 90})};
    EXPECT_EQ(rig.rec.bytes(), want);
    EXPECT_EQ(rig.pauses, (std::vector<int>{1, 1, 1, 1, 1, 3, 3, 1, 1}));
    EXPECT_FALSE(rt.HasPending());
    rig.rec.clear();
    rig.p->PreparePlay();
    EXPECT_TRUE(rig.rec.bytes().empty());  // each value only once

    // A port that does not open keeps everything pending.
    rt.Patch = 3;
    rig.p->Output(0)->Close();
    rig.rec.refuseOpen = true;
    rig.p->PreparePlay();
    EXPECT_EQ(rt.Patch, 3);
}

// With the keys passed through (an armed strip's input open), a start
// switches every channel's local control off and the stop switches it on
// again, on MIDI routes only; without thru neither is sent.
TEST(Player, LocalControlFollowsTheThruAtStartAndStop)
{
    for (bool thru : {false, true}) {
        SCOPED_TRACE(thru);
        Rig rig({QStringLiteral("Synth A"), QStringLiteral("Synth B")}, 2);
        rig.routes[1].VSTi = true;
        rig.p->RebuildOutputs();
        std::vector<QByteArray> vst;
        rig.p->VstSendMidiData = [&vst](uint32_t, uint8_t s, uint8_t a, uint8_t b) { vst.push_back(msg({s, a, b})); };
        initSong(rig.song, 480, 96000, 1);
        rig.p->SongLength = finishSong(rig.song);
        rig.p->Options.RecMidiThru = thru;
        rig.p->InputPassedThru = [] { return true; };
        rig.p->Realtime[3].MidiOutIndex = 1;  // strip 4 plays a VST instrument

        rig.p->PreparePlay();
        std::vector<QByteArray> off;
        for (int i = 0; i < 16; ++i)
            if (thru && i != 3) off.push_back(msg({0xB0 + i, 122, 0}));
        EXPECT_EQ(rig.rec.bytes(), off);
        EXPECT_TRUE(rig.pauses.empty());

        rig.rec.clear();
        rig.p->StartPlay();
        rig.p->Stop();
        std::vector<QByteArray> stop;
        for (int i = 0; i < 16; ++i)
            if (i != 3) {
                stop.push_back(msg({0xB0 + i, 120, 0}));
                stop.push_back(msg({0xB0 + i, 123, 0}));
            }
        for (int i = 0; i < 16; ++i)
            if (thru && i != 3) stop.push_back(msg({0xB0 + i, 122, 127}));
        EXPECT_EQ(rig.rec.bytes(), stop);
        EXPECT_EQ(vst, (std::vector<QByteArray>{msg({0xB3, 120, 0}), msg({0xB3, 123, 0})}));
    }
}

// The song-event editors' kept messages: the latest of each key, in the order
// they were kept, sent once at the next start; a main route on the system
// wavetable keeps them.
TEST(Player, KeptSysexOfEachEventOnceAtTheStart)
{
    for (bool wavetable : {false, true}) {
        SCOPED_TRACE(wavetable);
        Rig rig;
        initSong(rig.song, 480, 1920, 1);
        finishSong(rig.song);
        rig.routes[0].MSWavetable = wavetable;
        const QByteArray reverb = msg({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x17});
        const QByteArray chorus = msg({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x18});
        rig.p->KeepSysex(reverb, msg({0x41, 0x17, 0x32, 0xF7}));
        rig.p->KeepSysex(chorus, msg({0x41, 0x18, 0x01, 0xF7}));
        rig.p->KeepSysex(reverb, msg({0x41, 0x17, 0x26, 0xF7}));
        rig.p->PreparePlay();
        if (wavetable) {
            EXPECT_TRUE(rig.rec.bytes().empty());
            EXPECT_EQ(rig.p->PendingSysex.size(), 2u);
            continue;
        }
        EXPECT_EQ(rig.rec.bytes(), (std::vector<QByteArray>{msg({0xF0, 0x41, 0x18, 0x01, 0xF7}),
                                                             msg({0xF0, 0x41, 0x17, 0x26, 0xF7})}));
        rig.rec.clear();
        rig.p->PreparePlay();
        EXPECT_TRUE(rig.rec.bytes().empty());
    }
}

TEST(Player, SecondaryResetOnlyAtSongStart)
{
    Rig rig({QStringLiteral("Main"), QStringLiteral("SC88")}, 2);
    rig.routes[1].InstrumValue = 3;  // a GS set
    initSong(rig.song, 480, 1920, 1);
    rig.p->SongLength = finishSong(rig.song);
    rig.p->Options.MultiMidi = true;
    rig.p->Realtime[5].MidiOutIndex = 1;
    rig.p->PreparePlay();
    auto s = rig.rec.take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Port, QStringLiteral("SC88"));
    EXPECT_EQ(s[0].Bytes, msg({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
    EXPECT_EQ(rig.pauses, std::vector<int>{300});
    rig.p->TimePosition = 500;
    rig.p->PreparePlay();
    EXPECT_TRUE(rig.rec.bytes().empty());
}

// ---- The play loop ------------------------------------------------------------

TEST(PlayLoop, SendingRulesOfTheStrips)
{
    Rig rig({QStringLiteral("Main"), QStringLiteral("Two")}, 2);
    initSong(rig.song, 480, 960, 4);
    // Track 0: melodic strip 0 with offset -10 and strip 1 with +120.
    addChannel(rig.song, 0, 0x90, 60, 10, 0);
    addChannel(rig.song, 0, 0x91, 61, 10, 0);
    // Track 1: drums on strip 9 (first part): a muted note and a remapped one.
    addChannel(rig.song, 1, 0x99, 35, 100, 10);
    addChannel(rig.song, 1, 0x89, 35, 0, 20);
    addChannel(rig.song, 1, 0x99, 36, 100, 30);
    // Track 2 is ignored: nothing of it leaves, System Exclusive included.
    addChannel(rig.song, 2, 0x92, 62, 100, 10);
    add(rig.song, 2, NewSysexEvent(msg({0x43, 0xF7}), 10));
    // Track 3: strip 3 redirected to channel 5, a second drum part forced to 10 on route 1.
    addChannel(rig.song, 3, 0x93, 64, 90, 40);
    addChannel(rig.song, 3, 0xB4, 7, 80, 50);
    rig.p->SongLength = finishSong(rig.song);
    rig.song.MidiTrack[2].TrkIgnore = true;
    rig.p->Realtime[0].Velocity = -10;
    rig.p->Realtime[1].Velocity = 120;
    rig.p->DrumParts[0].DrumMidiChannel = 9;
    rig.song.MidiData[9].DrumArray[35].Mute = true;
    rig.song.MidiData[9].DrumArray[36].Transpose = 2;
    rig.p->Realtime[3].MidiChannel = 5;
    rig.p->DrumParts[1].DrumMidiChannel = 4;
    rig.p->DrumParts[1].ForceToChannel10 = true;
    rig.p->Realtime[4].MidiOutIndex = 1;

    auto sent = rig.playFor(5);
    std::vector<QByteArray> got = bytesOf(sent);
    const std::vector<QByteArray> want{msg({0x90, 60, 1}), msg({0x91, 61, 127}), msg({0x99, 38, 100}),
                                       msg({0x95, 64, 90}), msg({0xB9, 7, 80})};
    EXPECT_EQ(got, want);
    EXPECT_EQ(sent.back().Port, QStringLiteral("Two"));
    EXPECT_EQ(rig.song.MidiData[4].CtrlArray[7].CtrlValue, 80);  // the channel state follows
    EXPECT_EQ(rig.p->LastCtrl[4][7], 80);
    EXPECT_TRUE(rig.p->UpdateSliders);
}

// A message whose closing packet never came (kept from a damaged file) is
// not sent: the port would take what follows as part of it.
TEST(PlayLoop, AnUnendedSystemExclusiveMessageIsNotSent)
{
    Rig rig;
    initSong(rig.song, 480, 960, 1);
    add(rig.song, 0, NewSysexEvent(msg({0x43, 0x10, 0x4C}), 0));
    add(rig.song, 0, NewSysexEvent(msg({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), 10));
    addChannel(rig.song, 0, 0x90, 60, 100, 20);
    rig.p->SongLength = finishSong(rig.song);
    const std::vector<QByteArray> want{msg({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), msg({0x90, 60, 100})};
    EXPECT_EQ(bytesOf(rig.playFor(2)), want);
}

TEST(PlayLoop, TrackDelayAndWavetableBankSelect)
{
    Rig rig;
    rig.routes[0].MSWavetable = true;
    initSong(rig.song, 480, 960, 2);
    addChannel(rig.song, 0, 0xB0, 0, 8, 96);  // 100 ms
    addChannel(rig.song, 0, 0xC0, 5, 0, 96);
    addChannel(rig.song, 1, 0x91, 60, 100, 96);
    add(rig.song, 1, NewSysexEvent(msg({0x43, 0xF7}), 96));  // not to the wavetable
    rig.p->SongLength = finishSong(rig.song);
    rig.song.MidiTrack[1].TrkDelay = 50;
    auto sent = rig.playFor(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Bytes, msg({0x91, 60, 100}));  // 50 ms early
    EXPECT_EQ(sent[1].Bytes, msg({0xC0, 5, 0}));      // the bank select is not sent
    // Both are due at their song time on the player's clock, the delayed
    // track's event 50 ms before it; when they left is the machine's business.
    ASSERT_TRUE(sent[0].Due && sent[1].Due);
    EXPECT_EQ(*sent[0].Due, rig.p->TimeOfSongMs(100 - 50));
    EXPECT_EQ(*sent[1].Due, rig.p->TimeOfSongMs(100));
    EXPECT_GE(sent[1].At, *sent[1].Due);  // never before it is due
    EXPECT_EQ(rig.song.MidiData[0].Patch, 5);
    EXPECT_EQ(rig.song.MidiData[0].CtrlArray[0].CtrlValue, 8);  // the bank joins the program
    EXPECT_EQ(rig.p->LastPatch[0], 5);
}

// The effect track's reset goes out at its own moment ahead of every song
// event of its tick or later, also where a track delay makes those due
// before it; a song event of an earlier tick keeps its place, and the
// track's later messages keep their times behind the song's events of
// their tick.
TEST(PlayLoop, TheEffectTracksResetLeadsTheSongsEventsOfItsTick)
{
    const QByteArray xgOn = msg({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const QByteArray part = msg({0x43, 0x10, 0x4C, 0x08, 0x00, 0x11, 0x30, 0xF7});
    const QByteArray effect = msg({0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7});
    struct Case {
        const char* what;
        int32_t reset;  // the reset's tick
        int32_t delay;  // track 1's delay in ms
        std::vector<QByteArray> want;
    };
    const QByteArray f0 = QByteArray(1, char(0xF0));
    const Case cases[] = {
        {"the reset on the downbeat", 0, 0,
         {f0 + xgOn, msg({0xB0, 7, 96}), f0 + part, msg({0x90, 60, 100}), msg({0x91, 64, 90}), msg({0x90, 62, 100}),
          msg({0x91, 67, 90}), f0 + effect}},
        {"the reset on the downbeat, channel 2 50 ms early", 0, 50,
         {f0 + xgOn, msg({0x91, 64, 90}), msg({0xB0, 7, 96}), f0 + part, msg({0x90, 60, 100}), msg({0x91, 67, 90}),
          msg({0x90, 62, 100}), f0 + effect}},
        {"the reset at channel 2's first note, which comes 50 ms early", 96, 50,
         {msg({0xB0, 7, 96}), f0 + part, msg({0x90, 60, 100}), f0 + xgOn, msg({0x91, 64, 90}), msg({0x91, 67, 90}),
          msg({0x90, 62, 100}), f0 + effect}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // Channel 1 on the downbeat (volume, the song's own part parameter, a
        // note) and at tick 100; channel 2 at tick 96 and tick 100.
        initSong(rig.song, 480, 960, 2);
        addChannel(rig.song, 0, 0xB0, 7, 96, 0);
        add(rig.song, 0, NewSysexEvent(part, 0));
        addChannel(rig.song, 0, 0x90, 60, 100, 0);
        addChannel(rig.song, 0, 0x90, 62, 100, 100);
        addChannel(rig.song, 1, 0x91, 64, 90, c.reset == 0 ? 0 : 96);
        addChannel(rig.song, 1, 0x91, 67, 90, 100);
        rig.p->SongLength = finishSong(rig.song);
        rig.song.MidiTrack[1].TrkDelay = c.delay;
        // The effect track: its anchor, the reset, one effect message at tick 100.
        TMyTrack fx;
        buildEffectTrack(fx, rig.song, {NewSysexEvent(xgOn, c.reset), NewSysexEvent(effect, 100), NewEndOfTrackEvent(960)});
        rig.p->SetEffectTrack(&fx);
        const std::vector<Sent> sent = rig.playFor(c.want.size());
        rig.p->SetEffectTrack(nullptr);
        EXPECT_EQ(bytesOf(sent), c.want);
        // The reset is due at its own moment; what it held back leaves with it.
        for (const Sent& s : sent)
            if (s.Bytes == f0 + xgOn) {
                ASSERT_TRUE(s.Due);
                EXPECT_EQ(*s.Due, rig.p->TimeOfSongMs(fx.TrkFirstEvent->NextEvent->TimePosition));
            }
        FreeTrackEvents(fx);
    }
}

TEST(PlayLoop, VelocityMappingAndZeroVelocityNoteOn)
{
    TVelocityMap map;
    EXPECT_EQ(MelodicVelocity(map, 10, -10, nullptr), 1);
    EXPECT_EQ(MelodicVelocity(map, 10, 120, nullptr), 127);
    map.VelocityMapOn = true;
    map.VelocityInMin = 20;
    map.VelocityInRange = 80;
    map.VelocityOutMin = 40;
    map.VelocityOutRange = 40;
    EXPECT_EQ(MelodicVelocity(map, 60, 50, nullptr), 60);  // the offset is not added
    map.VelocityInRange = 0;
    EXPECT_EQ(MelodicVelocity(map, 60, 0, [](int r) { return r - 1; }), 79);

    // A note-on of velocity 0 still ends the note.
    Rig rig;
    initSong(rig.song, 480, 960, 1);
    add(rig.song, 0, NewChannelEvent(0x90, 60, 0, 5));
    rig.song.MidiTrack[0].TrkFirstEvent->NextEvent->DLength = 2;
    rig.p->SongLength = finishSong(rig.song);
    rig.p->Realtime[0].Velocity = 30;
    auto sent = rig.playFor(1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].Bytes, msg({0x90, 60, 0}));
}

TEST(PlayLoop, StopSilencesEveryChannelThenRewinds)
{
    Rig rig;
    initSong(rig.song, 480, 96000, 1);
    addChannel(rig.song, 0, 0xC2, 10, 0, 0);
    addChannel(rig.song, 0, 0x92, 60, 100, 0);
    addChannel(rig.song, 0, 0xC2, 20, 0, 48000);
    rig.p->SongLength = finishSong(rig.song);
    SetFirstValues(rig.song);
    rig.p->Play();
    ASSERT_TRUE(waitFor([&] { return rig.rec.bytes().size() >= 2; }, 2000));
    rig.rec.clear();
    rig.p->Stop();
    std::vector<QByteArray> want;
    for (int i = 0; i < 16; ++i) {
        want.push_back(msg({0xB0 + i, 120, 0}));
        want.push_back(msg({0xB0 + i, 123, 0}));
    }
    // A step that was running when STOP came may still finish its tick-0
    // messages; the silence comes after them and closes the output.
    const std::vector<QByteArray> got = rig.rec.bytes();
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<QByteArray>(got.end() - qsizetype(want.size()), got.end()), want);
    for (size_t i = 0; i + want.size() < got.size(); ++i)
        EXPECT_TRUE(got[i] == msg({0xC2, 10}) || got[i] == msg({0x92, 60, 100})) << i;
    EXPECT_EQ(rig.p->State, stStopped);
    EXPECT_GT(rig.p->TimePosition, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(rig.rec.bytes().size(), got.size());  // nothing after the silence
    EXPECT_EQ(rig.p->ThreadTag(), 99);

    rig.p->Options.EventListPosition = 7;  // the row of the last event sent
    rig.p->Stop();  // stopped: back to the start
    EXPECT_EQ(rig.p->TimePosition, 0);
    EXPECT_EQ(rig.song.MidiTrack[0].TrkPlayEvent, rig.song.MidiTrack[0].TrkFirstEvent);
    EXPECT_EQ(rig.song.MidiData[2].Patch, 10);
    EXPECT_EQ(rig.p->Options.EventListPosition, 1);  // the list editor's first row
}

TEST(PlayLoop, SongEndsAfter3300Ms)
{
    Rig rig;
    initSong(rig.song, 480, 96, 1);
    addChannel(rig.song, 0, 0x90, 60, 100, 0);
    rig.p->SongLength = finishSong(rig.song);
    ASSERT_EQ(rig.p->SongLength, 100);
    const auto t0 = std::chrono::steady_clock::now();
    rig.p->Play();
    ASSERT_TRUE(waitFor([&] { return rig.p->State == stStopped; }, 30000));
    // Never before 3300 ms after the song's end; how much later a busy
    // machine lets the player thread notice is not the player's decision.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 3400.0);
    EXPECT_GT(rig.p->TimePosition, 100 + 3300);
    auto b = rig.rec.bytes();
    ASSERT_EQ(b.size(), 33u);
    EXPECT_EQ(b[1], msg({0xB0, 120, 0}));
    EXPECT_EQ(b[32], msg({0xBF, 123, 0}));
}

TEST(PlayLoop, LoopEndSilencesThenResumesAtLoopStart)
{
    Rig rig;
    initSong(rig.song, 480, 4800, 1);
    addChannel(rig.song, 0, 0x90, 50, 100, 0);
    addChannel(rig.song, 0, 0x90, 60, 100, 96);   // 100 ms: loop start event
    addChannel(rig.song, 0, 0x90, 70, 100, 240);  // 250 ms: after the loop end
    rig.p->SongLength = finishSong(rig.song);
    auto r = CalculateLoopPoints(rig.song, 1, 1, rig.p->SongLength, false);
    ASSERT_TRUE(r.Ok);
    rig.p->Loop.LoopStart = 90;
    rig.p->Loop.LoopEnd = 200;
    rig.song.MidiTrack[0].TrkLoopStart = rig.song.MidiTrack[0].TrkFirstEvent->NextEvent->NextEvent;
    rig.p->Loop.Looping = true;
    auto sent = rig.playFor(2 + 32 + 1);
    auto b = bytesOf(sent);
    ASSERT_GE(b.size(), 35u);
    EXPECT_EQ(b[0], msg({0x90, 50, 100}));
    EXPECT_EQ(b[1], msg({0x90, 60, 100}));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(b[size_t(2 + 2 * i)], msg({0xB0 + i, 120, 0}));
        EXPECT_EQ(b[size_t(3 + 2 * i)], msg({0xB0 + i, 123, 0}));
    }
    EXPECT_EQ(b[34], msg({0x90, 60, 100}));
    // The silence comes once the song time passes LoopEnd - 10: never before
    // 190 ms after the first event was due, however late a busy machine runs
    // the player. The event after the jump is due at its own song time on the
    // clock the jump set, 10 ms after the loop start, so after the silence.
    ASSERT_TRUE(sent[0].Due && sent[34].Due);
    EXPECT_FALSE(sent[2].Due);
    EXPECT_GE(sent[2].At - *sent[0].Due, std::chrono::milliseconds(190));
    EXPECT_EQ(*sent[34].Due, rig.p->TimeOfSongMs(100));
    EXPECT_GT(*sent[34].Due - sent[33].At, std::chrono::milliseconds(9));
}

TEST(PlayLoop, SeekRebuildsChannelStateWithoutSending)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    addChannel(rig.song, 0, 0xB3, 0, 8, 0);
    addChannel(rig.song, 0, 0xC3, 30, 0, 0);
    addChannel(rig.song, 0, 0xB3, 7, 50, 480);
    addChannel(rig.song, 0, 0x93, 60, 100, 960);  // 1000 ms
    addChannel(rig.song, 0, 0xB3, 7, 99, 1920);
    rig.p->SongLength = finishSong(rig.song);
    rig.p->MoveToTimePosition(1000);
    EXPECT_TRUE(rig.rec.bytes().empty());
    EXPECT_EQ(rig.p->TimePosition, 1000);
    EXPECT_EQ(rig.song.MidiData[3].Patch, 30);
    EXPECT_EQ(rig.song.MidiData[3].CtrlArray[0].CtrlValue, 8);
    EXPECT_EQ(rig.song.MidiData[3].CtrlArray[7].CtrlValue, 50);
    EXPECT_TRUE(rig.p->UpdatePatches);
    EXPECT_TRUE(rig.p->UpdateSliders);
    EXPECT_EQ(rig.song.MidiTrack[0].TrkPlayEvent->Value[0], 60);
    // Past the song's length, or the same time: nothing changes.
    rig.p->MoveToTimePosition(rig.p->SongLength + 1);
    EXPECT_EQ(rig.p->TimePosition, 1000);

    // The next start plays from the new position.
    auto sent = rig.playFor(1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].Bytes, msg({0x93, 60, 100}));
}

// A seek to the time the player stands at, or past the song's end, leaves
// the play positions and the channel state as they are: an event already
// sent at that time is not taken (and later sent) again.
TEST(PlayLoop, SeekToTheSameTimeOrPastTheEndChangesNothing)
{
    struct Case {
        const char* what;
        bool pastEnd;
    };
    for (const Case c : {Case{"the same time", false}, Case{"past the end", true}}) {
        SCOPED_TRACE(c.what);
        Rig rig;
        initSong(rig.song, 480, 9600, 1);
        addChannel(rig.song, 0, 0xC3, 30, 0, 0);
        addChannel(rig.song, 0, 0xB3, 7, 50, 480);
        addChannel(rig.song, 0, 0x93, 60, 100, 960);  // 1000 ms
        addChannel(rig.song, 0, 0xB3, 7, 99, 1920);
        rig.p->SongLength = finishSong(rig.song);
        rig.p->MoveToTimePosition(1000);
        // What a play from here changed since: the note at 1000 ms went out,
        // the strip's volume was moved, the requests were served.
        TMyTrack& trk = rig.song.MidiTrack[0];
        PtrMidiEvent next = trk.TrkPlayEvent->NextEvent;
        ASSERT_NE(next, nullptr);
        trk.TrkPlayEvent = next;
        rig.song.MidiData[3].CtrlArray[7].CtrlValue = 80;
        rig.p->UpdatePatches = false;
        rig.p->UpdateSliders = false;
        rig.p->LastPatch[3] = -1;
        rig.p->MoveToTimePosition(c.pastEnd ? rig.p->SongLength + 1 : 1000);
        EXPECT_EQ(rig.p->TimePosition, 1000);
        EXPECT_EQ(trk.TrkPlayEvent, next);
        EXPECT_EQ(rig.song.MidiData[3].CtrlArray[7].CtrlValue, 80);
        EXPECT_FALSE(rig.p->UpdatePatches);
        EXPECT_FALSE(rig.p->UpdateSliders);
        EXPECT_EQ(rig.p->LastPatch[3], -1);
    }
}

TEST(PlayLoop, SeekSendsOnlyChangedValues)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    addChannel(rig.song, 0, 0xB2, 7, 50, 0);
    addChannel(rig.song, 0, 0xB2, 10, 64, 0);
    addChannel(rig.song, 0, 0xC2, 30, 0, 0);
    addChannel(rig.song, 0, 0xB2, 7, 90, 1920);
    rig.p->SongLength = finishSong(rig.song);
    SetFirstValues(rig.song);
    SaveValuesBeforeSeek(rig.song);
    rig.p->MoveToTimePosition(2500);
    CopyChangedValuesAfterSeek(rig.song, *rig.p);
    rig.p->PreparePlay();
    EXPECT_EQ(rig.rec.bytes(), std::vector<QByteArray>{msg({0xB2, 7, 90})});
}

// A drum strip's values after a seek: those the song carries in switched-on
// events go to the next start, by the note the keyboard hears; one whose
// event is gone or switched off stays out, as a play from the start never
// sends it.
TEST(PlayLoop, SeekPassesOnTheDrumValuesTheSongCarries)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    PtrMidiEvent on = addChannel(rig.song, 0, 0xB9, 6, 100, 960);
    PtrMidiEvent off = addChannel(rig.song, 0, 0xB9, 6, 80, 970);
    off->DLength = 0;
    rig.p->SongLength = finishSong(rig.song);
    TMidiChannelData& md = rig.song.MidiData[9];
    md.DrumPart = 1;
    md.DrumArray[36].Transpose = 2;  // heard as 38
    md.DrumArray[36].Level = 100;
    md.DrumArray[36].LevelEvent = on;
    md.DrumArray[40].Level = 80;
    md.DrumArray[40].LevelEvent = off;
    md.DrumArray[42].Pitch = 70;  // no event
    SaveValuesBeforeSeek(rig.song);
    rig.p->MoveToTimePosition(2500);
    CopyValuesAfterSeek(rig.song, *rig.p, -1);
    rig.p->PreparePlay();
    EXPECT_EQ(rig.rec.bytes(), (std::vector<QByteArray>{msg({0xB9, 99, 26}), msg({0xB9, 98, 38}), msg({0xB9, 6, 100})}));
}

// A fader moved while stopped keeps its volume for the next start, which
// sends it after every controller. A later seek's hand-over of the strip's
// volume at the new place, or a volume kept since from another control,
// takes its place: the keyboard ends on the volume the strip shows.
TEST(PlayLoop, AVolumeHandedOverAfterAFaderMoveIsTheOneTheStartEndsOn)
{
    struct Case {
        const char* what;
        std::function<void(Rig&)> handOver;
    };
    const Case cases[] = {
        {"a wind's release", [](Rig& r) { CopyValuesAfterWind(r.song, *r.p, -1); }},
        {"the changed values of a seek", [](Rig& r) { CopyChangedValuesAfterSeek(r.song, *r.p); }},
        {"a seek after a play from the start", [](Rig& r) { CopyValuesAfterSeek(r.song, *r.p, -1); }},
        {"a seek before a play from the start",
         [](Rig& r) { CopyValuesAfterSeek(r.song, *r.p, -1, SeekValues::EverySet); }},
        {"controller 7 kept from the controller panel",
         [](Rig& r) { r.p->KeepForNextStart({TLiveKind::Controller, 2, 7, 90}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        initSong(rig.song, 480, 9600, 1);
        addChannel(rig.song, 0, 0xC2, 30, 0, 0);
        addChannel(rig.song, 0, 0xB2, 7, 50, 0);
        addChannel(rig.song, 0, 0x92, 60, 90, 480);  // the walk to 500 ms stops here
        addChannel(rig.song, 0, 0xB2, 7, 90, 1920);  // 2000 ms
        addChannel(rig.song, 0, 0x82, 60, 0, 2880);
        rig.p->SongLength = finishSong(rig.song);
        SetFirstValues(rig.song);
        rig.p->MoveToTimePosition(500);
        // The fader at 500 ms: the strip's event takes the value, the start keeps it.
        TMidiChannelData& md = rig.song.MidiData[2];
        ASSERT_NE(md.CtrlArray[7].CtrlEvent, nullptr);
        md.CtrlArray[7].CtrlEvent->Value[1] = 70;
        md.CtrlArray[7].CtrlValue = 70;
        rig.p->KeepForNextStart({TLiveKind::Volume, 2, 7, 70});
        SaveValuesBeforeSeek(rig.song);
        rig.p->MoveToTimePosition(2500);
        ASSERT_EQ(md.CtrlArray[7].CtrlValue, 90);
        c.handOver(rig);
        rig.p->PreparePlay();
        std::vector<QByteArray> volumes;
        for (const QByteArray& m : rig.rec.bytes())
            if (m.size() == 3 && uint8_t(m[0]) == 0xB2 && m[1] == 7) volumes.push_back(m);
        EXPECT_EQ(volumes, std::vector<QByteArray>{msg({0xB2, 7, 90})});
    }
}

// Before a reset reached the keyboard (the song was never played from its
// start) it may hold anything: a seek gives a channel that plays every value
// a play from the start would leave it: the song's, the load's switched-off
// stand-ins as the strip shows them, the reset's for the rest, and every set
// drum value; the sound window's strip keeps its unchanged bank and program.
TEST(PlayLoop, SeekBeforeAPlayFromTheStartPassesOnEverySetValue)
{
    for (const int shown : {-1, 2}) {
        SCOPED_TRACE(shown);
        Rig rig;
        initSong(rig.song, 480, 9600, 1);
        PtrMidiEvent bank = addChannel(rig.song, 0, 0xB2, 0, 8, 0);
        bank->DLength = 0;
        PtrMidiEvent program = addChannel(rig.song, 0, 0xC2, 30, 0, 0);
        PtrMidiEvent volume = addChannel(rig.song, 0, 0xB2, 7, 50, 0);
        PtrMidiEvent reverb = addChannel(rig.song, 0, 0xB2, 91, 40, 0);
        reverb->DLength = 0;
        PtrMidiEvent level = addChannel(rig.song, 0, 0xB9, 6, 80, 0);
        level->DLength = 0;
        addChannel(rig.song, 0, 0x92, 60, 90, 480);
        addChannel(rig.song, 0, 0x82, 60, 0, 960);
        rig.p->SongLength = finishSong(rig.song);
        TMidiChannelData& md = rig.song.MidiData[2];
        md.CtrlArray[0] = {bank, 8};
        md.Patch = 30;
        md.PatchEvent = program;
        md.CtrlArray[7] = {volume, 50};
        md.CtrlArray[91] = {reverb, 40};
        md.CtrlArray[1].CtrlValue = 0;  // no event
        TMidiChannelData& drums = rig.song.MidiData[9];
        drums.DrumPart = 1;
        drums.DrumArray[36].Level = 80;
        drums.DrumArray[36].LevelEvent = level;
        if (shown == 2) rig.p->KeepForNextStart({TLiveKind::Program, 2, 0, 31});  // the browser tries a sound
        SaveValuesBeforeSeek(rig.song);
        CopyValuesAfterSeek(rig.song, *rig.p, shown, SeekValues::EverySet);
        rig.p->PreparePlay();
        std::vector<QByteArray> expected;
        if (shown != 2) expected = {msg({0xB2, 0, 8}), msg({0xB2, 32, 0}), msg({0xC2, 30, 0})};
        else expected = {msg({0xC2, 31, 0})};  // the sound the browser tries stays
        for (const QByteArray& m :
             {msg({0xB2, 1, 0}), msg({0xB2, 7, 50}), msg({0xB2, 10, 64}), msg({0xB2, 11, 127}), msg({0xB2, 71, 64}),
              msg({0xB2, 72, 64}), msg({0xB2, 73, 64}), msg({0xB2, 74, 64}), msg({0xB2, 91, 40}), msg({0xB2, 93, 0}),
              msg({0xB2, 94, 0}), msg({0xB9, 99, 26}), msg({0xB9, 98, 36}), msg({0xB9, 6, 80})})
            expected.push_back(m);
        EXPECT_EQ(rig.rec.bytes(), expected);
    }
}

// After a play from the start a seek passes on the modulation the song
// carries at the new place, as every other strip controller, also where it
// equals the one where the seek began: the keyboard may hold another since
// the return to the song start (STOP while stopped) left it as it was. A
// strip whose song sets no modulation, or only a switched-off one, gets none.
TEST(PlayLoop, SeekAfterAPlayFromTheStartPassesOnTheModulationTheSongCarries)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    addChannel(rig.song, 0, 0xC2, 30, 0, 0);
    addChannel(rig.song, 0, 0xB2, 1, 0, 0);
    addChannel(rig.song, 0, 0x92, 60, 90, 1200);  // the walk to 1000 ms stops here
    addChannel(rig.song, 0, 0xB2, 1, 85, 1920);   // 2000 ms
    addChannel(rig.song, 0, 0x82, 60, 0, 2400);
    addChannel(rig.song, 0, 0xB2, 1, 0, 3840);    // 4000 ms
    addChannel(rig.song, 0, 0xC3, 40, 0, 0);
    addChannel(rig.song, 0, 0xC4, 50, 0, 0);
    addChannel(rig.song, 0, 0xB4, 1, 90, 0)->DLength = 0;
    rig.p->SongLength = finishSong(rig.song);
    SetFirstValues(rig.song);
    // At the start, as after STOP while stopped: the strip on the first value.
    ASSERT_EQ(rig.song.MidiData[2].CtrlArray[1].CtrlValue, 0);
    SaveValuesBeforeSeek(rig.song);
    rig.p->MoveToTimePosition(1000);
    CopyValuesAfterSeek(rig.song, *rig.p, -1);
    rig.p->PreparePlay();
    std::vector<QByteArray> modulation;
    for (const QByteArray& m : rig.rec.bytes())
        if (m.size() == 3 && (uint8_t(m[0]) & 0xF0) == 0xB0 && m[1] == 1) modulation.push_back(m);
    EXPECT_EQ(modulation, std::vector<QByteArray>{msg({0xB2, 1, 0})});
}

// An edit while playing places the tracks again where the player stands:
// the events of that very millisecond went out already, and playing on does
// not send them twice (a note would sound twice, its first note-off lost).
TEST(PlayLoop, PlacedAgainWhilePlayingItSendsNothingTwice)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    for (int i = 0; i < 20; ++i) {
        addChannel(rig.song, 0, 0x90, 60 + i, 100, 96 * i);  // every 100 ms
        addChannel(rig.song, 0, 0x80, 60 + i, 0, 96 * i + 48);
    }
    rig.p->SongLength = finishSong(rig.song);
    const QByteArray third = QByteArray::fromHex("903e64");
    rig.p->Play();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard g(rig.rec.m);
        for (const Sent& x : rig.rec.sent)
            if (x.Bytes == third) return true;
        return false;
    }, 20000));
    rig.p->ParkThread();
    {
        // Where an edit found the player: on the note it has just sent.
        SongLock lock(rig.song);
        rig.p->TimePosition = 200;
        rig.p->Resync(200);
    }
    const PtrMidiEvent next = rig.song.MidiTrack[0].TrkPlayEvent;
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->Command == 0x90 && next->Value[0] == 62) << "the note at 200 ms would go out again";
    EXPECT_GT(next->TimePosition, 200);
    rig.p->State = stStopped;
}

// An edit right after a loop jump places the tracks at the loop's start:
// nothing of it has gone out yet, however far the pass before went.
TEST(PlayLoop, PlacedAgainRightAfterALoopJumpItPlaysTheLoopsStart)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    for (int i = 0; i < 3; ++i) {
        addChannel(rig.song, 0, 0x90, 60 + i, 100, 96 + 24 * i);  // 100, 125 and 150 ms
        addChannel(rig.song, 0, 0x80, 60 + i, 0, 96 + 24 * i + 12);
    }
    addChannel(rig.song, 0, 0x90, 80, 100, 2880);
    rig.p->SongLength = finishSong(rig.song);
    rig.p->Loop.LoopStart = 100;
    rig.p->Loop.LoopEnd = 400;
    rig.p->Loop.Looping = true;
    // The jump silences the channels, channel 16 last; from there the player
    // takes no further step, so the edit comes exactly behind the jump.
    std::atomic<bool> jumped{false};
    rig.rec.onSend = [&](const QByteArray& b) {
        if (b == msg({0xBF, 123, 0}) && !jumped.exchange(true)) rig.p->State = stStopped;
    };
    rig.p->Play();
    ASSERT_TRUE(waitFor([&] { return jumped && rig.p->TimePosition == 100; }, 20000));
    rig.p->ParkThread();
    {
        SongLock lock(rig.song);
        rig.p->State = stPlaying;
        rig.p->Resync(100);
    }
    const PtrMidiEvent next = rig.song.MidiTrack[0].TrkPlayEvent;
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Command == 0x90 && next->Value[0] == 60 && next->TimePosition == 100)
        << "the loop's notes would be skipped";
    rig.p->State = stStopped;
}

// An edit while the effect track's reset holds back a delayed track's notes
// (due before the reset by the delay, they wait for it): they have not gone
// out, and playing on sends them behind the reset.
TEST(PlayLoop, PlacedAgainWhileTheResetHoldsBackADelayedTrackItKeepsItsNotes)
{
    const QByteArray xgOn = msg({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    Rig rig;
    initSong(rig.song, 480, 9600, 2);
    addChannel(rig.song, 0, 0x90, 60, 100, 0);
    addChannel(rig.song, 0, 0x90, 62, 100, 1152);  // 1200 ms
    addChannel(rig.song, 1, 0x91, 64, 90, 9600);  // 10 s, due at 1 s by the delay
    rig.p->SongLength = finishSong(rig.song);
    rig.song.MidiTrack[1].TrkDelay = 9000;
    TMyTrack fx;
    buildEffectTrack(fx, rig.song, {NewSysexEvent(xgOn, 9600), NewEndOfTrackEvent(9600)});
    rig.p->SetEffectTrack(&fx);
    // The edit comes in the step that sends note 62, long after note 64 fell due.
    std::atomic<bool> reached{false};
    rig.rec.onSend = [&](const QByteArray& b) {
        if (b == msg({0x90, 62, 100}) && !reached.exchange(true)) rig.p->State = stStopped;
    };
    rig.p->Play();
    ASSERT_TRUE(waitFor([&] { return bool(reached); }, 20000));
    rig.p->ParkThread();
    for (const QByteArray& b : rig.rec.bytes()) ASSERT_NE(b, msg({0x91, 64, 90})) << "sent ahead of the reset";
    {
        SongLock lock(rig.song);
        rig.p->State = stPlaying;
        rig.p->Resync(rig.p->TimePosition);
    }
    const PtrMidiEvent next = rig.song.MidiTrack[1].TrkPlayEvent;
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Command == 0x91 && next->Value[0] == 64) << "the held-back note would never go out";
    rig.p->State = stStopped;
    rig.p->SetEffectTrack(nullptr);
    FreeTrackEvents(fx);
}

// A seek walks the lists from the song start to the new time: what it meets
// overwrites the channel state, what it does not meet keeps its value. A
// controller and a bank first met after the new time stay on the strip; the
// wind buttons' release hands the keyboard what the song carries there
// instead (before their first events, on a keyboard that may hold anything,
// the reset's). A seek to the start puts the strips on the song's first
// values, as a play from there gives them: the program of the start, and
// those first met later.
TEST(PlayLoop, SeekKeepsTheValuesItDoesNotMeet)
{
    struct Case {
        const char* what;
        int32_t to;
        int volume, reverb, bank, patch;
    };
    // At 3000 ms the channel stands on volume 60, reverb 90, bank 8, program 50.
    for (const Case c : {Case{"back to the middle", 1000, 100, 90, 8, 30},
                         Case{"back to the start", 0, 100, 90, 8, 30}}) {
        SCOPED_TRACE(c.what);
        Rig rig;
        initSong(rig.song, 480, 9600, 1);
        addChannel(rig.song, 0, 0xB3, 7, 100, 0);
        addChannel(rig.song, 0, 0xC3, 30, 0, 0);
        addChannel(rig.song, 0, 0x93, 60, 90, 0);
        addChannel(rig.song, 0, 0x83, 60, 0, 240);
        addChannel(rig.song, 0, 0xB3, 0, 8, 1920);  // 2000 ms
        addChannel(rig.song, 0, 0xC3, 50, 0, 1920);
        addChannel(rig.song, 0, 0xB3, 91, 90, 1920);
        addChannel(rig.song, 0, 0xB3, 7, 60, 1920);
        rig.p->SongLength = finishSong(rig.song);
        SetFirstValues(rig.song);
        rig.p->MoveToTimePosition(3000);
        const TMidiChannelData& md = rig.song.MidiData[3];
        ASSERT_EQ(md.Patch, 50);
        rig.p->MoveToTimePosition(c.to);
        EXPECT_EQ(rig.p->TimePosition, c.to);
        EXPECT_EQ(md.CtrlArray[7].CtrlValue, c.volume);
        EXPECT_EQ(md.CtrlArray[91].CtrlValue, c.reverb);
        EXPECT_EQ(md.CtrlArray[0].CtrlValue, c.bank);
        EXPECT_EQ(md.Patch, c.patch);
        // The request timer is asked to show the sound and the volume.
        EXPECT_EQ(rig.p->LastPatch[3], c.patch);
        EXPECT_EQ(rig.p->LastCtrl[3][7], c.volume);
        EXPECT_TRUE(rig.rec.bytes().empty());
        CopyValuesAfterWind(rig.song, *rig.p, -1);
        EXPECT_EQ(rig.p->Realtime[3].Ctrl[7], c.volume);
        EXPECT_EQ(rig.p->Realtime[3].Ctrl[91], 40);
        EXPECT_EQ(rig.p->Realtime[3].Ctrl[0], 0);
        EXPECT_EQ(rig.p->Realtime[3].Patch, c.patch);
    }
}

// Before a channel's first values the hand-over gives the keyboard what a
// play from the song start leaves there: nothing where the keyboard holds
// its reset's value, the reset's where it may hold another (no reset known
// since the open, or a later value sent since the reset); channel 10 gets
// the model's kit there, never a melodic bank and program.
TEST(PlayLoop, BeforeAChannelsFirstValuesTheHandOverGivesTheResetsWhereTheKeyboardMayHoldAnother)
{
    const QByteArray xgOn = msg({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const QByteArray gsResetDevice17 = msg({0x41, 0x11, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    struct Case {
        const char* what;
        std::function<void(Rig&)> before;  // what the keyboard got before the hand-over
        std::vector<QByteArray> channel3, channel10;
    };
    const std::vector<QByteArray> reset3 = {msg({0xB2, 0, 0}),  msg({0xB2, 32, 0}),  msg({0xC2, 0, 0}),
                                            msg({0xB2, 1, 0}),  msg({0xB2, 7, 100}), msg({0xB2, 10, 64}),
                                            msg({0xB2, 11, 127}), msg({0xB2, 71, 64}), msg({0xB2, 72, 64}),
                                            msg({0xB2, 73, 64}), msg({0xB2, 74, 64}), msg({0xB2, 91, 40}),
                                            msg({0xB2, 93, 0}),  msg({0xB2, 94, 0})};
    const std::vector<QByteArray> kit = {msg({0xB9, 0, 127}), msg({0xB9, 32, 0}), msg({0xC9, 0, 0})};
    std::vector<QByteArray> reset10 = kit;
    for (size_t i = 3; i < reset3.size(); ++i) reset10.push_back(msg({0xB9, reset3[i][1], reset3[i][2]}));
    const Case cases[] = {
        {"no reset since the open", [](Rig&) {}, reset3, reset10},
        {"an XG System On", [&](Rig& r) { r.p->SendCustomSysex(0, xgOn); }, {}, {}},
        {"a GS reset of another device number", [&](Rig& r) { r.p->SendCustomSysex(0, gsResetDevice17); }, {}, {}},
        {"a reset, then the later values",
         [&](Rig& r) {
             r.p->SendCustomSysex(0, xgOn);
             r.p->SendMidiData(0, 0xB2, 1, 70);
             r.p->SendMidiData(0, 0xB2, 7, 50);
             r.p->SendMidiData(0, 0xC9, 24, 0);
         },
         {msg({0xB2, 1, 0}), msg({0xB2, 7, 100})}, {msg({0xC9, 0, 0})}},
        {"the later values, then a reset",
         [&](Rig& r) {
             r.p->SendCustomSysex(0, xgOn);
             r.p->SendMidiData(0, 0xB2, 1, 70);
             r.p->SendCustomSysex(0, xgOn);
         },
         {}, {}},
        {"a start from the song start, then the later values",
         [&](Rig& r) {
             r.p->PreparePlay();
             r.p->StartPlay();
             r.p->ParkThread();
             r.p->State = stStopped;
             r.p->SendMidiData(0, 0xB9, 0, 0);
             r.p->SendMidiData(0, 0xB9, 32, 0);
         },
         {}, {msg({0xB9, 0, 127}), msg({0xB9, 32, 0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.routes[0].InstrumValue = 74;
        initSong(rig.song, 480, 9600, 1);
        for (int ch : {2, 9})
            for (int32_t tick = 0; tick < 3840; tick += 480) {  // a note a beat, from the start
                if (tick == 1920) {                              // 2000 ms: the first values
                    if (ch == 2)
                        for (const auto& [cc, v] : {std::pair{0, 8}, {32, 0}, {1, 70}, {7, 50}, {10, 20}, {11, 90},
                                                    {71, 30}, {72, 31}, {73, 32}, {74, 33}, {91, 100}, {93, 60},
                                                    {94, 50}})
                            addChannel(rig.song, 0, 0xB2, cc, v, tick);
                    addChannel(rig.song, 0, 0xC0 | ch, ch == 2 ? 40 : 24, 0, tick);
                }
                addChannel(rig.song, 0, 0x90 | ch, 60, 90, tick);
                addChannel(rig.song, 0, 0x80 | ch, 60, 0, tick + 240);
            }
        rig.p->SongLength = finishSong(rig.song);
        SetFirstValues(rig.song);
        c.before(rig);
        rig.p->MoveToTimePosition(1000);
        // The strips show the first values from 2 s.
        ASSERT_EQ(rig.song.MidiData[2].CtrlArray[1].CtrlValue, 70);
        ASSERT_EQ(rig.song.MidiData[9].Patch, 24);
        rig.rec.clear();
        CopyValuesAfterWind(rig.song, *rig.p, -1);
        rig.p->PreparePlay();
        const std::vector<QByteArray> sent = rig.rec.bytes();
        EXPECT_EQ(onChannel(sent, 2), c.channel3);
        EXPECT_EQ(onChannel(sent, 9), c.channel10);
    }
}

// Steps of a seek that come before the request timer (a drag, a held wind):
// the strip asks to be shown when the steps leave it on another program
// change than the timer last showed, with the program in force where they
// stop; steps within one program change ask nothing.
TEST(PlayLoop, SeekStepsLeaveTheRequestForTheSoundInForce)
{
    struct Case {
        const char* what;
        std::vector<int32_t> steps;
        int request;  // LastPatch of channel 4 for the timer (-1: none raised)
    };
    // Program 30 from the start, 50 from 2000 ms, 70 from 4000 ms; shown at 5100 ms.
    const Case cases[] = {
        {"back to the first program change, then on within it", {1100, 900}, 30},
        {"back across one, then on within the one in force", {3100, 2600}, 50},
        {"within the program change in force", {4600, 4300}, -1},
        {"away and back before the timer", {1100, 4600}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        initSong(rig.song, 480, 9600, 1);
        // A note every 250 ms: the walk stops at the first event at or past the time.
        for (int32_t tick = 0; tick < 7680; tick += 240) {
            if (tick == 0 || tick == 1920 || tick == 3840) addChannel(rig.song, 0, 0xC3, 30 + 10 * tick / 960, 0, tick);
            addChannel(rig.song, 0, 0x93, 60, 90, tick);
            addChannel(rig.song, 0, 0x83, 60, 0, tick + 120);
        }
        rig.p->SongLength = finishSong(rig.song);
        rig.p->MoveToTimePosition(5100);
        ASSERT_EQ(rig.song.MidiData[3].Patch, 70);
        // The request timer showed it.
        rig.p->UpdatePatches = false;
        rig.p->LastPatch[3] = -1;
        for (int32_t t : c.steps) rig.p->MoveToTimePosition(t);
        EXPECT_EQ(rig.p->LastPatch[3], c.request);
        EXPECT_EQ(rig.p->UpdatePatches, c.request >= 0);
        if (c.request >= 0) EXPECT_EQ(rig.song.MidiData[3].Patch, c.request);
    }
}

// ---- Tempo --------------------------------------------------------------------

TEST(Tempo, OffsetPairsTempoEventsAndKeepsTheTick)
{
    Song song;
    initSong(song, 480, 9600, 2);
    PtrMidiEvent late = addTempo(song, 0, 960, 2000000);  // 30 BPM from tick 960
    addChannel(song, 1, 0x90, 60, 100, 1920);
    finishSong(song);
    ASSERT_EQ(song.SourceTempoElements, 3);
    const int32_t before = TickToTime(*song.TimeZone, 1440).value();
    auto r = ApplyTempoOffset(song, -10, before);
    // The map's tick-0 entry (120) shifted to 110; the song's 30 BPM to 25.
    EXPECT_EQ(song.SourceTempo[0].Tempo, 110);
    EXPECT_EQ(song.SourceTempo[1].TempoLongInt, 2400000);
    EXPECT_EQ(late->Meta, msg({0x24, 0x9F, 0x00}));
    EXPECT_EQ(r.TempoToShow, 25);
    EXPECT_EQ(TickAtTime(*song.TimeZone, r.TimePosition), 1440);
    const int32_t noteTime = song.MidiTrack[1].TrkFirstEvent->NextEvent->TimePosition;
    EXPECT_EQ(noteTime, RoundToInt32(960 * 60000.0 / 110 / 480 + 960 * 2400.0 / 480));
    EXPECT_GE(r.SongLength, noteTime);
    // Back to 0: the song's own tempos, no drift.
    ApplyTempoOffset(song, 0, r.TimePosition);
    EXPECT_EQ(late->Meta, msg({0x1E, 0x84, 0x80}));
    EXPECT_EQ(TimeHintText(83308), QStringLiteral("1:23.308"));
    EXPECT_EQ(TimeHintText(5250), QStringLiteral("5.250 s"));
    EXPECT_EQ(TimeHintText(250), QStringLiteral("250 ms"));
}

TEST(Tempo, ChangeWhilePlayingFollowsTheSameTick)
{
    Rig rig;
    initSong(rig.song, 480, 9600, 1);
    addTempo(rig.song, 0, 0, 500000);
    addChannel(rig.song, 0, 0x90, 60, 100, 480);  // 500 ms at 120, 250 ms at 240
    rig.p->SongLength = finishSong(rig.song);
    rig.p->Options.TempoOffset = 32;
    rig.p->Play();
    rig.p->TempoChange();
    ASSERT_TRUE(waitFor([&] { return rig.p->UpdateTempoDisplay.load(); }, 1000));
    EXPECT_EQ(rig.p->TempoToShow, 152);
    EXPECT_EQ(rig.p->SongLength, RoundToInt32(9600 * 60000.0 / 152 / 480));
    ASSERT_TRUE(waitFor([&] { return !rig.rec.bytes().empty(); }, 2000));
    rig.p->Stop();
}

// ---- Meters and insertion effect ------------------------------------------------

TEST(Meters, FallAndHold)
{
    auto callsToZero = [](uint8_t from) {
        uint8_t l = from;
        int n = 0;
        while (l > 0) l = NextMeterLevel(l, 0), ++n;
        return n;
    };
    EXPECT_EQ(callsToZero(127), 41);
    EXPECT_EQ(callsToZero(100), 37);
    EXPECT_EQ(NextMeterLevel(100, 0), 94);
    EXPECT_EQ(NextMeterLevel(80, 110), 110);
    EXPECT_EQ(NextMeterLevel(110, 80), 104);  // falls no lower than what sounds
}

TEST(InsertFx, OnlyTheSelectedTypesActiveEvents)
{
    Rig rig;
    TRolandInsFx& f = rig.p->RolandInsFx;
    std::vector<PtrMidiEvent> owned;
    auto ev = [&](int b, int len) {
        PtrMidiEvent e = NewSysexEvent(msg({0x41, b, 0xF7}), 0);
        e->DLength = len;
        owned.push_back(e);
        return e;
    };
    f.RolandInsFxOnSysex = ev(1, 0);
    f.RolandInsFxTypeSysex = ev(2, 3);
    f.RolandInsFxParameter[4] = ev(4, 3);  // not used by Distortion
    f.RolandInsFxParameter[20] = ev(20, 3);
    rig.p->SendInsertSysexs();
    EXPECT_TRUE(rig.rec.bytes().empty());  // no type selected
    f.RolandInsFxDistorsion = true;
    rig.p->SendInsertSysexs();
    EXPECT_EQ(rig.rec.bytes(), (std::vector<QByteArray>{msg({0xF0, 0x41, 2, 0xF7}), msg({0xF0, 0x41, 20, 0xF7})}));
    for (PtrMidiEvent e : owned) FreeMidiEvent(e);
}

// ---- Transport logic ------------------------------------------------------------

TEST(Transport, PositionTextWindAndLoopEdits)
{
    Song song;
    initSong(song, 480, 480 * 3 * 20, 1);
    addMeter(song, 0, 0, 3, 2);
    const int32_t len = finishSong(song);
    EXPECT_EQ(PositionTextAt(song, 0), QStringLiteral("1:01"));
    EXPECT_EQ(PositionTextAt(song, 1500), QStringLiteral("2:01"));
    EXPECT_EQ(PositionTextAt(song, 2499), QStringLiteral("2:02"));
    int m = 0, b = 0;
    EXPECT_TRUE(SplitPositionText(QStringLiteral("12:03"), m, b));
    EXPECT_EQ(m * 100 + b, 1203);

    EXPECT_EQ(WindStep(100, -1, false, false, len), 0);
    EXPECT_EQ(WindStep(len - 10, 1, true, true, len), len);
    EXPECT_EQ(WindStep(1000, 1, false, true, len), 1800);
    EXPECT_EQ(WindStep(1000, 1, true, false, len), 3000);

    // 3/4 at 120 BPM: start 5, length 2.
    auto r = CalculateLoopPoints(song, 5, 2, len, false);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.LoopStart, 5997);
    EXPECT_EQ(r.LoopEnd, 8998);
    r = CalculateLoopPoints(song, 1, 2, len, false);
    EXPECT_EQ(r.LoopStart, 0);
    r = CalculateLoopPoints(song, 18, 10, len, false);  // runs past the end
    EXPECT_EQ(r.LoopEnd, len);
    r = CalculateLoopPoints(song, 3, 0, len, true);  // "00": ends where it starts
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, QStringLiteral("Fehler beim Berechnen der Looppunkte!"));
    for (const char* none : {"", "0"})
        EXPECT_EQ(LoopLengthMessage(QString::fromLatin1(none), true), QStringLiteral("Bitte geben Sie einen Wert der Loop Länge ein!"));
    for (const char* some : {"00", "4", "10"}) EXPECT_TRUE(LoopLengthMessage(QString::fromLatin1(some), false).isEmpty());
    EXPECT_TRUE(IsLoopEditText(QStringLiteral("12")));
    EXPECT_FALSE(IsLoopEditText(QStringLiteral("1a")));
}

TEST(Transport, LyricPositionAtLoopStart)
{
    AHyphens h(7);
    const char* texts[] = {"Hel", "lo ", "\r", "big ", "world", "\r", "x"};
    const int32_t times[] = {100, 200, 300, 400, 500, 600, 99999};
    for (int i = 0; i < 7; ++i) {
        h[size_t(i)].Text = QString::fromLatin1(texts[i]);
        h[size_t(i)].TimePosition = times[i];
    }
    const TLyricPosition p = LyricPositionAtLoopStart(h, 6, 450);
    EXPECT_EQ(p.CurrentHyphen, 3);
    EXPECT_EQ(p.CurrentLine, 1);
    EXPECT_EQ(p.NotedLine, 1);
    EXPECT_EQ(p.NotedStopCol, 4);
    EXPECT_EQ(LyricPositionAtLoopStart(h, 6, 50).CurrentHyphen, -1);
}

// ---- Threads ------------------------------------------------------------------

TEST(PlayerThreads, EditsAndSlidersWhilePlaying)
{
    Rig rig;
    initSong(rig.song, 480, 960, 2);
    for (int i = 0; i < 200; ++i) {
        addChannel(rig.song, 0, 0x90 | (i % 16), 60, 100, i * 2);
        addChannel(rig.song, 0, 0xB0 | (i % 16), 7, i % 128, i * 2 + 1);
    }
    rig.p->SongLength = finishSong(rig.song);
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(rig.song, rig.routes, routeIndex);
    live.SetPlayer(rig.p.get());
    rig.p->Play();
    // The user interface edits the song and moves sliders while the player sends.
    for (int k = 0; k < 200; ++k) {
        {
            SongLock lock(rig.song);
            TMidiChannelData& md = rig.song.MidiData[size_t(k % 16)];
            md.CtrlArray[10].CtrlValue = uint8_t(k % 128);
            md.Mute = k % 7 == 0;
            InsertEventSorted(rig.song.MidiTrack[1], NewChannelEvent(0x91, 64, 90, 900 - k));
        }
        rig.p->Realtime[size_t(k % 16)].Velocity = int8_t(k % 20 - 10);
        live.SendOrKeep({TLiveKind::Controller, k % 16, 91, k % 128});
        (void)rig.p->TimePosition.load();
        (void)rig.p->LastCtrl[size_t(k % 16)][7].load();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    rig.p->Stop();
    EXPECT_EQ(rig.p->State, stStopped);
    EXPECT_GT(rig.rec.bytes().size(), 200u);
}

// ---- Playing through VST instruments -----------------------------------------

namespace {

// The instruments' audio feed as the player sees it, with one log of what a
// start asks of it, the notes the instruments receive and the output blocks
// the test mixes by hand, in the order they happened.
struct FakeAudio : IAudioPump {
    std::atomic<bool> sounding{true};
    std::atomic<uint32_t> latency{0};
    std::atomic<int> pumps{0};
    std::atomic<bool> silenceNext{false};
    std::mutex m;
    std::vector<std::string> log;

    void note(const std::string& s)
    {
        std::lock_guard g(m);
        log.push_back(s);
    }
    std::vector<std::string> logged()
    {
        std::lock_guard g(m);
        return log;
    }
    long count(const std::string& s)
    {
        const auto l = logged();
        return std::count(l.begin(), l.end(), s);
    }
    bool has(const std::string& s) { return count(s) > 0; }
    void Pump(int64_t) override
    {
        if (silenceNext.exchange(false)) note("silence");
        ++pumps;
    }
    bool Sounding() const override { return sounding; }
    uint32_t TotalLatencyMs() const override { return latency; }
    void EmptyQueue() override { note("empty"); }
    void RestartPush() override { silenceNext = true; }
    // Lets the player thread run `n` more steps.
    bool steps(int n)
    {
        const int until = pumps + n;
        return waitFor([&] { return pumps >= until; }, 5000);
    }
};

// A player whose route 0 is a VST instrument fed by `audio`, with a note at
// the song start.
struct VstRig : Rig {
    explicit VstRig(FakeAudio& audio, int32_t songTicks = 4800)
    {
        routes[0].VSTi = true;
        routes[0].VSTiHandle = 7;
        p->RebuildOutputs();
        p->VstSendMidiData = [&audio](uint32_t, uint8_t s, uint8_t d1, uint8_t d2) {
            audio.note(QString::asprintf("%02X %d %d", s, d1, d2).toStdString());
        };
        initSong(song, 480, songTicks, 1);
        addChannel(song, 0, 0x90, 60, 100, 0);
        p->SongLength = finishSong(song);
        p->SetAudioPump(&audio);
    }
};

}  // namespace

TEST(PlayLoop, VstSongStartsAfterTheOutputBlocksOfItsLatency)
{
    // The output's latency decides how many of its blocks a start waits for.
    struct Case {
        uint32_t latency;
        int blocks;
    };
    for (const Case c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{250, 2}}) {
        SCOPED_TRACE(c.latency);
        FakeAudio audio;
        audio.latency = c.latency;
        VstRig rig(audio);
        rig.p->Play();
        EXPECT_EQ(rig.pauses, std::vector<int>{20});
        EXPECT_EQ(rig.p->DelayStart, c.blocks);
        std::vector<std::string> want{"empty"};
        for (int b = 0; b < c.blocks; ++b) {
            // The thread keeps feeding the instruments and holds the song back.
            ASSERT_TRUE(audio.steps(20));
            EXPECT_EQ(audio.logged(), want);
            audio.note("block");
            want.push_back("block");
            rig.p->AudioBlockMixed();
        }
        // The song's first note, then its audio behind the latency's silence.
        ASSERT_TRUE(waitFor([&] { return audio.has("silence"); }, 5000));
        want.push_back("90 60 100");
        want.push_back("silence");
        EXPECT_EQ(audio.logged(), want);
        EXPECT_FALSE(rig.p->SwitchToMidiPlayThread);
        EXPECT_EQ(rig.p->DelayStart, 0);
        rig.p->ParkThread();
        rig.p->State = stStopped;
    }
}

TEST(PlayLoop, VstStopKeepsTheInstrumentsFedUntilTheirAudioEnds)
{
    FakeAudio audio;
    VstRig rig(audio);
    auto pumpSteps = [&] { return rig.p->ThreadTag() == 2 || rig.p->ThreadTag() == 3; };
    auto handOver = [&] {
        const long before = audio.count("silence");
        rig.p->Play();
        rig.p->AudioBlockMixed();
        return waitFor([&] { return audio.count("silence") > before; }, 5000);
    };

    // STOP: the channels are silenced and the thread goes on in pump steps.
    ASSERT_TRUE(handOver());
    rig.p->Stop();
    EXPECT_EQ(rig.p->State, stStopped);
    EXPECT_TRUE(pumpSteps());
    EXPECT_TRUE(audio.has("BF 123 0"));
    ASSERT_TRUE(audio.steps(20));
    EXPECT_TRUE(pumpSteps());

    // The instruments fall silent (engine off): the thread parks.
    audio.sounding = false;
    EXPECT_TRUE(waitFor([&] { return rig.p->ThreadTag() == 99; }, 5000));

    // The song's end stops it from the thread, which goes on in pump steps too.
    audio.sounding = true;
    rig.p->TimePosition = rig.p->SongLength + 3400;
    ASSERT_TRUE(handOver());
    ASSERT_TRUE(waitFor([&] { return rig.p->State == stStopped; }, 5000));
    ASSERT_TRUE(audio.steps(5));
    EXPECT_TRUE(pumpSteps());
    rig.p->ParkThread();
}

TEST(PlayLoop, VstStopBeforeTheOutputsBlockStaysStopped)
{
    FakeAudio audio;
    audio.latency = 100;
    VstRig rig(audio);
    auto pumpSteps = [&] { return rig.p->ThreadTag() == 2 || rig.p->ThreadTag() == 3; };

    // STOP before the output has played the start's blocks: the blocks that
    // come afterwards start nothing and put no silence into the instruments'
    // audio; the thread stays in pump steps.
    rig.p->Play();
    ASSERT_TRUE(audio.steps(5));
    rig.p->Stop();
    rig.p->AudioBlockMixed();
    rig.p->AudioBlockMixed();
    ASSERT_TRUE(audio.steps(20));
    EXPECT_TRUE(pumpSteps());
    EXPECT_FALSE(audio.has("silence"));
    EXPECT_FALSE(audio.has("90 60 100"));

    // A block that came while the thread stood still (a rewind parks it)
    // does not count for the next start: that start waits for blocks of its own.
    rig.p->Play();
    rig.p->AudioBlockMixed();
    rig.p->Stop();
    rig.p->Stop();
    rig.p->AudioBlockMixed();
    rig.p->Play();
    ASSERT_TRUE(audio.steps(20));
    EXPECT_FALSE(audio.has("90 60 100"));
    EXPECT_EQ(rig.p->State, stPlaying);
    rig.p->AudioBlockMixed();
    rig.p->AudioBlockMixed();
    EXPECT_TRUE(waitFor([&] { return audio.has("90 60 100"); }, 5000)) << "the song did not start";
    // The silence goes into the audio at the pump that follows the note's step.
    ASSERT_TRUE(audio.steps(2));
    EXPECT_EQ(audio.count("silence"), 1);
    rig.p->ParkThread();
    rig.p->State = stStopped;

    // The output's last block comes while STOP silences the channels: no note
    // follows the silence.
    rig.p->Stop();  // back to the song start
    ASSERT_EQ(rig.p->TimePosition, 0);
    bool blockSent = false;
    rig.p->VstSendMidiData = [&](uint32_t, uint8_t s, uint8_t d1, uint8_t d2) {
        audio.note(QString::asprintf("%02X %d %d", s, d1, d2).toStdString());
        if (s == 0xB0 && d1 == 120 && !blockSent) {
            blockSent = true;
            rig.p->AudioBlockMixed();
            audio.steps(20);
        }
    };
    rig.p->Play();
    rig.p->AudioBlockMixed();
    ASSERT_TRUE(audio.steps(5));
    rig.p->Stop();
    ASSERT_TRUE(blockSent);
    ASSERT_TRUE(audio.steps(20));
    EXPECT_EQ(audio.count("90 60 100"), 1);
    EXPECT_EQ(audio.count("silence"), 1);
    EXPECT_TRUE(pumpSteps());
    EXPECT_EQ(rig.p->State, stStopped);
    rig.p->ParkThread();
}

TEST(PlayLoop, VstSeekWhileStoppedPlaysFromTheNewPlaceOnceTheOutputHasMixed)
{
    FakeAudio audio;
    VstRig rig(audio);
    addChannel(rig.song, 0, 0x90, 64, 100, 1920);  // 2000 ms
    rig.p->SongLength = finishSong(rig.song);
    auto startAt = [&](int32_t t) {
        rig.p->Stop();
        rig.p->MoveToTimePosition(t);
        rig.p->Play();
        EXPECT_TRUE(audio.steps(20));
        EXPECT_FALSE(audio.has("90 64 100")) << "the song started before the output's block";
        EXPECT_EQ(rig.p->TimePosition, t);
        rig.p->AudioBlockMixed();
    };
    rig.p->Play();
    rig.p->AudioBlockMixed();
    ASSERT_TRUE(waitFor([&] { return audio.has("90 60 100"); }, 5000));

    // The seek while the instruments sound: the start waits for the output,
    // then plays on from the new place, its audio behind the latency's silence.
    startAt(1990);
    EXPECT_TRUE(waitFor([&] { return audio.has("90 64 100"); }, 5000)) << "the song did not go on";
    ASSERT_TRUE(audio.steps(2));
    EXPECT_GE(rig.p->TimePosition, 1990);
    EXPECT_EQ(audio.count("90 60 100"), 1);
    EXPECT_EQ(audio.count("silence"), 2);

    // The rewind: STOP twice, and the song starts again from its start.
    rig.p->Stop();
    rig.p->Stop();
    EXPECT_EQ(rig.p->TimePosition, 0);
    rig.p->Play();
    ASSERT_TRUE(audio.steps(20));
    EXPECT_EQ(audio.count("90 60 100"), 1);
    rig.p->AudioBlockMixed();
    EXPECT_TRUE(waitFor([&] { return audio.count("90 60 100") == 2; }, 5000)) << "the song did not start again";
    rig.p->ParkThread();
    rig.p->State = stStopped;
}
