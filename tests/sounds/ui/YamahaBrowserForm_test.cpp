// The Yamaha arranger browser window (PSR-S900 to SX900, Tyros 2 to 5,
// Genos) on the multi-bank window: controls and texts per model and
// language, the set-up with the stored height, the layout for any height,
// the keys, the search panel with its slide, and screenshots.
#include "support/WindowTestUtil.h"

#include "sounds/ui/GroupedWindowRig.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "app/AppContext.h"
#include "sounds/browser/YamahaSearch.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/browser/YamahaBrowserLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>

namespace yamahawindowtest {

using namespace vlx;
using windowtest::artifact;

namespace {

constexpr int kCodes[] = {41, 59, 70, 80, 97, 31, 54, 62, 74, 87};

// The window of a model opened for strip 2 on a voice (or strip 10 on a kit),
// its stored values in a map.
struct YamahaRig : soundtest::GroupedWindowRig {
    std::map<QString, int> stored;
    int oks = 0, cancels = 0;
    YamahaRig(int code, bool german, int strip = 1, std::array<int, 3> v = {0, 0, 0})
        : GroupedWindowRig(code, german, strip, v)
    {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        w->ReadSetting = [this](const QString& key, int def) {
            const auto it = stored.find(key);
            return it == stored.end() ? def : it->second;
        };
        w->WriteSetting = [this](const QString& key, int value) { stored[key] = value; };
        w->MainWindowRect = [] { return QRect(100, 100, 800, 600); };
        w->Yamaha.Ok = [this] { ++oks; };
        w->Yamaha.Cancel = [this] { ++cancels; };
    }
    TGroupedBrowserForm& form() { return *w; }
    QRadioButton* radio(const char* token)
    {
        for (QRadioButton* r : w->RB_Groups)
            if (r->objectName() == QStringLiteral("RB_") + token) return r;
        return nullptr;
    }
};

}  // namespace

TEST(YamahaBrowserWindow, ControlsAndTextsPerModelAndLanguage)
{
    struct Case {
        int code;
        int width, height;  // the design client size
        const char* titleDe;
        const char* titleEn;
        const char* boxDe;
        const char* boxEn;
        const char* categoriesDe;
        bool searchTitleGermanOnly;
        bool oldNew;
        const char* hiddenRadio;  // a group of the set without a radio on this model, or null
    } cases[] = {
        {41, 460, 330, " Yamaha PSR-S900", "Yamaha PSR-S900 sound set", "beim Wechseln der Sounds auch DSPs und Effekte laden",
         "when changing Voices also load the corresponding DSP and settings", "Kategorien", false, false, "custom"},
        {59, 460, 330, "Yamaha PSR-S910", "Yamaha PSR-S910 sound set", "beim Wechseln der Sounds auch DSPs und Effekte laden",
         "when changing Voices also load the corresponding DSP and settings", "Kategorien:", false, false, "custom"},
        {70, 460, 330, " Yamaha PSR-S950", "Yamaha PSR-S950 sound set", "beim Wechseln der Sounds auch DSP und Effekte laden",
         "when changing Voices also load the corresponding DSP and settings", "Kategorien", false, false, "custom"},
        {80, 460, 360, "Yamaha PSR-S970", "Yamaha PSR-S970 sound set", "beim Wechseln der Sounds auch DSPs und Effekte laden",
         "when changing Voices also load the DSP and settings", "Kategorien:", true, true, "custom"},
        {97, 500, 360, "Yamaha PSR-SX900", "Yamaha PSR-SX900 sound set", "beim Wechseln der Voices auch DSPs und Effekte laden",
         "when changing voices also load the DSP and settings", "Kategorien:", true, true, nullptr},
        {31, 460, 330, " Yamaha Tyros2", "Yamaha Tyros2 sound set", "beim Wechseln der Sounds auch DSPs und Effekte laden",
         "when changing Voices also load the corresponding DSP and settings", "Kategorien", false, false, nullptr},
        {54, 460, 360, "Yamaha Tyros3", "Yamaha Tyros3 sound set", "beim Wechseln der Sounds auch DSPs und Effekte laden",
         "when changing Voices also load the corresponding DSP and settings", "Kategorien", false, true, nullptr},
        {62, 460, 360, "Yamaha Tyros 4", "Yamaha Tyros4 sound set", "beim Wechseln der Sounds auch DSPs und Effekte laden",
         "when changing Voices also load the DSP and settings", "Kategorien", false, true, nullptr},
        {74, 460, 360, "Yamaha Tyros5", "Yamaha Tyros5 sound set", "beim Wechseln der Voices auch DSPs und Effekte laden",
         "when changing voices also load the DSP and settings", "Kategorien:", true, true, nullptr},
        {87, 500, 360, "Yamaha Genos", "Yamaha Genos sound set", "beim Wechseln der Voices auch DSPs und Effekte laden",
         "when changing voices also load the DSP and settings", "Kategorien:", true, true, nullptr},
    };
    for (const Case& c : cases) {
        for (bool german : {true, false}) {
            SCOPED_TRACE(std::to_string(c.code) + (german ? " de" : " en"));
            // The window as created, before an opener names its strip.
            soundtest::GroupedWindowRig rig(c.code, german, 1, {0, 0, 0});
            GroupedBrowser fresh(*rig.set, rig.doc, rig.out);
            TGroupedBrowserForm w(fresh, german);
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(german ? c.titleDe : c.titleEn));
            EXPECT_EQ(w.size(), QSize(c.width, c.height));
            EXPECT_EQ(w.CB_WithDSP->text(), QString::fromUtf8(german ? c.boxDe : c.boxEn));
            EXPECT_EQ(w.L_Categories->text(), german ? QString::fromUtf8(c.categoriesDe) : QStringLiteral("Categories:"));
            EXPECT_EQ(w.Btn_Search->text(), german ? "Suchen" : "Search");
            EXPECT_EQ(w.Btn_Cancel->text(), german ? "Abbrechen" : "Cancel");
            EXPECT_EQ(w.Btn_SaveToRevoicer->text(), german ? "in Revoicer speichern" : "save to Revoicer");
            EXPECT_EQ(w.Btn_GoToFirstNote->text(), "< >");
            // The hints of the PSR-S970, the Tyros 2 to 5 and the Genos: below.
            if (c.code != 80 && c.code != 31 && c.code != 54 && c.code != 62 && c.code != 74 && c.code != 87)
                EXPECT_EQ(w.Btn_GoToFirstNote->toolTip(), german ? "zur ersten Note" : "goto first note");
            EXPECT_EQ(w.L_SearchForSounds->text(),
                      german || c.searchTitleGermanOnly ? "Suche nach Sounds" : "Search for sounds");
            // The panel's heading in its large type, whole within the panel.
            EXPECT_EQ(w.L_SearchForSounds->font().pointSize(), 24);
            EXPECT_LE(w.L_SearchForSounds->fontMetrics().horizontalAdvance(w.L_SearchForSounds->text()),
                      w.L_SearchForSounds->width());
            EXPECT_EQ(w.L_SoundName->text(), "Sound-Name");
            EXPECT_EQ(w.L_SoundName->geometry(), QRect(14, 34, 89, 17));
            ASSERT_EQ(w.Btn_OldVoice != nullptr, c.oldNew);
            if (c.oldNew) {
                EXPECT_EQ(w.L_OldVoice->text(), german ? "alt" : "old");
                EXPECT_EQ(w.L_NewVoice->text(), german ? "neu" : "new");
                EXPECT_EQ(w.Btn_OldVoice->text(), "Old Voice");
                EXPECT_EQ(w.Btn_NewVoice->text(), "New Voice");
                // The labels at the buttons' top, y 303.
                for (QWidget* v : {static_cast<QWidget*>(w.L_OldVoice), static_cast<QWidget*>(w.L_NewVoice),
                                   static_cast<QWidget*>(w.Btn_OldVoice), static_cast<QWidget*>(w.Btn_NewVoice)})
                    EXPECT_EQ(v->y(), 303) << v->objectName().toStdString();
            }
            // The design places of the bottom row and of the box.
            const YamahaWindowRow& row = *yamahaWindowRow(c.code);
            EXPECT_EQ(w.Btn_OK->geometry(), QRect(row.OkX, c.height - 30, row.OkW, 22));
            EXPECT_EQ(w.CB_WithDSP->y(), 280);
            EXPECT_EQ(w.LB_Sounds->geometry(), row.Sounds);
            // Every radio of the top row lies right of the one before it; no overlap.
            w.show();
            QCoreApplication::processEvents();
            int right = 0;
            for (QRadioButton* r : w.RB_Groups) {
                if (!r->isVisible()) continue;
                EXPECT_GE(r->x(), right) << r->objectName().toStdString();
                right = r->x() + r->sizeHint().width();
            }
            EXPECT_LE(right, w.CB_Solo->x());
            if (c.hiddenRadio) {
                for (QRadioButton* r : w.RB_Groups)
                    if (r->objectName() == QStringLiteral("RB_") + c.hiddenRadio) EXPECT_FALSE(r->isVisible());
            }
        }
    }
}

