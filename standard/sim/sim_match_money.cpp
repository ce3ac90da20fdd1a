/*
 * Keeps the own club's supporter count and the crowd, supporter and income figures of its matches.
 * The figures sit at fixed byte offsets in the current history record, while the last change and
 * the loss run sit in the event state. Recording a match stores its crowd in the calendar step
 * first and then works out the month's and season's means from the calendar, so the means are
 * recomputed while the tallies and totals accumulate.
 */
#include "standard/sim/sim_match_money.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

constexpr int kSupportersMax = 200000;
// History record words of the season's further records.
constexpr int kSupporterTotal = 884;  // int32
constexpr int kMonthMeanCrowd = 888;  // 12 x int32
constexpr int kSeasonMeanCrowd = 936;
constexpr int kMonthSupporters = 940;  // 12 x int16
constexpr int kGateTotal = 1024;       // the two further season words
constexpr int kBroadcastTotal = 1028;

// Takes 64 bits so that a sum of two 32-bit values arrives whole and is then held within plus or
// minus kSimAllTimeMax. The copy by bytes needs no alignment of p.
void write32(uint8_t* p, int64_t v) {
    const int32_t w = static_cast<int32_t>(v > kSimAllTimeMax    ? kSimAllTimeMax
                                           : v < -kSimAllTimeMax ? -kSimAllTimeMax
                                                                 : v);
    std::memcpy(p, &w, 4);
}

}  // namespace

int sim_attendance_total(const AttendanceRecord& a) {
    // The first operand makes the whole chain 64 bits wide, so the five counts can't overflow
    // before the clamp.
    const int64_t sum =
        int64_t{a.public_count} + a.supporters[0] + a.supporters[1] + a.members[0] + a.members[1];
    return static_cast<int>(sum < 0 ? 0 : sum > kSimAllTimeMax ? kSimAllTimeMax : sum);
}

// The count is held in 0..200,000, but the season total and the last change take the full amount:
// with 100 supporters and a change of -300 the count stops at 0 while the total falls by 300.
void sim_supporters_add(int change) {
    OwnClubBlock& own = sim_state().own;
    own.supporter_figure = sim_clamped_range(own.supporter_figure + change, 0, kSupportersMax + 1);
    uint8_t* h = sim_current_history_record();
    write32(h + kSupporterTotal, static_cast<int64_t>(LeI32(h + kSupporterTotal)) + change);
    write32(reinterpret_cast<uint8_t*>(&sim_state().event_state.supporter_last_change), change);
}

int sim_supporters_last_change() {
    return sim_state().event_state.supporter_last_change;
}

int32_t sim_season_supporter_total() {
    return LeI32(sim_current_history_record() + kSupporterTotal);
}

int sim_month_supporter_tally(int month) {
    int16_t v;
    std::memcpy(
        &v, sim_current_history_record() + kMonthSupporters + 2 * sim_clamped_index(month, 12), 2);
    return v;
}

int32_t sim_month_mean_crowd(int month) {
    return LeI32(sim_current_history_record() + kMonthMeanCrowd + 4 * sim_clamped_index(month, 12));
}

int32_t sim_season_mean_crowd() {
    return LeI32(sim_current_history_record() + kSeasonMeanCrowd);
}

int sim_supporter_loss_run() {
    return sim_state().event_state.supporter_loss_run;
}

int32_t sim_season_gate_total() {
    return LeI32(sim_current_history_record() + kGateTotal);
}

int32_t sim_season_broadcast_total() {
    return LeI32(sim_current_history_record() + kBroadcastTotal);
}

// Meant to run once per match: a second call for the same step replaces the crowd but adds to the
// tally, the gate and the broadcast totals again.
void sim_match_income_record(int step_code, const SupporterChangeRecord& post,
                             const MatchIncomeRecord& income) {
    const AttendanceRecord& attendance = sim_match_day_attendance_record();
    const int crowd = sim_attendance_total(attendance);
    int month = 0;
    int week = 0;
    int half = 0;
    sim_step_split(step_code, &month, &week, &half);
    uint8_t* h = sim_current_history_record();
    const int16_t change = static_cast<int16_t>(post.change);
    uint8_t* tally = h + kMonthSupporters + 2 * month;
    int16_t t;
    std::memcpy(&t, tally, 2);
    t = static_cast<int16_t>(sim_clamped_range(t + change, -32768, 32768));
    std::memcpy(tally, &t, 2);
    uint8_t& run = sim_state().event_state.supporter_loss_run;
    // A match without a loss, even with a change of 0, ends the run; a long run stays at 255
    // instead of wrapping to 0.
    run = change < 0 ? static_cast<uint8_t>(run < 255 ? run + 1 : 255) : 0;
    // Eight steps make a month: month 2, week 1, half 1 is step 19. This has to be stored before
    // the loop below, which counts it.
    sim_calendar_step_at(month * 8 + week * 2 + half)->income_value = crowd < 0 ? 0 : crowd;
    int64_t monthSum = 0;
    int monthSteps = 0;
    int64_t seasonSum = 0;
    int seasonSteps = 0;
    for (int m = 0; m <= month; ++m) {
        for (int s = 0; s < 8; ++s) {
            const int32_t c = sim_calendar_step_at(m * 8 + s)->income_value;
            // Steps without a crowd are left out of the divisor: crowds of 30,000 and 20,000 in a
            // month give 25,000, however many steps were empty.
            if (c <= 0) {
                continue;
            }
            seasonSum += c;
            ++seasonSteps;
            if (m == month) {
                monthSum += c;
                ++monthSteps;
            }
        }
    }
    write32(h + kMonthMeanCrowd + 4 * month, monthSteps > 0 ? monthSum / monthSteps : 0);
    write32(h + kSeasonMeanCrowd, seasonSteps > 0 ? seasonSum / seasonSteps : 0);
    write32(h + kGateTotal, static_cast<int64_t>(LeI32(h + kGateTotal)) + income.gate);
    write32(h + kBroadcastTotal,
            static_cast<int64_t>(LeI32(h + kBroadcastTotal)) + attendance.broadcast);
}
