#pragma once
// SkeletalModelObject: a model posed by a motion player (optionally blending a second motion)
// and drawn through the palette matrices built from its poses.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"
#include "standard/human3d/MotionPlayer.h"

struct WqDlObject;

// Model, display-list object, texture table, palette matrices, motion, poses, blend poses.
struct SkeletalModelDescription {
    const WqObject* model = nullptr;
    const WqDlObject* dl = nullptr;
    const void* textures = nullptr;
    WqMatrix* palette = nullptr;
    const WqMotion* motion = nullptr;
    WqPose* poses = nullptr;
    WqPose* blendPoses = nullptr;
};

class SkeletalModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    class Pass : public ModelPass {
      public:
        explicit Pass(bool opaque) : ModelPass(opaque) {}
        void Draw() override;
        void Clear();
        const WqObject* model = nullptr;
        const WqDlObject* dl = nullptr;
        const void* textures = nullptr;
        const WqMatrix* palette = nullptr;
    };

    SkeletalModelObject() = default;
    ~SkeletalModelObject() override = default;

    void Setup(const SkeletalModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void Draw();
    void Step() { player.Advance(); }
    void SetMotion(const WqMotion* motion, float frame) { player.SetMotion(motion, frame); }
    void SetFrame(float frame) { player.time = frame; }
    float GetFrame() const { return player.time; }
    void SetSpeed(float speed) { player.speed = speed; }
    void EvaluateMotion();
    WqPose* GetPoses() const { return player.poses; }

    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }

    MotionPlayer player;
    int32_t externalPose = 0;
    int32_t blend = 0;

  private:
    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
    WqMatrix* palette_ = nullptr;
};
