/*
 * Turns node records and poses into matrices: one node's rest matrix, one node's posed matrix, or
 * a whole palette. The palette builders load the reference matrix on the caller's stack and walk
 * child and sibling links from node 0, while single-node queries climb the parent links instead.
 * Both hand aim and two-joint chains to the same two solvers, which rewrite the chain's matrices
 * together. Draw objects hold their nodes as linked records, which are first copied into index
 * form so that the same code serves them. The walk state and the copied nodes are file-wide, so
 * one build must finish before another begins. The last functions copy, clear and draw linked
 * nodes.
 */
#include "standard/wq/wqNode.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"

namespace {

const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// These small wrappers give in-place forms of the wqMat calls. The input is copied first so that
// the call does not read from the matrix it is writing.
void RotZ(WqMatrix* m, int32_t a) {
    const WqMatrix s = *m;
    wqMatRotateZ(m, &s, a);
}
void RotY(WqMatrix* m, int32_t a) {
    const WqMatrix s = *m;
    wqMatRotateY(m, &s, a);
}
void RotX(WqMatrix* m, int32_t a) {
    const WqMatrix s = *m;
    wqMatRotateX(m, &s, a);
}
void Mul(WqMatrix* m, const WqMatrix& b) {
    const WqMatrix a = *m;
    wqMatMultiply(m, &a, &b);
}
void ScaleX(WqMatrix* m, float a) {
    const WqMatrix s = *m;
    wqMatScale(m, &s, a, 1.0f, 1.0f);
}

// A null reference stands for the identity. The result refers to the caller's own matrix
// otherwise, so it must stay alive and unchanged while in use.
const WqMatrix& RefOr(const WqMatrix* reference) {
    return reference != nullptr ? *reference : kIdentity;
}

// Three neighbouring flag bits select the axes: 0x40000 for axis 0, 0x80000 for 1 and 0x100000 for
// 2. Flags of 0x140000 therefore normalise axes 0 and 2.
void Normalisations(WqMatrix* m, uint32_t flags) {
    for (int axis = 0; axis < 3; ++axis) {
        if ((flags & (0x40000u << axis)) != 0) {
            wqMatNormalizeAxis(m, axis);
        }
    }
}

// Places the matrix at a point given in reference space. The translation is set rather than added,
// so whatever position the parent gave is dropped.
void ReferenceTranslation(WqMatrix* m, const WqMatrix& ref, const float t[3]) {
    const WqVec3 in{t[0], t[1], t[2]};
    WqVec3 p;
    wqMatTransformPoint3(&p, &ref, &in);
    const WqVector v{p.x, p.y, p.z, 1.0f};
    wqMatSetTranslation(m, &v);
}

// Applies a node's stored rest values to its parent's matrix in m. The order translate, rotate,
// scale matters: the offset is measured in the parent's axes, and the node's own scale does not
// stretch its own offset.
void LocalRest(WqMatrix* m, const WqNode& n, const WqMatrix& ref) {
    if ((n.flags & kWqNodeNoTranslate) == 0) {
        if ((n.flags & kWqNodeRefTranslate) != 0) {
            ReferenceTranslation(m, ref, n.translation);
        } else {
            wqMatTranslateLocal(m, n.translation[0], n.translation[1], n.translation[2]);
        }
    }
    // A billboard node drops the turns inherited from its parents and takes the reference's, then
    // still adds its own rotation below. Normalising is left to the other branch because the
    // inherited axes have just been replaced here.
    if ((n.flags & kWqNodeBillboard) != 0) {
        wqMatCopyRotation(m, &ref);
    } else {
        Normalisations(m, n.flags);
    }
    if ((n.flags & kWqNodeNoRotate) == 0) {
        wqMatRotateEulerOrder(m, n.angles, n.flags);
    }
    if ((n.flags & kWqNodeNoScale) == 0) {
        wqMatScaleLocal(m, n.scale[0], n.scale[1], n.scale[2]);
    }
}

// Posed counterpart of LocalRest. The no-translate, no-rotate and no-scale flags are not
// consulted, so the pose must already hold usable values for all three channels.
void LocalPose(WqMatrix* m, uint32_t flags, const WqPose& p, const WqMatrix& ref) {
    const WqMatrix s = *m;
    wqMatTranslate(m, &s, p.translation.x, p.translation.y, p.translation.z);
    if ((flags & kWqNodeBillboard) != 0) {
        wqMatCopyRotation(m, &ref);
    } else {
        Normalisations(m, flags);
    }
    const WqMatrix r = *m;
    wqMatRotateQuat(m, &r, &p.rotation);
    const WqMatrix c = *m;
    wqMatScale(m, &c, p.scale.x, p.scale.y, p.scale.z);
}

// Joint matrix of the tree walks: rotation x diag(scale x, 1, 1), no translation.
void WalkJoint(WqMatrix* out, const WqPose& p) {
    wqMatFromQuat(out, &p.rotation);
    ScaleX(out, p.scale.x);
}
// Joint matrix of the single-node builders: the full local pose matrix.
void FullJoint(WqMatrix* out, const WqPose& p) {
    *out = kIdentity;
    LocalPose(out, 0, p, kIdentity);
}

// Matrix of a chain's last node before solving. Its translation is taken in reference space, not
// relative to the parent, because it is the goal the solver reaches for. Its rotation and scale
// are kept for the solver to add on top of the last bone's direction.
void EndMatrix(WqMatrix* out, const WqPose& p, const WqMatrix& ref, bool full) {
    *out = kIdentity;
    if (full) {
        FullJoint(out, p);
    } else {
        wqMatFromQuat(out, &p.rotation);
        const WqMatrix s = *out;
        wqMatScale(out, &s, p.scale.x, p.scale.y, p.scale.z);
    }
    const float t[3] = {p.translation.x, p.translation.y, p.translation.z};
    ReferenceTranslation(out, ref, t);
}

// Per-call state of the palette walk.
struct Walk {
    WqMatrix* palette;
    const WqNode* nodes;
    const WqPose* poses;
    WqMatrix ref;
    wqMatrixStack* stack;
};
// Shared by the recursive walk functions and refilled by each palette builder. It holds plain
// pointers, so the nodes, poses, palette and stack must outlive the walk.
Walk gWalk;

void WalkNode(int32_t index);

// Slot -1 means the node has no palette entry. The flag that stores the bare world matrix is
// honoured for ordinary nodes; chain members get the offset matrix multiplied in whatever their
// flags say.
void Palette(int32_t index, const WqMatrix& world, bool chainMember) {
    const WqNode& n = gWalk.nodes[index];
    if (n.paletteSlot == -1) {
        return;
    }
    if (!chainMember && (n.flags & kWqNodeWorldPalette) != 0) {
        gWalk.palette[n.paletteSlot] = world;
    } else {
        wqMatMultiply(&gWalk.palette[n.paletteSlot], &world, &n.offset);
    }
}

// Walks a sibling list beneath a matrix that is not on top of the stack, such as a solved joint.
// The push and pop pair leaves the stack as it was found.
void WalkUnder(const WqMatrix& m, int32_t index) {
    if (index < 0) {
        return;
    }
    wqMatStackPush(gWalk.stack, &m);
    WalkNode(index);
    wqMatStackPop(gWalk.stack);
}

// Solves the chain starting at root, writes its palette entries, then walks what hangs from it. An
// aim chain is root and child; a two-joint chain is root, child and grandchild. Those links must
// exist, since they are followed without a test for -1.
void SolveChain(int32_t root) {
    const WqNode& r = gWalk.nodes[root];
    WqMatrix m = *wqMatStackTop(gWalk.stack);
    // The solver overwrites m with the root's world matrix, so the parent's matrix is kept here
    // for the root's own siblings.
    const WqMatrix parent = m;
    WqMatrix rj, e;
    WalkJoint(&rj, gWalk.poses[root]);
    if ((r.flags & kWqNodeAimRoot) != 0) {
        const int32_t end = r.child;
        EndMatrix(&e, gWalk.poses[end], gWalk.ref, false);
        wqIkAim(&m, &rj, &e, r.boxHalf[0]);
        // This has to follow the solve, which replaces the end's rotation with one built from the
        // bone.
        if ((gWalk.nodes[end].flags & kWqNodeBillboard) != 0) {
            wqMatCopyRotation(&e, &gWalk.ref);
        }
        Palette(root, m, true);
        Palette(end, e, true);
        WalkUnder(e, gWalk.nodes[end].child);
        WalkUnder(m, gWalk.nodes[end].sibling);
    } else {
        const int32_t mid = r.child;
        const int32_t end = gWalk.nodes[mid].child;
        WqMatrix midWorld, mj;
        WalkJoint(&mj, gWalk.poses[mid]);
        EndMatrix(&e, gWalk.poses[end], gWalk.ref, false);
        wqIkTwoJoint(&m, &rj, &midWorld, &mj, &e,
                     (gWalk.nodes[mid].flags & kWqNodeBend) != 0 ? 1 : 0, r.boxHalf[0],
                     gWalk.nodes[mid].boxHalf[0]);
        if ((gWalk.nodes[end].flags & kWqNodeBillboard) != 0) {
            wqMatCopyRotation(&e, &gWalk.ref);
        }
        Palette(root, m, true);
        Palette(mid, midWorld, true);
        Palette(end, e, true);
        WalkUnder(e, gWalk.nodes[end].child);
        // Siblings of a joint share its parent, not the joint itself: those of the end hang from
        // the middle joint, and those of the middle joint hang from the root.
        WalkUnder(midWorld, gWalk.nodes[end].sibling);
        WalkUnder(m, gWalk.nodes[mid].sibling);
    }
    WalkUnder(parent, r.sibling);
}

// Visits a sibling list, going down into children before moving on. The null push is relied on to
// leave a copy of the parent's matrix on top, which LocalPose then turns into this node's world
// matrix; the pop brings the parent's back for the next sibling.
void WalkNode(int32_t index) {
    for (int32_t i = index; i >= 0; i = gWalk.nodes[i].sibling) {
        const WqNode& n = gWalk.nodes[i];
        if ((n.flags & (kWqNodeAimRoot | kWqNodeTwoJointRoot)) != 0) {
            wqMatStackPush(gWalk.stack, nullptr);
            SolveChain(i);
            wqMatStackPop(gWalk.stack);
            // SolveChain has already walked the root's remaining siblings, so carrying on with the
            // loop would visit them twice.
            return;
        }
        wqMatStackPush(gWalk.stack, nullptr);
        WqMatrix* m = wqMatStackTop(gWalk.stack);
        LocalPose(m, n.flags, gWalk.poses[i], gWalk.ref);
        Palette(i, *m, false);
        WalkNode(n.child);
        wqMatStackPop(gWalk.stack);
    }
}

// The end of a chain has no chain flag of its own to go by here. It is recognised by its
// reference-space translation together with a parent that is a chain root or middle joint.
bool IsChainEnd(const WqNode* nodes, int32_t i) {
    const WqNode& n = nodes[i];
    return (n.flags & kWqNodeRefTranslate) != 0 && n.parent >= 0 &&
           (nodes[n.parent].flags & (kWqNodeAimRoot | kWqNodeTwoJointRoot | kWqNodeMiddleJoint)) !=
               0;
}

void PoseMatrix(WqMatrix* out, const WqNode* nodes, int32_t index, const WqPose* poses,
                const WqMatrix& ref);

// World matrix of one chain member. The joints depend on one another, so the whole chain is solved
// again and the requested matrix picked out.
void ChainMember(WqMatrix* out, const WqNode* nodes, int32_t index, const WqPose* poses,
                 const WqMatrix& ref) {
    int32_t root = index;
    // Climbs to the chain's root. In a two-joint chain 5, 6, 7, a request for 7 steps to 6, finds
    // a middle joint and steps on to 5; a request for 6 reaches 5 at once.
    if ((nodes[root].flags & (kWqNodeAimRoot | kWqNodeTwoJointRoot)) == 0) {
        root = nodes[root].parent;
        if ((nodes[root].flags & kWqNodeMiddleJoint) != 0 &&
            (nodes[root].flags & (kWqNodeAimRoot | kWqNodeTwoJointRoot)) == 0) {
            root = nodes[root].parent;
        }
    }
    WqMatrix m = ref;
    if (nodes[root].parent >= 0) {
        PoseMatrix(&m, nodes, nodes[root].parent, poses, ref);
    }
    WqMatrix rj, e;
    FullJoint(&rj, poses[root]);
    int32_t end;
    if ((nodes[root].flags & kWqNodeAimRoot) != 0) {
        end = nodes[root].child;
        EndMatrix(&e, poses[end], ref, true);
        wqIkAim(&m, &rj, &e, nodes[root].boxHalf[0]);
        *out = index == root ? m : e;
    } else {
        const int32_t mid = nodes[root].child;
        end = nodes[mid].child;
        WqMatrix mj, midWorld;
        FullJoint(&mj, poses[mid]);
        EndMatrix(&e, poses[end], ref, true);
        wqIkTwoJoint(&m, &rj, &midWorld, &mj, &e, (nodes[mid].flags & kWqNodeBend) != 0 ? 1 : 0,
                     nodes[root].boxHalf[0], nodes[mid].boxHalf[0]);
        *out = index == root ? m : (index == mid ? midWorld : e);
    }
    if (index == end && (nodes[end].flags & kWqNodeBillboard) != 0) {
        wqMatCopyRotation(out, &ref);
    }
}

// Builds the parent's matrix by recursion and applies this node's pose to it; a node without a
// parent starts from the reference. Chain members are diverted because their matrices come from
// the solver, and ChainMember calls back here for the root's parent.
void PoseMatrix(WqMatrix* out, const WqNode* nodes, int32_t index, const WqPose* poses,
                const WqMatrix& ref) {
    const WqNode& n = nodes[index];
    if ((n.flags & kWqNodeChainMask) != 0 || IsChainEnd(nodes, index)) {
        ChainMember(out, nodes, index, poses, ref);
        return;
    }
    WqMatrix m = ref;
    if (n.parent >= 0) {
        PoseMatrix(&m, nodes, n.parent, poses, ref);
    }
    LocalPose(&m, n.flags, poses[index], ref);
    *out = m;
}

}  // namespace

