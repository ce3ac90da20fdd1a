/*
 * Runs the player market of the computer clubs: who can be signed, who leaves a full roster and
 * whom a club picks. The availability map is the base, marking each player id as new, held
 * somewhere or hidden. Candidate lists are built from it and the free agent pool, picks are made
 * against level, region and position, and signing moves the player between the lists in the season
 * state. Signing leaves the release order stale, so callers follow it with sim_roster_reorder.
 * Random choices here use stream 1, while stream 5 is reseeded per step for draws that must not
 * depend on earlier ones.
 */
#include "standard/sim/sim_roster.h"

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_year_record.h"

namespace {

// Player ids first..last stay hidden while the club level is below level and the year index is
// below year. Reaching either one opens the range.
struct LockedRange {
    int first;
    int last;
    int level;
    int year;
};

// For the first row, level 16 opens it even in year 0, and year 15 opens it at any level. The
// ranges are also written straight into the availability map, so each last id must lie inside that
// map.
constexpr LockedRange kLocked[18] = {
    {13103, 13127, 16, 15}, {13128, 13171, 14, 10}, {13172, 13232, 12, 10}, {13233, 13323, 10, 5},
    {13324, 13462, 6, 3},   {13463, 13587, 4, 3},   {13636, 13645, 24, 20}, {13646, 13699, 22, 20},
    {13700, 13853, 20, 20}, {13854, 13999, 16, 15}, {14000, 14184, 14, 10}, {14185, 14198, 12, 10},
    {14199, 14204, 10, 5},  {14205, 14215, 8, 5},   {14216, 14234, 8, 3},   {14253, 14263, 20, 20},
    {14264, 14273, 14, 10}, {14283, 14319, 99, 3},
};

constexpr int kOptional[3][2] = {{13120, 13598}, {13854, 14184}, {14264, 14273}};

const PlayerExtension* extensionOf(int player_id) {
    return sim_player_extension(sim_player_master(player_id));
}

int growthTypeOf(int player_id) {
    return extensionOf(player_id)->growth_curve;
}

int regionOfCountry(int country) {
    return sim_country_region(country);
}

int growthValue(int growth_type, int age) {
    // The growth type picks the row and the age the byte within it; the clamp matches the 46-byte
    // row.
    const uint8_t* row = sim_growth_phase_row(growth_type);
    return row[sim_clamped_index(age, 46)];
}

// The spread is centred on zero and narrows as the club level rises: -1..1 from level 28, but
// -6..6 below level 6.
int spreadFor(int level) {
    return level >= 28   ? sim_draw1(3) - 1
           : level >= 23 ? sim_draw1(5) - 2
           : level >= 18 ? sim_draw1(7) - 3
           : level >= 11 ? sim_draw1(9) - 4
           : level >= 6  ? sim_draw1(11) - 5
                         : sim_draw1(13) - 6;
}

// Base age by growth type plus the spread: type 2 at level 20 gives 24 with -3..3, so 21..27. A
// type outside the table starts from the player's own start age.
int pickedAge(int player_id, int level) {
    static constexpr int kBase[8] = {18, 20, 24, 26, 29, 31, 30, 30};
    const int type = growthTypeOf(player_id);
    const int base = type >= 0 && type < 8 ? kBase[type] : sim_player_master(player_id)->start_age;
    return std::clamp(base + spreadFor(level), 16, 40);
}

bool isFixedDivisionClub(int club) {
    return sim_is_default_div1_club(club) || sim_is_default_div2_club(club);
}

}  // namespace

ReleasedEntry* sim_released_list() {
    // The list is a typed view of raw bytes in the season state, so the entry size and count must
    // fill that area exactly. Changing ReleasedEntry would break the stored layout, and this check
    // stops the build.
    static_assert(sizeof(SeasonState::personnel_records_8) == sizeof(ReleasedEntry) * 1000);
    return reinterpret_cast<ReleasedEntry*>(sim_state().personnel_records_8);
}

// The seasons count is kept in the first reserved byte of the entry. A reference is returned so
// that the same function serves for reading and writing.
uint8_t& sim_pool_seasons(FreeAgentEntry& entry) {
    return entry.reserved[0];
}

// Gives 0..n-1 from the low 16 bits of stream 1. An n of zero or less returns 0 without using up a
// random number, which keeps the sequence unchanged.
int sim_draw1(int n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>((RandomStreams::Next(1) & 0xffffu) % static_cast<uint32_t>(n));
}

int sim_draw5(int n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(RandomStreams::Next(5) % static_cast<uint32_t>(n));
}

