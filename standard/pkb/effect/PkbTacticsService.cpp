/*
 * Turns each side's tactic settings into effect rows, limits, weights and position shifts.
 * Settings are read through GetSetting, whose 0..4 result is a direct index into the five-entry
 * tables, with 2 as the fallback. Nothing is cached here, so a changed setting counts from the
 * next call. ApplyTactics is the one path that writes to players, through the effect service; the
 * rest are const queries. The position methods go from normalised to world coordinates, change the
 * point and convert it back, so the same bounds must serve both conversions.
 */
#include "standard/pkb/effect/PkbTacticsService.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "standard/pkb/core/PkbTacticsLists.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbSituation.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

// Attack limits, marking counts and run limits by setting; marking distances by setting.
constexpr int32_t kAttackLimit[5] = {2, 3, 5, 7, 8};
constexpr int32_t kMarkingCount[5] = {10, 9, 9, 8, 7};
// Indexed by setting 2, whereas the two tables above go by setting 0; the marking distances below
// go by setting 3.
constexpr int32_t kRunLimit[5] = {4, 3, 2, 2, 1};
constexpr float kMarkingDistance[5] = {0.0f, 3.0f, 8.0f, 15.0f, 25.0f};

// Shifts along the pitch's length by setting 0 and position code: with the ball, without it.
constexpr float kLineShift[5][5][2] = {
    {{0, 0}, {-7.5f, 0}, {-5, -5}, {-5, -5}, {-2.5f, -5}},
    {{0, 0}, {-2.5f, 0}, {-2.5f, 0}, {0, -2.5f}, {0, -2.5f}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {5, 0}, {5, 0}, {2.5f, 0}, {0, 2.5f}},
    {{0, 0}, {10, 0}, {7.5f, 0}, {5, 2.5f}, {5, 5}},
};

// Group 0 has zero shifts in every row of kLineShift, so a code of 0 or less, which also stands
// for a missing player, moves nothing. Codes 1-3, 4-6 and 7-9 form groups 1 to 3, and 10 upwards
// is group 4.
int32_t CodeGroup(int32_t code) {
    return code <= 0 ? 0 : code <= 3 ? 1 : code <= 6 ? 2 : code <= 9 ? 3 : 4;
}

}  // namespace

int32_t PkbTacticsService::GetSetting(int32_t side, int32_t i) const {
    const PkbTeamState* state = views_.TeamState(side);
    if (state == nullptr) {
        return 2;
    }
    // Only the value is clamped; the index i is handed on as it came.
    return std::clamp(state->GetTacticSetting(i), 0, 4);
}

// Applies one tactics list to a side. The cast gives null when the component registered under that
// id has another type, and then nothing is applied.
void PkbTacticsService::ApplyList(int32_t side, int32_t row, int32_t slot) {
    auto* effects = dynamic_cast<PkbEffectService*>(GetComponent(PkbEffectService::kId));
    const PkbTacticsEffectRow* list = PkbTacticsLists::GetRow(row);
    if (effects == nullptr || list == nullptr || views_.situation == nullptr) {
        return;
    }
    // The effect service is addressed by pitch end, not by side, so it gets the side's end and the
    // pair that maps each end back to its side.
    const int32_t end = views_.situation->GetEndOfSide(side);
    const int32_t pair[2] = {views_.situation->GetSideOfEnd(0), views_.situation->GetSideOfEnd(1)};
    // A code of -1 ends the list early, and at most three codes are read even if count is larger.
    for (int32_t i = 0; i < list->count && i < 3 && list->codes[i] != -1; ++i) {
        effects->ApplyToPositions(list->codes[i], slot, end, pair);
    }
}

void PkbTacticsService::ApplyTactics() {
    for (int32_t side = 0; side < 2; ++side) {
        if (views_.TeamState(side) == nullptr) {
            continue;
        }
        // Setting 2 picks list rows 1..5 and setting 1 rows 6..10, so the ranges never overlap:
        // setting 2 at 4 gives row 5, setting 1 at 0 gives row 6.
        ApplyList(side, GetSetting(side, 2) + 1, 11);
        ApplyList(side, GetSetting(side, 1) + 6, 12);
    }
}

int32_t PkbTacticsService::GetAttackLimit(int32_t side) const {
    const PkbTeam* team = views_.Team(side);
    const int32_t onPitch = (team != nullptr && team->IsBound()) ? team->CountOnPitch() : 0;
    // The table is meant for eleven players, and each one missing lowers the limit by one. Ten
    // players at setting 0 give 10 + 2 - 11 = 1. Without a bound team the count is 0 and the floor
    // makes the result 0.
    return std::max(onPitch + kAttackLimit[GetSetting(side, 0)] - 11, 0);
}

int32_t PkbTacticsService::GetMarkingCount(int32_t side) const {
    return kMarkingCount[GetSetting(side, 0)];
}

int32_t PkbTacticsService::GetRunLimit(int32_t side) const {
    return kRunLimit[GetSetting(side, 2)];
}

float PkbTacticsService::GetMarkingDistance(int32_t side) const {
    return kMarkingDistance[GetSetting(side, 3)];
}

float PkbTacticsService::GetSetting4Factor(int32_t side) const {
    return static_cast<float>(GetSetting(side, 4)) * 0.02f;
}

float PkbTacticsService::HalfLength() const {
    return views_.pitch != nullptr ? views_.pitch->GetLength() / 2.0f : 0.0f;
}