const WqNode* wqNodeSetNodes(const WqNodeSet* set) {
    return guest::toHost<const WqNode>(set->nodes);
}

// The turns are issued in reverse of the name's order. Each works in the axes left by the one
// before, so the x turn, issued last, is the first to act on a point.
void wqMatRotateEulerXYZ(WqMatrix* m, int32_t x, int32_t y, int32_t z) {
    RotZ(m, z);
    RotY(m, y);
    RotX(m, x);
}

void wqMatRotateEulerXZY(WqMatrix* m, int32_t x, int32_t y, int32_t z) {
    RotY(m, y);
    RotZ(m, z);
    RotX(m, x);
}

void wqMatRotateEulerZXY(WqMatrix* m, int32_t x, int32_t y, int32_t z) {
    RotY(m, y);
    RotX(m, x);
    RotZ(m, z);
}

// Order values other than 0x100 and 0x400 fall back to XYZ. The angles stay in x, y, z positions
// whichever order is chosen.
void wqMatRotateEulerOrder(WqMatrix* m, const int32_t angles[3], uint32_t flags) {
    const uint32_t order = flags & kWqNodeOrderMask;
    if (order == 0x100) {
        wqMatRotateEulerXZY(m, angles[0], angles[1], angles[2]);
    } else if (order == 0x400) {
        wqMatRotateEulerZXY(m, angles[0], angles[1], angles[2]);
    } else {
        wqMatRotateEulerXYZ(m, angles[0], angles[1], angles[2]);
    }
}

