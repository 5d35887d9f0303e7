#include "mixer/VolumeScaling.h"

#include "core/Song.h"
#include "mixer/MixerState.h"

#include <algorithm>

namespace vlx {

void TakeVolumeSnapshot(const Song& song, MixerState& m)
{
    m.MasterVolumeMaxIdx = -1;
    int loudest = 0;
    // The player thread writes the current values while it plays.
    SongLock lock(song);
    for (int i = 0; i < 16; ++i) {
        const uint8_t v = song.MidiData[size_t(i)].CtrlArray[7].CtrlValue;
        m.SliderSnapshot[size_t(i)] = v > 127 ? -1 : v;
        if (m.SliderSnapshot[size_t(i)] > loudest) {
            loudest = m.SliderSnapshot[size_t(i)];
            m.MasterVolumeMaxIdx = i;
        }
    }
    m.MasterVolumeDelta = 0;
}

std::array<int, 16> ScaledVolumes(const MixerState& m, int delta)
{
    std::array<int, 16> out;
    out.fill(-1);
    if (m.MasterVolumeMaxIdx < 0 || m.MasterVolumeMaxIdx > 15)
        return out;
    const long a = m.SliderSnapshot[size_t(m.MasterVolumeMaxIdx)];
    if (a <= 0)
        return out;
    for (int i = 0; i < 16; ++i) {
        const int v = m.SliderSnapshot[size_t(i)];
        if (v < 0)
            continue;
        out[size_t(i)] = int(std::clamp<long>((a + delta) * v / a, 1, 127));
    }
    return out;
}

std::array<int, 16> KeyboardScaleStep(const Song& song, MixerState& m, int dir)
{
    if (m.SliderSnapshotTag == 0) {
        TakeVolumeSnapshot(song, m);
        m.SliderSnapshotTag = 1;
    }
    m.MasterVolumeDelta += dir;
    std::array<int, 16> out = ScaledVolumes(m, m.MasterVolumeDelta);
    // A strip not in use has no volume: its slider goes to the lowest step
    // like every quiet strip, and its change handler ignores the move. A
    // strip in use without a volume keeps it: the step would silence it.
    if (m.MasterVolumeMaxIdx >= 0 && out[size_t(m.MasterVolumeMaxIdx)] >= 0)
        for (int i = 0; i < 16; ++i)
            if (out[size_t(i)] < 0 && !song.MidiData[size_t(i)].Active)
                out[size_t(i)] = 1;
    return out;
}

int NextActiveStrip(const Song& song, int active, int dir)
{
    for (int s = active + dir; s >= 0 && s <= 15; s += dir)
        if (song.MidiData[size_t(s)].Active)
            return s;
    return -1;
}

}  // namespace vlx
