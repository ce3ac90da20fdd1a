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

// The month's category amounts as the month report shows them: the eight group sums (income
// 0+1+2, 3, 4, 5+6, 7+8; expense 9..13, 14..17, 18..21), then the 22 amounts.
constexpr int kSimMoneyBreakdownWords = 30;
void sim_money_breakdown(int32_t* out30);
// The month's league summary (196 bytes): wins, losses and draws of the own club's fixtures of
// the month in its lower league (else its division), a zero byte, then the own club's 24-byte
// result in each competition played this month, packed from the first.
constexpr int kSimLeagueSummarySize = 196;
void sim_month_league_summary(uint8_t* out196);
// The 400-byte month report of the current month: income and expense, supporters and their
// change, the attendance figure and its change, the own club's results in its division (24)
// and lower league (48, zero without one), the breakdown at 80 and the league summary at 200.
constexpr int kSimMonthReportSize = 400;
void sim_month_report_build(uint8_t* report);
// The month-end close: at the season's last month the instalment plans pay (a plan started
// this season waits a season), then the month report is built and kept as the last report.
void sim_month_accounts_close();
const uint8_t* sim_last_month_report();
const int32_t* sim_last_month_breakdown();
// The month start: the category amounts are cleared except in month 0, which the season end
// has already closed; the competitions played this month always are.
void sim_month_accounts_reset();
// The season start: the running season record notes the own club's division (1 or 2) and
// lower league (7, 8, 9 or 0).
void sim_year_start_accounts_reset();
