/*
 * Runs the season's step function on a freshly built season state and checks what one step changes
 * in training, camps and member slots, along with the checks that can end a game. The archive has
 * to be loaded before the season start is built, and dates or bookings are then written straight
 * into the global state. References taken from that state stay live across a step, so values to
 * compare against are copied first. A camp on the calendar turns off the own squad's training for
 * the step, while the youth still train.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// The archive member is constructed before the constructor body runs. That order matters, because
// loading an archive clears the season data and would wipe a state built earlier.
struct StepFixture {
    LoadedArchive archive;
    StepFixture() {
        BuildSeasonStartState();
        // Month 3, week 1, half 0 gives step code 3 * 8 + 1 * 2 + 0 = 26, so the date names the
        // same step as SetCamp(3, 1, 0, ...).
        sim_state().date = SeasonDate{0, 3, 1, 0, 26, {}, 0};
        sim_state().own_club_plays = 1;  // no training accidents
    }
};

void SetCamp(int month, int week, int half, int32_t camp) {
    std::memcpy(sim_calendar_step(month, week, half) + 76, &camp, 4);
}

}  // namespace

TEST(SimStep, CampStepSkipsTrainingButNormalisesAndTrainsTheYouth) {
    // Each pass builds its own fixture, so the camp pass starts from the same state as the pass
    // without one.
    for (int camp = 0; camp <= 1; ++camp) {
        StepFixture f;
        SeasonState& s = sim_state();
        if (camp != 0) {
            SetCamp(3, 1, 0, 5);
            // Three steps are left before the call, so one camp step must bring the count to 2.
            s.own.camp.bookings[0] = CampBooking{5, 3, 1, {}, 1, 0, {}};
        }
        SquadMember& m = s.own.squad.members[0];
        // Points far above the next threshold: normalising raises the value by one.
        m.params[3] = 40;
        m.base_params[3] = 80;
        m.param_values[3] = 60000;
        // Study and special training use member 1, which leaves member 0 free for the fatigue and
        // home position comparison.
        const int player = s.own.squad.members[1].player_id;
        s.own.training.study = StudySlot{player, 2, 5, {}};
        s.own.training.special[0] = SpecialTrainingSlot{player, 1, 4, {}, 0};
        // A full copy is needed here, since m refers to the live record that the step changes.
        const SquadRecord before = s.own.squad;
        sim_season_step();

        EXPECT_EQ(m.params[3], 41) << camp;
        EXPECT_GT(s.own.youth_record.growth[1].points_gained, 0) << camp;
        const bool trained = camp == 0;
        EXPECT_EQ(s.own.training.study.steps_left, trained ? 4 : 5);
        EXPECT_EQ(s.own.training.special[0].steps_left, trained ? 3 : 4);
        EXPECT_EQ(m.fatigue != before.members[0].fatigue, trained) << camp;
        EXPECT_EQ(m.home_x != before.members[0].home_x || m.home_y != before.members[0].home_y,
                  trained)
            << camp;
        if (camp != 0) {
            EXPECT_EQ(s.own.camp.bookings[0].steps_left, 2);
        }
    }
}

TEST(SimStep, SlotsOfUnavailableMembersKeepTheirCount) {
    StepFixture f;
    SeasonState& s = sim_state();
    // Only status 2 holds the count at 4; status 1 and status 0 still train and drop to 3.
    const struct { int slot, status, expected; } cases[] = {{3, 2, 4}, {4, 1, 3}, {5, 0, 3}};
    for (int k = 0; k < 3; ++k) {
        SquadMember& m = s.own.squad.members[cases[k].slot];
        m.status = cases[k].status;
        m.status_weeks = 20;
        s.own.training.special[k] = SpecialTrainingSlot{m.player_id, 1, 4, {}, 0};
    }
    s.own.training.special[2].steps_left = 1;  // ends: the slot is emptied
    sim_season_step();
    EXPECT_EQ(s.own.training.special[0].steps_left, 4);
    EXPECT_EQ(s.own.training.special[1].steps_left, 3);
    EXPECT_EQ(s.own.training.special[2].player_id, 0);
}

TEST(SimStep, GameEndingChecks) {
    StepFixture f;
    SeasonState& s = sim_state();
    SquadRecord& squad = s.own.squad;
    const SquadRecord full = squad;
    // Domestic, available members only.
    auto keep = [&](int n) {
        squad = full;
        int k = 0;
        for (SquadMember& m : squad.members) {
            if (!sim_is_valid_player_id(m.player_id)) {
                continue;
            }
            // Members past the first n, and those who are not domestic, are emptied by zeroing
            // their id. The return value can fall short of n when the squad lacks domestic
            // players, which is why callers assert it.
            if (k >= n || !sim_player_is_domestic(m.player_id, s.own.club_record.club_id)) {
                m.player_id = 0;
            } else {
                m.status = 0;
                m.flags = 0;
                ++k;
            }
        }
        return k;
    };
    ASSERT_EQ(keep(8), 8);
    EXPECT_FALSE(sim_squad_too_small());
    s.own_club_plays = 1;
    EXPECT_FALSE(sim_match_day_blocked(1));
    // Member 0 has to be one of the eight kept, or this would not lower the eligible count to 7.
    squad.members[0].status = 2;  // one member injured: 7 eligible
    EXPECT_TRUE(sim_match_day_blocked(1));
    s.own_club_plays = 0;
    EXPECT_FALSE(sim_match_day_blocked(1));
    ASSERT_EQ(keep(7), 7);
    EXPECT_TRUE(sim_squad_too_small());
    ASSERT_EQ(keep(0), 0);
    EXPECT_FALSE(sim_match_day_blocked(1));  // no own match, whatever the squad

    const struct {
        int32_t funds;
        bool debt;
    } money[] = {{0, false}, {-1, true}, {1, false}, {-99999999, true}};
    for (const auto& c : money) {
        s.own.funds = c.funds;
        EXPECT_EQ(sim_funds_negative(), c.debt) << c.funds;
    }
}

namespace {

// The handlers are plain function pointers and cannot capture, so the count lives at file level
// and is reset before use.
int gCampEnds = 0;
int32_t CountCampEnd(const EventTypeMaster*) {
    ++gCampEnds;
    return 1;
}

}  // namespace

// A camp booked from a second half counts down in each of its steps, first halves included, and
// ends at its last step with dispatch phase 34.
TEST(SimStep, CampCountsDownEveryStepAndEndsWithPhase34) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable events;
    events.row_size = 20;
    std::vector<uint8_t> row(20, 0);
    const int32_t words[5] = {1, 0, 34, 1, 0};
    std::memcpy(row.data(), words, 20);
    events.rows.push_back(row);
    // The event table goes into the world before the archive is built from it; a later change to w
    // would not reach the loaded copy.
    w.raw[90] = events;
    LoadedArchive archive(w);
    ASSERT_EQ(archive.status, kSimArchiveOk);
    BuildSeasonStartState();
    SimEventHandler handlers[kSimEventTypes];
    // Every event type gets the same handler, so the count does not depend on which type the row
    // selects.
    for (SimEventHandler& h : handlers) {
        h = CountCampEnd;
    }
    sim_set_event_handlers(handlers);
    gCampEnds = 0;
    SeasonState& s = sim_state();
    // Camp 9 over month 5, week 1 half 1 to week 3 half 0: four steps.
    for (int code = 5 * 8 + 3; code < 5 * 8 + 7; ++code) {
        int m, wk, h;
        sim_step_split(code, &m, &wk, &h);
        SetCamp(m, wk, h, 9);
    }
    s.own.camp.bookings[1] = CampBooking{9, 4, 0, {}, 1, 1, {}};
    const int left[4] = {3, 2, 1, 0};
    // The date is set by hand before each step, following the same codes: k = 2 gives 5 / 2 = week
    // 2 and 5 % 2 = half 1.
    for (int k = 0; k < 4; ++k) {
        s.date.month = 5;
        s.date.week = static_cast<uint8_t>((3 + k) / 2);
        s.date.half = static_cast<uint8_t>((3 + k) % 2);
        s.date.step = static_cast<uint8_t>(5 * 8 + 3 + k);
        sim_season_step();
        EXPECT_EQ(s.own.camp.bookings[1].steps_left, left[k]) << k;
        EXPECT_EQ(gCampEnds, k == 3 ? 1 : 0) << k;
    }
    // Takes the counting handlers out again, as their array is local to this test.
    sim_set_event_handlers(nullptr);
}
