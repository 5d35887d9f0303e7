#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/SkinSizes.h"
#include "controls/TrackBarLogic.h"

using namespace vlx;

namespace {

// The controller-panel slider: 166-pixel track, 35-pixel thumb, margins 2.
TrackBarLogic Horizontal()
{
    TrackBarLogic t;
    t.SetAxis(166, 35, 2, 2);
    return t;
}

// The mixer's volume slider: 175 pixels high, 16-pixel thumb, margins 16.
TrackBarLogic Vertical(int min = 0, int max = 127)
{
    TrackBarLogic t;
    t.SetMovement(TOrientation::Vertical);
    t.SetAxis(175, 16, 16, 16);
    t.SetMinValue(min);
    t.SetMaxValue(max);
    return t;
}

}  // namespace

TEST(TrackBarLogic, NewSliderIsUnsetAndTheFirstAssignmentAlwaysCounts)
{
    TrackBarLogic t = Horizontal();
    EXPECT_EQ(t.Value(), -99999);
    EXPECT_EQ(t.SValue(), -99999.0f);
    EXPECT_FALSE(t.HasValue());
    t.SetThumbPos(40);

    EXPECT_TRUE(t.ApplyValue(0));  // 0 is a change from "never set"
    EXPECT_EQ(t.ThumbPos(), 2);    // at the start margin
    EXPECT_FALSE(t.ApplyValue(0));

    TrackBarLogic s = Horizontal();
    EXPECT_TRUE(s.ApplySingleValue(0.0f));
    EXPECT_EQ(s.Value(), 0);
}

