/*
 * Drives the effect's camera from element matrices and, in the other direction, places element
 * matrices relative to that camera. The eye, target and roll nodes write to the camera held by the
 * effect context; the facing node only reads it and changes the matrix it was given. Without a
 * context or camera, the updates return 0 and change nothing. The vector helpers supply the unit
 * directions and the rotation that the facing node combines with the element's own matrix.
 */
#include "tarn/ferrolin/nodes/FrCameraNodes.h"

#include <cmath>

#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/object/SvCamera.h"

SvVector FrNormalised(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    // The length test avoids a division by zero. (3, 0, 4) becomes (0.6, 0, 0.8); w is 1 in both
    // cases, so only x, y and z tell a zero direction apart.
    return l > 0.0f ? SvVector{x / l, y / l, z / l, 1.0f} : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
}

void FrRotationBetween(SvMatrix* out, const SvVector& a, const SvVector& b) {
    const SvVector v = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
    const float d = a.x * b.x + a.y * b.y + a.z * b.z;
    // For unit vectors at angle t, s is 2 cos(t/2) and the cross product has length sin t, so v /
    // s is the axis times sin(t/2) and s / 2 is cos(t/2). At 90 degrees d is 0, s is 1.414 and the
    // quaternion's w is 0.707.
    const float s = std::sqrt((d + 1.0f) * 2.0f);
    // Near opposite vectors s approaches 0 and the division would blow up; the limit is reached at
    // d of about -0.99995. If rounding pushes d below -1, s is NaN, the test fails and the half
    // turn is used as well.
    if (s >= 0.01f) {
        const SvQuat q = {v.x / s, v.y / s, v.z / s, s / 2.0f};
        SvQuatToMatrix(out, &q);
        return;
    }
    SvMtxIdentity(out);
    SvMtxRotateY(out, out, 0x8000);
}

SvVector FrCameraUp(SvCamera* camera) {
    SvMatrix view;
    camera->GetViewMatrixCopy(&view);
    return FrNormalised(view.m[0][1], view.m[1][1], view.m[2][1]);
}

int32_t FrCameraEyeNode::OnUpdate(SvMatrix* m, float) {
    SvCamera* camera = context ? context->camera : nullptr;
    if (!camera)
        return 0;
    // When set, the camera's current eye is carried through the element matrix, so each update
    // builds on the position the camera holds at that moment. Otherwise the element's translation
    // becomes the eye.
    if (pInt(4)) {
        camera->GetPosition(&scratch);
        scratch.w = 1.0f;
        SvMtxTransformPoint(&eye, m, &scratch);
    } else {
        eye = {m->m[3][0], m->m[3][1], m->m[3][2], 1.0f};
    }
    camera->SetPosition(&eye);
    return 0;
}

int32_t FrCameraTargetNode::OnUpdate(SvMatrix* m, float) {
    SvCamera* camera = context ? context->camera : nullptr;
    if (!camera)
        return 0;
    // The same choice as for the eye: move the current look-at point through the matrix, or look
    // at the element's own position.
    if (pInt(4)) {
        SvVector current;
        camera->GetTarget(&current);
        current.w = 1.0f;
        SvMtxTransformPoint(&target, m, &current);
    } else {
        target = {m->m[3][0], m->m[3][1], m->m[3][2], 1.0f};
    }
    camera->SetTarget(&target);
    return 0;
}

int32_t FrCameraRollNode::OnUpdate(SvMatrix*, float) {
    SvCamera* camera = context ? context->camera : nullptr;
    if (!camera)
        return 0;
    const int32_t base = pInt(4) ? camera->GetRoll() : 0;
    // The sum is made in unsigned arithmetic, where wrapping is defined; a signed overflow would
    // not be.
    camera->SetRoll(int32_t(uint32_t(base) + uint32_t(FrDegToUnits(roll))));
    return 0;
}

