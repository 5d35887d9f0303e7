#pragma once
// Descriptors of sliders that windows create in code: where a slider goes,
// which skin elements it shows, its range, its first value. A window keeps a
// table of these and hands each row to the slider factory, which performs the
// set-up in its fixed order (handlers before the first value, so that the
// first value runs the change handler once).
#include <QMargins>
#include <QString>
#include <optional>
#include <vector>

#include "controls/SliderMath.h"

namespace vlx {

// The main window's panels that hold sliders.
enum class SliderPanel { Sliders, Controllers, VelocityEditor };

// Which main-window slider a row describes; `index` tells the strips apart.
enum class MainSliderId {
    MasterVol,
    Volume,
    TrackBar,
    Panorama,
    Expression,
    Reverb,
    Chorus,
    Controller71,
    Controller72,
    Controller73,
    Controller74,
    Controller94,
    DelayTimeSysex,
    DelayFeedbackSysex,
    VelocityRange,
};

struct TrackBarDesc {
    QString name;  // object name, e.g. "TB_Volume03"
    MainSliderId id = MainSliderId::Volume;
    int index = 0;  // position within a family (the strip), else 0
    SliderPanel panel = SliderPanel::Sliders;
    TOrientation movement = TOrientation::Horizontal;
    int x = 0;
    int y = 0;
    QString trackBitmap;
    QString thumbBitmap;
    QMargins thumbMargins{2, 2, 2, 2};
    int thumbCross = 2;  // the thumb's y on a horizontal slider, x on a vertical one
    int minValue = 0;
    int maxValue = 127;
    int firstValue = 0;
    int tag = 0;
    QString tagString;
    // A range set after the first value (it moves neither value nor thumb),
    // followed by a second value.
    struct Later {
        int minValue;
        int maxValue;
        int value;
    };
    std::optional<Later> later;
};

struct RangeSliderDesc {
    QString name;
    MainSliderId id = MainSliderId::VelocityRange;
    SliderPanel panel = SliderPanel::VelocityEditor;
    int x = 0;
    int y = 0;
    QString trackBitmap;
    QString lowerThumbBitmap;
    QString upperThumbBitmap;
    float minLimit = 0;
    float maxLimit = 127;
    double upperThumbPos = 50;  // where the upper thumb waits for the first values
};

// The main window's single-value sliders in the order of their creation:
// master volume, the sixteen strip volumes, the song-position bar, then the
// controller panel from top to bottom.
std::vector<TrackBarDesc> MainWindowTrackBars();
// The main window's velocity range slider (no values are assigned here; the
// velocity editor sets them when it opens).
RangeSliderDesc MainWindowVelocityRangeSlider();

}  // namespace vlx
