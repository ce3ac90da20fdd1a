/*
 * Changes who starts, who sits on the bench and which formation entry each starter takes, and
 * keeps the order and set-piece lists in step with the squad. A starter index leads through the
 * active tactic's place_map to a formation entry, and that entry gives the member's position. The
 * tactic, formation, move and exchange edits therefore finish by writing the member positions
 * again, and those that alter position codes also renew the formation id from the counts. The
 * automatic pick marks the available slots in a mask, passes it to the solver and then tidies the
 * result so that no slot stands twice. Entries hold squad slots, and -1 marks a free one.
 */
#include "standard/sim/sim_lineup_edit.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"

namespace {

// Any value outside the slot range counts as free here, not just -1.
bool holdsSlot(int32_t v) {
    return sim_is_index(v, kSimSquadSlots);
}

// Closes the gap so that the order of the others survives: removing 7 from {5, 7, 9} leaves {5, 9,
// -1}. Only the first match goes, and a slot that is not in the list changes nothing.
void removeFromList(int32_t* list, int count, int slot) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == slot) {
            for (int j = i; j + 1 < count; ++j) {
                list[j] = list[j + 1];
            }
            list[count - 1] = -1;
            return;
        }
    }
}

// Takes the first -1 and leaves a full list as it is. There is no test for duplicates, so a slot
// added twice stands in the list twice.
void appendToList(int32_t* list, int count, int slot) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == -1) {
            list[i] = slot;
            return;
        }
    }
}

// The counts are read from the tactic's entries, so call this after the entries or the active
// tactic have changed.
void recountAndUpdate(SquadRecord& squad) {
    SimPositionCounts counts;
    sim_lineup_count_positions(&counts, squad);
    sim_lineup_update_formation_id(squad, counts);
}

// One byte per slot: filled and available, and with the in-match rule ready to play.
int availabilityMask(uint8_t* mask, const SquadRecord& squad, bool in_match, bool startersOnly) {
    std::memset(mask, 0, kSimSquadSlots);
    int n = 0;
    auto mark = [&](int slot) {
        // A slot already marked is skipped, so n stays equal to the number of set bytes even if
        // the starters name a slot twice. mask[slot] is read only once the playability test has
        // passed.
        if (!sim_member_can_play(squad, slot) || mask[slot] != 0) {
            return;
        }
        const SquadMember& m = squad.members[slot];
        if (in_match && m.match_state != 1 && m.match_state != 2) {
            return;
        }
        mask[slot] = 1;
        ++n;
    };
    if (startersOnly) {
        for (int32_t slot : sim_active_lineup(squad).starters) {
            mark(slot);
        }
    } else {
        for (int s = 0; s < kSimSquadSlots; ++s) {
            mark(s);
        }
    }
    return n;
}

}  // namespace

// Rows 0..3 stand for the lines and row 4 + code for a position, so an entry with code 5 raises
// row 9 and the row of its line. Limits are filled in even where the count stays 0.
void sim_lineup_count_positions(SimPositionCounts* counts, const SquadRecord& squad) {
    std::memset(counts, 0, sizeof *counts);
    for (int line = 0; line < 4; ++line) {
        int lo = 0;
        int hi = 0;
        sim_line_limits(&lo, &hi, line);
        counts->entries[line][1] = lo;
        counts->entries[line][2] = hi;
    }
    for (int code = 0; code < kSimPositions; ++code) {
        int lo = 0;
        int hi = 0;
        sim_position_limits(&lo, &hi, code);
        counts->entries[4 + code][1] = lo;
        counts->entries[4 + code][2] = hi;
    }
    for (const FormationEntry& e : sim_active_tactic(squad).entries) {
        // Entries in row 18 are left out, so the total can be below eleven.
        if (e.row == 18) {
            continue;
        }
        const int code = sim_clamped_index(e.position, kSimPositions);
        ++counts->entries[sim_position_line(code)][0];
        ++counts->entries[4 + code][0];
    }
}

void sim_lineup_update_formation_id(SquadRecord& squad, const SimPositionCounts& counts) {
    int32_t codes[kSimPositions];
    int total = 0;
    for (int c = 0; c < kSimPositions; ++c) {
        codes[c] = counts.entries[4 + c][0];
        total += codes[c];
    }
    // An id is formed only from a complete eleven. With ten counted entries the tactic keeps its
    // previous id.
    if (total > 10) {
        sim_active_tactic(squad).formation_id = sim_formation_id(codes);
    }
}

