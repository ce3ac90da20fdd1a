#pragma once
// PromoCalendar: the operations that keep the promotion slots of the season calendar (two per
// half-week) and the promotion stock consistent, and the tests of which promotions of the
// current half-week are shown to the player (game option 8). Writing a half-week's slots
// resets both results to -1 and both players to 0.
// Module of the player management menus; it uses the season data's calendar, camps, fixtures,
// competitions and promotion stock.
#include <cstdint>

class PromoCalendar {
  public:
    static constexpr int32_t kSlots = 2;
    static constexpr int32_t kHalfWeeks = 8;
    static constexpr int32_t kShowOption = 8;

    static bool Contains(int32_t month, int32_t week, int32_t half, int32_t promotion);
    // The slot's previous promotion gets one stock back, the slot takes the promotion (the
    // other slot's promotion is kept) and one stock of it is taken.
    static void Assign(int32_t month, int32_t week, int32_t half, int32_t slot, int32_t promotion);
    // An occupied slot is emptied and its promotion gets one stock back.
    static void Clear(int32_t month, int32_t week, int32_t half, int32_t slot);
    static void ClearStep(int32_t month, int32_t week, int32_t half);
    // 4 half-weeks from (week, half) for a camp of duration kind 1, else 6; not past the month.
    static void ClearForCamp(int32_t month, int32_t week, int32_t half, int32_t camp);
    // The half-weeks marked for the competition on which the club has no fixture.
    static void ClearCompetitionDays(int32_t month, int32_t competition);
    static void Get(int32_t out[2], int32_t month, int32_t week, int32_t half);
    static void Restore(int32_t month, int32_t week, int32_t half, const int32_t ids[2]);

    // Slot 0/1 of the current half-week.
    static bool IsSlotShown(int32_t slot);
    static bool HasOffDayPromotion();
    static bool HasMatchDayPromotion();

    // The competition each half-week of the month is marked for: the club's competitions in
    // order, a later one overwriting an earlier one; 0 unmarked.
    static void MonthCompetitionDays(int32_t out[8], int32_t month);
    // The result (-1 not held, 0 failed, 1 success, 2 big success) and player of a slot.
    static int32_t Result(int32_t month, int32_t week, int32_t half, int32_t slot);
    static int32_t Player(int32_t month, int32_t week, int32_t half, int32_t slot);
};
