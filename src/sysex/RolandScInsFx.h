#pragma once
// The Sound Canvas insertion effect as its recognition and its editor share
// it: the rows of each effect type (the message each row writes, its range,
// its reset value and how its value reads) and the editor's three settings
// (type, part, effect on) applied to the song's bound messages.
#include "sysex/SysexBindings.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace vlx {

enum ScInsertionType { kScAutoWah, kScDistortion, kScOverdrive, kScRotary, kScStereoEq, kScTypeCount };

// How a row's value reads beside its slider.
enum class ScValueText : uint8_t {
    Number, Rate, Frequency, Db, Pan, LpfBpf, Freq200_400, Freq4000_8000, Amp, Q,
    Polarity,   // switch: "Up" / "Down"
    AmpSwitch,  // switch: "On" / "Off"
    Speed,      // switch: "Fast" / "Slow"
};

// One row of an effect type, in the order the editor shows it.
struct ScInsertionRow {
    bool isSwitch;
    uint8_t field;    // ScInsFxField value (parameter n is n - 1)
    uint8_t address;  // low address byte after 40 03
    int min, max;
    bool times8;      // the data byte is the slider value times 8
    int def;          // slider value at which the message is switched off (switch: 1 on, 0 off)
    const char* name;
    ScValueText text;
};

// The rows of `type` (0 .. 4); the switch row carries its address too.
const std::vector<ScInsertionRow>& ScInsertionRows(int type);
// The type byte of the type message (21, 11, 10, 22, 00).
uint8_t ScInsertionTypeByte(int type);
// The type the bindings show (the last flag set; Stereo EQ when none is).
int ScInsertionTypeOf(const SysexBindings& b);
// 41 10 42 12 40 03 aa vv cs F7.
QByteArray ScParameterMessage(uint8_t address, uint8_t value);
// The value text of `v` in `kind`.
const char* ScRateText(int v);
const char* ScFrequencyText(int v);

// The editor's type selection: every row of the type at its reset value,
// switched off; the type message names the type with its checksum.
void SelectScInsertionType(SysexBindings& b, int type);
// The editor's effect switch: on recomputes the type's rows (off at their
// reset byte) and switches the part assign and the type on; off switches
// every insertion message and the part assign (data 00) off.
void SwitchScInsertion(SysexBindings& b, int type, bool on);
// The part the effect is assigned to (0 .. 15): the part-assign message
// addresses its GS block with a fresh checksum; its length stays.
void SetScInsertionPart(SysexBindings& b, int partIndex);

}  // namespace vlx
