// Cancel after voices with and without effect data on real songs of the
// Yamaha arrangers: the saved song is the one opened, byte for byte, and
// the flags of the cleared blocks are down.
#include "sounds/browser/YamahaRestore.h"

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

}  // namespace
}  // namespace vlx
