// Renders every kind of slider in its usual states to PNG files beside the
// test binary (artifacts/controls-*.png) so that a reviewer can look at the
// drawing; the checks here only make sure something legible was drawn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <memory>

#include "controls/ui/ControlTheme.h"
#include "controls/ui/SliderFactory.h"

using namespace vlx;

namespace {

// Builds the panel that the picture test grabs. Every slider is created with the panel as its
// parent, so the returned pointer owns them all. The positions of the first two sliders are part
// of the contract: the test reads single pixels at offsets from x 20 and y 20 and 48.
std::unique_ptr<QWidget> Showcase(const QColor& background)
{
    auto panel = std::make_unique<QWidget>();
    panel->resize(760, 330);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, background);
    panel->setPalette(pal);

    // The description is taken by value, so callers can change a few fields and add again;
    // whatever they leave alone carries over to the next slider.
    auto add = [&](TrackBarDesc desc) { return CreateTrackBar(panel.get(), desc); };
    TrackBarDesc h;
    h.trackBitmap = QStringLiteral("TBH_bgr");
    h.thumbBitmap = QStringLiteral("TBH_thumb");
    h.x = 20;
    // Rows stand 28 pixels apart, at y 20, 48, 76 and 104, showing the start, the middle, the far
    // end and a disabled slider.
    for (int i = 0; i < 4; ++i) {
        h.y = 20 + 28 * i;
        h.firstValue = (i == 0 ? 0 : i == 1 ? 64 : i == 2 ? 127 : 40);
        TCustomTrackBar* tb = add(h);
        if (i == 3)
            tb->setEnabled(false);  // a delay slider without its event
    }

    TrackBarDesc v;
    v.movement = TOrientation::Vertical;
    v.trackBitmap = QStringLiteral("TBV_bgrDarker");
    v.thumbMargins = QMargins(2, 16, 2, 16);
    v.y = 20;
    v.x = 220;
    v.thumbBitmap = QStringLiteral("TBV_thumbDarker");
    // A range around zero, so the value 0 puts this thumb halfway along the track instead of at an
    // end.
    v.minValue = -32;
    v.maxValue = 32;
    v.firstValue = 0;
    add(v);
    v.thumbBitmap = QStringLiteral("TBV_thumbGray");
    v.minValue = 0;
    v.maxValue = 127;
    const int volumes[] = {100, 64, 127, 0, 90};
    for (int n = 0; n < 5; ++n) {
        v.x = 266 + 37 * n;
        v.firstValue = volumes[n];
        v.trackBitmap = QString::fromLatin1(n == 1 ? "TBV_bgrGray" : "TBV_bgrDarker");  // the active strip
        add(v);
    }

    // A fresh description, so that nothing from the vertical strips carries over. 54000 of 180000
    // stands at three tenths of the way.
    TrackBarDesc pos;
    pos.trackBitmap = QStringLiteral("TBH_long");
    pos.thumbBitmap = QStringLiteral("TBH_thumb");
    pos.thumbMargins = QMargins(0, 2, 0, 2);
    pos.thumbCross = 0;
    pos.maxValue = 180000;
    pos.firstValue = 54000;
    pos.x = 20;
    pos.y = 212;
    add(pos);

    RangeSliderDesc vel = MainWindowVelocityRangeSlider();
    vel.x = 20;
    vel.y = 246;
    TRangeSlider* rs = CreateRangeSlider(panel.get(), vel);
    // A range slider starts without values, so both are assigned after creation.
    rs->setMinValue(30);
    rs->setMaxValue(100);

    RangeSliderDesc logical;
    logical.trackBitmap = QStringLiteral("LogicalEditor_bgr");
    logical.lowerThumbBitmap = QStringLiteral("LogicalEditor_ThumbLeft");
    logical.upperThumbBitmap = QStringLiteral("LogicalEditor_ThumbRight");
    logical.maxLimit = 1919;
    logical.x = 20;
    logical.y = 284;
    TRangeSlider* ls = CreateRangeSlider(panel.get(), logical);
    ls->setMinValue(480);
    ls->setMaxValue(1439);

    TRangeSlider* vr = CreateRangeSlider(panel.get(), vel);
    vr->setMovement(TOrientation::Vertical);
    // The description still holds the position of the horizontal velocity slider; without the move
    // this one would cover it.
    vr->move(680, 20);
    vr->setThumbMinBitmap(vel.lowerThumbBitmap);
    vr->setThumbMaxBitmap(vel.upperThumbBitmap);
    vr->setMinValue(20);
    vr->setMaxValue(90);
    return panel;
}

}  // namespace

