#pragma once
// The schedule's bookings of training camps as they touch the club's money: a camp booked into
// the calendar is charged its cost (cost byte x 1000) under expense category 18, a cancelled one
// refunded by the same amount. A booking the calendar refuses (a step taken, a closed camp)
// charges nothing. Also the camp screens' rating animations.
// Module of the club management menus; it uses the season data's bookings and funds.
#include <cstdint>

constexpr uint32_t kCampFundsCategory = 18;

// The cost of a camp in money units (its cost byte x 1000); 0 for an id outside 0..21.
int32_t ScheduleCampCost(int32_t camp);
// Books the camp at the month's (week, half) with the own club and the opponent and, when the
// calendar took it, charges its cost. Whether it was booked.
bool ScheduleBookCamp(int32_t camp, int32_t month, int32_t week, int32_t half, int32_t home,
                      int32_t away);
// Cancels the camp of the month starting at (week, half) and refunds its cost; false (nothing
// refunded) when no camp starts there.
bool ScheduleCancelCamp(int32_t month, int32_t week, int32_t half);

// The animations of a camp rating 0..9 (ratings 1, 2 and 4 on the five-level marks, rating 3 on
// the three-level ones); a rating from the master table outside 0..9 is clamped.
int32_t CampRatingAnimation5(int32_t rating);
int32_t CampRatingAnimation3(int32_t rating);
