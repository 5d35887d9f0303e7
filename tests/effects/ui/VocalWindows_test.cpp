// The vocal editor windows driven as the user drives them: keys and the
// wheel through the real handlers, the slot-save and auto-switch dialogs
// with what they refuse, and the PSR-SX900 one-block exports against files
// built by hand.
#include "effects/ui/VocalWindowTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/VocalExport.h"
#include "effects/ui/VocalDialogs.h"
#include "support/Artifacts.h"
#include "support/SmftoolRun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QMenu>
#include <QMouseEvent>

using namespace vlx;
using vocaltest::VocalRig;

namespace {

void vwKey(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, Qt::Key(k), mods); }

QByteArray vwHex(const char* h) { return QByteArray::fromHex(h); }

// A one-track file as the export writes it, from its messages in order.
QByteArray vwFile(const QByteArray& name, const std::vector<QByteArray>& messages)
{
    QByteArray trk = vwHex("00FF210100") + vwHex("01FF03") + char(name.size()) + name;
    bool first = true;
    for (const QByteArray& m : messages) {
        trk += char(first ? 9 : 10);
        trk += char(0xF0);
        trk += char(m.size());
        trk += m;
        first = false;
    }
    trk += vwHex("0AFF2F00");
    QByteArray f = vwHex("4D546864000000060000000101E04D54726B");
    f += char(0);
    f += char(0);
    f += char(trk.size() >> 8);
    f += char(trk.size() & 0xFF);
    return f + trk;
}

// Every template of a vocal block off, then the given ones on with these bytes.
void vwOnly(PtrMidiEvent e, const QByteArray& msg)
{
    e->Meta = msg;
    e->DLength = int32_t(msg.size());
}

}  // namespace

// The PSR-SX900 vocal effect window: Ctrl+Up / Ctrl+Down step the type
// through the whole table, "No Effect" the last; the ends stay; the arrows
// without Ctrl move the active row; Esc hides without passing on; other
// keys go to the program's keyboard.
TEST(VocalWindows, EffectWindowKeysStepTheTypeOnThePsrSx900Only)
{
    VocalRig rig(97);
    VocalEffectWindow& w = *rig.ve;
    VocalEffectController& c = w.controller();
    ASSERT_EQ(c.rowCount(), 24);
    const int none = c.noEffectRow();
    ASSERT_EQ(none, 23);
    w.ChooseRow(22);
    vwKey(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(c.VocalEffectIndex(), 23);
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
    vwKey(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(c.VocalEffectIndex(), 23);
    w.ChooseRow(0);
    rig.out->Sent.clear();
    vwKey(&w, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(c.VocalEffectIndex(), 0);
    EXPECT_TRUE(rig.out->Sent.empty());
    vwKey(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(c.VocalEffectIndex(), 1);
    EXPECT_EQ(c.ActiveParameter, 1);
    // Without Ctrl the rows: Down to the next used parameter, Right steps it.
    vwKey(&w, Qt::Key_Down);
    EXPECT_GT(c.ActiveParameter, 1);
    const int active = c.ActiveParameter;
    const int before = c.control(active).Value;
    vwKey(&w, Qt::Key_Right);
    EXPECT_EQ(c.control(active).Value, std::min(before + 1, c.control(active).Max));
    EXPECT_EQ(c.VocalEffectIndex(), 1);
    w.show();
    rig.passed.clear();
    vwKey(&w, Qt::Key_Return);
    vwKey(&w, Qt::Key_A);
    vwKey(&w, Qt::Key_Escape);
    EXPECT_EQ(rig.passed, (QList<int>{Qt::Key_Return, Qt::Key_A}));
    EXPECT_FALSE(w.isVisible());

    // The PSR-S970: Ctrl changes nothing, the arrows move the rows.
    VocalRig s970(80);
    VocalEffectWindow& e = *s970.ve;
    e.ChooseRow(2);
    vwKey(&e, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(e.controller().VocalEffectIndex(), 2);
    EXPECT_GT(e.controller().ActiveParameter, 1);
}

// The switch label picks its row for Left / Right; the output level's row
// lies out of sight, its label picks nothing, and only Down from the switch
// reaches it. The wheel does nothing without a song and stops at the
// slider's ends.
TEST(VocalWindows, EffectRowsLabelsAndWheel)
{
    VocalRig rig(80);
    VocalEffectWindow& w = *rig.ve;
    VocalEffectController& c = w.controller();
    w.ChooseRow(2);
    c.SetValue(VocalEffectController::kOutputLevel, 100);
    EXPECT_FALSE(w.nameLabel(VocalEffectController::kOutputLevel)->isVisibleTo(&w));
    w.NameLabelPressed(VocalEffectController::kSwitch);
    w.NameLabelPressed(VocalEffectController::kOutputLevel);
    EXPECT_EQ(c.ActiveParameter, VocalEffectController::kSwitch);
    c.SetValue(VocalEffectController::kSwitch, 0);
    vwKey(&w, Qt::Key_Right);
    EXPECT_EQ(c.control(VocalEffectController::kSwitch).Value, 1);
    vwKey(&w, Qt::Key_Down);
    EXPECT_EQ(c.ActiveParameter, VocalEffectController::kOutputLevel);
    const int level = c.control(VocalEffectController::kOutputLevel).Value;
    vwKey(&w, Qt::Key_Right);
    EXPECT_EQ(c.control(VocalEffectController::kOutputLevel).Value, level + 1);
    EXPECT_EQ(w.valueLabel(VocalEffectController::kOutputLevel)->text(), QString::number(level + 1));
    vwKey(&w, Qt::Key_Up);
    EXPECT_EQ(c.ActiveParameter, VocalEffectController::kSwitch);

    rig.loaded = false;
    rig.out->Sent.clear();
    w.SliderWheel(VocalEffectController::kOutputLevel, -120);
    EXPECT_EQ(c.control(VocalEffectController::kOutputLevel).Value, level + 1);
    EXPECT_TRUE(rig.out->Sent.empty());
    rig.loaded = true;
    c.SetValue(VocalEffectController::kOutputLevel, 127);
    w.SliderWheel(VocalEffectController::kOutputLevel, -120);   // towards the user: up, at the top
    EXPECT_EQ(c.control(VocalEffectController::kOutputLevel).Value, 127);
    w.SliderWheel(VocalEffectController::kOutputLevel, 120);    // away: one down, sent
    EXPECT_EQ(c.control(VocalEffectController::kOutputLevel).Value, 126);
    ASSERT_FALSE(rig.out->Sent.empty());
    EXPECT_EQ(rig.out->Sent.back(), vwHex("43104C0400777EF7"));
    // The slider itself carries the wheel to the same handler.
    TCustomTrackBar* s = w.slider(VocalEffectController::kOutputLevel);
    emit s->OnMouseWheel(s, Qt::NoModifier, 120, nullptr);
    EXPECT_EQ(c.control(VocalEffectController::kOutputLevel).Value, 125);
}

// A mouse drag that ends between two steps leaves the thumb on the step of
// its value, sent once: the harmony's pitch correction (0..3) and the vocal
// effect's switch (0..1).
TEST(VocalWindows, ADragEndsWithTheThumbOnItsStep)
{
    auto drag = [](TCustomTrackBar* s, int toX) {
        const QPoint from(2, s->height() / 2), to(toX, s->height() / 2);
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), s->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
    };
    for (int code : {62, 74}) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        w.ChooseType(rig.harmonyRow("Standard Duet"));
        w.ChooseView(VocalHarmonyWindow::View::Part);
        w.show();
        TCustomTrackBar* pitch = w.slider(w.rowOf(VocalHarmonyWindow::kPart, 19));
        pitch->setValue(0);
        rig.out->Sent.clear();
        drag(pitch, 40);
        EXPECT_EQ(pitch->Value(), 1);
        EXPECT_EQ(pitch->SValue(), 1.0f);
        EXPECT_EQ(rig.out->Sent, std::vector<QByteArray>{vwHex("43104C04002801F7")});

        VocalEffectWindow& e = *rig.ve;
        e.show();
        TCustomTrackBar* sw = e.slider(VocalEffectController::kSwitch);
        sw->setValue(0);
        rig.out->Sent.clear();
        drag(sw, 100);
        EXPECT_EQ(sw->Value(), 1);
        EXPECT_EQ(sw->SValue(), 1.0f);
        EXPECT_EQ(rig.out->Sent.size(), 1u);
    }
}

// The vocal harmony window uses Esc alone; the arrows, Enter and letters
// reach the program's keyboard and change nothing here. Its sliders step
// with the wheel only while a song is loaded.
TEST(VocalWindows, HarmonyWindowPassesItsKeysOnAndWheelsItsSliders)
{
    VocalRig rig(97);
    VocalHarmonyWindow& w = *rig.vh;
    w.ChooseType(rig.harmonyRow("Standard Duet"));
    EXPECT_EQ(w.view(), VocalHarmonyWindow::View::Overview);
    const int balance = w.rowOf(VocalHarmonyWindow::kHarmonyOverview, VocalHarmonyController::kBalance);
    ASSERT_GE(balance, 0);
    EXPECT_EQ(w.controller().control(VocalHarmonyController::kBalance).Value, 64);
    w.show();
    rig.passed.clear();
    rig.out->Sent.clear();
    for (int k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Q}) vwKey(&w, k);
    EXPECT_EQ(rig.passed, (QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Q}));
    EXPECT_TRUE(rig.out->Sent.empty());
    vwKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rig.passed.size(), 6);

    rig.loaded = false;
    w.SliderWheel(balance, 120);
    EXPECT_EQ(w.controller().control(VocalHarmonyController::kBalance).Value, 64);
    rig.loaded = true;
    emit w.slider(balance)->OnMouseWheel(w.slider(balance), Qt::NoModifier, 120, nullptr);
    EXPECT_EQ(w.controller().control(VocalHarmonyController::kBalance).Value, 63);
    EXPECT_EQ(w.slider(balance)->Value(), 63);
    // Balance 63: lead 127, harmony entry 63 of the table (123).
    EXPECT_EQ(rig.rec().VocalHarmony.HarmonyOutputLevel->Meta.at(6), char(123));
}

