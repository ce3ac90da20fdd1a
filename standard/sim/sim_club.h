#pragma once
// Club kit colours and their families, counts and tests of manager and scout trait codes, the
// top four of a 15-value record and the level floors of the four rival clubs.
// Module of the season data; it uses the master records and the season state.
#include <cstdint>

#include "standard/sim/sim_types.h"

int sim_club_kit_color(int club_id, int index);
int sim_club_kit2_color(int club_id, int index);
int sim_club_kit_color_of(int club_id, int index, int kit);
int sim_club_kit_family(int club_id, int index);
int sim_club_kit_family_of(int club_id, int index, int kit);
int sim_color_family(int colour);
int sim_club_record_word0(int club_id);

void sim_manager_trait_categories(int32_t* counts5, const ManagerMaster* manager);
void sim_scout_trait_categories(int32_t* counts5, const ScoutMaster* scout);
int sim_scout_has_trait(const ScoutMaster* scout, int code);
void sim_top_four_of_fifteen(int32_t* out4, const uint8_t* record);

void sim_rival_levels_apply();
void sim_rival1_stage1();
void sim_rival1_stage2();
void sim_rival2_on();
void sim_rival2_off();
void sim_rival3_on();
void sim_rival3_off();
void sim_rival4_top();
