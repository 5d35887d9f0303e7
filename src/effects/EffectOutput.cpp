#include "effects/EffectOutput.h"

#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"

namespace vlx {

bool LiveEffectOutput::SendSysexLive(const QByteArray& body) { return m_live.SendSysexLive(body); }

// The player's own pause, the one its start pacing uses (a no-op in tests).
void LiveEffectOutput::Pause(int ms)
{
    if (TMidiPlayer* p = m_live.Player(); p && p->Pause) p->Pause(ms);
}

}  // namespace vlx
