#pragma once
// Suitability scores of a squad member for a position, a formation place or the best of
// several positions, from his parameters, aptitudes, sub-ratings and condition, and the five
// stored weight tables the line-up code passes to them.
// Module of the season data; it uses parameter math and positions.
#include <cstdint>

#include "standard/sim/sim_position.h"
#include "standard/sim/sim_types.h"

constexpr int kSimConditionWeights = 12;
constexpr int kSimAptitudeWeights = 20;

const float* sim_condition_weights_base();
const float* sim_condition_weights_strong();
const float* sim_condition_weights_mild();
const float* sim_aptitude_weights_flat();
const float* sim_lineup_default_weights();

// 13-bit mask of the positions a player can play: his natural and master positions and every
// position whose aptitude is 40 or more.
uint32_t sim_play_mask(const uint8_t* params, int natural_position, int master_position);

float sim_member_condition_factor(const SquadMember& member, const float* condition_weights);
int sim_member_score_at_position(const SquadMember& member, int position,
                                 const float* condition_weights, const float* aptitude_weights);
int sim_member_score_for_place(const SquadMember& member, const FormationEntry& place,
                               const float* condition_weights, const float* aptitude_weights);
int sim_member_score_best_position(const SquadMember& member, const uint8_t* flags13,
                                   const float* condition_weights, const float* aptitude_weights);

int sim_score_at_position(const uint8_t* params, int natural_position, int master_position,
                          const uint8_t* ratings, int position, const float* aptitude_weights,
                          float condition_factor);
int sim_score_for_place(const uint8_t* params, int natural_position, int master_position,
                        const uint8_t* ratings, int position, const float* place_weights,
                        const float* aptitude_weights, float condition_factor);
int sim_score_best_position(const uint8_t* params, int natural_position, int master_position,
                            const uint8_t* ratings, const uint8_t* flags13,
                            const float* aptitude_weights, float condition_factor);
// The aptitude value and multiplier of every position for one player, from his parameters,
// his play mask (sim_play_mask) and the aptitude weights: what the two cores below read, for
// callers that score one player many times.
struct SimAptitudes {
    int32_t value[kSimPositions];
    float multiplier[kSimPositions];
};
void sim_aptitudes(SimAptitudes* out, const uint8_t* params, uint32_t play_mask,
                   const float* aptitude_weights);
// `positive`: bit i set where place_weights[i] > 0.
int sim_score_for_place_apt(const SimAptitudes& aptitudes, const uint8_t* ratings, int position,
                            const float* place_weights, uint32_t positive,
                            const float* aptitude_weights, float condition_factor);
int sim_score_best_position_apt(const SimAptitudes& aptitudes, const uint8_t* ratings,
                                const uint8_t* flags13, const float* aptitude_weights,
                                float condition_factor);
