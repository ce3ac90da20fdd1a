/*
 * Bends chains of joints so that the last one reaches for a target, by cyclic coordinate descent.
 * A run copies the chain's poses into scratch solver joints, turns the inner joints one at a time
 * within their limits, and blends the new rotations into the pose by weight. World matrices are
 * derived: after a rotation changes, they must be updated from that joint to the end before a
 * position is read. A fixed global list keeps debug points of the latest run.
 */
#include "tarn/sv/model/SvIk.h"

#include <cmath>

#include "tarn/sv/system/SvMemorySegment.h"

namespace {

constexpr int kDebugPoints = 32;
SvIkDebugPointRecord g_ikDebug[kDebugPoints];
int g_ikDebugCount = 0;

constexpr SvQuat kIdentity = {0, 0, 0, 1};

// 1 when count T's at the address lie inside [lo, hi) and are aligned for T.
template <class T>
bool inside(uint32_t address, uint64_t count, uint64_t lo, uint64_t hi) {
    // The 64-bit product and sum cannot wrap, so a huge count fails the range test.
    const uint64_t bytes = count * sizeof(T);
    return address % alignof(T) == 0 && address >= lo && address + bytes <= hi;
}

SvVector translationOf(const SvMatrix& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}

void debugJoints(const SvIkSolverJoint* joints, int n, const uint32_t (&colours)[3], float size) {
    for (int j = 0; j < n && j < 3; ++j) {
        const SvVector p = translationOf(joints[j].world);
        SvIkDebugPoint(&p, colours[j], size);
    }
}

// Poses are relative to the parent node, so joint 0 combines the path nodes and its own: path {0,
// 3} with joint node 5 applies poses 0, 3, 5. Later joints take their own pose alone, which
// requires each node to be the direct child of the one before.
void buildJoints(SvIkSolverJoint* joints, const SvJointPose* pose, const SvIkChain* chain) {
    const SvIkJoint* js = chain->joints.get();
    const int n = chain->jointCount;
    // Joint 0 carries the whole root path.
    SvMatrix m;
    SvMtxIdentity(&m);
    const uint16_t* path = chain->pathLength > 0 ? chain->path.get() : nullptr;
    for (int i = 0; i <= chain->pathLength; ++i) {
        const int node = i < chain->pathLength ? int(path[i]) : js[0].node;
        SvMtxTranslateInPlace(&m, &pose[node].t);
        SvMtxRotateQuat(&m, &m, &pose[node].r);
    }
    joints[0].local = translationOf(m);
    SvQuatFromMatrix(&joints[0].rotation, &m);
    for (int j = 1; j < n; ++j) {
        joints[j].local = pose[js[j].node].t;
        joints[j].rotation = pose[js[j].node].r;
    }
    for (int j = 0; j < n; ++j)
        joints[j].extra = kIdentity;
}

// Unit direction from the origin of the joint's frame to a world point.
SvVector localDir(const SvMatrix& inverse, const SvVector& p) {
    SvVector d;
    SvMtxTransformPoint(&d, &inverse, &p);
    SvVec3Normalize(&d, &d);
    return d;
}

void solve(SvIkSolverJoint* joints, int n, const SvIkJoint* js, const SvVector* target,
           int iterations) {
    constexpr uint32_t kAxes[3] = {0xFF808080u, 0xFF0000FFu, 0xFF00FFFFu};
    for (int it = 0; it < iterations; ++it) {
        SvIkUpdateJoints(joints, 0, n);
        // Walks from the joint next to the end towards the root. Joint 0 stays fixed because it
        // stands for the whole root path, and the last joint is only the point being moved, so a
        // chain of two joints is never bent.
        for (int j = n - 2; j >= 1; --j) {
            SvMatrix inv;
            if (!SvMtxInverse(&inv, &joints[j].world))
                continue;
            const SvVector effector = translationOf(joints[n - 1].world);
            const SvVector dt = localDir(inv, *target);
            const SvVector de = localDir(inv, effector);
            SvQuat q;
            SvQuatFromVectors(&q, &de, &dt);
            float c = SvVec3Dot(&de, &dt);
            c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
            const float angle = std::acos(c) * kSvUnitsPerRadian;
            // Opposite directions have no single shortest arc, and a target or effector at
            // the joint itself gives no direction: the joint stays as it is.
            if (!(c > -0.9999f) || SvVec3Dot(&dt, &dt) < 0.5f || SvVec3Dot(&de, &de) < 0.5f ||
                !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
                !std::isfinite(q.w))
                continue;
            // Caps one step at 2730 units, about 15 degrees, so the bend spreads over several
            // joints and passes. An angle of 8190 keeps one third of the turn.
            if (angle > 2730.0f)
                SvQuatLerp(&q, &kIdentity, &q, 2730.0f / angle);
            SvQuat turned;
            SvQuatMultiply(&turned, &joints[j].rotation, &q);
            SvRot r;
            SvQuatToRotXYZ(&r, &turned);
            // The limits apply to the joint's whole local rotation, not to this step's turn, so
            // repeated steps cannot creep past them.
            const SvIkLimit* limits = js[j].limits;
            r.x = SvIkClampAngle(r.x, &limits[0]);
            r.y = SvIkClampAngle(r.y, &limits[1]);
            r.z = SvIkClampAngle(r.z, &limits[2]);
            SvQuatFromRotXYZ(&joints[j].rotation, &r);
            SvIkUpdateJoints(joints, j, n);
            if (SvIkReached(target, joints, n))
                return;
            SvVector a, b;
            SvVec3Scale(&a, &dt, 3.0f);
            SvVec3Scale(&b, &de, 3.0f);
            SvMtxTransformPoint(&a, &joints[1].world, &a);
            SvMtxTransformPoint(&b, &joints[1].world, &b);
            SvIkDebugPoint(&a, 0xFFFFFFFFu, 1.25f);
            SvIkDebugPoint(&b, 0xFFFF0000u, 1.25f);
        }
    }
    debugJoints(joints, n, kAxes, 1.25f);
}

// Joint 0 is skipped: it holds the combined root path, and storing that in its node would apply
// the ancestors twice.
void writeBack(SvJointPose* pose, const SvIkSolverJoint* joints, const SvIkJoint* js, int n,
               float w) {
    w = !(w > 0.0f) ? 0.0f : w > 1.0f ? 1.0f : w;
    const float u = 1.0f - w;
    for (int j = 1; j < n; ++j) {
        SvQuat q;
        SvQuatMultiply(&q, &joints[j].rotation, &joints[j].extra);
        SvQuatNormalize(&q, &q);
        SvQuat& p = pose[js[j].node].r;
        // q and -q are the same rotation; taking the sign nearer to p blends the short way round.
        if (p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w <= 0.0f)
            q = {-q.x, -q.y, -q.z, -q.w};
        p = {p.x * u + q.x * w, p.y * u + q.y * w, p.z * u + q.z * w, p.w * u + q.w * w};
    }
}

}  // namespace

