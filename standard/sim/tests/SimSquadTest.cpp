/*
 * Fills season state, rosters and members by hand, then checks squad building, player lookups,
 * condition, experience and scoring against worked numbers. Where a function reads the global
 * sim_state(), the test writes there before the call, because the result depends on what the state
 * holds at that moment. All tests but the aptitude one construct a LoadedArchive first and keep it
 * for the whole body. The score tests pass small arrays or a bare SquadMember, so their results
 * can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Stops at the first non-zero byte; an n of 0 gives true.
bool allZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(SimSquad, RosterWithoutValidEntriesGivesEmptySlots) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, kSimArchiveOk);
    // sim_build_squad finds the roster by club number in the global state, so the slot is filled
    // in place. Zeroing it first leaves entries 3 and 4 as the only ones with an id.
    ClubRoster& roster = sim_state().rosters[5];
    std::memset(&roster, 0, sizeof roster);
    roster.club_id = 5;
    roster.club_kind = 3;
    roster.manager_id = 7;
    roster.entries[3].player_id = 14320;  // not a player id
    roster.entries[4].player_id = -2;
    SquadRecord squad;
    ASSERT_EQ(sim_build_squad(5, &squad), &squad);
    EXPECT_EQ(squad.club_id, 5);
    EXPECT_EQ(squad.manager.staff_id, 7);
    for (const SquadMember& m : squad.members) {
        EXPECT_EQ(m.player_id, 0);
    }
    // An empty lineup place is -1, unlike an empty member slot, whose player id is 0.
    for (const LineupSet& set : squad.lineups) {
        for (int32_t s : set.starters) {
            EXPECT_EQ(s, -1);
        }
        for (int32_t s : set.order_lists[0]) {
            EXPECT_EQ(s, -1);
        }
    }
}

TEST(SimSquad, RosterMemberOfTheOwnClubHasNoCurrentParameters) {
    LoadedArchive archive;
    sim_state().own.club_record.club_id = 20;
    RosterEntry entry{};
    entry.player_id = 40;
    entry.age = 26;
    entry.contract_years_left = 2;
    entry.shirt_number = 9;
    entry.flags = 0x20;
    // Club 20 was just made the own club and 226 is treated the same way, so both leave the
    // current parameters at zero. Club 5 gets them computed. The base parameters are filled in all
    // three cases.
    const struct {
        int club;
        bool zero;
    } cases[] = {{226, true}, {20, true}, {5, false}};
    for (const auto& c : cases) {
        SquadMember m;
        sim_build_member_from_roster(m, c.club, entry);
        EXPECT_EQ(m.player_id, 40);
        EXPECT_EQ(m.age, 26);
        EXPECT_EQ(m.contract_years_left, 2);
        EXPECT_EQ(m.shirt_number, 9);
        EXPECT_EQ(m.flags, 0x20u);
        EXPECT_EQ(allZero(m.params, 55), c.zero) << c.club;
        EXPECT_FALSE(allZero(m.base_params, 55));
        // The value is looked up from the current parameter, so for zeroed parameters it is the
        // table's entry for 0.
        EXPECT_EQ(m.param_values[0], sim_param_table63(m.params[0]));
    }
}

TEST(SimSquad, MissingPlayerLookupsAnswerTheFirstValidSlot) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    // Empty lists give the zero records, never null.
    EXPECT_EQ(sim_own_member_by_player(5)->player_id, 0);
    EXPECT_EQ(sim_youth_member_by_player(5)->player_id, 0);
    EXPECT_EQ(sim_free_agent_entry(5)->player_id, 0);
    EXPECT_EQ(sim_club_roster_entry(9, 5)->player_id, 0);
    // The _ptr lookup reports a miss as null, where the record lookups above give a record that
    // can be read at once.
    EXPECT_EQ(sim_own_member_ptr(5), nullptr);

    // The players sit behind empty slots, so a fallback that simply took slot 0 would give id 0
    // and fail.
    s.own.squad.members[4].player_id = 300;
    s.own.squad.members[9].player_id = 301;
    s.own.youth_record.members[2].player_id = 310;
    s.free_agents[7].player_id = 320;
    s.free_agents[8].player_id = 321;
    s.rosters[9].entries[1].player_id = 330;
    s.rosters[9].entries[5].player_id = 331;
    // The lookups run while this table is being initialised, so the lists must be filled before
    // it.
    const struct {
        const char* name;
        int got;
        int want;
    } cases[] = {
        {"own missing", sim_own_member_by_player(5)->player_id, 300},
        {"own found", sim_own_member_by_player(301)->player_id, 301},
        {"youth missing", sim_youth_member_by_player(999)->player_id, 310},
        {"pool missing", sim_free_agent_entry(999)->player_id, 320},
        {"pool found", sim_free_agent_entry(321)->player_id, 321},
        {"roster missing", sim_club_roster_entry(9, 999)->player_id, 330},
        {"roster found", sim_club_roster_entry(9, 331)->player_id, 331},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.name;
    }
    EXPECT_EQ(sim_own_member_ptr(5), nullptr);
    EXPECT_EQ(sim_own_member_ptr(301), &s.own.squad.members[9]);
    // No club number is passed: the entry is found by player id alone, and the pointer leads into
    // the live state.
    EXPECT_EQ(sim_roster_entry_ptr(331), &s.rosters[9].entries[5]);
}

TEST(SimSquad, EditPlayerInASquadHasHisRecordsParametersAndCurve) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    EditPlayerRecord& record = s.own.edit_player;
    record.player_id = 0xffff;
    record.position = 4;
    record.extension_offset = 0;  // the extension is read at +60 whatever this says
    record.extension.growth_curve = 3;
    record.extension.home_cell = 12;
    record.extension.play_style = 6;
    std::memset(record.extension.base_params, 70, 55);
    ClubRoster& roster = s.rosters[5];
    // Age 24 here and growth curve 3 above are the inputs repeated in the sim_current_params call
    // below.
    roster.entries[0] = {0xffff, 24, 1, 8, 0, 0};
    SquadRecord squad;
    sim_build_squad(5, &squad);
    const SquadMember& m = squad.members[0];
    EXPECT_EQ(m.player_id, 0xffff);
    EXPECT_EQ(m.growth_curve, 3);
    EXPECT_EQ(m.play_styles[0], 6);
    EXPECT_EQ(m.position, 4);
    for (int i = 0; i < 55; ++i) {
        EXPECT_EQ(m.base_params[i], 70) << i;
    }
    // The expected bytes come from the same function the parameters are defined by, so this checks
    // that the record's base, curve and age reach it, not the curve's own numbers.
    uint8_t expected[55];
    sim_current_params(expected, record.extension.base_params, 3, 24);
    EXPECT_EQ(std::memcmp(m.params, expected, 55), 0);
    EXPECT_GT(m.params[0], 0);
    // Cell 12 is the middle of the grid, moved by the id.
    EXPECT_NE(m.home_x, 0);
}

TEST(SimSquad, ScoutAgeComesFromTheStepSeed) {
    LoadedArchive archive;
    // The age follows from step_seed, so the seed must be set before the entry is made.
    sim_state().step_seed = 100;
    StaffEntry staff;
    sim_make_scout_entry(staff, 5);
    EXPECT_EQ(staff.age, 35);
    EXPECT_EQ(staff.staff_id, 5);
}

TEST(SimParam, KeeperRatingAndConditionAndMood) {
    LoadedArchive archive;
    // A rating is not held to the range of its parameters: all 99 gives 102.
    const struct {
        int v;
        int rating0;
    } keepers[] = {{10, 10}, {50, 51}, {99, 102}};
    for (const auto& c : keepers) {
        uint8_t params[55];
        std::memset(params, c.v, sizeof params);
        uint8_t r[6];
        sim_player_ratings(r, params, 0, nullptr);
        EXPECT_EQ(r[0], c.rating0) << c.v;
    }

    SquadMember m{};
    // Condition starts from 50, so this is 50 + 30 - 5 = 75. Flag bit 18 then forces it to 0
    // whatever the bonus.
    m.condition_bonus = 30;
    m.fatigue = 5;
    EXPECT_EQ(sim_member_condition(m), 75);
    m.flags = 1u << 18;
    EXPECT_EQ(sim_member_condition(m), 0);
    m.fatigue = 100;
    EXPECT_EQ(sim_member_condition(m), 0);

    // The step is a code, not an amount to add: 3 lifts mood 1 to 2, 1 lowers mood 2 to 1, and 0
    // leaves mood 3 alone. Mood stays at 4 when step 4 is applied to it.
    const struct {
        int mood, step, want;
    } moods[] = {{4, 4, 4}, {1, 3, 2}, {0, 0, 0}, {2, 1, 1}, {3, 0, 3}};
    for (const auto& c : moods) {
        SquadMember x{};
        x.mood = c.mood;
        sim_member_add_mood(x, c.step, 3);
        EXPECT_EQ(x.mood, c.want) << c.mood << "+" << c.step;
        // The weeks are set even when the mood itself does not move.
        EXPECT_EQ(x.mood_weeks, 3);
    }

    SquadMember booked{};
    for (int i = 0; i < 3; ++i) {
        sim_member_add_booking(booked);
    }
    // The count stops at 2 although three bookings were added.
    EXPECT_EQ(booked.match_bytes[0], 2);
}

TEST(SimParam, ExperienceStopsAtTheNextGrade) {
    LoadedArchive archive;
    SquadMember m{};
    m.exp_grade = 2;  // next grade 3 is 3000 points in the sample table
    m.exp_points = 2900;
    // Only the 100 points up to the threshold count as added.
    EXPECT_EQ(sim_member_add_experience(m, 500, false), 100);
    EXPECT_EQ(m.exp_points, 3000);
    // Reaching the threshold marks both the member and the game. Flag 35 is bit 3 of word 1, as 1
    // x 32 + 3 = 35.
    EXPECT_NE(m.flags & (1u << 20), 0u);
    EXPECT_NE(sim_state().own.game_flags[1] & (1 << 3), 0);  // game flag 35
    EXPECT_EQ(sim_member_add_experience(m, 10, false), 0);
    EXPECT_EQ(m.exp_points, 3000);
    // Below the threshold the points count whole, a fall too; below 0 is held at 0 and adds 0.
    SquadMember n{};
    n.exp_grade = 2;
    n.exp_points = 1000;
    EXPECT_EQ(sim_member_add_experience(n, 400, true), 400);
    EXPECT_EQ(sim_member_add_experience(n, -300, true), -300);
    EXPECT_EQ(n.exp_points, 1100);
    // The return value is not the change in points here: 1100 are lost, yet 0 is returned.
    EXPECT_EQ(sim_member_add_experience(n, -2000, true), 0);
    EXPECT_EQ(n.exp_points, 0);
}

TEST(SimScore, ConditionFactors) {
    LoadedArchive archive;
    // Status 1 gives 0.5 with or without weights, and status 2 gives 0 even at a bonus of 45 and
    // mood 4. With status 0 the weights decide: bonus 45 makes condition 95, which is class 4.
    const struct {
        int status;
        int bonus;
        int mood;
        const float* weights;
        float want;
    } cases[] = {
        {1, 0, 0, sim_condition_weights_base(), 0.5f},
        {2, 45, 4, sim_condition_weights_base(), 0.0f},
        {1, 0, 0, nullptr, 0.5f},
        {0, 45, 3, sim_condition_weights_strong(), 1.365f},
        {0, 0, 0, sim_condition_weights_mild(), 1.0f},  // condition 50: class 0
    };
    for (const auto& c : cases) {
        SquadMember m{};
        m.status = c.status;
        m.condition_bonus = static_cast<uint8_t>(c.bonus);
        m.mood = c.mood;
        EXPECT_NEAR(sim_member_condition_factor(m, c.weights), c.want, 1e-5) << c.status;
    }
    // Class numbers do not rise with condition: 0 is the middle band from 35 to 64, 1 and 2 lie
    // below it, 3 and 4 above.
    const struct {
        int condition, cls;
    } classes[] = {{34, 2}, {35, 0}, {64, 0}, {65, 3}, {9, 1}, {10, 2}, {90, 4}};
    for (const auto& c : classes) {
        EXPECT_EQ(sim_condition_class(c.condition), c.cls) << c.condition;
    }
}

TEST(SimScore, AptitudeClassesAndTheKeeperBase) {
    const float* w = sim_lineup_default_weights();
    const uint8_t zero[6] = {};
    // The multiplier grows with aptitude: 80 x 2 x 1.6 = 256, 60 x 2 x 1.4 = 168, 40 x 2 x 1.2 =
    // 96. For 39 the product is 93.6, and the fraction is cut off.
    const struct {
        int aptitude;
        int score;  // (0 + a) x 2 x multiplier
    } cases[] = {{80, 256}, {60, 168}, {40, 96}, {39, 93}};
    for (const auto& c : cases) {
        uint8_t params[55] = {};
        params[28 + 5] = static_cast<uint8_t>(c.aptitude);
        EXPECT_EQ(sim_score_at_position(params, 5, 5, zero, 5, w, 1.0f), c.score) << c.aptitude;
    }
    // A keeper's base: (2 r2 + 3 r1 + (r3 + r4 + r5) / 3) / 6 = 42.5, times 2 x 1.2.
    uint8_t params[55] = {};
    // Worked through: (60 + 180 + 15) / 6 = 42.5, and 42.5 x 2.4 = 102. The 90 in r[0] takes no
    // part.
    const uint8_t r[6] = {90, 60, 30, 12, 15, 18};
    EXPECT_EQ(sim_score_at_position(params, 0, 0, r, 0, w, 1.0f), 102);
    // A place whose own weight is 0 scores 0.
    float v[13] = {};
    v[1] = 1.0f;
    EXPECT_EQ(sim_score_for_place(params, 0, 0, r, 0, v, w, 1.0f), 0);
}

}  // namespace
