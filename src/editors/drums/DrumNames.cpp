/*
 * Finds the drum kit that a bank select and program choose on a sound set's model and returns its
 * name. The channel reader passes the channel's own selection on to the kit reader, which writes
 * the note names into the song's drum records. The menu query leaves the song unchanged and looks
 * the kit up only when the editor's reading cannot be used.
 */
#include "editors/drums/DrumNames.h"

#include "sounds/SoundNameProvider.h"

namespace vlx {

QString ReadChannelDrumNames(Song& song, int channel, int code, const SoundNameProvider& names,
                             const DrumNameSettings& s)
{
    if (channel < 0 || channel > 15) return DrumNamesFromKit({}, s).KitName;
    const TMidiChannelData& d = song.MidiData[size_t(channel)];
    // A controller that was never set holds 255, which the cast turns into -1; 0..127 pass
    // unchanged.
    return ReadKitDrumNames(song, channel, code, names, s, int8_t(d.CtrlArray[0].CtrlValue),
                            int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
}

QString ReadKitDrumNames(Song& song, int channel, int code, const SoundNameProvider& names,
                         const DrumNameSettings& s, int8_t msb, int8_t lsb, int8_t program)
{
    if (channel < 0 || channel > 15) return DrumNamesFromKit({}, s).KitName;
    TMidiChannelData& d = song.MidiData[size_t(channel)];
    const DrumKitNames kit = ReadDrumNames(code, names.kitSource(code), msb, lsb, program, s);
    for (int n = 0; n < 128; ++n) d.DrumArray[size_t(n)].Name = kit.Names[size_t(n)];
    return kit.KitName;
}

QString DrumPartKitName(const Song& song, int strip, int code, const SoundNameProvider& names,
                        const DrumNameSettings& s, const DrumEditorReading* editor)
{
    if (strip < 0 || strip > 15) return QString();
    if (editor && !editor->Stale && editor->Channel == strip && !editor->KitName.isEmpty()) return editor->KitName;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    return ReadDrumNames(code, names.kitSource(code), int8_t(d.CtrlArray[0].CtrlValue),
                         int8_t(d.CtrlArray[32].CtrlValue), d.Patch, s)
        .KitName;
}

}  // namespace vlx
