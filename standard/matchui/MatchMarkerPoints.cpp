/*
 * Turns the match core's position snapshot into screen points for the presentation view, one
 * function for the player markers and one for the ball. Both reset their output first and fill it
 * only once the camera set has projected the position, so whatever is skipped stays at its
 * defaults. Nothing is kept between calls, so each result holds only for the snapshot and the
 * camera matrices at the time of the call.
 */
#include "standard/matchui/MatchMarkerPoints.h"

#include <cmath>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CameraSet.h"

namespace {

constexpr float kUnitsPerRadian = 10430.378f;
constexpr int32_t kRoleMarker = 27;
constexpr int32_t kPlainMarker = 4;

}  // namespace

void MatchMarkerPoints(PkbMatchCore& core, const CameraSet& cameras,
                       MatchPresentationView::MarkerPoint points[MatchPresentationView::kMarkers]) {
    using Point = MatchPresentationView::MarkerPoint;
    PkbPositionSnapshot* snapshot = core.GetPositionSnapshot();
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t end = core.GetSituation()->GetEndOfSide(side);
        const PkbTeamState* state = core.GetTeamState(side);
        // Without a team state the role slot is -1, which no slot equals, so the whole side gets
        // the plain marker.
        const int32_t roleSlot = state != nullptr ? state->GetDefaultRoleSlot() : -1;
        PkbTeam* team = core.GetTeam(side);
        for (int32_t slot = 0; slot < MatchPresentationView::kSlots; ++slot) {
            // With eleven slots a side, slot 3 of side 1 is point 14.
            Point& p = points[side * MatchPresentationView::kSlots + slot];
            p = Point{};
            const int32_t ref[2] = {end, slot};
            const PkbPositionSnapshot::Entry* e = snapshot->GetEntry(ref);
            // A filled slot whose body is not placed (state -1) has no position yet.
            if (e == nullptr || e->active == 0 || e->state == -1) {
                continue;
            }
            const WqVector at = {e->position[0], e->position[1], e->position[2], 1.0f};
            const float a = static_cast<float>(e->facing) / kUnitsPerRadian;
            const WqVector ahead = {at.x + std::sin(a), at.y, at.z + std::cos(a), 1.0f};
            float s[3], t[3];
            if (cameras.WorldToScreen(s, at) == 0) {
                continue;
            }
            p.enabled = 1;
            p.x = static_cast<int32_t>(s[0]);
            p.y = static_cast<int32_t>(s[1]);
            // The point one unit ahead decides the direction; when it cannot be projected, or
            // lands at the same x, the player faces right.
            p.facingRight = cameras.WorldToScreen(t, ahead) == 0 || t[0] >= s[0] ? 1 : 0;
            p.animation = slot == roleSlot ? kRoleMarker : kPlainMarker;
            const PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(slot) : nullptr;
            const SquadMember* member = player != nullptr ? player->GetMember() : nullptr;
            p.squadNumber = member != nullptr ? member->shirt_number : -1;
            p.line = member != nullptr ? player->GetLine() : 0;
        }
    }
}

void MatchBallPoint(PkbMatchCore& core, const CameraSet& cameras,
                    MatchPresentationView::BallPoint* out) {
    *out = MatchPresentationView::BallPoint{};
    const PkbPositionSnapshot* snapshot = core.GetPositionSnapshot();
    const float* at = snapshot->ballPosition;
    const float* v = snapshot->ballVelocity;
    float s[3], g[3];
    if (cameras.WorldToScreen(s, WqVector{at[0], at[1], at[2], 1.0f}) == 0 ||
        cameras.WorldToScreen(g, WqVector{at[0], 0.0f, at[2], 1.0f}) == 0) {
        return;
    }
    out->enabled = 1;
    out->x = s[0];
    out->y = s[1];
    out->groundX = g[0];
    out->groundY = g[1];
    // The vertical part is left out: a velocity of (3, 9, 4) gives 5.
    out->groundSpeed = std::sqrt(v[0] * v[0] + v[2] * v[2]);
}
