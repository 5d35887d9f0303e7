// Cancel after voices with and without effect data on real songs of the
// Yamaha arrangers: the saved song is the one opened, byte for byte, and
// the flags of the cleared blocks are down.
#include "sounds/browser/YamahaRestore.h"

#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "effects/RecordStripEffects.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/StepFixtures.h"
#include "support/SmftoolRun.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vlx {
namespace {

using namespace steptest;

// A playing output: every channel message goes out.
class RestoreLiveChannel final : public IBrowserOutput {
public:
    int Sent = 0;
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t, uint8_t, uint8_t) override { ++Sent; }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

QByteArray restoreSavedBytes(HeadlessSong& h, const QTemporaryDir& dir, const QString& folder)
{
    QDir(dir.path()).mkpath(folder);
    const QString path = dir.filePath(folder + QStringLiteral("/saved.mid"));
    EXPECT_TRUE(h.save(1, path).ok());
    return testutil::readFileBytes(path);
}

TEST(YamahaRestoreSong, CancelAfterVoicesWithAndWithoutEffectDataGivesTheSongBack)
{
    struct Case {
        int code;
        int block;  // the block to use; 0: the free insertion block
    };
    for (const Case c : {Case{80, 0}, Case{80, 1}, Case{54, 0}, Case{74, 1}, Case{97, 0}, Case{87, 0}}) {
        SCOPED_TRACE(std::to_string(c.code) + " block " + std::to_string(c.block));
        QTemporaryDir dir;
        HeadlessSong h(c.code);
        ASSERT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        const EffectModelDescriptor* d = EffectDescriptor(c.code);
        ASSERT_NE(d, nullptr);
        const YamahaArrangerDesc& row = *yamahaArrangerSetDesc(c.code)->Arranger;
        HandClock clock;
        StepQueue queue(&clock);
        effecttest::SentSysex sysex;
        PacedEffectOutput paced(sysex, queue.pacer());
        RecordStripEffects fx(h.doc, h.EffectRecords.of(d->Row->Id), *d, &paced);
        RestoreLiveChannel out;
        const QByteArray before = restoreSavedBytes(h, dir, QStringLiteral("before"));

        const int use = c.block ? c.block : fx.freeInsertion();
        ASSERT_GT(use, 0);
        const YamahaRestoreOpening o = YamahaRestoreOpening::take(h.song, 1, &fx, row.VoiceEffects, use);
        VoiceEffectSteps steps(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, queue.pacer());
        steps.open(1, use);
        YamahaVoiceData panel;
        panel.Ctrl71 = 10, panel.Ctrl72 = 11, panel.Ctrl91 = 90, panel.Ctrl93 = 30;
        panel.Type = 5;
        panel.Params[0] = 3, panel.Params[9] = 100;
        panel.BassFreq = 20, panel.BassGain = 60, panel.TrebleFreq = 40, panel.TrebleGain = 70;
        const VoiceEffectGate gate{true, true, true};
        ASSERT_TRUE(steps.click(gate, &panel));
        steps.click(gate, nullptr);  // an XG voice
        steps.click(gate, &panel);
        steps.click(gate, nullptr);
        clock.run();
        ASSERT_NE(restoreSavedBytes(h, dir, QStringLiteral("chosen")), before);

        YamahaRestore restore(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, queue.pacer());
        VoiceEffectFlags flags = steps.flags();
        restore.run(o, 1, use, flags, gate, false);
        clock.run();
        EXPECT_EQ(restoreSavedBytes(h, dir, QStringLiteral("after")), before);
        EXPECT_FALSE(flags.Controllers);
    }
}

// A live output whose strips play on route `Route`.
class RestoreRoutedChannel final : public IBrowserOutput {
public:
    int Route = 0;
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t, uint8_t, uint8_t) override {}
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return Route; }
};

// The labels a voice and OK give a block are what its editor and its panel
// button show (the block's one controller), on the real effect track: a
// voice with effect data names the block after the strip's channel, OK
// after the channel and the sound; a "Through" voice of the PSR-SX900
// lets the block go and names it after the strip, the Genos "Off".
TEST(YamahaRestoreSong, TheVoicesAndOksLabelsAreTheBlocksOwn)
{
    struct Case {
        int code;
        bool through;        // a "Through" voice instead of a Panel voice with effect data
        int route;           // the strip's output route
        int part;            // the block's part afterwards (1: the strip)
        const char* voiced;  // the label after the voice
        const char* okd;     // after OK
    };
    const Case cases[] = {
        {80, false, 0, 1, "Ch 2", "Ch 2 - Piano"},
        {74, false, 0, 1, "Ch 2", "Ch 2 - Piano"},
        {87, false, 0, 1, "Ch 2", "Ch 2 - Piano"},
        {97, false, 0, 1, "Ch 2", "Ch 2 - Piano"},
        {97, true, 0, BlockController::kPartOff, "Ch 2", "Ch 2"},
        {87, true, 0, BlockController::kPartOff, "Off", "Off"},
        // A strip on a second output: OK names nothing.
        {80, false, 1, 1, "Ch 2", "Ch 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.through ? " through" : " panel") + " route " +
                     std::to_string(c.route));
        QTemporaryDir dir;
        HeadlessSong h(c.code);
        ASSERT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        const EffectModelDescriptor* d = EffectDescriptor(c.code);
        ASSERT_NE(d, nullptr);
        const YamahaArrangerDesc& row = *yamahaArrangerSetDesc(c.code)->Arranger;
        HandClock clock;
        StepQueue queue(&clock);
        effecttest::SentSysex sysex;
        PacedEffectOutput paced(sysex, queue.pacer());
        ModelEffectRecords& rec = h.EffectRecords.of(d->Row->Id);
        RecordStripEffects fx(h.doc, rec, *d, &paced);
        RestoreRoutedChannel out;
        const int use = fx.freeInsertion();
        ASSERT_GT(use, 0);
        VoiceEffectSteps steps(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, queue.pacer());
        steps.open(1, use);
        YamahaVoiceData voice;
        voice.Type = c.through ? row.VoiceEffects.Thru : 5;
        voice.Params[9] = 100;
        const VoiceEffectGate gate{true, true, true};
        if (c.through) {
            // The strip's block first, then the voice that lets it go.
            YamahaVoiceData panel = voice;
            panel.Type = 5;
            ASSERT_TRUE(steps.click(gate, &panel));
        }
        ASSERT_TRUE(steps.click(gate, &voice));
        clock.run();
        const BlockController& block = rec.blockController(h.doc, *d, EffectBlockId::Insertion, use);
        EXPECT_EQ(fx.blockPart(use), c.part);
        EXPECT_EQ(fx.blockLabel(use), QLatin1String(c.voiced));

        out.Route = c.route;
        YamahaRestoreHooks hooks;
        hooks.PatchName = [] { return QStringLiteral("Piano"); };
        YamahaRestore restore(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, queue.pacer(), hooks);
        restore.confirm(1, use, steps.flags(), gate);
        EXPECT_EQ(fx.blockLabel(use), QLatin1String(c.okd));
        EXPECT_EQ(block.buttonTag(), block.button().Tag + u'\r' + QLatin1String(c.okd));
        EXPECT_EQ(block.button().On, !c.through);
    }
}

}  // namespace
}  // namespace vlx
