// Recognition of a Sound Canvas song's insertion-effect messages: binds them,
// adds switched-off placeholders for the values the song does not carry, and
// does what the insertion-effect editor does when it is set up for the song:
// every shown parameter message is rewritten from its value (clamped to the
// editor's range) with a correct checksum, switched on exactly when the value
// differs from the effect type's default.
#include "sysex/RolandScInsFx.h"

#include "sysex/RolandSysex.h"
#include "sysex/SysexOps.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vlx {

using namespace sysex;

namespace {

enum ScType { AutoWah = kScAutoWah, Distortion, Overdrive, Rotary, StereoEQ, ScTypeCount };

// Slots of the placeholders, in the order and at the tick steps they are made.
struct ScSlot {
    uint8_t field;                   // ScInsFxField value (parameter n is n - 1)
    uint8_t address;                 // low address byte after 40 03
    std::array<uint8_t, ScTypeCount> data;
};
constexpr ScSlot kSlots[] = {
    {0, 0x03, {0x01, 0x4C, 0x30, 0x06, 0x01}},  {1, 0x04, {0x00, 0x03, 0x01, 0x71, 0x45}},
    {2, 0x05, {0x44, 0x01, 0x01, 0x18, 0x01}},  {3, 0x06, {0x3E, 0x34, 0x34, 0x7F, 0x34}},
    {4, 0x07, {0x28, 0x48, 0x48, 0x0B, 0x48}},  {5, 0x08, {0x48, 0x00, 0x00, 0x78, 0x00}},
    {6, 0x09, {0x01, 0x48, 0x48, 0x58, 0x48}},  {7, 0x0A, {0x38, 0x38, 0x38, 0x40, 0x38}},
    {8, 0x0B, {0x00, 0x00, 0x00, 0x60, 0x00}},  {9, 0x0C, {0x38, 0x38, 0x38, 0x38, 0x38}},
    {10, 0x0D, {0x00, 0x00, 0x00, 0x00, 0x00}}, {16, 0x13, {0x40, 0x40, 0x40, 0x40, 0x00}},
    {17, 0x14, {0x40, 0x38, 0x40, 0x40, 0x00}}, {18, 0x15, {0x40, 0x40, 0x40, 0x00, 0x00}},
    {19, 0x16, {0x60, 0x54, 0x60, 0x7F, 0x7F}}, {20, 0x17, {0x28, 0x28, 0x28, 0x28, 0x28}},
    {21, 0x18, {0x00, 0x00, 0x00, 0x00, 0x00}}, {22, 0x19, {0x00, 0x00, 0x00, 0x00, 0x00}},
};

// The editor's rows of one effect type, in the order it sets them up.
using ScRow = ScInsertionRow;
using T = ScValueText;
constexpr ScRow S(uint8_t f, uint8_t a, int lo, int hi, int def, const char* name, T text, bool x8 = false)
{
    return {false, f, a, lo, hi, x8, def, name, text};
}
constexpr ScRow W(uint8_t f, uint8_t a, int def, const char* name, T text) { return {true, f, a, 0, 1, false, def, name, text}; }

// EQ rows keep the 52..76 range the window gives them; sends and level 0..127.
#define SC_COMMON_TAIL(eqHigh, level)                                                                               \
    S(16, 0x13, 52, 76, 64, "EQ Low", T::Db), S(17, 0x14, 52, 76, eqHigh, "EQ High", T::Db),                         \
        S(18, 0x15, 0, 127, 64, "Panorama", T::Pan), S(19, 0x16, 0, 127, level, "Level", T::Number),                 \
        S(20, 0x17, 0, 127, 40, "Reverb", T::Number), S(21, 0x18, 0, 127, 0, "Chorus", T::Number),                  \
        S(22, 0x19, 0, 127, 0, "Delay", T::Number)

const std::vector<ScRow> kRows[ScTypeCount] = {
    {S(0, 0x03, 0, 1, 1, "Flt Type", T::LpfBpf), S(1, 0x04, 0, 127, 0, "Sens", T::Number),
     S(2, 0x05, 0, 127, 68, "+Manual", T::Number), S(3, 0x06, 0, 127, 62, "Peak", T::Number),
     S(4, 0x07, 0, 127, 40, "#Rate", T::Rate), S(5, 0x08, 0, 127, 72, "Depth", T::Number),
     W(6, 0x09, 1, "Polarity", T::Polarity), SC_COMMON_TAIL(64, 96)},
    {S(0, 0x03, 0, 127, 76, "Drive", T::Number), S(1, 0x04, 0, 3, 3, "Amp Type", T::Amp),
     W(2, 0x05, 1, "Amp On", T::AmpSwitch), SC_COMMON_TAIL(56, 84)},
    {S(0, 0x03, 0, 127, 48, "Drive", T::Number), S(1, 0x04, 0, 3, 1, "Amp Type", T::Amp),
     W(2, 0x05, 1, "Amp On", T::AmpSwitch), SC_COMMON_TAIL(64, 96)},
    {S(0, 0x03, 0, 127, 6, "Low Slow", T::Rate), S(1, 0x04, 0, 127, 113, "Low Fast", T::Rate),
     S(2, 0x05, 0, 15, 3, "Low Accl", T::Number, true), S(3, 0x06, 0, 127, 127, "Low Level", T::Number),
     S(4, 0x07, 0, 127, 11, "Hi Slow", T::Rate), S(5, 0x08, 0, 127, 120, "Hi Fast", T::Rate),
     S(6, 0x09, 0, 15, 11, "Hi Accl", T::Number, true), S(7, 0x0A, 0, 127, 64, "Hi Level", T::Number),
     S(8, 0x0B, 0, 127, 96, "Separate", T::Number), W(10, 0x0D, 0, "+Speed", T::Speed), SC_COMMON_TAIL(64, 127)},
    {S(0, 0x03, 0, 1, 1, "Low Freq", T::Freq200_400), S(1, 0x04, 52, 76, 69, "Low Gain", T::Db),
     S(2, 0x05, 0, 1, 1, "Hi Freq", T::Freq4000_8000), S(3, 0x06, 52, 76, 52, "High Gain", T::Db),
     S(4, 0x07, 0, 127, 72, "M1 Freq", T::Frequency), S(5, 0x08, 0, 4, 0, "M1 Q", T::Q),
     S(6, 0x09, 52, 76, 72, "M1 Gain", T::Db), S(7, 0x0A, 0, 127, 56, "M2 Freq", T::Frequency),
     S(8, 0x0B, 0, 4, 0, "M2 Q", T::Q), S(9, 0x0C, 52, 76, 56, "M2 Gain", T::Db),
     S(19, 0x16, 0, 127, 127, "Level", T::Number), S(20, 0x17, 0, 127, 40, "Reverb", T::Number),
     S(21, 0x18, 0, 127, 0, "Chorus", T::Number), S(22, 0x19, 0, 127, 0, "Delay", T::Number)},
};
#undef SC_COMMON_TAIL

bool* TypeFlag(SysexBindings& b, int type)
{
    switch (type) {
    case AutoWah: return &b.RolandInsFxAutoWah;
    case Distortion: return &b.RolandInsFxDistorsion;
    case Overdrive: return &b.RolandInsFxOverdrive;
    case Rotary: return &b.RolandInsFxRotary;
    default: return &b.RolandInsFxStereoEQ;
    }
}

void ClearScPointers(SysexBindings& b)
{
    b.RolandInsFxOnSysex = nullptr;
    b.RolandInsFxTypeSysex = nullptr;
    b.RolandInsFxParameter.fill(nullptr);  // 12 to 16 are never bound here
    b.RolandInsFxSendReverb = b.RolandInsFxSendChorus = b.RolandInsFxSendDelay = nullptr;
    b.RolandInsFxSendEqOn = nullptr;
}

// What the editor's change handler does with a row's slider value.
void ScRowHandler(SysexBindings& b, PtrMidiEvent e, const ScRow& row, int value)
{
    const int data = row.times8 ? value * 8 : value;
    e->Meta = ScParameterMessage(row.address, uint8_t(data));
    e->DLength = value == row.def ? 0 : int32_t(e->Meta.size());
    b.RealtimeSysex = e->Meta;
    b.SongChanged = true;
}

// Sets the editor up for one type; false when a message it needs is missing.
bool SetUpScEditor(SysexBindings& b, int type)
{
    b.ScEffectTypeIndex = type;
    b.ScChannelIndex = GsBlockToPartIndex(b.RolandInsFxOnBlock);
    if (!b.RolandInsFxOnSysex) return false;
    b.ScEffectOn = MetaByte(b.RolandInsFxOnSysex, 7) > 0;
    for (const ScRow& row : kRows[type]) {
        PtrMidiEvent e = b.scField(ScInsFxField(row.field));
        if (!e) return false;
        const int data = std::max(MetaByte(e, 7), 0);
        if (row.isSwitch) {
            b.ScSwitchOn = data != 0;
            continue;
        }
        // The rotary's panorama placeholder holds 00, not the row's default:
        // set up like the other rows it would be switched on, and saving
        // would add a hard-left message to a song that never carried one. A
        // switched-off message (the placeholder, made now or by an earlier
        // pass) stays as it is; one the song plays is set up as usual.
        if (type == Rotary && row.field == 18 && e->DLength == 0) continue;
        const int value = std::clamp(row.times8 ? data >> 3 : data, row.min, row.max);
        ScRowHandler(b, e, row, value);
    }
    return true;
}

}  // namespace

