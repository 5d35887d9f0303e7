// MIDI ports against a real JACK server. scripts/test starts one with the
// dummy driver (named by JACK_DEFAULT_SERVER); without a server the port tests
// are skipped, unless JACK_DEFAULT_SERVER says one was started for them.
#include "platform/midi/MidiInput.h"
#include "platform/midi/MidiOutput.h"

#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <chrono>
#include <mutex>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace vlx;
using namespace std::chrono_literals;

namespace {

// Never let a test start a JACK server of its own that outlives it.

QString uniqueClient(const char* role)
{
    // ctest runs test cases as parallel processes on the same server.
    return QStringLiteral("vlxtest-%1-%2").arg(getpid()).arg(QLatin1String(role));
}


// Collects what arrives until `count` messages are there or 5 s have passed,
// then waits a little longer to catch anything extra.
QList<TMyMidiEvent> receive(TMidiInput& in, int count, std::chrono::milliseconds settle = 100ms)
{
    QList<TMyMidiEvent> got;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        got += in.Drain();
        std::this_thread::sleep_for(2ms);
    }
    std::this_thread::sleep_for(settle);
    got += in.Drain();
    return got;
}

QByteArray sysexOf(int length, int seed)
{
    QByteArray m(length, 0);
    m[0] = char(0xF0);
    for (int i = 1; i < length - 1; ++i)
        m[i] = char((i * 7 + seed) & 0x7F);
    m[length - 1] = char(0xF7);
    return m;
}

}  // namespace

class JackPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        VLX_REQUIRE_JACK();
    }

    // A JACK input of the test's own, and an output connected to it by name.
    void connectPair()
    {
        ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
        ASSERT_EQ(in.Name(), uniqueClient("in") + QStringLiteral(":in"));
        ASSERT_TRUE(out.Open(in.Name())) << out.LastError().toStdString();
        EXPECT_EQ(out.Api(), TMidiApi::Jack);
    }

    TMidiInput in{TMidiApi::Jack, uniqueClient("in")};
    TMidiOutput out{TMidiApi::Jack, uniqueClient("out")};
};

