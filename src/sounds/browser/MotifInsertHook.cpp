/*
 * Hands a chosen voice or kit to its model's insertion lookup, kept per code between calls, and
 * passes on any mark that comes back.
 */
#include "sounds/browser/MotifInsertHook.h"

#include "effects/IStripEffects.h"

namespace vlx {

MotifVoiceInserts* MotifInsertHook::lookup(int code)
{
    const std::optional<MotifModel> m = motifModelOfCode(code);
    if (!m || !motifHasInserts(*m)) return nullptr;
    // A new code gets a null slot; if create yields null, the next call tries again.
    auto& slot = m_lookups[code];
    if (!slot) slot = MotifVoiceInserts::create(*m, m_env.ShippedDir, m_env.UserDir);
    return slot.get();
}

void MotifInsertHook::operator()(int strip, int msb, int lsb, int program, bool kit)
{
    // ShowMark may be unset: the step still runs, its mark is dropped.
    if (!m_env.MainCode || !m_env.StripCode || !m_env.Switches || !m_env.Effects) return;
    const int code = m_env.StripCode(strip);
    // The effect track serves the main output's model only.
    if (code != m_env.MainCode()) return;
    MotifVoiceInserts* l = lookup(code);
    if (!l) return;
    // Freed on return, so the pointer Step gets is valid for this call only.
    const std::unique_ptr<IStripEffects> fx = m_env.Effects();
    const std::optional<QString> mark = l->Step(strip, msb, lsb, program, kit, m_env.Switches(), fx.get());
    if (mark && m_env.ShowMark) m_env.ShowMark(strip, *mark);
}

}  // namespace vlx