// The hints of "< >", Old Voice and New Voice: the PSR-S970 keeps its German
// hints in English and has none on Old Voice; the PSR-SX900 turns them English;
// the Tyros 2 to 4 have them in English only; the Tyros 5 and the Genos show none.
TEST(YamahaBrowserWindow, HintsOfTheVoiceButtonsPerModel)
{
    struct Case {
        int code;
        bool german;
        const char *firstNote, *oldVoice, *newVoice;
    } cases[] = {
        {80, true, "zur ersten Note", "", "neue Voice"},
        {80, false, "zur ersten Note", "", "neue Voice"},
        {97, true, "zur ersten Note", "alte Voice", "neue Voice"},
        {97, false, "goto first note", "old voice", "new voice"},
        {54, true, "", "", ""},
        {54, false, "goto first note", "old voice", "new voice"},
        {62, true, "", "", ""},
        {62, false, "goto first note", "old voice", "new voice"},
        {31, true, "", nullptr, nullptr},
        {31, false, "goto first note", nullptr, nullptr},
        // The Tyros 5 has no hints; the Genos window shows none of its own.
        {74, true, "", "", ""},
        {87, false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.german ? " de" : " en"));
        soundtest::GroupedWindowRig rig(c.code, c.german, 1, {0, 0, 0});
        GroupedBrowser fresh(*rig.set, rig.doc, rig.out);
        TGroupedBrowserForm w(fresh, c.german);
        EXPECT_EQ(w.Btn_GoToFirstNote->toolTip(), QString::fromUtf8(c.firstNote));
        if (!c.oldVoice) {  // no Old and New Voice buttons
            EXPECT_EQ(w.Btn_OldVoice, nullptr);
            continue;
        }
        ASSERT_NE(w.Btn_OldVoice, nullptr);
        EXPECT_EQ(w.Btn_OldVoice->toolTip(), QString::fromUtf8(c.oldVoice));
        EXPECT_EQ(w.Btn_NewVoice->toolTip(), QString::fromUtf8(c.newVoice));
        EXPECT_EQ(w.Btn_Search->toolTip().isEmpty(), c.code == 74 || c.code == 87);
    }
}

