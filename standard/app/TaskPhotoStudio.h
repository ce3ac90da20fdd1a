#pragma once
// TaskPhotoStudio (task row 7): the studio of the photo renderer in scene slot 7: its two
// lights and camera, the model the renderer hands over each frame it renders, and the two
// photo quads that show the rendered textures.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/ui/SceneObject.h"
#include "standard/wq/wqMath.h"

struct WqTextureTable;

// What the studio draws of the renderer's model.
class PhotoStudioModel {
  public:
    virtual ~PhotoStudioModel() = default;
    virtual void DrawAt(const WqVector& position, float scale) = 0;
};

// A scene object of layer 13 drawing its texture as one rectangle.
class PhotoQuad : public SceneObject {
  public:
    PhotoQuad() : SceneObject(13) {}
    void Draw() override;

    int16_t x = 0, y = 0, width = 32, height = 32;
    int16_t textureWidth = 32, textureHeight = 32;
    uint32_t colour = 0xFFFFFFFF;
    const WqTextureTable* texture = nullptr;
    int32_t draws = 0;
};

class TaskPhotoStudio : public TaskBase {
  public:
    static constexpr int kSlot = 7;

    TaskPhotoStudio(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                    int32_t creatorRow, int32_t creatorArgument);
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    // Null does nothing.
    void SetModel(PhotoStudioModel* model, const WqTextureTable* a, const WqTextureTable* b);

    DrawObjectGroup group;
    PhotoQuad quads[2];
    PhotoStudioModel* model = nullptr;
};
