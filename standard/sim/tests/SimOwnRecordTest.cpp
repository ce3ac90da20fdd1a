/*
 * Runs the match rating bands on own slot 0 and reads the two meters, bytes 80 and 81 of the
 * personal record, and the marks in its first word after six ratings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_links.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/tests/SimTestSupport.h"

TEST(SimOwnRecord, MatchRatingBandsMoveTheMeters) {
    LoadedArchive archive;
    FillRosterFromMaster(1);
    sim_build_squad_ex(sim_state().own.squad, 1, nullptr);
    sim_state().own.club_record = *sim_club_record(1);
    SquadMember& m = sim_state().own.squad.members[0];
    ASSERT_NE(m.player_id, 0);
    struct Case {
        int rating, slump, peak;
        uint32_t match_marks;
    } cases[] = {
        {57, 50, 50, 0}, {80, 60, 20, 0x2}, {48, 0, 50, 0x1},
        {50, 20, 50, 0}, {53, 45, 45, 0},   {70, 50, 30, 0},
    };
    for (const Case& c : cases) {
        uint8_t* r = sim_personal_record(0);
        // Marks from the row before would otherwise stay in the first word. Both meters then start
        // at 50: rating 80 moves them to 60 and 20, and 57 leaves both alone.
        std::memset(r, 0, 96);
        r[80] = 50;
        r[81] = 50;
        m.flags |= 0x8000000u | 0x40000u;  // a slump and a peak run
        sim_match_rating_bands(0, c.rating);
        uint32_t marks;
        std::memcpy(&marks, r, 4);
        EXPECT_EQ(r[80], c.slump) << c.rating;
        EXPECT_EQ(r[81], c.peak) << c.rating;
        EXPECT_EQ(marks, c.match_marks) << c.rating;
    }
    // Without a running slump the meter stays.
    m.flags &= ~0x8000000u;
    sim_personal_record(0)[80] = 50;
    sim_match_rating_bands(0, 80);
    EXPECT_EQ(sim_personal_record(0)[80], 50);
}
