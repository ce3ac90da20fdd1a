/*
 * Checks shirt numbers, study stays and the list of study destinations against a season-start
 * state built on a loaded archive. The first two tests share a fixture and pick real squad members
 * by scanning for valid player ids. The last builds its own world, because its destination table
 * must be in place before the archive is loaded. Refused requests are checked as well as accepted
 * ones, including that they leave the state as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_menu_personnel.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Members are initialised in order, so the archive is loaded before the season-start state is
// built on top of it. The reference s is the global state, not a copy.
struct PersonnelFixture {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    PersonnelFixture() { BuildSeasonStartState(); }
};

// Searches from the slot behind the given one, so passing an earlier result finds the next member.
// Returns -1 when no valid player is left.
int32_t FirstValidSlot(const SquadRecord& squad, int32_t after = -1) {
    for (int32_t i = after + 1; i < kSimSquadSlots; ++i) {
        if (sim_is_valid_player_id(squad.members[i].player_id)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// A number in use or an empty slot is refused; a free number is taken and meets a wish of it.
TEST(SimMenuPersonnel, ShirtNumbersRefuseTakenOnes) {
    PersonnelFixture f;
    SquadRecord& squad = f.s.own.squad;
    const int32_t a = FirstValidSlot(squad);
    const int32_t b = FirstValidSlot(squad, a);
    // This covers a as well: if the first search found nothing, the second starts at slot 0 again
    // and also returns -1.
    ASSERT_GE(b, 0);
    squad.members[a].shirt_number = 9;
    squad.members[b].shirt_number = 7;
    squad.members[a].target_kind = 1;
    squad.members[a].target_value = 42;
    squad.members[a].target_met = 0;
    SimNumberSet set;
    sim_numbers_in_use(squad, set);
    EXPECT_TRUE(sim_number_in_use(set, 9));
    EXPECT_TRUE(sim_number_in_use(set, 7));
    EXPECT_FALSE(sim_number_in_use(set, 42));
    EXPECT_FALSE(sim_set_shirt_number(squad, set, a, 7));
    EXPECT_EQ(squad.members[a].shirt_number, 9);
    EXPECT_TRUE(sim_set_shirt_number(squad, set, a, 42));
    EXPECT_EQ(squad.members[a].shirt_number, 42);
    EXPECT_EQ(squad.members[a].target_met, 1);
    // An empty slot takes nothing; numbers are clamped into 1..100.
    std::memset(static_cast<void*>(&squad.members[22]), 0, sizeof squad.members[22]);
    EXPECT_FALSE(sim_set_shirt_number(squad, set, 22, 50));
    EXPECT_TRUE(sim_set_shirt_number(squad, set, b, 250));
    EXPECT_EQ(squad.members[b].shirt_number, 100);
}

// A stay: the away entry of the player's slot with the plan's periods, flag 0x20000 and the
// country flag; refused for an unknown player, a bad club or plan.
TEST(SimMenuPersonnel, StudyStayFillsTheSlotsEntry) {
    PersonnelFixture f;
    SquadRecord& squad = f.s.own.squad;
    const int32_t slot = FirstValidSlot(squad);
    const int32_t player = squad.members[slot].player_id;
    EXPECT_FALSE(sim_start_study_transfer(player, 0, 1));
    EXPECT_FALSE(sim_start_study_transfer(player, 5, 3));
    EXPECT_FALSE(sim_start_study_transfer(14319, 5, 1));
    EXPECT_EQ(sim_study_abroad_count(), 0);
    EXPECT_TRUE(sim_member_study_eligible(squad.members[slot]));
    const struct { int32_t plan, periods; } plans[] = {{0, 6}, {1, 12}, {2, 24}};
    for (const auto& p : plans) {
        // Clearing the flags removes the marks of the previous plan's stay, so the exact
        // comparison below sees only what this start sets.
        squad.members[slot].flags = 0;
        ASSERT_TRUE(sim_start_study_transfer(player, 5, p.plan));
        const AwayEntry& e = f.s.own.away_record.away[slot];
        EXPECT_EQ(e.player_id, player);
        EXPECT_EQ(e.club_id, 5);
        EXPECT_EQ(e.steps_left, p.periods);
        EXPECT_EQ(e.periods, p.periods);
        EXPECT_EQ(e.percentage, sim_study_level_gap(player, 5));
        const uint32_t country = sim_club_record(5)->country_id == 1 ? 0x1000000u : 0x80000u;
        EXPECT_EQ(squad.members[slot].flags, 0x20000u | country);
    }
    // Three stays were started, but each wrote over the same slot's entry, so one is counted.
    EXPECT_EQ(sim_study_abroad_count(), 1);
    EXPECT_FALSE(sim_member_study_eligible(squad.members[slot]));
}

// 38 destinations of one region: the first 37 fill all 37 places, nothing after them.
TEST(SimMenuPersonnel, ThirtySevenDestinations) {
    simtables::World w = simtables::defaultWorld();
    // Each row holds two 32-bit values, the region key and then the club id.
    simtables::RawTable t{8, {}};
    for (int32_t club = 2; club <= 39; ++club) {
        std::vector<uint8_t> row(8);
        const int32_t key = 3;
        std::memcpy(row.data(), &key, 4);
        std::memcpy(row.data() + 4, &club, 4);
        t.rows.push_back(row);
    }
    w.raw[103] = t;
    LoadedArchive archive(w);
    BuildSeasonStartState();
    for (int32_t id = 1; id < 238; ++id) {
        sim_state().own.club_bytes[id] = 192;
    }
    // One element more than the maximum, filled with -1, so that a write behind the last place
    // would show.
    int32_t out[kSimStudyDestinationsMax + 1];
    std::fill(out, out + kSimStudyDestinationsMax + 1, -1);
    EXPECT_EQ(sim_study_destinations(out, 3), 37);
    // Clubs 2 to 38 fill places 0 to 36 in table order, and club 39 is left out.
    EXPECT_EQ(out[36], 38);
    EXPECT_EQ(out[37], -1);
    EXPECT_EQ(sim_study_destinations(out, 4), 0);
    // A region without rows also clears the places left over from the previous call.
    EXPECT_EQ(out[36], 0);
}