// The views: the tabs choose the page; a synth vocoder type shows its own
// overview and band filters; the XG types keep their mode.
TEST(VocalWindows, HarmonyViewsFollowTheType)
{
    VocalRig rig(80);
    VocalHarmonyWindow& w = *rig.vh;
    w.ChooseType(rig.harmonyRow("Simple Saw"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kVocoderOverview);
    EXPECT_EQ(w.selectorText(QStringLiteral("SVCarrier"))->text(), QStringLiteral("Simple Saw"));
    w.ChooseView(VocalHarmonyWindow::View::Details);
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kVocoderDetails);
    // A harmony type chosen on the synth vocoder's details shows the harmony details.
    w.ChooseType(rig.harmonyRow("Studio Vocals"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kHarmonyDetails);
    EXPECT_EQ(w.height(), 337);
    w.ChooseView(VocalHarmonyWindow::View::Overview);
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kHarmonyOverview);
    EXPECT_EQ(w.height(), 362);
    w.ChooseView(VocalHarmonyWindow::View::Setup);
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kSetup);
    EXPECT_EQ(w.height(), 207);
    w.ChooseView(VocalHarmonyWindow::View::Part);
    EXPECT_EQ(w.height(), 627);
    // The vocal effect panel shows and hides the vocal effect window.
    EXPECT_FALSE(rig.ve->isVisible());
    QWidget* panel = w.pageWidget(VocalHarmonyWindow::kHarmonyOverview)->findChild<QWidget*>(QStringLiteral("Panel_VocalEffect"));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_TRUE(rig.ve->isVisible());
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_FALSE(rig.ve->isVisible());
    // "Vocoder XG": the chordal type row gives way to parameter 18.
    w.ChooseView(VocalHarmonyWindow::View::Overview);
    w.ChooseType(rig.harmonyRow("Vocoder XG"));
    QWidget* page = w.pageWidget(VocalHarmonyWindow::kHarmonyOverview);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("Panel_ChordalType"))->isVisibleTo(page));
    EXPECT_TRUE(w.slider(w.rowOf(VocalHarmonyWindow::kHarmonyOverview, 18))->isVisibleTo(page));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("Panel_VHMode"))->isEnabled());
}

// The overview's chordal rows: a type shows them by its own mode and
// chordal type (none for the vocoder modes and rows 38 on); a mode or
// chordal type chosen afterwards, from the menus or a user slot, shows its
// own rows and sizes the overview with them (session table 362, key root
// and key type 387, neither 337; the melody channel row lies below, out of sight).
TEST(VocalWindows, OverviewRowsFollowTheChosenModeAndChordalType)
{
    VocalRig rig(97);
    VocalHarmonyWindow& w = *rig.vh;
    QWidget* page = w.pageWidget(VocalHarmonyWindow::kHarmonyOverview);
    QWidget* selector = page->findChild<QWidget*>(QStringLiteral("Panel_ChordalType"));
    ASSERT_NE(selector, nullptr);
    auto shown = [&](int control) { return w.slider(w.rowOf(VocalHarmonyWindow::kHarmonyOverview, control))->isVisibleTo(page); };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool selector, vocoderRow, session, keys;
        int height;
    };
    const Step steps[] = {
        {"Standard Duet", [&] { w.ChooseType(rig.harmonyRow("Standard Duet")); }, true, false, true, false, 362},
        {"ScaleDiatonic", [&] { w.ChooseChordalType(39); }, true, false, false, true, 387},
        {"Parallel", [&] { w.ChooseChordalType(40); }, true, false, false, false, 337},
        {"a session chordal type", [&] { w.ChooseChordalType(2); }, true, false, true, false, 362},
        {"mode Vocoder", [&] { w.ChooseMode(1); }, false, true, true, false, 362},
        {"mode Chordal", [&] { w.ChooseMode(0); }, true, false, true, false, 362},
        {"Vocoder VH", [&] { w.ChooseType(rig.harmonyRow("Vocoder VH")); }, false, true, false, false, 337},
        {"Chordal XG", [&] { w.ChooseType(rig.harmonyRow("Chordal XG")); }, true, false, false, false, 337},
        {"ScaleDiatonic on an XG type", [&] { w.ChooseChordalType(39); }, true, false, false, true, 387},
        {"Vocoder XG", [&] { w.ChooseType(rig.harmonyRow("Vocoder XG")); }, false, true, false, false, 337},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        ASSERT_EQ(w.view(), VocalHarmonyWindow::View::Overview);
        EXPECT_EQ(selector->isVisibleTo(page), s.selector);
        EXPECT_EQ(shown(18), s.vocoderRow);
        EXPECT_EQ(shown(9), s.session);
        EXPECT_EQ(shown(11), s.keys);
        EXPECT_EQ(shown(12), s.keys);
        EXPECT_EQ(w.height(), s.height);
    }
    // A user slot recalls the mode and the chordal type with their rows.
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.ChooseChordalType(39);
    QString why;
    ASSERT_TRUE(w.controller().SaveSlot(rig.store, 2, QStringLiteral("Scale"), &why)) << why.toStdString();
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    ASSERT_TRUE(shown(9));
    w.ApplySlotClicked(2);
    w.ChooseView(VocalHarmonyWindow::View::Overview);
    EXPECT_EQ(w.selectorText(QStringLiteral("ChordalType"))->text(), QStringLiteral("ScaleDiatonic"));
    EXPECT_FALSE(shown(9));
    EXPECT_TRUE(shown(11));
    EXPECT_EQ(w.height(), 387);
}

// A chordal type recalled from a user slot sizes the window by its overview
// rows although the recall shows the setup: 387 for "ScaleDiatonic", 337
// for "Parallel", 362 for the others. A type chosen on the setup keeps that
// size; the setup's own height returns with its tab.
TEST(VocalWindows, SlotChordalTypeSizesTheWindowOnTheSetup)
{
    for (int code : {80, 97}) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        const struct {
            int chordal;
            int height;
        } cases[] = {{39, 387}, {40, 337}, {2, 362}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.chordal);
            w.ChooseType(rig.harmonyRow("Standard Trio"));
            w.ChooseChordalType(c.chordal);
            QString why;
            ASSERT_TRUE(w.controller().SaveSlot(rig.store, 3, QStringLiteral("Chordal"), &why)) << why.toStdString();
            w.ChooseView(VocalHarmonyWindow::View::Setup);
            ASSERT_EQ(w.height(), 207);
            w.ApplySlotClicked(3);
            EXPECT_EQ(w.view(), VocalHarmonyWindow::View::Setup);
            EXPECT_EQ(w.page(), VocalHarmonyWindow::kSetup);
            EXPECT_EQ(w.height(), c.height);
            w.ChooseType(rig.harmonyRow("Standard Duet"));
            EXPECT_EQ(w.height(), c.height);
            w.ChooseView(VocalHarmonyWindow::View::Setup);
            EXPECT_EQ(w.height(), 207);
            w.ChooseView(VocalHarmonyWindow::View::Overview);
        }
    }
}

