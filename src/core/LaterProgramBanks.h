#pragma once
// The bank selects of a strip's later program changes, made to match what
// its first one gets. The name query of a strip's model repairs the bank the
// strip stands on, its first program change's, where the model lists no
// sound there (a GM song's bank 0 on a keyboard whose General MIDI sounds lie
// in a bank of their own). A later program change of the same song on the
// same bank would otherwise switch the keyboard mid-song to a bank it does
// not list, while the strip names the General MIDI sound.
#include "core/LoadPreparation.h"
#include "core/SoundNames.h"
#include "core/Song.h"

#include <functional>
#include <optional>
#include <vector>

namespace vlx {

// Whether the strip stands on its first program change and its first bank
// selects, the sound the song starts with: only there may a name query's
// repair write. Where the strip shows a later one (the player reached it, or
// a seek went past it), writing would switch off or rewrite that program
// change's own bank selects, which the next save would keep.
bool StandsOnFirstProgram(const Song& song, int strip);

// The answer of a strip's name query were it standing on this bank select
// and program as on its first program change; nothing: no answer.
using AnswerAsFirst = std::function<std::optional<StripSoundAnswer>(int strip, int msb, int lsb, int program)>;

// One bank select pair to write: the values of two switched-on events.
struct LaterBankWrite {
    PtrMidiEvent Msb = nullptr, Lsb = nullptr;
    uint8_t MsbValue = 0, LsbValue = 0;
};

// The writes that give every later program change of `programs` the bank
// its strip's name query gives a first one, for a strip other than channel
// 10 without a drum part, where both bank selects are switched on and each
// is one the load made or holds 0 (a bank select of the song's own other
// than 0 stays: a song made for the keyboard may use a sound the lists leave
// out). A program change stays as it is where the answer would change its
// program or switch a bank select off. The song stays as it is.
// After a model change, `before` answers for each model the strip had since
// the open (a bank one repair gave may stay through a model that lists it,
// as the first one's does): a pair that one of their repairs of 0/0 gave,
// and that the new model does not list,
// gets the new model's bank for 0/0, or 0/0 again where the new model's
// query keeps 0/0 or switches the bank selects off (as an open on the new
// model leaves it).
std::vector<LaterBankWrite> LaterProgramBankWrites(const Song& song, const ServedPrograms& programs,
                                                   const AnswerAsFirst& answer, const std::vector<AnswerAsFirst>& before = {});
// Writes them (data byte only, as a name query's repair does); true when a byte changed.
bool ApplyLaterBankWrites(const std::vector<LaterBankWrite>& writes);

// The switched-on program changes of strip `strip` other than its first,
// each with the last switched-on bank select MSB and LSB of its channel
// before it in its track since the channel's previous program change there
// (none where there is none), all taken as the song's own.
ServedPrograms LaterProgramsOfStrip(const Song& song, int strip);

}  // namespace vlx
