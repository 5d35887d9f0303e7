/*
 * Steps the song's transpose amount for a button press and collects from the program's state what
 * the live transpose needs, including a callback that looks up sound names later.
 */
#include "playback/SongTranspose.h"

#include "app/AppContext.h"

#include <algorithm>

namespace vlx {

bool NextSongTranspose(int current, TransposeButton button, bool songLoaded, int& next)
{
    if (!songLoaded) return false;
    const int now = std::clamp(current, kMinSongTranspose, kMaxSongTranspose);
    int n = now;
    switch (button) {
    case TransposeButton::Minus: n = now - 1; break;
    case TransposeButton::Plus: n = now + 1; break;
    case TransposeButton::Null: n = 0; break;
    }
    n = std::clamp(n, kMinSongTranspose, kMaxSongTranspose);
    // Compared with the amount as passed in, not the clamped one: 12 with Plus becomes 9 and
    // counts as a change, while 9 with Plus stays 9 and returns false.
    if (n == current) return false;
    next = n;
    return true;
}

LiveTransposeInput LiveTransposeInputOf(AppContext& ctx, int transposeNew,
                                        const std::array<int8_t, 16>& manualTransposeArray)
{
    LiveTransposeInput in;
    in.TransposeNew = transposeNew;
    in.IntelligentTranspose = ctx.settings.IntelligentTranspose;
    in.IntelligentTransp_M = ctx.settings.IntelligentTransp_M;
    in.ManualTransposeArray = manualTransposeArray;
    for (int ch = 0; ch < 16; ++ch) {
        const size_t r = ctx.RouteIndex[size_t(ch)];
        in.SoundSetCode[size_t(ch)] = r < ctx.MidiRouting.size() ? ctx.MidiRouting[r].InstrumValue : 0;
    }
    AppContext* c = &ctx;
    // The callback keeps its own copy of the codes but reads sound names and song through ctx when
    // called, so ctx must outlive the returned input.
    const std::array<uint8_t, 16> codes = in.SoundSetCode;
    in.PatchName = [c, codes](int channel) -> QString {
        if (!c->soundNames || channel < 0 || channel > 15) return {};
        return c->soundNames->PatchName(codes[size_t(channel)], c->song, channel);
    };
    return in;
}

}  // namespace vlx
