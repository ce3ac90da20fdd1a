/*
 * Samples motions into pose arrays, blends and mirrors poses, turns skeleton poses into palette
 * matrices and answers visibility queries. A player is given its target and poses by Setup, moves
 * its time with Advance, fills the poses with Apply and then mixes in the second set with Blend.
 * Target kind 1 takes the fixed 22-node skeleton route through MotionSampler, while other kinds
 * are sampled as library node sets. Building a palette keeps its state in one static block, so two
 * builds must not overlap.
 */
#include "standard/human3d/MotionPlayer.h"

#include <utility>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqVisibility.h"

namespace {

// The node table holds 32-bit guest addresses, so both the table and its entry need translating.
// The sampling loops below ask for entries 0 to 21, so their object must have at least 22 nodes.
const WqTreeNode* DrawNode(const WqObject* object, int32_t i) {
    const uint32_t* nodes = guest::toHost<const uint32_t>(object->nodes);
    return guest::toHost<const WqTreeNode>(nodes[i]);
}

// Address 0 ends a child or sibling chain and has to become a null pointer before translation,
// since Walk stops on null.
const WqTreeNode* Linked(uint32_t address) {
    return address != 0 ? guest::toHost<const WqTreeNode>(address) : nullptr;
}

// State that Build hands to the recursive Walk. The root outlives a build: a later Build without a
// root matrix uses the last one given, or identity if there was none.
struct PaletteWalk {
    WqMatrix* palette = nullptr;
    const WqPose* poses = nullptr;
    wqMatrixStack* stack = nullptr;
    WqMatrix root = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
};
PaletteWalk gPalette;

// Read as x, y, z, w, these are quarter turns about Y in opposite directions: 0.7071 is the sine
// and cosine of 45 degrees, half of 90. One undoes the other.
const WqQuat kMirrorMinus = {0.0f, -0.70710683f, 0.0f, 0.70710683f};
const WqQuat kMirrorPlus = {0.0f, 0.70710683f, 0.0f, 0.70710683f};

void PreMultiply(WqQuat* q, const WqQuat& by) {
    // The copy keeps the source intact while the product is written to the same quaternion.
    const WqQuat r = *q;
    wqQuatMultiply(q, &by, &r);
}

}  // namespace

void MotionPlayer::Reset() {
    time = 0.0f;
    speed = 1.0f;
    poses = nullptr;
    target = nullptr;
    motion = nullptr;
    secondMotion = nullptr;
    secondPoses = nullptr;
    mode = 0x40000;
    targetKind = 0;
    blending = 0;
    firstBlendTime = 0.0f;
    secondBlendTime = 0.0f;
    blendFactor = 1.0f;
}

// The second motion, the time and the blend values are not part of the description and keep their
// values; SetSecondMotion, SetMotion and SetBlend supply them.
void MotionPlayer::Setup(const MotionPlayerSetup* d) {
    if (d == nullptr) {
        return;
    }
    target = d->target;
    poses = d->poses;
    motion = d->motion;
    targetKind = d->targetKind;
    secondPoses = d->secondPoses;
}

void MotionPlayer::SetMotion(const WqMotion* m, float t) {
    motion = m;
    time = t;
}

// Sets the times and weight but does not switch blending on; SetBlending(1) does that.
void MotionPlayer::SetBlend(float first, float second, float factor) {
    firstBlendTime = first;
    secondBlendTime = second;
    blendFactor = factor;
    time = first;
}

void MotionPlayer::Advance() {
    if (motion != nullptr) {
        // Time grows without wrapping: from 0 at speed 0.5, three calls give 1.5. For the
        // skeleton, MotionSampler::Sample maps it into the motion's range.
        time += speed;
    }
}

float MotionPlayer::StartFrame() const {
    return motion != nullptr ? motion->start : 0.0f;
}

float MotionPlayer::EndFrame() const {
    return motion != nullptr ? motion->end : 0.0f;
}