TEST(YamahaBrowserWindow, HeadingsFollowTheOpeningAndTheGroupRadios)
{
    struct Case {
        int code;
        bool german;
        int strip;
        std::array<int, 3> sound;
        const char* heading;
        bool soundsLabel;
    } cases[] = {
        {62, false, 1, {0, 0, 0}, "Categories", true},   {62, true, 1, {0, 0, 0}, "Kategorien", true},
        {62, false, 1, {63, 0, 3}, "Sounds", false},     {87, true, 1, {63, 0, 0}, "Kategorien", true},
        {97, false, 1, {63, 0, 0}, "Sounds:", false},    {74, false, 1, {63, 0, 0}, "Categories", true},
        {80, false, 9, {127, 0, 0}, "Drumsets:", false}, {97, true, 9, {127, 0, 0}, "Drumsets:", false},
        {31, false, 9, {127, 0, 0}, "Drumsets", false},  {80, true, 1, {0, 0, 0}, "Kategorien:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.german ? " de " : " en ") + c.heading);
        YamahaRig rig(c.code, c.german, c.strip, c.sound);
        EXPECT_EQ(rig.w->L_Categories->text(), QString::fromUtf8(c.heading));
        EXPECT_EQ(rig.w->L_Sounds->isVisible(), c.soundsLabel);
    }
    // A press on the Custom radio of the Tyros 4: "Voices" without the label over the sounds.
    YamahaRig rig(62, false);
    QRadioButton* custom = rig.radio("custom");
    ASSERT_NE(custom, nullptr);
    QTest::mouseClick(custom, Qt::LeftButton);
    EXPECT_EQ(rig.w->L_Categories->text(), "Voices");
    EXPECT_FALSE(rig.w->L_Sounds->isVisible());
    QTest::mouseClick(rig.radio("panel"), Qt::LeftButton);
    EXPECT_EQ(rig.w->L_Categories->text(), "Categories:");
    EXPECT_TRUE(rig.w->L_Sounds->isVisible());
}

// The Tyros 2 to 4 show their Custom voices as one list without a category
// list, by the radio and by an opening on a Custom voice; the later models
// list the Custom categories beside the voices.
TEST(YamahaBrowserWindow, CustomCategoryListPerModel)
{
    for (const auto& [code, categories] : {std::pair{31, false}, std::pair{54, false}, std::pair{62, false},
                                           std::pair{74, true}, std::pair{87, true}, std::pair{97, true}}) {
        SCOPED_TRACE(code);
        YamahaRig rig(code, false);
        QTest::mouseClick(rig.radio("custom"), Qt::LeftButton);
        EXPECT_EQ(rig.w->LB_Categories->isVisible(), categories);
        EXPECT_TRUE(rig.w->LB_Sounds->isVisible());
        // One list stands under the heading on the left, not beside an empty place.
        const int soundsX = rig.w->LB_Sounds->x();
        if (!categories) EXPECT_EQ(soundsX, rig.w->LB_Categories->x());
        if (!categories) EXPECT_GE(rig.w->LB_Sounds->geometry().right(), rig.w->LB_Drums->geometry().right());
        if (!categories) EXPECT_TRUE(rig.w->grab().save(artifact(QStringLiteral("yamaha_custom_one_list_%1").arg(code))));
        QTest::mouseClick(rig.radio("panel"), Qt::LeftButton);
        EXPECT_TRUE(rig.w->LB_Categories->isVisible());
        EXPECT_GT(rig.w->LB_Sounds->x(), rig.w->LB_Categories->geometry().right());

        YamahaRig opened(code, false, 1, {63, 0, 3});
        EXPECT_EQ(opened.w->LB_Categories->isVisible(), categories);
        EXPECT_TRUE(opened.w->LB_Sounds->isVisible());
        if (!categories) EXPECT_EQ(opened.w->LB_Sounds->count(), 128);
    }
}

TEST(YamahaBrowserWindow, SetUpPlacesTheWindowAndTheLayoutFollowsTheHeight)
{
    struct Case {
        int code;
        int stored;  // "PatchesFormHeight", -1: never stored
        int height;  // the client height after the set-up
        int ok, voices, labels, box, lists, hits;
    } cases[] = {
        {80, -1, 322, 290, 260, 260, 235, 185, 132},   // PSR-S970 default
        {97, -1, 322, 290, 260, 260, 235, 185, 132},   // PSR-SX900
        {74, 200, 322, 290, 260, 260, 235, 185, 132},  // Tyros 5: never below 322 (no list of negative height)
        {87, 400, 400, 368, 338, 338, 313, 263, 210},  // Genos with a stored height
        {59, -1, 325, 293, -1, -1, 273, 223, 170},     // PSR-S910: the default 323 below the minimum 325
        {70, 340, 340, 308, -1, -1, 288, 238, 185},    // PSR-S950
        {31, -1, 323, 291, -1, -1, 266, 216, 163},     // Tyros 2: 322 raised to 323, box 25 up
        {54, -1, 353, 321, 290, 296, 270, 220, 167},   // Tyros 3: 353; buttons 31 up, labels 25
        {62, -1, 353, 321, 290, 291, 270, 220, 167},   // Tyros 4: default 322 opens 353 high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        YamahaRig rig(c.code, true);
        TGroupedBrowserForm& w = rig.form();
        ASSERT_NE(w.SetupTimer, nullptr);
        EXPECT_TRUE(w.SetupTimer->isActive());
        EXPECT_TRUE(w.SetupTimer->isSingleShot());
        EXPECT_EQ(w.SetupTimer->interval(), 800);
        if (c.stored >= 0) rig.stored["PatchesFormHeight"] = c.stored;
        const int designWidth = w.width();
        w.SetupTimer->stop();
        w.SetupTimerTimer();
        EXPECT_EQ(w.ClientWidthAtStart, std::max(386, designWidth));
        EXPECT_EQ(w.height(), c.height);
        EXPECT_EQ(w.Btn_OK->y(), c.ok);
        for (QWidget* b : {static_cast<QWidget*>(w.Btn_Cancel), static_cast<QWidget*>(w.Btn_Search),
                           static_cast<QWidget*>(w.Btn_GoToFirstNote), static_cast<QWidget*>(w.Btn_SaveToRevoicer)})
            EXPECT_EQ(b->y(), c.ok) << b->objectName().toStdString();
        if (c.voices >= 0) {
            EXPECT_EQ(w.Btn_OldVoice->y(), c.voices);
            EXPECT_EQ(w.Btn_NewVoice->y(), c.voices);
            EXPECT_EQ(w.L_OldVoice->y(), c.labels);
            EXPECT_EQ(w.L_NewVoice->y(), c.labels);
        }
        EXPECT_EQ(w.CB_WithDSP->y(), c.box);
        for (QListWidget* l : {w.LB_Categories, w.LB_Sounds, w.LB_Drums}) EXPECT_EQ(l->height(), c.lists);
        EXPECT_EQ(w.SelectedSoundsList->height(), c.hits);
        EXPECT_EQ(w.Panel_SoundsCover->height(), 0);
        // Never stored left and top: centred on the main window.
        EXPECT_NEAR(w.geometry().center().x(), QRect(100, 100, 800, 600).center().x(), 1) << w.geometry().x();
        EXPECT_NEAR(w.geometry().center().y(), QRect(100, 100, 800, 600).center().y(), 1) << w.geometry().y();
        // A wider drag snaps back; only the height follows.
        w.resize(w.width() + 80, c.height + 40);
        EXPECT_EQ(w.width(), w.ClientWidthAtStart);
        EXPECT_EQ(w.Btn_OK->y(), c.ok + 40);
        EXPECT_EQ(w.LB_Sounds->height(), c.lists + 40);
        // The height is stored and read back at the next start.
        w.StoreHeight();
        EXPECT_EQ(rig.stored["PatchesFormHeight"], c.height + 40);
        TGroupedBrowserForm next(*rig.b, true);
        next.ReadSetting = w.ReadSetting;
        next.SetupTimerTimer();
        EXPECT_EQ(next.height(), c.height + 40);
    }
}

TEST(YamahaBrowserWindow, StoredPlaceIsUsedAndThePsrS900KeepsItsDesign)
{
    YamahaRig rig(62, false);
    rig.stored = {{"PatchesFormHeight", 360}, {"PatchesFormLeft", 40}, {"PatchesFormTop", 50}};
    rig.w->FitToDesktop = [](int& h, int& l, int& t, int&) {
        h = std::min(h, 355);  // the desktop cuts the height
        l += 1;
        t += 2;
    };
    rig.w->SetupTimerTimer();
    EXPECT_EQ(rig.w->height(), 355);
    EXPECT_EQ(rig.w->pos(), QPoint(41, 52));

    YamahaRig s900(41, true);
    EXPECT_EQ(s900.w->SetupTimer, nullptr);
    EXPECT_EQ(s900.w->size(), QSize(460, 330));
    s900.w->resize(600, 500);
    EXPECT_EQ(s900.w->size(), QSize(460, 330));
    s900.w->StoreHeight();
    EXPECT_TRUE(s900.stored.empty());
}

TEST(YamahaBrowserWindow, TyrosFourKeepsChangedCustomNamesAtTheEnd)
{
    YamahaRig rig(62, true);
    std::map<QString, QString> texts;
    rig.w->WriteTextSetting = [&](const QString& k, const QString& v) { texts[k] = v; };
    rig.w->StoreHeight();
    EXPECT_TRUE(texts.empty());  // every name as designed
    const int custom = rig.set->groupIndex(QStringLiteral("custom"));
    ASSERT_GE(custom, 0);
    rig.set->Groups[size_t(custom)].Sounds.Entries[5].Name = QStringLiteral("My Strings");
    rig.w->StoreHeight();
    EXPECT_EQ(texts.size(), 128u);
    EXPECT_EQ(texts["CustomVoice005"], "My Strings");
    EXPECT_EQ(texts["CustomVoice000"], "Custom Voice 1");  // every row's text once one differs
    // The Tyros 5 keeps its Custom names in its list file only.
    YamahaRig t5(74, true);
    std::map<QString, QString> none;
    t5.w->WriteTextSetting = [&](const QString& k, const QString& v) { none[k] = v; };
    t5.w->StoreHeight();
    EXPECT_TRUE(none.empty());
}

TEST(YamahaBrowserWindow, EnterAndEscapeOnceFromTheListsAndTheSearchField)
{
    for (int code : kCodes) {
        SCOPED_TRACE(code);
        for (bool fromField : {false, true}) {
            for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
                YamahaRig rig(code, true);
                TGroupedBrowserForm& w = rig.form();
                int forwarded = 0;
                w.ForwardKey = [&](QKeyEvent*, bool) {
                    ++forwarded;
                    return true;
                };
                QWidget* target = w.LB_Sounds;
                if (fromField) {
                    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
                    for (int i = 0; i < 80 && w.SearchPanelTimer->isActive(); ++i) w.SearchPanelTimerTimer();
                    target = w.E_SelectSoundName;
                }
                target->setFocus();
                QTest::keyClick(target, Qt::Key(key));
                EXPECT_EQ(rig.cancels, key == Qt::Key_Escape ? 1 : 0) << fromField;
                EXPECT_EQ(rig.oks, key == Qt::Key_Return ? 1 : 0) << fromField;
                EXPECT_FALSE(w.isVisible());
                // Only the release reaches the keyboard, and not from the field.
                EXPECT_EQ(forwarded, fromField ? 0 : 1);
            }
        }
    }
}

