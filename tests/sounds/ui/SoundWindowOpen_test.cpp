// Which browser the sound window opens for a strip, and when: the Yamaha
// arranger rule (a second request for the shown strip does nothing, another
// strip cancels the shown one first), the one visible browser of the strip's
// own route, and the insert-program popup offered only where it helps.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "app/ui/EditMenu.h"
#include "controls/ui/CustomTrackBar.h"
#include "editors/ui/DrumEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/AutoRevoicerForm.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/GmStructureForm.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundBrowserForm.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>

using namespace vlx;
using windowtest::artifact;

namespace soundwindowopentest {

// Strips 0, 1 and 3 with bank selects and a program; strip 2 plays notes without one.
QByteArray threeSoundsSong()
{
    using namespace testutil;
    auto strip = [](int ch, int program) {
        const uint8_t b = uint8_t(0xB0 | ch), c = uint8_t(0xC0 | ch), n = uint8_t(0x90 | ch);
        return chunk(ev(0, {b, 0, 0}) + ev(0, {b, 32, 0}) + ev(0, {c, uint8_t(program)}) + ev(0, {n, 60, 100}) +
                     ev(480, {n, 60, 0}) + eot());
    };
    const QByteArray plain = chunk(ev(0, {0x92, 64, 90}) + ev(480, {0x92, 64, 0}) + eot());
    return header(1, 5, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + strip(0, 4) + strip(1, 20) +
           plain + strip(3, 40);
}

// The three strips' song with a drum part on channel 10 and a second one on channel 11.
QByteArray drumsSong()
{
    using namespace testutil;
    auto drums = [](int ch, int msb) {
        const uint8_t b = uint8_t(0xB0 | ch), c = uint8_t(0xC0 | ch), n = uint8_t(0x90 | ch);
        QByteArray t = ev(0, {b, 0, uint8_t(msb)}) + ev(0, {b, 32, 0}) + ev(0, {c, 0});
        for (uint8_t note : {36, 38, 42}) t += ev(0, {n, note, 100}) + ev(96, {n, note, 0});
        return chunk(t + eot());
    };
    QByteArray song = threeSoundsSong() + drums(9, 127) + drums(10, 127);
    song[11] = 7;  // the header's track count
    return song;
}

std::array<int, 3> voice(const Song& song, int s)
{
    const TMidiChannelData& d = song.MidiData[size_t(s)];
    return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
}

struct Rig {
    windowtest::Program p;
    TPatchesForm* sounds = nullptr;
    explicit Rig(const char* lang, int mainCode, const char* mainName, QStringList ports = {"Synth A"})
        : p(lang, ports)
    {
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(mainCode);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(mainName);
    }
    void open(const QByteArray& file = threeSoundsSong())
    {
        const QString path = p.dir.path() + "/song.mid";
        soundtest::writeFile(path, file);
        ASSERT_TRUE(p.form->OpenChosenFile(path));
        sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
    }
    // Strip `s` plays through a second route whose set is `code`.
    void routeToSecond(int s, int code, const char* name)
    {
        TMidiPlayer& player = *p.ctx->Player;
        ASSERT_GE(player.MidiOutDeviceList.size(), 2u);
        TMidiRouting second = p.ctx->MidiRouting[0];
        second.OutputName = player.MidiOutDeviceList[1].Name;
        second.OutputDevID = uint8_t(player.MidiOutDeviceList[1].DeviceID);
        second.InstrumValue = uint8_t(code);
        second.Instrument = QLatin1String(name);
        p.ctx->MidiRouting.resize(1);
        p.ctx->MidiRouting.push_back(second);
        player.RebuildOutputs();
        p.ctx->RouteIndex[size_t(s)] = 1;
        player.Realtime[size_t(s)].MidiOutIndex = 1;
    }
    int visibleBrowsers() const
    {
        int n = 0;
        for (int c = 0; c < 106; ++c)
            if (BrowserWindowFrame* w = sounds->windowOf(c); w && w->isVisible()) ++n;
        return n;
    }
};

// Main output Genos: a click in the browser writes the strip's voice at once.
// A second double-click on the shown strip keeps that choice and the window;
// a double-click on another strip gives the shown strip its opening voice
// back before the browser moves on.
TEST(SoundWindowOpen, YamahaArrangerCancelsTheShownStripBeforeAnother)
{
    Rig r("en", 87, "Yamaha Genos");
    ASSERT_NO_FATAL_FAILURE(r.open());
    const Song& song = r.p.ctx->song;
    const std::array<int, 3> opening = voice(song, 0);
    r.sounds->L_Patch00DblClick(0);
    TGroupedBrowserForm* w = r.sounds->groupedWindow(87);
    ASSERT_NO_FATAL_FAILURE(soundtest::clickSecondSoundOfSecondCategory(w));
    const std::array<int, 3> choice = voice(song, 0);
    ASSERT_NE(choice, opening);

    r.sounds->L_Patch00DblClick(0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(voice(song, 0), choice);
    EXPECT_EQ(r.sounds->DisplayedMidiIndex(), 0);

    r.sounds->L_Patch00DblClick(1);
    EXPECT_EQ(voice(song, 0), opening);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(r.sounds->DisplayedMidiIndex(), 1);
    EXPECT_EQ(w->browser().MidiIndex, 1);
}

// The right button on a strip's volume slider opens the strip's browser too,
// with the cancel rule of fewer arrangers than the sound name's double-click:
// on a PSR-SX900 main output it leaves the strip shown so far on its choice.
TEST(SoundWindowOpen, TheVolumeSlidersRightButtonCancelsOnTheOlderArrangersOnly)
{
    struct Case {
        int code;
        const char* name;
        bool slider;  // the volume slider's right button, else the sound name's double-click
        bool cancels;
    };
    for (const Case c : {Case{87, "Yamaha Genos", true, true}, Case{97, "Yamaha PSR-SX900", true, false},
                         Case{97, "Yamaha PSR-SX900", false, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.slider ? ", volume slider" : ", sound name"));
        Rig r("en", c.code, c.name);
        ASSERT_NO_FATAL_FAILURE(r.open());
        const Song& song = r.p.ctx->song;
        auto request = [&](int s) {
            if (!c.slider) return r.sounds->L_Patch00DblClick(s);
            TCustomTrackBar* tb = r.p.form->Sliders.TB_Volume[size_t(s)];
            QTest::mousePress(tb, Qt::RightButton, {}, QPoint(tb->width() / 2, 4));
            QTest::mouseRelease(tb, Qt::RightButton, {}, QPoint(tb->width() / 2, 4));
        };
        const std::array<int, 3> opening = voice(song, 0);
        request(0);
        TGroupedBrowserForm* w = r.sounds->groupedWindow(c.code);
        ASSERT_NO_FATAL_FAILURE(soundtest::clickSecondSoundOfSecondCategory(w));
        const std::array<int, 3> choice = voice(song, 0);
        ASSERT_NE(choice, opening);

        request(1);
        EXPECT_EQ(voice(song, 0), c.cancels ? opening : choice);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(r.sounds->DisplayedMidiIndex(), 1);
        EXPECT_EQ(w->browser().MidiIndex, 1);
        if (c.slider) EXPECT_EQ(r.p.ctx->mixer.ActiveMidiIndex, 1);
    }
}

// A double-click on a drum editor's kit name opens the browser for the drum
// channel whatever it shows: on a Yamaha arranger the strip shown so far keeps
// its choice, and a second double-click prepares the kit browser again.
TEST(SoundWindowOpen, TheDrumEditorsKitNameOpensTheBrowserWithoutCancelling)
{
    struct Case {
        int code;
        const char* name;
        EditTool editor;
        int part;
    };
    for (const Case c : {Case{87, "Yamaha Genos", EditTool::DrumEditor1, 0},
                         Case{31, "Yamaha Tyros 2", EditTool::DrumEditor1, 0},
                         Case{87, "Yamaha Genos", EditTool::DrumEditor2, 1}}) {
        SCOPED_TRACE(std::string(c.name) + ", editor " + std::to_string(c.part + 1));
        Rig r("en", c.code, c.name);
        ASSERT_NO_FATAL_FAILURE(r.open(drumsSong()));
        const Song& song = r.p.ctx->song;
        const std::array<int, 3> opening = voice(song, 0);
        r.sounds->L_Patch00DblClick(0);
        TGroupedBrowserForm* w = r.sounds->groupedWindow(c.code);
        ASSERT_NO_FATAL_FAILURE(soundtest::clickSecondSoundOfSecondCategory(w));
        const std::array<int, 3> choice = voice(song, 0);
        ASSERT_NE(choice, opening);

        QAction* show = r.p.form->EditMenu->Item(c.editor);
        ASSERT_TRUE(show && show->isEnabled());
        show->trigger();
        TDrumEditorForm* drums = DrumEditorWindow(c.part);
        ASSERT_TRUE(drums && drums->isVisible());
        const int ch = drums->DrumMidiChannel;
        ASSERT_TRUE(ch >= 9 && ch <= 10);
        QTest::mouseDClick(drums->L_DrumSetName, Qt::LeftButton);
        EXPECT_EQ(voice(song, 0), choice);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(r.sounds->DisplayedMidiIndex(), ch);
        EXPECT_EQ(w->browser().MidiIndex, ch);

        w->browser().Patch = 7;
        QTest::mouseDClick(drums->L_DrumSetName, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->browser().MidiIndex, ch);
        EXPECT_EQ(w->browser().Patch, song.MidiData[size_t(ch)].Patch);
    }
}

// The Yamaha arranger rule looks at the main output's browser only: a strip
// shown in the browser of its own second route is not cancelled when another
// strip opens; that strip keeps sounding the choice made for it.
TEST(SoundWindowOpen, YamahaArrangerCancelsOnlyItsOwnBrowser)
{
    Rig r("en", 87, "Yamaha Genos", {QStringLiteral("Main"), QStringLiteral("Two")});
    ASSERT_NO_FATAL_FAILURE(r.open());
    ASSERT_NO_FATAL_FAILURE(r.routeToSecond(3, 36, "Korg Pa60/Pa80"));
    r.p.ctx->Player->Options.GrabMidiDriver = true;  // the ports held open: every choice sounds at once
    r.sounds->L_Patch00DblClick(3);
    TGmOrderedPatches* pa80 = r.sounds->browserWindow(36);
    ASSERT_NE(pa80, nullptr);
    ASSERT_TRUE(pa80->isVisible());
    soundtest::clickRow(pa80->LB_Categories, 1);
    soundtest::clickRow(pa80->LB_CapitalTones, 2);
    ASSERT_EQ(pa80->browser().Patch, 10);
    r.p.rec.clear();

    r.sounds->L_Patch00DblClick(0);
    for (const QByteArray& b : r.p.rec.bytes())
        EXPECT_FALSE(b.size() >= 2 && uint8_t(b[0]) == 0xC3) << "strip 4 got a program back: " << b.toHex().toStdString();
    EXPECT_EQ(pa80->browser().Patch, 10);
    EXPECT_FALSE(pa80->isVisible());
    EXPECT_TRUE(r.sounds->groupedWindow(87)->isVisible());
    EXPECT_EQ(r.sounds->DisplayedMidiIndex(), 0);
}

// A strip on a second route opens the browser of that route's set, whatever
// the main output plays, and that browser alone is on screen; a code past the
// list is the General MIDI set.
TEST(SoundWindowOpen, TheStripsOwnRouteChoosesTheOnlyVisibleBrowser)
{
    Rig r("de", 87, "Yamaha Genos", {QStringLiteral("Main"), QStringLiteral("Two")});
    ASSERT_NO_FATAL_FAILURE(r.open());
    ASSERT_NO_FATAL_FAILURE(r.routeToSecond(3, 36, "Korg Pa60/Pa80"));
    r.sounds->L_Patch00DblClick(0);
    ASSERT_NE(r.sounds->groupedWindow(87), nullptr);
    ASSERT_TRUE(r.sounds->groupedWindow(87)->isVisible());

    r.sounds->L_Patch00DblClick(3);
    TGmOrderedPatches* pa80 = r.sounds->browserWindow(36);
    ASSERT_NE(pa80, nullptr);
    EXPECT_TRUE(pa80->isVisible());
    EXPECT_FALSE(r.sounds->groupedWindow(87)->isVisible());
    EXPECT_EQ(r.visibleBrowsers(), 1);
    EXPECT_EQ(pa80->browser().MidiIndex, 3);
    EXPECT_TRUE(pa80->windowTitle().endsWith(QLatin1String(" - Midikanal 4"))) << pa80->windowTitle().toStdString();
    pa80->Btn_CancelClick();
    EXPECT_EQ(r.sounds->DisplayedMidiIndex(), -1);

    r.p.ctx->MidiRouting[1].InstrumValue = 200;
    r.sounds->L_Patch00DblClick(3);
    TGmOrderedPatches* gm = r.sounds->browserWindow(0);
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->isVisible());
    EXPECT_EQ(r.visibleBrowsers(), 1);
    EXPECT_EQ(gm->browser().Patch, 40);
}

// Every preparation of a GM-ordered browser aims the virtual keyboard at its
// strip and channel at octave 0: the user's opening, and the refresh that
// prepares the shown strip again after its sound changed (no window is shown
// then, and a redirected channel is followed).
// Strip 2's browser opened, the keyboard then moved elsewhere and up an
// octave, strip 2 put on channel 12: the refresh of the shown strip aims the
// keyboard at it again, octave 0, on its present channel.
void expectARefreshAimsTheKeyboard(Rig& r)
{
    TVirtualKeysForm* kb = TVirtualKeysForm::Instance();
    ASSERT_NE(kb, nullptr);
    r.sounds->L_Patch00DblClick(1);
    EXPECT_EQ(kb->Keys.MidiIndex, 1);
    kb->SetTarget(5, 5);
    kb->Btn_OctavePlusClick();
    ASSERT_EQ(kb->L_Octave->text(), "1");
    r.p.ctx->song.MidiData[1].MidiChannel = 11;
    r.sounds->DisplayInstrumentPatches(1, false);
    EXPECT_EQ(kb->Keys.MidiIndex, 1);
    EXPECT_EQ(kb->Keys.MidiChannel, 11);
    EXPECT_EQ(kb->Keys.PlayOctave, 0);
    EXPECT_EQ(kb->L_Octave->text(), "0");
}

TEST(SoundWindowOpen, EveryGmOrderedOpeningAimsTheKeyboardAtTheStrip)
{
    for (const int code : {0, 19, 22}) {
        SCOPED_TRACE(code);
        Rig r("en", code, "GM Soundset");
        ASSERT_NO_FATAL_FAILURE(r.open());
        ASSERT_NO_FATAL_FAILURE(expectARefreshAimsTheKeyboard(r));
        TGmOrderedPatches* w = r.sounds->browserWindow(code);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->windowTitle().endsWith(QLatin1String(" - midi-channel 12"))) << w->windowTitle().toStdString();
    }
}

// The list-file and Ketron browsers as well: their refresh of the shown
// strip aims the keyboard at it again, octave 0, on its present channel.
TEST(SoundWindowOpen, EveryListSetOpeningAimsTheKeyboardAtTheStrip)
{
    struct Case {
        int code;
        const char* name;
    } cases[] = {{20, "Ketron MIDJAY"}, {53, "Technics KN6000"}, {85, "Limex G4"}, {104, "Ketron Event"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig r("en", c.code, c.name);
        ASSERT_NO_FATAL_FAILURE(r.open());
        ASSERT_NO_FATAL_FAILURE(expectARefreshAimsTheKeyboard(r));
        TSoundBrowserForm* w = r.sounds->setWindow(c.code);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->windowTitle().endsWith(QLatin1String(" - midi-channel 12"))) << w->windowTitle().toStdString();
    }
}

// A Ketron strip on a bank its set cannot edit: the message, then the
// browser comes up for that strip (its keyboard and opening sound follow it)
// with the caption and lists of its last opening; a refresh says nothing.
TEST(SoundWindowOpen, AKetronRefusalStillShowsTheBrowserForTheStrip)
{
    Rig r("en", 20, "Ketron MIDJAY");
    r.p.ctx->settings.AutoProgChange = false;  // the names leave the bank where it is
    ASSERT_NO_FATAL_FAILURE(r.open());
    r.sounds->L_Patch00DblClick(0);
    TSoundBrowserForm* w = r.sounds->setWindow(20);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    const QString caption = w->windowTitle();
    ASSERT_EQ(caption, "Ketron MIDJAY - midi-channel 1");
    w->hide();
    TMidiChannelData& d = r.p.ctx->song.MidiData[1];
    d.CtrlArray[0].CtrlValue = 2;  // the MIDJAY has no bank 2
    d.CtrlArray[0].CtrlEvent->Value[1] = 2;
    r.p.messages.clear();
    r.sounds->L_Patch00DblClick(1);
    EXPECT_EQ(r.p.messages, QStringList{QStringLiteral("Edit not allowed!")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(w->browser().MidiIndex, 1);
    EXPECT_EQ(w->browser().BackupCC00, 2);
    EXPECT_EQ(w->browser().BackupPatch, 20);
    TVirtualKeysForm* kb = TVirtualKeysForm::Instance();
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->Keys.MidiIndex, 1);
    EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("ketron_refused_bank_en"))));
    r.p.messages.clear();
    r.sounds->DisplayInstrumentPatches(1, false);
    EXPECT_TRUE(r.p.messages.isEmpty());
}

