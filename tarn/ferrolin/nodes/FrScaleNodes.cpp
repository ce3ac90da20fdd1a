/*
 * Scale nodes keep one factor per axis in out, and their shared OnUpdateCommon multiplies the
 * matrix by them once the node is running. The classes written here compute the factors afresh on
 * each update from a step or a time, so no error builds up; the others are templates steered by
 * the offset tables below.
 */
#include "tarn/ferrolin/nodes/FrScaleNodes.h"

#include "tarn/ferrolin/nodes/FrNodes.h"

// Differs from kFrScaleLayout only in its fourth and fifth entries: the random step class has its
// uniform flag at 60, an offset the speed and acceleration classes use for something else, so one
// table cannot serve both.
constexpr FrProducerLayout kFrScaleStepLayout = {
    {4, 12, 20}, {28, 36, 44}, 52,           -1,  60,  // random rate, uniform at 60
    4,           {12, 28, 44}, {20, 36, 52}, 60,  68, 4, {20, 52, 84}, {36, 68, 100},
    116,         132,          140,          148,
};
constexpr FrProducerLayout kFrScaleLayout = {
    {4, 12, 20}, {28, 36, 44}, 52,
    60,          68,  // random speed and acceleration, uniform at 68
    4,           {12, 28, 44}, {20, 36, 52},
    60,          68,  // swing
    4,           {20, 52, 84}, {36, 68, 100},
    116,         132,          140,
    148,  // random swing, uniform at 148
};
constexpr FrKeyParams kFrScaleKeys = {4, -1, 12, -1, {{4, 12, 20}, 28, 36, 44, 52, 60, 68, false}};
constexpr FrKeyParams kFrScaleRandomKeys = {
    4, 12, 20, 28, {{4, 20, 36}, 52, 60, 76, 92, 100, 108, true}};

int32_t FrScaleChannel::OnUpdateCommon(SvMatrix* m, float) {
    if (!running())
        return 0;
    // Each of the first three rows is one local axis and takes its own factor. Row 3, the
    // translation, is left alone, so the element scales about its own origin.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m->m[r][c] *= out[r];
    return 0;
}

int32_t FrScaleStepNode::OnStart(SvMatrix*, float) {
    setRunning();
    return 0;
}

int32_t FrScaleStepNode::OnUpdate(SvMatrix*, float step) {
    // No 1 is added here, unlike in the two classes below: rate 2 with step 0.5 gives a factor of
    // 1.
    for (int c = 0; c < 3; ++c)
        out[c] = pFloat(4 + 8 * c) * step;
    return 0;
}

// OnStart is inherited from FrScaleStepNode, which sets the node running. Speed 0.5 at time 2
// gives 1 + 0.5 * 2 = 2.
int32_t FrScaleVelocityNode::OnUpdate(SvMatrix*, float) {
    const float t = GetTimeByKind(pInt(28));
    for (int c = 0; c < 3; ++c)
        out[c] = 1.0f + pFloat(4 + 8 * c) * t;
    return 0;
}

int32_t FrScaleAccelerationNode::OnUpdate(SvMatrix*, float) {
    const float t = GetTimeByKind(pInt(28));
    // Acceleration 1 at time 2 gives 1 + 1 * 0.5 * 2 * 2 = 3.
    for (int c = 0; c < 3; ++c)
        out[c] = 1.0f + pFloat(4 + 8 * c) * 0.5f * t * t;
    return 0;
}

FrNodeFamily FrScaleNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrScaleStepNode, 40>::desc(),
        FrNodeClassOf<FrScaleVelocityNode, 41>::desc(),
        FrNodeClassOf<FrScaleAccelerationNode, 42>::desc(),
        FrNodeClassOf<FrScaleRandomStepNode, 43>::desc(),
        FrNodeClassOf<FrScaleRandomVelocityNode, 44>::desc(),
        FrNodeClassOf<FrScaleRandomAccelerationNode, 45>::desc(),
        FrNodeClassOf<FrScaleOscillateNode, 46>::desc(),
        FrNodeClassOf<FrScaleRandomOscillateNode, 47>::desc(),
        FrNodeClassOf<FrScaleKeyNode, 48>::desc(),
        FrNodeClassOf<FrScaleRandomKeyNode, 49>::desc(),
        FrNodeClassOf<FrScaleVelocityKeyNode, 50>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
