// The VST 2 host with real plug-ins from Debian: Kars (a plucked-string
// synth), MaFreeverb (an effect) and amsynth (stereo, state chunks).
#include "platform_audio/AudioTestUtil.h"

#include "platform/vst/VstPlugin.h"

#include <thread>

using namespace vlx;
using namespace audiotest;

namespace {

constexpr double kRate = 44100;

std::unique_ptr<VstPlugin> vstHostLoad(const QString& path)
{
    QString error;
    auto p = VstPlugin::Load(path, kRate, 512, &error);
    EXPECT_TRUE(p) << qPrintable(error);
    return p;
}

// Renders `frames` frames in blocks of `block`, left channel and right.
void render(VstPlugin& p, int frames, std::vector<float>& l, std::vector<float>& r, int block = 441)
{
    const size_t start = l.size();
    l.resize(start + size_t(frames));
    r.resize(start + size_t(frames));
    for (int done = 0; done < frames; done += block) {
        const int n = std::min(block, frames - done);
        p.process(nullptr, nullptr, l.data() + start + done, r.data() + start + done, n);
    }
}

}  // namespace

TEST(VstHost, KarsPlaysMiddleCAndNoteOffDecays)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    auto kars = vstHostLoad(karsPath());
    ASSERT_TRUE(kars);
    EXPECT_TRUE(kars->isInstrument());
    EXPECT_FALSE(kars->effectName().isEmpty());

    std::vector<float> l, r;
    render(*kars, 4410, l, r);  // nothing sounds before the note
    EXPECT_EQ(peak(l), 0.0);

    kars->queueMidi(0x90, 60, 100);
    l.clear();
    r.clear();
    render(*kars, int(kRate), l, r);
    ASSERT_GT(peak(l), 0.01) << "note-on 60 gave silence";
    const std::vector<float> firstHalf(l.begin(), l.begin() + 22050);
    const double pitch = pitchByAutocorrelation(firstHalf, kRate);
    EXPECT_NEAR(pitch, 261.63, 261.63 * 0.02) << "pitch " << pitch;
    // The strongest partial is a harmonic of that pitch (for Kars' string the
    // second one during the first part of the note).
    const double f = dominantFrequency(firstHalf, kRate);
    const double k = std::round(f / pitch);
    EXPECT_GE(k, 1.0);
    EXPECT_NEAR(f / k, pitch, pitch * 0.02) << "dominant partial " << f;
    // Towards the end of the second the fundamental leads.
    const std::vector<float> lastQuarter(l.begin() + 33075, l.end());
    EXPECT_NEAR(dominantFrequency(lastQuarter, kRate), 261.63, 261.63 * 0.02);

    // Released, the string dies away.
    const double held = rms(l, l.size() - 4410, l.size());
    kars->queueMidi(0x80, 60, 0);
    std::vector<float> l2, r2;
    render(*kars, int(kRate), l2, r2);
    EXPECT_LT(rms(l2, l2.size() - 4410, l2.size()), held * 0.1 + 1e-6);
}

TEST(VstHost, EventsQueuedFromAnotherThreadArriveBeforeTheNextBlock)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    auto kars = vstHostLoad(karsPath());
    ASSERT_TRUE(kars);
    std::thread ui([&] { kars->queueMidi(0x90, 67, 100); });
    ui.join();
    std::vector<float> l, r;
    render(*kars, 441, l, r);
    // The note begins within the very first block after it was queued.
    EXPECT_GT(peak(l), 0.001);
    // A System Exclusive message and a program change are taken without harm.
    kars->queueSysex(QByteArray::fromHex("F07E7F0901F7"));
    kars->queueMidi(0xC0, 5, 0);
    render(*kars, 441, l, r);
}

