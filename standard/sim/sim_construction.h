#pragma once
// The construction menus' view of the building works: discounted costs, order statuses and
// orders of the two facility lists, the stadium works (new stadium, expansion, roof) and the
// clubhouse expansion, the facility effect levels and the master records the menus read.
// Thin names over the works of sim_works.h, which keep the state.
// Module of the season simulation; it uses the works, the training levels and the master
// tables.
#include <cstdint>

struct FacilitySlot;

// Master records: a stadium (table 54, 40 bytes), a stadium facility type (table 36, 16
// bytes), a clubhouse facility type (table 37, 24 bytes), a clubhouse level (table 65, 3
// bytes); each index made safe.
const uint8_t* sim_stadium_master(int id);
const uint8_t* sim_stadium_facility_master(int type);
const uint8_t* sim_clubhouse_facility_master(int type);
const uint8_t* sim_clubhouse_level_master(int level);

// Costs after the discount: building work (kind 34), a stadium facility type, a construction
// kind (0..33 clubhouse facility types, 34 building work; any other kind has no discount).
int sim_building_work_discounted_cost(int amount);
int sim_stadium_facility_discounted_cost(int type, int amount);
int sim_construction_discounted_cost(int kind, int amount);

// Order statuses: 0 listed, 1 too few spaces, 2 too little money, 3 locked, 4 or 5 orderable.
int sim_stadium_facility_order_status(int type);
void sim_stadium_facility_order_statuses(int32_t* out40);
int sim_clubhouse_facility_order_status(int type);
void sim_clubhouse_facility_order_statuses(int32_t* out34);
// Orders: only with status 4 or 5 unless at once (which completes the facility today).
void sim_stadium_facility_order(int type, int at_once);
void sim_clubhouse_facility_order(int type, int at_once);
bool sim_stadium_facility_is_removable(int type);
bool sim_clubhouse_facility_is_removable(int type);

// Stadium works.
void sim_new_stadium_candidates(int32_t* ids2, int32_t* states2);
int sim_new_stadium_start(int id);
bool sim_new_stadium_in_progress();
bool sim_stadium_expansion_in_progress();
bool sim_stadium_roof_in_progress();
bool sim_stadium_expansion_possible();
bool sim_stadium_roof_possible();
int sim_stadium_roof_start();
// The current stadium, its expansion level (0..3), whether a roof stands, the new stadium
// under construction, the expansion target and the remaining half-weeks of the stadium work.
int sim_current_stadium();
int sim_stadium_level();
bool sim_stadium_has_roof();
int sim_new_stadium_id();
int sim_stadium_expansion_target();
int sim_stadium_work_remaining();

// Clubhouse expansion: status 0 possible, 3 under way, 4 at the top level.
int sim_clubhouse_level();
int sim_clubhouse_expansion_target();
int sim_clubhouse_expansion_remaining();
int sim_clubhouse_expansion_status();
bool sim_clubhouse_expansion_in_progress();
int sim_clubhouse_expansion_start();

// The two facility lists (27 slots each).
const FacilitySlot* sim_stadium_facility_list();
const FacilitySlot* sim_clubhouse_facility_list();

// The eight facility effect entries {base, bonus, total (at most 3), overflow}.
struct FacilityEffectLevel {
    uint8_t base;
    uint8_t bonus;
    uint8_t total;
    uint8_t overflow;
};
void sim_facility_effect_levels(FacilityEffectLevel* out8);
