// The auto-revoicer window in the running program: opened from the Edit
// menu, a rule saved from a browser, the grid, replacing and deleting.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "sounds/GmOrderedSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/browser/SoundBrowser.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/AutoRevoicerForm.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vlx;
using soundtest::clickRow;
using windowtest::artifact;

namespace {

TRevoicerRec handRule(int from, int to)
{
    TRevoicerRec r;
    r.SourceVoicePatch = from;
    r.SourceVoiceName = QStringLiteral("Voice %1").arg(from);
    r.DestVoiceCC32 = 1;
    r.DestVoicePatch = to;
    r.DestVoiceName = QStringLiteral("Voice %1 var").arg(to);
    return r;
}

void sendKey(QWidget* to, QEvent::Type type, int code, const QString& text = {})
{
    QKeyEvent e(type, code, Qt::NoModifier, text);
    QApplication::sendEvent(to, &e);
}

}  // namespace

TEST(AutoRevoicerWindow, RulesFromTheBrowserGridReplaceAndDelete)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    auto* revoicer = qobject_cast<TAutoRevoicerForm*>(p.form->window(QStringLiteral("TAutoRevoicerForm")));
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(revoicer, nullptr);
    QAction* item = p.form->findChild<QAction*>(QStringLiteral("MME_AutoRevoicer"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(revoicer->isVisible());
    EXPECT_EQ(revoicer->windowTitle(), " Auto Revoicer - Yamaha XG Soundset");

    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(s)];
        if (s != 9 && d.Active && d.Patch >= 0 && d.DrumPart == 0) strip = s;
    }
    ASSERT_GE(strip, 0);
    sounds->L_Patch00DblClick(strip);
    TGmOrderedPatches* browser = sounds->browserWindow(19);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->Btn_SaveToRevoicer, nullptr);
    EXPECT_TRUE(browser->Btn_SaveToRevoicer->isVisible());
    EXPECT_FALSE(browser->Btn_SaveToRevoicer->isEnabled());
    const int from = browser->browser().Patch;
    const GmOrderedSet* set = p.ctx->soundNames->gmOrderedSet(19);
    int to = 0;
    while (to == from || set->Map[size_t(to)].size() < 2) ++to;
    clickRow(browser->LB_Categories, to / 8);
    clickRow(browser->LB_CapitalTones, to % 8);
    clickRow(browser->LB_Variations, 1);
    ASSERT_TRUE(browser->Btn_SaveToRevoicer->isEnabled());
    QTest::mouseClick(browser->Btn_SaveToRevoicer, Qt::LeftButton);
    ASSERT_EQ(revoicer->rules().RevoicerArray.size(), 1u);
    EXPECT_EQ(revoicer->ASG_Revoicer->item(0, 0)->text(), "1");
    EXPECT_EQ(revoicer->ASG_Revoicer->item(0, 4)->text(), QStringLiteral("0/%1/%2").arg(set->Map[size_t(to)][1].CC32).arg(to));
    browser->Btn_CancelClick();

    revoicer->SaveChoice(handRule(120, 121));
    revoicer->SaveChoice(handRule(122, 123));
    EXPECT_EQ(revoicer->ASG_Revoicer->item(2, 1)->text(), "Voice 122");
    EXPECT_TRUE(revoicer->grab().save(artifact(QStringLiteral("auto_revoicer_en"))));

    // Replacing: the strip's program changes of the opening sound now play the choice.
    p.ctx->SongChanged = false;
    QTest::mouseClick(revoicer->Btn_Revoice, Qt::LeftButton);
    EXPECT_TRUE(p.ctx->SongChanged);
    EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].PatchEvent->Value[0], to);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join("; ").toStdString();

    // Deleting the selected rule; Esc closes and the browser's button goes.
    revoicer->ASG_Revoicer->setCurrentCell(1, 0);
    QTest::mouseClick(revoicer->Btn_Delete, Qt::LeftButton);
    ASSERT_EQ(revoicer->rules().RevoicerArray.size(), 2u);
    EXPECT_EQ(revoicer->ASG_Revoicer->item(1, 1)->text(), "Voice 122");
    EXPECT_TRUE(revoicer->ASG_Revoicer->item(2, 1)->text().isEmpty());
    QTest::keyClick(revoicer, Qt::Key_Escape);
    EXPECT_FALSE(revoicer->isVisible());
    EXPECT_EQ(revoicer->Tag, 0);
}

