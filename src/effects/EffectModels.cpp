#include "effects/EffectModels.h"

#include "core/Instruments.h"

#include <algorithm>

namespace vlx {

QString InsertionTitle(const EffectModelDesc& m, int dsp)
{
    using Id = EffectModelId;
    switch (m.Id) {
    case Id::MotifXS:
    case Id::MotifXF:
        return QLatin1String(m.Id == Id::MotifXS ? "Motif-Rack XS Insert " : "Motif XF Insert ") +
               QLatin1Char(dsp % 2 == 0 ? 'A' : 'B');
    case Id::Tyros1: return QStringLiteral("Tyros - DSP") + QString::number(dsp);
    default: break;
    }
    return QString(m.Name).remove(QLatin1Char(' ')) + QStringLiteral(" - DSP") + QString::number(dsp);
}

QString MotifInsertionPartLabel(int dsp) { return QStringLiteral("Ch. ") + QString::number(dsp / 2 + 1); }

PartMenuShape InsertionPartMenu(const EffectModelDesc& m, int dsp)
{
    using Id = EffectModelId;
    switch (m.Id) {
    case Id::Tyros1:
    case Id::Tyros2: return dsp == 6 ? PartMenuShape{true, true} : PartMenuShape{};
    case Id::Tyros3: return dsp == 7 ? PartMenuShape{true, true} : PartMenuShape{};
    case Id::Tyros4:
    case Id::Tyros5: return PartMenuShape{dsp == 7, false};
    case Id::PSRS970: return PartMenuShape{dsp == 4, false};
    case Id::Genos:
    case Id::PSRSX900: return PartMenuShape{true, false};
    default: return {};
    }
}

QString PartEqTitle(int code, bool german)
{
    const EffectModelDesc* m = EffectModel(code);
    const bool partEq = m && std::any_of(m->Windows.begin(), m->Windows.end(), [](const EffectWindowSlot& w) {
        return w.Kind == EffectWindowKind::KorgPartEQ || w.Kind == EffectWindowKind::Integra7PartEQ;
    });
    if (!partEq) return {};
    return InstrumentNameByCode(code) + (german ? QStringLiteral(" - Spuren EQ") : QStringLiteral(" - Part EQ"));
}

bool IsTwoByteInsertionType(const EffectModelDesc& m, int msb, int lsb) { return m.twoByteInsertionType(msb, lsb); }

bool TwoByteEffectType(int msb, int lsb)
{
    for (const EffectModelDesc& m : EffectModels())
        if (m.Id == EffectModelId::Genos) return IsTwoByteInsertionType(m, msb, lsb);
    return false;
}

}  // namespace vlx
