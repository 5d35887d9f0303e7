/*
 * Drives a shown TCustomTrackBar by code, mouse, wheel and keys, and checks its value, thumb
 * place, cursor and signals. Each test has its own slider, and the signal spies are made after the
 * starting value is set. With the skin elements used here the thumb has 127 pixels of travel in
 * both orientations, so on the default range one pixel is one value, and the expected numbers can
 * be worked out by adding and subtracting. Assignments by code signal only a changed value, while
 * each mouse move of a drag signals even when the value stays.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <utility>

#include "controls/ui/CustomTrackBar.h"

using namespace vlx;

namespace {

// A shown host with one slider set up the way windows do it.
struct TrackBarFixture {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    // A child of host, which deletes it; tests use it only while the fixture lives.
    TCustomTrackBar* tb = nullptr;

    explicit TrackBarFixture(TOrientation movement = TOrientation::Horizontal)
    {
        host->resize(300, 260);
        tb = new TCustomTrackBar(host.get());
        tb->setMovement(movement);
        if (movement == TOrientation::Vertical) {
            tb->setTrackBitmap(QStringLiteral("TBV_bgrDarker"));
            tb->setThumbBitmap(QStringLiteral("TBV_thumbGray"));
            // Leaves 175 - 16 - 16 = 143 pixels for a 16 pixel thumb, so its top runs from 16 to
            // 143: 127 steps, one for each value.
            tb->setThumbMargins(QMargins(2, 16, 2, 16));
        } else {
            tb->setTrackBitmap(QStringLiteral("TBH_bgr"));
            tb->setThumbBitmap(QStringLiteral("TBH_thumb"));
        }
        tb->setThumbCross(2);
        tb->move(10, 10);
        host->show();
        // A constructor cannot use ASSERT, which returns from the function, so a failed wait does
        // not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
};

// Sends one wheel event straight to the widget and returns whether it was accepted. Qt offers an
// ignored wheel event to the parent widgets as well, so false means that the host did not take it
// either. The delta goes in as the vertical angle; 120 is one notch of a common wheel.
bool SendWheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF pos(20, 10);
    QWheelEvent ev(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                   false);
    QCoreApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}

}  // namespace

TEST(TrackBarWidget, SizesComeFromTheSkinElements)
{
    TrackBarFixture h;
    EXPECT_EQ(h.tb->size(), QSize(166, 21));
    TrackBarFixture v(TOrientation::Vertical);
    EXPECT_EQ(v.tb->size(), QSize(30, 175));
    v.tb->setValue(127);
    EXPECT_EQ(v.tb->ThumbRect(), QRectF(2, 16, 26, 16));  // maximum at the top margin
    v.tb->setValue(0);
    EXPECT_EQ(v.tb->ThumbRect(), QRectF(2, 143, 26, 16));
}

TEST(TrackBarWidget, CodeAssignmentsFireOnChangeOnlyWhenTheValueChanges)
{
    TrackBarFixture f;
    QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
    // The value before any assignment lies outside the range, so the first setValue(0) is a change
    // and fires.
    EXPECT_EQ(f.tb->Value(), -99999);

    f.tb->setValue(0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<TCustomTrackBar*>(), f.tb);
    EXPECT_EQ(f.tb->ThumbRect().left(), 2);
    f.tb->setValue(0);
    f.tb->setValue(-10);  // clamps to the current value
    EXPECT_EQ(changes.count(), 1);

    f.tb->setValue(200);
    EXPECT_EQ(f.tb->Value(), 127);
    f.tb->setValue(127);
    EXPECT_EQ(changes.count(), 2);

    f.tb->setSValue(63.5f);
    // 63.5 becomes 64, where cutting off the fraction would give 63. Rounding half up and half to
    // even agree here, so this check does not tell them apart.
    EXPECT_EQ(f.tb->Value(), 64);
    EXPECT_EQ(changes.count(), 3);

    // A new size re-places the thumb for the same value without an event.
    f.tb->resize(302, 21);
    // The travel is now 302 - 35 - 2 * 2 = 263 pixels. The thumb is placed from the rounded 64:
    // the assigned 63.5 would give 133.
    EXPECT_EQ(f.tb->ThumbRect().left(), 134);  // Trunc(2 + 64 * 263 / 127)
    EXPECT_EQ(changes.count(), 3);
}

TEST(TrackBarWidget, MouseDragMovesTheValueAndFiresOnEveryStep)
{
    TrackBarFixture f;
    f.tb->setValue(64);  // thumb 66..100
    QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
    QSignalSpy downs(f.tb, &TSkinnedSlider::OnMouseDown);
    QSignalSpy ups(f.tb, &TSkinnedSlider::OnMouseUp);

    // A press on the thumb grabs it: nothing changes yet.
    QTest::mousePress(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(f.tb->MouseIsDown());
    EXPECT_EQ(f.tb->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(f.tb, QPoint(90, 10));
    // The press at 80 holds the thumb 14 pixels from its left edge at 66, so the pointer at 90
    // puts the edge at 76, and 76 - 2 = 74.
    EXPECT_EQ(f.tb->Value(), 74);
    QTest::mouseMove(f.tb, QPoint(90, 30));  // across the track only: same value, still reported
    EXPECT_EQ(changes.count(), 2);
    QTest::mouseMove(f.tb, QPoint(400, 10));  // past the end
    EXPECT_EQ(f.tb->Value(), 127);
    EXPECT_EQ(f.tb->ThumbRect().left(), 129);
    QTest::mouseRelease(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    EXPECT_EQ(ups.count(), 1);
    EXPECT_FALSE(f.tb->MouseIsDown());

    // A press on the track jumps there and reports at once.
    const int before = int(changes.count());
    QTest::mousePress(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(changes.count(), before + 1);
    EXPECT_EQ(f.tb->Value(), 0);
    QTest::mouseMove(f.tb, QPoint(11, 10));
    // The jump stops the thumb at its first position, 2, and the grip is taken from there: 8
    // pixels in, so the pointer at 11 puts it at 3. A grip kept at the thumb's middle would leave
    // the value at 0 until the pointer had passed 17.
    EXPECT_EQ(f.tb->Value(), 1);  // with the pointer from the first pixel on
    QTest::mouseRelease(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
}

// A two-valued slider dragged to a stop between its values: the thumb
// follows the pointer while the button is held; letting go puts it on the
// value, drawn exactly as a slider set to that value by code, and fires no
// change of its own (the value stayed).
TEST(TrackBarWidget, LettingGoDrawsTheThumbOnTheValue)
{
    // The thumb starts at 129. Moved by -30 it stands at 99, and (99 - 2) / 127 = 0.76 rounds to
    // 1; moved by -90 it stands at 39, and 37 / 127 = 0.29 rounds to 0.
    for (const auto& [dx, value] : {std::pair{-30, 1}, std::pair{-90, 0}}) {
        SCOPED_TRACE(dx);
        TrackBarFixture f;
        f.tb->setMaxValue(1);
        f.tb->setValue(1);  // thumb 129..163
        TrackBarFixture reference;
        reference.tb->setMaxValue(1);
        reference.tb->setValue(value);
        QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
        QTest::mousePress(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(146, 10));
        QTest::mouseMove(f.tb, QPoint(146 + dx, 10));
        EXPECT_EQ(f.tb->ThumbRect().left(), 129 + dx);
        EXPECT_EQ(f.tb->Value(), value);
        // Taken before the release, since the move has already fired, even where the value stayed
        // 1.
        const int moved = int(changes.count());
        QTest::mouseRelease(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(146 + dx, 10));
        EXPECT_EQ(changes.count(), moved);
        EXPECT_EQ(f.tb->ThumbRect(), reference.tb->ThumbRect());
        // The unrounded value must land on the whole one too; if 0.76 were left over from the
        // drag, Value() alone would not show it.
        EXPECT_EQ(f.tb->SValue(), float(value));
        EXPECT_EQ(f.tb->grab().toImage(), reference.tb->grab().toImage());
    }
}

TEST(TrackBarWidget, RightButtonOnlyReportsThePress)
{
    TrackBarFixture f;
    f.tb->setValue(64);
    QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
    QSignalSpy downs(f.tb, &TSkinnedSlider::OnMouseDown);
    // A left press at this spot would jump to 0, so an unchanged 64 shows that the right button is
    // kept out of dragging.
    QTest::mousePress(f.tb, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 10));
    ASSERT_EQ(downs.count(), 1);
    // The signal's arguments are the sender, the button, the modifiers and then the position, x
    // first.
    EXPECT_EQ(downs.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(downs.at(0).at(3).toReal(), 10.0);
    EXPECT_FALSE(f.tb->MouseIsDown());
    QTest::mouseMove(f.tb, QPoint(150, 10));
    QTest::mouseRelease(f.tb, Qt::RightButton, Qt::NoModifier, QPoint(150, 10));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(f.tb->Value(), 64);
}

TEST(TrackBarWidget, VerticalDragUpRaisesTheValue)
{
    TrackBarFixture f(TOrientation::Vertical);
    f.tb->setValue(0);  // thumb 143..158
    QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
    QTest::mousePress(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(15, 150));
    QTest::mouseMove(f.tb, QPoint(15, 100));
    // The press at 150 holds the thumb 7 pixels below its top at 143, so the pointer at 100 puts
    // the top at 93, and 143 - 93 = 50.
    EXPECT_EQ(f.tb->Value(), 50);
    QTest::mouseMove(f.tb, QPoint(15, -40));
    EXPECT_EQ(f.tb->Value(), 127);
    QTest::mouseRelease(f.tb, Qt::LeftButton, Qt::NoModifier, QPoint(15, -40));
    EXPECT_EQ(changes.count(), 2);
}

TEST(TrackBarWidget, CursorShowsTheHandOverTheThumbOnly)
{
    TrackBarFixture f;
    f.tb->setValue(64);  // thumb 66..100
    // Both moves use the same y, so only the place along the track decides the cursor.
    QTest::mouseMove(f.tb, QPoint(70, 3));
    EXPECT_EQ(f.tb->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(f.tb, QPoint(30, 3));
    EXPECT_EQ(f.tb->cursor().shape(), Qt::ArrowCursor);
}

TEST(TrackBarWidget, WheelGoesToTheWindowsHandlerOnly)
{
    TrackBarFixture f;
    f.tb->setValue(64);
    QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
    // Without a handler the slider does nothing with the wheel.
    EXPECT_FALSE(SendWheel(f.tb, 120));
    EXPECT_EQ(f.tb->Value(), 64);
    EXPECT_EQ(changes.count(), 0);

    // A handler in the main window's manner: one step per event, a negative
    // delta raising the value.
    QList<int> deltas;
    QObject::connect(f.tb, &TSkinnedSlider::OnMouseWheel,
                     [&](TSkinnedSlider* sender, Qt::KeyboardModifiers, int delta, bool* handled) {
                         // The signal belongs to the base class and passes a base pointer; the
                         // cast holds because this handler is connected to a TCustomTrackBar only.
                         auto* tb = static_cast<TCustomTrackBar*>(sender);
                         deltas << delta;
                         tb->setValue(tb->Value() + (delta < 0 ? 1 : -1));
                         *handled = true;
                     });
    EXPECT_TRUE(SendWheel(f.tb, -120));
    EXPECT_TRUE(SendWheel(f.tb, -120));
    EXPECT_TRUE(SendWheel(f.tb, 120, Qt::ControlModifier));
    EXPECT_EQ(deltas, (QList<int>{-120, -120, 120}));
    // 64 goes to 65, 66 and back to 65; each step is a new value, hence three changes.
    EXPECT_EQ(f.tb->Value(), 65);
    EXPECT_EQ(changes.count(), 3);
}

TEST(TrackBarWidget, KeysDoNothingAndHoverIsReported)
{
    TrackBarFixture f;
    f.tb->setValue(64);
    EXPECT_EQ(f.tb->focusPolicy(), Qt::NoFocus);
    QSignalSpy changes(f.tb, &TCustomTrackBar::OnChange);
    // The keys are sent to the slider itself, so they reach it in spite of NoFocus and the test
    // shows that it ignores them.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(f.tb, k);
    EXPECT_EQ(f.tb->Value(), 64);
    EXPECT_EQ(changes.count(), 0);

    QSignalSpy enters(f.tb, &TSkinnedSlider::OnMouseEnter);
    QSignalSpy leaves(f.tb, &TSkinnedSlider::OnMouseLeave);
    // Enter and leave are sent by hand, so the test need not move the pointer across the slider's
    // edge.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), f.tb->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(f.tb, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.tb, &leave);
    EXPECT_EQ(enters.count(), 1);
    EXPECT_EQ(leaves.count(), 1);
}
