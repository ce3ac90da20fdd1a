#pragma once
// The own club's funds booking: a running total per income/expense category of the month
// (22 categories), the figure before the last booking, and the funds kept within
// -99,999,999..99,999,999.
// Module of the season data; it uses the season state.
#include <cstdint>

constexpr int kSimFundsCategories = 22;
constexpr int32_t kSimFundsLimit = 99999999;

// Books an amount under a category (clamped into 0..21).
void sim_funds_book(int category, int32_t amount);
// The running total of a category (0 outside 0..21) and the funds before the last booking.
int32_t sim_funds_category_total(int category);
int32_t sim_funds_previous();
// The month's start: every category's running total back to 0.
void sim_funds_clear_month();
