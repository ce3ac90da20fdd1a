/*
 * Turns one month of season data into a flat view of eight half-week steps and works out from it
 * which calendar cells can be selected. Load fills the view first; the three cell functions then
 * only read it, clear the caller's array and return how many cells they enabled. Booking modes
 * share one test for occupied steps, while browsing looks at camps alone. The attendance figures
 * are computed separately from plain numbers.
 */
#include "standard/menu/club/ScheduleCalendar.h"

#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint32_t kLeagueCupFlag = 0x400000u;
constexpr int32_t kGaugeFirst = 236;
constexpr int32_t kGaugeLevels = 9;
constexpr int32_t kDigitFirst = 254;
constexpr int32_t kDigitBlank = 264;
// Start tables by step index: 0 marks a possible start.
constexpr int32_t kTwoWeekStarts[8] = {0, 1, 0, 1, 0, 1, 1, 1};
// A start must be the first half of a week and leave room for the span: step 2 plus six halves
// ends exactly at 8, while step 4 would run past the month.
constexpr int32_t kThreeWeekStarts[8] = {0, 1, 0, 1, 1, 1, 1, 1};

int32_t Count(const bool enabled[ScheduleCalendar::kCells]) {
    int32_t n = 0;
    for (int32_t c = 0; c < ScheduleCalendar::kCells; ++c) {
        n += enabled[c] ? 1 : 0;
    }
    return n;
}

void Clear(bool enabled[ScheduleCalendar::kCells]) {
    for (int32_t c = 0; c < ScheduleCalendar::kCells; ++c) {
        enabled[c] = false;
    }
}

}  // namespace

ScheduleMonthView ScheduleMonthView::Load(int32_t month) {
    ScheduleMonthView v;
    sim_clamp_index(month, 12);
    int32_t competitions[kSteps] = {};
    const FixtureRecord* fixtures[kSteps] = {};
    sim_month_fixtures(competitions, fixtures, month);
    for (int32_t s = 0; s < kSteps; ++s) {
        // The competition is taken only where a fixture exists, so 0 reliably means no own match.
        v.fixtureCompetition[s] = fixtures[s] != nullptr ? competitions[s] : 0;
        const auto* step =
            reinterpret_cast<const CalendarStep*>(sim_calendar_step(month, s / 2, s % 2));
        v.markCompetition[s] = step->tournament;
        for (const CalendarScheduleEntry& e : step->schedule) {
            v.promotions[s] += e.item != 0 ? 1 : 0;
        }
    }
    v.leagueCupLocked = sim_month_flag_test(kLeagueCupFlag);
    MonthCamp camps[2] = {};
    const int32_t n = sim_month_camps(camps, month);
    for (int32_t k = 0; k < n && k < 2; ++k) {
        const int32_t first = (camps[k].start_week % 4) * 2 + camps[k].start_half % 2;
        v.campStart[first] = 1;
        v.campKind[first] = camps[k].length == 4 ? 1 : 2;
        for (int32_t s = first; s < first + camps[k].length && s < kSteps; ++s) {
            // Camp id 0 is a valid camp but 0 means free here, so it is stored as -1; readers must
            // test for nonzero, not for a positive value.
            v.campAt[s] = camps[k].camp_id != 0 ? camps[k].camp_id : -1;
        }
    }
    return v;
}

ScheduleCell ScheduleCalendar::DecodeCell(int32_t cell) {
    return {cell / 10, (cell / 5) % 2, cell % 5};
}

ScheduleCalendar::Attendance ScheduleCalendar::AttendanceOf(int32_t capacity, int32_t attendance,
                                                            int32_t expected) {
    Attendance a{};
    int64_t shown = attendance < 1 ? (expected / 100) * 100 : attendance;
    const int64_t c = capacity < 0 ? 0 : capacity;
    shown = shown < 0 ? 0 : shown;
    shown = shown > c ? c : shown;
    shown = shown > kMaxAttendance ? kMaxAttendance : shown;
    a.value = static_cast<int32_t>(shown);
    // Dividing by c + 1 avoids a zero divisor and keeps the level at 0..8. With capacity 50,000,
    // no attendance and 34,567 expected, 34,500 is shown and 34,500 x 9 / 50,001 = 6 gives
    // animation 242.
    a.gauge = kGaugeFirst + static_cast<int32_t>(shown * kGaugeLevels / (c + 1));
    int32_t rest = a.value;
    for (int32_t d = 0; d < 6; ++d) {
        // Once rest is 0 only leading zeros remain, so zeros inside the number still show: 34,500
        // blanks just the sixth digit.
        const bool leading = rest == 0 && !(d == 0);
        a.digits[d] = leading ? kDigitBlank : kDigitFirst + rest % 10;
        rest /= 10;
    }
    return a;
}

bool ScheduleCalendar::IsCampStart(int32_t step, bool threeWeek) {
    if (!sim_is_index(step, 8)) {
        return false;
    }
    return (threeWeek ? kThreeWeekStarts : kTwoWeekStarts)[step] == 0;
}

// An own match of another competition does not block the step, even when a competition mark is
// there too. The step is not range-checked and must be 0..7.
bool ScheduleCalendar::StepBlocked(const ScheduleMonthView& view, int32_t step) {
    const int32_t fixture = view.fixtureCompetition[step];
    return view.campAt[step] != 0 || fixture == kFriendlyCompetition ||
           (fixture == kLeagueCupCompetition && view.leagueCupLocked) ||
           (fixture == 0 && view.markCompetition[step] != 0);
}

int32_t ScheduleCalendar::CampStartCells(const ScheduleMonthView& view, bool threeWeek,
                                         bool enabled[kCells]) {
    Clear(enabled);
    const int32_t halves = threeWeek ? 6 : 4;
    for (int32_t step = 0; step < ScheduleMonthView::kSteps; ++step) {
        if (!IsCampStart(step, threeWeek)) {
            continue;
        }
        // Both halves of each week of the span, from the start's week.
        const int32_t first = (step / 2) * 2;
        // A single blocked step rules out each start whose span covers it: a friendly at step 5
        // leaves only step 0 for a two-week camp and no start for a three-week one.
        bool free = first + halves <= ScheduleMonthView::kSteps;
        for (int32_t s = first; free && s < first + halves; ++s) {
            free = !StepBlocked(view, s);
        }
        enabled[CellOf(step, threeWeek ? 4 : 3)] = free;
    }
    return Count(enabled);
}

int32_t ScheduleCalendar::StepPickCells(const ScheduleMonthView& view, bool enabled[kCells]) {
    Clear(enabled);
    for (int32_t step = 0; step < ScheduleMonthView::kSteps; ++step) {
        enabled[CellOf(step, 0)] = !StepBlocked(view, step);
    }
    return Count(enabled);
}

int32_t ScheduleCalendar::BrowseCells(const ScheduleMonthView& view, bool enabled[kCells]) {
    Clear(enabled);
    for (int32_t step = 0; step < ScheduleMonthView::kSteps; ++step) {
        if (view.campAt[step] == 0) {
            for (int32_t column = 0; column < 3; ++column) {
                enabled[CellOf(step, column)] = true;
            }
        }
        // A camp is selectable through this one cell only, as the other steps it covers enable
        // nothing.
        if (view.campStart[step] != 0) {
            enabled[CellOf(step, view.campKind[step] == 1 ? 3 : 4)] = true;
        }
    }
    return Count(enabled);
}
