#pragma once
// The own members' personal records: the month's match counters, concerns with their data and
// the promise made about them, group links, squad distinctions, the slump and peak meters,
// the season marks, the sub-rating snapshot and the timers; and the season's transfer lists.
// Module of the season data; it uses the own squad, its season records and the club's money.
#include <cstddef>
#include <cstdint>

struct Promise {
    int32_t kind;  // 0 none; 3 player, 4 manager, 5 pay, 6 playing time, 7 facility
    uint8_t steps_left;
    uint8_t reserved5[3];
    int32_t player_id;
    int32_t manager_id;
    int32_t wished_salary;
    int32_t wished_years;
    int32_t time_kind;
    int32_t facility_kind;
    uint8_t fulfilled;
    uint8_t facility_sum;
    uint8_t reserved34[2];
};
static_assert(sizeof(Promise) == 36);
static_assert(offsetof(Promise, player_id) == 8);
static_assert(offsetof(Promise, time_kind) == 24);
static_assert(offsetof(Promise, fulfilled) == 32);
static_assert(offsetof(Promise, facility_sum) == 33);

struct PersonalRecord {
    uint32_t match_marks;
    uint8_t month_matches;
    uint8_t month_count_b;
    uint8_t month_count_c;
    uint8_t reserved7;
    uint16_t month_total_a;
    uint8_t month_count_d;
    uint8_t reserved11;
    uint16_t month_total_b;
    uint8_t reserved14;
    uint8_t month_by_position[13];
    uint32_t position_mask;
    int32_t month_count_e;
    uint32_t concerns;
    uint8_t link_months;
    uint8_t reserved41[3];
    int32_t link_player_id;
    uint8_t reserved48[4];
    uint32_t distinctions;
    uint32_t distinctions_ever;
    int32_t distinction_years[5];
    uint8_t slump_meter;
    uint8_t peak_meter;
    uint8_t reserved82[2];
    uint32_t season_marks;
    uint8_t ratings_snapshot[6];
    uint16_t start_points;  // growth points at the season start
    Promise promise;
    int32_t season_count;
    int32_t season_by_position[13];
    uint8_t timed_mark_steps;
    uint8_t mark_bytes[7];
    uint32_t last_season_marks;
};
static_assert(sizeof(PersonalRecord) == 200);
static_assert(offsetof(PersonalRecord, month_matches) == 4);
static_assert(offsetof(PersonalRecord, month_total_a) == 8);
static_assert(offsetof(PersonalRecord, month_count_d) == 10);
static_assert(offsetof(PersonalRecord, month_total_b) == 12);
static_assert(offsetof(PersonalRecord, month_by_position) == 15);
static_assert(offsetof(PersonalRecord, position_mask) == 28);
static_assert(offsetof(PersonalRecord, month_count_e) == 32);
static_assert(offsetof(PersonalRecord, concerns) == 36);
static_assert(offsetof(PersonalRecord, link_months) == 40);
static_assert(offsetof(PersonalRecord, link_player_id) == 44);
static_assert(offsetof(PersonalRecord, distinctions) == 52);
static_assert(offsetof(PersonalRecord, distinctions_ever) == 56);
static_assert(offsetof(PersonalRecord, distinction_years) == 60);
static_assert(offsetof(PersonalRecord, slump_meter) == 80);
static_assert(offsetof(PersonalRecord, peak_meter) == 81);
static_assert(offsetof(PersonalRecord, season_marks) == 84);
static_assert(offsetof(PersonalRecord, ratings_snapshot) == 88);
static_assert(offsetof(PersonalRecord, start_points) == 94);
static_assert(offsetof(PersonalRecord, promise) == 96);
static_assert(offsetof(PersonalRecord, season_count) == 132);
static_assert(offsetof(PersonalRecord, season_by_position) == 136);
static_assert(offsetof(PersonalRecord, timed_mark_steps) == 188);
static_assert(offsetof(PersonalRecord, mark_bytes) == 189);
static_assert(offsetof(PersonalRecord, last_season_marks) == 196);

constexpr uint32_t kSimConcernMask = 0xbf;
constexpr uint32_t kSimConcernLeader = 0x100;
constexpr uint32_t kSimConcernLinked = 0x40000000u;
constexpr uint32_t kSimConcernClosed = 0x80000000u;

// The record of own slot 0..22 (slot 0's outside).
PersonalRecord& sim_personal(int slot);

// Adds to a running slump (flags 0x8000000) / peak (flags 0x40000) of an own slot that can
// play; the meter stays within 0..100.
void sim_member_slump_meter_add(int slot, int amount);
void sim_member_peak_meter_add(int slot, int amount);
// The meters and marks that a member's match rating gives him.
void sim_match_rating_bands(int slot, int rating);

// By slot.
Promise* sim_member_promise(int slot);
void sim_promise_store(int slot, const Promise* promise);
void sim_member_season_mark_set(int slot, uint32_t bits);
bool sim_member_season_mark_test(int slot, uint32_t bits);
bool sim_member_record_flag(int slot, uint32_t bits);
bool sim_member_mark_byte_active(int slot, int index);
// The member's six sub-ratings and growth points as the season starts.
void sim_member_ratings_snapshot(int slot);
void sim_own_member_add_mood(int slot, int step, int weeks);
void sim_own_squad_add_mood(int step, int weeks);
int sim_member_payment_value(int slot);
void sim_member_concern_pay(int slot, int amount);

// By player id. Writes for a player who is not in the own squad do nothing; reads answer slot
// 0's record.
bool sim_member_has_distinction(int player_id, uint32_t bits);
void sim_member_season_mark_set_by_player(int player_id, uint32_t bits);
bool sim_member_season_mark_test_by_player(int player_id, uint32_t bits);
void sim_member_add_level_points(int player_id, int amount);
void sim_member_timed_mark_set(int player_id, int steps);
void sim_member_concern_clear(int player_id, uint32_t mask);
void sim_member_concerns_reset(int player_id, bool force);
void sim_member_concerns_reset_slot(int slot);

// Squad-wide.
int sim_squad_top_member();
int sim_promise_outcomes(int32_t* slots23);
int sim_concern_candidates(int32_t* slots23);
int sim_concern_promise(Promise* out, int slot);
void sim_promises_check_event(int kind, int player_id, int years, int salary, int player,
                              int manager);
void sim_season_signing_add(int player_id, int club_id);
void sim_season_sale_add(int player_id, int club_id);
