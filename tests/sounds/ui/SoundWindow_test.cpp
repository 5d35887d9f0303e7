// The sound window and a GM-ordered browser in the running program: a corpus
// song, a double-click on a strip, a variation picked in the lists, OK, and
// the saved file holding the new bank select and program.
#include "support/WindowTestUtil.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/MidiFileReader.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "playback/ui/TransportControls.h"
#include "app/EditLaunchers.h"
#include "app/ui/EditMenu.h"
#include "editors/ui/DrumEditorForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace vlx;
using windowtest::artifact;

using soundtest::clickRow;
using soundtest::corpusSongs;
using soundtest::firstSound;

namespace {

// The first strip in use with a program, the drums left out.
int firstMelodicStrip(const Song& song)
{
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) return s;
    return -1;
}

}  // namespace

TEST(SoundWindow, DoubleClickVariationOkAndSave)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    windowtest::Program p("en");
    // The main output plays the XG set.
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    // Strip 1: the first melodic strip in use with a program.
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(s)];
        if (s != 9 && d.Active && d.Patch >= 0) strip = s;
    }
    ASSERT_GE(strip, 0);
    EXPECT_FALSE(sounds->L_Patch[size_t(strip)]->text().isEmpty());
    EXPECT_TRUE(sounds->grab().save(artifact(QStringLiteral("sound_window_en"))));
    const soundtest::FirstSound before = firstSound(p.ctx->song, strip);

    sounds->L_Patch00DblClick(strip);
    TGmOrderedPatches* browser = sounds->browserWindow(19);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(sounds->DisplayedMidiIndex(), strip);
    EXPECT_TRUE(browser->windowTitle().startsWith(QLatin1String("Yamaha XG sound set - midi-channel ")));

    // A program with variations, then its second variation.
    const GmOrderedSet* set = p.ctx->soundNames->gmOrderedSet(19);
    ASSERT_NE(set, nullptr);
    int program = 0;
    while (set->Map[size_t(program)].size() < 2) ++program;
    clickRow(browser->LB_Categories, program / 8);
    clickRow(browser->LB_CapitalTones, program % 8);
    ASSERT_GE(browser->LB_Variations->count(), 2);
    clickRow(browser->LB_Variations, 1);
    const TPatch chosen = set->Map[size_t(program)][1];
    EXPECT_EQ(browser->LB_Variations->currentRow(), 1);
    EXPECT_TRUE(browser->grab().save(artifact(QStringLiteral("browser_xg_en"))));

    QTest::mouseClick(browser->Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(sounds->DisplayedMidiIndex(), -1);
    EXPECT_TRUE(p.ctx->SongChanged);

    const QString path = p.dir.path() + "/chosen.mid";
    p.form->Prompts.ChooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) {
        return path;
    };
    p.form->MMF_SaveFileAsFormat1Click();
    ASSERT_TRUE(QFileInfo::exists(path)) << p.messages.join("; ").toStdString();
    Song saved;
    DecodeOptions opt;
    DecodeState st;
    ASSERT_TRUE(ReadMidiFile(path, saved, opt, st, nullptr));
    const soundtest::FirstSound after = firstSound(saved, strip);
    EXPECT_EQ(after.Program, program);
    EXPECT_EQ(after.Msb, chosen.CC00);
    EXPECT_EQ(after.Lsb, chosen.CC32);
    EXPECT_EQ(after.Tick, before.Tick);
}

TEST(SoundWindow, CancelRestoresAndEscCloses)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("de");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    const int strip = firstMelodicStrip(p.ctx->song);
    ASSERT_GE(strip, 0);
    const int8_t program = p.ctx->song.MidiData[size_t(strip)].Patch;
    sounds->L_Patch00DblClick(strip);
    TGmOrderedPatches* gm = sounds->browserWindow(0);
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->windowTitle().startsWith(QLatin1String("GM Soundset - Midikanal ")));
    EXPECT_EQ(gm->Btn_SaveToRevoicer, nullptr);
    EXPECT_EQ(gm->Btn_GoToFirstNote, nullptr);
    clickRow(gm->LB_Categories, 2);
    clickRow(gm->LB_CapitalTones, 5);
    EXPECT_EQ(gm->browser().Patch, 21);
    EXPECT_TRUE(gm->grab().save(artifact(QStringLiteral("browser_gm_de"))));
    // Enter does nothing in the GM browser; Esc cancels.
    QTest::keyClick(gm, Qt::Key_Return);
    EXPECT_TRUE(gm->isVisible());
    QTest::keyClick(gm, Qt::Key_Escape);
    EXPECT_FALSE(gm->isVisible());
    EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].Patch, program);
    EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].PatchEvent->Value[0], uint8_t(program));

    // A double-click on a strip without a program, or without a song, opens nothing.
    QTest::keyClick(sounds, Qt::Key_Escape);
    EXPECT_FALSE(sounds->isVisible());
}

