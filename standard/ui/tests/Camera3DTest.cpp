#include "standard/ui/Camera3D.h"

#include <gtest/gtest.h>

#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqLibrary.h"

namespace {

TEST(Camera3D, ApplySetsTheClipRangeTheProjectionAndTheView) {
    const int size[2] = {480, 272};
    wqInitScreen(size);
    Camera3D camera;
    camera.SetEye(0.0f, 0.0f, 10.0f);
    camera.SetTarget(0.0f, 0.0f, 0.0f);
    CameraSet set;
    set.SetCamera(1, &camera);
    const WqMatrix& view = set.Apply(1);
    EXPECT_FLOAT_EQ(wqClipNear(), 1.0f);
    EXPECT_FLOAT_EQ(wqClipFar(), 2000.0f);
    EXPECT_FLOAT_EQ(view.m[14], -10.0f);
    EXPECT_FLOAT_EQ(view.m[0], 1.0f);
    // A model at the target is inside; one beyond the far distance is outside.
    const WqVector origin{0, 0, 0, 1};
    EXPECT_EQ(wqSphereInFrustum(&origin, &view, 1.0f), 2);
    const WqVector far{0, 0, -2500, 1};
    EXPECT_EQ(wqSphereInFrustum(&far, &view, 1.0f), 16);
    camera.SetClip(0.5f, 50.0f);
    set.Apply(1);
    EXPECT_FLOAT_EQ(wqClipFar(), 50.0f);
    // The projected radius shrinks with distance and is 0 behind the camera.
    const float nearR = camera.ProjectedRadius({0, 0, 5}, 1.0f);
    const float farR = camera.ProjectedRadius({0, 0, -5}, 1.0f);
    EXPECT_GT(nearR, farR);
    EXPECT_GT(farR, 0.0f);
    EXPECT_EQ(camera.ProjectedRadius({0, 0, 20}, 1.0f), 0.0f);
    // An empty slot gives the identity view.
    EXPECT_FLOAT_EQ(set.Apply(2).m[14], 0.0f);
}

}  // namespace
