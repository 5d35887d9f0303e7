// The category-list browser window: its sound and kit views in both
// languages, clicks through the lists, the keys, the category label's popup.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/ui/SoundBrowserForm.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/SoundNameProvider.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using windowtest::artifact;

namespace {

// Builds a category-list browser window over a small song made in memory, so that most tests here
// run without the whole program. The constructor loads the set for a code and gives the song a
// melodic strip 1 and a drum strip 9; open() then shows one of them in the window. The tests click
// rows or press keys and compare the widgets with the loaded set and the song. One test starts the
// running program instead, to check that a strip's route leads to this window. The last two open
// or build the window for many set codes and check its layout.
struct FormRig {
    QTemporaryDir dir;
    SongDocument doc;
    NoBrowserOutput out;
    // Members are destroyed in reverse order, so the window goes before the browser it was built
    // on, and the browser before its set and document.
    std::unique_ptr<SoundSet> set;
    std::unique_ptr<SoundSetBrowser> b;
    std::unique_ptr<TSoundBrowserForm> w;

    FormRig(int code, bool german)
    {
        QStringList messages;
        set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), dir.path() + "/", german, messages);
        // Strip 1 starts on bank 10/0, program 1. The click test relies on these values for its
        // first selection and for the program that Esc brings back.
        soundtest::addChannel(doc.song(), 1, 10, 0, 1);
        soundtest::addChannel(doc.song(), 9, 0, 0, 16);
        b = std::make_unique<SoundSetBrowser>(*set, doc, out);
        w = std::make_unique<TSoundBrowserForm>(*b, german);
    }
    // May be called again on the same rig: the window is then opened anew on the strip's present
    // sound.
    void open(int strip, bool german) { soundtest::openInWindow(*b, *w, strip, german); }
};

}  // namespace

TEST(SoundBrowserForm, SoundAndKitViewsInBothLanguages)
{
    struct Shot {
        int code;
        bool german;
        int strip;
        const char* name;
        const char* title;
        const char* heading;
    };
    // Strip 9 is the drum channel and brings up the kit view, strip 1 the sound view. The title
    // shows the strip plus 1, and the leading space belongs to the compared text.
    const Shot shots[] = {
        {104, true, 1, "browser_ketron_event_sounds_de", " Ketron Event - Midikanal 2", "Kategorien:"},
        {104, false, 9, "browser_ketron_event_kits_en", " Ketron Event - midi-channel 10", "Drumsets:"},
        {105, false, 1, "browser_divo_sounds_en", " M-Live DIVO - midi-channel 2", "Categories:"},
        {98, true, 9, "browser_merish5_kits_de", " M-Live Merish5 plus - Midikanal 10", "Drumsets:"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        FormRig rig(s.code, s.german);
        rig.open(s.strip, s.german);
        TSoundBrowserForm& w = *rig.w;
        EXPECT_EQ(w.windowTitle(), s.title);
        EXPECT_EQ(w.L_Categories->text(), s.heading);
        const bool kits = s.strip == 9;
        EXPECT_EQ(w.LB_Drums->isVisible(), kits);
        EXPECT_EQ(w.LB_Categories->isVisible(), !kits);
        EXPECT_EQ(w.L_Sounds->isVisible(), !kits);
        EXPECT_EQ(w.Btn_SaveToRevoicer->isVisible(), !kits);
        // Disabled in both views just after opening; it takes a click on a sound to enable it, as
        // the next test shows.
        EXPECT_FALSE(w.Btn_SaveToRevoicer->isEnabled());
        EXPECT_EQ(w.Btn_Cancel->text(), s.german ? "Abbrechen" : "Cancel");
        // The expected row counts come from the loaded set itself: one row for each kit or each
        // category, with no number fixed here.
        if (kits) {
            EXPECT_EQ(w.LB_Drums->count(), int(rig.set->DrumsArray.size()));
        } else {
            EXPECT_EQ(w.LB_Categories->count(), rig.set->Sounds.Categories.size());
        }
        EXPECT_TRUE(w.grab().save(artifact(QString::fromUtf8(s.name))));
    }
}

TEST(SoundBrowserForm, ClicksKeysAndThePopup)
{
    FormRig rig(104, false);
    rig.open(1, false);
    TSoundBrowserForm& w = *rig.w;
    // Opened on 10/0/1: "Classic Grand", row 1 of "Piano".
    EXPECT_EQ(w.LB_Categories->currentRow(), 0);
    EXPECT_EQ(w.LB_Sounds->currentRow(), 1);
    // Another category than the opening one, so the sound list has to be filled anew before its
    // rows are clicked.
    soundtest::clickRow(w.LB_Categories, 2);
    EXPECT_EQ(w.LB_Sounds->count(), 48);
    soundtest::clickRow(w.LB_Sounds, 0);
    EXPECT_TRUE(w.Btn_SaveToRevoicer->isEnabled());
    // entryOf turns a category row and a row within that category into an index into Entries; (2,
    // 0) is the pair just clicked.
    const SoundEntry& e = rig.set->Sounds.Entries[size_t(rig.set->entryOf(2, 0))];
    // The click alone has already put the program into the song, before any OK. The Esc check
    // below needs this, as it expects the value to be taken back.
    EXPECT_EQ(rig.doc.song().MidiData[1].Patch, e.Patch);
    // Esc with the list focused cancels and closes.
    bool closed = false;
    w.OnClosed = [&] { closed = true; };
    w.LB_Sounds->setFocus();
    QTest::keyClick(w.LB_Sounds, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    // Back on program 1, the one the strip had when the window was opened.
    EXPECT_EQ(rig.doc.song().MidiData[1].Patch, 1);
    // Enter confirms.
    rig.open(1, false);
    // Opening on 10/0/1 selects row 1, so row 0 is a real change for Enter to confirm.
    soundtest::clickRow(w.LB_Sounds, 0);
    w.LB_Sounds->setFocus();
    QTest::keyClick(w.LB_Sounds, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(rig.doc.AutoBackupChanged);

    // The popup offers the list save in both languages.
    ASSERT_NE(w.PM_SaveVoices, nullptr);
    // This rig is English, yet the caption is the German one.
    EXPECT_EQ(w.PM_SaveVoices->text(), "Voices speichern");
    bool saved = false;
    w.OnSaveVoices = [&] { saved = true; };
    // trigger() runs the action directly, so no menu has to be opened and closed.
    w.PM_SaveVoices->trigger();
    EXPECT_TRUE(saved);
}

// In the running program: a strip of a Ketron Event song opens this window,
// a sound chosen there and confirmed is in the song and the strip's name.
TEST(SoundBrowserForm, SoundWindowOpensItForTheRoutesSet)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    windowtest::Program p("de");
    // The route is set before the song is opened, so that the strips are already on set 104 when
    // the sound window is asked for.
    p.ctx->MidiRouting[0].InstrumValue = 104;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Ketron Event");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    // Takes the first active strip that has a program and is no drum part; -1 remains if the song
    // has none, and the check after the loop stops the test before it is used as an index.
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(s)];
        if (s != 9 && d.Active && d.Patch >= 0 && d.DrumPart == 0) strip = s;
    }
    ASSERT_GE(strip, 0);
    sounds->L_Patch00DblClick(strip);
    TSoundBrowserForm* w = sounds->setWindow(104);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sounds->browserWindow(104), nullptr);  // no GM-ordered window for this set
    EXPECT_TRUE(w->windowTitle().startsWith(" Ketron Event - Midikanal "));
    // Rows 4 and 2 must stay the same as the arguments of entryOf further down, which looks up the
    // expected sound.
    soundtest::clickRow(w->LB_Categories, 4);
    soundtest::clickRow(w->LB_Sounds, 2);
    QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // -1 means that no strip is displayed any more once OK has closed the window.
    EXPECT_EQ(sounds->DisplayedMidiIndex(), -1);
    const SoundSet* set = p.ctx->soundNames->soundSet(104);
    ASSERT_NE(set, nullptr);
    const SoundEntry& e = set->Sounds.Entries[size_t(set->entryOf(4, 2))];
    EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].Patch, e.Patch);
    EXPECT_EQ(sounds->L_Patch[size_t(strip)]->text(), e.Name);
}