// The Stop button while stopped goes back to the song's start: an open
// browser shows again what its strip plays there.
TEST(SoundWindow, OpenBrowserFollowsTheReturnToTheStart)
{
    // A corpus song with a melodic strip whose program changes later on.
    windowtest::Program p("en");
    int strip = -1;
    int32_t later = -1;
    for (const QString& f : corpusSongs()) {
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        const Song& song = p.ctx->song;
        for (int s = 0; s < 16 && strip < 0; ++s) {
            const PtrMidiEvent first = song.FirstPatches[size_t(s)];
            if (s == 9 || !first || !song.MidiData[size_t(s)].Active) continue;
            for (const TMyTrack& t : song.MidiTrack)
                for (PtrMidiEvent e = t.TrkFirstEvent; e && later < 0; e = e->NextEvent)
                    if (e->isActive() && e->Command == first->Command && e->Position > first->Position &&
                        e->Value[0] != first->Value[0])
                        later = e->TimePosition;
            if (later >= 0) strip = s;
        }
        if (strip >= 0) break;
    }
    ASSERT_GE(strip, 0) << "no corpus song with a later program change";
    const int firstProgram = p.ctx->song.FirstPatches[size_t(strip)]->Value[0];
    // Past the later program change, the browser opened there.
    TTransportControls& t = *p.form->Transport;
    t.TrackBarMouseDown(Qt::LeftButton);
    p.form->Sliders.TrackBar->setValue(later + 10);
    t.TrackBarMouseUp(Qt::LeftButton);
    ASSERT_NE(p.ctx->song.MidiData[size_t(strip)].Patch, firstProgram);
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->L_Patch00DblClick(strip);
    TGmOrderedPatches* gm = sounds->browserWindow(0);
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->isVisible());
    ASSERT_NE(gm->browser().Patch, firstProgram);
    // Back to the start: the strip's sound is its first one again, and so is the browser's.
    t.StopButtonClick();
    EXPECT_EQ(gm->browser().Patch, firstProgram);
    EXPECT_EQ(sounds->DisplayedMidiIndex(), strip);
    EXPECT_TRUE(gm->isVisible());
}