void wqNodeRestMatrix(WqMatrix* out, const WqNodeSet* set, int32_t index,
                      const WqMatrix* reference) {
    const WqNode* nodes = wqNodeSetNodes(set);
    const WqMatrix& ref = RefOr(reference);
    int32_t path[64];
    int32_t depth = 0;
    // Parents must be applied before children, but the links lead upward, so the path is recorded
    // and replayed backwards: node 7 under 3 under 0 is stored as 7, 3, 0 and applied as 0, 3, 7.
    // The walk stops after 64 nodes, keeping those nearest to the requested one. A negative index
    // yields the reference.
    for (int32_t i = index; i >= 0 && depth < 64; i = nodes[i].parent) {
        path[depth++] = i;
    }
    WqMatrix m = ref;
    while (depth > 0) {
        LocalRest(&m, nodes[path[--depth]], ref);
    }
    *out = m;
}

void wqNodeMatrixFromPoses(WqMatrix* out, const WqNodeSet* set, int32_t index, const WqPose* poses,
                           const WqMatrix* reference) {
    PoseMatrix(out, wqNodeSetNodes(set), index, poses, RefOr(reference));
}

// The poses are indexed by node and the palette by each node's slot. Entries whose slot no visited
// node owns are left untouched.
void wqNodeBuildPalette(WqMatrix* palette, const WqNodeSet* set, const WqPose* poses,
                        const WqMatrix* reference, wqMatrixStack* stack) {
    gWalk = {palette, wqNodeSetNodes(set), poses, RefOr(reference), stack};
    wqMatStackLoad(stack, &gWalk.ref);
    if (set->nodeCount > 0) {
        WalkNode(0);
    }
}

