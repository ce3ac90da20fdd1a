#include "tools/stdfixtures/ScheduleFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
// Columns: fixture, opponent, promotions, two-week camp, three-week camp.
constexpr float kColumnX[5] = {8, 150, 292, 342, 406};
constexpr int16_t kColumnW[5] = {138, 138, 46, 60, 60};
constexpr uint32_t kColumnColour[5] = {0xFF304860u, 0xFF304860u, 0xFF405030u, 0xFF503840u,
                                       0xFF503840u};
constexpr int32_t kFrames[5] = {199, 201, 203, 266, 268};

float RowY(int32_t step) {
    return 36.0f + 28.0f * static_cast<float>(step);
}

}  // namespace

Bytes scheduleTopPack() {
    using P = ScheduleCalendarParts;
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> layout = {colouredItem("schedule_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 0, 0}, {2, 180, 6}}, states, kTicks)};
    std::vector<ItemPart> cal;
    for (int32_t step = 0; step < 8; ++step) {
        const float y = RowY(step);
        for (int32_t col = 0; col < 5; ++col) {
            cal.push_back({P::kCell + step * 5 + col, kColumnX[col], y, kColumnColour[col],
                           kColumnW[col], 24});
        }
        cal.push_back({P::kFixtureText + 2 * step, kColumnX[0] + 20, y + 4});
        cal.push_back({P::kFixtureText + 2 * step + 1, kColumnX[0] + 136, y + 20});
        cal.push_back({P::kOpponentText + 2 * step, kColumnX[1] + 20, y + 4});
        cal.push_back({P::kOpponentText + 2 * step + 1, kColumnX[1] + 136, y + 20});
        cal.push_back({P::kCompetitionText + 2 * step, kColumnX[0] + 4, y + 4});
        cal.push_back({P::kCompetitionText + 2 * step + 1, kColumnX[1] + 136, y + 20});
        for (int32_t e = 0; e < 2; ++e) {
            cal.push_back({P::kPromotion + 2 * step + e, kColumnX[2] + 4 + 22.0f * e, y + 4});
        }
        cal.push_back({P::kSide + step, kColumnX[0] + 2, y + 2});
        cal.push_back({P::kResult + step, kColumnX[1] + 120, y + 2});
        cal.push_back({P::kColour + step, kColumnX[0] + 2, y + 14});
        cal.push_back({P::kGauge + step, kColumnX[1] + 4, y + 16});
        for (int32_t d = 0; d < 6; ++d) {
            cal.push_back({P::kDigit + 6 * step + d, kColumnX[1] + 100 - 6.0f * d, y + 16});
        }
        cal.push_back({P::kCompetitionPanel + step, kColumnX[0], y});
        cal.push_back({P::kCampPanel + step, kColumnX[3], y});
        for (int32_t t = 0; t < 3; ++t) {
            const float ty = y + 4 + 14.0f * t;
            cal.push_back({P::kCampText + 6 * step + 2 * t, kColumnX[3] + 4, ty});
            cal.push_back({P::kCampText + 6 * step + 2 * t + 1, kColumnX[4] + 56, ty + 12});
        }
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("calendar", 0, 472, 262, 0xFF182028u, cal, states, kTicks),
        colouredItem("month_select", 192, 120, 24, 0xFF284058u,
                     {{10, 0, 0}, {11, 8, 4}, {12, 112, 20}}, states, kTicks, {"L_move", "R_move"}),
        colouredItem("promotion_mark", 210, 18, 18, 0xFFE0A040u, {}, idRange(211, 214), kTicks),
        colouredItem("result_mark", 168, 14, 14, 0xFFE0E0E0u, {}, idRange(169, 171), kTicks),
        colouredItem("side_mark", 186, 10, 10, 0xFF80C0FFu, {}, {187, 188}, kTicks),
        colouredItem("colour_mark", 189, 10, 8, 0xFFFFFFFFu, {}, {0x10000}, kTicks),
        colouredItem("gauge", 235, 60, 6, 0xFF40E040u, {}, idRange(236, 244), kTicks),
        colouredItem("digit", 253, 5, 8, 0xFFFFFFFFu, {}, idRange(254, 264), kTicks),
        colouredItem("competition_panel", 272, 280, 24, 0xFF606020u, {}, {0x10000}, kTicks),
        colouredItem("camp_panel", 205, 124, 104, 0xFF806030u, {}, {206, 207}, kTicks),
    };
    for (int32_t col = 0; col < 5; ++col) {
        parts.push_back(colouredItem("frame_" + std::to_string(col), kFrames[col], kColumnW[col],
                                     24, 0x80FFFF40u, {}, states, kTicks));
    }
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

std::vector<std::pair<int32_t, Bytes>> scheduleFiles() {
    return {{238, scheduleTopPack()}};
}

}  // namespace stdfix