// The slot-save dialog: no slot, no name, a name holding the slot text's
// separators and an unset type are refused with their messages and the
// dialog stays; a good save writes "VocalHarmonyUserData07" and the slot's
// menu item reads "7: " and the name.
TEST(VocalWindows, SlotDialogRefusesAndStores)
{
    VocalRig rig(80);
    VocalHarmonyWindow& w = *rig.vh;
    const std::pair<QString, QString> key{QStringLiteral("Yamaha PSR-S970"), QStringLiteral("VocalHarmonyUserData07")};
    struct Step {
        int slot;         // combo index + 1; 0 none
        const char* name;
        const char* message;
    };
    const Step refused[] = {
        {0, "Duet", "Please select the position to save the VH settings"},
        {7, "", "Please enter a name"},
        {7, "A:VH=B", "The name may not contain \":VH=\"."},
        {7, "A_VE=B", "No vocal harmony type is chosen."},   // the name itself is taken
        {7, "Duet", "No vocal harmony type is chosen."},
    };
    for (const Step& s : refused) {
        SCOPED_TRACE(s.message);
        rig.messages.clear();
        bool open = true;
        rig.dialog = [&](QWidget* d) {
            auto* dlg = static_cast<VocalSlotDialog*>(d);
            EXPECT_EQ(dlg->slotBox()->count(), 20);
            EXPECT_EQ(dlg->slotBox()->itemText(6), QStringLiteral("7: VocalHarmony User 7"));
            dlg->slotBox()->setCurrentIndex(s.slot - 1);
            dlg->nameEdit()->setText(QString::fromUtf8(s.name));
            open = !dlg->Ok();
            return false;
        };
        w.SaveSlotClicked();
        EXPECT_TRUE(open);
        EXPECT_EQ(rig.messages, QStringList{QString::fromUtf8(s.message)});
        EXPECT_EQ(rig.store.Values.count(key), 0u);
    }
    w.ChooseType(rig.harmonyRow("Standard Duet"));
    rig.saveSlotAs(7, QStringLiteral("Duet"));
    ASSERT_EQ(rig.store.Values.count(key), 1u);
    EXPECT_TRUE(rig.store.Values[key].startsWith(QStringLiteral("Duet:VH=0;64;")));
    EXPECT_TRUE(rig.store.Values[key].contains(QStringLiteral("_VE=")));
    QAction* item = w.userMenu()->findChild<QAction*>(QStringLiteral("PMU_SetUserVH07"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("7: Duet"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(w.userMenu()->findChild<QAction*>(QStringLiteral("PMU_SetUserVH08"))->isEnabled());
    // German texts of the dialog.
    VocalRig de(80, true);
    VocalSlotDialog dlg(de.c->Harmony, de.store, true, {});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Vocal Harmony User-Data speichern"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("L_VHU_Index"))->text(), QStringLiteral("Speicherplatz"));
}

// The auto-switch dialog at 480 ticks: positions normalized, beats and
// ticks checked against the zone's meter (4/4, then 6/8 from measure 21),
// measures past the song refused, the order kept, an entry moving up to
// the first free row; OK stores count = entries + 1 with the on/off messages.
TEST(VocalWindows, SwitchDialogChecksPositionsAndStoresTheList)
{
    QTemporaryDir dir;
    VocalRig rig(80, false, vocaltest::vocalSong(dir, 40, 21));
    VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
    VocalSwitchDialog dlg(rig.h.doc, loads, false, true, [&](const QString& m) { rig.messages << m; });
    const int last = rig.h.song.TimeZone->back().Measure;
    struct Case {
        int row;
        QString typed;
        QString shown;     // row's text afterwards
        QString message;   // empty: accepted
    };
    const Case cases[] = {
        {1, "12", "012.01.000", ""},
        {1, "12.3", "012.03.000", ""},
        {1, "12.3.240", "012.03.240", ""},
        {2, "12.5", "", "Position not valid: beats greater than 4 are not allowed.\rPlease enter again!"},
        // A negative beat is no beat of the meter either.
        {2, "12.-1", "", "Position not valid: beats greater than 4 are not allowed.\rPlease enter again!"},
        {2, "12.1.481", "", "Position not valid: ticks greater than 480 are not allowed.\rPlease enter again!"},
        {2, "12.1.480", "", "Position should be greater than 012.03.240"},
        {2, "12.3.240", "", "Position should be greater than 012.03.240"},
        {2, "13.4.480", "013.04.480", ""},
        {3, "22.7", "", "Position not valid: beats greater than 6 are not allowed.\rPlease enter again!"},
        {3, "22.6.241", "", "Position not valid: ticks greater than 240 are not allowed.\rPlease enter again!"},
        {3, "22.6.240", "022.06.240", ""},
        {4, QString::number(last + 1), "",
         QStringLiteral("Position not valid: measures greater than %1 are not allowed.\rPlease enter again!").arg(last)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        rig.messages.clear();
        dlg.EditPosition(c.row, c.typed);
        EXPECT_EQ(dlg.position(c.row), c.shown);
        EXPECT_EQ(rig.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    EXPECT_EQ(dlg.state(1), QStringLiteral("Off"));
    // Typed into row 6 with rows 4 and 5 empty: it goes to row 4, with "Off".
    dlg.EditPosition(6, QStringLiteral("30"));
    EXPECT_EQ(dlg.position(4), QStringLiteral("030.01.000"));
    EXPECT_EQ(dlg.state(4), QStringLiteral("Off"));
    EXPECT_TRUE(dlg.position(6).isEmpty());
    dlg.EditSwitch(1, true);
    dlg.EditSwitch(3, true);
    ASSERT_TRUE(dlg.Ok());
    ASSERT_EQ(loads.SwitchCount, 5);
    const int32_t ticks[4] = {11 * 1920 + 2 * 480 + 240, 12 * 1920 + 3 * 480 + 480, 20 * 1920 + 1 * 1440 + 5 * 240 + 240,
                              20 * 1920 + 9 * 1440};
    const char* const msgs[4] = {"43104C04000C40F7", "43104C04000C00F7", "43104C04000C40F7", "43104C04000C00F7"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const PtrMidiEvent e = loads.Switches[size_t(k)];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Position, ticks[k - 1]);
        EXPECT_EQ(e->Meta.left(e->DLength), vwHex(msgs[k - 1]));
    }
    // Without an edit OK leaves the list alone; after every row is emptied OK empties it.
    VocalSwitchDialog again(rig.h.doc, loads, false, true, {});
    // A full beat of ticks is the next measure's first beat.
    EXPECT_EQ(again.position(3), QStringLiteral("023.01.000"));
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(loads.SwitchCount, 5);
    VocalSwitchDialog clear(rig.h.doc, loads, false, true, {});
    for (int r = 1; r <= 4; ++r) clear.EditPosition(r, QString());
    ASSERT_TRUE(clear.Ok());
    EXPECT_EQ(loads.SwitchCount, 0);
}

// What a refused position leaves in the grid: typed into an empty row below
// a filled one, the row keeps the "Off" its switch took; moved up to the
// first free row, that row is emptied, its switch too. Without a song the
// typed text stays as typed, unchecked, and OK then stores nothing.
TEST(VocalWindows, SwitchDialogRefusalsAndNoSong)
{
    QTemporaryDir dir;
    VocalRig rig(62, false, vocaltest::vocalSong(dir, 40));
    VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
    VocalSwitchDialog dlg(rig.h.doc, loads, false, true, [&](const QString& m) { rig.messages << m; });
    dlg.EditPosition(1, QStringLiteral("12.3"));
    ASSERT_EQ(dlg.position(1), QStringLiteral("012.03.000"));
    dlg.EditPosition(2, QStringLiteral("12.2"));
    EXPECT_EQ(rig.messages, QStringList{QStringLiteral("Position should be greater than 012.03.000")});
    EXPECT_EQ(dlg.position(2), QString());
    EXPECT_EQ(dlg.state(2), QStringLiteral("Off"));
    // Typed into row 5, the position moves up to row 2 and is refused there.
    rig.messages.clear();
    dlg.EditPosition(5, QStringLiteral("11"));
    EXPECT_EQ(rig.messages, QStringList{QStringLiteral("Position should be greater than 012.03.000")});
    EXPECT_EQ(dlg.position(2), QString());
    EXPECT_EQ(dlg.state(2), QString());
    EXPECT_EQ(dlg.position(5), QString());

    VocalSwitchDialog closed(rig.h.doc, loads, false, false, {});
    closed.EditPosition(1, QStringLiteral("abc"));
    EXPECT_EQ(closed.position(1), QStringLiteral("abc"));
    ASSERT_TRUE(closed.Ok());
    EXPECT_EQ(loads.SwitchCount, 0);
}

// An edit that ends with the text unchanged: in a song of 1000 measures or
// more a row's text is longer than the dialog's own form, so it is checked
// again against the filled row above (a row may hold an earlier position
// than that one); a switch picked again, its item unchanged, still has the
// list stored on OK.
TEST(VocalWindows, SwitchDialogUnchangedEditsStillEndTheEdit)
{
    QTemporaryDir dir;
    VocalRig rig(62, false, vocaltest::vocalSong(dir, 1200));
    VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
    QString why;
    ASSERT_TRUE(StoreVocalSwitchRows(rig.h.doc, loads, {{"1000", true}, {"999", false}}, false, &why)) << why.toStdString();
    {
        VocalSwitchDialog dlg(rig.h.doc, loads, false, true, [&](const QString& m) { rig.messages << m; });
        dlg.show();
        ASSERT_EQ(dlg.position(2), QStringLiteral("0999.01.000"));
        dlg.grid()->setCurrentCell(1, 0);
        dlg.grid()->setFocus();
        QTest::keyClick(dlg.grid(), Qt::Key_F2);
        auto* editor = dlg.grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the editor hands its text in after the key
        EXPECT_EQ(rig.messages, QStringList{QStringLiteral("Position should be greater than 1000.01.000")});
        EXPECT_EQ(dlg.position(2), QStringLiteral("0999.01.000"));
    }

    QTemporaryDir shortDir;
    VocalRig short40(62, false, vocaltest::vocalSong(shortDir, 40));
    VocalLoadCopies& L = short40.h.EffectRecords.loadsOf(short40.d->Row->Id);
    ASSERT_TRUE(StoreVocalSwitchRows(short40.h.doc, L, {{"2", true}}, false, &why)) << why.toStdString();
    short40.h.doc.SongChanged = false;
    VocalSwitchDialog dlg(short40.h.doc, L, false, true, {});
    dlg.show();
    // The same position typed again, in the dialog's own form: nothing to do.
    dlg.EditPosition(1, QStringLiteral("002.01.000"));
    auto* box = qobject_cast<QComboBox*>(dlg.grid()->cellWidget(0, 1));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->currentText(), QStringLiteral("On"));
    box->setFocus();
    box->showPopup();
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->currentText(), QStringLiteral("On"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_TRUE(short40.h.doc.SongChanged);
    EXPECT_EQ(L.SwitchCount, 2);
}

// Enter in the auto-switch dialog is OK (the typed rows are stored), Esc
// closes it and stores nothing; Enter in the slot dialog is OK too.
TEST(VocalWindows, DialogsTakeEnterAsOkAndEscAsCancel)
{
    VocalRig rig(80);
    VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
    {
        VocalSwitchDialog dlg(rig.h.doc, loads, false, true, {});
        dlg.show();
        dlg.EditPosition(1, QStringLiteral("3"));
        dlg.EditSwitch(1, true);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
        EXPECT_EQ(loads.SwitchCount, 0);
    }
    {
        VocalSwitchDialog dlg(rig.h.doc, loads, false, true, {});
        dlg.show();
        dlg.EditPosition(1, QStringLiteral("3"));
        dlg.EditSwitch(1, true);
        dlg.grid()->setFocus();
        QTest::keyClick(dlg.grid(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        EXPECT_EQ(loads.SwitchCount, 2);
    }
    rig.vh->ChooseType(rig.harmonyRow("Standard Duet"));
    VocalSlotDialog slot(rig.c->Harmony, rig.store, false, {});
    slot.show();
    slot.slotBox()->setCurrentIndex(1);
    slot.nameEdit()->setText(QStringLiteral("Duet"));
    QTest::keyClick(slot.nameEdit(), Qt::Key_Return);
    EXPECT_EQ(slot.result(), int(QDialog::Accepted));
    EXPECT_EQ(slot.storedSlot(), 2);
}

// The Tyros dialogs take no keys of their own: Enter is no OK and Esc does
// not close them; a focused button still takes Enter.
TEST(VocalWindows, TyrosDialogsTakeNoEnterOrEsc)
{
    for (int code : {62, 74}) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
        VocalSwitchDialog dlg(rig.h.doc, loads, false, true, {});
        dlg.show();
        dlg.EditPosition(1, QStringLiteral("3"));
        dlg.EditSwitch(1, true);
        dlg.grid()->setFocus();
        QTest::keyClick(dlg.grid(), Qt::Key_Return);
        QTest::keyClick(dlg.grid(), Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(loads.SwitchCount, 0);
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        ASSERT_NE(ok, nullptr);
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        EXPECT_EQ(loads.SwitchCount, 2);

        rig.vh->ChooseType(rig.harmonyRow("Standard Duet"));
        VocalSlotDialog slot(rig.c->Harmony, rig.store, false, {});
        slot.show();
        slot.slotBox()->setCurrentIndex(1);
        slot.nameEdit()->setText(QStringLiteral("Duet"));
        slot.nameEdit()->setFocus();
        QTest::keyClick(slot.nameEdit(), Qt::Key_Return);
        QTest::keyClick(slot.nameEdit(), Qt::Key_Escape);
        EXPECT_TRUE(slot.isVisible());
        EXPECT_EQ(slot.storedSlot(), 0);
    }
}

// The grid holds only its two columns, each switch cell offers exactly
// "Off" and "On" (an empty row shows no switch), Cancel left of OK.
TEST(VocalWindows, SwitchDialogLayout)
{
    QTemporaryDir dir;
    VocalRig rig(80, false, vocaltest::vocalSong(dir, 40, 21));
    VocalSwitchDialog dlg(rig.h.doc, rig.h.EffectRecords.loadsOf(rig.d->Row->Id), true, true, {});
    auto* grid = dlg.findChild<QTableWidget*>(QStringLiteral("SwitchOnOffGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_TRUE(grid->verticalHeader()->isHidden());
    EXPECT_EQ(grid->columnWidth(0), 90);
    EXPECT_EQ(grid->columnWidth(1), 60);
    auto* box = qobject_cast<QComboBox*>(grid->cellWidget(0, 1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QString());
    auto* list = qobject_cast<QListView*>(box->view());
    ASSERT_NE(list, nullptr);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        if (!list->isRowHidden(i)) offered << box->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Off"), QStringLiteral("On")}));
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
    auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_LT(cancel->geometry().right(), ok->geometry().left());
    EXPECT_TRUE(dlg.rect().contains(ok->geometry()) && dlg.rect().contains(grid->geometry()));
}

// Only the Genos auto-switch dialog shows its two buttons with the hand
// cursor; the other models' dialogs keep the arrow.
TEST(VocalWindows, SwitchDialogButtonCursorByModel)
{
    QTemporaryDir dir;
    for (const auto& [code, hand] : {std::pair{87, true}, {80, false}, {62, false}, {74, false}, {97, false}}) {
        SCOPED_TRACE(code);
        VocalRig rig(code, false, vocaltest::vocalSong(dir, 40, 21));
        VocalSwitchDialog dlg(rig.h.doc, rig.h.EffectRecords.loadsOf(rig.d->Row->Id), false, true, {});
        for (const char* name : {"Btn_OK", "Btn_Cancel"}) {
            auto* b = dlg.findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << name;
        }
    }
}

// The type row's controls at their designed places in the window: the type
// caption, the type field and the user-slot caption, then the page tabs; and
// the two overview rows whose labels stand apart from the common 3 pixels.
TEST(VocalWindows, TypeRowPlaces)
{
    struct Place {
        const char* name;
        QPoint at;
    };
    const Place places[] = {{"L_DSPType", {20, 51}}, {"Panel_Effects", {155, 50}}, {"L_User", {322, 52}},
                            {"Btn_Setup", {105, 78}}, {"Btn_Overview", {153, 78}}, {"Btn_Part", {228, 78}},
                            {"Btn_Details", {268, 78}}};
    // The PSR-S970, PSR-SX900 and Genos editors are this window too.
    for (int code : {62, 74, 80, 87, 97}) {
        VocalRig rig(code);
        for (const Place& p : places) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(code).arg(QLatin1String(p.name)).toStdString());
            auto* w = rig.vh->findChild<QWidget*>(QLatin1String(p.name));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->mapTo(rig.vh.get(), QPoint(0, 0)), p.at);
        }
        // On the overview page: the vocoder chordal row's labels 1 pixel below
        // its slider; the Tyros's key type value label 4 pixels below its
        // slider, the other models' on its caption's line.
        VocalHarmonyWindow& w = *rig.vh;
        const int p18 = w.rowOf(VocalHarmonyWindow::kHarmonyOverview, 18);
        const int p12 = w.rowOf(VocalHarmonyWindow::kHarmonyOverview, 12);
        ASSERT_TRUE(p18 >= 0 && p12 >= 0);
        EXPECT_EQ(w.slider(p18)->y(), 31);
        EXPECT_EQ(w.nameLabel(p18)->y(), 32);
        EXPECT_EQ(w.valueLabel(p18)->y(), 32);
        EXPECT_EQ(w.slider(p12)->y(), 238);
        EXPECT_EQ(w.nameLabel(p12)->y(), 241);
        EXPECT_EQ(w.valueLabel(p12)->y(), code == 62 || code == 74 ? 242 : 241);
    }
}

// The selector fields of the harmony and synth vocoder overviews with their
// captions, in the page: the carrier's caption stands 3 pixels below its
// field, the other captions 2.
TEST(VocalWindows, FieldCaptionPlaces)
{
    struct Place {
        const char* name;
        int fieldY, captionY;
    } const places[] = {{"VHMode", 5, 7}, {"ChordalType", 30, 32}, {"VocalEffect", 86, 88},
                        {"SVCarrier", 5, 8}, {"SVVocalEffect", 266, 268}};
    for (int code : {62, 74, 80, 87, 97}) {
        VocalRig rig(code);
        for (const Place& p : places) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(code).arg(QLatin1String(p.name)).toStdString());
            auto* field = rig.vh->findChild<QWidget*>(QStringLiteral("Panel_") + QLatin1String(p.name));
            auto* caption = rig.vh->findChild<QLabel*>(QStringLiteral("LL_") + QLatin1String(p.name));
            ASSERT_TRUE(field && caption);
            ASSERT_EQ(field->parentWidget(), caption->parentWidget());
            EXPECT_EQ(field->geometry(), QRect(155, p.fieldY, 166, 23));
            EXPECT_EQ(caption->pos(), QPoint(20, p.captionY));
            EXPECT_EQ(caption->width(), 130);
            EXPECT_TRUE(caption->alignment() & Qt::AlignRight);
        }
    }
}

// The vocal effect editor's type row: the caption at 25, 2 of the middle
// panel, 115 wide, ending 8 pixels before the type field at 148, on every
// model.
TEST(VocalWindows, EffectTypeRowPlaces)
{
    struct Case {
        int code;
        QRect caption;   // in the window
    } cases[] = {{80, {25, 52, 115, 0}}, {97, {25, 52, 115, 0}}, {62, {25, 52, 115, 0}},
                 {74, {25, 52, 115, 0}}, {87, {25, 52, 115, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VocalRig rig(c.code);
        auto* caption = rig.ve->findChild<QLabel*>(QStringLiteral("L_DSPType"));
        auto* field = rig.ve->findChild<QWidget*>(QStringLiteral("Panel_Presets"));
        ASSERT_TRUE(caption && field);
        EXPECT_EQ(caption->mapTo(rig.ve.get(), QPoint(0, 0)), c.caption.topLeft());
        EXPECT_EQ(caption->width(), c.caption.width());
        EXPECT_TRUE(caption->alignment() & Qt::AlignRight);
        EXPECT_EQ(field->mapTo(rig.ve.get(), QPoint(0, 0)), QPoint(148, 50));
    }
}

// Where the field menus open, just under their fields: the type menu past
// the type field's right end less 20 (the field's designed x, 135, lies
// inside the middle strip that starts at 20), the chordal type menu past its
// field's right end, the mode menu 4 pixels into its field, the carrier menu
// 21 pixels right of the type field's designed x, the slot menu 4 pixels
// right of the "User VH" label's designed x (302), on every model.
TEST(VocalWindows, FieldMenusOpenBesideTheirField)
{
    struct Case {
        const char* field;
        int typeRow;   // shown first, so that the field is on the page
        int x, y;      // in the window
        bool checkY;   // a long menu may be pushed up by the screen
    };
    // The Tyros 4 opens both menus 21 pixels past its designed x; the others
    // the type menu 25 and the chordal type menu 5 pixels past it.
    for (int code : {62, 74, 80, 97, 87}) {
        const bool t4 = code == 62;
        const Case cases[] = {{"Panel_Effects", 1, 135 + 166 + (t4 ? 21 : 25), 50 + 23, false},
                              {"Panel_ChordalType", 1, 155 + 166 + (t4 ? 21 : 5), 100 + 30 + 23, false},
                              {"Panel_VHMode", 1, 155 + 4, 100 + 5 + 23, true},
                              {"Panel_SVCarrier", 44, 135 + 21, 100 + 5 + 23, true},
                              {"L_User", 1, 302 + 4, 50 + 2 + 17, true}};
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        w.show();
        w.move(10, 10);
        QApplication::processEvents();
        const QPoint corner = w.mapToGlobal(QPoint());
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(code).arg(QLatin1String(c.field)).toStdString());
            w.ChooseType(c.typeRow);
            w.ChooseView(VocalHarmonyWindow::View::Overview);
            auto* field = w.findChild<QWidget*>(QLatin1String(c.field));
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->isVisible());
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
            QMenu* menu = nullptr;
            for (QMenu* m : {w.typeMenu(), w.chordalMenu(), w.modeMenu(), w.carrierMenu(), w.userMenu()})
                if (m->isVisible()) menu = m;
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->x(), corner.x() + c.x);
            if (c.checkY) EXPECT_EQ(menu->y(), corner.y() + c.y);
            menu->hide();
        }
    }
}

// The Overview tab shows the harmony overview at its designed height (client
// 362), whatever rows the type's defaults or a chordal type chose; only the
// key rows, which reach below that, keep the room they need (387).
TEST(VocalWindows, OverviewTabHeight)
{
    struct Step {
        const char* type;   // chosen on the Overview page; null: the chordal type below
        int chordal;        // -1: none chosen
        int chosen;         // client height right after the choice
        int tab;            // after the Overview tab
    };
    const Step steps[] = {{"Standard Trio", -1, 362, 362},
                          {"Detune Voice", -1, 337, 362},
                          {"Vocoder VH", -1, 337, 362},
                          {"Sing C-Major Scale", -1, 387, 387},
                          {nullptr, 40, 337, 362},
                          {nullptr, 5, 362, 362}};
    for (int code : {62, 74}) {
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        w.ChooseView(VocalHarmonyWindow::View::Overview);
        for (const Step& s : steps) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(code).arg(QLatin1String(s.type ? s.type : "")).arg(s.chordal).toStdString());
            if (s.type) w.ChooseType(rig.harmonyRow(s.type));
            else w.ChooseChordalType(s.chordal);
            EXPECT_EQ(w.height(), s.chosen);
            w.ChooseView(VocalHarmonyWindow::View::Overview);
            EXPECT_EQ(w.height(), s.tab);
        }
    }
}

// The slot-save dialog of the Tyros models: its labels, fields and buttons
// at their designed places; only the Tyros 4 dialog has a close box.
TEST(VocalWindows, SlotDialogControlsAtTheirPlaces)
{
    struct Place {
        const char* name;
        QRect at;   // a zero size: the place alone
    };
    const Place places[] = {{"L_VHU_Index", {10, 12, 0, 0}},   {"L_VHU_Name", {10, 38, 0, 0}},
                            {"CB_VHU", {100, 10, 240, 25}},     {"E_VHU_Name", {100, 35, 240, 25}},
                            {"Btn_OK", {260, 70, 0, 0}},        {"Btn_Cancel", {160, 70, 0, 0}}};
    for (int code : {62, 74}) {
        VocalRig rig(code);
        VocalSlotDialog dlg(rig.c->Harmony, rig.store, false, {});
        for (const Place& p : places) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(code).arg(QLatin1String(p.name)).toStdString());
            auto* w = dlg.findChild<QWidget*>(QLatin1String(p.name));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->pos(), p.at.topLeft());
            if (!p.at.size().isEmpty()) EXPECT_EQ(w->size(), p.at.size());
        }
        EXPECT_EQ(bool(dlg.windowFlags() & Qt::WindowCloseButtonHint), code == 62) << code;
    }
}