// Applies one node's animated local transform to m, which holds the parent's matrix on entry. The
// time must already be mapped onto the motion. The result is the track index to pass as firstTrack
// for the next node, so nodes are to be handled in the order of their tracks.
int32_t wqMotionNodeMatrix(WqMatrix* m, const WqMatrix* reference, const WqNode* node,
                           int32_t index, const WqMotion* motion, int32_t firstTrack, float t) {
    const WqMatrix& ref = RefOr(reference);
    const WqNodeRest rest = wqNodeRestOf(node, index);
    WqPose pose;
    WqNodeChannels ch;
    const bool chain = (rest.flags & kWqNodeChainMask) != 0;
    wqMotionStartNode(&pose, &ch, rest, chain);
    const bool clampAtLast = (motion->flags & 0x1F0000) == kWqTimeClamp;
    const int32_t next = wqMotionEvalNode(&pose, &ch, rest, motion, firstTrack, t,
                                          WqSampleRules::Library, clampAtLast);
    // The skip flags suppress rest values only. Once a track has written the channel, its value is
    // applied regardless; rotation and scale below follow the same rule.
    if ((rest.flags & kWqNodeNoTranslate) == 0 || ch.translated) {
        const float tr[3] = {pose.translation.x, pose.translation.y, pose.translation.z};
        if ((rest.flags & kWqNodeRefTranslate) != 0) {
            ReferenceTranslation(m, ref, tr);
        } else {
            wqMatTranslateLocal(m, tr[0], tr[1], tr[2]);
        }
    }
    if ((rest.flags & kWqNodeBillboard) != 0) {
        wqMatCopyRotation(m, &ref);
    }
    Normalisations(m, rest.flags);
    // A quaternion track takes precedence. Otherwise the angles are used, because they still need
    // the node's own rotation order.
    if (ch.quatWritten) {
        const WqMatrix s = *m;
        wqMatRotateQuat(m, &s, &pose.rotation);
    } else if ((rest.flags & kWqNodeNoRotate) == 0 || ch.rotationTrackRan) {
        wqMatRotateEulerOrder(m, ch.angles, rest.flags);
    }
    if ((rest.flags & kWqNodeNoScale) == 0 || ch.scaled) {
        wqMatScaleLocal(m, pose.scale.x, pose.scale.y, pose.scale.z);
    }
    return next;
}

