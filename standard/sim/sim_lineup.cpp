/*
 * Builds a squad's complete lineup set from its manager's record: the eleven, the bench, the
 * tactics and the ranked order lists. The manager supplies template ids and setting values, the
 * solver picks members for the first tactic, and the further tactics rearrange that same eleven or
 * copy the first. Members are referred to by squad slot throughout, with a negative number for an
 * empty entry. Small accessors for the active lineup and tactic, the manager's ranges and a
 * generic sort complete it.
 */
#include "standard/sim/sim_lineup.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"

namespace {

// Manager fields are read by byte offset: template ids from 12, formation skills at 24 to 31,
// eight trait words from 44, setting centres at 76 to 81 and their spreads at 82 to 87. The copy
// avoids an unaligned or wrongly typed read.
int32_t managerWord(const ManagerMaster* m, int offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(m) + offset, 4);
    return v;
}

uint8_t managerByte(const ManagerMaster* m, int offset) {
    return reinterpret_cast<const uint8_t*>(m)[offset];
}

// The match state is tested only on request; then a member must be in state 1 or 2 as well as
// available.
bool memberAvailable(const SquadMember& m, bool matchStateRule) {
    return sim_member_is_available(m) &&
           (!matchStateRule || m.match_state == 1 || m.match_state == 2);
}

// Places the solver's answer for a template on the current eleven.
void assignFromSolve(int32_t* placeMap, const int32_t* starters, const SimSolveResult& r) {
    bool used[kSimStarters] = {};
    bool taken[kSimStarters] = {};
    for (int j = 0; j < kSimStarters; ++j) {
        placeMap[j] = -1;
    }
    for (int e = 0; e < kSimStarters; ++e) {
        const int slot = r.places[e].slot;
        if (slot < 0) {
            continue;
        }
        for (int j = 0; j < kSimStarters; ++j) {
            if (!used[j] && starters[j] == slot) {
                placeMap[j] = e;
                used[j] = true;
                taken[e] = true;
                break;
            }
        }
    }
    // Starters the solver did not place, empty entries included, take the free places in ascending
    // order. This keeps the map a permutation when some members were left out of the solve.
    int next = 0;
    for (int j = 0; j < kSimStarters; ++j) {
        if (used[j]) {
            continue;
        }
        while (next < kSimStarters && taken[next]) {
            ++next;
        }
        placeMap[j] = next < kSimStarters ? next : 0;
        if (next < kSimStarters) {
            taken[next] = true;
        }
    }
}

// The scores of a member in the five order lists.
void orderScores(int* out5, const SquadMember& m) {
    const PlayerMaster* master = sim_player_master(m.player_id);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(master);
    int32_t word20;
    std::memcpy(&word20, raw + 20, 4);
    const uint8_t* p = m.params;
    int s0 = m.exp_grade;
    if (sim_player_has_trait(master, 6)) {
        s0 += 10;
    }
    if (m.age >= 30) {
        s0 += 5;
    } else if (m.age >= 23) {
        s0 += 1;
    }
    out5[0] = s0;
    out5[1] = 2 * p[2] + p[9] + p[27];
    const int set = 2 * p[9] + p[5] + p[4] - p[6] - p[20] - raw[24];
    // The word at byte 20 favours list 2, list 3 or both unequally: 2 adds 20 to list 2 only, 1
    // adds 20 to list 3 only, 3 adds 10 and 20, 4 adds 20 and 10. Other values add nothing.
    out5[2] = set + (word20 == 2 || word20 == 4 ? 20 : word20 == 3 ? 10 : 0);
    out5[3] = set + (word20 == 1 || word20 == 3 ? 20 : word20 == 4 ? 10 : 0);
    out5[4] = 2 * p[9] + p[2] + 2 * p[10];
}

// Sorts a copy, so the caller's scores keep their slot order.
void sortedSlots(int32_t* out23, const SimValuePair* scores) {
    SimValuePair pairs[kSimSquadSlots];
    std::memcpy(pairs, scores, sizeof pairs);
    sim_sort_pairs_descending(pairs, kSimSquadSlots);
    for (int s = 0; s < kSimSquadSlots; ++s) {
        out23[s] = pairs[s].id;
    }
}

}  // namespace

