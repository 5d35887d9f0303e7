#pragma once
// The three name queries of a set outside the General MIDI order, answered
// from its row's name rules and its lists: the name of a strip's sound or
// kit, of a program change, of a drum kit. The queries never write the
// song; a repair the automatic sound converter asks for (an unknown kit
// becomes the set's default kit) is handed back for the caller to apply.
#include "sounds/GmOrderedSet.h"
#include "sounds/SoundSet.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vlx {

class Song;

// Bank select and program for a strip, written into its events and values.
struct StripRepair {
    int Strip = 0;
    int Msb = 0, Lsb = 0, Program = 0;
    // Which of them are written; `LsbOff` switches the LSB event off with
    // value 0 (and keeps 0) in place of writing `Lsb`.
    bool SetMsb = true, SetLsb = true, SetProgram = true;
    bool LsbOff = false;
};

struct PatchAnswer {
    QString Name;
    std::optional<StripRepair> Repair;
};

// A repair being put together where only what a rule names is written: a
// named value goes out even when it equals the strip's (so its event, when
// switched off, is switched on), a value left alone keeps its event as it is.
struct NamedRepair {
    StripRepair R;
    bool MsbSet = false, LsbSet = false, ProgramSet = false;
    void setMsb(int v) { R.Msb = v, MsbSet = true; }
    void setLsb(int v) { R.Lsb = v, R.LsbOff = false, LsbSet = true; }
    void lsbOff() { R.Lsb = 0, R.LsbOff = true, LsbSet = true; }
    void setProgram(int v) { R.Program = v, ProgramSet = true; }
    // The repair to hand back; nothing when the converter is off or no rule wrote.
    std::optional<StripRepair> repair(bool autoOn) const
    {
        if (!autoOn || !(MsbSet || LsbSet || ProgramSet)) return std::nullopt;
        StripRepair r = R;
        r.SetMsb = MsbSet, r.SetLsb = LsbSet, r.SetProgram = ProgramSet;
        return r;
    }
};

// Whether the strip counts as a drum strip under `rule`.
bool IsDrumStrip(DrumStrip rule, const Song& song, int strip);

class NameQueries {
public:
    explicit NameQueries(const SoundSet& set) : Set(set), Rules(set.desc().Names) {}

    // The strip's sound or kit from its kept bank values (255: no event,
    // matching nothing) and program.
    PatchAnswer PatchName(const Song& song, int strip, const NameQuerySettings& s) const;
    QString ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const;
    QString DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const;

    // The first kit / sound whose keys equal the values; -1 when none.
    int findKit(int msb, int lsb, int program) const;
    int findSound(int msb, int lsb, int program) const;
    // As findKit, matching by `keys` instead of the set's kit keys.
    int findKitBy(NameKeys keys, int msb, int lsb, int program) const;

private:
    QString defaultKitName() const;
    // findSound, where the set's rules let an unnamed entry name nothing.
    int namedSound(int msb, int lsb, int program) const;
    // ProgramChangeName, or the name PatchName gives (`patchQuery`) by the same steps.
    QString programName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s, bool patchQuery) const;
    // The bank-searched sets' rules (`NameRules::SearchedMsb`).
    PatchAnswer bankSearchedPatchName(const Song& song, int strip, const NameQuerySettings& s) const;
    QString bankSearchedProgramName(int msb, int program, bool patchText, const NameQuerySettings& s) const;
    // The name of a special bank (MSB 2 user voices, MSB 4 live drums); nothing
    // when `msb` is none of the set's special banks.
    std::optional<QString> specialBankName(int msb, int program, bool patchText, const NameQuerySettings& s) const;
    int findMsbProgram(int msb, int program) const;
    QString unknown(const UnknownText& t, int msb, int lsb, int program, bool german) const;
    // The kit's name as PatchName (`patchText`) or DrumsChangeName gives it.
    QString kitName(int kit, int msb, int program, bool patchText) const;
    const SoundSet& Set;
    const NameRules& Rules;
};

// Writes a repair into the strip's first bank select and program change
// events (switched on) and its kept values; true when a byte changed.
bool ApplyStripRepair(Song& song, const StripRepair& r);

}  // namespace vlx
