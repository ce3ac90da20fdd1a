// The youth squad test over the player id kinds.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/event/YouthSquad.h"
#include "standard/sim/sim_state.h"

TEST(YouthSquad, AnyValidMemberCounts) {
    YouthRecord& y = sim_state().own.youth_record;
    struct Case {
        int32_t slot, id;
        bool has;
    };
    const Case cases[] = {
        {14, 500, true},    // only the last member
        {0, 0, false},      // id 0
        {3, 14320, false},  // past the player ids
        {3, 20000, false},  // no edit player either
        {5, 0xfffd, true},  // an edit player
        {5, 55532, true},   // an edit player with a face
        {5, -4, false},
    };
    for (const Case& c : cases) {
        std::memset(&y.members, 0, sizeof y.members);
        y.members[c.slot].player_id = c.id;
        EXPECT_EQ(YouthSquadHasPlayer(), c.has) << c.id;
    }
    std::memset(&y.members, 0, sizeof y.members);
}
