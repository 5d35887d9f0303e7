// The Genos vocal harmony window: its pages and sizes across the type
// families, the rows a type shows and enables, the user menu's 33 slotItems,
// the keys, the auto-switch dialog on a Genos song, and pictures of the
// pages and the dialog in both languages (artifacts/).
#include "effects/ui/VocalWindowTestUtil.h"

#include "app/ui/EffectPanel.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "mixer/EffectButtons.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/Artifacts.h"
#include "support/SmftoolRun.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QWheelEvent>
#include <QFileInfo>

using namespace vlx;
using vocaltest::VocalRig;

namespace {

using GvwView = VocalHarmonyWindow::View;

QRgb gvwColour(const QLabel* l) { return l->palette().color(QPalette::WindowText).rgba(); }

// A Genos song of `measures` measures of 4/4 at `division` ticks per quarter
// note with the vocal harmony switch messages `switches` (tick, data byte).
QString gvwSong(const QTemporaryDir& dir, int measures, int division, const std::vector<std::pair<uint32_t, int>>& switches)
{
    QByteArray t1;
    uint32_t last = 0;
    for (const auto& [tick, data] : switches) {
        t1 += testutil::sysex(tick - last, testutil::hexText("43104C04000C") + char(data) + char(0xF7));
        last = tick;
    }
    const uint32_t end = uint32_t(division) * 4 * uint32_t(measures);
    t1 += testutil::ev(0, {0x90, 60, 100}) + testutil::ev(end - 10 - last, {0x80, 60, 0}) + testutil::eot(10);
    const QString path = dir.filePath(QStringLiteral("genos_switch.mid"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(0, 1, division) + testutil::chunk(t1));
    return path;
}

QLabel* gvwTab(VocalHarmonyWindow& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name)); }

// A real click on the item of `menu` whose text is `text`.
void gvcClickItem(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    ADD_FAILURE() << text.toStdString();
}

void gvcWheel(QWidget* target, int delta)
{
    const QPoint at(target->width() / 2, target->height() / 2);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

}  // namespace

