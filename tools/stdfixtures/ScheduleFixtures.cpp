#include "tools/stdfixtures/ScheduleFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
// Columns: fixture, opponent, promotions, two-week camp, three-week camp.
constexpr float kColumnX[5] = {4, 90, 176, 214, 260};
constexpr int16_t kColumnW[5] = {84, 84, 36, 44, 44};
constexpr uint32_t kColumnColour[5] = {0xFF304860u, 0xFF304860u, 0xFF405030u, 0xFF503840u,
                                       0xFF503840u};
constexpr int32_t kFrames[5] = {199, 201, 203, 266, 268};

float RowY(int32_t step) {
    return 26.0f + 20.0f * static_cast<float>(step);
}

}  // namespace

Bytes scheduleTopPack() {
    using P = ScheduleCalendarParts;
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> layout = {colouredItem("schedule_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 166, 4}, {2, 250, 8}}, states, kTicks)};
    std::vector<ItemPart> cal;
    for (int32_t step = 0; step < 8; ++step) {
        const float y = RowY(step);
        for (int32_t col = 0; col < 5; ++col) {
            cal.push_back({P::kCell + step * 5 + col, kColumnX[col], y, kColumnColour[col],
                           kColumnW[col], 18});
        }
        cal.push_back({P::kFixtureText + 2 * step, kColumnX[0] + 12, y + 2});
        cal.push_back({P::kFixtureText + 2 * step + 1, kColumnX[0] + 82, y + 16});
        cal.push_back({P::kOpponentText + 2 * step, kColumnX[1] + 12, y + 2});
        cal.push_back({P::kOpponentText + 2 * step + 1, kColumnX[1] + 82, y + 12});
        cal.push_back({P::kCompetitionText + 2 * step, kColumnX[0] + 4, y + 2});
        cal.push_back({P::kCompetitionText + 2 * step + 1, kColumnX[1] + 82, y + 16});
        for (int32_t e = 0; e < 2; ++e) {
            cal.push_back({P::kPromotion + 2 * step + e, kColumnX[2] + 2 + 17.0f * e, y + 2});
        }
        cal.push_back({P::kSide + step, kColumnX[0] + 1, y + 1});
        cal.push_back({P::kResult + step, kColumnX[1] + 72, y + 2});
        cal.push_back({P::kColour + step, kColumnX[0] + 1, y + 10});
        cal.push_back({P::kGauge + step, kColumnX[1] + 2, y + 13});
        for (int32_t d = 0; d < 6; ++d) {
            cal.push_back({P::kDigit + 6 * step + d, kColumnX[1] + 74 - 6.0f * d, y + 12});
        }
        cal.push_back({P::kCompetitionPanel + step, kColumnX[0], y});
        cal.push_back({P::kCampPanel + step, kColumnX[3], y});
        for (int32_t t = 0; t < 3; ++t) {
            const float ty = y + 2 + 12.0f * t;
            cal.push_back({P::kCampText + 6 * step + 2 * t, kColumnX[3] + 2, ty});
            cal.push_back({P::kCampText + 6 * step + 2 * t + 1, kColumnX[4] + 42, ty + 10});
        }
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("calendar", 0, 308, 190, 0xFF182028u, cal, states, kTicks),
        colouredItem("month_select", 192, 64, 18, 0xFF284058u,
                     {{10, 0, 0}, {11, 8, 2}, {12, 56, 16}}, states, kTicks, {"L_move", "R_move"}),
        colouredItem("promotion_mark", 210, 14, 14, 0xFFE0A040u, {}, idRange(211, 214), kTicks),
        colouredItem("result_mark", 168, 10, 10, 0xFFE0E0E0u, {}, idRange(169, 171), kTicks),
        colouredItem("side_mark", 186, 8, 8, 0xFF80C0FFu, {}, {187, 188}, kTicks),
        colouredItem("colour_mark", 189, 8, 6, 0xFFFFFFFFu, {}, {0x10000}, kTicks),
        colouredItem("gauge", 235, 40, 4, 0xFF40E040u, {}, idRange(236, 244), kTicks),
        colouredItem("digit", 253, 4, 6, 0xFFFFFFFFu, {}, idRange(254, 264), kTicks),
        colouredItem("competition_panel", 272, 170, 18, 0xFF606020u, {}, {0x10000}, kTicks),
        colouredItem("camp_panel", 205, 90, 78, 0xFF806030u, {}, {206, 207}, kTicks),
    };
    for (int32_t col = 0; col < 5; ++col) {
        parts.push_back(colouredItem("frame_" + std::to_string(col), kFrames[col], kColumnW[col],
                                     18, 0x80FFFF40u, {}, states, kTicks));
    }
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

std::vector<std::pair<int32_t, Bytes>> scheduleFiles() {
    return {{238, scheduleTopPack()}};
}

}  // namespace stdfix
