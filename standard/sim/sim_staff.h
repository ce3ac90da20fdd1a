#pragma once
// Queries of a manager's or a scout's master record as the staff cards show them: the allowed
// range of each tactic setting, the categories of a manager's traits and of a scout's features,
// a scout's best regions and the class of a formation; and the skill counts of a manager's or a
// scout's record that the staff detail screens keep.
// Module of the season data; it uses the master tables, the line-up rules and the positions.
#include <cstdint>

struct ManagerMaster;
struct ScoutMaster;

// Default = byte 76 + tactic (2 outside 0..5); w = flexibility byte 82 + tactic (0 outside)
// plus 1 with trait 1; low = max(default - w, 0), high = min(default + w, 4).
void sim_manager_tactic_range(int* def, int* low, int* high, int tactic,
                              const ManagerMaster* manager);
// Trait i (0..7, words 11..18) of the record; 0 outside or without a record.
int sim_manager_trait(const ManagerMaster* manager, int i);
// The category 0..4 of a trait (row of master table 32; the id clamped into 0..46).
int sim_manager_trait_category(int trait);
// Five counts, one a category, of the record's non-zero trait ids (all 0 without a record).
void sim_manager_trait_category_counts(int32_t* counts5, const ManagerMaster* manager);
// The 13 line position counts of a formation template for a number of players.
void sim_formation_layout(int32_t* positions13, int formation_id, int players);
// 1 for 3-5, 2 for 3-6, 3 for 4-3, 4 for 4-4, 5 for 4-5, 6 for 5-3, 7 for 5-4 defenders and
// midfielders, else 0.
int sim_formation_class(const int32_t* positions13);
// The category 0..4 of a scout feature (row of master table 33; the id clamped into 0..29, the
// category into 0..4 as the category counts clamp it).
int sim_scout_feature_category(int feature);
// Five counts, one a category, of the record's non-zero feature ids (all 0 without a record).
void sim_scout_feature_category_counts(int32_t* counts5, const ScoutMaster* scout);
// The indexes of the four regions of highest ability above 0, highest first, 0 in the rest
// (all 0 without a record).
void sim_scout_top_regions(int32_t* out4, const ScoutMaster* scout);

// Clears the five counters and adds 1 to the class (0..4) of each non-zero skill id of the
// record: the eight 32-bit ids from byte 44, classes from table 32 (ids clamped into 0..46).
// A null record leaves the counters cleared.
void sim_manager_skill_counts(int32_t out[5], const ManagerMaster* master);
// The same for a scout: ids from byte 28, classes from table 33 (ids clamped into 0..29).
void sim_scout_skill_counts(int32_t out[5], const ScoutMaster* master);