// Run this before solving: SvIkRun follows the joint and path pointers and indexes the pose by
// node without checking them. Empty chains pass, as the solver skips them too.
int SvIkDataCheck(const SvIkData* data, uint32_t bytes, int nodeCount) {
    if (!data || bytes < sizeof(SvIkData) || data->chainCount < 0)
        return 0;
    const uint64_t lo = guest::toGuest(data), hi = lo + bytes;
    if (data->chainCount == 0)
        return 1;
    if (!inside<SvIkChain>(data->chains.address(), uint64_t(data->chainCount), lo, hi))
        return 0;
    for (int c = 0; c < data->chainCount; ++c) {
        const SvIkChain& ch = data->chains.get()[c];
        if (ch.jointCount < 0 || ch.pathLength < 0)
            return 0;
        if (ch.jointCount == 0)
            continue;
        if (!inside<SvIkJoint>(ch.joints.address(), uint64_t(ch.jointCount), lo, hi))
            return 0;
        if (ch.pathLength > 0 &&
            !inside<uint16_t>(ch.path.address(), uint64_t(ch.pathLength), lo, hi))
            return 0;
        for (int j = 0; j < ch.jointCount; ++j) {
            const int node = ch.joints.get()[j].node;
            if (node < 0 || node >= nodeCount)
                return 0;
        }
        for (int p = 0; p < ch.pathLength; ++p)
            if (ch.path.get()[p] >= nodeCount)
                return 0;
    }
    return 1;
}

