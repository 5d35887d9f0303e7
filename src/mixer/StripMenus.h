#pragma once
// The strip channel popup (put a strip on another channel by exchanging
// channels with the strip that is there) and the record-mode popup.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vlx {

struct MixerContext;
class Song;

// The channel exchange: (the clicked strip's channel, the target channel),
// both 0-based. Provided by the channel redirection.
using RedirectMidiChannelFn = std::function<void(uint8_t channel, uint8_t target)>;

struct TChannelPopup {
    bool Open = false;   // only for a strip in use that is not a drum part
    int Checked = -1;    // the 0-based channel whose item is checked; 9 has no item
    int Tag = -1;        // the strip's channel, 0-based
};
// The popup of strip `s`'s channel label. A drum part is a strip whose slot
// holds a drum part number (DrumPart above 0), as the load and the drum
// editors set it; its channel stays where the kit is played.
TChannelPopup ChannelPopupFor(const Song& song, int s);
TChannelPopup ChannelPopupFor(const MixerContext& ctx, int s);

// Whether the popup has an item for channel `target` (0-based): every
// channel but the drum channel 10, so that no strip is put onto it.
bool ChannelPopupOffers(int target);

// The item for channel `target` (0..8, 10..15) was chosen; the popup's Tag
// names the strip's channel. Calls `redirect` unless the item is the checked one.
// False when nothing was called.
bool ChannelItemChosen(const TChannelPopup& popup, int target, const RedirectMidiChannelFn& redirect);

// The record-mode items: 0 replace, 1 merge. Stores the setting at once.
void SetRecMidiMode(MixerContext& ctx, int mode);

// The record-transpose popup of a strip's record button: its title line
// ("Ch 3, Transpose: +12", "Ch 3, Transpose: -24", "Ch 3, Transpose: 0") for
// the strip's channel (0-based) and the semitones its recording is moved by.
QString RecTransposeTitle(int channel0, int semitones);
// The items' steps in semitones, in menu order, and their texts.
struct TRecTransposeItem {
    int Semitones;
    const char* Text;
};
const std::array<TRecTransposeItem, 5>& RecTransposeItems();

}  // namespace vlx
