// The main window's effect buttons after a song was opened: on where the
// song sets a block, off with the block default's tag elsewhere, the master
// EQ by its preset; the picture is kept for a look.
#include "support/WindowTestUtil.h"

#include "mixer/ui/EffectFakes.h"

#include "app/ui/EffectPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

using namespace vlx;

namespace {

// A corpus song with `messages` at the head of its first track, written to `dir`.
QString songWithMessages(const QTemporaryDir& dir, const std::vector<QByteArray>& messages)
{
    const QString in = dir.filePath("fx.mid");
    const QByteArray corpus = testutil::readFileBytes(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"));
    EXPECT_FALSE(corpus.isEmpty());
    EXPECT_TRUE(testutil::writeFileBytes(in, testutil::withSysexMessages(corpus, {{0, messages}}, {})));
    return in;
}

}  // namespace

TEST(EffectPanelSync, ButtonsShowTheSongsBlocksAfterOpening)
{
    QTemporaryDir dir;
    using testutil::hexText;
    const QString in = songWithMessages(dir, {hexText("43104C0201204108F7"),     // chorus "Chorus 8"
                                              hexText("43104C0300000100F7"),     // block 2 "Hall 1" ...
                                              hexText("43104C03000C02F7"),       // ... on channel 3
                                              hexText("43104C02400002F7")});     // master EQ preset 2
    windowtest::Program p("en");
    effectfake::Factory editors;
    p.form->EffectWindowFactory = &editors;
    p.ctx->MidiRouting[0].InstrumValue = 54;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 3");
    p.ctx->settings.YamahaMasterEQ = true;
    ASSERT_TRUE(p.form->OpenChosenFile(in));

    const struct {
        const char* button;
        bool on;
        const char* tip;
    } cases[] = {
        {"Btn_YamahaChorus", true, "Chorus 8"},       {"Btn_YamahaDSP1", false, "Delay LCR2\nOff"},
        // The part as the patch-name display names its menu item: channel and sound.
        {"Btn_YamahaDSP2", true, "Hall 1\nCh 3 - BritePno (XG)"}, {"Btn_YamahaDSP3", false, "Thru\nOff"},
        {"Btn_YamahaMasterEQ", true, "Pop"},          {"Btn_YamahaReverb", false, "Hall 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* b = p.form->findChild<TStripButton*>(QLatin1String(c.button));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->State(), c.on ? QStringLiteral("Button on") : QStringLiteral("Button off"));
        EXPECT_EQ(b->toolTip(), QLatin1String(c.tip));
    }
    EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("effect_panel_after_sync_tyros3"))));
    p.form->EffectWindowFactory = nullptr;
}

// The vocal buttons take what the load's vocal step found: the harmony
// switched on by the song shows its type's name.
TEST(EffectPanelSync, VocalButtonsShowTheSongsHarmony)
{
    QTemporaryDir dir;
    using testutil::hexText;
    const QString in = songWithMessages(dir, {hexText("43104C0400000C21F7"),     // vocal harmony "Studio Vocals"
                                              hexText("43104C04000C40F7")});     // harmony switched on
    windowtest::Program p("en");
    effectfake::Factory editors;
    p.form->EffectWindowFactory = &editors;
    p.ctx->MidiRouting[0].InstrumValue = 80;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha PSR-S970");
    p.ctx->settings.YamahaVocalHarmony = true;
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    auto* vh = p.form->findChild<TStripButton*>(QStringLiteral("Btn_YamahaVocalHarmony"));
    auto* ve = p.form->findChild<TStripButton*>(QStringLiteral("Btn_YamahaVocalEffect"));
    ASSERT_NE(vh, nullptr);
    ASSERT_NE(ve, nullptr);
    EXPECT_EQ(vh->State(), QStringLiteral("Button on"));
    EXPECT_EQ(vh->toolTip(), QStringLiteral("Studio Vocals"));
    EXPECT_FALSE(ve->toolTip().isEmpty());
    p.form->EffectWindowFactory = nullptr;
}
