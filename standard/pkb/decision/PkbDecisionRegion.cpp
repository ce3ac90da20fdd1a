// The rectangle each side spreads its formation over: it slides with the ball and changes size
// with the ball's position and the side's shape.
#include <algorithm>
#include <cmath>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbPitch.h"

namespace {

// The line through (p0, a) and (p1, b) at p, kept between a and b.
float Lerp(float p, float p0, float a, float p1, float b) {
    // The order of a and b is free, hence the min and max. Beyond the ends the nearer end value
    // holds: Lerp(40, 0, 1, 34, 0.75) would be about 0.706 and gives 0.75. Equal p0 and p1 return
    // a, avoiding a division by zero.
    const float v = p1 != p0 ? a + (b - a) * (p - p0) / (p1 - p0) : a;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

// Starts from the plain position and replaces it with the re-anchored root of the action's motion.
// Without a row, or with a variant outside 0 to 3, the plain position remains.
void PkbDecision::RootPoint(float out[3], const PkbPlacement& placement, const PkbSnapshot& frame) {
    std::copy(placement.position, placement.position + 3, out);
    const PkbActionKindRow* row = PkbActionKindTable::Row(frame.action.tail.actionKind);
    if (row == nullptr) {
        return;
    }
    const int32_t variant = PkbActionSystem::ChooseMotionVariant(row->motion, placement.reference);
    if (variant >= 0 && variant <= 3) {
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, row->motion, variant);
        PkbPlacement root;
        PkbActionSystem::Reanchor(&root, placement, info, 255);
        std::copy(root.position, root.position + 3, out);
    }
}

// Sizes the rectangle from the ball's place, then slides it. Attacking with L = 105, W = 68 and
// the root point at x = 17, z = 0 in the side's frame: width 68 * 0.875 = 59.5, depth 105 *
// 0.6625, about 69.6, so x runs from -27.6 to 31.9 and z from about -29.5 to 40.
int32_t PkbDecision::ComputeRegion(float region[4], int32_t shape, int32_t side,
                                   const PkbPlacement& anchor, const PkbSnapshot* frame) const {
    if (region == nullptr || frame == nullptr || (side != 0 && side != 1)) {
        return 0;
    }
    const float L = PitchValue(4), W = PitchValue(5);
    float p[3];
    RootPoint(p, anchor, *frame);
    const float k = side == 1 ? -1.0f : 1.0f;
    const float px = p[0] * k, pz = p[2] * k;
    const bool attacking = shape == 0;
    const float t = attacking ? Lerp(std::fabs(px), 0.0f, 1.0f, W * 0.5f, 0.75f)
                              : Lerp(std::fabs(px), 0.0f, 0.7f, W * 0.5f, 0.65f);
    const float a = attacking ? Lerp(pz, -L * 0.5f, 0.65f, L * 0.5f, 0.675f)
                              : Lerp(pz, -L * 0.5f, 0.475f, L * 0.5f, 0.7f);
    const float Dw = W * t, Dd = L * a;
    float Fz = 0.1f * L - L * 0.5f, Ez = L * 0.5f - Dd;
    if (!attacking) {
        const auto* tactics =
            dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
        const float c4 =
            tactics != nullptr ? tactics->GetSetting4Factor(frame->teamOfSide[side]) : 0.0f;
        // A larger factor moves the defending region's limits forward at both ends. With L = 100,
        // going from 0 to 0.05 lifts the near limit from -47.5 to -42.5 and cuts the gap at the
        // far end from 10 to 5.
        Ez = L * 0.5f - L * std::clamp(0.1f - c4, 0.0f, 1.0f) - Dd;
        Fz = L * std::clamp(0.025f + c4, 0.0f, 1.0f) - L * 0.5f;
    }
    // With the ball on either touchline the rectangle's edge meets that same line, so the slide
    // keeps its width inside the pitch.
    const float xmin = Lerp(px, -W * 0.5f, -W * 0.5f, W * 0.5f, W * 0.5f - Dw);
    const float zmin = Lerp(pz, -L * 0.5f, Fz, L * 0.5f, Ez);
    region[0] = zmin;
    region[1] = zmin + Dd;
    region[2] = xmin;
    region[3] = xmin + Dw;
    return 1;
}

// Takes the anchor and shape from the situation code already stored in the record. Code 1 centres
// the region on the pitch; the listed codes keep the ball as anchor but swap the shape, so an
// attack plan can use the defending rectangle and the reverse.
int32_t PkbDecision::ChooseRegionAnchor(float region[4], int32_t planKind, int32_t side,
                                        const PkbSnapshot* frame,
                                        const PkbDecisionRecord* record) const {
    if (region == nullptr || frame == nullptr || record == nullptr) {
        return 0;
    }
    PkbPlacement anchor = frame->outcome.ball;
    int32_t shape = planKind;
    const int32_t code = planKind == 0 ? record->attack.situation : record->defence.situation;
    if (code == 1) {
        const PkbVec3 c = views_.pitch != nullptr ? views_.pitch->centre : PkbVec3{0, 0, 0};
        anchor = {{c.x, c.y, c.z}, frame->side == 1 ? 32768 : 0, 255};
    } else if (planKind == 0 && (code == 4 || code == 5 || code == 7)) {
        shape = 1;
    } else if (planKind == 1 && (code == 15 || code == 16 || code == 18)) {
        shape = 0;
    }
    return ComputeRegion(region, shape, side, anchor, frame);
}

int32_t PkbDecision::AnchorFreshRegion(float region[4], int32_t planKind, int32_t side,
                                       const PkbSnapshot* frame) const {
    if (region == nullptr || frame == nullptr || (side != 0 && side != 1)) {
        return 0;
    }
    const float L = PitchValue(4), k = side == 1 ? -1.0f : 1.0f;
    PkbPlacement anchor = frame->outcome.ball;
    int32_t shape = planKind;
    switch (frame->restart.kind) {
        case 0:
            anchor.position[0] = 0.0f;
            anchor.position[1] = 0.0f;
            // Both sides use the defending shape, each anchored in its own half. With L = 104 the
            // attack anchors at -13 and the defence at -39; the factor k cancels the one
            // ComputeRegion applies.
            anchor.position[2] = (planKind == 0 ? -L / 8.0f : -3.0f * L / 8.0f) * k;
            shape = 1;
            break;
        case 1:
        case 2:
        case 4:
        case 5:
            break;
        case 3:
            anchor = {{0.0f, 0.0f, 0.0f}, side == 1 ? 32768 : 0, 255};
            break;
        default:
            // The region is untouched here, and the 0 tells SidePlan to use ChooseRegionAnchor
            // instead.
            return 0;
    }
    return ComputeRegion(region, shape, side, anchor, frame);
}