// A refused bank after the kit view: the SD1 shows its categories again and
// hides the kits, the XD3 and SD1 Plus leave the kits on screen, the SD5 hides
// them only; all show the radios.
TEST(SoundWindowOpen, AKetronRefusalAfterTheKitsShowsEachSetsLists)
{
    struct Case {
        int code;
        const char* name;
        bool categories, kits;
    } cases[] = {{10, "Ketron SD1", true, false},
                 {49, "Ketron XD3", false, true},
                 {30, "Ketron SD1 Plus", false, true},
                 {32, "Ketron SD5", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig r("en", c.code, c.name);
        r.p.ctx->settings.AutoProgChange = false;
        ASSERT_NO_FATAL_FAILURE(r.open());
        r.sounds->DisplayInstrumentPatches(9, true);
        TSoundBrowserForm* w = r.sounds->setWindow(c.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->LB_Drums->isVisible());
        TMidiChannelData& d = r.p.ctx->song.MidiData[1];
        d.CtrlArray[0].CtrlValue = 4;  // no Ketron set edits bank 4
        d.CtrlArray[0].CtrlEvent->Value[1] = 4;
        r.p.messages.clear();
        r.sounds->L_Patch00DblClick(1);
        EXPECT_EQ(r.p.messages, QStringList{QStringLiteral("Edit not allowed!")});
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.name) + " - midi-channel 2");
        EXPECT_EQ(w->LB_Categories->isVisible(), c.categories);
        EXPECT_EQ(w->LB_Drums->isVisible(), c.kits);
        EXPECT_FALSE(w->LB_Sounds->isVisible());
        EXPECT_FALSE(w->LB_User->isVisible());
        EXPECT_TRUE(w->RB_GM2->isVisible());
        EXPECT_TRUE(w->L_Sounds->isVisible());
        EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("ketron_refused_after_kits_%1").arg(c.code))));
        // Opening the auto-revoicer window shows "in Revoicer speichern"
        // exactly when the kit list is hidden, whatever view the kits were
        // left from; closing it hides the button.
        r.sounds->ShowSaveToRevoicer(true);
        EXPECT_EQ(w->Btn_SaveToRevoicer->isVisible(), !c.kits);
        r.sounds->ShowSaveToRevoicer(false);
        EXPECT_FALSE(w->Btn_SaveToRevoicer->isVisible());
    }
}

