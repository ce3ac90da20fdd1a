#pragma once
// The line-up solver: chooses from the available members who plays each place of a formation,
// who sits on the bench and who is left over, filling the scarcest place first and keeping the
// foreign players within a limits record. Its working area lies on the caller's stack.
// Module of the season data; it uses scores, parameter math and positions.
#include <cstdint>

#include "standard/sim/sim_types.h"

struct SimSolvePlace {
    int32_t slot;  // member slot, -1 = none
    int32_t position;
    uint8_t column;
    uint8_t row;
    uint8_t reserved[2];
};
static_assert(sizeof(SimSolvePlace) == 12);

struct SimSolveResult {
    SimSolvePlace places[kSimStarters];
    int32_t bench[kSimBenchEntries];
    int32_t rest[kSimBenchEntries];
    uint8_t places_filled;
    uint8_t bench_filled;
    uint8_t rest_count;
    uint8_t reserved;
    int32_t order_length;
    int32_t order[13];
    int32_t candidate_ids[kSimSquadSlots];
};

// Places the first n formation entries (n clamped into 0..11).
void sim_lineup_solve(SimSolveResult* result, const SquadMember* members,
                      const uint8_t* availability, const float* condition_weights,
                      const float* aptitude_weights, const FormationEntry* entries, int club_id,
                      const SimLineupLimits& limits, int n);
// The same on the formation entries of a template for n players.
void sim_lineup_solve_template(SimSolveResult* result, const SquadMember* members,
                               const uint8_t* availability, const float* condition_weights,
                               const float* aptitude_weights, int template_id, int club_id,
                               const SimLineupLimits& limits, int n);
// The eleven formation entries of a template for a number of players.
void sim_template_entries(FormationEntry* out11, int32_t* counts13, int template_id, int players);
