/*
 * Unrolls a compact list of flag strings into the fixed entry table when the component is
 * constructed, numbering pages and slots separately for each category.
 */
#include "standard/human3d/PkbSlotTable.h"

namespace {

struct Run {
    int32_t category;
    const char* flags;  // one character per entry, in order
};
constexpr Run kRuns[] = {
    {0, "00001000101000"}, {1, "00000000000000000010000"},
    {2, "1111111111110"},  {3, "01"},
    {4, "0101"},           {5, "00"},
    {6, "0101"},
};

}  // namespace

PkbSlotTable::PkbSlotTable() {
    (void)spare_;
    (void)words_;
    int32_t n = 0;
    for (const Run& run : kRuns) {
        const int32_t c = run.category;
        for (const char* f = run.flags; *f != '\0' && n < kEntries; ++f, ++n) {
            const int32_t page = currentPage_[c];
            entry_[n] = {c, *f == '1' ? 1 : 0, page, slotCount_[c][page]};
            // The page advances as soon as its twelfth slot is taken: the 14 entries of category 0
            // fill slots 0-11 of page 0, then slots 0 and 1 of page 1.
            if (++slotCount_[c][page] > kSlotsPerPage - 1 && page + 1 < kPages) {
                ++currentPage_[c];
            }
        }
    }
}

PkbComponent* PkbSlotTable::Make() {
    return new PkbSlotTable();
}
