#include "effects/EffectOutput.h"

#include "playback/LiveOutput.h"

#include <QTimer>

namespace vlx {

LiveEffectOutput::LiveEffectOutput(TLiveOutput& live, ScheduleFn schedule)
    : m_live(live), m_schedule(std::move(schedule))
{
    if (!m_schedule) m_schedule = [](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); };
}

LiveEffectOutput::~LiveEffectOutput() = default;

bool LiveEffectOutput::SendSysexLive(const QByteArray& body)
{
    if (!m_waiting) return m_live.SendSysexLive(body);
    if (!m_live.MainOutputLive()) return false;
    m_held.push_back({body, 0});
    return true;
}

void LiveEffectOutput::Pause(int ms)
{
    if (ms <= 0) return;
    // Behind a pause the last message still waits: its own pause follows it.
    if (!m_held.empty()) m_held.back().PauseMs = ms;
    else if (!m_waiting) wait(ms);
}

void LiveEffectOutput::wait(int ms)
{
    m_waiting = true;
    m_schedule(ms, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired()) return;
        m_waiting = false;
        pump();
    });
}

void LiveEffectOutput::pump()
{
    while (!m_waiting && !m_held.empty()) {
        const Held h = m_held.front();
        m_held.pop_front();
        if (m_live.SendSysexLive(h.Body) && h.PauseMs > 0) wait(h.PauseMs);
    }
}

}  // namespace vlx
