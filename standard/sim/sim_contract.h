#pragma once
// Player contracts: base and performance salaries, the years and salary a player asks for, the
// years he can still sign, what is left of a contract, extensions, the season-end renewals and
// the instalment plans of large purchases.
// Module of the season simulation; it uses the season data, the squads and the funds.
#include <cstdint>

#include "standard/sim/sim_types.h"

// A positive amount to the nearest multiple of 10 (halves up); 0 for 0 or less.
int sim_round10(int64_t amount);
int sim_member_status_code(const SquadMember& member);
int sim_member_star_code(const SquadMember& member);
int sim_salary_base(const SquadMember& member);
int sim_salary_by_performance(const SquadMember& member, int club_level);
int sim_contract_years_possible(int years_left, int age);
// Whether a new contract talk may extend the member's contract: none while he carries one of
// the flags 0x1e000 or has no year of room left.
bool sim_contract_extendable(const SquadMember& member);
int sim_contract_years_wanted(const SquadMember& member);
int sim_salary_demand(const SquadMember& member, int club_level, int years, bool performance,
                      bool scout);
int sim_contract_remaining_value(const SquadMember& member);
// Whether one of the own scout's eight skill codes is the code.
bool sim_own_scout_has_code(int code);
// Whether a skill of the own scout lowers the amount: for a transfer (codes 4, 5, 9), or for a
// salary (10, 11 under 22; 12, 13 from 32; 14, 15 at any age).
bool sim_scout_discount_applies(bool transfer, int age);
// The promise a player asks for a new contract, {kind, value, 0}, from his member record (the
// caller builds it by his source): kinds 5 and 6 for a senior forward or defender of class 9,
// 7 while the own club is in the first division, 8 always, one drawn by the step's random word
// and his id; the values scale with his base salary demand for the own club's level.
void sim_promise_demand(int32_t out3[3], const SquadMember& member);

// Season-end renewals: every own member with one year left who is neither retiring nor on loan.
struct RenewalItem {
    int32_t player_id;
    int32_t years;
    int32_t salary;
};
static_assert(sizeof(RenewalItem) == 12);
int sim_renewal_list(RenewalItem* out23);
bool sim_renewal_affordable(const RenewalItem* list, int count);
void sim_renewal_apply(const RenewalItem* list, int count);
// The renewals of the list carried out when the money covers them all (the season end while
// the renewal screen is not built); true when they were.
bool sim_renewal_accept_all();
void sim_contract_extend(int player_id, int years, int salary, const int32_t* promise3);

// A purchase of the price may be paid over three seasons.
bool sim_instalment_allowed(int price);
// Starts a plan, books its first instalment and returns it (0 when not allowed).
int sim_instalment_start(int price);
