#pragma once
// Live sends one after the other: a step waits for every step queued before
// it and then for its own gap; a step without a gap behind an idle queue
// runs at once. Nothing ever sleeps: gaps run on the owner's `After` timer
// (a window's timer, a test's hand-driven clock); without one every step
// runs at once.
#include <deque>
#include <functional>
#include <memory>

namespace vlx {

class SendQueue {
public:
    using Timer = std::function<void(int ms, std::function<void()> done)>;
    explicit SendQueue(Timer after) : m_after(std::move(after)) {}

    // Runs `send` `gapMs` milliseconds after the step before it has run.
    void Then(int gapMs, std::function<void()> send);
    void Send(std::function<void()> send) { Then(0, std::move(send)); }
    // The next step queued waits `ms` more (added to its own gap).
    void Gap(int ms) { m_pendingGap += ms < 0 ? 0 : ms; }
    bool Busy() const { return m_running || !m_steps.empty(); }
    size_t Waiting() const { return m_steps.size(); }

private:
    struct Step {
        int GapMs = 0;
        std::function<void()> Send;
    };
    void run();
    Timer m_after;
    std::deque<Step> m_steps;
    bool m_running = false;  // a timer is pending for the front step
    bool m_inRun = false;    // run() is sending steps
    int m_pendingGap = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace vlx
