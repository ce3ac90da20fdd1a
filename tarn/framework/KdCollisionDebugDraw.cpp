// Debug drawing of collision shapes: line strips of position-only vertices into the open
// primitive batch, each shape through its own frame.
#include <cmath>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"

namespace {

// Angles count 65536 units to a full turn; this factor turns them into radians.
constexpr float kUnit = 6.2831853f / 65536.0f;
// A twelfth of a turn rounded down (65536 / 12 = 5461.33), so six steps end two units short of the
// lower pole.
constexpr int32_t kLatitudeStep = 5461;    // 30 degrees
constexpr int32_t kLongitudeStep = 10922;  // 60 degrees
constexpr int kMeridians = 6;

struct Ring {
    float c, s;  // cosine and sine of the latitude
};

Ring latitude(int k) {
    // 16384 is a quarter turn: k = 0 is the upper pole, k = 3 gives 1 unit, practically the
    // equator, and k = 6 is the lower pole.
    const float a = float(16384 - k * kLatitudeStep) * kUnit;
    return {std::cos(a), std::sin(a)};
}

// Points of meridian `m` at latitude steps from the top (k = 0) to the bottom (k = 6); `up` is
// the axis index of the poles, `lift` moves the upper half up and the lower half down.
SvColouredVertex point(uint32_t colour, float r, int m, int k, int up, float lift, bool upper) {
    const float lon = float(m * kLongitudeStep) * kUnit;
    const Ring q = latitude(k);
    const float a = r * q.c * std::cos(lon), b = r * q.c * std::sin(lon);
    // The lift is added along the pole axis only, which parts the two halves without changing
    // their radius.
    const float h = r * q.s + (upper ? lift : -lift);
    if (up == 1)
        return {colour, a, h, b};
    return {colour, a, b, h};
}

}  // namespace

void KdCollisionSphere::DrawDebug(uint32_t colour) {
    if (!IsUsable())
        return;
    // Each meridian makes one strip of 12 points: 7 down along m and 5 back up along m + 1. The
    // strip length passed to SvPrimBatchAddVertices has to match this count.
    SvColouredVertex v[kMeridians * 12];
    const float r = GetRadius();
    int n = 0;
    for (int m = 0; m < kMeridians; ++m) {
        for (int k = 0; k <= 6; ++k)
            v[n++] = point(colour, r, m, k, 1, 0.0f, true);
        for (int k = 5; k >= 1; --k)
            v[n++] = point(colour, r, m + 1, k, 1, 0.0f, true);
    }
    SvMatrix frame;
    SvVector centre;
    GetSourceMatrix(&frame);
    GetLocalCentre(&centre);
    // The points were built around the origin, so the frame is moved to the sphere's local centre.
    SvMtxTranslate(&frame, &frame, &centre);
    SvPrimBatchAddVertices(v, n, 12, &frame);
}

void KdCollisionCapsule::DrawDebug(uint32_t colour) {
    if (!IsUsable())
        return;
    // Strips of 14 points: 4 and 4 down along m, then 3 and 3 up along m + 1. The equator, k = 3,
    // appears twice in each direction, once per half, and the line between the two forms the
    // straight side.
    SvColouredVertex v[kMeridians * 14];
    const float r = GetRadius();
    const float half = 0.5f * GetLength();
    int n = 0;
    for (int m = 0; m < kMeridians; ++m) {
        for (int k = 0; k <= 3; ++k)
            v[n++] = point(colour, r, m, k, 2, half, true);
        for (int k = 3; k <= 6; ++k)
            v[n++] = point(colour, r, m, k, 2, half, false);
        for (int k = 5; k >= 3; --k)
            v[n++] = point(colour, r, m + 1, k, 2, half, false);
        for (int k = 3; k >= 1; --k)
            v[n++] = point(colour, r, m + 1, k, 2, half, true);
    }
    // Local frame: Z from end point 0 to end point 1, at the midpoint; then the source matrix.
    const KdCollisionCapsuleGeometry* g = geometry();
    SvVector z, x, y, mid;
    SvVec3Sub(&z, &g->points[1], &g->points[0]);
    z.w = 0.0f;
    // End points that coincide give no direction, so Z stands in and the capsule is drawn as a
    // sphere.
    if (SvVec3Length(&z) < 1e-4f)
        z = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVec3Normalize(&z, &z);
    // The helper axis must not run nearly parallel to z, or the cross product would shrink towards
    // zero; X replaces Y once z is steep.
    const SvVector ref =
        std::fabs(z.y) < 0.9f ? SvVector{0.0f, 1.0f, 0.0f, 0.0f} : SvVector{1.0f, 0.0f, 0.0f, 0.0f};
    SvVec3Cross(&x, &ref, &z);
    SvVec3Normalize(&x, &x);
    // z and x are unit vectors at right angles, so y needs no normalising.
    SvVec3Cross(&y, &z, &x);
    GetMidpoint(&mid);
    SvMatrix source, frame;
    GetSourceMatrix(&source);
    const SvVector* axes[3] = {&x, &y, &z};
    // The axes go through as directions, without the translation, and fill rows 0 to 2; the
    // midpoint goes through as a point and fills row 3.
    for (int i = 0; i < 3; ++i) {
        SvVector w;
        SvMtxTransformVector(&w, &source, axes[i]);
        frame.m[i][0] = w.x;
        frame.m[i][1] = w.y;
        frame.m[i][2] = w.z;
        frame.m[i][3] = 0.0f;
    }
    SvVector at;
    SvMtxTransformPoint(&at, &source, &mid);
    frame.m[3][0] = at.x;
    frame.m[3][1] = at.y;
    frame.m[3][2] = at.z;
    frame.m[3][3] = 1.0f;
    SvPrimBatchAddVertices(v, n, 14, &frame);
}

