/*
 * Turns totals, attendance and the current month's calendar into the numbers the promotion screens
 * draw. The counter, gate and icon functions work from their arguments alone and mostly add a
 * digit or level to a first animation number. The half-week functions read the current date, and
 * PromoTabHalfWeeks filters the rest of the month by camps, own fixtures and competition marks.
 */
#include "standard/menu/player/PromoDisplay.h"

#include "standard/menu/player/PromoCalendar.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kMaxShown = 99999;
constexpr int32_t kGaugeFirst = 94;
constexpr int32_t kGaugeLevels = 9;
constexpr int32_t kDigitFirst = 107;
constexpr int32_t kDigitBlank = 117;
constexpr int32_t kHomeGame = 2;

}  // namespace

PromoCounterDigits PromoCounter(int32_t total, int32_t firstDigit, int32_t blankTens) {
    // Two digits only: a larger total shows 99 rather than an animation past the digits.
    const int32_t t = total < 0 ? 0 : (total > 99 ? 99 : total);
    // With firstDigit 10, a total of 42 gives ones 12 and tens 14, while 7 gives ones 17 and
    // blankTens.
    return {firstDigit + t % 10, t / 10 >= 1 ? firstDigit + t / 10 : blankTens};
}

PromoGateShow PromoGate(int32_t capacity, int32_t recorded, int32_t partA, int32_t partB) {
    PromoGateShow g{};
    const int64_t c = capacity < 0 ? 0 : capacity;
    // A recorded attendance is used as it is. An estimate is rounded down to whole hundreds: 12340
    // + 5670 = 18010 shows 18000. The sum is made in 64 bits so that it cannot overflow.
    int64_t a = recorded > 0 ? recorded : (static_cast<int64_t>(partA) + partB) / 100 * 100;
    a = a < 0 ? 0 : (a > c ? c : a);
    g.value = static_cast<int32_t>(a > kMaxShown ? kMaxShown : a);
    // Dividing by c + 1 avoids a division by zero and keeps the level below 9: a full gate of
    // 30000 gives 270000 / 30001 = 8, so 102.
    g.gauge = kGaugeFirst + static_cast<int32_t>(g.value * int64_t{kGaugeLevels} / (c + 1));
    int32_t rest = g.value;
    for (int32_t d = 0; d < 5; ++d) {
        // A value of 305 gives 112, 107, 110, 117, 117. The d > 0 test keeps one 0 for a value of
        // 0.
        g.digits[d] = rest == 0 && d > 0 ? kDigitBlank : kDigitFirst + rest % 10;
        rest /= 10;
    }
    return g;
}

int32_t PromoLevelIcon(int32_t levelValue) {
    // One level is 4096 units: 57344 is level 14 and shows 121, 40960 is level 10 and shows 120.
    const int32_t level = sim_clamped_index(levelValue / 4096, 16);
    return level >= 14 ? 121 : (level < 10 ? 122 : 120);
}

const FixtureRecord* PromoFixtureOf(int32_t week, int32_t half, int32_t* competition) {
    int32_t competitions[8] = {};
    const FixtureRecord* fixtures[8] = {};
    sim_month_fixtures(competitions, fixtures, sim_state().date.month);
    const int32_t s = sim_clamped_index(week, 4) * 2 + sim_clamped_index(half, 2);
    const FixtureRecord* f = fixtures[s];
    if (f == nullptr || !sim_fixture_has_own_club(f)) {
        *competition = 0;
        return nullptr;
    }
    *competition = competitions[s];
    return f;
}

int32_t PromoTabHalfWeeks(PromoHalfWeek out[8], int32_t tab) {
    const SeasonDate& d = sim_state().date;
    int32_t days[8] = {};
    PromoCalendar::MonthCompetitionDays(days, d.month);
    bool inCamp[8] = {};
    MonthCamp camps[2] = {};
    const int32_t n = sim_month_camps(camps, d.month);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t first = (camps[k].start_week % 4) * 2 + camps[k].start_half % 2;
        // A camp from week 3, half 0 starts at 6, so with a length of 4 it covers 6 and 7 and is
        // cut off at the end of the month.
        for (int32_t s = first; s < first + camps[k].length && s < 8; ++s) {
            inCamp[s] = true;
        }
    }
    const int32_t current = (d.week % 4) * 2 + d.half % 2;
    int32_t count = 0;
    for (int32_t s = current; s < 8; ++s) {
        if (inCamp[s]) {
            continue;
        }
        int32_t competition = 0;
        const FixtureRecord* f = PromoFixtureOf(s / 2, s % 2, &competition);
        bool taken = false;
        if (f != nullptr && tab != kPromoTabOff) {
            FixtureCrowd estimate{};
            sim_fixture_crowd_estimate(&estimate, competition, f, 1);
            // The away tab takes each own fixture whose estimated venue kind is not the home one,
            // so a fixture falls under exactly one of the two tabs.
            taken = (estimate.venue_kind == kHomeGame) == (tab == kPromoTabHome);
        } else if (f == nullptr && tab == kPromoTabOff) {
            // A half-week marked for a competition but without an own fixture appears under no
            // tab.
            taken = days[s] == 0;
        }
        if (!taken) {
            continue;
        }
        PromoHalfWeek& r = out[count++];
        r = {s / 2, s % 2, 0, 0};
        if (f != nullptr) {
            r.opponent = sim_fixture_own_side(f) == 0 ? f->away : f->home;
            r.competition = competition;
        }
    }
    return count;
}