// Solos handed to the browser that shows or last served the strip: the GM
// browser silences what the solo mutes live or at the next start, where the
// mixer and the drum editor on their own send nothing while stopped. So a
// pending All Sound Off tells which way a solo went.
TEST(SoundWindow, SolosGoThroughTheBrowserOfTheStrip)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    QString song;
    for (const QString& f : songs) {
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        const TMidiChannelData& d = p.ctx->song.MidiData[9];
        if (d.Active && d.Patch >= 0 && p.ctx->LastLoad.DrumEditors[0].Enabled && firstMelodicStrip(p.ctx->song) >= 0) {
            song = f;
            break;
        }
    }
    ASSERT_FALSE(song.isEmpty()) << "no corpus song with drums on channel 10";
    TMidiPlayer& player = *p.ctx->Player;
    player.Options.GrabMidiDriver = false;
    p.ctx->settings.GrabMidiDriver = false;
    auto pending = [&] {
        std::vector<int> v;
        for (int s = 0; s < 16; ++s)
            if (player.Realtime[size_t(s)].SoundOff == 1) v.push_back(s);
        for (TRealtimeChannel& rt : player.Realtime) rt.SoundOff = kUnset;
        return v;
    };
    auto othersThan = [](int soloed) {
        std::vector<int> v;
        for (int s = 0; s < 16; ++s)
            if (s != soloed) v.push_back(s);
        return v;
    };
    pending();
    Song& s = p.ctx->song;
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);

    // The mixer's solo button of the strip a browser shows: the browser solos it.
    sounds->L_Patch00DblClick(9);
    TGmOrderedPatches* gm = sounds->browserWindow(0);
    ASSERT_TRUE(gm && gm->isVisible());
    p.form->Mixer->SoloMouseDown(9, Qt::NoModifier);
    EXPECT_TRUE(s.MidiData[9].Solo);
    EXPECT_TRUE(gm->CB_Solo->isChecked());
    EXPECT_EQ(pending(), othersThan(9));
    EXPECT_EQ(p.ctx->mixer.ActiveMidiIndex, 9);
    EXPECT_FALSE(p.form->Mixer->Btn_Mute[0]->isEnabled());

    // The first drum editor's solo with the browser closed, last opened for
    // channel 10: the browser ends the solo, and the mixer's lights follow.
    gm->Btn_OKClick();
    p.form->EditMenu->Item(EditTool::DrumEditor1)->trigger();
    TDrumEditorForm* drums = DrumEditorWindow(0);
    ASSERT_NE(drums, nullptr);
    drums->ChannelSoloClick();
    EXPECT_FALSE(s.MidiData[9].Solo);
    EXPECT_FALSE(gm->CB_Solo->isChecked());
    EXPECT_EQ(pending().size(), 16u);  // every strip is muted once when the last solo ends
    EXPECT_TRUE(p.form->Mixer->Btn_Mute[0]->isEnabled());

    // The browser last served another channel: the editor solos by itself.
    const int melodic = firstMelodicStrip(s);
    sounds->L_Patch00DblClick(melodic);
    gm->Btn_CancelClick();
    drums->ChannelSoloClick();
    EXPECT_TRUE(s.MidiData[9].Solo);
    EXPECT_TRUE(pending().empty());
    EXPECT_FALSE(gm->CB_Solo->isChecked());
    drums->ChannelSoloClick();
    // Without a shown browser the mixer's button solos by itself too.
    p.form->Mixer->SoloMouseDown(melodic, Qt::NoModifier);
    EXPECT_TRUE(s.MidiData[size_t(melodic)].Solo);
    EXPECT_TRUE(pending().empty());
}

