#include "tarn/sv/node/EffectNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/sv/node/tests/NodeOwners.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

using tarnfix::cellFloat;

namespace {

// Node data in guest memory, a heap for the node library, and an owner with its draw block.
class EffectNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        block_ =
            sceKernelAllocPartitionMemory(kPartitionUser, "nodes", PSP_SMEM_Low, 0x20000, nullptr);
        uint8_t* base = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(block_));
        cells_.emplace(guest::toGuest(base), 0x8000);
        heap_.emplace(base + 0x8000, 0x18000, 16);
        FrInitialize(&*heap_);
    }
    void TearDown() override {
        FrShutdown();
        heap_.reset();
    }
    // A node of class T over parameter cells, starting at 0 with no end.
    template <class T>
    T* make(const std::vector<uint32_t>& params, uint32_t defFlags = 0, float end = -1.0f) {
        const uint32_t def = cells_->Definition(defFlags, 0.0f, end, cells_->Cells(params));
        return owners_.make<T>(def);
    }
    // A scale or move key {x, y, z, mode 0, duration, power 1, ease 0, continue}.
    static std::vector<uint32_t> key(float v, float duration, bool cont) {
        return {cellFloat(v),  cellFloat(v), cellFloat(v), 0, cellFloat(duration), cellFloat(1), 0,
                cont ? 1u : 0u};
    }

    SceUID block_ = -1;
    std::optional<tarnfix::NodeCellBuilder> cells_;
    std::optional<YqHeap> heap_;
    NodeOwners owners_{{1, 1, 1, 1}, {1, 1, 1, 1}};
};

TEST_F(EffectNodeTest, KeysInterpolateHoldAndFailOnALoopOfInstantKeys) {
    SvMatrix m{};
    // Two keys: 0 -> 2 over 1, then 2 -> 4 over 1 without continue (holds at 4).
    auto* n = make<EffectNodeMoveKeys>({cells_->KeyList({key(2, 1, true), key(4, 1, false)}), 0});
    ASSERT_FALSE(n->flags & FrNode::kFailed);
    const float expected[] = {1.0f, 2.0f, 3.0f, 4.0f, 4.0f, 4.0f};
    for (float want : expected) {
        nodeStep(n, &m, 0.5f);
        EXPECT_NEAR(n->Output()[0], want, 1e-5f);
    }
    EXPECT_TRUE(n->flags & FrNode::kRunning);
    delete n;

    // A duration-0 key without continue holds its value for good.
    n = make<EffectNodeMoveKeys>({cells_->KeyList({key(7, 0, false)}), 0});
    for (int i = 0; i < 3; ++i) {
        nodeStep(n, &m, 0.5f);
        EXPECT_FLOAT_EQ(n->Output()[1], 7.0f);
        EXPECT_FALSE(n->flags & FrNode::kFailed);
    }
    delete n;
    // A loop of duration-0 keys fails at the first update.
    n = make<EffectNodeMoveKeys>({cells_->KeyList({key(1, 0, true), key(2, 0, true)}), 0});
    nodeStep(n, &m, 0.5f);
    EXPECT_TRUE(n->flags & FrNode::kFailed);
    delete n;
    // Keys whose times are no numbers, or too short for the step, end the node instead of
    // walking for ever.
    const float nan = std::nanf("");
    for (float d : {nan, 1e-30f}) {
        n = make<EffectNodeMoveKeys>({cells_->KeyList({key(1, d, true), key(2, d, true)}), 0});
        nodeStep(n, &m, 0.5f);
        nodeStep(n, &m, 0.5f);
        EXPECT_TRUE(n->flags & FrNode::kFailed) << d;
        delete n;
    }
    // An empty key list fails at construction.
    n = make<EffectNodeMoveKeys>({cells_->KeyList({}), 0});
    EXPECT_TRUE(n->flags & FrNode::kFailed);
    delete n;
}

TEST_F(EffectNodeTest, CommandJumpsToAKeyInRangeOnly) {
    SvMatrix m{};
    auto* n = make<EffectNodeScaleKeys>(
        {cells_->KeyList({key(2, 1, true), key(3, 1, true), key(5, 1, true)}), 0});
    nodeStep(n, &m, 0.25f);
    nodeStep(n, &m, 0.25f);
    EXPECT_EQ(n->KeyIndex(), 0);
    EXPECT_EQ(n->Command(1, 3), 0);  // k = key count
    EXPECT_EQ(n->Command(2, 1), 0);
    EXPECT_EQ(n->Command(1, -1), 0);
    EXPECT_EQ(n->KeyIndex(), 0);
    const float at = n->Output()[0];
    EXPECT_EQ(n->Command(1, 2), 1);
    EXPECT_EQ(n->KeyIndex(), 2);
    nodeStep(n, &m, 0.5f);  // the pending quarter step of the new key
    EXPECT_NEAR(n->Output()[0], at + (5.0f - at) * 0.25f, 1e-5f);
    delete n;
}

