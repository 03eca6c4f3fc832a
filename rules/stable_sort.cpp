#include "rules/stable_sort.h"

#include <algorithm>

namespace description {

// Runs of width 1, 2, 4... are merged from one buffer into the other.
void StableSort(std::vector<int>& numbers, Before before, const void* context) {
    const size_t n = numbers.size();
    std::vector<int> other(n);
    int* from = numbers.data();
    int* to = other.data();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            const size_t middle = std::min(low + width, n);
            const size_t high = std::min(middle + width, n);
            size_t i = low;
            size_t j = middle;
            size_t k = low;
            // The right run's number goes first only when it comes strictly
            // before: that keeps equal numbers in their order.
            while (i < middle && j < high) {
                to[k++] = before(from[j], from[i], context) ? from[j++] : from[i++];
            }
            while (i < middle) to[k++] = from[i++];
            while (j < high) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != numbers.data()) numbers.swap(other);
}

}  // namespace description
