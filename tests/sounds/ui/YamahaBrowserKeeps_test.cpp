// What a Yamaha arranger browser leaves behind in the running program: the
// with-effects box read from and stored in the settings, and a visit ended
// with Old Voice or Cancel that leaves the saved song and its unsaved flags
// as they were when the browser opened.
#include "support/SmftoolRun.h"
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vlx;

using soundtest::clickRow;
using soundtest::corpusSongs;

namespace yamahabrowserkeepstest {

struct Model {
    int code;
    const char* instrument;
    const char* subkey;  // the model's settings key
};

// The strip's browser opened from the sound window, its Panel radio pressed;
// null when it does not show.
TGroupedBrowserForm* openOnPanel(TPatchesForm& sounds, int code, int strip)
{
    sounds.L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds.groupedWindow(code);
    if (!w || !w->isVisible()) return nullptr;
    const int panel = w->browser().Set.groupIndex(QStringLiteral("panel"));
    if (panel < 0) return nullptr;
    w->RB_Groups[size_t(panel)]->click();
    return w;
}

// The registration of "EuroPops (OrganFlutes)" on MIDI channel 3, by hand
// (bytes after F0).
QByteArray euroPopsOnChannel3()
{
    return QByteArray::fromHex("437301060B0000010602"
                               "020406000000000008000800080000020900000000"
                               "51F7");
}

int firstMelodicStrip(const Song& song)
{
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) return s;
    return -1;
}

// The with-effects box opens ticked on a fresh start, each click on it is
// stored under the model's key, and the next start opens it as stored.
TEST(YamahaBrowserKeeps, TheEffectBoxIsReadFromTheSettingsAndEveryChangeStored)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    const Model models[] = {{80, "Yamaha PSR-S970", "Yamaha PSR-S970"},
                            {62, "Yamaha Tyros 4", "Yamaha Tyros4"},
                            {74, "Yamaha Tyros 5", "Yamaha Tyros5"},
                            {87, "Yamaha Genos", "Yamaha Genos"}};
    const QString key = QStringLiteral("Patches_WithDSPs");
    for (const Model& m : models) {
        SCOPED_TRACE(m.instrument);
        const QString subkey = QLatin1String(m.subkey);
        auto open = [&](windowtest::Program& p) -> TGroupedBrowserForm* {
            auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
            if (!sounds) return nullptr;
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
            p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
            if (!p.form->OpenChosenFile(songs.first())) return nullptr;
            // The Panel enables the box (it may be disabled for the group shown first).
            TGroupedBrowserForm* w = openOnPanel(*sounds, m.code, firstMelodicStrip(p.ctx->song));
            return w && w->CB_WithDSP ? w : nullptr;
        };
        {
            windowtest::Program p("en");
            TGroupedBrowserForm* w = open(p);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->CB_WithDSP->isChecked()) << "never stored: ticked";
            ASSERT_TRUE(w->CB_WithDSP->isEnabled());
            QTest::mouseClick(w->CB_WithDSP, Qt::LeftButton, {}, QPoint(8, w->CB_WithDSP->height() / 2));
            EXPECT_FALSE(w->CB_WithDSP->isChecked());
            EXPECT_FALSE(p.ctx->settings.ReadBoolFromUserRegistrySubdir(subkey, key, true));
            QTest::mouseClick(w->CB_WithDSP, Qt::LeftButton, {}, QPoint(8, w->CB_WithDSP->height() / 2));
            EXPECT_TRUE(p.ctx->settings.ReadBoolFromUserRegistrySubdir(subkey, key, false));
            w->Btn_CancelClick();
        }
        windowtest::Program p("en");
        p.ctx->settings.WriteBoolToUserRegistrySubdir(subkey, key, false);
        TGroupedBrowserForm* w = open(p);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->CB_WithDSP->isChecked()) << "stored unticked";
        w->Btn_CancelClick();
    }
}