TEST(VstHost, EffectProcessesItsInputAndBypassPassesItThrough)
{
    VLX_REQUIRE_PLUGIN(freeverbPath());
    auto fx = vstHostLoad(freeverbPath());
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->isInstrument());
    EXPECT_GT(fx->paramCount(), 0);

    std::vector<float> inL(4410, 0.f), inR(4410, 0.f), outL(4410), outR(4410);
    inL[0] = inR[0] = 1.f;  // a click
    fx->process(inL.data(), inR.data(), outL.data(), outR.data(), 4410);
    // The reverb's tail goes on after the click.
    EXPECT_GT(rms(outL, 2000, 4410), 1e-5);

    ASSERT_TRUE(fx->setBypass(true));
    EXPECT_TRUE(fx->bypassed());
    fx->process(inL.data(), inR.data(), outL.data(), outR.data(), 4410);
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);

    // Parameters read back what was set.
    fx->setParam(0, 0.25f);
    EXPECT_NEAR(fx->param(0), 0.25f, 1e-3);
}

TEST(VstHost, AmsynthChunkRestoresTheSoundSampleForSample)
{
    VLX_REQUIRE_PLUGIN(amsynthPath());
    TempHome home;
    XDisplay display;  // amsynth opens its toolkit on load
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    auto notes = [](VstPlugin& p, std::vector<float>& l, std::vector<float>& r) {
        p.queueMidi(0x90, 57, 110);
        p.queueMidi(0x90, 64, 90);
        render(p, 22050, l, r);
        p.queueMidi(0x80, 57, 0);
        p.queueMidi(0x80, 64, 0);
        render(p, 11025, l, r);
    };

    QByteArray saved;
    std::vector<float> l1, r1;
    {
        auto a = vstHostLoad(amsynthPath());
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isInstrument());
        ASSERT_TRUE(a->programChunks());
        ASSERT_GT(a->programCount(), 3);
        a->setProgram(3);
        a->setParam(0, 0.3f);
        // amsynth keeps its values as text in the chunk, rounded in the last
        // bit; the instance takes its own chunk so that it sounds exactly as
        // the saved state describes.
        saved = a->chunk();
        ASSERT_TRUE(a->setChunk(saved));
        ASSERT_FALSE(saved.isEmpty());
        notes(*a, l1, r1);
    }
    ASSERT_GT(peak(l1), 0.001);

    std::vector<float> fresh, freshR;
    {
        auto b = vstHostLoad(amsynthPath());
        ASSERT_TRUE(b);
        notes(*b, fresh, freshR);
    }
    std::vector<float> l2, r2;
    {
        auto c = vstHostLoad(amsynthPath());
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->setChunk(saved));
        EXPECT_EQ(c->chunk(), saved);
        notes(*c, l2, r2);
    }
    EXPECT_NE(fresh, l1) << "the saved state sounds like the default one; the test shows nothing";
    EXPECT_EQ(l2, l1);
    EXPECT_EQ(r2, r1);
    EXPECT_NE(l1, r1) << "amsynth renders stereo";
}

TEST(VstHost, FilesThatAreNoPluginAreRefused)
{
    QString error;
    EXPECT_FALSE(VstPlugin::Load(QStringLiteral("/nonexistent/x.so"), kRate, 512, &error));
    EXPECT_FALSE(error.isEmpty());
    QTemporaryDir dir;
    const QString junk = dir.path() + "/junk.so";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an ELF file");
    f.close();
    EXPECT_FALSE(VstPlugin::Load(junk, kRate, 512, &error));
    // A real library without a VST entry point.
    EXPECT_FALSE(VstPlugin::Load(QStringLiteral("/usr/lib/x86_64-linux-gnu/libsamplerate.so.0"), kRate, 512, &error));
}

// A plug-in named relative to the working folder (as on a command line) is
// that file, not a name for the system's library search.
TEST(VstHost, PluginNamedRelativeToTheWorkingFolderLoads)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(karsPath(), dir.path() + "/kars.so"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString error;
    const bool loaded = VstPlugin::Load(QStringLiteral("kars.so"), kRate, 512, &error) != nullptr;
    QDir::setCurrent(before);
    EXPECT_TRUE(loaded) << error.toStdString();
}