QByteArray ScParameterMessage(uint8_t address, uint8_t value)
{
    return Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, address, value, RolandChecksum({0x40, 0x03, address, value}), 0xF7});
}

bool SearchRolandSCFXInsertSysex(SysexContext& ctx)
{
    Song& s = ctx.song;
    SysexBindings& b = ctx.b;
    const bool changedBefore = b.SongChanged;
    b.RolandInsFxOnBlock = -1;
    b.RolandInsFxOnTrack = -1;
    for (int t = 0; t < ScTypeCount; ++t) *TypeFlag(b, t) = false;
    b.RolandInsFxUnsupported = false;
    ClearScPointers(b);

    static const QByteArray head = Bytes({0x41, 0x10, 0x42, 0x12, 0x40});
    static const QByteArray switchHead = Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x40, 0x22, 0x01});
    static const QByteArray paramHead = Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03});
    ForEachScanned(s, [&](int t, PtrMidiEvent e) {
        if (!IsSysexEvent(e) || !MetaBegins(e, head)) return;
        // A message shorter than its full form (data, checksum, F7) is not one of ours.
        if (e->Meta.size() < 10) return;
        QByteArray masked = e->Meta;
        masked[5] = char(uint8_t(masked[5]) & 0xF0);
        if (masked.startsWith(switchHead)) {
            b.RolandInsFxOnBlock = MetaByte(e, 5) - 0x40;
            b.RolandInsFxOnSysex = e;
            b.RolandInsFxOnTrack = t;
            return;
        }
        if (!MetaBegins(e, paramHead)) return;
        const int address = MetaByte(e, 6);
        if (address == 0x00) {
            if (e->Meta.size() < 11 || MetaByte(e, 7) != 0x01) return;
            bool* flag = nullptr;
            switch (MetaByte(e, 8)) {
            case 0x00: flag = &b.RolandInsFxStereoEQ; break;
            case 0x10: flag = &b.RolandInsFxOverdrive; break;
            case 0x11: flag = &b.RolandInsFxDistorsion; break;
            case 0x21: flag = &b.RolandInsFxAutoWah; break;
            case 0x22: flag = &b.RolandInsFxRotary; break;
            default: b.RolandInsFxUnsupported = true; return;
            }
            *flag = true;
            b.RolandInsFxTypeSysex = e;
        } else if (address >= 0x03 && address <= 0x0D) {
            b.RolandInsFxParameter[size_t(address - 0x03)] = e;
        } else if (address >= 0x13 && address <= 0x16) {
            b.RolandInsFxParameter[size_t(16 + address - 0x13)] = e;
        } else if (address == 0x17) {
            b.RolandInsFxSendReverb = e;
        } else if (address == 0x18) {
            b.RolandInsFxSendChorus = e;
        } else if (address == 0x19) {
            b.RolandInsFxSendDelay = e;
        } else if (address == 0x1E) {
            b.RolandInsFxSendEqOn = e;
        }
    });

    if (b.RolandInsFxUnsupported) {
        b.RolandInsFxAutoWah = b.RolandInsFxDistorsion = b.RolandInsFxOverdrive = b.RolandInsFxRotary = false;
        ClearScPointers(b);
        return false;
    }

    bool anyType = false;
    for (int t = 0; t < ScTypeCount; ++t) anyType = anyType || *TypeFlag(b, t);
    if (!anyType) b.RolandInsFxStereoEQ = true;
    if (b.RolandInsFxOnBlock == -1) b.RolandInsFxOnBlock = 0;
    const int n = SourceTracks(s);
    if (b.RolandInsFxOnTrack == -1) {
        b.RolandInsFxOnTrack = 0;
        if (s.MidiFileFormat != 0)
            for (int t = 1; t < n; ++t)
                if (s.MidiTrack[size_t(t)].TrkMidiIndex == 9) {
                    b.RolandInsFxOnTrack = t;
                    break;
                }
    }

    const int ppq = s.SourceTimeBase;
    int num = 4, den = 4;
    if (!s.TimeSignature.empty()) {
        num = s.TimeSignature[0].Numerator;
        den = s.TimeSignature[0].Denominator;
    }
    const int32_t base = (den != 4 || num == 2) ? ppq : 2 * ppq;

    int dataType = StereoEQ;
    for (int t = ScTypeCount - 1; t >= 0; --t)
        if (*TypeFlag(b, t)) {
            dataType = t;
            break;
        }
    // Slot 0 is the switch-on message, slot 1 the type, then the parameters.
    const int slotCount = 2 + int(std::size(kSlots));
    for (int k = 0; k < slotCount; ++k) {
        PtrMidiEvent& field = k == 0   ? b.RolandInsFxOnSysex
                              : k == 1 ? b.RolandInsFxTypeSysex
                                       : b.scField(ScInsFxField(kSlots[k - 2].field));
        if (field) continue;
        const int32_t tick = base + 10 * k;
        QByteArray meta;
        if (k == 0) meta = Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x41, 0x22, 0x01, 0x5C, 0xF7});
        else if (k == 1) meta = Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x00, 0x3C, 0xF7});
        else meta = ScParameterMessage(kSlots[k - 2].address, kSlots[k - 2].data[size_t(dataType)]);
        // A short song gets the rest at its end: the editor writes into every one of them.
        PtrMidiEvent e = PlaceSysexBeforeEnd(ctx, b.RolandInsFxOnTrack, tick, meta, false);
        if (!e) continue;
        e->ListPos = e->PrevEvent ? e->PrevEvent->ListPos : 0;
        field = e;
    }

    for (int t = 0; t < ScTypeCount; ++t)
        if (*TypeFlag(b, t) && !SetUpScEditor(b, t)) return false;
    b.SongChanged = changedBefore;
    return true;
}