// The PSR-SX900 exports: Alt and the left button on the caption write the
// block's type message and its messages that are on, 10 ticks apart, as a
// one-track file named after the type; the vocal effect's "No Effect"
// writes nothing; other clicks write nothing; the PSR-S970 has no export.
TEST(VocalWindows, SxExportsWriteTheBlockAsBuiltByHand)
{
    VocalRig rig(97);
    const QString folder = QFileInfo(rig.h.song.MidiFileName).absolutePath();
    VocalHarmonyWindow& vh = *rig.vh;
    VocalEffectWindow& ve = *rig.ve;
    vh.ChooseType(rig.harmonyRow("Standard Duet"));
    ve.ChooseRow(11);
    ASSERT_EQ(ve.controller().rowName(), QStringLiteral("Tempo Delay"));
    // Every template off, then a few on with bytes of our own.
    TYamahaVocalHarmony& h = rig.rec().VocalHarmony;
    for (PtrMidiEvent e : h.Parameter) e->DLength = 0;
    for (PtrMidiEvent e : {h.PartNumber, h.AdditionalParam, h.HarmonyChannel, h.MelodyChannel, h.LeadOutputLevel,
                           h.HarmonyOutputLevel, h.LeadVEDryLevel, h.HarmonyVEDryLevel, h.LeadVESendLevel, h.HarmonyVESendLevel})
        e->DLength = 0;
    vwOnly(h.Parameter[2], vwHex("43104C0400030AF7"));
    vwOnly(h.Parameter[40], vwHex("43104C0400290BF7"));
    vwOnly(h.PartNumber, vwHex("43104C04000C40F7"));
    vwOnly(h.AdditionalParam, vwHex("4373011100501002F7"));
    TYamahaVocalEffect& e = rig.rec().VocalEffect;
    for (PtrMidiEvent p : e.Parameter) p->DLength = 0;
    e.Switch->DLength = 0;
    vwOnly(e.OutputLevel, vwHex("43104C04007764F7"));
    vwOnly(e.Parameter[0], vwHex("43104C0400620003F7"));

    for (auto [button, mods] : {std::pair{Qt::RightButton, Qt::AltModifier}, std::pair{Qt::LeftButton, Qt::NoModifier}}) {
        vh.CaptionPressed(button, mods);
        ve.CaptionPressed(button, mods);
    }
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("_*")}).isEmpty());
    vh.CaptionPressed(Qt::LeftButton, Qt::AltModifier | Qt::ControlModifier);
    ve.CaptionPressed(Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
    EXPECT_EQ(testutil::readFileBytes(folder + "/_Standard Duet_VocalHarmony.mid"),
              vwFile("_Standard Duet_VocalHarmony",
                     {vwHex("43104C0400000C00F7"), vwHex("43104C0400030AF7"), vwHex("43104C0400290BF7"),
                      vwHex("43104C04000C40F7"), vwHex("4373011100501002F7")}));
    EXPECT_EQ(testutil::readFileBytes(folder + "/_Tempo Delay_VocalEffect.mid"),
              vwFile("_Tempo Delay_VocalEffect",
                     {vwHex("43104C0400601500F7"), vwHex("43104C0400620003F7"), vwHex("43104C04007764F7")}));
    // "No Effect" writes nothing; "Thru" is written with its type message.
    QFile::remove(folder + "/_Tempo Delay_VocalEffect.mid");
    ve.ChooseNoEffect();
    ve.CaptionPressed(Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("_*VocalEffect.mid")}).size(), 0);
    vh.ChooseType(rig.harmonyRow("Thru"));
    for (PtrMidiEvent p : h.Parameter) p->DLength = 0;
    for (PtrMidiEvent p : {h.PartNumber, h.AdditionalParam, h.HarmonyChannel, h.MelodyChannel, h.LeadOutputLevel,
                           h.HarmonyOutputLevel, h.LeadVEDryLevel, h.HarmonyVEDryLevel, h.LeadVESendLevel, h.HarmonyVESendLevel})
        p->DLength = 0;
    vh.CaptionPressed(Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(testutil::readFileBytes(folder + "/_Thru_VocalHarmony.mid"),
              vwFile("_Thru_VocalHarmony", {vwHex("43104C0400004000F7")}));

    VocalRig s970(80);
    s970.vh->ChooseType(s970.harmonyRow("Standard Duet"));
    s970.vh->CaptionPressed(Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(QDir(QFileInfo(s970.h.song.MidiFileName).absolutePath()).entryList({QStringLiteral("_*")}).isEmpty());
}

// smftool effects vocal-export runs the same export: the file beside the
// song (or in --dir), the model without the export refused.
TEST(VocalWindows, SmftoolVocalExport)
{
    QTemporaryDir dir;
    const QString song = vocaltest::vocalSong(dir);
    const testutil::ToolRun ok =
        testutil::runSmftool({"effects", "vocal-export", song, "--model", "97", "--block", "vh", "--dir", dir.path()});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    const QString path = ok.out.trimmed();
    EXPECT_TRUE(path.endsWith(QStringLiteral("_VocalHarmony.mid"))) << path.toStdString();
    const QByteArray bytes = testutil::readFileBytes(path);
    EXPECT_TRUE(bytes.startsWith(vwHex("4D546864000000060000000101E04D54726B")));
    EXPECT_TRUE(bytes.endsWith(vwHex("0AFF2F00")));
    const testutil::ToolRun s970 =
        testutil::runSmftool({"effects", "vocal-export", song, "--model", "80", "--block", "ve", "--dir", dir.path()});
    EXPECT_EQ(s970.code, 1);
    EXPECT_EQ(testutil::runSmftool({"effects", "vocal-export", song, "--model", "97", "--block", "xx"}).code, 2);
}

// The type menu: the "Standard", "Vocoder", "XG" and "Synth Vocoder"
// submenus hold their types and select nothing themselves; the items read
// the menu's own texts ("Rock  Roll", "RB Diva": no "&" turned into a
// shortcut mark), while the chosen type shows its name. "Thru" stands last,
// on the Tyros 4 between "XG" and "Synth Vocoder".
TEST(VocalWindows, TypeMenuGroupsTheTypes)
{
    struct Case {
        int code;
        QStringList top;   // the top level in menu order; "[X]" a submenu
    };
    const QStringList head{"[Standard]", "Studio Vocals", "Jazzy Quartet", "Schlager Trio", "Destiny's Pop", "Vocal Doubler",
                           "[Vocoder]"};
    const Case cases[] = {{80, {"[XG]", "[Synth Vocoder]", "Thru"}},
                          {97, {"[XG]", "[Synth Vocoder]", "Thru"}},
                          {62, {"[XG]", "Thru", "[Synth Vocoder]"}},
                          {74, {"[XG]", "[Synth Vocoder]", "Thru"}}};
    const std::map<QString, QStringList> groups{
        {"Standard", {"Standard Duet", "Standard Trio", "Standard Quartet"}},
        {"Vocoder", {"Vocoder VH", "Vocoder MONO"}},
        {"XG", {"Chordal XG", "Detune XG", "Chromatic XG", "Vocoder XG"}},
        {"Synth Vocoder", {"Fat Saw", "Simple Saw", "Sync Saw", "Strong Detune", "VP Pad", "Choir With You", "Organ",
                           "Sweeping", "Atmosphere", "Ambient FX"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VocalRig rig(c.code);
        VocalHarmonyWindow& w = *rig.vh;
        QStringList top;
        std::map<QString, QStringList> sub;
        QAction* rb = nullptr;
        for (QAction* a : w.typeMenu()->actions()) {
            if (!a->menu()) {
                top << a->text();
                continue;
            }
            top << QStringLiteral("[%1]").arg(a->text());
            for (QAction* b : a->menu()->actions()) sub[a->text()] << b->text();
        }
        ASSERT_EQ(top.size(), head.size() + 30 + 3) << top.join(u'|').toStdString();
        EXPECT_EQ(top.mid(0, head.size()), head);
        EXPECT_EQ(top.at(head.size()), QStringLiteral("Rock  Roll"));
        EXPECT_EQ(top.at(head.size() + 3), QStringLiteral("Telephon Choir"));
        EXPECT_EQ(top.at(head.size() + 9), QStringLiteral("Sing C Major Scale"));
        EXPECT_EQ(top.at(head.size() + 17), QStringLiteral("RB Diva"));
        EXPECT_EQ(top.at(head.size() + 18), QStringLiteral("Closed Pop Chicks"));
        EXPECT_EQ(top.at(head.size() + 29), QStringLiteral("Robot Voice"));
        EXPECT_EQ(top.mid(head.size() + 30), c.top);
        EXPECT_EQ(sub, groups);
        for (QAction* a : w.typeMenu()->actions())
            if (a->text() == QLatin1String("RB Diva")) rb = a;
        ASSERT_NE(rb, nullptr);
        rb->trigger();
        EXPECT_EQ(w.controller().HarmonyIndex(), 27);
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("R&B Diva"));
        // A submenu's own item chooses nothing.
        for (QAction* a : w.typeMenu()->actions())
            if (a->menu()) a->trigger();
        EXPECT_EQ(w.controller().HarmonyIndex(), 27);
    }
}

// The pages across types: the page keeps its kind; a synth vocoder type has
// no "Part" tab and leaves the Part page for its overview; "Thru" keeps the
// type row alone (client height 97), and the next type brings the page back.
// The details page reads the window's own captions.
TEST(VocalWindows, PagesAcrossTypeFamiliesAndThru)
{
    VocalRig rig(97);
    VocalHarmonyWindow& w = *rig.vh;
    QLabel* partTab = w.findChild<QLabel*>(QStringLiteral("Btn_Part"));
    ASSERT_NE(partTab, nullptr);
    w.ChooseType(rig.harmonyRow("Standard Trio"));
    w.ChooseView(VocalHarmonyWindow::View::Part);
    EXPECT_TRUE(partTab->isVisibleTo(&w));
    w.ChooseType(rig.harmonyRow("Jazzy Quartet"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kPart);
    EXPECT_EQ(w.height(), 627);
    w.ChooseType(rig.harmonyRow("Fat Saw"));
    EXPECT_FALSE(partTab->isVisibleTo(&w));
    EXPECT_EQ(w.view(), VocalHarmonyWindow::View::Overview);
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kVocoderOverview);
    EXPECT_EQ(w.height(), 492);
    w.ChooseView(VocalHarmonyWindow::View::Setup);
    w.ChooseType(rig.harmonyRow("Standard Duet"));
    EXPECT_TRUE(partTab->isVisibleTo(&w));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kSetup);
    EXPECT_EQ(w.height(), 207);

    w.ChooseType(rig.harmonyRow("Thru"));
    EXPECT_EQ(w.height(), 97);
    for (int p = 0; p < VocalHarmonyWindow::kPages; ++p) EXPECT_FALSE(w.pageWidget(p)->isVisibleTo(&w)) << p;
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Thru"));
    w.ChooseType(rig.harmonyRow("Simple Saw"));
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kSetup);
    EXPECT_EQ(w.height(), 207);

    w.ChooseType(rig.harmonyRow("Standard Duet"));
    w.ChooseView(VocalHarmonyWindow::View::Details);
    QStringList captions;
    for (int r = 0; r < 9; ++r) {
        const int row = w.rowOf(VocalHarmonyWindow::kHarmonyDetails, r == 0 ? 20 : 40 + r);
        ASSERT_GE(row, 0);
        captions << w.nameLabel(row)->text().trimmed();
    }
    EXPECT_EQ(captions, (QStringList{"Humanize", "Lead Pitch Detect", "Harm. Pitch Detect", "Harmony Effect", "Harmony Stability",
                                     "Lead Vibrato Depth", "HarmVibrato Depth", "Vibrato Speed", "Vibrato Delay"}));

    // A slot of a synth vocoder type, applied from the details: the setup shows.
    w.ChooseType(rig.harmonyRow("Fat Saw"));
    QString why;
    ASSERT_TRUE(w.controller().SaveSlot(rig.store, 1, QStringLiteral("Saw"), &why)) << why.toStdString();
    w.ChooseType(rig.harmonyRow("Standard Duet"));
    w.ChooseView(VocalHarmonyWindow::View::Details);
    w.ApplySlotClicked(1);
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Fat Saw"));
    EXPECT_EQ(w.view(), VocalHarmonyWindow::View::Setup);
    EXPECT_EQ(w.page(), VocalHarmonyWindow::kSetup);
    EXPECT_FALSE(partTab->isVisibleTo(&w));
}