// A program change without bank selects after a replacement ends the
// command with its message; the replacement stays, the strip is named anew,
// and the browsers stay as they were.
TEST(AutoRevoicerWindow, AMessageAfterAReplacementLeavesTheBrowsersShown)
{
    // Its first strip changes its program often in one track.
    const QString song = QStringLiteral("/usr/share/games/openttd/baseset/openmsx/no_work_song_redfarn.mid");
    ASSERT_TRUE(QFile::exists(song)) << "the openttd-openmsx package is missing";
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(song));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    auto* revoicer = qobject_cast<TAutoRevoicerForm*>(p.form->window(QStringLiteral("TAutoRevoicerForm")));
    ASSERT_TRUE(sounds && revoicer);
    revoicer->Launch();
    const TMidiChannelData& d = p.ctx->song.MidiData[0];
    ASSERT_TRUE(d.Active && d.PatchEvent);
    // The next program change of the strip loses its bank select MSB (the
    // controller becomes a modulation wheel).
    PtrMidiEvent next = d.PatchEvent->NextEvent;
    while (next && next->Command != 0xC0) next = next->NextEvent;
    ASSERT_TRUE(next && next->NextEvent);
    for (PtrMidiEvent e = d.PatchEvent->NextEvent; e != next; e = e->NextEvent)
        if (e->Command == 0xB0 && e->Value[0] == 0) e->Value[0] = 1;
    TRevoicerRec r = handRule(d.Patch, (d.Patch + 1) % 128);
    r.SourceVoiceCC00 = d.CtrlArray[0].CtrlEvent->Value[1];
    r.SourceVoiceCC32 = d.CtrlArray[32].CtrlEvent->Value[1];
    revoicer->SaveChoice(r);
    sounds->L_Patch00DblClick(0);
    TGmOrderedPatches* browser = sounds->browserWindow(19);
    ASSERT_TRUE(browser && browser->isVisible());

    p.messages.clear();
    QTest::mouseClick(revoicer->Btn_Revoice, Qt::LeftButton);
    EXPECT_EQ(d.PatchEvent->Value[0], (r.SourceVoicePatch + 1) % 128);
    ASSERT_EQ(p.messages.size(), 1);
    EXPECT_TRUE(p.messages[0].endsWith(": Kanal 0 - Ctrl00 fehlt!")) << p.messages[0].toStdString();
    EXPECT_TRUE(browser->isVisible());
}

// The rules follow the main output's model: the settings window's OK reloads
// them while the window is shown, and so does a strip's change of output when
// the main model differs from the one loaded.
TEST(AutoRevoicerWindow, RulesReloadAfterSettingsOkAndARoutingChange)
{
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(soundtest::corpusSongs().first()));
    auto* revoicer = qobject_cast<TAutoRevoicerForm*>(p.form->window(QStringLiteral("TAutoRevoicerForm")));
    auto* options = qobject_cast<QDialog*>(p.form->window(QStringLiteral("TOptionsForm")));
    ASSERT_TRUE(revoicer && options);
    revoicer->Launch();
    ASSERT_EQ(revoicer->rules().LoadedInstrumentIndex, 19);

    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
    emit options->accepted();
    EXPECT_EQ(revoicer->rules().LoadedInstrumentIndex, 87);
    EXPECT_EQ(revoicer->windowTitle(), " Auto Revoicer - Yamaha Genos");

    // Hidden: the settings window leaves the rules alone; a routing change reloads them.
    revoicer->close();
    p.ctx->MidiRouting[0].InstrumValue = 62;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 4");
    emit options->accepted();
    EXPECT_EQ(revoicer->rules().LoadedInstrumentIndex, 87);
    ASSERT_TRUE(p.ctx->mixerContext.RoutesChanged);
    p.ctx->mixerContext.RoutesChanged();
    EXPECT_EQ(revoicer->rules().LoadedInstrumentIndex, 62);
}

// The window keeps only Esc: note keys, the octave keys and Space reach the
// shortcut keys also while the rule grid or a button has the focus, and the
// grid still moves with the arrow keys.
TEST(AutoRevoicerWindow, KeysPassTheGridAndButtonsToTheShortcutKeys)
{
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(soundtest::corpusSongs().first()));
    auto* revoicer = qobject_cast<TAutoRevoicerForm*>(p.form->window(QStringLiteral("TAutoRevoicerForm")));
    auto* kb = qobject_cast<TVirtualKeysForm*>(p.form->window(QStringLiteral("TVirtualKeysForm")));
    ASSERT_TRUE(revoicer && kb);
    revoicer->Launch();
    revoicer->SaveChoice(handRule(120, 121));
    revoicer->SaveChoice(handRule(122, 123));
    QTableWidget* grid = revoicer->ASG_Revoicer;
    grid->setCurrentCell(0, 0);
    grid->setFocus();
    ASSERT_EQ(revoicer->focusWidget(), grid);

    sendKey(grid, QEvent::KeyPress, Qt::Key_A, "a");
    EXPECT_TRUE(kb->Keys.Pressed(0));
    EXPECT_TRUE(kb->Keys.Sounding(60));
    sendKey(grid, QEvent::KeyRelease, Qt::Key_A, "a");
    EXPECT_FALSE(kb->Keys.Pressed(0));
    EXPECT_FALSE(kb->Keys.Sounding(60));
    sendKey(grid, QEvent::KeyPress, Qt::Key_M, "m");
    sendKey(grid, QEvent::KeyRelease, Qt::Key_M, "m");
    EXPECT_EQ(kb->Keys.PlayOctave, 1);
    sendKey(grid, QEvent::KeyPress, Qt::Key_Space, " ");
    sendKey(grid, QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_TRUE(p.ctx->IsPlaying());
    sendKey(grid, QEvent::KeyPress, Qt::Key_Space, " ");
    sendKey(grid, QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_FALSE(p.ctx->IsPlaying());
    EXPECT_EQ(grid->currentRow(), 0);
    sendKey(grid, QEvent::KeyPress, Qt::Key_Down);
    sendKey(grid, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);

    // Space on the focused Delete button plays; the rule stays.
    revoicer->Btn_Delete->setFocus();
    sendKey(revoicer->Btn_Delete, QEvent::KeyPress, Qt::Key_Space, " ");
    sendKey(revoicer->Btn_Delete, QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_TRUE(p.ctx->IsPlaying());
    EXPECT_EQ(revoicer->rules().RevoicerArray.size(), 2u);
    p.form->Transport->StopButtonClick();

    sendKey(grid, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(revoicer->isVisible());
    EXPECT_EQ(revoicer->Tag, 0);
}
