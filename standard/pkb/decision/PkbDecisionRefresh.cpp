// Writing a side plan's points into the positions block the later passes of a step read.
#include <algorithm>

#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/model/PkbPitch.h"

// Rewrites the ball and one side of the block from a plan: 0 is the attack of frame->side, 1 the
// defence of the other side. If the action system or an argument is missing, the block is left as
// it was.
void PkbDecision::RefreshPositions(PkbPositions* positions, const PkbDecisionRecord* record,
                                   const PkbSnapshot* frame, int32_t plan, int32_t mode) const {
    const auto* actions = dynamic_cast<const PkbActionSystem*>(GetComponent(PkbActionSystem::kId));
    if (positions == nullptr || record == nullptr || frame == nullptr || actions == nullptr ||
        (plan != 0 && plan != 1) || (frame->side != 0 && frame->side != 1)) {
        return;
    }
    PkbPositions& p = *positions;
    PkbScheduleGroup ball{};
    actions->GetBallStartPoint(&ball, nullptr, nullptr, *frame);
    p.ballNow.time = ball.time;
    std::copy(ball.position, ball.position + 3, p.ballNow.position);
    p.ballNow.facing = 0;
    p.ballNow.state = 255;
    p.ballNow.variant = 0;
    // No movement is predicted here: the ball has the same pose now and at the action, and so do
    // the players below.
    p.ballAtAction = p.ballNow;

    const int32_t side = plan == 0 ? frame->side : 1 - frame->side;
    const PkbSidePlan& sidePlan = plan == 0 ? record->attack : record->defence;
    const int32_t base =
        (views_.pitch != nullptr ? static_cast<int32_t>(views_.pitch->zeroValue) : 0) +
        (side == 1 ? 32768 : 0);
    for (int32_t e = 0; e < 11; ++e) {
        const PkbPlanSlot& slot = sidePlan.slots[e];
        PkbPoseGroup& g = p.players[side][e].now;
        // Mode 1 takes the target as it stands, including changes made since the cell was chosen.
        // Otherwise the centre of the second cell is used, or the origin if there is none.
        if (mode == 1) {
            std::copy(slot.target, slot.target + 3, g.position);
        } else if (grid_ == nullptr || grid_->CellCentre(g.position, slot.secondCell) == 0) {
            g.position[0] = g.position[1] = g.position[2] = 0.0f;
        }
        const float dx = frame->outcome.ball.position[0] - g.position[0];
        const float dz = frame->outcome.ball.position[2] - g.position[2];
        // Players face the ball unless they are within 0.05 of it (0.0025 is the square), where
        // the direction means little: dx = dz = 0.03 gives 0.0018 and the side's base facing.
        g.facing = dx * dx + dz * dz >= 0.0025f ? PkbActionSystem::AngleOf(dx, dz) : base;
        g.state = 255;
        p.players[side][e].atAction = g;
    }
    // The line of the plan's active slots.
    actions->ComputeDefenceLine(&p.lines[side], p, side, *frame, *record);
    PkbDefenceLine& line = p.lines[side];
    std::copy(line.now.player, line.now.player + 3, line.atAction.player);
    std::copy(line.now.point, line.now.point + 3, line.atAction.point);
}
