#pragma once
// Billboard, texture offset and element speed nodes: the element matrix turned towards the
// camera (fully, screen-aligned or about one axis); the element's texture coordinates shifted
// by the viewing angle, at a constant speed, back and forth or by fed numbers; and the
// element's time speed set from a fed number.
#include "tarn/ferrolin/nodes/FrProducers.h"

class FrBillboardNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

// The frame of the texture offset classes: offset (u, v) applied while running.
class FrUvNode : public FrParamNode {
  public:
    FrUvNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d,
             int32_t layerAt)
        : FrParamNode(c, e, b, d), layerAt_(layerAt) {}
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    float offset[2] = {};

  protected:
    // Sprite elements move their texture rectangle (corners by two offsets); model elements
    // add to their model's texture offset of the layer.
    void apply(float u0, float v0, float u1, float v1) const;
    int32_t layerAt_;
};

class FrViewAngleUvNode : public FrUvNode {
  public:
    FrViewAngleUvNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrUvNode(c, e, b, d, 28) {}
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    SvVector direction = {};
};

class FrUvScrollNode : public FrUvNode {
  public:
    FrUvScrollNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrUvNode(c, e, b, d, 20) {}
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

class FrUvOscillateNode : public FrUvNode {
  public:
    FrUvOscillateNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrUvNode(c, e, b, d, 4) {}
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    FrSwing<2> swing;
};

class FrUvInputNode : public FrUvNode {
  public:
    FrUvInputNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrUvNode(c, e, b, d, 12) {}
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix*, float) override { return 0; }
    void AddParameter(int32_t index, float value) override;
    void ClearParameters() override;
    float inputs[4] = {};
};

class FrElementSpeedNode : public FrNode {
  public:
    using FrNode::FrNode;
    ~FrElementSpeedNode() override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    void AddParameter(int32_t index, float value) override;
    void ClearParameters() override { input = 0.0f; }
    float input = 0.0f;
};

// The texture offset of a rate list for an angle in degrees: the records {from, to, rate}
// passed add (to - from) x rate, the one holding |angle| adds its part, the sign follows the
// angle and the result is wrapped once into 0..1; 0 beyond every record.
float FrViewAngleOffset(FrRecordList rates, float angle);
