/*
 * Answers questions about a squad without changing it. Most line-up queries go from a starter
 * position or bench entry to a squad slot in the active line-up set, and from there to the member.
 * Two styles of lookup coexist: those returning a member fall back to the first filled slot, while
 * the slot and position searches mostly report -1. The emptiness tests guard the direct array
 * reads, so they have to come first. The match-day checks at the end share one counter of foreign
 * places.
 */
#include "standard/sim/sim_query.h"

#include <cmath>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_squad.h"

namespace {

// The bounds are exclusive, so this accepts 0 up to kSimSquadSlots - 1. The range test must stay
// first, since it protects the array read after it.
bool slotFilled(const SquadRecord& squad, int slot) {
    return sim_in_open_range(slot, -1, kSimSquadSlots) &&
           sim_is_valid_player_id(squad.members[slot].player_id);
}

bool ready(const SquadMember& m) {
    return sim_member_is_available(m) && (m.match_state == 1 || m.match_state == 2);
}

// Foreign-place counters of the match-day checks.
struct Places {
    // This one counts up from 0, while the next two hold places still free and count down.
    int foreign;
    int regional;
    int special;
};

// Charges one member to the places. A special-status member uses a special place if one is left;
// otherwise he is treated as foreign even if he is domestic, and may still take a regional place.
// With one special place and two such members, the second goes on to the regional and foreign
// counts.
void countMember(Places& p, const SquadMember& m, int club) {
    bool foreign = !sim_player_is_domestic(m.player_id, club);
    if (sim_player_is_special_status(m, club)) {
        if (p.special > 0) {
            --p.special;
            return;
        }
        foreign = true;
    }
    if (!foreign) {
        return;
    }
    if (sim_player_is_regional_foreigner(m) && p.regional > 0) {
        --p.regional;
        return;
    }
    ++p.foreign;
}

}  // namespace

// Last resort of the member lookups: a squad with no valid player yields the shared zero member,
// so callers get a usable reference in every case.
const SquadMember& sim_squad_first_member(const SquadRecord& squad) {
    for (const SquadMember& m : squad.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            return m;
        }
    }
    return sim_zero_member();
}

const SquadMember& sim_squad_member(const SquadRecord& squad, int slot) {
    return slotFilled(squad, slot) ? squad.members[slot] : sim_squad_first_member(squad);
}

// An unknown or invalid id returns the first member, not an empty one. Callers that need to know
// whether the player is really there must ask sim_squad_lacks_player first.
const SquadMember& sim_squad_member_by_player(const SquadRecord& squad, int player_id) {
    if (sim_is_valid_player_id(player_id)) {
        for (const SquadMember& m : squad.members) {
            if (m.player_id == player_id) {
                return m;
            }
        }
    }
    return sim_squad_first_member(squad);
}

const SquadMember& sim_lineup_starter_member(const SquadRecord& squad, int position) {
    sim_clamp_index(position, kSimStarters);
    return sim_squad_member(squad, sim_active_lineup(squad).starters[position]);
}

const SquadMember& sim_lineup_bench_member(const SquadRecord& squad, int entry) {
    sim_clamp_index(entry, kSimBenchEntries);
    return sim_squad_member(squad, sim_active_lineup(squad).bench[entry]);
}

int sim_squad_slot_player(const SquadRecord& squad, int slot) {
    return sim_is_index(slot, kSimSquadSlots) ? squad.members[slot].player_id : 0;
}

// A result of 0 means either slot 0 or not found; sim_squad_lacks_player tells the two apart.
int sim_squad_slot_of_player(const SquadRecord& squad, int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (squad.members[s].player_id == player_id) {
            return s;
        }
    }
    return 0;
}

bool sim_squad_slot_empty(const SquadRecord& squad, int slot) {
    return !slotFilled(squad, slot);
}

bool sim_squad_lacks_player(const SquadRecord& squad, int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return true;
    }
    for (const SquadMember& m : squad.members) {
        if (m.player_id == player_id) {
            return false;
        }
    }
    return true;
}

bool sim_lineup_starter_empty(const SquadRecord& squad, int position) {
    return !sim_is_index(position, kSimStarters) ||
           !slotFilled(squad, sim_active_lineup(squad).starters[position]);
}

bool sim_lineup_bench_empty(const SquadRecord& squad, int entry) {
    return !sim_is_index(entry, kSimBenchEntries) ||
           !slotFilled(squad, sim_active_lineup(squad).bench[entry]);
}

// The -1 covers a bad position; a stored slot is passed on unchecked, so test it before indexing
// members with it.
int sim_lineup_starter_slot(const SquadRecord& squad, int position) {
    return sim_is_index(position, kSimStarters) ? sim_active_lineup(squad).starters[position] : -1;
}