// requests needs one entry per chain. Chains run in order on the same pose, so a later one starts
// from the results of those before it.
int SvModelRunIk(const SvIkData* data, const SvIkRequest* requests, SvJointPose* pose) {
    if (!data || !requests || !pose)
        return 1;
    for (int i = 0; i < data->chainCount; ++i)
        if (requests[i].enabled)
            SvIkRun(pose, data, i, &requests[i].target, requests[i].iterations, requests[i].weight);
    return 1;
}

// Gives 0 only when the scratch allocation fails; a bad chain index or an empty chain gives 1 and
// leaves the pose untouched.
int SvIkRun(SvJointPose* pose, const SvIkData* data, int chain, const SvVector* target,
            int iterations, float weight) {
    SvIkDebugReset();
    if (!data || chain < 0 || chain >= data->chainCount)
        return 1;
    const SvIkChain* ch = &data->chains.get()[chain];
    const int n = ch->jointCount;
    if (n <= 0)
        return 1;
    auto* joints = static_cast<SvIkSolverJoint*>(SvScratchAlloc(uint32_t(n) * 7));
    if (!joints)
        return 0;
    buildJoints(joints, pose, ch);
    SvIkUpdateJoints(joints, 0, n);
    constexpr uint32_t kStart[3] = {0xFF808080u, 0xFF8080FFu, 0xFF80FFFFu};
    debugJoints(joints, n, kStart, 2.0f);
    solve(joints, n, ch->joints.get(), target, iterations);
    writeBack(pose, joints, ch->joints.get(), n, weight);
    SvScratchFree(joints);
    return 1;
}

// Angles repeat every 0x10000 units, so a is first shifted to within half a turn of the centre.
// With centre 0 and limits -2048 to 2048, 61440 becomes -4096 and is held at -2048; without the
// shift it would end at 2048.
int32_t SvIkClampAngle(int32_t a, const SvIkLimit* l) {
    int64_t v = a;
    while (v >= int64_t(l->centre) + 0x8000)
        v -= 0x10000;
    while (v <= int64_t(l->centre) - 0x8000)
        v += 0x10000;
    if (v > l->max)
        v = l->max;
    if (v < l->min)
        v = l->min;
    return int32_t(v);
}

// When first is above 0, the joint before it must already have a current world matrix. The offset
// is applied before the rotation, so turning a joint moves its followers but not itself.
void SvIkUpdateJoints(SvIkSolverJoint* joints, int first, int n) {
    for (int j = first < 0 ? 0 : first; j < n; ++j) {
        SvMatrix m;
        if (j == 0)
            SvMtxIdentity(&m);
        else
            m = joints[j - 1].world;
        SvQuat q;
        SvQuatMultiply(&q, &joints[j].rotation, &joints[j].extra);
        SvMtxTranslateInPlace(&m, &joints[j].local);
        SvMtxRotateQuat(&joints[j].world, &m, &q);
    }
}

int SvIkReached(const SvVector* target, const SvIkSolverJoint* joints, int n) {
    if (n <= 0)
        return 0;
    const SvMatrix& e = joints[n - 1].world;
    // The distance is squared, so 0.01 means closer than 0.1: an offset of (0.05, 0.05, 0) gives
    // 0.005 and counts as reached.
    const float dx = target->x - e.m[3][0], dy = target->y - e.m[3][1], dz = target->z - e.m[3][2];
    return dx * dx + dy * dy + dz * dz < 0.01f ? 1 : 0;
}

// Points beyond the 32nd are dropped silently, so a long solve shows only its first steps.
void SvIkDebugPoint(const SvVector* position, uint32_t colour, float size) {
    if (g_ikDebugCount >= kDebugPoints)
        return;
    g_ikDebug[g_ikDebugCount++] = {*position, size, colour, {0, 0}};
}

void SvIkDebugReset() {
    g_ikDebugCount = 0;
}

int SvIkDebugCount() {
    return g_ikDebugCount;
}

const SvIkDebugPointRecord* SvIkDebugGet(int index) {
    return index >= 0 && index < g_ikDebugCount ? &g_ikDebug[index] : nullptr;
}
