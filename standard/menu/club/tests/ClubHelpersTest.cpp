#include "standard/menu/club/ClubHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// Price and funds against the five instalment plans: `used` of them running.
TEST(ClubHelpers, AffordabilityCodeFollowsFundsPriceAndFreeInstalmentSlots) {
    struct Case {
        int32_t price;
        int32_t funds;
        int32_t used;
        int32_t code;
    };
    const Case cases[] = {
        {29999, 30000, 0, 6},  // below 30,000 and covered: never by instalments
        {30000, 9999, 0, 1},   // a third of the price not covered
        {30000, 10000, 0, 2},  // only by instalments
        {30000, 30000, 0, 3},  // at once or by instalments
        {30000, 10000, 4, 2},  // one plan still free
        {30000, 30000, 5, 6},  // all five plans in use: by the funds alone
        {30000, 10000, 5, 1}, {0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        sim_state_clear();
        sim_state().own.funds = c.funds;
        InstalmentPlan* plans = sim_instalment_plans();
        for (int32_t i = 0; i < 5; ++i) {
            plans[i] = {i < c.used ? 2 : 0, 100};
        }
        ListedPlayerEntry entry{};
        entry.player_id = 10;
        entry.price = c.price;
        EXPECT_EQ(AffordabilityCode(entry), c.code)
            << "price " << c.price << " funds " << c.funds << " used " << c.used;
    }
}

TEST(ClubHelpers, FractionGradeComparesInDoublePrecisionExceptAtOneHalf) {
    struct Case {
        float x;
        int32_t grade;
    };
    const Case cases[] = {
        {0.05f, 0},
        {-0.5f, 0},
        {0.1f, 1},
        {0.2f, 1},
        {0.3f, 2},
        {0.45f, 2},
        {0.5f, 3},
        {0.7f, 3},
        {0.71f, 4},
        {1.0f, 4},
        {std::nextafter(0.1f, 0.0f), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FractionGrade(c.x), c.grade) << c.x;
    }
}

TEST(ClubHelpers, TraitListContainsLooksAtFiveIds) {
    const int32_t traits[6] = {4, 9, 0, 17, 33, 50};
    EXPECT_TRUE(TraitListContains(traits, 4));
    EXPECT_TRUE(TraitListContains(traits, 33));
    EXPECT_TRUE(TraitListContains(traits, 0));
    EXPECT_FALSE(TraitListContains(traits, 50));  // the sixth word is not a trait
    EXPECT_FALSE(TraitListContains(nullptr, 4));
}

}  // namespace
