#include "effects/EffectOutput.h"

#include "playback/LiveOutput.h"

#include <QTimer>

namespace vlx {

LiveEffectOutput::LiveEffectOutput(TLiveOutput& live, ScheduleFn schedule)
    : m_live(live),
      m_queue(schedule ? std::move(schedule)
                       : ScheduleFn([](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); }))
{
}

LiveEffectOutput::~LiveEffectOutput() = default;

bool LiveEffectOutput::SendSysexLive(const QByteArray& body)
{
    if (!m_queue.Busy()) return m_live.SendSysexLive(body);
    // Behind a pause a message waits its turn, kept only while the output is live.
    if (!m_live.MainOutputLive()) return false;
    TLiveOutput* live = &m_live;
    m_queue.Send([live, body] { live->SendSysexLive(body); });
    m_heldSincePause = true;
    return true;
}

void LiveEffectOutput::Pause(int ms)
{
    if (ms <= 0) return;
    // One pause after a message that went out, or after the last one that
    // waits; a second pause with no message between adds nothing.
    if (m_queue.Busy() && !m_heldSincePause) return;
    m_queue.Then(ms, {});
    m_heldSincePause = false;
}

}  // namespace vlx
