/*
 * Implements a box shape that can be turned freely, given by a centre, three angles and half
 * extents relative to a source matrix. GetFrame joins the source matrix, centre and angles into
 * one frame, from which the corners, axes and bounds are worked out. The ray test goes the other
 * way and brings the ray into the box's space through the inverse frame. CacheWorld stores the
 * frame and its inverse so that TestRay need not compute them on each call. The geometry can be
 * missing after a failed set-up, so most methods check for it.
 */
#include "tarn/framework/KdCollisionBox.h"

#include <cmath>

#include "tarn/framework/ErrorDialog.h"

namespace {
constexpr char kHeapText[] = "[KdCollisionBox] KdCollisionHeapAlloc Failed.";
// Serves both as the least allowed half extent and as the limit below which a ray counts as
// parallel to a face.
constexpr float kEpsilon = 0.0001f;
// Corner signs (x, y, z) in corner order.
constexpr float kCornerSigns[8][3] = {{-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1},
                                      {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}};
}  // namespace

// The default box has half extents of 1, so it is 2 units wide on each axis.
KdCollisionBox::KdCollisionBox() : KdCollisionShape(nullptr, -1, 0, kKdShapeBox, nullptr) {
    if (record_)
        geometry_ = ownGeometry(sizeof(KdCollisionBoxGeometry), kHeapText);
    if (!geometry_)
        return;
    geometry()->centre.w = 1.0f;
    SetExtents(1.0f, 1.0f, 1.0f);
}

// The centre, rotation and halfExtents pointers must not be null once geometry has been obtained.
KdCollisionBox::KdCollisionBox(KdCollisionActor* actor, int32_t nodeId, const SvVector* centre,
                               const SvRot* rotation, const SvVector* halfExtents, uint32_t flags,
                               const int32_t* attributes)
    : KdCollisionShape(actor, nodeId, flags, kKdShapeBox, attributes) {
    if (record_)
        geometry_ = ownGeometry(sizeof(KdCollisionBoxGeometry), kHeapText);
    if (!geometry_)
        return;
    geometry()->centre = *centre;
    geometry()->centre.w = 1.0f;
    geometry()->rotation[0] = rotation->x;
    geometry()->rotation[1] = rotation->y;
    geometry()->rotation[2] = rotation->z;
    // One thin axis resets all three: half extents of (5, 0, 5) become (1, 1, 1), not (5, 1, 5).
    if (halfExtents->x < kEpsilon || halfExtents->y < kEpsilon || halfExtents->z < kEpsilon) {
        ErrorDialogPrintf(kKdErrZeroBox, "[KdCollisionBox] Zero Thickness Box.");
        SetExtents(1.0f, 1.0f, 1.0f);
    } else {
        SetExtents(halfExtents->x, halfExtents->y, halfExtents->z);
    }
}

KdCollisionBox::KdCollisionBox(const KdMclEntry* entry, uint32_t flags)
    : KdCollisionShape(entry, flags) {
    // The extents of a record are not checked for thickness here, so TestRay has to cope with flat
    // boxes. A record that yields no geometry leaves the shape disabled.
    geometry_ = recordGeometry(entry, kKdShapeBox);
    if (!geometry_)
        flags_ &= ~kEnabled;
}

KdCollisionBox::~KdCollisionBox() {
    KdCollisionHeapFree(cache_);
    cache_ = nullptr;
}

int KdCollisionBox::SetCentre(float x, float y, float z) {
    if (geometry_)
        SvVec4Set(&geometry()->centre, x, y, z, 1.0f);
    return 1;
}

int KdCollisionBox::SetExtents(float x, float y, float z) {
    if (geometry_) {
        geometry()->halfExtents[0] = x;
        geometry()->halfExtents[1] = y;
        geometry()->halfExtents[2] = z;
    }
    return 1;
}

int KdCollisionBox::SetRotation(int32_t x, int32_t y, int32_t z) {
    if (geometry_) {
        geometry()->rotation[0] = x;
        geometry()->rotation[1] = y;
        geometry()->rotation[2] = z;
    }
    return 1;
}

