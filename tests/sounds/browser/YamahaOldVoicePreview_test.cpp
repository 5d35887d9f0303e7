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

#include <array>
#include <map>
#include <memory>
#include <vector>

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

// A Yamaha arranger browser with its effect link, opened for strip 2 of the
// two-strip song; its previews timed by a clock of the test's own.
struct PreviewRig {
    HeadlessSong h;
    std::unique_ptr<GroupedSet> set;
    soundtest::FakeClock clock;
    PreviewOut out;
    std::unique_ptr<GroupedBrowser> b;
    std::unique_ptr<YamahaEffectLink> link;
    QString fault;  // why the rig could not open, empty once it did

    PreviewRig(int code, const QTemporaryDir& dir) : h(code)
    {
        if (!h.open(twoStripSong(dir))) {
            fault = h.Loaded.Message;
            return;
        }
        QStringList m;
        set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        if (!set) {
            fault = QStringLiteral("no set");
            return;
        }
        BrowserHooks hooks;
        hooks.After = [this](int ms, std::function<void()> done) { clock.after(ms, std::move(done)); };
        b = std::make_unique<GroupedBrowser>(*set, h.doc, out, hooks);
        YamahaEffectEnv env;
        env.AutoSysex = env.DspsEnabled = [] { return true; };
        link = std::make_unique<YamahaEffectLink>(*b, h.doc, out, env);
        OpenRequest r;
        r.Strip = 1;
        r.ChannelLabel = 2;
        link->open(r);
    }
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
        PreviewRig rig(c.code, dir);
        ASSERT_TRUE(rig.fault.isEmpty()) << rig.fault.toStdString();
        GroupedBrowser& b = *rig.b;
        YamahaEffectLink& link = *rig.link;
        PreviewOut& out = rig.out;
        soundtest::FakeClock& clock = rig.clock;
        const GroupedSet* set = rig.set.get();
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

// Old Voice lets the opening voice be heard and puts it into the song, but
// the window keeps the voice chosen since: OK then commits that voice, and
// Cancel, which still sees it differ, restores (and previews) once more.
TEST(YamahaOldVoicePreview, OldVoiceKeepsTheChoiceForOkAndCancel)
{
    for (const int code : {74, 87, 62, 80}) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(testing::Message() << code << (cancel ? " Cancel" : " OK"));
            QTemporaryDir dir;
            PreviewRig rig(code, dir);
            ASSERT_TRUE(rig.fault.isEmpty()) << rig.fault.toStdString();
            GroupedBrowser& b = *rig.b;
            YamahaEffectLink& link = *rig.link;
            PreviewOut& out = rig.out;
            soundtest::FakeClock& clock = rig.clock;
            const GroupedSet* set = rig.set.get();
            HeadlessSong& h = rig.h;
            b.SwitchGroup(set->groupIndex(QStringLiteral("xg")));
            b.LB_CategoriesClick(0);
            b.Yamaha->SoundClick(1);
            const std::array<int, 3> chosen{b.CC00, b.CC32, b.Patch};
            ASSERT_NE(chosen, (std::array<int, 3>{0, 0, 5}));
            clock.advance(2000);
            const TMidiChannelData& d = h.song.MidiData[1];
            auto inSong = [&d] {
                return std::array<int, 3>{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                          d.PatchEvent->Value[0]};
            };
            link.oldVoice();
            clock.advance(2000);
            EXPECT_EQ(inSong(), (std::array<int, 3>{0, 0, 5}));
            EXPECT_EQ((std::array<int, 3>{b.CC00, b.CC32, b.Patch}), chosen);
            EXPECT_TRUE(b.differsFromBackup());
            out.Log.clear();
            if (cancel) {
                link.cancel();
                clock.advance(2000);
                EXPECT_EQ(inSong(), (std::array<int, 3>{0, 0, 5}));
                EXPECT_EQ(out.Log.mid(0, 3), (QStringList{"b1 00 00", "b1 20 00", "c1 05 00"}));
                EXPECT_TRUE(out.Log.contains(QStringLiteral("91 30 6e"))) << out.Log.join(" | ").toStdString();
            } else {
                link.ok(false);
                clock.advance(2000);
                EXPECT_EQ(inSong(), chosen);
            }
        }
    }
}

// A kit tried on a drum strip is shown in the drum editors of its channel;
// Old Voice and Cancel show the opening kit there again, with its bank and
// program, whatever effect steps follow.
TEST(YamahaOldVoicePreview, TheOpeningKitIsShownAgainInTheDrumEditors)
{
    struct Case {
        const char* what;
        int code;
        bool cancel;
    };
    const Case cases[] = {
        {"PSR-S970 Old Voice", 80, false},
        {"PSR-S970 Cancel", 80, true},
        {"PSR-SX900 Old Voice", 97, false},
        {"PSR-SX900 Cancel", 97, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        using testutil::ev;
        // Strip 10 on channel 10: the kit at bank 127/0, program 0.
        const QByteArray t = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 100}) +
                             ev(480, {0x89, 36, 0}) + testutil::eot(960);
        HeadlessSong h(c.code);
        ASSERT_TRUE(h.open(effecttest::writeOneTrackSong(dir, t))) << h.Loaded.Message.toStdString();
        QStringList m;
        auto set = GroupedSet::create(*yamahaArrangerSetDesc(c.code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        ASSERT_TRUE(set);
        PreviewOut out;
        out.Live = false;
        std::vector<std::array<int, 4>> shown, restored;
        BrowserHooks hooks;
        hooks.KitAuditioned = [&shown](int ch, int msb, int lsb, int p) { shown.push_back({ch, msb, lsb, p}); };
        hooks.KitRestored = [&restored](int ch, int msb, int lsb, int p) { restored.push_back({ch, msb, lsb, p}); };
        GroupedBrowser b(*set, h.doc, out, hooks);
        YamahaEffectEnv env;
        env.AutoSysex = env.DspsEnabled = [] { return true; };
        YamahaEffectLink link(b, h.doc, out, env);
        OpenRequest r;
        r.Strip = 9;
        r.ChannelLabel = 10;
        link.open(r);
        ASSERT_TRUE(b.View.KitMode);
        b.Yamaha->KitClick(1);
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_NE(shown[0], (std::array<int, 4>{9, 127, 0, 0}));
        if (c.cancel) link.cancel();
        else link.oldVoice();
        ASSERT_EQ(restored.size(), 1u);
        EXPECT_EQ(restored[0], (std::array<int, 4>{9, 127, 0, 0}));
    }
}

}  // namespace
}  // namespace vlx
