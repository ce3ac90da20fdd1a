#pragma once
// Parameter controller nodes: one number per tick from the shared producers (rate, speed,
// acceleration, swing, random variants, key sequences), a key curve or a per-copy spread, fed
// into numbered inputs of the next node of the element that is no controller; and the field
// of view node, whose input sets the effect's projection.
#include "tarn/ferrolin/nodes/FrProducers.h"
#include "tarn/yq/YqCurve.h"

class FrController : public FrParamNode {
  public:
    using T = float;
    static constexpr int N = 1;
    static constexpr float kBase = 0.0f;
    static constexpr float kKeyStart = 0.0f;
    static constexpr bool kToward = true;
    static constexpr bool kTimedByMaximum = false;
    static constexpr bool kKeepOnOtherModes = true;
    static constexpr bool kDrawBeforeMark = true;
    static float Conv(float v) { return v; }
    static float Quant(float v) { return v; }
    static float Step(float rate, float) { return rate; }

    // Marks the node as a controller; an empty input list breaks it.
    FrController(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    // Finds the target (the first node after this one that is no controller); false, and
    // broken, without one.
    bool prestart();
    // The feed: the value for every input of the list.
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    // What is fed for a step.
    virtual float Fed(float) const { return out[0]; }

    FrNode* target = nullptr;
    float out[1] = {};

  protected:
    // The value limited by the mode at `at` (1 clamps, 2 wraps) to the range after it.
    float limited(int32_t at) const;
};

// value = rate (700), speed x t (701), acceleration x t^2 / 2 (702).
class FrParamStepNode : public FrController {
  public:
    using FrController::FrController;
    int32_t OnStart(SvMatrix* m, float dt) override;
    float Fed(float step) const override { return out[0] * step; }
};
class FrParamVelocityNode : public FrController {
  public:
    using FrController::FrController;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    float Fed(float) const override { return limited(28); }
};
class FrParamAccelerationNode : public FrParamVelocityNode {
  public:
    using FrParamVelocityNode::FrParamVelocityNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

extern const FrProducerLayout kFrParamLayout;
extern const FrKeyParams kFrParamKeys;
extern const FrKeyParams kFrParamRandomKeys;

using FrParamOscillateNode = FrOscillateOf<FrController, kFrParamLayout>;
class FrParamRandomStepNode : public FrRandomStepOf<FrController, kFrParamLayout> {
  public:
    using FrRandomStepOf::FrRandomStepOf;
    float Fed(float step) const override { return out[0] * step; }
};
class FrParamRandomVelocityNode : public FrRandomVelocityOf<FrController, kFrParamLayout> {
  public:
    using FrRandomVelocityOf::FrRandomVelocityOf;
    float Fed(float) const override { return limited(44); }
};
class FrParamRandomAccelerationNode : public FrRandomAccelerationOf<FrController, kFrParamLayout> {
  public:
    using FrRandomAccelerationOf::FrRandomAccelerationOf;
    float Fed(float) const override { return limited(44); }
};
using FrParamRandomOscillateNode = FrRandomOscillateOf<FrController, kFrParamLayout>;
using FrParamKeyNode = FrValueKeysOf<FrController, kFrParamKeys>;
using FrParamVelocityKeyNode = FrRateKeysOf<FrController, kFrParamKeys>;
using FrParamRandomKeyNode = FrValueKeysOf<FrController, kFrParamRandomKeys>;

// The value along a key curve (at least two keys) at t.
class FrParamCurveNode : public FrController {
  public:
    FrParamCurveNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    YqCurve curve;
};

// first + i x (last - first) / (n - 1) for copy i of n (the middle for a single copy).
class FrParamSpreadNode : public FrController {
  public:
    using FrController::FrController;
    int32_t OnStart(SvMatrix* m, float dt) override;
    float Fed(float step) const override { return out[0] * step; }
};

// Input 0 in degrees: the field of view of the effect's projection (0: orthographic).
class FrFovNode : public FrNode {
  public:
    using FrNode::FrNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    void AddParameter(int32_t index, float value) override;
    void ClearParameters() override { input = 0.0f; }
    float input = 0.0f;
};
