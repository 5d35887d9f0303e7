#pragma once
// The value texts of the Genos chorus and reverb editors, written out by hand
// from the keyboard's own edge cases: one table that drives both the
// editors' value labels (tests/effects/ui) and `smftool effects text`
// (tests/tools), with a decimal point and with a decimal comma.
#include <vector>

namespace gcrtext {

struct Case {
    const char* block;   // "chorus" or "reverb"
    int row;             // the type row
    int control;         // 1..16 a parameter; 17 the pan, 18 the return
    int value;
    const char* en;
    const char* de;      // null: the same as en
};

inline const std::vector<Case>& cases()
{
    static const std::vector<Case> c = {
        {"chorus", 33, 1, 3128, "312.8ms", "312,8ms"},   // "Delay LCR1": tenths of a millisecond
        {"chorus", 33, 1, 14860, "1.4860s", "1,4860s"},
        {"chorus", 0, 4, 0, "Thru", nullptr},            // "Hall 1": HPF off, no unit
        {"chorus", 0, 4, 13, "90Hz", nullptr},
        {"chorus", 0, 5, 60, "Thru", nullptr},           // LPF off
        {"chorus", 0, 5, 49, "5.6kHz", nullptr},
        {"chorus", 0, 13, 64, "E=R", nullptr},
        {"chorus", 0, 13, 50, "E14>R", nullptr},
        {"chorus", 0, 13, 70, "E<R6", nullptr},
        {"chorus", 0, 14, 8, "0.8", nullptr},
        {"chorus", 0, 14, 10, "1.0", nullptr},
        {"chorus", 0, 15, 64, "+0", nullptr},
        {"chorus", 0, 15, 1, "-63", nullptr},
        {"chorus", 58, 1, 6, "0.25Hz", nullptr},         // "Chorus 6": LFO frequency table
        {"chorus", 58, 7, 52, "-12dB", nullptr},
        {"chorus", 58, 7, 76, "+12dB", nullptr},
        {"chorus", 49, 1, 3, "Rvs", nullptr},            // "ER 1"
        {"chorus", 272, 1, 0, "Slow", nullptr},          // "Real Rotary"
        {"chorus", 272, 1, 1, "Fast", nullptr},
        {"chorus", 272, 6, 2, "120deg", nullptr},
        {"chorus", 230, 12, 20, "60deg", nullptr},       // "2Way Rotary SP"
        {"chorus", 84, 13, 4, "-180deg", nullptr},       // "Phaser 2"
        {"chorus", 84, 13, 124, "+180deg", nullptr},
        {"chorus", 212, 3, 111, "-16dB", nullptr},       // "Compressor Medium"
        {"chorus", 181, 16, 52, "10ms", nullptr},        // "Touch Wah 2": release from 52
        {"chorus", 181, 16, 67, "680ms", nullptr},
        {"chorus", 0, 17, 0, "L64", nullptr},            // the pan
        {"chorus", 0, 17, 127, "R63", nullptr},
        {"reverb", 0, 13, 70, "E<R6", nullptr},
        {"reverb", 0, 13, 60, "E4>R", nullptr},
        {"reverb", 33, 1, 9999, "999.9ms", "999,9ms"},
        {"reverb", 33, 1, 10000, "1.0000s", "1,0000s"},
        {"reverb", 0, 4, 0, "Thru", nullptr},
        {"reverb", 0, 4, 1, "22Hz", nullptr},
        {"reverb", 0, 14, 9, "0.9", nullptr},
        {"reverb", 36, 5, 10, "1.0", nullptr},           // "Echo"
        {"reverb", 180, 3, 30, "3.0", "3,0"},            // "Touch Wah 1"
        {"reverb", 263, 6, 45, "4.5", "4,5"},            // "Lo-Fi"
        {"reverb", 283, 14, 52, "-12dB", nullptr},       // "Real Large Hall": EQ Low Gain
        {"reverb", 283, 4, 60, "Thru", nullptr},         // its high damp off
        {"reverb", 0, 17, 65, "R1", nullptr},
        {"reverb", 0, 17, 63, "L1", nullptr},
        {"reverb", 0, 18, 64, "64", nullptr},
    };
    return c;
}

}  // namespace gcrtext
