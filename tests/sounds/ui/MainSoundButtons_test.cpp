// The main window's Sounds button, its effect-block buttons for the main
// output's model, and the insertion of a program change offered by the
// sound window, in the running program with corpus songs.
#include "support/WindowTestUtil.h"

#include "mixer/ui/EffectFakes.h"
#include "sounds/SoundsTestUtil.h"

#include "app/ui/EffectPanel.h"
#include "core/MidiFileReader.h"
#include "mixer/ui/MixerWidgets.h"
#include "sounds/ui/PatchesForm.h"

#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace vlx;
using windowtest::artifact;

namespace {

TEffectPanel* panelOf(TMainForm& form) { return form.findChild<TEffectPanel*>(QStringLiteral("EffectPanel")); }

QString song(const char* name)
{
    return QStringLiteral("/usr/share/games/openttd/baseset/openmsx/") + QLatin1String(name);
}

// A press of a panel button as the mouse makes it (with Alt when asked).
void press(QWidget* button, bool alt = false)
{
    QTest::mousePress(button, Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier);
    QTest::mouseRelease(button, Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier);
}

}  // namespace

TEST(MainSoundButtons, GenosPanelTogglesItsEditorsAndSwitchesAPartWithAlt)
{
    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    windowtest::Program p("en");
    effectfake::Factory editors;
    p.form->EffectWindowFactory = &editors;
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
    p.ctx->settings.YamahaMasterEQ = false;
    ASSERT_TRUE(p.form->OpenChosenFile(song("5432gone_redfarn.mid")));
    TEffectPanel* panel = panelOf(*p.form);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Panel_GenosDSPs->isVisible());
    EXPECT_FALSE(panel->Panel_YamahaDSPs->isVisible());
    EXPECT_TRUE(panel->L_TrackEqualizer->isVisible());

    auto* dsp3 = p.form->findChild<TStripButton*>(QStringLiteral("Btn_GenosDSP3"));
    ASSERT_NE(dsp3, nullptr);
    auto* editor = effectfake::editor(*p.ctx->effectWindows, EffectModelId::Genos, EffectWindowKind::Insertion, 3);
    ASSERT_NE(editor, nullptr);
    press(dsp3);
    EXPECT_TRUE(editor->Shown);
    // The song does not set block 3: its button stays off with the window shown.
    EXPECT_EQ(dsp3->State(), QStringLiteral("Button off"));
    EXPECT_TRUE(p.form->grab().save(artifact(QStringLiteral("main_effect_buttons_genos"))));
    press(dsp3);
    EXPECT_FALSE(editor->Shown);
    EXPECT_EQ(dsp3->State(), QStringLiteral("Button off"));

    // Alt: the block on strip 2 goes Off (the button with it) and comes back.
    editor->Part = 2;
    press(dsp3, true);
    EXPECT_EQ(editor->Part, 127);
    EXPECT_EQ(dsp3->State(), QStringLiteral("Button off"));
    press(dsp3, true);
    EXPECT_EQ(editor->Part, 2);

    // The master EQ is not in use: its message, nothing shown.
    press(p.form->findChild<TStripButton*>(QStringLiteral("Btn_GenosMasterEQ")));
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.last(), QStringLiteral("Please enabled \"Master Equalizer\", to gain access to the Master EQ."));

    // The sound names reach the editors' part menus: strip 0's item names its sound.
    const QString item = editor->Items[0];
    EXPECT_TRUE(item.startsWith(QLatin1String("Ch 1 - "))) << item.toStdString();
    p.form->EffectWindowFactory = nullptr;
}

TEST(MainSoundButtons, YamahaPanelForATyrosAndNoneForTheXGSet)
{
    windowtest::Program p("de");
    effectfake::Factory editors;
    p.form->EffectWindowFactory = &editors;
    p.ctx->MidiRouting[0].InstrumValue = 62;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 4");
    ASSERT_TRUE(p.form->OpenChosenFile(song("5432gone_redfarn.mid")));
    TEffectPanel* panel = panelOf(*p.form);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Panel_YamahaDSPs->isVisible());
    EXPECT_FALSE(panel->Panel_GenosDSPs->isVisible());
    p.ctx->settings.AutoSysex = false;
    panel->Btn_YamahaDSP1Click(1);
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.last(),
              QStringLiteral("Bitte aktivieren Sie \"Sysex automatisch anpassen\" um Zugang zu den DSPs zu bekommen."));
    p.ctx->settings.AutoSysex = true;
    panel->Btn_YamahaDSP1Click(kYamahaReverbTag);
    EXPECT_TRUE(effectfake::editor(*p.ctx->effectWindows, EffectModelId::Tyros4, EffectWindowKind::Reverb)->Shown);
    EXPECT_TRUE(p.form->grab().save(artifact(QStringLiteral("main_effect_buttons_tyros4"))));

    // The XG set has no effect editors: no panel, no Equalizer label.
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(song("5432gone_redfarn.mid")));
    EXPECT_FALSE(panel->Panel_YamahaDSPs->isVisible());
    EXPECT_FALSE(panel->Panel_GenosDSPs->isVisible());
    EXPECT_FALSE(panel->L_TrackEqualizer->isVisible());
    EXPECT_TRUE(p.form->grab().save(artifact(QStringLiteral("main_effect_buttons_xg"))));
    p.form->EffectWindowFactory = nullptr;
}

