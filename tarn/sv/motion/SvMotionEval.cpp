/*
 * Samples skeletal motions into poses, blends and layers poses, and turns a pose into one matrix a
 * node by walking the node tree. Data goes from a checked SvMotionData through SvSampleElement
 * into an SvPoseBuffer, then through SvBuildNodeMatrices into an SvMatrixBuffer. The node flags
 * travel alongside and pick which parts of an element enter its matrix, so elements and flags have
 * to be updated together. The hook, the forced list and the attachment table are shared state, to
 * be set before the walk that needs them and to stay in force until changed.
 */
#include "tarn/sv/motion/SvMotionEval.h"

#include <cmath>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/system/SvMemorySegment.h"

namespace {

constexpr int kErrMotion = 12;
// Deepest node chain the matrix walk follows.
constexpr int kMaxDepth = 256;

SvNodeMatrixHook g_hook = nullptr;
void* g_hookContext = nullptr;
// Borrowed from the caller and indexed by node; an entry other than -1 makes the hook run for that
// node whatever its own flags say.
const int32_t* g_forced = nullptr;
int g_refills = 0;

// A zero quaternion normalises to the identity instead of dividing by zero.
void normalise(SvQuat* q) {
    const float len = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    // Written as a negated test so that a NaN length also ends up as the identity.
    if (!(len > 0.0f)) {
        *q = {0, 0, 0, 1};
        return;
    }
    *q = {q->x / len, q->y / len, q->z / len, q->w / len};
}

int clampCount(int n, int limit) {
    return n < 0 ? 0 : n > limit ? limit : n;
}

// Falls back to mesh 0 when the asked level has no mesh. The result can still be null, which the
// callers handle.
const SvMeshStructure* meshOf(const SvModelData* model, int lod) {
    const SvMeshStructure* m = SvModelData::Mesh(model, lod);
    return m ? m : SvModelData::Mesh(model, 0);
}

// Count of the model's nodes usable with a buffer of `count` entries.
int nodesFor(const SvModelData* model, int count) {
    const SvMeshStructure* m = SvModelData::Mesh(model, 0);
    return m ? clampCount(int(m->nodeCount), count) : 0;
}

void meshFlags(uint16_t* out, const SvMeshStructure* mesh, int count) {
    const uint16_t* f = SvModelData::NodeFlags(mesh);
    const int n = mesh && f ? clampCount(int(mesh->nodeCount), count) : 0;
    if (n)
        std::memcpy(out, f, size_t(n) * 2);
    // Entries past the mesh's nodes become 0, which later means no translation, rotation or scale.
    // Without a mesh or flags, the whole array is cleared.
    for (int i = n; i < count; ++i)
        out[i] = 0;
}

// Pointer word of a node record to another node of the same array, as its index, or -1.
int childIndex(const guest::GuestPtr<SvNodeRecord>& p, const SvNodeRecord* nodes, int count) {
    if (!p)
        return -1;
    const uint32_t base = guest::toGuest(nodes);
    const uint32_t a = p.address();
    // An address below the array, between two records or past the end gives -1, which simply ends
    // that branch of the walk.
    if (a < base || (a - base) % sizeof(SvNodeRecord) != 0 ||
        (a - base) / sizeof(SvNodeRecord) >= uint32_t(count))
        return -1;
    // The address gives a place in the array, but what is returned is the index stored there. The
    // walk uses that as a place again, so records have to be stored in index order.
    const int index = nodes[(a - base) / sizeof(SvNodeRecord)].index;
    return index < count ? index : -1;
}

// State shared by one walk down the tree. The visit budget is shared by all levels of the
// recursion, which is why the walk is passed by reference.
struct Walk {
    SvMatrix* out;
    const SvJointPose* poses;
    const SvNodeRecord* nodes;
    const uint16_t* flags;
    int count;
    int budget;                      // node visits left: a cyclic tree ends
    const SvMatrix* root = nullptr;  // set where the attachment table applies
};

// The matrices are borrowed and have to stay alive while the table is set; the space matrix is
// copied in.
struct AttachTable {
    const SvModelData* model = nullptr;
    const SvMatrix* matrices = nullptr;
    int count = 0;
    bool placed = false;  // the matrices carry their place: the root is not applied again
    SvMatrix space;       // applied after them when placed
};
AttachTable g_attach;

// True when the attachment table gave node `index` its matrix.
bool applyAttachment(const Walk& w, int index, int position) {
    if (!w.root || !g_attach.model || !w.flags || !(w.flags[index] & kSvNodeAttachable))
        return false;
    // The node is matched by its key in the attached model, not by its index, so the two models
    // may order their nodes differently. No match, or one past the table, falls back to the normal
    // pose matrix.
    const int j = SvModelData::FindNodeByValue80(g_attach.model, w.nodes[position].attachKey);
    if (j < 0 || j >= g_attach.count)
        return false;
    // Taken by value, so the operand stays intact even if the table and the out array share
    // memory.
    const SvMatrix attached = g_attach.matrices[j];
    SvMtxMultiply(&w.out[index], &attached, g_attach.placed ? &g_attach.space : w.root);
    return true;
}

void applyHook(const Walk& w, int index, int position) {
    if (!g_hook)
        return;
    const SvNodeRecord& n = w.nodes[position];
    // Either of the bits 18 and 19 asks for the hook. It receives the address of the finished
    // matrix before the children are walked, so a change made there carries down to them.
    if ((n.flags & (3u << 18)) || (g_forced && g_forced[index] != -1))
        g_hook(g_hookContext, index, &w.out[index], n.hookValue);
}

void walkSiblings(Walk& w, int position, const SvMatrix* parent, int depth) {
    // Siblings are handled by this loop and children by recursion, so the stack grows with the
    // depth of the tree and not with its width.
    while (position >= 0 && w.budget > 0 && depth < kMaxDepth) {
        --w.budget;
        const SvNodeRecord& n = w.nodes[position];
        const int index = n.index < w.count ? n.index : position;
        // An attached node skips both its own pose and the hook, but its children still hang from
        // the matrix it was given.
        if (!applyAttachment(w, index, position)) {
            SvMatrix local;
            SvPoseToMatrix(&local, &w.poses[index], w.flags ? w.flags[index] : 0);
            // The parent's matrix has to be final here, which is why a node is finished before its
            // children are visited.
            SvMtxMultiply(&w.out[index], &local, parent);
            applyHook(w, index, position);
        }
        const int child = childIndex(n.firstChild, w.nodes, w.count);
        if (child >= 0)
            walkSiblings(w, child, &w.out[index], depth + 1);
        position = childIndex(n.nextSibling, w.nodes, w.count);
    }
}

// Scratch poses and flags for `count` nodes; null when the scratch stack is short.
struct ScratchPose {
    void* block = nullptr;
    SvJointPose* elements = nullptr;
    // Frees just what was taken. Two of these in one function are released in reverse order of
    // declaration, as a stack allocator needs.
    ~ScratchPose() {
        if (block)
            SvScratchFree(block);
    }
    bool take(int count) {
        // Three units hold one 48-byte element. The extra unit keeps the request above zero for a
        // model without nodes, so null still means a lack of space.
        block = SvScratchAlloc(uint32_t(count) * 3 + 1);
        elements = static_cast<SvJointPose*>(block);
        return block != nullptr;
    }
};

const uint16_t* channelFlags(const SvMotionData* m) {
    return SvMotionData::ChannelFlags(m);
}

// The caller keeps n within both the flag array and the motion's channel count; SvSharedNodeCount
// provides such a bound.
void orChannelFlags(uint16_t* flags, const SvMotionData* m, int n) {
    if (const uint16_t* cf = channelFlags(m))
        for (int i = 0; i < n; ++i)
            flags[i] = uint16_t(flags[i] | cf[i]);
}

// The channel sampled at the frame into a neutral element, its rotation normalised unless the
// channel says it is a unit quaternion.
void sampleNeutral(SvJointPose* out, const SvChannelSet* ch, uint16_t cf, float frame, float end) {
    SvPoseNeutral(out);
    SvSampleElement(out, ch, frame, end);
    if (!(cf & kSvNodeUnitQuat))
        normalise(&out->r);
}

// Which channels a layering takes: the plain form by channel flag bit 1, the subtree form by
// the node's place under the root node.
struct LayerSelect {
    const SvModelData* model = nullptr;
    int lod = 0;
    int root = -1;  // -1: the plain form
    bool inSubtree(int i) const { return SvModelData::IsAncestor(model, lod, root, i) != 0; }
};

// Lays a motion over `source` and writes the result to `pose`. Without a weight track, each taken
// channel uses the one weight given. With a track, each taken channel has a weight of its own,
// read in groups of 64 from channel sets evaluated at the same frame.
int layer(SvPoseBuffer* pose, const SvMotionData* motion, const SvPoseBuffer* source, float frame,
          float weight, const LayerSelect& sel) {
    // Reset before any early return, so the counter describes this call and not an earlier one.
    g_refills = 0;
    if (!pose || !motion || !source)
        return 0;
    const SvChannelSet* ch = SvMotionData::Channels(motion);
    const uint16_t* cf = channelFlags(motion);
    if (!ch || !cf)
        return 1;
    // The range is the smallest of the motion's channels, the source's valid elements and the
    // sizes of the two buffers.
    const int valid = int(motion->channelCount < uint32_t(source->valid) ? motion->channelCount
                                                                         : uint32_t(source->valid));
    const int n = clampCount(valid, pose->count < source->count ? pose->count : source->count);
    const bool additive = (motion->flags & kSvMotionAdditive) != 0;
    const bool plain = sel.root < 0;
    // Rounded up: 130 channels need 3 groups of 64 weights and 5 mask words of 32 bits.
    const uint32_t groups = (motion->channelCount + 63) / 64;
    const uint32_t* masks = (motion->flags & kSvMotionWeightTrack)
                                ? SvDataPtr(motion->weightMasks, (motion->channelCount + 31) / 32)
                                : nullptr;
    const SvChannelSet* records = masks ? SvDataPtr(motion->weightRecords, groups) : nullptr;
    // `pose` and `source` may be the same buffer: both element rules work out their result before
    // storing it, and the flags are read and written for one index at a time.
    auto layerOne = [&](int i, float w) {
        SvJointPose sampled;
        sampleNeutral(&sampled, &ch[i], cf[i], frame, motion->length);
        if (additive)
            SvPoseAdd(&pose->elements[i], &source->elements[i], &sampled, cf[i], w);
        else
            SvPoseLerp(&pose->elements[i], &source->elements[i], &sampled, w);
        pose->flags[i] = uint16_t(cf[i] | source->flags[i]);
    };
    auto copyOne = [&](int i) {
        pose->elements[i] = source->elements[i];
        pose->flags[i] = source->flags[i];
    };
    if (!records) {
        for (int i = 0; i < n; ++i) {
            if (plain) {
                // A channel that is not animated leaves the out element as it was.
                if (!(cf[i] & kSvNodeNotAnimated))
                    layerOne(i, weight);
            } else if (sel.inSubtree(i)) {
                layerOne(i, weight);
            } else {
                // Unlike the plain form above, nodes outside the subtree are copied from the
                // source, so the range up to n is filled completely.
                copyOne(i);
            }
        }
        return 1;
    }
    float* weights = static_cast<float*>(SvScratchAlloc(16));
    if (!weights)
        return 0;
    uint32_t group = 0;
    // Starting at 64 makes the first taken channel load group 0, and nothing is evaluated if no
    // channel is taken.
    int used = 64;
    for (int i = 0; i < n; ++i) {
        const bool marked = (masks[i / 32] >> (i % 32)) & 1;
        const bool takes = marked && (plain ? (cf[i] & kSvNodeNotAnimated) != 0 : sel.inSubtree(i));
        if (!takes) {
            copyOne(i);
            continue;
        }
        if (used >= 64) {
            // The channel set writes just the slots its mask names, so without clearing, an
            // unnamed weight would keep the value from the previous group.
            std::memset(weights, 0, 64 * sizeof(float));
            if (group < groups)
                SvEvalChannelSet(weights, &records[group], frame, motion->length, 64);
            ++group;
            ++g_refills;
            used = 0;
        }
        // Weights are used up by taken channels, not by channel number: if channels 3 and 9 are
        // the first two taken, they use weights 0 and 1. The 65th taken channel brings in the next
        // group.
        layerOne(i, weights[used++] * weight);
    }
    SvScratchFree(weights);
    return 1;
}

}  // namespace

