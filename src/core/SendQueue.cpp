/*
 * Runs the queued steps in order from one loop; a step with a gap leaves the loop, and its timer
 * enters it again.
 */
#include "core/SendQueue.h"

#include <algorithm>
#include <utility>

namespace vlx {

void SendQueue::Then(int gapMs, std::function<void()> send)
{
    const int gap = std::max(0, gapMs) + std::exchange(m_pendingGap, 0);
    m_steps.push_back({gap, std::move(send)});
    // A step queued by a running step waits its turn in that run.
    if (!m_running && !m_inRun) run();
}

void SendQueue::run()
{
    m_inRun = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inRun};
    while (!m_steps.empty()) {
        Step& front = m_steps.front();
        if (front.GapMs > 0 && m_after) {
            m_running = true;
            // The gap is zeroed first, so the loop sends this step when it returns instead of
            // waiting again.
            const int ms = std::exchange(front.GapMs, 0);
            // Lets a timer that outlives the queue end without touching it.
            std::weak_ptr<bool> alive = m_alive;
            m_after(ms, [this, alive] {
                if (alive.expired()) return;
                m_running = false;
                run();
            });
            return;
        }
        std::function<void()> send = std::move(front.Send);
        m_steps.pop_front();
        if (send) send();
    }
}

}  // namespace vlx
