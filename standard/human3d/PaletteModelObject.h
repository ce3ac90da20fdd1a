#pragma once
// PaletteModelObject: a model drawn through palette matrices its owner fills; the owner also
// decides visibility, so the object only links its passes.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"

// Model, texture table, palette matrices.
struct PaletteModelDescription {
    const WqObject* model = nullptr;
    const void* textures = nullptr;
    WqMatrix* palette = nullptr;
};

class PaletteModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    class Pass : public ModelPass {
      public:
        explicit Pass(bool opaque) : ModelPass(opaque) {}
        void Draw() override;
        void Clear();
        const WqObject* model = nullptr;
        const void* textures = nullptr;
        const WqMatrix* palette = nullptr;
    };

    PaletteModelObject() = default;
    ~PaletteModelObject() override = default;

    void Setup(const PaletteModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void LinkToScene() { group_.AddToScene(); }

    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }

  private:
    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
};
