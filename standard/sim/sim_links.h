#pragma once
// What the season step needs of the club's facilities, the member records and the staff
// master rows, and the operations of the season work that are only entry points so far: each
// of those runs the dispatch phase of its point in the step and nothing else yet.
// Module of the season simulation; it uses the season data and the event dispatcher.
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimFacilitySlots = 27;
constexpr int kSimFacilitySlotSize = 12;  // int32 facility id, uint8 construction byte, ...

// Facilities of the own club: a slot's facility id (0 = none) and whether a facility is built.
int sim_facility_slot_id(int slot);
void sim_facility_slot_set(int slot, int facility_id, int construction);
int sim_facility_ready(int facility_id);

// Player and manager master bytes read by training.
int sim_player_constitution(int player_id);                    // byte 12 of the extension
int sim_player_personality(int player_id);                     // byte 8 of the master row
int sim_manager_coaching_value(const ManagerMaster* manager);  // byte 9
void sim_manager_specialties(const ManagerMaster* manager, int32_t* out8);  // words at +44

// Injury of a member: status 1 (light) or 2 (serious) and its weeks.
void sim_member_injure(int32_t& status, int32_t& weeks, int severity);
// The 104-byte season record of own slot 0..22 (slot 0's when out of range).
uint8_t* sim_own_member_stats(int slot);
// The 200-byte personal record of own slot 0..22 and its seven week counters.
uint8_t* sim_personal_record(int slot);
// The 23 entries of 200 bytes parallel to the own squad places; the 36 bytes from byte 96 of an
// entry are the place's second condition record (kind word, amount byte 4, marker byte 32).
const uint8_t* sim_squad_condition_entries();
void sim_member_mark_byte_set(int slot, int n, int value);

// Special training and study places (the programmes themselves: sim_training_programme.h).
SpecialTrainingSlot& sim_special_training_slot(int slot);
bool sim_special_training_slot_used(int slot);
void sim_special_training_slot_clear(int slot);
void sim_special_training_remove(int player_id);
StudySlot& sim_study_slot(int slot);
bool sim_study_slot_used(int slot);
void sim_study_slot_clear(int slot);
void sim_study_remove(int player_id);
void sim_special_training_step();
void sim_special_training_complete(int slot);
void sim_study_complete();

// Bookings of a member in a competition (low 7 bits of his per-competition record's fifth
// byte); no competition block exists yet, so 0.
int sim_member_competition_bookings(int player_id, int competition_id);

// Camps: the step's camp, the snapshot, the countdown and the camp's end (sim_camp.h).
int sim_calendar_camp_id(int month, int week, int half);
void sim_camp_start_snapshot();
// Open bit n of camps 0..21 set when byte 0 of the camp's master record is not 0.
void sim_camp_availability_refresh();
void sim_camp_countdown(int camp_id);
void sim_camp_apply(int camp_id);

// Entry points of the hub's step that run only their dispatch phase so far.
void sim_personnel_first_half_check();
void sim_personnel_second_half_check();
void sim_match_week_prepare();
void sim_personnel_step();
void sim_construction_countdown();  // phase 13
void sim_personnel_second_half_step();
// The step's scan with play; 1 when the own club has a match (sim_fixtures_play.h).
int sim_own_match_step(int step);
int sim_own_match_day_begin(int step);  // phase 30; 1 when the own club plays
void sim_own_match_day_end();           // phase 31
int sim_step_special_matches();         // phase 26
void sim_national_selection_step();     // phase 20
void sim_national_match_step();         // phase 19
void sim_own_squad_step_upkeep();       // phase 23 through the form swings
int sim_own_squad_form_swings();
void sim_own_squad_week_upkeep();