TEST(MidiPortNames, AlsaClientAndPortNumbersAreDropped)
{
    const struct {
        TMidiApi api;
        const char* system;
        const char* shown;
    } cases[] = {
        {TMidiApi::Alsa, "Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {TMidiApi::Alsa, "FLUID Synth (4242):Synth input port (4242:0) 128:0", "FLUID Synth (4242):Synth input port (4242:0)"},
        {TMidiApi::Alsa, "Keyboard:Port 1", "Keyboard:Port 1"},
        {TMidiApi::Jack, "a2j:Midi Through [14] (playback): Midi Through Port-0", "a2j:Midi Through [14] (playback): Midi Through Port-0"},
        {TMidiApi::Jack, "synth:midi_in 1:2", "synth:midi_in 1:2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MidiPortDisplayName(c.api, QString::fromUtf8(c.system)), QString::fromUtf8(c.shown)) << c.system;
}

TEST(MidiPortsClosed, NothingIsSentWithoutAnOpenPort)
{
    TMidiOutput out(TMidiApi::Jack, uniqueClient("closed"));
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.SendShort(0x90, 60, 100));
    EXPECT_FALSE(out.SendSysex(sysexOf(10, 0)));
    EXPECT_FALSE(out.Open(QStringLiteral("no such client:no such port")));
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.SendShort(0x90, 60, 100));

    // A layer that cannot be reached has no ports and opens nothing.
    if (!MidiApiAvailable(TMidiApi::Alsa)) {
        EXPECT_TRUE(TMidiOutput::Ports(TMidiApi::Alsa).isEmpty());
        EXPECT_TRUE(TMidiInput::Ports(TMidiApi::Alsa).isEmpty());
        TMidiOutput alsa(TMidiApi::Alsa);
        EXPECT_FALSE(alsa.OpenDevice(0));
        EXPECT_FALSE(alsa.OpenVirtual());
        TMidiInput alsaIn(TMidiApi::Alsa);
        EXPECT_FALSE(alsaIn.OpenDevice(0));
    }
}

TEST_F(JackPorts, PortsAreListedByClientAndPortNameWhileTheyExist)
{
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in")));
    auto deviceOf = [&] {
        for (const TMidiPortInfo& p : TMidiOutput::Ports(TMidiApi::Jack))
            if (p.Name == in.Name())
                return p.DeviceID;
        return -1;
    };
    ASSERT_GE(deviceOf(), 0) << "own input not among the output ports";
    // JACK has ports, so the automatic choice lists the same ones.
    EXPECT_EQ(ResolveMidiApi(TMidiApi::Auto, TMidiDirection::Output), TMidiApi::Jack);
    EXPECT_TRUE(TMidiOutput::PortNames().contains(in.Name()));
    // An input port of ours is no source: the input list does not show it.
    EXPECT_FALSE(TMidiInput::PortNames(TMidiApi::Jack).contains(in.Name()));

    // A number holds while the list stands; other test processes add and
    // remove ports meanwhile, so the number is taken afresh when it missed.
    bool byNumber = false;
    for (int attempt = 0; attempt < 20 && !byNumber; ++attempt)
        byNumber = out.OpenDevice(deviceOf()) && out.Name() == in.Name();
    ASSERT_TRUE(byNumber);
    // Then by name: the same port stays open, messages are not doubled.
    ASSERT_TRUE(out.Open(in.Name()));
    ASSERT_TRUE(out.Open(in.Name()));
    TMidiOutput autoOut(TMidiApi::Auto, uniqueClient("auto"));
    ASSERT_TRUE(autoOut.Open(in.Name()));
    EXPECT_EQ(autoOut.Api(), TMidiApi::Jack);
    ASSERT_TRUE(out.SendShort(0x90, 60, 1));
    ASSERT_TRUE(autoOut.SendShort(0x90, 61, 2));
    const QList<TMyMidiEvent> got = receive(in, 2);
    ASSERT_EQ(got.size(), 2);

    out.Close();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.SendShort(0x90, 60, 1));
    in.Close();
    EXPECT_FALSE(TMidiOutput::PortNames(TMidiApi::Jack).contains(uniqueClient("in") + QStringLiteral(":in")));
}

TEST_F(JackPorts, ShortMessagesArriveWithTheirLengthAndInOrder)
{
    connectPair();
    // status, data bytes given, data bytes expected (a data byte beyond the
    // message's length is not sent)
    const struct {
        uint8_t s, d1, d2, e1, e2;
    } msgs[] = {
        {0x90, 60, 100, 60, 100}, {0x80, 60, 64, 60, 64},   {0xA5, 61, 33, 61, 33}, {0xBF, 7, 127, 7, 127},
        {0xC3, 5, 99, 5, 0},      {0xD0, 77, 99, 77, 0},    {0xE2, 0, 64, 0, 64},   {0xF2, 0x10, 0x20, 0x10, 0x20},
        {0xF3, 4, 99, 4, 0},      {0xF6, 9, 9, 0, 0},       {0xFA, 9, 9, 0, 0},     {0x9F, 0, 0, 0, 0},
    };
    for (const auto& m : msgs)
        ASSERT_TRUE(out.SendShort(m.s, m.d1, m.d2)) << int(m.s);
    // Many more, so that any reordering or loss shows.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(out.SendShort(0xB0 | (i % 16), i % 128, (i / 128) & 0x7F));

    const QList<TMyMidiEvent> got = receive(in, int(std::size(msgs)) + 500);
    ASSERT_EQ(got.size(), qsizetype(std::size(msgs)) + 500);
    for (size_t i = 0; i < std::size(msgs); ++i) {
        EXPECT_EQ(got[i].MidiMessage, msgs[i].s) << i;
        EXPECT_EQ(got[i].Data1, msgs[i].e1) << i;
        EXPECT_EQ(got[i].Data2, msgs[i].e2) << i;
        EXPECT_TRUE(got[i].Sysex.isEmpty());
    }
    for (int i = 0; i < 500; ++i) {
        const TMyMidiEvent& e = got[qsizetype(std::size(msgs)) + i];
        EXPECT_EQ(e.MidiMessage, 0xB0 | (i % 16)) << i;
        EXPECT_EQ(e.Data1, i % 128) << i;
        EXPECT_EQ(e.Data2, (i / 128) & 0x7F) << i;
    }
}

