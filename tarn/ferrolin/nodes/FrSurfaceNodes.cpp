/*
 * Nodes that turn an element's matrix towards the camera, shift its texture coordinates or set its
 * time speed. Most of the texture classes only compute `offset` in their update, and the shared
 * OnUpdateCommon() applies it once the node is running; the class with fed inputs applies them
 * directly instead. The table at the end ties each class to its number.
 */
#include "tarn/ferrolin/nodes/FrSurfaceNodes.h"

#include <cmath>

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrCameraNodes.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/object/SvCamera.h"

namespace {

// 65536 / (2 x pi): a full turn is 65536 units.
constexpr float kRadToUnits = 10430.378f;

// A 16-bit angle of radians wrapped into -0x8000..0x8000, in degrees.
float wrappedDegrees(float radians) {
    // The mask folds whole turns away and the subtraction restores the sign: -1 radian gives
    // -10430, masked to 55106, then back to -10430, about -57.3 degrees.
    int32_t a = FrTruncInt(radians * kRadToUnits) & 0xFFFF;
    if (a > 0x8000)
        a -= 0x10000;
    return float(a) * 360.0f / 65536.0f;
}

// Once into 0..1.
float wrapOnce(float v) {
    // Takes off a single turn at most: 2.5 becomes 1.5, and exactly 1 stays 1.
    return v < 0.0f ? v + 1.0f : v > 1.0f ? v - 1.0f : v;
}

}  // namespace

// ---- Billboard ----

int32_t FrBillboardNode::OnUpdate(SvMatrix* m, float dt) {
    SvCamera* camera = context ? context->camera : nullptr;
    if (!camera)
        return 0;
    SvVector e;
    camera->GetPosition(&e);
    const SvVector p = {m->m[3][0], m->m[3][1], m->m[3][2], 1.0f};
    const SvVector toEye = {e.x - p.x, e.y - p.y, e.z - p.z, 0.0f};
    // The direction to the eye in the matrix's own frame.
    auto local = [&] {
        SvMatrix inverse;
        SvVector l = toEye;
        if (SvMtxInverse(&inverse, m))
            SvMtxTransformVector(&l, &inverse, &toEye);
        return l;
    };
    const int32_t mode = pInt(4);
    // The turn goes in front of the existing matrix, so the element's own rotation and scale still
    // apply after it.
    if (mode == 0) {
        const SvVector l = local();
        SvMatrix r;
        FrRotationBetween(&r, {0.0f, 0.0f, 1.0f, 1.0f}, FrNormalised(l.x, l.y, l.z));
        SvMtxMultiply(m, &r, m);
    } else if (mode == 1) {
        // Here the three axis rows are replaced outright, which discards the element's rotation
        // and scale; the translation row is kept.
        const SvVector u = FrCameraUp(camera);
        const SvVector z = FrNormalised(toEye.x, toEye.y, toEye.z);
        const SvVector x =
            FrNormalised(u.y * z.z - u.z * z.y, u.z * z.x - u.x * z.z, u.x * z.y - u.y * z.x);
        const SvVector rows[3] = {x, u, z};
        for (int r = 0; r < 3; ++r) {
            m->m[r][0] = rows[r].x;
            m->m[r][1] = rows[r].y;
            m->m[r][2] = rows[r].z;
            m->m[r][3] = 0.0f;
        }
    } else {
        const SvVector l = local();
        // Turns about X and Y are measured from the local +Z axis, the turn about Z from local +X,
        // so a different side of the element ends up towards the eye.
        const int32_t axis = pInt(20);
        if (axis == 0)
            SvMtxRotateX(m, m, FrTruncInt(-std::atan2(l.y, l.z) * kRadToUnits));
        else if (axis == 1)
            SvMtxRotateY(m, m, FrTruncInt(std::atan2(l.x, l.z) * kRadToUnits));
        else
            SvMtxRotateZ(m, m, FrTruncInt(std::atan2(l.y, l.x) * kRadToUnits));
    }
    if (dt != 0.0f) {
        const SvVector d = FrNormalised(toEye.x, toEye.y, toEye.z);
        m->m[3][0] = p.x + d.x * dt;
        m->m[3][1] = p.y + d.y * dt;
        m->m[3][2] = p.z + d.z * dt;
    }
    return 0;
}

// ---- Texture offsets ----

void FrUvNode::apply(float u0, float v0, float u1, float v1) const {
    if (!elementBlock)
        return;
    // Offsets are added to the rectangle's current corners, not assigned.
    if (elementBlock->kind == 8) {
        float* uv = elementBlock->uv;
        uv[0] += u0;
        uv[1] += v0;
        uv[2] += u1;
        uv[3] += v1;
        return;
    }
    FrModelHolder* h = elementBlock->element ? elementBlock->element->ModelHolder() : nullptr;
    if (!h)
        return;
    // A negative layer means layer 0. A model has one offset per layer, so the second pair is not
    // used on this path.
    const int32_t layer = pInt(layerAt_) < 0 ? 0 : pInt(layerAt_);
    float u = 0.0f, v = 0.0f;
    h->GetScroll(layer, &u, &v);
    h->SetScroll(layer, u + u0, v + v0);
}

