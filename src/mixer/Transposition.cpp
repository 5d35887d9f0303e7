#include "mixer/Transposition.h"

#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "mixer/StripOutput.h"
#include "mixer/StripSelect.h"
#include "playback/LiveTranspose.h"
#include "playback/LyricTranspose.h"
#include "playback/MidiPlayer.h"

namespace vlx {

void TransposeChange(MixerContext& ctx)
{
    const bool playing = ctx.Player && ctx.Player->State == stPlaying;
    LiveTransposeInput in;
    in.TransposeNew = ctx.mixer.SongTranspose;
    in.IntelligentTranspose = ctx.settings.IntelligentTranspose;
    in.IntelligentTransp_M = ctx.settings.IntelligentTransp_M;
    in.ManualTransposeArray = ctx.mixer.ManualTransposeArray;
    for (int s = 0; s < 16; ++s)
        in.SoundSetCode[size_t(s)] = uint8_t(StripRouteCode(ctx, s));
    in.PatchName = [&ctx](int channel) { return StripSoundName(ctx, channel); };
    if (ctx.Player)
        ctx.Player->TransposeNew = int8_t(ctx.mixer.SongTranspose);
    {
        // Note numbers change in place; the player plays on with them.
        SongEdit edit(ctx.doc, SongEdit::Values);
        Transpose(edit.song(), in);
    }
    if (!ctx.Player)
        return;
    for (int s = 0; s < 16; ++s) {
        if (playing)
            SendMutingPair(ctx, s, TSendRule::Always);
        else
            ctx.Player->Realtime[size_t(s)].SoundOff = 1;
    }
}

bool StripOctaveStep(MixerContext& ctx, int s, int dir)
{
    if (!ctx.song.MidiFileLoaded || s < 0 || s > 15 || !ctx.song.MidiData[size_t(s)].Active)
        return false;
    SetMidiChannel(ctx, s);
    int8_t& shift = ctx.mixer.ManualTransposeArray[size_t(s)];
    if ((dir < 0 && shift <= -1) || (dir > 0 && shift >= 1) || dir == 0) {
        // A press at the limit still counts as an edit of the song.
        SongEdit edit(ctx.doc, SongEdit::Values);
        return true;
    }
    shift = int8_t(shift + (dir < 0 ? -1 : 1));
    TransposeChange(ctx);
    return true;
}

bool SongTransposeStep(MixerContext& ctx, int dir)
{
    int& t = ctx.mixer.SongTranspose;
    if (!ctx.song.MidiFileLoaded)
        return false;
    if ((dir < 0 && t <= -9) || (dir > 0 && t >= 9) || (dir == 0 && t == 0))
        return false;
    // Every sounding note changes: stopped for the change, playing on after it.
    SongEdit edit(ctx.doc, SongEdit::StopAndRestart);
    t = dir == 0 ? 0 : t + dir;
    TransposeChange(ctx);
    TextTransposeChange(ctx.song, t, ChordContext{ctx.settings.UseGermanChords, {}});
    return true;
}

bool SetTransposeMode(MixerContext& ctx, int mode)
{
    if (!ctx.song.MidiFileLoaded || ctx.mixer.SongTranspose == 0 || mode < 1 || mode > 4 ||
        mode == ctx.settings.IntelligentTransp_M)
        return false;
    ctx.settings.IntelligentTransp_M = mode;
    ctx.settings.WriteIntToUserRegistry(QStringLiteral("IntelligentTransposeMode"), mode);
    TransposeChange(ctx);
    return true;
}

}  // namespace vlx
