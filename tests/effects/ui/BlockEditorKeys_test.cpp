// The block editor's keys and wheel through real key and wheel events: the
// messages they write (compared with messages written out here by hand), the
// rows they step over, Esc per model, the type steppers; and the value
// labels against what `smftool effects text` prints.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "support/SmftoolRun.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <iterator>

using namespace vlx;
using edtest::EditorRig;
using testutil::hexText;

namespace {

QByteArray edMsg(const char* hex) { return hexText(hex); }

void edWheel(QWidget* slider, int delta)
{
    const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    QWheelEvent e(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &e);
}

}  // namespace

// Left and Right step the active slider by one and write its message; at a
// bound nothing is written, sent or marked.
TEST(BlockEditorKeys, LeftRightStepAndBoundsWriteNothing)
{
    EditorRig rig(41);   // PSR-S900
    BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
    w.ChooseRow(rig.row("Chorus 1"));
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    ASSERT_EQ(w.controller().ActiveParameter, 1);
    const EffectControlState& p1 = w.controller().control(1);
    const int v = p1.Value;
    ASSERT_GT(v, p1.Min);
    rig.key(Qt::Key_Left);
    ASSERT_EQ(rig.out.Sent.size(), 1u);
    // Chorus parameter 1 (address 02 01 22), one data byte.
    EXPECT_EQ(rig.out.Sent[0], edMsg("43104C020122") + QByteArray(1, char(v - 1)) + edMsg("F7"));
    EXPECT_EQ(w.valueLabel(1)->text(), w.controller().control(1).Text);
    EXPECT_TRUE(rig.h.doc.SongChanged);

    // At the minimum and at the maximum: nothing.
    w.controller().SetValue(1, p1.Min);
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    rig.key(Qt::Key_Left);
    w.controller().ActiveParameter = 1;
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
    w.controller().SetValue(1, p1.Max);
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    rig.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
    // Ctrl does not step types here: Ctrl+Right steps the value like Right.
    rig.key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w.controller().control(1).Value, p1.Max - 1);
}

// Up and Down go over the shown rows only: parameter 10 and the unused
// parameters are passed over, the fixed rows follow the parameters, and
// nothing moves past either end.
TEST(BlockEditorKeys, UpDownSkipHiddenRowsAndParameterTen)
{
    EditorRig rig(54);   // Tyros 3
    BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
    w.ChooseRow(rig.row("Hall 1"));
    rig.out.Sent.clear();
    const YamahaEffectType* t = w.controller().view()->row(w.controller().row());
    ASSERT_TRUE(t->Params[9].used());   // parameter 10 is used by the type, yet never shown
    std::vector<int> shown;
    for (int n = 1; n <= 16; ++n)
        if (n != 10 && t->Params[size_t(n - 1)].used()) shown.push_back(n);
    shown.push_back(BlockController::kPan);
    shown.push_back(BlockController::kReturn);
    std::vector<int> visited{w.controller().ActiveParameter};
    for (size_t i = 0; i < shown.size() + 2; ++i) {
        rig.key(Qt::Key_Down);
        if (visited.back() != w.controller().ActiveParameter) visited.push_back(w.controller().ActiveParameter);
    }
    EXPECT_EQ(visited, shown);
    std::vector<int> back{w.controller().ActiveParameter};
    for (size_t i = 0; i < shown.size() + 2; ++i) {
        rig.key(Qt::Key_Up);
        if (back.back() != w.controller().ActiveParameter) back.push_back(w.controller().ActiveParameter);
    }
    EXPECT_EQ(back, std::vector<int>(shown.rbegin(), shown.rend()));
    EXPECT_TRUE(rig.out.Sent.empty());
    // A name-label press makes its row active; a hidden one does not.
    w.NameLabelPressed(BlockController::kReturn);
    EXPECT_EQ(w.controller().ActiveParameter, BlockController::kReturn);
    w.NameLabelPressed(10);
    EXPECT_EQ(w.controller().ActiveParameter, BlockController::kReturn);
}

