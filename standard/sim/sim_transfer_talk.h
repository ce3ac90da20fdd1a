#pragma once
// What the transfer and contract negotiation asks of the season rules: the asking fee and
// salary, the contract length and its limit, the instalment plans, closing a request into the
// cool-down list, the scout's negotiation abilities, the trade player's value, the player's
// demand, the renewals and carrying out a concluded transfer.
// Module of the season simulation; it uses the contracts, the requests and the agreements.
#include <cstdint>

#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_types.h"

// The selling club's asking fee: e + 0.7 e (+ 0.3 e paid in instalments), e the member's
// transfer value at the level; with the discount the scout's ability 4 takes 10 % off, 5 or 9
// 30 %; rounded to 10 (halves up), never below 0.
int32_t sim_transfer_asking_fee(const SquadMember& member, int32_t level, bool instalments,
                                bool discount);
// The years a player signs for (0..5, at most the limit).
int32_t sim_contract_length(const SquadMember& member);
// 45 - current - age when 45 - age < 5, else 5 - current.
int32_t sim_contract_years_limit(int32_t current, int32_t age);
// The asking annual salary for a new contract / a renewal for `years`.
int32_t sim_asking_salary(const SquadMember& member, int32_t level, int32_t years);
int32_t sim_renewal_asking_salary(const SquadMember& member, int32_t level, int32_t years);
// (fee >= 30000 or fee >= funds), funds >= fee / 3 and a free instalment slot.
bool sim_can_pay_in_installments(int32_t fee);
// Takes a slot, books the first third under category 9 and returns it; 0 when not possible.
int32_t sim_pay_fee_in_installments(int32_t fee);

// Request 0 (acquisition) or 1 (contract): its state word's state and flags.
int32_t sim_request_state(int32_t which);
bool sim_request_refused(int32_t which);
bool sim_request_answer_needed(int32_t which);
void sim_request_set_state(int32_t which, int32_t state);
// The request's player into the first free slot of the 16-entry cool-down list for 24 weeks
// (flag 0x1000 on his roster or pool entry); nothing for another source or a full list.
void sim_add_cooldown(const PersonnelRequest& request);
// Closing: the cool-down list, the record cleared, the state 3.
void sim_request_close(int32_t which);
// The own member's negotiation mark 0x1000 with a countdown of 4 or 24.
void sim_mark_squad_member(int32_t player, int32_t count);

// The scout's abilities the negotiation tests.
bool sim_scout_has_ability(int32_t code);
// 30 % with ability 18, 70 % with 19 (one draw of random stream 1).
bool sim_scout_extra_turn();
// Contract: ability 4, 5 or 9; fee: 10 or 11 under 22, 12 or 13 from 32, 14 or 15 for any.
bool sim_scout_has_negotiation_skill(bool contract, int32_t age);

// The selling club's valuation of a player offered in exchange.
int32_t sim_trade_player_value(const SquadMember& member, int32_t level, int32_t club);
// The player's 12-byte demand {kind, value, extra} for a new contract (`sim_promise_demand`).
void sim_player_demand(int32_t out[3], const SquadMember& member);
// Renewals: the own member's contract extended (nothing for 0 years); the pending (loaned-in)
// player's also clears his flag 0x10000 and his loan entry.
void sim_renew_contract(int32_t player, int32_t years, int32_t salary, const int32_t* demand3);
void sim_renew_pending_contract(int32_t player, int32_t years, int32_t salary,
                                const int32_t* demand3);
// A concluded transfer or contract request: the agreement entered (the player marked joining)
// and the selling club's relation raised by 10 for a roster player; false when the list is full.
bool sim_execute_transfer(const AgreementEntry& contract);
// The season rules' talk hint: the index in the list, -1 when none rates.
int32_t sim_pick_talk_hint(const int32_t* optionIds, int32_t count, int32_t club, int32_t player);
