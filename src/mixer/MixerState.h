#pragma once
// The mixer's own state beside the song: which strip is active, the volume
// snapshots of the master slider and the keyboard scaling, the octave shifts
// and the song transposition, the velocity statistics and the strip the
// velocity editor works on, the controller overview's choice and the record
// arming. One plain object; the windows show it and never keep it.
#include "core/MixerReset.h"

#include <array>
#include <cstdint>

namespace vlx {

struct MixerState {
    // The active strip (-1: none, as after loading a song without channel
    // events) and its channel 0..15.
    int32_t ActiveMidiIndex = 0;
    int32_t ActiveMidiChannel = 0;

    // True while the strips are first shown after a load: each names the
    // sound as the load's own name query answered it (the name a repair was
    // chosen by, where a set keeps that one); later showings ask again.
    bool NamesFromLoad = false;

    // Per strip: its channel labels show the redirect colours. A strip that
    // took the channel of a strip moved onto an empty one shows it in the
    // normal colours until the strips are shown anew.
    std::array<bool, 16> RedirectColour{};
    // Strip 0's channel label is grey: the strip came back to its own
    // channel by taking it from a strip with music. Until the strips' labels
    // are coloured anew.
    bool FirstStripGrey = false;

    // Volumes taken by the master slider's press or the keyboard's Ctrl key;
    // -1 for a strip without a volume value.
    std::array<int32_t, 16> SliderSnapshot{};
    int32_t MasterVolumeMaxIdx = -1;   // the loudest strip of the snapshot, -1 none
    int32_t SliderSnapshotTag = 0;     // 1 while a keyboard scaling runs on the snapshot
    int32_t MasterVolumeDelta = 0;     // keyboard scaling steps since the snapshot

    // Transposition: octave shift per strip (-1, 0, +1) and the song's
    // semitones (-9..9).
    std::array<int8_t, 16> ManualTransposeArray{};
    int32_t SongTranspose = 0;

    // Velocity statistics of the loaded song and the velocity editor's strip (-1 none).
    TNotesVelocities NotesVelocities{};
    int32_t VelocityEditorStrip = -1;

    // Controller overview: the controller shown and the row the arrow keys move.
    int32_t ControllerIndex = 10;
    int32_t ActiveParameter = 1;

    // Record arming: the strip whose record button was clicked last and its channel.
    int32_t RecMidiIndex = -1;
    int32_t RecMidiChannel = -1;
    std::array<int32_t, 16> RecTranspose{};
};

}  // namespace vlx
