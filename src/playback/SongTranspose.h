#pragma once
// The song transposition of the main window's three transpose buttons (down,
// reset, up): one amount in semitones, -9 .. +9, that the player applies to
// the notes (live transpose) and the lyrics to their chord names.
#include "playback/LiveTranspose.h"

#include <array>
#include <cstdint>

namespace vlx {

class AppContext;

constexpr int kMinSongTranspose = -9;
constexpr int kMaxSongTranspose = 9;

enum class TransposeButton { Minus, Null, Plus };

// The amount after a press of `button`; false (and `next` untouched) when the
// press changes nothing: no song, already at the limit, or already 0 for the
// reset.
bool NextSongTranspose(int current, TransposeButton button, bool songLoaded, int& next);

// The live transpose of the program's state: the settings' intelligent
// transpose, each channel's route model and sound name.
LiveTransposeInput LiveTransposeInputOf(AppContext& ctx, int transposeNew,
                                        const std::array<int8_t, 16>& manualTransposeArray);

}  // namespace vlx
