/*
 * Checks the calendar's cell arithmetic and the camp bookings behind it. The first tests fill a
 * ScheduleMonthView by hand and compare the cells that ScheduleCalendar enables for it. The
 * booking tests build a BookingFixture, which loads a small archive and rebuilds the global season
 * state, then book and cancel through that state and read back funds, camps and the loaded view. A
 * month is eight half-week steps of five cells, so step = week * 2 + half and cell = step * 5 +
 * column.
 */
#include "standard/menu/club/ScheduleCalendar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/menu/club/ScheduleBooking.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Turns the flags into ascending cell numbers, so a failed comparison prints which cells differ.
// The array must hold at least kCells flags.
std::vector<int32_t> EnabledCells(const bool enabled[ScheduleCalendar::kCells]) {
    std::vector<int32_t> cells;
    for (int32_t c = 0; c < ScheduleCalendar::kCells; ++c) {
        if (enabled[c]) {
            cells.push_back(c);
        }
    }
    return cells;
}

TEST(ScheduleCalendar, CellsDecodeIntoWeekHalfAndColumn) {
    struct Case {
        int32_t cell, week, half, column;
    };
    // Cell 27 is step 5 (27 / 5) with column 2 left over, and step 5 is the second half of week 2.
    // Cells 0 and 39 are the ends of the range.
    const Case cases[] = {{0, 0, 0, 0},  {4, 0, 0, 4},  {5, 0, 1, 0},
                          {13, 1, 0, 3}, {27, 2, 1, 2}, {39, 3, 1, 4}};
    for (const Case& c : cases) {
        const ScheduleCell d = ScheduleCalendar::DecodeCell(c.cell);
        EXPECT_EQ(d.week, c.week) << c.cell;
        EXPECT_EQ(d.half, c.half) << c.cell;
        EXPECT_EQ(d.column, c.column) << c.cell;
    }
}

TEST(ScheduleCalendar, AttendanceGaugeAndDigits) {
    struct Case {
        int32_t capacity, attendance, expected;
        int32_t value, gauge;
        // Picture numbers: 254 plus the digit, or 264 for an unused place. 12300 reads 0, 0, 3, 2,
        // 1 from the units up, hence 254, 254, 257, 256, 255.
        int32_t digits[6];  // units first
    };
    const Case cases[] = {
        // No capacity, nobody: the lowest level and a single 0.
        {0, 0, 0, 0, 236, {254, 264, 264, 264, 264, 264}},
        {10000, 5000, 0, 5000, 240, {254, 254, 254, 259, 264, 264}},
        {10000, 10000, 0, 10000, 244, {254, 254, 254, 254, 255, 264}},
        // More than the stadium holds shows its capacity.
        {8000, 9000, 0, 8000, 244, {254, 254, 254, 262, 264, 264}},
        // Not yet played: the expected figure, rounded down to hundreds.
        {20000, 0, 12345, 12300, 241, {254, 254, 257, 256, 255, 264}},
        {20000, -5, 99, 0, 236, {254, 264, 264, 264, 264, 264}},
        // Capped at 999,999.
        {3000000, 2500000, 0, 999999, 238, {263, 263, 263, 263, 263, 263}},
        {500, 105, 0, 105, 237, {259, 254, 255, 264, 264, 264}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attendance);
        const ScheduleCalendar::Attendance a =
            ScheduleCalendar::AttendanceOf(c.capacity, c.attendance, c.expected);
        EXPECT_EQ(a.value, c.value);
        EXPECT_EQ(a.gauge, c.gauge);
        for (int32_t d = 0; d < 6; ++d) {
            EXPECT_EQ(a.digits[d], c.digits[d]) << "digit " << d;
        }
    }
}

TEST(ScheduleCalendar, CampStartsOfAFreeMonth) {
    ScheduleMonthView free;
    bool enabled[ScheduleCalendar::kCells];
    // Two-week camps start at steps 0, 2 and 4 (column 3), three-week ones at 0 and 2 (column 4);
    // never in a week's second half.
    EXPECT_EQ(ScheduleCalendar::CampStartCells(free, false, enabled), 3);
    EXPECT_EQ(EnabledCells(enabled), (std::vector<int32_t>{3, 13, 23}));
    EXPECT_EQ(ScheduleCalendar::CampStartCells(free, true, enabled), 2);
    EXPECT_EQ(EnabledCells(enabled), (std::vector<int32_t>{4, 14}));
}

