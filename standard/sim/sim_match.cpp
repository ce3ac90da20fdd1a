#include "standard/sim/sim_match.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"

uint8_t sim_tie_extra_time_allowed(const uint8_t* rules, int second_leg) {
    return (rules[3] == 0 || second_leg != 0) ? rules[5] : 0;
}

uint8_t sim_tie_shootout_allowed(const uint8_t* rules, int second_leg) {
    return (rules[3] == 0 || second_leg != 0) ? rules[6] : 0;
}

int sim_tie_winner(int* winner, const uint8_t* rules, int goals0, int goals1, int shootout0,
                   int shootout1, int other0, int other1) {
    if (winner == nullptr) {
        return 0;
    }
    auto decide = [winner](int a, int b) {
        if (a == b) {
            return false;
        }
        *winner = a > b ? 0 : 1;
        return true;
    };
    if (decide(goals0 + other0, goals1 + other1)) {
        return 1;
    }
    if (rules[7] != 0 && decide(other0, goals1)) {
        return 1;
    }
    if (decide(shootout0, shootout1)) {
        return 1;
    }
    *winner = 0;
    return 0;
}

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

int sim_assign_formation(SimValuePair* out, const SquadMember* members, const uint8_t* on_pitch,
                         const float* weights_a, const float* weights_b, const TacticRecord& tactic,
                         int club, const SimLineupLimits& options, int n) {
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
    int32_t counts[13] = {};
    sim_template_entries(sim_active_tactic(squad).entries, counts, formation, players);
    return true;
}
