#pragma once
// TaskPhotoStudio (task row 7): the studio of the photo renderer in scene slot 7: its two
// lights and camera, the model the renderer hands over each frame it renders, and the two
// photo quads (backdrop and overlay) drawn over it; and the hooks through which the photo
// renderer creates the task, hands it its figure and points scene slot 7 at its target.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/ui/SceneObject.h"
#include "standard/wq/wqMath.h"

class CharacterModel;
struct TextureTable;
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

// A character model drawn under the studio's placement: scaled, then moved.
class CharacterStudioModel : public PhotoStudioModel {
  public:
    void DrawAt(const WqVector& position, float scale) override;

    CharacterModel* figure = nullptr;
    WqMatrix placement = {};
};

class TaskPhotoStudio : public TaskBase {
  public:
    static constexpr int kSlot = 7;

    TaskPhotoStudio(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                    int32_t creatorRow, int32_t creatorArgument);
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    // The model with the backdrop (a) and overlay (b) textures; a null model draws nothing.
    void SetModel(PhotoStudioModel* model, const WqTextureTable* a, const WqTextureTable* b);
    // The photo renderer's draw request.
    void SetDrawRequest(CharacterModel* figure, const TextureTable* backdrop,
                        const TextureTable* overlay);

    DrawObjectGroup group;
    PhotoQuad quads[2];
    PhotoStudioModel* model = nullptr;
    CharacterStudioModel character;
};

// Installs the photo renderer's studio hooks: task row 7 and scene slot 7 of the managers.
void TaskPhotoStudioInstallServices();
