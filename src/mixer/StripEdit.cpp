#include "mixer/StripEdit.h"

#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "playback/MidiPlayer.h"

#include <algorithm>

namespace vlx {

namespace {

constexpr uint8_t kNoVolumeValue = 255;       // the strip has no volume value
constexpr int kVolumeWithoutEvent = 100;      // what the opening gives such a strip in use

}  // namespace

TStripEditResult StripControllerEdit(MixerContext& ctx, int s, int c, int v, TEditSource source, EarlierNoteCopy copy)
{
    TStripEditResult res;
    Song& song = ctx.song;
    if (!song.MidiFileLoaded || s < 0 || s > 15 || c < 0 || c > 127)
        return res;
    if (source == TEditSource::ControllerSlider && ctx.mixer.ActiveMidiIndex < 0)
        return res;
    TMidiChannelData& d = song.MidiData[size_t(s)];
    if (source != TEditSource::ControllerSlider && !d.Active)
        return res;
    v = std::clamp(v, 0, 127);
    res.Applied = true;

    // The value goes into the channel record and into the controller event
    // the strip edits; without such an event only a volume slider's move
    // marks the song changed.
    const StripControllerWritten w =
        WriteStripController(ctx.doc, s, c, v, copy, source == TEditSource::VolumeSlider);
    const PtrMidiEvent ev = w.Event;
    res.SwitchedOn = w.SwitchedOn;
    res.HasEvent = ev != nullptr;
    if (!ev && source != TEditSource::VolumeSlider)
        return res;

    // Now, or kept for the next start: a volume slider's value waits as the
    // strip's volume, any other as its controller.
    const TSendRule rule = source == TEditSource::Overview ? TSendRule::VstAtOnce : TSendRule::LiveOrPending;
    const TLiveKind kind = source == TEditSource::VolumeSlider && c == 7 ? TLiveKind::Volume : TLiveKind::Controller;
    res.Sent = ctx.live.SendOrKeep({kind, s, c, v}, rule);
    res.Pending = !res.Sent && ctx.Player != nullptr;
    return res;
}

bool StripHasControllerEvent(const MixerContext& ctx, int s, int c)
{
    if (!ctx.song.MidiFileLoaded || s < 0 || s > 15 || c < 0 || c > 127)
        return false;
    // The player thread moves the events in effect while it plays.
    SongLock lock(ctx.song);
    const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    return d.Active && d.CtrlArray[size_t(c)].CtrlEvent != nullptr;
}

int ControllerPanelValue(const MixerContext& ctx, int s, int c) { return ControllerShownOf(ctx.song, s, c); }

TStripVolumeView StripVolumeView(const MixerContext& ctx, int s)
{
    TStripVolumeView v;
    if (s < 0 || s > 15)
        return v;
    // The player thread writes the current values while it plays.
    SongLock lock(ctx.song);
    const TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    const uint8_t value = d.CtrlArray[7].CtrlValue;
    v.Enabled = d.Active && d.CtrlArray[7].CtrlEvent != nullptr;
    v.Labelled = d.Active;
    if (d.Active && value == kNoVolumeValue)
        v.Value = kVolumeWithoutEvent;
    else
        v.Value = std::clamp(int(int8_t(value)), 0, 127);
    return v;
}

}  // namespace vlx
