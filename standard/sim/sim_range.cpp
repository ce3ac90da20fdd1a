#include "standard/sim/sim_range.h"

bool sim_in_open_range(int value, int lo, int hi) {
    return lo < value && value < hi;
}

bool sim_is_index(int value, int count) {
    return value >= 0 && value < count;
}

void sim_clamp_index(int& value, int count) {
    if (value < 0) {
        value = 0;
    } else if (value >= count) {
        value = count - 1;
    }
}

void sim_clamp_range(int& value, int lo, int hi) {
    if (value < lo) {
        value = lo;
    } else if (value >= hi) {
        value = hi - 1;
    }
}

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