int sim_lineup_bench_slot(const SquadRecord& squad, int entry) {
    return sim_is_index(entry, kSimBenchEntries) ? sim_active_lineup(squad).bench[entry] : -1;
}

// Only the first seven bench entries count for the match day, the same seven that
// sim_lineup_within_foreign_limits examines.
int sim_lineup_matchday_bench_slot(const SquadRecord& squad, int entry) {
    return sim_is_index(entry, 7) ? sim_active_lineup(squad).bench[entry] : -1;
}

int sim_lineup_first_starter(const SquadRecord& squad) {
    for (int k = 0; k < kSimStarters; ++k) {
        if (!sim_lineup_starter_empty(squad, k)) {
            return k;
        }
    }
    return -1;
}

int sim_starter_position_of_slot(const SquadRecord& squad, int slot) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return -1;
    }
    const LineupSet& set = sim_active_lineup(squad);
    for (int k = 0; k < kSimStarters; ++k) {
        // The emptiness test keeps a starter entry that points at a vacated slot from matching
        // that slot number.
        if (!sim_lineup_starter_empty(squad, k) && set.starters[k] == slot) {
            return k;
        }
    }
    return -1;
}

int sim_bench_entry_of_slot(const SquadRecord& squad, int slot) {
    const LineupSet& set = sim_active_lineup(squad);
    for (int e = 0; e < kSimBenchEntries; ++e) {
        if (!sim_lineup_bench_empty(squad, e) && set.bench[e] == slot) {
            return e;
        }
    }
    return -1;
}

bool sim_is_starter_slot(const SquadRecord& squad, int slot) {
    return sim_starter_position_of_slot(squad, slot) >= 0;
}

bool sim_member_can_play(const SquadRecord& squad, int slot) {
    return slotFilled(squad, slot) && sim_member_is_available(squad.members[slot]);
}

bool sim_player_can_play(const SquadRecord& squad, int player_id) {
    // The presence test has to precede the lookup, which would otherwise report on the first
    // member of the squad instead.
    return !sim_squad_lacks_player(squad, player_id) &&
           sim_member_is_available(sim_squad_member_by_player(squad, player_id));
}

bool sim_player_is_loaned_in(const SquadRecord& squad, int player_id) {
    return !sim_squad_lacks_player(squad, player_id) &&
           (sim_squad_member_by_player(squad, player_id).flags & 0x10000u) != 0;
}

int sim_squad_member_count(const SquadRecord& squad) {
    int n = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        n += slotFilled(squad, s) ? 1 : 0;
    }
    return n;
}

int sim_starter_place(const SquadRecord& squad, int position) {
    sim_clamp_index(position, kSimStarters);
    return sim_active_tactic(squad).place_map[position];
}

int sim_starter_position_code(const SquadRecord& squad, int position) {
    // Two steps: the starter position maps to a place, and the place indexes the tactic's entries.
    // The clamp keeps a stored place out of range from reading past them.
    const int entry = sim_clamped_index(sim_starter_place(squad, position), kSimStarters);
    return sim_active_tactic(squad).entries[entry].position;
}

void sim_starter_grid_cell(uint8_t* out2, const SquadRecord& squad, int position) {
    const int entry = sim_clamped_index(sim_starter_place(squad, position), kSimStarters);
    const FormationEntry& e = sim_active_tactic(squad).entries[entry];
    out2[0] = e.column;
    out2[1] = e.row;
}

// Finds the starter mapped to place 0. The result is a starter position, not a squad slot, and -1
// when no starter has that place.
int sim_lineup_keeper_position(const SquadRecord& squad) {
    const TacticRecord& t = sim_active_tactic(squad);
    for (int k = 0; k < kSimStarters; ++k) {
        if (t.place_map[k] == 0) {
            return k;
        }
    }
    return -1;
}

int sim_lineup_keeper_slot(const SquadRecord& squad) {
    // A missing keeper passes -1 along, which the slot query also answers with -1.
    return sim_lineup_starter_slot(squad, sim_lineup_keeper_position(squad));
}

bool sim_tactic_setting_allowed(int setting, const SquadRecord& squad) {
    if (!sim_is_index(setting, 6)) {
        return false;
    }
    return sim_manager_setting_allowed(setting, sim_active_tactic(squad).settings[setting],
                                       sim_manager_master_of(squad.manager)) != 0;
}

int sim_tactic_formation_skill(const SquadRecord& squad) {
    return sim_manager_formation_skill(sim_active_tactic(squad).formation_id,
                                       sim_manager_master_of(squad.manager));
}

