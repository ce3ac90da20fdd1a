#pragma once
// Match days of the own club: how many people come (members and supporters of both sides and
// the host town's public, within the stadium), what the broadcast and the day earn, the squad
// level scale, and how the day's result, best player, facilities and schedule items move the
// supporters and members.
// Module of the season simulation; it uses the season data, the works, the competitions and
// the match result block.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_types.h"

// What the schedule items of the match's step change on the day (percentages unless noted).
struct MatchDayModifiers {
    int32_t interest_bonus;  // levels
    int32_t words4[3];
    int32_t supporter_gain_percent;
    int32_t broadcast_percent;
    int32_t spending_a;
    int32_t spending_b;
    int32_t facility6_percent;
    int32_t crowd_spending_percent;
    int32_t facility39_percent;
    int32_t supporter_gain_bonus;
    int32_t public_percent;
    int32_t own_supporters_percent;
    int32_t other_supporters_percent;
};
static_assert(sizeof(MatchDayModifiers) == 60);
static_assert(offsetof(MatchDayModifiers, supporter_gain_percent) == 16);
static_assert(offsetof(MatchDayModifiers, crowd_spending_percent) == 36);
static_assert(offsetof(MatchDayModifiers, supporter_gain_bonus) == 44);
static_assert(offsetof(MatchDayModifiers, other_supporters_percent) == 56);

struct AttendanceRecord {
    uint8_t host;
    uint8_t spare1[3];
    int32_t distance_class;  // of the own side's hometown from the venue
    int32_t broadcast;
    int32_t public_count;
    int32_t supporters[2];
    int32_t members[2];
    int32_t empty_seats;
};
static_assert(sizeof(AttendanceRecord) == 36);
static_assert(offsetof(AttendanceRecord, distance_class) == 4);
static_assert(offsetof(AttendanceRecord, supporters) == 16);
static_assert(offsetof(AttendanceRecord, members) == 24);
static_assert(offsetof(AttendanceRecord, empty_seats) == 32);

// Money units of 10,000 unless noted.
struct MatchIncomeRecord {
    int32_t price_per_head;  // smallest currency units
    int32_t gate;
    int32_t zero;
    int32_t promise_bonuses;  // money units, negative
    int32_t spending;
    int32_t other;
};
static_assert(sizeof(MatchIncomeRecord) == 24);
static_assert(offsetof(MatchIncomeRecord, promise_bonuses) == 12);
static_assert(offsetof(MatchIncomeRecord, other) == 20);

struct SupporterChangeRecord {
    int32_t change;
    int32_t result_grade;
    int32_t best_grade;
    int32_t best_player;  // 0 when none
    int32_t facility_class;
    int32_t schedule_class;
    int32_t mean_grade;
    int32_t gain_word;  // 0..65535
};
static_assert(sizeof(SupporterChangeRecord) == 32);
static_assert(offsetof(SupporterChangeRecord, best_player) == 12);
static_assert(offsetof(SupporterChangeRecord, gain_word) == 28);

// The current match's attendance and modifiers, and the week's broadcast figure.
AttendanceRecord& sim_match_day_attendance_record();
MatchDayModifiers& sim_match_day_modifiers();
int32_t& sim_week_broadcast_figure();
// The supporter change and the income of the last own match day as the match's after-work
// computed them (the income stays zero for an away match); read by the reports after the match.
SupporterChangeRecord& sim_match_day_supporter_record();
MatchIncomeRecord& sim_match_day_income_record();

// Members of the own club (0..10,000).
int32_t& sim_club_members();

void sim_squad_level(int* combined, int* club_part, int* player_part, const SquadRecord& squad);
bool sim_reputation_covers_level();
// 0, 8000, 21000, 42000 or 60000.
int sim_broadcast_income(int competition, int step, int home, int away, int home_level,
                         int away_level);
// A broadcast score's pay.
int sim_broadcast_pay(int score);
void sim_match_day_attendance(AttendanceRecord* out, int weather, int venue_town, int capacity,
                              int population, int host, int competition, int step,
                              const SquadRecord* squads, const MatchDayModifiers& modifiers,
                              int compute_broadcast);
// From the stored attendance and modifiers.
void sim_match_day_income(MatchIncomeRecord* out, const MatchResultBlock* result);
// Smallest currency units into money units of 10,000 (1 for 1..9,999).
int sim_money_units(int64_t amount);

// Grades 1..6 of a played match.
int sim_match_result_grade(const MatchResultSide& own, const MatchResultSide& other,
                           const SquadRecord& own_squad, const SquadRecord& other_squad);
int sim_best_player_grade(int* best_id, const MatchResultSide& own, const MatchResultSide& other,
                          const SquadRecord& own_squad);
int sim_facility_attraction_class();
int sim_schedule_attraction_class(int* count);
// The supporter change of the match just played (from the stored result block); lowers the
// supporter potential by it.
void sim_supporter_change(SupporterChangeRecord* out, const MatchResultBlock* result);
void sim_members_add(int n);

// The members' yearly change, computed at the season start from the season before.
struct MembersYearRecord {
    int32_t supporters;
    int32_t new_members;
    int32_t change;
    uint16_t popularity_points;
    uint16_t commitment_bonus;
    uint16_t popularity_gain;
    uint16_t facility_bonus;
    uint16_t bonus_amounts[12];
    int32_t commitment_grade;
};
static_assert(sizeof(MembersYearRecord) == 48);
static_assert(offsetof(MembersYearRecord, popularity_points) == 12);
static_assert(offsetof(MembersYearRecord, facility_bonus) == 18);
static_assert(offsetof(MembersYearRecord, bonus_amounts) == 20);
static_assert(offsetof(MembersYearRecord, commitment_grade) == 44);

void sim_members_year_change(MembersYearRecord* out);
// Once when a season starts: popularity bonuses, the members' change, the year record cleared.
void sim_year_start_members();
// The season's member change total (the running season record).
int32_t sim_season_member_change();
// The commitment block (six words) of the season before.
const int32_t* sim_last_commitment_block();
