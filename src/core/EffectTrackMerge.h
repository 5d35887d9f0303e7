#pragma once
// The active effect messages of the main output's keyboard model, kept as
// template events in that model's effect track, merged into a file being
// saved: spaced at fixed tick intervals from a start position, Motif XF and
// Motif-Rack XS part insertions after each part's first program change.
#include "core/EventArena.h"
#include "core/Song.h"
#include "core/WriterContext.h"

#include <QString>

#include <vector>

namespace vlx {

enum class MergeVariant {
    F0,   // format-0 writer: into the mixdown list
    F01,  // format-1 writer, channel layout: into one channel work track
    F1,   // format-1 writer, copy layout: into one copy of a song track
};

struct MergeOutcome {
    bool orderFault = false;  // the save must end without writing
    QString message;          // the order-fault text
    int merged = 0;           // events merged into the target
};

// Whether the main output's model has effects to merge in this variant.
bool EffectMergeApplies(MergeVariant v, const WriterContext& ctx);

// Runs the merge into `target` (first event its anchor, last its end of track
// at the song's end). The effect track is only read: the positions of this
// save, and which Motif part selects it writes, go to the copies, so a save
// may run while the player sends the track; a merge that ran to its end is
// marked in ctx.MainEffects. An active template lying beyond the target's end
// moves that end behind it rather than being dropped.
// A reset the load brought ahead of the song's first note goes ahead of the
// target's events of its tick, or, where one of the tracks `before` (the
// tracks a player reads before the target at one tick, lowest first) has a
// channel message at that tick, ahead of the first such track's events.
// Raises EMidiError when a copy cannot be made.
MergeOutcome MergeEffectTrack(MergeVariant v, const Song& song, WriterContext& ctx, TMyTrack& target,
                              EventArena& arena, const std::vector<TMyTrack*>& before = {});

// The copy-layout target: the index of the song track whose copy receives the
// effect messages.
int EffectTargetCopyLayout(const Song& song, const WriterContext& ctx);

// The channel layout sends System Exclusive messages and the effect messages
// to this work track (0..17).
int SysexTargetChannelLayout(const Song& song, const WriterContext& ctx);

}  // namespace vlx
