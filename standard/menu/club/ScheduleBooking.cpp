/*
 * Ties camp bookings in the season calendar to the club's funds: the calendar is changed first and
 * money moves only once that has succeeded. Booking and cancelling both take the amount from the
 * same cost lookup. The rating functions stand apart as plain table lookups.
 */
#include "standard/menu/club/ScheduleBooking.h"

#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/ui/MenuCtrl.h"

namespace {

constexpr int32_t kCamps = 22;
constexpr int32_t kRatingAnimation5[10] = {23, 23, 24, 24, 25, 25, 25, 26, 26, 27};
// Indexed by rating: 0..3 give 30, 4..6 give 31 and 7..9 give 32, so rating 6 shows 31 here but 25
// in the five-level table.
constexpr int32_t kRatingAnimation3[10] = {30, 30, 30, 30, 31, 31, 31, 32, 32, 32};

// The month's camp starting at (week, half), or null.
const MonthCamp* CampStartingAt(const MonthCamp camps[2], int32_t count, int32_t week,
                                int32_t half) {
    for (int32_t k = 0; k < count && k < 2; ++k) {
        if (camps[k].start_week == week && camps[k].start_half == half) {
            return &camps[k];
        }
    }
    return nullptr;
}

}  // namespace

int32_t ScheduleCampCost(int32_t camp) {
    if (!sim_is_index(camp, kCamps)) {
        return 0;
    }
    return static_cast<int32_t>(sim_camp_master(camp)->cost_thousands) * 1000;
}

bool ScheduleBookCamp(int32_t camp, int32_t month, int32_t week, int32_t half, int32_t home,
                      int32_t away) {
    if (!sim_is_index(camp, kCamps) || !sim_is_index(month, 12) || !sim_is_index(week, 4) ||
        !sim_is_index(half, 2)) {
        return false;
    }
    if (sim_book_camp(camp, month, week, half, home, away) != kSimBooked) {
        return false;
    }
    // Negative because the funds are added to: a cost value of 25 takes 25 x 1000 = 25,000.
    MenuCtrl::AddFunds(kCampFundsCategory, -ScheduleCampCost(camp));
    return true;
}

bool ScheduleCancelCamp(int32_t month, int32_t week, int32_t half) {
    if (!sim_is_index(month, 12)) {
        return false;
    }
    MonthCamp camps[2] = {};
    const MonthCamp* camp = CampStartingAt(camps, sim_month_camps(camps, month), week, half);
    if (camp == nullptr) {
        return false;
    }
    const MonthCamp entry = *camp;
    sim_cancel_camp(month, entry);
    MonthCamp after[2] = {};
    // The month is read again, so a cancel that left the camp in place returns false and refunds
    // nothing.
    if (CampStartingAt(after, sim_month_camps(after, month), week, half) != nullptr) {
        return false;
    }
    MenuCtrl::AddFunds(kCampFundsCategory, ScheduleCampCost(entry.camp_id));
    return true;
}

int32_t CampRatingAnimation5(int32_t rating) {
    sim_clamp_index(rating, 10);
    return kRatingAnimation5[rating];
}

int32_t CampRatingAnimation3(int32_t rating) {
    sim_clamp_index(rating, 10);
    return kRatingAnimation3[rating];
}
