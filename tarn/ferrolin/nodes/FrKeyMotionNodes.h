#pragma once
// Key sequence motion nodes: the node matrix moved through keys of positions (in local,
// world, matrix-relative or model-node space), velocities, random positions or screen-anchored
// positions, each key with a duration and an easing, passing on to the next key or holding,
// and a jump command to any key.
#include "tarn/ferrolin/nodes/FrProducers.h"

class FrKeyMotionNode : public FrParamNode {
  public:
    FrKeyMotionNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d,
                    int32_t type);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    int32_t Command(int32_t code, int32_t argument) override;

    int32_t type;
    FrKeySequence<3> seq;
    SvVector offset = {0.0f, 0.0f, 0.0f, 1.0f};
    float velocity[3] = {};
    float factor = 0.0f;
    int32_t leftLocal = 1;  // the key left behind was in local space
    SvVector screenStart = {0.0f, 0.0f, 0.0f, 1.0f};

  private:
    bool enter(bool redraw);
    int32_t space() const;
    // The current key's target in the space its offset is applied in.
    SvVector resolved(const SvMatrix* m) const;
    SvVector screenTarget(uint32_t record) const;
    const SvMatrix* lastMatrix_ = nullptr;
};

template <int32_t Type>
class FrKeyMotionOf : public FrKeyMotionNode {
  public:
    FrKeyMotionOf(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrKeyMotionNode(c, e, b, d, Type) {}
};
using FrPositionKeyNode = FrKeyMotionOf<8>;
using FrVelocityKeyNode = FrKeyMotionOf<10>;
using FrRandomPositionKeyNode = FrKeyMotionOf<11>;
using FrScreenPositionKeyNode = FrKeyMotionOf<13>;
