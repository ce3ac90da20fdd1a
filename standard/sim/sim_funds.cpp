/*
 * Books money into the own club's funds and turns a month of bookings into a report. A booking
 * adds to one of 22 running totals in the own-club block and moves the funds; the breakdown sums
 * those totals into groups, and the report builder joins them with results, supporters and crowds.
 * The month-end close keeps the finished report in a static buffer that the two last-report
 * readers point into. The totals must still stand when the close runs, so the monthly reset has to
 * come after it.
 */
#include "standard/sim/sim_funds.h"

#include <algorithm>
#include <cstring>

#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"

// The word after the funds keeps the figure before a booking; the 22 words that follow the
// club order place are the month's running totals per category.
void sim_funds_book(int category, int32_t amount) {
    if (category < 0) {
        category = 0;
    } else if (category >= kSimFundsCategories) {
        category = kSimFundsCategories - 1;
    }
    OwnClubBlock& own = sim_state().own;
    // Added as unsigned so that an overflow wraps instead of being undefined. The total takes the
    // full amount even when the funds themselves stop at their limit.
    own.personnel_words[category] = static_cast<int32_t>(
        static_cast<uint32_t>(own.personnel_words[category]) + static_cast<uint32_t>(amount));
    // Must come before the funds are written below, or the figure before the booking would be
    // lost.
    own.personnel_word = own.funds;
    // Summed in 64 bits so the limit is applied to the true sum: 99,999,000 plus 5,000 ends at
    // 99,999,999.
    int64_t funds = static_cast<int64_t>(own.funds) + amount;
    if (funds > kSimFundsLimit) {
        funds = kSimFundsLimit;
    } else if (funds < -kSimFundsLimit) {
        funds = -kSimFundsLimit;
    }
    own.funds = static_cast<int32_t>(funds);
}

int32_t sim_funds_category_total(int category) {
    if (category < 0 || category >= kSimFundsCategories) {
        return 0;
    }
    return sim_state().own.personnel_words[category];
}

int32_t sim_funds_previous() {
    return sim_state().own.personnel_word;
}

void sim_funds_clear_month() {
    OwnClubBlock& own = sim_state().own;
    for (int i = 0; i < kSimFundsCategories; ++i) {
        own.personnel_words[i] = 0;
    }
}

namespace {

// The report of the last close, as words so that the breakdown reads in place.
int32_t gLastReport[kSimMonthReportSize / 4] = {};

void OwnResult(uint8_t* out24, int competition) {
    CompetitionResult r{};
    sim_club_competition_result(&r, competition, kSimOwnClubAlias);
    std::memcpy(out24, &r, sizeof r);
}

}  // namespace

void sim_money_breakdown(int32_t* out30) {
    // Exclusive ends: a group starts where the one before it stopped, so ends 5 and 7 make group 3
    // the sum of categories 5 and 6.
    static constexpr int kGroupEnd[8] = {3, 4, 5, 7, 9, 14, 18, 22};
    const OwnClubBlock& own = sim_state().own;
    int first = 0;
    for (int g = 0; g < 8; ++g) {
        int64_t sum = 0;
        for (int c = first; c < kGroupEnd[g]; ++c) {
            sum += own.personnel_words[c];
        }
        out30[g] = static_cast<int32_t>(sum);
        first = kGroupEnd[g];
    }
    for (int c = 0; c < kSimFundsCategories; ++c) {
        out30[8 + c] = own.personnel_words[c];
    }
}

void sim_month_league_summary(uint8_t* out196) {
    std::memset(out196, 0, kSimLeagueSummarySize);
    const int lower = sim_own_club_lower_league();
    const int league = lower != 0 ? lower : sim_own_club_division();
    int32_t competitions[8];
    const FixtureRecord* fixtures[8];
    sim_month_fixtures(competitions, fixtures, sim_state().date.month);
    int wins = 0;
    int losses = 0;
    int draws = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const FixtureRecord* f = fixtures[slot];
        if (competitions[slot] != league || f == nullptr || !sim_fixture_has_two_clubs(f)) {
            continue;
        }
        const int side = sim_fixture_own_side(f);
        // Outcome 2 is a win for side 0 and outcome 3 a win for side 1, so the own side decides
        // whether the same outcome counts as won or lost.
        if (f->outcome == 1) {
            ++draws;
        } else if ((side == 0 && f->outcome == 2) || (side == 1 && f->outcome == 3)) {
            ++wins;
        } else {
            ++losses;
        }
    }
    out196[0] = static_cast<uint8_t>(wins);
    out196[1] = static_cast<uint8_t>(losses);
    out196[2] = static_cast<uint8_t>(draws);
    const int32_t* played = sim_state().own.season_competitions;
    int n = 0;
    for (int i = 0; i < 8; ++i) {
        if (played[i] != 0) {
            // n moves on only for a used entry, which keeps the results packed. Eight results of
            // 24 bytes after the first 4 bytes fill the 196 exactly.
            OwnResult(out196 + 4 + 24 * n++, played[i]);
        }
    }
}

