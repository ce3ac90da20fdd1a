#pragma once
// Suitability scores of a squad member for a position, a formation place or the best of
// several positions, from his parameters, aptitudes, sub-ratings and condition, and the five
// stored weight tables the line-up code passes to them.
// Module of the season data; it uses parameter math and positions.
#include <cstdint>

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
// The same two cores for callers that hold the play mask (sim_play_mask) already.
int sim_score_for_place_mask(const uint8_t* params, uint32_t play_mask, const uint8_t* ratings,
                             int position, const float* place_weights,
                             const float* aptitude_weights, float condition_factor);
int sim_score_best_position_mask(const uint8_t* params, uint32_t play_mask, const uint8_t* ratings,
                                 const uint8_t* flags13, const float* aptitude_weights,
                                 float condition_factor);