void MotionPlayer::SampleInto(WqPose* out, const WqMotion* m, float at) {
    // The target is an untyped pointer, so targetKind must match what it really points to. Without
    // a motion, both routes write the rest pose.
    if (targetKind == 1) {
        const auto* object = static_cast<const WqObject*>(target);
        if (m != nullptr) {
            MotionSampler::Sample(out, object, m, at);
        } else {
            MotionSampler::RestPoses(out, object);
        }
        return;
    }
    const auto* set = static_cast<const WqNodeSet*>(target);
    if (m != nullptr) {
        wqMotionSampleAll(out, set, m, at);
    } else {
        wqNodeRestPoseAll(out, set);
    }
}

void MotionPlayer::Apply() {
    if (target == nullptr || poses == nullptr) {
        return;
    }
    // While blending, the time comes from SetBlend on each call, so steps made by Advance do not
    // affect the result.
    if (blending == 1) {
        time = firstBlendTime;
    }
    SampleInto(poses, motion, time);
    if (blending == 1 && secondMotion != nullptr && secondPoses != nullptr) {
        SampleInto(secondPoses, secondMotion, secondBlendTime);
    }
}

// Samples a single node at the current time, without taking over the first blend time as Apply
// does. The index is not checked against the target.
void MotionPlayer::ApplyNode(int32_t i) {
    if (target == nullptr || poses == nullptr) {
        return;
    }
    if (targetKind == 1) {
        const auto* object = static_cast<const WqObject*>(target);
        if (motion != nullptr) {
            wqMotionSampleDrawNode(&poses[i], object, i, motion, time);
        } else {
            wqDrawNodeRestPoseAt(&poses[i], object, i);
        }
        return;
    }
    const auto* set = static_cast<const WqNodeSet*>(target);
    if (motion != nullptr) {
        wqMotionSampleNode(&poses[i], set, i, motion, time);
    } else {
        wqNodeRestPose(&poses[i], set, i);
    }
}

// out is the start of a pose array, and element i is written. Without a motion it stays untouched,
// whereas ApplyNode would write the rest pose.
void MotionPlayer::ApplyNodeAt(WqPose* out, int32_t i, float at) {
    if (motion == nullptr || target == nullptr || out == nullptr) {
        return;
    }
    if (targetKind == 1) {
        wqMotionSampleDrawNode(&out[i], static_cast<const WqObject*>(target), i, motion, at);
    } else {
        wqMotionSampleNode(&out[i], static_cast<const WqNodeSet*>(target), i, motion, at);
    }
}

// The result replaces the first poses, so call this once after each Apply; a second call would
// blend the already mixed poses again.
void MotionPlayer::Blend() {
    if (blending != 1 || target == nullptr || poses == nullptr || secondPoses == nullptr) {
        return;
    }
    if (targetKind != 0) {
        MotionSampler::Blend(poses, poses, secondPoses, nullptr, blendFactor);
    } else {
        wqPoseBlend(poses, poses, secondPoses, static_cast<const WqNodeSet*>(target)->nodeCount,
                    blendFactor);
    }
}

int MotionSampler::MapTime(float* out, uint32_t mode, float start, float end, float t) {
    const uint32_t m = mode & 0x1F0000;
    // A mode matching none of the four time rules passes the time through and returns 0, which
    // makes Sample fall back to rest poses.
    if (m != kWqTimeOnce && m != kWqTimeClamp && m != kWqTimeLoop && m != kWqTimePingPong) {
        *out = t;
        return 0;
    }
    return wqMotionMapTime(out, m, start, end, t);
}

void MotionSampler::RestPoses(WqPose* poses, const WqObject* object) {
    for (int32_t i = 0; i < kSkeletonNodes; ++i) {
        wqDrawNodeRestPose(&poses[i], DrawNode(object, i));
    }
}

