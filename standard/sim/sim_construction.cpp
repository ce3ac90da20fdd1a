/*
 * Gives the construction menus one set of names for the building works and keeps no state of its
 * own. Actions and checks are forwarded to the works functions, while simple queries read fields
 * of sim_works() directly. A change made through an order or start call therefore shows up in the
 * queries without any refresh here. Only the combined cost and the effect levels contain logic
 * beyond forwarding.
 */
#include "standard/sim/sim_construction.h"

#include <cstring>

#include "standard/sim/sim_records.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_works.h"

namespace {

// First number after the 34 clubhouse facility types 0 to 33, so it cannot collide with one of
// them.
constexpr int kBuildingWorkKind = 34;

}  // namespace

const uint8_t* sim_stadium_master(int id) {
    return sim_facility_master(id);
}
const uint8_t* sim_stadium_facility_master(int type) {
    return sim_facility_plan_master(type);
}
const uint8_t* sim_clubhouse_facility_master(int type) {
    return sim_table37_row(type);
}
const uint8_t* sim_clubhouse_level_master(int level) {
    return sim_table65_row(level);
}

int sim_building_work_discounted_cost(int amount) {
    return sim_works_discount(amount);
}

int sim_stadium_facility_discounted_cost(int type, int amount) {
    return sim_stadium_facility_discount(type, amount);
}

// Lets a caller price both sorts of work through one kind number; building work has to be split
// off first because it uses a different discount.
int sim_construction_discounted_cost(int kind, int amount) {
    if (kind == kBuildingWorkKind) {
        return sim_works_discount(amount);
    }
    return sim_clubhouse_facility_discount(kind, amount);
}

int sim_stadium_facility_order_status(int type) {
    return sim_stadium_facility_unlock_state(type);
}
void sim_stadium_facility_order_statuses(int32_t* out40) {
    sim_stadium_facility_unlock_states(out40);
}
int sim_clubhouse_facility_order_status(int type) {
    return sim_clubhouse_facility_unlock_state(type);
}
void sim_clubhouse_facility_order_statuses(int32_t* out34) {
    sim_clubhouse_facility_unlock_states(out34);
}

void sim_stadium_facility_order(int type, int at_once) {
    sim_stadium_facility_add(type, at_once);
}
void sim_clubhouse_facility_order(int type, int at_once) {
    sim_clubhouse_facility_add(type, at_once);
}
bool sim_stadium_facility_is_removable(int type) {
    return sim_stadium_facility_removable(type);
}
bool sim_clubhouse_facility_is_removable(int type) {
    return sim_clubhouse_facility_removable(type);
}

// The works call this a rebuild; the roof functions below correspond to what the works call
// finishing.
void sim_new_stadium_candidates(int32_t* ids2, int32_t* states2) {
    sim_stadium_rebuild_options(ids2, states2);
}
int sim_new_stadium_start(int id) {
    return sim_stadium_rebuild_start(id);
}
bool sim_new_stadium_in_progress() {
    return sim_stadium_rebuild_busy();
}
bool sim_stadium_expansion_in_progress() {
    return sim_stadium_expansion_busy();
}
bool sim_stadium_roof_in_progress() {
    return sim_stadium_finishing_busy();
}
bool sim_stadium_expansion_possible() {
    return sim_stadium_expansion_allowed();
}
bool sim_stadium_roof_possible() {
    return sim_stadium_finishing_allowed();
}
int sim_stadium_roof_start() {
    return sim_stadium_finishing_start();
}
int sim_current_stadium() {
    return sim_stadium_kind();
}
int sim_stadium_level() {
    return sim_works().expansion_stage;
}
// Reports a completed roof only; one still being built is reported by
// sim_stadium_roof_in_progress.
bool sim_stadium_has_roof() {
    return sim_works().finishing_done != 0;
}
int sim_new_stadium_id() {
    return sim_works().rebuild_target;
}
int sim_stadium_expansion_target() {
    return sim_works().target_stage;
}
int sim_stadium_work_remaining() {
    return sim_works().works_countdown;
}

int sim_clubhouse_level() {
    return sim_works().clubhouse_level;
}
int sim_clubhouse_expansion_target() {
    return sim_works().clubhouse_target;
}
int sim_clubhouse_expansion_remaining() {
    return sim_works().clubhouse_countdown;
}
int sim_clubhouse_expansion_status() {
    return sim_clubhouse_upgrade_state();
}
bool sim_clubhouse_expansion_in_progress() {
    return sim_clubhouse_upgrade_busy();
}
int sim_clubhouse_expansion_start() {
    return sim_clubhouse_upgrade_start();
}

// Returns a pointer into the works' own state, not a snapshot, so later changes to the slots are
// visible through it.
const FacilitySlot* sim_stadium_facility_list() {
    return sim_works().stadium;
}
const FacilitySlot* sim_clubhouse_facility_list() {
    return sim_works().clubhouse;
}

// The caller must provide room for eight entries.
void sim_facility_effect_levels(FacilityEffectLevel* out8) {
    TrainingCategory levels[8];
    sim_training_levels(levels);
    // The entries are copied as raw bytes, so both types need the same size and the same field
    // order. The assertion checks the size alone; a change to the order of fields must be made in
    // both types.
    static_assert(sizeof(TrainingCategory) == sizeof(FacilityEffectLevel));
    std::memcpy(out8, levels, sizeof levels);
}