int sim_lineup_options_init(SimLineupLimits* limits, int kind) {
    *limits = {7, kind == 1 ? 23 : 3, 1, 1};
    return 1;
}

int sim_lineup_limits_open(SimLineupLimits* limits) {
    *limits = {0, 23, 23, 23};
    return 1;
}

// Any stored index other than 1 selects lineup 0, so an odd value still gives a usable set.
LineupSet& sim_active_lineup(SquadRecord& squad) {
    return squad.lineups[squad.active_lineup == 1 ? 1 : 0];
}

const LineupSet& sim_active_lineup(const SquadRecord& squad) {
    return squad.lineups[squad.active_lineup == 1 ? 1 : 0];
}

TacticRecord& sim_active_tactic(SquadRecord& squad) {
    LineupSet& set = sim_active_lineup(squad);
    // A stored index past the end selects the last tactic.
    return set.tactics[set.active_tactic < kSimTactics ? set.active_tactic : kSimTactics - 1];
}

const TacticRecord& sim_active_tactic(const SquadRecord& squad) {
    const LineupSet& set = sim_active_lineup(squad);
    return set.tactics[set.active_tactic < kSimTactics ? set.active_tactic : kSimTactics - 1];
}

void sim_set_active_lineup(SquadRecord& squad, int index) {
    squad.active_lineup = sim_clamped_index(index, 2);
}

const ManagerMaster* sim_manager_master_of(const StaffEntry& staff) {
    return sim_manager_master(staff.staff_id);
}

int sim_manager_template(const ManagerMaster* manager, int tactic) {
    return managerWord(manager, 12 + 4 * sim_clamped_index(tactic, kSimTactics));
}

bool sim_manager_has_trait(const ManagerMaster* manager, int code) {
    for (int i = 0; i < 8; ++i) {
        if (managerWord(manager, 44 + 4 * i) == code) {
            return true;
        }
    }
    return false;
}

// The range is the centre widened by the spread, and by one more on both sides for trait 1, then
// cut to 0 to 4. Centre 3 with spread 1 and the trait gives 1 to 5, cut to 1 to 4. An unknown
// setting uses centre 2 and spread 0, though the trait still widens it. Null outputs are skipped.
void sim_manager_setting_range(int* centre, int* low, int* high, int setting,
                               const ManagerMaster* manager) {
    int c = 2;
    int spread = 0;
    if (setting >= 0 && setting <= 5) {
        c = managerByte(manager, 76 + setting);
        spread = managerByte(manager, 82 + setting);
    }
    sim_clamp_range(c, 0, 5);
    const int trait = sim_manager_has_trait(manager, 1) ? 1 : 0;
    int lo = c - trait - spread;
    int hi = c + trait + spread;
    lo = lo < 0 ? 0 : lo;
    hi = hi > 4 ? 4 : hi;
    sim_clamp_range(lo, 0, 5);
    sim_clamp_range(hi, 0, 5);
    if (centre != nullptr) {
        *centre = c;
    }
    if (low != nullptr) {
        *low = lo;
    }
    if (high != nullptr) {
        *high = hi;
    }
}

int sim_manager_setting_allowed(int setting, int value, const ManagerMaster* manager) {
    if (value < 0 || value > 4) {
        return 0;
    }
    int low = 0;
    int high = 0;
    sim_manager_setting_range(nullptr, &low, &high, setting, manager);
    return value >= low && value <= high ? 1 : 0;
}

int sim_manager_formation_skill(int formation_id, const ManagerMaster* manager) {
    return formation_id >= 0 && formation_id <= 7 ? managerByte(manager, 24 + formation_id) : 0;
}

