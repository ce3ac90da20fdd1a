#pragma once
// Draws scene objects through the software GE under the controller's scene view with no scene
// camera leading it (from over the near touch line towards (0, 10, 300)), as the match's scene
// pass does: each frame (and each capture target) starts from the frame manager's default state,
// the slot begins with the world stack loaded with the view and its light set applied, the
// matrix buffers set up; and a scene slot's frame drawn into a capture request's target.
#include <cstdint>
#include <vector>

#include "standard/app/GeFrameDevice.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/human3d/LightSet.h"
#include "standard/sys/RenderTarget.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"

class SceneViewFrame {
  public:
    SceneViewFrame() {
        ge_.StartGe();
        ge_.CollectSceneLinks();
        wqMatStackInit(&stack_, matrices_, 32);
        LightSet::SetWorldStack(&stack_);
        wqInitLights();
        wqSetMatrixPaletteBuffer(palette_, 32);
        wqRegisterMatrixBuffer(second_, 32);
        gCameraSet = new CameraSet;
        gmsc_main_init(&control_);
        control_.UpdateCamera();
    }
    ~SceneViewFrame() {
        delete gCameraSet;
        gCameraSet = nullptr;
        LightSet::SetWorldStack(nullptr);
        wqSetMatrixPaletteBuffer(nullptr, 0);
        wqRegisterMatrixBuffer(nullptr, 0);
        ge_.StopGe();
    }
    SceneViewFrame(const SceneViewFrame&) = delete;
    SceneViewFrame& operator=(const SceneViewFrame&) = delete;

    // One frame on black: `draw` links its objects, which are then drawn; the frame's pixels.
    template <typename F>
    std::vector<uint8_t> Frame(F draw) {
        ge_.BeginFrame(0x000000);
        device_.ApplyState(GeRenderState{});
        DrawUnder(1, draw);
        return ge_.EndFrame();
    }
    // One frame of a scene slot drawn into a capture request's target under camera slot
    // `camera`, as the slot's render target does: the target cleared to 0, drawn at its size,
    // then the request's copy out of the capture area.
    template <typename F>
    void Capture(const RenderTarget& target, const ImageCopy& copy, int32_t camera, F draw) {
        ge_.BeginFrame(0x000000);
        sceGuDrawBuffer(target.format, reinterpret_cast<void*>(uintptr_t{target.colour}),
                        target.colourStride);
        sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t{target.depth}), target.depthStride);
        sceGuOffset(2048 - target.width / 2, 2048 - target.height / 2);
        sceGuViewport(2048, 2048, target.width, target.height);
        sceGuScissor(0, 0, target.width, target.height);
        sceGuClearColor(0);
        sceGuClearDepth(0);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
        GeRenderState st;
        st.width = st.scissorEndX = target.width;
        st.height = st.scissorEndY = target.height;
        st.offsetX = 2048 - target.width / 2;
        st.offsetY = 2048 - target.height / 2;
        device_.ApplyState(st);
        DrawUnder(camera, draw);
        sceGuCopyImage(static_cast<int>(copy.format & 3), copy.sourceX, copy.sourceY, copy.width,
                       copy.height, copy.sourceWidth,
                       guest::toHost<const void>(guest::kVramBase + copy.source), copy.destinationX,
                       copy.destinationY, copy.destinationWidth,
                       guest::toHost<void>(copy.destination));
        ge_.EndFrame();
    }
    // Pixels of `colour` (0xRRGGBB) in rows y0..y1-1.
    static int32_t Count(const std::vector<uint8_t>& rgba, uint32_t colour, int32_t y0,
                         int32_t y1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = 0; x < 480; ++x) {
                n += GeFrameHarness::Pixel(rgba, x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }

  private:
    // `draw`'s objects drawn under camera slot `camera`: the world stack loaded with its view,
    // the slot's light set applied.
    template <typename F>
    void DrawUnder(int32_t camera, F draw) {
        gCameraSet->ActivateSlot(camera);
        wqMatStackPush(&stack_, nullptr);
        wqMatStackLoad(&stack_, &gCameraSet->View());
        lights_.Apply(camera);
        WqMatrix identity;
        wqMatIdentity(&identity);
        wqGetGeSink()->LoadMatrix(1, identity);
        draw();
        GeFrameHarness::DrawLinked();
        wqMatStackPop(&stack_);
    }

    GeFrameHarness ge_;
    GuFrameDevice device_;
    LightSetTable lights_;
    GmscControl control_;
    wqMatrixStack stack_{};
    WqMatrix matrices_[32];  // as deep as the program's world stack: a skeleton walks deep
    WqMatrix palette_[32];
    WqMatrix second_[32];
};