TEST_F(JackPorts, SystemExclusiveOfAnyLengthArrivesWhole)
{
    connectPair();
    const QByteArray big = sysexOf(100000, 3);  // beyond any 16-bit length
    const QByteArray exact = sysexOf(4096 * 3, 5);  // ends exactly on a piece boundary
    const QByteArray small = QByteArray::fromHex("f07e7f0901f7");
    const QByteArray unterminated = QByteArray::fromHex("f043104c00007e00");

    ASSERT_TRUE(out.SendShort(0x90, 60, 100));
    ASSERT_TRUE(out.SendSysex(big));
    ASSERT_TRUE(out.SendShort(0x80, 60, 0));
    ASSERT_TRUE(out.SendSysex(small));
    ASSERT_TRUE(out.SendSysex(exact));
    ASSERT_TRUE(out.SendSysex(unterminated));
    ASSERT_TRUE(out.SendShort(0xC0, 1));

    const QList<TMyMidiEvent> got = receive(in, 7);
    ASSERT_EQ(got.size(), 7);
    EXPECT_EQ(got[0].MidiMessage, 0x90);
    EXPECT_EQ(got[1].MidiMessage, 0xF0);
    EXPECT_EQ(got[1].Sysex.size(), 100000);
    EXPECT_TRUE(got[1].Sysex == big) << "100 kB message changed on its way";
    EXPECT_EQ(got[2].MidiMessage, 0x80);
    EXPECT_EQ(got[3].Sysex, small);
    EXPECT_TRUE(got[4].Sysex == exact);
    // The missing F7 is added, so the program change after it stays itself.
    EXPECT_EQ(got[5].Sysex, QByteArray::fromHex("f043104c00007e00f7"));
    EXPECT_EQ(got[6].MidiMessage, 0xC0);
    EXPECT_EQ(got[6].Data1, 1);
}

TEST_F(JackPorts, MalformedMessagesAreRefusedAndNothingIsSent)
{
    connectPair();
    const struct {
        uint8_t s, d1, d2;
    } shorts[] = {{0xF0, 1, 2}, {0xF7, 0, 0}, {0x45, 1, 2}, {0x90, 0x80, 1}, {0x90, 1, 0xFF}, {0xC0, 0x90, 0}, {0xF2, 0, 0x80}};
    for (const auto& m : shorts)
        EXPECT_FALSE(out.SendShort(m.s, m.d1, m.d2)) << int(m.s);
    const char* sysexes[] = {"", "7e7f0901f7", "f07e7f09f701f7", "f07e90403ff7", "f0f8f7"};
    for (const char* hex : sysexes)
        EXPECT_FALSE(out.SendSysex(QByteArray::fromHex(hex))) << hex;

    ASSERT_TRUE(out.SendShort(0xB0, 123, 0));   // marker
    const QList<TMyMidiEvent> got = receive(in, 1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].MidiMessage, 0xB0);
    EXPECT_EQ(got[0].Data1, 123);
}

