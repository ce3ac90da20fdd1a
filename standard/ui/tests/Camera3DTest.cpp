/*
 * Checks how a camera's eye, target, near plane and projection offset end up in the matrices of a
 * camera set, and how the set projects world points to the screen. The first test runs a GE
 * display list before making the set, because the set takes its viewport from the GE state at that
 * time. The second compares two ways in, applying a camera directly and activating it from a slot,
 * and then looks at the library's clip range and frustum test.
 */
#include "standard/ui/Camera3D.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqLibrary.h"

namespace {

// The application's 480 x 272 screen: viewport centre 2048, offset 2048 - half the screen,
// depth 65535..0.
void RunScreenSetUp(int width, int height) {
    // The list is written through the host pointer but run by its guest address, and the viewport
    // only reaches the GE state when it is executed.
    const uint32_t list = guest::kUserBase + 0x100000;
    sceGuStart(GU_SEND, guest::toHost(list), 0x1000);
    sceGuOffset(2048 - width / 2, 2048 - height / 2);
    sceGuViewport(2048, 2048, width, height);
    sceGuDepthRange(65535, 0);
    sceGuFinish();
    ASSERT_EQ(host::geExecuteList(list), host::GeRunResult::Finished);
}

TEST(CameraSet, ViewportIsReadOnceAndTheTargetProjectsToTheCentre) {
    host::resetPlatform();
    RunScreenSetUp(480, 272);
    CameraSet set;
    // Scales are half the screen, 480 / 2 and 272 / 2, with y negated because screen rows grow
    // downwards. Offsets are 2048 - 240 and 2048 - 136.
    EXPECT_FLOAT_EQ(set.Viewport().scaleX, 240.0f);
    EXPECT_FLOAT_EQ(set.Viewport().scaleY, -136.0f);
    EXPECT_FLOAT_EQ(set.Viewport().offsetX, 1808.0f);
    EXPECT_FLOAT_EQ(set.Viewport().offsetY, 1912.0f);
    // A later set-up of the GE does not reach the set.
    RunScreenSetUp(128, 128);
    Camera3D camera;
    camera.SetEye(30.0f, 20.0f, 40.0f);
    camera.SetTarget(2.0f, 1.0f, -3.0f);
    set.ApplyCamera(camera);
    float s[3];
    ASSERT_EQ(set.WorldToScreen(s, {2.0f, 1.0f, -3.0f, 1.0f}), 1);
    EXPECT_NEAR(s[0], 240.0f, 0.01f);
    EXPECT_NEAR(s[1], 136.0f, 0.01f);
    // A point on the eye plane cannot be projected.
    EXPECT_EQ(set.WorldToScreen(s, {30.0f, 20.0f, 40.0f, 1.0f}), 0);
    // A height seen from further away is shorter on screen.
    const float nearLength = set.ScreenLengthOfHeight({20.0f, 14.0f, 25.0f, 1.0f}, 1.0f);
    // The first point is 19 units from the eye, the target about 54.7.
    const float farLength = set.ScreenLengthOfHeight({2.0f, 1.0f, -3.0f, 1.0f}, 1.0f);
    EXPECT_GT(nearLength, farLength);
    EXPECT_GT(farLength, 0.0f);
    EXPECT_EQ(set.ScreenLengthOfHeight({30.0f, 20.0f, 40.0f, 1.0f}, 1.0f), 0.0f);
}

TEST(CameraSet, DefaultsSlotsAndActivation) {
    host::resetPlatform();
    const int size[2] = {480, 272};
    wqInitScreen(size);
    Camera3D camera;
    WqVector v;
    camera.GetEye(&v);
    EXPECT_EQ(v.z, 1.0f);
    camera.GetTarget(&v);
    EXPECT_EQ(v.x + v.y + v.z, 0.0f);
    EXPECT_EQ(camera.GetFov(), 8191);
    EXPECT_EQ(camera.GetProjectionOffsetX(), 0.0f);
    EXPECT_EQ(camera.GetFar(), 2000.0f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.7647059f);

    camera.SetEye(0.0f, 0.0f, 10.0f);
    camera.SetNear(0.5f);
    camera.SetProjectionOffset(0.25f, -0.5f);
    CameraSet applied;
    applied.ApplyCamera(camera);
    // Roll changes neither matrix.
    Camera3D rolled;
    rolled.CopyFrom(camera);
    rolled.SetRoll(16384);
    CameraSet activated;
    activated.SetCamera(3, rolled);
    activated.ActivateSlot(3);
    EXPECT_EQ(std::memcmp(&applied.View(), &activated.View(), sizeof(WqMatrix)), 0);
    EXPECT_EQ(std::memcmp(&applied.Projection(), &activated.Projection(), sizeof(WqMatrix)), 0);
    // An eye at z = 10 looking at the origin moves the world by -10 along z.
    EXPECT_FLOAT_EQ(activated.View().m[14], -10.0f);
    EXPECT_FLOAT_EQ(activated.Projection().m[8], 0.25f);
    EXPECT_FLOAT_EQ(activated.Projection().m[9], -0.5f);
    // Activation sets the library's depth range; applying does not.
    EXPECT_FLOAT_EQ(wqClipNear(), 0.5f);
    EXPECT_FLOAT_EQ(wqClipFar(), 2000.0f);
    const WqVector origin{0, 0, 0, 1};
    EXPECT_EQ(wqSphereInFrustum(&origin, &activated.View(), 1.0f), 2);
    // This lies 2510 from the eye, past the far plane at 2000 by more than the radius of 1.
    const WqVector far{0, 0, -2500, 1};
    EXPECT_EQ(wqSphereInFrustum(&far, &activated.View(), 1.0f), 16);
    // Slots outside 0..7 are ignored.
    activated.SetCamera(8, camera);
    EXPECT_EQ(activated.GetSlot(8), nullptr);
}

}  // namespace