// A drum editor on the strip's channel follows the browser's kits: a kit
// click shows the kit and holds the page switch, Cancel shows the opening
// kit again and frees the switch. Models whose browser writes the song only
// at OK show the auditioned kit all the same; a Korg bank button shows its
// bank's kit without holding the switch. OK frees the switch and leaves the
// names to the editor's next refresh, which reads them afresh.
TEST(SoundWindow, DrumEditorFollowsTheBrowsersKit)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        int code;
        const char* model;
        bool writesAtOnce;
    };
    const Case cases[] = {
        {16, "GM2 Soundset", true},
        {19, "Yamaha XG Soundset", false},
        {14, "Korg Pa1X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = c.code;
        p.ctx->MidiRouting[0].Instrument = QString::fromLatin1(c.model);
        bool found = false;
        for (const QString& f : songs) {
            ASSERT_TRUE(p.form->OpenChosenFile(f));
            const TMidiChannelData& d = p.ctx->song.MidiData[9];
            if (d.Active && d.Patch >= 0 && d.DrumPart != 0 && p.ctx->LastLoad.DrumEditors[0].Enabled) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found) << "no corpus song with drums on channel 10";
        p.form->EditMenu->Item(EditTool::DrumEditor1)->trigger();
        TDrumEditorForm* drums = DrumEditorWindow(0);
        ASSERT_NE(drums, nullptr);
        const QString opening = drums->DrumSetName;
        const TMidiChannelData& d = p.ctx->song.MidiData[9];
        const int storedPatch = d.PatchEvent->Value[0];
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->L_Patch00DblClick(9);
        TGmOrderedPatches* b = sounds->browserWindow(c.code);
        ASSERT_TRUE(b && b->isVisible());
        ASSERT_TRUE(b->LB_Drums->isVisible());
        // A kit of another name than the one playing.
        int row = -1;
        for (int r = 0; r < b->LB_Drums->count() && row < 0; ++r)
            if (!opening.contains(b->LB_Drums->item(r)->text()) && !b->LB_Drums->item(r)->text().contains(opening))
                row = r;
        ASSERT_GE(row, 0);
        clickRow(b->LB_Drums, row);
        EXPECT_NE(drums->DrumSetName, opening);
        EXPECT_TRUE(drums->L_DrumSetName->text() == drums->DrumSetName);
        EXPECT_FALSE(drums->Switch->isEnabled());
        if (!c.writesAtOnce) EXPECT_EQ(d.PatchEvent->Value[0], storedPatch);  // only auditioned
        b->Btn_CancelClick();
        EXPECT_EQ(drums->DrumSetName, opening);
        EXPECT_TRUE(drums->Switch->isEnabled());
        EXPECT_EQ(d.PatchEvent->Value[0], storedPatch);

        if (c.code == 14) {
            sounds->L_Patch00DblClick(9);
            ASSERT_TRUE(b->RB_User && b->RB_User->isVisible());
            b->RB_User->click();
            EXPECT_NE(drums->DrumSetName, opening);
            EXPECT_TRUE(drums->Switch->isEnabled());
            if (d.CtrlArray[32].CtrlEvent)  // the Pa1X writes the user kit at once
                EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], 64);
            b->Btn_CancelClick();
            EXPECT_EQ(drums->DrumSetName, opening);
        }

        // OK keeps the auditioned kit on show, frees the switch and reads no
        // kit itself: the editor's next rebuild names the kit anew.
        sounds->L_Patch00DblClick(9);
        clickRow(b->LB_Drums, row);
        const QString auditioned = drums->DrumSetName;
        EXPECT_FALSE(drums->ForceUpdate);
        b->Btn_OKClick();
        EXPECT_EQ(drums->DrumSetName, auditioned);
        EXPECT_TRUE(drums->Switch->isEnabled());
        EXPECT_TRUE(drums->ForceUpdate);
    }
}

// The browsers of several keyboard models on a corpus song, as a user opens
// them from the sound window: a melodic strip in its sound view with its
// program selected, the tenth strip in the kit view. Models without a
// browser of their own (the Motif ES) and the plain General MIDI set use the
// GM browser; the Tyros and the Sound Canvas sets have their own browser now
// (the GM-structure window, the Sound Canvas sets with their map buttons).
TEST(SoundWindow, BrowsersOfSeveralModelsOnACorpusSong)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Model {
        int code;
        const char* name;
        const char* caption;  // what the caption begins with
    };
    const Model models[] = {{0, "GM", "GM Soundset - midi-channel "},
                            {19, "XG", "Yamaha XG sound set - midi-channel "},
                            {14, "Pa1X", "Korg Pa1Xpro - midi-channel "},
                            {22, "G-70", "Roland G-70 - midi-channel "},
                            {21, "Soli", "Soli Tradition XL - midi-channel "}};
    windowtest::Program p("en");
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(m.name);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        ASSERT_GE(strip, 0);
        sounds->L_Patch00DblClick(strip);
        TGmOrderedPatches* w = sounds->browserWindow(m.code);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->windowTitle().startsWith(QLatin1String(m.caption))) << w->windowTitle().toStdString();
        const int program = p.ctx->song.MidiData[size_t(strip)].Patch;
        EXPECT_TRUE(w->LB_Categories->isVisible());
        EXPECT_EQ(w->LB_Categories->currentRow(), program / 8);
        EXPECT_EQ(w->LB_CapitalTones->currentRow(), program % 8);
        EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("browser_%1_sounds").arg(QLatin1String(m.name)))));
        w->Btn_CancelClick();
        if (p.ctx->song.MidiData[9].Active && p.ctx->song.MidiData[9].Patch >= 0) {
            sounds->L_Patch00DblClick(9);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->LB_Drums->isVisible());
            EXPECT_FALSE(w->LB_Categories->isVisible());
            EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("browser_%1_kits").arg(QLatin1String(m.name)))));
            w->Btn_CancelClick();
        }
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join("; ").toStdString();
    }
}