void sim_month_report_build(uint8_t* report) {
    std::memset(report, 0, kSimMonthReportSize);
    int32_t breakdown[kSimMoneyBreakdownWords];
    sim_money_breakdown(breakdown);
    // The 30 words take bytes 80 to 199, so the league summary at 200 follows without a gap.
    std::memcpy(report + 80, breakdown, sizeof breakdown);
    sim_month_league_summary(report + 200);
    OwnResult(report + 24, sim_own_club_division());
    const int lower = sim_own_club_lower_league();
    if (lower != 0) {
        OwnResult(report + 48, lower);
    }
    int64_t income = 0;
    int64_t expense = 0;
    for (int c = 0; c < kSimFundsCategories; ++c) {
        (c <= 8 ? income : expense) += breakdown[8 + c];
    }
    const int m = sim_state().date.month;
    const int32_t supporters = sim_state().own.supporter_figure;
    const int32_t change = sim_month_supporter_tally(m);
    int32_t attendance = sim_month_mean_crowd(m);
    int32_t attendanceChange = 0;
    // Month 0 has no earlier month and keeps a change of 0. A month without a crowd figure shows
    // the previous month's, also with change 0. When the previous month is the empty one, the
    // month before that is compared: 30,000 now, 0 before and 25,000 two months back give 5,000.
    if (m > 0) {
        const int32_t before = sim_month_mean_crowd(m - 1);
        if (attendance == 0) {
            attendance = before;
        } else if (before > 0) {
            attendanceChange = attendance - before;
        } else if (m >= 2) {
            attendanceChange = attendance - sim_month_mean_crowd(m - 2);
        }
    }
    // A supporter loss larger than the figure itself is reported as no change: 100 supporters with
    // a change of -150 show 0.
    const int32_t words[6] = {
        static_cast<int32_t>(std::clamp<int64_t>(income, -kSimFundsLimit, kSimFundsLimit)),
        static_cast<int32_t>(std::clamp<int64_t>(expense, -kSimFundsLimit, kSimFundsLimit)),
        supporters,
        int64_t{supporters} + change < 0 ? 0 : change,
        attendance,
        attendanceChange};
    std::memcpy(report, words, sizeof words);
}

void sim_month_accounts_close() {
    if (sim_state().date.month == 11) {
        InstalmentPlan* plans = sim_instalment_plans();
        for (int i = 0; i < kSimInstalmentPlans; ++i) {
            InstalmentPlan& p = plans[i];
            if (p.left <= 0) {
                continue;
            }
            // A plan with 3 left only counts down. It then pays at 2 and at 1, so it makes two
            // payments in all.
            if (p.left != 3) {
                sim_funds_book(9, -p.amount);
            }
            --p.left;
        }
    }
    // Built after the instalments are booked, so that they appear in this month's category 9.
    sim_month_report_build(reinterpret_cast<uint8_t*>(gLastReport));
}

// Points into the static buffer, so the content changes at the next close; it is all zero before
// the first one.
const uint8_t* sim_last_month_report() {
    return reinterpret_cast<const uint8_t*>(gLastReport);
}

const int32_t* sim_last_month_breakdown() {
    return gLastReport + 80 / 4;
}

void sim_month_accounts_reset() {
    if (sim_state().date.month != 0) {
        sim_funds_clear_month();
    }
    std::memset(sim_state().own.season_competitions, 0, sizeof sim_state().own.season_competitions);
}

void sim_year_start_accounts_reset() {
    // The rollover at the season end has cleared the new record's monthly figures already.
    SeasonHistoryRecord* record = sim_history_record_ago(0);
    record->division = sim_own_club_division();
    record->regional_kind = sim_own_club_lower_league();
}