// Starter k gets the position of entry place_map[k]: with place_map[2] = 5, the starter at index 2
// takes entries[5].position. Bench members return to their natural position, and members in
// neither list keep what they had. Run it after a change to starters, bench, place_map, entries or
// the active tactic, or the members keep stale positions.
void sim_lineup_sync_positions(SquadRecord& squad) {
    const LineupSet& set = sim_active_lineup(squad);
    const TacticRecord& t = sim_active_tactic(squad);
    for (int k = 0; k < kSimStarters; ++k) {
        if (!sim_lineup_starter_empty(squad, k)) {
            squad.members[set.starters[k]].position =
                t.entries[sim_clamped_index(t.place_map[k], kSimStarters)].position;
        }
    }
    for (int e = 0; e < kSimBenchEntries; ++e) {
        if (!sim_lineup_bench_empty(squad, e)) {
            SquadMember& m = squad.members[set.bench[e]];
            m.position = m.natural_position;
        }
    }
}

// Only moves within one line pass, so line totals cannot change and the limits of the two codes
// are enough to check. If the target has 1 of at most 2 and the source has 2 of at least 1, the
// move passes, as it leaves 2 and 1.
int sim_lineup_move_allowed(const SimPositionCounts& counts, const SquadRecord& squad, int from,
                            int to) {
    (void)squad;
    from = sim_clamped_index(from, kSimPositions);
    to = sim_clamped_index(to, kSimPositions);
    if (sim_position_line(from) != sim_position_line(to)) {
        return 0;
    }
    // Staying on the same code changes no count, so it passes even when that code is already at a
    // limit.
    if (from == to) {
        return 1;
    }
    const int32_t* t = counts.entries[4 + to];
    const int32_t* f = counts.entries[4 + from];
    return t[0] + 1 <= t[2] && f[0] - 1 >= f[1] ? 1 : 0;
}

// Writes only the ones, so the caller must clear out13 beforehand.
void sim_lineup_allowed_moves(uint8_t* out13, const SquadRecord& squad, int from) {
    SimPositionCounts counts;
    sim_lineup_count_positions(&counts, squad);
    for (int c = 0; c < kSimPositions; ++c) {
        if (sim_lineup_move_allowed(counts, squad, from, c) != 0) {
            out13[c] = 1;
        }
    }
}

int sim_lineup_select_tactic(SquadRecord& squad, int index) {
    sim_clamp_index(index, kSimTactics);
    LineupSet& set = sim_active_lineup(squad);
    if (set.active_tactic == index) {
        return 0;
    }
    // Must be stored before the two calls below, since both work on whichever tactic is active.
    set.active_tactic = static_cast<uint8_t>(index);
    sim_lineup_sync_positions(squad);
    recountAndUpdate(squad);
    return 1;
}

int sim_lineup_apply_formation(SquadRecord& squad, int template_id, int players) {
    sim_clamp_index(template_id, kSimFormationTemplates);
    TacticRecord& t = sim_active_tactic(squad);
    FormationEntry entries[kSimStarters];
    sim_template_entries(entries, nullptr, template_id, players);
    // Only position, column and row are replaced. place_map stays, so each starter keeps his entry
    // index and takes over the new position found there.
    for (int i = 0; i < kSimStarters; ++i) {
        t.entries[i].position = entries[i].position;
        t.entries[i].column = entries[i].column;
        t.entries[i].row = entries[i].row;
    }
    sim_lineup_sync_positions(squad);
    recountAndUpdate(squad);
    return 1;
}