TEST(ScheduleCalendar, CampStartsSkipSpansThatAreTaken) {
    struct Case {
        const char* what;
        void (*set)(ScheduleMonthView& v);
        std::vector<int32_t> twoWeek;
        std::vector<int32_t> threeWeek;
    };
    // A two-week camp covers four steps, a three-week camp six. With step 5 taken, the two-week
    // span 0 to 3 survives while 2 to 5 and 4 to 7 do not, and both three-week spans, 0 to 5 and 2
    // to 7, contain it. A competition-1 match blocks nothing.
    const Case cases[] = {
        {"a friendly in step 5",
         [](ScheduleMonthView& v) { v.fixtureCompetition[5] = 23; },
         {3},
         {}},
        {"a league match in step 1",
         [](ScheduleMonthView& v) { v.fixtureCompetition[1] = 1; },
         {3, 13, 23},
         {4, 14}},
        {"a competition-6 match while locked",
         [](ScheduleMonthView& v) {
             // Step 7 is the month's last, so only spans reaching the end lose their start: cell
             // 23 for two weeks and cell 14 for three.
             v.fixtureCompetition[7] = 6;
             v.leagueCupLocked = true;
         },
         {3, 13},
         {4}},
        {"a competition-6 match unlocked",
         [](ScheduleMonthView& v) { v.fixtureCompetition[7] = 6; },
         {3, 13, 23},
         {4, 14}},
        {"a competition mark without an own match",
         [](ScheduleMonthView& v) { v.markCompetition[2] = 13; },
         {23},
         {}},
        {"a camp in weeks 2 and 3",
         [](ScheduleMonthView& v) {
             for (int32_t s = 4; s < 8; ++s) {
                 v.campAt[s] = 2;
             }
         },
         {3},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScheduleMonthView v;
        c.set(v);
        bool enabled[ScheduleCalendar::kCells];
        ScheduleCalendar::CampStartCells(v, false, enabled);
        EXPECT_EQ(EnabledCells(enabled), c.twoWeek);
        ScheduleCalendar::CampStartCells(v, true, enabled);
        EXPECT_EQ(EnabledCells(enabled), c.threeWeek);
    }
}

TEST(ScheduleCalendar, BrowseAndStepPickModes) {
    ScheduleMonthView v;
    // A two-week camp from week 1, a friendly in step 0, a mark without a match in step 7.
    for (int32_t s = 2; s < 6; ++s) {
        v.campAt[s] = 4;
    }
    v.campStart[2] = 1;
    // A kind-1 camp is browsed as one cell, column 3 of its first step: 2 * 5 + 3 = 13. Its later
    // steps offer nothing.
    v.campKind[2] = 1;
    v.fixtureCompetition[0] = 23;
    v.markCompetition[7] = 13;
    bool enabled[ScheduleCalendar::kCells];
    // Steps 0, 1, 6 and 7 add columns 0 to 2 whether or not they hold a match, so 4 * 3 + 1 = 13
    // cells.
    EXPECT_EQ(ScheduleCalendar::BrowseCells(v, enabled), 13);
    EXPECT_EQ(EnabledCells(enabled),
              (std::vector<int32_t>{0, 1, 2, 5, 6, 7, 13, 30, 31, 32, 35, 36, 37}));
    // Step pick offers column 0 of free steps only. The friendly rules out step 0, the mark step 7
    // and the camp steps 2 to 5, leaving 1 and 6.
    EXPECT_EQ(ScheduleCalendar::StepPickCells(v, enabled), 2);
    EXPECT_EQ(EnabledCells(enabled), (std::vector<int32_t>{5, 30}));
}

constexpr int kHomeCamp = 2;    // four steps
constexpr int kAbroadCamp = 3;  // six steps

// Camps 0..21 with cost bytes 10 + id, camp 2 at home, the others abroad; ratings of camp 5
// past the tables' ten entries.
simtables::World CampWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable camps{72, {}};
    for (int n = 0; n < 22; ++n) {
        std::vector<uint8_t> row(72, 0);
        row[0] = 1;
        const int32_t country = n == kHomeCamp ? 1 : 2;
        std::memcpy(row.data() + 4, &country, 4);
        // The charge is this byte times 1000: camp 2 holds 12 and costs 12000.
        row[16] = static_cast<uint8_t>(10 + n);
        const int32_t clubs[3] = {228, 5, 6};
        std::memcpy(row.data() + 24, clubs, sizeof clubs);
        camps.rows.push_back(row);
    }
    w.raw[74] = camps;
    w.raw[75] = simtables::RawTable{55, {std::vector<uint8_t>(55, 3)}};
    return w;
}

struct BookingFixture {
    // Members are initialised in declaration order and before the constructor body, so the archive
    // is loaded by the time the season state is built.
    LoadedArchive archive{CampWorld()};
    SeasonState& s = sim_state();
    BookingFixture() {
        BuildSeasonStartState();
        s.date = SeasonDate{0, 3, 0, 0, 24, {}, 0};
        // Sets 22 bits, one for each camp id from 0 to 21.
        s.own.camp.open_bits = 0x3FFFFF;
        s.own.funds = 1000000;
    }
};

