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
