// The main window's effect buttons after a song was opened: on where the
// song sets a block, off with the block default's tag elsewhere, the master
// EQ by its preset; the picture is kept for a look. And the insertion
// buttons as the reset of the effect records leaves them, before any sync,
// with the sound browser on screen taking a block.
#include "support/WindowTestUtil.h"

#include "mixer/ui/EffectFakes.h"

#include "app/ui/EffectPanel.h"
#include "effects/SongEffectImport.h"
#include "mixer/ui/MixerWidgets.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "support/SmftoolRun.h"
#include "tools/ToolTestUtil.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <tuple>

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

namespace {

struct ResetModel {
    int code;
    const char* instrument;
    EffectModelId id;
    int first, last;   // the insertion blocks' numbers
};

const ResetModel kResetModels[] = {{80, "Yamaha PSR-S970", EffectModelId::PSRS970, 2, 4},
                                   {97, "Yamaha PSR-SX900", EffectModelId::PSRSX900, 1, 6},
                                   {62, "Yamaha Tyros 4", EffectModelId::Tyros4, 2, 7},
                                   {74, "Yamaha Tyros 5", EffectModelId::Tyros5, 2, 7}};

// Strips 1 to 8 each play a note; the model's insertion blocks, in order,
// are "Hall 1" on channels 2, 3, ...: every block busy, none on channel 1.
QString resetSong(const QTemporaryDir& dir, const ResetModel& m)
{
    using namespace tooltest;
    auto sysex = [](const QByteArray& message) {
        return Ev{0, bytes({0xF0}) + vlq(uint32_t(message.size())) + message};
    };
    std::vector<std::vector<Ev>> tracks{{tempo(0, 500000)}};
    for (int b = m.first; b <= m.last; ++b) {
        const int i = b - m.first;
        tracks[0].push_back(sysex(bytes({0x43, 0x10, 0x4C, 0x03, i, 0x00, 0x01, 0x00, 0xF7})));
        tracks[0].push_back(sysex(bytes({0x43, 0x10, 0x4C, 0x03, i, 0x0C, i + 1, 0xF7})));
    }
    for (int ch = 0; ch < 8; ++ch) tracks.push_back({program(0, ch, 0), on(0, ch, 60), off(960, ch, 60)});
    const QString path = dir.filePath(QStringLiteral("blocks.mid"));
    EXPECT_TRUE(testutil::writeFileBytes(path, smf(480, tracks)));
    return path;
}

void routeTo(windowtest::Program& p, const ResetModel& m)
{
    p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
    p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
}

}  // namespace

// A song opened over one that lit every insertion button: when the effect
// records are reset, before the new song's sync, each block's button shows
// the block free ("Through", part "Off"), its window having been put back
// by the set-up first.
TEST(EffectPanelSync, InsertionButtonsShowTheBlocksFreeAsSoonAsTheRecordsAreReset)
{
    for (const ResetModel& m : kResetModels) {
        SCOPED_TRACE(m.instrument);
        QTemporaryDir dir;
        const QString in = resetSong(dir, m);
        windowtest::Program p("en");
        routeTo(p, m);
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        TStripButton* first = p.form->Effects->buttonFor(EffectBlockId::Insertion, m.first);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->State(), QStringLiteral("Button on"));
        ASSERT_TRUE(first->toolTip().startsWith(QStringLiteral("Hall 1\nCh 2"))) << first->toolTip().toStdString();

        std::vector<std::tuple<int, QString, QString>> seen, want;
        const QMetaObject::Connection c = QObject::connect(
            &p.ctx->doc.notifier(), &SongNotifier::effectBlockReset, [&](const EffectBlockRef& block, const EffectBlockReset&) {
                if (!block.isInsertion()) return;
                TStripButton* b = p.form->Effects->buttonFor(EffectBlockId::Insertion, block.index);
                seen.emplace_back(block.index, b ? b->State() : QString(), b ? b->toolTip() : QString());
            });
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        QObject::disconnect(c);
        for (int b = m.first; b <= m.last; ++b)
            want.emplace_back(b, QStringLiteral("Button off"), QStringLiteral("Through\nOff"));
        EXPECT_EQ(seen, want);
    }
}

// The effect records reset again while the song's blocks have their parts
// (no set-up before): the windows show "Through" and "Off" but keep the
// parts they count as chosen, so each button stays on with the new hint; the
// browser on screen, which found every block busy, takes the first block.
TEST(EffectPanelSync, ARecordsResetKeepsTheChosenPartsAndBindsTheBrowserOnScreen)
{
    for (const ResetModel& m : kResetModels) {
        SCOPED_TRACE(m.instrument);
        QTemporaryDir dir;
        const QString in = resetSong(dir, m);
        windowtest::Program p("en");
        routeTo(p, m);
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->show();
        sounds->L_Patch00DblClick(0);
        TGroupedBrowserForm* w = sounds->groupedWindow(m.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        YamahaExtras* x = w->browser().Yamaha.get();
        ASSERT_NE(x, nullptr);
        ASSERT_EQ(x->Opening.DspxIndexToUse, 0);

        RebuildEffectTrack(p.ctx->effectImport, m.id);
        for (int b = m.first; b <= m.last; ++b) {
            SCOPED_TRACE(b);
            TStripButton* button = p.form->Effects->buttonFor(EffectBlockId::Insertion, b);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->State(), QStringLiteral("Button on"));
            EXPECT_EQ(button->toolTip(), QStringLiteral("Through\nOff"));
        }
        EXPECT_EQ(x->Opening.DspxIndexToUse, m.first);
        EXPECT_TRUE(x->WithDsp.Enabled);
        if (m.code == 62)
            EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("effect_panel_after_reset_tyros4"))));
    }
}