// ---- Motion data ----

namespace {

// Every channel set of the motion (and of its weight track) with its curves inside the chunk.
bool setsInside(const SvMotionData* m, const SvChunkHeader* chunk) {
    const uint32_t n = m->channelCount;
    // An empty set address fails here too, as none of these sets is optional. The step of 16 is
    // the size of SvChannelSet.
    for (uint32_t i = 0; i < n; ++i)
        if (!SvChannelSetCheckAt(m->channels.address() + 16 * i, chunk, 0))
            return false;
    if (m->flags & kSvMotionWeightTrack)
        for (uint32_t g = 0; g < (n + 63) / 64; ++g)
            if (!SvChannelSetCheckAt(m->weightRecords.address() + 16 * g, chunk, 0))
                return false;
    return true;
}

}  // namespace

const SvMotionData* SvMotionData::FromChunk(SvChunkHeader* chunk) {
    SvChunkHeader* svmo = nullptr;
    // The data chunk has to be the first child as well as be found by its tag.
    if (chunk && SvChunkHeaderSane(chunk) && SvChunkIsTag(chunk, "HMOT") &&
        SvChunkFindChild(chunk, "SVMO", &svmo) == SvChunkFind::Found && svmo &&
        SvChunkFirstChild(chunk) == svmo) {
        SvResolveChunk(svmo);
        if (SvChunkOwnDataSize(svmo) >= sizeof(SvMotionData)) {
            const auto* m = reinterpret_cast<const SvMotionData*>(SvChunkOwnData(svmo));
            const uint32_t n = m->channelCount;
            // A motion without channels may leave both arrays out; with channels it needs both.
            const bool arrays = n == 0 || (Channels(m) && ChannelFlags(m));
            const bool track =
                !(m->flags & kSvMotionWeightTrack) || (SvDataPtr(m->weightMasks, (n + 31) / 32) &&
                                                       SvDataPtr(m->weightRecords, (n + 63) / 64));
            // setsInside comes last because it steps through the arrays that the tests before it
            // have found to be present.
            if (reinterpret_cast<uintptr_t>(m) % 4 == 0 && arrays && track &&
                std::isfinite(m->length) && setsInside(m, chunk))
                return m;
        }
    }
    SvReportError(3, kErrMotion);
    return nullptr;
}

