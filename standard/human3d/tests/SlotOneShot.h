#pragma once
// One frame through the software GE of what `draw` links into the scene, seen from camera slot 1
// of the camera set (which the preview or photo under test has set), on `clear`.
#include <cstdint>
#include <vector>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/human3d/LightSet.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"

template <typename Draw>
wqtest::Picture ShootSlotOne(uint32_t clear, Draw draw) {
    GeFrameHarness ge;
    ge.StartGe();
    ge.CollectSceneLinks();
    wqMatrixStack stack{};
    WqMatrix matrices[32];
    WqMatrix palette[32];
    wqMatStackInit(&stack, matrices, 32);
    LightSet::SetWorldStack(&stack);
    wqInitLights();
    wqSetMatrixPaletteBuffer(palette, 32);
    ge.BeginFrame(clear);
    gCameraSet->ActivateSlot(1);
    wqMatStackPush(&stack, nullptr);
    wqMatStackLoad(&stack, &gCameraSet->View());
    WqMatrix identity;
    wqMatIdentity(&identity);
    wqGetGeSink()->LoadMatrix(1, identity);
    draw();
    GeFrameHarness::DrawLinked();
    wqMatStackPop(&stack);
    wqtest::Picture picture;
    picture.width = GeFrameHarness::kWidth;
    picture.height = GeFrameHarness::kHeight;
    picture.rgba = ge.EndFrame();
    LightSet::SetWorldStack(nullptr);
    wqSetMatrixPaletteBuffer(nullptr, 0);
    ge.StopGe();
    return picture;
}