TEST(MainSoundButtons, SoundsButtonShowsAndHidesTheSoundWindow)
{
    windowtest::Program p("en");
    TEffectPanel* panel = panelOf(*p.form);
    ASSERT_NE(panel, nullptr);
    // Without a song nothing happens.
    panel->Btn_SoundsClick();
    EXPECT_EQ(panel->Btn_Sounds->State(), QStringLiteral("Button off"));
    ASSERT_TRUE(p.form->OpenChosenFile(song("5432gone_redfarn.mid")));
    press(panel->Btn_Sounds);
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->isVisible());
    EXPECT_EQ(panel->Btn_Sounds->State(), QStringLiteral("Button on"));
    press(panel->Btn_Sounds);
    EXPECT_FALSE(sounds->isVisible());
    EXPECT_EQ(panel->Btn_Sounds->State(), QStringLiteral("Button off"));
    // Closed by its own close box (Esc here): the button goes off, the next click shows it again.
    press(panel->Btn_Sounds);
    QTest::keyClick(sounds, Qt::Key_Escape);
    EXPECT_FALSE(sounds->isVisible());
    EXPECT_EQ(panel->Btn_Sounds->State(), QStringLiteral("Button off"));
    press(panel->Btn_Sounds);
    EXPECT_TRUE(sounds->isVisible());
}

TEST(MainSoundButtons, InsertedProgramChangeIsSavedAtItsTick)
{
    windowtest::Program p("en");
    // A set with banks: the GM set's name lookup would switch the bank selects off again.
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    QFile f(p.dir.path() + "/later.mid");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(soundtest::laterStripSong());
    f.close();
    ASSERT_TRUE(p.form->OpenChosenFile(f.fileName()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    // Channel 3 has no program change.
    const int strip = 2;
    ASSERT_TRUE(p.ctx->song.MidiData[strip].Active);
    ASSERT_EQ(p.ctx->song.MidiData[strip].PatchEvent, nullptr);
    EXPECT_TRUE(sounds->L_Patch[strip]->text().isEmpty());
    // A right-click on the row offers the insertion; the question is answered Yes.
    sounds->L_Patch00MouseUp(strip, Qt::RightButton, sounds->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(sounds->PopupMenu_InsertPatch->isVisible());
    sounds->PopupMenu_InsertPatch->hide();
    sounds->PM_InsertPatchClick();
    EXPECT_FALSE(sounds->L_Patch[strip]->text().isEmpty()) << "the row names the new sound";
    EXPECT_TRUE(p.ctx->SongChanged);

    const QString path = p.dir.path() + "/inserted.mid";
    p.form->Prompts.ChooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) {
        return path;
    };
    p.form->MMF_SaveFileAsFormat1Click();
    Song saved;
    DecodeOptions opt;
    DecodeState st;
    ASSERT_TRUE(ReadMidiFile(path, saved, opt, st, nullptr));
    // Channel 3: bank MSB 0 at 304, LSB 0 at 306, program 0 at 308 (300 + 4 x 2), before its note at 960.
    std::vector<std::tuple<int32_t, int, int, int>> got;
    for (const TMyTrack& t : saved.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->isChannelMessage() && e->channel() == 2 && e->isActive() &&
                (e->kind() == 0xC0 || e->kind() == 0x90 || (e->kind() == 0xB0 && (e->Value[0] == 0 || e->Value[0] == 32))))
                got.emplace_back(e->Position, e->Command, e->Value[0], e->kind() == 0xC0 ? 0 : e->Value[1]);
    const std::vector<std::tuple<int32_t, int, int, int>> want = {
        {304, 0xB2, 0, 0}, {306, 0xB2, 32, 0}, {308, 0xC2, 0, 0}, {960, 0x92, 64, 90}};
    EXPECT_EQ(got, want);
}
