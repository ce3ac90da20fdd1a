/*
 * Checks how study and special training are started, stepped and completed, and which player
 * combinations they form. A custom world with simple table values lets each expected number be
 * worked out by hand. The usual path is to start a place, sometimes run a step, and then call the
 * completion directly instead of waiting for the count to run out. Results land in the own club's
 * season records, which the report lists read. Several tests write into the loaded archive, and
 * each fixture loads a new one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_training_programme.h"
#include "standard/sim/sim_training_reports.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Programmes: types 1..16 train (kind 1, index = type up to 13), 17..29 change the position
// (kind 2), 30 trains without fatigue (kind 3); every base duration is 8.
simtables::World SpecialWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable programmes{16, {}};
    for (int t = 0; t < 31; ++t) {
        std::vector<uint8_t> row(16, 0);
        // Row 0 is the empty programme, with kind 0 and index 0.
        const int32_t kind = t == 0 ? 0 : t <= 16 ? 1 : t <= 29 ? 2 : 3;
        // Types 14 to 30 all share index 0, so programme 30 takes its step points from row 0 of
        // the weights.
        const int32_t index = t >= 1 && t <= 13 ? t : 0;
        std::memcpy(row.data(), &kind, 4);
        std::memcpy(row.data() + 4, &index, 4);
        // A programme lasts twice this value when nothing shortens it: 2 x 8 = 16 steps.
        row[12] = 8;
        programmes.rows.push_back(row);
    }
    w.raw[57] = programmes;
    // Study destination 1 lasts 2 x 3 steps; destination bonus rows give 1, group rows 2.
    simtables::RawTable destinations{8, {std::vector<uint8_t>(8, 0), {1, 0, 0, 0, 3, 0, 0, 0}}};
    w.raw[64] = destinations;
    simtables::RawTable bonus{55, {}};
    // Rows are 55 bytes wide, one for each parameter, and hold the same value throughout, so a
    // raise does not depend on which row is used.
    for (int r = 0; r < 8; ++r) {
        bonus.rows.push_back(std::vector<uint8_t>(55, 1));
    }
    w.raw[61] = bonus;
    simtables::RawTable group{55, {}};
    for (int r = 0; r < 9; ++r) {
        group.rows.push_back(std::vector<uint8_t>(55, 2));
    }
    w.raw[62] = group;
    return w;
}

// Member order matters: loading the archive clears the season data, and only then does the
// constructor body build the state that squad refers to.
struct SpecialFixture {
    LoadedArchive archive{SpecialWorld()};
    SquadRecord& squad = sim_state().own.squad;
    SpecialFixture() {
        BuildSeasonStartState();
        // Members 0..2 ready for the places: available, not the first pick of order list 0.
        for (int s = 0; s < 23; ++s) {
            // Flags and mood left from the season start could trigger a grade-up or a combination
            // that a test did not ask for, so all 23 members are cleared.
            SquadMember& m = squad.members[s];
            m.status = 0;
            m.flags = 0;
            m.mood = 0;
        }
    }
    // Test member 0 is squad slot 3, member 1 slot 4 and member 2 slot 5. Calls that take a slot
    // directly, such as the event bit check, must use the shifted number.
    SquadMember& member(int s) { return squad.members[s + 3]; }
    int id(int s) { return member(s).player_id; }
    // The eight specialty words of the own manager's master record (the test's archive copy).
    void specialties(std::initializer_list<int32_t> list) {
        // The master record is read-only to the simulation, hence the cast. The write reaches the
        // loaded copy alone, so it ends with this fixture.
        auto* row = const_cast<uint8_t*>(
            reinterpret_cast<const uint8_t*>(sim_manager_master(squad.manager.staff_id)));
        // All eight words are zeroed first, so a shorter list leaves no earlier specialty behind.
        // The list may hold at most eight values.
        std::memset(row + 44, 0, 32);
        int k = 0;
        for (int32_t v : list) {
            std::memcpy(row + 44 + 4 * k++, &v, 4);
        }
    }
};

}  // namespace

TEST(SimSpecial, StudyEndsWithGradeUpOrEmptyWithoutIt) {
    SpecialFixture f;
    SquadMember& m = f.member(0);
    // Without the grade-up flag: no effect, and the place is free again.
    m.exp_grade = 5;
    std::memcpy(m.base_params, std::vector<uint8_t>(55, 50).data(), 55);
    sim_study_start(0, m.player_id, 1);
    // The destination row gives 3, doubled to 6 steps.
    EXPECT_EQ(sim_study_slot(0).steps_left, 6);
    sim_study_complete();
    EXPECT_FALSE(sim_study_slot_used(0));
    EXPECT_EQ(m.exp_grade, 5);
    EXPECT_EQ(m.base_params[0], 50);

    // At grade 14 with the flag: grade 15, points at the grade-14 threshold, bases + 1.
    m.exp_grade = 14;
    // Bit 20 is the grade-up flag; completing the study uses it up, as checked below.
    m.flags |= 1u << 20;
    // A value far from the threshold, so the later match can only come from the completion.
    m.exp_points = 1;
    sim_study_start(0, m.player_id, 1);
    sim_study_complete();
    EXPECT_FALSE(sim_study_slot_used(0));
    EXPECT_EQ(m.exp_grade, 15);
    EXPECT_EQ(m.exp_points, sim_exp_grade_value(14));
    EXPECT_EQ(m.flags & (1u << 20), 0u);
    EXPECT_EQ(m.base_params[0], 51);
    EXPECT_EQ(sim_state().own.study.destination, 1);
    // Two studies were completed in this test but the counter stands at 1, so the one without a
    // grade-up was not counted.
    EXPECT_EQ(sim_state().own.step_counters[22], 1);
}

TEST(SimSpecial, StudyGroupRaiseIsCappedAtOneHundred) {
    SpecialFixture f;
    SquadMember& m = f.member(0);
    // The squad slot behind f.member(0), needed because the stats are looked up by slot.
    const int slot = 3;
    // Group 0 (parameters 15, 16, 17, 18, 21, 4) counts: its counter is above 19.
    sim_own_member_stats(slot)[94] = 20;
    for (int p : {15, 16}) {
        m.base_params[p] = 98;
        m.params[p] = 90;
    }
    m.base_params[17] = 97;  // 97 + 2 is not above 100: + destination 1, then + 1 again
    // A destination bonus far above the room left.
    auto* bonus = const_cast<uint8_t*>(sim_weights61(1));
    // 98 + 200 = 298 has to stop at 100. Stored in a byte before the cap it would wrap to 42, so
    // the sum needs a wider type.
    bonus[15] = 200;
    m.flags |= 1u << 20;
    sim_study_start(0, m.player_id, 1);
    sim_study_complete();
    EXPECT_EQ(m.base_params[15], 100);
    EXPECT_EQ(m.base_params[16], 100);
    // Parameter 17 shows that the cap does not round up: 97 + 1 + 1 = 99 stays below it.
    EXPECT_EQ(m.base_params[17], 99);
}

TEST(SimSpecial, PositionChangeWithinAndAcrossGroups) {
    // The target position is the programme minus 17, so 18, 19 and 20 lead to 1, 2 and 3. A move
    // inside a group adds 5 to the aptitude for the new position, while a move to another group
    // leaves 60 at 40 and sets event bit 78.
    const struct {
        int from, programme, to;
        int aptitude_before, expected;
        bool bit78;
    } cases[] = {
        {1, 18, 1, 60, 65, false},   // position 1 to 1: same group
        {1, 19, 2, 60, 65, false},   // 1 to 2: both group 2
        {1, 19, 2, 98, 100, false},  // capped at 100
        {1, 20, 3, 60, 40, true},    // 1 to 3: group 1
    };
    for (const auto& c : cases) {
        SpecialFixture f;
        SquadMember& m = f.member(0);
        m.natural_position = c.from;
        // Aptitudes start at parameter 28, one for each position, so position 2 is parameter 30.
        m.params[28 + c.to] = static_cast<uint8_t>(c.aptitude_before);
        sim_special_training_start(0, m.player_id, c.programme);
        ASSERT_TRUE(sim_special_training_slot_used(0));
        sim_special_training_complete(0);
        EXPECT_EQ(m.natural_position, c.to) << c.programme;
        EXPECT_EQ(m.params[28 + c.to], c.expected) << c.programme;
        EXPECT_EQ(sim_member_event_bit(3, 78) != 0, c.bit78) << c.programme;
        EXPECT_FALSE(sim_special_training_slot_used(0));
    }
}

TEST(SimSpecial, StepPointsAndFatigue) {
    // Ordinary training costs 4 fatigue in a step; programme 30 costs none but still earns points.
    const struct { int programme, fatigue_added; } cases[] = {{1, 4}, {30, 0}};
    for (const auto& c : cases) {
        SpecialFixture f;
        SquadMember& m = f.member(0);
        m.fatigue = 10;
        sim_special_training_start(0, m.player_id, c.programme);
        // Read after the start, so the difference holds the gain of the step alone.
        const int32_t before = m.param_values[0];
        sim_special_training_step();
        EXPECT_EQ(m.fatigue, 10 + c.fatigue_added) << c.programme;
        // Mirrors the index column of the programme table: type 1 uses row 1, type 30 row 0.
        const int gain = sim_weights59(c.programme == 30 ? 0 : c.programme)[0];
        EXPECT_EQ(m.param_values[0], before + gain) << c.programme;
        EXPECT_GE(sim_state().own.special_training[0].points_total, gain);
    }
}

TEST(SimSpecial, ManagerSpecialtiesShortenProgrammes) {
    // Each specialty that applies halves the duration: 16, then 8, then 4. The order in the list
    // makes no difference, and a specialty that does not fit the programme is ignored, so 14 and
    // 15 together halve programme 11 only once.
    const struct {
        std::initializer_list<int32_t> specialties;
        int programme, expected;
    } cases[] = {
        {{}, 9, 16},       {{14}, 9, 8}, {{14, 15}, 9, 4}, {{15, 14}, 10, 4},
        {{14, 15}, 11, 8}, {{13}, 2, 8}, {{13, 14}, 3, 4}, {{16}, 13, 8},
    };
    for (const auto& c : cases) {
        SpecialFixture f;
        f.specialties(c.specialties);
        EXPECT_EQ(sim_special_training_duration(c.programme), c.expected) << c.programme;
    }
}

TEST(SimSpecial, MentorPairsQualifyBelowTheirPartner) {
    // A pair holds when the member's value times 1.5, cut to a whole number, is below the
    // partner's, and the partner has at least 70.
    const struct {
        int member, partner;
        bool holds;
    } cases[] = {
        {46, 70, true},                   // trunc(69) < 70, partner at 70
        {46, 69, false},                  // partner below 70
        {47, 70, false},                  // trunc(70.5) = 70: equal, not below
        {30, 99, true},  {60, 95, true},  // 90 < 95
        {64, 96, false},                  // 96 = 96
    };
    for (const auto& c : cases) {
        SpecialFixture f;
        f.member(0).params[5] = static_cast<uint8_t>(c.member);
        f.member(1).params[5] = static_cast<uint8_t>(c.partner);
        // With value 1 this member would easily qualify below a partner at 70, so the case of 47
        // and 70 also fails if the programme is not compared.
        f.member(2).params[5] = 1;
        sim_special_training_start(0, f.id(0), 1);
        sim_special_training_start(1, f.id(1), 1);
        sim_special_training_start(2, f.id(2), 2);  // another programme: never a partner
        SimCombinationIds ids{};
        EXPECT_EQ(sim_combination_mentor_test(ids, 1, 5, false, false) > 0, c.holds)
            << c.member << " " << c.partner;
        // The same rule is reached through its combination number; the ids come back with the
        // weaker member first and the partner second.
        SimCombinationIds test{};
        EXPECT_EQ(sim_combination_test(1, test), c.holds) << c.member << " " << c.partner;
        if (c.holds) {
            EXPECT_EQ(test.ids[0], f.id(0));
            EXPECT_EQ(test.ids[1], f.id(1));
        }
    }
}

TEST(SimSpecial, EqualTopPrioritiesDrawTheSameOnReplay) {
    SpecialFixture f;
    // Three different programmes: no pair test holds; all moods 4 (25) and flags bit 5 (30).
    for (int s = 0; s < 3; ++s) {
        f.member(s).mood = 4;
        f.member(s).flags |= 1u << 5;
        f.member(s).age = static_cast<uint8_t>(20 + s);
        sim_special_training_start(s, f.id(s), 1 + s);
    }
    // The draw happens only between equal priorities; if the tables changed them, the rest of this
    // test would prove nothing.
    ASSERT_EQ(sim_combination_priority(25), sim_combination_priority(30));
    std::vector<uint8_t> saved(RandomStreams::kStateSize);
    // The stream is saved before the first evaluation, because evaluating uses up draws. Restoring
    // it must then lead to the same choice.
    RandomStreams::ExportState(saved.data());
    const int first = sim_training_combination_evaluate();
    // Copied now, since the next evaluation writes the tiers again.
    const int tier = sim_special_training_slot(0).tier;
    ASSERT_TRUE(RandomStreams::ImportState(saved.data()));
    EXPECT_EQ(sim_training_combination_evaluate(), first);
    EXPECT_TRUE(first == 25 || first == 30 || first == 26) << first;
    EXPECT_EQ(tier, sim_combination_tier(first));
    // Over several draws both of the equal combinations come up.
    bool seen25 = false;
    bool seen30 = false;
    // The stream is not restored inside this loop, so each evaluation draws anew.
    for (int i = 0; i < 40; ++i) {
        const int c = sim_training_combination_evaluate();
        seen25 = seen25 || c == 25;
        seen30 = seen30 || c == 30;
    }
    EXPECT_TRUE(seen25);
    EXPECT_TRUE(seen30);

    // Removing a player re-evaluates: the two others lose their tier.
    ASSERT_TRUE(sim_training_combination_refresh());
    // A tier must be present before the removal, or finding 0 afterwards would show nothing.
    EXPECT_NE(sim_special_training_slot(1).tier, 0);
    sim_special_training_remove(f.id(0));
    EXPECT_FALSE(sim_special_training_slot_used(0));
    EXPECT_EQ(sim_state().own.training.combination_id, 0);
    EXPECT_EQ(sim_special_training_slot(1).tier, 0);
    EXPECT_EQ(sim_special_training_slot(2).tier, 0);
}

TEST(SimSpecial, ValidateClampsPlacesAndCombination) {
    SpecialFixture f;
    TrainingRecord& t = sim_state().own.training;
    t.special[1].programme = 999;
    t.special[2].player_id = -4;
    t.combination_id = 77;
    // The return value counts the corrected fields: 999 drops to the last programme 30, -4 rises
    // to 0 and 77 drops to 34.
    EXPECT_EQ(sim_state_validate(sim_state()), 3);
    EXPECT_EQ(t.special[1].programme, 30);
    EXPECT_EQ(t.special[2].player_id, 0);
    EXPECT_EQ(t.combination_id, 34);
}

// The reports read what the practice steps wrote: the study result as the awakening entry, the
// programme's result record as the special-training entry, each with the member's flag.
TEST(SimSpecial, ReportListsAreTheResultRecords) {
    SpecialFixture f;
    SquadMember& a = f.member(0);
    SquadMember& b = f.member(1);
    // Both lists must start empty, so that the entries found later come from this test.
    sim_special_reports_clear();
    EXPECT_EQ(sim_awakening_list()[0].player, 0);
    EXPECT_EQ(sim_special_training_list()[2].player, 0);

    a.flags |= 1u << 20;
    sim_study_start(0, a.player_id, 1);
    sim_study_complete();
    const AwakeningEntry& w = sim_awakening_list()[0];
    EXPECT_EQ(w.player, a.player_id);
    // For a study the practice field holds the destination number.
    EXPECT_EQ(w.practice, 1);
    EXPECT_TRUE(sim_member_flag_test_by_player(a.player_id, 37));

    // Place 2 is used on purpose: the entry must appear at the same index, while entry 0 stays
    // empty.
    sim_special_training_start(2, b.player_id, 30);
    // One step is run before completing, so that the result record has points to base a level on.
    sim_special_training_step();
    sim_special_training_complete(2);
    const SpecialTrainingEntry& t = sim_special_training_list()[2];
    EXPECT_EQ(t.player, b.player_id);
    EXPECT_EQ(t.practice, 30);
    EXPECT_GT(t.level, 0);
    // Programme 30 is of kind 3 and changes no position, so there is no new style to report.
    EXPECT_EQ(t.new_style, 0);
    EXPECT_TRUE(sim_member_flag_test_by_player(b.player_id, 36));
    EXPECT_EQ(sim_special_training_list()[0].player, 0);

    sim_special_reports_clear();
    // Clearing the reports also empties the season records behind them, so anything still needed
    // must be read first.
    EXPECT_EQ(sim_state().own.study.player_id, 0);
    EXPECT_EQ(sim_state().own.special_training[2].player_id, 0);
}
