// A Panel voice with its effect data on a real PSR-S970 song: the block's
// controller and the part EQ controller write the effect track at once,
// their messages leave spaced in the queue behind each other, and the saved
// song holds the voice's block and part EQ.
#include "sounds/browser/VoiceEffectSteps.h"

#include "app/SongIO.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "effects/PartEqController.h"
#include "effects/RecordStripEffects.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/StepFixtures.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlx {
namespace {

// Every message with the time it left.
struct StepsTimeline {
    steptest::HandClock* Clock = nullptr;
    std::vector<std::pair<int, QByteArray>> Sent;
};

class StepsTimedSysex final : public IEffectOutput {
public:
    explicit StepsTimedSysex(StepsTimeline& t) : m_t(t) {}
    bool SendSysexLive(const QByteArray& body) override
    {
        m_t.Sent.push_back({m_t.Clock->Now, body});
        return true;
    }

private:
    StepsTimeline& m_t;
};

class StepsTimedChannel final : public IBrowserOutput {
public:
    explicit StepsTimedChannel(StepsTimeline& t) : m_t(t) {}
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t s, uint8_t d1, uint8_t d2) override { m_t.Sent.push_back({m_t.Clock->Now, testutil::bytes({s, d1, d2})}); }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }

private:
    StepsTimeline& m_t;
};

QString stepsSongOfTwoStrips(const QTemporaryDir& dir)
{
    using testutil::ev;
    QByteArray t = ev(0, {0xC0, 5}) + ev(0, {0xC1, 7}) + ev(0, {0xB1, 71, 50}) + ev(0, {0x90, 60, 100});
    t += ev(0, {0x91, 60, 100}) + ev(480, {0x80, 60, 0}) + ev(0, {0x81, 60, 0}) + testutil::eot(960);
    return effecttest::writeOneTrackSong(dir, t);
}

