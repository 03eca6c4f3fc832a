// One sort for every list the program orders. It is compiled once, however
// many kinds of list use it: a list of anything is ordered through the
// numbers of its items' places.
#pragma once

#include <vector>

namespace description {

// Whether a comes before b, given what the caller passes along.
using Before = bool (*)(int a, int b, const void* context);

// Orders the numbers by before; numbers that neither comes before keep
// their order. A merge sort: O(n log n) comparisons whatever the input.
void StableSort(std::vector<int>& numbers, Before before, const void* context);

}  // namespace description
