/*
 * Turns a grade and its points into the two numbers a level bar needs, measured between
 * neighbouring grade thresholds.
 */
#include "standard/menu/player/PlayerGauge.h"

#include <algorithm>

#include "standard/sim/sim_records.h"

void CalcLevelGauge(int16_t* span, int16_t* progress, int32_t level, int32_t points) {
    if (level >= 16) {
        *span = -1;
        *progress = -1;
        return;
    }
    const int32_t lowerIndex = level == 15 ? 14 : std::max(level, 0);
    const int32_t lower = sim_exp_grade_value(lowerIndex);
    const int32_t upper = sim_exp_grade_value(lowerIndex + 1);
    // With thresholds 100 and 150, points 180 give span 50 and progress 50.
    const int32_t s = upper - lower;
    *span = static_cast<int16_t>(s);
    *progress = static_cast<int16_t>(std::clamp(points - lower, 0, std::max(s, 0)));
}
