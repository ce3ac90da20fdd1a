/*
 * Supplies the transfer and contract talks with prices, request states, scout effects and the
 * final bookkeeping. Most amounts and contract terms come from other season modules; this code
 * adds the talk's own factors, chances and conditions. Two state words in the own club block carry
 * the progress of the requests, each holding a masked state number beside flag bits. Closing a
 * request also puts its player on the watch list, and an agreed transfer is recorded as an
 * agreement.
 */
#include "standard/sim/sim_transfer_talk.h"

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_negotiation.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kCooldownWeeks = 24;
constexpr uint32_t kPendingFlag = 0x10000u;

// Returns a reference so that the setter changes the season state itself; every value other than 0
// selects the second word.
int32_t& stateWord(int32_t which) {
    OwnClubBlock& own = sim_state().own;
    return which == 0 ? own.personnel_state_a : own.personnel_state_b;
}

// Points at the flags inside the roster or free-agent entry, or is null when the player is not
// found or the source is neither of the two.
uint32_t* entryFlags(int32_t player, int32_t source) {
    if (source == kSourceRoster) {
        if (RosterEntry* e = sim_roster_entry_ptr(player)) {
            return &e->flags;
        }
    } else if (source == kSourcePool) {
        for (FreeAgentEntry& e : sim_state().free_agents) {
            if (e.player_id == player) {
                return &e.flags;
            }
        }
    }
    return nullptr;
}

}  // namespace

// The base fee e is raised to 1.7 e, or 2.0 e with instalments. Codes 5 and 9 share one cut, which
// multiplies with that of code 4: e = 1000 with instalments gives 2000, then 1800, then 1260
// before rounding. The result is never below 0.
int32_t sim_transfer_asking_fee(const SquadMember& member, int32_t level, bool instalments,
                                bool discount) {
    const double e = static_cast<double>(sim_transfer_fee(member, level));
    double fee = e + 0.7 * e + (instalments ? 0.3 * e : 0.0);
    if (discount) {
        if (sim_scout_has_ability(4)) {
            fee *= 0.9;
        }
        if (sim_scout_has_ability(5) || sim_scout_has_ability(9)) {
            fee *= 0.7;
        }
    }
    return std::max(sim_round10(static_cast<int64_t>(fee + 0.5)), 0);
}

int32_t sim_contract_length(const SquadMember& member) {
    return sim_contract_years_wanted(member);
}

int32_t sim_contract_years_limit(int32_t current, int32_t age) {
    return sim_contract_years_possible(current, age);
}

int32_t sim_asking_salary(const SquadMember& member, int32_t level, int32_t years) {
    return sim_salary_demand(member, level, years, false, true);
}

// Differs from the asking salary above only in the fourth argument, which is true for a renewal.
int32_t sim_renewal_asking_salary(const SquadMember& member, int32_t level, int32_t years) {
    return sim_salary_demand(member, level, years, true, true);
}

bool sim_can_pay_in_installments(int32_t fee) {
    return sim_instalment_allowed(fee);
}

int32_t sim_pay_fee_in_installments(int32_t fee) {
    return sim_instalment_start(fee);
}

int32_t sim_request_state(int32_t which) {
    return stateWord(which) & kSimRequestStateMask;
}

bool sim_request_refused(int32_t which) {
    return (stateWord(which) & kSimRequestRefused) != 0;
}

bool sim_request_answer_needed(int32_t which) {
    return (stateWord(which) & kSimRequestAnswerNeeded) != 0;
}

// Only the bits under the mask are replaced; the others in the word keep their values.
void sim_request_set_state(int32_t which, int32_t state) {
    int32_t& w = stateWord(which);
    w = (w & ~kSimRequestStateMask) | (state & kSimRequestStateMask);
}

// The flag is set only together with a list entry. A player without flags, or a list with no free
// slot, leaves both unchanged. A slot counts as free when its player id is not valid.
void sim_add_cooldown(const PersonnelRequest& request) {
    uint32_t* flags = entryFlags(request.player_id, request.source);
    if (flags == nullptr) {
        return;
    }
    WatchEntry* list = sim_watch_list();
    for (int i = 0; i < kSimWatchSlots; ++i) {
        if (!sim_is_valid_player_id(list[i].player_id)) {
            list[i] = {request.player_id, request.club_id, request.source, kCooldownWeeks};
            *flags |= kRosterWatched;
            return;
        }
    }
}

