/*
 * Checks the handlers that raise parameters, experience and familiarity of the own squad,
 * including how many random numbers they take. Growth prepares a squad without any gap, so a test
 * opens a gap in the one parameter it is about and knows which member must be picked. Draws come
 * from stream 1: NextDrawGives places it just before a wanted value, and DrawsTaken counts what a
 * call consumes. Both reseed the stream, so NextDrawGives has to come directly before the call it
 * is meant for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Growth, DrawsTaken and NextDrawGives share this seed, so each of them starts from the same
// sequence of draws.
constexpr uint32_t kSeed = 77;

// The own squad of the growth tests: n fit members in top mood, every parameter at 50 of a base
// of 50 (no gap), on a match day of the own club (club 3) against club 4.
struct Growth {
    LoadedArchive archive;
    // World() is static because it is called in the initializer list, before the other setup; the
    // changed club level has to be in the world from which the archive is loaded.
    explicit Growth(int n = 23) : archive(World()) {
        SquadRecord& squad = sim_state().own.squad;
        squad.club_id = 3;
        squad.club_level = 4;  // class 2
        for (int s = 0; s < n; ++s) {
            SquadMember& m = squad.members[s];
            m.player_id = 101 + s;
            m.age = 20;
            m.exp_grade = 3;
            m.exp_points = 100;
            m.mood = 4;
            std::memset(m.params, 50, sizeof m.params);
            std::memset(m.base_params, 50, sizeof m.base_params);
        }
        sim_state().own_club_plays = 1;
        MatchResultBlock* r = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
        std::memset(r, 0, sizeof *r);
        r->sides[0].clubId = 3;
        r->sides[1].clubId = 4;
        RandomStreams::Seed(1, kSeed);
    }
    // Club 4 at level 30 (class 18).
    static simtables::World World() {
        simtables::World w = simtables::defaultWorld();
        for (simtables::Club& c : w.clubs) {
            if (c.id == 4) {
                c.level = 30;
            }
        }
        return w;
    }
    SquadMember& operator[](int s) { return sim_state().own.squad.members[s]; }
};

// Draws that a call took from stream 1 (seeded with kSeed before it).
int DrawsTaken(int32_t (*call)(int), int type) {
    RandomStreams::Seed(1, kSeed);
    call(type);
    const uint32_t next = RandomStreams::Next(1);
    RandomStreams::Seed(1, kSeed);
    for (int k = 0; k < 100000; ++k) {
        if (RandomStreams::Next(1) == next) {
            RandomStreams::Seed(1, kSeed);
            return k;
        }
    }
    return -1;
}

// Positions stream 1 so that its next draw modulo m gives the remainder.
void NextDrawGives(int m, int remainder) {
    RandomStreams::Seed(1, kSeed);
    int k = 0;
    while (static_cast<int>((RandomStreams::Next(1) & 0xffffu) % static_cast<uint32_t>(m)) !=
           remainder) {
        ++k;
    }
    RandomStreams::Seed(1, kSeed);
    for (int i = 0; i < k; ++i) {
        RandomStreams::Next(1);
    }
}

}  // namespace

TEST(SimEventGrowth, FacilityIsTriedFromTheFourthCandidateBack) {
    Growth g;
    EXPECT_EQ(sim_growth_facility(0, 4), 0);
    // The third argument is the building time left, 0 meaning ready. Facilities 1 and 3 are both
    // ready, and 3 wins for group 0; facility 2 does not count yet.
    sim_facility_slot_set(0, 1, 0);
    sim_facility_slot_set(1, 3, 0);
    sim_facility_slot_set(2, 2, 5);  // still being built
    EXPECT_EQ(sim_growth_facility(0, 4), 3);
    EXPECT_EQ(sim_growth_facility(3, 4), 0);
    sim_facility_slot_set(3, 10, 0);
    EXPECT_EQ(sim_growth_facility(2, 22), 10);
    EXPECT_EQ(sim_growth_facility(2, 19), 0);
}

TEST(SimEventGrowth, GapOfThirtyIsEligibleAndTwentyNineIsNot) {
    struct Case {
        int current, base;
        bool jumps;
        int after;
    };
    // Gaps of 30, 29 and 35. The jump is a fixed 10 points and does not grow with the gap: 60
    // becomes 70 for a base of 90 as well as 95.
    const Case cases[] = {{60, 90, true, 70}, {61, 90, false, 61}, {60, 95, true, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        Growth g;
        sim_facility_slot_set(0, 3, 0);
        g[4].params[5] = static_cast<uint8_t>(c.current);
        g[4].base_params[5] = static_cast<uint8_t>(c.base);
        NextDrawGives(1000, 1);
        EXPECT_EQ(Handle(28), c.jumps ? 1 : 0);  // group 0, parameter 5
        EXPECT_EQ(g[4].params[5], c.after);
        if (c.jumps) {
            ASSERT_EQ(Queued(), (Events{{28, 105}}));
            // Word 2 of the arguments names the facility that made the jump possible, here
            // facility 3 from slot 0.
            EXPECT_EQ(sim_event_state().queue[0].args[2], 3);
            EXPECT_EQ(sim_event_state().queue[0].args[3], 0);
            EXPECT_TRUE(sim_member_season_mark_test(4, 1));
        } else {
            EXPECT_TRUE(Queued().empty());
            EXPECT_EQ(DrawsTaken(Handle, 28), 0);  // nobody eligible: no draw
        }
    }
}

TEST(SimEventGrowth, MemberWhoJumpedIsSkippedByTheOtherTypes) {
    Growth g(1);
    sim_facility_slot_set(0, 3, 0);
    // Both parameters have a gap of 40, so type 30 would have a candidate too. The season mark
    // left by type 25 is what keeps the single member out, even before a draw.
    g[0].params[2] = 40;
    g[0].base_params[2] = 80;
    g[0].params[7] = 40;
    g[0].base_params[7] = 80;
    NextDrawGives(1000, 1);
    EXPECT_EQ(Handle(25), 1);
    EXPECT_EQ(g[0].params[2], 50);
    EXPECT_EQ(DrawsTaken(Handle, 30), 0);
    EXPECT_EQ(Handle(30), 0);
    EXPECT_EQ(g[0].params[7], 40);
}

TEST(SimEventGrowth, NoGrowthHandlerDrawsWithoutAMatch) {
    Growth g;
    // Gaps of 80 in 55 parameters and facilities 1 to 17 are provided, so a lack of these cannot
    // be the reason for the missing draws; the day without a match is.
    for (int p = 0; p < 55; ++p) {
        g[0].params[p] = 10;
        g[0].base_params[p] = 90;
    }
    for (int f = 1; f <= 17; ++f) {
        sim_facility_slot_set(f, f, 0);
    }
    sim_state().date.month = 6;
    sim_state().own_club_plays = 0;
    for (int type : {14, 18, 20, 21, 22, 23, 32, 33, 40, 41, 46}) {
        EXPECT_EQ(DrawsTaken(Handle, type), 0) << type;
    }
    EXPECT_TRUE(Queued().empty());
}

TEST(SimEventGrowth, LargestGapOfAHundredCappedParameterPassesItsBase) {
    Growth g(1);
    sim_state().date.month = 5;
    reinterpret_cast<SeasonHistoryRecord*>(sim_current_history_record())->entries[0].player_id =
        101;
    // The gap of 1 is the largest because the other parameters have none. The result is 100, above
    // the base of 96, so this jump is not limited by the base.
    g[0].params[30] = 95;
    g[0].base_params[30] = 96;
    NextDrawGives(100, 3);
    EXPECT_EQ(Handle(18), 1);
    EXPECT_EQ(g[0].params[30], 100);
    EXPECT_EQ(Queued(), (Events{{18, 101}}));
}

TEST(SimEventGrowth, YouthExperienceServesFiveAndStops) {
    Growth g;
    // Six members qualify by bit and grade, one more than a call serves. Slots 0 to 4 go from 100
    // to 973 points, and slot 5 keeps its 100.
    for (int s = 0; s < 6; ++s) {
        sim_member_event_bit_set(s, 0);
    }
    sim_member_event_bit_set(7, 0);
    g[7].exp_grade = 8;  // above the limit 7 of class 2
    EXPECT_EQ(Handle(1), 1);
    Events expected;
    for (int s = 0; s < 5; ++s) {
        expected.push_back({1, 101 + s});
        expected.push_back({167, 101 + s});
    }
    EXPECT_EQ(Queued(), expected);
    EXPECT_EQ(g[4].exp_points, 973);
    EXPECT_EQ(g[5].exp_points, 100);
    EXPECT_EQ(g[4].mood, 4);  // a raise from the top mood stays at the top
}

TEST(SimEventGrowth, StrongOpponentDrawsOnceBeforeTheMembers) {
    Growth g;
    // No member with bit 23: the one draw is taken all the same.
    EXPECT_EQ(DrawsTaken(Handle, 14), 1);
    EXPECT_TRUE(Queued().empty());
    // An own club of class 9 or more: no draw.
    sim_state().own.squad.club_level = 20;  // own class 10
    EXPECT_EQ(DrawsTaken(Handle, 14), 0);
}

TEST(SimEventGrowth, DefeatTeachesTheWorstRatedPlayerOnceASeason) {
    Growth g(4);
    MatchResultBlock* r = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    r->outcome = 3;  // side 1 won
    // Slots 1 and 2 share the lowest rating of 45; the earlier slot is taken, hence player 102.
    const int ratings[4] = {60, 45, 45, 70};
    for (int s = 0; s < 4; ++s) {
        r->sides[0].players[s].playerId = 101 + s;
        r->sides[0].players[s].minutes = 90;
        r->sides[0].players[s].rating = static_cast<uint8_t>(ratings[s]);
    }
    g[1].params[7] = 30;  // the largest gap of slot 1
    g[1].base_params[7] = 70;
    NextDrawGives(100, 4);
    EXPECT_EQ(Handle(15), 1);
    EXPECT_EQ(Queued(), (Events{{15, 102}}));
    EXPECT_EQ(g[1].params[7], 40);
    // Marked: types 15 and 21 pass him by from now on; a won match teaches nothing.
    EXPECT_TRUE(sim_member_season_mark_test(1, 1));
    r->outcome = 2;
    EXPECT_EQ(DrawsTaken(Handle, 15), 0);
}

TEST(SimEventGrowth, BenchPlayerLearnsTheBestParameterOfTheOwnManOfTheMatch) {
    Growth g(4);
    MatchResultBlock* r = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    r->outcome = 2;
    r->bestSide = 0;
    r->bestIndex = 0;
    for (int s = 0; s < 4; ++s) {
        r->sides[0].players[s].playerId = 101 + s;
        // Slots 0 and 1 played, 2 and 3 stayed on the bench. With slot 2 in another position
        // group, slot 3 is the one left to learn.
        r->sides[0].players[s].minutes = s < 2 ? 90 : 0;
        g[s].natural_position = 3;
    }
    g[0].params[12] = 90;        // his best parameter
    g[2].natural_position = 11;  // another group: passed by
    NextDrawGives(100, 4);
    EXPECT_EQ(Handle(16), 1);
    ASSERT_EQ(Queued(), (Events{{16, 104}}));
    EXPECT_EQ(sim_event_state().queue[0].args[0], 101);
    // The event and the season mark come even though the parameter had no room to rise.
    EXPECT_EQ(g[3].params[12], 50);  // capped at its base of 50
    EXPECT_TRUE(sim_member_season_mark_test(3, 1));
    // Marked members are passed by; the man of the match on the other side gives nothing.
    ClearQueue();
    r->bestSide = 1;
    EXPECT_EQ(DrawsTaken(Handle, 16), 0);
}

TEST(SimEventGrowth, StrangersWhoPlayedTogetherAfterADefeatGrowCloser) {
    Growth g(3);
    MatchResultBlock* r = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    r->outcome = 3;
    SquadRecord& squad = sim_state().own.squad;
    // Bit 24 goes to slots 0 and 2 but not to slot 1, which leaves one possible pair.
    sim_member_event_bit_set(0, 24);
    sim_member_event_bit_set(2, 24);
    g[0].position = 4;
    squad.pair_distance[0][2] = squad.pair_distance[2][0] = 45000;      // level 2
    squad.pair_familiarity[0][2] = squad.pair_familiarity[2][0] = 100;  // level 0
    NextDrawGives(100, 2);
    EXPECT_EQ(Handle(19), 1);
    ASSERT_EQ(Queued(), (Events{{19, 101}}));
    EXPECT_EQ(sim_event_state().queue[0].args[0], 103);
    // Familiarity is stored once per direction, so the gain of 20 has to reach both entries.
    EXPECT_EQ(squad.pair_familiarity[0][2], 120);
    EXPECT_EQ(squad.pair_familiarity[2][0], 120);
    EXPECT_TRUE(sim_member_season_mark_test(0, 1));
    EXPECT_TRUE(sim_member_season_mark_test(2, 1));
}
