// Promotion calendar operations on a season of the sample world with the sample promotion
// tables: stock kept with the slots, camps, competition days and the shown slots.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/player/PromoCalendar.h"
#include "standard/menu/player/PromoDisplay.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "tools/simtables/PromotionTables.h"

namespace {

// Competitions 7 and 8 span month 3's half-weeks 2..5 and 4..7; camp 1 is short (duration
// kind 1), camp 2 long.
simtables::World CalendarWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::addPromotionTables(w);
    for (simtables::Competition& c : w.competitions) {
        if (c.id == 7 || c.id == 8) {
            c.calendar.assign(96, 0);
            const int first = c.id == 7 ? 26 : 28;
            c.calendar[first] = 2;
            c.calendar[first + 1] = 1;
            c.calendar[first + 3] = 3;
        }
    }
    simtables::RawTable camps{72, {}};
    for (int id = 0; id < 4; ++id) {
        std::vector<uint8_t> row(72, 0);
        row[0] = static_cast<uint8_t>(id);
        row[4] = static_cast<uint8_t>(id == 1 ? 1 : 2);
        camps.rows.push_back(row);
    }
    w.raw[74] = camps;
    return w;
}

struct Season {
    Season() {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(CalendarWorld());
        // The own club is club 1 of the sample world.
        sim_state().own.club_record = *sim_club_record(1);
        sim_state().own.squad.club_id = 1;
        for (int club = 1; club < 40; ++club) {
            FillRosterFromMaster(club);
        }
        for (int s = 0; s < 3; ++s) {
            sim_state().own.squad.members[s].player_id = 101 + s;
        }
        for (int i = 0; i < kSimPromotions; ++i) {
            sim_schedule_item_state(i) = {};
            sim_schedule_item_state(i).available = 1;
            sim_schedule_item_state(i).stock = 3;
        }
    }
    ~Season() {
        archive.reset();
        GetMemoryManager().Term();
    }
    std::unique_ptr<LoadedArchive> archive;
};

int Stock(int promotion) {
    return sim_schedule_item_state(promotion).stock;
}

const CalendarScheduleEntry& Slot(int month, int week, int half, int slot) {
    return sim_calendar_step_at(sim_step_code(month, week, half))->schedule[slot];
}

// Every half-week of the month holds promotions 10 + s and 30 + s.
void FillMonth(int month) {
    for (int s = 0; s < 8; ++s) {
        PromoCalendar::Assign(month, s / 2, s % 2, 0, 10 + s);
        PromoCalendar::Assign(month, s / 2, s % 2, 1, 30 + s);
    }
}

uint32_t FilledMask(int month) {
    uint32_t mask = 0;
    for (int s = 0; s < 8; ++s) {
        int32_t ids[2] = {};
        PromoCalendar::Get(ids, month, s / 2, s % 2);
        mask |= (ids[0] != 0 || ids[1] != 0) ? 1u << s : 0u;
    }
    return mask;
}

TEST(PromoCalendar, AssignAndClearKeepTheStock) {
    Season season;
    PromoCalendar::Assign(2, 1, 0, 0, 5);
    EXPECT_EQ(Stock(5), 2);
    // The slot that holds it: one back, one taken.
    PromoCalendar::Assign(2, 1, 0, 0, 5);
    EXPECT_EQ(Stock(5), 2);
    // Another promotion in its place gives the first one back.
    PromoCalendar::Assign(2, 1, 0, 0, 6);
    EXPECT_EQ(Stock(5), 3);
    EXPECT_EQ(Stock(6), 2);
    EXPECT_TRUE(PromoCalendar::Contains(2, 1, 0, 6));
    EXPECT_FALSE(PromoCalendar::Contains(2, 1, 0, 5));
    // An empty slot gives nothing back; an occupied one gives one.
    PromoCalendar::Clear(2, 1, 0, 1);
    EXPECT_EQ(Stock(6), 2);
    PromoCalendar::Clear(2, 1, 0, 0);
    EXPECT_EQ(Stock(6), 3);
    EXPECT_EQ(Slot(2, 1, 0, 0).item, 0);
    // Restore assigns the non-empty ids only; ClearStep empties both slots.
    const int32_t ids[2] = {0, 7};
    PromoCalendar::Restore(2, 1, 0, ids);
    EXPECT_EQ(Slot(2, 1, 0, 0).item, 0);
    EXPECT_EQ(Slot(2, 1, 0, 1).item, 7);
    EXPECT_EQ(Stock(7), 2);
    PromoCalendar::Assign(2, 1, 0, 0, 8);
    PromoCalendar::ClearStep(2, 1, 0);
    EXPECT_EQ(Stock(7), 3);
    EXPECT_EQ(Stock(8), 3);
    EXPECT_EQ(FilledMask(2), 0u);
}

