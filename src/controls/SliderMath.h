#pragma once
// Small numeric helpers shared by the slider value logic. Positions and
// values go through double arithmetic; these helpers keep the conversions
// to whole numbers well defined for any input (no undefined float-to-int
// casts, no NaN leaking into a stored value).
#include <cmath>
#include <limits>

namespace vlx {

// A slider value that was never assigned. No assignable value equals it, so
// the first assignment of any value always places the thumb and notifies.
inline constexpr int kUnsetValue = -99999;

enum class TOrientation { Horizontal, Vertical };

// Toward zero; non-finite input gives 0.
inline double TruncD(double x)
{
    return std::isfinite(x) ? std::trunc(x) : 0.0;
}

// Nearest integer, halves to even (63.5 -> 64, 62.5 -> 62), clamped to the
// int range; NaN gives 0.
inline int RoundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (x <= lo)
        return std::numeric_limits<int>::min();
    if (x >= hi)
        return std::numeric_limits<int>::max();
    double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        r = 2.0 * std::round(x / 2.0);  // an exact half goes to the even neighbour
    return static_cast<int>(r);
}

}  // namespace vlx
