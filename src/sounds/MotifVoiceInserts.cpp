/*
 * Finds the insertion effects that belong to a Motif voice or kit and hands them to a part of the
 * rack. The tables are built once by create; each lookup turns bank select and program into a
 * table row, or into defaults when no row fits. The result stays in Current, so UpdateInserts
 * applies whatever was looked up last. Step runs lookup and hand-over in that order.
 */
#include "sounds/MotifVoiceInserts.h"

#include "effects/IStripEffects.h"

namespace vlx {

namespace {

// The tables keep the value columns as text; motifValues turns them into 16 numbers, with -1 where
// nothing is set.
MotifPartInserts fromData(const MotifInsertData& d)
{
    MotifPartInserts p;
    p.A.Type = d.AType;
    p.A.Preset = d.APreset;
    p.A.Values = motifValues(d.AValues);
    p.B.Type = d.BType;
    p.B.Preset = d.BPreset;
    p.B.Values = motifValues(d.BValues);
    p.Connection = d.Connect;
    return p;
}

MotifPartInserts defaults(int connection)
{
    MotifPartInserts p;
    p.Connection = connection;
    return p;
}

// Bank 63/40 counts as a kit bank although voiceInserts searches no table for it, so it ends at
// the defaults with connection 0 instead of 1.
bool kitBank(int msb, int lsb) { return msb == 127 || (msb == 63 && (lsb == 32 || lsb == 40)); }

MotifVoiceInsertion slotVoice(const MotifSlotSetting& s)
{
    MotifVoiceInsertion v;
    v.FxIndex = s.Type;
    v.Preset = s.Preset;
    v.Values = s.Values;
    return v;
}

}  // namespace

QString motifConnectionMark(int connection)
{
    switch (connection) {
    case 0: return QStringLiteral("||");
    case 1: return QStringLiteral("->");
    case 2: return QStringLiteral("<-");
    default: return {};
    }
}

std::unique_ptr<MotifVoiceInserts> MotifVoiceInserts::create(MotifModel model, const QString& shippedDir,
                                                             const QString& userDir)
{
    if (!motifHasInserts(model)) return nullptr;
    // User voices never carry data here: the user file is not read.
    return std::make_unique<MotifVoiceInserts>(
        buildMotifVoiceTables(model, shippedDir, userDir, false, MotifGm | MotifPresets | MotifKits));
}

MotifPartInserts MotifVoiceInserts::voiceInserts(int msb, int lsb, int program, bool kit) const
{
    if (kit || kitBank(msb, lsb)) {
        // Row 128 holds the GM kit, behind the 128 voices. The table is empty when the GM list did
        // not have exactly 128 lines, hence the size test.
        if (msb == 127) return m_tables.GMSounds.size() > 128 ? fromData(m_tables.GMSounds[128].Inserts) : defaults(0);
        if (msb == 63 && lsb == 32)
            for (const MotifVoice& v : m_tables.PresetDrums)
                if (v.CC00 == msb && v.CC32 == lsb && v.Patch == program) return fromData(v.Inserts);
        return defaults(0);
    }
    if (msb == 0 && lsb == 0) {
        // The row number is the program, so no search is needed.
        if (program >= 0 && program < 128 && m_tables.GMSounds.size() > size_t(program))
            return fromData(m_tables.GMSounds[size_t(program)].Inserts);
        return defaults(1);
    }
    // The user banks start at LSB 8 and fall through to the defaults.
    if (msb == 63 && lsb >= 0 && lsb < 8)
        for (const MotifVoice& v : m_tables.PresetSounds)
            if (v.CC00 == msb && v.CC32 == lsb && v.Patch == program) return fromData(v.Inserts);
    return defaults(1);
}

void MotifVoiceInserts::SetPatchInsertData(int msb, int lsb, int program)
{
    Current = voiceInserts(msb, lsb, program, false);
}

void MotifVoiceInserts::SetDrumsInsertData(int msb, int lsb, int program)
{
    Current = voiceInserts(msb, lsb, program, true);
}

MotifVoiceChoice MotifVoiceInserts::partVoice() const
{
    MotifVoiceChoice v;
    v.A = slotVoice(Current.A);
    v.B = slotVoice(Current.B);
    v.Connection = Current.Connection;
    return v;
}

std::optional<QString> MotifVoiceInserts::UpdateInserts(int part, const MotifInsertSwitches& on, IStripEffects* fx) const
{
    if (!on.on() || !fx || part < 0 || part > 15) return std::nullopt;
    if (!fx->chooseMotifVoice(part, partVoice())) return std::nullopt;
    return motifConnectionMark(Current.Connection);
}

std::optional<QString> MotifVoiceInserts::Step(int part, int msb, int lsb, int program, bool kit,
                                               const MotifInsertSwitches& on, IStripEffects* fx)
{
    // Leaving before the lookup keeps the earlier voice in Current while the switches are off.
    if (!on.on()) return std::nullopt;
    if (kit) SetDrumsInsertData(msb, lsb, program);
    else SetPatchInsertData(msb, lsb, program);
    return UpdateInserts(part, on, fx);
}

}  // namespace vlx
