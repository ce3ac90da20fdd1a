/*
 * Checks handlers that report news on the squad, on lists left in the step scratch area and on
 * players sharing a trait. Each test loads an archive, in two cases from a sample world with
 * changed traits, fills the state and calls Handle. The answer and the queue are checked
 * separately, because a handler can post events and still return 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The sample with trait code 7 given to players 1 and 2.
simtables::World CheerfulWorld() {
    simtables::World w = simtables::defaultWorld();
    for (simtables::Player& p : w.players) {
        if (p.id == 1 || p.id == 2) {
            p.traits = {1, 7};
        }
    }
    return w;
}

// Player ids of the sample with and without trait code 7.
std::vector<int> PlayersWithTrait7(bool with, int n) {
    std::vector<int> out;
    for (int id = 1; id < 14320 && static_cast<int>(out.size()) < n; ++id) {
        // The lookup may hand back a record with a different id, so the record counts only if its
        // own id matches. The result can hold fewer than n players, which is why callers assert
        // the size.
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id && sim_player_has_trait(p, 7) == with) {
            out.push_back(id);
        }
    }
    return out;
}

}  // namespace

TEST(SimEventNews, CheerfulMemberRefreshesATiredSquadOnce) {
    // Five tired players are enough and four are not; everything else in the two passes is the
    // same.
    for (const int tired : {5, 4}) {
        SCOPED_TRACE(tired);
        LoadedArchive archive(CheerfulWorld());
        const std::vector<int> cheerful = PlayersWithTrait7(true, 2);
        const std::vector<int> plain = PlayersWithTrait7(false, 6);
        ASSERT_EQ(cheerful.size(), 2u);
        ASSERT_EQ(plain.size(), 6u);
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < 6; ++s) {
            squad.members[s].player_id = plain[s];
            squad.members[s].fatigue = s < tired ? 80 : 30;
            squad.members[s].condition_bonus = 20;
        }
        squad.members[6].player_id = cheerful[0];
        squad.members[7].player_id = cheerful[1];
        SeasonDate& d = sim_state().date;
        d.month = 4;
        d.week = 3;
        d.half = 1;
        int fired = 0;
        // A single call may decline by chance, so up to 100 are made, stopping at the first that
        // fires. With four tired players all 100 must answer 0.
        for (int k = 0; k < 100 && fired == 0; ++k) {
            fired = Handle(143);
        }
        if (tired == 4) {
            EXPECT_EQ(fired, 0);
            EXPECT_EQ(squad.members[5].condition_bonus, 20);
            continue;
        }
        ASSERT_EQ(fired, 1);
        const Events events = Queued();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], (std::pair<int, int>{143, 0}));
        const int named = sim_event_state().queue[0].args[0];
        EXPECT_TRUE(named == cheerful[0] || named == cheerful[1]);
        // Fatigue falls by 50 but not below zero: 80 becomes 30, and the rested player's 30
        // becomes 0. The rested player gains condition bonus too, from 20 to 50.
        EXPECT_EQ(squad.members[0].fatigue, 30);
        EXPECT_EQ(squad.members[5].fatigue, 0);
        EXPECT_EQ(squad.members[5].condition_bonus, 50);
    }
}

TEST(SimEventNews, StepListsArePostedEntryByEntry) {
    LoadedArchive archive;
    uint8_t* scratch = sim_state().event_state.step_scratch;
    // Entries are pairs of values led by a player id. The zero pair in the middle shows that a gap
    // is skipped and does not end the list, since 502 is still posted.
    const int32_t sold[6] = {501, 7, 0, 0, 502, 9};
    std::memcpy(scratch + 116, sold, sizeof sold);
    const int32_t plans[2] = {12, 31};
    std::memcpy(scratch + 176 + 8, plans, sizeof plans);
    const int32_t value = 4321;
    EXPECT_EQ(Handle(149), 0);
    std::memcpy(scratch + 172, &value, 4);
    // The answer is 0 although the queue checked below holds two 147 events, so a zero here does
    // not mean that nothing was posted.
    EXPECT_EQ(Handle(147), 0);
    EXPECT_EQ(Handle(148), 0);
    EXPECT_EQ(Handle(149), 1);
    // One call posts an event for each of the two plans and answers 1, not the number posted.
    EXPECT_EQ(Handle(166), 1);
    EXPECT_EQ(Queued(), (Events{{147, 501}, {147, 502}, {149, 0}, {166, 0}, {166, 0}}));
    EXPECT_EQ(sim_event_state().queue[2].args[1], 4321);
    EXPECT_EQ(sim_event_state().queue[3].args[0], 12);
    EXPECT_EQ(sim_event_state().queue[4].args[0], 31);
}

TEST(SimEventNews, YoungTrait4PlayersOfSquadAndListCountTogether) {
    simtables::World w = simtables::defaultWorld();
    for (simtables::Player& p : w.players) {
        if (p.id >= 1 && p.id <= 3) {
            p.traits = {4};
        }
    }
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        LoadedArchive archive(w);
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < 2; ++s) {
            squad.members[s].player_id = 1 + s;
            squad.members[s].age = 25;
        }
        if (listed) {
            // The list is raw memory with 44 bytes to an entry. Using entry 5 leaves the earlier
            // ones empty, so the handler has to search past them.
            uint8_t* entry = sim_state().own.personnel_list + 5 * 44;
            const int32_t id = 3;
            std::memcpy(entry, &id, 4);
            entry[16] = 28;
        }
        for (int t = 136; t <= 140; ++t) {
            // Two squad players with the trait fire nothing. The third, found in the personnel
            // list, completes the group for 138 alone, and that event names player 3.
            EXPECT_EQ(Handle(t), listed && t == 138 ? 1 : 0) << t;
        }
        if (listed) {
            ASSERT_EQ(Queued(), (Events{{138, 0}}));
            EXPECT_EQ(sim_event_state().queue[0].args[0], 3);
            EXPECT_EQ(Handle(138), 0);  // once per game
        } else {
            EXPECT_TRUE(Queued().empty());
        }
    }
}