TEST(ScheduleBooking, ACampIsChargedUnderItsCategoryAndRefundedWhenCancelled) {
    struct Case {
        int32_t camp, week, half;
        int32_t cost;
    };
    const Case cases[] = {{kHomeCamp, 1, 0, 12000}, {kAbroadCamp, 0, 0, 13000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camp);
        BookingFixture f;
        EXPECT_EQ(ScheduleCampCost(c.camp), c.cost);
        const int32_t funds = f.s.own.funds;
        // Read before booking, because the checks below compare changes and not absolute totals.
        const int32_t category = sim_funds_category_total(18);
        ASSERT_TRUE(ScheduleBookCamp(c.camp, 3, c.week, c.half, kSimOwnClubAlias, 5));
        EXPECT_EQ(f.s.own.funds, funds - c.cost);
        EXPECT_EQ(sim_funds_category_total(18), category - c.cost);
        ASSERT_TRUE(ScheduleCancelCamp(3, c.week, c.half));
        EXPECT_EQ(f.s.own.funds, funds);
        EXPECT_EQ(sim_funds_category_total(18), category);
        // Nothing left to cancel: nothing refunded.
        EXPECT_FALSE(ScheduleCancelCamp(3, c.week, c.half));
        EXPECT_EQ(f.s.own.funds, funds);
    }
}

TEST(ScheduleBooking, ARefusedBookingChargesNothing) {
    struct Case {
        const char* what;
        int32_t camp, month, week, half;
        bool closed;
    };
    // The camp booked first fills steps 0 to 5 of month 3. Camp 4 needs six steps, so from week 2
    // (step 4) it would end at step 9, beyond the last step 7. Id 22 is one past the table.
    const Case cases[] = {
        {"the steps hold a camp already", kHomeCamp, 3, 0, 0, false},
        {"the span runs past the month", 4, 4, 2, 0, false},
        {"the camp is not open", 4, 4, 0, 0, true},
        {"no such camp", 22, 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookingFixture f;
        ASSERT_TRUE(ScheduleBookCamp(kAbroadCamp, 3, 0, 0, kSimOwnClubAlias, 5));
        if (c.closed) {
            f.s.own.camp.open_bits &= ~(1u << c.camp);
        }
        const int32_t funds = f.s.own.funds;
        const int32_t category = sim_funds_category_total(18);
        EXPECT_FALSE(ScheduleBookCamp(c.camp, c.month, c.week, c.half, kSimOwnClubAlias, 6));
        EXPECT_EQ(f.s.own.funds, funds);
        EXPECT_EQ(sim_funds_category_total(18), category);
        MonthCamp camps[2];
        ASSERT_EQ(sim_month_camps(camps, 3), 1);
        EXPECT_EQ(camps[0].camp_id, kAbroadCamp);
        EXPECT_EQ(sim_month_camps(camps, 4), 0);
    }
    // Open, the same camp books in month 4 and is charged.
    BookingFixture f;
    const int32_t funds = f.s.own.funds;
    EXPECT_TRUE(ScheduleBookCamp(4, 4, 0, 0, kSimOwnClubAlias, 6));
    EXPECT_EQ(f.s.own.funds, funds - 14000);
}

TEST(ScheduleBooking, TheMonthViewShowsTheBookedCamp) {
    BookingFixture f;
    // Week 1, half 0 is step 2, and a home camp's four steps make the span 2 to 5.
    ASSERT_TRUE(ScheduleBookCamp(kHomeCamp, 3, 1, 0, kSimOwnClubAlias, 5));
    const ScheduleMonthView v = ScheduleMonthView::Load(3);
    for (int32_t s = 0; s < 8; ++s) {
        EXPECT_EQ(v.campAt[s], s >= 2 && s < 6 ? kHomeCamp : 0) << s;
        EXPECT_EQ(v.campStart[s], s == 2 ? 1 : 0) << s;
    }
    EXPECT_EQ(v.campKind[2], 1);
    // The camp's closing match is on its last step.
    EXPECT_EQ(v.fixtureCompetition[5], 23);
    bool enabled[ScheduleCalendar::kCells];
    // The possible two-week spans, 0 to 3, 2 to 5 and 4 to 7, all overlap the booked steps 2 to 5,
    // so no start is left.
    ScheduleCalendar::CampStartCells(v, false, enabled);
    EXPECT_EQ(EnabledCells(enabled), std::vector<int32_t>{});
}

TEST(ScheduleBooking, CampRatingsAreClampedToTheirTables) {
    struct Case {
        int32_t rating, five, three;
    };
    // Ratings above 9 act as 9 and -1 acts as 0, so 255 gives the same pair as 9. Neighbouring
    // ratings can share a picture, as 4 and 6 do.
    const Case cases[] = {{0, 23, 30}, {3, 24, 30},  {4, 25, 31},   {6, 25, 31}, {7, 26, 32},
                          {9, 27, 32}, {12, 27, 32}, {255, 27, 32}, {-1, 23, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(CampRatingAnimation5(c.rating), c.five) << c.rating;
        EXPECT_EQ(CampRatingAnimation3(c.rating), c.three) << c.rating;
    }
}

}  // namespace
