#pragma once
// Transpose range: the notes that start between two positions move by -12
// to +12 semitones, on every melodic channel or on one; drum channels and
// kits (by the model of each channel's output), bass voices (kept at note
// 28 and up) and the upper keys of MegaVoice basses follow the rules of the
// song transposition. With every channel, the XF chords and the lyric chord
// lines of the range move too. Positions do not change.
#include "core/SongDocument.h"
#include "tools/DeleteRange.h"
#include "tools/ToolContext.h"

#include <array>
#include <functional>

namespace vlx {

struct TransposeRangeRequest {
    RangeEntry From, To;
    int Semitones = 0;     // -12..12
    int OnlyStrip = -1;    // a strip index, -1 every channel
};

// What the mixer knows of each strip: the sound-set code of its output, its
// sound name, and the playback transposition in force.
struct TransposeRangeMixer {
    std::array<uint8_t, 16> SoundSetCode{};
    std::function<QString(int strip)> PatchName;
    int SongTranspose = 0;                       // semitones
    std::array<int8_t, 16> ManualTransposeArray{};  // octaves per strip
};

// The whole command with its undo entry (code 4).
ToolResult TransposeRange(SongDocument& doc, const TransposeRangeRequest& request, const TransposeRangeMixer& mixer,
                          const ToolContext& ctx);

// "The MIDI channel 5 can't be transposed." (a chosen strip without notes).
QString TransposeChannelMessage(int midiChannel1To16, bool german);

}  // namespace vlx