// A Genos Panel voice tried and cancelled, once the browser's queue has
// given everything back: the song is back byte for byte, with or without
// the effect blocks, controllers and part EQ the voice brought (box ticked),
// so its unsaved flags are as they were at the opening. A note another
// window changed meanwhile stays a change to save.
TEST(YamahaBrowserKeeps, APanelVoiceCancelledLeavesTheSongUnchanged)
{
    struct Case {
        bool withEffects, editedElsewhere;
    };
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.withEffects ? "with effects" : "voice only") +
                     (c.editedElsewhere ? ", edited elsewhere" : ", browser only"));
        const QStringList songs = corpusSongs();
        ASSERT_FALSE(songs.isEmpty());
        constexpr int kCode = 87;
        windowtest::Program p("en");
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(kCode);
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        ASSERT_GE(strip, 0);
        SongDocument& doc = p.ctx->doc;
        doc.SongChanged = doc.AutoBackupChanged = false;
        TGroupedBrowserForm* w = openOnPanel(*sounds, kCode, strip);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->CB_WithDSP->isChecked());
        if (!c.withEffects) QTest::mouseClick(w->CB_WithDSP, Qt::LeftButton, {}, QPoint(8, w->CB_WithDSP->height() / 2));
        ASSERT_EQ(w->CB_WithDSP->isChecked(), c.withEffects);
        GroupedBrowser& b = w->browser();
        clickRow(w->LB_Categories, 1);
        ASSERT_GT(w->LB_Sounds->count(), 1);
        clickRow(w->LB_Sounds, 1);
        ASSERT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        EXPECT_TRUE(doc.SongChanged);
        if (c.editedElsewhere) {
            PtrMidiEvent note = nullptr;
            for (const TMyTrack& t : p.ctx->song.MidiTrack)
                for (PtrMidiEvent e = t.TrkFirstEvent; e && !note; e = e->NextEvent)
                    if (e->isChannelMessage() && e->kind() == 0x90 && e->Value[1] > 1) note = e;
            ASSERT_NE(note, nullptr);
            --note->Value[1];
            doc.markChanged();
        }
        QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        const bool raised = c.editedElsewhere;
        EXPECT_EQ(doc.SongChanged, raised);
        EXPECT_EQ(doc.AutoBackupChanged, raised);
    }
}

// In the program: a strip on an Organ Flutes voice with its registration,
// another Organ Flutes voice clicked (box ticked), then Old Voice, and
// another click, then Cancel: each time the song saved is the song saved
// before the browser opened, byte for byte.
TEST(YamahaBrowserKeeps, OldVoiceAndCancelSaveTheOpenedSongAgain)
{
    using namespace testutil;
    windowtest::Program p("en");
    QString savePath;
    p.form->Prompts.ChooseSaveFile = [&savePath](const QString&, const QString&, const QString&, const QString&) {
        return savePath;
    };
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    p.ctx->MidiRouting[0].InstrumValue = 62;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 4");
    // MIDI channel 3 on "EuroPops (OrganFlutes)" with its registration.
    const QByteArray euroPops = euroPopsOnChannel3();
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QByteArray t1 = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 126}) + ev(20, {0xC2, 16}) + testutil::sysex(100, euroPops) +
                          ev(0, {0x92, 60, 100}) + ev(360, {0x82, 60, 0}) + eot();
    const QString in = p.dir.filePath("organ.mid");
    soundtest::writeFile(in, header(1, 2, 96) + chunk(t0) + chunk(t1));
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    auto saved = [&](const char* name) {
        savePath = p.dir.filePath(QLatin1String(name));
        p.form->MMF_SaveFileAsFormat1Click();
        return readFileBytes(savePath);
    };
    const QByteArray opened = saved("opened.mid");
    ASSERT_EQ(findSysex(scanSmf(opened), euroPops).size(), 1u);
    constexpr int kStrip = 2;

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Old Voice");
        TGroupedBrowserForm* w = openOnPanel(*sounds, 62, kStrip);
        ASSERT_NE(w, nullptr);
        GroupedBrowser& b = w->browser();
        int row = -1;
        for (int c = 0; c < w->LB_Categories->count() && row < 0; ++c) {
            clickRow(w->LB_Categories, c);
            for (int r = 0; r < w->LB_Sounds->count() && row < 0; ++r)
                if (w->LB_Sounds->item(r)->text() == QLatin1String("FullEuro (OrganFlutes)")) row = r;
        }
        ASSERT_GE(row, 0);
        ASSERT_TRUE(w->CB_WithDSP->isChecked());
        clickRow(w->LB_Sounds, row);
        ASSERT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        ASSERT_TRUE(findSysex(scanSmf(saved("tried.mid")), euroPops).empty()) << "the click wrote the other registration";
        QTest::mouseClick(cancel ? w->Btn_Cancel : w->Btn_OldVoice, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        EXPECT_TRUE(saved(cancel ? "cancelled.mid" : "old.mid") == opened) << "the saved song differs from the opened one";
        if (!cancel) w->Btn_CancelClick();
    }
}