// The page each tab shows for the harmony and synth vocoder types, the size
// it gives, the tabs' colours, the page carried across the families, the
// overview's size following the chordal type, and "Thru".
TEST(GenosVocalHarmonyWindow, PagesAndSizes)
{
    VocalRig rig(87);
    VocalHarmonyWindow& w = *rig.vh;
    QLabel* part = gvwTab(w, "Btn_Part");
    ASSERT_NE(part, nullptr);
    // Before any type: the harmony overview.
    w.ChooseView(GvwView::Overview);
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kHarmonyOverview);
    EXPECT_EQ(w.height(), 362);
    struct Case {
        const char* type;
        GvwView view;
        int page;
        int height;
        const char* yellow;
    } cases[] = {
        {"Standard Trio", GvwView::Overview, VocalHarmonyWindow::kHarmonyOverview, 362, "Btn_Overview"},
        {"Standard Trio", GvwView::Part, VocalHarmonyWindow::kPart, 627, "Btn_Part"},
        {"Standard Trio", GvwView::Details, VocalHarmonyWindow::kHarmonyDetails, 337, "Btn_Details"},
        {"Standard Trio", GvwView::Setup, VocalHarmonyWindow::kSetup, 207, "Btn_Setup"},
        {"Simple Saw", GvwView::Overview, VocalHarmonyWindow::kVocoderOverview, 492, "Btn_Overview"},
        {"Simple Saw", GvwView::Details, VocalHarmonyWindow::kVocoderDetails, 362, "Btn_Details"},
        {"Simple Saw", GvwView::Setup, VocalHarmonyWindow::kSetup, 207, "Btn_Setup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.yellow);
        w.ChooseType(rig.harmonyRow(c.type));
        w.ChooseView(c.view);
        EXPECT_EQ(w.page(), c.page);
        EXPECT_EQ(w.height(), c.height);
        for (const char* tab : {"Btn_Setup", "Btn_Overview", "Btn_Part", "Btn_Details"})
            EXPECT_EQ(gvwColour(gvwTab(w, tab)), std::strcmp(tab, c.yellow) == 0 ? 0xFFFFFF00u : 0xFFC0C0C0u) << tab;
    }
    // Carried across the families: the Part page goes to the synth vocoder
    // overview without a Part tab; the synth vocoder details to the harmony
    // details; the setup stays.
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.ChooseView(GvwView::Part);
    w.ChooseType(rig.harmonyRow("Fat Saw"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kVocoderOverview);
    EXPECT_FALSE(part->isVisibleTo(&w));
    w.ChooseView(GvwView::Details);
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kHarmonyDetails);
    EXPECT_TRUE(part->isVisibleTo(&w));
    w.ChooseView(GvwView::Setup);
    w.ChooseType(rig.harmonyRow("Organ"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kSetup);
    // The harmony overview's size follows the chordal type and the type.
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.ChooseView(GvwView::Overview);
    const std::pair<int, int> chordal[] = {{39, 387}, {40, 337}, {0, 362}, {38, 362}};
    for (const auto& [c, height] : chordal) {
        w.ChooseChordalType(c);
        EXPECT_EQ(w.height(), height) << c;
    }
    const std::pair<const char*, int> types[] = {
        {"Sing C-Major Scale", 387}, {"Heavy Voice", 337}, {"Vocoder VH", 337}, {"Bohemian Vocode", 337},
        {"Chordal XG", 337},         {"Vocal Doubler", 362}};
    for (const auto& [type, height] : types) {
        w.ChooseType(rig.harmonyRow(type));
        EXPECT_EQ(w.height(), height) << type;
    }
    // Another page keeps its size whatever the type's rows.
    w.ChooseView(GvwView::Details);
    w.ChooseType(rig.harmonyRow("Sing C-Major Scale"));
    EXPECT_EQ(w.height(), 337);
    // "Thru": the type row alone, its bytes on; the Part tab as it was.
    w.ChooseType(rig.harmonyRow("Thru"));
    EXPECT_EQ(w.height(), 97);
    EXPECT_EQ(rig.rec().VocalHarmony.FxType->Meta, testutil::hexText("43104C0400004000F7"));
    EXPECT_EQ(rig.rec().VocalHarmony.FxType->DLength, 9);
    EXPECT_TRUE(part->isVisibleTo(&w));
}

// "Thru" keeps only the type row until a page button is clicked; the
// buttons then show their pages, Overview and Details those of the synth
// vocoder (the family of every type from 44 on), Part and Setup their own.
// Choosing "Thru" again collapses the window once more.
TEST(GenosVocalHarmonyWindow, PageButtonsAfterThru)
{
    VocalRig rig(87);
    VocalHarmonyWindow& w = *rig.vh;
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.ChooseType(rig.harmonyRow("Thru"));
    ASSERT_EQ(w.height(), 97);
    const struct {
        GvwView view;
        int page;
        int height;
    } cases[] = {{GvwView::Setup, VocalHarmonyWindow::kSetup, 207},
                 {GvwView::Overview, VocalHarmonyWindow::kVocoderOverview, 492},
                 {GvwView::Details, VocalHarmonyWindow::kVocoderDetails, 362},
                 {GvwView::Part, VocalHarmonyWindow::kPart, 627}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        w.ChooseView(c.view);
        EXPECT_EQ(w.page(), c.page);
        EXPECT_EQ(w.height(), c.height);
    }
    // The synth vocoder pages show their sliders, as "Thru" offers them.
    w.ChooseView(GvwView::Overview);
    const int attack = w.rowOf(VocalHarmonyWindow::kVocoderOverview, 3);
    ASSERT_GE(attack, 0);
    EXPECT_TRUE(w.slider(attack)->isEnabled());
    w.ChooseType(rig.harmonyRow("Thru"));
    EXPECT_EQ(w.height(), 97);
}

// What a type shows on the overview and the Part page: the mode field,
// the chordal or parameter 18 row, the session or key rows, the sliders
// enabled by pitch correct and by type, the degree captions of type 19.
TEST(GenosVocalHarmonyWindow, RowsAndEnablingByType)
{
    VocalRig rig(87);
    VocalHarmonyWindow& w = *rig.vh;
    const VocalHarmonyView& v = *w.controller().view();
    auto rowShown = [&](int page, int control) {
        const int i = w.rowOf(page, control);
        return i >= 0 && w.slider(i)->isVisibleTo(w.pageWidget(page));
    };
    auto enabled = [&](int control) { return w.slider(w.rowOf(VocalHarmonyWindow::kPart, control))->isEnabled(); };
    auto modePanel = [&] { return w.findChild<QWidget*>(QStringLiteral("Panel_VHMode")); };
    auto chordalPanel = [&] { return w.findChild<QWidget*>(QStringLiteral("Panel_ChordalType")); };
    ASSERT_TRUE(modePanel() && chordalPanel());
    const int ov = VocalHarmonyWindow::kHarmonyOverview;
    struct Case {
        const char* type;
        bool modeEnabled, chordal, session, keys;
    } cases[] = {
        {"Sing C-Major Scale", true, true, false, true}, {"Heavy Voice", true, true, false, false},
        {"Vocoder VH", true, false, false, false},        {"Vocoder MONO", true, false, false, false},
        {"Bohemian Vocode", true, false, false, false},   {"Vocoder XG", false, false, false, false},
        {"Chordal XG", false, true, false, false},        {"Standard Trio", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        w.ChooseType(rig.harmonyRow(c.type));
        w.ChooseView(GvwView::Overview);
        EXPECT_EQ(modePanel()->isEnabled(), c.modeEnabled);
        EXPECT_EQ(chordalPanel()->isVisibleTo(&w), c.chordal);
        EXPECT_EQ(rowShown(ov, 18), !c.chordal);
        EXPECT_EQ(rowShown(ov, 9), c.session);
        EXPECT_EQ(rowShown(ov, 11), c.keys);
        EXPECT_EQ(rowShown(ov, 12), c.keys);
    }
    // Part page: the lead's formant, detune and transpose follow pitch
    // correct; the harmony transposes are off for "Vocoder XG", on for four
    // types whatever pitch correct, else off at pitch correct 3.
    for (int row = 0; row < 44; ++row) {
        SCOPED_TRACE(v.Rows[size_t(row)].Name.toStdString());
        w.ChooseType(row);
        const int pitch = v.Rows[size_t(row)].ParamDefault[18];
        for (int k : {21, 25, 29}) EXPECT_EQ(enabled(k), pitch != 0) << k;
        const bool always = row == 15 || row == 16 || row == 24 || row == 39;
        for (int k : {30, 31, 32}) EXPECT_EQ(enabled(k), row != 43 && (always || pitch != 3)) << k;
        const QString lead = w.nameLabel(w.rowOf(VocalHarmonyWindow::kPart, 29))->text();
        EXPECT_EQ(lead, row == 19 ? QStringLiteral("LEAD Degree") : QStringLiteral("LEAD Transpose"));
    }
    w.ChooseType(19);
    EXPECT_EQ(w.nameLabel(w.rowOf(VocalHarmonyWindow::kPart, 32))->text(), QStringLiteral("Harm.3 Degree"));
    // Pitch correct moved by the user leaves the rows as the type's display
    // set them (Standard Trio's pitch correct is Off); the next display of
    // a type sets them from the values it shows.
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.controller().SetValue(19, 2);
    w.ShowController();
    EXPECT_FALSE(enabled(21));
    w.ChooseType(rig.harmonyRow("Jazzy Quartet"));   // pitch correct Soft2
    w.controller().SetValue(19, 0);
    w.ShowController();
    EXPECT_TRUE(enabled(21));
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    EXPECT_FALSE(enabled(21));
    // The carrier of a synth vocoder type; its menu in the menu's order.
    w.ChooseType(rig.harmonyRow("Atmosphere"));
    EXPECT_EQ(w.selectorText(QStringLiteral("SVCarrier"))->text(), QStringLiteral("Atmosphere"));
    QStringList carriers;
    for (QAction* a : w.carrierMenu()->actions()) carriers << a->text();
    EXPECT_EQ(carriers, (QStringList{"Simple Saw", "Sync Saw", "Fat Saw", "Strong Detuned", "VP Pad", "Choir", "Organ",
                                     "Sweeping", "Atmosphere", "Ambient FX"}));
}

// The user menu: its save item in English, 33 slot items, an empty slot
// disabled with its number, a stored one with its name.
TEST(GenosVocalHarmonyWindow, UserMenuHas33Slots)
{
    VocalRig probe(87);
    const QString subkey = probe.c->Harmony.slotSubkey();
    EXPECT_EQ(subkey, QStringLiteral("Yamaha Genos"));
    VocalRig rig(87);
    rig.store.Values[{subkey, QStringLiteral("VocalHarmonyUserData04")}] = QStringLiteral("My Duo:VH=0;64;0;0;16");
    rig.store.Values[{subkey, QStringLiteral("VocalHarmonyUserData33")}] = QStringLiteral("no settings");
    VocalHarmonyWindow w(rig.setup(false));
    const QList<QAction*> items = w.userMenu()->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front()->text(), QStringLiteral("save VH User settings"));
    QList<QAction*> slotItems;
    for (QAction* a : items)
        if (a->objectName().startsWith(QLatin1String("PMU_SetUserVH"))) slotItems << a;
    ASSERT_EQ(slotItems.size(), 33);
    EXPECT_EQ(slotItems[6]->text(), QStringLiteral("7: VocalHarmony User 7"));
    EXPECT_FALSE(slotItems[6]->isEnabled());
    EXPECT_EQ(slotItems[3]->text(), QStringLiteral("4: My Duo"));
    EXPECT_TRUE(slotItems[3]->isEnabled());
    EXPECT_EQ(slotItems[32]->text(), QStringLiteral("33: no settings"));
    VocalRig german(87, true);
    EXPECT_EQ(german.vh->userMenu()->actions().front()->text(), QStringLiteral("VH User speichern"));
}

// Esc hides the window and is not handed on; every other key, the arrows
// and Enter among them, goes to the program's keyboard.
TEST(GenosVocalHarmonyWindow, KeysGoToTheKeyboard)
{
    VocalRig rig(87);
    VocalHarmonyWindow& w = *rig.vh;
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.show();
    rig.out->Sent.clear();
    const QList<int> keys{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_A};
    for (int k : keys) QTest::keyClick(&w, Qt::Key(k));
    EXPECT_EQ(rig.passed, keys);
    EXPECT_TRUE(rig.out->Sent.empty());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rig.passed, keys);
}