// Turns m about its own z axis, given the sine and cosine. Both old columns are read before either
// is written, as each new one needs both.
void wqMatRotateColumnsXY(WqMatrix* m, float s, float c) {
    for (int r = 0; r < 3; ++r) {
        const float a = m->m[r], b = m->m[4 + r];
        m->m[r] = c * a + s * b;
        m->m[4 + r] = c * b - s * a;
    }
}

void wqMatRotateColumnsXZ(WqMatrix* m, float s, float c) {
    for (int r = 0; r < 3; ++r) {
        const float a = m->m[r], b = m->m[8 + r];
        m->m[r] = c * a - s * b;
        m->m[8 + r] = c * b + s * a;
    }
}

void wqIkAimAxis(WqMatrix* m, const WqVector* v) {
    const float b = std::sqrt(v->x * v->x + v->y * v->y);
    // A target on the local z axis has no turn about z: the x-z plane is kept.
    if (b > 0.0f) {
        wqMatRotateColumnsXY(m, v->y / b, v->x / b);
    }
    const float len = std::sqrt(b * b + v->z * v->z);
    if (len > 0.0f) {
        const float r = 1.0f / len;
        wqMatRotateColumnsXZ(m, -v->z * r, b * r);
    }
}

// Law of cosines for a triangle with sides p, q, r: A lies between p and q, B between p and r.
// Sides 3, 5, 4 give cos A = 18/30 = 0.6 with sine 0.8, and cos B = 0 with sine 1.
void wqIkTriangle(float p, float q, float r, float* sinA, float* cosA, float* sinB, float* cosB) {
    auto clampCos = [](float c, float* s, float* co) {
        // Written as a negated test so that a NaN, as from 0/0 with zero sides, also ends up as
        // cosine 1 and sine 0. Clamping keeps the square root real when the sides cannot form a
        // triangle.
        if (!(c <= 1.0f)) {
            *co = 1.0f;
            *s = 0.0f;
        } else if (c < -1.0f) {
            *co = -1.0f;
            *s = 0.0f;
        } else {
            *co = c;
            *s = std::sqrt(1.0f - c * c);
        }
    };
    clampCos((p * p + q * q - r * r) / (2.0f * p * q), sinA, cosA);
    clampCos((p * p + r * r - q * q) / (2.0f * p * r), sinB, cosB);
}

