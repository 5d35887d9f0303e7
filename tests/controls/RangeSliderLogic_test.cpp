#include <gtest/gtest.h>

#include <cmath>

#include "controls/RangeSliderLogic.h"

using namespace vlx;

namespace {

// The velocity range slider: 276 pixels, two 10-pixel thumbs, values 1..127;
// the thumbs share a travel of 256 pixels.
RangeSliderLogic Velocity()
{
    RangeSliderLogic r;
    r.SetAxis(276, 10, 10);
    r.SetMinLimit(1);
    r.SetMaxThumbPos(50);  // where the window parks the upper thumb
    return r;
}

RangeSliderLogic VelocityWith(float lo, float hi)
{
    RangeSliderLogic r = Velocity();
    r.ApplyMinValue(lo);
    r.ApplyMaxValue(hi);
    return r;
}

}  // namespace

TEST(RangeSliderLogic, NewSliderIsUnsetAndEachValueIsPlacedOnItsFirstAssignment)
{
    RangeSliderLogic r = Velocity();
    EXPECT_EQ(r.MinValue(), -99999.0f);
    EXPECT_EQ(r.MaxValue(), -99999.0f);
    EXPECT_EQ(r.Travel(), 256);

    EXPECT_TRUE(r.ApplyMinValue(1));
    EXPECT_EQ(r.MinThumbPos(), 0);
    // Both thumbs are placed: the upper one for its unset value, far left of
    // the track, Trunc(10 + (-99999 - 1) x 256 / 126).
    EXPECT_EQ(r.MaxThumbPos(), std::trunc(10 + (-99999.0 - 1) * 256 / 126));
    EXPECT_FALSE(r.ApplyMinValue(1));

    EXPECT_TRUE(r.ApplyMaxValue(127));
    EXPECT_EQ(r.MaxThumbPos(), 266);
    EXPECT_EQ(r.MinThumbPos(), 0);

    // Whatever stands in its way, a drag never reports a value beyond the
    // limits (here the upper thumb was parked past the track's end).
    RangeSliderLogic p = Velocity();
    p.ApplyMinValue(1);
    p.SetMaxThumbPos(1000);
    ASSERT_EQ(p.MouseDown(Qt::LeftButton, 5), RangeSliderLogic::Grab::Min);
    p.MouseMove(5000);
    EXPECT_EQ(p.MinValue(), 127.0f);
}

TEST(RangeSliderLogic, ValuesClampToTheLimitsOnlyAndAreNotTiedToEachOther)
{
    RangeSliderLogic r = Velocity();
    EXPECT_TRUE(r.ApplyMaxValue(200));
    EXPECT_EQ(r.MaxValue(), 127.0f);
    EXPECT_FALSE(r.ApplyMaxValue(127));
    EXPECT_TRUE(r.ApplyMinValue(-3));
    EXPECT_EQ(r.MinValue(), 1.0f);
    EXPECT_FALSE(r.ApplyMinValue(std::nanf("")));

    EXPECT_TRUE(r.ApplyMaxValue(50));
    EXPECT_TRUE(r.ApplyMinValue(100));  // above the upper value: accepted unchanged
    EXPECT_EQ(r.MinValue(), 100.0f);
    EXPECT_EQ(r.MaxValue(), 50.0f);

    r.SetMaxLimit(90);  // only stored
    EXPECT_EQ(r.MinValue(), 100.0f);
    EXPECT_TRUE(r.ApplyMinValue(95));
    EXPECT_EQ(r.MinValue(), 90.0f);
}

TEST(RangeSliderLogic, EqualValuesMakeTheThumbsTouchLowerOnTheLeft)
{
    for (int v = 1; v <= 127; ++v) {
        SCOPED_TRACE(v);
        RangeSliderLogic r = VelocityWith(float(v), float(v));
        EXPECT_EQ(r.MinThumbPos() + 10, r.MaxThumbPos());
    }
    RangeSliderLogic r = VelocityWith(40.5f, 40.5f);
    EXPECT_EQ(r.MinThumbPos() + 10, r.MaxThumbPos());
}

