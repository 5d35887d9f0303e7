#include "controls/ui/SliderFactory.h"

namespace vlx {

TCustomTrackBar* CreateTrackBar(QWidget* parent, const TrackBarSpec& spec, const TrackBarWiring& wire)
{
    auto* tb = new TCustomTrackBar(parent);
    tb->setObjectName(spec.name);
    tb->setMovement(spec.movement);
    tb->setTrackBitmap(spec.trackBitmap);
    if (wire)
        wire(tb, spec);
    tb->move(spec.x, spec.y);
    tb->setTag(spec.tag);
    tb->setTagString(spec.tagString);
    tb->setThumbBitmap(spec.thumbBitmap);
    tb->setThumbMargins(spec.thumbMargins);
    tb->setThumbCross(spec.thumbCross);
    tb->setMinValue(spec.minValue);
    tb->setMaxValue(spec.maxValue);
    tb->setValue(spec.firstValue);
    if (spec.later) {
        tb->setMinValue(spec.later->minValue);
        tb->setMaxValue(spec.later->maxValue);
        tb->setValue(spec.later->value);
    }
    tb->show();
    return tb;
}

TRangeSlider* CreateRangeSlider(QWidget* parent, const RangeSliderSpec& spec, const RangeSliderWiring& wire)
{
    auto* rs = new TRangeSlider(parent);
    rs->setObjectName(spec.name);
    rs->setTrackBitmap(spec.trackBitmap);
    rs->setMinLimit(spec.minLimit);
    rs->setMaxLimit(spec.maxLimit);
    rs->move(spec.x, spec.y);
    if (wire)
        wire(rs, spec);
    rs->setThumbMinBitmap(spec.lowerThumbBitmap);
    rs->setThumbMaxBitmap(spec.upperThumbBitmap);
    rs->setThumbMaxPos(spec.upperThumbPos);
    rs->show();
    return rs;
}

namespace {

TCustomTrackBar** Slot(TMainSliders& s, const TrackBarSpec& spec)
{
    switch (spec.id) {
    case MainSliderId::MasterVol: return &s.TB_MasterVol;
    case MainSliderId::Volume:
        return spec.index >= 0 && spec.index < 16 ? &s.TB_Volume[std::size_t(spec.index)] : nullptr;
    case MainSliderId::TrackBar: return &s.TrackBar;
    case MainSliderId::Panorama: return &s.TB_Panorama;
    case MainSliderId::Expression: return &s.TB_Expression;
    case MainSliderId::Reverb: return &s.TB_Reverb;
    case MainSliderId::Chorus: return &s.TB_Chorus;
    case MainSliderId::Controller71: return &s.TB_Controller71;
    case MainSliderId::Controller72: return &s.TB_Controller72;
    case MainSliderId::Controller73: return &s.TB_Controller73;
    case MainSliderId::Controller74: return &s.TB_Controller74;
    case MainSliderId::Controller94: return &s.TB_Controller94;
    case MainSliderId::DelayTimeSysex: return &s.TB_DelayTimeSysex;
    case MainSliderId::DelayFeedbackSysex: return &s.TB_DelayFeedbackSysex;
    case MainSliderId::VelocityRange: return nullptr;
    }
    return nullptr;
}

QWidget* PanelFor(SliderPanel panel, QWidget* sliders, QWidget* controllers, QWidget* velocity)
{
    switch (panel) {
    case SliderPanel::Sliders: return sliders;
    case SliderPanel::Controllers: return controllers;
    case SliderPanel::VelocityEditor: return velocity;
    }
    return sliders;
}

}  // namespace

TMainSliders CreateMainSliders(QWidget* Panel_Sliders, QWidget* Panel_Controllers, QWidget* VelocityEditor,
                               const TrackBarWiring& wireTrackBar, const RangeSliderWiring& wireRangeSlider)
{
    TMainSliders s;
    for (const TrackBarSpec& spec : MainWindowTrackBars()) {
        TCustomTrackBar* tb = CreateTrackBar(PanelFor(spec.panel, Panel_Sliders, Panel_Controllers, VelocityEditor),
                                             spec, wireTrackBar);
        if (TCustomTrackBar** slot = Slot(s, spec))
            *slot = tb;
    }
    const RangeSliderSpec velocity = MainWindowVelocityRangeSlider();
    s.VelocityRangeSlider =
        CreateRangeSlider(PanelFor(velocity.panel, Panel_Sliders, Panel_Controllers, VelocityEditor), velocity,
                          wireRangeSlider);
    return s;
}

}  // namespace vlx
