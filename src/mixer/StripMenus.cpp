/*
 * Decides whether a strip's channel popup opens, passes a valid choice on, and serves the record
 * mode and transpose menus. ChannelPopupFor copies the strip's channel into the popup.
 * ChannelItemChosen works from that copy alone, so a popup kept across an exchange would name the
 * old channel.
 */
#include "mixer/StripMenus.h"

#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"

namespace vlx {

TChannelPopup ChannelPopupFor(const MixerContext& ctx, int s) { return ChannelPopupFor(ctx.song, s); }

TChannelPopup ChannelPopupFor(const Song& song, int s)
{
    TChannelPopup p;
    if (s < 0 || s > 15)
        return p;
    const TMidiChannelData& d = song.MidiData[size_t(s)];
    if (!d.Active || d.DrumPart > 0)
        return p;
    p.Open = true;
    p.Tag = d.MidiChannel & 0x0F;
    p.Checked = p.Tag;
    return p;
}

bool ChannelPopupOffers(int target) { return target >= 0 && target <= 15 && target != 9; }

bool ChannelItemChosen(const TChannelPopup& popup, int target, const RedirectMidiChannelFn& redirect)
{
    // Target 9 is refused here as well, whatever the menu showed. With Tag and Checked 2, target 2
    // returns false and target 4 calls redirect(2, 4).
    if (!popup.Open || !ChannelPopupOffers(target) || target == popup.Checked || !redirect)
        return false;
    redirect(uint8_t(popup.Tag & 0xFF), uint8_t(target));
    return true;
}

void SetRecMidiMode(MixerContext& ctx, int mode)
{
    MixerSettings& settings = ctx.settings;
    settings.RecMidiMode = mode;
    settings.WriteIntToUserRegistry(QStringLiteral("RecMidiMode"), mode);
}

QString RecTransposeTitle(int channel0, int semitones)
{
    // Only a positive shift gets a sign added, as a negative number brings its own minus.
    return QStringLiteral("Ch %1, Transpose: %2%3")
        .arg((channel0 & 15) + 1)
        .arg(semitones > 0 ? QStringLiteral("+") : QString())
        .arg(semitones);
}

const std::array<TRecTransposeItem, 5>& RecTransposeItems()
{
    static const std::array<TRecTransposeItem, 5> items{{
        {-24, "-24"}, {-12, "-12"}, {0, "    0"}, {12, "+12"}, {24, "+24"},
    }};
    return items;
}

}  // namespace vlx
