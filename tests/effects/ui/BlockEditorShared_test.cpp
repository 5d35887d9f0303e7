// One controller per block: the editors of a PSR-S970 song show what the
// channel exchange's follow-up, a deleted track's release and a new sync of
// the song do to their blocks, with no call into the windows; a slider step
// tells the block alone (effectsChanged), not the tracks, and the mixer
// strips are neither refreshed nor repainted by it.
#include "app/SongIO.h"
#include "app/ui/MainForm.h"
#include "effects/EffectFollow.h"
#include "effects/EffectPartRelease.h"
#include "effects/RecordStripEffects.h"
#include "effects/ui/BlockEditorWindow.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "sounds/SoundsTestUtil.h"
#include "support/EffectTestUtil.h"
#include "support/WindowTestUtil.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

using namespace vlx;

namespace {

BlockEditorWindow* sharedEditor(AppContext& ctx, EffectWindowKind kind, int dsp = 0)
{
    return dynamic_cast<BlockEditorWindow*>(ctx.effectWindows->Find(EffectModelId::PSRS970, kind, dsp));
}

int sharedRow(const BlockController& c, const char* name)
{
    for (int i = 0; i < c.view()->rowCount(); ++i)
        if (c.view()->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

// The part label without the strip's sound name ("Ch 6 - Piano").
QString sharedPart(const BlockEditorWindow* w) { return w->partLabel()->text().section(QStringLiteral(" - "), 0, 0); }

}  // namespace

TEST(BlockEditorShared, WindowsShowTheExchangeTheReleaseAndTheSyncByThemselves)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_GE(songs.size(), 1);
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 80;
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    AppContext& ctx = *p.ctx;
    const EffectModelDescriptor* d = EffectDescriptor(80);
    ASSERT_NE(d, nullptr);
    ModelEffectRecords& rec = ctx.effects.of(d->Row->Id);
    BlockEditorWindow* chorus = sharedEditor(ctx, EffectWindowKind::Chorus);
    BlockEditorWindow* ins = sharedEditor(ctx, EffectWindowKind::Insertion, 2);
    ASSERT_NE(chorus, nullptr);
    ASSERT_NE(ins, nullptr);
    chorus->SetShown(true);
    // The window drives the block's one controller, the one the records keep.
    EXPECT_EQ(&chorus->controller(), ctx.effects.blockController(ctx.doc, 80, EffectBlockId::Chorus));
    BlockController& block = rec.blockController(ctx.doc, *d, EffectBlockId::Insertion, 2);
    EXPECT_EQ(&ins->controller(), &block);

    // A slider step: one notice of the block, none of the tracks.
    {
        QSignalSpy effects(&ctx.doc.notifier(), &SongNotifier::effectsChanged);
        QSignalSpy tracks(&ctx.doc.notifier(), &SongNotifier::tracksChanged);
        const int v = chorus->controller().control(BlockController::kReturn).Value;
        chorus->slider(BlockController::kReturn)->setValue(v == 127 ? 126 : v + 1);
        ASSERT_EQ(effects.size(), 1);
        EXPECT_EQ(effects[0][0].value<EffectBlockRef>(), (EffectBlockRef{80, EffectBlockId::Chorus}));
        EXPECT_EQ(tracks.size(), 0);
    }

    // Someone else (a sound browser, say) puts insertion block 2 on strip 0
    // with a type: the window shows it.
    Song& song = ctx.doc.song();
    for (int s = 0; s < 16; ++s) song.MidiData[size_t(s)].MidiChannel = int8_t(s);
    block.ChooseType(sharedRow(block, "Hall 1"));
    block.SetDSPPartNumber(0);
    EXPECT_EQ(ins->typeLabel()->text(), QStringLiteral("Hall 1"));
    EXPECT_EQ(sharedPart(ins), QStringLiteral("Ch 1"));

    // The channel exchange of strips 0 and 5: the block follows strip 0 onto channel 6.
    song.MidiData[0].MidiChannel = 5;
    song.MidiData[5].MidiChannel = 0;
    std::vector<QByteArray> sent;
    FollowContext f{ctx.doc, *d->Row, rec, [&sent](const QByteArray& b) {
                        sent.push_back(b);
                        return true;
                    }};
    f.Source = 0;
    f.Target = 5;
    f.SourceChannel = 0;
    f.TargetChannel = 5;
    FollowEffectAssignments(f, FollowMode::SourceOnly);
    EXPECT_EQ(sharedPart(ins), QStringLiteral("Ch 6"));
    // The part menu names both strips by their new channels (its last sixteen items).
    {
        const QList<QAction*> items = ins->partMenu()->actions();
        ASSERT_GE(items.size(), 16);
        const auto item = [&](int strip) {
            return items[items.size() - 16 + strip]->text().section(QStringLiteral(" - "), 0, 0);
        };
        EXPECT_EQ(item(0), QStringLiteral("Ch 6"));
        EXPECT_EQ(item(5), QStringLiteral("Ch 1"));
        EXPECT_EQ(item(3), QStringLiteral("Ch 4"));
    }
    EXPECT_FALSE(sent.empty());

    // Strip 0's track goes: its block is released, part Off and "Through".
    const ReleasedEffectBlocks released = ReleaseEffectBlocksOfChannel(ctx.doc, rec, *d, 5, nullptr);
    ASSERT_EQ(released.Insertions, std::vector<int>{2});
    EXPECT_EQ(sharedPart(ins), QStringLiteral("Off"));
    EXPECT_EQ(ins->controller().row(), ins->controller().thruRow());
    EXPECT_EQ(ins->typeLabel()->text(), ins->controller().rowName());

    // The song's templates synced again (a reload): the chorus window shows
    // the type its template now holds.
    const int row = sharedRow(chorus->controller(), "Chorus 1");
    const YamahaEffectType* t = chorus->controller().view()->row(row);
    ASSERT_NE(t, nullptr);
    PtrMidiEvent type = rec.Chorus.FxType;
    ASSERT_NE(type, nullptr);
    type->Meta[6] = char(t->MSB);
    type->Meta[7] = char(t->LSB);
    type->DLength = int32_t(type->Meta.size());
    ASSERT_NE(chorus->typeLabel()->text(), QStringLiteral("Chorus 1"));
    SyncSongEffects(ctx.doc, ctx.effects, 80, ctx.settings, nullptr);
    EXPECT_EQ(chorus->typeLabel()->text(), QStringLiteral("Chorus 1"));
}

namespace {

// Counts the paint events of a widget and all of its children.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    explicit PaintCounter(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* w : root->findChildren<QWidget*>()) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

}  // namespace

TEST(BlockEditorShared, MixerStripsStayAsTheyAreOnAnEffectSliderStep)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_GE(songs.size(), 1);
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 80;
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    AppContext& ctx = *p.ctx;
    BlockEditorWindow* chorus = sharedEditor(ctx, EffectWindowKind::Chorus);
    ASSERT_NE(chorus, nullptr);
    chorus->SetShown(true);
    QCoreApplication::processEvents();
    ASSERT_NE(p.form->Mixer, nullptr);
    // The mixer's refresh of the strips asks every strip's name again.
    int stripRefreshes = 0;
    std::function<void(int)> names = p.form->Mixer->DisplayPatchName;
    p.form->Mixer->DisplayPatchName = [&stripRefreshes, names](int s) {
        ++stripRefreshes;
        if (names) names(s);
    };
    PaintCounter paints(p.form->Panel_Sliders);

