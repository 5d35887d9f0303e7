#pragma once
// The row of a model code in one family's table of rows.
#include <algorithm>
#include <vector>

namespace vlx {

// nullptr for a code of another family.
template <class Row>
const Row* rowOfCode(const std::vector<Row>& rows, int code)
{
    auto it = std::find_if(rows.begin(), rows.end(), [code](const Row& d) { return d.Code == code; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace vlx