// Codes 41 to 46 index the table: 43 gives setting 1 and step 1. Other codes return 0 and leave
// both outputs untouched, so the caller must test the result first.
int sim_trait_setting_shift(int* setting, int* step, int trait_code) {
    static constexpr int kShift[6][2] = {{2, -1}, {2, 1}, {1, 1}, {1, -1}, {4, 1}, {5, 1}};
    if (trait_code < 41 || trait_code > 46) {
        return 0;
    }
    *setting = kShift[trait_code - 41][0];
    *step = kShift[trait_code - 41][1];
    return 1;
}

// An insertion sort that shifts larger elements up and drops the held one into the gap. The strict
// comparison keeps equal elements in their old order. Elements are moved as raw bytes, so they
// must be trivially copyable. The heap is used only for elements over 256 bytes.
void sim_sort_small(void* array, int count, int element_size,
                    int (*compare)(const void* a, const void* b)) {
    if (array == nullptr || count < 2 || element_size <= 0) {
        return;
    }
    uint8_t local[256];
    std::vector<uint8_t> large;
    uint8_t* scratch = local;
    if (element_size > 256) {
        large.resize(static_cast<size_t>(element_size));
        scratch = large.data();
    }
    uint8_t* base = static_cast<uint8_t*>(array);
    const size_t size = static_cast<size_t>(element_size);
    for (int i = 1; i < count; ++i) {
        std::memcpy(scratch, base + i * size, size);
        int j = i;
        while (j > 0 && compare(scratch, base + (j - 1) * size) < 0) {
            std::memcpy(base + j * size, base + (j - 1) * size, size);
            --j;
        }
        std::memcpy(base + j * size, scratch, size);
    }
}

// The buffer must have room for kSimConditionWeights floats; nothing checks it.
void sim_copy_base_condition_weights(float* buffer12) {
    std::memcpy(buffer12, sim_condition_weights_base(), kSimConditionWeights * sizeof(float));
}

void sim_tactic_from_template(TacticRecord& tactic, int template_id) {
    int32_t counts[kSimPositions];
    sim_template_entries(tactic.entries, counts, template_id, 11);
    // The formation is derived from the position counts that the line above fills, so the two
    // calls cannot be swapped.
    tactic.formation_id = sim_formation_id(counts);
}

void sim_lineup_build_lists(LineupSet& set, const SquadRecord& squad) {
    // One row more than the order lists: the last holds the ratings that rank the set-piece
    // takers.
    SimValuePair scores[kSimOrderLists + 1][kSimSquadSlots];
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad.members[s];
        if (!sim_is_valid_player_id(m.player_id)) {
            for (auto& list : scores) {
                // An empty slot gets id -1 and a score far below the real ones, so it sorts to the
                // end and the list closes with -1 entries. Lists are therefore always full length,
                // and readers must expect -1.
                list[s] = {-1, -99999};
            }
            continue;
        }
        int five[kSimOrderLists];
        orderScores(five, m);
        for (int list = 0; list < kSimOrderLists; ++list) {
            scores[list][s] = {s, five[list]};
        }
        // Set pieces: the mean of the six sub-ratings.
        scores[kSimOrderLists][s] = {s, sim_member_ratings(nullptr, m, nullptr)};
    }
    for (int list = 0; list < kSimOrderLists; ++list) {
        sortedSlots(set.order_lists[list], scores[list]);
    }
    int32_t order[kSimSquadSlots];
    sortedSlots(order, scores[kSimOrderLists]);
    for (SetPieceRecord& r : set.set_pieces) {
        // Every set piece starts with the same ranking; the records are separate copies that can
        // be changed one by one.
        std::memcpy(r.list, order, sizeof order);
    }
}

