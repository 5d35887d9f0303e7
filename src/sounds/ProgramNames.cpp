/*
 * Picks the text for a strip or a program change row and leaves the sound names themselves to the
 * provider. For a row the order of the tests decides: remote control first, then kits, then flute
 * registrations, and the plain sound name last.
 */
#include "sounds/ProgramNames.h"
#include "sounds/OrganFlutes.h"

#include "core/Lang.h"
#include "core/Song.h"
#include "core/SoundSets.h"
#include "sounds/SoundNameProvider.h"

#include <array>
#include <vector>

namespace vlx {

QString StripPatchName(ISoundNameProvider& names, Song& song, int strip, int soundSetCode)
{
    // The range is tested first because the strip indexes MidiData in the same condition.
    if (strip < 0 || strip > 15 || song.MidiData[size_t(strip)].Patch == -1) return QStringLiteral("???");
    return names.PatchName(soundSetCode, song, strip);
}

QString organFluteName(int soundSetCode, const QByteArray& payload)
{
    // The list names a registration it cannot tell by the voice's plain
    // name on every model (a strip's name keeps its model's default).
    const QString match = organFluteMatch(soundSetCode, payload);
    return match.isEmpty() ? QStringLiteral("OrganFlutes") : match;
}

QString ProgramChangeToStr(SoundNameProvider& names, const Song& song, int soundSetCode, uint8_t m, uint8_t l,
                           const TypMidiEvent& ev, const ProgramNameOptions& opt)
{
    const int p = ev.Value[0] & 0x7F;
    if (m == 77 && ev.Position < 10) {
        // The LSB counts hundreds and the program is zero-based: LSB 2 with program 4 gives
        // position 205.
        const int position = int(int8_t(l)) * 100 + p + 1;
        return tr2(opt.GermanLanguage, QStringLiteral("Karvel Fernbedienung für Position "),
                   QStringLiteral("Karvel remote control for position ")) +
               QString::number(position);
    }
    const int c = ev.Command & 0x0F;
    const int code = browserCodeFor(soundSetCode);
    if (!names.hasSoundSet(code)) return QString();
    if (programChangeSelectsKit(code, c, m, l, song.MidiData[size_t(c)].DrumPart))
        return names.DrumsChangeName(code, int8_t(m), int8_t(l), int8_t(p));
    // With either option off, the same bank and program get the provider's ordinary name.
    if (ListNamesOrganFluteRegistration(code) && m == 0 && l == 126 && p == 16 && opt.AutoSysex &&
        opt.YamahaDSPsEnabled)
        return organFluteName(code, opt.OrganFluteSysex ? opt.OrganFluteSysex->Meta : QByteArray());
    return names.ProgramChangeName(code, int8_t(m), int8_t(l), int8_t(p));
}

}  // namespace vlx
