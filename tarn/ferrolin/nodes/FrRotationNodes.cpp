/*
 * Rotation nodes keep three angles in out, and their shared OnUpdateCommon turns the matrix by
 * them once setRunning has been called. The classes differ in how they fill out: the two written
 * here read speeds from the parameters, while the others are templates steered by the offset
 * tables below. The reset node keeps no angles and works on the matrix directly.
 */
#include "tarn/ferrolin/nodes/FrRotationNodes.h"

#include "tarn/ferrolin/nodes/FrNodes.h"

// Random triples, swings and random swings of the rotation and scale families (the scale
// family's uniform flags sit elsewhere).
constexpr FrProducerLayout kFrRotLayout = {
    {4, 12, 20}, {28, 36, 44}, 52,
    60,          -1,  // random rate, speed, acceleration
    4,           {12, 28, 44}, {20, 36, 52},
    60,          68,  // swing
    4,           {20, 52, 84}, {36, 68, 100},
    116,         132,          140,
    -1,  // random swing
};
// The header's extern declarations give these constexpr tables external linkage, so it must be
// included before they are defined.
constexpr FrKeyParams kFrRotKeys = {4, -1, 12, -1, {{4, 12, 20}, 28, 36, 44, 52, 60, 68, false}};
constexpr FrKeyParams kFrRotRandomKeys = {
    4, 12, 20, -1, {{4, 20, 36}, 52, 60, 76, 92, 100, 108, true}};

int32_t FrRotChannel::OnUpdateCommon(SvMatrix* m, float) {
    if (!running())
        return 0;
    SvMtxRotateZ(m, m, out[2]);
    SvMtxRotateY(m, m, out[1]);
    SvMtxRotateX(m, m, out[0]);
    return 0;
}

int32_t FrRotStepNode::OnStart(SvMatrix*, float) {
    setRunning();
    return 0;
}

int32_t FrRotStepNode::OnUpdate(SvMatrix*, float step) {
    // The angles are replaced, not added up: a rate of 90 with a step of 0.5 gives 45 degrees on
    // that update.
    for (int c = 0; c < 3; ++c)
        out[c] = Step(pFloat(4 + 8 * c), step);
    return 0;
}

int32_t FrRotVelocityNode::OnStart(SvMatrix*, float) {
    // Starts from the angle already reached at the chosen time: speed 90 at time 2 gives 180
    // degrees.
    const float t = GetTimeByKind(pInt(28));
    for (int c = 0; c < 3; ++c)
        out[c] = Conv(pFloat(4 + 8 * c) * t);
    setRunning();
    return 0;
}

int32_t FrRotVelocityNode::OnUpdate(SvMatrix*, float step) {
    // The first update only sets the mark, so the angles from OnStart hold for it; later updates
    // add speed times step.
    if (marked())
        for (int c = 0; c < 3; ++c)
            FrAccumulate(out[c], Conv(pFloat(4 + 8 * c) * step));
    mark();
    return 0;
}

int32_t FrRotResetNode::OnUpdate(SvMatrix* m, float) {
    FrResetRotation(m);
    return 0;
}

FrNodeFamily FrRotationNodeClasses() {
    // The table is static because the returned family points into it.
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrRotStepNode, 20>::desc(),
        FrNodeClassOf<FrRotVelocityNode, 21>::desc(),
        FrNodeClassOf<FrRotRandomStepNode, 23>::desc(),
        FrNodeClassOf<FrRotRandomVelocityNode, 24>::desc(),
        FrNodeClassOf<FrRotRandomAccelerationNode, 25>::desc(),
        FrNodeClassOf<FrRotOscillateNode, 26>::desc(),
        FrNodeClassOf<FrRotRandomOscillateNode, 27>::desc(),
        FrNodeClassOf<FrRotKeyNode, 28>::desc(),
        FrNodeClassOf<FrRotRandomKeyNode, 29>::desc(),
        FrNodeClassOf<FrRotVelocityKeyNode, 30>::desc(),
        FrNodeClassOf<FrRotResetNode, 31>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