// The position argument is a starter index, which place_map turns into the entry to move. Nothing
// is written until all checks have passed, so a result of 0 leaves the squad as it was.
int sim_lineup_move_entry(SquadRecord& squad, int position, int column_step, int row_step) {
    if (!sim_is_index(position, kSimStarters)) {
        return 0;
    }
    TacticRecord& t = sim_active_tactic(squad);
    const int entry = t.place_map[position];
    if (!sim_is_index(entry, kSimStarters)) {
        return 0;
    }
    FormationEntry& e = t.entries[entry];
    // The sum is cut to a signed byte before it is limited: column 0 with step -1 becomes 255,
    // then -1, and ends as 0. The grid runs over columns 0..20 and rows 0..19.
    int column = static_cast<int8_t>(static_cast<uint8_t>(e.column + column_step));
    int row = static_cast<int8_t>(static_cast<uint8_t>(e.row + row_step));
    column = column < 0 ? 0 : column > 20 ? 20 : column;
    row = row < 0 ? 0 : row > 19 ? 19 : row;
    int code = 0;
    if (sim_grid_code(&code, column, row) == 0) {
        return 0;
    }
    // The target cell and its eight neighbours must hold no entry of another starter. An entry at
    // column 10, row 8 blocks column 11, row 9, but not column 12, row 8.
    for (int k = 0; k < kSimStarters; ++k) {
        // The moved entry itself is left out, as a step of one cell would otherwise always collide
        // with its old place.
        if (k == position) {
            continue;
        }
        const FormationEntry& other = t.entries[sim_clamped_index(t.place_map[k], kSimStarters)];
        const int dc = other.column - column;
        const int dr = other.row - row;
        if (dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1) {
            return 0;
        }
    }
    SimPositionCounts counts;
    sim_lineup_count_positions(&counts, squad);
    const int from = sim_clamped_index(e.position, kSimPositions);
    if (sim_lineup_move_allowed(counts, squad, from, code) == 0) {
        return 0;
    }
    // The counts are adjusted by hand instead of being taken again. If both codes are equal, the
    // changes cancel out.
    --counts.entries[sim_position_line(from)][0];
    --counts.entries[4 + from][0];
    ++counts.entries[sim_position_line(code)][0];
    ++counts.entries[4 + code][0];
    e.position = code;
    e.column = static_cast<uint8_t>(column);
    e.row = static_cast<uint8_t>(row);
    sim_lineup_sync_positions(squad);
    sim_lineup_update_formation_id(squad, counts);
    return 1;
}

// Exchanges the entries of two starters in the active tactic only. The formation entries stay as
// they are, so the formation id needs no update.
int sim_lineup_swap_places(SquadRecord& squad, int a, int b) {
    if (!sim_is_index(a, kSimStarters) || !sim_is_index(b, kSimStarters)) {
        return 0;
    }
    int32_t* map = sim_active_tactic(squad).place_map;
    const int va = sim_clamped_index(map[a], kSimStarters);
    const int vb = sim_clamped_index(map[b], kSimStarters);
    map[a] = vb;
    map[b] = va;
    sim_lineup_sync_positions(squad);
    return 1;
}

// The starters belong to the whole set, so the exchange holds for all its tactics. place_map is
// kept, which means the incoming member takes over the entry of the one who leaves. Free entries
// are exchanged like filled ones.
int sim_lineup_swap_starter_bench(SquadRecord& squad, int position, int entry) {
    if (!sim_is_index(position, kSimStarters) || !sim_is_index(entry, kSimBenchEntries)) {
        return 0;
    }
    LineupSet& set = sim_active_lineup(squad);
    const int32_t v = set.starters[position];
    set.starters[position] = set.bench[entry];
    set.bench[entry] = v;
    sim_lineup_sync_positions(squad);
    return 1;
}

// Restricts the exchange to the first seven bench entries, 0..6.
int sim_lineup_swap_starter_matchday_bench(SquadRecord& squad, int position, int entry) {
    if (!sim_is_index(entry, 7)) {
        return 0;
    }
    return sim_lineup_swap_starter_bench(squad, position, entry);
}

int sim_lineup_swap_bench(SquadRecord& squad, int a, int b) {
    if (!sim_is_index(a, kSimBenchEntries) || !sim_is_index(b, kSimBenchEntries)) {
        return 0;
    }
    LineupSet& set = sim_active_lineup(squad);
    const int32_t v = set.bench[a];
    set.bench[a] = set.bench[b];
    set.bench[b] = v;
    sim_lineup_sync_positions(squad);
    return 1;
}

// In each set the slot takes the first free bench entry, and a free starter entry only when the
// bench is full. With no free entry the set stays unchanged. The slot must not already be in a
// set, as this is not tested.
void sim_lineup_add_member(SquadRecord& squad, int slot) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return;
    }
    for (LineupSet& set : squad.lineups) {
        bool placed = false;
        for (int32_t& e : set.bench) {
            if (!holdsSlot(e)) {
                e = slot;
                placed = true;
                break;
            }
        }
        for (int k = 0; k < kSimStarters && !placed; ++k) {
            if (!holdsSlot(set.starters[k])) {
                set.starters[k] = slot;
                placed = true;
            }
        }
    }
}

// Clears the entry without closing the gap, because the index of a starter or bench entry has a
// meaning of its own. One entry per set is cleared, which relies on a slot standing in a set only
// once.
void sim_lineup_remove_member(SquadRecord& squad, int slot) {
    for (LineupSet& set : squad.lineups) {
        bool removed = false;
        for (int32_t& e : set.bench) {
            if (e == slot) {
                e = -1;
                removed = true;
                break;
            }
        }
        for (int k = 0; k < kSimStarters && !removed; ++k) {
            if (set.starters[k] == slot) {
                set.starters[k] = -1;
                removed = true;
            }
        }
    }
}

