#pragma once
// The song's mutex. The player thread reads the song's events, tracks, tempo
// and zone tables and the channel records while the user interface edits
// them: the player holds the mutex for each pass over the due events, and
// every piece of code that changes events, tempo, zones or channel records
// holds it too, through the RAII guard below.
//
// The mutex is recursive so that an edit may call other edits that take the
// guard themselves. It does not move with a song: a moved-to song keeps its
// own mutex (moving a song is only done while nothing plays).
#include <mutex>

namespace vlx {

class TSongMutex {
public:
    TSongMutex() = default;
    TSongMutex(const TSongMutex&) = delete;
    TSongMutex& operator=(const TSongMutex&) = delete;
    TSongMutex(TSongMutex&&) noexcept {}
    TSongMutex& operator=(TSongMutex&&) noexcept { return *this; }

    void lock() { m_mutex.lock(); }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds the song's mutex for its lifetime:  SongLock lock(song);
class SongLock {
public:
    template <class S>
    explicit SongLock(S& song) : m_guard(song.Mutex)
    {
    }
    explicit SongLock(TSongMutex& m) : m_guard(m) {}
    SongLock(const SongLock&) = delete;
    SongLock& operator=(const SongLock&) = delete;

private:
    std::lock_guard<TSongMutex> m_guard;
};

}  // namespace vlx
