/*
 * Computes an offset vector for each node and applies it through the shared FrOffsetChannel frame.
 * Derived nodes fill `out`, and the frame passes it on with w = 1, either to the node matrix
 * during the update or to the environment's matrix during the draw, as `drawPass` selects. Nothing
 * is applied until OnStart has set `Running`. The screen anchor node stands apart: it translates
 * the matrix directly from its parameters.
 */
#include "tarn/ferrolin/nodes/FrOffsetNodes.h"

#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvEnv.h"

// Random triples, swings and random swings (P1 the first limits, P2 the second).
constexpr FrProducerLayout kFrOffsetLayout = {
    {4, 12, 20},  {28, 36, 44},  52,  60,  -1,  4,  {12, 28, 44}, {20, 36, 52}, 60, 68, 4,
    {20, 52, 84}, {36, 68, 100}, 116, 132, 140, -1,
};

FrOffsetChannel::FrOffsetChannel(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                 const FrNodeDef* d, int32_t modeAt, int32_t lightAt)
    : FrParamNode(c, e, b, d) {
    light = pInt(lightAt);
    setMode(pInt(modeAt));
}

// Only adds kDrawable and does not clear it, so a later call with another mode leaves the node
// drawable.
void FrOffsetChannel::setMode(int32_t m) {
    mode = m;
    drawPass = m == 5 || m == 6;
    if (drawPass)
        state |= kDrawable;
}

int32_t FrOffsetChannel::OnUpdateCommon(SvMatrix* m, float) {
    if (running() && !drawPass) {
        const SvVector o = {out[0], out[1], out[2], 1.0f};
        ApplyPosition(m, mode, &o);
    }
    return 0;
}

int32_t FrOffsetChannel::OnDrawCommon(const SvMatrix*, float) {
    if (!running() || !drawPass)
        return 0;
    // The element draws with the environment's current matrix.
    SvEnv* env = context && context->env ? context->env : SvGetCurrentEnv();
    if (SvMatrix* top = env ? SvEnv::GetMatrix(env) : nullptr) {
        const SvVector o = {out[0], out[1], out[2], 1.0f};
        ApplyLightAim(top, mode, &o, light);
    }
    return 0;
}

int32_t FrStepMoveNode::OnStart(SvMatrix*, float) {
    setRunning();
    return 0;
}

int32_t FrStepMoveNode::OnUpdateCommon(SvMatrix* m, float dt) {
    if (!running())
        return 0;
    // A rate scaled by this update's dt: 6 at dt 0.5 gives 3, and dt 0 gives no offset.
    for (int c = 0; c < 3; ++c)
        out[c] = pFloat(4 + 8 * c) * dt;
    return FrOffsetChannel::OnUpdateCommon(m, dt);
}

// The rates are copied once here, and FrAccelerationNode inherits this start, so its `v` holds
// accelerations.
int32_t FrVelocityNode::OnStart(SvMatrix*, float) {
    for (int c = 0; c < 3; ++c)
        v[c] = pFloat(4 + 8 * c);
    setRunning();
    return 0;
}

int32_t FrVelocityNode::OnUpdate(SvMatrix*, float) {
    const float t = GetTimeByKind(pInt(28));
    for (int c = 0; c < 3; ++c)
        out[c] = v[c] * t;
    return 0;
}

int32_t FrAccelerationNode::OnUpdate(SvMatrix*, float) {
    const float t = GetTimeByKind(pInt(28));
    // An acceleration of 2 at t = 3 gives 2 * 3 * 3 * 0.5 = 9, computed from the time itself, so
    // no error builds up between updates.
    for (int c = 0; c < 3; ++c)
        out[c] = v[c] * t * t * 0.5f;
    return 0;
}

// ---- Path ----

FrPathNode::FrPathNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
    : FrOffsetChannel(c, e, b, d, 20, 28) {
    const int32_t m = pInt(20);
    // This class numbers its modes differently: -1 becomes 0 and 0 becomes 2, while the rest pass
    // through. The base constructor has already stored the raw value, which this call replaces.
    setMode(m == -1 ? 0 : m == 0 ? 2 : m);
    if (pList(4).count < 2)
        setBroken();
    if (IsModeActive()) {
        debug = true;
        state |= kDrawable;
    }
}

int32_t FrPathNode::OnStart(SvMatrix* m, float) {
    if (broken())
        return 0;
    // Inclusive steps: steps of 10 and 20 put the keys at 10 and 30.
    if (!FrLoadCurve(&curve, pList(4), {4, {12, 20, 28}, 36, 68, true}, &length)) {
        setBroken();
        return 0;
    }
    if (debug) {
        // Keeps the matrix of the start, so the drawn line does not move along with the node.
        saved = *m;
        if (mode == 1)
            FrResetRotation(&saved);
    }
    setRunning();
    return 0;
}

int32_t FrPathNode::OnUpdate(SvMatrix*, float) {
    if (broken())
        return 0;
    SvVector v;
    curve.EvaluateVector(&v, GetTimeByKind(pInt(12)));
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    return 0;
}

int32_t FrPathNode::OnDrawCommon(const SvMatrix* m, float dt) {
    FrOffsetChannel::OnDrawCommon(m, dt);
    if (debug && running()) {
        SvMatrix identity;
        SvMtxIdentity(&identity);
        FrDrawCurveLine(&curve, mode == 2 ? &identity : &saved, 100, 0xFFFFFFFFu, length);
    }
    return 0;
}

// ---- Screen anchor ----

SvVector FrAnchoredVector(float x, float y, float z, int32_t xMode, int32_t xScaled, int32_t yMode,
                          int32_t yScaled) {
    const float w = SvGetDisplayWidth(), h = SvGetDisplayHeight();
    SvVector v = {x, y, z, 1.0f};
    // Scaling comes before the anchor shift, so only the vector is scaled: y = 0.25 on a height of
    // 200 becomes 50, then the anchor is added.
    if (xScaled)
        v.x *= FrScreenAreaWidth(xMode, w, h);
    if (yScaled)
        v.y *= h;
    v.x += FrScreenAnchorX(xMode, w, h);
    v.y += FrScreenAnchorY(yMode, h);
    return v;
}

int32_t FrScreenAnchorNode::OnUpdate(SvMatrix* m, float) {
    const SvVector v =
        FrAnchoredVector(pFloat(36), pFloat(44), pFloat(52), pInt(4), pInt(12), pInt(20), pInt(28));
    SvMtxTranslate(m, m, &v);
    return 0;
}