void sim_reseed_step_stream() {
    // The same step index and seed restart the same sequence, so repeating a step repeats its
    // stream 5 draws.
    RandomStreams::Seed(5, static_cast<uint32_t>(sim_step_index()) + sim_step_seed());
}

// Compares a player class with a quarter of the club level: 1 is too weak, 16 too strong, -1 a
// fit. Level 40 accepts classes 10 to 18. From level 96 nothing above 31 fits, so level 100
// accepts 25 to 31 and not up to 33.
int sim_level_fit(int level_class, int club_level) {
    if (level_class < club_level / 4) {
        return 1;
    }
    if (level_class > club_level / 4 + 8 || (club_level >= 96 && level_class > 31)) {
        return 16;
    }
    return -1;
}

bool sim_player_unlocked(int player_id, int level, int year_index) {
    for (const LockedRange& r : kLocked) {
        // Both conditions must hold for a lock, so a player is open as soon as one limit is
        // reached.
        if (player_id >= r.first && player_id <= r.last && level < r.level && year_index < r.year) {
            return false;
        }
    }
    return true;
}

bool sim_player_optional(int player_id) {
    for (const auto& r : kOptional) {
        if (player_id >= r[0] && player_id <= r[1]) {
            return true;
        }
    }
    return false;
}

void sim_pool_drop_locked() {
    SeasonState& s = sim_state();
    const int level = s.own.squad.club_level;
    const int year = sim_year_index();
    for (FreeAgentEntry& e : s.free_agents) {
        if (sim_is_valid_player_id(e.player_id) && !sim_player_unlocked(e.player_id, level, year)) {
            e = FreeAgentEntry{};
        }
    }
    // Clearing leaves holes between the entries; compacting closes them and keeps the order.
    sim_pool_compact();
}

// Fills one byte per player id: 1 for a player nobody holds, 0 for one who must not appear,
// otherwise the code of the list holding him. The steps depend on their order: holders are marked
// first, and the hiding rules come last so that they override a holder's code. The caller provides
// kSimAvailabilityBytes bytes.
void sim_availability_map(uint8_t* map) {
    if (map == nullptr) {
        return;
    }
    SeasonState& s = sim_state();
    std::memset(map, 1, kSimAvailabilityBytes);
    auto mark = [map](int id, uint8_t code) {
        // Both ends are excluded, so empty slots with id 0 and edit player ids beyond the map are
        // skipped.
        if (sim_in_open_range(id, 0, kSimAvailabilityBytes)) {
            map[id] = code;
        }
    };
    for (const SquadMember& m : s.own.squad.members) {
        mark(m.player_id, kSourceOwnSquad);
    }
    for (const SquadMember& m : s.own.youth_record.members) {
        mark(m.player_id, kSourceYouth);
    }
    for (int i = 0; i < kSimTrialEntries; ++i) {
        mark(sim_trial_entry(i).player_id, kSourceTrial);
    }
    for (const ClubRoster& r : s.rosters) {
        for (const RosterEntry& e : r.entries) {
            mark(e.player_id, kSourceRoster);
        }
    }
    for (const FreeAgentEntry& e : s.free_agents) {
        mark(e.player_id, kSourcePool);
    }
    const ReleasedEntry* released = sim_released_list();
    for (int i = 0; i < kSimReleasedSlots; ++i) {
        mark(released[i].player_id, kSourceReleased);
    }
    map[0] = 0;
    // An id whose master row names no player is nobody to bring in.
    for (int id = 1; id < kSimAvailabilityBytes; ++id) {
        // sim_player_master answers some row for every id, so the id stored in the row has to be
        // compared to tell a real player from a blank row.
        if (map[id] == 1 && sim_player_master(id)->player_id != id) {
            map[id] = 0;
        }
    }
    const int level = s.own.squad.club_level;
    const int year = sim_year_index();
    for (const LockedRange& r : kLocked) {
        if (level < r.level && year < r.year) {
            std::memset(map + r.first, 0, static_cast<size_t>(r.last - r.first + 1));
        }
    }
    if (sim_option_get(2) == 1) {
        for (const auto& r : kOptional) {
            std::memset(map + r[0], 0, static_cast<size_t>(r[1] - r[0] + 1));
        }
    }
    // Each row pairs a player id with a staff id. The player is hidden while that staff member is
    // on offer or already manages the own club, so the two do not appear side by side.
    const int formers = std::min(sim_master_count(94), 54);
    for (int i = 0; i < formers; ++i) {
        const int32_t* row = reinterpret_cast<const int32_t*>(sim_master_counted_row(94, i, 8));
        if (sim_is_former_player_manager_on_offer(row[1]) ||
            row[1] == s.own.squad.manager.staff_id) {
            mark(row[0], 0);
        }
    }
    // This single id lies between the locked ranges and depends on a game flag instead of level or
    // year.
    if (!sim_game_flag_test(36)) {
        map[14282] = 0;
    }
}