namespace {

// The byte a row's message holds at the type's reset value.
uint8_t ScResetByte(const ScRow& row, int type)
{
    if (row.isSwitch) {
        for (const ScSlot& slot : kSlots)
            if (slot.field == row.field) return slot.data[size_t(type)];
        return 0;
    }
    return uint8_t(row.times8 ? row.def * 8 : row.def);
}

uint8_t ScAddressOf(uint8_t field)
{
    for (const ScSlot& slot : kSlots)
        if (slot.field == field) return slot.address;
    return 0;
}

// The part-assign message's on byte (position 7) and length, with its checksum.
void SetScPartAssign(PtrMidiEvent on, bool effectOn)
{
    if (!on || on->Meta.size() < 10) return;
    on->Meta[7] = char(effectOn ? 0x01 : 0x00);
    on->Meta[8] = char(RolandChecksum(on->Meta, 4, 4));
    on->DLength = effectOn ? int32_t(on->Meta.size()) : 0;
}

// The editor's type selection: every row of the type back at its reset
// value, switched off; the type message names the type (kept for the player).
void SelectScType(SysexBindings& b, int type)
{
    for (const ScRow& row : kRows[type]) {
        PtrMidiEvent e = b.scField(ScInsFxField(row.field));
        if (!e) continue;
        e->Meta = ScParameterMessage(row.isSwitch ? ScAddressOf(row.field) : row.address, ScResetByte(row, type));
        e->DLength = 0;
    }
    for (int t = 0; t < ScTypeCount; ++t) *TypeFlag(b, t) = t == type;
    static constexpr uint8_t kTypeByte[ScTypeCount] = {0x21, 0x11, 0x10, 0x22, 0x00};
    if (PtrMidiEvent e = b.RolandInsFxTypeSysex; e && e->Meta.size() >= 11) {
        e->Meta[8] = char(kTypeByte[type]);
        e->Meta[9] = char(RolandChecksum(e->Meta, 4, 5));
        b.RealtimeSysex = e->Meta;
    }
    b.ScEffectTypeIndex = type;
}

// The editor's on/off switch.
void SwitchScEffect(SysexBindings& b, int type, bool on)
{
    if (on) {
        for (const ScRow& row : kRows[type]) {
            if (row.isSwitch || (type == Rotary && row.field == 18)) continue;  // Rotary keeps its panorama
            PtrMidiEvent e = b.scField(ScInsFxField(row.field));
            if (!e || e->Meta.size() < 8) continue;
            e->DLength = uint8_t(e->Meta[7]) == ScResetByte(row, type) ? 0 : int32_t(e->Meta.size());
        }
        if (b.RolandInsFxTypeSysex) b.RolandInsFxTypeSysex->DLength = int32_t(b.RolandInsFxTypeSysex->Meta.size());
    } else {
        for (int f = 0; f <= 22; ++f)
            if (f <= 10 || f >= 16)
                if (PtrMidiEvent e = b.scField(ScInsFxField(f))) e->DLength = 0;
        if (b.RolandInsFxTypeSysex) b.RolandInsFxTypeSysex->DLength = 0;
    }
    SetScPartAssign(b.RolandInsFxOnSysex, on);
    b.ScEffectOn = on;
}

}  // namespace

