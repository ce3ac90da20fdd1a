/*
 * Turns the rows of one master table into staff offers. Rows with an id out of range are skipped,
 * so the offers are packed without gaps while rows remembers where each came from; both arrays
 * need room for kMax elements.
 */
#include "standard/menu/system/StartStaffCandidates.h"

#include <cstring>

#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_squad.h"

namespace {

int32_t Word(const uint8_t* row, int32_t n) {
    int32_t v = 0;
    // Copies the bytes because the row pointer need not be aligned for an int32_t.
    std::memcpy(&v, row + 4 * n, 4);
    return v;
}

}  // namespace

int32_t StartStaffCandidates::TableOf(int32_t step, bool existingClub) {
    if (step == kManager) {
        return existingClub ? 18 : 15;
    }
    return existingClub ? 19 : 16;
}

int32_t StartStaffCandidates::Build(int32_t step, bool existingClub, StaffOffer* out,
                                    int32_t* rows) {
    const int32_t table = TableOf(step, existingClub);
    // Table 15 rows lead with a word the steps do not read.
    const int32_t first = table == 15 ? 1 : 0;
    // Table 15 gives 4 * (1 + 3) = 16 bytes with the id in word 1; the others give 12 bytes with
    // it in word 0.
    const int32_t rowSize = 4 * (first + 3);
    const int32_t idLimit = step == kManager ? 679 : 308;
    const int32_t count = sim_master_count(table);
    int32_t n = 0;
    for (int32_t r = 0; r < count && n < kMax; ++r) {
        const uint8_t* row = sim_master_row(table, r, rowSize);
        const int32_t id = Word(row, first);
        if (!sim_in_open_range(id, 0, idLimit)) {
            continue;
        }
        StaffOffer& c = out[n];
        c = StaffOffer{};
        c.kind = step == kManager ? 0 : 1;
        if (step == kManager) {
            sim_make_manager_entry(c.staff, id);
        } else {
            sim_make_scout_entry(c.staff, id);
        }
        const int32_t years = Word(row, first + 1);
        const int32_t salary = Word(row, first + 2);
        c.staff.contract_years = static_cast<uint8_t>(years);
        c.staff.salary = salary;
        // Uses the years as stored in a byte, so the cost matches the entry: 3 years at 200 make
        // 600.
        c.cost = static_cast<int32_t>(c.staff.contract_years) * salary;
        // If row 1 is skipped, row 2 lands in out[1] and rows[1] is 2.
        rows[n] = r;
        ++n;
    }
    return n;
}