TEST_F(EffectNodeTest, UvScrollWrapsOnceAboveOne) {
    SvMatrix m{};
    owners_.element.kind = 8;
    auto* n = make<EffectNodeUvScroll>({cellFloat(1.0f), cellFloat(0.0f)});
    nodeStep(n, &m, 0.5f);
    EXPECT_FLOAT_EQ(n->U(), 0.5f);
    const float expected[] = {1.0f, 0.5f, 1.0f, 0.5f};
    for (float want : expected) {
        nodeStep(n, &m, 0.5f);
        EXPECT_FLOAT_EQ(n->U(), want);
    }
    EXPECT_GT(owners_.element.uv[0], 0.0f);
    EXPECT_FLOAT_EQ(owners_.element.uv[0], owners_.element.uv[2]);
    delete n;
}

TEST_F(EffectNodeTest, ColourTargetsAndTheEndOfAResult) {
    SvMatrix m{};
    const uint32_t half = cells_->KeyList({{cellFloat(0.5f), cellFloat(0.0f), 0}});
    // Target 0: the colour, marked changed; the second colour untouched.
    auto* c = make<EffectNodeColorKeys>({half, half, half, half, 0, 0});
    nodeStep(c, &m, 0.5f);
    EXPECT_FLOAT_EQ(owners_.element.colour[0], 0.5f);
    EXPECT_FLOAT_EQ(owners_.element.colour2[0], 1.0f);
    EXPECT_TRUE(owners_.element.flags & 0x2);
    delete c;
    owners_.element.flags = 0;
    c = make<EffectNodeColorKeys>({half, half, half, half, 0, 1});
    nodeStep(c, &m, 0.5f);
    EXPECT_FLOAT_EQ(owners_.element.colour2[3], 0.5f);
    EXPECT_FALSE(owners_.element.flags & 0x2);
    delete c;
    // A channel list missing fails the node.
    c = make<EffectNodeColorKeys>({half, half, half, 0, 0, 0});
    EXPECT_TRUE(c->flags & FrNode::kFailed);
    delete c;

    // Definition bit 0 without bit 1: after the end running clears and the matrix stays.
    auto* v = make<EffectNodeVelocityMove>({cellFloat(1), 0, 0, 0}, 0x1, 1.0f);
    SvMatrix world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    nodeStep(v, &world, 0.5f);
    EXPECT_FLOAT_EQ(world.m[3][0], 0.5f);
    nodeStep(v, &world, 1.0f);  // past the end
    EXPECT_FALSE(v->flags & FrNode::kRunning);
    EXPECT_FLOAT_EQ(world.m[3][0], 0.5f);
    delete v;
    EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
}

TEST_F(EffectNodeTest, BillboardStandsInFrontOfTheCameraFacingIt) {
    SvCamera camera;
    const SvVector eye = {0, 0, -10, 1}, target = {0, 0, 0, 1};
    camera.SetEyeTarget(&eye, &target);
    owners_.context.camera = &camera;
    auto* b = make<EffectNodeBillboard>({cellFloat(5.0f)});
    SvMatrix world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}}};
    nodeStep(b, &world, 0.5f);
    // In front by 5 along the view, plus the owner's own translation.
    EXPECT_FLOAT_EQ(world.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(world.m[3][2], -5.0f);
    // Row 2 points back at the eye; the rows are unit and at right angles.
    const float len = std::sqrt(1.0f + 25.0f);
    EXPECT_NEAR(world.m[2][0], -1.0f / len, 1e-5f);
    EXPECT_NEAR(world.m[2][2], -5.0f / len, 1e-5f);
    for (int r = 0; r < 3; ++r) {
        const float* v = world.m[r];
        EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0f, 1e-4f) << r;
    }
    const float* x = world.m[0];
    const float* z = world.m[2];
    EXPECT_NEAR(x[0] * z[0] + x[1] * z[1] + x[2] * z[2], 0.0f, 1e-5f);
    delete b;
    owners_.context.camera = nullptr;
}

}  // namespace