// "Thru" collapses the window to its type row, where no page button shows;
// the next type gives the page shown its height back on every model, so
// the window never stays shut with nothing left to open it.
TEST(VocalWindows, TheTypeAfterThruOpensThePageAgain)
{
    using V = VocalHarmonyWindow::View;
    struct Case {
        const char* first;   // the type shown before "Thru"
        V view;              // the page button pressed with it
        const char* next;    // the type chosen after "Thru"
        int height;
        int page;
    };
    const Case cases[] = {
        {"Standard Duet", V::Setup, "Simple Saw", 207, VocalHarmonyWindow::kSetup},
        {"Standard Duet", V::Setup, "Standard Trio", 207, VocalHarmonyWindow::kSetup},
        {"Standard Duet", V::Part, "Standard Trio", 627, VocalHarmonyWindow::kPart},
        {"Standard Duet", V::Details, "Standard Trio", 337, VocalHarmonyWindow::kHarmonyDetails},
        {"Fat Saw", V::Overview, "Simple Saw", 492, VocalHarmonyWindow::kVocoderOverview},
        {"Fat Saw", V::Details, "Simple Saw", 362, VocalHarmonyWindow::kVocoderDetails},
        {"Standard Duet", V::Part, "Simple Saw", 492, VocalHarmonyWindow::kVocoderOverview},
        {"Standard Duet", V::Details, "Simple Saw", 362, VocalHarmonyWindow::kVocoderDetails},
        {"Standard Duet", V::Overview, "Simple Saw", 492, VocalHarmonyWindow::kVocoderOverview},
        {"Fat Saw", V::Details, "Standard Trio", 337, VocalHarmonyWindow::kHarmonyDetails},
        {"Fat Saw", V::Overview, "Standard Trio", 362, VocalHarmonyWindow::kHarmonyOverview},
        {"Standard Duet", V::Overview, "Standard Trio", 362, VocalHarmonyWindow::kHarmonyOverview},
    };
    for (int code : {62, 74, 80, 87, 97}) {
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        w.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << code << " " << c.first << " " << int(c.view) << " " << c.next);
            w.ChooseType(rig.harmonyRow(c.first));
            w.ChooseView(c.view);
            w.ChooseType(rig.harmonyRow("Thru"));
            ASSERT_EQ(w.height(), 97);
            // No page button can be reached at this height.
            for (QLabel* b : w.findChildren<QLabel*>())
                if (b->objectName().startsWith(QLatin1String("Btn_")) && b->isVisible()) {
                    const QPoint mid = b->mapTo(&w, b->rect().center());
                    EXPECT_TRUE(!w.rect().contains(mid) || w.childAt(mid) != b) << b->objectName().toStdString();
                }
            if (code == 62 && &c == &cases[0])
                EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/vocal_harmony_tyros4_thru_collapsed.png"));
            w.ChooseType(rig.harmonyRow(c.next));
            EXPECT_EQ(w.height(), c.height);
            EXPECT_EQ(w.page(), c.page);
            EXPECT_TRUE(w.pageWidget(c.page)->isVisibleTo(&w));
        }
        if (code == 62) EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/vocal_harmony_tyros4_type_after_thru.png"));
    }
}

