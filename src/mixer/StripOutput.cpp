#include "mixer/StripOutput.h"

#include "app/AppContext.h"
#include "playback/MidiPlayer.h"

namespace vlx {

bool StripForcedToChannel10(const AppContext& ctx, int s)
{
    if (s < 0 || s > 15)
        return false;
    if (const TMidiPlayer* p = ctx.Player) {
        for (int e = 1; e <= 2; ++e) {
            const TDrumPartOut& part = p->DrumParts[size_t(e)];
            if (part.DrumMidiChannel == s && part.ForceToChannel10)
                return true;
        }
        return false;
    }
    for (int e = 1; e <= 2; ++e) {
        const DrumEditorSetup& d = ctx.LastLoad.DrumEditors[size_t(e)];
        if (d.Strip == s && d.ForceToChannel10)
            return true;
    }
    return false;
}

uint8_t StripControlStatus(const AppContext& ctx, int s)
{
    if (StripForcedToChannel10(ctx, s))
        return 0xB9;
    return uint8_t(0xB0 + (ctx.song.MidiData[size_t(s & 15)].MidiChannel & 0x0F));
}

namespace {
int routeOf(const AppContext& ctx, int s)
{
    return ctx.Player ? int(ctx.Player->Realtime[size_t(s)].MidiOutIndex) : int(ctx.RouteIndex[size_t(s)]);
}
}  // namespace

bool StripOnVstRoute(const AppContext& ctx, int s)
{
    const int r = routeOf(ctx, s);
    return r >= 0 && size_t(r) < ctx.MidiRouting.size() && ctx.MidiRouting[size_t(r)].VSTi;
}

bool StripCanSendNow(AppContext& ctx, int s, TSendRule rule)
{
    TMidiPlayer* p = ctx.Player;
    if (!p || s < 0 || s > 15)
        return false;
    if (rule == TSendRule::Always)
        return true;
    if (StripOnVstRoute(ctx, s))
        return rule == TSendRule::VstAtOnce || p->State == stPlaying;
    return p->CanSendNow(s);
}

void SendStripControl(AppContext& ctx, int s, uint8_t controller, uint8_t value)
{
    if (TMidiPlayer* p = ctx.Player)
        p->SendMidiData(routeOf(ctx, s), StripControlStatus(ctx, s), controller, value);
}

bool SendMutingPair(AppContext& ctx, int s, TSendRule rule)
{
    TMidiPlayer* p = ctx.Player;
    if (!p || s < 0 || s > 15)
        return false;
    if (!StripCanSendNow(ctx, s, rule))
        return false;
    p->RMSValue[size_t(s)].NotesOn = 0;
    SendStripControl(ctx, s, 120, 0);
    SendStripControl(ctx, s, 123, 0);
    return true;
}

}  // namespace vlx