// Both backgrounds must pass the same pixel checks. A failed ASSERT ends the test at once, so a
// failure on the dark look leaves the light picture unwritten.
TEST(ControlsLook, RendersEveryKindOfSliderToAPicture)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(dir));
    const struct {
        const char* file;
        QColor background;
    } looks[] = {{"controls-dark.png", QColor(0x3a, 0x3c, 0x42)}, {"controls-light.png", QColor(0xd4, 0xd6, 0xda)}};
    for (const auto& look : looks) {
        std::unique_ptr<QWidget> panel = Showcase(look.background);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        const QImage img = panel->grab().toImage();
        ASSERT_FALSE(img.isNull());
        const QString path = dir + QLatin1Char('/') + QLatin1String(look.file);
        ASSERT_TRUE(img.save(path)) << path.toStdString();
        // Fast scaling repeats pixels instead of blending them, so the doubled picture shows the
        // drawing enlarged but not blurred.
        ASSERT_TRUE(img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .save(dir + QStringLiteral("/2x-") + QLatin1String(look.file)));

        // The thumb of the first controller slider (value 0, thumb at x 2)
        // stands out from its track; the track's fill shows the accent.
        const QColor thumb = img.pixelColor(20 + 2 + 8, 20 + 6);
        // The thumb covers x 2 to 36 of its slider, so 120 lies on bare track.
        const QColor track = img.pixelColor(20 + 120, 20 + 4);
        EXPECT_GT(thumb.lightness() - track.lightness(), 80);
        // At 64 the 35-pixel thumb starts at 66 and its middle is near 83; x 40 is therefore clear
        // of the thumb and inside the fill.
        const QColor fill = img.pixelColor(20 + 40, 20 + 28 + 10);  // slider at 64: filled up to x 83
        EXPECT_GT(fill.red() - fill.blue(), 60);
    }
}

namespace {

// A second theme in a few lines: records what it is asked to draw.
class RecordingTheme : public ControlTheme {
public:
    // Nothing is painted; each request is copied in call order, tracks and thumbs separately.
    void PaintTrack(QPainter&, const TrackPaint& t) const override { tracks.push_back(t); }
    void PaintThumb(QPainter&, const ThumbPaint& t) const override { thumbs.push_back(t); }
    // Mutable because the paint methods are const.
    mutable std::vector<TrackPaint> tracks;
    mutable std::vector<ThumbPaint> thumbs;
};

}  // namespace

// Controls find the theme through a shared setting rather than a parameter, so the recorder must
// be installed before the first grab.
TEST(ControlsLook, AllDrawingGoesThroughTheTheme)
{
    auto owned = std::make_unique<RecordingTheme>();
    // Ownership moves to the setting; this pointer only reads the recordings while the theme is
    // installed.
    RecordingTheme* theme = owned.get();
    SetControlTheme(std::move(owned));

    QWidget host;
    TrackBarDesc v;
    v.movement = TOrientation::Vertical;
    v.trackBitmap = QStringLiteral("TBV_bgrGray");
    v.thumbBitmap = QStringLiteral("TBV_thumbGray");
    v.thumbMargins = QMargins(2, 16, 2, 16);
    v.firstValue = 127;
    TCustomTrackBar* tb = CreateTrackBar(&host, v);
    tb->setEnabled(false);
    // Grabbing paints the slider without showing its window, and the counts below expect exactly
    // one pass.
    tb->grab();

    ASSERT_EQ(theme->tracks.size(), 1u);
    ASSERT_EQ(theme->thumbs.size(), 1u);
    const TrackPaint& t = theme->tracks[0];
    EXPECT_EQ(t.bitmap, QStringLiteral("TBV_bgrGray"));
    EXPECT_EQ(t.rect, QRectF(0, 0, 30, 175));
    // Travel is measured to the middle of the 16-pixel thumb, hence the extra 8: from 151 at the
    // bottom up to 24.
    EXPECT_EQ(t.travelFrom, 175 - 16 - 8);  // the minimum's end is at the bottom
    EXPECT_EQ(t.travelTo, 16 + 8);
    EXPECT_TRUE(t.hasValue);
    EXPECT_FALSE(t.enabled);
    EXPECT_EQ(theme->thumbs[0].bitmap, QStringLiteral("TBV_thumbGray"));
    // At the maximum the thumb rests on the top margin of 16, and the side margins leave 30 - 2 -
    // 2 = 26 pixels of width.
    EXPECT_EQ(theme->thumbs[0].rect, QRectF(2, 16, 26, 16));

    // Emptied so that the counts below belong to the range slider alone.
    theme->tracks.clear();
    theme->thumbs.clear();
    TRangeSlider* rs = CreateRangeSlider(&host, MainWindowVelocityRangeSlider());
    rs->grab();
    ASSERT_EQ(theme->tracks.size(), 1u);
    EXPECT_FALSE(theme->tracks[0].hasValue);  // no values assigned yet
    ASSERT_EQ(theme->thumbs.size(), 2u);
    EXPECT_EQ(theme->thumbs[0].bitmap, QStringLiteral("Velocity_ThumbRight"));
    // This order matches the mouse handling, where the lower thumb takes a press on an overlap.
    EXPECT_EQ(theme->thumbs[1].bitmap, QStringLiteral("Velocity_ThumbLeft"));  // drawn last, on top

    SetControlTheme(nullptr);  // back to the default look
}
