#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace linelist {

// The order that sorts lines by one column's texts, as spreadsheets sort:
// numbers by value before other texts (byte order of their UTF-8), empty
// cells last whichever the direction; equal texts keep their order. Element
// i of the result is the line that goes to place i.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& texts, char decimalSeparator,
                                     bool descending);

}  // namespace linelist