// The window's controls where the design puts them, in a client area of
// 500 x 295; the list of kits covers both other lists.
TEST(SoundBrowserForm, ControlsAtTheirDesignedPlaces)
{
    // An empty size: only the position is designed.
    struct Design {
        int code;
        const char* shot;
        QSize client;
        QRect categoriesLabel, soundsLabel, solo, categories, sounds, kits, save, firstNote, cancel, ok;
        const char* soundsText;
    };
    // Sounds, categories and kits of the three 400 wide designs. The kits end where the sounds do:
    // 10 + 380 = 165 + 225 = 390.
    const QRect narrowLists[] = {QRect(10, 25, 150, 231), QRect(165, 25, 225, 231), QRect(10, 25, 380, 231)};
    const Design designs[] = {
        {104, "browser_ketron_event_places", {500, 295}, QRect(15, 5, 0, 0), QRect(250, 5, 0, 0),
         QRect(440, 5, 50, 17), QRect(10, 25, 230, 231), QRect(245, 25, 245, 231), QRect(10, 25, 480, 231),
         QRect(10, 265, 140, 22), QRect(225, 265, 40, 22), QRect(320, 265, 0, 0), QRect(410, 265, 0, 0), "Voices"},
        {84, "browser_ketron_sd40_places", {400, 295}, QRect(15, 5, 0, 0), QRect(170, 5, 0, 0),
         QRect(340, 5, 50, 17), narrowLists[0], narrowLists[1], narrowLists[2], QRect(10, 265, 140, 22),
         QRect(165, 265, 40, 22), QRect(220, 265, 0, 0), QRect(310, 265, 0, 0), "Sounds"},
        {57, "browser_alpin_master_128_places", {400, 295}, QRect(15, 5, 0, 0), QRect(164, 5, 0, 0),
         QRect(340, 5, 50, 17), narrowLists[0], narrowLists[1], narrowLists[2], QRect(10, 265, 140, 22),
         QRect(165, 265, 40, 22), QRect(220, 265, 0, 0), QRect(310, 265, 0, 0), "Voices:"},
        {56, "browser_doppelpack_256_places", {400, 295}, QRect(15, 5, 0, 0), QRect(170, 5, 0, 0),
         QRect(340, 5, 50, 17), narrowLists[0], narrowLists[1], narrowLists[2], QRect(10, 265, 140, 22),
         QRect(165, 265, 40, 22), QRect(220, 265, 0, 0), QRect(310, 265, 0, 0), "Voices"},
    };
    for (const Design& d : designs) {
        SCOPED_TRACE(d.code);
        FormRig rig(d.code, true);
        rig.open(1, true);
        TSoundBrowserForm& w = *rig.w;
        EXPECT_EQ(w.size(), d.client);
        EXPECT_EQ(w.L_Sounds->text(), QString::fromUtf8(d.soundsText));
        const std::pair<QWidget*, QRect> places[] = {
            {w.L_Categories, d.categoriesLabel}, {w.L_Sounds, d.soundsLabel},  {w.CB_Solo, d.solo},
            {w.LB_Categories, d.categories},     {w.LB_Sounds, d.sounds},      {w.LB_Drums, d.kits},
            {w.Btn_SaveToRevoicer, d.save},      {w.Btn_GoToFirstNote, d.firstNote}, {w.Btn_Cancel, d.cancel},
            {w.Btn_OK, d.ok},
        };
        for (const auto& [control, rect] : places) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_EQ(control->pos(), rect.topLeft());
            // A rectangle such as QRect(320, 265, 0, 0) fixes just the corner; the size is then
            // left to the control, and the next check still keeps it inside the window.
            if (!rect.size().isEmpty()) EXPECT_EQ(control->size(), rect.size());
            EXPECT_TRUE(w.rect().contains(control->geometry()));
        }
        // Pending events are handled before the grab, so the picture shows the window after its
        // layout and painting.
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(artifact(QString::fromLatin1(d.shot))));
    }
}