// The order matters: the centre is applied before the angles, so the box turns about its own
// centre, and the angles go Z, Y, X. The extents are left out, so points in this frame are
// compared with them directly.
void KdCollisionBox::GetFrame(SvMatrix* out) const {
    SvMatrix m;
    GetSourceMatrix(&m);
    if (geometry_) {
        SvMtxTranslate(&m, &m, &geometry()->centre);
        SvMtxRotateZ(&m, &m, geometry()->rotation[2]);
        SvMtxRotateY(&m, &m, geometry()->rotation[1]);
        SvMtxRotateX(&m, &m, geometry()->rotation[0]);
    }
    *out = m;
}

// Stores the frame in slot 0 and its inverse in slot 1. Later changes to the centre or angles
// reach TestRay only after another call, while the extents are read afresh each time. If the
// allocation fails, the flag is not set and TestRay computes the frame itself.
void KdCollisionBox::CacheWorld() {
    if (!cache_)
        cache_ = static_cast<SvMatrix*>(KdCollisionHeapAlloc(2 * sizeof(SvMatrix)));
    if (!cache_) {
        ErrorDialogPrintf(kKdErrCollisionHeap, "%s", kHeapText);
        return;
    }
    GetFrame(&cache_[0]);
    if (!SvMtxInverse(&cache_[1], &cache_[0]))
        SvMtxIdentity(&cache_[1]);
    state_ |= kWorldCached;
}

// The angles can be ignored because turning the box does not move its centre.
void KdCollisionBox::GetWorldCentre(SvVector* out) {
    SvMatrix m;
    GetSourceMatrix(&m);
    SvVector c{0.0f, 0.0f, 0.0f, 1.0f};
    if (geometry_)
        c = geometry()->centre;
    c.w = 1.0f;
    SvMtxTransformPoint(out, &m, &c);
    out->w = 1.0f;
}

// Half the box's diagonal: half extents of (2, 3, 6) give the root of 49, which is 7.
float KdCollisionBox::GetBoundingRadius() {
    if (!geometry_)
        return 0.0f;
    const float* e = geometry()->halfExtents;
    return std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
}

// Corners 0 to 3 lie on the +y face, and corner i + 4 is the one opposite corner i on the -y face.
// With half extents (1, 2, 3) corner 6 is (1, -2, 3) before the transform. Without geometry all
// eight fall on the frame's origin.
void KdCollisionBox::GetWorldCorners(SvVector corners[8]) const {
    SvMatrix frame;
    GetFrame(&frame);
    const float* e = geometry_ ? geometry()->halfExtents : nullptr;
    for (int i = 0; i < 8; ++i) {
        const SvVector local{e ? e[0] * kCornerSigns[i][0] : 0.0f,
                             e ? e[1] * kCornerSigns[i][1] : 0.0f,
                             e ? e[2] * kCornerSigns[i][2] : 0.0f, 1.0f};
        SvMtxTransformPoint(&corners[i], &frame, &local);
        corners[i].w = 1.0f;
    }
}

void KdCollisionBox::GetWorldAxes(SvVector* x, SvVector* y, SvVector* z) const {
    SvMatrix frame;
    GetFrame(&frame);
    // A w of 0 marks directions, which the frame's position must not shift.
    const SvVector ax{1.0f, 0.0f, 0.0f, 0.0f}, ay{0.0f, 1.0f, 0.0f, 0.0f},
        az{0.0f, 0.0f, 1.0f, 0.0f};
    SvMtxTransformVector(x, &frame, &ax);
    SvMtxTransformVector(y, &frame, &ay);
    SvMtxTransformVector(z, &frame, &az);
}

void KdCollisionBox::GetBounds(SvVector* min, SvVector* max) {
    SvVector c[8];
    GetWorldCorners(c);
    *min = c[0];
    *max = c[0];
    for (int i = 1; i < 8; ++i) {
        min->x = std::fmin(min->x, c[i].x);
        min->y = std::fmin(min->y, c[i].y);
        min->z = std::fmin(min->z, c[i].z);
        max->x = std::fmax(max->x, c[i].x);
        max->y = std::fmax(max->y, c[i].y);
        max->z = std::fmax(max->z, c[i].z);
    }
}