// The auto-switch dialog on a Genos song: the song's first switch is entry
// 0, never shown; a row typed below empty rows moves up; OK without an edit
// keeps the list; the caption is yellow with entries and silver without;
// positions of a long song with four-digit ticks are ordered.
TEST(GenosVocalHarmonyWindow, AutoSwitchDialog)
{
    QTemporaryDir dir;
    VocalRig rig(87, false, gvwSong(dir, 40, 480, {{0, 0x40}, {1920 * 4, 0x00}, {1920 * 8, 0x40}}));
    VocalHarmonyWindow& w = *rig.vh;
    VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
    ASSERT_EQ(loads.SwitchCount, 3);
    const PtrMidiEvent first = loads.Switches[0];
    ASSERT_NE(first, nullptr);
    const QByteArray firstMeta = first->Meta;
    w.ShowController();
    EXPECT_EQ(gvwColour(w.switchCaption()), 0xFFFFFF00u);
    bool shown = false;
    rig.dialog = [&](QWidget* d) {
        auto* dlg = static_cast<VocalSwitchDialog*>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("VH Auto Switch"));
        EXPECT_EQ(dlg->grid()->rowCount(), 20);
        EXPECT_EQ(dlg->grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Position"));
        EXPECT_EQ(dlg->grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Switch"));
        EXPECT_EQ(dlg->position(1), QStringLiteral("005.01.000"));
        EXPECT_EQ(dlg->position(2), QStringLiteral("009.01.000"));
        EXPECT_TRUE(dlg->position(3).isEmpty());
        shown = true;
        EXPECT_TRUE(dlg->Ok());   // no edit
        return true;
    };
    w.SwitchCaptionClicked();
    EXPECT_TRUE(shown);
    EXPECT_EQ(loads.SwitchCount, 3);
    EXPECT_EQ(loads.Switches[2]->Position, 1920 * 8);

    // Typed into row 7 with rows 3 to 6 empty: it goes to row 3 with "Off".
    rig.dialog = [&](QWidget* d) {
        auto* dlg = static_cast<VocalSwitchDialog*>(d);
        dlg->EditPosition(7, QStringLiteral("12.2"));
        EXPECT_EQ(dlg->position(3), QStringLiteral("012.02.000"));
        EXPECT_EQ(dlg->state(3), QStringLiteral("Off"));
        EXPECT_TRUE(dlg->position(7).isEmpty());
        EXPECT_TRUE(dlg->Ok());
        return true;
    };
    w.SwitchCaptionClicked();
    ASSERT_EQ(loads.SwitchCount, 4);
    EXPECT_EQ(loads.Switches[3]->Position, 11 * 1920 + 480);
    EXPECT_EQ(loads.Switches[3]->Meta, testutil::hexText("43104C04000C00F7"));
    EXPECT_EQ(loads.Switches[0], first);
    EXPECT_EQ(first->Meta, firstMeta);

    // Every row emptied: the list is empty, the caption silver.
    rig.dialog = [&](QWidget* d) {
        auto* dlg = static_cast<VocalSwitchDialog*>(d);
        for (int r = 1; r <= 3; ++r) dlg->EditPosition(r, QString());
        EXPECT_TRUE(dlg->Ok());
        return true;
    };
    w.SwitchCaptionClicked();
    EXPECT_EQ(loads.SwitchCount, 0);
    EXPECT_EQ(gvwColour(w.switchCaption()), 0xFFC0C0C0u);

    // A long song at 1920 ticks per quarter note: measures past 2147 still
    // come after the ones before them.
    QTemporaryDir longDir;
    VocalRig longRig(87, false, gvwSong(longDir, 2600, 1920, {}));
    VocalLoadCopies& longLoads = longRig.h.EffectRecords.loadsOf(longRig.d->Row->Id);
    VocalSwitchDialog dlg(longRig.h.doc, longLoads, false, true, [&](const QString& m) { longRig.messages << m; });
    dlg.EditPosition(1, QStringLiteral("2500.4.1000"));
    dlg.EditPosition(2, QStringLiteral("2501"));
    dlg.EditPosition(3, QStringLiteral("2501"));
    EXPECT_EQ(dlg.position(1), QStringLiteral("2500.04.1000"));
    EXPECT_EQ(dlg.position(2), QStringLiteral("2501.01.0000"));
    EXPECT_TRUE(dlg.position(3).isEmpty());
    EXPECT_EQ(longRig.messages, QStringList{QStringLiteral("Position should be greater than 2501.01.0000")});
    dlg.EditSwitch(2, true);
    ASSERT_TRUE(dlg.Ok()) << longRig.messages.join(u'|').toStdString();
    ASSERT_EQ(longLoads.SwitchCount, 3);
    EXPECT_EQ(longLoads.Switches[2]->Position, 2500 * 4 * 1920);
}

// Pictures of the pages and the auto-switch dialog, German and English.
TEST(GenosVocalHarmonyWindow, Pictures)
{
    struct Shot {
        const char* name;
        const char* type;
        GvwView view;
        int chordal;   // -1: the type's own
    } shots[] = {
        {"overview_chordal39", "Standard Trio", GvwView::Overview, 39},
        {"part", "Standard Trio", GvwView::Part, -1},
        {"details", "Standard Trio", GvwView::Details, -1},
        {"vocoder_overview", "Fat Saw", GvwView::Overview, -1},
        {"setup", "Standard Trio", GvwView::Setup, -1},
    };
    for (const bool german : {true, false}) {
        const QString lang = german ? QStringLiteral("de") : QStringLiteral("en");
        for (const Shot& s : shots) {
            SCOPED_TRACE(s.name);
            VocalRig rig(87, german);
            VocalHarmonyWindow& w = *rig.vh;
            w.ChooseType(rig.harmonyRow(s.type));
            w.ChooseView(s.view);
            if (s.chordal >= 0) w.ChooseChordalType(s.chordal);
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) { return bool(l->alignment() & Qt::AlignRight); });
            EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + QStringLiteral("/genos_vocal_harmony_%1_%2.png").arg(s.name, lang)));
        }
        QTemporaryDir dir;
        VocalRig rig(87, german, gvwSong(dir, 40, 480, {{0, 0x40}, {1920 * 4, 0x00}}));
        VocalSwitchDialog dlg(rig.h.doc, rig.h.EffectRecords.loadsOf(rig.d->Row->Id), german, true, {});
        dlg.EditPosition(2, QStringLiteral("9.3"));
        dlg.EditSwitch(2, true);
        dlg.show();
        QApplication::processEvents();
        EXPECT_TRUE(dlg.grab().save(testutil::artifactsDir() + QStringLiteral("/genos_vocal_switch_dialog_%1.png").arg(lang)));
    }
}