TEST(YamahaBrowserWindow, LettersPlayNotesExceptInTheSearchField)
{
    YamahaRig rig(74, false);
    TGroupedBrowserForm& w = rig.form();
    std::vector<std::pair<int, bool>> forwarded;
    w.ForwardKey = [&](QKeyEvent* e, bool press) {
        forwarded.emplace_back(e->key(), press);
        return true;
    };
    w.LB_Sounds->setFocus();
    QTest::keyClick(w.LB_Sounds, Qt::Key_A);
    EXPECT_EQ(forwarded, (std::vector<std::pair<int, bool>>{{Qt::Key_A, true}, {Qt::Key_A, false}}));
    forwarded.clear();
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    for (int i = 0; i < 80 && w.SearchPanelTimer->isActive(); ++i) w.SearchPanelTimerTimer();
    ASSERT_EQ(w.focusWidget(), w.E_SelectSoundName);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("pia"));
    EXPECT_TRUE(forwarded.empty());
    EXPECT_EQ(w.E_SelectSoundName->text(), "pia");
    EXPECT_TRUE(w.isVisible());
}

TEST(YamahaBrowserWindow, SearchPanelSlidesAndAHitChooses)
{
    YamahaRig rig(80, true);
    TGroupedBrowserForm& w = rig.form();
    w.SetupTimerTimer();  // 322 high: the lists 185, the box at 235
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    EXPECT_TRUE(w.SearchPanelTimer->isActive());
    EXPECT_EQ(w.SearchPanelTimer->interval(), 6);
    EXPECT_EQ(w.SelectedSoundsList->count(), 1);
    int ticks = 0;
    while (w.SearchPanelTimer->isActive() && ticks < 100) {
        w.SearchPanelTimerTimer();
        ++ticks;
    }
    // Past 185 + 15 after 51 steps of 4, then 3 above the box: 235 - 28 - 3.
    EXPECT_EQ(ticks, 52);
    EXPECT_EQ(w.Panel_SoundsCover->height(), 204);
    EXPECT_EQ(w.focusWidget(), w.E_SelectSoundName);
    QTest::mouseClick(rig.radio("panel"), Qt::LeftButton);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("or"));
    EXPECT_EQ(w.SelectedSoundsList->count(), 0);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("g"));
    ASSERT_GT(w.SelectedSoundsList->count(), 0);
    // A hit chooses its voice as it stands, not through the window's voice
    // click: the voice list keeps what it showed.
    std::vector<int> soundClicks;
    w.Yamaha.SoundClick = [&](int row) {
        soundClicks.push_back(row);
        rig.b->LB_SoundsClick(row);
    };
    const auto shownText = [&w] { return w.LB_Sounds->currentItem() ? w.LB_Sounds->currentItem()->text() : QString(); };
    const QString shown = shownText();
    const int shownCount = w.LB_Sounds->count();
    soundtest::clickRow(w.SelectedSoundsList, 0);
    EXPECT_TRUE(soundClicks.empty());
    const SoundEntry& hit = rig.b->Search.Hits[0];
    EXPECT_EQ(rig.b->Patch, int8_t(hit.Patch));
    EXPECT_EQ(shownText(), shown);
    EXPECT_EQ(w.LB_Sounds->count(), shownCount);
    // Closing keeps the text; a closed panel ends below 1 with the focus on "Suchen".
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    while (w.SearchPanelTimer->isActive()) w.SearchPanelTimerTimer();
    EXPECT_EQ(w.Panel_SoundsCover->height(), 0);
    EXPECT_FALSE(w.Panel_SoundsCover->isVisible());
    EXPECT_EQ(w.focusWidget(), w.Btn_Search);
    EXPECT_EQ(w.E_SelectSoundName->text(), "org");
    // A resize during the slide opens the panel fully at once.
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    w.SearchPanelTimerTimer();
    w.resize(w.width(), 400);
    EXPECT_FALSE(w.SearchPanelTimer->isActive());
    EXPECT_EQ(w.Panel_SoundsCover->height(), w.CB_WithDSP->y() - 28 - 5);
    // The next opening shuts it.
    w.hide();
    w.show();
    EXPECT_EQ(w.Panel_SoundsCover->height(), 0);
}