// The Part page's transpose captions follow the harmony type's defaults:
// a degree for "Sing C-Major Scale", a transpose for every other harmony
// type; "Thru" and the synth vocoder types leave them as they read.
TEST(VocalWindows, TransposeCaptionsFollowHarmonyTypesOnly)
{
    const QStringList degree{"LEAD Degree", "Harm.1 Degree", "Harm.2 Degree", "Harm.3 Degree"};
    const QStringList transpose{"LEAD Transpose", "Harm.1 Transpose", "Harm.2 Transpose", "Harm.3 Transpose"};
    const std::pair<const char*, const QStringList*> steps[] = {
        {"Sing C-Major Scale", &degree}, {"Thru", &degree}, {"Fat Saw", &degree}, {"Standard Duet", &transpose},
        {"Thru", &transpose}, {"Simple Saw", &transpose}, {"Sing C-Major Scale", &degree}};
    for (int code : {62, 74, 80, 87}) {
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        for (const auto& [type, want] : steps) {
            SCOPED_TRACE(testing::Message() << code << " " << type);
            w.ChooseType(rig.harmonyRow(type));
            QStringList shown;
            for (int n = 29; n <= 32; ++n) shown << w.nameLabel(w.rowOf(VocalHarmonyWindow::kPart, n))->text();
            EXPECT_EQ(shown, *want);
        }
    }
}