// Opening the auto-revoicer window shows "save to Revoicer" on the browser
// shown, in every family, exactly when its kit list is hidden; closing the
// window hides it.
TEST(SoundWindowOpen, TheAutoRevoicerWindowTogglesTheSaveButtonOfEveryFamily)
{
    struct Case {
        int code;
        const char* name;
    } cases[] = {{5, "Yamaha PSR-8000"},     {1, "Roland SC-88Pro"},      {9, "Yamaha Tyros"},
                 {23, "Limex Alpin Master"}, {24, "Korg i30"},            {27, "Soli GM Alpha"},
                 {29, "Limex Alpin Master 32"}, {10, "Ketron SD1"},       {43, "Korg Pa2Xpro"},
                 {78, "Korg Kronos"}};
    for (const Case& c : cases) {
        for (const int strip : {1, 9}) {
            SCOPED_TRACE(testing::Message() << c.code << " strip " << strip);
            Rig r("en", c.code, c.name);
            r.p.ctx->settings.AutoProgChange = false;
            ASSERT_NO_FATAL_FAILURE(r.open());
            r.sounds->DisplayInstrumentPatches(strip, true);
            BrowserWindowFrame* w = r.sounds->windowOf(c.code);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            ASSERT_NE(w->Btn_SaveToRevoicer, nullptr);
            EXPECT_FALSE(w->Btn_SaveToRevoicer->isVisible());
            r.sounds->ShowSaveToRevoicer(true);
            EXPECT_EQ(w->Btn_SaveToRevoicer->isVisible(), strip != 9);
            EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("launcher_save_%1_strip%2").arg(c.code).arg(strip))));
            r.sounds->ShowSaveToRevoicer(false);
            EXPECT_FALSE(w->Btn_SaveToRevoicer->isVisible());
        }
    }
}

