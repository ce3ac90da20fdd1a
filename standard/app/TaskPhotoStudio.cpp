#include "standard/app/TaskPhotoStudio.h"

#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqPrim.h"

void PhotoQuad::Draw() {
    if (texture == nullptr) {
        return;
    }
    struct Point {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    const float x0 = x, y0 = y, x1 = static_cast<float>(x + width),
                y1 = static_cast<float>(y + height);
    const float u = textureWidth, v = textureHeight;
    const uint32_t c = colour;
    const Point strip[4] = {
        {x0, y0, c, 0, 0}, {x0, y1, c, 0, v}, {x1, y0, c, u, 0}, {x1, y1, c, u, v}};
    wqSetPrimTexture(texture, 0);
    wqBeginPrim(2, 1);
    wqDrawPrimPolygon(1, strip, 4, -1.0f);
    wqEndPrim();
    ++draws;
}

TaskPhotoStudio::TaskPhotoStudio(int32_t row, int32_t argument, int32_t priorityList,
                                 CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    if (gLightSetTable != nullptr) {
        LightSet lights;
        const float directions[2][3] = {{-3, 0, -5}, {7, 0, -5}};
        const float colours[2][3] = {{1.0f, 0.941f, 0.941f}, {1.0f, 1.0f, 1.0f}};
        for (int i = 0; i < 2; ++i) {
            LightRecord& r = lights.records[i];
            r.enabled = 1;
            for (int k = 0; k < 3; ++k) {
                r.direction[k] = directions[i][k];
                r.diffuse[k] = colours[i][k];
            }
        }
        gLightSetTable->SetLights(kSlot, &lights);
    }
    if (gCameraSet != nullptr) {
        Camera3D camera;
        camera.SetEye(0.0f, 16.4f, 20.0f);
        camera.SetTarget(0.0f, 16.4f, 0.0f);
        camera.SetFov(3640);
        camera.SetAspect(0.8035714f);
        gCameraSet->SetCamera(kSlot, camera);
    }
}

void TaskPhotoStudio::Init() {
    group.Append(&quads[0]);
    group.Append(&quads[1]);
}

void TaskPhotoStudio::Term() {
    group.Remove(&quads[0]);
    group.Remove(&quads[1]);
}

void TaskPhotoStudio::SetModel(PhotoStudioModel* m, const WqTextureTable* a,
                               const WqTextureTable* b) {
    if (m == nullptr) {
        return;
    }
    model = m;
    quads[0].texture = a;
    quads[1].texture = b;
}

void TaskPhotoStudio::Draw(int /*sceneSlot*/) {
    if (model == nullptr) {
        return;
    }
    model->DrawAt(WqVector{0.0f, -9.7f, 0.0f, 1.0f}, 2.4f);
    group.AddToScene();
}
