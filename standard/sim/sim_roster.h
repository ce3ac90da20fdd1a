#pragma once
// The computer clubs' rosters and the lists of players without a club: the availability map of
// all player ids, the candidate list of the squad filling, signing, releasing and reordering a
// roster, shirt numbers, the pool and released list, and the random signings of season events.
// Module of the season simulation; it uses the season data, the squads and the line-up builder.
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimPoolSlots = 500;
constexpr int kSimReleasedSlots = 1000;
constexpr int kSimAvailabilityBytes = 14320;

// Where a player in a personnel list comes from.
enum PlayerSource : uint8_t {
    kSourceNew = 1,
    kSourcePool = 2,
    kSourceReleased = 4,
    kSourceOwnSquad = 8,
    kSourceRoster = 16,
    kSourceYouth = 32,
    kSourceEdit = 64,
    kSourceTrial = 128,
};

// Roster and pool entry flags.
constexpr uint32_t kRosterTooWeak = 0x01;
constexpr uint32_t kRosterStarter = 0x02;
constexpr uint32_t kRosterBench = 0x04;
constexpr uint32_t kRosterReserve = 0x08;
constexpr uint32_t kRosterTooStrong = 0x10;
constexpr uint32_t kRosterRoleBits = 0x1f;
constexpr uint32_t kRosterScoutDomestic = 0x80;
constexpr uint32_t kRosterScoutForeign = 0x100;
constexpr uint32_t kRosterFreeAgent = 0x200;
constexpr uint32_t kRosterRequested = 0x800;
constexpr uint32_t kRosterWatched = 0x1000;
constexpr uint32_t kRosterExchange = 0x2000;
constexpr uint32_t kRosterAgreed = 0x4000;
constexpr uint32_t kRosterRetiring = 0x8000;
constexpr uint32_t kRosterNoRelease = 0x10026b80;
constexpr uint32_t kRosterListed = 0x3ff80;

// One entry of the searches: player, club (0 when the source is no club), source and age.
struct PersonnelCandidate {
    int32_t player_id;
    uint16_t club_id;
    uint8_t source;
    uint8_t age;
};
static_assert(sizeof(PersonnelCandidate) == 8);

// The 1,000-slot list of released players.
struct ReleasedEntry {
    int32_t player_id;
    uint8_t seasons_left;
    uint8_t spare[3];
};
static_assert(sizeof(ReleasedEntry) == 8);

ReleasedEntry* sim_released_list();
// Seasons left in the pool of a pool entry (its first spare byte).
uint8_t& sim_pool_seasons(FreeAgentEntry& entry);

// Draws of the season steps: the low 16 bits of stream 1 modulo n (0 for n <= 0), and the whole
// 32-bit number of stream 5 modulo n.
int sim_draw1(int n);
int sim_draw5(int n);
// Reseeds stream 5 with the step number plus the step random word.
void sim_reseed_step_stream();

// 1 too weak, 16 too strong, -1 fits (level class against the club level byte).
int sim_level_fit(int level_class, int club_level);
// The locked id ranges: false while the id lies in a range whose level and year limits are not
// yet reached.
bool sim_player_unlocked(int player_id, int level, int year_index);
// The ids that start option 2 keeps out of the game (13120..13598, 13854..14184, 14264..14273).
bool sim_player_optional(int player_id);
// Start-screen clean-up: clears the pool of the ids still locked for the own club's level and
// the year index, then compacts it.
void sim_pool_drop_locked();
// Fills the 14,320-byte map: 1 free, the source code of the list that holds the id, 0 unusable.
void sim_availability_map(uint8_t* map);

// Releases a player from a club's roster: kind 1 nowhere, 2 the pool, 4 the released list,
// starting at the given slot. Nothing when he is not in it.
void sim_roster_release(int club_id, int player_id, int kind, int first_slot);
// Signs a player into a roster (age 0 keeps the master age); a full roster lets one go first.
void sim_roster_sign(ClubRoster& roster, int player_id, int source, int age, int source_club);
// Role bits from the club's line-up and the order list, least wanted first.
void sim_roster_reorder(int club_id);
// Resolves shirt-number clashes with the given entry visited last (-1: all in order).
void sim_roster_assign_numbers(ClubRoster& roster, int entry);
void sim_squad_assign_numbers(SquadRecord& squad, int slot);
// Moves valid entries to the front in order; returns their count.
int sim_pool_compact();
int sim_released_list_compact();
// Fills a work buffer with the availability map and, after it, the list of the new player ids
// (map value 1); returns their number.
int sim_new_player_ids(uint8_t* block, int32_t** out_ids);
// Puts a player into the first free pool / released slot from the given one; false when full.
bool sim_pool_put(int player_id, int age, int seasons, int first_slot);
bool sim_released_put(int player_id, int seasons, int first_slot);
// The pool age of a new pool player by his growth type.
int sim_pool_age(int player_id);

// The squad filling of the computer clubs (pass 0 month, 1 season).
void sim_ai_squads_fill(int pass);
// 1 when the manager's first formation wants more players for some position than the squad's
// members can play there, else 0.
int sim_squad_position_need(const SquadRecord& squad);
// One pick of the squad filling from a built candidate list; 1 and the candidate when found.
int sim_roster_pick_candidate(PersonnelCandidate* out, PersonnelCandidate* list, int count,
                              int club_id, int position);
// A random new player id of at least a level class and of a country (0: any but country 1);
// 1 and the candidate when one was found.
int sim_pick_available_player(PersonnelCandidate* out, int min_class, int country);
int sim_ai_sign_random_player(PersonnelCandidate* out, int club_id, int min_class, int country);
