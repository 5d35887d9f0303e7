#pragma once
// What the mixer needs to know of a freshly loaded song: velocity statistics
// per channel, a volume for every active strip, the drum channel's bank and
// program repaired for the model it plays on, which strips carry drum parts,
// and the per-note drum statistics.
#include "core/LoadPreparation.h"
#include "core/Song.h"

#include <array>
#include <functional>

namespace vlx {

struct TNotesVelocity {
    std::array<int32_t, 128> VelocityCount{};
    int32_t NoteCount = 0;
    int32_t MeanVelocity = 0;
    int32_t NewRange = 0;
    int32_t NewMax = 0;
    int32_t NewMin = 127;
    int32_t OrgRange = 0;
    int32_t OrgMax = 0;
    int32_t OrgMin = 127;
};
using TNotesVelocities = std::array<TNotesVelocity, 16>;

// Fills the statistics; returns per channel the velocity label's tag text
// (the mean, or empty for a channel without note-ons).
std::array<QString, 16> ComputeVelocityStatistics(const Song& song, TNotesVelocities& nv);

// An active strip without volume event shows volume 100.
void ApplyDefaultVolumes(Song& song);

// Whether the route's model lists this bank select MSB, LSB and program
// (-1: the channel has no such event) as one of the kits its sound browser
// offers.
using ListedKit = std::function<bool(int msb, int lsb, int program)>;

// Gives strip 9 (MIDI channel 10) a bank select and program that name a drum
// kit on the model `code` of its route. A kit that `listed` names keeps its
// values: the rules then only switch on the bank selects they would set.
void RepairDrumChannel(Song& song, int code, bool xgSystemOn, const ListedKit& listed = {});

// The same rules for every later program change of channel 10 that came with
// a bank select of its own (songs of accompaniment generators repeat "bank
// 0, program" at every section): otherwise the drum channel would change to a
// normal sound there. Only those events change; the strip keeps the first
// program change's values. Nothing changes while strip 9 is no drum part.
void RepairLaterDrumPrograms(Song& song, const ServedPrograms& served, int code, bool xgSystemOn,
                             const ListedKit& listed = {});

// DrumPart of every active strip from its bank select, by its route's model.
void SetDrumPartsFromBanks(Song& song, const std::array<uint8_t, 16>& stripCode, const TNotesVelocities& nv);

struct DrumSysexSources {
    std::array<PtrMidiEvent, 16> LimexDrumsSysexArray{};
    std::array<PtrMidiEvent, 16> KetronDrumsSysexArray{};
    // Part-mode templates of the main output's effect track (43 10 4C 08 pp 07 vv F7)
    std::array<PtrMidiEvent, 16> PartModeTemplates{};
};

// DrumPart from the System Exclusive messages of the main output's model.
void SetDrumPartsFromSysex(Song& song, int mainCode, bool yamahaDSPsEnabled, const DrumSysexSources& src);

// Per-note drum statistics; strips without drum notes lose their DrumPart.
void ComputeDrumStatistics(Song& song);

// The default of a controller panel row (64 for panorama and the sound
// controllers, 127 expression, 40 reverb, 0 chorus and controller 94).
int ControllerDefault(int c);
// The value the controller panel shows for controller `c` (0..127) of strip
// `s` (0..15): the strip's value when it has an event of it, else the row's
// default. Takes the song lock (the player writes the values while it plays).
int ControllerShownOf(const Song& song, int s, int c);
// The value label's text: panorama centred (value - 64), others the value.
int ControllerShownValue(int c, int v);

}  // namespace vlx
