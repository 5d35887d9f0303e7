// The Motif ES chorus and reverb and the Motif XF chorus editors under real
// mouse presses and double clicks: a press on a row's name makes it the row
// the arrow keys move (a press on its slider or value does not), a double
// click on a value puts the row back to its default, writes the message off
// and sends it once, and does nothing where the row already stands there.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "support/Artifacts.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QWheelEvent>

using namespace vlx;
using edtest::EditorRig;

namespace {

constexpr int kClickEs = 26, kClickXf = 69;

PtrMidiEvent clickedEvent(EditorRig& rig, EffectBlockId block, int n)
{
    MotifEffectRecords& m = rig.rec().Motif;
    if (block == EffectBlockId::Reverb) {
        if (n == BlockController::kPan) return m.Reverb.ReverbPanorama;
        if (n == BlockController::kReturn) return m.Reverb.ReverbReturn;
        return m.Reverb.Parameter[size_t(n - 1)];
    }
    if (n == BlockController::kPan) return m.Chorus.ChorusPanorama;
    if (n == BlockController::kReturn) return m.Chorus.ChorusReturn;
    if (n == BlockController::kSend) return m.Chorus.SendToReverb;
    return m.Chorus.Parameter[size_t(n - 1)];
}

}  // namespace

TEST(MotifEditorClicks, NamePressStepsAndValueDoubleClickResets)
{
    const struct {
        const char* what;
        int code;
        EffectBlockId block;
        const char* type;
        int row;         // the parameter row pressed and stepped
        int value;       // its default
        const char* up;  // the text one step above it
        int addr;        // its address byte
    } cases[] = {
        {"es chorus", kClickEs, EffectBlockId::Chorus, "Delay L,C,R", 4, 5000, "500.1", 0x08},
        {"es reverb", kClickEs, EffectBlockId::Reverb, "Hall 1", 13, 73, "E<R10", 0x1A},
        {"xf chorus", kClickXf, EffectBlockId::Chorus, "Cross Delay", 1, 3800, "380.1ms", 0x03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block);
        w.ChooseRow(rig.row(c.type));
        w.show();
        QApplication::processEvents();
        const PtrMidiEvent e = clickedEvent(rig, c.block, c.row);
        ASSERT_NE(e, nullptr);
        QTest::mouseClick(w.nameLabel(c.row), Qt::LeftButton);
        EXPECT_EQ(w.controller().ActiveParameter, c.row);
        // A press on another row's slider or value label leaves the row.
        QTest::mouseClick(w.slider(2), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTest::mouseClick(w.valueLabel(2), Qt::LeftButton);
        EXPECT_EQ(w.controller().ActiveParameter, c.row);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        EXPECT_EQ(w.valueLabel(c.row)->text(), QString::fromLatin1(c.up));
        EXPECT_EQ(uint8_t(e->Meta[6]), c.addr);
        EXPECT_EQ(e->Meta[7] * 128 + e->Meta[8], c.value + 1);
        EXPECT_EQ(e->DLength, 10);
        EXPECT_TRUE(rig.h.doc.SongChanged);
        ASSERT_EQ(rig.out.Sent.size(), 1u);
        rig.out.Sent.clear();
        QTest::mouseDClick(w.valueLabel(c.row), Qt::LeftButton);
        EXPECT_EQ(w.controller().control(c.row).Value, c.value);
        EXPECT_EQ(e->Meta[7] * 128 + e->Meta[8], c.value);
        EXPECT_EQ(e->DLength, 0);
        // Back at the default the message still goes out.
        EXPECT_EQ(rig.out.Sent.size(), 1u);
        rig.out.Sent.clear();
        QTest::mouseDClick(w.valueLabel(c.row), Qt::LeftButton);
        EXPECT_TRUE(rig.out.Sent.empty());

        // The pan row: a press on its name, Left, then a double click back to "C".
        const PtrMidiEvent pan = clickedEvent(rig, c.block, BlockController::kPan);
        QTest::mouseClick(w.nameLabel(BlockController::kPan), Qt::LeftButton);
        rig.key(Qt::Key_Left);
        EXPECT_EQ(w.valueLabel(BlockController::kPan)->text(), QStringLiteral("L1"));
        EXPECT_EQ(pan->DLength, 9);
        QTest::mouseDClick(w.valueLabel(BlockController::kPan), Qt::LeftButton);
        EXPECT_EQ(w.valueLabel(BlockController::kPan)->text(), QStringLiteral("C"));
        EXPECT_EQ(pan->DLength, 0);
        // The return goes back to 96 on the choruses, 64 on the reverb.
        const int ret = c.block == EffectBlockId::Reverb ? 64 : 96;
        QTest::mouseClick(w.nameLabel(BlockController::kReturn), Qt::LeftButton);
        rig.key(Qt::Key_Right);
        EXPECT_EQ(clickedEvent(rig, c.block, BlockController::kReturn)->DLength, 9);
        QTest::mouseDClick(w.valueLabel(BlockController::kReturn), Qt::LeftButton);
        EXPECT_EQ(w.valueLabel(BlockController::kReturn)->text(), QString::number(ret));
        EXPECT_EQ(clickedEvent(rig, c.block, BlockController::kReturn)->DLength, 0);
        if (c.block == EffectBlockId::Chorus) {
            QTest::mouseClick(w.nameLabel(BlockController::kSend), Qt::LeftButton);
            rig.key(Qt::Key_Right);
            EXPECT_EQ(w.valueLabel(BlockController::kSend)->text(), QStringLiteral("1"));
            EXPECT_EQ(clickedEvent(rig, c.block, BlockController::kSend)->DLength, 9);
            QTest::mouseDClick(w.valueLabel(BlockController::kSend), Qt::LeftButton);
            EXPECT_EQ(clickedEvent(rig, c.block, BlockController::kSend)->DLength, 0);
        }
        w.hide();
    }
}

// A default past the slider's range: the double click lands on the range's
// end, which is not the default, so the message stays on.
TEST(MotifEditorClicks, DefaultPastTheRangeStaysOn)
{
    EditorRig rig(kClickEs);
    BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
    w.ChooseRow(rig.row("Vintage Flanger 3"));
    const PtrMidiEvent e = clickedEvent(rig, EffectBlockId::Chorus, 5);
    EXPECT_EQ(w.controller().control(5).Value, 2);
    EXPECT_EQ(w.valueLabel(5)->text(), QStringLiteral("3"));
    EXPECT_EQ(e->DLength, 10);
    QTest::mouseClick(w.nameLabel(5), Qt::LeftButton);
    rig.key(Qt::Key_Left);
    EXPECT_EQ(w.valueLabel(5)->text(), QStringLiteral("2"));
    QTest::mouseDClick(w.valueLabel(5), Qt::LeftButton);
    EXPECT_EQ(w.controller().control(5).Value, 2);
    EXPECT_EQ(e->DLength, 10);
}

// Where the ES reverb and the XF chorus lay their rows, and the keys' row
// steps over a type's unused slots; a picture of each for a reviewer.
TEST(MotifEditorClicks, RowsAndPictures)
{
    {
        EditorRig rig(kClickEs);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        w.ChooseRow(rig.row("Hall 1"));
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(w.nameLabel(k)->y(), 37 + 23 * (k - 1));
        for (int k = 11; k <= 15; ++k) EXPECT_EQ(w.valueLabel(k)->y(), 37 + 23 * (k - 6));
        EXPECT_EQ(w.nameLabel(BlockController::kPan)->y(), 277);
        EXPECT_EQ(w.nameLabel(BlockController::kReturn)->y(), 300);
        EXPECT_EQ(w.middlePanel()->height(), 320);
        EXPECT_EQ(w.height(), 392);
        w.ChooseRow(rig.row("Rich Plate"));
        QTest::mouseClick(w.nameLabel(9), Qt::LeftButton);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kPan);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, 9);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + QStringLiteral("/motif_es_reverb_rich_plate_en.png")));
    }
    {
        EditorRig rig(kClickXf);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        w.ChooseRow(rig.row("SPX Hall"));
        EXPECT_EQ(w.nameLabel(1)->y(), 60);
        EXPECT_EQ(w.slider(1)->y(), 57);
        EXPECT_EQ(w.nameLabel(11)->y(), 60 + 23 * 5);
        EXPECT_EQ(w.nameLabel(BlockController::kSend)->y(), 60 + 23 * 12 + 10);
        QTest::mouseClick(w.nameLabel(5), Qt::LeftButton);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 11);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, 5);
        QTest::mouseClick(w.nameLabel(BlockController::kReturn), Qt::LeftButton);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kSend);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kSend);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + QStringLiteral("/motif_xf_chorus_spx_hall_en.png")));
    }
}

