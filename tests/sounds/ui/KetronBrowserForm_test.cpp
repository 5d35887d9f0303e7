// The Ketron browser windows: the user-voice view with its radios, the
// factory view, the kit view, in both languages; Audya's save on the label.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/ui/SoundBrowserForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace vlx {
namespace {
using windowtest::artifact;

// One Ketron set with three strips, its browser and its window. Members go in reverse order of
// declaration, so the window is destroyed before the browser it shows, and the browser before the
// set, output and song it was built on. Keep that order when adding a member.
struct KetronFormRig {
    QTemporaryDir dir;
    SongDocument doc;
    NoBrowserOutput out;
    std::unique_ptr<SoundSet> set;
    std::unique_ptr<SoundSetBrowser> b;
    std::unique_ptr<TSoundBrowserForm> w;

    KetronFormRig(int code, bool german)
    {
        QStringList messages;
        set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), dir.path() + "/", german, messages);
        // The numbers are strip, bank select 0, bank select 32 and program, all counted from 0.
        // Each strip stands for one view: 1 opens the factory sounds, 2 the user voices (bank 2),
        // 9 the kits.
        soundtest::addChannel(doc.song(), 1, 0, 0, 3);   // a factory sound
        soundtest::addChannel(doc.song(), 2, 2, 0, 7);   // a user voice
        soundtest::addChannel(doc.song(), 9, 0, 0, 8);
        b = std::make_unique<SoundSetBrowser>(*set, doc, out);
        w = std::make_unique<TSoundBrowserForm>(*b, german);
    }
    void open(int strip, bool german)
    {
        OpenRequest r;
        r.Strip = strip;
        r.German = german;
        // An empty Message means the browser accepted the strip. ASSERT_TRUE needs a function
        // returning void, so this check sits here and not in the constructor; on failure it leaves
        // only open(), with the window not updated.
        ASSERT_TRUE(b->Prepare(r).Message.isEmpty());
        // Prepare has set the browser's state by now; ShowState carries it over to the widgets.
        // Calling it first would show the strip opened before.
        w->ShowState();
        w->show();
        w->FocusOk();
        // Lets the pending show and layout events run, so that visibility, geometry and
        // screenshots are those of a window on screen.
        QCoreApplication::processEvents();
    }
};

}  // namespace
}  // namespace vlx

