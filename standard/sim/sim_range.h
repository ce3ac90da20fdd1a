#pragma once
// Range tests, clamps and value-pair sorts shared by the whole season database.
// Module of the season data; it uses nothing else.
#include <cstddef>
#include <cstdint>

// {id or index, key}: the element of the pair sorts.
struct SimValuePair {
    int32_t id;
    int32_t key;
};
static_assert(sizeof(SimValuePair) == 8);

// lo < value < hi, both bounds excluded.
inline bool sim_in_open_range(int value, int lo, int hi) {
    return lo < value && value < hi;
}
// 0 <= value < count.
inline bool sim_is_index(int value, int count) {
    return value >= 0 && value < count;
}
// Below 0 becomes 0, at or above count becomes count - 1.
inline void sim_clamp_index(int& value, int count) {
    if (value < 0) {
        value = 0;
    } else if (value >= count) {
        value = count - 1;
    }
}
// Below lo becomes lo, at or above hi becomes hi - 1 (tested in that order).
inline void sim_clamp_range(int& value, int lo, int hi) {
    if (value < lo) {
        value = lo;
    } else if (value >= hi) {
        value = hi - 1;
    }
}
// By key, smallest first / largest first; the order of equal keys is not fixed by callers.
void sim_sort_pairs_ascending(SimValuePair* pairs, int count);
void sim_sort_pairs_descending(SimValuePair* pairs, int count);

// Value-returning forms of the clamps for expressions.
inline int sim_clamped_index(int value, int count) {
    sim_clamp_index(value, count);
    return value;
}
inline int sim_clamped_range(int value, int lo, int hi) {
    sim_clamp_range(value, lo, hi);
    return value;
}

// Clamps a stored field into [lo, hi) as sim_clamp_range does; 1 when it changed, else 0.
template <typename T>
int sim_clamp_field(T& field, int lo, int hi) {
    int v = field;
    sim_clamp_range(v, lo, hi);
    if (v == field) {
        return 0;
    }
    field = static_cast<T>(v);
    return 1;
}

// Forces the last unit of a fixed name buffer to 0; 1 when it changed, else 0.
template <size_t N>
int sim_terminate_name(uint16_t (&name)[N]) {
    if (name[N - 1] == 0) {
        return 0;
    }
    name[N - 1] = 0;
    return 1;
}