namespace {

// Leaves the translation at zero, so multiplying by the result turns a matrix without moving it.
void Take3x3AsJoint(WqMatrix* j, const WqMatrix& e) {
    *j = kIdentity;
    wqMatCopyRotation(j, &e);
}

WqVector LocalTarget(const WqMatrix& m, const WqMatrix& e) {
    WqMatrix inv;
    wqMatInverseOrtho(&inv, &m);
    const WqVector target{e.m[12], e.m[13], e.m[14], 1.0f};
    WqVector v;
    wqMatTransformPoint(&v, &inv, &target);
    return v;
}

}  // namespace

// Points the bone's x axis at e's position, then puts e at the bone's tip, which need not be where
// the target was. On return m is the root's world matrix and e the end's; r is changed as well.
int wqIkAim(WqMatrix* m, WqMatrix* r, WqMatrix* e, float length) {
    const WqVector v = LocalTarget(*m, *e);
    wqIkAimAxis(m, &v);
    const float a = r->m[0];
    // The x scale, read from m[0], is taken out while directions are worked out and put back at
    // the end. Until then it counts through the bone length: length 2 with scale 1.5 puts the tip
    // at x = 3.
    ScaleX(r, 1.0f / a);
    Mul(m, *r);
    WqMatrix j;
    Take3x3AsJoint(&j, *e);
    wqMatCopyRotation(e, m);
    const WqVector tip{length * a, 0.0f, 0.0f, 1.0f};
    WqVector p;
    wqMatTransformPoint(&p, m, &tip);
    wqMatSetTranslation(e, &p);
    Mul(e, j);
    ScaleX(m, a);
    ScaleX(e, a);
    return 1;
}

// Bends two bones so that the second ends at e's position. The root is first aimed straight at the
// target, then swung off that line by angle A, and the middle joint is turned back the other way.
// m, mid and e return as world matrices; r and rm are used as scratch.
int wqIkTwoJoint(WqMatrix* m, WqMatrix* r, WqMatrix* mid, WqMatrix* rm, WqMatrix* e, int bend,
                 float l1, float l2) {
    const WqVector v = LocalTarget(*m, *e);
    const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    wqIkAimAxis(m, &v);
    const float h = rm->m[0];
    const float l = r->m[0];
    ScaleX(r, 1.0f / l);
    ScaleX(rm, 1.0f / h);
    const float ea = l1 * l;
    // The second bone inherits the root's x scale as well as its own, so both shorten or lengthen
    // it.
    const float fb = l2 * l * h;
    float sinA, cosA, sinB, cosB;
    wqIkTriangle(ea, d, fb, &sinA, &cosA, &sinB, &cosB);
    // Chooses on which side of the root-to-target line the middle joint lies.
    const float s = bend != 0 ? 1.0f : -1.0f;
    Mul(m, *r);
    wqMatRotateColumnsXY(m, s * sinA, cosA);
    wqMatTranslate(mid, m, ea, 0.0f, 0.0f);
    // B is the inner angle, so the turn from the first bone's direction is 180 degrees less B.
    // With bones 3 and 4, distance 5, identity joint rotations and bend set, the middle joint
    // lands at (1.8, 2.4); the second bone then runs along (0.8, -0.6) and ends at (5, 0).
    wqMatRotateColumnsXY(mid, -s * sinB, -cosB);
    // The middle joint's position is already set from the first bone, so a translation in its
    // joint matrix would shift it again.
    rm->m[12] = rm->m[13] = rm->m[14] = 0.0f;
    Mul(mid, *rm);
    WqMatrix j;
    Take3x3AsJoint(&j, *e);
    wqMatCopyRotation(e, mid);
    // Beyond reach, the triangle clamps to a straight line and e is pulled back to its end. With
    // lengths 3 and 4, the root at 0 and the middle joint at x = 3, this gives 7 * 3 / 3 = 7.
    // Within reach, e keeps its target position.
    if (!(d <= ea + fb) && ea != 0.0f) {
        WqVector p;
        for (int c = 0; c < 3; ++c) {
            (&p.x)[c] = ((ea + fb) * mid->m[12 + c] - fb * m->m[12 + c]) / ea;
        }
        p.w = 1.0f;
        wqMatSetTranslation(e, &p);
    }
    Mul(e, j);
    ScaleX(m, l);
    ScaleX(mid, l * h);
    ScaleX(e, l * h);
    return 1;
}

