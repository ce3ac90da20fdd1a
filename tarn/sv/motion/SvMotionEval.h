#pragma once
// Node motion of the graphics library: the motion record of a motion chunk, its evaluation into
// pose elements, the element blends, the node flag helpers, the channel match, the node-matrix
// walk down the node tree (with the node hook), the pose and node-matrix work buffers, layering
// by weight (with per-channel weight tracks) and the pose controller interface.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/motion/SvChannelSet.h"

constexpr uint32_t kSvMotionAdditive = 1u << 29;
constexpr uint32_t kSvMotionWeightTrack = 1u << 30;

// Node and channel flag bits.
constexpr uint16_t kSvNodeTranslate = 0x8000, kSvNodeRotate = 0x4000, kSvNodeScale = 0x2000,
                   kSvNodeUnitQuat = 0x1000, kSvNodeRotationOnly = 0x0800,
                   kSvNodeNotAnimated = 0x0002, kSvNodeAttachable = 0x0001;

// Own data of an "SVMO" chunk (the first child of "HMOT").
struct SvMotionData {
    uint32_t flags;  // bits 0-3 data kind, 29 additive, 30 weight track
    uint32_t channelCount;
    float value;
    float length;        // end frame of the clip, passed to every curve
    float rateA, rateB;  // rate = rateA / rateB
    guest::GuestPtr<SvChannelSet> channels;
    guest::GuestPtr<uint16_t> channelFlags;
    uint32_t idCount;
    guest::GuestPtr<uint8_t> ids;  // 16 bytes each, a 16-bit count first
    guest::GuestPtr<uint32_t> weightMasks;
    guest::GuestPtr<SvChannelSet> weightRecords;  // one per 64 channels

    // "HMOT" with a first child "SVMO" whose arrays lie in guest memory: its own data, else
    // null ("Bad motion data.", 3, 12).
    static const SvMotionData* FromChunk(SvChunkHeader* chunk);
    static float GetRate(const SvMotionData* m);
    static const SvChannelSet* Channels(const SvMotionData* m);
    static const uint16_t* ChannelFlags(const SvMotionData* m);
};
static_assert(sizeof(SvMotionData) == 48);
static_assert(offsetof(SvMotionData, length) == 12 && offsetof(SvMotionData, channels) == 24 &&
              offsetof(SvMotionData, weightRecords) == 44);

// The channel set at the frame into one pose element (bits 63-52 are its twelve floats;
// lower bits are ignored); end is the clip's end frame.
void SvSampleElement(SvJointPose* out, const SvChannelSet* channel, float frame, float end);

void SvPoseNeutral(SvJointPose* e);
// Pose elements of the first n nodes from the motion, the rest poses of the first LOD for the
// others (n clamped to the node count and the channel count).
void SvMotionEvalPose(SvJointPose* out, const SvModelData* model, const SvMotionData* motion, int n,
                      float frame);
// t clamped to [0, 1]; translation and scale xyz linear; rotation component-wise linear with b
// negated when the dot product is 0 or less.
// One joint's channel set at t over the default pose; 0 for a joint the motion lacks.
int SvMotionEvalJoint(SvJointPose* out, const SvMotionData* motion, int joint, float t);
void SvPoseBlend(SvJointPose* out, const SvJointPose* a, const SvJointPose* b, int count, float t);
void SvNodeFlagsMerge(uint16_t* out, const uint16_t* a, const uint16_t* b, int count);
void SvCopyNodeFlags(uint16_t* out, const uint16_t* src, int count);
void SvNodeFlagsMergeCopy(uint16_t* out, const uint16_t* src, int count, const uint16_t* orFlags,
                          int n);
// The channel count that applies to the model's nodes.
int SvSharedNodeCount(const SvMeshStructure* mesh, const SvMotionData* motion);

// Depth-first search from the node through first-child and next-sibling links for the node
// with the id; null when absent. At most `limit` nodes are visited (data may loop).
const SvNodeRecord* SvNodeFind(const SvNodeRecord* root, uint32_t id, int limit);
// Called for nodes whose record flags have bit 18 or 19 set, or that `forced` marks.
using SvNodeMatrixHook = void (*)(void* context, int index, SvMatrix* m, uint32_t value);
void SvSetNodeMatrixHook(SvNodeMatrixHook hook, void* context, const int32_t* forced);
// The attachment table: while set, a node whose flags have kSvNodeAttachable and whose key at 80
// names a node of the model (its key at 80 too) takes that node's matrix followed by the root
// matrix; its pose and the node hook are skipped, its children build on it. (null, null) clears
// it. A model whose data type is not 1 is refused ("Bad model data.") and clears it: 0.
// With `space`, the matrices already lie where the walk builds (an attached child's nodes and
// its parent's share the parent's model space) and take `space` instead of the root. `count`
// (below 0: the model's node count) bounds the matrices read.
int SvSetAttachTable(const SvModelData* model, const SvMatrix* matrices,
                     const SvMatrix* space = nullptr, int count = -1);
