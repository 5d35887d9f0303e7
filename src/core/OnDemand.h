#pragma once
// A large block of song values that takes its memory at the first look at
// it: a song read only to be saved, listed or timed then never fills the
// hundreds of kilobytes its channel records and parameter tables hold, nor
// moves them when it replaces another song.
#include <atomic>
#include <memory>

namespace vlx {

// Holds one T, made by `Init` (after default construction) at the first
// access, const or not, from any thread: every access sees the same block,
// so a reference taken once stays valid until the holder is reset, moved
// from or destroyed. A copy copies the block (a copy of an unmade one stays
// unmade); a move takes the block and leaves the source unmade, so it reads
// as freshly made again.
template <class T, void (*Init)(T&)>
class OnDemand {
public:
    OnDemand() noexcept = default;
    ~OnDemand() { delete block_.load(std::memory_order_relaxed); }
    OnDemand(const OnDemand& o) : block_(copyOf(o)) {}
    OnDemand& operator=(const OnDemand& o)
    {
        if (this != &o) delete block_.exchange(copyOf(o), std::memory_order_acq_rel);
        return *this;
    }
    OnDemand(OnDemand&& o) noexcept : block_(o.block_.exchange(nullptr, std::memory_order_acq_rel)) {}
    OnDemand& operator=(OnDemand&& o) noexcept
    {
        if (this != &o)
            delete block_.exchange(o.block_.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_acq_rel);
        return *this;
    }

    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }
    // Raises std::bad_alloc when the block cannot be made.
    T* get() const
    {
        T* b = block_.load(std::memory_order_acquire);
        return b ? b : make();
    }

    // The block when it was made, else null; makes nothing.
    const T* made() const noexcept { return block_.load(std::memory_order_acquire); }
    // Drops the block: the next access makes it afresh.
    void reset() noexcept { delete block_.exchange(nullptr, std::memory_order_acq_rel); }

private:
    static T* copyOf(const OnDemand& o)
    {
        const T* b = o.made();
        return b ? new T(*b) : nullptr;
    }

    [[gnu::noinline]] T* make() const
    {
        std::unique_ptr<T> fresh(new T);
        Init(*fresh);
        T* expected = nullptr;
        // Another thread may have made it meanwhile: its block is kept.
        if (block_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return fresh.release();
        return expected;
    }

    mutable std::atomic<T*> block_{nullptr};
};

}  // namespace vlx
