/*
 * Renders one character between a backdrop and an overlay for a photo, all tied to the scene slot
 * kSlot. The constructor sets that slot's lights and camera, SetDrawRequest chooses the figure and
 * the two textures, and Draw places the figure and adds the quads to the scene.
 * TaskPhotoStudioInstallServices wraps task, scene and request in callbacks, so the photo code can
 * drive the studio through them. The studio task must exist before a request is made, or the
 * request is dropped.
 */
#include "standard/app/TaskPhotoStudio.h"

#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/CharacterModel.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/sys/TextureManager.h"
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
    // Texel coordinates run 0..1 over the texture: the used part of its (rounded) size.
    const WqTexture* t = wqTextureTableEntry(texture, 0);
    // Gives the share of the texture that holds the image: 64 used texels in a 128 wide texture
    // give 0.5, in a 64 wide one 1. A size of 0 also gives 1, which avoids dividing by zero.
    const auto part = [](int16_t used, uint16_t size) {
        return size != 0 && used < size ? float(used) / float(size) : 1.0f;
    };
    const float u = t != nullptr ? part(textureWidth, t->width) : 1.0f;
    const float v = t != nullptr ? part(textureHeight, t->height) : 1.0f;
    const uint32_t c = colour;
    // The corners run top left, bottom left, top right, bottom right, the zigzag order a triangle
    // strip needs to cover the rectangle.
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
        const float colours[2][3] = {{1.0f, 0.9411765f, 0.9411765f}, {1.0f, 1.0f, 1.0f}};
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
        // Eye and target share x = 0 and height 16.4, so the camera looks level along the z axis
        // from 20 units away.
        camera.SetEye(0.0f, 16.4f, 20.0f);
        camera.SetTarget(0.0f, 16.4f, 0.0f);
        camera.SetFov(3640);
        camera.SetAspect(0.8035714f);
        gCameraSet->SetCamera(kSlot, camera);
    }
}

void CharacterStudioModel::DrawAt(const WqVector& position, float scale) {
    if (figure == nullptr) {
        return;
    }
    WqMatrix scaling, translation;
    wqMatScaling(&scaling, scale, scale, scale);
    wqMatTranslation(&translation, position.x, position.y, position.z);
    wqMatMultiply(&placement, &scaling, &translation);
    figure->SetLocalMatrix(&placement);
    // The figure advances here rather than in an update, so each DrawAt call moves it one step,
    // after its new matrix is set.
    figure->Step();
    figure->Draw();
}

void TaskPhotoStudio::Init() {
    // The backdrop fills the 128 x 128 target from its 64 x 64 image; the overlay lies across
    // the bottom from a 64 x 32 one.
    quads[0].x = 0;
    quads[0].y = 0;
    quads[0].width = 128;
    quads[0].height = 128;
    quads[0].textureWidth = 64;
    quads[0].textureHeight = 64;
    // With these sizes the overlay spans x from -20 to 108 and y from 72 to 136, so it runs past
    // the left and bottom edges of the 128 x 128 target.
    quads[1].x = -20;
    quads[1].y = 72;
    quads[1].width = 128;
    quads[1].height = 64;
    quads[1].textureWidth = 64;
    quads[1].textureHeight = 32;
    group.Append(&quads[0]);
    group.Append(&quads[1]);
}

void TaskPhotoStudio::Term() {
    group.Remove(&quads[0]);
    group.Remove(&quads[1]);
}

// A null model also clears both textures, and PhotoQuad::Draw skips a quad without one.
void TaskPhotoStudio::SetModel(PhotoStudioModel* m, const WqTextureTable* a,
                               const WqTextureTable* b) {
    model = m;
    quads[0].texture = m != nullptr ? a : nullptr;
    quads[1].texture = m != nullptr ? b : nullptr;
}

// The figure is kept by pointer and used on later draws, so it must stay alive until another
// request, or one with a null figure, replaces it.
void TaskPhotoStudio::SetDrawRequest(CharacterModel* figure, const TextureTable* backdrop,
                                     const TextureTable* overlay) {
    character.figure = figure;
    SetModel(figure != nullptr ? &character : nullptr, TextureManager::LibraryTable(backdrop),
             TextureManager::LibraryTable(overlay));
}

void TaskPhotoStudio::Draw(int sceneSlot) {
    if (model == nullptr || sceneSlot != kSlot) {
        return;
    }
    model->DrawAt(WqVector{0.0f, -9.7f, 0.0f, 1.0f}, 2.4f);
    group.AddToScene();
}

// The callbacks look up the managers each time they run, so they can be installed before the
// managers exist; until then they do nothing.
void TaskPhotoStudioInstallServices() {
    PhotoStudioServices s;
    s.createStudio = [] {
        if (gTaskManager != nullptr) {
            gTaskManager->CreateTask(TaskPhotoStudio::kSlot, 0, nullptr);
        }
    };
    s.deleteStudio = [] {
        if (gTaskManager != nullptr) {
            gTaskManager->DeleteTask(TaskPhotoStudio::kSlot, 0);
        }
    };
    s.setRenderTarget = [](void* target) {
        if (gSceneManager == nullptr) {
            return;
        }
        // A null target ends the photo scene. Otherwise an existing scene is reused and only its
        // target changes; a new one is created under the instance heap's scope.
        if (target == nullptr) {
            gSceneManager->DestroyScene(TaskPhotoStudio::kSlot);
            return;
        }
        SceneBase* scene = gSceneManager->GetScene(TaskPhotoStudio::kSlot);
        if (scene == nullptr) {
            HeapScope heap(MemRootHeap(kHeapInstance));
            scene = gSceneManager->CreateScene(TaskPhotoStudio::kSlot);
        }
        if (auto* photo = static_cast<SceneSlot7*>(scene)) {
            photo->photoTexture = target;
            photo->photoTextureStride = RenderTextureHumanPhoto::kTargetSize;
        }
    };
    s.setDrawRequest = [](CharacterModel* figure, const TextureTable* backdrop,
                          const TextureTable* overlay) {
        if (gTaskManager == nullptr) {
            return;
        }
        if (auto* studio =
                static_cast<TaskPhotoStudio*>(gTaskManager->GetTask(TaskPhotoStudio::kSlot))) {
            studio->SetDrawRequest(figure, backdrop, overlay);
        }
    };
    RenderTextureHumanPhotoSetServices(s);
}