TEST(VoiceEffectStepsSong, PanelVoiceOnAnInsertionBlockOfAnotherStrip)
{
    constexpr int kCode = 80;
    QTemporaryDir dir;
    HeadlessSong h(kCode);
    ASSERT_TRUE(h.open(stepsSongOfTwoStrips(dir))) << h.Loaded.Message.toStdString();
    const EffectModelDescriptor* d = EffectDescriptor(kCode);
    ASSERT_NE(d, nullptr);
    steptest::HandClock clock;
    steptest::StepQueue queue(&clock);
    StepsTimeline line{&clock, {}};
    StepsTimedSysex sysex(line);
    StepsTimedChannel channel(line);
    PacedEffectOutput paced(sysex, queue.pacer());
    RecordStripEffects fx(h.doc, h.EffectRecords.of(d->Row->Id), *d, &paced);
    const YamahaArrangerDesc& row = *yamahaArrangerSetDesc(kCode)->Arranger;
    VoiceEffectSteps steps(row.VoiceEffects, row.SixteenParams, h.doc, &fx, channel, queue.pacer());

    YamahaVoiceData v;
    v.Ctrl71 = 10, v.Ctrl72 = 11, v.Ctrl73 = 12, v.Ctrl74 = 13, v.Ctrl91 = 50, v.Ctrl93 = 20;
    v.Type = 5;
    v.Params[9] = 100;
    v.BassFreq = 20, v.BassGain = 60, v.TrebleFreq = 40, v.TrebleGain = 70;
    steps.open(1, 2);
    ASSERT_TRUE(steps.click({true, true, true}, &v));
    // Written at once: the block serves the strip before any message left.
    EXPECT_EQ(fx.blockServing(1), 2);
    EXPECT_EQ(fx.blockType(2), 5);
    // The part waits for its gap although it is in the song already.
    for (const auto& [t, m] : line.Sent) EXPECT_NE(m, testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x0C, 0x01, 0xF7}));
    clock.run();

    // By hand: block 2 is 03 00; its type at 00, parameter 10 at 0B, part at 0C.
    ASSERT_GE(line.Sent.size(), 14u);
    EXPECT_EQ(line.Sent[0].first, 0);
    EXPECT_EQ(line.Sent[0].second.left(6), testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x00}));
    // The type's own messages (its parameters laid out) leave with it, all of block 2.
    for (const auto& [t, m] : line.Sent)
        if (t == 0) EXPECT_EQ(m.left(5), testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00})) << m.toHex(' ').constData();
    const auto part = std::find_if(line.Sent.begin(), line.Sent.end(), [](const auto& m) {
        return m.second == testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x0C, 0x01, 0xF7});
    });
    ASSERT_NE(part, line.Sent.end());
    EXPECT_EQ(part->first, 50);
    const auto p10 = std::find_if(line.Sent.begin(), line.Sent.end(), [](const auto& m) {
        return m.second == testutil::bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x0B, 100, 0xF7});
    });
    ASSERT_NE(p10, line.Sent.end());
    EXPECT_EQ(p10->first, 100);
    // Then at 110, back to back: the controllers and the part EQ of channel 2.
    std::vector<QByteArray> tail;
    for (const auto& [t, m] : line.Sent)
        if (t == 110) tail.push_back(m);
    using testutil::bytes;
    EXPECT_EQ(tail, (std::vector<QByteArray>{
                        bytes({0xB1, 71, 10}), bytes({0xB1, 72, 11}), bytes({0xB1, 73, 12}), bytes({0xB1, 74, 13}),
                        bytes({0xB1, 91, 50}), bytes({0xB1, 93, 20}), bytes({0xB1, 94, 0}),
                        bytes({0x43, 0x10, 0x4C, 0x08, 0x01, 0x76, 20, 0xF7}),
                        bytes({0x43, 0x10, 0x4C, 0x08, 0x01, 0x72, 60, 0xF7}),
                        bytes({0x43, 0x10, 0x4C, 0x08, 0x01, 0x77, 40, 0xF7}),
                        bytes({0x43, 0x10, 0x4C, 0x08, 0x01, 0x73, 70, 0xF7})}));

    // The saved song: the block's part and the strip's part EQ, the controller event.
    const QString path = dir.filePath(QStringLiteral("out/saved.mid"));
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    ASSERT_TRUE(h.save(1, path).ok());
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(path));
    EXPECT_EQ(testutil::findSysex(f, bytes({0x43, 0x10, 0x4C, 0x03, 0x00, 0x0C, 0x01, 0xF7})).size(), 1u);
    EXPECT_EQ(testutil::findSysex(f, bytes({0x43, 0x10, 0x4C, 0x08, 0x01, 0x76, 20, 0xF7})).size(), 1u);
    EXPECT_EQ(testutil::findSysex(f, bytes({0x43, 0x10, 0x4C, 0x08, 0x01, 0x73, 70, 0xF7})).size(), 1u);
    bool cc71 = false;
    for (const auto& track : f.tracks)
        for (const auto& e : track)
            if (e.status == 0xB1 && e.data == bytes({71, 10})) cc71 = true;
    EXPECT_TRUE(cc71);
}

