/*
 * Builds the main window's slider tables as plain data; no widget is created or touched here.
 * MainWindowTrackBars fills one vector from three sources: a shared helper for the vertical
 * strips, a hand-written entry for the long bar, and a constant table for the controller panel.
 * Fields left unassigned keep the defaults of the descriptor structs, so changing a default there
 * changes these sliders too. The velocity slider has its own descriptor type and is returned
 * separately.
 */
#include "controls/SliderDescriptors.h"

namespace vlx {

namespace {

// Vertical strip sliders keep their thumb 16 pixels from either end.
constexpr QMargins kStripThumbMargins{2, 16, 2, 16};

// Range, first value and tag stay at their defaults (0..127, 0, 0), so callers set whatever
// differs.
TrackBarDesc StripSlider(QString name, MainSliderId id, int index, int x, QString thumb)
{
    TrackBarDesc s;
    s.name = std::move(name);
    s.id = id;
    s.index = index;
    s.panel = SliderPanel::Sliders;
    s.movement = TOrientation::Vertical;
    s.x = x;
    s.y = 130;
    s.trackBitmap = QStringLiteral("TBV_bgrDarker");
    s.thumbBitmap = std::move(thumb);
    s.thumbMargins = kStripThumbMargins;
    s.thumbCross = 2;
    return s;
}

struct ControllerRow {
    const char* name;
    MainSliderId id;
    int y;
    const char* hint;
    int firstValue;
    int laterMin = 0;  // a range set after the first value (laterMax 0: none)
    int laterMax = 0;
    int laterValue = 0;
};

// Rows of the controller panel, top to bottom.
constexpr ControllerRow kControllerRows[] = {
    {"TB_Panorama", MainSliderId::Panorama, 3, "Panorama", 64},
    {"TB_Expression", MainSliderId::Expression, 27, "Expression", 127},
    {"TB_Reverb", MainSliderId::Reverb, 51, "Reverb", 40},
    {"TB_Chorus", MainSliderId::Chorus, 75, "Chorus", 0},
    {"TB_Controller71", MainSliderId::Controller71, 104, "Harmonics", 64},
    {"TB_Controller72", MainSliderId::Controller72, 128, "Release time", 64},
    {"TB_Controller73", MainSliderId::Controller73, 152, "Attack time", 64},
    {"TB_Controller74", MainSliderId::Controller74, 176, "Brightness", 64},
    {"TB_Controller94", MainSliderId::Controller94, 205, "Delay", 0},
    // The delay sliders are first set within 0..127, then get their own range
    // (which moves neither value nor thumb) and a second value.
    {"TB_DelayTimeSysex", MainSliderId::DelayTimeSysex, 229, "Delay Time", 71, 70, 115, 70},
    {"TB_DelayFeedbackSysex", MainSliderId::DelayFeedbackSysex, 253, "Delay Feedback", 71, 64, 127, 70},
};

}  // namespace

std::vector<TrackBarDesc> MainWindowTrackBars()
{
    std::vector<TrackBarDesc> rows;

    TrackBarDesc master = StripSlider(QStringLiteral("TB_MasterVol"), MainSliderId::MasterVol, 0, 27,
                                      QStringLiteral("TBV_thumbDarker"));
    // 64 steps share the 127-pixel travel, so PlaceThumb puts 0 at 16 + 32 * 127 / 64 = 79.5, cut
    // to 79.
    master.minValue = -32;
    master.maxValue = 32;
    master.firstValue = 0;
    rows.push_back(master);

    for (int n = 0; n < 16; ++n) {
        // The number is zero-padded to two digits (n = 3 gives "TB_Volume03"); x runs from 73 to
        // 628 for n = 15.
        TrackBarDesc vol = StripSlider(QStringLiteral("TB_Volume%1").arg(n, 2, 10, QLatin1Char('0')),
                                       MainSliderId::Volume, n, 73 + 37 * n, QStringLiteral("TBV_thumbGray"));
        vol.tag = n;
        vol.firstValue = 100;
        rows.push_back(vol);
    }

    TrackBarDesc pos;
    pos.name = QStringLiteral("TrackBar");
    pos.id = MainSliderId::TrackBar;
    pos.panel = SliderPanel::Sliders;
    pos.x = 73;
    pos.y = 403;
    pos.trackBitmap = QStringLiteral("TBH_long");
    pos.thumbBitmap = QStringLiteral("TBH_thumb");
    pos.thumbMargins = QMargins(0, 2, 0, 2);
    pos.thumbCross = 0;
    pos.minValue = 0;
    // The thumb travels 592 - 35 = 557 pixels, so one pixel of dragging is about 323 units.
    pos.maxValue = 180000;
    pos.firstValue = 0;
    rows.push_back(pos);

    for (const ControllerRow& r : kControllerRows) {
        TrackBarDesc c;
        c.name = QString::fromLatin1(r.name);
        c.id = r.id;
        c.panel = SliderPanel::Controllers;
        c.x = 26;
        c.y = r.y;
        c.trackBitmap = QStringLiteral("TBH_bgr");
        c.thumbBitmap = QStringLiteral("TBH_thumb");
        c.thumbCross = 2;
        c.firstValue = r.firstValue;
        c.tagString = QString::fromLatin1(r.hint);
        // The later value must differ from the first: ApplyValue returns early on an equal value
        // and would leave the thumb placed for the old range. Delay Time goes from 71 in 0..127
        // (thumb at 73) to 70 in 70..115 (thumb at 2).
        if (r.laterMax != 0)
            c.later = TrackBarDesc::Later{r.laterMin, r.laterMax, r.laterValue};
        rows.push_back(c);
    }
    return rows;
}

RangeSliderDesc MainWindowVelocityRangeSlider()
{
    RangeSliderDesc s;
    s.name = QStringLiteral("VelocityRangeSlider");
    s.id = MainSliderId::VelocityRange;
    s.panel = SliderPanel::VelocityEditor;
    s.x = 40;
    s.y = 20;
    s.trackBitmap = QStringLiteral("Velocity_bgr");
    s.lowerThumbBitmap = QStringLiteral("Velocity_ThumbLeft");
    s.upperThumbBitmap = QStringLiteral("Velocity_ThumbRight");
    // Replaces the default lower limit of 0, which leaves 126 steps over the 256-pixel travel.
    s.minLimit = 1;
    s.maxLimit = 127;
    s.upperThumbPos = 50;
    return s;
}

}  // namespace vlx
