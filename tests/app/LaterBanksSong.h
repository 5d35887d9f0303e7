#pragma once
// A small GM song whose one channel changes its sound twice, and the bank
// select and program messages of a saved file, for the tests of the banks a
// later program change gets.
#include "core/SmfScan.h"
#include "support/BankMessages.h"
#include "support/TestUtil.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace laterbanks {

using testutil::bankMessages;

// One sound of the channel: its own bank select MSB and LSB (none: the song
// has none) and its program.
struct Sound {
    std::optional<int> Msb, Lsb;
    int Program = 0;
};

// 480 ticks per quarter at 120 bpm: channel `ch` (0-based) takes the sounds at
// ticks 0, 1920, 3840 ... and plays a note right after each.
inline QByteArray soundsSong(int ch, const std::vector<Sound>& sounds)
{
    using namespace testutil;
    QByteArray t;
    for (size_t i = 0; i < sounds.size(); ++i) {
        uint32_t delta = i == 0 ? 0 : 1440;
        const Sound& s = sounds[i];
        if (s.Msb) t += ev(delta, {0xB0 | ch, 0, *s.Msb}), delta = 0;
        if (s.Lsb) t += ev(delta, {0xB0 | ch, 32, *s.Lsb}), delta = 0;
        t += ev(delta, {0xC0 | ch, s.Program}) + ev(0, {0x90 | ch, 60 + int(i), 100}) + ev(480, {0x80 | ch, 60 + int(i), 0});
    }
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t + eot(480));
}

// Programs 0, 5 and 24 on channel 4, no bank select.
inline QByteArray threeSoundsSong() { return soundsSong(3, {{{}, {}, 0}, {{}, {}, 5}, {{}, {}, 24}}); }

// What an open and a save give channel 4 of threeSoundsSong on a model whose
// General MIDI sounds lie at bank 121/0: that bank before every program change.
// The first note at tick 0 brings the reset there, and the first sound stays
// at tick 0 behind it, its bank selects at its own tick.
inline QStringList threeSoundsOn121()
{
    return {"0 B3 00 79", "0 B3 20 00", "0 C3 00", "1916 B3 00 79", "1918 B3 20 00", "1920 C3 05",
            "3836 B3 00 79", "3838 B3 20 00", "3840 C3 18"};
}

}  // namespace laterbanks
