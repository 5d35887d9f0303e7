#include "sounds/ProgramNames.h"

#include "core/Lang.h"
#include "core/Song.h"
#include "core/SoundSets.h"
#include "sounds/SoundNameProvider.h"

#include <array>
#include <vector>

namespace vlx {

namespace {

struct OrganFlutePreset {
    std::array<uint8_t, 21> Bytes;
    const char* Name;         // Tyros 4 and 5
    const char* Tyros3Name;   // nullptr: not in the Tyros 3 list
};

// In the order of the Tyros 4 and 5 list.
const std::array<OrganFlutePreset, 30> kOrganFlutes = {{
    {{1, 0, 0, 0, 0, 0, 0, 8, 7, 0, 0, 8, 8, 0, 0, 2, 9, 0, 0, 0, 0}, "BalladEuro (OrganFlutes)", nullptr},
    {{0, 0, 0, 0, 0, 3, 6, 7, 8, 0, 0, 0, 7, 0, 1, 1, 9, 0, 0, 0, 0}, "BalladOrgan (OrganFlutes)", "BalladOrgan"},
    {{6, 6, 7, 0, 6, 0, 8, 7, 6, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "BrightEuro (OrganFlutes)", nullptr},
    {{0, 6, 7, 0, 8, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "ClariBars (OrganFlutes)", "ClariBars"},
    {{0, 0, 0, 0, 0, 5, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "EuroAccomp1 (OrganFlutes)", nullptr},
    {{0, 0, 0, 0, 5, 6, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "EuroAccomp2 (OrganFlutes)", nullptr},
    {{0, 3, 0, 5, 6, 6, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "EuroAccomp3 (OrganFlutes)", nullptr},
    {{1, 0, 0, 0, 0, 6, 8, 6, 7, 0, 8, 0, 6, 0, 0, 2, 9, 0, 0, 0, 0}, "EuroPerc (OrganFlutes)", nullptr},
    {{2, 4, 6, 0, 0, 0, 0, 0, 8, 0, 8, 0, 8, 0, 0, 2, 9, 0, 0, 0, 0}, "EuroPops (OrganFlutes)", nullptr},
    {{0, 5, 6, 0, 5, 0, 7, 8, 7, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "EuroReeds (OrganFlutes)", nullptr},
    {{6, 0, 0, 7, 0, 8, 0, 8, 7, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "EvenWarmth (OrganFlutes)", nullptr},
    {{6, 7, 8, 8, 8, 8, 7, 8, 6, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}, "FullEuro (OrganFlutes)", nullptr},
    {{8, 8, 7, 7, 7, 6, 8, 7, 8, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 0}, "FullOrgan (OrganFlutes)", "FullOrgan"},
    {{8, 8, 7, 5, 3, 0, 3, 5, 8, 0, 0, 0, 7, 0, 1, 1, 9, 0, 0, 0, 0}, "FunkOrgan (OrganFlutes)", "FunkOrgan"},
    {{8, 6, 5, 0, 0, 0, 7, 6, 8, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 0}, "GospelTruth (OrganFlutes)", "GospelTruth"},
    {{8, 8, 8, 8, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "JazzSquabble (OrganFlutes)", "JazzSquabble"},
    {{3, 4, 4, 3, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "LatinSpin (OrganFlutes)", "LatinSpin"},
    {{0, 0, 0, 0, 0, 6, 8, 6, 7, 0, 0, 8, 6, 0, 1, 1, 9, 0, 0, 0, 0}, "OrganFlutes (OrganFlutes)", nullptr},
    {{0, 0, 0, 0, 0, 0, 0, 8, 7, 0, 0, 8, 8, 0, 1, 1, 9, 0, 0, 0, 0}, "OrganPops (OrganFlutes)", "OrganPops"},
    {{0, 0, 0, 0, 2, 5, 0, 8, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0}, "PadOrgan (OrganFlutes)", "PadOrgan"},
    {{8, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "ReggaeBars (OrganFlutes)", "ReggaeBars"},
    {{0, 3, 5, 7, 5, 4, 3, 8, 6, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "RichBars (OrganFlutes)", "RichBars"},
    {{4, 4, 6, 4, 4, 4, 5, 5, 6, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "RockOrgan (OrganFlutes)", "RockOrgan"},
    {{0, 0, 0, 0, 0, 6, 8, 8, 6, 0, 0, 5, 7, 0, 1, 1, 9, 0, 0, 0, 0}, "ShadyBars (OrganFlutes)", "ShadyBars"},
    {{8, 7, 5, 0, 5, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "SoulBars (OrganFlutes)", "SoulBars"},
    {{0, 3, 5, 0, 0, 0, 0, 0, 7, 0, 7, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0}, "SoulPercussion (OrganFlutes)", "SoulPercussion"},
    {{2, 3, 5, 7, 8, 7, 8, 0, 4, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "StringBars (OrganFlutes)", "StringBars"},
    {{0, 4, 5, 6, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "TrumpetBars (OrganFlutes)", "TrumpetBars"},
    {{8, 6, 4, 3, 2, 3, 7, 4, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "USDSmile (OrganFlutes)", "USDSmile"},
    {{0, 0, 0, 5, 0, 6, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}, "WarmTheatre (OrganFlutes)", "WarmTheatre"},
}};

}  // namespace

QString StripPatchName(ISoundNameProvider& names, Song& song, int strip, int soundSetCode)
{
    if (strip < 0 || strip > 15 || song.MidiData[size_t(strip)].Patch == -1) return QStringLiteral("???");
    return names.PatchName(soundSetCode, song, strip);
}

QString organFluteName(int soundSetCode, const QByteArray& payload)
{
    const bool tyros3 = KnowsTwentyOrganFlutePresets(soundSetCode);
    // The Tyros 3 list is alphabetical, so "ClassicJazz" (same bytes as
    // "ClariBars") comes after it and wins.
    struct Entry {
        const std::array<uint8_t, 21>* Bytes;
        const char* Name;
    };
    std::vector<Entry> list;
    for (const OrganFlutePreset& p : kOrganFlutes) {
        if (!tyros3)
            list.push_back({&p.Bytes, p.Name});
        else if (p.Tyros3Name) {
            list.push_back({&p.Bytes, p.Tyros3Name});
            if (QByteArray(p.Tyros3Name) == "ClariBars") list.push_back({&p.Bytes, "ClassicJazz"});
        }
    }
    QString result = QStringLiteral("OrganFlutes");
    for (const Entry& e : list) {
        const QByteArray pattern(reinterpret_cast<const char*>(e.Bytes->data()), qsizetype(e.Bytes->size()));
        if (payload.indexOf(pattern) == 10) result = QString::fromLatin1(e.Name);
    }
    return result;
}

QString ProgramChangeToStr(SoundNameProvider& names, const Song& song, int soundSetCode, uint8_t m, uint8_t l,
                           const TypMidiEvent& ev, const ProgramNameOptions& opt)
{
    const int p = ev.Value[0] & 0x7F;
    if (m == 77 && ev.Position < 10) {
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
    if (HasOrganFlutesVoice(code) && m == 0 && l == 126 && p == 16 && opt.AutoSysex &&
        opt.YamahaDSPsEnabled)
        return opt.OrganFluteSysex ? organFluteName(code, opt.OrganFluteSysex->Meta) : QStringLiteral("OrganFlutes");
    return names.ProgramChangeName(code, int8_t(m), int8_t(l), int8_t(p));
}

}  // namespace vlx