int32_t MotionSampler::SampleNode(WqPose* pose, const WqTreeNode* node, const WqMotion* motion,
                                  int32_t first, float t) {
    const WqNodeRest rest = wqNodeRestOf(node);
    WqNodeChannels ch;
    wqMotionStartNode(pose, &ch, rest);
    const int32_t next =
        wqMotionEvalNode(pose, &ch, rest, motion, first, t, WqSampleRules::Skeleton);
    // Angles are turned into a rotation only when the motion changed them and wrote no quaternion,
    // so a quaternion channel takes precedence.
    if (ch.anglesChanged && !ch.quatWritten) {
        wqQuatFromEuler(&pose->rotation, ch.angles[0], ch.angles[1], ch.angles[2],
                        static_cast<int32_t>(rest.flags & 0xF00));
    }
    return next;
}

void MotionSampler::Sample(WqPose* poses, const WqObject* object, const WqMotion* motion, float t) {
    // A motion without node data leaves the poses as they were.
    if ((motion->flags & kWqMotionNodes) == 0) {
        return;
    }
    float x = t;
    if (!MapTime(&x, motion->flags, motion->start, motion->end, t)) {
        RestPoses(poses, object);
        return;
    }
    int32_t k = 0;
    for (int32_t i = 0; i < kSkeletonNodes; ++i) {
        // Each call returns where the next node's search starts in the motion, so the nodes must
        // be sampled in ascending order from 0.
        k = SampleNode(&poses[i], DrawNode(object, i), motion, k, x);
    }
}

void MotionSampler::Blend(WqPose* out, const WqPose* a, const WqPose* b, void*, float f) {
    wqPoseBlend(out, a, b, kSkeletonNodes, f);
}

void SkeletonPalette::Build(WqMatrix* palette, void*, const WqObject* object, const WqPose* poses,
                            const WqMatrix* rootMatrix, wqMatrixStack* stack) {
    if (rootMatrix != nullptr) {
        gPalette.root = *rootMatrix;
    }
    gPalette.palette = palette;
    gPalette.poses = poses;
    gPalette.stack = stack;
    // The root is loaded without a push and stays on the stack after the walk; a caller that needs
    // the old top must push first.
    wqMatStackLoad(stack, &gPalette.root);
    if (object->nodeCount > 0) {
        Walk(DrawNode(object, 0));
    }
}

// Siblings are handled by the loop and children by recursion, so stack use grows with the depth of
// the tree.
void SkeletonPalette::Walk(const WqTreeNode* node) {
    for (const WqTreeNode* n = node; n != nullptr; n = Linked(n->sibling)) {
        // An index outside 0 to 21, or a node that roots an aim or two-joint chain, ends this
        // sibling list. Returning before the push keeps the stack balanced for the parent level.
        if (n->index > kSkeletonNodes - 1 || n->index < 0 ||
            (n->nodeFlags & (kWqNodeAimRoot | kWqNodeTwoJointRoot)) != 0) {
            return;
        }
        wqMatStackPush(gPalette.stack, nullptr);
        WqMatrix* m = wqMatStackTop(gPalette.stack);
        const WqPose& p = gPalette.poses[n->index];
        // The new level starts from the parent's matrix. Translation, rotation and scale are
        // applied in that order, each reading a copy because the result goes back into the same
        // matrix.
        const WqMatrix a = *m;
        wqMatTranslate(m, &a, p.translation.x, p.translation.y, p.translation.z);
        const WqMatrix b = *m;
        wqMatRotateQuat(m, &b, &p.rotation);
        const WqMatrix c = *m;
        wqMatScale(m, &c, p.scale.x, p.scale.y, p.scale.z);
        // Slot -1 means that the node has no palette entry; its matrix still carries down to its
        // children.
        if (n->paletteSlot != -1) {
            if ((n->nodeFlags & kWqNodeWorldPalette) != 0) {
                gPalette.palette[n->paletteSlot] = *m;
            } else {
                wqMatMultiply(&gPalette.palette[n->paletteSlot], m, &n->offset);
            }
        }
        Walk(Linked(n->child));
        // Popping after the children brings back the parent's matrix for the next sibling.
        wqMatStackPop(gPalette.stack);
    }
}