TEST(PromoCalendar, WritingOneSlotResetsBothResultsAndPlayers) {
    Season season;
    PromoCalendar::Assign(4, 0, 1, 0, 5);
    sim_step_item_assign(4, 0, 1, 5, 102);
    CalendarStep* step = sim_calendar_step_at(sim_step_code(4, 0, 1));
    step->schedule[0].outcome = 1;
    step->schedule[1].outcome = 2;
    ASSERT_EQ(Slot(4, 0, 1, 0).player_id, 102);
    PromoCalendar::Assign(4, 0, 1, 1, 9);
    EXPECT_EQ(Slot(4, 0, 1, 0).item, 5);
    EXPECT_EQ(Slot(4, 0, 1, 0).player_id, 0);
    EXPECT_EQ(Slot(4, 0, 1, 0).outcome, -1);
    EXPECT_EQ(Slot(4, 0, 1, 1).outcome, -1);
}

TEST(PromoCalendar, CampsClearTheirHalfWeeksWithinTheMonth) {
    struct Case {
        int camp, week, half;
        uint32_t left;  // half-weeks still holding promotions
    };
    const Case cases[] = {
        {1, 1, 1, 0x87u},  // short: half-weeks 3..6
        {2, 1, 0, 0x03u},  // long: 2..7
        {1, 3, 1, 0x7fu},  // from the last half-week: that one alone
        {2, 3, 0, 0x3fu},  // long from half-week 6: stops at the month's end
    };
    for (const Case& c : cases) {
        Season season;
        FillMonth(5);
        PromoCalendar::ClearForCamp(5, c.week, c.half, c.camp);
        EXPECT_EQ(FilledMask(5), c.left) << "camp " << c.camp << " from " << c.week << c.half;
        EXPECT_EQ(Stock(17), c.left & 0x80u ? 2 : 3);
    }
}

TEST(PromoCalendar, CompetitionDaysWithoutAFixtureAreCleared) {
    Season season;
    sim_entry_list_add(7);
    sim_entry_list_add(8);
    // The club plays competition 7 in half-week 3 of month 3.
    CalendarStep* played = sim_calendar_step_at(3 * 8 + 3);
    played->competition = 7;
    played->match.step = 3 * 8 + 3;
    played->match.home = 1;
    played->match.away = 20;
    FillMonth(3);
    int32_t days[8] = {};
    PromoCalendar::MonthCompetitionDays(days, 3);
    const int32_t expected[8] = {0, 0, 7, 7, 8, 8, 8, 8};
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(days[s], expected[s]) << s;
    }
    // Half-week 2 alone: 3 has the fixture, 4 and 5 are marked for the later competition.
    PromoCalendar::ClearCompetitionDays(3, 7);
    EXPECT_EQ(FilledMask(3), 0xfbu);
    EXPECT_EQ(Stock(12), 3);
    PromoCalendar::ClearCompetitionDays(3, 8);
    EXPECT_EQ(FilledMask(3), 0x0bu);
    // A competition the club does not play in clears nothing.
    FillMonth(3);
    PromoCalendar::ClearCompetitionDays(3, 9);
    EXPECT_EQ(FilledMask(3), 0xffu);
}

TEST(PromoCalendar, ShownSlotsFollowOptionEight) {
    // Promotion 6 is of the off day (venue kind 0), 7 of a home match day (2).
    ASSERT_EQ(simtables::samplePromotionVenue(6), 0);
    ASSERT_EQ(simtables::samplePromotionVenue(7), 2);
    struct Case {
        int option;
        bool slot0, slot1, offDay, matchDay;
    };
    // Slot 0 (promotion 6) is a big success, slot 1 (promotion 7) a success.
    const Case cases[] = {
        {0, true, true, true, true},
        {1, false, false, false, false},
        {2, true, false, true, false},
        {3, true, true, true, true},
    };
    for (const Case& c : cases) {
        Season season;
        SeasonDate& d = sim_state().date;
        d.month = 6;
        d.week = 2;
        d.half = 1;
        d.step = static_cast<uint8_t>(sim_step_code(6, 2, 1));
        PromoCalendar::Assign(6, 2, 1, 0, 6);
        PromoCalendar::Assign(6, 2, 1, 1, 7);
        CalendarStep* step = sim_calendar_step_at(d.step);
        step->schedule[0].outcome = 2;
        step->schedule[1].outcome = 1;
        sim_state().options[8] = c.option;
        EXPECT_EQ(PromoCalendar::IsSlotShown(0), c.slot0) << c.option;
        EXPECT_EQ(PromoCalendar::IsSlotShown(1), c.slot1) << c.option;
        EXPECT_EQ(PromoCalendar::HasOffDayPromotion(), c.offDay) << c.option;
        EXPECT_EQ(PromoCalendar::HasMatchDayPromotion(), c.matchDay) << c.option;
        // An empty slot is never shown.
        PromoCalendar::Clear(6, 2, 1, 0);
        EXPECT_FALSE(PromoCalendar::IsSlotShown(0));
    }
}

}  // namespace

