#pragma once
// What the promotion screens show as numbers: the two-digit stock counters (a total above 99
// shows 99), the gate of a home match day (attendance, gauge, five digits, the level icon) and
// the half-weeks of the current month that a calendar tab offers.
// Module of the player management menus; it uses the promotion calendar, the month's fixtures,
// camps and competition days and the gate estimate.
#include <cstdint>

struct FixtureRecord;

// A two-digit counter: the ones and tens animations (first + digit; the tens blank below 10).
struct PromoCounterDigits {
    int32_t ones;
    int32_t tens;
};
PromoCounterDigits PromoCounter(int32_t total, int32_t firstDigit, int32_t blankTens);

// The gate shown for a home match day of capacity C, recorded attendance A (0 none) and the
// estimate's two attendance parts.
struct PromoGateShow {
    int32_t value;      // 0..min(C, 99999)
    int32_t gauge;      // 94 + value x 9 / (C + 1)
    int32_t digits[5];  // lowest first: 107 + d, 117 blank (a value of 0 shows one 0)
};
PromoGateShow PromoGate(int32_t capacity, int32_t recorded, int32_t partA, int32_t partB);
// The level icon of an estimate's level value: 121 from level 14, 122 below 10, else 120.
int32_t PromoLevelIcon(int32_t levelValue);

// Calendar tabs.
enum PromoTab : int32_t { kPromoTabHome = 0, kPromoTabAway = 1, kPromoTabOff = 2 };
// A half-week of the current month that a tab offers.
struct PromoHalfWeek {
    int32_t week;
    int32_t half;
    int32_t opponent;     // 0 on off days
    int32_t competition;  // 0 on off days
};
// The half-weeks of the current month from the current one on, outside the month's camps:
// tab 0 the club's home fixtures (by the gate estimate), tab 1 its other fixtures, tab 2 the
// half-weeks without a fixture and without a competition mark. The number written (<= 8).
int32_t PromoTabHalfWeeks(PromoHalfWeek out[8], int32_t tab);
// The own club's fixture of a half-week of the current month and its competition, or null.
const FixtureRecord* PromoFixtureOf(int32_t week, int32_t half, int32_t* competition);
