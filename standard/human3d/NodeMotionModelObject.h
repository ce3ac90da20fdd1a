#pragma once
// NodeMotionModelObject: a model animated by a node motion (sampled at the owner's frame into
// its poses) and a material motion (in a work copy of the model), optionally drawn at the
// model-to-world scale without rotation.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"
#include "standard/wq/wqMotion.h"

// Work block, model, texture table, palette matrices, material motion, node motion, poses.
struct NodeMotionModelDescription {
    void* work = nullptr;
    const WqObject* model = nullptr;
    const void* textures = nullptr;
    WqMatrix* palette = nullptr;
    const WqMotion* materialMotion = nullptr;
    const WqMotion* nodeMotion = nullptr;
    WqPose* poses = nullptr;
};

class NodeMotionModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    class Pass : public ModelPass {
      public:
        explicit Pass(bool opaque) : ModelPass(opaque) {}
        void Draw() override;
        void Clear();
        const void* work = nullptr;
        const void* textures = nullptr;
        const WqMatrix* palette = nullptr;
    };

    NodeMotionModelObject() = default;
    ~NodeMotionModelObject() override = default;

    void Setup(const NodeMotionModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void Draw();
    void Step() {}

    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }

    float motionFrame = 0.0f;
    int32_t scaleDown = 0;

  private:
    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
    void* work_ = nullptr;
    WqMatrix* palette_ = nullptr;
    WqPose* poses_ = nullptr;
    const WqMotion* materialMotion_ = nullptr;
};
