/*
 * Answers which route, model and name a strip has, and moves the active strip. Model and name
 * lookups go through StripRoute, which prefers the player's record to RouteIndex once a player
 * exists. MixerAfterLoad resets the shared mixer state and leaves no strip active, so
 * SetMidiChannel accepts the strip it returns as a change.
 */
#include "mixer/StripSelect.h"

#include "core/SoundSets.h"
#include "mixer/MixerContext.h"
#include "mixer/PatchNameDisplay.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "core/Lang.h"
#include "playback/MidiPlayer.h"
#include "sounds/ProgramNames.h"

#include <algorithm>

namespace vlx {

int StripRoute(const MixerContext& ctx, int s)
{
    if (s < 0 || s > 15)
        return 0;
    return ctx.Player ? int(ctx.Player->Realtime[size_t(s)].MidiOutIndex) : int(ctx.RouteIndex[size_t(s)]);
}

int StripRouteCode(const MixerContext& ctx, int s)
{
    const int r = StripRoute(ctx, s);
    // An index outside the routing table gives code 0 instead of reading past its end.
    return size_t(r) < ctx.MidiRouting.size() ? ctx.MidiRouting[size_t(r)].InstrumValue : 0;
}

bool SetMidiChannel(MixerContext& ctx, int s)
{
    if (s < 0 || s > 15 || !ctx.song.MidiData[size_t(s)].Active || s == ctx.mixer.ActiveMidiIndex)
        return false;
    ctx.mixer.ActiveMidiIndex = s;
    // The active channel is a copy taken here, so it belongs to the strip only as long as both are
    // set together.
    ctx.mixer.ActiveMidiChannel = ctx.song.MidiData[size_t(s)].MidiChannel & 0x0F;
    return true;
}

int MixerAfterTake(const MixerContext& ctx)
{
    const int a = ctx.mixer.ActiveMidiIndex;
    if (a >= 0 && a < 16 && ctx.song.MidiData[size_t(a)].Active)
        return a;
    for (int s = 0; s < 16; ++s)
        if (ctx.song.MidiData[size_t(s)].Active)
            return s;
    return -1;
}

int ControllerPanelHeight(int code, bool autoSysex)
{
    switch (ControllerPanelOf(code)) {
    case ControllerPanel::Short: return 99;
    case ControllerPanel::RolandGs: return autoSysex ? 277 : 229;
    case ControllerPanel::Medium: return 200;
    case ControllerPanel::Full: break;
    }
    return 229;
}

QString StripSoundName(MixerContext& ctx, int s)
{
    if (s < 0 || s > 15 || !ctx.soundNames)
        return QStringLiteral("???");
    // Names collected at the load are used while NamesFromLoad is set; an empty one falls through
    // to the lookup by the route's model.
    if (ctx.mixer.NamesFromLoad && !ctx.LastLoad.StripNames[size_t(s)].isEmpty())
        return ctx.LastLoad.StripNames[size_t(s)];
    return StripPatchName(*ctx.soundNames, ctx.song, s, StripRouteCode(ctx, s));
}

QString StripRowName(MixerContext& ctx, int s)
{
    // Channel index 4 gives "05 ": one is added for display and the number is padded to two
    // digits.
    const QString digits = QStringLiteral("%1 ").arg((ctx.song.MidiData[size_t(s & 15)].MidiChannel & 15) + 1, 2, 10,
                                                      QLatin1Char('0'));
    if (ctx.song.MidiData[size_t(s & 15)].Patch == -1)
        return digits;
    return digits + DoubleFirstAmpersand(StripSoundName(ctx, s));
}

QString ActiveChannelCaption(bool german, int channel0)
{
    return tr2(german, QStringLiteral("Aktiver Midikanal: "), QStringLiteral("Active midi channel: ")) +
           QString::number(channel0 + 1);
}

int MixerAfterLoad(MixerContext& ctx)
{
    MixerState& m = ctx.mixer;
    if (TMidiPlayer* p = ctx.Player) {
        for (int s = 0; s < 16; ++s) {
            TRealtimeChannel& rt = p->Realtime[size_t(s)];
            const uint8_t r = ctx.RouteIndex[size_t(s)];
            // A loaded route number with no entry in the routing table becomes route 0 in the
            // player; RouteIndex keeps the number as loaded.
            rt.MidiOutIndex = r < ctx.MidiRouting.size() ? r : 0;
            rt.MidiChannel = uint8_t(ctx.song.MidiData[size_t(s)].MidiChannel & 0x0F);
            rt.Velocity = 0;
        }
        p->ClearKeptStripValues();
        // The player's copy and SongTranspose below are both set to 0, so the two agree for the
        // new song.
        p->TransposeNew = 0;
    }
    ctx.live.LoadDrumParts(ctx.LastLoad.DrumEditors);
    m.ManualTransposeArray.fill(0);
    m.SongTranspose = 0;
    m.NotesVelocities = ctx.LastLoad.NotesVelocities;
    m.VelocityEditorStrip = -1;
    m.SliderSnapshotTag = 0;
    // Without this, SetMidiChannel would refuse the returned strip whenever the former song had
    // the same one active.
    m.ActiveMidiIndex = -1;
    m.RedirectColour.fill(false);
    m.FirstStripGrey = false;
    for (int s = 0; s < 16; ++s)
        if (ctx.song.MidiData[size_t(s)].Active)
            return s;
    return -1;
}

}  // namespace vlx
