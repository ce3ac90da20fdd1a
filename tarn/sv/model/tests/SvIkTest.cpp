/*
 * Solves short IK chains built in memory and checks the resulting poses. The fixture lays chain
 * data out in a guest buffer, the solver changes a pose in place, and the position of node 2 or a
 * byte comparison with the starting column shows what moved. The solver borrows scratch memory, so
 * the fixture sets that up before each test and resets it afterwards. The angle clamp and the
 * debug point list need neither and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/sv/model/SvIk.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/IkBuilder.h"

namespace {

using tarnfix::IkChainSpec;

// Nodes 0, 1, 2 each one unit above their parent, unturned.
std::vector<SvJointPose> column() {
    std::vector<SvJointPose> pose(3);
    for (auto& p : pose)
        p = {{0, 1, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    pose[0].t = {0, 0, 0, 1};
    return pose;
}

// Position of node 2 from the pose (the column's chain).
SvVector tip(const std::vector<SvJointPose>& pose) {
    // Each step moves by the node's translation inside its parent's turned frame and then turns,
    // so a joint's rotation moves only the nodes after it. The quaternion is normalised into a
    // copy, which leaves the pose untouched for later byte comparisons.
    SvMatrix m;
    SvMtxIdentity(&m);
    for (int i = 0; i < 3; ++i) {
        SvMtxTranslateInPlace(&m, &pose[i].t);
        SvQuat q;
        SvQuatNormalize(&q, &pose[i].r);
        SvMtxRotateQuat(&m, &m, &q);
    }
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1};
}

class SvIkTest : public ::testing::Test {
  protected:
    void SetUp() override { SvScratchInit(scratch_.data(), uint32_t(scratch_.size())); }
    void TearDown() override { SvScratchReset(); }
    // The chain data holds guest addresses, so it is laid out for the buffer's own address before
    // being copied there. Each call replaces the buffer and bytes_, so a pointer from an earlier
    // call must not be used after the next one.
    const SvIkData* data(const std::vector<IkChainSpec>& chains) {
        buffer_ = std::make_unique<tarnfix::GuestBuffer>(size_t(4096));
        const tarnfix::Bytes b = tarnfix::ikData(chains, buffer_->address());
        std::memcpy(buffer_->data(), b.data(), b.size());
        bytes_ = uint32_t(b.size());
        return buffer_->as<SvIkData>();
    }
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(8192);
    std::unique_ptr<tarnfix::GuestBuffer> buffer_;
    uint32_t bytes_ = 0;
};

// Angles are 65536 units to a turn: 0xF000 wraps to -0x1000 and passes, while 0x3000 needs no wrap
// and is cut to 0x2000.
TEST(SvIkClamp, AnglesWrapAroundTheCentreThenClamp) {
    const SvIkLimit l = {0, -0x2000, 0x2000};
    const struct {
        int32_t in, want;
    } cases[] = {{0xF000, -0x1000}, {0x3000, 0x2000}, {-0x3000, -0x2000},
                 {0x1000, 0x1000},  {0x10000, 0},     {-0xF000, 0x1000}};
    for (const auto& c : cases)
        EXPECT_EQ(SvIkClampAngle(c.in, &l), c.want) << std::hex << c.in;
}

TEST_F(SvIkTest, ChainReachesAReachableTargetInLimitedSteps) {
    const SvIkData* d = data({{{{0}, {1}, {2}}, {}}});
    ASSERT_EQ(SvIkDataCheck(d, bytes_, 3), 1);
    const SvVector target = {1, 1, 0, 1};
    // One iteration turns the middle joint by about 15 degrees (2730 units) only: the cut is a
    // linear blend from the identity, a little short of the arc.
    std::vector<SvJointPose> once = column();
    ASSERT_EQ(SvIkRun(once.data(), d, 0, &target, 1, 1.0f), 1);
    const SvVector t1 = tip(once);
    // Node 1 is expected to stay at (0, 1, 0), so subtracting 1 from y gives the link from node 1
    // to node 2, and the angle is measured from +Y towards +X.
    const float turned = std::atan2(t1.x, t1.y - 1.0f) * kSvUnitsPerRadian;
    EXPECT_GT(turned, 2200.0f);
    EXPECT_LE(turned, 2730.0f);
    // Enough iterations reach it; the translations stay.
    std::vector<SvJointPose> pose = column();
    ASSERT_EQ(SvIkRun(pose.data(), d, 0, &target, 20, 1.0f), 1);
    const SvVector t = tip(pose);
    EXPECT_LT((t.x - 1) * (t.x - 1) + (t.y - 1) * (t.y - 1) + t.z * t.z, 0.01f);
    EXPECT_EQ(pose[1].t.y, 1.0f);
    EXPECT_EQ(SvScratchGetUsed(), 0u);
}

TEST_F(SvIkTest, WeightIsClampedAndTwoJointsTurnNothing) {
    const SvIkData* d = data({{{{0}, {1}, {2}}, {}}, {{{1}, {2}}, {}}});
    const SvVector target = {1, 1, 0, 1};
    std::vector<SvJointPose> one = column(), over = column(), none = column();
    SvIkRun(one.data(), d, 0, &target, 20, 1.0f);
    SvIkRun(over.data(), d, 0, &target, 20, 1.7f);
    SvIkRun(none.data(), d, 0, &target, 20, 0.0f);
    EXPECT_EQ(std::memcmp(one.data(), over.data(), 3 * sizeof(SvJointPose)), 0);
    const std::vector<SvJointPose> start = column();
    EXPECT_EQ(std::memcmp(none.data(), start.data(), 3 * sizeof(SvJointPose)), 0);
    std::vector<SvJointPose> pair = column();
    SvIkRun(pair.data(), d, 1, &target, 20, 1.0f);
    EXPECT_EQ(std::memcmp(pair.data(), start.data(), 3 * sizeof(SvJointPose)), 0);
    // Limits hold the middle joint's Z turn at 0x1000.
    tarnfix::IkJointSpec limited{1, {}};
    // 0x1000 is 22.5 degrees, well short of the quarter turn the target asks for, so the joint
    // must end on its limit. The sign is dropped because either end of the range is accepted.
    limited.limits[2] = {0, -0x1000, 0x1000};
    const SvIkData* l = data({{{{0}, limited, {2}}, {}}});
    std::vector<SvJointPose> held = column();
    SvIkRun(held.data(), l, 0, &target, 20, 1.0f);
    SvRot r;
    SvQuatToRotXYZ(&r, &held[1].r);
    EXPECT_NEAR(std::abs(r.z), 0x1000, 8);
}

TEST_F(SvIkTest, RequestsRunOnlyEnabledChains) {
    const SvIkData* d = data({{{{0}, {1}, {2}}, {}}});
    SvIkRequest req{};
    req.target = {1, 1, 0, 1};
    req.weight = 1.0f;
    req.iterations = 20;
    std::vector<SvJointPose> pose = column();
    // The zeroed request leaves the chain disabled. The call still returns 1, so the return value
    // does not tell whether a chain ran.
    EXPECT_EQ(SvModelRunIk(d, &req, pose.data()), 1);
    const std::vector<SvJointPose> start = column();
    EXPECT_EQ(std::memcmp(pose.data(), start.data(), 3 * sizeof(SvJointPose)), 0);
    req.enabled = 1;
    SvModelRunIk(d, &req, pose.data());
    EXPECT_NE(std::memcmp(pose.data(), start.data(), 3 * sizeof(SvJointPose)), 0);
}

TEST_F(SvIkTest, DataOutsideItsBlockOrNodesIsRefused) {
    const SvIkData* d = data({{{{0}, {1}, {2}}, {1}}});
    EXPECT_EQ(SvIkDataCheck(d, bytes_, 3), 1);
    EXPECT_EQ(SvIkDataCheck(d, bytes_, 2), 0);       // node 2 missing
    EXPECT_EQ(SvIkDataCheck(d, bytes_ - 16, 3), 0);  // the path lies past the block
    auto* chain = const_cast<SvIkChain*>(d->chains.get());
    chain->jointCount = 1000;
    EXPECT_EQ(SvIkDataCheck(d, bytes_, 3), 0);
    // The valid count is put back so that the next refusal can come only from the negative chain
    // count.
    chain->jointCount = 3;
    const_cast<SvIkData*>(d)->chainCount = -1;
    EXPECT_EQ(SvIkDataCheck(d, bytes_, 3), 0);
}

TEST(SvIkDebug, KeepsTheFirstThirtyTwoPoints) {
    SvIkDebugReset();
    for (int i = 0; i < 40; ++i) {
        const SvVector p = {float(i), 0, 0, 1};
        SvIkDebugPoint(&p, 0xFF000000u | uint32_t(i), 1.0f);
    }
    EXPECT_EQ(SvIkDebugCount(), 32);
    EXPECT_EQ(SvIkDebugGet(31)->position.x, 31.0f);
    EXPECT_EQ(SvIkDebugGet(32), nullptr);
    SvIkDebugReset();
    EXPECT_EQ(SvIkDebugCount(), 0);
}

}  // namespace
