/*
 * Builds one controller's row for each of the sixteen strips from the song's channel data.
 * OverviewRows looks the controller up in the fixed list for its reset value, then reads the
 * strips' stored values under the song lock and turns them into slider values and labels. The song
 * is only read here; nothing in it changes.
 */
#include "mixer/ControllerOverview.h"

#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "mixer/StripEdit.h"

namespace vlx {

const std::array<TOverviewController, 10>& OverviewControllers()
{
    static const std::array<TOverviewController, 10> list{{
        {1, "Controller 01 - Modulation", 0},
        {10, "Controller 10 - Panorama", 64},
        {11, "Controller 11 - Expression", 127},
        {71, "Controller 71 - Harmonics", 64},
        {72, "Controller 72 - Release Time", 64},
        {73, "Controller 73 - Attack Time", 64},
        {74, "Controller 74 - Brightness", 64},
        {91, "Controller 91 - Reverb", 40},
        {93, "Controller 93 - Chorus", 0},
        {94, "Controller 94 - Delay", 0},
    }};
    return list;
}

const TOverviewController* FindOverviewController(int number)
{
    for (const TOverviewController& c : OverviewControllers())
        if (c.Number == number)
            return &c;
    return nullptr;
}

QString OverviewValueText(int controller, int v) { return QString::number(ControllerShownValue(controller, v)); }

std::array<TOverviewRow, 16> OverviewRows(const MixerContext& ctx, int controller)
{
    std::array<TOverviewRow, 16> rows;
    const TOverviewController* c = FindOverviewController(controller);
    // A controller outside the list falls back to 0 here, so its rows still fill.
    const int reset = c ? c->Reset : 0;
    // The player thread writes the current values while it plays.
    SongLock lock(ctx.song);
    for (int n = 0; n < 16; ++n) {
        TOverviewRow& r = rows[size_t(n)];
        const TMidiChannelData& d = ctx.song.MidiData[size_t(n)];
        r.Enabled = d.Active;
        if (d.Active) {
            const uint8_t v = d.CtrlArray[size_t(controller & 127)].CtrlValue;
            // A stored value above 127 is no MIDI value and stands for none: controller 91 then
            // shows 40, controller 10 sits at 64.
            r.Value = v > 127 ? reset : v;
            r.Label = OverviewValueText(controller, r.Value);
        } else {
            r.Value = controller == 10 ? 64 : 0;
            r.Label = OverviewValueText(controller, r.Value);
        }
    }
    return rows;
}

}  // namespace vlx