// A corpus song with Genos vocal messages of our own opened in the program
// with vocal harmony editing on: the window shows the song on its setup
// page, nothing is marked changed or sent; the panel's vocal harmony
// button shows and hides it and follows the switch.
TEST(GenosVocalHarmonyWindow, CorpusSongOpenedInTheProgram)
{
    QTemporaryDir dir;
    const QByteArray corpus = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(corpus.isEmpty());
    const QString song = dir.filePath(QStringLiteral("genos_corpus.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(
        song, testutil::withSysexMessages(corpus,
                                          {{1,
                                            {testutil::hexText("43104C0400000D02F7"),     // "Sync Saw"
                                             testutil::hexText("43104C04000C40F7"),       // on
                                             testutil::hexText("43104C04001409F7"),       // harmony channel 10
                                             testutil::hexText("4373011100501001F7"),     // keyboard control "Upper"
                                             testutil::hexText("43104C04003213F7"),       // the carrier "Fat Saw"
                                             testutil::hexText("43104C04003351F7")}}},
                                          {{3840, testutil::hexText("43104C04000C00F7")}})));
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    p.ctx->settings.YamahaVocalHarmony = true;
    p.form->Prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
    ASSERT_TRUE(p.form->OpenChosenFile(song));
    const EffectModelDesc* m = EffectModel(87);
    ASSERT_NE(m, nullptr);
    auto* vh = dynamic_cast<VocalHarmonyWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::VocalHarmony));
    ASSERT_NE(vh, nullptr);
    ASSERT_NE(vh->findChild<QLabel*>(QStringLiteral("L_FormCaption")), nullptr);
    EXPECT_EQ(vh->findChild<QLabel*>(QStringLiteral("L_FormCaption"))->text(), QStringLiteral("Genos - Vocal Harmony"));
    EXPECT_EQ(vh->typeLabel()->text(), QStringLiteral("Sync Saw"));
    EXPECT_EQ(vh->view(), GvwView::Setup);
    EXPECT_EQ(vh->page(), VocalHarmonyWindow::kSetup);
    // The editors took the song as a user would; looking changes nothing more.
    EXPECT_TRUE(p.ctx->SongChanged);
    p.ctx->SongChanged = false;
    auto shown = [&](int page, int control) { return vh->valueLabel(vh->rowOf(page, control))->text(); };
    EXPECT_EQ(shown(VocalHarmonyWindow::kSetup, VocalHarmonyController::kHarmonyChannel), QStringLiteral("10"));
    EXPECT_EQ(shown(VocalHarmonyWindow::kSetup, VocalHarmonyController::kKeyboardCtrl), QStringLiteral("Upper"));
    EXPECT_EQ(shown(VocalHarmonyWindow::kSetup, VocalHarmonyController::kSwitch), QStringLiteral("On"));
    EXPECT_EQ(vh->selectorText(QStringLiteral("SVCarrier"))->text(), QStringLiteral("Fat Saw"));
    EXPECT_EQ(gvwColour(vh->switchCaption()), 0xFFFFFF00u);
    vh->ChooseView(GvwView::Overview);
    EXPECT_EQ(vh->page(), VocalHarmonyWindow::kVocoderOverview);
    EXPECT_FALSE(gvwTab(*vh, "Btn_Part")->isVisibleTo(vh));
    vh->ChooseView(GvwView::Setup);
    EXPECT_FALSE(p.ctx->SongChanged);

    auto* button = p.form->findChild<TStripButton*>(QStringLiteral("Btn_GenosVocalHarmony"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), QStringLiteral("Button on"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Sync Saw"));
    EXPECT_FALSE(vh->isVisible());
    p.form->Effects->Btn_GenosMouseDown(GenosButton::VocalHarmony, 0, false);
    EXPECT_TRUE(vh->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(vh->grab().save(windowtest::artifact(QStringLiteral("genos_vocal_harmony_program_setup_en"))));
    vh->controller().SetValue(VocalHarmonyController::kSwitch, VocalHarmonyController::kSwitchOff);
    EXPECT_EQ(button->State(), QStringLiteral("Button off"));
    EXPECT_TRUE(p.ctx->SongChanged);
    p.form->Effects->Btn_GenosMouseDown(GenosButton::VocalHarmony, 0, false);
    EXPECT_FALSE(vh->isVisible());
}

// A type chosen with the mouse from its submenu, a tab clicked, the wheel
// over a Part page slider, and Alt and a click on the caption.
TEST(GenosVocalHarmonyWindow, MouseWheelCaptionAndKeys)
{
    VocalRig rig(87);
    VocalHarmonyWindow& w = *rig.vh;
    w.show();
    QApplication::processEvents();
    QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Panel_Effects")), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(w.typeMenu()->isVisible());
    // The submenu's heading is clicked, then opened with the Right key.
    gvcClickItem(w.typeMenu(), QStringLiteral("Standard"));
    QTest::keyClick(w.typeMenu(), Qt::Key_Right);
    QMenu* standard = nullptr;
    for (QAction* a : w.typeMenu()->actions())
        if (a->menu() && a->text() == QLatin1String("Standard")) standard = a->menu();
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(standard->isVisible());
    gvcClickItem(standard, QStringLiteral("Standard Trio"));
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Standard Trio"));
    const TYamahaVocalHarmony& vh = rig.rec().VocalHarmony;
    EXPECT_EQ(vh.FxType->Meta, testutil::hexText("43104C0400000C01F7"));
    EXPECT_EQ(vh.FxType->DLength, 9);
    EXPECT_EQ(vh.PartNumber->Meta, testutil::hexText("43104C04000C40F7"));
    EXPECT_EQ(vh.PartNumber->DLength, 8);

    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Btn_Part")), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kPart);
    EXPECT_EQ(w.height(), 627);
    // Lead panorama: forward lowers it one step, backward raises it; at the
    // type's default (64, "C") its event goes off again.
    TCustomTrackBar* pan = w.slider(w.rowOf(VocalHarmonyWindow::kPart, 37));
    QLabel* panValue = w.valueLabel(w.rowOf(VocalHarmonyWindow::kPart, 37));
    ASSERT_EQ(pan->Value(), 64);
    gvcWheel(pan, 120);
    EXPECT_EQ(pan->Value(), 63);
    EXPECT_EQ(panValue->text(), QStringLiteral("L1"));
    EXPECT_EQ(vh.Parameter[36]->Meta, testutil::hexText("43104C04003A3FF7"));
    EXPECT_EQ(vh.Parameter[36]->DLength, 8);
    gvcWheel(pan, -120);
    EXPECT_EQ(panValue->text(), QStringLiteral("C"));
    EXPECT_EQ(vh.Parameter[36]->DLength, 0);
    rig.loaded = false;
    gvcWheel(pan, 120);
    EXPECT_EQ(pan->Value(), 64);
    rig.loaded = true;

    EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + QStringLiteral("/genos_vocal_harmony_clicked_part.png")));

    // Alt and a left click on the caption write the block beside the song;
    // a click without Alt, or with the right button, writes nothing.
    QLabel* caption = w.findChild<QLabel*>(QStringLiteral("L_FormCaption"));
    ASSERT_NE(caption, nullptr);
    const QString file = QFileInfo(rig.h.song.MidiFileName).absolutePath() + QStringLiteral("/_Standard Trio_VocalHarmony.mid");
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(caption, Qt::RightButton, Qt::AltModifier, QPoint(5, 5));
    EXPECT_FALSE(QFileInfo::exists(file));
    QTest::mouseClick(caption, Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(rig.messages.isEmpty());
}

// Until a control is given a value its label reads as designed: every row
// of a window no type was shown in, and the synth vocoder's effect depth
// and sends after a harmony type, which leaves them alone.
TEST(GenosVocalHarmonyWindow, DesignedValueTextsUntilAValueIsGiven)
{
    using W = VocalHarmonyWindow;
    using C = VocalHarmonyController;
    VocalRig rig(87);
    W& w = *rig.vh;
    const struct {
        int page;
        std::vector<std::pair<int, const char*>> rows;
    } pages[] = {
        {W::kHarmonyOverview, {{18, "0"}, {C::kBalance, "Ld=Hrm"}, {C::kLeadEffect, "16"}, {C::kHarmonyEffect, "16"},
                               {C::kEffectReverb, "10"}, {C::kEffectChorus, "0"}, {9, "Normal"}, {11, "C"}, {12, "Maj"},
                               {C::kMelodyChannel, "0"}}},
        {W::kPart, {{29, "+0oct"}, {30, "+0"}, {32, "+0"}, {25, "+0"}, {24, "+0"}, {37, "C"}, {40, "C"}, {33, "100"},
                    {36, "100"}, {19, "Off"}}},
        {W::kHarmonyDetails, {{20, "0"}, {41, "as MIC"}, {42, "as MIC"}, {43, "Basic"}, {44, "Stable"}, {45, "0"},
                              {46, "0"}, {47, "44"}, {48, "40"}}},
        {W::kVocoderOverview, {{3, "10ms"}, {4, "340ms"}, {7, "11kHz"}, {8, "64"}, {1, "+0"}, {2, "+0"}, {12, "70"},
                               {32, "+0"}, {13, "0"}, {C::kSVEffectDepth, "16"}, {C::kSVEffectReverb, "10"},
                               {C::kSVEffectChorus, "0"}}},
        {W::kVocoderDetails, {{15, "0"}, {24, "0"}}},
        {W::kSetup, {{C::kHarmonyChannel, "15"}, {C::kKeyboardCtrl, "Off"}, {C::kSwitch, "Off"}}},
    };
    for (const auto& p : pages)
        for (const auto& [control, text] : p.rows) {
            const int row = w.rowOf(p.page, control);
            ASSERT_GE(row, 0) << p.page << " " << control;
            EXPECT_EQ(w.valueLabel(row)->text(), QLatin1String(text)) << p.page << " " << control;
        }
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.ChooseType(rig.harmonyRow("Fat Saw"));
    const std::pair<int, const char*> vocoder[] = {{C::kSVEffectDepth, "16"}, {C::kSVEffectReverb, "10"},
                                                   {C::kSVEffectChorus, "0"}, {7, "11kHz"}, {12, "70"}};
    for (const auto& [control, text] : vocoder)
        EXPECT_EQ(w.valueLabel(w.rowOf(W::kVocoderOverview, control))->text(), QLatin1String(text)) << control;
}
