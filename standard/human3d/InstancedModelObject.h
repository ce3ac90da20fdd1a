#pragma once
// InstancedModelObject: up to four copies of one rigid model, each placed by its own local
// matrix under the stack top; only the visible copies are drawn, packed to the front.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"

struct WqDlObject;

// Model, display-list object, texture table, four local matrices, instance count.
struct InstancedModelDescription {
    const WqObject* model = nullptr;
    const WqDlObject* dl = nullptr;
    const void* textures = nullptr;
    const WqMatrix* locals[4] = {};
    int32_t count = 0;
};

class InstancedModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kInstances = 4;
    class Pass : public ModelPass {
      public:
        explicit Pass(bool opaque) : ModelPass(opaque) {}
        void Draw() override;
        void Clear();
        const WqObject* model = nullptr;
        const WqDlObject* dl = nullptr;
        const void* textures = nullptr;
        const WqMatrix* matrices[kInstances] = {};
        int32_t drawCount = 0;
    };

    InstancedModelObject();
    ~InstancedModelObject() override = default;

    void Setup(const InstancedModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void Draw();
    void SetInstanceCount(int32_t n) { count_ = n < 0 ? 0 : (n > kInstances ? kInstances : n); }
    int32_t InstanceCount() const { return count_; }
    const WqMatrix& World(int32_t i) const { return worlds_[i]; }

    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }

  private:
    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
    const WqMatrix* locals_[kInstances] = {};
    alignas(16) WqMatrix worlds_[kInstances];
    int32_t count_ = 0;
};
