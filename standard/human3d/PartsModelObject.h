#pragma once
// PartsModelObject: a host model with exchangeable parts: each shown part's root draw node is
// grafted onto the host's node of the same index for the draw, with the part's texture table.
// One pass, in layer 10.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObjectBase.h"
#include "standard/wq/wqMotion.h"

struct WqDlObject;

// Model, display-list object, matrix buffer, palette matrices, poses.
struct PartsModelDescription {
    const WqObject* model = nullptr;
    const WqDlObject* dl = nullptr;
    WqMatrix* matrixBuffer = nullptr;
    WqMatrix* palette = nullptr;
    WqPose* poses = nullptr;
};

class PartsModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    class Pass : public ModelPass {
      public:
        Pass() : ModelPass(true) {}
        void Draw() override;
        void Clear();
        const WqObject* model = nullptr;
        const WqDlObject* dl = nullptr;
        const WqMatrix* palette = nullptr;
        const WqObject* const* partModels = nullptr;
        const void* const* partTextures = nullptr;
        int32_t partCount = 0;
        const uint8_t* hidden = nullptr;
    };

    PartsModelObject() = default;
    ~PartsModelObject() override = default;

    void Setup(const PartsModelDescription* d, int32_t passFlags, uint32_t extraMode);
    void Release();
    void SetParts(const WqObject* const* models, const void* const* textures, const uint8_t* hidden,
                  int32_t count);
    void ReplaceModel(const WqObject* m, const WqDlObject* dl);
    // The node matrices of the host into the matrix buffer.
    void Update();
    void LinkToScene() { group_.AddToScene(); }

    Pass& OpaquePass() { return pass_; }

  private:
    DrawObjectGroup group_;
    Pass pass_;
    WqMatrix* matrixBuffer_ = nullptr;
    WqMatrix* palette_ = nullptr;
    WqPose* poses_ = nullptr;
};