// Works in a fixed order: first tactic, eleven and bench, fill-up, further tactics, lists. The
// further tactics read the starters, so these must be final by then. With variants off they are
// plain copies of the first tactic.
void sim_lineup_build(LineupSet& set, SquadRecord& squad, bool variants, bool match_state_rule,
                      const float* condition_weights, const float* aptitude_weights,
                      const SimLineupLimits& limits, bool full_eleven) {
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    TacticRecord& t0 = set.tactics[0];
    sim_tactic_from_template(t0, sim_manager_template(manager, 0));
    for (int i = 0; i < 6; ++i) {
        t0.settings[i] = managerByte(manager, 76 + i);
    }
    for (int k = 0; k < kSimStarters; ++k) {
        // The starters are stored in the solver's place order, so the first tactic's map is the
        // identity.
        t0.place_map[k] = k;
    }

    // The eleven and the bench.
    uint8_t avail[kSimSquadSlots] = {};
    bool candidate[kSimSquadSlots] = {};
    int available = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad.members[s];
        candidate[s] = sim_is_valid_player_id(m.player_id);
        if (candidate[s] && memberAvailable(m, match_state_rule)) {
            avail[s] = 1;
            ++available;
        }
    }
    // With 9 available members and full_eleven off only 9 places are asked for; with it on, or
    // with more than eleven available, eleven are.
    const int asked = full_eleven || available > kSimStarters ? kSimStarters : available;
    SimSolveResult r;
    sim_lineup_solve(&r, squad.members, avail, condition_weights, aptitude_weights, t0.entries,
                     squad.club_id, limits, asked);
    for (int k = 0; k < kSimStarters; ++k) {
        set.starters[k] = r.places[k].slot;
    }
    int b = sim_clamped_range(limits.bench_size, 0, kSimBenchEntries + 1);
    for (int i = 0; i < kSimBenchEntries; ++i) {
        // Entries past the bench size take the solver's remaining members: with size 7, entry 7 is
        // rest[0].
        set.bench[i] = i < b ? r.bench[i] : r.rest[i - b];
    }
    // Members who cannot play fill the empty entries from the back of the bench.
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!candidate[s] || avail[s] != 0) {
            continue;
        }
        // Entries are numbered with the starters first and the bench after them, and searched
        // downwards. An unavailable member thus lands among the starters only when no bench entry
        // is empty. Slots without a valid player are not placed, so entries can stay negative.
        for (int e = kSimBenchEntries + kSimStarters - 1; e >= 0; --e) {
            int32_t& entry = e >= kSimStarters ? set.bench[e - kSimStarters] : set.starters[e];
            if (entry < 0) {
                entry = s;
                break;
            }
        }
    }

    for (int i = 1; i < kSimTactics; ++i) {
        TacticRecord& t = set.tactics[i];
        if (!variants) {
            t = t0;
            continue;
        }
        const int templ = sim_manager_template(manager, i);
        sim_tactic_from_template(t, templ);
        uint8_t marked[kSimSquadSlots] = {};
        int count = 0;
        for (int k = 0; k < kSimStarters; ++k) {
            const int slot = set.starters[k];
            // The fill-up may have put unavailable members among the starters, so availability is
            // tested again here. The mark keeps a slot from being counted twice.
            if (slot >= 0 && slot < kSimSquadSlots && avail[slot] != 0 && marked[slot] == 0) {
                marked[slot] = 1;
                ++count;
            }
        }
        const int n = full_eleven || count > kSimStarters ? kSimStarters : count;
        SimLineupLimits open;
        // The eleven is already chosen under the caller's limits, so the solver now only has to
        // arrange it and gets the open ones.
        sim_lineup_limits_open(&open);
        SimSolveResult rr;
        sim_lineup_solve_template(&rr, squad.members, marked, condition_weights, aptitude_weights,
                                  templ, squad.club_id, open, n);
        assignFromSolve(t.place_map, set.starters, rr);
        std::memcpy(t.settings, t0.settings, sizeof t.settings);
        // Only settings 0 and 3 differ from the first tactic: tactic 1 takes the top of the
        // manager's range, later ones the bottom. With a range of 1 to 3 that is 3 and 1.
        for (int s : {0, 3}) {
            int low = 0;
            int high = 0;
            sim_manager_setting_range(nullptr, &low, &high, s, manager);
            t.settings[s] = static_cast<uint8_t>(i == 1 ? high : low);
        }
    }
    sim_lineup_build_lists(set, squad);
}