// Value texts with an ampersand read with one, as the keyboard names them.
TEST(VocalWindows, ValueTextsShowOneAmpersand)
{
    for (int code : {62, 74}) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        w.ChooseType(rig.harmonyRow("Standard Duet"));
        const std::pair<int, int> rows[] = {{VocalHarmonyWindow::kHarmonyOverview, 9}, {VocalHarmonyWindow::kHarmonyDetails, 43}};
        const int values[] = {2, 18};
        const char* const texts[] = {"R&B", "Cmp&EQ Solid"};
        for (int i = 0; i < 2; ++i) {
            const int row = w.rowOf(rows[i].first, rows[i].second);
            ASSERT_GE(row, 0);
            w.slider(row)->setValue(values[i]);
            EXPECT_EQ(w.valueLabel(row)->text(), QLatin1String(texts[i]));
        }
    }
}

// The arrow keys: the PSR-SX900 harmony window hands them on with every
// other key; the PSR-S970 and Tyros windows drop them. Esc is never handed on.
TEST(VocalWindows, HarmonyWindowArrowKeysByModel)
{
    const std::pair<int, bool> cases[] = {{80, false}, {97, true}, {62, false}, {74, false}};
    const QList<int> arrows{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    for (const auto& [code, pass] : cases) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        w.ChooseType(rig.harmonyRow("Standard Duet"));
        w.show();
        rig.passed.clear();
        rig.out->Sent.clear();
        for (int k : arrows) vwKey(&w, k);
        vwKey(&w, Qt::Key_Return);
        vwKey(&w, Qt::Key_Escape);
        EXPECT_EQ(rig.passed, (pass ? arrows : QList<int>{}) + QList<int>{Qt::Key_Return});
        EXPECT_TRUE(rig.out->Sent.empty());
        EXPECT_FALSE(w.isVisible());
    }
}

// A press with any button on a row's name picks the row the arrow keys
// step; a press on its value or slider does not.
TEST(VocalWindows, EffectRowNamesPickTheActiveRowWithAnyButton)
{
    VocalRig rig(74);
    VocalEffectWindow& w = *rig.ve;
    w.ChooseRow(rig.effectRow("Tempo Delay"));
    w.show();
    VocalEffectController& c = w.controller();
    ASSERT_EQ(c.ActiveParameter, 1);
    QTest::mousePress(w.nameLabel(4), Qt::RightButton);
    EXPECT_EQ(c.ActiveParameter, 4);
    // The Tyros 5 switch is the keys' row 18 (its output level row 17).
    QTest::mousePress(w.nameLabel(VocalEffectController::kSwitch), Qt::MiddleButton);
    EXPECT_EQ(c.ActiveParameter, 18);
    EXPECT_EQ(c.keyControl(c.ActiveParameter), VocalEffectController::kSwitch);
    QTest::mousePress(w.valueLabel(2), Qt::LeftButton);
    QTest::mousePress(w.slider(2), Qt::LeftButton);
    EXPECT_EQ(c.ActiveParameter, 18);
    w.hide();
}

// The slot-save dialog's caption: the Tyros 4 has its own short German one.
TEST(VocalWindows, SlotDialogCaptionByModel)
{
    struct Case {
        int code;
        bool german;
        const char* caption;
    };
    const Case cases[] = {{62, true, "VH User-Data speichern"},
                          {74, true, "Vocal Harmony User-Data speichern"},
                          {80, true, "Vocal Harmony User-Data speichern"},
                          {62, false, " save Vocal Harmony User settings"},
                          {97, false, " save Vocal Harmony User settings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VocalRig rig(c.code, c.german);
        QString title;
        rig.dialog = [&](QWidget* d) {
            title = d->windowTitle();
            return false;
        };
        rig.vh->SaveSlotClicked();
        EXPECT_EQ(title, QString::fromUtf8(c.caption));
    }
}

// The harmony overview's shared places: the type's defaults choose the
// chordal type selector (mode Chordal, below "Vocoder XG") or the vocoder
// row of parameter 18, and the session table (chordal types below 39), the
// key rows (39) or neither (40, a mode other than Chordal, the types from
// "Bohemian Vocode" on) with the window's height; a choice from the mode or
// the chordal type menu chooses them again. The melody channel's row lies
// below the overview's end and is never on screen.
TEST(VocalWindows, OverviewRowsFollowTheModeAndChordalTypeMenus)
{
    struct Step {
        const char* type;   // a type from the menu, else:
        int mode;           // -1 none
        int chordal;        // -1 none
        bool selector, p18, session, keys;
        int height;
    };
    const Step steps[] = {
        {"Studio Vocals", -1, -1, true, false, true, false, 362},
        {nullptr, 1, -1, false, true, true, false, 362},
        {nullptr, 2, -1, false, true, true, false, 362},
        {nullptr, 0, -1, true, false, true, false, 362},
        {nullptr, -1, 39, true, false, false, true, 387},
        {nullptr, -1, 40, true, false, false, false, 337},
        {nullptr, -1, 3, true, false, true, false, 362},
        {"Sing C-Major Scale", -1, -1, true, false, false, true, 387},
        {"Vocoder MONO", -1, -1, false, true, false, false, 337},
        {"Robot Voice", -1, -1, true, false, false, false, 337},
        {"Chordal XG", -1, -1, true, false, false, false, 337},
        {nullptr, -1, 2, true, false, true, false, 362},
        {"Vocoder VH", -1, -1, false, true, false, false, 337},
        {"Vocoder XG", -1, -1, false, true, false, false, 337},
    };
    for (const int code : {80, 62, 74}) {
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        QWidget* page = w.pageWidget(VocalHarmonyWindow::kHarmonyOverview);
        auto rowShown = [&](int control) {
            const int row = w.rowOf(VocalHarmonyWindow::kHarmonyOverview, control);
            return row >= 0 && w.slider(row)->isVisibleTo(page) && w.valueLabel(row)->isVisibleTo(page);
        };
        w.ChooseView(VocalHarmonyWindow::View::Overview);
        for (const Step& s : steps) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(code).arg(s.type ? s.type : "-").arg(s.mode).arg(s.chordal).toStdString());
            if (s.type) w.ChooseType(rig.harmonyRow(s.type));
            if (s.mode >= 0) w.modeMenu()->actions().at(s.mode)->trigger();
            if (s.chordal >= 0) w.chordalMenu()->actions().at(s.chordal)->trigger();
            EXPECT_EQ(w.view(), VocalHarmonyWindow::View::Overview);
            EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("Panel_ChordalType"))->isVisibleTo(page), s.selector);
            EXPECT_EQ(rowShown(18), s.p18);
            EXPECT_EQ(rowShown(9), s.session);
            EXPECT_EQ(rowShown(11), s.keys);
            EXPECT_EQ(rowShown(12), s.keys);
            EXPECT_FALSE(rowShown(VocalHarmonyController::kMelodyChannel));
            EXPECT_EQ(w.height(), s.height);
        }
        // The mode field reads the menu's text; the chordal type field the list's name, "&" and all.
        w.ChooseType(rig.harmonyRow("Studio Vocals"));
        w.ChooseMode(2);
        EXPECT_EQ(w.selectorText(QStringLiteral("VHMode"))->text(), QStringLiteral("Vocoder Mono"));
        w.ChooseChordalType(0);
        EXPECT_EQ(w.selectorText(QStringLiteral("ChordalType"))->text(), QStringLiteral("2Abv&1Blw.Simple"));
    }
}

// The vocal effect window's layout by type: the used parameters in rows 23
// pixels apart from y 37, the switch 10 pixels below the last, the middle
// panel 23 x rows + 67 high; the output level's row never on screen.
// "No Effect" set as a type keeps the switch row, chosen from the menu only
// the type row.
TEST(VocalWindows, EffectWindowLayoutByType)
{
    VocalRig rig(80);
    VocalEffectWindow& w = *rig.ve;
    struct Case {
        const char* type;                // nullptr: "No Effect" from the menu
        std::vector<int> shown;          // the parameter rows in order
        int height;
    };
    const Case cases[] = {
        {"Tempo Auto Pan", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15}, 438},
        {"Overdriven", {1, 2, 3, 4, 5}, 254},
        {"Chorus", {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 15}, 23 * 12 + 139},
        {"No Effect", {}, 139},
        {nullptr, {}, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "No Effect from the menu");
        if (c.type) w.ChooseRow(rig.effectRow(c.type));
        else w.ChooseNoEffect();
        std::vector<int> shown;
        for (int n = 1; n <= 16; ++n)
            if (w.slider(n)->isVisibleTo(&w)) {
                EXPECT_EQ(w.nameLabel(n)->y(), 37 + 23 * int(shown.size())) << n;
                shown.push_back(n);
            }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(w.height(), c.height);
        EXPECT_FALSE(w.slider(VocalEffectController::kOutputLevel)->isVisibleTo(&w));
        EXPECT_FALSE(w.nameLabel(VocalEffectController::kOutputLevel)->isVisibleTo(&w));
        QLabel* sw = w.nameLabel(VocalEffectController::kSwitch);
        EXPECT_EQ(sw->isVisibleTo(&w), c.type != nullptr);
        if (c.type) EXPECT_EQ(sw->y(), 37 + 23 * int(shown.size()) + 10);
    }
}