void SetScInsertionFromSong(SysexBindings& b)
{
    if (b.RolandInsFxUnsupported) {
        b.HideRolandScInsertWindow = true;
        return;
    }
    const bool songSwitchesOn = b.RolandInsFxOnSysex && b.RolandInsFxOnSysex->DLength != 0;
    if (songSwitchesOn) {
        int type = -1;
        for (int t = 0; t < ScTypeCount; ++t)
            if (*TypeFlag(b, t)) type = t;  // the last set flag wins
        if (type < 0) type = StereoEQ;
        b.ScEffectTypeIndex = type;
        b.ScChannelIndex = GsBlockToPartIndex(b.RolandInsFxOnBlock);
        SwitchScEffect(b, type, true);
        return;
    }
    // Part 1, Stereo EQ at its reset values, switched off.
    b.RolandInsFxOnBlock = 1;
    b.ScChannelIndex = 0;
    if (PtrMidiEvent on = b.RolandInsFxOnSysex; on && on->Meta.size() >= 10) on->Meta[5] = char(0x41);
    SelectScType(b, StereoEQ);
    SwitchScEffect(b, StereoEQ, false);
}

const std::vector<ScInsertionRow>& ScInsertionRows(int type) { return kRows[std::clamp(type, 0, ScTypeCount - 1)]; }

