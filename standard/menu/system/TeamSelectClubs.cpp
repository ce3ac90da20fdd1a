/*
 * Builds the two club lists by running a fixed id table and up to two extra ids through one
 * filter, which drops zeros, excluded clubs and whatever no longer fits.
 */
#include "standard/menu/system/TeamSelectClubs.h"

#include <initializer_list>

namespace {

constexpr int32_t kDivision1[18] = {21, 1, 2, 3, 4, 24, 5, 6, 7, 9, 10, 11, 12, 13, 14, 28, 16, 18};
constexpr int32_t kDivision2Head[18] = {19, 20, 22, 34, 23, 25, 26, 27, 8,
                                        35, 32, 15, 36, 29, 30, 17, 31, 33};

void Fill(TeamSelectClubs::List& list, const int32_t* head, int32_t headCount, int32_t tail0,
          int32_t tail1, std::initializer_list<int32_t> excluded) {
    // Clearing first leaves the slots past the count at 0.
    list = TeamSelectClubs::List{};
    auto add = [&](int32_t id) {
        if (id == 0 || list.count >= TeamSelectClubs::kSlots) {
            return;
        }
        for (int32_t x : excluded) {
            if (id == x) {
                return;
            }
        }
        list.ids[list.count++] = id;
    };
    for (int32_t i = 0; i < headCount; ++i) {
        add(head[i]);
    }
    add(tail0);
    add(tail1);
}

}  // namespace

void TeamSelectClubs::BuildTeamSelect(List lists[2]) {
    Fill(lists[0], kDivision1, 18, 0, 0, {});
    // Both extra ids are excluded as well, so this list ends with just the 18 table clubs.
    Fill(lists[1], kDivision2Head, 18, 226, 229, {226, 228, 229});
}

void TeamSelectClubs::BuildRival(bool existingClub, int32_t ownClub, List lists[2]) {
    // For a new club this is 0, an id the filter drops anyway, so no real club is excluded by it.
    const int32_t own = existingClub ? ownClub : 0;
    Fill(lists[0], kDivision1, 18, 0, 0, {own});
    // An existing club gets 228 and 229 after the table; a new one skips the 0 and gets 229 alone.
    Fill(lists[1], kDivision2Head, 18, existingClub ? 228 : 0, 229, {226, own});
}
