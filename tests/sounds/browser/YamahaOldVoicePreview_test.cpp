// Old Voice and Cancel in the Yamaha arranger browsers that preview their
// choices: once the opening voice went out live, note 48 sounds on the
// strip's channel and ends 300 ms later, as after a click; kept for the
// player, or Cancel with the opening voice still chosen, plays nothing.
#include "sounds/browser/YamahaEffectLink.h"

#include "../SoundsTestUtil.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/StepFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace vlx {
namespace {

using namespace steptest;

// The channel messages as they leave, "status data1 data2" in hexadecimal.
struct PreviewOut final : IBrowserOutput {
    bool Live = true;
    QStringList Log;
    bool CanSendNow(int, bool) override { return Live; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override
    {
        Log << QStringLiteral("%1 %2 %3").arg(status, 2, 16, QChar('0')).arg(d1, 2, 16, QChar('0')).arg(d2, 2, 16, QChar('0'));
    }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

TEST(YamahaOldVoicePreview, TheOpeningVoiceHeardLiveIsPreviewed)
{
    struct Case {
        const char* what;
        int code;
        bool click;    // a voice chosen before the button
        bool cancel;   // Cancel instead of Old Voice
        bool live;     // the opening voice goes out live
        bool preview;  // note 48 on the strip's channel (2), ended after 300 ms
    };
    const Case cases[] = {
        {"PSR-S970 Old Voice, live", 80, true, false, true, true},
        {"PSR-SX900 Old Voice, live", 97, true, false, true, true},
        {"PSR-S970 Old Voice before any choice, live", 80, false, false, true, true},
        {"PSR-S970 Old Voice, kept for the player", 80, true, false, false, false},
        {"PSR-S970 Cancel of another voice, live", 80, true, true, true, true},
        {"PSR-SX900 Cancel of another voice, live", 97, true, true, true, true},
        {"PSR-S970 Cancel with the opening voice, live", 80, false, true, true, false},
        {"Tyros 2 (no previews) Old Voice, live", 31, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        HeadlessSong h(c.code);
        ASSERT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        QStringList m;
        auto set = GroupedSet::create(*yamahaArrangerSetDesc(c.code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        ASSERT_TRUE(set);
        soundtest::FakeClock clock;
        PreviewOut out;
        BrowserHooks hooks;
        hooks.After = [&clock](int ms, std::function<void()> done) { clock.after(ms, std::move(done)); };
        GroupedBrowser b(*set, h.doc, out, hooks);
        YamahaEffectEnv env;
        env.AutoSysex = env.DspsEnabled = [] { return true; };
        YamahaEffectLink link(b, h.doc, out, env);
        OpenRequest r;
        r.Strip = 1;
        r.ChannelLabel = 2;
        link.open(r);
        if (c.click) {
            b.SwitchGroup(set->groupIndex(QStringLiteral("xg")));
            b.LB_CategoriesClick(0);
            b.Yamaha->SoundClick(1);
            ASSERT_TRUE(b.differsFromBackup());
        }
        clock.advance(2000);  // the click's own preview has ended
        out.Log.clear();
        out.Live = c.live;
        if (c.cancel) link.cancel();
        else link.oldVoice();
        clock.advance(2000);
        const qsizetype on = out.Log.indexOf(QStringLiteral("91 30 6e"));
        EXPECT_EQ(on >= 0, c.preview) << out.Log.join(" | ").toStdString();
        if (c.preview && on >= 0) {
            // After the opening voice (bank 0/0, program 5), then its end.
            EXPECT_EQ(out.Log.mid(0, 3), (QStringList{"b1 00 00", "b1 20 00", "c1 05 00"}));
            EXPECT_EQ(out.Log.indexOf(QStringLiteral("81 30 00")), on + 1) << out.Log.join(" | ").toStdString();
            EXPECT_EQ(out.Log.count(QStringLiteral("91 30 6e")), 1);
        }
    }
}

}  // namespace
}  // namespace vlx