// Without the flag the head of the list is taken as it stands; with it the list is scanned in
// order for match_state 2. If that gives no valid slot, the first filled starter is used, and -1
// comes back when there is no such starter either.
int sim_lineup_order_pick(const SquadRecord& squad, int list, bool flag) {
    const int32_t* entries = sim_active_lineup(squad).order_lists[sim_clamped_index(list, 5)];
    int candidate = -1;
    if (!flag) {
        candidate = entries[0];
    } else {
        for (int i = 0; i < kSimSquadSlots; ++i) {
            const SquadMember& m = sim_squad_member(squad, entries[i]);
            if (sim_is_valid_player_id(m.player_id) && m.match_state == 2) {
                candidate = entries[i];
                break;
            }
        }
    }
    if (sim_is_index(candidate, kSimSquadSlots)) {
        return candidate;
    }
    return sim_lineup_starter_slot(squad, sim_lineup_first_starter(squad));
}

int sim_lineup_order_pick_player(const SquadRecord& squad, int list, bool flag) {
    return sim_squad_slot_player(squad, sim_lineup_order_pick(squad, list, flag));
}

void sim_lineup_mean_ratings(uint8_t* out6, const SquadRecord& squad) {
    int sums[6] = {};
    const LineupSet& set = sim_active_lineup(squad);
    for (int k = 0; k < kSimStarters; ++k) {
        if (sim_lineup_starter_empty(squad, k) || !sim_member_can_play(squad, set.starters[k])) {
            continue;
        }
        uint8_t r[6];
        sim_member_ratings(r, squad.members[set.starters[k]], &squad);
        for (int i = 0; i < 6; ++i) {
            sums[i] += static_cast<int>(static_cast<float>(r[i]) * 1.0f);
        }
    }
    for (int i = 0; i < 6; ++i) {
        // The divisor stays 11 even when starters were skipped, so gaps lower the mean: ten
        // counted starters rated 70 give 700 / 11 = 63.
        out6[i] = static_cast<uint8_t>(sums[i] / 11);
    }
}

// Bands are up to 26214 for 0, 26215 to 39322 for 1, 39323 to 52430 for 2, and 3 above that. Note
// that the middle test is strict while the other two include their limit.
int sim_pair_level(int v) {
    if (v <= 26214) {
        return 0;
    }
    if (v < 39323) {
        return 1;
    }
    return v <= 52430 ? 2 : 3;
}

int sim_member_pair_level(const SquadRecord& squad, int a, int b) {
    if (!sim_is_index(a, kSimSquadSlots) || !sim_is_index(b, kSimSquadSlots)) {
        return 0;
    }
    return sim_pair_level(squad.pair_familiarity[a][b]);
}

int sim_member_pair_distance_level(const SquadRecord& squad, int a, int b) {
    if (!sim_is_index(a, kSimSquadSlots) || !sim_is_index(b, kSimSquadSlots)) {
        return 0;
    }
    return sim_pair_level(squad.pair_distance[a][b]);
}

// Measures the straight distance from the manager's zone point to the member's home point and
// compares it with a radius chosen by style_class. Returns 1 inside the radius, and sets the near
// flag within a third of it. For class 1, a distance of 10000 is inside 24573 but not near, as it
// exceeds 8191.
int sim_member_in_zone(uint8_t* near_flag, const ManagerMaster* manager,
                       const SquadMember& member) {
    int cx = 0;
    int cy = 0;
    sim_zone_point(&cx, &cy, manager->zone_cell);
    const float dx = static_cast<float>(cx - member.home_x);
    const float dy = static_cast<float>(cy - member.home_y);
    const float d = std::sqrt(dx * dx + dy * dy);
    float radius;
    float nearRadius;
    switch (manager->style_class) {
        case 0:
            radius = 8191.0f;
            nearRadius = 2730.3333f;
            break;
        case 1:
            radius = 24573.0f;
            nearRadius = 8191.0f;
            break;
        case 2:
            radius = 32764.0f;
            nearRadius = 10921.333f;
            break;
        default:
            // A negative radius marks an unknown class, for which no distance counts as inside.
            radius = -1.0f;
            nearRadius = -1.0f;
            break;
    }
    // Cleared before the early return, so a member outside the zone leaves 0 here rather than an
    // old value.
    if (near_flag != nullptr) {
        *near_flag = 0;
    }
    if (radius < 0 || !(d <= radius)) {
        return 0;
    }
    if (near_flag != nullptr && d <= nearRadius) {
        *near_flag = 1;
    }
    return 1;
}

