#pragma once
// The strips' velocity offsets (added to every note-on when the song is
// played, saved or rendered; the song keeps its values) and the velocity
// editor, which rescales a strip's note velocities from their loaded values
// into a chosen range.
#include <QString>

#include <functional>

namespace vlx {

struct MixerContext;

constexpr int kMaxVelocityOffset = 127;

int VelocityOffset(const MixerContext& ctx, int s);
// Sets the offset of strip `s`, limited to -127..127; returns the stored value.
int SetVelocityOffset(MixerContext& ctx, int s, int offset);
// One step (`delta` -1 or +1) within -127..127; returns the stored value.
int StepVelocityOffset(MixerContext& ctx, int s, int delta);

// Text the offset field accepts while typing: "-" and digits only.
bool VelocityTextAcceptable(const QString& text);
// The offset Enter stores for `text`: a whole number limited to -127..127,
// 0 for a text that is no whole number (a lone minus sign).
int VelocityOffsetFromText(const QString& text);
// The offset the field returns to from its entry text; `current` when the text is no number.
int VelocityOffsetFromEntry(const QString& entry, int current);

// Ctrl+click on the velocity label of strip `s`: the editor opens for a
// strip in use that is not a drum part (true) and is closed for any other
// (false); either way the editor's strip is set, -1 when closed.
bool OpenVelocityEditor(MixerContext& ctx, int s);

// The velocity editor's range of strip `s` moved to `lo`..`hi` (either may
// be -1 to keep it): the note-ons of the strip's song channel are rescaled
// from their loaded velocities. Marks the song changed. `random` gives
// 0..range-1 for a strip whose notes all had one velocity. False when no
// note changed (no song, no range to scale from, nothing moved).
bool SetVelocityRange(MixerContext& ctx, int s, int lo, int hi, const std::function<int(int)>& random = {});

// Marks of the editor panel: x of the lowest, mean and highest loaded velocity.
struct TVelocityMarks {
    int MinX = 0;
    int MeanX = 0;
    int MaxX = 0;
    bool MeanVisible = false;
};
TVelocityMarks VelocityMarks(const MixerContext& ctx, int s);

}  // namespace vlx
