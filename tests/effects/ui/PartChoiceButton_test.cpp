// A part chosen in a block editor's part menu: the main window's block
// button names the part as the editor's part field does, the strip's sound
// name included where the menu item carries it.
#include "app/ui/MainForm.h"
#include "effects/ui/BlockEditorWindow.h"
#include "mixer/ui/MixerWidgets.h"
#include "sounds/SoundsTestUtil.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace vlx;

// Each table row gets a fresh program routed to its model, with the first corpus song opened in
// it. The block editor is looked up by model id, kind and index, and the main window's button by
// its object name. The part is picked by triggering the menu's own action, and that action's text
// is then the expected value for both label and tooltip, so no sound name is written into the
// test.
TEST(PartChoiceButton, ButtonNamesThePartAsTheEditorShowsIt)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    const struct {
        int code;
        const char* instrument;
        EffectWindowKind kind;
        // The index passed to Find: the insertion rows use the number in their button's name (2
        // with DSP2), the variation rows pass 0 and go with DSP1.
        int dsp;
        const char* button;
    } cases[] = {
        {9, "Yamaha Tyros", EffectWindowKind::Variation, 0, "Btn_YamahaDSP1"},
        {9, "Yamaha Tyros", EffectWindowKind::Insertion, 2, "Btn_YamahaDSP2"},
        {62, "Yamaha Tyros 4", EffectWindowKind::Variation, 0, "Btn_YamahaDSP1"},
        {74, "Yamaha Tyros 5", EffectWindowKind::Insertion, 3, "Btn_YamahaDSP3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + std::string(" of ") + c.instrument);
        windowtest::Program p("en");
        // Routing and switches are set before the song is opened, because opening it makes the
        // editors for the routed model.
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(c.instrument);
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.YamahaDSPsEnabled = true;
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        auto* w = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(EffectModel(c.code)->Id, c.kind, c.dsp));
        ASSERT_NE(w, nullptr);
        auto* button = p.form->findChild<TStripButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        w->SetShown(true);
        w->ChooseRow(0);
        // Strip 1 plays a sound: its item reads "Ch 1 - <sound>".
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("Panel_PartNumber")), Qt::LeftButton);
        QAction* strip1 = nullptr;
        // The prefix runs through the dash, so "Ch 10 - " cannot match.
        for (QAction* a : w->partMenu()->actions())
            if (a->text().startsWith(QStringLiteral("Ch 1 - "))) strip1 = a;
        ASSERT_NE(strip1, nullptr);
        strip1->trigger();
        QApplication::processEvents();
        EXPECT_EQ(w->partLabel()->text(), strip1->text());
        EXPECT_EQ(button->toolTip(), w->typeLabel()->text() + u'\n' + strip1->text());
        // "Off" names itself again.
        for (QAction* a : w->partMenu()->actions())
            if (a->text() == QStringLiteral("Off")) a->trigger();
        EXPECT_EQ(w->partLabel()->text(), QStringLiteral("Off"));
        EXPECT_EQ(button->toolTip(), w->typeLabel()->text() + QStringLiteral("\nOff"));
    }
}