// Takes the first empty slot at or after first_slot, treating a negative start as 0. False means
// that no slot was free and nothing was written.
bool sim_pool_put(int player_id, int age, int seasons, int first_slot) {
    FreeAgentEntry* pool = sim_state().free_agents;
    for (int i = std::max(first_slot, 0); i < kSimPoolSlots; ++i) {
        if (!sim_is_valid_player_id(pool[i].player_id)) {
            // The whole entry is cleared first, so flags and reserved bytes of an earlier player
            // do not carry over.
            std::memset(&pool[i], 0, sizeof pool[i]);
            pool[i].player_id = player_id;
            pool[i].age = static_cast<uint8_t>(age);
            sim_pool_seasons(pool[i]) = static_cast<uint8_t>(seasons);
            return true;
        }
    }
    return false;
}

bool sim_released_put(int player_id, int seasons, int first_slot) {
    ReleasedEntry* list = sim_released_list();
    for (int i = std::max(first_slot, 0); i < kSimReleasedSlots; ++i) {
        if (!sim_is_valid_player_id(list[i].player_id)) {
            std::memset(&list[i], 0, sizeof list[i]);
            list[i].player_id = player_id;
            list[i].seasons_left = static_cast<uint8_t>(seasons);
            return true;
        }
    }
    return false;
}

// Removes a player from a club's roster; kind decides where he goes. Kind 2 puts him into the free
// agent pool, kind 4 into the released list, and any other kind only removes him, as when another
// club has signed him. If the target list is full he ends in neither.
void sim_roster_release(int club_id, int player_id, int kind, int first_slot) {
    if (!sim_in_open_range(club_id, -1, kSimClubIds) || !sim_is_valid_player_id(player_id)) {
        return;
    }
    ClubRoster& roster = sim_state().rosters[club_id];
    for (RosterEntry& e : roster.entries) {
        if (e.player_id != player_id) {
            continue;
        }
        sim_drop_from_lists(player_id);
        if (kind == 2) {
            // The age is read from the entry, so this has to come before the entry is cleared. The
            // seasons count is drawn from 1 to 4.
            sim_pool_put(player_id, e.age, 1 + sim_draw1(4), first_slot);
        } else if (kind == 4) {
            sim_released_put(player_id, 1 + sim_draw1(4), first_slot);
        }
        std::memset(&e, 0, sizeof e);
        // The release order refers to players by id, so the id has to go there too, or a later
        // signing would look for a player who has left.
        for (int32_t& o : roster.order) {
            if (o == player_id) {
                o = 0;
            }
        }
        return;
    }
}

// Keeps valid, unique shirt numbers and replaces the others with the lowest free one. The walk
// starts after the given entry and wraps, so that entry comes last and gives way in a clash: for
// entry 5 the order is 6 to 22, then 0 to 5.
void sim_roster_assign_numbers(ClubRoster& roster, int entry) {
    bool used[100] = {};
    const int start = entry >= 0 && entry < kSimSquadSlots ? entry + 1 : 0;
    for (int k = 0; k < kSimSquadSlots; ++k) {
        RosterEntry& e = roster.entries[(start + k) % kSimSquadSlots];
        if (!sim_is_valid_player_id(e.player_id)) {
            continue;
        }
        int n = e.shirt_number;
        if (n < 1 || n > 99 || used[n]) {
            const bool keeper = sim_player_master(e.player_id)->position == 0;
            n = 0;
            for (int c = 1; c <= 99 && n == 0; ++c) {
                // Number 1 is handed out only to a player of position 0, though a player who
                // already wears it keeps it. With 99 numbers for a squad's few slots, a free one
                // is always found.
                if (!used[c] && (c != 1 || keeper)) {
                    n = c;
                }
            }
            e.shirt_number = static_cast<uint8_t>(n);
        }
        used[n] = true;
    }
}

