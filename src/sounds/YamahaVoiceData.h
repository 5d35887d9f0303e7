#pragma once
// What a Panel or Legacy voice (or a kit) of a Yamaha arranger carries
// beside its bank and program: the sound controllers and effect sends sent
// with it, its insertion effect with its parameters, and its part EQ.
#include <array>

namespace vlx {

struct YamahaVoiceData {
    int Ctrl71 = 64, Ctrl72 = 64, Ctrl73 = 64, Ctrl74 = 64;
    int Ctrl91 = 40;  // reverb send
    int Ctrl93 = 0;   // chorus send
    int Type = 0;     // the insertion effect's index in the model's type table
    std::array<int, 16> Params{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // -1: unset
    int BassFreq = 12, BassGain = 64, TrebleFreq = 54, TrebleGain = 64;
    bool operator==(const YamahaVoiceData&) const = default;
};

}  // namespace vlx