TEST(TrackBarLogic, AssignmentsClampToTheRangeAndRepeatsDoNothing)
{
    TrackBarLogic t = Horizontal();
    EXPECT_TRUE(t.ApplyValue(200));
    EXPECT_EQ(t.Value(), 127);
    EXPECT_EQ(t.SValue(), 127.0f);
    EXPECT_EQ(t.ThumbPos(), 129);
    EXPECT_FALSE(t.ApplyValue(127));
    EXPECT_FALSE(t.ApplyValue(500));  // clamps to the value it already has

    EXPECT_TRUE(t.ApplyValue(-5));
    EXPECT_EQ(t.Value(), 0);

    EXPECT_TRUE(t.ApplySingleValue(1e9f));
    EXPECT_EQ(t.SValue(), 127.0f);
    EXPECT_TRUE(t.ApplySingleValue(-std::numeric_limits<float>::infinity()));
    EXPECT_EQ(t.Value(), 0);
    // Not a number is no value: nothing stored, nothing to notify.
    EXPECT_FALSE(t.ApplySingleValue(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(t.Value(), 0);
    EXPECT_EQ(t.SValue(), 0.0f);
}

TEST(TrackBarLogic, SingleValueRoundsHalvesToEvenAndStepsChooseWhatThumbShows)
{
    struct Case {
        float sv;
        int value;
        double thumbWithSteps;
        double thumbWithoutSteps;
    };
    const Case cases[] = {
        {63.5f, 64, 66, 65},  {62.5f, 62, 64, 64}, {0.5f, 0, 2, 2},      {1.5f, 2, 4, 3},
        {126.5f, 126, 128, 128}, {63.49f, 63, 65, 65}, {63.51f, 64, 66, 65}, {100.0f, 100, 102, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sv);
        TrackBarLogic stepped = Horizontal();
        ASSERT_TRUE(stepped.ApplySingleValue(c.sv));
        EXPECT_EQ(stepped.SValue(), c.sv);
        EXPECT_EQ(stepped.Value(), c.value);
        EXPECT_EQ(stepped.ThumbPos(), c.thumbWithSteps);

        TrackBarLogic smooth = Horizontal();
        smooth.SetSteps(false);
        ASSERT_TRUE(smooth.ApplySingleValue(c.sv));
        EXPECT_EQ(smooth.ThumbPos(), c.thumbWithoutSteps);
    }
}

TEST(TrackBarLogic, SkinnedSlidersMoveOnePixelPerStep)
{
    const QSize track = SkinSize(QStringLiteral("TBH_bgr"));
    const QSize thumb = SkinSize(QStringLiteral("TBH_thumb"));
    ASSERT_EQ(track, QSize(166, 21));
    ASSERT_EQ(thumb, QSize(35, 17));
    TrackBarLogic h;
    h.SetAxis(track.width(), thumb.width(), 2, 2);
    EXPECT_EQ(h.Travel(), 127);

    TrackBarLogic v = Vertical();
    EXPECT_EQ(v.Travel(), 127);
    for (int value = 0; value <= 127; ++value) {
        h.ApplyValue(value);
        v.ApplyValue(value);
        EXPECT_EQ(h.ThumbPos(), 2 + value);
        EXPECT_EQ(v.ThumbPos(), 16 + 127 - value);  // maximum at the top
    }
    v.ApplyValue(127);
    EXPECT_EQ(v.ThumbPos(), 16);  // top margin
    v.ApplyValue(0);
    EXPECT_EQ(v.ThumbPos(), 175 - 16 - 16);  // L - m2 - T

    // The master volume's 0 in -32..32 puts the thumb in the middle.
    TrackBarLogic master = Vertical(-32, 32);
    master.ApplyValue(0);
    EXPECT_EQ(master.ThumbPos(), 79);  // Trunc(16 + 32 * 127 / 64)
}

TEST(TrackBarLogic, PressOnTheTrackJumpsThePressOnTheThumbGrabs)
{
    struct Case {
        const char* what;
        int value;       // before the press; the thumb stands at 2 + value
        double c;        // pointer along the track
        TrackBarLogic::Press result;
        double thumb;    // after the press
        int newValue;
    };
    const Case cases[] = {
        {"on the thumb", 64, 80, TrackBarLogic::Press::Grabbed, 66, 64},
        {"on the thumb's first pixel", 64, 66, TrackBarLogic::Press::Grabbed, 66, 64},
        {"before, centred", 64, 50, TrackBarLogic::Press::Moved, 32.5, 30},  // 30.5 rounds to even
        {"within half a thumb of the start", 64, 10, TrackBarLogic::Press::Moved, 2, 0},
        {"after, centred", 20, 120, TrackBarLogic::Press::Moved, 102.5, 100},  // 100.5 to even
        {"within half a thumb of the end", 20, 150, TrackBarLogic::Press::Moved, 129, 127},
        // The value ends up where it was; the press still reports a change.
        {"after, value unchanged", 127, 165, TrackBarLogic::Press::Moved, 129, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackBarLogic t = Horizontal();
        t.ApplyValue(c.value);
        EXPECT_EQ(t.MouseDown(Qt::LeftButton, c.c), c.result);
        EXPECT_TRUE(t.MouseIsDown());
        EXPECT_EQ(t.ThumbPos(), c.thumb);
        EXPECT_EQ(t.Value(), c.newValue);
    }

    // Vertical sliders centre on whole pixels.
    TrackBarLogic v = Vertical();
    v.ApplyValue(100);  // thumb at 43
    EXPECT_EQ(v.MouseDown(Qt::LeftButton, 120.5), TrackBarLogic::Press::Moved);
    EXPECT_EQ(v.ThumbPos(), 112);
    EXPECT_EQ(v.Value(), 31);
    EXPECT_EQ(v.SValue(), 31.0f);
}

TEST(TrackBarLogic, OnlyLeftAndMiddleButtonsDrag)
{
    for (Qt::MouseButton b : {Qt::RightButton, Qt::BackButton}) {
        TrackBarLogic t = Horizontal();
        t.ApplyValue(64);
        EXPECT_EQ(t.MouseDown(b, 10), TrackBarLogic::Press::Ignored);
        EXPECT_FALSE(t.MouseIsDown());
        EXPECT_FALSE(t.MouseMove(100));
        EXPECT_EQ(t.Value(), 64);
    }
    TrackBarLogic m = Horizontal();
    m.ApplyValue(64);
    EXPECT_EQ(m.MouseDown(Qt::MiddleButton, 80), TrackBarLogic::Press::Grabbed);
    EXPECT_TRUE(m.MouseMove(90));
    EXPECT_EQ(m.Value(), 74);
}

TEST(TrackBarLogic, DragFollowsThePointerAndStopsAtTheEnds)
{
    TrackBarLogic t = Horizontal();
    t.ApplyValue(64);
    // A press near the start puts the thumb at the margin; the drag then
    // moves it with the pointer from the first pixel on.
    t.MouseDown(Qt::LeftButton, 10);
    EXPECT_EQ(t.Value(), 0);
    EXPECT_TRUE(t.MouseMove(11));
    EXPECT_EQ(t.ThumbPos(), 3);
    EXPECT_EQ(t.Value(), 1);
    // A move that lands on the same value still reports.
    EXPECT_TRUE(t.MouseMove(11));

    EXPECT_TRUE(t.MouseMove(-500));
    EXPECT_EQ(t.ThumbPos(), 2);
    EXPECT_EQ(t.Value(), 0);
    EXPECT_TRUE(t.MouseMove(5000));
    EXPECT_EQ(t.ThumbPos(), 129);
    EXPECT_EQ(t.Value(), 127);
    t.MouseUp();
    EXPECT_FALSE(t.MouseIsDown());
    EXPECT_FALSE(t.MouseMove(40));
    EXPECT_EQ(t.Value(), 127);

    // Vertical: dragging up raises the value.
    TrackBarLogic v = Vertical();
    v.ApplyValue(0);  // thumb at 143
    EXPECT_EQ(v.MouseDown(Qt::LeftButton, 150), TrackBarLogic::Press::Grabbed);
    v.MouseMove(140);
    EXPECT_EQ(v.Value(), 10);
    v.MouseMove(-50);
    EXPECT_EQ(v.Value(), 127);
    EXPECT_EQ(v.ThumbPos(), 16);
}

// While dragged the thumb follows the pointer, between two steps too;
// letting go puts it on the whole value it reports (with Steps on), for a
// long slider and for a two-valued switch, horizontal and vertical. Without
// Steps it stays where the pointer left it.
TEST(TrackBarLogic, LettingGoPutsTheThumbOnTheWholeValue)
{
    struct Case {
        const char* name;
        TOrientation movement;
        double length, thumb, margin;
        int min, max, start;
        double press, to;     // pointer along the track
        double dragged;       // the thumb while the button is held
        int value;
        double released;      // the thumb after letting go
    };
    const Case cases[] = {
        // 263 pixels for 127 steps: 100 px from the start is 48.29, value 48 at Trunc(2 + 48 x 263 / 127).
        {"long 0..127", TOrientation::Horizontal, 302, 35, 2, 0, 127, 0, 10, 110, 102, 48, 101},
        // 0..1 over 127 px: 97 px from the start is 0.76, value 1 at the end.
        {"switch 0..1 just past the middle", TOrientation::Horizontal, 166, 35, 2, 0, 1, 1, 146, 116, 99, 1, 129},
        {"switch 0..1 short of the middle", TOrientation::Horizontal, 166, 35, 2, 0, 1, 1, 146, 56, 39, 0, 2},
        // 0..4: 1.26 is 1, at 2 + 127 / 4.
        {"five values", TOrientation::Horizontal, 166, 35, 2, 0, 4, 0, 10, 50, 42, 1, 33},
        // Vertical 0..1, maximum at the top (16): 40 px down from it is 0.69.
        {"vertical switch", TOrientation::Vertical, 175, 16, 16, 0, 1, 1, 20, 60, 56, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackBarLogic t;
        t.SetMovement(c.movement);
        t.SetAxis(c.length, c.thumb, c.margin, c.margin);
        t.SetMinValue(c.min);
        t.SetMaxValue(c.max);
        t.ApplyValue(c.start);
        t.MouseDown(Qt::LeftButton, c.press);
        t.MouseMove(c.to);
        EXPECT_EQ(t.ThumbPos(), c.dragged);
        EXPECT_EQ(t.Value(), c.value);
        EXPECT_NE(t.SValue(), float(c.value));
        t.MouseUp();
        EXPECT_EQ(t.ThumbPos(), c.released);
        EXPECT_EQ(t.Value(), c.value);
        EXPECT_EQ(t.SValue(), float(c.value));
        // The same value again finds the thumb in its place already.
        EXPECT_FALSE(t.ApplyValue(c.value));
        EXPECT_EQ(t.ThumbPos(), c.released);
    }

    // A click on the track centres the thumb on the pointer; letting go
    // without a move puts it on the value too.
    TrackBarLogic click = Horizontal();
    click.SetMaxValue(1);
    click.ApplyValue(0);
    EXPECT_EQ(click.MouseDown(Qt::LeftButton, 120), TrackBarLogic::Press::Moved);
    EXPECT_EQ(click.ThumbPos(), 102.5);
    click.MouseUp();
    EXPECT_EQ(click.Value(), 1);
    EXPECT_EQ(click.ThumbPos(), 129);

    // A release without a drag (the right button) moves nothing.
    TrackBarLogic right = Horizontal();
    right.ApplyValue(64);
    right.SetThumbPos(70);
    EXPECT_EQ(right.MouseDown(Qt::RightButton, 10), TrackBarLogic::Press::Ignored);
    right.MouseUp();
    EXPECT_EQ(right.ThumbPos(), 70);

    // Without steps the thumb shows the single value: it stays where it was let go.
    TrackBarLogic smooth = Horizontal();
    smooth.SetAxis(302, 35, 2, 2);
    smooth.SetSteps(false);
    smooth.ApplyValue(0);
    smooth.MouseDown(Qt::LeftButton, 10);
    smooth.MouseMove(110);
    smooth.MouseUp();
    EXPECT_EQ(smooth.ThumbPos(), 102);
    EXPECT_FLOAT_EQ(smooth.SValue(), 100.0f * 127 / 263);
    EXPECT_EQ(smooth.Value(), 48);
}

TEST(TrackBarLogic, ChangingTheRangeMovesNeitherValueNorThumb)
{
    TrackBarLogic t = Horizontal();
    t.ApplyValue(0);
    t.SetMinValue(64);
    EXPECT_EQ(t.Value(), 0);
    EXPECT_EQ(t.ThumbPos(), 2);
    EXPECT_TRUE(t.ApplyValue(10));
    EXPECT_EQ(t.Value(), 64);
    EXPECT_EQ(t.ThumbPos(), 2);
}

TEST(TrackBarLogic, EmptyRangeOrTravelNeverDividesByZero)
{
    // Range of one value.
    TrackBarLogic t = Horizontal();
    t.SetMinValue(5);
    t.SetMaxValue(5);
    EXPECT_TRUE(t.ApplyValue(9));
    EXPECT_EQ(t.Value(), 5);
    EXPECT_EQ(t.ThumbPos(), 2);
    t.MouseDown(Qt::LeftButton, 150);
    t.MouseMove(80);
    EXPECT_EQ(t.Value(), 5);

    // Inverted range and a slider that has no size yet.
    for (double length : {0.0, 20.0, 39.0}) {
        SCOPED_TRACE(length);
        TrackBarLogic z;
        z.SetAxis(length, 35, 2, 2);
        z.SetMinValue(10);
        z.SetMaxValue(length == 20.0 ? 3 : 127);
        z.ApplyValue(50);
        EXPECT_TRUE(std::isfinite(z.ThumbPos()));
        z.MouseDown(Qt::LeftButton, 30);
        z.MouseMove(-7);
        z.MouseMove(1e6);
        EXPECT_TRUE(std::isfinite(z.SValue()));
        EXPECT_EQ(z.Value(), 10);
    }
}
