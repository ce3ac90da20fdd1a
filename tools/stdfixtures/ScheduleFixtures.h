#pragma once
// The schedule's layout pack 238 ("schedule_top"): its "layout" (the carrier, item 0, with the
// calendar on part 1 and the month selector on part 2) and "parts": the calendar, item 0 (40
// cells at parts 100 + cell, step index x 5 + column; per step the text pairs of the fixture,
// the opponent, the competition-name panel and the camp panel, and the anchors of the markers,
// the gauge, the six digits and the pictures), the month selector, item 192 (the cell part 10, the
// month's text pair 11 and 12, "L_move" and "R_move"), the five column frames 199, 201, 203, 266,
// 268 and the markers: promotion 210 (animations 211..214), result 168 (169..171), side 186 (187,
// 188), colour 189, gauge 235 (236..244), digit 253 (254..264), competition-name panel 272 and camp
// panel 205 (206, 207). Tool module; it uses the layout builders of StdFixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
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
    static constexpr int32_t kLogo = 550;              // + step: the small competition logo
    static constexpr int32_t kEmblem = 560;            // + step: the opponent's small emblem
    static constexpr int32_t kCampFlag = 570;          // + step: a camp panel's flag
    static constexpr int32_t kCampEmblem = 580;        // + step: its partner's emblem
};

Bytes scheduleTopPack();
// Pack 171 ("game_end"): "game_end_layout" (item 0, its child parts 1 and 2) and
// "game_end_parts": the result panels' view items 0 (text pairs 2-3, 6-7, 8-9, emblems 4 and 5,
// totals 10 and 11, score panels 12, 13, 14) and 15 (the same 15 higher), each with the digit
// places 56-59, 62-69 and 72-81; the total digit 30 (animations 31-40), the score digit 42
// (43-52) and the score panels 54, 60 and 70.
Bytes gameEndPack();
// Pack 236 ("promotion"), the competition entry list's "promo_menu_layout" (the list, item 2:
// the frame's place 3, rows 4..10, the bar 12 on its track 15..16, the arrows 13 and 14) and
// "promo_menu_parts" (frame 35, row 38 with its cursor place 41 and text 42..43, the end row 44
// with its cursor place 47 and texts 48..53, arrow 54, bar 59, knob 61, cursors 63 and 65).
Bytes promotionPack();
// Pack 151 ("competition_detail"): "layout" (item 0, its child parts 1 and 2) and "parts": the
// information views' items 0 (message places 2, 4, 6; text pairs 8-23; the plate's place 24
// and its places 25-42; the logo's place 45 and its places 46-62) and 66 (68, 70, 72; 74-81;
// 82 and 83-100; 103 and 104-120), and the plate 124 (animations 125-144).
Bytes competitionDetailPack();
// File 419 ("TXT_COMPE_DATA"): a pack of three message tables, each with a label text for
// every competition 0..23.
Bytes competitionTextFile();
// The picture frames the common pack gains: "competition_logo_s" (item 0, 16 x 16) and
// "competition_logo_m" (item 0, 32 x 32).
std::vector<NamedLayout> scheduleCommonLayouts();
std::vector<std::pair<int32_t, Bytes>> scheduleFiles();

}  // namespace stdfix