// Clears the attachment table and the node hook and selects the default draw hooks (at library
// start and shut-down).
void SvNodeHookReset();
// Node matrices down the node tree from pose elements under the flags, from the root matrix.
// Nodes the walk does not reach keep the root matrix.
void SvBuildNodeMatrices(SvMatrix* out, const SvJointPose* poses, const SvNodeRecord* nodes,
                         const uint16_t* flags, int count, const SvMatrix* root);
// The local matrix of one element under the flags.
void SvPoseToMatrix(SvMatrix* out, const SvJointPose* e, uint16_t flags);

void SvPoseLerp(SvJointPose* out, const SvJointPose* a, const SvJointPose* b, float t);
void SvPoseAdd(SvJointPose* out, const SvJointPose* base, const SvJointPose* delta, uint16_t flags,
               float t);

// Work buffers laid out in one 16-byte aligned block each.
struct SvPoseBuffer {
    int32_t count;
    int32_t valid;
    SvJointPose* elements;
    uint16_t* flags;

    static uint32_t GetSizeFor(int count);
    static uint32_t GetSize(const SvModelData* model);
    static SvPoseBuffer* InitFor(void* block, int count);
    static SvPoseBuffer* Init(void* block, const SvModelData* model);
    static SvPoseBuffer* Copy(void* dst, const SvPoseBuffer* src);
    static int SetFromRest(SvPoseBuffer* pose, const SvModelData* model, int lod);
    static int SetFromMotion(SvPoseBuffer* pose, const SvModelData* model, int lod,
                             const SvMotionData* motion, float frame);
    static int SetFromMotionBlend(SvPoseBuffer* pose, const SvModelData* model, int lod,
                                  const SvMotionData* a, const SvMotionData* b, float frameA,
                                  float frameB, float weight);
    static int BlendMotion(SvPoseBuffer* pose, const SvModelData* model, int lod,
                           const SvPoseBuffer* base, const SvMotionData* motion, float frame,
                           float weight);
    static int LayerMotion(SvPoseBuffer* pose, const SvMotionData* motion,
                           const SvPoseBuffer* source, float frame, float weight);
    static int LayerMotionSubtree(SvPoseBuffer* pose, const SvModelData* model, int lod, int root,
                                  const SvMotionData* motion, const SvPoseBuffer* source,
                                  float frame, float weight);
    static void MergeFlags(SvPoseBuffer* pose, const uint16_t* other, int count);
    static SvJointPose* GetElement(SvPoseBuffer* pose, int index);
    static int SetElement(SvPoseBuffer* pose, int index, const SvJointPose* e, uint16_t bits);
};

struct SvMatrixBuffer {
    int32_t count;
    int32_t valid;
    SvMatrix* matrices;
    uint16_t* flags;

    static uint32_t GetSizeFor(int count);
    static uint32_t GetSize(const SvModelData* model);
    static SvMatrixBuffer* InitFor(void* block, int count);
    static SvMatrixBuffer* Init(void* block, const SvModelData* model);
    static int SetFromRest(SvMatrixBuffer* buffer, const SvModelData* model, int lod);
    static int SetFromPose(SvMatrixBuffer* buffer, const SvModelData* model, int lod,
                           const SvPoseBuffer* pose);
    // As SetFromPose under a root matrix (an attached instance's parent node).
    static int SetFromPoseRoot(SvMatrixBuffer* buffer, const SvModelData* model, int lod,
                               const SvPoseBuffer* pose, const SvMatrix* root);
    static void MergeFlags(SvMatrixBuffer* buffer, const uint16_t* other, int count);
    static SvMatrix* GetMatrix(SvMatrixBuffer* buffer, int index);
    // The node's matrix := parent, then its subtree rebuilt from the rest poses.
    static int UpdateSubtree(SvMatrixBuffer* buffer, const SvModelData* model, int lod, int node,
                             const SvMatrix* parent);
};

// What a model instance runs over its current pose after building it.
class SvPoseController {
  public:
    virtual ~SvPoseController() = default;
    virtual void Run(SvPoseBuffer* pose) = 0;
};
void SvPoseControllerRun(SvPoseController* controller, SvPoseBuffer* pose);

// Weight-record refills of the last layering (for tests).
int SvLayerGetLastRefills();