TEST(RangeSliderLogic, OnlyAPressOnAThumbGrabs)
{
    // Lower thumb at 38..47, upper at 211..220.
    struct Case {
        double c;
        Qt::MouseButton button;
        RangeSliderLogic::Grab grab;
    };
    const Case cases[] = {
        {10, Qt::LeftButton, RangeSliderLogic::Grab::None},    // before the lower thumb
        {38, Qt::LeftButton, RangeSliderLogic::Grab::Min},
        {47.9, Qt::LeftButton, RangeSliderLogic::Grab::Min},
        {48, Qt::LeftButton, RangeSliderLogic::Grab::None},    // between the thumbs
        {100, Qt::LeftButton, RangeSliderLogic::Grab::None},
        {211, Qt::LeftButton, RangeSliderLogic::Grab::Max},
        {215, Qt::MiddleButton, RangeSliderLogic::Grab::Max},
        {221, Qt::LeftButton, RangeSliderLogic::Grab::None},   // after the upper thumb
        {40, Qt::RightButton, RangeSliderLogic::Grab::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        RangeSliderLogic r = VelocityWith(20, 100);
        ASSERT_EQ(r.MinThumbPos(), 38);
        ASSERT_EQ(r.MaxThumbPos(), 211);
        EXPECT_EQ(r.MouseDown(c.button, c.c), c.grab);
        EXPECT_EQ(r.MouseOnMin(), c.grab == RangeSliderLogic::Grab::Min);
        EXPECT_EQ(r.MouseOnMax(), c.grab == RangeSliderLogic::Grab::Max);
        if (c.grab == RangeSliderLogic::Grab::None) {
            EXPECT_EQ(r.MouseMove(c.c + 30), RangeSliderLogic::Grab::None);
        }
        EXPECT_EQ(r.MinValue(), 20.0f);
        EXPECT_EQ(r.MaxValue(), 100.0f);
        EXPECT_EQ(r.MinThumbPos(), 38);
        EXPECT_EQ(r.MaxThumbPos(), 211);
    }

    // Where the thumbs overlap the lower one is taken.
    RangeSliderLogic o = VelocityWith(64.5f, 64);  // lower 129..138, upper 138..147
    EXPECT_EQ(o.MouseDown(Qt::LeftButton, 138), RangeSliderLogic::Grab::Min);
}

TEST(RangeSliderLogic, DragsStopAtTheOtherThumbAndAtTheEnds)
{
    RangeSliderLogic r = VelocityWith(20, 100);

    // Upper thumb to x 160: a fractional value, never rounded.
    ASSERT_EQ(r.MouseDown(Qt::LeftButton, 215), RangeSliderLogic::Grab::Max);
    EXPECT_EQ(r.MouseMove(164), RangeSliderLogic::Grab::Max);
    EXPECT_EQ(r.MaxThumbPos(), 160);
    EXPECT_EQ(r.MaxValue(), 1 + 150 * 126 / 256.0f);  // 74.828125
    r.MouseUp();
    EXPECT_FALSE(r.MouseOnMax());

    // Lower thumb far right: it stops at the upper one and the values meet.
    ASSERT_EQ(r.MouseDown(Qt::LeftButton, 40), RangeSliderLogic::Grab::Min);
    EXPECT_EQ(r.MouseMove(1000), RangeSliderLogic::Grab::Min);
    EXPECT_EQ(r.MinThumbPos(), 150);
    EXPECT_EQ(r.MinValue(), r.MaxValue());
    // Back to the left end: the lower limit exactly.
    r.MouseMove(-400);
    EXPECT_EQ(r.MinThumbPos(), 0);
    EXPECT_EQ(r.MinValue(), 1.0f);
    // A move that changes nothing still reports the thumb.
    EXPECT_EQ(r.MouseMove(-300), RangeSliderLogic::Grab::Min);
    r.MouseUp();

    // Upper thumb to the right end: the upper limit exactly.
    ASSERT_EQ(r.MouseDown(Qt::LeftButton, 161), RangeSliderLogic::Grab::Max);
    r.MouseMove(5000);
    EXPECT_EQ(r.MaxThumbPos(), 266);
    EXPECT_EQ(r.MaxValue(), 127.0f);
    r.MouseUp();

    // Lower thumb to x 100: 50.21875.
    r.MouseDown(Qt::LeftButton, 0);
    r.MouseMove(100);
    EXPECT_EQ(r.MinValue(), 50.21875f);
    r.MouseUp();
}

TEST(RangeSliderLogic, UpperThumbDraggedIntoTheLowerStopsThere)
{
    RangeSliderLogic r = VelocityWith(60, 100);  // lower at 119, upper at 211
    ASSERT_EQ(r.MouseDown(Qt::LeftButton, 215), RangeSliderLogic::Grab::Max);
    r.MouseMove(0);
    EXPECT_EQ(r.MaxThumbPos(), 129);
    EXPECT_EQ(RoundHalfEven(r.MaxValue()), 60);
    EXPECT_LE(r.MinValue() - r.MaxValue(), 0.5f);  // placement truncates; drags do not
}

TEST(RangeSliderLogic, EmptyLimitsOrTrackNeverDivideByZero)
{
    RangeSliderLogic r;
    r.SetMinLimit(5);
    r.SetMaxLimit(5);
    r.SetAxis(276, 10, 10);
    EXPECT_TRUE(r.ApplyMinValue(9));
    EXPECT_TRUE(r.ApplyMaxValue(9));
    EXPECT_EQ(r.MinValue(), 5.0f);
    r.MouseDown(Qt::LeftButton, r.MaxThumbPos() + 1);
    r.MouseMove(200);
    EXPECT_EQ(r.MaxValue(), 5.0f);

    RangeSliderLogic z;  // never given a size
    EXPECT_TRUE(z.ApplyMinValue(30));
    EXPECT_TRUE(z.ApplyMaxValue(90));
    EXPECT_TRUE(std::isfinite(z.MinThumbPos()));
    EXPECT_TRUE(std::isfinite(z.MaxThumbPos()));
    z.MouseDown(Qt::LeftButton, 0);
    z.MouseMove(50);
    EXPECT_TRUE(std::isfinite(z.MinValue()));
    EXPECT_GE(z.MinValue(), 0.0f);
}
