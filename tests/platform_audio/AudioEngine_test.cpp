// The audio engine: device names, rate and latency figures, the offline sum
// of instruments and effects, the one-millisecond push and the device side,
// with real plug-ins; the device path with whatever the audio layer offers.
#include "platform_audio/AudioTestUtil.h"

#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioEngine.h"
#include "platform/vst/VstPlugin.h"
#include "support/JackTestUtil.h"

#include <atomic>
#include <thread>

using namespace vlx;
using namespace audiotest;

TEST(AudioDevices, DisplayNamesPutTheLastGroupFirst)
{
    const struct {
        const char* system;
        const char* shown;
    } cases[] = {
        {"Speakers (Realtek High Definition Audio)", "Realtek High Definition Audio - Speakers"},
        {"Lautsprecher (RME Babyface)", "RME Babyface - Analog (1+2)"},
        {"SPDIF/ADAT (1+2) (RME Babyface)", "RME Babyface - ADAT (1+2)"},
        {"Speakers (2- USB Audio Device)", "USB Audio Device (2) - Speakers"},
        {"Line (Card (rev 2))", "Card (rev 2) - Line"},  // nested groups: the outer one counts
        {"system", "system"},                            // no group
        {"a(b)", "a(b)"},                                // the group must start at the third character or later
        {"ab(c)", "c - ab"},                             // a one-letter group loses its ")" too
        {"xy (1- Dev)", "1- Dev - xy"},                  // only 2 to 9 are numbered copies
    };
    for (const auto& c : cases) EXPECT_EQ(AudioDeviceDisplayName(QString::fromUtf8(c.system)), QString::fromUtf8(c.shown)) << c.system;
}

TEST(AudioDevices, ListIsRenamedAndSortedOnlyWithMoreThanOneDevice)
{
    std::vector<TAudioDevice> one{{1, "Speakers (X)", "Speakers (X)", true, 0, 0, 0}};
    RenameAndSortAudioDevices(one);
    EXPECT_EQ(one[0].Name, "Speakers (X)");

    std::vector<TAudioDevice> two{{1, "Lautsprecher (RME Babyface)", "Lautsprecher (RME Babyface)", false, 0, 0, 0},
                                  {2, "SPDIF/ADAT (1+2) (RME Babyface)", "SPDIF/ADAT (1+2) (RME Babyface)", true, 0, 0, 0},
                                  {3, "a (b)", "a (b)", false, 0, 0, 0}};
    RenameAndSortAudioDevices(two);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0].Name, "b - a");  // case-insensitive order
    EXPECT_EQ(two[1].Name, "RME Babyface - ADAT (1+2)");
    EXPECT_EQ(two[2].Name, "RME Babyface - Analog (1+2)");

    // The stored name wins, else the default, else the first.
    EXPECT_EQ(ChooseAudioDevice(two, "RME Babyface - Analog (1+2)"), 2);
    EXPECT_EQ(ChooseAudioDevice(two, "gone"), 1);
    two[1].IsDefault = false;
    EXPECT_EQ(ChooseAudioDevice(two, QString()), 0);
    EXPECT_EQ(ChooseAudioDevice({}, QString()), -1);
}

TEST(AudioDevices, RateLatencyAndErrorTexts)
{
    EXPECT_EQ(ChooseDeviceRate(48000, 8000, 192000), 48000u);
    EXPECT_EQ(ChooseDeviceRate(0, 8000, 48000), 44100u);
    EXPECT_EQ(ChooseDeviceRate(0, 48000, 96000), 48000u);
    EXPECT_EQ(ChooseDeviceRate(0, 88200, 96000), 44100u);
    EXPECT_EQ(ChooseDeviceRate(0, 96000, 96000), 96000u);
    EXPECT_EQ(LatencyBytes(35, 48000), 13440u);
    EXPECT_EQ(LatencySamples(13440), 3360u);
    EXPECT_EQ(LatencyBytes(1, 44100) % 8, 0u);
    EXPECT_EQ(AudioErrorText(23), "Error BASS_ERROR_DEVICE");
    EXPECT_EQ(AudioErrorText(42), "Error BASS_ERROR_SPEAKER");
    EXPECT_EQ(AudioErrorText(99), "Error BASS_ERROR_UNKNOWN:99");
    EXPECT_EQ(AudioErrorText(-1), "Error BASS_ERROR_UNKNOWN:-1");
}

namespace {

std::unique_ptr<VstPlugin> load(const QString& path)
{
    QString error;
    auto p = VstPlugin::Load(path, AudioEngine::kRate, 512, &error);
    EXPECT_TRUE(p) << qPrintable(error);
    return p;
}

}  // namespace