TEST_F(JackPorts, TwoThreadsSendingOnOnePortNeverMixTheirMessages)
{
    // The user-interface thread sends large System Exclusive messages while
    // the player thread sends channel messages on the same port.
    connectPair();
    constexpr int kSysexes = 4;
    constexpr int kShorts = 3000;
    std::thread ui([&] {
        for (int i = 0; i < kSysexes; ++i)
            EXPECT_TRUE(out.SendSysex(sysexOf(70000 + i, i)));
    });
    std::thread player([&] {
        for (int i = 0; i < kShorts; ++i) {
            EXPECT_TRUE(out.SendShort(0xB0 | (i % 16), (i >> 7) & 0x7F, i & 0x7F));
            if (i % 100 == 0)
                std::this_thread::sleep_for(1ms);
        }
    });
    ui.join();
    player.join();

    const QList<TMyMidiEvent> got = receive(in, kSysexes + kShorts);
    ASSERT_EQ(got.size(), kSysexes + kShorts);
    int sysexSeen = 0;
    int shortSeen = 0;
    for (const TMyMidiEvent& e : got) {
        if (e.MidiMessage == 0xF0) {
            EXPECT_TRUE(e.Sysex == sysexOf(70000 + sysexSeen, sysexSeen)) << "System Exclusive " << sysexSeen;
            ++sysexSeen;
        } else {
            const int i = shortSeen++;
            ASSERT_EQ(e.MidiMessage, 0xB0 | (i % 16)) << i;
            ASSERT_EQ(e.Data1, (i >> 7) & 0x7F) << i;
            ASSERT_EQ(e.Data2, i & 0x7F) << i;
        }
    }
    EXPECT_EQ(sysexSeen, kSysexes);
    EXPECT_EQ(shortSeen, kShorts);
}