// Works like sim_roster_assign_numbers, but reads the position from the member itself, since the
// squad stores its own copy.
void sim_squad_assign_numbers(SquadRecord& squad, int slot) {
    bool used[100] = {};
    const int start = slot >= 0 && slot < kSimSquadSlots ? slot + 1 : 0;
    for (int k = 0; k < kSimSquadSlots; ++k) {
        SquadMember& m = squad.members[(start + k) % kSimSquadSlots];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        int n = m.shirt_number;
        if (n < 1 || n > 99 || used[n]) {
            n = 0;
            for (int c = 1; c <= 99 && n == 0; ++c) {
                if (!used[c] && (c != 1 || m.position == 0)) {
                    n = c;
                }
            }
            m.shirt_number = static_cast<uint8_t>(n);
            // A member whose target is a shirt number has it met when the new number happens to be
            // the one he wants.
            if (m.target_kind == 1 && m.target_value == n) {
                m.target_met = 1;
            }
        }
        used[n] = true;
    }
}

// Signs a player in three steps: find or make a free slot, take him out of the list he comes from,
// then write the new entry. The release order is not rebuilt here, so several signings can share
// one sim_roster_reorder afterwards.
void sim_roster_sign(ClubRoster& roster, int player_id, int source, int age, int source_club) {
    int slot = -1;
    for (int k = 0; k < kSimSquadSlots && slot < 0; ++k) {
        if (!sim_is_valid_player_id(roster.entries[k].player_id)) {
            slot = k;
        }
    }
    if (slot < 0) {
        // The order list starts with the player the club can best do without, so the first one who
        // may be released makes room. Ids zeroed by earlier signings are skipped.
        for (int i = 0; i < kSimSquadSlots && slot < 0; ++i) {
            const int id = roster.order[i];
            for (int k = 0; k < kSimSquadSlots; ++k) {
                const RosterEntry& e = roster.entries[k];
                if (sim_is_valid_player_id(id) && e.player_id == id &&
                    (e.flags & kRosterNoRelease) == 0) {
                    roster.order[i] = 0;
                    slot = k;
                    break;
                }
            }
        }
        if (slot < 0) {
            // When nobody in the order can be released, the first entry has to go, whatever its
            // flags say.
            slot = 0;
        }
        // The player pushed out goes to the free agent pool, and his slot is empty from here on.
        sim_roster_release(roster.club_id, roster.entries[slot].player_id, 2, 0);
    }
    if (source == kSourcePool) {
        for (FreeAgentEntry& e : sim_state().free_agents) {
            if (e.player_id == player_id) {
                std::memset(&e, 0, sizeof e);
            }
        }
    } else if (source == kSourceOwnSquad) {
        if (sim_is_own_member(player_id)) {
            sim_sold_player_note(player_id, roster.club_id);
        }
        // The own squad's departure goes through sim_member_depart, not through a roster release,
        // because those members live in a different record.
        sim_member_depart(player_id, 1, 0);
    } else if (source == kSourceRoster && sim_in_open_range(source_club, -1, kSimClubIds)) {
        // Kind 1 keeps him out of both the pool and the released list, because he is about to join
        // this club. The old club is reordered at once, since its line-up may have lost a starter.
        sim_roster_release(source_club, player_id, 1, 0);
        sim_roster_reorder(source_club);
    }
    RosterEntry& e = roster.entries[slot];
    sim_make_roster_entry(e, sim_player_master(player_id));
    e.player_id = player_id;
    e.contract_years_left = static_cast<uint8_t>(1 + sim_draw1(4));
    // An age of zero or less keeps the age that the new entry was built with.
    if (age > 0) {
        e.age = static_cast<uint8_t>(age);
    }
    // Passing the slot makes the newcomer last in line, so he gives up a number a team-mate
    // already wears.
    sim_roster_assign_numbers(roster, slot);
}