TEST(KetronBrowserForm, UserFactoryAndKitViewsInBothLanguages)
{
    using namespace vlx;
    struct Shot {
        int code, strip;
        bool german;
        const char* name;
        const char* title;
    };
    // Titles count channels from 1: strip 2 is "Midikanal 3", strip 9 is channel 10.
    const Shot shots[] = {
        {10, 2, true, "browser_ketron_sd1_user_de", "Ketron SD1 - Midikanal 3"},
        {10, 2, false, "browser_ketron_sd1_user_en", "Ketron SD1 - midi-channel 3"},
        {49, 1, true, "browser_ketron_xd3_factory_de", "Ketron XD3 - Midikanal 2"},
        {49, 1, false, "browser_ketron_xd3_factory_en", "Ketron XD3 - midi-channel 2"},
        {84, 9, true, "browser_ketron_sd40_kits_de", "Ketron SD40 - Midikanal 10"},
        {84, 9, false, "browser_ketron_sd40_kits_en", "Ketron SD40 - midi-channel 10"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        KetronFormRig rig(s.code, s.german);
        rig.open(s.strip, s.german);
        TSoundBrowserForm& w = *rig.w;
        EXPECT_EQ(w.windowTitle(), s.title);
        // The strip alone decides the expected view; strip 1 is neither, which leaves the category
        // list of the factory view.
        const bool kits = s.strip == 9, user = s.strip == 2;
        EXPECT_EQ(w.LB_Drums->isVisible(), kits);
        EXPECT_EQ(w.LB_Categories->isVisible(), !kits && !user);
        // The user list can be null, depending on the set, so it and the radios are looked at only
        // where it exists.
        if (w.LB_User) {
            EXPECT_EQ(w.LB_User->isVisible(), user);
            EXPECT_EQ(w.RB_GM2->isVisible(), !kits);
            // The German text is expected in the English window too.
            EXPECT_EQ(w.RB_GM2->text(), "Werksklänge");
            EXPECT_EQ(w.RB_User->text(), "User Voices");
            EXPECT_EQ(w.RB_User->isChecked(), user);
        }
        if (user) {
            EXPECT_EQ(w.LB_User->count(), 128);
            // Row 7 is the program of strip 2: rows and programs both count from 0.
            EXPECT_EQ(w.LB_User->currentRow(), 7);
        }
        if (kits) {
            EXPECT_EQ(w.LB_Drums->count(), 47);
            EXPECT_EQ(w.L_Categories->text(), "Drumsets");
            // Exactly one match: the kit is neither missing nor listed twice.
            EXPECT_TRUE(w.LB_Drums->findItems("Techno (SD)", Qt::MatchExactly).size() == 1);
        }
        EXPECT_TRUE(w.grab().save(artifact(QString::fromUtf8(s.name))));
    }
    // The label over the sound list names sounds, as the keyboards do
    // (the XD9 with a colon), in both languages.
    for (const auto& [code, label] : {std::pair{49, "Sounds"}, std::pair{50, "Sounds:"}, std::pair{84, "Sounds"}}) {
        KetronFormRig rig(code, false);
        rig.open(1, false);
        EXPECT_EQ(rig.w->L_Sounds->text(), label) << code;
        EXPECT_TRUE(rig.w->L_Sounds->isVisible()) << code;
    }
    // The radios switch the view.
    KetronFormRig rig(10, false);
    rig.open(1, false);
    EXPECT_TRUE(rig.w->LB_Categories->isVisible());
    QTest::mouseClick(rig.w->RB_User, Qt::LeftButton);
    EXPECT_TRUE(rig.w->LB_User->isVisible());
    // Strip 1 holds a factory sound, so no user voice is selected after the switch, unlike strip 2
    // above, which opens on row 7.
    EXPECT_EQ(rig.w->LB_User->currentRow(), -1);
    QTest::mouseClick(rig.w->RB_GM2, Qt::LeftButton);
    EXPECT_TRUE(rig.w->LB_Categories->isVisible());
}

// Where the SD40, SD1000, XD3 and XD9 windows differ: the SD40's sound list
// alternates its row colours, the XD3's "in Revoicer speichern" starts at x 8.
TEST(KetronBrowserForm, SoundRowColoursAndRevoicerButtonPerModel)
{
    using namespace vlx;
    struct Row {
        int code;
        bool alternating;
        int revoicerX;
    };
    // Strip 1 is opened for each model, so the sound list is on view. Only the button's left edge
    // differs; its width stays 140.
    for (const Row& r : {Row{84, true, 10}, Row{73, false, 10}, Row{49, false, 8}, Row{50, false, 10}}) {
        SCOPED_TRACE(r.code);
        KetronFormRig rig(r.code, true);
        rig.open(1, true);
        EXPECT_EQ(rig.w->LB_Sounds->alternatingRowColors(), r.alternating);
        EXPECT_EQ(rig.w->Btn_SaveToRevoicer->geometry().left(), r.revoicerX);
        EXPECT_EQ(rig.w->Btn_SaveToRevoicer->width(), 140);
    }
}

TEST(KetronBrowserForm, AudyaSavesOnALabelClickTheOthersHaveNoSave)
{
    using namespace vlx;
    KetronFormRig audya(55, true);
    int saves = 0;
    // Counts the calls; the click below must give exactly one.
    audya.w->OnSaveVoices = [&] { ++saves; };
    audya.open(1, true);
    QTest::mouseClick(audya.w->L_Categories, Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(audya.w->PM_SaveVoices, nullptr);  // no context menu
    EXPECT_EQ(audya.b->voicesToSave().size(), 519);
    // A line to save has five fields joined by tabs: two texts, then three numbers.
    EXPECT_EQ(audya.b->voicesToSave().first(), "Piano\tGrand_Piano\t0\t0\t0");
    KetronFormRig sd7(79, true);
    int other = 0;
    // The callback is set here as well, so a count of 0 shows that the click did not call it, not
    // that there was nothing to call.
    sd7.w->OnSaveVoices = [&] { ++other; };
    sd7.open(1, true);
    QTest::mouseClick(sd7.w->L_Categories, Qt::LeftButton);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(sd7.w->PM_SaveVoices, nullptr);
}

// The user-voice view keeps the heading over the sound list, and a refused
// bank after the kits shows the radios as the last sound view or radio
// press left them: "User Voices" stays checked after user voice, kits,
// refused strip.
TEST(KetronBrowserForm, TheUserViewKeepsItsHeadingAndARefusalItsRadios)
{
    using namespace vlx;
    constexpr int kRefused = 4;
    struct Case {
        // One run: open strip `before`, press the radio if there is one, go to the kits, then ask
        // for the refused strip. `userChecked` is expected both before the kits and after the
        // refusal.
        int code;
        int before;  // the sound view opened ahead of the kits
        const char* click;  // a radio the user then presses, or none
        bool userChecked;
    };
    // The last two cases end on the opposite view from the one they open: {10, 1, "RB_User"}
    // starts on factory sounds and must keep "User Voices" checked, {49, 2, "RB_GM2"} the reverse.
    const Case cases[] = {{10, 2, nullptr, true},   {32, 2, nullptr, true},  {30, 2, nullptr, true},
                          {49, 2, nullptr, true},   {50, 2, nullptr, true},  {10, 1, nullptr, false},
                          {10, 1, "RB_User", true}, {49, 2, "RB_GM2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " from strip " + std::to_string(c.before) + " " +
                     (c.click ? c.click : ""));
        KetronFormRig rig(c.code, true);
        // Bank 4 is what makes this strip refused. It is added before the Prepare call that reads
        // it.
        soundtest::addChannel(rig.doc.song(), kRefused, 4, 0, 5);
        TSoundBrowserForm& w = *rig.w;
        rig.open(c.before, true);
        if (c.click) {
            QRadioButton* rb = w.findChild<QRadioButton*>(QString::fromLatin1(c.click));
            ASSERT_NE(rb, nullptr);
            // Clicks near the left edge, where the indicator is: a radio button reacts only on its
            // indicator and label, so the middle of a wide one can miss.
            QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(8, rb->height() / 2));
        }
        // Makes sure the run starts from the intended view; otherwise the checks after the refusal
        // would prove nothing.
        ASSERT_EQ(w.LB_User->isVisible(), c.userChecked);
        EXPECT_TRUE(w.L_Sounds->isVisible());
        EXPECT_EQ(w.RB_User->isChecked(), c.userChecked);
        rig.open(9, true);
        // The kit view hides the heading, so finding it visible after the refusal shows that
        // ShowState brought it back.
        EXPECT_FALSE(w.L_Sounds->isVisible());
        OpenRequest r;
        r.Strip = kRefused;
        r.German = true;
        r.UserRequest = true;
        // Prepare is called directly because open() expects an empty message. The window is still
        // open from the kit view, so the isVisible checks below remain meaningful.
        ASSERT_EQ(rig.b->Prepare(r).Message, "Programm nicht editierbar!");
        w.ShowState();
        EXPECT_TRUE(w.RB_User->isVisible());
        EXPECT_TRUE(w.L_Sounds->isVisible());
        EXPECT_EQ(w.RB_User->isChecked(), c.userChecked);
        // With the line above: exactly one of the two radios is checked.
        EXPECT_EQ(w.RB_GM2->isChecked(), !c.userChecked);
        if (c.code == 10 && c.userChecked)
            EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("ketron_sd1_refused_after_user_and_kits"))));
    }
}
