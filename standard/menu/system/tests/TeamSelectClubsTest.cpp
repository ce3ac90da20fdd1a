/*
 * Checks the club lists, one per division, offered when choosing a club and when choosing a rival.
 * Results are compared as whole vectors where the display order matters, and by count, last id and
 * membership for the rival lists.
 */
#include "standard/menu/system/TeamSelectClubs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int32_t> Ids(const TeamSelectClubs::List& l) {
    return {l.ids, l.ids + l.count};
}
bool Has(const TeamSelectClubs::List& l, int32_t id) {
    const std::vector<int32_t> v = Ids(l);
    return std::find(v.begin(), v.end(), id) != v.end();
}

TEST(TeamSelectClubs, TheClubChoiceListsEighteenADivisionWithoutTheAliases) {
    TeamSelectClubs::List lists[2];
    TeamSelectClubs::BuildTeamSelect(lists);
    // Together the two lists hold the ids 1 to 36 once each, in a set order rather than by number.
    EXPECT_EQ(Ids(lists[0]), (std::vector<int32_t>{21, 1, 2, 3, 4, 24, 5, 6, 7, 9, 10, 11, 12, 13,
                                                   14, 28, 16, 18}));
    EXPECT_EQ(Ids(lists[1]), (std::vector<int32_t>{19, 20, 22, 34, 23, 25, 26, 27, 8, 35, 32, 15,
                                                   36, 29, 30, 17, 31, 33}));
    for (const auto& l : lists) {
        for (int32_t id : {0, 226, 228, 229}) {
            EXPECT_FALSE(Has(l, id)) << id;
        }
    }
}

TEST(TeamSelectClubs, TheRivalChoiceLeavesOutTheOwnClub) {
    const struct {
        bool existing;
        int32_t own;
        int32_t count0, count1;
        int32_t last1;  // the last club of division 2
    } cases[] = {
        {false, 5, 18, 19, 229},  // a new club: nothing but 226 is left out; 229 ends the list
        {true, 5, 17, 20, 229},   // an existing club in division 1
        {true, 31, 18, 19, 229},  // an existing club in division 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        TeamSelectClubs::List lists[2];
        // An existing club adds both 228 and 229 to the 18 of division 2 and then loses itself: 18
        // + 2 = 20 for club 5, 19 for club 31. A new club adds only 229.
        TeamSelectClubs::BuildRival(c.existing, c.own, lists);
        EXPECT_EQ(lists[0].count, c.count0);
        EXPECT_EQ(lists[1].count, c.count1);
        EXPECT_EQ(lists[1].ids[lists[1].count - 1], c.last1);
        EXPECT_FALSE(Has(lists[1], 226));
        EXPECT_EQ(Has(lists[1], 228), c.existing);
        if (c.existing) {
            EXPECT_FALSE(Has(lists[0], c.own));
            EXPECT_FALSE(Has(lists[1], c.own));
        } else {
            // For a new club the own id is ignored, so club 5 stays on offer as a rival.
            EXPECT_TRUE(Has(lists[0], c.own));
        }
    }
}

}  // namespace
