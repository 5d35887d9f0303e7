/*
 * Turns rows of the effect model table into window titles, part labels and part menu shapes, and
 * tells which effect types take two-byte parameters. The functions keep no state, so they can be
 * called in any order.
 */
#include "effects/EffectModels.h"

#include "core/Instruments.h"

#include <algorithm>

namespace vlx {

QString InsertionTitle(const EffectModelDesc& m, int dsp)
{
    QString t = m.InsertionTitle.isEmpty() ? QString(m.Name).remove(QLatin1Char(' ')) + QStringLiteral(" - DSP%n")
                                           : m.InsertionTitle;
    // Even blocks become A and odd ones B, in step with MotifInsertionPartLabel: blocks 6 and 7
    // are A and B of "Ch. 4".
    t.replace(QLatin1String("%ab"), QString(QLatin1Char(dsp % 2 == 0 ? 'A' : 'B')));
    return t.replace(QLatin1String("%n"), QString::number(dsp));
}

QString MotifInsertionPartLabel(int dsp) { return QStringLiteral("Ch. ") + QString::number(dsp / 2 + 1); }

PartMenuShape InsertionPartMenu(const EffectModelDesc& m, int dsp)
{
    // Tested first, so MicOnly has no say on such a model.
    if (m.MicAllBlocks) return PartMenuShape{true, false};
    if (dsp == m.MicBlock) return PartMenuShape{true, m.MicOnly};
    return {};
}

QString PartEqTitle(int code, bool german)
{
    const EffectModelDesc* m = EffectModel(code);
    const bool partEq = m && std::any_of(m->Windows.begin(), m->Windows.end(), [](const EffectWindowSlot& w) {
        return IsSongEventPartEq(w.Kind);
    });
    if (!partEq) return {};
    return InstrumentNameByCode(code) + (german ? QStringLiteral(" - Spuren EQ") : QStringLiteral(" - Part EQ"));
}

bool IsTwoByteInsertionType(const EffectModelDesc& m, int msb, int lsb) { return m.twoByteInsertionType(msb, lsb); }

bool TwoByteEffectType(int msb, int lsb)
{
    // The first marked row alone decides.
    for (const EffectModelDesc& m : EffectModels())
        if (m.GenericTwoByteTypes) return IsTwoByteInsertionType(m, msb, lsb);
    return false;
}

}  // namespace vlx
