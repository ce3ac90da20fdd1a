#pragma once
// TrophyDisplay: one of 18 trophy models turning slowly in scene slot 4, for the screens that
// present a won competition. The trophy file (file 30) is a resource set of the 18 models and
// their 29 textures; the scene is built once the file has loaded, and only the current trophy
// is drawn, turned by one degree an update and raised by its own height.
// Module of the 3D presentation; it uses the file layer, the resource sets, the texture
// manager, the 3D library and the scene's camera and light sets.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/PhotoModels.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/ResourceSet.h"
#include "standard/wq/wqMath.h"

class FileBase;

// The trophy of a competition type; -1 for a type without one.
int32_t TrophyIndexOfCompetition(int32_t type);

class TrophyDisplay {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kFile = 30;
    static constexpr int32_t kTrophies = 18;
    static constexpr int32_t kTextures = 29;
    static constexpr uint32_t kWorkBytes = 9164;

    TrophyDisplay() = default;
    virtual ~TrophyDisplay() { Release(); }
    TrophyDisplay(const TrophyDisplay&) = delete;
    TrophyDisplay& operator=(const TrophyDisplay&) = delete;

    // Keeps the heap; creates the trophy file's object on it when none is held.
    void Load(CHeap* heap);
    void Release();
    // False until the file has loaded; the first true builds the scene.
    bool IsReady();
    void SetTrophy(int32_t index) { current_ = index; }
    void Update();
    void Draw();
    bool SetModelState(int32_t a, int32_t b);

    int32_t Current() const { return current_; }
    float Rotation() const { return rotation_; }
    bool IsBuilt() const { return built_; }
    const ModelObject& Model(int32_t i) const { return models_[i]; }
    // Trophy model i (clamped into 0..17), for owners that place it themselves.
    ModelObject& ModelOf(int32_t i) {
        return models_[i < 0 ? 0 : (i > kTrophies - 1 ? kTrophies - 1 : i)];
    }
    const WqMatrix& Transform(int32_t i) const { return slots_[i].transform; }
    // Model i's {model, texture table} pair of the set (clamped into 0..17); empty before built.
    const ResourceSetModel& Pair(int32_t i) const {
        return pairs_[i < 0 ? 0 : (i > kTrophies - 1 ? kTrophies - 1 : i)];
    }
    static float HeightOf(int32_t trophy);

  private:
    struct Slot {
        float position[3];
        int32_t angle;
        WqMatrix transform;
    };
    bool Build();

    CHeap* heap_ = nullptr;
    FileBase* file_ = nullptr;
    Texture textures_[kTextures];
    int32_t textureCount_ = 0;
    ResourceSetModel pairs_[kTrophies] = {};
    ModelObject models_[kTrophies];
    Slot slots_[kTrophies] = {};
    void* work_ = nullptr;
    int32_t current_ = 0;
    float rotation_ = 0.0f;
    bool built_ = false;
    bool failed_ = false;
};
