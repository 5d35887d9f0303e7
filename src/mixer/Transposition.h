#pragma once
// Transposition of the loaded song: an octave up or down per strip and -9..9
// semitones for the whole song, which add up. Every change recomputes the
// played pitch of every note from its loaded pitch, so that the editors,
// playback and saving all see the transposed notes.
#include "core/NoteKeys.h"

namespace vlx {

struct MixerContext;

// The mixer's answer to the note-key writers: each channel's transposition
// from the strips' sounds, models and the transposition the song's notes
// stand at.
class MixerNoteTransposition : public INoteTransposition {
public:
    explicit MixerNoteTransposition(MixerContext& ctx) : m_ctx(ctx) {}
    int LoadedKey(const Song& song, int channel, int played) const override;
    int PlayedKey(const Song& song, int channel, int loaded) const override;
    void Recompute(Song& song, const std::vector<int>& tracks) const override;

private:
    MixerContext& m_ctx;
};

// Applies the current transposition to the song; while playing every strip
// is silenced at once, while stopped every strip gets an All Sound Off
// request for the next start.
void TransposeChange(MixerContext& ctx);

// The octave buttons of strip `s` (`dir` -1 minus, +1 plus). Nothing without
// a song or for a strip not in use (false). Marks the song changed and makes
// the strip active even at the limit; the shift changes only within -1..1.
bool StripOctaveStep(MixerContext& ctx, int s, int dir);

// The song-wide "-" (`dir` -1) and "+" (+1), and the reset ("0", `dir` 0).
// False when nothing happens (no song, at the limit, reset at 0). Playback
// is stopped for the recomputation and started again afterwards.
bool SongTransposeStep(MixerContext& ctx, int dir);

// The intelligent-transposition mode buttons 1..4. False when nothing
// happens (no song, no transposition, the mode already chosen).
bool SetTransposeMode(MixerContext& ctx, int mode);

}  // namespace vlx
