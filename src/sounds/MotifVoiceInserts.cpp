#include "sounds/MotifVoiceInserts.h"

#include "effects/EffectCatalogue.h"
#include "effects/EffectState.h"

namespace vlx {

namespace {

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

bool kitBank(int msb, int lsb) { return msb == 127 || (msb == 63 && (lsb == 32 || lsb == 40)); }

void setByte(TypMidiEvent* e, int i, int v)
{
    if (e && i < e->Meta.size()) e->Meta[i] = char(uint8_t(v));
}

void off(TypMidiEvent* e)
{
    if (e) e->DLength = 0;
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
        if (msb == 127) return m_tables.GMSounds.size() > 128 ? fromData(m_tables.GMSounds[128].Inserts) : defaults(0);
        if (msb == 63 && lsb == 32)
            for (const MotifVoice& v : m_tables.PresetDrums)
                if (v.CC00 == msb && v.CC32 == lsb && v.Patch == program) return fromData(v.Inserts);
        return defaults(0);
    }
    if (msb == 0 && lsb == 0) {
        if (program >= 0 && program < 128 && m_tables.GMSounds.size() > size_t(program))
            return fromData(m_tables.GMSounds[size_t(program)].Inserts);
        return defaults(1);
    }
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

std::optional<QString> MotifVoiceInserts::UpdateInserts(int part, const MotifInsertSwitches& on,
                                                        MotifInsertState* state, const MotifInsertEntry& entry,
                                                        const EffectCatalogueView* types) const
{
    if (!on.on() || !state || part < 0 || part > 15) return std::nullopt;
    // Before the rack's effect track is built its templates are not there.
    if (!state->Inserts[size_t(2 * part)].DSPData.FxType) return std::nullopt;
    if (!types) {
        const QString model = m_tables.Model == MotifModel::XS ? QStringLiteral("MotifXS") : QStringLiteral("MotifXF");
        types = TheEffectCatalogue(model).findView(model, QStringLiteral("insertion"));
    }
    const int c = Current.Connection;
    state->Connection[size_t(2 * part)] = uint8_t(c);
    state->Connection[size_t(2 * part + 1)] = uint8_t(c);
    TMotifInsertRecord& a = state->Inserts[size_t(2 * part)];
    if (a.ConnectType) {
        a.ConnectType->DLength = 0;
        setByte(a.ConnectType, 7, c);
    }
    for (int slot = 0; slot < 2; ++slot) {
        const MotifSlotSetting& s = slot == 0 ? Current.A : Current.B;
        TMotifXSInsertData& d = state->Inserts[size_t(2 * part + slot)].DSPData;
        const bool known = s.Type >= 0 && s.Type <= 53 && types;
        const int msb = known ? types->GetFxMSB(s.Type) : 0;
        const int lsb = known ? types->GetFxLSB(s.Type) : 0;
        d.MSB = msb;
        d.LSB = lsb;
        setByte(d.FxType, 7, msb);
        setByte(d.FxType, 8, lsb);
        if (entry) entry(part, slot, s);
        off(d.FxType);
        off(d.Preset);
        for (TypMidiEvent* p : d.Parameter) off(p);
    }
    return motifConnectionMark(c);
}

std::optional<QString> MotifVoiceInserts::Step(int part, int msb, int lsb, int program, bool kit,
                                               const MotifInsertSwitches& on, MotifInsertState* state,
                                               const MotifInsertEntry& entry, const EffectCatalogueView* types)
{
    if (!on.on()) return std::nullopt;
    if (kit) SetDrumsInsertData(msb, lsb, program);
    else SetPatchInsertData(msb, lsb, program);
    return UpdateInserts(part, on, state, entry, types);
}

}  // namespace vlx
