/*
 * Counts the hall of fame's filled places up to the first free one and splits that count into
 * pages and rows.
 */
#include "standard/menu/event/HallOfFameRules.h"

#include "standard/sim/sim_history.h"

int32_t HallOfFameCount() {
    int32_t n = 0;
    while (n < 50 && sim_hall_of_fame_entry(n).player_id != 0) {
        ++n;
    }
    return n;
}

int32_t HallOfFamePages(int32_t count) {
    const int32_t pages = (count + 9) / 10;
    return pages < 1 ? 1 : pages;
}

int32_t HallOfFameRowsOn(int32_t count, int32_t page) {
    // With 23 members, page 2 gives 3 rows and page 3 gives -7, clamped to 0.
    const int32_t k = count - 10 * page;
    return k < 0 ? 0 : k > 10 ? 10 : k;
}