namespace {

TEST(PromoCalendar, PlanTableEntries) {
    Season season;
    struct Case {
        int plan, level, promotion, cost, stock;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0}, {1, 0, 5, 10, 1}, {3, 2, 2, 40, 3}, {3, 2, 4, 40, 0}, {5, 1, 64, 55, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim_promotion_plan_cost(c.plan, c.level), c.cost) << c.plan << c.level;
        EXPECT_EQ(sim_promotion_plan_stock(c.plan, c.level, c.promotion), c.stock)
            << c.plan << c.level << c.promotion;
    }
    // Stocking a plan replaces every stock, scheduled promotions included.
    PromoCalendar::Assign(1, 0, 0, 0, 2);
    sim_schedule_plan_set(3, 2);
    EXPECT_EQ(sim_promotion_stock(2), 3);
    EXPECT_EQ(sim_promotion_stock(4), 0);
    EXPECT_EQ(Slot(1, 0, 0, 0).item, 2);
}

}  // namespace

namespace {

void SetDate(int month, int week, int half) {
    SeasonDate& d = sim_state().date;
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
    d.step = static_cast<uint8_t>(sim_step_code(month, week, half));
}

TEST(PromoDisplay, CountersShowTwoDigitsAndNinetyNineAbove) {
    struct Case {
        int total, ones, tens;
    };
    // The setting screen's digits (71 + d, blank 81) and the plan detail's (36 + d, blank 46).
    const Case setting[] = {{0, 71, 81},  {7, 78, 81},   {10, 71, 72},
                            {99, 80, 80}, {100, 80, 80}, {255, 80, 80}};
    for (const Case& c : setting) {
        const PromoCounterDigits d = PromoCounter(c.total, 71, 81);
        EXPECT_EQ(d.ones, c.ones) << c.total;
        EXPECT_EQ(d.tens, c.tens) << c.total;
    }
    const Case plan[] = {{3, 39, 46}, {42, 38, 40}, {130, 45, 45}};
    for (const Case& c : plan) {
        const PromoCounterDigits d = PromoCounter(c.total, 36, 46);
        EXPECT_EQ(d.ones, c.ones) << c.total;
        EXPECT_EQ(d.tens, c.tens) << c.total;
    }
}

TEST(PromoDisplay, GateOfAHomeMatchDay) {
    struct Case {
        int capacity, recorded, a, b, value, gauge;
        int digits[5];
    };
    const Case cases[] = {
        // No recorded attendance: the estimate's parts rounded down to hundreds.
        {40000, 0, 12345, 1299, 13600, 94 + 13600 * 9 / 40001, {107, 107, 113, 110, 108}},
        // Above the capacity: the capacity.
        {20000, 25000, 0, 0, 20000, 102, {107, 107, 107, 107, 109}},
        {20000, 0, 30000, 0, 20000, 102, {107, 107, 107, 107, 109}},
        // Zero shows one 0.
        {20000, 0, 0, 99, 0, 94, {107, 117, 117, 117, 117}},
        // The largest shown value.
        {200000, 150000, 0, 0, 99999, 94 + 99999 * 9 / 200001, {116, 116, 116, 116, 116}},
    };
    for (const Case& c : cases) {
        const PromoGateShow g = PromoGate(c.capacity, c.recorded, c.a, c.b);
        EXPECT_EQ(g.value, c.value) << c.capacity << " " << c.recorded;
        EXPECT_EQ(g.gauge, c.gauge) << c.capacity << " " << c.recorded;
        for (int d = 0; d < 5; ++d) {
            EXPECT_EQ(g.digits[d], c.digits[d]) << c.value << " digit " << d;
        }
    }
    EXPECT_EQ(PromoLevelIcon(14 * 4096), 121);
    EXPECT_EQ(PromoLevelIcon(0xffff), 121);
    EXPECT_EQ(PromoLevelIcon(10 * 4096), 120);
    EXPECT_EQ(PromoLevelIcon(10 * 4096 - 1), 122);
}

TEST(PromoDisplay, TabsOfferTheMonthsHalfWeeks) {
    Season season;
    // Month 5: a home fixture in half-week 2, an away fixture in half-week 5.
    for (const auto& [s, home, away] : {std::tuple{42, 1, 20}, std::tuple{45, 21, 1}}) {
        CalendarStep* step = sim_calendar_step_at(s);
        step->competition = 1;
        step->match.step = static_cast<uint8_t>(s);
        step->match.home = home;
        step->match.away = away;
    }
    PromoHalfWeek rows[8] = {};
    SetDate(5, 0, 0);
    ASSERT_EQ(PromoTabHalfWeeks(rows, kPromoTabHome), 1);
    EXPECT_EQ(rows[0].week, 1);
    EXPECT_EQ(rows[0].half, 0);
    EXPECT_EQ(rows[0].opponent, 20);
    EXPECT_EQ(rows[0].competition, 1);
    ASSERT_EQ(PromoTabHalfWeeks(rows, kPromoTabAway), 1);
    EXPECT_EQ(rows[0].week, 2);
    EXPECT_EQ(rows[0].half, 1);
    EXPECT_EQ(rows[0].opponent, 21);
    EXPECT_EQ(PromoTabHalfWeeks(rows, kPromoTabOff), 6);
    EXPECT_EQ(rows[0].opponent, 0);
    // Half-weeks before the current one are not offered: on the last only that one.
    SetDate(5, 3, 1);
    EXPECT_EQ(PromoTabHalfWeeks(rows, kPromoTabHome), 0);
    EXPECT_EQ(PromoTabHalfWeeks(rows, kPromoTabAway), 0);
    ASSERT_EQ(PromoTabHalfWeeks(rows, kPromoTabOff), 1);
    EXPECT_EQ(rows[0].week, 3);
    EXPECT_EQ(rows[0].half, 1);
    // A long camp from half-week 0 and a short one from 6 cover the month.
    sim_calendar_step_at(40)->camp = 2;
    sim_calendar_step_at(46)->camp = 1;
    SetDate(5, 0, 0);
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_EQ(PromoTabHalfWeeks(rows, tab), 0) << tab;
    }
}

}  // namespace

