#pragma once
// FNV-1a, 64 bits: the stamps that tell whether a song's events changed
// between two looks (equal stamps, same events).
#include <cstdint>

namespace vlx {

struct Fnv1a {
    uint64_t Value = 1469598103934665603ull;
    // Mixes in the eight bytes of `v`, lowest first.
    void mix(uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            Value ^= (v >> (8 * i)) & 0xFF;
            Value *= 1099511628211ull;
        }
    }
};

}  // namespace vlx