float SvMotionData::GetRate(const SvMotionData* m) {
    // A missing motion, a zero divisor or a quotient that is not finite gives the neutral rate 1.
    // Otherwise 60 over 30 gives 2.
    if (!m || m->rateB == 0.0f || !std::isfinite(m->rateA / m->rateB))
        return 1.0f;
    return m->rateA / m->rateB;
}

const SvChannelSet* SvMotionData::Channels(const SvMotionData* m) {
    return m ? SvDataPtr(m->channels, m->channelCount) : nullptr;
}

const uint16_t* SvMotionData::ChannelFlags(const SvMotionData* m) {
    return m ? SvDataPtr(m->channelFlags, m->channelCount) : nullptr;
}

// ---- Elements ----

void SvSampleElement(SvJointPose* out, const SvChannelSet* ch, float frame, float end) {
    if (!ch)
        return;
    float all[12];
    // The evaluation starts from the element's present floats, and slots the set does not name
    // keep them. Callers therefore fill in a neutral element first.
    std::memcpy(all, out, sizeof all);
    SvEvalChannelSet(all, ch, frame, end, 12);
    std::memcpy(out, all, sizeof all);
}

void SvPoseNeutral(SvJointPose* e) {
    *e = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
}

void SvMotionEvalPose(SvJointPose* out, const SvModelData* model, const SvMotionData* motion, int n,
                      float frame) {
    const int nodes = SvModelData::Mesh(model, 0) ? int(SvModelData::Mesh(model, 0)->nodeCount) : 0;
    const SvChannelSet* ch = SvMotionData::Channels(motion);
    const uint16_t* cf = channelFlags(motion);
    // n ends up within the caller's count, the nodes of mesh 0 and the motion's channels. Without
    // channels or flags it is 0 and the whole model takes its rest pose.
    n = ch && cf ? clampCount(clampCount(n, nodes), int(motion->channelCount)) : 0;
    for (int i = 0; i < n; ++i) {
        if (cf[i] & kSvNodeNotAnimated) {
            SvModelData::GetRestPose(&out[i], model, i);
            continue;
        }
        if (cf[i] & kSvNodeRotationOnly) {
            // The motion is sampled aside, because translation and scale come from the rest pose
            // and just the rotation is taken over.
            SvJointPose scratch;
            SvPoseNeutral(&scratch);
            SvSampleElement(&scratch, &ch[i], frame, motion->length);
            SvModelData::GetRestPose(&out[i], model, i);
            out[i].r = scratch.r;
        } else {
            SvPoseNeutral(&out[i]);
            SvSampleElement(&out[i], &ch[i], frame, motion->length);
        }
        // Interpolating quaternion components shortens them, so the length is restored unless the
        // channel is marked as unit. Rest poses of channels that are not animated skip this step.
        if (!(cf[i] & kSvNodeUnitQuat))
            normalise(&out[i].r);
    }
    // Nodes the motion does not reach take their rest pose, so the output is filled up to the node
    // count of mesh 0, whatever n was.
    for (int i = n; i < nodes; ++i)
        SvModelData::GetRestPose(&out[i], model, i);
}