namespace {

TEST(PromoProposal, TablesAndOffDayMessages) {
    Season season;
    // Categories: 2 and 7 are of category 3, 4 and 9 of category 5, 1 of category 2.
    struct Case {
        int first, second, message;
    };
    const Case cases[] = {{2, 7, 2}, {2, 4, 5}, {2, 1, 1}, {4, 2, 5}, {4, 9, 4},
                          {9, 0, 3}, {1, 2, 1}, {1, 9, 3}, {0, 0, 0}, {1, 6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(sim_promotion_offday_message(c.first, c.second), c.message)
            << c.first << " " << c.second;
    }
    SetDate(5, 0, 0);
    FixtureRecord home{};
    home.step = 42;
    home.home = 1;
    home.away = 20;
    PromotionProposal p{};
    sim_promotion_propose_match(&p, 1, &home);
    EXPECT_EQ(p.table, kSimProposalHome);
    FixtureRecord away = home;
    away.home = 20;
    away.away = 1;
    sim_promotion_propose_match(&p, 1, &away);
    EXPECT_EQ(p.table, kSimProposalAway);
    EXPECT_FALSE(sim_match_squads_in_use());
    // Off day: two of the available off-day promotions in stock (venue kind 0), or none.
    sim_promotion_propose_offday(&p);
    EXPECT_EQ(p.table, kSimProposalOff);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NE(p.ids[k], 0);
        EXPECT_EQ(simtables::samplePromotionVenue(p.ids[k]), 0) << p.ids[k];
    }
    EXPECT_EQ(p.message, sim_promotion_offday_message(p.ids[0], p.ids[1]));
    for (int i = 0; i < kSimPromotions; ++i) {
        sim_schedule_item_state(i).stock = 0;
    }
    sim_promotion_propose_offday(&p);
    EXPECT_EQ(p.ids[0], 0);
    EXPECT_EQ(p.ids[1], 0);
}

}  // namespace