TEST(YamahaBrowserWindow, PsrS950PanelStopsPastTheListAndItsBlankLineIsNoHit)
{
    YamahaRig rig(70, false);
    TGroupedBrowserForm& w = rig.form();
    w.SetupTimerTimer();
    const int list = w.LB_Sounds->height();
    const int msb = rig.b->CC00, lsb = rig.b->CC32, program = rig.b->Patch;
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    // Opening empties the text and leaves one line of four blanks.
    EXPECT_TRUE(w.E_SelectSoundName->text().isEmpty());
    ASSERT_EQ(w.SelectedSoundsList->count(), 1);
    EXPECT_EQ(w.SelectedSoundsList->item(0)->text(), "    ");
    int ticks = 0;
    while (w.SearchPanelTimer->isActive() && ticks < 200) {
        w.SearchPanelTimerTimer();
        ++ticks;
    }
    // Tested before each step of 4: the first height past the list + 13, no cap.
    const int stop = ((list + 13) / 4 + 1) * 4;
    EXPECT_EQ(w.Panel_SoundsCover->height(), stop);
    EXPECT_EQ(ticks, stop / 4 + 1);
    soundtest::clickRow(w.SelectedSoundsList, 0);
    EXPECT_EQ(int(rig.b->CC00), msb);
    EXPECT_EQ(int(rig.b->CC32), lsb);
    EXPECT_EQ(int(rig.b->Patch), program);
    // Case is ignored and the tag is part of the name; the strip's XG group
    // holds no Live! voice, the Panel group does.
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("LIvE!"));
    EXPECT_EQ(w.SelectedSoundsList->count(), 0);
    w.E_SelectSoundName->clear();
    QTest::mouseClick(rig.radio("panel"), Qt::LeftButton);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("LI"));
    EXPECT_EQ(w.SelectedSoundsList->count(), 0);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("vE!"));
    ASSERT_GT(w.SelectedSoundsList->count(), 0);
    for (int i = 0; i < w.SelectedSoundsList->count(); ++i)
        EXPECT_TRUE(w.SelectedSoundsList->item(i)->text().contains(QStringLiteral("(Live!)")));
}

