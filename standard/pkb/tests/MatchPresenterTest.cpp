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

namespace {

// Markers by screen y: the greater y draws over the smaller; n markers shown take priorities
// 17 to 16 + n, the slots without a marker come after them.
TEST(MatchOverlays, MarkerPrioritiesByScreenY) {
    int32_t keys[22];
    for (int32_t i = 0; i < 22; ++i) {
        keys[i] = PkbMatchPresenter::kNoMarkerKey;
    }
    keys[3] = 200;
    keys[15] = 40;
    keys[7] = 120;
    int32_t p[22] = {};
    PkbMatchPresenter::MarkerPriorities(keys, p);
    EXPECT_EQ(p[15], 17);
    EXPECT_EQ(p[7], 18);
    EXPECT_EQ(p[3], 19);
    for (int32_t i = 0; i < 22; ++i) {
        keys[i] = 260 - 10 * i;  // all 22, the last slot highest on the screen
    }
    PkbMatchPresenter::MarkerPriorities(keys, p);
    for (int32_t i = 0; i < 22; ++i) {
        EXPECT_EQ(p[i], 38 - i) << i;
    }
}

TEST(MatchOverlays, NumberPlateDigitsAndMode) {
    struct Case {
        int32_t number, count, d0, d1;
    };
    for (const Case& k :
         {Case{0, 1, 0, -1}, Case{7, 1, 7, -1}, Case{10, 2, 1, 0}, Case{99, 2, 9, 9},
          Case{100, 0, -1, -1}, Case{255, 0, -1, -1}, Case{-1, 0, -1, -1}}) {
        int32_t d[2] = {-1, -1};
        EXPECT_EQ(PkbMatchPresenter::SquadNumberDigits(k.number, d), k.count) << k.number;
        EXPECT_EQ(d[0], k.d0) << k.number;
        EXPECT_EQ(d[1], k.d1) << k.number;
    }
    PkbMatchPresenter p;
    p.StepNumberMode(-1);
    EXPECT_EQ(p.GetNumberMode(), 2);
    p.StepNumberMode(1);
    EXPECT_EQ(p.GetNumberMode(), 0);
    // The engine's view cycle (command 0) is the number-plate mode stepped up.
    for (int32_t expected : {1, 2, 0}) {
        p.AdvanceCycle();
        EXPECT_EQ(p.GetNumberMode(), expected);
    }
}

// A banner without the hold byte closes in the 31st frame at speed level 0 and in the 11th at
// level 2; a held one stays until the held banners are closed.
TEST(MatchOverlays, NoticeBannerHold) {
    for (auto [level, frame] : {std::pair{0, 31}, std::pair{1, 16}, std::pair{2, 11}}) {
        PkbMatchPresenter p;
        p.ShowNoticeBanner(1, false);
        int32_t closed = -1;
        for (int32_t f = 1; f <= 40 && closed < 0; ++f) {
            if (p.StepNoticeBanner(1, level)) {
                closed = f;
            }
        }
        EXPECT_EQ(closed, frame) << level;
        EXPECT_EQ(p.GetBannerState(1), 3);
    }
    PkbMatchPresenter p;
    p.ShowNoticeBanner(0, true);
    for (int32_t f = 0; f < 100; ++f) {
        EXPECT_FALSE(p.StepNoticeBanner(0, 2));
    }
    EXPECT_EQ(p.GetBannerState(0), 2);
    p.CloseHeldBanners();
    EXPECT_EQ(p.GetBannerState(0), 3);
    EXPECT_FALSE(p.StepNoticeBanner(-1, 0));
}

}  // namespace
