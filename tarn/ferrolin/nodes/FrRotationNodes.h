#pragma once
// Rotation channel nodes: a rotation triple (16-bit angle units) produced by a rate, a speed, a
// random speed or acceleration, a swing or a key sequence, turned onto the element's matrix
// (about Z, then Y, then X) every tick while running; and the reset node, which drops the
// matrix's rotation and scale.
#include "tarn/ferrolin/nodes/FrProducers.h"

// The frame of the rotation classes.
class FrRotChannel : public FrParamNode {
  public:
    using T = int32_t;
    static constexpr int N = 3;
    static constexpr float kBase = 0.0f;
    static constexpr float kKeyStart = 0.0f;
    static constexpr bool kToward = false;
    static constexpr bool kTimedByMaximum = true;
    static constexpr bool kKeepOnOtherModes = false;
    static constexpr bool kDrawBeforeMark = false;
    static int32_t Conv(float degrees) { return FrDegToUnits(degrees); }
    static int32_t Quant(float units) { return FrTruncInt(units); }
    static int32_t Step(float rate, float step) { return FrDegToUnits(rate * step); }

    using FrParamNode::FrParamNode;
    bool prestart() const { return !broken(); }
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;

    int32_t out[3] = {};
};

class FrRotStepNode : public FrRotChannel {
  public:
    using FrRotChannel::FrRotChannel;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

class FrRotVelocityNode : public FrRotChannel {
  public:
    using FrRotChannel::FrRotChannel;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

extern const FrProducerLayout kFrRotLayout;
extern const FrKeyParams kFrRotKeys;
extern const FrKeyParams kFrRotRandomKeys;

using FrRotRandomStepNode = FrRandomStepOf<FrRotChannel, kFrRotLayout>;
using FrRotRandomVelocityNode = FrRandomVelocityOf<FrRotChannel, kFrRotLayout>;
using FrRotRandomAccelerationNode = FrRandomAccelerationOf<FrRotChannel, kFrRotLayout>;
using FrRotOscillateNode = FrOscillateOf<FrRotChannel, kFrRotLayout>;
using FrRotRandomOscillateNode = FrRandomOscillateOf<FrRotChannel, kFrRotLayout>;
using FrRotKeyNode = FrValueKeysOf<FrRotChannel, kFrRotKeys>;
using FrRotRandomKeyNode = FrValueKeysOf<FrRotChannel, kFrRotRandomKeys>;
using FrRotVelocityKeyNode = FrRateKeysOf<FrRotChannel, kFrRotKeys>;

class FrRotResetNode : public FrNode {
  public:
    using FrNode::FrNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};