int SvMotionEvalJoint(SvJointPose* out, const SvMotionData* motion, int joint, float t) {
    // Written before the tests, so a failed call still leaves a neutral element. The rotation is
    // not normalised here, unlike in SvMotionEvalPose.
    SvPoseNeutral(out);
    const SvChannelSet* ch = SvMotionData::Channels(motion);
    if (!ch || joint < 0 || uint32_t(joint) >= motion->channelCount)
        return 0;
    SvSampleElement(out, &ch[joint], t, motion->length);
    return 1;
}

const SvNodeRecord* SvNodeFind(const SvNodeRecord* root, uint32_t id, int limit) {
    // An explicit stack of the siblings still to visit; the visit count bounds a looping tree.
    const SvNodeRecord* stack[64];
    int depth = 0, visits = 0;
    const SvNodeRecord* n = root;
    while (n && visits++ < limit) {
        if (n->id == id)
            return n;
        const SvNodeRecord* child = SvDataPtr(n->firstChild);
        const SvNodeRecord* next = SvDataPtr(n->nextSibling);
        // Depth first: the child is visited next and the sibling waits on the stack. When a branch
        // ends, the search goes on with the sibling, or else with the one stacked last.
        if (child) {
            if (next && depth < 64)
                stack[depth++] = next;
            n = child;
        } else {
            n = next ? next : depth ? stack[--depth] : nullptr;
        }
    }
    return nullptr;
}

void SvPoseBlend(SvJointPose* out, const SvJointPose* a, const SvJointPose* b, int count, float t) {
    // The weight is held to 0..1, and a NaN weight counts as 0 and gives pose a. SvPoseLerp does
    // not clamp.
    t = !(t > 0.0f) ? 0.0f : t > 1.0f ? 1.0f : t;
    const float u = 1.0f - t;
    for (int i = 0; i < count; ++i) {
        // Starting from a keeps its w components of translation and scale. Storing at the end of
        // the step lets `out` be a or b. At t = 0.25, x values 4 and 8 give 4 * 0.75 + 8 * 0.25 =
        // 5.
        SvJointPose r = a[i];
        r.t.x = a[i].t.x * u + b[i].t.x * t;
        r.t.y = a[i].t.y * u + b[i].t.y * t;
        r.t.z = a[i].t.z * u + b[i].t.z * t;
        r.s.x = a[i].s.x * u + b[i].s.x * t;
        r.s.y = a[i].s.y * u + b[i].s.y * t;
        r.s.z = a[i].s.z * u + b[i].s.z * t;
        SvQuatLerp(&r.r, &a[i].r, &b[i].r, t);
        out[i] = r;
    }
}

