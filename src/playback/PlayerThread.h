#pragma once
// The player thread: one play step per millisecond of the player's clock.
// The step gate (Tag) says what the next step does:
//   0 play step next, 1 play step running, 2 pump step next (VST audio),
//   3 pump step running, 99 parked (steps do nothing).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vlx {

class TMidiPlayer;

class TMidiPlayerThread {
public:
    explicit TMidiPlayerThread(TMidiPlayer& player);
    // Parks the thread, tells it to end and waits for it.
    ~TMidiPlayerThread();
    // Starts the thread; the player calls it once its own link to this
    // object is set, which the thread reads.
    void Start();
    // Ends the thread and waits for it (before the player lets go of it).
    void Join();
    TMidiPlayerThread(const TMidiPlayerThread&) = delete;
    TMidiPlayerThread& operator=(const TMidiPlayerThread&) = delete;

    std::atomic<int32_t> Tag{99};
    std::atomic<bool> WorkingFlag{false};
    // Held for the whole of each step; parking takes it to wait out a running step.
    std::mutex StepMutex;

private:
    void Execute();

    TMidiPlayer& m_player;
    std::atomic<bool> m_terminate{false};
    std::thread m_thread;
};

}  // namespace vlx