// Rebuilds role flags and the release order of a computer club from a line-up made for it. The own
// and versus clubs are left alone. It borrows match squad 0 and clears the match squads at the
// end, so it must not run while they hold data still needed.
void sim_roster_reorder(int club_id) {
    if (!sim_in_open_range(club_id, -1, kSimClubIds) || sim_is_own_club(club_id) ||
        sim_is_versus_club(club_id)) {
        return;
    }
    ClubRoster& roster = sim_state().rosters[club_id];
    const int country = sim_club_record(club_id)->country_id;
    const int kind = sim_country_master(country)->region_class;
    int filled = 0;
    for (const RosterEntry& e : roster.entries) {
        filled += sim_is_valid_player_id(e.player_id) ? 1 : 0;
    }
    SimLineupLimits options{7, (country == 1 || kind == 1 || kind == 2) ? 3 : 23, 1, 1};
    SquadRecord* squad = sim_match_squad(0);
    sim_build_squad_ex(*squad, club_id, &options);
    // Both references point into the borrowed squad and are valid only until
    // sim_match_squads_clear below.
    const LineupSet& set = sim_active_lineup(*squad);
    const TacticRecord& tactic = sim_active_tactic(*squad);
    bool starter[kSimSquadSlots] = {};
    bool bench[kSimSquadSlots] = {};
    // The line-up names squad slots, which are used as roster entry numbers from here on. Fewer
    // starters are read when the roster has less than a full team.
    for (int i = 0; i < kSimStarters && i < filled; ++i) {
        if (sim_in_open_range(set.starters[i], -1, kSimSquadSlots)) {
            starter[set.starters[i]] = true;
        }
    }
    for (int i = 0; i < 7; ++i) {
        if (sim_in_open_range(set.bench[i], -1, kSimSquadSlots)) {
            bench[set.bench[i]] = true;
        }
    }
    // Counts players who began at this club; the count decides below whether players from the
    // fixed division clubs get protection.
    const bool fixed = isFixedDivisionClub(club_id);
    int home = 0;
    if (fixed) {
        for (const RosterEntry& e : roster.entries) {
            if (sim_is_valid_player_id(e.player_id) &&
                sim_player_master(e.player_id)->start_club_id == club_id) {
                ++home;
            }
        }
    }
    struct Want {
        int64_t value;
        int32_t id;
        int k;
    };
    Want wants[kSimSquadSlots];
    int n = 0;
    for (int k = 0; k < kSimSquadSlots; ++k) {
        RosterEntry& e = roster.entries[k];
        if (!sim_is_valid_player_id(e.player_id)) {
            continue;
        }
        const PlayerMaster* master = sim_player_master(e.player_id);
        const int fit = sim_level_fit(master->exp_grade, roster.club_level);
        // Old role bits are removed first, otherwise a former starter would keep that mark next to
        // his new role.
        e.flags &= ~kRosterRoleBits;
        e.flags |= fit == 1 ? kRosterTooWeak : fit == 16 ? kRosterTooStrong : 0u;
        e.flags |= starter[k] ? kRosterStarter : bench[k] ? kRosterBench : kRosterReserve;
        int64_t want = -500000;
        // The first tactic entry with the player's position sets his base value: -200 for entry 0,
        // down by 200 for each further entry. A position the tactic does not use stays at -500000
        // and so goes first.
        for (int p = 0; p < kSimStarters; ++p) {
            if (tactic.entries[p].position == master->position) {
                want = -200 * (p + 1);
                break;
            }
        }
        if (fit == 1) {
            want -= 10000;
        }
        // A fitting starter matched at entry 3 gets -800 + 300 = -500, and a reserve there gets
        // -700. The reserve has the lower value and is released earlier.
        want += starter[k] ? 300 : bench[k] ? 200 : 100;
        if (fixed && home <= 16 && isFixedDivisionClub(master->start_club_id)) {
            // The bonus outweighs every deduction above, so with 16 or fewer home players those
            // from the fixed division clubs move to the end of the order.
            want += 1000000;
        }
        wants[n++] = {want, e.player_id, k};
    }
    sim_match_squads_clear();
    // Lowest value first, which is the order sim_roster_sign reads. The stable sort keeps equal
    // players in roster order, so the result is repeatable.
    std::stable_sort(wants, wants + n,
                     [](const Want& a, const Want& b) { return a.value < b.value; });
    for (int i = 0; i < kSimSquadSlots; ++i) {
        roster.order[i] = i < n ? wants[i].id : 0;
    }
}

namespace {

// Moves the valid entries to the front in order and clears the rest; their count.
template <typename Entry>
int compactSlots(Entry* slots, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (sim_is_valid_player_id(slots[i].player_id)) {
            if (i != n) {
                // n never passes i, so each valid entry is copied forward before its old place can
                // be overwritten.
                slots[n] = slots[i];
            }
            ++n;
        }
    }
    // Clears everything after the last valid entry, including the old places of moved ones;
    // without this they would appear twice.
    std::memset(static_cast<void*>(slots + n), 0, sizeof(Entry) * static_cast<size_t>(count - n));
    return n;
}

}  // namespace

int sim_pool_compact() {
    return compactSlots(sim_state().free_agents, kSimPoolSlots);
}

int sim_released_list_compact() {
    return compactSlots(sim_released_list(), kSimReleasedSlots);
}

