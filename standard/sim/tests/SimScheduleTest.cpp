// Schedule items: the plan and the stock, a step's entries, the advice, the conditions and the
// effects on the match day.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_schedule_advice.h"
#include "standard/sim/sim_schedule_conditions.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

void put32(std::vector<uint8_t>& row, int at, int32_t v) {
    std::memcpy(row.data() + at, &v, 4);
}

// Items (our own values): item 9 has code 9 at both levels (second spending +150 %), item 30
// codes 34 and 50 at level 1 (reputation +1365, level points +409) and rewards its player,
// item 31 code 34 without a reward; every item is of kind 1 but item 15 (kind 5).
// Plans (table 92): plan 1's variant 0 gives every item a stock of 2 but item 3 none.
simtables::World ScheduleWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable items{56, {}};
    for (int i = 0; i < 65; ++i) {
        std::vector<uint8_t> row(56, 0);
        put32(row, 4, i == 15 ? 5 : 1);
        if (i == 9) {
            put32(row, 32, 9);
            put32(row, 44, 9);
        } else if (i == 30) {
            row[13] = 1;
            put32(row, 32, 34);
            put32(row, 36, 50);
        } else if (i == 31) {
            put32(row, 32, 34);
        }
        items.rows.push_back(row);
    }
    w.raw[38] = items;
    // Six plan rows of three offsets, then the 66-byte list at offset 76 (rows 6..11).
    simtables::RawTable plans{12, {}};
    for (int p = 0; p < 6; ++p) {
        std::vector<uint8_t> row(12, 0);
        for (int v = 0; v < 3; ++v) {
            put32(row, 4 * v, 76);
        }
        plans.rows.push_back(row);
    }
    std::vector<uint8_t> list(72, 2);
    list[1 + 3] = 0;
    for (int r = 0; r < 6; ++r) {
        plans.rows.emplace_back(list.begin() + 12 * r, list.begin() + 12 * r + 12);
    }
    w.raw[92] = plans;
    return w;
}

struct Club {
    Club() {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(ScheduleWorld());
        sim_state().own.squad.club_id = 226;
        for (int s = 0; s < 3; ++s) {
            sim_state().own.squad.members[s].player_id = 101 + s;
        }
        sim_own_match_set_current(-1);
    }
    ~Club() {
        archive.reset();
        GetMemoryManager().Term();
    }
    std::unique_ptr<LoadedArchive> archive;
};

void Usable(std::initializer_list<int> items) {
    for (int i = 0; i < kSimScheduleItems; ++i) {
        sim_schedule_item_state(i) = {};
    }
    for (int i : items) {
        sim_schedule_item_state(i).available = 1;
        sim_schedule_item_state(i).stock = 1;
    }
}

TEST(SimScheduleTest, PlanStockAndStepEntries) {
    Club club;
    sim_schedule_plan_set(1, 0);
    EXPECT_EQ(sim_schedule_plan(), 1);
    EXPECT_EQ(sim_schedule_item_state(2).stock, 2);
    EXPECT_EQ(sim_schedule_item_state(3).stock, 0);
    sim_schedule_plan_set(9, -4);  // clamped
    EXPECT_EQ(sim_schedule_plan(), 5);
    EXPECT_EQ(sim_schedule_variant(), 0);
    // Plan 0 empties the stock and takes every item's availability and player.
    sim_schedule_item_state(7) = {1, 1, 1, 0, 101, 3, {}};
    sim_schedule_plan_set(0, 0);
    EXPECT_EQ(sim_schedule_item_state(7).available, 0);
    EXPECT_EQ(sim_schedule_item_state(7).stock, 0);
    EXPECT_EQ(sim_schedule_item_state(7).player_id, 0);

    // A step's entries: set, a player assigned, then returned to the stock.
    const int32_t pair[2] = {9, 30};
    sim_step_items_set(2, 1, 0, pair);
    const CalendarStep* step = sim_calendar_step_at(2 * 8 + 2);
    EXPECT_EQ(step->schedule[0].item, 9);
    EXPECT_EQ(step->schedule[0].outcome, -1);
    sim_step_item_assign(2, 1, 0, 31, 102);  // not planned: nothing changes
    EXPECT_EQ(sim_schedule_item_state(31).player_id, 0);
    sim_step_item_assign(2, 1, 0, 30, 20000);  // an invalid player: the first member
    EXPECT_EQ(step->schedule[1].player_id, 101);
    EXPECT_EQ(sim_schedule_item_state(30).player_id, 101);
    EXPECT_NE(sim_personal(0).season_marks & 0x2u, 0u);
    EXPECT_EQ(sim_step_has_item(2, 1, 0, 30), 1);
    sim_step_items_return(2, 1, 0);
    EXPECT_EQ(sim_schedule_item_state(9).stock, 1);
    EXPECT_EQ(step->schedule[0].item, 0);
}