void SvNodeFlagsMerge(uint16_t* out, const uint16_t* a, const uint16_t* b, int count) {
    for (int i = 0; i < count; ++i)
        out[i] = uint16_t(a[i] | b[i]);
}

void SvCopyNodeFlags(uint16_t* out, const uint16_t* src, int count) {
    // The move form is used so that the two arrays may overlap, and a count of zero or less copies
    // nothing.
    if (count > 0)
        std::memmove(out, src, size_t(count) * 2);
}

void SvNodeFlagsMergeCopy(uint16_t* out, const uint16_t* src, int count, const uint16_t* orFlags,
                          int n) {
    SvCopyNodeFlags(out, src, count);
    for (int i = 0; i < n && i < count; ++i)
        out[i] = uint16_t(out[i] | orFlags[i]);
}

int SvSharedNodeCount(const SvMeshStructure* mesh, const SvMotionData* motion) {
    if (!mesh || !motion)
        return 0;
    // The mesh and the motion cannot share more nodes than the smaller of them has, so this also
    // caps the count read from the id records.
    const int limit =
        int(mesh->nodeCount < motion->channelCount ? mesh->nodeCount : motion->channelCount);
    const uint8_t* a = mesh->idCount ? SvDataPtr(mesh->ids, uint64_t(mesh->idCount) * 16) : nullptr;
    const uint8_t* b =
        motion->idCount ? SvDataPtr(motion->ids, uint64_t(motion->idCount) * 16) : nullptr;
    if (a && b) {
        int last = -1;
        // Both lists hold 16-byte records compared from the front; the last one before the first
        // difference tells how far the skeletons agree.
        for (uint32_t i = 0; i < mesh->idCount && i < motion->idCount; ++i) {
            if (std::memcmp(a + i * 16, b + i * 16, 16) != 0)
                break;
            last = int(i);
        }
        if (last >= 0) {
            uint16_t count;
            // The first two bytes of that record are the shared node count. With 40 nodes, 50
            // channels and records 0 and 1 equal, a count of 25 in record 1 gives 25. A zero
            // count, or no equal record, falls back to the limit of 40.
            std::memcpy(&count, a + last * 16, 2);
            if (count)
                return clampCount(count, limit);
        }
    }
    return limit;
}

// ---- Node matrices ----

void SvSetNodeMatrixHook(SvNodeMatrixHook hook, void* context, const int32_t* forced) {
    g_hook = hook;
    g_hookContext = context;
    g_forced = forced;
}

int SvSetAttachTable(const SvModelData* model, const SvMatrix* matrices, const SvMatrix* space,
                     int count) {
    // Cleared first, so passing no model or no matrices is the way to switch the table off, and
    // that counts as success.
    g_attach = {};
    if (!model || !matrices)
        return 1;
    if (model->dataType != 1) {
        SvReportError(3, 11);
        return 0;
    }
    const int nodes = SvModelData::GetNodeCount(model);
    g_attach.model = model;
    g_attach.matrices = matrices;
    // A count outside 0 to nodes - 1 means the whole model, so a caller can pass -1.
    g_attach.count = count >= 0 && count < nodes ? count : nodes;
    if (space) {
        g_attach.placed = true;
        g_attach.space = *space;
    }
    return 1;
}

void SvNodeHookReset() {
    g_attach = {};
    SvSetNodeMatrixHook(nullptr, nullptr, nullptr);
    SvSetDrawHooks(nullptr);
}

// Each part is applied only when its flag is set, in the fixed order translate, rotate, scale;
// changing the order changes the matrix. The scale acts on the first three rows and leaves the
// fourth as it is.
void SvPoseToMatrix(SvMatrix* out, const SvJointPose* e, uint16_t flags) {
    SvMtxIdentity(out);
    if (flags & kSvNodeTranslate)
        SvMtxTranslateInPlace(out, &e->t);
    if (flags & kSvNodeRotate) {
        // Normalised in a copy, since blending can leave a rotation that is not of unit length and
        // the pose itself is read-only here.
        SvQuat q = e->r;
        normalise(&q);
        SvMatrix r;
        SvQuatToMatrix(&r, &q);
        SvMtxMultiply(out, &r, out);
    }
    if (flags & kSvNodeScale)
        for (int k = 0; k < 4; ++k) {
            out->m[0][k] *= e->s.x;
            out->m[1][k] *= e->s.y;
            out->m[2][k] *= e->s.z;
        }
}

void SvBuildNodeMatrices(SvMatrix* out, const SvJointPose* poses, const SvNodeRecord* nodes,
                         const uint16_t* flags, int count, const SvMatrix* root) {
    if (!out || count <= 0)
        return;
    SvMatrix identity;
    SvMtxIdentity(&identity);
    if (!root)
        root = &identity;
    // Filled in advance, so a node the walk does not reach, or any node when poses or records are
    // missing, holds the root matrix instead of old data.
    for (int i = 0; i < count; ++i)
        out[i] = *root;
    if (!poses || !nodes)
        return;
    // The walk overwrites `out`, so it works with a copy of the root, which lets the caller pass a
    // matrix that lies in that array.
    const SvMatrix top = *root;
    Walk w{out, poses, nodes, flags, count, count, &top};
    // Starts at record 0 together with its siblings, so a model may have several top nodes.
    walkSiblings(w, 0, &top, 0);
}

