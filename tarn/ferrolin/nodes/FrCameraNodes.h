#pragma once
// Camera and facing nodes: the effect context's camera driven from an effect (eye, look-at
// point, roll), and the element matrix placed and turned relative to the camera (in front of
// it, towards a point, offset from the eye with a clamped height, or a camera-facing frame).
#include "tarn/ferrolin/nodes/FrNodeParams.h"

// The rotation turning unit a onto unit b; a half turn about Y when they are opposite.
void FrRotationBetween(SvMatrix* out, const SvVector& a, const SvVector& b);
// v / |v| (zero for a zero vector).
SvVector FrNormalised(float x, float y, float z);
// The camera's up axis: row 1 of its transposed view matrix, normalised.
SvVector FrCameraUp(SvCamera* camera);

class FrCameraEyeNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    SvVector scratch = {};
    SvVector eye = {0.0f, 0.0f, 0.0f, 1.0f};
};

class FrCameraTargetNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    SvVector target = {0.0f, 0.0f, 0.0f, 1.0f};
};

class FrCameraRollNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    void AddParameter(int32_t index, float value) override;
    void ClearParameters() override { roll = 0.0f; }
    float roll = 0.0f;  // degrees
};

class FrFacingNode : public FrParamNode {
  public:
    FrFacingNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    SvVector offset = {0.0f, 0.0f, 0.0f, 1.0f};
    SvMatrix rotation;
};