// Each set's window has its own client size; whatever the width, the lists
// and buttons stay inside it and apart.
TEST(SoundBrowserForm, ClientSizeOfEachSet)
{
    struct Size {
        int code;
        QSize client;
    };
    const Size sizes[] = {
        {104, {500, 295}}, {99, {500, 295}}, {94, {650, 295}}, {81, {400, 295}}, {53, {400, 295}},
        {60, {400, 295}},  {20, {400, 295}}, {55, {400, 295}}, {76, {400, 295}}, {10, {400, 315}},
        {47, {400, 315}},  {40, {400, 295}}, {84, {400, 295}}, {73, {400, 295}}, {49, {400, 315}},
        {50, {400, 315}},  {30, {400, 315}}, {32, {400, 315}}, {46, {400, 295}}, {79, {400, 295}},
        {92, {400, 295}},  {88, {650, 295}}, {89, {650, 295}}, {95, {650, 295}}, {96, {650, 295}},
    };
    // The size is read before any strip is opened, so it has to be right as soon as the window is
    // built.
    for (const Size& c : sizes) {
        SCOPED_TRACE(c.code);
        FormRig rig(c.code, false);
        TSoundBrowserForm& w = *rig.w;
        EXPECT_EQ(w.size(), c.client);
        // The kit list is left out because it lies over both of these; it is only checked to be
        // inside the window.
        const QWidget* lists[] = {w.LB_Categories, w.LB_Sounds};
        const QWidget* buttons[] = {w.Btn_SaveToRevoicer, w.Btn_GoToFirstNote, w.Btn_Cancel, w.Btn_OK};
        for (const QWidget* l : lists) EXPECT_TRUE(w.rect().contains(l->geometry())) << l->objectName().toStdString();
        EXPECT_FALSE(w.LB_Categories->geometry().intersects(w.LB_Sounds->geometry()));
        EXPECT_TRUE(w.rect().contains(w.LB_Drums->geometry()));
        EXPECT_TRUE(w.rect().contains(w.CB_Solo->geometry()));
        EXPECT_FALSE(w.L_Categories->geometry().intersects(w.L_Sounds->geometry()));
        for (size_t i = 0; i < std::size(buttons); ++i) {
            EXPECT_TRUE(w.rect().contains(buttons[i]->geometry())) << buttons[i]->objectName().toStdString();
            // Needs the buttons listed from left to right. right() is the last pixel inside, so a
            // button at 10 with width 140 gives 149, and a neighbour starting at 150 would still
            // pass.
            if (i > 0) EXPECT_LT(buttons[i - 1]->geometry().right(), buttons[i]->geometry().left());
        }
        // Three of the sets also get a picture; they are opened first so that the lists have
        // content.
        if (c.code == 53 || c.code == 10 || c.code == 81) {
            rig.open(1, false);
            w.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("browser_%1_client_size").arg(c.code))));
        }
    }
}