// The request is copied before it is cleared, since the cooldown needs its player, club and
// source. State 3 is written last so that it stands whatever the clearing leaves in the word.
void sim_request_close(int32_t which) {
    const PersonnelRequest r = sim_request(which);
    sim_add_cooldown(r);
    sim_request_clear(which);
    sim_request_set_state(which, 3);
}

void sim_mark_squad_member(int32_t player, int32_t count) {
    sim_member_timed_mark_set(player, count);
}

bool sim_scout_has_ability(int32_t code) {
    return sim_own_scout_has_code(code);
}

// Code 19 wins over 18: draws 0..69 succeed with it, 0..29 with 18 alone. Without either code
// nothing is drawn, so random stream 1 does not advance.
bool sim_scout_extra_turn() {
    const bool a18 = sim_scout_has_ability(18);
    const bool a19 = sim_scout_has_ability(19);
    if (!a18 && !a19) {
        return false;
    }
    const uint32_t draw = RandomStreams::Next(1) % 100u;
    return draw < (a19 ? 70u : 30u);
}

// Age counts only outside contract talks. From 22 to 31 neither age group applies, so only codes
// 14 and 15 help.
bool sim_scout_has_negotiation_skill(bool contract, int32_t age) {
    if (contract) {
        return sim_scout_has_ability(4) || sim_scout_has_ability(5) || sim_scout_has_ability(9);
    }
    return (age < 22 && (sim_scout_has_ability(10) || sim_scout_has_ability(11))) ||
           (age >= 32 && (sim_scout_has_ability(12) || sim_scout_has_ability(13))) ||
           sim_scout_has_ability(14) || sim_scout_has_ability(15);
}

int32_t sim_trade_player_value(const SquadMember& member, int32_t level, int32_t /*club*/) {
    return sim_is_valid_player_id(member.player_id) ? sim_transfer_fee(member, level) : 0;
}

void sim_player_demand(int32_t out[3], const SquadMember& member) {
    sim_promise_demand(out, member);
}

// A demand whose first word is 0 counts as none and is passed on as null.
void sim_renew_contract(int32_t player, int32_t years, int32_t salary, const int32_t* demand3) {
    const bool demand = demand3 != nullptr && demand3[0] != 0;
    sim_contract_extend(player, years, salary, demand ? demand3 : nullptr);
}

// Acts only for a valid player found in the loan table. The contract is extended first, then the
// member's pending flag is dropped and the loan entry zeroed; the search ends at the first match.
void sim_renew_pending_contract(int32_t player, int32_t years, int32_t salary,
                                const int32_t* demand3) {
    LoanInEntry* loans = sim_loan_table();
    for (int32_t i = 0; i < kSimSquadSlots; ++i) {
        if (loans[i].player_id == player && sim_is_valid_player_id(player)) {
            sim_renew_contract(player, years, salary, demand3);
            if (SquadMember* m = sim_own_member_ptr(player)) {
                m->flags &= ~kPendingFlag;
            }
            loans[i] = {};
            return;
        }
    }
}

// A negative result from adding the agreement means failure and leaves the club relation
// untouched. The relation call, with 10, is made only for a player from a roster, whose source
// club is then used.
bool sim_execute_transfer(const AgreementEntry& contract) {
    if (sim_agreement_add(contract) < 0) {
        return false;
    }
    if (contract.source == kSourceRoster) {
        sim_club_relation_add(contract.source_club, 10);
    }
    return true;
}

// Turns the picked id into its position among the options: with {12, 7, 30} and id 7 the result is
// 1. A negative id, or one not in the list, gives -1.
int32_t sim_pick_talk_hint(const int32_t* optionIds, int32_t count, int32_t club, int32_t player) {
    const int32_t id = sim_pick_evaluation(optionIds, count, club, player);
    for (int32_t i = 0; i < count && id >= 0; ++i) {
        if (optionIds[i] == id) {
            return i;
        }
    }
    return -1;
}