// Kars plucks with noise that differs from instance to instance; amsynth
// renders the same notes the same way every time, so the sums are exact.
TEST(AudioEngine, SumsTheInstrumentsExactly)
{
    VLX_REQUIRE_PLUGIN(amsynthPath());
    TempHome home;
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    const int n = 8820;
    auto alone = [&](int note) {
        auto p = load(amsynthPath());
        p->queueMidi(0x90, uint8_t(note), 100);
        std::vector<float> l(n), r(n);
        for (int done = 0, ms = 0; done < n; ++ms) {  // the same blocks as below
            const int f = std::min(AudioEngine::framesOfMs(ms), n - done);
            p->process(nullptr, nullptr, l.data() + done, r.data() + done, f);
            done += f;
        }
        return std::make_pair(l, r);
    };
    const auto a = alone(60), b = alone(64);

    auto k1 = load(amsynthPath()), k2 = load(amsynthPath());
    AudioEngine engine;
    engine.setInstruments({k1.get(), k2.get()});
    k1->queueMidi(0x90, 60, 100);
    k2->queueMidi(0x90, 64, 100);
    std::vector<float> l(n), r(n);
    for (int done = 0, ms = 0; done < n; ++ms) {  // in 1 ms blocks, as the player renders
        const int f = std::min(AudioEngine::framesOfMs(ms), n - done);
        engine.renderBlock(l.data() + done, r.data() + done, f);
        done += f;
    }
    for (size_t i = 0; i < size_t(n); ++i) {
        ASSERT_EQ(l[i], a.first[i] + b.first[i]) << "frame " << i;
        ASSERT_EQ(r[i], a.second[i] + b.second[i]) << "frame " << i;
    }
}

TEST(AudioEngine, EffectsProcessTheSumInSlotOrder)
{
    VLX_REQUIRE_PLUGIN(amsynthPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    TempHome home;
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    const int n = 8820;
    auto synth = [&] {
        auto p = load(amsynthPath());
        p->queueMidi(0x90, 60, 100);
        return p;
    };
    std::vector<float> dryL(n), dryR(n);
    synth()->process(nullptr, nullptr, dryL.data(), dryR.data(), n);
    ASSERT_GT(peak(dryL), 0.001);

    // Slot 1 then slot 2: the reverb's output goes through the second one.
    auto ref1 = load(freeverbPath()), ref2 = load(freeverbPath());
    ref2->setParam(3, 1.0f);
    std::vector<float> midL(n), midR(n), expL(n), expR(n);
    ref1->process(dryL.data(), dryR.data(), midL.data(), midR.data(), n);
    ref2->process(midL.data(), midR.data(), expL.data(), expR.data(), n);

    auto s1 = synth();
    auto fx1 = load(freeverbPath()), fx2 = load(freeverbPath());
    fx2->setParam(3, 1.0f);
    AudioEngine engine;
    engine.setInstruments({s1.get()});
    engine.setEffects({fx1.get(), fx2.get()});
    std::vector<float> l(n), r(n);
    engine.renderBlock(l.data(), r.data(), n);
    EXPECT_EQ(l, expL);
    EXPECT_NE(l, midL) << "the second slot changed nothing; the test shows nothing";

    // Both bypassed: the dry sum.
    fx1->setBypass(true);
    fx2->setBypass(true);
    auto s2 = synth();
    engine.setInstruments({s2.get()});
    engine.renderBlock(l.data(), r.data(), n);
    EXPECT_EQ(l, dryL);
    EXPECT_EQ(r, dryR);
}

TEST(AudioEngine, PushIsSilentForTheFirstSecondAndRefusesLargeSteps)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    auto kars = load(karsPath());
    AudioEngine engine;
    engine.setInstruments({kars.get()});
    EXPECT_FALSE(engine.pushMs(0)) << "no feed yet";
    engine.startWithoutDevice(AudioEngine::kRate);
    EXPECT_FALSE(engine.putNewData(16000));
    EXPECT_EQ(engine.PutBytesCounter, 0u);

    kars->queueMidi(0x90, 60, 100);
    std::vector<float> out(882 * 2);
    double loudest = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        ASSERT_TRUE(engine.pushMs(ms));
        if (ms % 10 == 9) {  // a device taking 10 ms at a time
            ASSERT_EQ(engine.queuedFrames(), 441u);
            engine.pullOutput(out.data(), 441);
            for (size_t i = 0; i < 882; ++i) loudest = std::max(loudest, double(std::fabs(out[i])));
        }
    }
    EXPECT_EQ(engine.PutBytesCounter, AudioEngine::kBytesPerSecond);
    EXPECT_EQ(loudest, 0.0) << "the first second pushed is silence";
    // The next push is the first with the instrument's sound.
    ASSERT_TRUE(engine.pushMs(1000));
    engine.pullOutput(out.data(), 45);
    EXPECT_GT(peak(std::vector<float>(out.begin(), out.begin() + 90)), 0.0);
    engine.stop();
    EXPECT_FALSE(engine.pushMs(1001));
}

