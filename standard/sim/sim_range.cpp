/*
 * Sorts id and key pairs in place by key, with one insertion sort that takes the direction as a
 * comparison; a null array is left alone.
 */
#include "standard/sim/sim_range.h"

namespace {

// Insertion sort: the arrays are small and a fixed algorithm keeps runs repeatable.
template <typename Before>
void sortPairs(SimValuePair* pairs, int count, Before before) {
    if (pairs == nullptr) {
        return;
    }
    for (int i = 1; i < count; ++i) {
        const SimValuePair p = pairs[i];
        int j = i - 1;
        // The comparison is strict, so pairs with equal keys keep their input order.
        while (j >= 0 && before(p.key, pairs[j].key)) {
            pairs[j + 1] = pairs[j];
            --j;
        }
        pairs[j + 1] = p;
    }
}

}  // namespace

void sim_sort_pairs_ascending(SimValuePair* pairs, int count) {
    sortPairs(pairs, count, [](int32_t a, int32_t b) { return a < b; });
}

void sim_sort_pairs_descending(SimValuePair* pairs, int count) {
    sortPairs(pairs, count, [](int32_t a, int32_t b) { return a > b; });
}