// The Motif insertion switches in the window: shown for a Motif XS main
// output, eight parts at most, the song's message following each click.
TEST(SoundWindow, MotifInsertSwitches)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 51;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Motif-Rack XS");
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.MotifDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    const PtrMidiEvent message = p.ctx->sysexBindings.MotifSysex;
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(sounds->MotifInsert[0]->isVisible());
    EXPECT_TRUE(sounds->L_MotifInsertA[0]->isVisible());
    EXPECT_EQ(sounds->width(), 310);
    auto switches = [&] { return message->Meta.mid(8, 3); };
    // The loader's default: parts 1 to 8 on.
    ASSERT_EQ(switches(), QByteArray::fromHex("00017f"));
    EXPECT_TRUE(sounds->grab().save(artifact(QStringLiteral("sound_window_motif_xs"))));

    sounds->MotifInsert00MouseDown(8);  // a ninth part is refused
    EXPECT_EQ(switches(), QByteArray::fromHex("00017f"));
    sounds->MotifInsert00MouseDown(2);  // part 3 off
    EXPECT_EQ(switches(), QByteArray::fromHex("00017b"));
    EXPECT_EQ(sounds->L_MotifInsertA[2]->styleSheet(), QStringLiteral("color: #000000;"));
    sounds->MotifInsert00MouseDown(8);  // now part 9 goes on
    EXPECT_EQ(switches(), QByteArray::fromHex("00037b"));
    EXPECT_TRUE(p.ctx->SongChanged);

    // The XG set shows none of it.
    p.ctx->MidiRouting[0].InstrumValue = 19;
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    EXPECT_FALSE(sounds->MotifInsert[0]->isVisible());
    EXPECT_EQ(sounds->width(), 280);
}

// The window's width and its Motif columns by the main output's model and
// the two settings: only Motif effect editing widens the window; the
// insertion switches follow the System Exclusive handling alone.
TEST(SoundWindow, MotifColumnsAndWidthByModelAndSettings)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        int code;
        const char* model;
        bool autoSysex, motifEditing;
        int width;
        bool switches, labels;
        int switchX, channelX, nameX;  // a row reads switch, labels, channel, name
    };
    const Case cases[] = {
        {69, "Yamaha Motif XF", true, true, 310, true, true, 17, 94, 119},
        {51, "Yamaha Motif-Rack XS", true, false, 280, true, false, 13, 34, 60},
        {69, "Yamaha Motif XF", true, false, 280, true, false, 13, 34, 60},
        {26, "Yamaha Motif-Rack ES", true, true, 310, true, false, 13, 34, 60},
        {26, "Yamaha Motif-Rack ES", true, false, 280, true, false, 13, 34, 48},
        {69, "Yamaha Motif XF", false, true, 280, false, false, -1, 22, 48},
        {19, "Yamaha XG Soundset", true, true, 280, false, false, -1, 22, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " sysex " << c.autoSysex << " editing " << c.motifEditing);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        p.ctx->MidiRouting[0].Instrument = QString::fromLatin1(c.model);
        p.ctx->settings.AutoSysex = c.autoSysex;
        p.ctx->settings.MotifDSPsEnabled = c.motifEditing;
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->show();
        EXPECT_EQ(sounds->width(), c.width);
        EXPECT_EQ(sounds->MotifInsert[0]->isVisible(), c.switches);
        EXPECT_EQ(sounds->MotifInsert[15]->isVisible(), c.switches);
        EXPECT_EQ(sounds->L_MotifInsertA[0]->isVisible(), c.labels);
        EXPECT_EQ(sounds->L_MotifInsertConnect[0]->isVisible(), c.labels);
        EXPECT_EQ(sounds->L_MotifInsertB[15]->isVisible(), c.labels);
        for (int row : {0, 15}) {
            SCOPED_TRACE(row);
            if (c.switches) EXPECT_EQ(sounds->MotifInsert[size_t(row)]->x(), c.switchX);
            EXPECT_EQ(sounds->L_MidiChannel[size_t(row)]->x(), c.channelX);
            EXPECT_EQ(sounds->L_Patch[size_t(row)]->x(), c.nameX);
            if (c.labels) {
                EXPECT_GT(sounds->L_MotifInsertA[size_t(row)]->x(), c.switchX);
                EXPECT_LE(sounds->L_MotifInsertB[size_t(row)]->geometry().right(), c.channelX);
            }
            EXPECT_LE(sounds->L_MidiChannel[size_t(row)]->geometry().right(), c.nameX);
        }
        if (c.code == 69 && c.autoSysex && c.motifEditing)
            EXPECT_TRUE(sounds->grab().save(artifact(QStringLiteral("sound_window_motif_xf_editing"))));
        if (c.code == 51)
            EXPECT_TRUE(sounds->grab().save(artifact(QStringLiteral("sound_window_motif_xs_no_editing"))));
    }
}