namespace {

// Linked nodes of a draw object as index-form records (links by array position, bone length
// from the bounds centre x) with their poses by array position.
constexpr int32_t kMaxLinkedNodes = 256;
// Overwritten by each Unlink call, so the contents serve just the build that follows it.
WqNode gLinked[kMaxLinkedNodes];
WqPose gLinkedPoses[kMaxLinkedNodes];

const WqTreeNode* LinkedAt(const WqObject* object, int32_t i) {
    return guest::toHost<const WqTreeNode>(guest::toHost<const uint32_t>(object->nodes)[i]);
}

int16_t PositionOf(const WqObject* object, uint32_t address, int32_t count) {
    if (address == 0) {
        return -1;
    }
    const uint32_t* table = guest::toHost<const uint32_t>(object->nodes);
    for (int32_t i = 0; i < count; ++i) {
        if (table[i] == address) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;  // a link outside the node array ends the walk there
}

// Fills the index-form arrays from the object's linked nodes, up to kMaxLinkedNodes, and returns
// how many were taken. Only the fields the matrix code reads are set.
int32_t Unlink(const WqObject* object, const WqPose* poses) {
    const int32_t n = object->nodeCount < kMaxLinkedNodes ? object->nodeCount : kMaxLinkedNodes;
    for (int32_t i = 0; i < n; ++i) {
        const WqTreeNode* t = LinkedAt(object, i);
        WqNode& d = gLinked[i];
        d.flags = t->nodeFlags;
        d.paletteSlot = t->paletteSlot;
        d.parent = PositionOf(object, t->parent, n);
        d.child = PositionOf(object, t->child, n);
        d.sibling = PositionOf(object, t->sibling, n);
        std::memcpy(d.translation, t->translation, sizeof d.translation);
        std::memcpy(d.angles, t->angles, sizeof d.angles);
        std::memcpy(d.scale, t->scale, sizeof d.scale);
        d.offset = t->offset;
        d.boxHalf[0] = t->bounds[0];
        // The caller's poses are ordered by node index, the copies by array position. If position
        // 0 holds the node with index 5, its pose comes from poses[5].
        gLinkedPoses[i] = poses[t->index];
    }
    return n;
}

}  // namespace

// The walk begins at position 0 of the node array, so the tree's first root has to be stored
// there.
void wqDrawNodeBuildPalette(WqMatrix* palette, const WqObject* object, const WqPose* poses,
                            const WqMatrix* reference, wqMatrixStack* stack) {
    const int32_t n = Unlink(object, poses);
    gWalk = {palette, gLinked, gLinkedPoses, RefOr(reference), stack};
    wqMatStackLoad(stack, &gWalk.ref);
    if (n > 0) {
        WalkNode(0);
    }
}

// Here index is a position in the object's node array, not the node's own index field. A position
// out of range yields the reference.
void wqDrawNodeMatrixFromPoses(WqMatrix* out, const WqObject* object, int32_t index,
                               const WqPose* poses, const WqMatrix* reference) {
    const int32_t n = Unlink(object, poses);
    if (index < 0 || index >= n) {
        *out = RefOr(reference);
        return;
    }
    PoseMatrix(out, gLinked, index, gLinkedPoses, RefOr(reference));
}

void wqDrawObjectSetNodeTextureTable(const WqObject* object, uint32_t textureTable) {
    for (int32_t i = 0; i < object->nodeCount; ++i) {
        auto* t = const_cast<WqTreeNode*>(LinkedAt(object, i));
        if ((t->flags & 0x2) != 0) {
            t->textureTable = textureTable;
        }
    }
}

namespace {

// Byte ranges of the node groups: identity, transform (with the offset matrix), bounds, and the
// second group with the texture table.
struct Range {
    size_t at, size;
};
// The ranges follow the declared order of WqTreeNode, so moving a member changes what gets copied
// or cleared. This one stops short of parent, so copying it leaves the target's parent link alone.
const Range kIdentityGroup = {0, offsetof(WqTreeNode, parent)};
const Range kTransformGroup = {offsetof(WqTreeNode, translation),
                               offsetof(WqTreeNode, bounds) - offsetof(WqTreeNode, translation)};
const Range kBoundsGroup = {offsetof(WqTreeNode, bounds), sizeof(float) * 7};
const Range kSecondGroup = {offsetof(WqTreeNode, passMask),
                            sizeof(WqTreeNode) - offsetof(WqTreeNode, passMask)};

void CopyRange(WqTreeNode* dst, const WqTreeNode* src, const Range& r) {
    std::memcpy(reinterpret_cast<uint8_t*>(dst) + r.at,
                reinterpret_cast<const uint8_t*>(src) + r.at, r.size);
}

}  // namespace

// Copies the chosen groups from the source's first node into the first target node with the same
// index. Without a match nothing changes.
void wqDrawNodeCopyParts(const WqObject* target, const WqObject* source, uint32_t parts) {
    if (source->nodeCount <= 0) {
        return;
    }
    const WqTreeNode* src = LinkedAt(source, 0);
    for (int32_t i = 0; i < target->nodeCount; ++i) {
        auto* dst = const_cast<WqTreeNode*>(LinkedAt(target, i));
        if (dst->index != src->index) {
            continue;
        }
        if ((parts & 0x1) != 0) {
            CopyRange(dst, src, kIdentityGroup);
        }
        if ((parts & 0x2) != 0) {
            CopyRange(dst, src, kTransformGroup);
        }
        if ((parts & 0x4) != 0) {
            CopyRange(dst, src, kBoundsGroup);
        }
        if ((parts & 0x8) != 0) {
            CopyRange(dst, src, kSecondGroup);
        }
        return;
    }
}

void wqDrawNodeClearParts(WqTreeNode* node, uint32_t parts) {
    if ((parts & 0x1) != 0) {
        node->flags = 0;
        node->nodeFlags = 0;
        // -1 marks no slot, as Palette expects; 0 would claim the first palette entry.
        node->paletteSlot = -1;
        node->index = -1;
    }
    if ((parts & 0x2) != 0) {
        std::memset(reinterpret_cast<uint8_t*>(node) + kTransformGroup.at, 0, kTransformGroup.size);
        // Must follow the memset, which also zeroes the offset matrix.
        wqMatIdentity(&node->offset);
    }
    if ((parts & 0x4) != 0) {
        std::memset(node->bounds, 0, sizeof node->bounds);
    }
    if ((parts & 0x8) != 0) {
        std::memset(reinterpret_cast<uint8_t*>(node) + kSecondGroup.at, 0, kSecondGroup.size);
    }
}

// Without a source, clears the nodes that carry flag 0x2. With one, clears just the first such
// node whose index matches the source's first node. An empty source looks for index -1.
void wqDrawObjectClearNodeParts(const WqObject* object, const WqObject* source, uint32_t parts) {
    const int16_t wanted =
        source != nullptr && source->nodeCount > 0 ? LinkedAt(source, 0)->index : int16_t{-1};
    for (int32_t i = 0; i < object->nodeCount; ++i) {
        auto* t = const_cast<WqTreeNode*>(LinkedAt(object, i));
        if ((t->flags & 0x2) == 0 || (source != nullptr && t->index != wanted)) {
            continue;
        }
        // Part 0x1 also zeroes the flags, so a later call will pass over this node.
        wqDrawNodeClearParts(t, parts);
        if (source != nullptr) {
            return;
        }
    }
}

void wqDrawObjectDrawWithNodes(const WqObject* object, const WqMatrix* matrices,
                               const uint32_t* hidden, uint32_t mask, uint32_t flags) {
    if (flags != 0) {
        wqDrawObject(object, matrices, hidden, mask, flags);
    } else {
        wqDrawObjectPlain(object, matrices, hidden, mask, 0);
    }
}
