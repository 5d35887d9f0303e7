#pragma once
// A single-producer single-consumer ring of floats without locks: the player
// thread writes, the device callback reads.
#include <atomic>
#include <cstddef>
#include <vector>

namespace vlx {

class SpscFifo {
public:
    explicit SpscFifo(size_t capacity) : m_buf(capacity + 1) {}
    size_t capacity() const { return m_buf.size() - 1; }
    size_t readable() const
    {
        const size_t w = m_write.load(std::memory_order_acquire), r = m_read.load(std::memory_order_acquire);
        return w >= r ? w - r : w + m_buf.size() - r;
    }
    size_t writable() const { return capacity() - readable(); }
    // Writes all of `n` or nothing; false when there is no room.
    bool write(const float* data, size_t n)
    {
        if (n > writable()) return false;
        size_t w = m_write.load(std::memory_order_relaxed);
        for (size_t i = 0; i < n; ++i) {
            m_buf[w] = data[i];
            if (++w == m_buf.size()) w = 0;
        }
        m_write.store(w, std::memory_order_release);
        return true;
    }
    // Reads up to `n`; returns how many were read.
    size_t read(float* data, size_t n)
    {
        n = std::min(n, readable());
        size_t r = m_read.load(std::memory_order_relaxed);
        for (size_t i = 0; i < n; ++i) {
            data[i] = m_buf[r];
            if (++r == m_buf.size()) r = 0;
        }
        m_read.store(r, std::memory_order_release);
        return n;
    }

    // Drops everything readable now (the reader's side).
    void discard() { m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release); }

private:
    std::vector<float> m_buf;
    std::atomic<size_t> m_write{0};
    std::atomic<size_t> m_read{0};
};

}  // namespace vlx
