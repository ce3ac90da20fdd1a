#pragma once
// The schedule's layout pack 238 ("schedule_top"): its "layout" (the carrier, item 0, with the
// calendar on part 1 and the month selector on part 2) and "parts": the calendar, item 0 (40
// cells at parts 100 + cell, step index x 5 + column; per step the text pairs of the fixture,
// the opponent, the competition-name panel and the camp panel, and the anchors of the markers,
// the gauge and the six digits), the month selector, item 192 (the cell part 10, the month's
// text pair 11 and 12, "L_move" and "R_move"), the five column frames 199, 201, 203, 266, 268
// and the markers: promotion 210 (animations 211..214), result 168 (169..171), side 186
// (187, 188), colour 189, gauge 235 (236..244), digit 253 (254..264), competition-name panel
// 272 and camp panel 205 (206, 207).
// Tool module; it uses the layout builders of StdFixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// The part ids of the calendar item, by step index 0..7.
struct ScheduleCalendarParts {
    static constexpr int32_t kCell = 100;              // + cell
    static constexpr int32_t kFixtureText = 300;       // + 2 x step, pair
    static constexpr int32_t kOpponentText = 320;      // + 2 x step, pair
    static constexpr int32_t kCompetitionText = 340;   // + 2 x step, pair
    static constexpr int32_t kPromotion = 360;         // + 2 x step + entry
    static constexpr int32_t kSide = 380;              // + step
    static constexpr int32_t kResult = 390;            // + step
    static constexpr int32_t kColour = 400;            // + step
    static constexpr int32_t kGauge = 410;             // + step
    static constexpr int32_t kDigit = 420;             // + 6 x step + digit (units first)
    static constexpr int32_t kCompetitionPanel = 470;  // + step
    static constexpr int32_t kCampPanel = 480;         // + step
    static constexpr int32_t kCampText = 500;          // + 6 x step + 2 x text, pair
};

Bytes scheduleTopPack();
std::vector<std::pair<int32_t, Bytes>> scheduleFiles();

}  // namespace stdfix
