#pragma once
// What a keyboard on the recorded port holds, channel by channel, from the
// messages it received in their order: bank select MSB and LSB, program and
// the controllers the strips show (7, 10, 11, 71-74, 91, 93, 94, 1). A
// reset message (XG, GM, GM2, GS System On or reset, the Ketron reset) sets
// every channel back to the keyboard's defaults; before the first reset a
// value nobody sent is not known. Controllers 120, 122, 123, RPN and NRPN
// and every other System Exclusive message change nothing here. What waits
// in the player for the next start is laid over it by `withPending`.
#include "playback/MidiPlayer.h"

#include <QByteArray>

#include <array>
#include <string>
#include <vector>

namespace keyfold {

// The program change's key beside the controller numbers.
inline constexpr int kProgram = 128;
inline constexpr std::array<int, 14> kKeys{0, 32, kProgram, 7, 10, 11, 71, 72, 73, 74, 91, 93, 94, 1};

inline int keyIndex(int key)
{
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key) return int(i);
    return -1;
}

inline std::string keyName(int key)
{
    switch (key) {
    case 0: return "bank MSB";
    case 32: return "bank LSB";
    case kProgram: return "program";
    default: return "controller " + std::to_string(key);
    }
}

// The messages that set a keyboard back to its defaults, F0 to F7.
inline const std::vector<QByteArray>& resetMessages()
{
    static const std::vector<QByteArray> all = [] {
        auto b = [](std::initializer_list<int> v) {
            QByteArray a;
            for (int c : v) a.append(char(c));
            return a;
        };
        return std::vector<QByteArray>{
            b({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}),              // XG System On
            b({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),                                // GM System On
            b({0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7}),                                // GM2 System On
            b({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),  // GS reset
            b({0xF0, 0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7}),                          // Ketron reset
        };
    }();
    return all;
}

inline bool isReset(const QByteArray& m)
{
    for (const QByteArray& r : resetMessages())
        if (m == r) return true;
    return false;
}

// A value after a reset: programs 0, melodic banks 0 (after GM2 System On,
// `gm2`: the GM2 melody bank, MSB 121), the controllers as the load's
// stand-ins carry them. The drum channel's bank differs from model to model:
// not known.
inline int resetValue(int channel, int key, bool gm2 = false)
{
    switch (key) {
    case 0: return channel == 9 ? -1 : gm2 ? 121 : 0;
    case 32: return channel == 9 ? -1 : 0;
    case kProgram: return 0;
    case 7: return 100;
    case 11: return 127;
    case 91: return 40;
    case 93:
    case 94:
    case 1: return 0;
    default: return 64;  // pan, 71 to 74
    }
}

struct Held {
    int Value = -1;     // -1: not known
    int At = -1;        // index of the message that set it; -1: the reset's default or not known
};

class Keyboard {
public:
    // One message as the port sent it; `index` is its place in the capture.
    void take(const QByteArray& m, int index)
    {
        if (m.isEmpty()) return;
        const int status = uint8_t(m[0]);
        if (isReset(m)) {
            LastResetGm2 = m == resetMessages()[2];
            for (int ch = 0; ch < 16; ++ch)
                for (size_t k = 0; k < kKeys.size(); ++k)
                    m_held[size_t(ch)][k] = {resetValue(ch, kKeys[k], LastResetGm2), -1};
            LastReset = index;
            return;
        }
        const int ch = status & 0x0F;
        if ((status & 0xF0) == 0xC0 && m.size() >= 2) set(ch, kProgram, uint8_t(m[1]), index);
        if ((status & 0xF0) == 0xB0 && m.size() >= 3) set(ch, uint8_t(m[1]), uint8_t(m[2]), index);
    }
    const Held& at(int channel, int key) const { return m_held[size_t(channel)][size_t(keyIndex(key))]; }
    int value(int channel, int key) const { return at(channel, key).Value; }
    // Index of the last reset taken; -1: none yet.
    int LastReset = -1;
    // That reset was GM2 System On.
    bool LastResetGm2 = false;

private:
    void set(int ch, int key, int v, int index)
    {
        const int k = keyIndex(key);
        if (k >= 0) m_held[size_t(ch)][size_t(k)] = {v, index};
    }
    std::array<std::array<Held, kKeys.size()>, 16> m_held{};
};

// What the next start sends first for `key` of a strip (its pending values,
// in the order the start sends them: the volume last); -1: nothing.
inline int pending(const vlx::TRealtimeChannel& rt, int key)
{
    if (key == kProgram) return rt.Patch;
    if (key == 7 && rt.Volume >= 0) return rt.Volume;
    return rt.Ctrl[size_t(key)] >= 0 ? rt.Ctrl[size_t(key)] : -1;
}

}  // namespace keyfold
