#include "editors/keyedit/KeyEditStrip.h"

#include "mixer/MixerContext.h"
#include "mixer/SoloMute.h"
#include "playback/MidiPlayer.h"

namespace vlx {

bool KeyEditorMute(MixerContext& ctx, int strip)
{
    if (AnySolo(ctx)) return false;
    return MuteClick(ctx, strip, false);
}

// Every strip the solo mutes falls silent now: a VST instrument at once, a
// port when it opens, also while the player is stopped.
bool KeyEditorSolo(MixerContext& ctx, int strip)
{
    return SoloClick(ctx, strip, false, SoloSilencing::PortOpens, true);
}

int KeyEditorDrumPart(const MixerContext& ctx, int strip)
{
    const TMidiPlayer* p = ctx.Player;
    if (!p || strip < 0 || strip > 15) return 0;
    const int channel = p->Realtime[size_t(strip)].MidiChannel;
    for (int part = 2; part >= 0; --part)
        if (p->DrumParts[size_t(part)].DrumMidiChannel.load() == channel) return part + 1;
    return 0;
}

}  // namespace vlx
