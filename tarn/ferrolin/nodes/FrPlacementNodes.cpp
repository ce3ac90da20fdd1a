/*
 * Places the copies of an element along an arc, a line, a list of placement records or a path of
 * points, and spins nodes under a constant angular acceleration. The placement nodes take the
 * copy's number and the copy count from the element block. OnStart generally works out the
 * placement, and the update steps apply it to the node matrix. The path node does the most at its
 * start: it finds the copy's segment and distance, then a position, then a rotation.
 */
#include "tarn/ferrolin/nodes/FrPlacementNodes.h"

#include <cmath>

#include "tarn/ferrolin/nodes/FrNodes.h"

namespace {

// Without an element block the count is 0, which the arc and path nodes treat like a single copy.
uint32_t copyCount(const FrNode* n) {
    return n->elementBlock ? n->elementBlock->spawnCount : 0;
}
uint32_t copyIndex(const FrNode* n) {
    return n->elementBlock ? n->elementBlock->spawnNumber : 0;
}

SvVector vec(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

SvVector cross(const SvVector& a, const SvVector& b) {
    return vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

SvVector normalised(const SvVector& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero instead of being divided by zero.
    return l > 0.0f ? vec(v.x / l, v.y / l, v.z / l) : vec(0.0f, 0.0f, 0.0f);
}

float dot(const SvVector& a, const SvVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The shortest arc turning unit a onto unit b; opposite vectors take a half turn about the
// fallback axis, else about a x X (Y when a lies along X).
SvQuat shortestArc(const SvVector& a, const SvVector& b, const SvVector* fallback) {
    const float d = dot(a, b);
    // Near opposite vectors the formula below breaks down: at d = -1, s is 0 and the division
    // fails.
    if (d < -0.999f) {
        SvVector axis;
        if (fallback)
            axis = *fallback;
        else if (std::fabs(a.x) > 0.999f)
            axis = vec(0.0f, 1.0f, 0.0f);
        else
            axis = normalised(cross(a, vec(1.0f, 0.0f, 0.0f)));
        SvQuat q;
        SvQuatFromAxisAngle(&q, &axis, 0x8000);
        return q;
    }
    // The half-angle form: perpendicular vectors have d = 0, so s is about 1.414 and w about
    // 0.707, a quarter turn.
    const float s = std::sqrt(2.0f * (1.0f + d));
    const SvVector v = cross(a, b);
    return {v.x / s, v.y / s, v.z / s, s / 2.0f};
}

}  // namespace

// ---- Arc ----

int32_t FrArcPlacementNode::OnStart(SvMatrix*, float) {
    // 64-bit values keep span * i from overflowing.
    const int64_t n = copyCount(this), i = copyIndex(this);
    if (n < 2)
        return 0;
    const int64_t a = pInt(12), b = pInt(20);
    // Equal limits mean a full turn, divided by n so the last copy does not land on the first: 4
    // copies stand 16384 units apart. Otherwise both limits are used: 0 to 16384 with 5 copies
    // gives steps of 4096.
    const int64_t span = a == b ? 65536 : b - a;
    const int64_t parts = a == b ? n : n - 1;
    angle = int32_t(a + span * i / parts);
    return 0;
}

int32_t FrArcPlacementNode::OnUpdate(SvMatrix* m, float dt) {
    const float d = pFloat(28) * dt;
    const int32_t axis = pInt(4);
    SvVector move;
    // Non-zero turns the matrix itself and then moves along one axis, so the copy also faces its
    // direction. Zero moves it to the same kind of arc position but keeps its orientation.
    if (pInt(36) != 0) {
        if (axis == 0)
            SvMtxRotateX(m, m, angle);
        else if (axis == 1)
            SvMtxRotateY(m, m, angle);
        else if (axis == 2)
            SvMtxRotateZ(m, m, angle);
        else
            return 0;
        move = axis == 2 ? vec(d, 0.0f, 0.0f) : vec(0.0f, 0.0f, d);
    } else {
        const float rad = float(angle) * kFrUnitsToRad;
        const float s = std::sin(rad) * d, c = std::cos(rad) * d;
        if (axis == 0)
            move = vec(0.0f, s, c);
        else if (axis == 1)
            move = vec(s, 0.0f, c);
        else if (axis == 2)
            move = vec(c, s, 0.0f);
        else
            return 0;
    }
    SvMtxTranslate(m, m, &move);
    return 0;
}

// ---- Line ----

int32_t FrLinePlacementNode::OnStart(SvMatrix*, float) {
    const uint32_t n = copyCount(this);
    // Copies run from the first point to the second inclusive: copy 1 of 5 sits at 0.25. A lone
    // copy takes the middle.
    const float f = n > 1 ? float(copyIndex(this)) / float(n - 1) : 0.5f;
    for (int c = 0; c < 3; ++c) {
        const float a = pFloat(4 + 8 * c), b = pFloat(28 + 8 * c);
        (&offset.x)[c] = a + (b - a) * f;
    }
    return 0;
}

int32_t FrLinePlacementNode::OnUpdate(SvMatrix* m, float) {
    SvMtxTranslate(m, m, &offset);
    return 0;
}

// ---- Placement records ----

void FrRandomPlacementNode::pick() {
    const FrRecordList records = pList(4);
    if (records.count == 0) {
        setBroken();
        return;
    }
    const uint32_t n = records.count, i = copyIndex(this);
    uint32_t k = 0;
    // Kind 0 deals the records out in turn: copy 5 of 3 records gets record 2. Kinds 1 and 2 mix
    // the copy number with the local or the entity clock. Kinds 3 and 4 draw freely, and 4 also
    // draws again in OnUpdate. Other kinds take record 0.
    switch (pInt(12)) {
        case 0:
            k = i % n;
            break;
        case 1:
            k = FrRandomByte(uint32_t(FrTruncInt(GetLocalTime())) + i) % n;
            break;
        case 2:
            k = FrRandomByte(i + uint32_t(FrTruncInt(entityBlock ? entityBlock->clock : 0.0f))) % n;
            break;
        case 3:
        case 4:
            k = SvRandInt(n) % n;
            break;
        default:
            break;
    }
    picked = int32_t(k);
    FrPlacementMatrix(&placement, records.Record(k));
}

int32_t FrRandomPlacementNode::OnStart(SvMatrix*, float) {
    pick();
    if (!broken())
        setRunning();
    return 0;
}

int32_t FrRandomPlacementNode::OnUpdate(SvMatrix*, float dt) {
    if (broken())
        return 0;
    // The mark keeps the placement picked at the start through the first update, and dt 0 keeps
    // the current one.
    if (marked() && pInt(12) == 4 && dt != 0.0f)
        pick();
    mark();
    return 0;
}

int32_t FrRandomPlacementNode::OnUpdateCommon(SvMatrix* m, float) {
    if (running())
        SvMtxMultiply(m, &placement, m);
    return 0;
}

// ---- Path ----

FrPathPlacementNode::~FrPathPlacementNode() {
    FrFree(points_);
}

int32_t FrPathPlacementNode::OnStart(SvMatrix*, float) {
    const uint32_t n = copyCount(this), index = copyIndex(this);
    // Existing points mean the placement was already worked out, so a second start keeps it.
    if (n < 2 || broken() || points_)
        return 0;
    const bool closed = pInt(4) != 0;
    const FrRecordList list = pList(28);
    // A closed path repeats its first record at the end, so 4 records make 5 points and 4
    // segments.
    const uint32_t count = list.count + (closed && list.count > 0 ? 1 : 0);
    if (count < (closed ? 3u : 2u) || count > 0x10000u)
        return 0;
    points_ = static_cast<Point*>(FrAlloc(count * uint32_t(sizeof(Point))));
    if (!points_) {
        setBroken();
        return 0;
    }
    pointCount = int32_t(count);
    for (uint32_t p = 0; p < count; ++p) {
        const uint32_t r = list.Record(p < list.count ? p : 0);
        points_[p] = {vec(FrRecFloat(r, 4), FrRecFloat(r, 12), FrRecFloat(r, 20)),
                      FrRecInt(r, 28),
                      FrRecInt(r, 36),
                      {0, 0}};
    }
    const uint32_t segments = count - 1;
    auto segment = [&](uint32_t s) {
        const SvVector& a = points_[s].at;
        const SvVector& b = points_[s + 1].at;
        return vec(b.x - a.x, b.y - a.y, b.z - a.z);
    };
    auto length = [&](uint32_t s) {
        const SvVector v = segment(s);
        return std::sqrt(dot(v, v));
    };
    uint32_t s = 0;
    float distance = 0.0f;
    // Weights give the number of copies per segment. With weights 3 and 2, copy 4 passes the first
    // segment and lies (4 - 3) / 2, halfway, along the second. A failed test leaves sum <= index,
    // so w is above 0 wherever it divides.
    if (pInt(12) != 0) {
        int64_t sum = 0;
        for (s = 0; s < segments; ++s) {
            const int32_t w = points_[s].weight;
            if (int64_t(index) < sum + w) {
                distance = length(s) * float(int64_t(index) - sum) / float(w);
                break;
            }
            sum += w;
        }
        // Copies beyond the sum of the weights stand at the end of the last segment.
        if (s == segments) {
            s = segments - 1;
            distance = length(s);
        }
    } else {
        float total = 0.0f;
        for (uint32_t k = 0; k < segments; ++k)
            total += length(k);
        // Even spacing by length: over a total of 100, 5 copies stand 25 apart on an open path and
        // 20 apart on a closed one, where the last must not meet the first.
        distance = float(index) * total / float(closed ? n : n - 1);
        for (uint32_t walked = 0; walked < 4 * segments; ++walked) {
            const float l = length(s);
            // The tolerance keeps a copy at a segment's end on that segment, so rounding does not
            // send the last copy of an open path back to segment 0.
            if (!(distance - l > 0.0001f))
                break;
            distance -= l;
            s = s + 1 < segments ? s + 1 : 0;
        }
    }
    SvVector dir = normalised(segment(s));
    // A copy at a segment's start moves 0.1 along it, because a zero `dir` would leave the cross
    // products below without a direction.
    const float scale = distance < 0.0001f ? 0.1f : distance;
    dir = vec(dir.x * scale, dir.y * scale, dir.z * scale);
    const SvVector& start = points_[s].at;
    position = vec(start.x + dir.x, start.y + dir.y, start.z + dir.z);

    static const SvVector kRefs[6] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                      {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
    const int32_t refKind = pInt(20);
    const SvVector ref = refKind >= 0 && refKind < 6 ? kRefs[refKind] : kRefs[0];
    // The far point is used as a vector from the origin; at 10000 units the reference axis
    // outweighs positions of ordinary size.
    const SvVector refPoint = vec(position.x + ref.x * 10000.0f, position.y + ref.y * 10000.0f,
                                  position.z + ref.z * 10000.0f);
    SvVector sd = normalised(cross(dir, refPoint));
    side = vec(sd.x * 10.0f, sd.y * 10.0f, sd.z * 10.0f);
    SvVector u = normalised(cross(side, dir));
    up = vec(u.x * 10.0f, u.y * 10.0f, u.z * 10.0f);

    // Turn 1 faces along the path, 2 and 3 face a quarter turn (0x4000) to either side about `up`,
    // and other values leave the copy unrotated.
    const int32_t turn = points_[s].turn;
    if (turn == 2 || turn == 3) {
        SvQuat q;
        SvQuatFromAxisAngle(&q, &up, turn == 2 ? 0x4000 : -0x4000);
        SvVector turned;
        SvQuatRotateVector(&turned, &q, &dir);
        dir = turned;
    } else if (turn != 1) {
        rotation[0] = rotation[1] = rotation[2] = 0;
        placed = true;
        return 0;
    }
    const SvVector upN = normalised(up);
    // Two arcs build the rotation: the first brings Y onto `up`, the second brings the X axis it
    // produced onto the cross product of `up` and the direction. The product below therefore needs
    // both, with q1 as the right operand.
    const SvQuat q1 = shortestArc(vec(0.0f, 1.0f, 0.0f), upN, nullptr);
    SvVector x1;
    const SvVector xAxis = vec(1.0f, 0.0f, 0.0f);
    SvQuatRotateVector(&x1, &q1, &xAxis);
    const SvVector dirN = normalised(dir);
    const SvQuat q2 = shortestArc(normalised(x1), normalised(cross(upN, dirN)), &dirN);
    SvQuat q;
    SvQuatMultiply(&q, &q2, &q1);
    SvRot r;
    SvQuatToRotXYZ(&r, &q);
    rotation[0] = r.x;
    rotation[1] = r.y;
    rotation[2] = r.z;
    placed = true;
    return 0;
}

int32_t FrPathPlacementNode::OnUpdate(SvMatrix* m, float) {
    if (broken() || !placed)
        return 0;
    SvMtxTranslate(m, m, &position);
    // The angles come from SvQuatToRotXYZ and are applied Z, Y, X after the translation, the order
    // FrPlacementMatrix also follows.
    SvMtxRotateZ(m, m, rotation[2]);
    SvMtxRotateY(m, m, rotation[1]);
    SvMtxRotateX(m, m, rotation[0]);
    return 0;
}

// ---- Spin ----

int32_t FrSpinNode::OnStart(SvMatrix*, float) {
    const int32_t kind = pInt(28);
    // A clock other than kind 0 may already be running, so the angle reached by time t is preset:
    // 90 degrees at t = 2 gives 180.
    if (kind != 0) {
        const float t = GetTimeByKind(kind);
        for (int c = 0; c < 3; ++c)
            out[c] = FrDegToUnits(pFloat(4 + 8 * c) * 0.5f * t * t);
    }
    setRunning();
    return 0;
}

int32_t FrSpinNode::OnUpdate(SvMatrix*, float dt) {
    const float t = GetTimeByKind(pInt(28));
    for (int c = 0; c < 3; ++c) {
        // Uses the step worked out by the previous update before replacing it. The new step covers
        // t to t + dt: 90 degrees with t = 1 and dt = 1 gives 45 * (4 - 1) = 135 degrees, applied
        // at the next update.
        FrAccumulate(out[c], step[c]);
        step[c] = FrDegToUnits(pFloat(4 + 8 * c) * 0.5f * ((t + dt) * (t + dt) - t * t));
    }
    return 0;
}

FrNodeFamily FrPlacementNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrSpinNode, 22>::desc(),
        FrNodeClassOf<FrArcPlacementNode, 60>::desc(),
        FrNodeClassOf<FrLinePlacementNode, 61>::desc(),
        FrNodeClassOf<FrRandomPlacementNode, 62>::desc(),
        FrNodeClassOf<FrPathPlacementNode, 63>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
