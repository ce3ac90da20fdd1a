#pragma once
// The least of the 3D presentation that the club chronicle photo needs: the photo's human
// model (set up from an 80-byte appearance record, posed from a player's master record), the
// ball model object, and the photo render work that renders them into a texture. They keep
// what they are given and report their states; their drawing comes with the 3D presentation.
// Module of the 3D presentation; it uses the season data's records.
#include <cstdint>

#include "standard/core/MemoryManager.h"

struct PlayerMaster;

class HumanModel {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kAppearanceBytes = 80;
    HumanModel() = default;
    virtual ~HumanModel() = default;
    void Setup(int32_t club, const uint8_t* appearance);
    int32_t Club() const { return club_; }
    // 1 once set up.
    int32_t Update() { return setUp_; }
    void Release() { setUp_ = 0; }
    void Reset() { posedPlayer_ = -1; }
    void Pose(const PlayerMaster* master, int32_t flag);
    int32_t IsShown() const { return setUp_ != 0 && posedPlayer_ >= 0 ? 1 : 0; }
    int32_t PosedPlayer() const { return posedPlayer_; }
    int32_t PoseFlag() const { return poseFlag_; }
    const uint8_t* Appearance() const { return appearance_; }

  private:
    uint8_t appearance_[kAppearanceBytes] = {};
    int32_t club_ = 0;
    int32_t setUp_ = 0;
    int32_t posedPlayer_ = -1;
    int32_t poseFlag_ = 0;
};

class ModelObject {
  public:
    DECLARE_HEAP_ALLOCATED
    ModelObject() = default;
    virtual ~ModelObject() = default;
    // The object chunk of a model file; false (nothing set) without one.
    bool SetModel(void* image, uint32_t size);
    int32_t IsShown() const { return model_ != nullptr ? 1 : 0; }
    void Release() { model_ = nullptr; }

  private:
    const void* model_ = nullptr;
};

class PhotoRenderWork {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kWorkA = 81920;
    static constexpr uint32_t kWorkB = 51200;
    PhotoRenderWork() = default;
    virtual ~PhotoRenderWork() = default;
    // False without both work buffers.
    bool Start(void* workA, void* workB);
    // True once the render step has finished (the step after the start).
    bool Step();
    void Release() { running_ = 0; }
    int32_t Starts() const { return starts_; }

  private:
    int32_t running_ = 0;
    int32_t steps_ = 0;
    int32_t starts_ = 0;
};
