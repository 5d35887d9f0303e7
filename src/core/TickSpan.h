#pragma once
// The ticks from `from` to `to` (both included) within which the changes of
// an edit lie; empty while nothing was added.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace vlx {

struct TickSpan {
    int32_t from = std::numeric_limits<int32_t>::max();
    int32_t to = std::numeric_limits<int32_t>::min();

    bool empty() const { return from > to; }
    void add(int32_t tick)
    {
        from = std::min(from, tick);
        to = std::max(to, tick);
    }
    void add(const TickSpan& o)
    {
        if (o.empty()) return;
        add(o.from);
        add(o.to);
    }
    bool operator==(const TickSpan&) const = default;
};

}  // namespace vlx
