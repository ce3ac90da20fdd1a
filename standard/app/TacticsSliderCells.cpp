#include "standard/app/TacticsSliderCells.h"

#include "standard/sim/sim_staff.h"

void TacticsSliderCells(int32_t* cells30, const ManagerMaster* manager) {
    for (int32_t i = 0; i < kTacticsSliderCells; ++i) {
        cells30[i] = 1;
    }
    if (manager == nullptr) {
        return;
    }
    for (int32_t t = 0; t < 6; ++t) {
        int d = 2, low = 0, high = 0;
        sim_manager_tactic_range(&d, &low, &high, t, manager);
        d = d < 0 ? 0 : (d > 4 ? 4 : d);
        for (int32_t j = 0; j < 5; ++j) {
            const bool inside = j >= low && j <= high;
            const bool atDefault = j == d;
            cells30[5 * t + j] = inside ? (atDefault ? 3 : 2) : (atDefault ? 4 : 1);
        }
    }
}