// ---- Element rules ----

void SvPoseLerp(SvJointPose* out, const SvJointPose* a, const SvJointPose* b, float t) {
    const float u = 1.0f - t;
    // Results are computed in full before the first store, so `out` may be a or b. The w
    // components of translation and scale stay as `out` had them.
    SvQuat r;
    SvQuatLerp(&r, &a->r, &b->r, t);
    const float tx = a->t.x * u + b->t.x * t, ty = a->t.y * u + b->t.y * t,
                tz = a->t.z * u + b->t.z * t;
    const float sx = a->s.x * u + b->s.x * t, sy = a->s.y * u + b->s.y * t,
                sz = a->s.z * u + b->s.z * t;
    out->t.x = tx;
    out->t.y = ty;
    out->t.z = tz;
    out->r = r;
    out->s.x = sx;
    out->s.y = sy;
    out->s.z = sz;
}

void SvPoseAdd(SvJointPose* out, const SvJointPose* base, const SvJointPose* delta, uint16_t flags,
               float t) {
    SvJointPose r = *base;
    if (flags & kSvNodeTranslate) {
        r.t.x = base->t.x + delta->t.x * t;
        r.t.y = base->t.y + delta->t.y * t;
        r.t.z = base->t.z + delta->t.z * t;
    }
    if (flags & kSvNodeRotate) {
        // The full addition is the base rotation multiplied by the delta; the weight then moves
        // from the base towards that product.
        SvQuat product;
        SvQuatMultiply(&product, &base->r, &delta->r);
        SvQuatLerp(&r.r, &base->r, &product, t);
    }
    if (flags & kSvNodeScale) {
        // The delta scale is a factor on the base: base 2, delta 1.5 and t = 0.5 give 2 * 0.5 +
        // 1.5 * 2 * 0.5 = 2.5. A neutral delta of 1 leaves the base unchanged.
        r.s.x = base->s.x * (1.0f - t) + delta->s.x * base->s.x * t;
        r.s.y = base->s.y * (1.0f - t) + delta->s.y * base->s.y * t;
        r.s.z = base->s.z * (1.0f - t) + delta->s.z * base->s.z * t;
    }
    *out = r;
}

// ---- Pose buffer ----

uint32_t SvPoseBuffer::GetSizeFor(int count) {
    const uint32_t n = uint32_t(count > 0 ? count : 0);
    // Two bytes of flags a node, rounded up to 16, 48 bytes of element, and 32 for the header with
    // its rounding. Five nodes need 16 + 240 + 32 = 288 bytes. InitFor relies on this sum, so the
    // two have to change together.
    return ((n * 2 + 15) & ~15u) + n * 48 + 32;
}

uint32_t SvPoseBuffer::GetSize(const SvModelData* model) {
    const SvMeshStructure* m = SvModelData::Mesh(model, 0);
    return GetSizeFor(m ? int(m->nodeCount) : 0);
}

SvPoseBuffer* SvPoseBuffer::InitFor(void* block, int count) {
    if (!block)
        return nullptr;
    auto* b = static_cast<SvPoseBuffer*>(block);
    b->count = count > 0 ? count : 0;
    // The arrays are not cleared; valid = 0 says that no element has been filled in yet.
    b->valid = 0;
    // The elements come first, at the next multiple of 16 after the header, and the flags follow
    // them, where two-byte alignment is enough.
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(block) + sizeof(SvPoseBuffer) + 15) & ~uintptr_t(15);
    b->elements = reinterpret_cast<SvJointPose*>(start);
    b->flags = reinterpret_cast<uint16_t*>(start + size_t(b->count) * sizeof(SvJointPose));
    return b;
}

SvPoseBuffer* SvPoseBuffer::Init(void* block, const SvModelData* model) {
    const SvMeshStructure* m = SvModelData::Mesh(model, 0);
    return InitFor(block, m ? int(m->nodeCount) : 0);
}

SvPoseBuffer* SvPoseBuffer::Copy(void* dst, const SvPoseBuffer* src) {
    // The header is built anew, because the source's pointers lead into its own block. The
    // destination needs the size GetSizeFor gives for the source's count.
    SvPoseBuffer* d = InitFor(dst, src->count);
    if (!d)
        return nullptr;
    d->valid = src->valid;
    std::memcpy(d->flags, src->flags, size_t(src->count) * 2);
    std::memcpy(d->elements, src->elements, size_t(src->count) * sizeof(SvJointPose));
    return d;
}