// The "Voices" label's menu in the program, per model: its items in order,
// the sort option as the lists were built on a fresh start (sorted) and its
// toggle stored, and on the Tyros 4 the reset of the Custom names, offered
// until another group is pressed, which the list and the name queries show.
TEST(YamahaBrowserKeeps, TheVoicesMenuSavesSortsAndResetsTheCustomNames)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        Model model;
        QStringList items;  // the menu's texts in order ("" a separator); empty: no menu
    } cases[] = {
        {{54, "Yamaha Tyros 3", "Yamaha Tyros3"}, {"save panel voices"}},
        {{31, "Yamaha Tyros 2", "Yamaha Tyros2"}, {}},
        {{62, "Yamaha Tyros 4", "Yamaha Tyros4"}, {"save Panel voices", "Sort sounds", "", "Custom Voices zurücksetzen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.instrument);
        windowtest::Program p("en");
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.model.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(c.model.instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        TGroupedBrowserForm* w = openOnPanel(*sounds, c.model.code, strip);
        ASSERT_NE(w, nullptr);
        if (c.items.isEmpty()) {
            EXPECT_FALSE(w->PrepareLabelMenu());
            w->Btn_CancelClick();
            continue;
        }
        ASSERT_TRUE(w->PrepareLabelMenu());
        QStringList items;
        for (QAction* a : w->PopupMenu->actions()) items << (a->isSeparator() ? QString() : a->text());
        EXPECT_EQ(items, c.items);
        if (c.model.code != 62) {
            w->Btn_CancelClick();
            continue;
        }
        // Never stored: on, as the lists were built; each toggle is stored and told.
        const QString subkey = QLatin1String(c.model.subkey);
        EXPECT_TRUE(w->PM_SortPatches->isChecked());
        w->PM_SortPatches->trigger();
        EXPECT_FALSE(p.ctx->settings.ReadBoolFromUserRegistrySubdir(subkey, QStringLiteral("SortSounds"), true));
        ASSERT_FALSE(p.messages.isEmpty());
        EXPECT_EQ(p.messages.last(), QStringLiteral("After restarting the Velmora XI the sounds will not be sorted anymore"));
        ASSERT_TRUE(w->PrepareLabelMenu());
        EXPECT_FALSE(w->PM_SortPatches->isChecked());
        w->PM_SortPatches->trigger();
        EXPECT_TRUE(p.ctx->settings.ReadBoolFromUserRegistrySubdir(subkey, QStringLiteral("SortSounds"), false));
        EXPECT_EQ(p.messages.last(), QStringLiteral("After restarting the Velmora XI the sounds will be sorted"));

        // The reset: a press on another group takes it away, Custom offers it again.
        QAction* reset = w->PM_ResetCustomVoices;
        ASSERT_NE(reset, nullptr);
        EXPECT_FALSE(reset->isEnabled()) << "the Panel radio was pressed";
        const int custom = w->browser().Set.groupIndex(QStringLiteral("custom"));
        ASSERT_GE(custom, 0);
        w->RB_Groups[size_t(custom)]->click();
        EXPECT_TRUE(reset->isEnabled());
        EXPECT_EQ(w->LB_Sounds->item(127)->text(), QStringLiteral("Pack Voice 30"));
        reset->trigger();
        ASSERT_EQ(w->LB_Sounds->count(), 128);
        for (int k : {0, 98, 127})
            EXPECT_EQ(w->LB_Sounds->item(k)->text(), QStringLiteral("Custom Voice %1").arg(k + 1));
        EXPECT_EQ(p.ctx->soundNames->ProgramChangeName(62, 63, 0, 127), QStringLiteral("Custom Voice 128"));
        w->Btn_CancelClick();
    }
}

// A real click on a list row.
void pressRow(QListWidget* list, int row)
{
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// In the program, on the Tyros 5: a strip on "EuroPops (OrganFlutes)" with
// its registration, or on a piano without one; "FullEuro (OrganFlutes)"
// clicked, then Old Voice (the opening registration heard again), then a
// further step and OK. Every Organ Flutes voice has the same bank and
// program, so only the registration tells them apart: the saved song must be
// the song that the voice the window holds at OK, clicked alone and
// confirmed, gives.
TEST(YamahaBrowserKeeps, OkAfterOldVoiceSavesTheRegistrationOfTheVoiceHeld)
{
    using namespace testutil;
    windowtest::Program p("en");
    QString savePath;
    p.form->Prompts.ChooseSaveFile = [&savePath](const QString&, const QString&, const QString&, const QString&) {
        return savePath;
    };
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    p.ctx->MidiRouting[0].InstrumValue = 74;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 5");
    const QByteArray euroPops = euroPopsOnChannel3();
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QByteArray organ = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 126}) + ev(20, {0xC2, 16}) + testutil::sysex(100, euroPops) +
                             ev(0, {0x92, 60, 100}) + ev(360, {0x82, 60, 0}) + eot();
    const QByteArray piano = ev(0, {0xB2, 0, 0}) + ev(0, {0xB2, 32, 0}) + ev(20, {0xC2, 0}) + ev(100, {0x92, 60, 100}) +
                             ev(360, {0x82, 60, 0}) + eot();
    const QString in = p.dir.filePath("opened.mid");
    constexpr int kStrip = 2;
    const QString fullEuro = QStringLiteral("FullEuro (OrganFlutes)");

    // Presses the group's radio and clicks the voice (the first row of the
    // first category when `voice` is empty); false when it is not listed.
    auto choose = [](TGroupedBrowserForm* w, const char* group, const QString& voice) {
        const int g = w->browser().Set.groupIndex(QLatin1String(group));
        if (g < 0) return false;
        QTest::mouseClick(w->RB_Groups[size_t(g)], Qt::LeftButton);
        const bool categories = w->LB_Categories->isVisible() && w->LB_Categories->count() > 0;
        for (int c = 0; c < (categories ? w->LB_Categories->count() : 1); ++c) {
            if (categories) pressRow(w->LB_Categories, c);
            for (int r = 0; r < w->LB_Sounds->count(); ++r)
                if (voice.isEmpty() || w->LB_Sounds->item(r)->text() == voice) {
                    pressRow(w->LB_Sounds, r);
                    return true;
                }
        }
        return false;
    };
    // The Organ Flutes registrations of a saved song.
    const auto registrations = [](const QByteArray& file) {
        int n = 0;
        for (const auto& track : scanSmf(file).tracks)
            for (const ScannedEvent& e : track)
                n += e.status == 0xF0 && e.data.startsWith(QByteArray::fromHex("437301060B"));
        return n;
    };
    enum class Then { Nothing, OldVoiceAgain, NewVoice, Click };
    struct Case {
        const char* name;
        Then then;
        const char* group;  // the click after Old Voice
        const char* voice;  // "": the group's first voice
    };
    const Case cases[] = {
        {"OK", Then::Nothing, "", ""},
        {"Old Voice again", Then::OldVoiceAgain, "", ""},
        {"New Voice", Then::NewVoice, "", ""},
        {"another Organ Flutes voice", Then::Click, "panel", "BalladEuro (OrganFlutes)"},
        {"a Panel voice", Then::Click, "panel", ""},
        {"a Legacy voice", Then::Click, "legacy", ""},
        {"an XG voice", Then::Click, "xg", ""},
        {"a GM2 voice", Then::Click, "gm2", ""},
        {"a Custom voice", Then::Click, "custom", ""},
    };
    for (const bool onOrgan : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(onOrgan ? "opened on EuroPops, " : "opened on a piano, ") + c.name);
        soundtest::writeFile(in, header(1, 2, 96) + chunk(t0) + chunk(onOrgan ? organ : piano));
        QString stripName;  // the strip's name after OK
        // Runs the steps on the song as opened and saves it after OK.
        auto run = [&](const QString& name, bool oldVoice) -> QByteArray {
            if (!p.form->OpenChosenFile(in)) return {};
            TGroupedBrowserForm* w = openOnPanel(*sounds, 74, kStrip);
            if (!w) return {};
            GroupedBrowser& b = w->browser();
            if (w->CB_WithDSP->isChecked()) QTest::mouseClick(w->CB_WithDSP, Qt::LeftButton);
            auto settle = [&b] { return QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000); };
            const bool direct = !oldVoice && c.then == Then::Click;
            if (!direct) {
                if (!choose(w, "panel", fullEuro) || !settle()) return {};
            }
            if (oldVoice) {
                QTest::mouseClick(w->Btn_OldVoice, Qt::LeftButton);
                if (!settle()) return {};
                if (c.then == Then::OldVoiceAgain) QTest::mouseClick(w->Btn_OldVoice, Qt::LeftButton);
                if (c.then == Then::NewVoice) {
                    // Enabled only where the chosen numbers differ from the opening ones.
                    EXPECT_EQ(w->Btn_NewVoice->isEnabled(), !onOrgan);
                    QTest::mouseClick(w->Btn_NewVoice, Qt::LeftButton);
                }
            }
            if (c.then == Then::Click && !choose(w, c.group, QLatin1String(c.voice))) return {};
            if (!settle()) return {};
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            stripName = sounds->L_Patch[kStrip]->text();
            savePath = p.dir.filePath(name);
            p.form->MMF_SaveFileAsFormat1Click();
            return readFileBytes(savePath);
        };
        const QByteArray expected = run(QStringLiteral("alone.mid"), false);
        ASSERT_FALSE(expected.isEmpty());
        const QString expectedName = stripName;
        if (c.then != Then::Click) EXPECT_EQ(expectedName, fullEuro);
        if (c.then != Then::Click)
            EXPECT_EQ(registrations(expected), 1)
                << "the chosen Organ Flutes voice wrote no registration of its own";
        EXPECT_TRUE(findSysex(scanSmf(expected), euroPops).empty() || c.then == Then::Click)
            << "the chosen Organ Flutes voice left the opening registration";
        const QByteArray got = run(QStringLiteral("after_old_voice.mid"), true);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_TRUE(got == expected) << "OK after Old Voice saved another song than the held voice alone";
        EXPECT_EQ(stripName, expectedName) << "the strip is named after another voice";
    }
}

}  // namespace yamahabrowserkeepstest
