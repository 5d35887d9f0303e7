#pragma once
// Creates sliders from their descriptors in the one set-up order every
// window follows: movement, parent, track element, handlers, position, Tag
// and TagString, thumb element, margins and place across the track, range,
// first value (and, where the row asks, a later range and value). The
// handlers are connected by the caller's wiring function before the first
// value, so the first value runs the change handler once.
#include <QWidget>
#include <array>
#include <functional>

#include "controls/SliderDescriptors.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/RangeSlider.h"

namespace vlx {

using TrackBarWiring = std::function<void(TCustomTrackBar*, const TrackBarDesc&)>;
using RangeSliderWiring = std::function<void(TRangeSlider*, const RangeSliderDesc&)>;

// The slider is shown with its parent; its object name is the row's name.
TCustomTrackBar* CreateTrackBar(QWidget* parent, const TrackBarDesc& desc, const TrackBarWiring& wire = {});
// No values are assigned: the upper thumb waits at the row's position.
TRangeSlider* CreateRangeSlider(QWidget* parent, const RangeSliderDesc& desc, const RangeSliderWiring& wire = {});

// The main window's sliders, held for the whole run.
struct TMainSliders {
    TCustomTrackBar* TB_MasterVol = nullptr;
    std::array<TCustomTrackBar*, 16> TB_Volume{};  // TB_Volume00 .. TB_Volume15, Tag = strip
    TCustomTrackBar* TrackBar = nullptr;
    TCustomTrackBar* TB_Panorama = nullptr;
    TCustomTrackBar* TB_Expression = nullptr;
    TCustomTrackBar* TB_Reverb = nullptr;
    TCustomTrackBar* TB_Chorus = nullptr;
    TCustomTrackBar* TB_Controller71 = nullptr;
    TCustomTrackBar* TB_Controller72 = nullptr;
    TCustomTrackBar* TB_Controller73 = nullptr;
    TCustomTrackBar* TB_Controller74 = nullptr;
    TCustomTrackBar* TB_Controller94 = nullptr;
    TCustomTrackBar* TB_DelayTimeSysex = nullptr;
    TCustomTrackBar* TB_DelayFeedbackSysex = nullptr;
    TRangeSlider* VelocityRangeSlider = nullptr;
};

// Creates all main-window sliders in their order on the three panels. The
// wiring functions tell the rows apart by desc.id (and desc.index for the
// strips).
TMainSliders CreateMainSliders(QWidget* Panel_Sliders, QWidget* Panel_Controllers, QWidget* VelocityEditor,
                               const TrackBarWiring& wireTrackBar, const RangeSliderWiring& wireRangeSlider);

}  // namespace vlx
