#include "standard/matchui/MatchMarkerPoints.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "standard/matchui/tests/MatchControlTestSupport.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CameraSet.h"

namespace {

class MarkerPoints : public MatchControlTest {
  protected:
    // The console's viewport (480 x 272 about the GE's centre) and the presentation camera.
    void SetUpCameras() {
        cameras_.viewport = GeViewport{240, -136, 1, 2048, 2048, 0, 1808, 1912};
        MatchPresentationView::SetupCamera(cameras_);
        ASSERT_NE(cameras_.GetSlot(6), nullptr);
        cameras_.ApplyCamera(*cameras_.GetSlot(6));
    }
    // The snapshot entry of a side's line-up slot, at the end the side plays to.
    PkbPositionSnapshot::Entry* Entry(int32_t side, int32_t slot) {
        const int32_t ref[2] = {core_->GetSituation()->GetEndOfSide(side), slot};
        return core_->GetPositionSnapshot()->GetEntry(ref);
    }
    CameraSet cameras_;
};

// The presentation camera sees the pitch from beside its near touch line (x = -34): nearer
// players lower on the screen, +z to the right; a player faces right when his facing points
// along +z. Slots without a player or without a placed body get no marker; the role-6 player
// takes marker 27, the others 4, and each carries his squad number.
TEST_F(MarkerPoints, PlacedPlayersAreProjectedThroughThePresentationCamera) {
    SetUpCameras();
    float centre[3];
    ASSERT_EQ(cameras_.WorldToScreen(centre, WqVector{-11, 0, 0, 1}), 1);
    EXPECT_NEAR(centre[0], 240.0f, 0.01f);
    EXPECT_NEAR(centre[1], 136.0f, 0.01f);

    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            ASSERT_NE(Entry(side, slot), nullptr);
            Entry(side, slot)->active = 0;
        }
    }
    const int32_t role = core_->GetTeamState(0)->GetDefaultRoleSlot();
    ASSERT_GE(role, 0);
    const int32_t other = role == 1 ? 2 : 1;
    struct Place {
        int32_t side, slot;
        float x, z;
        int32_t facing;
        int32_t state;
        bool marker, right;
    };
    const Place places[] = {
        {0, role, -30, -20, 0, 0, true, true},       // near, left of the centre, facing +z
        {0, other, 30, -20, 32768, 0, true, false},  // far, facing -z
        {1, 5, 0, 40, 0, 0, true, true},             // right of the centre
        {1, 6, 0, -40, 0, -1, false, false},         // no body placed yet
    };
    for (const Place& p : places) {
        PkbPositionSnapshot::Entry* e = Entry(p.side, p.slot);
        *e = PkbPositionSnapshot::Entry{};
        e->active = 1;
        e->position[0] = p.x;
        e->position[2] = p.z;
        e->facing = p.facing;
        e->state = p.state;
    }
    PkbPlayer* numbered = core_->GetTeam(0)->GetPlayerBySlot(other);
    ASSERT_NE(numbered, nullptr);
    ASSERT_NE(numbered->GetMember(), nullptr);
    numbered->GetMember()->shirt_number = 9;

    MatchPresentationView::MarkerPoint points[22];
    MatchMarkerPoints(*core_, cameras_, points);
    int32_t shown = 0;
    for (const MatchPresentationView::MarkerPoint& p : points) {
        shown += p.enabled;
    }
    EXPECT_EQ(shown, 3);
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << "side " << p.side << " slot " << p.slot);
        const MatchPresentationView::MarkerPoint& m = points[p.side * 11 + p.slot];
        EXPECT_EQ(m.enabled != 0, p.marker);
        if (p.marker) {
            EXPECT_EQ(m.facingRight != 0, p.right);
            EXPECT_EQ(m.animation, p.side == 0 && p.slot == role ? 27 : 4);
        }
    }
    const auto& near = points[role];
    const auto& far = points[other];
    EXPECT_GT(near.y, far.y);
    EXPECT_LT(near.x, 240);
    EXPECT_GT(points[11 + 5].x, 240);
    EXPECT_EQ(far.squadNumber, 9);
    EXPECT_GE(far.line, 0);
    EXPECT_LE(far.line, 3);
}

// The ball is projected with its ground point below it (height 0); its ground speed leaves out
// the vertical velocity; a ball that does not project has no point.
TEST_F(MarkerPoints, TheBallAndItsGroundPoint) {
    SetUpCameras();
    PkbPositionSnapshot* snapshot = core_->GetPositionSnapshot();
    const float position[3] = {-11, 2, 0};
    const float velocity[3] = {0.3f, -5.0f, 0.4f};
    std::copy(position, position + 3, snapshot->ballPosition);
    std::copy(velocity, velocity + 3, snapshot->ballVelocity);
    MatchPresentationView::BallPoint ball;
    MatchBallPoint(*core_, cameras_, &ball);
    ASSERT_EQ(ball.enabled, 1);
    EXPECT_NEAR(ball.groundX, 240.0f, 0.01f);
    EXPECT_NEAR(ball.groundY, 136.0f, 0.01f);
    EXPECT_NEAR(ball.x, 240.0f, 0.01f);
    EXPECT_LT(ball.y, ball.groundY - 5);
    EXPECT_FLOAT_EQ(ball.groundSpeed, 0.5f);

    const float eye[3] = {-52, 41, 0};  // no projection at the eye itself
    std::copy(eye, eye + 3, snapshot->ballPosition);
    MatchBallPoint(*core_, cameras_, &ball);
    EXPECT_EQ(ball.enabled, 0);
}

}  // namespace
