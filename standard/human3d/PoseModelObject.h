#pragma once
// PoseModelObject: a model of draw nodes drawn from a pose buffer, either the rest poses it
// evaluates itself or poses its owner leaves there (the external-pose switch).
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"
#include "standard/wq/wqMotion.h"

struct WqDlObject;

// Model, display-list object, texture table, palette matrices, poses.
struct PoseModelDescription {
    const WqObject* model = nullptr;
    const WqDlObject* dl = nullptr;
    const void* textures = nullptr;
    WqMatrix* palette = nullptr;
    WqPose* poses = nullptr;
};

class PoseModelObject : public ModelObjectBase {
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

    PoseModelObject() = default;
    ~PoseModelObject() override = default;

    void Setup(const PoseModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void Draw();
    void Step() {}
    void EvaluateRestPoses();

    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }
    WqPose* Poses() const { return poses_; }

    int32_t externalPose = 0;

  private:
    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
    WqMatrix* palette_ = nullptr;
    int32_t poseFlags_ = 0;
    WqPose* poses_ = nullptr;
};