TEST(SimScheduleTest, AdviceByCase) {
    Club club;
    SquadRecord own{};
    SquadRecord other{};
    int32_t out[2];
    // Broadcast class 0, equal squads (gap 2): CA 10; 11, 12, 13. Only item 14 of list A usable:
    // advised in months 4..7 (code 12), else nothing (13).
    Usable({14});
    for (int month : {3, 4, 7, 8}) {
        sim_state().date.month = static_cast<uint8_t>(month);
        const int code = sim_schedule_advice_home(out, 60000, own, other, nullptr);
        const bool season = month >= 4 && month <= 7;
        EXPECT_EQ(code, season ? 12 : 13) << month;
        EXPECT_EQ(out[1], season ? 14 : 0) << month;
    }
    // Nothing fits: the cell's last code with both ids 0 (class 4, gap 2: BB 92, 93, 94).
    Usable({});
    EXPECT_EQ(sim_schedule_advice_home(out, 0, SquadRecord{}, SquadRecord{}, nullptr), 94);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    // The broadcast classes of the match-day incomes.
    EXPECT_EQ(sim_broadcast_class(60000), 0);
    EXPECT_EQ(sim_broadcast_class(42000), 1);
    EXPECT_EQ(sim_broadcast_class(21000), 2);
    EXPECT_EQ(sim_broadcast_class(8000), 4);
    EXPECT_EQ(sim_broadcast_class(0), 4);
    // Away, class 0 at distance 3 (a club outside the default divisions): X 0, 1, 3.
    other.club_id = 45;
    Usable({59, 60});
    EXPECT_EQ(sim_schedule_advice_away(out, 60000, own, other), 0);
    Usable({60});
    EXPECT_EQ(sim_schedule_advice_away(out, 60000, own, other), 2);
    EXPECT_EQ(out[0], 60);
    // The random pair needs two usable items.
    Usable({9});
    EXPECT_EQ(sim_schedule_random_pair(out), 0);
    Usable({9, 31});
    EXPECT_EQ(sim_schedule_random_pair(out), 2);
    EXPECT_TRUE((out[0] == 9 && out[1] == 31) || (out[0] == 31 && out[1] == 9));
}

TEST(SimScheduleTest, AvailabilityAndLevels) {
    Club club;
    for (int year : {0, 5, 10, 20, 30, 31}) {
        sim_state().date.year_index = static_cast<uint16_t>(year);
        sim_schedule_items_refresh();
        EXPECT_EQ(sim_schedule_item_state(63).available, year > 0 && year % 10 == 0 ? 1 : 0);
        for (int never : {0, 4, 64}) {
            EXPECT_EQ(sim_schedule_item_state(never).available, 0) << never;
        }
        EXPECT_EQ(sim_schedule_item_state(1).available, 1);
    }
    // A fixture-dependent item without an own fixture comes off at level 1, even in a month
    // that would make a month-only item great; no capacity leaves the fill-ratio items at 1.
    sim_state().date.month = 7;
    for (int item : {17, 19, 25, 26, 29, 43, 45, 47, 48, 55, 58, 59, 60, 2, 41, 44, 46}) {
        EXPECT_EQ(sim_schedule_item_condition(item, 1), 1) << item;
    }
    EXPECT_EQ(sim_schedule_item_condition(14, 1), 2);
    EXPECT_EQ(sim_schedule_item_condition(65, 1), 1);
    // A preview counts nothing; a judgement counts the item, kind 5 and item 33's count.
    const YearClubRecord before = sim_year_record();
    sim_schedule_item_condition(15, 1);
    EXPECT_EQ(std::memcmp(&before, &sim_year_record(), sizeof before), 0);
    sim_schedule_item_condition(15, 0);
    sim_schedule_item_condition(33, 0);
    EXPECT_EQ(sim_year_record().items_judged, 2);
    EXPECT_EQ(sim_year_record().kind5_judged, 1);
    EXPECT_EQ(sim_schedule_item33_count(), 1);
}

TEST(SimScheduleTest, EffectsOfAStep) {
    Club club;
    CalendarStep step{};
    MatchDayModifiers m;
    // Two entries of item 9 (code 9 each): 150 + 150 caps at 100.
    step.schedule[0] = {9, 1, 0};
    step.schedule[1] = {9, 2, 0};
    sim_schedule_item_effects(&m, &step, 1);
    EXPECT_EQ(m.crowd_spending_percent, 100);
    EXPECT_EQ(m.words4[2], 40);  // popularity 20 + 20
    // An entry still to be judged gives nothing.
    step.schedule[1] = {9, -1, 0};
    sim_schedule_item_effects(&m, &step, 1);
    EXPECT_EQ(m.words4[2], 20);
    // A preview books nothing; the real run books the reputation up to 65535 and the level
    // points of the valid player of a rewarding item only.
    sim_state().own.fame_points = 65000;
    sim_state().own.squad.members[0].level_points = 100;
    step.schedule[0] = {30, 1, 101};
    step.schedule[1] = {31, 1, 102};
    sim_schedule_item_effects(&m, &step, 1);
    EXPECT_EQ(sim_state().own.fame_points, 65000);
    EXPECT_EQ(m.words4[0], 2 * 1365);
    sim_schedule_item_effects(&m, &step, 0);
    EXPECT_EQ(sim_state().own.fame_points, 65535);
    EXPECT_EQ(sim_year_record().reputation_gain, 2730);
    EXPECT_EQ(sim_state().own.squad.members[1].level_points, 0);
    EXPECT_EQ(sim_state().own.squad.members[0].level_points, 100 + 409);
}

}  // namespace
