#pragma once
// Scale channel nodes: a scale vector produced by the rotation family's producers (without
// degree conversion; speeds and accelerations add to 1, several random classes may draw one
// factor for all axes) that scales the element matrix's local axes every tick while running.
#include "tarn/ferrolin/nodes/FrProducers.h"

class FrScaleChannel : public FrParamNode {
  public:
    using T = float;
    static constexpr int N = 3;
    static constexpr float kBase = 1.0f;
    static constexpr float kKeyStart = 1.0f;
    static constexpr bool kToward = false;
    static constexpr bool kTimedByMaximum = true;
    static constexpr bool kKeepOnOtherModes = false;
    static constexpr bool kDrawBeforeMark = false;
    static float Conv(float v) { return v; }
    static float Quant(float v) { return v; }
    static float Step(float rate, float step) { return rate * step; }

    using FrParamNode::FrParamNode;
    bool prestart() const { return !broken(); }
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;

    float out[3] = {1.0f, 1.0f, 1.0f};
};

// Scale = rate x step (40), 1 + speed x t (41), 1 + acceleration x t^2 / 2 (42).
class FrScaleStepNode : public FrScaleChannel {
  public:
    using FrScaleChannel::FrScaleChannel;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};
class FrScaleVelocityNode : public FrScaleStepNode {
  public:
    using FrScaleStepNode::FrScaleStepNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};
class FrScaleAccelerationNode : public FrScaleStepNode {
  public:
    using FrScaleStepNode::FrScaleStepNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

extern const FrProducerLayout kFrScaleStepLayout;
extern const FrProducerLayout kFrScaleLayout;
extern const FrKeyParams kFrScaleKeys;
extern const FrKeyParams kFrScaleRandomKeys;

using FrScaleRandomStepNode = FrRandomStepOf<FrScaleChannel, kFrScaleStepLayout>;
using FrScaleRandomVelocityNode = FrRandomVelocityOf<FrScaleChannel, kFrScaleLayout>;
using FrScaleRandomAccelerationNode = FrRandomAccelerationOf<FrScaleChannel, kFrScaleLayout>;
using FrScaleOscillateNode = FrOscillateOf<FrScaleChannel, kFrScaleLayout>;
using FrScaleRandomOscillateNode = FrRandomOscillateOf<FrScaleChannel, kFrScaleLayout>;
using FrScaleKeyNode = FrValueKeysOf<FrScaleChannel, kFrScaleKeys>;
using FrScaleRandomKeyNode = FrValueKeysOf<FrScaleChannel, kFrScaleRandomKeys>;
using FrScaleVelocityKeyNode = FrRateKeysOf<FrScaleChannel, kFrScaleKeys>;
