// The Motif part insertion and master effect editors in the program: made by
// the set-up when a song is opened for a Motif rack, an insertion edit lights
// the part's A label in the sound window, the panel's FX button shows and
// hides the master effect editor, and the next song shows every insertion
// "Thru" again.
#include "app/ui/EffectPanel.h"
#include "effects/ui/BlockEditorWindow.h"
#include "mixer/EffectButtons.h"
#include "mixer/ui/MixerWidgets.h"
#include "sounds/SoundsTestUtil.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundsUiUtil.h"
#include "support/WindowTestUtil.h"

#include <QLabel>

using namespace vlx;

TEST(MotifInsertProgram, EditorsLightsAndTheFxButton)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_GE(songs.size(), 2);
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 69;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Motif XF");
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.MotifDSPsEnabled = true;
    p.ctx->settings.MotifMasterEQFX = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    const EffectModelDesc* m = EffectModel(69);
    ASSERT_NE(m, nullptr);
    for (int dsp = 0; dsp < 32; ++dsp)
        ASSERT_NE(dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, dsp)),
                  nullptr)
            << dsp;
    auto* ins = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, 2));
    auto* master = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::MasterEffect));
    ASSERT_NE(ins, nullptr);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(ins->findChild<QLabel*>(QStringLiteral("L_FormCaption"))->text(), QStringLiteral("Motif XF Insert A"));

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    // Parts 1 to 8 use their insertions as the loader leaves them.
    EXPECT_EQ(sounds->L_MotifInsertA[1]->styleSheet(), QStringLiteral("color: #d8d2c7;"));
    ins->ChooseRow(5);
    EXPECT_EQ(sounds->L_MotifInsertA[1]->styleSheet(), QStringLiteral("color: #1265e1;"));
    EXPECT_EQ(sounds->L_MotifInsertB[1]->styleSheet(), QStringLiteral("color: #d8d2c7;"));
    EXPECT_TRUE(p.ctx->SongChanged);
    ins->ChooseRow(53);   // "Thru", which the part's voice plays without an effect of its own
    EXPECT_EQ(sounds->L_MotifInsertA[1]->styleSheet(), QStringLiteral("color: #d8d2c7;"));

    p.form->Effects->Btn_YamahaDSP1Click(5);
    EXPECT_TRUE(master->isVisible());
    p.form->Effects->Btn_YamahaDSP1Click(5);
    EXPECT_FALSE(master->isVisible());
    // "Fx" is lit while the master effect holds anything of the song's own;
    // no insertion edit lights a panel button.
    TStripButton* fx = p.form->Effects->buttonFor(QStringLiteral("master-effect"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->objectName(), QStringLiteral("Btn_YamahaDSP5"));
    EXPECT_EQ(p.form->Effects->buttonFor(QStringLiteral("insertion5")), nullptr);
    master->ChooseRow(4);
    EXPECT_EQ(fx->State(), QStringLiteral("Button on"));
    master->ChooseRow(3);
    EXPECT_EQ(fx->State(), QStringLiteral("Button off"));
    ins->ChooseRow(7);
    EXPECT_EQ(fx->State(), QStringLiteral("Button off"));

    ins->ChooseRow(5);
    p.form->Prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
    ASSERT_TRUE(p.form->OpenChosenFile(songs[1]));
    EXPECT_EQ(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, 2), ins);
    EXPECT_EQ(ins->typeLabel()->text(), QStringLiteral("Thru"));
    EXPECT_EQ(ins->height(), 116);
    EXPECT_TRUE(ins->partLabel()->text().startsWith(QLatin1String("Ch"))) << ins->partLabel()->text().toStdString();
}

// A voice chosen in the Motif XF browser shows its insertion types in its
// part's A and B editors, its events left off (the voice plays them itself).
TEST(MotifInsertProgram, AVoiceChosenInTheBrowserShowsInItsPartsEditors)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 69;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Motif XF");
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.MotifDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s)
        if (s != 9 && p.ctx->song.MidiData[size_t(s)].Active && p.ctx->song.MidiData[size_t(s)].Patch >= 0) strip = s;
    ASSERT_GE(strip, 0);
    const EffectModelDesc* m = EffectModel(69);
    ASSERT_NE(m, nullptr);
    auto* a = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, 2 * strip));
    auto* b = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, 2 * strip + 1));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(69);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    GroupedBrowser& browser = w->browser();
    browser.SwitchGroup(browser.Set.groupIndex("presets"));
    w->ShowState();
    auto rowOf = [](QListWidget* list, const QString& text) {
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->text() == text) return r;
        return -1;
    };
    const int category = rowOf(w->LB_Categories, QStringLiteral("Piano_APno"));
    ASSERT_GE(category, 0);
    soundtest::clickRow(w->LB_Categories, category);
    const int row = rowOf(w->LB_Sounds, QStringLiteral("Full Concert Grand"));
    ASSERT_GE(row, 0);
    soundtest::clickRow(w->LB_Sounds, row);

    EXPECT_EQ(a->typeLabel()->text(), QStringLiteral("VCM EQ 501"));
    EXPECT_EQ(b->typeLabel()->text(), QStringLiteral("Damper Resonance"));
    // The editors know the voice's own setting: its events are measured against it.
    EXPECT_EQ(a->controller().voice().FxIndex, 47);
    EXPECT_EQ(b->controller().voice().FxIndex, 50);
    w->Btn_CancelClick();
}