float PkbTacticsService::GetLineDepth(int32_t side) const {
    // The penalty area's depth less half the pitch's length.
    const float c = views_.pitch != nullptr ? views_.pitch->Value(6) - HalfLength() : 0.0f;
    // Setting 0 gives no depth and 4 the whole of c. With a depth of 10.2 and a half length of
    // 31.8, c is -21.6 and setting 2 gives -10.8. As c can be negative, the clamp below orders its
    // bounds with min and max.
    const float v = static_cast<float>(GetSetting(side, 5)) * c / 4.0f;
    return std::clamp(v, std::min(0.0f, c), std::max(0.0f, c));
}

PkbVec2 PkbTacticsService::ShiftForLine(const PkbVec2& position, int32_t side, int32_t playerEnd,
                                        int32_t possessionEnd, const PkbBounds& bounds,
                                        int32_t lineupSlot) const {
    PkbVec3 world;
    PkbToWorld(&world, &position, &bounds);
    PkbTeam* team = views_.Team(side);
    PkbPlayer* player = (team != nullptr && team->IsBound() && lineupSlot >= 0 && lineupSlot <= 10)
                            ? team->GetPlayerBySlot(lineupSlot)
                            : nullptr;
    const int32_t code = player != nullptr ? player->GetPositionCode() : 0;
    // Column 0 holds the shifts for the side with the ball, column 1 those without it.
    const int32_t column = playerEnd == possessionEnd ? 0 : 1;
    const float h = HalfLength();
    // The lower bound stays 6 short of the goal line at -h. The max keeps the upper bound from
    // falling below it when h is under 3, as it is without a pitch; std::clamp needs ordered
    // bounds.
    world.z = std::clamp(world.z + kLineShift[GetSetting(side, 0)][CodeGroup(code)][column],
                         6.0f - h, std::max(h, 6.0f - h));
    PkbVec2 out;
    PkbToNormalized(&out, &world, &bounds);
    return out;
}

PkbVec2 PkbTacticsService::ShiftForLevel(const PkbVec2& position, int32_t side,
                                         const PkbBounds& bounds) const {
    PkbVec3 world;
    PkbToWorld(&world, &position, &bounds);
    const PkbTeam* team = views_.Team(side);
    // Level 1 shifts nothing and also stands in for a missing team. Level 0 moves the point by +5,
    // level 2 by -5.
    const int32_t level = (team != nullptr && team->IsBound()) ? team->GetLevelNow() : 1;
    const float h = HalfLength();
    world.z =
        std::clamp(world.z + static_cast<float>(1 - level) * 5.0f, 6.0f - h, std::max(h, 6.0f - h));
    PkbVec2 out;
    PkbToNormalized(&out, &world, &bounds);
    return out;
}

PkbVec2 PkbTacticsService::PullTowardBall(const PkbVec2& position, int32_t side, int32_t end,
                                          int32_t possessionEnd, const PkbVec3& ballPoint,
                                          const PkbBounds& bounds) const {
    if (end == possessionEnd) {
        return position;
    }
    // For end 1 both axes are negated to bring the point into the ball's frame; multiplying by m
    // again after the pull undoes it.
    const float m = end == 1 ? -1.0f : 1.0f;
    PkbVec3 world;
    PkbToWorld(&world, &position, &bounds);
    world.x *= m;
    world.z *= m;
    const float dx = ballPoint.x - world.x;
    const float dz = ballPoint.z - world.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float halfWidth = views_.pitch != nullptr ? views_.pitch->GetWidth() / 2.0f : 0.0f;
    // Without a pitch record there is no width to measure against and no pull.
    const float w =
        halfWidth > 0.0f
            ? std::clamp(static_cast<float>(GetSetting(side, 3)) * 0.3f * (1.0f - d / halfWidth),
                         0.0f, 1.0f)
            : 0.0f;
    world.x = (world.x + dx * w) * m;
    world.z = (world.z + dz * w) * m;
    PkbVec2 out;
    PkbToNormalized(&out, &world, &bounds);
    return out;
}

void PkbTacticsService::FillKindWeights(int32_t out[kKindWeights], int32_t side) const {
    std::fill(out, out + kKindWeights, 0);
    auto add = [out](std::initializer_list<int32_t> group, int32_t delta) {
        for (int32_t i : group) {
            out[i] += delta;
        }
    };
    // The groups overlap, so deltas add up: index 1 is in a and c, 3 in a and d, 5 in b and c, 7
    // in b and d. With setting 1 at 0 and setting 0 at 4, index 1 ends at 10 and index 5 at 0.
    // Indexes above 14 stay 0.
    const auto a = {1, 2, 3, 14};
    const auto b = {5, 6, 7, 13};
    const auto c = {0, 1, 5};
    const auto d = {3, 4, 7};
    switch (GetSetting(side, 1)) {
        case 0:
            add(a, 5);
            add(b, -5);
            break;
        case 1:
            add(b, -5);
            break;
        case 3:
            add(a, -5);
            break;
        case 4:
            add(b, 5);
            add(a, -5);
            break;
        default:
            break;
    }
    switch (GetSetting(side, 0)) {
        case 0:
            add(d, 5);
            add(c, -5);
            break;
        case 1:
            add(c, -5);
            break;
        case 3:
            add(d, -5);
            break;
        case 4:
            add(c, 5);
            add(d, -5);
            break;
        default:
            break;
    }
}