TEST(YamahaBrowserWindow, RadioPressSearchesAtOnceAndTheReleaseLater)
{
    YamahaRig rig(62, false);
    TGroupedBrowserForm& w = rig.form();
    std::vector<std::pair<int, std::function<void()>>> due;
    w.After = [&](int ms, std::function<void()> f) { due.emplace_back(ms, std::move(f)); };
    QTest::mouseClick(rig.radio("xg"), Qt::LeftButton);
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    while (w.SearchPanelTimer->isActive()) w.SearchPanelTimerTimer();
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("pia"));
    const QStringList xgHits = rig.b->Search.Lines;
    ASSERT_FALSE(xgHits.isEmpty());
    QTest::mouseClick(rig.radio("panel"), Qt::LeftButton);
    EXPECT_TRUE(rig.radio("panel")->isChecked());
    // The Panel hits come 100 ms after the release.
    EXPECT_EQ(rig.b->Search.Lines, xgHits);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].first, 100);
    due[0].second();
    EXPECT_NE(rig.b->Search.Lines, xgHits);
    EXPECT_EQ(w.SelectedSoundsList->count(), rig.b->Search.Lines.size());
}

// The right button presses no group button, but its release searches
// again 100 ms later while the search panel is open, as the left one's does.
TEST(YamahaBrowserWindow, ARightButtonReleaseOnAGroupSearchesAgainLater)
{
    for (int code : {74, 87, 80, 97}) {
        SCOPED_TRACE(code);
        YamahaRig rig(code, false);
        TGroupedBrowserForm& w = rig.form();
        std::vector<std::pair<int, std::function<void()>>> due;
        w.After = [&](int ms, std::function<void()> f) { due.emplace_back(ms, std::move(f)); };
        QTest::mouseClick(rig.radio("xg"), Qt::LeftButton);
        const int xg = rig.b->View.Current;
        // Closed panel: a release searches nothing.
        QTest::mouseClick(rig.radio("panel"), Qt::RightButton);
        EXPECT_TRUE(due.empty());
        QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
        while (w.SearchPanelTimer->isActive()) w.SearchPanelTimerTimer();
        QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("pia"));
        ASSERT_FALSE(rig.b->Search.Lines.isEmpty());
        soundtest::clickRow(w.SelectedSoundsList, 0);
        ASSERT_EQ(rig.b->Search.Picked, 0);
        due.clear();
        QTest::mouseClick(rig.radio("panel"), Qt::RightButton);
        EXPECT_EQ(rig.b->View.Current, xg) << "the right button switches no group";
        EXPECT_TRUE(rig.radio("xg")->isChecked());
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].first, 100);
        due[0].second();
        EXPECT_EQ(rig.b->Search.Picked, -1) << "the search ran again";
        EXPECT_FALSE(rig.b->Search.Lines.isEmpty());
    }
}

