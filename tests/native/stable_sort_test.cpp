#include "rules/stable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using description::StableSort;

// Items are (key, place); only the key is compared, so a sort that is not
// stable shows in the places.
using Item = std::pair<int, int>;

bool KeyBefore(int a, int b, const void* items) {
    const auto& all = *static_cast<const std::vector<Item>*>(items);
    return all[a].first < all[b].first;
}

TEST(StableSort, OrdersAsTheLibrarysStableSortDoesForEveryLengthAndSpreadOfKeys) {
    std::mt19937 random(7);
    // Lengths around the powers of two, where the merged runs end unevenly.
    for (int length : {0, 1, 2, 3, 7, 8, 9, 31, 32, 33, 100, 1000, 4097}) {
        for (int keys : {1, 3, 1000000}) {
            std::vector<Item> items;
            for (int i = 0; i < length; ++i) {
                items.push_back({static_cast<int>(random() % keys), i});
            }
            std::vector<int> order(items.size());
            for (int i = 0; i < length; ++i) order[i] = i;
            StableSort(order, KeyBefore, &items);

            std::vector<Item> expected = items;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Item& a, const Item& b) { return a.first < b.first; });
            std::vector<Item> sorted;
            for (int i : order) sorted.push_back(items[i]);
            EXPECT_EQ(sorted, expected) << length << " items, " << keys << " keys";
        }
    }
}

TEST(StableSort, SortsNumbersThemselvesWhateverOrderTheyComeIn) {
    const auto less = [](int a, int b, const void*) { return a < b; };
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {{1, 10, 100, 11, 2, 20, 3}, {1, 2, 3, 10, 11, 20, 100}},
        {{-3, 7, -3, 0}, {-3, -3, 0, 7}},
        {{2147483647, -2147483647 - 1}, {-2147483647 - 1, 2147483647}},
    };
    for (const auto& [numbers, expected] : cases) {
        std::vector<int> sorted = numbers;
        StableSort(sorted, less, nullptr);
        EXPECT_EQ(sorted, expected);
    }
}

}  // namespace