uint8_t ScInsertionTypeByte(int type)
{
    static constexpr uint8_t kTypeByte[ScTypeCount] = {0x21, 0x11, 0x10, 0x22, 0x00};
    return kTypeByte[std::clamp(type, 0, ScTypeCount - 1)];
}

int ScInsertionTypeOf(const SysexBindings& b)
{
    int type = StereoEQ;
    for (int t = 0; t < ScTypeCount; ++t)
        if (*TypeFlag(const_cast<SysexBindings&>(b), t)) type = t;
    return type;
}

void SelectScInsertionType(SysexBindings& b, int type) { SelectScType(b, std::clamp(type, 0, ScTypeCount - 1)); }

void SwitchScInsertion(SysexBindings& b, int type, bool on) { SwitchScEffect(b, std::clamp(type, 0, ScTypeCount - 1), on); }

void SetScInsertionPart(SysexBindings& b, int partIndex)
{
    b.RolandInsFxOnBlock = GsPartIndexToBlock(partIndex);
    b.ScChannelIndex = partIndex & 15;
    PtrMidiEvent on = b.RolandInsFxOnSysex;
    if (!on || on->Meta.size() < 10) return;
    on->Meta[5] = char(0x40 + b.RolandInsFxOnBlock);
    on->Meta[8] = char(RolandChecksum(on->Meta, 4, 4));
}

const char* ScRateText(int v)
{
    static const auto table = [] {
        std::array<std::array<char, 8>, 128> t{};
        for (int i = 0; i < 128; ++i) {
            const double r = i < 100 ? (i + 1) * 0.05 : i < 120 ? 5.0 + (i - 99) * 0.1 : i < 126 ? 7.0 + (i - 119) * 0.5 : 10.0;
            std::snprintf(t[size_t(i)].data(), 8, "%.2f", r + 1e-9);
        }
        return t;
    }();
    return table[size_t(std::clamp(v, 0, 127))].data();
}

const char* ScFrequencyText(int v)
{
    static const char* const runs[16] = {"200",  "250",  "315",  "400",  "500",  "630",  "800",  "1000",
                                         "1250", "1600", "2000", "2500", "3150", "4000", "5000", "6300"};
    return runs[std::clamp(v, 0, 127) / 8];
}

}  // namespace vlx