// a and b are places in the list, not squad slots. Both must be filled, which keeps a free entry
// from moving in between filled ones.
void sim_lineup_order_swap(SquadRecord& squad, int list, int a, int b) {
    if (!sim_is_index(a, kSimSquadSlots) || !sim_is_index(b, kSimSquadSlots)) {
        return;
    }
    int32_t* l = sim_active_lineup(squad).order_lists[sim_clamped_index(list, kSimOrderLists)];
    if (holdsSlot(l[a]) && holdsSlot(l[b])) {
        const int32_t v = l[a];
        l[a] = l[b];
        l[b] = v;
    }
}

void sim_lineup_order_add(SquadRecord& squad, int slot) {
    for (LineupSet& set : squad.lineups) {
        for (int32_t* list : set.order_lists) {
            appendToList(list, kSimSquadSlots, slot);
        }
    }
}

void sim_lineup_order_remove(SquadRecord& squad, int slot) {
    for (LineupSet& set : squad.lineups) {
        for (int32_t* list : set.order_lists) {
            removeFromList(list, kSimSquadSlots, slot);
        }
    }
}

void sim_setpiece_swap(SquadRecord& squad, int record, int a, int b) {
    if (!sim_is_index(a, kSimSquadSlots) || !sim_is_index(b, kSimSquadSlots)) {
        return;
    }
    int32_t* l = sim_active_lineup(squad).set_pieces[sim_clamped_index(record, kSimSetPieces)].list;
    if (holdsSlot(l[a]) && holdsSlot(l[b])) {
        const int32_t v = l[a];
        l[a] = l[b];
        l[b] = v;
    }
}

// Works on the active set only, while sim_lineup_order_add goes through all sets.
void sim_setpiece_add(SquadRecord& squad, int slot) {
    for (SetPieceRecord& r : sim_active_lineup(squad).set_pieces) {
        appendToList(r.list, kSimSquadSlots, slot);
    }
}

void sim_setpiece_remove(SquadRecord& squad, int slot) {
    // The takers hold player ids while the lists hold slots, so the id is looked up here. Call
    // this while the slot still belongs to the leaving player.
    const int player = sim_squad_slot_player(squad, slot);
    for (SetPieceRecord& r : sim_active_lineup(squad).set_pieces) {
        removeFromList(r.list, kSimSquadSlots, slot);
        for (int w : {4, 8, 12}) {
            if (r.takers[w] == player) {
                r.takers[w] = 0;
            }
        }
    }
}

// Turns the solver's answer round: it names a slot for each entry, while place_map needs an entry
// for each starter. With starters[3] = 14 and places[6].slot = 14, place_map[3] becomes 6.
void sim_lineup_assign_places(int32_t* place_map11, const LineupSet& set,
                              const SquadMember* members, const uint8_t* mask,
                              const FormationEntry* entries, const float* condition_weights,
                              const float* aptitude_weights, int club_id, int count) {
    SimLineupLimits open;
    sim_lineup_limits_open(&open);
    SimSolveResult r;
    sim_lineup_solve(&r, members, mask, condition_weights, aptitude_weights, entries, club_id, open,
                     count);
    bool used[kSimStarters] = {};
    bool taken[kSimStarters] = {};
    for (int e = 0; e < kSimStarters; ++e) {
        const int slot = r.places[e].slot;
        if (!holdsSlot(slot)) {
            continue;
        }
        for (int j = 0; j < kSimStarters; ++j) {
            if (!used[j] && set.starters[j] == slot) {
                place_map11[j] = e;
                used[j] = true;
                taken[e] = true;
                break;
            }
        }
    }
    // Starters the solver left out take the remaining entries in rising order. Each match above
    // used up one starter and one entry, so both remainders are equally long and place_map ends as
    // a permutation.
    int next = 0;
    for (int j = 0; j < kSimStarters; ++j) {
        if (used[j]) {
            continue;
        }
        while (next < kSimStarters && taken[next]) {
            ++next;
        }
        if (next < kSimStarters) {
            place_map11[j] = next;
            taken[next] = true;
        }
    }
}