    // Several steps of the chorus return, each its own operation.
    for (int step = 0; step < 3; ++step) {
        const int v = chorus->controller().control(BlockController::kReturn).Value;
        chorus->slider(BlockController::kReturn)->setValue(v == 127 ? 0 : v + 1);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(stripRefreshes, 0);
    EXPECT_EQ(paints.Paints, 0);

    // The same counter sees an edit of the tracks: the strips are shown again.
    { SongEdit edit(ctx.doc, SongEdit::Values); }
    QCoreApplication::processEvents();
    EXPECT_EQ(stripRefreshes, 16);
}

TEST(BlockEditorShared, OpenInsertionWindowShowsAStripRestoreByItself)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_GE(songs.size(), 1);
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 80;
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    AppContext& ctx = *p.ctx;
    const EffectModelDescriptor* d = EffectDescriptor(80);
    ASSERT_NE(d, nullptr);
    ModelEffectRecords& rec = ctx.effects.of(d->Row->Id);
    BlockEditorWindow* ins = sharedEditor(ctx, EffectWindowKind::Insertion, 2);
    ASSERT_NE(ins, nullptr);
    ins->SetShown(true);
    Song& song = ctx.doc.song();
    for (int s = 0; s < 16; ++s) song.MidiData[size_t(s)].MidiChannel = int8_t(s);

    effecttest::SentSysex sent;
    RecordStripEffects fx(ctx.doc, rec, *d, &sent);
    BlockController& block = rec.blockController(ctx.doc, *d, EffectBlockId::Insertion, 2);
    block.ChooseType(sharedRow(block, "Hall 1"));
    block.SetDSPPartNumber(0);
    const EffectBlockImage taken = fx.readBlock(2);
    ASSERT_EQ(ins->typeLabel()->text(), QStringLiteral("Hall 1"));

