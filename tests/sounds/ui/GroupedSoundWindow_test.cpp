// The multi-bank browsers opened from the sound window in the running
// program: a corpus song on a route to each of the Korg arrangers, the Kronos
// and the MP11; a double-click on a strip shows the set's own window (no GM
// window), a click writes at once while the rows wait, Esc restores.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace vlx;
using windowtest::artifact;

using soundtest::clickRow;
using soundtest::corpusSongs;

namespace {

int firstMelodicStrip(const Song& song)
{
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) return s;
    return -1;
}

bool anyGmWindowVisible(const TPatchesForm& sounds)
{
    for (int c = 0; c < 106; ++c)
        if (TGmOrderedPatches* w = sounds.browserWindow(c); w && w->isVisible()) return true;
    return false;
}

}  // namespace

TEST(GroupedSoundWindow, EverySetOpensItsOwnWindowFromTheSoundWindow)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Model {
        int code;
        const char* name;
    };
    const Model models[] = {{42, "Korg PA-800"},  {43, "Korg Pa2Xpro"},     {52, "Korg Pa500 Musikant"},
                            {64, "Korg Pa3X Musikant"}, {75, "Korg Pa900 Musikant"}, {67, "Miditemp MP11"},
                            {78, "Korg Kronos"}};
    windowtest::Program p("en");
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    TGroupedBrowserForm* previous = nullptr;
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(m.name);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        ASSERT_GE(strip, 0);
        const int8_t program = p.ctx->song.MidiData[size_t(strip)].Patch;
        sounds->L_Patch00DblClick(strip);
        TGroupedBrowserForm* w = sounds->groupedWindow(m.code);
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w, previous);  // each set has its own window
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(anyGmWindowVisible(*sounds));
        if (previous) EXPECT_FALSE(previous->isVisible());
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - midi-channel %1").arg(strip + 1)))
            << w->windowTitle().toStdString();
        EXPECT_FALSE(w->browser().View.KitMode);
        EXPECT_TRUE(w->LB_Sounds->isVisible());
        EXPECT_EQ(sounds->DisplayedMidiIndex(), strip);
        if (m.code == 64)
            EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("grouped_from_sound_window_pa3x"))));
        // Esc cancels: the window goes, the strip keeps its program.
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(sounds->DisplayedMidiIndex(), -1);
        EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].Patch, program);

        // The drum strip: the kit view wherever the set takes strip 10 for drums.
        if (p.ctx->song.MidiData[9].Active && p.ctx->song.MidiData[9].Patch >= 0) {
            sounds->L_Patch00DblClick(9);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->LB_Drums->isVisible(), w->browser().View.KitMode);
            if (m.code != 67) EXPECT_TRUE(w->browser().View.KitMode);  // the MP11 needs a drum part
            if (m.code == 78)
                EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("grouped_from_sound_window_kronos_kits"))));
            w->Btn_CancelClick();
        }
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join("; ").toStdString();
        previous = w;
    }
}

TEST(GroupedSoundWindow, AClickWritesAtOnceAndTheRowsWaitForOk)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("de");
    p.ctx->MidiRouting[0].InstrumValue = 43;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Korg Pa2Xpro");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    const int strip = firstMelodicStrip(p.ctx->song);
    ASSERT_GE(strip, 0);

    std::map<int, int> asked;
    const auto name = sounds->env().StripName;
    sounds->env().StripName = [&asked, name](int s) {
        ++asked[s];
        return name(s);
    };
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(43);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().contains(QLatin1String(" - Midikanal "))) << w->windowTitle().toStdString();
    asked.clear();
    clickRow(w->LB_Categories, 1);
    ASSERT_GT(w->LB_Sounds->count(), 2);
    clickRow(w->LB_Sounds, 2);
    const GroupedBrowser& b = w->browser();
    const TMidiChannelData& d = p.ctx->song.MidiData[size_t(strip)];
    // In the song already, bank and program alike.
    EXPECT_EQ(d.Patch, b.Patch);
    EXPECT_EQ(int8_t(d.CtrlArray[0].CtrlValue), b.CC00);
    EXPECT_EQ(int8_t(d.CtrlArray[32].CtrlValue), b.CC32);
    EXPECT_TRUE(asked.empty()) << asked.size() << " rows asked mid-choice";

    QTest::keyClick(w, Qt::Key_Return);  // Enter confirms
    EXPECT_FALSE(w->isVisible());
    EXPECT_GE(asked[strip], 1);
    EXPECT_EQ(sounds->L_Patch[size_t(strip)]->text(), name(strip));
    sounds->env().StripName = name;
}

// A visit that ends in Cancel changes nothing to save: a Pa4X search hit
// clicked (the song takes it at once), then Cancel, leaves both unsaved
// flags as they were at opening; the same hit confirmed with OK raises them.
TEST(GroupedSoundWindow, ASearchHitCancelledLeavesTheSongUnchanged)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 82;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Korg Pa4X Musikant");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    const int strip = firstMelodicStrip(p.ctx->song);
    ASSERT_GE(strip, 0);
    SongDocument& doc = p.ctx->doc;
    doc.SongChanged = doc.AutoBackupChanged = false;
    const int8_t program = doc.song().MidiData[size_t(strip)].Patch;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        sounds->L_Patch00DblClick(strip);
        TGroupedBrowserForm* w = sounds->groupedWindow(82);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        ASSERT_NE(w->Btn_Search, nullptr);
        QTest::mouseClick(w->Btn_Search, Qt::LeftButton);
        QTest::keyClicks(w->E_SelectSoundName, QStringLiteral("pia"));
        ASSERT_GT(w->SelectedSoundsList->count(), 1);
        // A hit that is not the strip's sound.
        int hit = 0;
        clickRow(w->SelectedSoundsList, hit);
        if (!w->browser().differsFromBackup()) clickRow(w->SelectedSoundsList, ++hit);
        ASSERT_TRUE(w->browser().differsFromBackup());
        EXPECT_TRUE(doc.SongChanged) << "the click wrote into the song";
        QTest::mouseClick(ok ? w->Btn_OK : w->Btn_Cancel, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(doc.SongChanged, ok);
        EXPECT_EQ(doc.AutoBackupChanged, ok);
        if (!ok) EXPECT_EQ(doc.song().MidiData[size_t(strip)].Patch, program);
    }
}
