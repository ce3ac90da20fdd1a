/*
 * Turns a manager's tactic ranges into 30 cell marks, five per tactic. The other two functions
 * hand over to BuildTacticSliderMarks, one marking the manager's defaults and the other the
 * current levels of a squad.
 */
#include "standard/app/TacticsSliderCells.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_staff.h"
#include "standard/sim/sim_types.h"

void TacticsSliderCells(int32_t* cells30, const ManagerMaster* manager) {
    if (manager == nullptr) {
        for (int32_t i = 0; i < kTacticsSliderCells; ++i) {
            cells30[i] = 1;
        }
        return;
    }
    BuildTacticSliderMarks(cells30, manager, nullptr);
}

int32_t BuildTacticSliderMarks(int32_t* cells30, const ManagerMaster* manager,
                               const uint8_t* settings6) {
    if (cells30 == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < kTacticsSliderCells; ++i) {
        cells30[i] = 1;
    }
    for (int32_t t = 0; t < 6; ++t) {
        int d = 2, low = 0, high = 0;
        sim_manager_tactic_range(&d, &low, &high, t, manager);
        if (settings6 != nullptr) {
            d = settings6[t];
        }
        // Clamping keeps one cell marked per tactic; a setting of 7 would otherwise match no j.
        d = d < 0 ? 0 : (d > 4 ? 4 : d);
        for (int32_t j = 0; j < 5; ++j) {
            const bool inside = j >= low && j <= high;
            const bool atDefault = j == d;
            // With a range of 1 to 3, a marked setting of 2 gives 1 2 3 2 1, and one of 4 gives 1
            // 2 2 2 4.
            cells30[5 * t + j] = inside ? (atDefault ? 3 : 2) : (atDefault ? 4 : 1);
        }
    }
    return 1;
}

int32_t TacticSliderLevelStates(int32_t* cells30, const SquadRecord* squad) {
    if (squad == nullptr || cells30 == nullptr) {
        return 0;
    }
    return BuildTacticSliderMarks(cells30, sim_manager_master_of(squad->manager),
                                  sim_active_tactic(*squad).settings);
}