void FrCameraRollNode::AddParameter(int32_t index, float value) {
    // Contributions add up until ClearParameters sets the roll back to zero; other indices are
    // ignored.
    if (index == 0)
        roll += value;
}

FrFacingNode::FrFacingNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                           const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    // Mode 2 never writes the rotation, so it needs the identity here for the final multiply to
    // leave the element's orientation alone.
    SvMtxIdentity(&rotation);
}

int32_t FrFacingNode::OnStart(SvMatrix*, float) {
    setRunning();
    return 0;
}

int32_t FrFacingNode::OnUpdate(SvMatrix* m, float) {
    SvCamera* camera = context ? context->camera : nullptr;
    const int32_t mode = pInt(4);
    if (!camera || mode < 0 || mode > 3)
        return 0;
    SvVector eye, at;
    camera->GetPosition(&eye);
    camera->GetTarget(&at);
    const float distance = pFloat(12);
    const SvVector point = {pFloat(20), pFloat(28), pFloat(36), 1.0f};
    const SvVector z = {0.0f, 0.0f, 1.0f, 1.0f};
    // This mode replaces the element's axes instead of multiplying onto them. With the eye at (0,
    // 0, 10), the target at the origin, a distance of 4 and no element translation, the position
    // becomes (0, 0, 6).
    if (mode == 3) {
        const SvVector toward = FrNormalised(at.x - eye.x, at.y - eye.y, at.z - eye.z);
        const SvVector p = {m->m[3][0], m->m[3][1], m->m[3][2], 1.0f};
        const SvVector pos = {eye.x + toward.x * distance + p.x, eye.y + toward.y * distance + p.y,
                              eye.z + toward.z * distance + p.z, 1.0f};
        const SvVector up = FrCameraUp(camera);
        const SvVector back = FrNormalised(eye.x - p.x, eye.y - p.y, eye.z - p.z);
        const SvVector side =
            FrNormalised(up.y * back.z - up.z * back.y, up.z * back.x - up.x * back.z,
                         up.x * back.y - up.y * back.x);
        const SvVector rows[4] = {side, up, back, pos};
        // Only the first three columns are written; the fourth keeps what the matrix came in with.
        for (int r = 0; r < 4; ++r) {
            m->m[r][0] = rows[r].x;
            m->m[r][1] = rows[r].y;
            m->m[r][2] = rows[r].z;
        }
        return 0;
    }
    if (mode == 0 || mode == 1) {
        const SvVector& to = mode == 0 ? at : point;
        const SvVector dir = FrNormalised(to.x - eye.x, to.y - eye.y, to.z - eye.z);
        offset = {eye.x + dir.x * distance, eye.y + dir.y * distance, eye.z + dir.z * distance,
                  1.0f};
        FrRotationBetween(&rotation, z, dir);
    } else {
        offset = {eye.x + point.x, eye.y + point.y, eye.z + point.z, 1.0f};
        // The clamp applies after the eye is added, so it limits the resulting height and not the
        // offset: eye height 5 plus 3 with an upper limit of 6 gives 6. The lower limit is tested
        // last and wins if the two cross.
        const float high = pFloat(52), low = pFloat(44);
        if (offset.y > high)
            offset.y = high;
        if (offset.y < low)
            offset.y = low;
    }
    // The offset is taken along the element's own axes. This must precede the multiply, which
    // changes the rows read here; the loop itself writes only row 3.
    for (int c = 0; c < 3; ++c)
        m->m[3][c] += offset.x * m->m[0][c] + offset.y * m->m[1][c] + offset.z * m->m[2][c];
    SvMtxMultiply(m, m, &rotation);
    return 0;
}

FrNodeFamily FrCameraNodeClasses() {
    // The table is static because the returned family points into it.
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrCameraEyeNode, 450>::desc(),
        FrNodeClassOf<FrCameraTargetNode, 451>::desc(),
        FrNodeClassOf<FrCameraRollNode, 452>::desc(),
        FrNodeClassOf<FrFacingNode, 612>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
