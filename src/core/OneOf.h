#pragma once
#include <algorithm>
#include <initializer_list>

namespace vlx {

// Whether `v` is one of the numbers of `set` (model codes, bank bytes).
inline bool OneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

}  // namespace vlx