void KdCollisionBox::DrawDebug(uint32_t colour) {
    if (!IsUsable())
        return;
    // Two strips of 8 that cover the 12 edges between them.
    static constexpr int kOrder[16][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1},
                                          {1, 1, -1},   {1, 1, 1},   {-1, 1, 1}, {-1, 1, -1},
                                          {-1, 1, 1},   {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}};
    const float* e = geometry()->halfExtents;
    SvColouredVertex v[16];
    // Each sign triple scales the half extents: {1, -1, -1} with extents 1, 2, 3 gives the corner
    // (1, -2, -3). The box centre and rotation come in through GetFrame.
    for (int i = 0; i < 16; ++i)
        v[i] = {colour, e[0] * float(kOrder[i][0]), e[1] * float(kOrder[i][1]),
                e[2] * float(kOrder[i][2])};
    SvMatrix frame;
    GetFrame(&frame);
    SvPrimBatchAddVertices(v, 16, 8, &frame);
}

void KdCollisionActor::DrawDebug(uint32_t mask, int32_t node) const {
    if (!IsEnabled())
        return;
    // A negative node means all nodes; an index past the end draws nothing, thanks to the second
    // loop condition.
    const int32_t from = node < 0 ? 0 : node;
    const int32_t to = node < 0 ? nodeCount_ : node + 1;
    for (int32_t i = from; i < to && i < nodeCount_; ++i) {
        for (KdCollisionShape* s = GetFirstShape(i); s; s = s->GetNext()) {
            if (!s->IsEnabled() || !(s->GetFlags() & mask))
                continue;
            // The first match wins: highlighting goes before flag 0x2, then 0x40, then 0x20, and
            // the pale default is left for the rest.
            uint32_t colour = 0x60FFFFFFu;
            if (s->GetState() & KdCollisionShape::kHighlighted)
                colour = 0xFF0000FFu;
            else if (s->GetFlags() & 0x2)
                colour = 0x40FFFFFFu;
            else if (s->GetFlags() & 0x40)
                colour = 0x6032C800u;
            else if (s->GetFlags() & 0x20)
                colour = 0x60FF0000u;
            s->DrawDebug(colour);
        }
    }
}

namespace {
// Optional callback that names the group to draw; while it is null, the group already in drawWord_
// stays in use.
int32_t (*g_debugGroup)() = nullptr;
}  // namespace

void KdCollisionServer::SetDebugGroupSource(int32_t (*source)()) {
    g_debugGroup = source;
}

void KdCollisionServer::DebugDraw() {
    // The low byte of the result replaces the top byte of drawWord_, and the lower 24 bits are
    // kept.
    if (g_debugGroup)
        drawWord_ = (drawWord_ & 0xFFFFFFu) | (uint32_t(uint8_t(g_debugGroup())) << 24);
    SvEnv* env = SvGetCurrentEnv();
    // Leaving here is balanced, as no matrix was pushed; past this point PopMatrix has to run even
    // if the batch does not open.
    if (!env || !SvEnv::PushMatrix(env))
        return;
    SvMatrix identity;
    SvMtxIdentity(&identity);
    // Each shape supplies its full world frame with its vertices, so the current matrix must add
    // nothing.
    SvEnv::SetMatrix(env, &identity);
    if (SvPrimBatchBegin(2)) {
        SvPrimBatchSetKind(kDebugKind);
        SvPrimBatchSetBlendMode(3);
        // Read as signed, so a source that returns -1 stores 0xFF and gets -1 back, which draws no
        // group.
        const int32_t group = int8_t(drawWord_ >> 24);
        if (group >= 0 && group < groupCount_ && drawWord_)
            for (KdCollisionActor* a = groups_[group].first; a; a = a->next)
                a->DrawDebug(drawWord_, drawNode_);
        SvPrimBatchEnd();
    }
    SvEnv::PopMatrix(env);
}
