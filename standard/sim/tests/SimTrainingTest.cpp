/*
 * Drives the training simulation directly on the global season state and checks the resulting
 * squad, training record and notices. Most step tests build a season start, then set fatigue,
 * schedule or injuries by hand before calling a step, while the level and preview tests need only
 * loaded tables. Because state is global and steps change it in place, tests that loop over seeds
 * copy the squad first and put it back before each run. Notices pile up in a shared list, so a
 * test resets that list before the steps whose reports it wants to read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/GameFlowRequest.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// The default world's points table gives value v the threshold v x 655.
int Threshold(int v) {
    return v * 655;
}

std::vector<std::vector<uint8_t>> Reports() {
    // The list call fills one flat buffer, sized for the maximum number of notices. Cutting it
    // into one vector per notice gives each caller its own copy, which later steps cannot change.
    uint8_t out[kFlowNotices * kFlowNoticeSize];
    int32_t count = 0;
    flow_notice_list(out, &count);
    std::vector<std::vector<uint8_t>> list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(out + i * kFlowNoticeSize, out + (i + 1) * kFlowNoticeSize);
    }
    return list;
}

int32_t Word(const std::vector<uint8_t>& r, int at) {
    int32_t v;
    // Copying the bytes avoids a misaligned read through a cast pointer. There is no bounds check,
    // so at + 4 must stay within the record.
    std::memcpy(&v, r.data() + at, 4);
    return v;
}

struct TrainingFixture {
    // As a member, the archive is constructed before the constructor body runs, so the tables are
    // loaded by the time the season start is built. It also stays alive for as long as the
    // fixture.
    LoadedArchive archive;
    TrainingFixture() {
        BuildSeasonStartState();
        // Set after the season start is built, so that every test using the fixture begins at this
        // same date.
        sim_state().date = SeasonDate{0, 3, 1, 0, 26, {}, 0};
    }
};

int Injured() {
    int n = 0;
    for (const SquadMember& m : sim_state().own.squad.members) {
        // The id check keeps empty slots out of the count, whatever their status holds.
        n += sim_is_valid_player_id(m.player_id) && m.status != 0 ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(SimTraining, ScaleByClassUsesTheClampedFactor) {
    // Classes outside the range take the factor at the nearer end, so 9 gives 130 and -1 gives 50
    // for a value of 100. Doubling comes after the fraction is dropped: 150 in class 5 gives 172,
    // then 344, where doubling 172.5 first would give 345.
    const struct {
        int value, cls;
        bool twice;
        int expected;
    } cases[] = {{100, 9, false, 130}, {100, -1, false, 50}, {150, 5, false, 172},
                 {150, 5, true, 344},  {150, 3, false, 150}, {150, 1, false, 112}};
    for (const auto& c : cases) {
        EXPECT_EQ(sim_scale_by_class(c.value, c.cls, c.twice), c.expected)
            << c.value << " " << c.cls;
    }
}

TEST(SimTraining, NormaliseMovesOneStepAndCutsPointsAtTheBase) {
    LoadedArchive archive;
    // A value rises when its points reach the threshold of the next value and falls when they are
    // below its own. In the first row 40000 points are cut to 51 x 655 = 33405. In the third,
    // 60000 points would be enough for 91, yet the value goes only from 40 to 41.
    const struct {
        int param, value, base, points;
        int expected_value, expected_points;
    } cases[] = {
        {0, 50, 50, 40000, 50, Threshold(51)},  // at its base: points cut to the threshold
        {0, 40, 60, Threshold(41), 41, Threshold(41)},
        {0, 40, 60, 60000, 41, 60000},  // one step per call
        {0, 40, 60, Threshold(39) - 1, 39, Threshold(39) - 1},
        {28, 60, 60, Threshold(61), 61, Threshold(61)},  // aptitude: past its base
        {50, 70, 10, Threshold(71), 71, Threshold(71)},  // further parameter
        {0, 99, 99, 65535, 99, 65535},
        {0, 1, 50, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SquadMember m{};
        // Fill all 55 parameters with a consistent state, points exactly at the threshold of their
        // value, so that only the parameter under test is out of balance.
        for (int j = 0; j < 55; ++j) {
            m.params[j] = 30;
            m.base_params[j] = 60;
            m.param_values[j] = Threshold(30);
        }
        m.params[c.param] = static_cast<uint8_t>(c.value);
        m.base_params[c.param] = static_cast<uint8_t>(c.base);
        m.param_values[c.param] = c.points;
        sim_member_values_normalise(m);
        EXPECT_EQ(m.params[c.param], c.expected_value) << c.param << " " << c.value;
        EXPECT_EQ(m.param_values[c.param], c.expected_points) << c.param << " " << c.value;
    }
}

TEST(SimTraining, FirstMonthRestsEveryoneWithoutAccidentsButDeclines) {
    TrainingFixture f;
    SquadRecord& squad = sim_state().own.squad;
    for (SquadMember& m : squad.members) {
        m.fatigue = 100;
    }
    // Taken after fatigue is set and before any step, as the baseline for the decline check below.
    const SquadRecord before = squad;
    flow_notice_reset();
    // The squad is deliberately not restored between seeds: rest and decline have to add up over
    // the 30 steps.
    for (uint32_t seed = 0; seed < 30; ++seed) {
        sim_state().step_seed = seed;
        sim_training_step(true);
    }
    EXPECT_EQ(Injured(), 0);
    EXPECT_TRUE(Reports().empty());
    int members = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad.members[s];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        ++members;
        // Rest change -4, and -2 more with facility 18 built: 30 steps from 100 reach 0.
        EXPECT_EQ(m.fatigue, 0) << s;
        EXPECT_NE(sim_training_record().rested_mask & (1u << s), 0u) << s;
        EXPECT_EQ(sim_training_record().gains[s], 0) << s;
        // Ordinary parameter 1 declines: the default decline factors are all above 0 and the
        // plan's menus give it a gain byte of 1.
        EXPECT_LT(m.param_values[1], before.members[s].param_values[1]) << s;
    }
    // Empty slots are skipped above, so this makes sure the loop really checked a squad.
    EXPECT_GT(members, 8);
}

TEST(SimTraining, AtMostOneAccidentAStepAndNoneOnAMatchStep) {
    for (int plays = 0; plays <= 1; ++plays) {
        // A new fixture for each pass, so nothing from the pass without a match carries over into
        // the one with a match.
        TrainingFixture f;
        sim_state().own_club_plays = static_cast<uint8_t>(plays);
        const SquadRecord start = sim_state().own.squad;
        int steps_with_accident = 0;
        for (uint32_t seed = 0; seed < 40; ++seed) {
            // Restoring the squad removes injuries from earlier seeds, so the count after the step
            // belongs to that step alone. Fatigue must be raised afterwards, since the copy holds
            // the original values.
            sim_state().own.squad = start;
            for (SquadMember& m : sim_state().own.squad.members) {
                m.fatigue = 100;
            }
            sim_state().step_seed = seed;
            sim_training_step(false);
            const int injured = Injured();
            EXPECT_LE(injured, 1) << "seed " << seed;
            // With at most one injury a step, adding the injuries also counts the steps that had
            // one.
            steps_with_accident += injured;
        }
        if (plays != 0) {
            EXPECT_EQ(steps_with_accident, 0);
        } else {
            EXPECT_GT(steps_with_accident, 0);
        }
    }
}

// An accident's report: kind 1, the player id at byte 8, his status at 12 and his weeks at 16,
// one week fewer in the second half of a week.
TEST(SimTraining, AccidentReportShowsTheInjury) {
    for (int half = 0; half <= 1; ++half) {
        TrainingFixture f;
        sim_state().date.half = static_cast<uint8_t>(half);
        sim_state().date.step = static_cast<uint8_t>(26 + half);
        const SquadRecord start = sim_state().own.squad;
        int reported = 0;
        // Not every seed causes an accident, so seeds are tried until three reports have been
        // checked or 60 have been used.
        for (uint32_t seed = 0; seed < 60 && reported < 3; ++seed) {
            sim_state().own.squad = start;
            for (SquadMember& m : sim_state().own.squad.members) {
                m.fatigue = 100;
            }
            flow_notice_reset();
            // Without clearing the statistics, injuries counted under earlier seeds would remain
            // and the counter could not be expected to equal 1.
            std::memset(sim_state().own.season_stats, 0, sizeof sim_state().own.season_stats);
            sim_state().step_seed = seed;
            sim_training_step(false);
            for (const auto& r : Reports()) {
                ASSERT_EQ(Word(r, 0), 1);
                const SquadMember* m = sim_own_member_ptr(Word(r, 8));
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(Word(r, 12), m->status);
                // Only the report is shortened; the member keeps his full weeks. An injury of 3
                // weeks is reported as 3 in the first half and as 2 in the second.
                EXPECT_EQ(r[16], m->status_weeks - half);
                EXPECT_GE(m->status, 1);
                const int slot = static_cast<int>(m - sim_state().own.squad.members);
                EXPECT_NE(sim_member_event_bit(slot, 29), 0u);
                uint16_t injuries;
                std::memcpy(&injuries, sim_own_member_stats(slot) + 28, 2);
                EXPECT_EQ(injuries, 1);
                ++reported;
            }
        }
        // Fails if no seed produced a report, in which case none of the checks above would have
        // run.
        EXPECT_GT(reported, 0) << "half " << half;
    }
}

// Coach levels from the manager's coaching value and specialties, facility levels from the
// built and planned facilities, each category capped at 3 in total.
TEST(SimTraining, LevelsCombineCoachAndFacilities) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable managers;
    managers.row_size = 88;
    managers.rows.assign(679, std::vector<uint8_t>(88, 0));
    std::vector<uint8_t>& m = managers.rows[7];
    m[9] = 9;  // coaching value: m = 3
    const int32_t specialties[8] = {3, 6, 0, 0, 0, 0, 0, 2};
    std::memcpy(m.data() + 44, specialties, sizeof specialties);
    // The assignment copies the table, so row 7 must be complete before this point, and both
    // tables must be in place before the archive is loaded from the world.
    w.raw[2] = managers;
    simtables::RawTable facilities;
    facilities.row_size = 24;
    facilities.rows.assign(40, std::vector<uint8_t>(24, 0));
    const uint8_t bonus[7] = {1, 2, 0, 1, 0, 0, 0};  // categories 1..7
    // Category c has its bonus at byte 10 + c; category 0 has none.
    std::memcpy(facilities.rows[30].data() + 11, bonus, 7);
    w.raw[37] = facilities;
    LoadedArchive archive(w);
    ASSERT_EQ(archive.status, kSimArchiveOk);
    sim_state().own.squad.manager.staff_id = 7;
    sim_facility_slot_set(0, 30, 0);
    sim_facility_slot_set(4, 30, 3);  // planned facilities count too
    TrainingCategory levels[8];
    sim_training_levels(levels);
    // Facility 30 counts twice. Category 1 gets 1 + 1 = 2, but the coach's 3 already fills the
    // cap, so the 2 goes to overflow. Category 2 gets 2 + 2 = 4, which is held at 3 with no
    // overflow.
    const TrainingCategory expected[8] = {
        {0, 0, 0, 0}, {3, 0, 3, 2}, {0, 3, 3, 0}, {0, 0, 0, 0},
        {3, 0, 3, 2}, {3, 0, 3, 0}, {3, 0, 3, 0}, {3, 0, 3, 0},
    };
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(levels[c].coach, expected[c].coach) << c;
        EXPECT_EQ(levels[c].facility, expected[c].facility) << c;
        EXPECT_EQ(levels[c].total, expected[c].total) << c;
        EXPECT_EQ(levels[c].overflow, expected[c].overflow) << c;
    }
}

TEST(SimTraining, TrainingStepGainsAndRestsByTheSchedule) {
    TrainingFixture f;
    SquadRecord& squad = sim_state().own.squad;
    const SquadRecord before = squad;
    sim_training_record().member_rest[4][0] = 1;  // week 0, first half
    sim_training_step(false);
    const TrainingRecord& tr = sim_training_record();
    EXPECT_NE(tr.rested_mask & (1u << 4), 0u);
    EXPECT_EQ(tr.gains[4], 0);
    // A rested member loses 6 fatigue but never goes below 0, while a member who trains gains 2.
    EXPECT_EQ(squad.members[4].fatigue,
              before.members[4].fatigue > 6 ? before.members[4].fatigue - 6 : 0);
    EXPECT_GT(tr.gains[0], 0);
    EXPECT_EQ(tr.rested_mask & 1u, 0u);
    EXPECT_EQ(squad.members[0].fatigue, before.members[0].fatigue + 2);
    // Familiarity rises only up to the distance cell (0 everywhere at the start).
    for (int d = 0; d < kSimSquadSlots; ++d) {
        EXPECT_EQ(squad.pair_familiarity[0][d], 0);
    }
}

TEST(SimTraining, RestWritesNeedAMemberOfTheSquad) {
    TrainingFixture f;
    TrainingRecord& tr = sim_training_record();
    const int player = sim_state().own.squad.members[6].player_id;
    // The second index is week x 2 + half, so week 3, half 0 is entry 6.
    sim_member_rest_set(player, 9, -1, 1);  // clamped: week 3, half 0
    EXPECT_EQ(tr.member_rest[6][6], 1);
    const TrainingRecord before = tr;
    sim_member_rest_set(14319, 0, 0, 1);  // not in the squad
    sim_member_rest_set(0, 0, 0, 1);      // not a player
    EXPECT_EQ(std::memcmp(&before, &tr, sizeof tr), 0);
}

TEST(SimTraining, WeekRolloverShiftsTheScheduleAndHealsInjuries) {
    TrainingFixture f;
    SquadRecord& squad = sim_state().own.squad;
    TrainingRecord& tr = sim_training_record();
    // Start from an empty schedule so that the whole row can be compared after the shift.
    std::memset(tr.squad_rest, 0, 8);
    tr.squad_rest[2] = 1;
    tr.squad_rest[7] = 1;
    tr.member_rest[1][3] = 1;
    // Weeks are given as a range because a serious injury that turns light gets a new length
    // between 2 and 4. Only a change of status is reported, not a mere countdown.
    const struct {
        int slot, status, weeks;
        int expected_status, low_weeks, high_weeks;
        bool reported;
    } cases[] = {
        {0, 1, 1, 0, 0, 0, true},   // a light injury heals
        {1, 2, 1, 1, 2, 4, true},   // a serious one turns light for 2..4 weeks
        {2, 1, 3, 1, 2, 2, false},  // counts down
        {3, 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        squad.members[c.slot].status = c.status;
        squad.members[c.slot].status_weeks = c.weeks;
    }
    flow_notice_reset();
    sim_week_rollover();
    // One week is two halves, so entries move down by two: 2 to 0 and 7 to 5. The two halves freed
    // at the end become 0.
    const uint8_t squadRest[8] = {1, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(tr.squad_rest, squadRest, 8), 0);
    EXPECT_EQ(tr.member_rest[1][1], 1);
    EXPECT_EQ(tr.member_rest[1][3], 0);
    std::vector<int> reported;
    for (const auto& r : Reports()) {
        EXPECT_EQ(Word(r, 0), 2);
        reported.push_back(Word(r, 8));
    }
    for (const auto& c : cases) {
        const SquadMember& m = squad.members[c.slot];
        EXPECT_EQ(m.status, c.expected_status) << c.slot;
        EXPECT_GE(m.status_weeks, c.low_weeks) << c.slot;
        EXPECT_LE(m.status_weeks, c.high_weeks) << c.slot;
        const bool was = std::find(reported.begin(), reported.end(), m.player_id) != reported.end();
        EXPECT_EQ(was, c.reported) << c.slot;
        EXPECT_EQ(sim_member_event_bit(c.slot, 30) != 0, c.reported) << c.slot;
        EXPECT_EQ(sim_personal_record(c.slot)[189 + 6], c.reported ? 4 : 0) << c.slot;
    }
}

// The preview sums each parameter's gain bytes over the plan's eight menus with the main
// category's level, and averages fixed parameter groups. The default plan names menu 0 eight
// times, whose gain byte of parameter j is j % 10, with no coach or facility levels.
TEST(SimTraining, PreviewAveragesThePlanGroups) {
    LoadedArchive archive;
    TrainingCategory levels[8];
    int32_t averages[6];
    sim_training_preview(levels, averages);
    // The sum is multiplied by 8 before the integer division. The third group gives 8 x 19 / 7 =
    // 21; dividing first would give 16.
    const int32_t expected[6] = {
        8 * (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 5) / 10,
        8 * (6 + 1 + 2 + 3 + 4 + 6 + 5 + 6 + 7 + 8) / 10,
        8 * (0 + 9 + 0 + 1 + 2 + 3 + 4) / 7,
        8 * (5 + 6 + 7) / 3,
        8 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 0 + 1 + 2 + 3 + 4) / 14,
        8 * (1 + 3 + 7 + 8 + 9 + 0) / 6,
    };
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(averages[g], expected[g]) << g;
    }
    for (const TrainingCategory& c : levels) {
        EXPECT_EQ(c.total, 0);
    }
}

// Points and counters from a damaged save do not wrap: decline stops at 0, youth gains stop at
// the top of the counter, a story's month counts stop at the top too.
TEST(SimTraining, DamagedCountersSaturate) {
    TrainingFixture f;
    SquadMember& m = sim_state().own.squad.members[0];
    // Subtracting any decline from the lowest integer would overflow, so the step has to bring the
    // points to 0 instead.
    m.param_values[1] = INT32_MIN;
    sim_training_step(true);
    EXPECT_EQ(m.param_values[1], 0);

    SquadMember& y = sim_state().own.youth_record.members[1];
    for (int32_t& p : y.param_values) {
        p = INT32_MAX;
    }
    sim_youth_training_step();
    for (int j = 0; j < 55; ++j) {
        // A gain that wrapped past the maximum would show up as a negative number.
        EXPECT_GE(y.param_values[j], 0) << j;
    }

    sim_story_begin(2, 1);
    sim_story_record(2)->months_running = INT32_MAX;
    sim_story_month_tick();
    EXPECT_EQ(sim_story_record(2)->months_running, INT32_MAX);
    // The other counter still advances, so a full counter does not stop the rest of the monthly
    // tick.
    EXPECT_EQ(sim_story_record(2)->months_since_step, 1);
}