// With no type shown (a window before any song) Up and Down do nothing,
// and the arrows edit nothing.
TEST(BlockEditorKeys, NoTypeShownNoRowMoves)
{
    EditorRig rig(9);   // Tyros 1
    BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
    BlockController fresh(rig.h.doc, rig.rec(), *rig.d, EffectBlockId::Chorus, nullptr, false);
    ASSERT_EQ(fresh.row(), -1);
    BlockEditorKeys k(fresh, false);
    fresh.ActiveParameter = 3;
    EXPECT_FALSE(k.MoveActive(+1));
    EXPECT_FALSE(k.MoveActive(-1));
    EXPECT_FALSE(k.StepActive(+1));
    EXPECT_EQ(fresh.ActiveParameter, 3);
    (void)w;
}

// The Tyros 1 to 4 chorus editors keep the active row where the menu's "No
// Effect" finds it and where a type without parameters puts it (the first
// row): Left and Right there change nothing, Down goes on to the pan row and
// Up finds no row above. A song whose chorus is "No Effect" (00 00) is shown
// as that type.
TEST(BlockEditorKeys, TyrosChorusActiveRowStaysOnNoEffect)
{
    // The Tyros chorus and reverb editors alike: the song's type message
    // (chorus 02 01 20, reverb 02 01 00) holds 00 00, "No Effect".
    struct Case {
        int code;
        EffectBlockId block;
        const char* type;
        const char* noEffect;
    };
    const Case cases[] = {{9, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
                          {31, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
                          {54, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
                          {62, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
                          {74, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
                          {9, EffectBlockId::Reverb, "Hall 1", "43104C0201000000F7"},
                          {31, EffectBlockId::Reverb, "Hall 1", "43104C0201000000F7"},
                          {54, EffectBlockId::Reverb, "Hall 1", "43104C0201000000F7"},
                          {62, EffectBlockId::Reverb, "Hall 1", "43104C0201000000F7"},
                          {74, EffectBlockId::Reverb, "Hall 1", "43104C0201000000F7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.block == EffectBlockId::Chorus ? " chorus" : " reverb"));
        QTemporaryDir dir;
        const QString noEffectSong = effecttest::writeOneTrackSong(
            dir, testutil::sysex(0, hexText(c.noEffect)) + testutil::ev(0, {0x90, 60, 100}) +
                     testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        {
            EditorRig rig(c.code);
            BlockEditorWindow& w = rig.open(c.block);
            w.ChooseRow(rig.row(c.type));
            w.NameLabelPressed(3);
            QAction* noEffect = w.effectMenu()->actions().last();
            ASSERT_EQ(noEffect->text().compare(QLatin1String("No Effect"), Qt::CaseInsensitive), 0);
            noEffect->trigger();
            EXPECT_EQ(w.controller().ActiveParameter, 3);
            rig.out.Sent.clear();
            rig.key(Qt::Key_Right);
            rig.key(Qt::Key_Left);
            EXPECT_TRUE(rig.out.Sent.empty());
            EXPECT_EQ(w.controller().ActiveParameter, 3);
            rig.key(Qt::Key_Up);
            EXPECT_EQ(w.controller().ActiveParameter, 3);
            rig.key(Qt::Key_Down);
            EXPECT_EQ(w.controller().ActiveParameter, BlockController::kPan);
        }
        EditorRig rig(c.code, noEffectSong);
        BlockEditorWindow& w = rig.open(c.block);
        ASSERT_EQ(w.controller().row(), w.controller().noEffectRow());
        EXPECT_EQ(w.controller().ActiveParameter, 1);
        rig.key(Qt::Key_Right);
        EXPECT_TRUE(rig.out.Sent.empty());
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kPan);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kPan);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kReturn);
    }
}

// The Tyros and Genos variation and the Tyros insertion editors put the keys on the first row
// and leave them there after a type choice, a part choice, a song shown and
// the main window's button, also when the type does not show that row:
// "Voice Cancel" uses parameters 11 and 12 only, so Right there writes
// nothing and the first Down goes to parameter 11, whose Left writes it.
TEST(BlockEditorKeys, TyrosVariationAndInsertionKeepTheFirstRow)
{
    struct Case {
        int code;
        EffectBlockId block;
        const char* eleven;   // parameter 11's message up to its value byte
    };
    const Case cases[] = {
        {9, EffectBlockId::Variation, "43104C020170"},  {31, EffectBlockId::Variation, "43104C020170"},
        {54, EffectBlockId::Variation, "43104C020170"}, {62, EffectBlockId::Variation, "43104C020170"},
        {74, EffectBlockId::Variation, "43104C020170"}, {9, EffectBlockId::Insertion, "43104C030020"},
        {31, EffectBlockId::Insertion, "43104C030020"}, {54, EffectBlockId::Insertion, "43104C030020"},
        {62, EffectBlockId::Insertion, "43104C030020"}, {74, EffectBlockId::Insertion, "43104C030020"},
        {87, EffectBlockId::Variation, "43104C020170"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.block == EffectBlockId::Insertion ? 2 : 0);
        const int voiceCancel = rig.row("Voice Cancel");
        const std::function<void()> leadsToOne[] = {
            [&] { w.ChooseRow(voiceCancel); },
            [&] { w.ChoosePartItem(BlockController::kItemOff); },
            [&] { w.BlockChanged(); },
            [&] { w.SetActiveParameter(1); },
        };
        const bool insertion = c.block == EffectBlockId::Insertion;
        for (size_t i = 0; i < std::size(leadsToOne); ++i) {
            SCOPED_TRACE(i);
            leadsToOne[i]();
            ASSERT_EQ(w.controller().row(), voiceCancel);
            EXPECT_EQ(w.controller().ActiveParameter, 1);
            const int low = w.controller().control(11).Value;
            const int high = w.controller().control(12).Value;
            rig.out.Sent.clear();
            rig.key(Qt::Key_Right);
            rig.key(Qt::Key_Left);
            EXPECT_TRUE(rig.out.Sent.empty());
            rig.key(Qt::Key_Down);
            EXPECT_EQ(w.controller().ActiveParameter, 11);
            rig.key(Qt::Key_Left);
            ASSERT_EQ(rig.out.Sent.size(), 1u);
            EXPECT_EQ(rig.out.Sent[0], edMsg(c.eleven) + QByteArray(1, char(low - 1)) + edMsg("F7"));
            EXPECT_EQ(w.controller().control(11).Value, low - 1);
            EXPECT_EQ(w.controller().control(12).Value, high);
            const PtrMidiEvent twelve = insertion ? rig.rec().DSP[2].Parameter[11] : rig.rec().Variation.Parameter[11];
            EXPECT_FALSE(TemplateOn(twelve));
        }
    }
}

// After "Through", a type change or a hidden depth row the active row is
// the first shown one: no key edits a hidden slider. A type without
// parameters shows no depth row.
TEST(BlockEditorKeys, AfterThruNoKeyEditsAHiddenRow)
{
    for (const bool depths : {false, true}) {
        SCOPED_TRACE(depths);
        EditorRig rig(74);   // Tyros 5, block 2 (address byte 00)
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 2, depths);
        w.ChooseRow(rig.row("Hall 1"));
        w.NameLabelPressed(5);
        ASSERT_EQ(w.controller().ActiveParameter, 5);
        w.ChooseRow(w.controller().thruRow());
        EXPECT_FALSE(w.slider(5)->isVisibleTo(&w));
        EXPECT_FALSE(w.slider(BlockController::kDepthFirst)->isVisibleTo(&w));
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        rig.key(Qt::Key_Left);
        rig.key(Qt::Key_Right);
        // "Through" shows no row, the depth rows neither (they show only
        // below a parameter row): the keys send nothing.
        EXPECT_FALSE(w.slider(BlockController::kDepthFirst)->isVisibleTo(&w));
        EXPECT_TRUE(rig.out.Sent.empty());
        // The next type with parameters: its first row is active, the MW
        // depth (shown with them) is reached with Down and steps from 64.
        if (!depths) continue;
        w.ChooseRow(rig.row("Hall 1"));
        ASSERT_EQ(w.controller().ActiveParameter, 1);
        while (w.controller().ActiveParameter != BlockController::kDepthFirst && w.controller().ActiveParameter < 30) {
            const int before = w.controller().ActiveParameter;
            rig.key(Qt::Key_Down);
            if (w.controller().ActiveParameter == before) break;
        }
        ASSERT_EQ(w.controller().ActiveParameter, BlockController::kDepthFirst);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        ASSERT_EQ(rig.out.Sent.size(), 1u);
        EXPECT_EQ(rig.out.Sent[0], edMsg("43104C03000D41F7"));
    }
    // A depth row made active while the depth rows are hidden gives way to
    // the first row; where the editor keeps the row the keys act on
    // (Tyros 5), it stays, and Left and Right edit nothing there.
    for (const int code : {80, 74}) {
        SCOPED_TRACE(code);
        EditorRig rig(code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 2, false);
        w.ChooseRow(rig.row("Hall 1"));
        w.SetActiveParameter(BlockController::kDepthFirst + 2);
        const bool stays = BlockEditorBehaviourOf(w.controller()).ActiveRowStays;
        EXPECT_EQ(stays, code == 74);
        EXPECT_EQ(w.controller().ActiveParameter, stays ? BlockController::kDepthFirst + 2 : 1);
        if (!stays) continue;
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        rig.key(Qt::Key_Left);
        EXPECT_TRUE(rig.out.Sent.empty());
    }
}

// Esc hides the window where the model's editor does, else it goes on.
TEST(BlockEditorKeys, EscPerModel)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        bool closes;
    };
    const Case cases[] = {
        {41, EffectBlockId::Chorus, 0, true},      {80, EffectBlockId::Chorus, 0, false},
        {97, EffectBlockId::Chorus, 0, false},     {74, EffectBlockId::Chorus, 0, false},
        {62, EffectBlockId::Chorus, 0, true},      {54, EffectBlockId::Reverb, 0, true},
        {97, EffectBlockId::Reverb, 0, true},      {41, EffectBlockId::Variation, 0, true},
        {59, EffectBlockId::Variation, 0, false},  {70, EffectBlockId::Variation, 0, false},
        {9, EffectBlockId::Variation, 0, true},    {87, EffectBlockId::Insertion, 16, true},
        {59, EffectBlockId::Insertion, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        w.SetShown(true);
        rig.key(Qt::Key_Escape);
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(rig.passed.contains(Qt::Key_Escape), !c.closes);
        // Enter and letters always go on.
        rig.key(Qt::Key_Return);
        rig.key(Qt::Key_A);
        EXPECT_TRUE(rig.passed.contains(Qt::Key_Return) && rig.passed.contains(Qt::Key_A));
    }
}

// The wheel steps the slider under it by one in the model's sense, only
// while a song is loaded, and never past a bound.
TEST(BlockEditorKeys, WheelStepsTheSliderUnderThePointer)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        int awayStep;   // what one notch away from the user does
    };
    const Case cases[] = {{41, EffectBlockId::Chorus, 0, +1},    {59, EffectBlockId::Chorus, 0, +1},
                          {70, EffectBlockId::Chorus, 0, -1},    {97, EffectBlockId::Reverb, 0, -1},
                          {41, EffectBlockId::Insertion, 2, -1}, {59, EffectBlockId::Insertion, 2, +1},
                          {31, EffectBlockId::Variation, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        w.ChooseRow(c.block == EffectBlockId::Insertion || c.block == EffectBlockId::Reverb ? rig.row("Hall 1")
                                                                                             : rig.row("Chorus 1"));
        w.controller().ActiveParameter = 2;
        w.controller().SetValue(1, 5);
        rig.out.Sent.clear();
        edWheel(w.slider(1), 120);
        EXPECT_EQ(w.controller().control(1).Value, 5 + c.awayStep);
        edWheel(w.slider(1), -240);
        EXPECT_EQ(w.controller().control(1).Value, 5);
        EXPECT_EQ(w.controller().ActiveParameter, 2);
        EXPECT_EQ(rig.out.Sent.size(), 2u);
        rig.loaded = false;
        edWheel(w.slider(1), 120);
        EXPECT_EQ(w.controller().control(1).Value, 5);
        rig.loaded = true;
        w.controller().SetValue(1, w.controller().control(1).Max);
        rig.out.Sent.clear();
        edWheel(w.slider(1), c.awayStep > 0 ? 120 : -120);
        EXPECT_TRUE(rig.out.Sent.empty());
    }
}

// Ctrl+Down chooses the next row of the whole table and writes its type
// message, also onto a row the menu does not offer; nothing past either end.
// Without the stepper Ctrl+Down moves the row like Down.
TEST(BlockEditorKeys, TypeSteppersWriteTheNextRowsType)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        int rows;
        const char* head;   // the type message up to its MSB
    };
    const Case cases[] = {
        {97, EffectBlockId::Chorus, 0, 275, "43104C020120"},     {97, EffectBlockId::Reverb, 0, 300, "43104C020100"},
        {97, EffectBlockId::Variation, 0, 360, "43104C020140"},  {97, EffectBlockId::Insertion, 3, 359, "43104C030200"},
        {80, EffectBlockId::Insertion, 2, 319, "43104C030000"},  {87, EffectBlockId::Insertion, 16, 359, "43104C030F00"},
        {62, EffectBlockId::Insertion, 7, 286, "43104C030500"},  {74, EffectBlockId::Insertion, 4, 319, "43104C030200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        BlockController& b = w.controller();
        ASSERT_EQ(b.view()->rowCount(), c.rows);
        const int start = c.rows - 2;
        w.ChooseRow(start);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(b.row(), c.rows - 1);
        const YamahaEffectType* t = b.view()->row(c.rows - 1);
        QByteArray want = edMsg(c.head);
        want.append(char(t->MSB)).append(char(t->LSB)).append(char(0xF7));
        EXPECT_NE(std::find(rig.out.Sent.begin(), rig.out.Sent.end(), want), rig.out.Sent.end());
        EXPECT_EQ(b.ActiveParameter, BlockEditorKeys(b, false).firstShown() > 0 ? BlockEditorKeys(b, false).firstShown() : 1);
        if (c.block == EffectBlockId::Insertion) {
            // A step onto "Through" keeps its message on in the song; the
            // menu's "Through" leaves it off.
            const TypMidiEvent* type = rig.rec().DSP[size_t(c.dsp)].FxType;
            EXPECT_EQ(type->DLength, 9);
            w.ChooseRow(c.rows - 1);
            EXPECT_EQ(type->DLength, 0);
        }
        rig.out.Sent.clear();
        rig.h.doc.SongChanged = false;
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(b.row(), c.rows - 1);
        EXPECT_TRUE(rig.out.Sent.empty());
        EXPECT_FALSE(rig.h.doc.SongChanged);
        w.ChooseRow(0);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(b.row(), 0);
        EXPECT_TRUE(rig.out.Sent.empty());
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(b.row(), 1);
    }
    // PSR-SX900 reverb: 297 -> 298 "Thru", a row the menu does not offer.
    {
        EditorRig rig(97);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        w.ChooseRow(297);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), 298);
        EXPECT_EQ(w.controller().rowName(), QStringLiteral("Thru"));
        const std::vector<int> menu = w.controller().view()->menuRows();
        EXPECT_EQ(std::find(menu.begin(), menu.end(), 298), menu.end());
        const YamahaEffectType* t = w.controller().view()->row(298);
        const QByteArray want = edMsg("43104C020100") + QByteArray().append(char(t->MSB)).append(char(t->LSB)).append(char(0xF7));
        EXPECT_NE(std::find(rig.out.Sent.begin(), rig.out.Sent.end(), want), rig.out.Sent.end());
    }
    // Tyros 3 insertion: Ctrl+Down is Down.
    {
        EditorRig rig(54);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 2);
        w.ChooseRow(rig.row("Hall 1"));
        const int row = w.controller().row();
        rig.out.Sent.clear();
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), row);
        EXPECT_EQ(w.controller().ActiveParameter, 2);
        EXPECT_TRUE(rig.out.Sent.empty());
    }
}

