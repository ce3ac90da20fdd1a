#pragma once
// One frame of a human figure through the software GE: the figure at a forced level of detail,
// posed, then drawn under a perspective camera at the origin looking down -z.
#include <cstdint>
#include <vector>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/LightSet.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMath.h"

// Starts the GE, collects the scene links, and sets the lights and a 32-matrix palette.
inline void StartFigureFrames(GeFrameHarness& ge) {
    ge.StartGe();
    ge.CollectSceneLinks();
    LightSet::SetWorldStack(nullptr);
    wqInitLights();
    static WqMatrix palette[32];
    wqSetMatrixPaletteBuffer(palette, 32);
}

inline void StopFigureFrames(GeFrameHarness& ge) {
    wqSetMatrixPaletteBuffer(nullptr, 0);
    ge.StopGe();
}

struct FigureShot {
    std::vector<uint8_t> rgba;
    int lit = 0;  // pixels unlike the top left one
};

// The perspective camera at the origin looking down -z.
inline void LoadFigureCamera() {
    WqMatrix projection;
    WqMatrix identity;
    wqMatPerspective(&projection, 8192, 480.0f / 272.0f, 1.0f, 100.0f);
    wqMatIdentity(&identity);
    wqGetGeSink()->LoadMatrix(0, projection);
    wqGetGeSink()->LoadMatrix(1, identity);
}

inline FigureShot ShootFigure(GeFrameHarness& ge, HumanFigure* figure, int8_t level) {
    figure->forceLod = 1;
    figure->forcedLod = level;
    figure->StepMotionAndPose();
    figure->UpdateLod();
    ge.BeginFrame(0x203040);
    LoadFigureCamera();
    figure->PrepareDraw();
    GeFrameHarness::DrawLinked();
    FigureShot shot;
    shot.rgba = ge.EndFrame();
    const uint32_t clear = GeFrameHarness::Pixel(shot.rgba, 0, 0);
    for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
        for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
            shot.lit += GeFrameHarness::Pixel(shot.rgba, x, y) != clear ? 1 : 0;
        }
    }
    return shot;
}
