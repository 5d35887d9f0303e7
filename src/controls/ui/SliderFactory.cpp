#include "controls/ui/SliderFactory.h"

namespace vlx {

TCustomTrackBar* CreateTrackBar(QWidget* parent, const TrackBarDesc& desc, const TrackBarWiring& wire)
{
    auto* tb = new TCustomTrackBar(parent);
    tb->setObjectName(desc.name);
    tb->setMovement(desc.movement);
    tb->setTrackBitmap(desc.trackBitmap);
    if (wire)
        wire(tb, desc);
    tb->move(desc.x, desc.y);
    tb->setTag(desc.tag);
    tb->setTagString(desc.tagString);
    tb->setThumbBitmap(desc.thumbBitmap);
    tb->setThumbMargins(desc.thumbMargins);
    tb->setThumbCross(desc.thumbCross);
    tb->setMinValue(desc.minValue);
    tb->setMaxValue(desc.maxValue);
    tb->setValue(desc.firstValue);
    if (desc.later) {
        tb->setMinValue(desc.later->minValue);
        tb->setMaxValue(desc.later->maxValue);
        tb->setValue(desc.later->value);
    }
    tb->show();
    return tb;
}

TRangeSlider* CreateRangeSlider(QWidget* parent, const RangeSliderDesc& desc, const RangeSliderWiring& wire)
{
    auto* rs = new TRangeSlider(parent);
    rs->setObjectName(desc.name);
    rs->setTrackBitmap(desc.trackBitmap);
    rs->setMinLimit(desc.minLimit);
    rs->setMaxLimit(desc.maxLimit);
    rs->move(desc.x, desc.y);
    if (wire)
        wire(rs, desc);
    rs->setThumbMinBitmap(desc.lowerThumbBitmap);
    rs->setThumbMaxBitmap(desc.upperThumbBitmap);
    rs->setThumbMaxPos(desc.upperThumbPos);
    rs->show();
    return rs;
}

namespace {

TCustomTrackBar** Slot(TMainSliders& s, const TrackBarDesc& desc)
{
    switch (desc.id) {
    case MainSliderId::MasterVol: return &s.TB_MasterVol;
    case MainSliderId::Volume:
        return desc.index >= 0 && desc.index < 16 ? &s.TB_Volume[std::size_t(desc.index)] : nullptr;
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
    for (const TrackBarDesc& desc : MainWindowTrackBars()) {
        TCustomTrackBar* tb = CreateTrackBar(PanelFor(desc.panel, Panel_Sliders, Panel_Controllers, VelocityEditor),
                                             desc, wireTrackBar);
        if (TCustomTrackBar** slot = Slot(s, desc))
            *slot = tb;
    }
    const RangeSliderDesc velocity = MainWindowVelocityRangeSlider();
    s.VelocityRangeSlider =
        CreateRangeSlider(PanelFor(velocity.panel, Panel_Sliders, Panel_Controllers, VelocityEditor), velocity,
                          wireRangeSlider);
    return s;
}

}  // namespace vlx