// Passes the source matrix and not the frame, because the geometry handed over with it already
// carries the centre and angles.
int KdCollisionBox::ClosestPoint(const SvVector* p, SvVector* out) const {
    SvMatrix m;
    GetSourceMatrix(&m);
    return KdClosestPointOnBox(p, &m, geometry(), out);
}

// Clips the ray against the three pairs of faces in box space; what is left between tmin and tmax
// lies inside. For a box of half extent 1 and a ray from x = -5 along +x, the x faces give 4 and
// 6, so it enters at 4; a ray of length 3 ends before that and misses.
int KdCollisionBox::TestRay(KdCollisionRayHit* hit, const KdCollisionRay* ray) {
    if (!IsUsable())
        return 0;
    SvMatrix frame, inverse;
    if ((state_ & kWorldCached) && cache_) {
        frame = cache_[0];
        inverse = cache_[1];
    } else {
        GetFrame(&frame);
        if (!SvMtxInverse(&inverse, &frame))
            return 0;
    }
    SvVector o, v;
    SvMtxTransformPoint(&o, &inverse, &ray->origin);
    // The direction is not normalised again, so t means the same along the world ray as along the
    // local one.
    SvMtxTransformVector(&v, &inverse, &ray->direction);
    const float lo[3] = {o.x, o.y, o.z};
    const float dir[3] = {v.x, v.y, v.z};
    const float* e = geometry()->halfExtents;
    float tmin = 0.0f, tmax = ray->length;
    for (int axis = 0; axis < 3; ++axis) {
        // A parallel ray never crosses this pair of faces, and dividing by its direction would
        // blow up. It misses if it starts outside them; otherwise this axis sets no limit.
        if (std::fabs(dir[axis]) < kEpsilon) {
            if (lo[axis] < -e[axis] || lo[axis] > e[axis])
                return 0;
            continue;
        }
        float t1 = (e[axis] - lo[axis]) / dir[axis];
        float t2 = (-e[axis] - lo[axis]) / dir[axis];
        if (t1 > t2) {
            const float t = t1;
            t1 = t2;
            t2 = t;
        }
        tmin = std::fmax(tmin, t1);
        tmax = std::fmin(tmax, t2);
        if (tmin > tmax)
            return 0;
    }
    // Callers such as TestSegment pass null when they only need a yes or no.
    if (!hit)
        return 1;
    const SvVector local{o.x + v.x * tmin, o.y + v.y * tmin, o.z + v.z * tmin, 1.0f};
    const float coords[3] = {local.x, local.y, local.z};
    SvVector n{0.0f, 0.0f, 0.0f, 0.0f};
    float* nn[3] = {&n.x, &n.y, &n.z};
    // A flat axis is picked out first, since the ratio below would divide by almost zero. Its
    // normal points to the positive side, whichever side the ray came from.
    int axis = -1;
    for (int i = 0; i < 3 && axis < 0; ++i)
        if (e[i] < kEpsilon)
            axis = i;
    if (axis >= 0) {
        *nn[axis] = 1.0f;
    } else {
        float best = -1.0f;
        axis = 0;
        for (int i = 0; i < 3; ++i) {
            // The entry point lies on the face whose coordinate is largest relative to its half
            // extent: (-1, 0.2, 0) in a unit box gives the -x face. On a tie the later axis wins.
            const float r = std::fabs(coords[i] / e[i]);
            if (r >= best) {
                best = r;
                axis = i;
            }
        }
        *nn[axis] = coords[axis] > 0.0f ? 1.0f : -1.0f;
    }
    SvMtxTransformPoint(&hit->point, &frame, &local);
    hit->point.w = 1.0f;
    SvMtxTransformVector(&hit->normal, &frame, &n);
    hit->normal.w = 0.0f;
    // A ray that starts inside the box reports distance 0 and its own origin as the point.
    hit->distance = tmin;
    return 1;
}

// Reports the box's centre and the distance to it, not the place where the ray enters, and leaves
// the normal unset.
int KdCollisionBox::TestSegment(KdCollisionRayHit* hit, const KdCollisionRay* ray) {
    if (!TestRay(nullptr, ray))
        return 0;
    if (hit) {
        GetWorldCentre(&hit->point);
        hit->distance = KdDistance(&ray->origin, &hit->point);
    }
    return 1;
}
