#pragma once
// Building works of the own club: the stadium's rebuild, expansion and finishing works, the
// clubhouse level, the stadium and clubhouse facility lists with their weekly countdown and
// notices, the facilities' unlock states, the flag sets of completed and reported facilities,
// and the facility and works discounts that sponsors grant.
// Module of the season simulation; it uses the season data, the master tables, the club
// history, the reports and the event dispatcher.
#include <cstddef>
#include <cstdint>

constexpr int kSimStadiumFacilities = 40;
constexpr int kSimClubhouseFacilities = 34;
constexpr int kSimFacilityListSlots = 27;
constexpr int kSimNewFacilitySlots = 10;

// One entry of a facility list.
struct FacilitySlot {
    int32_t item_id;    // 0 = free slot
    uint8_t countdown;  // season steps left, 0 = built
    uint8_t spare5;
    int16_t completion_year;
    uint8_t completion_step;
    uint8_t spare9[3];
};
static_assert(sizeof(FacilitySlot) == 12);
static_assert(offsetof(FacilitySlot, countdown) == 4);
static_assert(offsetof(FacilitySlot, completion_year) == 6);
static_assert(offsetof(FacilitySlot, completion_step) == 8);

// The club management record of the own block: the two facility lists and the works state.
// The stadium kind is the own block's club value B.
struct WorksRecord {
    FacilitySlot stadium[kSimFacilityListSlots];
    FacilitySlot clubhouse[kSimFacilityListSlots];
    int32_t expansion_stage;  // 0..3
    int32_t rebuild_target;   // 0 = no rebuild
    int32_t target_stage;
    int32_t clubhouse_level;  // 0..2
    int32_t clubhouse_target;
    int32_t stadium_age;
    uint8_t finishing_done;
    uint8_t finishing_running;
    uint8_t works_countdown;
    uint8_t clubhouse_countdown;
    int32_t new_facilities[kSimNewFacilitySlots];
    uint8_t spare716[24];
};
static_assert(sizeof(WorksRecord) == 740);
static_assert(offsetof(WorksRecord, clubhouse) == 324);
static_assert(offsetof(WorksRecord, expansion_stage) == 648);
static_assert(offsetof(WorksRecord, finishing_done) == 672);
static_assert(offsetof(WorksRecord, new_facilities) == 676);

WorksRecord& sim_works();
int sim_stadium_kind();
// The supporter potential (the own block's hometown figure) that completed stadium facilities
// enlarge; kept within 0..0x7fffffff.
int32_t& sim_supporter_potential();
void sim_supporter_potential_add(int n);

// Weekly countdown of every work with its notices; ends with event phase 13.
void sim_week_works_step();
// Marks the facilities first seen open as reported; notice 18 for those that just opened.
void sim_post_facility_unlock_notices();

// Facility lists. `index` is a row of the facility table; the slot holds the row's item id.
void sim_stadium_facility_add(int index, int instant);
void sim_clubhouse_facility_add(int index, int instant);
void sim_stadium_facility_remove(int item_id);
void sim_clubhouse_facility_remove(int item_id);
int sim_stadium_facility_grade_sum();
int sim_clubhouse_facility_grade_sum();
bool sim_stadium_facility_built(int item_id);
bool sim_clubhouse_facility_built(int item_id);
bool sim_stadium_facility_removable(int item_id);
bool sim_clubhouse_facility_removable(int item_id);
bool sim_stadium_facility_group_built(int group);
bool sim_stadium_rank_reaches(int rank);

// Unlock states: 0 in the list, 1 over the grade limit, 2 too expensive, 3 locked, 4 open
// (newly), 5 open from the start.
int sim_stadium_facility_unlock_state(int n);
int sim_clubhouse_facility_unlock_state(int n);
void sim_stadium_facility_unlock_states(int32_t* out40);
void sim_clubhouse_facility_unlock_states(int32_t* out34);

// Stadium works: one at a time.
void sim_stadium_rebuild_options(int32_t* kinds2, int32_t* states2);
int sim_stadium_rebuild_start(int kind);
bool sim_stadium_rebuild_busy();
bool sim_stadium_expansion_busy();
bool sim_stadium_finishing_busy();
bool sim_stadium_expansion_allowed();
int sim_stadium_expansion_start();
bool sim_stadium_finishing_allowed();
int sim_stadium_finishing_start();
int sim_stadium_capacity();
int sim_stadium_expansion_seats();
// Clubhouse: state 4 at the top level, 3 while building, else 0.
int sim_clubhouse_upgrade_state();
bool sim_clubhouse_upgrade_busy();
int sim_clubhouse_upgrade_start();

// The five flag sets: stadium and clubhouse facilities completed, sponsors ever signed (320
// bits), stadium and clubhouse facilities reported. Bits outside a set read clear.
void sim_stadium_facility_completed_mark(int n);
bool sim_stadium_facility_completed_test(int n);
void sim_clubhouse_facility_completed_mark(int n);
bool sim_clubhouse_facility_completed_test(int n);
void sim_sponsor_signed_mark(int n);
bool sim_sponsor_signed_test(int n);
void sim_stadium_facility_reported_mark(int n);
bool sim_stadium_facility_reported_test(int n);
void sim_clubhouse_facility_reported_mark(int n);
bool sim_clubhouse_facility_reported_test(int n);

// Sponsor benefits: the discount percentages (40 stadium facilities, 34 clubhouse facilities,
// the works) and the regional scouting bonus of regions 1..14.
uint8_t* sim_stadium_facility_discounts();
uint8_t* sim_clubhouse_facility_discounts();
uint8_t& sim_works_discount_percent();
uint8_t* sim_region_scouting_bonuses();
// The price after a discount of p percent, in single precision; p above 100 is ignored.
int sim_discounted(int amount, int percent);
int sim_works_discount(int amount);
int sim_stadium_facility_discount(int facility, int amount);
int sim_clubhouse_facility_discount(int facility, int amount);
// The main sponsor or one of the six sub-sponsors is `sponsor` (0 is no sponsor).
bool sim_is_contracted_sponsor(int sponsor);

// Clamps the lists' ids and countdowns and the works state of a loaded state; the number of
// fields changed.
struct SeasonState;
int sim_works_validate(SeasonState& state);
