#pragma once
// The value texts of the Genos variation editor, written out by hand from
// the keyboard's own edge cases: one table for the editor's value labels
// (tests/effects/ui) and `smftool effects text` (tests/tools), with a decimal
// point and with a decimal comma.
#include <vector>

namespace gvtext {

struct Case {
    int row, param, value;
    const char* en;
    const char* de;   // null: the same as en
};

inline const std::vector<Case>& cases()
{
    static const std::vector<Case> c = {
        {33, 1, 3128, "312.8ms", "312,8ms"},   // "Delay LCR1"
        {33, 1, 9999, "999.9ms", "999,9ms"},
        {33, 1, 10000, "1.0000s", "1,0000s"},
        {33, 1, 16383, "1.6383s", "1,6383s"},
        {0, 10, 64, "D=W", nullptr},           // "Hall 1"
        {0, 10, 70, "D<W6", nullptr},
        {0, 10, 40, "D24>W", nullptr},
        {0, 13, 50, "E14>R", nullptr},
        {0, 14, 8, "0.8", nullptr},
        {0, 14, 10, "1.0", nullptr},
        {0, 15, 64, "+0", nullptr},
        {0, 15, 1, "-63", nullptr},
        {156, 11, 64, "C", nullptr},           // "Pitch Change 1"
        {156, 11, 70, "R6", nullptr},
        {156, 11, 60, "L4", nullptr},
        {80, 5, 184, "+84%", nullptr},         // "V Flanger"
        {80, 5, 100, "+0%", nullptr},
        {80, 5, 1, "-99%", nullptr},
        {339, 1, 0, "-60.0dB", "-60,0dB"},     // "Uni Comp Basic"
        {339, 1, 120, "0.0dB", "0,0dB"},
        {333, 13, 100, "18.0dB", "18,0dB"},    // "Distomp Mild Drive"
        {333, 13, 28, "-18.0dB", "-18,0dB"},
        {333, 13, 64, "0.0dB", "0,0dB"},
        {349, 6, 2, "120deg", nullptr},        // "Real Rotary"
        {309, 1, 0, "Bright", nullptr},        // "British Combo Classic"
        {309, 1, 1, "Top Boost", nullptr},
        {313, 1, 0, "High", nullptr},          // "British Legend Blues"
        {313, 1, 1, "Low", nullptr},
    };
    return c;
}

}  // namespace gvtext
