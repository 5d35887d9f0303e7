#pragma once
// Preparation of a freshly read song for the mixer: the strips, browsers and
// sliders never create events, they fill in and switch on events that exist.
// So every program change gets its bank selects, channel 10 gets a kit, and
// every active strip gets (switched-off) default controller events.
#include "core/Song.h"
#include "core/SoundSets.h"

#include <array>
#include <functional>
#include <vector>

namespace vlx {

struct LoadPrepOptions {
    bool AutoProgChange = true;        // "Check program changes"
    bool RolandSCDefaultMap = false;
    uint8_t RolandSCDefaultMapIdx = 0;
    std::array<uint8_t, 16> StripCode{};  // sound-set code of each strip's output route
    uint8_t MainCode = 0;                 // sound-set code of the main output
    bool GermanLanguage = false;
    // Whether the model of a code lists a sound or kit at this bank select
    // MSB, LSB and program; unset: no model lists any.
    std::function<bool(int code, int msb, int lsb, int program)> ListsBank;
};

// Finds the lyrics prompter's remote-control sequence (channel 16: bank 77,
// bank LSB, program) and stores it in the song's KarvelRemote* fields.
void FindKarvelRemoteSequence(Song& song);

// The bank select events the preparation gave one program change: the song's
// own, moved into place, or new ones (possibly switched off).
struct ProgramBanks {
    PtrMidiEvent Program = nullptr;
    PtrMidiEvent Msb = nullptr;
    PtrMidiEvent Lsb = nullptr;
    bool OwnMsb = false;  // the song's own bank select, not a new one
    bool OwnLsb = false;
};
using ServedPrograms = std::vector<ProgramBanks>;

// Whether a track holds a program change at the very start of the song, one
// that the preparation moves behind the reset unless the song is short.
bool HasStartProgramChanges(const Song& song);

// Program changes behind their bank selects, active strips, a kit for channel
// 10, bank selects for every program change, bank LSB by the main output.
// `served`, when given, receives the bank selects of every program change.
void PrepareProgramsAndBanks(Song& song, const LoadPrepOptions& opt, ServedPrograms* served = nullptr);

// After the first values were found (they take only switched-on events): a
// strip whose first bank select lies after its first program change, or in
// another track than it, would show and edit the bank of another program
// change, and the sound converter would switch that other bank select off, a
// different one on every load (a switched-off bank select is not saved, so
// the next load finds the one of the next track first). The first program
// change's own bank selects become the strip's first ones.
void TieFirstBanksToFirstPrograms(Song& song, const ServedPrograms& served);

// Switched-off default controller events for every active strip that has
// none (volume, pan, expression, sound controllers, sends, modulation).
// Runs after the first values were read back into the strips.
void InsertDefaultControllers(Song& song, const LoadPrepOptions& opt);

}  // namespace vlx