// Uses one block for two things: the availability map at the front and the id list right behind
// it. The returned pointer lies inside the block and ends with it. Ids come out in rising order.
int sim_new_player_ids(uint8_t* block, int32_t** out_ids) {
    int32_t* ids = reinterpret_cast<int32_t*>(block + kSimAvailabilityBytes);
    sim_availability_map(block);
    int n = 0;
    for (int id = 1; id < kSimAvailabilityBytes; ++id) {
        if (block[id] == 1) {
            ids[n++] = id;
        }
    }
    *out_ids = ids;
    return n;
}

// Start age and spread depend on the growth type: type 0 gives 16 to 29 and type 4 gives 17 to 40.
// An unknown type uses the player's start age and draws nothing.
int sim_pool_age(int player_id) {
    switch (growthTypeOf(player_id)) {
        case 0:
        case 1:
            return 16 + sim_draw1(14);
        case 2:
            return 16 + sim_draw1(17);
        case 3:
            return 16 + sim_draw1(22);
        case 4:
            return 17 + sim_draw1(24);
        case 5:
            return 18 + sim_draw1(26);
        case 6:
            return 20 + sim_draw1(24);
        case 7:
            return 16 + sim_draw1(29);
        default:
            return sim_player_master(player_id)->start_age;
    }
}