// A group radio takes a press of any mouse button: the middle one switches
// the group on every model, the right one on the models whose radios take
// no right-button press changes nothing.
TEST(YamahaBrowserWindow, AGroupSwitchesOnAnyButtonButTheRightOneWhereIgnored)
{
    const std::vector<int> rightIgnored = {80, 97, 74, 87};
    for (int code : kCodes) {
        for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
            SCOPED_TRACE(std::to_string(code) + (button == Qt::MiddleButton ? " middle" : " right"));
            YamahaRig rig(code, false);
            const int before = rig.b->View.Current;
            const char* token = before == rig.set->groupIndex(QStringLiteral("gm2")) ? "panel" : "gm2";
            const int target = rig.set->groupIndex(QString::fromLatin1(token));
            ASSERT_NE(target, before);
            QTest::mouseClick(rig.radio(token), button);
            const bool switches = button == Qt::MiddleButton ||
                                  std::find(rightIgnored.begin(), rightIgnored.end(), code) == rightIgnored.end();
            EXPECT_EQ(rig.b->View.Current, switches ? target : before);
            if (code == 87 && button == Qt::MiddleButton) EXPECT_TRUE(rig.form().grab().save(artifact("genos-middle-press-gm2")));
        }
    }
}

// The Tyros 5 lists its Custom kits after the 97 built-in rows as "Custom "
// and the name; opened on one, the window selects that row.
TEST(YamahaBrowserWindow, TyrosFiveListsItsCustomKitsAfterTheBuiltInRows)
{
    QTemporaryDir user;
    soundtest::writeFile(user.path() + "/_Yamaha_Tyros5_CustomDrums.txt", "Mine\t5\t1\r\nSecond\t0\t3\r\n");
    QStringList messages;
    auto set = GroupedSet::create(*groupedSetDesc(74), soundtest::sourceData(), user.path() + "/", false,
                                  GroupedOptions{}, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    SongDocument doc;
    NoBrowserOutput out;
    soundtest::addChannel(doc.song(), 9, 62, 5, 0);
    GroupedBrowser b(*set, doc, out);
    TGroupedBrowserForm w(b, false);
    OpenRequest r;
    r.Strip = 9;
    b.Prepare(r);
    w.ShowState();
    w.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.LB_Drums->isVisible());
    ASSERT_EQ(w.LB_Drums->count(), 99);
    EXPECT_EQ(w.LB_Drums->item(0)->text(), "Standard Kit (Live!)");
    EXPECT_EQ(w.LB_Drums->item(28)->text(), "GM2 Standard Set");
    EXPECT_EQ(w.LB_Drums->item(97)->text(), "Custom Mine");
    EXPECT_EQ(w.LB_Drums->item(98)->text(), "Custom Second");
    EXPECT_EQ(w.LB_Drums->currentRow(), 97);
    EXPECT_TRUE(w.grab().save(artifact("yamaha_tyros5_custom_kits_en")));
}

