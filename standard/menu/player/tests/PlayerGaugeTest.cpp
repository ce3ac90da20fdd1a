// The level gauge over the thresholds of master table 68 (the default world's 0, 1000, ...,
// 15000).
#include <gtest/gtest.h>

#include "standard/menu/player/PlayerGauge.h"
#include "standard/sim/tests/SimTestSupport.h"

TEST(PlayerGauge, SpanAndProgressWithinTheGrade) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk);
    struct Case {
        int32_t level, points;
        int16_t span, progress;
    };
    // Progress is the points past the grade's lower threshold, held to 0..span: level 3 starts at
    // 3000, so 3500 gives 500, 2000 gives 0 and 9000 gives 1000. Level 15 shares level 14's
    // 14000..15000 span, and -2 gives what level 0 would.
    const Case cases[] = {
        {3, 3500, 1000, 500},    {3, 2000, 1000, 0},     {3, 9000, 1000, 1000},
        {0, 0, 1000, 0},         {14, 14999, 1000, 999}, {15, 14500, 1000, 500},
        {15, 20000, 1000, 1000}, {16, 500, -1, -1},      {-2, 400, 1000, 400},
    };
    for (const Case& c : cases) {
        // Both start at 0, so the -1 pair expected for level 16 must be written by the call.
        int16_t span = 0;
        int16_t progress = 0;
        CalcLevelGauge(&span, &progress, c.level, c.points);
        EXPECT_EQ(span, c.span) << c.level << " " << c.points;
        EXPECT_EQ(progress, c.progress) << c.level << " " << c.points;
    }
}