// Each value label shows what `smftool effects text` prints for the same
// model, block, row, parameter and value.
TEST(BlockEditorKeys, ValueLabelsMatchSmftoolText)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        const char* type;
        const char* blockArg;
    };
    const Case cases[] = {{41, EffectBlockId::Chorus, 0, "Chorus 1", "chorus"},
                          {54, EffectBlockId::Reverb, 0, "Hall 1", "reverb"},
                          {97, EffectBlockId::Variation, 0, "Hall 1", "variation"},
                          {74, EffectBlockId::Insertion, 2, "Hall 1", "insertion2"},
                          {87, EffectBlockId::Insertion, 16, "Hall 1", "insertion16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        w.ChooseRow(rig.row(c.type));
        int checked = 0;
        for (int n = 1; n <= 16 && checked < 4; ++n) {
            if (!w.slider(n)->isVisibleTo(&w)) continue;
            const EffectControlState& p = w.controller().control(n);
            const int v = p.Min + (p.Max - p.Min) / 3;
            w.controller().SetValue(n, v);
            w.ShowController();
            const testutil::ToolRun r = testutil::runSmftool(
                {"effects", "text", "--model", QString::number(c.code), "--block", c.blockArg, "--row",
                 QString::number(w.controller().row()), "--param", QString::number(n), QString::number(v)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(w.valueLabel(n)->text(), r.out.trimmed()) << n;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

// A press on an insertion editor's slider makes its row the one the arrow
// keys step, the depth sliders' too; the variation editor's sliders leave
// the active row alone.
TEST(BlockEditorKeys, SliderPressChoosesTheActiveRow)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        bool chooses;
    };
    const Case cases[] = {{41, EffectBlockId::Insertion, 2, true},
                          {59, EffectBlockId::Insertion, 4, true},
                          {41, EffectBlockId::Variation, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp, true);
        w.ChooseRow(rig.row("Hall 1"));
        w.show();
        ASSERT_EQ(w.controller().ActiveParameter, 1);
        QTest::mousePress(w.slider(3), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(w.controller().ActiveParameter, c.chooses ? 3 : 1);
        const int depth = BlockController::kDepthFirst + 1;   // the pitch bend depth
        QTest::mousePress(w.slider(depth), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(w.controller().ActiveParameter, c.chooses ? depth : 1);
    }
}

// A double click on a value label puts the row back to its default and
// writes it; at the default nothing is written. A press with any button on
// a name label makes its row active.
TEST(BlockEditorKeys, MouseOnTheLabels)
{
    EditorRig rig(80);   // PSR-S970
    BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
    w.ChooseRow(rig.row("Hall 1"));
    w.show();
    const EffectControlState& p2 = w.controller().control(2);
    w.controller().SetValue(2, p2.Default == p2.Min ? p2.Min + 1 : p2.Min);
    rig.out.Sent.clear();
    QTest::mouseDClick(w.valueLabel(2), Qt::LeftButton);
    EXPECT_EQ(w.controller().control(2).Value, p2.Default);
    ASSERT_EQ(rig.out.Sent.size(), 1u);
    // Reverb parameter 2 (address 02 01 03), one data byte.
    EXPECT_EQ(rig.out.Sent[0], edMsg("43104C020103") + QByteArray(1, char(p2.Default)) + edMsg("F7"));
    rig.out.Sent.clear();
    QTest::mouseDClick(w.valueLabel(2), Qt::LeftButton);
    EXPECT_TRUE(rig.out.Sent.empty());
    QTest::mousePress(w.nameLabel(BlockController::kPan), Qt::RightButton);
    EXPECT_EQ(w.controller().ActiveParameter, BlockController::kPan);
    QTest::mousePress(w.nameLabel(1), Qt::MiddleButton);
    EXPECT_EQ(w.controller().ActiveParameter, 1);
    QTest::mouseClick(w.nameLabel(BlockController::kReturn), Qt::LeftButton);
    EXPECT_EQ(w.controller().ActiveParameter, BlockController::kReturn);
    rig.key(Qt::Key_Right);
    ASSERT_EQ(rig.out.Sent.size(), 1u);
    EXPECT_EQ(rig.out.Sent[0], edMsg("43104C02010C41F7"));   // reverb return 65
}

// In an insertion editor a press on a slider makes its row the one the
// arrow keys step, the depth sliders' too, before the slider moves.
TEST(BlockEditorKeys, InsertionSliderPressMakesItsRowActive)
{
    const struct {
        int code, dsp;
        char block;   // the address byte of the block's messages
    } cases[] = {{80, 2, 0x00}, {97, 3, 0x02}, {87, 16, 0x0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, c.dsp, true);
        w.ChooseRow(rig.row("Hall 1"));
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(w.controller().ActiveParameter, 1);
        QTest::mousePress(w.slider(13), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w.slider(13), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(w.controller().ActiveParameter, 13);
        const int ac1 = BlockController::kDepthFirst + 3;
        QTest::mousePress(w.slider(ac1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w.slider(ac1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_EQ(w.controller().ActiveParameter, ac1);
        const int v = w.controller().control(ac1).Value;
        ASSERT_LT(v, 127);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        ASSERT_EQ(rig.out.Sent.size(), 1u);
        // AC1 depth, address 10, one data byte.
        EXPECT_EQ(rig.out.Sent[0], edMsg("43104C03") + QByteArray(1, c.block) + edMsg("10") + QByteArray(1, char(v + 1)) +
                                       edMsg("F7"));
    }
}

// Alt+left click on the caption writes the one-block file where the model
// has the export (PSR-SX900 blocks, Genos insertion); elsewhere nothing.
TEST(BlockEditorKeys, AltClickOnTheCaptionExportsTheBlock)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        const char* type;
        bool exports;
    };
    const Case cases[] = {{97, EffectBlockId::Chorus, 0, "Chorus 1", true},
                          {97, EffectBlockId::Insertion, 2, "Hall 1", true},
                          {87, EffectBlockId::Insertion, 5, "Hall 1", true},
                          {80, EffectBlockId::Chorus, 0, "Chorus 1", false},
                          {74, EffectBlockId::Insertion, 2, "Hall 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        w.ChooseRow(rig.row(c.type));
        w.show();
        const QString file = w.controller().ExportPath(rig.h.song.MidiFileName);
        QTest::mouseClick(w.captionLabel(), Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(file));
        QTest::mouseClick(w.captionLabel(), Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(QFile::exists(file), c.exports) << file.toStdString();
    }
}

// Alt and a left click on the PSR-SX900 variation caption: a type before
// row 299 is written beside the song; from there on ("Multi FX Distortion
// Solo", "Through") nothing is written and nothing is told.
TEST(BlockEditorKeys, VariationCaptionExportEndsBeforeTheMultiEffectTypes)
{
    EditorRig rig(97);
    BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
    const QDir songDir = QFileInfo(rig.h.song.MidiFileName).absoluteDir();
    w.ChooseRow(298);
    w.CaptionPressed(Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(songDir.exists("_British Lead Hard_Variation.mid"));
    for (int row : {299, 358}) {
        SCOPED_TRACE(row);
        w.ChooseRow(row);
        w.CaptionPressed(Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(songDir.entryList({"_*.mid"}, QDir::Files), QStringList{"_British Lead Hard_Variation.mid"});
    }
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
}

// The PSR-S900, S910 and S950 variation windows step no types: Up and Down
// with Ctrl or Shift held move the active row as the plain keys do, and the
// type (and every message) stays as it was.
TEST(BlockEditorKeys, PsrS9x0VariationModifiersMoveTheRowOnly)
{
    for (const int code : {41, 59, 70}) {
        for (const Qt::KeyboardModifier mod : {Qt::ControlModifier, Qt::ShiftModifier}) {
            SCOPED_TRACE(testing::Message() << code << (mod == Qt::ControlModifier ? " Ctrl" : " Shift"));
            EditorRig rig(code);
            BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
            w.ChooseRow(rig.row("Hall 1"));   // parameters 1-5, 10-15
            BlockController& b = w.controller();
            rig.out.Sent.clear();
            rig.h.doc.SongChanged = false;
            const int steps[][2] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 1}};
            for (const auto& [key, active] : steps) {
                rig.key(key, mod);
                EXPECT_EQ(b.ActiveParameter, active);
                EXPECT_EQ(b.rowName(), QStringLiteral("Hall 1"));
            }
            EXPECT_TRUE(rig.out.Sent.empty());
            EXPECT_FALSE(rig.h.doc.SongChanged);
            // Only the modifier's own press goes on to the keyboard window.
            EXPECT_FALSE(rig.passed.contains(Qt::Key_Up));
            EXPECT_FALSE(rig.passed.contains(Qt::Key_Down));
        }
    }
}