// A browser that writes each click into the song at once: the sound window's
// rows are not asked again click by click (that could let the sound
// converter rewrite other strips mid-choice); OK shows the chosen sound.
TEST(SoundWindow, RowsWaitForTheChoiceOfABrowserThatWritesAtOnce)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 16;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("GM2 Soundset");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    const int strip = firstMelodicStrip(p.ctx->song);
    ASSERT_GE(strip, 0);
    const int8_t before = p.ctx->song.MidiData[size_t(strip)].Patch;

    std::map<int, int> asked;
    const auto name = sounds->env().StripName;
    sounds->env().StripName = [&asked, name](int s) {
        ++asked[s];
        return name(s);
    };
    sounds->L_Patch00DblClick(strip);
    TGmOrderedPatches* gm2 = sounds->browserWindow(16);
    ASSERT_NE(gm2, nullptr);
    ASSERT_TRUE(gm2->isVisible());
    asked.clear();
    const int target = before == 21 ? 22 : 21;
    clickRow(gm2->LB_Categories, target / 8);
    clickRow(gm2->LB_CapitalTones, target % 8);
    EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].Patch, target);  // in the song already
    EXPECT_TRUE(asked.empty()) << asked.size() << " rows asked mid-choice";

    QTest::mouseClick(gm2->Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(gm2->isVisible());
    EXPECT_GE(asked[strip], 1);
    EXPECT_EQ(sounds->L_Patch[size_t(strip)]->text(), name(strip));
    sounds->env().StripName = name;
}

// After a Motif XF song opens, the sound window shows what the sync found
// for each part: the voice's insertion names on the A and B labels, the
// connection and the colours; a window opened later takes the same.
TEST(SoundWindow, MotifPartMarksAfterTheOpen)
{
    QTemporaryDir dir;
    // Part 1 plays "Full Concert Grand" (63/0/0), part 2 no program.
    QByteArray t1 = testutil::ev(0, {0xB0, 0, 63}) + testutil::ev(0, {0xB0, 32, 0}) + testutil::ev(0, {0xC0, 0}) +
                    testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440);
    const QString song = effecttest::writeOneTrackSong(dir, t1);
    for (bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window open before" : "window opened after");
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = 69;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Motif XF");
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.MotifDSPsEnabled = true;
        if (windowFirst) ASSERT_NE(p.form->ensureWindow(QStringLiteral("TPatchesForm")), nullptr);
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->show();
        const struct {
            int part;
            const char *a, *b, *connection, *css;
        } cases[] = {
            {0, "VCM EQ 501", "Damper Resonance", "->", "color: #d8d2c7;"},
            {1, "Thru", "Thru", "->", "color: #d8d2c7;"},
            {8, "Thru", "Thru", "->", "color: #000000;"},   // its insertion switch is off
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.part);
            EXPECT_EQ(sounds->L_MotifInsertA[size_t(k.part)]->toolTip(), QLatin1String(k.a));
            EXPECT_EQ(sounds->L_MotifInsertB[size_t(k.part)]->toolTip(), QLatin1String(k.b));
            EXPECT_EQ(sounds->L_MotifInsertConnect[size_t(k.part)]->text(), QLatin1String(k.connection));
            EXPECT_EQ(sounds->L_MotifInsertA[size_t(k.part)]->styleSheet(), QLatin1String(k.css));
            EXPECT_EQ(sounds->L_MotifInsertConnect[size_t(k.part)]->styleSheet(), QLatin1String(k.css));
        }
        if (windowFirst) EXPECT_TRUE(sounds->grab().save(artifact(QStringLiteral("sound_window_motif_xf_marks"))));
    }
}