// The harmony window's own texts as they stand: the transpose captions as
// designed until a type is chosen, then by the type; the captions with
// their trailing blanks; both vocal effect fields read "Vocal Effect"
// whatever effect is set.
TEST(VocalWindows, HarmonyWindowTextsAsDesigned)
{
    VocalRig rig(80);
    VocalHarmonyWindow& w = *rig.vh;
    auto caption = [&](int page, int control) {
        const int row = w.rowOf(page, control);
        return row < 0 ? QStringLiteral("no row") : w.nameLabel(row)->text();
    };
    auto transposes = [&] {
        QStringList t;
        for (int k = 29; k <= 32; ++k) t << caption(VocalHarmonyWindow::kPart, k);
        return t;
    };
    EXPECT_EQ(transposes(), (QStringList{"LEAD Transpose", "HARM.1 Transpose", "HARM.2 Transpose", "HARM.3 Transpose"}));
    w.ChooseType(rig.harmonyRow("Studio Vocals"));
    EXPECT_EQ(transposes(), (QStringList{"LEAD Transpose", "Harm.1 Transpose", "Harm.2 Transpose", "Harm.3 Transpose"}));
    w.ChooseType(rig.harmonyRow("Sing C-Major Scale"));
    EXPECT_EQ(transposes(), (QStringList{"LEAD Degree", "Harm.1 Degree", "Harm.2 Degree", "Harm.3 Degree"}));

    EXPECT_EQ(caption(VocalHarmonyWindow::kHarmonyDetails, 44), QStringLiteral("Harmony Stability "));
    EXPECT_EQ(caption(VocalHarmonyWindow::kVocoderOverview, 12), QStringLiteral("Carrier Volume "));
    EXPECT_EQ(caption(VocalHarmonyWindow::kVocoderDetails, 15), QStringLiteral("Bandpass Filter 1  "));
    EXPECT_EQ(caption(VocalHarmonyWindow::kVocoderDetails, 23), QStringLiteral("Bandpass Filter 9  "));
    EXPECT_EQ(caption(VocalHarmonyWindow::kVocoderDetails, 24), QStringLiteral("Bandpass Filter 10"));

    ASSERT_EQ(w.controller().effect().rowName(), QStringLiteral("Tempo Delay"));
    EXPECT_EQ(w.selectorText(QStringLiteral("VocalEffect"))->text(), QStringLiteral("Vocal Effect"));
    w.ChooseType(rig.harmonyRow("Fat Saw"));
    EXPECT_EQ(w.selectorText(QStringLiteral("SVVocalEffect"))->text(), QStringLiteral("Vocal Effect"));

}

// A drag sends each step of the slider once: the slider reports every
// mouse move, also one across the track that keeps the value; the harmony
// effect's dry and send levels go out once for each new position.
TEST(VocalWindows, DragSendsEachStepOnce)
{
    VocalRig rig(80);
    VocalHarmonyWindow& w = *rig.vh;
    w.ChooseType(rig.harmonyRow("Standard Duet"));
    w.ChooseView(VocalHarmonyWindow::View::Overview);
    w.show();
    TCustomTrackBar* s = w.slider(w.rowOf(VocalHarmonyWindow::kHarmonyOverview, VocalHarmonyController::kHarmonyEffect));
    ASSERT_NE(s, nullptr);
    const int start = s->Value();
    const int x0 = int(s->ThumbRect().center().x());
    std::vector<int> visited;   // the slider's new values, in order, each once
    QObject::connect(s, &TCustomTrackBar::OnChange, [&](TCustomTrackBar* t) {
        if (visited.empty() ? t->Value() != start : t->Value() != visited.back()) visited.push_back(t->Value());
    });
    rig.out->Sent.clear();
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(x0, 10));
    for (int dx = 1; dx <= 12; ++dx) {
        QTest::mouseMove(s, QPoint(x0 + dx, 10));
        QTest::mouseMove(s, QPoint(x0 + dx, 16));   // across the track: the same value again
    }
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(x0 + 12, 16));
    ASSERT_GE(visited.size(), 5u);
    std::vector<QByteArray> want;
    for (const int v : visited) {
        const auto [dry, send] = TheVocalCatalogue().depth(v);
        want.push_back(vwHex("43104C040019") + char(dry) + char(0xF7));
        want.push_back(vwHex("43104C04001B") + char(send) + char(0xF7));
    }
    EXPECT_EQ(rig.out->Sent, want);
    w.hide();
}

// The user menu: the save item, then one item per slot (33 on the
// PSR-SX900, 20 on the others), with no separator line between them. The
// slot-save dialog: Cancel left of OK, both inside.
TEST(VocalWindows, UserMenuAndSlotDialogButtons)
{
    for (const auto& [code, count] : {std::pair{97, 33}, std::pair{80, 20}, std::pair{62, 20}, std::pair{74, 20}}) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        const QList<QAction*> items = rig.vh->userMenu()->actions();
        ASSERT_EQ(items.size(), 1 + count);
        EXPECT_EQ(items[0]->text(), QStringLiteral("save VH User settings"));
        for (int n = 1; n <= count; ++n) {
            EXPECT_FALSE(items[n]->isSeparator());
            EXPECT_EQ(items[n]->text(), QStringLiteral("%1: VocalHarmony User %1").arg(n));
        }
        VocalSlotDialog dlg(rig.c->Harmony, rig.store, false, {});
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"));
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        EXPECT_LT(cancel->geometry().right(), ok->geometry().left());
        EXPECT_EQ(ok->geometry().top(), cancel->geometry().top());
        EXPECT_TRUE(dlg.rect().contains(ok->geometry()) && dlg.rect().contains(cancel->geometry()));
    }
}

// The Part page's sliders, the transpose captions and the mode field by
// model: the PSR-S970's follow the pitch correction and the type, the
// PSR-SX900's stay enabled and captioned as designed for every type.
TEST(VocalWindows, PartRowsFollowPitchAndTypeOnlyWhereTheModelSaysSo)
{
    const struct {
        int code;
        bool follow;
    } cases[] = {{80, true}, {97, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        VocalRig rig(c.code);
        VocalHarmonyWindow& w = *rig.vh;
        auto part = [&](int control) { return w.rowOf(VocalHarmonyWindow::kPart, control); };
        auto enabled = [&](int control) { return w.slider(part(control))->isEnabled(); };
        auto caption = [&](int control) { return w.nameLabel(part(control))->text(); };
        w.ChooseType(rig.harmonyRow("Studio Vocals"));
        w.controller().ForceValue(19, 0);   // pitch correct "Off"
        w.ShowController();
        for (int k : {21, 25, 29}) EXPECT_EQ(enabled(k), !c.follow) << k;
        EXPECT_TRUE(enabled(30));
        // The rows follow the pitch correction a type shows: "Vocoder VH"'s is "Hard".
        w.ChooseType(rig.harmonyRow("Vocoder VH"));
        EXPECT_TRUE(enabled(21));
        for (int k : {30, 31, 32}) EXPECT_EQ(enabled(k), !c.follow) << k;
        EXPECT_EQ(caption(30), c.follow ? QStringLiteral("Harm.1 Transpose") : QStringLiteral("HARM.1 Transpose"));
        w.ChooseType(rig.harmonyRow("Sing C-Major Scale"));
        EXPECT_EQ(caption(29), c.follow ? QStringLiteral("LEAD Degree") : QStringLiteral("LEAD Transpose"));
        EXPECT_EQ(caption(32), c.follow ? QStringLiteral("Harm.3 Degree") : QStringLiteral("HARM.3 Transpose"));
        w.ChooseType(rig.harmonyRow("Vocoder XG"));
        EXPECT_EQ(enabled(31), !c.follow);
        QWidget* page = w.pageWidget(VocalHarmonyWindow::kHarmonyOverview);
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("Panel_VHMode"))->isEnabled(), !c.follow);
    }
}

// The Part page's lead rows (formant, detune, transpose) take their enabled
// state from the pitch correction a type's display sets; moving the pitch
// correction afterwards leaves them until the next type (PSR-S970, Tyros 4
// and 5).
TEST(VocalWindows, PartRowsFollowThePitchCorrectionOfTheTypeOnly)
{
    for (int code : {80, 62, 74}) {
        SCOPED_TRACE(code);
        VocalRig rig(code);
        VocalHarmonyWindow& w = *rig.vh;
        auto enabled = [&](int control) { return w.slider(w.rowOf(VocalHarmonyWindow::kPart, control))->isEnabled(); };
        for (const char* type : {"Standard Trio", "Jazzy Quartet"}) {
            SCOPED_TRACE(type);
            w.ChooseType(rig.harmonyRow(type));
            w.ChooseView(VocalHarmonyWindow::View::Part);
            const int pitch = w.controller().control(19).Value;
            for (int k : {21, 25, 29}) EXPECT_EQ(enabled(k), pitch != 0) << k;
            w.controller().SetValue(19, pitch == 0 ? 2 : 0);
            w.ShowController();
            for (int k : {21, 25, 29}) EXPECT_EQ(enabled(k), pitch != 0) << k;
        }
    }
}
