/*
 * Turns octave shifts and the song transposition into note numbers. The step and mode functions
 * change the mixer state or the settings first, then call TransposeChange, which packs those
 * values into a stamp, stores it in the song and recomputes the notes from it.
 * MixerNoteTransposition works from the stored stamp, so its key conversions match the
 * transposition the notes stand at.
 */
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

namespace {

// Shifts and modes come from the stamp, but sound-set codes and patch names are those of the
// strips now. The name callback holds `ctx` by reference, so the input must not outlive it.
LiveTransposeInput inputAt(MixerContext& ctx, const TranspositionStamp& at)
{
    LiveTransposeInput in;
    in.TransposeNew = at.Semitones;
    in.IntelligentTranspose = at.Intelligent;
    in.IntelligentTransp_M = at.Mode;
    in.ManualTransposeArray = at.Octaves;
    for (int s = 0; s < 16; ++s)
        in.SoundSetCode[size_t(s)] = uint8_t(StripRouteCode(ctx, s));
    in.PatchName = [&ctx](int channel) { return StripSoundName(ctx, channel); };
    return in;
}

}  // namespace

int MixerNoteTransposition::LoadedKey(const Song& song, int channel, int played) const
{
    return LoadedKeyFor(ChannelTranspositionOf(song, inputAt(m_ctx, song.NotesTransposedAt), channel), played);
}

int MixerNoteTransposition::PlayedKey(const Song& song, int channel, int loaded) const
{
    // The `vlx::` is needed: inside the class the member of the same name hides the free function.
    return vlx::PlayedKey(ChannelTranspositionOf(song, inputAt(m_ctx, song.NotesTransposedAt), channel), loaded);
}

void MixerNoteTransposition::Recompute(Song& song, const std::vector<int>& tracks) const
{
    Transpose(song, inputAt(m_ctx, song.NotesTransposedAt), tracks);
}

void TransposeChange(MixerContext& ctx)
{
    const bool playing = ctx.Player && ctx.Player->State == stPlaying;
    TranspositionStamp at;
    at.Applied = true;
    at.Semitones = int8_t(ctx.mixer.SongTranspose);
    at.Octaves = ctx.mixer.ManualTransposeArray;
    at.Intelligent = ctx.settings.IntelligentTranspose;
    at.Mode = uint8_t(ctx.settings.IntelligentTransp_M);
    if (ctx.Player)
        ctx.Player->TransposeNew = int8_t(ctx.mixer.SongTranspose);
    {
        // Note numbers change in place; the player plays on with them. The
        // editors' copies follow the transposition when they are put back.
        SongEdit edit(ctx.doc, SongEdit::Values);
        edit.keepsSnapshots();
        // Stamp and notes change within one edit; with the old stamp left in place, LoadedKey and
        // PlayedKey would convert by the wrong transposition.
        edit.song().NotesTransposedAt = at;
        Transpose(edit.song(), inputAt(ctx, at));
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
    // Comes before the limit test, so a press that cannot shift any further still selects the
    // strip.
    SetMidiChannel(ctx, s);
    int8_t& shift = ctx.mixer.ManualTransposeArray[size_t(s)];
    if ((dir < 0 && shift <= -1) || (dir > 0 && shift >= 1) || dir == 0) {
        // A press at the limit still counts as an edit of the song.
        SongEdit edit(ctx.doc, SongEdit::Values);
        edit.keepsSnapshots();
        return true;
    }
    // Moves one step whatever the size of `dir`; the test above has already kept the result within
    // -1..1.
    shift = int8_t(shift + (dir < 0 ? -1 : 1));
    TransposeChange(ctx);
    return true;
}

// `dir` must be -1, 0 or +1: the limit is tested on the value before the step, so 8 with a `dir`
// of 2 would end at 10.
bool SongTransposeStep(MixerContext& ctx, int dir)
{
    int& t = ctx.mixer.SongTranspose;
    if (!ctx.song.MidiFileLoaded)
        return false;
    if ((dir < 0 && t <= -9) || (dir > 0 && t >= 9) || (dir == 0 && t == 0))
        return false;
    // Every sounding note changes: stopped for the change, playing on after it.
    SongEdit edit(ctx.doc, SongEdit::StopAndRestart);
    edit.keepsSnapshots();
    // `t` refers to SongTranspose itself, so TransposeChange picks up the new value from the mixer
    // state.
    t = dir == 0 ? 0 : t + dir;
    TransposeChange(ctx);
    // Gets the whole transposition, not the step: going from 2 to 3 passes 3.
    TextTransposeChange(ctx.song, t, ChordContext{ctx.settings.UseGermanChords, {}});
    return true;
}

bool SetTransposeMode(MixerContext& ctx, int mode)
{
    if (!ctx.song.MidiFileLoaded || ctx.mixer.SongTranspose == 0 || mode < 1 || mode > 4 ||
        mode == ctx.settings.IntelligentTransp_M)
        return false;
    // Set before TransposeChange, which reads the mode from the settings into the stamp.
    ctx.settings.IntelligentTransp_M = mode;
    ctx.settings.WriteIntToUserRegistry(QStringLiteral("IntelligentTransposeMode"), mode);
    TransposeChange(ctx);
    return true;
}

}  // namespace vlx
