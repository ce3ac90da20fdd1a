#pragma once
// The three offer entries of the own club: what computer clubs offer for the user's players.
// They are the own club block's 3 x 28-byte records; the personnel step fills and settles them,
// the offer menu records the answers and the main menu counts the open ones.
// Module of the season data.
#include <cstddef>
#include <cstdint>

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
// The answer of the offer screen (0 open, 1 refused, 2 accepted).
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