int SvPoseBuffer::SetFromRest(SvPoseBuffer* pose, const SvModelData* model, int lod) {
    if (!pose)
        return 0;
    // The flags come from the chosen level of detail, while the rest poses and the node count come
    // from mesh 0. Elements past the model's nodes are neutral with zero flags.
    meshFlags(pose->flags, meshOf(model, lod), pose->count);
    const int n = nodesFor(model, pose->count);
    for (int i = 0; i < pose->count; ++i)
        if (i < n)
            SvModelData::GetRestPose(&pose->elements[i], model, i);
        else
            SvPoseNeutral(&pose->elements[i]);
    pose->valid = n;
    return 1;
}

int SvPoseBuffer::SetFromMotion(SvPoseBuffer* pose, const SvModelData* model, int lod,
                                const SvMotionData* motion, float frame) {
    if (!pose)
        return 0;
    const SvMeshStructure* mesh = meshOf(model, lod);
    const int nodes = nodesFor(model, pose->count);
    const int n = clampCount(SvSharedNodeCount(mesh, motion), nodes);
    meshFlags(pose->flags, mesh, pose->count);
    // Has to follow meshFlags, which overwrites the array. Joining the channel flags lets a motion
    // animate a part that the mesh flags alone would leave out of the matrix.
    orChannelFlags(pose->flags, motion, n);
    SvMotionEvalPose(pose->elements, model, motion, n, frame);
    // All the nodes count as valid, not just the n driven ones, as the others were given their
    // rest pose.
    pose->valid = nodes;
    return 1;
}

int SvPoseBuffer::SetFromMotionBlend(SvPoseBuffer* pose, const SvModelData* model, int lod,
                                     const SvMotionData* a, const SvMotionData* b, float frameA,
                                     float frameB, float weight) {
    if (!pose)
        return 0;
    const SvMeshStructure* mesh = meshOf(model, lod);
    const int nodes = nodesFor(model, pose->count);
    ScratchPose sa, sb;
    // Both scratch poses are taken before anything is written, so running out of space leaves the
    // pose untouched.
    if (!sa.take(nodes) || !sb.take(nodes))
        return 0;
    // Each motion has its own shared count, so a node driven by one of them is blended with the
    // rest pose from the other.
    const int na = clampCount(SvSharedNodeCount(mesh, a), nodes);
    const int nb = clampCount(SvSharedNodeCount(mesh, b), nodes);
    SvMotionEvalPose(sa.elements, model, a, na, frameA);
    SvMotionEvalPose(sb.elements, model, b, nb, frameB);
    SvPoseBlend(pose->elements, sa.elements, sb.elements, nodes, weight);
    meshFlags(pose->flags, mesh, pose->count);
    // Flags of both motions are joined whatever the weight, since the blended element can carry
    // parts of either.
    orChannelFlags(pose->flags, a, na);
    orChannelFlags(pose->flags, b, nb);
    pose->valid = nodes;
    return 1;
}

int SvPoseBuffer::BlendMotion(SvPoseBuffer* pose, const SvModelData* model, int lod,
                              const SvPoseBuffer* base, const SvMotionData* motion, float frame,
                              float weight) {
    if (!pose || !base)
        return 0;
    const int nodes = nodesFor(model, pose->count < base->count ? pose->count : base->count);
    ScratchPose s;
    if (!s.take(nodes))
        return 0;
    const int n = clampCount(SvSharedNodeCount(meshOf(model, lod), motion), nodes);
    SvMotionEvalPose(s.elements, model, motion, n, frame);
    SvPoseBlend(pose->elements, base->elements, s.elements, nodes, weight);
    // Blending in place is allowed: the pose then has its flags already, and the channel flags are
    // added to them.
    if (pose != base)
        SvCopyNodeFlags(pose->flags, base->flags, nodes);
    orChannelFlags(pose->flags, motion, n);
    pose->valid = nodes;
    return 1;
}

int SvPoseBuffer::LayerMotion(SvPoseBuffer* pose, const SvMotionData* motion,
                              const SvPoseBuffer* source, float frame, float weight) {
    return layer(pose, motion, source, frame, weight, LayerSelect{});
}

int SvPoseBuffer::LayerMotionSubtree(SvPoseBuffer* pose, const SvModelData* model, int lod,
                                     int root, const SvMotionData* motion,
                                     const SvPoseBuffer* source, float frame, float weight) {
    // A negative root becomes node 0, since -1 would select the plain form instead of a subtree.
    return layer(pose, motion, source, frame, weight, LayerSelect{model, lod, root < 0 ? 0 : root});
}

void SvPoseBuffer::MergeFlags(SvPoseBuffer* pose, const uint16_t* other, int count) {
    SvNodeFlagsMerge(pose->flags, pose->flags, other, clampCount(count, pose->count));
}

SvJointPose* SvPoseBuffer::GetElement(SvPoseBuffer* pose, int index) {
    return pose && index >= 0 && index < pose->count ? &pose->elements[index] : nullptr;
}

int SvPoseBuffer::SetElement(SvPoseBuffer* pose, int index, const SvJointPose* e, uint16_t bits) {
    SvJointPose* to = GetElement(pose, index);
    if (!to)
        return 0;
    *to = *e;
    // Bits are added and not replaced, so this call cannot clear a flag set earlier.
    pose->flags[index] = uint16_t(pose->flags[index] | bits);
    return 1;
}

// ---- Matrix buffer ----

