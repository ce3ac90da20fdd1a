#pragma once
// Small stateless helpers of the club area that other menu areas call: the member list's order
// by line, information and conference texts, trait lists, the five-step grade of a fraction,
// the pending offers, and the listed-player rows of the player listing with their affordability.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"

struct MemberRecord;

// An entry of a listed-player list of the season data.
struct ListedPlayerEntry {
    int32_t player_id;
    int16_t club_id;  // the club that holds the player
    int16_t reserved6;
    int32_t kind;
    int32_t price;  // in the money unit
    int32_t last;
};
static_assert(sizeof(ListedPlayerEntry) == 20);

// The row record the player lists keep for one listed player.
struct ListedPlayerRecord {
    SquadMember member;
    int32_t club_id;   // 0 for an unattached player
    int32_t terms[3];  // kind, price and the last word of the entry
    ListedPlayerEntry entry;
    int32_t mark;  // 0 or 1: the state of the row's mark part
};

// Affordability codes.
constexpr int32_t kAffordNever = 1;
constexpr int32_t kAffordInstalmentsOnly = 2;
constexpr int32_t kAffordEither = 3;
constexpr int32_t kAffordAtOnceOnly = 6;

// Reorders up to 23 member entries by line (keeper, defence, midfield, attack), input order
// within a line; entries without a valid player id are dropped. `out` may be `in`. Returns the
// number written.
int32_t SortMembersByLine(MemberRecord* out, const MemberRecord* in, int32_t count);
// Text `id` of the information texts (file 335); blank when the file is not loaded.
const char16_t* InfoTextById(int32_t id);
// Whether `id` is one of the five trait ids that start at `traits`.
bool TraitListContains(const int32_t* traits, int32_t id);
// Text of id (clamped into 0..138) of entry 3 of the conference texts (file 420).
const char16_t* ConferenceText(int32_t id);
// The message table in entry `entry` of the conference texts (file 420); a null table while the
// file is not loaded or lacks the entry.
MessageTable ConferenceTable(int32_t entry);
// Text `id` of that table; blank without it.
const char16_t* ConferenceTableText(int32_t entry, int32_t id);
// 0 below 0.1, 1 below 0.3, 2 below 0.5, 3 below 0.7, else 4.
int32_t FractionGrade(float x);
// The number of the three offer records that wait for an answer.
int32_t CountPendingOffers();
// 1 cannot be paid, 2 only by instalments, 3 at once or by instalments, 6 only at once.
int32_t AffordabilityCode(const ListedPlayerEntry& entry);
// Fills `record` for `entry` (from the unattached pool or the holding club's roster); 1 when
// the player can be listed, else 0 with an all-zero record.
int32_t BuildListedPlayer(ListedPlayerRecord& record, const ListedPlayerEntry& entry,
                          bool fromPool);
