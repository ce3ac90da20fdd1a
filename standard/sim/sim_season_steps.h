#pragma once
// The month-end, month-start, first-season, half-week, year-end and year-start steps that the
// season missions call in their fixed orders, and the queries that decide which of their
// screens show. Steps whose personnel, money or report work is not built yet change nothing.
// Module of the season simulation; it uses the season data, the competitions and the events.
#include <cstdint>

constexpr int kSimReportRecordSize = 400;
constexpr int kSimArrivalEntries = 8;
constexpr int kSimArrivalEntrySize = 44;
constexpr int kSimTransferReports = 3;

// Month end.
void sim_build_month_end_report(uint8_t* record);  // 400 bytes
void sim_month_end_countdowns();
void sim_clear_month_log();
void sim_month_end_members();
void sim_month_end_counters();

// Month start. The arrival table is the own club's 8-entry personnel list (44 bytes each:
// player id at 0, kind at 4: 2 a free agent, 16 a player of another club).
void sim_apply_arrivals();
// Copies the entries with a valid player id into `buffer` (352 bytes) and returns their number.
int32_t sim_count_arrivals(uint8_t* buffer);
// The number of free-agent entries of `arrivals` (the table when null); the two flags say
// whether the first such entry is a home player (1) and whether more follow.
int32_t sim_find_fa_offers(int32_t* first, int32_t* more, const uint8_t* arrivals, int32_t);
// Clears the month's running totals of the 22 money categories and the work flag word.
void sim_month_reset_work();
// The season work flag word (bit 1: the schedule's talk was used this month).
void sim_work_flag_set(uint32_t bits);
bool sim_work_flag_test(uint32_t bits);
void sim_month_start_players();
// Fills 23 entries (-1 when empty) with the discontented members; returns their number.
int32_t sim_collect_discontented(int32_t* list);
int32_t sim_collect_discontent_results(int32_t* list);

// First season.
void sim_first_season_setup();
void sim_first_season_reset();
void sim_sponsor_apply();

// Half-week queries of the week hub: the two transfer states, the report flags, the
// transfer-report table (3 entries of 28 bytes, player id at 0, state at the fifth word).
int32_t sim_transfer_state(int32_t n);
bool sim_report_flag(int32_t bit);
bool sim_member_report_flag(int32_t member, int32_t bit);
bool sim_club_report_flag(int32_t bit);
int32_t sim_count_flagged_members();
bool sim_transfer_report_due();
void sim_apply_transfer_reports();
void sim_clear_transfer_reports();
// The loaned-in own members into list (23, -1 after them), their count; with the filter only in
// the month counter 11.
int32_t sim_collect_buyrental_candidates(int32_t* list, int32_t filter);
// Bits of the running season's flag word (bit 22: the own club plays the super cup).
bool sim_month_flag_test(uint32_t mask);
// After a load: the day's match table of the current step found again (nothing is played and
// nothing posted); 1 when the own club plays.
int32_t sim_recompute_day_matches();

// Year end.
void sim_build_year_summary(uint8_t* record);  // 400 bytes
bool sim_member_can_convert(int32_t player, int32_t byte5);
void sim_member_convert(int32_t player, int32_t byte5);
bool sim_hall_of_fame_entry(int32_t* out, int32_t player);
// Some instalment plan pays this season (the year end then reports the sum).
bool sim_loan_report_due();
void sim_year_end_finances();
void sim_clear_year_block();
void sim_year_end_member_countdowns();
void sim_year_end_member_records();
void sim_year_end_counters();
void sim_year_end_store_record();
void sim_year_end_sponsors();
int32_t sim_collect_transfer_offers(uint8_t* list);  // 460 bytes
void sim_set_manager_change(int32_t on);
void sim_set_scout_change(int32_t on);
// The secretaries: the engaged one (0 none), the set still to engage, the years since the last
// engagement (raised by the year roll-over, at most 99).
int32_t sim_secretary_engaged();
uint32_t sim_secretary_available();
int32_t sim_secretary_year_counter();
void sim_year_end_staff();
void sim_year_first_title(int32_t);
void sim_year_age_counters();
void sim_year_reset_rankings();
void sim_year_end_reset_lists();
// Retires the finished step's events and moves the seasons' story counters on.
void sim_year_reset_events();

// Year start.
void sim_year_start_prepare();
void sim_year_start_reset_tables();
void sim_year_start_final();
