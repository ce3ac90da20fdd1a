#pragma once
// Reads of a node's parameter cells: ints and floats of cell k, and lists (a cell whose value
// points to {count, items}; item i's value points to {count, record cells}).
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"

inline int32_t FrParamInt(uint32_t cells, int32_t k) {
    return int32_t(FrCellWord(cells, k));
}
inline float FrParamFloat(uint32_t cells, int32_t k) {
    return FrCellFloat(cells, k);
}

struct FrParamList {
    uint32_t count = 0;
    uint32_t items = 0;

    // The list of cell k of `cells`; empty when the cell holds none.
    static FrParamList At(uint32_t cells, int32_t k) {
        FrParamList l;
        const uint32_t head = FrCellWord(cells, k);
        if (head < 4)
            return l;
        l.count = FrCellWord(head - 4, 0);  // the word at head
        l.items = FrCellWord(head, 0);      // the word at head + 4
        if (!l.items)
            l.count = 0;
        return l;
    }
    // The record cells of item i (0 outside the list).
    uint32_t Record(uint32_t i) const {
        return i < count ? FrCellWord(FrCellWord(items, int32_t(i)), 0) : 0;
    }
};