// "set User Fx" is offered from the start only where a slot is stored; the
// wheel steps the slider under it one way or the other per editor, and not
// at all without a song; the keys the editor does not use go on.
TEST(MotifEditorClicks, UserItemWheelAndKeys)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* key;
        const char* value;
        const char* type;
        int wheelUp;   // the step of a wheel turned away from the user
    } cases[] = {
        {kClickEs, EffectBlockId::Reverb, "Yamaha Motif-Rack ES", "ReverbUserData", "Hall 1", -1},
        {kClickXf, EffectBlockId::Chorus, "Yamaha Motif XF", "ChorusUserData", "SPX Hall", +1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const bool stored : {false, true}) {
            effecttest::MapSlotStore store;
            if (stored)
                store.Values[{QString::fromLatin1(c.key), QString::fromLatin1(c.value)}] =
                    QStringLiteral("0;0;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            EditorRig rig(c.code);
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(c.block);
            ASSERT_NE(w.userMenu(), nullptr);
            EXPECT_EQ(w.userMenu()->actions().at(0)->isEnabled(), stored);
            w.ChooseRow(rig.row(c.type));
            w.show();
            QApplication::processEvents();
            TCustomTrackBar* s = w.slider(1);
            const int v = w.controller().control(1).Value;
            const QPoint at(s->width() / 2, s->height() / 2);
            auto turn = [&](int delta) {
                QWheelEvent e(QPointF(at), QPointF(s->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(s, &e);
            };
            turn(-120);
            EXPECT_EQ(w.controller().control(1).Value, v - c.wheelUp);
            turn(120);
            EXPECT_EQ(w.controller().control(1).Value, v);
            rig.loaded = false;
            turn(-120);
            EXPECT_EQ(w.controller().control(1).Value, v);
            // Enter and the keys the editor has no use for go on to the
            // keyboard, pressed and released; Esc hides the window.
            rig.key(Qt::Key_Return);
            rig.key(Qt::Key_C);
            EXPECT_EQ(rig.passed.mid(rig.passed.size() - 2), (QList<int>{Qt::Key_Return, Qt::Key_C}));
            EXPECT_TRUE(rig.released.contains(Qt::Key_Return));
            rig.key(Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible());
        }
    }
}
