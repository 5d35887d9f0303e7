/*
 * Drives a shown TRangeSlider through assignments, simulated drags and a wheel event, and checks
 * values, thumb rectangles and signal counts. Each test builds its own Fixture, so no state passes
 * between tests, and spies are made after any starting values so that these are not counted. The
 * pixel numbers rest on one rule: a thumb has 276 - 2 * 10 = 256 pixels of travel for the values 1
 * to 127, and the upper thumb's range is shifted by one thumb length, so equal values put the
 * thumbs edge to edge.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "controls/ui/RangeSlider.h"

using namespace vlx;

namespace {

// The velocity range slider as the windows set it up: 276 x 22, thumbs of
// 10 x 22, values 1..127.
struct Fixture {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    // Owned by host as its Qt child, so the pointer is good as long as the fixture lives and must
    // not be deleted here.
    TRangeSlider* rs = nullptr;

    explicit Fixture(TOrientation movement = TOrientation::Horizontal)
    {
        host->resize(320, 320);
        rs = new TRangeSlider(host.get());
        rs->setTrackBitmap(QStringLiteral("Velocity_bgr"));
        rs->setMovement(movement);
        rs->setMinLimit(1);
        rs->move(10, 10);
        rs->setThumbMinBitmap(QStringLiteral("Velocity_ThumbLeft"));
        rs->setThumbMaxBitmap(QStringLiteral("Velocity_ThumbRight"));
        rs->setThumbMaxPos(50);
        host->show();
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor; a
        // failed wait is recorded and the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
};

}  // namespace

TEST(RangeSliderWidget, AssignmentsPlaceTheThumbsAndFireTheirOwnEvent)
{
    Fixture f;
    EXPECT_EQ(f.rs->size(), QSize(276, 22));
    QSignalSpy mins(f.rs, &TRangeSlider::OnMinChange);
    QSignalSpy maxs(f.rs, &TRangeSlider::OnMaxChange);
    // Until the first assignment the value is -99999, so assigning even the lowest limit, 1,
    // counts as a change. The upper thumb stands at 50 through setThumbMaxPos, not through a
    // value.
    EXPECT_EQ(f.rs->MinValue(), -99999.0f);
    EXPECT_EQ(f.rs->ThumbMaxRect(), QRectF(50, 0, 10, 22));

    f.rs->setMinValue(1);
    EXPECT_EQ(mins.count(), 1);
    EXPECT_EQ(maxs.count(), 0);
    EXPECT_EQ(f.rs->ThumbMinRect(), QRectF(0, 0, 10, 22));

    f.rs->setMaxValue(200);
    // 200 is cut to the limit 127, so the assignment of 127 after it changes nothing and the count
    // stays at 1.
    EXPECT_EQ(f.rs->MaxValue(), 127.0f);
    f.rs->setMaxValue(127);
    EXPECT_EQ(maxs.count(), 1);
    EXPECT_EQ(f.rs->ThumbMaxRect(), QRectF(266, 0, 10, 22));
    EXPECT_EQ(maxs.at(0).at(0).value<TRangeSlider*>(), f.rs);
}

TEST(RangeSliderWidget, DraggingTheLowerThumbReportsFractionalValues)
{
    Fixture f;
    f.rs->setMinValue(20);  // lower thumb 38..47
    f.rs->setMaxValue(100);  // upper thumb 211..220
    QSignalSpy mins(f.rs, &TRangeSlider::OnMinChange);
    QSignalSpy maxs(f.rs, &TRangeSlider::OnMaxChange);
    QSignalSpy downs(f.rs, &TSkinnedSlider::OnMouseDown);
    QSignalSpy ups(f.rs, &TSkinnedSlider::OnMouseUp);

    QTest::mousePress(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_TRUE(f.rs->MouseOnMin());
    EXPECT_EQ(f.rs->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(f.rs, QPoint(102, 10));  // lower thumb to x 100
    // The press at 40 holds the thumb 2 pixels from its left edge at 38, so the pointer at 102
    // puts that edge at 100: 1 + 100 * 126 / 256 = 50.21875, not rounded to a whole value.
    EXPECT_EQ(f.rs->MinValue(), 50.21875f);
    QTest::mouseMove(f.rs, QPoint(102, 15));  // same place, reported again
    QTest::mouseMove(f.rs, QPoint(600, 10));  // stops at the upper thumb
    EXPECT_EQ(f.rs->ThumbMinRect().right(), f.rs->ThumbMaxRect().left());
    QTest::mouseRelease(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(600, 10));
    EXPECT_FALSE(f.rs->MouseOnMin());
    EXPECT_EQ(mins.count(), 3);
    EXPECT_EQ(maxs.count(), 0);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(f.rs->MaxValue(), 100.0f);
}

TEST(RangeSliderWidget, APressOffTheThumbsChangesNothing)
{
    Fixture f;
    f.rs->setMinValue(20);
    f.rs->setMaxValue(100);
    QSignalSpy mins(f.rs, &TRangeSlider::OnMinChange);
    QSignalSpy maxs(f.rs, &TRangeSlider::OnMaxChange);
    // Left of the lower thumb, between the two, and right of the upper one. The first drag ends at
    // 45, on the lower thumb: only the press decides what is grabbed, not what the pointer reaches
    // later.
    for (int x : {5, 120, 250}) {
        QTest::mousePress(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
        QTest::mouseMove(f.rs, QPoint(x + 40, 10));
        QTest::mouseRelease(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(x + 40, 10));
    }
    EXPECT_EQ(mins.count() + maxs.count(), 0);
    EXPECT_EQ(f.rs->MinValue(), 20.0f);
    EXPECT_EQ(f.rs->MaxValue(), 100.0f);
    QTest::mouseMove(f.rs, QPoint(120, 10));
    EXPECT_EQ(f.rs->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(f.rs, QPoint(215, 10));
    EXPECT_EQ(f.rs->cursor().shape(), Qt::PointingHandCursor);
}

TEST(RangeSliderWidget, VerticalSliderHasItsMaximumAtTheTop)
{
    Fixture f(TOrientation::Vertical);
    EXPECT_EQ(f.rs->size(), QSize(22, 276));
    f.rs->setMinValue(1);
    f.rs->setMaxValue(127);
    EXPECT_EQ(f.rs->ThumbMinRect(), QRectF(0, 266, 22, 10));  // lower thumb at the bottom
    EXPECT_EQ(f.rs->ThumbMaxRect(), QRectF(0, 0, 22, 10));    // upper thumb at the top
    QSignalSpy maxs(f.rs, &TRangeSlider::OnMaxChange);

    // Drag the upper thumb down to the lower one: the values meet.
    QTest::mousePress(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    ASSERT_TRUE(f.rs->MouseOnMax());
    QTest::mouseMove(f.rs, QPoint(10, 500));
    QTest::mouseRelease(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 500));
    // The upper thumb is stopped with its top at 256, since its 10 pixels must end where the lower
    // thumb starts, at 266: 127 - 256 * 126 / 256 = 1.
    EXPECT_EQ(f.rs->MaxValue(), 1.0f);
    EXPECT_EQ(f.rs->ThumbMaxRect().bottom(), f.rs->ThumbMinRect().top());
    EXPECT_EQ(maxs.count(), 1);

    // Drag the lower thumb up by 64 pixels: a quarter of the travel.
    QTest::mousePress(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 270));
    ASSERT_TRUE(f.rs->MouseOnMin());
    // Held 4 pixels from its top, the thumb would go to 202, but the upper one fills 256..266
    // right against it.
    QTest::mouseMove(f.rs, QPoint(10, 206));
    QTest::mouseRelease(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 206));
    EXPECT_EQ(f.rs->MinValue(), 1.0f);  // stopped by the upper thumb below it
    // Now the upper thumb up first.
    QTest::mousePress(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 260));
    ASSERT_TRUE(f.rs->MouseOnMax());
    QTest::mouseMove(f.rs, QPoint(10, 196));
    QTest::mouseRelease(f.rs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 196));
    // Held 4 pixels from its top at 256, the upper thumb goes to 192, which is 64 pixels up and
    // gives 32.5.
    EXPECT_EQ(f.rs->MaxValue(), 1 + 64 * 126 / 256.0f);
}

TEST(RangeSliderWidget, WheelGoesToTheHandler)
{
    Fixture f;
    f.rs->setMinValue(20);
    f.rs->setMaxValue(100);
    int calls = 0;
    QObject::connect(f.rs, &TSkinnedSlider::OnMouseWheel,
                     [&](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool* handled) {
                         ++calls;
                         auto* rs = f.rs;  // both thumbs move by the same step
                         const float step = delta > 0 ? -1 : 1;
                         rs->setMinValue(rs->MinValue() + step);
                         rs->setMaxValue(rs->MaxValue() + step);
                         *handled = true;
                     });
    QWheelEvent ev(QPointF(100, 10), f.rs->mapToGlobal(QPointF(100, 10)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent runs the handler before it returns, so the results can be checked at once.
    QCoreApplication::sendEvent(f.rs, &ev);
    EXPECT_TRUE(ev.isAccepted());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.rs->MinValue(), 21.0f);
    EXPECT_EQ(f.rs->MaxValue(), 101.0f);
}
