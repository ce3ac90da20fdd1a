/*
 * Calls the debug draw helpers inside an open frame and reads back what they leave in a 256-entry
 * environment: entries, world matrices and the two stacks. The fixture makes that environment
 * current before each test body runs, so the calls land in env_, where the tests can inspect them.
 */
#include <gtest/gtest.h>

#include "tarn/framework/KdDebugDraw.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

namespace {

class KdDebugDrawTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        start();
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        SvFrameBegin();
    }
    void TearDown() override {
        // The frame closes while the environment is still current, and the current pointer is
        // cleared before the reference is released, so nothing is left pointing at it.
        SvFrameEnd();
        SvSetCurrentEnv(nullptr);
        env_->Release();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
    }
    SvEnv* env_ = nullptr;
};

TEST_F(KdDebugDrawTest, HelpersLeaveTheMatrixStackAsFound) {
    const SvVector a{1, 2, 3, 1}, b{4, 5, 6, 1};
    KdDebugDrawSphere(&a, 2.0f);
    EXPECT_EQ(env_->matrices->Depth(), 0);
    EXPECT_GT(env_->entryCount, 0);
    // The sphere's lines are drawn at the centre.
    EXPECT_EQ(env_->entries[0].world.m[3][0], 1.0f);
    const int afterSphere = env_->entryCount;
    KdDebugDrawLine(&a, &b, 0);
    EXPECT_EQ(env_->entryCount, afterSphere + 1);
    KdDebugDrawLine(&a, &b, 1);
    EXPECT_EQ(env_->entryCount, afterSphere + 3);  // the line and the head
    EXPECT_EQ(env_->matrices->Depth(), 0);
}

TEST_F(KdDebugDrawTest, RectanglesAreScreenPolygonsInScreenUnits) {
    SvSetDefaultViewportScale(2.0f, 1.0f);
    EXPECT_EQ(KdDebugDrawRect2D(0xFF00FF00u, 10, 20, 30, 40, -5.0f), 1);
    // The scale is put back before the first ASSERT, because a failing ASSERT returns at once and
    // would leave it at 2 x 1.
    SvSetDefaultViewportScale(1.0f, 1.0f);
    ASSERT_EQ(env_->entryCount, 1);
    const SvDrawEntry& e = env_->entries[0];
    EXPECT_EQ(e.world.m[3][2], -5.0f);
    EXPECT_NE(e.flags & kSvEntryNoCamera, 0u);
    EXPECT_EQ(e.flags & kSvPassBits, 0x80000u);
    auto* rec = static_cast<SvImmediateRecord*>(e.data);
    EXPECT_EQ(rec->prim.kind, 4);
    // x0 = x1: nothing visible, but the attributes are still pushed and popped.
    EXPECT_EQ(KdDebugDrawRect2D(0xFF00FF00u, 10, 20, 10, 40, 0.0f), 1);
    EXPECT_EQ(env_->attrStack, nullptr);
    EXPECT_EQ(env_->matrices->Depth(), 0);
}

}  // namespace