// The mixer's active strip takes a voice's controllers through its sliders
// and its part EQ only through the model's part EQ window: while that window
// was never made, the part's four messages keep their bytes and none is
// sent. Every model, a Panel voice and a voice without effect data.
TEST(VoiceEffectStepsSong, TheActiveStripsPartEqMovesOnlyWithThePartEqWindow)
{
    using testutil::bytes;
    const std::array<int, 4> kVoice{20, 60, 40, 70}, k16{16, 64, 47, 64}, k12{12, 64, 54, 64};
    struct Case {
        int code;
        bool withData;
        std::array<int, 4> withWindow;  // the part's four values (bass freq, bass gain, treble freq, gain) after
    };
    const Case cases[] = {
        {41, true, kVoice}, {41, false, k16}, {59, true, kVoice}, {70, false, k16}, {80, true, kVoice},
        {80, false, k16},   {97, true, kVoice}, {97, false, k12}, {31, true, kVoice}, {54, false, k16},
        {62, true, kVoice}, {74, true, kVoice}, {74, false, k16}, {87, true, kVoice}, {87, false, k12},
    };
    for (const Case& c : cases) {
        for (const bool window : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.code << (c.withData ? " voice" : " no data")
                                            << (window ? " with" : " without") << " the window");
            QTemporaryDir dir;
            HeadlessSong h(c.code);
            ASSERT_TRUE(h.open(stepsSongOfTwoStrips(dir))) << h.Loaded.Message.toStdString();
            const EffectModelDescriptor* d = EffectDescriptor(c.code);
            ASSERT_NE(d, nullptr);
            steptest::HandClock clock;
            steptest::StepQueue queue(&clock);
            StepsTimeline line{&clock, {}};
            StepsTimedSysex sysex(line);
            StepsTimedChannel channel(line);
            PacedEffectOutput paced(sysex, queue.pacer());
            RecordStripEffects fx(h.doc, h.EffectRecords.of(d->Row->Id), *d, &paced);
            // The window, once made, edits the active strip's part (MIDI channel 2).
            if (window) h.EffectRecords.of(d->Row->Id).partEqController(h.doc, *d).ChannelSource = [] { return 1; };
            std::vector<std::pair<int, int>> edits;
            VoiceEffectHooks hooks;
            hooks.ActiveStrip = [] { return 1; };
            hooks.Shown = [](int) { return -1; };
            hooks.Edit = [&edits](int ctl, int v) { edits.push_back({ctl, v}); };
            hooks.PartEqWindow = [window] { return window; };
            const YamahaArrangerDesc& row = *yamahaArrangerSetDesc(c.code)->Arranger;
            VoiceEffectSteps steps(row.VoiceEffects, row.SixteenParams, h.doc, &fx, channel, queue.pacer(), hooks);

            const PartEqImage before = fx.readPartEq(1);
            for (const TemplateImage& t : before.Bands) ASSERT_TRUE(t.Present && t.Message.size() > 6);
            YamahaVoiceData v;
            v.Ctrl71 = 10, v.Ctrl72 = 11, v.Ctrl73 = 12, v.Ctrl74 = 13, v.Ctrl91 = 50, v.Ctrl93 = 20;
            v.Type = 5;
            v.Params[9] = 100;
            v.BassFreq = kVoice[0], v.BassGain = kVoice[1], v.TrebleFreq = kVoice[2], v.TrebleGain = kVoice[3];
            steps.open(1, 2);
            ASSERT_TRUE(steps.click({true, true, true}, c.withData ? &v : nullptr));
            clock.run();

            // The controllers go through the sliders either way.
            const std::vector<std::pair<int, int>> sliders =
                c.withData ? std::vector<std::pair<int, int>>{{71, 10}, {72, 11}, {73, 12}, {74, 13}, {91, 50}, {93, 20}, {94, 0}}
                           : std::vector<std::pair<int, int>>{{71, 64}, {72, 64}, {73, 64}, {74, 64}, {91, 28}, {93, 0}};
            std::vector<std::pair<int, int>> sound;
            for (const auto& e : edits)
                if (e.first != 94 || c.withData) sound.push_back(e);
            EXPECT_EQ(sound, sliders);

            // The part's messages, 43 10 4C 08 01 <address> <value> F7.
            const int kAddresses[] = {0x76, 0x72, 0x77, 0x73};
            const PartEqImage after = fx.readPartEq(1);
            std::vector<QByteArray> eqSent;
            for (const auto& [t, m] : line.Sent)
                if (m.startsWith(bytes({0x43, 0x10, 0x4C, 0x08, 0x01}))) eqSent.push_back(m);
            if (!window) {
                EXPECT_EQ(after, before);
                EXPECT_TRUE(eqSent.empty());
                continue;
            }
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(uint8_t(after.Bands[i].Message[6]), c.withWindow[i]) << i;
                const QByteArray m = bytes({0x43, 0x10, 0x4C, 0x08, 0x01, kAddresses[i], c.withWindow[i], 0xF7});
                if (uint8_t(before.Bands[i].Message[6]) != c.withWindow[i])
                    EXPECT_EQ(std::count(eqSent.begin(), eqSent.end(), m), 1) << i;
            }
        }
    }
}

}  // namespace
}  // namespace vlx
