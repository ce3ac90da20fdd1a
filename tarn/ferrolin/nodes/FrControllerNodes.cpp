/*
 * Computes one number per update in out[0] and adds it to numbered inputs of a later node of the
 * same element. OnStart calls prestart to pick that node, OnUpdate derives out[0] from the node's
 * time where it changes, and OnUpdateCommon passes Fed(step) on through AddParameter. Several
 * controllers feeding the same input therefore sum. The field of view node is on the receiving
 * side: it collects its input and sets the projection from it.
 */
#include "tarn/ferrolin/nodes/FrControllerNodes.h"

#include <cmath>

#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvScreen.h"

// The header declares these tables extern and uses them as template arguments; that earlier
// declaration gives the constexpr objects external linkage, so every user names the same table.
constexpr FrProducerLayout kFrParamLayout = {
    {12}, {20}, 28,   36, -1,          // random rate, speed, acceleration
    12,   {20}, {28}, 36, 44,          // swing
    12,   {28}, {44}, 60, 76, 84, -1,  // random swing
};
constexpr FrKeyParams kFrParamKeys = {12, -1, 20, -1, {{4}, 12, 20, 28, 36, 44, 52, false}};
constexpr FrKeyParams kFrParamRandomKeys = {12, 20, 28, -1, {{4}, 20, 28, 44, 60, 68, 76, true}};

FrController::FrController(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                           const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    MarkAsController();
    if (pList(4).count == 0)
        setBroken();
}

bool FrController::prestart() {
    if (broken())
        return false;
    // Controllers skip each other: with controllers A and B followed by a node M, both A and B
    // feed M.
    target = next;
    while (target && target->IsControllerNode())
        target = target->next;
    if (!target)
        setBroken();
    return target != nullptr;
}

int32_t FrController::OnUpdateCommon(SvMatrix*, float step) {
    if (!running() || !target)
        return 0;
    // Evaluated once, so all inputs in the list get the same value.
    const float v = Fed(step);
    const FrRecordList inputs = pList(4);
    for (uint32_t i = 0; i < inputs.count; ++i)
        target->AddParameter(FrRecInt(inputs.Record(i), 4), v);
    return 0;
}

float FrController::limited(int32_t at) const {
    // The two bounds sit 8 and 16 past the mode: limited(28) reads the mode at 28 and the range at
    // 36 and 44.
    return FrLimitValue(pInt(at), out[0], pFloat(at + 8), pFloat(at + 16));
}

int32_t FrParamStepNode::OnStart(SvMatrix*, float) {
    if (!prestart())
        return 0;
    // Set once here; Fed scales it by the step, so a rate of 2 with a step of 0.5 adds 1.
    out[0] = pFloat(12);
    setRunning();
    return 0;
}

int32_t FrParamVelocityNode::OnStart(SvMatrix*, float) {
    if (prestart())
        setRunning();
    return 0;
}

int32_t FrParamVelocityNode::OnUpdate(SvMatrix*, float) {
    // Worked out from the time and not summed up, so no rounding error builds up. The limit is
    // applied in Fed; out[0] itself stays unlimited.
    if (!broken())
        out[0] = pFloat(12) * GetTimeByKind(pInt(20));
    return 0;
}

int32_t FrParamAccelerationNode::OnUpdate(SvMatrix*, float) {
    if (broken())
        return 0;
    const float t = GetTimeByKind(pInt(20));
    out[0] = pFloat(12) * 0.5f * t * t;
    return 0;
}

FrParamCurveNode::FrParamCurveNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrController(c, e, b, d) {
    if (pList(12).count < 2)
        setBroken();
}

int32_t FrParamCurveNode::OnStart(SvMatrix*, float) {
    if (!prestart())
        return 0;
    // A curve that fails to load breaks the node before setRunning, so OnUpdateCommon feeds
    // nothing.
    if (!FrLoadCurve(&curve, pList(12), {4, {12, -1, -1}, 20, 52, false}, nullptr)) {
        setBroken();
        return 0;
    }
    setRunning();
    return 0;
}

int32_t FrParamCurveNode::OnUpdate(SvMatrix*, float) {
    if (broken())
        return 0;
    SvVector v;
    curve.EvaluateVector(&v, GetTimeByKind(pInt(20)));
    out[0] = v.x;
    return 0;
}

int32_t FrParamSpreadNode::OnStart(SvMatrix*, float) {
    if (!prestart())
        return 0;
    const float first = pFloat(12), last = pFloat(20);
    const uint32_t n = elementBlock ? elementBlock->spawnCount : 0;
    const uint32_t i = elementBlock ? elementBlock->spawnNumber : 0;
    // From 0 to 10 with 5 copies, copy 2 gets 0 + 2 * 10 / 4 = 5. The n > 1 test keeps the divisor
    // above zero; a node without an element block has n = 0 and takes the middle too.
    out[0] =
        n > 1 ? first + float(i) * (last - first) / float(n - 1) : first + (last - first) * 0.5f;
    setRunning();
    return 0;
}

void FrFovNode::AddParameter(int32_t index, float value) {
    if (index == 0)
        input += value;
}

int32_t FrFovNode::OnUpdate(SvMatrix*, float) {
    if ((flags & kFailed) || !context || !context->projection)
        return 0;
    SvProjection* p = &context->projection->projection;
    // The test below is on the converted integer, so an angle that converts to 0 units selects
    // type 1 just as an input of 0 does.
    const int32_t a = FrDegToUnits(input);
    if (a != 0) {
        SvProjection::SetType(p, 0);
        SvProjection::SetFov(p, float(a) * kFrUnitsToRad);
    } else {
        SvProjection::SetType(p, 1);
        SvProjection::SetFov(p, 0.0f);
    }
    return 0;
}

FrNodeFamily FrControllerNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrFovNode, 550>::desc(),
        FrNodeClassOf<FrParamStepNode, 700>::desc(),
        FrNodeClassOf<FrParamVelocityNode, 701>::desc(),
        FrNodeClassOf<FrParamAccelerationNode, 702>::desc(),
        FrNodeClassOf<FrParamOscillateNode, 703>::desc(),
        FrNodeClassOf<FrParamRandomStepNode, 704>::desc(),
        FrNodeClassOf<FrParamRandomVelocityNode, 705>::desc(),
        FrNodeClassOf<FrParamRandomAccelerationNode, 706>::desc(),
        FrNodeClassOf<FrParamRandomOscillateNode, 707>::desc(),
        FrNodeClassOf<FrParamKeyNode, 708>::desc(),
        FrNodeClassOf<FrParamVelocityKeyNode, 709>::desc(),
        FrNodeClassOf<FrParamCurveNode, 710>::desc(),
        FrNodeClassOf<FrParamRandomKeyNode, 711>::desc(),
        FrNodeClassOf<FrParamSpreadNode, 712>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
