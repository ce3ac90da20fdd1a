/*
 * Applies line-up, tactic and formation changes to a squad record and rates members for formation
 * places. The changes go to the squad's active set, or to its active tactic, so what they touch
 * depends on which set is active at the time of the call. Rating and choosing are passed on to the
 * scoring and solver code; the functions here check indices and reshape results.
 */
#include "standard/sim/sim_match.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"

bool sim_lineup_swap(SquadRecord& squad, int position, int entry) {
    if (!sim_is_index(position, kSimStarters) || !sim_is_index(entry, 7)) {
        return false;
    }
    LineupSet& set = sim_active_lineup(squad);
    const int32_t starter = set.starters[position];
    set.starters[position] = set.bench[entry];
    set.bench[entry] = starter;
    return true;
}

// True means that something changed, so a caller can skip follow-up work when the same tactic is
// chosen again.
bool sim_set_active_tactic(SquadRecord& squad, int tactic) {
    LineupSet& set = sim_active_lineup(squad);
    if (!sim_is_index(tactic, kSimTactics) || set.active_tactic == tactic) {
        return false;
    }
    set.active_tactic = static_cast<uint8_t>(tactic);
    return true;
}

const float* sim_rating_weights() {
    return sim_condition_weights_base();
}

int sim_member_slot_rating(const SquadMember& member, const FormationEntry& entry,
                           const float* weights_a, const float* weights_b) {
    return sim_member_score_for_place(member, entry, weights_a, weights_b);
}

int sim_member_data_rating(const SquadMember& member, const FormationEntry* data,
                           const float* weights_a, const float* weights_b) {
    return data != nullptr ? sim_member_score_for_place(member, *data, weights_a, weights_b) : 0;
}

int sim_assign_formation(SimValuePair* out, const SquadMember* members, const uint8_t* on_pitch,
                         const float* weights_a, const float* weights_b, const TacticRecord& tactic,
                         int club, const SimLineupLimits& options, int n) {
    // The upper bound is exclusive, so n ends in 0..11; the solver and the loop below both rely on
    // the clamped value.
    sim_clamp_range(n, 0, kSimStarters + 1);
    SimSolveResult result;
    sim_lineup_solve(&result, members, on_pitch, weights_a, weights_b, tactic.entries, club,
                     options, n);
    for (int i = 0; i < n; ++i) {
        out[i] = SimValuePair{result.places[i].slot, i};
    }
    return n;
}

bool sim_set_formation(SquadRecord& squad, int formation, int players) {
    if (!sim_is_index(formation, 36)) {
        return false;
    }
    // Filled by the template call and then dropped; just the rewritten entries are kept.
    int32_t counts[13] = {};
    sim_template_entries(sim_active_tactic(squad).entries, counts, formation, players);
    return true;
}
