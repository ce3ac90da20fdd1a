// The visibility request of a unit through the battle collision server.
#include <gtest/gtest.h>

#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

using namespace unittest;

class SlgUnitVisibilityTest : public UnitTestBase {};

TEST_F(SlgUnitVisibilityTest, AUnitWithoutCheckPointsIsLookedAtTenAboveItsPosition) {
    Soldier* u = unit(0);
    *u->GetPositionRef() = {30.0f, 0.0f, 40.0f, 1.0f};
    u->MarkMatrixDirty();
    const SvVector eye = {0.0f, 0.0f, 0.0f, 1.0f};
    // No collision server: no request.
    EXPECT_EQ(SlgUtilRequestGetVisibleUnitRate(&eye, u, -1, 1, 0), 0);
    auto* server = new SlgCollisionServer(root_);
    const int32_t id = SlgUtilRequestGetVisibleUnitRate(&eye, u, -1, 1, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(server->GetRequestCount(), 1);
    EXPECT_EQ(server->GetResult(id), nullptr) << "cast in the frame's step";
    frame();
    // Nothing stands in the way (no collision actors): one no-hit record.
    const SlgCollisionResult* r = server->GetResult(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->record.valid, 0);
    EXPECT_EQ(server->ReleaseResult(id), 1);
    // A unit without a member cannot be asked for.
    EXPECT_EQ(SlgUtilRequestGetVisibleUnitRate(nullptr, u, -1, 0, 0), 0);
    server->Kill();
    frame();
}

}  // namespace