    // A voice with effects gives the block another type and strip 3 ...
    block.ChooseType(sharedRow(block, "Room 1"));
    block.SetDSPPartNumber(3);
    ASSERT_EQ(ins->typeLabel()->text(), QStringLiteral("Room 1"));
    ASSERT_EQ(sharedPart(ins), QStringLiteral("Ch 4"));

    // ... and the browser's Cancel restores the block through the strip
    // effects: one notice of the block, none of the tracks, and the window
    // shows the type and part again with no call into it.
    QSignalSpy effects(&ctx.doc.notifier(), &SongNotifier::effectsChanged);
    QSignalSpy tracks(&ctx.doc.notifier(), &SongNotifier::tracksChanged);
    sent.Sent.clear();
    EXPECT_GT(fx.applyBlock(taken), 0);
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0][0].value<EffectBlockRef>().name(), QStringLiteral("insertion2"));
    EXPECT_EQ(tracks.size(), 0);
    EXPECT_EQ(ins->typeLabel()->text(), QStringLiteral("Hall 1"));
    EXPECT_EQ(sharedPart(ins), QStringLiteral("Ch 1"));
    EXPECT_EQ(block.rowName(), QStringLiteral("Hall 1"));
    EXPECT_EQ(fx.readBlock(2), taken);
    // The live sends went through the strip effects' output only once each.
    EXPECT_EQ(fx.applyBlock(taken), 0);
}

// The label a sound browser gives a block is what its open editor and its
// panel button show, through the block's notice alone; a new sound name of
// the strip replaces it, and the editor's part menu gives the part's own.
TEST(BlockEditorShared, OpenInsertionWindowAndButtonShowTheLabelABrowserGave)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_GE(songs.size(), 1);
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 80;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha PSR-S970");
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    AppContext& ctx = *p.ctx;
    const EffectModelDescriptor* d = EffectDescriptor(80);
    ASSERT_NE(d, nullptr);
    ModelEffectRecords& rec = ctx.effects.of(d->Row->Id);
    BlockEditorWindow* ins = sharedEditor(ctx, EffectWindowKind::Insertion, 2);
    ASSERT_NE(ins, nullptr);
    ins->SetShown(true);
    auto* button = p.form->findChild<TStripButton*>(QStringLiteral("Btn_YamahaDSP2"));
    ASSERT_NE(button, nullptr);
    Song& song = ctx.doc.song();
    for (int s = 0; s < 16; ++s) song.MidiData[size_t(s)].MidiChannel = int8_t(s);

    effecttest::SentSysex sent;
    RecordStripEffects fx(ctx.doc, rec, *d, &sent);
    BlockController& block = rec.blockController(ctx.doc, *d, EffectBlockId::Insertion, 2);
    fx.setBlockType(2, sharedRow(block, "Room 1"));
    fx.setBlockPart(2, 3);
    fx.setBlockLabel(2, QStringLiteral("Ch 4 - Grand Piano"));
    EXPECT_EQ(ins->partLabel()->text(), QStringLiteral("Ch 4 - Grand Piano"));
    EXPECT_EQ(button->State(), QStringLiteral("Button on"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Room 1\nCh 4 - Grand Piano"));
    // A slider step leaves it.
    EXPECT_TRUE(fx.setBlockParameter(2, 10, 90) || fx.setBlockParameter(2, 10, 91));
    EXPECT_EQ(ins->partLabel()->text(), QStringLiteral("Ch 4 - Grand Piano"));

    // A block let go and named after the strip, as a "Through" voice does.
    fx.setBlockPart(2, BlockController::kPartOff);
    fx.setBlockLabel(2, QStringLiteral("Ch 4"));
    EXPECT_EQ(ins->partLabel()->text(), QStringLiteral("Ch 4"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Room 1\nCh 4"));

    // The strip's new sound name, as the mixer spreads it, stays at the next look.
    fx.setBlockPart(2, 3);
    ins->SetPartNumberText(QStringLiteral("Ch 4 - Strings"));
    EXPECT_TRUE(fx.setBlockParameter(2, 10, 80) || fx.setBlockParameter(2, 10, 81));
    EXPECT_EQ(ins->partLabel()->text(), QStringLiteral("Ch 4 - Strings"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Room 1\nCh 4 - Strings"));

    // The editor's part menu: the part's own label.
    ins->ChoosePartItem(BlockController::kItemOff);
    EXPECT_EQ(ins->partLabel()->text(), QStringLiteral("Off"));
    EXPECT_EQ(block.label(), QStringLiteral("Off"));
    EXPECT_TRUE(ins->grab().save(windowtest::artifact(QStringLiteral("block_editor_label_off"))));
}