uint32_t SvMatrixBuffer::GetSizeFor(int count) {
    const uint32_t n = uint32_t(count > 0 ? count : 0);
    // The same sum as for poses with 64-byte matrices: five nodes need 16 + 320 + 32 = 368 bytes.
    return ((n * 2 + 15) & ~15u) + n * 64 + 32;
}

uint32_t SvMatrixBuffer::GetSize(const SvModelData* model) {
    const SvMeshStructure* m = SvModelData::Mesh(model, 0);
    return GetSizeFor(m ? int(m->nodeCount) : 0);
}

SvMatrixBuffer* SvMatrixBuffer::InitFor(void* block, int count) {
    if (!block)
        return nullptr;
    auto* b = static_cast<SvMatrixBuffer*>(block);
    b->count = count > 0 ? count : 0;
    b->valid = 0;
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(block) + sizeof(SvMatrixBuffer) + 15) & ~uintptr_t(15);
    b->matrices = reinterpret_cast<SvMatrix*>(start);
    b->flags = reinterpret_cast<uint16_t*>(start + size_t(b->count) * sizeof(SvMatrix));
    return b;
}

SvMatrixBuffer* SvMatrixBuffer::Init(void* block, const SvModelData* model) {
    const SvMeshStructure* m = SvModelData::Mesh(model, 0);
    return InitFor(block, m ? int(m->nodeCount) : 0);
}

int SvMatrixBuffer::SetFromRest(SvMatrixBuffer* buffer, const SvModelData* model, int lod) {
    if (!buffer)
        return 0;
    const SvMeshStructure* mesh = meshOf(model, lod);
    meshFlags(buffer->flags, mesh, buffer->count);
    // Flags, rest poses and node records come from the same mesh here, so its own node count is
    // the right limit.
    const int n = mesh ? clampCount(int(mesh->nodeCount), buffer->count) : 0;
    SvBuildNodeMatrices(buffer->matrices, SvModelData::RestPoses(mesh), SvModelData::Nodes(mesh),
                        buffer->flags, n, nullptr);
    buffer->valid = n;
    return 1;
}

int SvMatrixBuffer::SetFromPoseRoot(SvMatrixBuffer* buffer, const SvModelData* model, int lod,
                                    const SvPoseBuffer* pose, const SvMatrix* root) {
    if (!buffer || !pose)
        return 0;
    const SvMeshStructure* mesh = meshOf(model, lod);
    // Held to the mesh, the matrix buffer and the pose buffer, since the walk reads or writes all
    // three by the same index.
    const int n =
        clampCount(clampCount(mesh ? int(mesh->nodeCount) : 0, buffer->count), pose->count);
    SvCopyNodeFlags(buffer->flags, pose->flags, n);
    SvBuildNodeMatrices(buffer->matrices, pose->elements, SvModelData::Nodes(mesh), buffer->flags,
                        n, root);
    buffer->valid = n;
    return 1;
}

int SvMatrixBuffer::SetFromPose(SvMatrixBuffer* buffer, const SvModelData* model, int lod,
                                const SvPoseBuffer* pose) {
    return SetFromPoseRoot(buffer, model, lod, pose, nullptr);
}

void SvMatrixBuffer::MergeFlags(SvMatrixBuffer* buffer, const uint16_t* other, int count) {
    SvNodeFlagsMerge(buffer->flags, buffer->flags, other, clampCount(count, buffer->count));
}

SvMatrix* SvMatrixBuffer::GetMatrix(SvMatrixBuffer* buffer, int index) {
    return buffer && index >= 0 && index < buffer->count ? &buffer->matrices[index] : nullptr;
}

int SvMatrixBuffer::UpdateSubtree(SvMatrixBuffer* buffer, const SvModelData* model, int lod,
                                  int node, const SvMatrix* parent) {
    const SvMeshStructure* mesh = meshOf(model, lod);
    const SvNodeRecord* nodes = SvModelData::Nodes(mesh);
    const SvJointPose* rest = SvModelData::RestPoses(mesh);
    if (!buffer || !nodes || !rest || !parent || node < 0 || node >= buffer->count)
        return 0;
    const int count = clampCount(int(mesh->nodeCount), buffer->count);
    if (node >= count)
        return 0;
    // With the root left null, the attachment table is not consulted, so the nodes below take
    // their rest poses even if a table is set.
    Walk w{buffer->matrices, rest, nodes, buffer->flags, count, count, nullptr};
    // The given matrix becomes the node's own and is not combined with its rest pose. The hook
    // runs on it before the children are built from it.
    buffer->matrices[node] = *parent;
    applyHook(w, node, node);
    // The walk starts from the first child, so the siblings of the node itself keep their
    // matrices.
    const int child = childIndex(nodes[node].firstChild, nodes, count);
    if (child >= 0)
        walkSiblings(w, child, &buffer->matrices[node], 1);
    return 1;
}

void SvPoseControllerRun(SvPoseController* controller, SvPoseBuffer* pose) {
    if (controller && pose)
        controller->Run(pose);
}

int SvLayerGetLastRefills() {
    // Stays 0 after a layering without a weight track.
    return g_refills;
}
