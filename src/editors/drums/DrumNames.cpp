#include "editors/drums/DrumNames.h"

#include "sounds/SoundNameProvider.h"

namespace vlx {

QString ReadChannelDrumNames(Song& song, int channel, int code, const SoundNameProvider& names,
                             const DrumNameSettings& s)
{
    if (channel < 0 || channel > 15) return DrumNamesFromKit({}, s).KitName;
    TMidiChannelData& d = song.MidiData[size_t(channel)];
    const DrumKitNames kit = ReadDrumNames(code, names.kitSource(code), int8_t(d.CtrlArray[0].CtrlValue),
                                           int8_t(d.CtrlArray[32].CtrlValue), d.Patch, s);
    for (int n = 0; n < 128; ++n) d.DrumArray[size_t(n)].Name = kit.Names[size_t(n)];
    return kit.KitName;
}

}  // namespace vlx
