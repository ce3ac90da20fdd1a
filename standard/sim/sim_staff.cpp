/*
 * Reads manager and scout master records for callers that may have no record to give. The
 * functions that take a record answer with a neutral result when it is null, so the personnel
 * helpers behind them are reached only with a real one. Trait and feature ids are clamped before
 * they select a table row, and the count functions clear their output before anything is added.
 */
#include "standard/sim/sim_staff.h"

#include <cstring>

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"

void sim_manager_tactic_range(int* def, int* low, int* high, int tactic,
                              const ManagerMaster* manager) {
    if (manager == nullptr) {
        // Without a record default, low and high are all 2, a range of no width; outputs passed as
        // null are skipped.
        int d = 2;
        int* outs[3] = {def, low, high};
        for (int* o : outs) {
            if (o != nullptr) {
                *o = d;
            }
        }
        return;
    }
    sim_manager_setting_range(def, low, high, tactic, manager);
}

int sim_manager_trait(const ManagerMaster* manager, int i) {
    if (manager == nullptr || i < 0 || i >= 8) {
        return 0;
    }
    int32_t v = 0;
    // Word 11 + i starts at byte 44 + 4 * i, so i = 7 reads bytes 72 to 75.
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(manager) + 44 + 4 * i, sizeof v);
    return v;
}

int sim_manager_trait_category(int trait) {
    return sim_table32_value(sim_clamped_index(trait, 47));
}

void sim_manager_trait_category_counts(int32_t* counts5, const ManagerMaster* manager) {
    std::memset(counts5, 0, 5 * sizeof(int32_t));
    if (manager != nullptr) {
        sim_manager_trait_categories(counts5, manager);
    }
}

void sim_formation_layout(int32_t* positions13, int formation_id, int players) {
    sim_formation_counts(positions13, formation_id, players);
}

int sim_formation_class(const int32_t* positions13) {
    return sim_formation_id(positions13);
}

int sim_scout_feature_category(int feature) {
    // The outer clamp keeps a table value outside 0..4 from being used as an index past five
    // counters.
    return sim_clamped_index(sim_table33_value(sim_clamped_index(feature, 30)), 5);
}

void sim_scout_feature_category_counts(int32_t* counts5, const ScoutMaster* scout) {
    std::memset(counts5, 0, 5 * sizeof(int32_t));
    if (scout != nullptr) {
        sim_scout_trait_categories(counts5, scout);
    }
}

void sim_scout_top_regions(int32_t* out4, const ScoutMaster* scout) {
    std::memset(out4, 0, 4 * sizeof(int32_t));
    if (scout != nullptr) {
        sim_top_four_of_fifteen(out4, reinterpret_cast<const uint8_t*>(scout));
    }
}

void sim_manager_skill_counts(int32_t out[5], const ManagerMaster* master) {
    sim_manager_trait_category_counts(out, master);
}

void sim_scout_skill_counts(int32_t out[5], const ScoutMaster* master) {
    sim_scout_feature_category_counts(out, master);
}
