#include <gtest/gtest.h>

#include "standard/pkb/PkbMatchUi.h"

namespace {

// The versus tactics countdown: 90 shown on the first step, out after 2700 steps (true once),
// then idle showing 0; 5 seconds show one digit and gauge step 34 of 35.
TEST(VersusCountdown, NinetySecondsAtThirtyFrames) {
    PkbMatchPresenter p;
    EXPECT_EQ(p.GetCountdown(), -1);
    EXPECT_FALSE(p.IsCountdownShown());
    p.StartVersusCountdown();
    EXPECT_TRUE(p.IsCountdownShown());
    EXPECT_EQ(p.GetCountdown(), 2700);
    EXPECT_FALSE(p.CountdownStep());
    PkbMatchPresenter::CountdownView v = p.GetCountdownView();
    EXPECT_EQ(v.seconds, 90);
    EXPECT_EQ(v.digitCount, 2);
    EXPECT_EQ(v.digitFrames[0], 19);
    EXPECT_EQ(v.digitFrames[1], 10);
    EXPECT_EQ(v.gaugeStep, 23);  // g = 96 / 7 = 13, held at 12
    int32_t outAt = -1;
    for (int32_t step = 2; step <= 2710; ++step) {
        if (p.CountdownStep()) {
            EXPECT_EQ(outAt, -1) << "a second time at " << step;
            outAt = step;
        }
        if (p.GetCountdown() == 150) {  // 5 seconds left
            v = p.GetCountdownView();
            EXPECT_EQ(v.seconds, 5);
            EXPECT_EQ(v.digitCount, 1);
            EXPECT_EQ(v.digitFrames[0], 15);
            EXPECT_EQ(v.gaugeStep, 34);
        }
    }
    EXPECT_EQ(outAt, 2700);
    EXPECT_EQ(p.GetCountdown(), -1);
    v = p.GetCountdownView();
    EXPECT_EQ(v.seconds, 0);
    EXPECT_EQ(v.digitFrames[0], 10);
    EXPECT_EQ(v.gaugeStep, 35);
    p.StartCountdown(120);  // three digits from 100 seconds on
    p.StartCountdown(3600);
    EXPECT_EQ(p.GetCountdownView().digitCount, 3);
    EXPECT_EQ(p.GetCountdownView().digitFrames[0], 11);
}

}  // namespace