TEST(AudioEngine, DeviceSideConvertsToTheDeviceRate)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    auto kars = load(karsPath());
    AudioEngine engine;
    engine.setInstruments({kars.get()});
    engine.startWithoutDevice(48000);
    EXPECT_EQ(engine.DeviceSampleRate, 48000u);
    std::vector<float> device;  // left channel at 48000 Hz
    std::vector<float> block(480 * 2);
    for (int ms = 0; ms < 1600; ++ms) {
        if (ms == 1000) kars->queueMidi(0x90, 60, 100);
        ASSERT_TRUE(engine.pushMs(ms));
        if (ms % 10 == 9) {
            engine.pullOutput(block.data(), 480);
            if (ms > 1000)
                for (int i = 0; i < 480; ++i) device.push_back(block[size_t(2 * i)]);
        }
    }
    ASSERT_GT(device.size(), 24000u);
    EXPECT_GT(peak(device), 0.01);
    // Played at 48000 Hz the note keeps its pitch.
    EXPECT_NEAR(pitchByAutocorrelation(device, 48000), 261.63, 261.63 * 0.02);
}

TEST(AudioEngine, StopWaitsForThePushThatIsRunning)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    auto kars = load(karsPath());
    AudioEngine engine;
    engine.setInstruments({kars.get()});
    for (int round = 0; round < 20; ++round) {
        engine.startWithoutDevice(AudioEngine::kRate);
        std::atomic<bool> end{false};
        std::atomic<int> pushes{0};
        std::thread render([&] {
            for (int64_t ms = 0; !end; ++ms) {
                engine.pushMs(ms);  // renders whether or not the FIFO has room
                ++pushes;
            }
        });
        while (pushes < 5) std::this_thread::yield();
        engine.stop();  // frees the FIFO only once the push has left
        EXPECT_FALSE(engine.pushMs(0));
        end = true;
        render.join();
    }
}

TEST(AudioEngine, PlaysThroughARealDeviceWhenOneIsOffered)
{
    setenv("JACK_NO_START_SERVER", "1", 1);
    std::vector<TAudioDevice> devices = EnumerateAudioOutputs();
    // The run's own JACK server has no audio ports: without a sound card the
    // device path is tried on a server of this test's own with two outputs.
    std::unique_ptr<jacktest::PrivateServer> server;
    if (devices.empty() && jacktest::PrivateServer::Installed()) {
        server = std::make_unique<jacktest::PrivateServer>(2);
        // JACK allows only a few servers on one machine at a time.
        if (!server->Start())
            GTEST_SKIP() << "no JACK server of this test's own could start: " << qPrintable(server->Output());
        devices = EnumerateAudioOutputs();
    }
    if (devices.empty())
        GTEST_SKIP() << "the audio layer offers no output here (no sound card, no JACK server); "
                        "scripts/setup installs jackd";
    // No instrument: the device takes the engine's blocks all the same, and
    // the plug-ins' own state stays out of this test.
    AudioEngine engine;
    std::atomic<int> blocks{0};
    engine.onDeviceBlock = [&] { ++blocks; };
    QString error;
    const TAudioDevice& device = devices[size_t(ChooseAudioDevice(devices, QString()))];
    ASSERT_TRUE(engine.start(device, &error)) << qPrintable(device.Name) << ": " << qPrintable(error);
    EXPECT_TRUE(engine.AudioPlaying);
    EXPECT_GT(engine.DeviceSampleRate, 0u);
    // The player's side: 1 ms pushes until the device has taken some blocks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int64_t ms = 0; blocks < 5 && std::chrono::steady_clock::now() < deadline; ++ms) {
        engine.pushMs(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(blocks.load(), 5) << "the device took no audio";
    engine.stop();
    EXPECT_FALSE(engine.AudioPlaying);
}

// An instrument's gain scales its part of the sum; without one it is 1
// (amsynth renders a note the same way every time).
TEST(AudioEngine, AnInstrumentsGainScalesItsOutput)
{
    VLX_REQUIRE_PLUGIN(amsynthPath());
    TempHome home;
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    const int n = 4410;
    auto render = [&](const std::vector<float>& gains) {
        auto p = load(amsynthPath());
        AudioEngine engine;
        engine.setInstruments({p.get()}, gains);
        p->queueMidi(0x90, 60, 100);
        std::vector<float> l(n), r(n);
        for (int done = 0, ms = 0; done < n; ++ms) {
            const int f = std::min(AudioEngine::framesOfMs(ms), n - done);
            engine.renderBlock(l.data() + done, r.data() + done, f);
            done += f;
        }
        engine.setInstruments({});
        return l;
    };
    const std::vector<float> plain = render({}), raised = render({1.5f});
    int sounding = 0;
    for (size_t i = 0; i < size_t(n); ++i) {
        ASSERT_EQ(raised[i], 1.5f * plain[i]) << "frame " << i;
        sounding += plain[i] != 0.f;
    }
    EXPECT_GT(sounding, 0) << "the note sounds";
}
