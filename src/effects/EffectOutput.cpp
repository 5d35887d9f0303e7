#include "effects/EffectOutput.h"

#include "playback/LiveOutput.h"

namespace vlx {

bool LiveEffectOutput::SendSysexLive(const QByteArray& body) { return m_live.SendSysexLive(body); }

}  // namespace vlx