TEST_F(JackPorts, InputConnectsByNameAndKeepsEveryMessageUntilDrained)
{
    // Here the output offers the port and the input connects to it by name.
    TMidiOutput source(TMidiApi::Jack, uniqueClient("src"));
    ASSERT_TRUE(source.OpenVirtual(QStringLiteral("out")));
    const QString name = uniqueClient("src") + QStringLiteral(":out");
    ASSERT_TRUE(TMidiInput::PortNames(TMidiApi::Jack).contains(name));
    TMidiInput rec(TMidiApi::Auto, uniqueClient("rec"));
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(rec.Open(name)) << rec.LastError().toStdString();
    EXPECT_EQ(rec.Api(), TMidiApi::Jack);
    EXPECT_EQ(rec.Name(), name);

    // Far more than the library's own input queue holds, none drained.
    constexpr int kBurst = 5000;
    for (int i = 0; i < kBurst; ++i) {
        ASSERT_TRUE(source.SendShort(0x90 | (i % 16), i % 128, 1 + i % 127));
        if (i % 500 == 499)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(source.SendSysex(sysexOf(20000, 9)));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (rec.Pending() < kBurst + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const auto drained = std::chrono::steady_clock::now();
    const QList<TMyMidiEvent> got = rec.Drain();
    ASSERT_EQ(got.size(), kBurst + 1);
    EXPECT_EQ(rec.Dropped(), 0);
    EXPECT_TRUE(rec.Drain().isEmpty());

    const auto sinceOpen = std::chrono::duration_cast<std::chrono::milliseconds>(drained - opened).count();
    for (int i = 0; i < kBurst; ++i) {
        ASSERT_EQ(got[i].MidiMessage, 0x90 | (i % 16)) << i;
        ASSERT_EQ(got[i].Data1, i % 128) << i;
        ASSERT_EQ(got[i].Data2, 1 + i % 127) << i;
    }
    EXPECT_TRUE(got[kBurst].Sysex == sysexOf(20000, 9));
    for (int i = 1; i <= kBurst; ++i) {
        EXPECT_LE(got[i - 1].Time, got[i].Time);
        EXPECT_LE(got[i - 1].Arrival, got[i].Arrival);
    }
    EXPECT_LE(qint64(got[kBurst].Time), sinceOpen);
    EXPECT_GE(got[0].Arrival, opened);

    // Closing keeps what arrived; a new opening starts empty.
    ASSERT_TRUE(source.SendShort(0xB0, 1, 2));
    std::this_thread::sleep_for(100ms);
    rec.Close();
    EXPECT_EQ(rec.Pending(), 1);
    ASSERT_TRUE(rec.Open(name));
    EXPECT_EQ(rec.Pending(), 0);
}

TEST_F(JackPorts, UndrainedInputIsBoundedByItsBytesAndCountsWhatItDrops)
{
    // Room for three large System Exclusive messages; a device keeps sending
    // them while nobody drains. Short messages still fit until the bytes run out.
    in.MaxPendingBytes = 3 * (sizeof(TMyMidiEvent) + 20000) + 2 * sizeof(TMyMidiEvent);
    connectPair();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(out.SendSysex(sysexOf(20000, i)));
        // Pending() moves what the layer holds into the waiting buffer.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (in.Pending() + in.Dropped() < i + 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(in.Pending(), 3);
    EXPECT_EQ(in.Dropped(), 3);
    // Draining frees the room: the next messages are taken again.
    const QList<TMyMidiEvent> got = in.Drain();
    ASSERT_EQ(got.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(got[i].Sysex == sysexOf(20000, i)) << i;
    ASSERT_TRUE(out.SendSysex(sysexOf(20000, 7)));
    ASSERT_TRUE(out.SendShort(0x90, 60, 100));
    const QList<TMyMidiEvent> after = receive(in, 2);
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after[0].Sysex == sysexOf(20000, 7));
    EXPECT_EQ(in.Dropped(), 3);
}

TEST(JackServerStop, PortsSayTheConnectionIsLostAndOpenAgainWhenTheServerIsBack)
{
    if (!jacktest::PrivateServer::Installed())
        GTEST_SKIP() << "jackd is not installed";
    // The server stopped by its user, and killed.
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "server killed" : "server stopped");
        jacktest::PrivateServer server;
        ASSERT_TRUE(server.Start()) << server.Output().toStdString();
        jacktest::LostReports reports;
        TMidiInput in(TMidiApi::Jack, uniqueClient("stop-in"));
        TMidiOutput out(TMidiApi::Jack, uniqueClient("stop-out"));
        EXPECT_EQ(out.State(), TMidiPortState::Closed);
        ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
        ASSERT_TRUE(out.Open(in.Name())) << out.LastError().toStdString();
        EXPECT_EQ(out.State(), TMidiPortState::Open);
        ASSERT_TRUE(out.SendShort(0x90, 60, 100));
        ASSERT_EQ(receive(in, 1).size(), 1);

        server.Stop(crash);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while ((out.State() != TMidiPortState::Lost || in.State() != TMidiPortState::Lost) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(out.State(), TMidiPortState::Lost);
        ASSERT_EQ(in.State(), TMidiPortState::Lost);
        EXPECT_FALSE(out.IsOpen());
        EXPECT_TRUE(out.LastError().contains(QStringLiteral("JACK server has stopped"))) << out.LastError().toStdString();

        // Refused at once for the stopped server, never after waiting (2 s
        // each) for room in a ring no server empties: the reason says which.
        // Only many such waits could take the wide bound.
        const auto before = std::chrono::steady_clock::now();
        for (int i = 0; i < 500; ++i) {
            ASSERT_FALSE(out.SendShort(0x90, i % 128, 100)) << i;
            ASSERT_TRUE(out.LastError().contains(QStringLiteral("JACK server has stopped"))) << out.LastError().toStdString();
        }
        EXPECT_FALSE(out.SendSysex(sysexOf(200000, 1)));
        EXPECT_TRUE(out.LastError().contains(QStringLiteral("JACK server has stopped"))) << out.LastError().toStdString();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 20s);
        EXPECT_TRUE(in.Drain().isEmpty());
        {
            const QStringList told = reports.Told();
            ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral("; ")).toStdString();
            for (const QString& t : told) {
                EXPECT_TRUE(t.startsWith(in.Name() + QStringLiteral(" | "))) << t.toStdString();
                EXPECT_TRUE(t.contains(QStringLiteral("JACK server has stopped"))) << t.toStdString();
            }
        }

        // The server back: opening the same ports again connects afresh.
        ASSERT_TRUE(server.Start()) << server.Output().toStdString();
        ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
        ASSERT_TRUE(out.Open(in.Name())) << out.LastError().toStdString();
        EXPECT_EQ(out.State(), TMidiPortState::Open);
        ASSERT_TRUE(out.SendShort(0x91, 61, 101));
        const QList<TMyMidiEvent> got = receive(in, 1);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].MidiMessage, 0x91);
    }
}
