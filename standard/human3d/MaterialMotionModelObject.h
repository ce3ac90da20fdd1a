#pragma once
// MaterialMotionModelObject: a rigid model whose materials a material motion animates in a
// work copy of the model; the owner sets the motion frame.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"

struct WqDlObject;

// Work block, display-list object, model, texture table, an unused word, material motion.
struct MaterialMotionModelDescription {
    void* work = nullptr;
    const WqDlObject* dl = nullptr;
    const WqObject* model = nullptr;
    const void* textures = nullptr;
    const void* unused = nullptr;
    const WqMotion* motion = nullptr;
};

class MaterialMotionModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    class Pass : public ModelPass {
      public:
        explicit Pass(bool opaque) : ModelPass(opaque) {}
        void Draw() override;
        void Clear();
        const void* work = nullptr;
        const WqDlObject* dl = nullptr;
        const void* textures = nullptr;
        const WqObject* model = nullptr;
        const WqMatrix* matrix = nullptr;
    };

    MaterialMotionModelObject();
    ~MaterialMotionModelObject() override = default;

    void Setup(const MaterialMotionModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void Draw();

    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }

    float motionFrame = 0.0f;

  private:
    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
    void* work_ = nullptr;
    alignas(16) WqMatrix world_;
    const WqMotion* motion_ = nullptr;
};