// Mode 1 keeps the starters and only spreads them over the active tactic's entries. Mode 2 picks a
// new eleven and bench, and mode 3 first rebuilds the three tactics from the manager. Other modes
// do nothing. Member positions are not written here.
void sim_lineup_auto_pick(SquadRecord& squad, int mode, bool in_match,
                          const SimLineupLimits& limits, bool full_eleven) {
    if (mode <= 0 || mode > 3) {
        return;
    }
    const float* cw = nullptr;
    if (in_match) {
        cw = full_eleven ? sim_condition_weights_strong() : sim_condition_weights_mild();
    }
    const float* aw = sim_lineup_default_weights();
    LineupSet& set = sim_active_lineup(squad);
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    uint8_t mask[kSimSquadSlots];

    if (mode == 1) {
        const int n = availabilityMask(mask, squad, in_match, true);
        TacticRecord& t = sim_active_tactic(squad);
        sim_lineup_assign_places(t.place_map, set, squad.members, mask, t.entries, cw, aw,
                                 squad.club_id, full_eleven || n > kSimStarters ? kSimStarters : n);
        return;
    }
    if (mode == 3) {
        for (int i = 0; i < kSimTactics; ++i) {
            TacticRecord& t = set.tactics[i];
            const int templ = sim_manager_template(manager, i);
            t.formation_id = sim_template_formation_id(templ);
            FormationEntry entries[kSimStarters];
            sim_template_entries(entries, nullptr, templ, 11);
            std::memcpy(t.entries, entries, sizeof entries);
            for (int s = 0; s < 6; ++s) {
                t.settings[s] = reinterpret_cast<const uint8_t*>(manager)[76 + s];
            }
        }
        // Must follow the loop above, which fills these settings with the manager's own values.
        // Tactic 0 keeps them, tactic 1 gets the top of his range and tactic 2 the bottom.
        for (int s : {0, 3}) {
            int low = 0;
            int high = 0;
            sim_manager_setting_range(nullptr, &low, &high, s, manager);
            set.tactics[1].settings[s] = static_cast<uint8_t>(high);
            set.tactics[2].settings[s] = static_cast<uint8_t>(low);
        }
    }
    const int n = availabilityMask(mask, squad, in_match, false);
    SimSolveResult r;
    sim_lineup_solve(&r, squad.members, mask, cw, aw, set.tactics[0].entries, squad.club_id, limits,
                     full_eleven || n > kSimStarters ? kSimStarters : n);
    bool placed[kSimSquadSlots] = {};
    for (int k = 0; k < kSimStarters; ++k) {
        set.starters[k] = r.places[k].slot;
    }
    const int b = sim_clamped_range(limits.bench_size, 0, kSimBenchEntries + 1);
    for (int e = 0; e < kSimBenchEntries; ++e) {
        // Entries from b on are filled from the solver's rest list: with b = 7, bench[7] takes
        // rest[0].
        set.bench[e] = e < b ? r.bench[e] : r.rest[e - b];
    }
    // An entry placed twice keeps its first place; the others are cleared.
    for (int e = 0; e < kSimStarters + kSimBenchEntries; ++e) {
        int32_t& v = e < kSimStarters ? set.starters[e] : set.bench[e - kSimStarters];
        if (!holdsSlot(v)) {
            v = -1;
        } else if (placed[v]) {
            v = -1;
        } else {
            placed[v] = true;
        }
    }
    // Every filled slot not placed goes to the last free entry.
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (placed[s] || sim_squad_slot_empty(squad, s)) {
            continue;
        }
        // The search runs from the end of the bench towards the starters, so a member who was not
        // picked enters the eleven only when the bench has no free entry.
        for (int e = kSimStarters + kSimBenchEntries - 1; e >= 0; --e) {
            int32_t& v = e < kSimStarters ? set.starters[e] : set.bench[e - kSimStarters];
            if (!holdsSlot(v)) {
                v = s;
                placed[s] = true;
                break;
            }
        }
    }
    // The solver filled the starters in the order of tactic 0's entries, so starter k already
    // belongs to entry k.
    for (int k = 0; k < kSimStarters; ++k) {
        set.tactics[0].place_map[k] = k;
    }
    // The mask is built again because the starters have just changed. The other two tactics have
    // entries of their own, so the same eleven is matched to each of them separately.
    const int m = availabilityMask(mask, squad, in_match, true);
    const int count = full_eleven || m > kSimStarters ? kSimStarters : m;
    for (int i = 1; i < kSimTactics; ++i) {
        sim_lineup_assign_places(set.tactics[i].place_map, set, squad.members, mask,
                                 set.tactics[i].entries, cw, aw, squad.club_id, count);
    }
}