TEST(YamahaBrowserWindow, Screenshots)
{
    struct Shot {
        const char* name;
        int code;
        int strip;
        std::array<int, 3> v;
        const char* group;   // radio pressed before the picture, or null
        const char* search;  // typed into the opened panel, or null
        const char* kits;    // the group whose kit list is shown, or null
    } shots[] = {
        {"psrs900_panel", 41, 1, {0, 113, 0}, "panel", nullptr, nullptr},
        {"psrs950_kits", 70, 9, {127, 0, 0}, nullptr, nullptr, "drums"},
        {"psrs970_search", 80, 1, {0, 0, 0}, "panel", "organ", nullptr},
        {"psrsx900_custom_kits", 97, 9, {62, 0, 0}, nullptr, nullptr, "custom"},
        {"tyros2_custom", 31, 1, {63, 0, 0}, "custom", nullptr, nullptr},
        {"tyros4_legacy", 62, 1, {0, 0, 0}, "legacy", nullptr, nullptr},
        {"tyros5_kits", 74, 9, {127, 0, 0}, nullptr, nullptr, "drums"},
        {"genos_panel", 87, 1, {0, 0, 0}, "panel", nullptr, nullptr},
        {"tyros5_search", 74, 1, {0, 0, 0}, "xg", "org", nullptr},
        {"genos_search", 87, 1, {0, 0, 0}, "legacy", "s.art", nullptr},
    };
    for (const Shot& s : shots) {
        for (bool german : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (german ? " de" : " en"));
            YamahaRig rig(s.code, german, s.strip, s.v);
            TGroupedBrowserForm& w = rig.form();
            if (w.SetupTimer) w.SetupTimerTimer();
            if (s.kits) {
                const auto& groups = rig.set->desc().Groups;
                for (size_t g = 0; g < groups.size(); ++g)
                    if (groups[g].Token == QLatin1String(s.kits)) rig.b->ShowKits(int(g));
                w.ShowState();
                EXPECT_TRUE(w.LB_Drums->isVisible());
                EXPECT_GT(w.LB_Drums->count(), 0);
                EXPECT_FALSE(w.Btn_Search->isVisible());
            }
            if (s.group) {
                QTest::mouseClick(rig.radio(s.group), Qt::LeftButton);
                if (w.LB_Categories->count() > 0) soundtest::clickRow(w.LB_Categories, std::min(1, w.LB_Categories->count() - 1));
                EXPECT_GT(w.LB_Sounds->count(), 0);
            }
            if (s.search) {
                QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
                while (w.SearchPanelTimer->isActive()) w.SearchPanelTimerTimer();
                QTest::keyClicks(w.E_SelectSoundName, QString::fromUtf8(s.search));
                EXPECT_GT(w.SelectedSoundsList->count(), 0);
            }
            if (s.code == 87) w.CB_WithDSP->setToolTip(german ? "benutze DSP 3" : "using DSP 3");
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("yamaha_") + s.name + (german ? "_de" : "_en");
            EXPECT_TRUE(w.grab().save(artifact(name)));
        }
    }
}

TEST(YamahaBrowserWindow, TheSoundWindowOpensItAndTheHeightIsKeptForTheNextStart)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("de");
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Genos");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s)
        if (s != 9 && p.ctx->song.MidiData[size_t(s)].Active && p.ctx->song.MidiData[size_t(s)].Patch >= 0) strip = s;
    ASSERT_GE(strip, 0);
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(87);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->yamahaRow(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Yamaha Genos Soundset - Midikanal"))) << w->windowTitle().toStdString();
    w->SetupTimerTimer();
    EXPECT_EQ(w->height(), 322);
    w->resize(w->width(), 410);
    // The program ends: the height is stored under the model's key.
    p.form.reset();
    EXPECT_EQ(p.ctx->settings.ReadIntFromUserRegistrySubdir(QStringLiteral("Yamaha Genos"), QStringLiteral("PatchesFormHeight"), 0), 410);
}

}  // namespace yamahawindowtest
