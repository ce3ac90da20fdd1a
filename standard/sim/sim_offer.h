#pragma once
// The three offer entries of the own club: what computer clubs offer for the user's players.
// They are the own club block's 3 x 28-byte records; the personnel step fills and settles them,
// the offer menu records the answers and the main menu counts the open ones.
// Module of the season data.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_types.h"

struct OfferEntry {
    int32_t player;  // own squad member; not a valid player id when free
    int32_t club;    // offering club id, 0 when free
    int32_t weeks;   // low byte: weeks left
    int32_t fee;
    int32_t answer;  // 0 open, 1 refused, 2 accepted, 4 and 5 settled
    int32_t spare;
    int32_t paid_off;  // contract value paid off
};
static_assert(sizeof(OfferEntry) == 28);
static_assert(offsetof(OfferEntry, answer) == 16);

constexpr int32_t kOfferEntries = 3;

// Entry i (clamped into 0..2).
OfferEntry& sim_offer_entry(int32_t i);
// The entries whose player id is valid, whose answer is 0 and whose own squad member does not
// carry flag 0x2000 (already leaving in an agreed transfer).
int32_t CheckOfferPendingCount();

// Computer clubs make offers for own players (month and season bodies): nothing without a free
// slot; up to (month word mod 3) offers, with a notice.
void sim_offers_make();
// The weekly countdown of the offers; expiry at 0 weeks, a reminder notice at 1.
void sim_offer_countdown();
// The answer of the offer screen (0 open, 1 refused, 2 accepted); answers outside 0..2 are
// ignored. Answer 2 sets flag 0x4000 on the player's own member, any other clears it.
void sim_answer_offer(OfferEntry& entry, int32_t answer);
void sim_offer_set_answer(int32_t offer, int32_t answer);
// Answers become settled (2 to 4, 1 to 5) and raise the club relation.
void sim_offer_settle_answers();
// Accepted offers whose player is still in the squad are carried out.
void sim_offer_execute_sales();
// Clears the settled offers (answers 4 and 5).
void sim_offer_clear_settled();
// The fee of a member for a club level, and its offer form (scout and starter flags).
int32_t sim_transfer_fee(const struct SquadMember& member, int32_t club_level);
int32_t sim_fee_rounded(const struct SquadMember& member, int32_t club_level);

// The request state words: the state (0 set, 1 answer drawn, 2 under negotiation, 3 finished) in
// the low byte, the answer-needed and refused flags above it.
constexpr int32_t kSimRequestStateMask = 0xff;
constexpr int32_t kSimRequestAnswerNeeded = 0x100;
constexpr int32_t kSimRequestRefused = 0x200;
// The chance 0..130 that a club lets the player go.
int32_t sim_acceptance_chance(int32_t club, int32_t player);
// Sets a transfer (0) or contract (1) request from a 20-byte record; false when refused.
bool sim_request_set(int32_t which, const uint8_t* record20, bool answer_needed);
void sim_request_clear(int32_t which);
// Every season step: the requests' answers and the watch list's countdown.
void sim_requests_step();

// ---- What the transfer menus ask of the personnel data ----

// The club's two negotiation targets (20-byte records {player, club, kind, age, choice, 0, 0}):
// A is the transfer request, B the contract request. Setting one clears the previous target
// and marks the player 0x800; false (nothing changed) for a record the request refuses (an
// invalid player; for A a club outside 1..237 or choice 0). B's value is the answer-needed flag;
// a rookie candidate as B is marked chosen, and unmarked when dropped before a club signs him.
bool sim_set_negotiation_a(const PersonnelRequest& target);
bool sim_set_negotiation_b(const PersonnelRequest& target, int32_t value);
void sim_clear_negotiation_a();
void sim_clear_negotiation_b();
bool sim_negotiation_a_is_set();
bool sim_negotiation_b_is_set();
// How willing the club is to let the player go (sim_acceptance_chance): 0 when it refuses.
int32_t sim_offer_willingness(int32_t club, int32_t player);

// The incoming-player list (the agreed signings): a copy of the filled entries into out (8,
// zeroed first) and their count; cancelling one undoes its marks (0x4000 and 0x800 on the source,
// 0x2000 on the exchanged member) and frees its slot.
int32_t sim_incoming_copy(AgreementEntry* out8);
void sim_cancel_incoming(const AgreementEntry& entry);
// Nonzero when the squad cannot take the listed incoming players plus the candidate (none:
// the list alone); flag A: the foreign quota is full, flag B: the second quota too.
int32_t sim_incoming_over_limit(int32_t* flagA, int32_t* flagB, const PlayerMaster* candidate);
// 1 when the player fits with `foreign` and `second` players already planned; flags A and B
// report which quota is full.
int32_t sim_check_foreign_quota(int32_t* flagA, int32_t* flagB, const PlayerMaster* player,
                                int32_t foreign, int32_t second);
// Empty places among the 23 own squad places, and the filled ones.
int32_t sim_free_squad_places();
int32_t sim_squad_player_count();
// True when none of the bits 0x10026b80 is set.
bool sim_member_releasable(uint32_t flags);
// The player leaves the own squad: kind 1 nowhere, 2 the free-agent pool, 4 the released list.
void sim_release_player(int32_t player, int32_t kind, int32_t first_slot);

// The loaned-in list: one {player, parent club} entry per own squad slot.
struct LoanInEntry {
    int32_t player_id;
    int32_t club_id;
};
static_assert(sizeof(LoanInEntry) == 8);
LoanInEntry* sim_loan_table();
// The parent club of a loaned-in player, 0 when he is not in the table.
int32_t sim_loan_parent_club(int32_t player);
// The own members with a loan entry into out (23), their count; with the filter only in the
// month counter 11.
int32_t sim_loaned_in_players(int32_t* out23, int32_t filter);
// A loaned-in player goes back to his parent club's roster and his entry is cleared; nothing
// for a player without an entry.
void sim_end_loan(int32_t player);

// The renewal offer of a squad slot: {player, 0, 0, offered years, asked salary}.
struct RenewalCandidate {
    int32_t player_id;
    int32_t spare[2];
    int32_t years;
    int32_t salary;
};
static_assert(sizeof(RenewalCandidate) == 20);
// Clears the 23 records; each own member in the last contract year who is neither retiring
// (0x8000) nor on loan (0x10000) gets the record of his slot. Returns their number.
int32_t sim_list_renewal_candidates(RenewalCandidate* out23);