// Through the auto-revoicer window itself, in the banked GM and Sound Canvas
// browsers: the launch shows the button of the sound view still greyed, a
// choice enables it, closing the window hides it and the next launch shows it
// again as the choice left it. The kit view keeps it hidden.
TEST(SoundWindowOpen, TheAutoRevoicerWindowShowsTheButtonOfTheBankedGmAndCanvasBrowsers)
{
    struct Case {
        int code;
        const char* name;
    } cases[] = {{9, "Yamaha Tyros"}, {23, "Limex Alpin Master"}, {24, "Korg i30"},
                 {27, "Soli GM Alpha"}, {29, "Limex Alpin Master 32"}, {4, "Roland SC-8850"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig r("de", c.code, c.name);
        r.p.ctx->settings.AutoProgChange = false;
        ASSERT_NO_FATAL_FAILURE(r.open());
        auto* revoicer = qobject_cast<TAutoRevoicerForm*>(r.p.form->window(QStringLiteral("TAutoRevoicerForm")));
        ASSERT_NE(revoicer, nullptr);
        r.sounds->DisplayInstrumentPatches(1, true);
        auto* w = dynamic_cast<TGmStructureForm*>(r.sounds->windowOf(c.code));
        ASSERT_TRUE(w && w->isVisible());
        ASSERT_FALSE(w->Btn_SaveToRevoicer->isVisible());

        revoicer->Launch();
        EXPECT_TRUE(w->Btn_SaveToRevoicer->isVisible());
        EXPECT_FALSE(w->Btn_SaveToRevoicer->isEnabled());
        EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("revoicer_launch_%1").arg(c.code))));
        // A sound of another program: in the GM view its capital tone, then
        // the first variation; in the bank view the next row of the bank.
        if (w->LB_CapitalTones->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(soundtest::clickRow(w->LB_CapitalTones, (w->LB_CapitalTones->currentRow() + 1) % 8));
            ASSERT_NO_FATAL_FAILURE(soundtest::clickRow(w->LB_Variations, 0));
        } else {
            ASSERT_TRUE(w->LB_BankList && w->LB_BankList->isVisible());
            ASSERT_NO_FATAL_FAILURE(
                soundtest::clickRow(w->LB_BankList, (w->LB_BankList->currentRow() + 1) % w->LB_BankList->count()));
        }
        EXPECT_TRUE(w->Btn_SaveToRevoicer->isVisible());
        EXPECT_TRUE(w->Btn_SaveToRevoicer->isEnabled());
        revoicer->close();
        EXPECT_FALSE(w->Btn_SaveToRevoicer->isVisible());
        revoicer->Launch();
        EXPECT_TRUE(w->Btn_SaveToRevoicer->isVisible());
        EXPECT_TRUE(w->Btn_SaveToRevoicer->isEnabled());

        r.sounds->DisplayInstrumentPatches(9, true);
        ASSERT_TRUE(w->isVisible());
        EXPECT_FALSE(w->Btn_SaveToRevoicer->isVisible());
        revoicer->close();
        revoicer->Launch();
        EXPECT_FALSE(w->Btn_SaveToRevoicer->isVisible());
        revoicer->close();
    }
}

