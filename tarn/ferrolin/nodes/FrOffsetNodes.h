#pragma once
// Offset motion nodes: an offset vector (constant per step, proportional to time or to its
// square, random, oscillating, along a key curve, or anchored to the screen) applied to the
// node matrix by one of seven position modes: in the update pass modes 0-4 (local, world,
// absolute, camera offset, camera absolute), in the draw pass modes 5 and 6 (light aim).
#include "tarn/ferrolin/nodes/FrProducers.h"
#include "tarn/yq/YqCurve.h"

// The frame of the offset classes; the mode and light index sit at these value offsets.
class FrOffsetChannel : public FrParamNode {
  public:
    using T = float;
    static constexpr int N = 3;
    static constexpr float kBase = 0.0f;
    static constexpr float kKeyStart = 0.0f;
    static constexpr bool kToward = true;
    static constexpr bool kTimedByMaximum = true;
    static constexpr bool kKeepOnOtherModes = false;
    static constexpr bool kDrawBeforeMark = false;
    static float Conv(float v) { return v; }
    static float Quant(float v) { return v; }
    static float Step(float rate, float step) { return rate * step; }

    FrOffsetChannel(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d,
                    int32_t modeAt, int32_t lightAt);
    bool prestart() const { return !broken(); }
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    int32_t OnDrawCommon(const SvMatrix* m, float dt) override;

    float out[3] = {};  // the offset
    int32_t mode = 0;
    int32_t light = -1;
    bool drawPass = false;  // modes 5 and 6

  protected:
    void setMode(int32_t m);
};

// The offset class of one parameter layout: mode and light index at these offsets.
template <int32_t ModeAt, int32_t LightAt>
class FrOffsetAt : public FrOffsetChannel {
  public:
    FrOffsetAt(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrOffsetChannel(c, e, b, d, ModeAt, LightAt) {}
};

// O = V x step every update (0); O = V x t (1); O = A t^2 / 2 (2).
class FrStepMoveNode : public FrOffsetAt<28, 36> {
  public:
    using FrOffsetAt::FrOffsetAt;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
};
class FrVelocityNode : public FrOffsetAt<36, 44> {
  public:
    using FrOffsetAt::FrOffsetAt;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    float v[3] = {};
};
class FrAccelerationNode : public FrVelocityNode {
  public:
    using FrVelocityNode::FrVelocityNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

extern const FrProducerLayout kFrOffsetLayout;
using FrRandomStepMoveNode = FrRandomStepOf<FrOffsetAt<60, 68>, kFrOffsetLayout>;
using FrRandomVelocityNode = FrRandomVelocityOf<FrOffsetAt<68, 76>, kFrOffsetLayout>;
using FrRandomAccelerationNode = FrRandomAccelerationOf<FrOffsetAt<68, 76>, kFrOffsetLayout>;
using FrOscillateNode = FrOscillateOf<FrOffsetAt<76, 84>, kFrOffsetLayout>;
using FrRandomOscillateNode = FrRandomOscillateOf<FrOffsetAt<148, 156>, kFrOffsetLayout>;

// O = a key curve at t; with the library's mode active the path is drawn.
class FrPathNode : public FrOffsetChannel {
  public:
    FrPathNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnDrawCommon(const SvMatrix* m, float dt) override;
    YqCurve curve;
    float length = 0.0f;
    bool debug = false;
    SvMatrix saved = {};
};

// M translated by a vector anchored to an edge or the centre of the screen.
class FrScreenAnchorNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

// A vector in screen units by anchor modes: x scaled by the area width and y by its height
// when flagged, then moved to the anchors.
SvVector FrAnchoredVector(float x, float y, float z, int32_t xMode, int32_t xScaled, int32_t yMode,
                          int32_t yScaled);