// The first regional foreigner is reported apart and further ones join the plain count. Three
// regional foreigners and no others give regional 1 and a count of 2.
int sim_squad_foreign_count(int* regional_out, const SquadRecord& squad) {
    int count = 0;
    int regional = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!slotFilled(squad, s)) {
            continue;
        }
        const SquadMember& m = squad.members[s];
        if (sim_player_is_domestic(m.player_id, squad.club_id)) {
            continue;
        }
        if (regional == 0 && sim_player_is_regional_foreigner(m)) {
            regional = 1;
        } else {
            ++count;
        }
    }
    if (regional_out != nullptr) {
        *regional_out = regional;
    }
    return count;
}

bool sim_squad_meets_foreign_rule(const SquadRecord& squad) {
    int r = 0;
    const int f = sim_squad_foreign_count(&r, squad);
    // Members less both foreign figures leaves the domestic players, of whom at least five are
    // needed. With 20 members, 8 counted and 1 regional, 11 remain and the rule holds.
    return sim_squad_member_count(squad) - f - r >= 5 && f < 9;
}

bool sim_lineup_keeper_ready(const SquadRecord& squad) {
    const int k = sim_lineup_keeper_position(squad);
    // A keeper position of -1 also counts as empty, so the array read below is not reached with
    // it.
    if (sim_lineup_starter_empty(squad, k)) {
        return false;
    }
    return ready(squad.members[sim_active_lineup(squad).starters[k]]);
}

bool sim_lineup_within_foreign_limits(const SquadRecord& squad, const SimLineupLimits& limits) {
    const LineupSet& set = sim_active_lineup(squad);
    // The copies of the limits are used up as members are charged; the limits themselves stay
    // intact for the final comparison.
    Places p{0, limits.max_regional, limits.max_special};
    for (int k = 0; k < kSimStarters; ++k) {
        if (!sim_lineup_starter_empty(squad, k) && ready(squad.members[set.starters[k]])) {
            countMember(p, squad.members[set.starters[k]], squad.club_id);
        }
    }
    for (int e = 0; e < 7; ++e) {
        if (!sim_lineup_bench_empty(squad, e) && ready(squad.members[set.bench[e]])) {
            countMember(p, squad.members[set.bench[e]], squad.club_id);
        }
    }
    return p.foreign <= limits.max_foreign;
}

// True when every starter is ready, or when no ready bench member could legally fill a gap. It can
// therefore be true with fewer ready starters than places.
bool sim_lineup_complete(const SquadRecord& squad, const SimLineupLimits& limits) {
    const LineupSet& set = sim_active_lineup(squad);
    Places p{0, limits.max_regional, limits.max_special};
    bool all = true;
    for (int k = 0; k < kSimStarters; ++k) {
        if (!sim_lineup_starter_empty(squad, k) && ready(squad.members[set.starters[k]])) {
            countMember(p, squad.members[set.starters[k]], squad.club_id);
        } else {
            all = false;
        }
    }
    if (all) {
        return true;
    }
    // Strictly less, because one more player must still fit: with three counted and a maximum of
    // three there is no room, though a domestic substitute would still do.
    const bool foreignRoom = p.foreign < limits.max_foreign;
    for (int e = 0; e < kSimBenchEntries; ++e) {
        if (sim_lineup_bench_empty(squad, e) || !ready(squad.members[set.bench[e]])) {
            continue;
        }
        const SquadMember& m = squad.members[set.bench[e]];
        bool fits;
        // Special status is tested before nationality, in the same order as countMember, so that
        // both judge a member alike.
        if (sim_player_is_special_status(m, squad.club_id)) {
            fits = foreignRoom || p.regional > 0 || p.special > 0;
        } else if (sim_player_is_domestic(m.player_id, squad.club_id)) {
            fits = true;
        } else if (sim_player_is_regional_foreigner(m)) {
            fits = foreignRoom || p.regional > 0;
        } else {
            fits = foreignRoom;
        }
        if (fits) {
            return false;
        }
    }
    return true;
}

// Lists the slots that start in one record but not in the other. Slot numbers are compared, not
// player ids, so both records need the same players in the same slots. Each output needs room for
// kSimStarters values. The smaller count is returned: with three slots only in a and two only in
// b, the result is 2 and the third value in out_a11 goes unreported.
int sim_lineup_changes(int32_t* out_a11, int32_t* out_b11, const SquadRecord& a,
                       const SquadRecord& b) {
    int na = 0;
    int nb = 0;
    const LineupSet& sa = sim_active_lineup(a);
    const LineupSet& sb = sim_active_lineup(b);
    for (int k = 0; k < kSimStarters; ++k) {
        if (!sim_lineup_starter_empty(a, k) && !sim_is_starter_slot(b, sa.starters[k])) {
            out_a11[na++] = sa.starters[k];
        }
        if (!sim_lineup_starter_empty(b, k) && !sim_is_starter_slot(a, sb.starters[k])) {
            out_b11[nb++] = sb.starters[k];
        }
    }
    return na < nb ? na : nb;
}