// A browser shown for a strip takes the focus, except the Limex G5's, which
// comes to the front and leaves the focus in the window the user works in.
// (The offscreen platform activates every window on its first show, so the
// check is on the next opening, with the browser already on screen.)
TEST(SoundWindowOpen, TheLimexG5BrowserLeavesTheFocusWhereItWas)
{
    struct Case {
        int code;
        const char* name;
        bool takesFocus;
    } cases[] = {{0, "GM Soundset", true}, {93, "Limex G5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig r("en", c.code, c.name);
        ASSERT_NO_FATAL_FAILURE(r.open());
        r.sounds->show();
        r.sounds->L_Patch00DblClick(0);
        BrowserWindowFrame* w = r.sounds->windowOf(c.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        // The user goes back to the sound window and opens the next strip.
        r.sounds->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), r.sounds);
        r.sounds->L_Patch00DblClick(1);
        QApplication::processEvents();
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), c.takesFocus ? static_cast<QWidget*>(w) : r.sounds);
    }
}

// The insert-program popup: only a right-button release on a strip in use
// without a program change opens it, and the question names the strip.
TEST(SoundWindowOpen, TheInsertPopupOnlyForAStripWithoutProgram)
{
    for (const char* lang : {"en", "de"}) {
        SCOPED_TRACE(lang);
        Rig r(lang, 0, "GM Soundset");
        ASSERT_NO_FATAL_FAILURE(r.open());
        QStringList asked;
        r.sounds->env().AskYesNo = [&asked](const QString& q) {
            asked << q;
            return true;
        };
        const QPoint at = r.sounds->mapToGlobal(QPoint(60, 60));
        struct Case {
            int strip;
            Qt::MouseButton button;
            bool opens;
        } cases[] = {{2, Qt::LeftButton, false},
                     {0, Qt::RightButton, false},
                     {5, Qt::RightButton, false},
                     {2, Qt::RightButton, true}};
        for (const Case& c : cases) {
            r.sounds->InsertPatchMidiIndex = -1;
            r.sounds->L_Patch00MouseUp(c.strip, c.button, at);
            EXPECT_EQ(r.sounds->InsertPatchMidiIndex, c.opens ? c.strip : -1) << c.strip << " " << c.button;
            r.sounds->PopupMenu_InsertPatch->hide();
        }
        // A double-click on a strip without a program opens nothing.
        r.sounds->L_Patch00DblClick(2);
        EXPECT_EQ(r.visibleBrowsers(), 0);
        EXPECT_EQ(r.sounds->DisplayedMidiIndex(), -1);
        // The General MIDI browser asked again for the strip it shows prepares it again.
        r.sounds->L_Patch00DblClick(3);
        TGmOrderedPatches* gm = r.sounds->browserWindow(0);
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->isVisible());
        gm->browser().Patch = 7;
        r.sounds->L_Patch00DblClick(3);
        EXPECT_TRUE(gm->isVisible());
        EXPECT_EQ(gm->browser().Patch, 40);
        gm->Btn_CancelClick();
        r.sounds->show();
        EXPECT_TRUE(r.sounds->grab().save(artifact(QStringLiteral("sound_window_rows_%1").arg(lang))));

        r.sounds->InsertPatchMidiIndex = 2;
        r.sounds->PM_InsertPatchClick();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QString::fromUtf8(lang[0] == 'd' ? "Soll Programmwechsel auf Kanal 3 eingefügt werden?"
                                                               : "Insert patch change on channel 3?"));
        const TMidiChannelData& d = r.p.ctx->song.MidiData[2];
        ASSERT_NE(d.PatchEvent, nullptr);
        // Channel 3 plays from tick 0: the program goes directly ahead of
        // its first note, not behind it at 300 + 4 x 2.
        EXPECT_EQ(d.PatchEvent->Position, 0);
        EXPECT_EQ(d.PatchEvent->Command, 0xC2);
        EXPECT_EQ(d.PatchEvent->Value[0], 0);
        ASSERT_NE(d.PatchEvent->NextEvent, nullptr);
        EXPECT_EQ(d.PatchEvent->NextEvent->Command, 0x92);
    }
}

}  // namespace soundwindowopentest
