#pragma once
// Scaling all strip volumes together, by the master slider or by Ctrl with
// the Up and Down keys: the volumes are taken in a snapshot, the loudest
// strip moves by the step and every other strip keeps its proportion to it.
#include <array>

namespace vlx {

struct MixerContext;
struct MixerState;
class Song;

// Takes every strip's volume into the snapshot (-1 for a strip without a
// volume value) and finds the loudest strip (greatest value above 0, the
// lowest index on a tie; -1 when none). Keeps SliderSnapshotTag.
void TakeVolumeSnapshot(const Song& song, MixerState& m);

// The volume of each strip for a step of `delta` from the snapshot:
// (loudest + delta) x snapshot / loudest, truncated, limited to 1..127.
// -1 for a strip to leave alone: strips without a volume value are not
// driven to 1, and nothing moves when there is no loudest strip.
std::array<int, 16> ScaledVolumes(const MixerState& m, int delta);

// Ctrl+Up (`dir` +1) or Ctrl+Down (-1): a snapshot when the keyboard scaling
// has none, one step more, and the volumes for the step.
std::array<int, 16> KeyboardScaleStep(const Song& song, MixerState& m, int dir);

// The strip Left (`dir` -1) or Right (+1) moves to from `active`: the next
// strip whose slot is in use; -1 when there is none.
int NextActiveStrip(const Song& song, int active, int dir);

}  // namespace vlx