void PoseMirror::MirrorPair(WqPose* poses, int32_t a, int32_t b) {
    PreMultiply(&poses[a].rotation, kMirrorMinus);
    // With a single middle node, a equals b, and a second multiplication would turn it twice.
    if (b != a) {
        PreMultiply(&poses[b].rotation, kMirrorMinus);
    }
    SwapMirrored(poses, a, b);
    PreMultiply(&poses[a].rotation, kMirrorPlus);
    if (b != a) {
        PreMultiply(&poses[b].rotation, kMirrorPlus);
    }
}

void PoseMirror::SwapMirrored(WqPose* poses, int32_t a, int32_t b) {
    if (a != b) {
        std::swap(poses[a].rotation, poses[b].rotation);
    }
    for (int32_t i : {a, b}) {
        poses[i].rotation.y = -poses[i].rotation.y;
        poses[i].rotation.z = -poses[i].rotation.z;
        // Stops after one pass for a single node, as negating twice would undo the mirror. A
        // rotation (0.1, 0.2, 0.3, 0.9) becomes (0.1, -0.2, -0.3, 0.9); translation and scale are
        // not touched.
        if (a == b) {
            break;
        }
    }
}

int ModelVisibility::RestVisible(const WqNodeSet* set, const WqMatrix* m) {
    // The library's result 1 is the hidden case; other results count as visible, and a null
    // argument as hidden.
    return set != nullptr && m != nullptr && wqModelRestVisibility(set, m) != 1 ? 1 : 0;
}

int ModelVisibility::MotionVisible(const WqNodeSet* set, const WqMatrix* m, const WqMotion* motion,
                                   float t) {
    return set != nullptr && m != nullptr && motion != nullptr &&
                   wqModelMotionVisibility(set, motion, m, t) != 1
               ? 1
               : 0;
}

int ModelVisibility::NodeBoxVisible(const WqNode* node, const WqMatrix* m) {
    // A node whose box has no extent on some axis can never make the model visible.
    if (node->boxHalf[0] <= 0.0f || node->boxHalf[1] <= 0.0f || node->boxHalf[2] <= 0.0f) {
        return 0;
    }
    const WqVector c{node->boundCentre[0], node->boundCentre[1], node->boundCentre[2], 1.0f};
    return wqBoxInFrustum(&c, m, node->boxHalf[0], node->boxHalf[1], node->boxHalf[2]) != kWqOutside
               ? 1
               : 0;
}

int ModelVisibility::AnyNodeBoxVisible(const WqNodeSet* set, const WqMatrix* m, int32_t first) {
    if (set == nullptr || m == nullptr) {
        return 0;
    }
    // With no nodes left to test the answer is visible: 5 nodes and first 5 give 1. A negative
    // first starts at node 0.
    if (first >= set->nodeCount) {
        return 1;
    }
    const WqNode* nodes = wqNodeSetNodes(set);
    for (int32_t i = first < 0 ? 0 : first; i < set->nodeCount; ++i) {
        WqMatrix world;
        // Boxes are placed by the rest pose, so animation does not move them.
        wqNodeRestMatrix(&world, set, i, m);
        if (NodeBoxVisible(&nodes[i], &world) != 0) {
            return 1;
        }
    }
    return 0;
}

// The scale widens the radius but not the centre: radius 2 at scale 1.5 tests a sphere of 3. Both
// pointers must be valid.
int ModelVisibility::SphereVisible(const WqNodeSet* set, const WqMatrix* m, float scale) {
    const WqVector c{set->centre[0], set->centre[1], set->centre[2], 1.0f};
    return wqSphereInFrustumScaled(&c, m, set->radius * scale) != kWqOutside ? 1 : 0;
}

int ModelVisibility::SphereVisibleBeyondNear(const WqNodeSet* set, const WqMatrix* m, float scale) {
    const WqVector c{set->centre[0], set->centre[1], set->centre[2], 1.0f};
    const int r = wqSphereInFrustumScaled(&c, m, set->radius * scale);
    return r != kWqOutside && r != kWqCrossNear ? 1 : 0;
}