int32_t FrUvNode::OnUpdateCommon(SvMatrix*, float) {
    // Both corners get the same offset, so a sprite's rectangle slides without changing size.
    if (running())
        apply(offset[0], offset[1], offset[0], offset[1]);
    return 0;
}

// Records should ascend from the smallest angle, because each one that does not hold the angle is
// counted in full. With {0, 30, 0.01} and {30, 90, 0.005}, an angle of -50 sums 0.3 + 0.1, turns
// to -0.4 and wraps to 0.6.
float FrViewAngleOffset(FrRecordList rates, float angle) {
    const float a = std::fabs(angle);
    float sum = 0.0f;
    for (uint32_t i = 0; i < rates.count; ++i) {
        const uint32_t r = rates.Record(i);
        const float from = FrRecFloat(r, 4), to = FrRecFloat(r, 12), rate = FrRecFloat(r, 20);
        if (from <= a && a <= to) {
            sum += (a - from) * rate;
            return wrapOnce(angle < 0.0f ? -sum : sum);
        }
        sum += (to - from) * rate;
    }
    return 0.0f;
}

int32_t FrViewAngleUvNode::OnStart(SvMatrix*, float) {
    direction = {pFloat(4), pFloat(12), pFloat(20), 1.0f};
    setRunning();
    return 0;
}

int32_t FrViewAngleUvNode::OnUpdate(SvMatrix*, float) {
    SvCamera* camera = context ? context->camera : nullptr;
    if (!camera)
        return 0;
    SvMatrix view, transposed;
    camera->GetViewMatrixCopy(&view);
    // For the rotation part of a view matrix the transpose is the inverse, so the direction, fixed
    // relative to the camera, is brought into world space.
    SvMtxTranspose(&transposed, &view);
    SvVector v;
    SvMtxTransformVector(&v, &transposed, &direction);
    const float yaw = wrappedDegrees(std::atan2(v.x, v.z));
    const float pitch = wrappedDegrees(-std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)));
    offset[0] = FrViewAngleOffset(pList(36), yaw);
    offset[1] = FrViewAngleOffset(pList(44), pitch);
    return 0;
}

int32_t FrUvScrollNode::OnUpdate(SvMatrix*, float step) {
    const float speed[2] = {pFloat(4), pFloat(12)};
    // The first update places the offset from the clock, so a node that begins late joins the
    // scroll where it would have been: speed 0.3 at time 5 gives 1.5, kept as 0.5. Later updates
    // only add their step.
    if (!marked()) {
        const float t = GetTimeByKind(pInt(28));
        for (int c = 0; c < 2; ++c)
            offset[c] = std::fmod(speed[c] * t, 1.0f);
        setRunning();
        mark();
        return 0;
    }
    for (int c = 0; c < 2; ++c)
        offset[c] = wrapOnce(offset[c] + speed[c] * step);
    return 0;
}

int32_t FrUvOscillateNode::OnStart(SvMatrix*, float) {
    const float first[2] = {pFloat(20), pFloat(36)}, second[2] = {pFloat(28), pFloat(44)};
    swing.Prepare(pFloat(12), first, second);
    swing.phase = pFloat(52);
    setRunning();
    return 0;
}

int32_t FrUvOscillateNode::OnUpdate(SvMatrix*, float) {
    // Computed afresh from the clock, so no error builds up, and one sine serves both components,
    // keeping u and v in step.
    const float s = swing.Sine(GetTimeByKind(pInt(60)));
    for (int c = 0; c < 2; ++c)
        offset[c] = swing.At(c, s);
    return 0;
}

int32_t FrUvInputNode::OnUpdate(SvMatrix*, float) {
    // A non-zero flag gives each corner its own pair, so the rectangle can stretch as well as
    // slide.
    if (pInt(4))
        apply(inputs[0], inputs[1], inputs[2], inputs[3]);
    else
        apply(inputs[0], inputs[1], inputs[0], inputs[1]);
    return 0;
}

// Values add up, so several sources can feed one input; without ClearParameters() between rounds
// the sums would keep growing. Indices outside 0 to 3 are ignored.
void FrUvInputNode::AddParameter(int32_t index, float value) {
    if (index >= 0 && index < 4)
        inputs[index] += value;
}

void FrUvInputNode::ClearParameters() {
    for (float& i : inputs)
        i = 0.0f;
}

// ---- Element speed ----

FrElementSpeedNode::~FrElementSpeedNode() {
    // The speed set by this node must not outlast it.
    ClearElementSpeed();
}

int32_t FrElementSpeedNode::OnUpdate(SvMatrix*, float) {
    // A negative input leaves the speed as it is, while 0 is passed on as a speed.
    if (input >= 0.0f)
        SetElementSpeed(input);
    return 0;
}

void FrElementSpeedNode::AddParameter(int32_t index, float value) {
    if (index == 0)
        input += value;
}

FrNodeFamily FrSurfaceNodeClasses() {
    // Static, because the returned family refers to this array after the call ends.
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrBillboardNode, 150>::desc(), FrNodeClassOf<FrViewAngleUvNode, 300>::desc(),
        FrNodeClassOf<FrUvScrollNode, 301>::desc(),  FrNodeClassOf<FrUvOscillateNode, 302>::desc(),
        FrNodeClassOf<FrUvInputNode, 303>::desc(),   FrNodeClassOf<FrElementSpeedNode, 650>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
