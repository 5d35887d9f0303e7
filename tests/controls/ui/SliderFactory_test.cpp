#include <gtest/gtest.h>

#include <QMap>
#include <QTest>
#include <memory>

#include "controls/ui/SliderFactory.h"

using namespace vlx;

namespace {

// The three main-window panels the sliders go on, with their sizes.
struct MainPanels {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QWidget* Panel_Sliders = nullptr;
    QWidget* Panel_Controllers = nullptr;
    QWidget* VelocityEditor = nullptr;

    MainPanels()
    {
        form->resize(1024, 724);
        Panel_Sliders = new QWidget(form.get());
        Panel_Sliders->setGeometry(0, 284, 1024, 430);
        Panel_Controllers = new QWidget(Panel_Sliders);
        Panel_Controllers->setGeometry(780, 65, 225, 277);
        VelocityEditor = new QWidget(Panel_Sliders);
        VelocityEditor->resize(390, 62);
    }
};

}  // namespace

TEST(SliderFactory, MainWindowSlidersStartWithTheirFirstValuesAndHandlersRunOnce)
{
    MainPanels panels;
    // Handlers count their runs and record the value each one saw, as the
    // main window's change handlers would (they return at once while no song
    // is loaded).
    QMap<QString, QList<int>> seen;
    int wheelHandlers = 0;
    int rangeWires = 0;
    const TMainSliders s = CreateMainSliders(
        panels.Panel_Sliders, panels.Panel_Controllers, panels.VelocityEditor,
        [&](TCustomTrackBar* tb, const TrackBarDesc& desc) {
            QObject::connect(tb, &TCustomTrackBar::OnChange,
                             [&seen, name = desc.name](TCustomTrackBar* sender) { seen[name] << sender->Value(); });
            if (desc.id != MainSliderId::MasterVol && desc.id != MainSliderId::TrackBar &&
                desc.id != MainSliderId::DelayTimeSysex && desc.id != MainSliderId::DelayFeedbackSysex) {
                ++wheelHandlers;
            }
        },
        [&](TRangeSlider*, const RangeSliderDesc& desc) {
            EXPECT_EQ(desc.id, MainSliderId::VelocityRange);
            ++rangeWires;
        });

    EXPECT_EQ(seen.size(), 29);
    EXPECT_EQ(wheelHandlers, 25);
    EXPECT_EQ(rangeWires, 1);

    // Values after creation, and one handler run per first value.
    struct Expect {
        TCustomTrackBar* tb;
        int value;
    };
    const Expect expects[] = {
        {s.TB_MasterVol, 0},     {s.TrackBar, 0},         {s.TB_Panorama, 64},     {s.TB_Expression, 127},
        {s.TB_Reverb, 40},       {s.TB_Chorus, 0},        {s.TB_Controller71, 64}, {s.TB_Controller72, 64},
        {s.TB_Controller73, 64}, {s.TB_Controller74, 64}, {s.TB_Controller94, 0},
    };
    for (const Expect& e : expects) {
        ASSERT_NE(e.tb, nullptr);
        SCOPED_TRACE(e.tb->objectName().toStdString());
        EXPECT_EQ(e.tb->Value(), e.value);
        EXPECT_EQ(seen.value(e.tb->objectName()), QList<int>{e.value});
    }
    for (int n = 0; n < 16; ++n) {
        TCustomTrackBar* tb = s.TB_Volume[std::size_t(n)];
        ASSERT_NE(tb, nullptr);
        SCOPED_TRACE(n);
        EXPECT_EQ(tb->objectName(), QStringLiteral("TB_Volume%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(tb->Tag(), n);  // the shared handlers find the strip by it
        EXPECT_EQ(tb->Value(), 100);
        EXPECT_EQ(seen.value(tb->objectName()), QList<int>{100});
        EXPECT_EQ(tb->geometry(), QRect(73 + 37 * n, 130, 30, 175));
        EXPECT_EQ(tb->parentWidget(), panels.Panel_Sliders);
    }
    // The delay sliders run their handler for 71, then for 70 in their own range.
    EXPECT_EQ(seen.value(QStringLiteral("TB_DelayTimeSysex")), (QList<int>{71, 70}));
    EXPECT_EQ(seen.value(QStringLiteral("TB_DelayFeedbackSysex")), (QList<int>{71, 70}));
    EXPECT_EQ(s.TB_Controller74->TagString(), QStringLiteral("Brightness"));
    EXPECT_EQ(s.TB_Controller74->geometry(), QRect(26, 176, 166, 21));
    EXPECT_EQ(s.TB_Controller74->parentWidget(), panels.Panel_Controllers);

    // The master volume's 0 stands in the middle of its travel.
    EXPECT_EQ(s.TB_MasterVol->geometry(), QRect(27, 130, 30, 175));
    EXPECT_EQ(s.TB_MasterVol->ThumbRect(), QRectF(2, 79, 26, 16));
    // The song-position bar: thumb at the very start, no margins.
    EXPECT_EQ(s.TrackBar->geometry(), QRect(73, 403, 592, 17));
    EXPECT_EQ(s.TrackBar->ThumbRect(), QRectF(0, 0, 35, 17));
    EXPECT_EQ(s.TrackBar->MaxValue(), 180000);

    // The velocity range slider waits for the velocity editor's values.
    TRangeSlider* v = s.VelocityRangeSlider;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->parentWidget(), panels.VelocityEditor);
    EXPECT_EQ(v->geometry(), QRect(40, 20, 276, 22));
    EXPECT_EQ(v->MinValue(), -99999.0f);
    EXPECT_EQ(v->MaxValue(), -99999.0f);
    EXPECT_EQ(v->MinLimit(), 1.0f);
    EXPECT_EQ(v->MaxLimit(), 127.0f);
    EXPECT_EQ(v->ThumbMaxRect().left(), 50);
}

TEST(SliderFactory, DelaySlidersKeepToTheirOwnRanges)
{
    MainPanels panels;
    const TMainSliders s = CreateMainSliders(panels.Panel_Sliders, panels.Panel_Controllers,
                                             panels.VelocityEditor, {}, {});
    struct Case {
        TCustomTrackBar* tb;
        int assign;
        int value;
    };
    const Case cases[] = {
        {s.TB_DelayTimeSysex, 0, 70},       {s.TB_DelayTimeSysex, 200, 115},
        {s.TB_DelayTimeSysex, 90, 90},      {s.TB_DelayFeedbackSysex, 0, 64},
        {s.TB_DelayFeedbackSysex, 127, 127}, {s.TB_Panorama, 200, 127},
        {s.TB_MasterVol, -100, -32},        {s.TB_MasterVol, 100, 32},
    };
    for (const Case& c : cases) {
        c.tb->setValue(c.assign);
        EXPECT_EQ(c.tb->Value(), c.value) << c.tb->objectName().toStdString() << " <- " << c.assign;
    }
}