// Searches the list in passes that relax step by step, and takes the best score of the first pass
// that finds anyone. Bit 4 replaces the club's region by a drawn one, bit 2 drops the position and
// bit 8 the level fit; 16 takes the first valid entry. A negative position means any. The picked
// entry is blanked in the list, so repeated calls with one list never return the same entry.
int sim_roster_pick_candidate(PersonnelCandidate* out, PersonnelCandidate* list, int count,
                              int club_id, int position) {
    static constexpr int kFilters[6] = {0, 1, 5, 7, 15, 16};
    const ClubRecord* club = sim_club_record(club_id);
    const int level = sim_state().rosters[sim_clamped_index(club_id, kSimClubIds)].club_level;
    const int ownRegion = regionOfCountry(club->country_id);
    const ManagerMaster* manager =
        sim_manager_master(sim_state().rosters[sim_clamped_index(club_id, kSimClubIds)].manager_id);
    // Cells number a grid five columns wide, row by row: cell 13 is column 3, row 2.
    const int mx = manager->zone_cell % 5;
    const int my = manager->zone_cell / 5;
    for (int filter : kFilters) {
        if (filter == 16) {
            for (int i = 0; i < count; ++i) {
                if (sim_is_valid_player_id(list[i].player_id)) {
                    *out = list[i];
                    list[i].player_id = 0;
                    out->age = static_cast<uint8_t>(pickedAge(out->player_id, level));
                    return 1;
                }
            }
            return 0;
        }
        int region = ownRegion;
        if ((filter & 4) != 0) {
            const uint8_t* w = sim_master_counted_row(24, club->training_policy, 15);
            int i = 1;
            int total = 100;
            // Walks the weights from region 1, drawing each time against the percentage still
            // left. If no region is hit, region 0 is used. Each pass with bit 4 makes its own
            // draw.
            while (i < 15 && w[i] < sim_draw1(total)) {
                total = std::max(total - w[i], 1);
                ++i;
            }
            region = i >= 15 ? 0 : i;
        }
        int best = -1;
        int bestScore = 0;
        for (int i = 0; i < count; ++i) {
            const PersonnelCandidate& c = list[i];
            if (!sim_is_valid_player_id(c.player_id)) {
                continue;
            }
            const PlayerMaster* p = sim_player_master(c.player_id);
            if (regionOfCountry(p->country_id) != region) {
                continue;
            }
            if ((filter & 8) == 0 && sim_level_fit(p->exp_grade, level) != -1) {
                continue;
            }
            if ((filter & 2) == 0 && position >= 0 && p->position != position) {
                continue;
            }
            const PlayerExtension* x = sim_player_extension(p);
            int score = p->start_club_id == club_id ? 20 : 0;
            // The growth value is read at the age stored in the list; the age handed out is drawn
            // anew once the pick is made.
            score += growthValue(x->growth_curve, c.age);
            score += std::abs(x->home_cell % 5 - mx) + std::abs(x->home_cell / 5 - my);
            // Only a higher score replaces the best, so among equals the earlier list entry wins.
            if (best < 0 || score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (best >= 0) {
            *out = list[best];
            list[best].player_id = 0;
            out->age = static_cast<uint8_t>(pickedAge(out->player_id, level));
            return 1;
        }
    }
    return 0;
}

namespace {

// The wanted and capable counts of the 13 positions and the most-needed position first, over
// the members that `next` yields (null when there are no more).
template <typename Next>
int positionNeedOf(const ManagerMaster* manager, Next next, int* deficit_out, int* first_out) {
    // Decides ties, since only a greater shortage replaces the best so far. Position 0 comes first
    // here and last in the second order.
    static constexpr int kOrder1[13] = {0, 3, 6, 12, 9, 1, 2, 7, 8, 10, 11, 4, 5};
    static constexpr int kOrder2[13] = {3, 6, 12, 9, 1, 2, 7, 8, 10, 11, 4, 5, 0};
    int32_t counts[13] = {};
    sim_formation_counts(counts, sim_manager_template(manager, 0), kSimStarters);
    int wanted[13] = {};
    int capable[13] = {};
    int registered[13] = {};
    for (int p = 0; p < 13; ++p) {
        wanted[p] = counts[p];
    }
    while (const SquadMember* member = next()) {
        const SquadMember& m = *member;
        if (m.position >= 0 && m.position < 13) {
            ++registered[m.position];
        }
        for (int p = 0; p < 13; ++p) {
            // A member counts for his own position and for each other one with aptitude 2 or more,
            // so one player can cover several places.
            if (p == m.position || sim_member_position_aptitude(m, p) >= 2) {
                ++capable[p];
            }
        }
    }
    int best = -1;
    for (int code : kOrder1) {
        // With two wanted and one capable the shortage is 1. Returning 1 tells the caller that the
        // deficit is real and how many players would close it.
        const int d = wanted[code] - capable[code];
        if (d > 0 && (best < 0 || d > wanted[best] - capable[best])) {
            best = code;
        }
    }
    if (best >= 0) {
        *deficit_out = wanted[best] - capable[best];
        *first_out = best;
        return 1;
    }
    // Nothing is truly short here, so the second look compares only natural positions. It gives a
    // preferred position with deficit 0, or position 0 if these are covered too.
    int excessBest = -1;
    for (int code : kOrder2) {
        const int e = std::max(wanted[code], 0) - registered[code];
        if (e > 0 &&
            (excessBest < 0 || e > std::max(wanted[excessBest], 0) - registered[excessBest])) {
            excessBest = code;
        }
    }
    *deficit_out = 0;
    *first_out = excessBest >= 0 ? excessBest : kOrder1[0];
    return 0;
}

int positionNeed(int club_id, int* deficit_out, int* first_out) {
    const ClubRoster& roster = sim_state().rosters[sim_clamped_index(club_id, kSimClubIds)];
    // One member object is reused for every entry. The pointer handed out is valid only until the
    // next call, which suits the loop above because it finishes with one member before asking for
    // another.
    SquadMember m;
    int i = 0;
    auto next = [&]() -> const SquadMember* {
        while (i < kSimSquadSlots && !sim_is_valid_player_id(roster.entries[i].player_id)) {
            ++i;
        }
        if (i == kSimSquadSlots) {
            return nullptr;
        }
        sim_build_member_from_roster(m, club_id, roster.entries[i++]);
        return &m;
    };
    return positionNeedOf(sim_manager_master(roster.manager_id), next, deficit_out, first_out);
}

}  // namespace

int sim_squad_position_need(const SquadRecord& squad) {
    int i = 0;
    auto next = [&]() -> const SquadMember* {
        while (i < kSimSquadSlots && !sim_is_valid_player_id(squad.members[i].player_id)) {
            ++i;
        }
        return i == kSimSquadSlots ? nullptr : &squad.members[i++];
    };
    // Only the return value matters to callers here: 1 when some position has too few capable
    // members.
    int deficit = 0;
    int first = 0;
    return positionNeedOf(sim_manager_master_of(squad.manager), next, &deficit, &first);
}

namespace {

// One work buffer: the availability map, then the candidate list.
struct CandidateBuffer {
    // The map and list pointers lie inside block, so block alone is freed, by whoever called
    // candidatesBuild.
    uint8_t* block = nullptr;
    uint8_t* map = nullptr;
    PersonnelCandidate* list = nullptr;
    int count = 0;
};

bool candidatesBuild(CandidateBuffer& b) {
    b.block = static_cast<uint8_t*>(sim_temp_alloc());
    if (b.block == nullptr) {
        return false;
    }
    b.map = b.block;
    b.list = reinterpret_cast<PersonnelCandidate*>(b.block + kSimAvailabilityBytes);
    sim_availability_map(b.map);
    b.count = 0;
    for (int id = 1; id < kSimAvailabilityBytes; ++id) {
        if (b.map[id] == 1) {
            // New players start at 16 to 18 in the list.
            b.list[b.count++] = {id, 0, kSourceNew, static_cast<uint8_t>(16 + sim_draw1(3))};
        }
    }
    for (const FreeAgentEntry& e : sim_state().free_agents) {
        // Listed free agents and those of 43 or older are left out. The count check keeps the list
        // within the space that the assertion below reserves.
        if (sim_in_open_range(e.player_id, 0, kSimAvailabilityBytes) &&
            (e.flags & kRosterListed) == 0 && e.age < 43 && b.count < kSimAvailabilityBytes) {
            b.list[b.count++] = {e.player_id, 0, kSourcePool, e.age};
        }
    }
    return true;
}

}  // namespace

// Worst case for the shared buffer: the whole map followed by a list with one candidate for each
// map byte.
static_assert(kSimAvailabilityBytes + kSimAvailabilityBytes * sizeof(PersonnelCandidate) <=
              kSimWorkBufferSize);

// Fills each computer club to 20 players, then signs for the position it lacks most. One candidate
// list serves all clubs in id order, so earlier clubs choose first. It is a snapshot: players
// pushed out to the pool meanwhile are not added.
void sim_ai_squads_fill(int) {
    CandidateBuffer b;
    if (!candidatesBuild(b)) {
        return;
    }
    SeasonState& s = sim_state();
    for (int club = 0; club < kSimClubIds; ++club) {
        if (!sim_is_ai_club(club)) {
            continue;
        }
        ClubRoster& roster = s.rosters[club];
        int filled = 0;
        for (const RosterEntry& e : roster.entries) {
            filled += sim_is_valid_player_id(e.player_id) ? 1 : 0;
        }
        if (filled < 20) {
            for (int i = filled; i < 20; ++i) {
                PersonnelCandidate c;
                // A failed pick leaves the candidate unset, so it may be used only after a
                // non-zero result.
                if (sim_roster_pick_candidate(&c, b.list, b.count, club, -1) != 0) {
                    sim_roster_sign(roster, c.player_id, c.source, c.age, c.club_id);
                }
            }
            sim_roster_reorder(club);
        }
        int deficit = 0;
        int position = 0;
        // Measured after the fill, so those signings already count. Just one position is handled
        // per call; with a full roster, signing pushes others out.
        if (positionNeed(club, &deficit, &position) != 0) {
            for (int i = 0; i < deficit; ++i) {
                PersonnelCandidate c;
                if (sim_roster_pick_candidate(&c, b.list, b.count, club, position) != 0) {
                    sim_roster_sign(roster, c.player_id, c.source, c.age, c.club_id);
                }
            }
            sim_roster_reorder(club);
        }
    }
    sim_temp_free(b.block);
}

// Picks at random from the players nobody holds. It gives up after 1000 tries, so 0 can also mean
// that a rare match was not hit. On failure the output is all zero; on success its age is still
// zero and the caller sets it.
int sim_pick_available_player(PersonnelCandidate* out, int min_class, int country) {
    std::memset(out, 0, sizeof *out);
    uint8_t* block = static_cast<uint8_t*>(sim_temp_alloc());
    if (block == nullptr) {
        return 0;
    }
    int32_t* ids = nullptr;
    const int n = sim_new_player_ids(block, &ids);
    int found = 0;
    for (int round = 0; round < 1000 && n > 0 && found == 0; ++round) {
        const int id = ids[sim_draw1(n)];
        const PlayerMaster* p = sim_player_master(id);
        // Country 0 stands for every country except 1, not for all of them.
        const bool countryOk = country == 0 ? p->country_id != 1 : p->country_id == country;
        if (p->exp_grade >= min_class && countryOk) {
            out->player_id = id;
            out->source = kSourceNew;
            found = 1;
        }
    }
    sim_temp_free(block);
    return found;
}

int sim_ai_sign_random_player(PersonnelCandidate* out, int club_id, int min_class, int country) {
    // The club is checked first, so a bad id returns before the output is touched or a random
    // number is drawn.
    if (!sim_in_open_range(club_id, -1, kSimClubIds) ||
        sim_pick_available_player(out, min_class, country) == 0) {
        return 0;
    }
    out->age = static_cast<uint8_t>(sim_pool_age(out->player_id));
    sim_roster_sign(sim_state().rosters[club_id], out->player_id, kSourceNew, out->age, 0);
    sim_roster_reorder(club_id);
    return 1;
}
