#pragma once
// Model layer data of the graphics library: the light record of "HLIT" chunks, the model data
// record bound from "HMDL" chunks (up to four levels of detail, each a mesh structure and a
// geometry block), shape targets of "HSHP" chunks and the morph-motion data of "HMRP" chunks.
// The loaders point into the chunks they are given (fixed up in place: pointer words are guest
// addresses); every address read from data is checked before use.
// Module of tarn_psp's graphics library; it may use tarn/sv, platform/base and platform/mem.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvMorphWeights.h"

struct SvChunkHeader;
struct SvVertexFormat;
struct SvMeshRecord;

// The address as a T* when count T's from it lie in guest memory and it is aligned for T;
// else null (0 included).
template <class T>
T* SvDataPtr(uint32_t address, uint64_t count = 1) {
    const uint64_t bytes = count * sizeof(T);
    if (!address || address % alignof(T) != 0 || count > 0x01000000u ||
        !guest::isValid(address, bytes ? uint32_t(bytes) : 1u))
        return nullptr;
    return guest::toHost<T>(address);
}
template <class T>
T* SvDataPtr(const guest::GuestPtr<T>& p, uint64_t count = 1) {
    return SvDataPtr<T>(p.address(), count);
}

// ---- Light record ----
struct SvLightData {
    uint32_t kind;  // byte 0: stored kind; bytes 1-3 as stored
    uint32_t words[3];
    SvVector vector;  // direction for kind 1, position otherwise
    float nearSq, farSq, nearRange, farRange;
    float colourA[4];
    float colourB[4];

    static void Clear(SvLightData* r);
    // A null source clears; returns 1.
    static int Copy(SvLightData* dst, const SvLightData* src);
    // "HLIT" whose first child is "SVLI": its own data; kind 1 gets its vector negated (w 1) and
    // range 0, 0, 0, 1. Else "Bad light data." (3, 17) and 0.
    static int Load(SvLightData* r, SvChunkHeader* chunk);
    static int GetType(const SvLightData* r);
    // Types outside 1-5 store kind 0; bits 8-31 of word 0 stay.
    static void SetType(SvLightData* r, int type);
    static void SetPosition(SvLightData* r, const SvVector* v);
    static void SetDirection(SvLightData* r, const SvVector* v);
    static void SetColorA(SvLightData* r, const float* c);
    static void SetColorB(SvLightData* r, const float* c);
    static void SetRange(SvLightData* r, float nearRange, float farRange);
    static void Release(SvLightData*) {}
};
static_assert(sizeof(SvLightData) == 80);
static_assert(offsetof(SvLightData, vector) == 16 && offsetof(SvLightData, nearSq) == 32 &&
              offsetof(SvLightData, farRange) == 44 && offsetof(SvLightData, colourA) == 48 &&
              offsetof(SvLightData, colourB) == 64);

// ---- Model records (laid out by the model chunk) ----
struct alignas(16) SvJointPose {
    SvVector t;
    SvQuat r;
    SvVector s;
};
static_assert(sizeof(SvJointPose) == 48);

struct SvNodeRecord;
// A linked palette entry: palette[target] = palette[source] x (matrix x the node's matrix).
struct alignas(16) SvNodeLink {
    SvMatrix matrix;
    int16_t source;
    int16_t target;
    uint32_t reserved[3];
};
static_assert(sizeof(SvNodeLink) == 80 && offsetof(SvNodeLink, source) == 64);

struct SvNodeRecord {
    uint32_t flags;  // bits 18/19: the node-matrix hook applies
    uint16_t index;
    int16_t parent;  // 0 or less: no parent
    uint32_t words8[3];
    guest::GuestPtr<SvNodeRecord> firstChild;
    guest::GuestPtr<SvNodeRecord> nextSibling;
    guest::GuestPtr<SvVector> vectors;
    uint16_t vectorCount;  // at most 8
    uint16_t opaqueCount, alphaCount, blendCount;
    uint32_t words40[6];
    uint32_t hookValue;
    uint32_t id;
    uint32_t words72[2];
    uint32_t attachKey;
    // Bit 31: the node's linked palette entries; bit 30: its node list (alternative nodes for
    // culling, and followers whose matrices it places).
    guest::GuestPtr<SvNodeLink> links;
    guest::GuestPtr<int16_t> nodeList;
    uint16_t linkCount;
    uint16_t nodeListCount;
};
static_assert(sizeof(SvNodeRecord) == 96);
static_assert(offsetof(SvNodeRecord, links) == 84 && offsetof(SvNodeRecord, nodeList) == 88 &&
              offsetof(SvNodeRecord, linkCount) == 92 &&
              offsetof(SvNodeRecord, nodeListCount) == 94);
constexpr uint32_t kSvNodeLinked = 0x80000000u, kSvNodeListed = 0x40000000u;
static_assert(offsetof(SvNodeRecord, parent) == 6 && offsetof(SvNodeRecord, firstChild) == 20 &&
              offsetof(SvNodeRecord, vectors) == 28 && offsetof(SvNodeRecord, vectorCount) == 32 &&
              offsetof(SvNodeRecord, opaqueCount) == 34 &&
              offsetof(SvNodeRecord, blendCount) == 38 && offsetof(SvNodeRecord, hookValue) == 64 &&
              offsetof(SvNodeRecord, id) == 68 && offsetof(SvNodeRecord, attachKey) == 80);

struct SvGeometryDescriptor {
    uint32_t declaration;
    uint32_t stride;
    uint32_t indexOffset;
    uint32_t indexCount;
    uint32_t vertexOffset;
    uint32_t vertexCount;
};
static_assert(sizeof(SvGeometryDescriptor) == 24);

// Own data of "SVMS".
struct SvMeshStructure {
    uint32_t header;
    uint32_t nodeCount;
    uint32_t idCount;  // channel identifiers (16 bytes each, a 16-bit count first)
    guest::GuestPtr<uint8_t> ids;
    float radius;
    guest::GuestPtr<SvNodeRecord> nodes;
    guest::GuestPtr<uint16_t> nodeFlags;
    guest::GuestPtr<SvJointPose> restPoses;
    // Mesh records (one per node, in node order, at most the node count) drawn through their
    // material lists; 0 for a level that draws nothing.
    uint32_t meshCount;
    guest::GuestPtr<SvMeshRecord> meshes;
    uint32_t words40[9];
    uint16_t words76;
    int16_t level;
    uint32_t words80[3];
    uint32_t descriptorType;  // 1
    guest::GuestPtr<SvGeometryDescriptor> descriptor;
};
static_assert(sizeof(SvMeshStructure) == 100);
static_assert(offsetof(SvMeshStructure, nodeCount) == 4 &&
              offsetof(SvMeshStructure, radius) == 16 && offsetof(SvMeshStructure, nodes) == 20 &&
              offsetof(SvMeshStructure, nodeFlags) == 24 &&
              offsetof(SvMeshStructure, restPoses) == 28 &&
              offsetof(SvMeshStructure, meshCount) == 32 &&
              offsetof(SvMeshStructure, meshes) == 36 && offsetof(SvMeshStructure, level) == 78 &&
              offsetof(SvMeshStructure, descriptorType) == 92 &&
              offsetof(SvMeshStructure, descriptor) == 96);

// Per LOD: the vertex and index data the draw reads (guest addresses).
struct SvStreamRecord {
    uint32_t declaration;
    uint32_t stride;
    uint32_t vertexData;
    uint32_t indexData;
    uint32_t vertexSource;
    uint32_t indexSource;
    uint32_t words[2];
};

struct SvModelDrawItem;
// The normal models' mesh draw of one item in one pass (SvModelDrawPass).
using SvModelDrawRoutine = int (*)(const SvModelDrawItem* item, int pass);

constexpr uint32_t kSvModelOpaque = 0x80, kSvModelAlpha = 0x40, kSvModelBlend = 0x20;
constexpr uint32_t kSvModelLocalCopy = 0x2000, kSvModelKeepSource = 0x4000,
                   kSvModelMultiLod = 0x8000;

struct SvModelData {
    int16_t dataType;
    uint16_t subType;
    uint32_t flags;
    int16_t lodCount;
    int16_t currentLod;
    SvMeshStructure* mesh[4];
    uint8_t* geometry[4];
    float lodDistance[4];
    SvStreamRecord stream[4];
    SvStreamRecord* currentStream;
    SvMeshStructure* currentMesh;
    const SvVertexFormat* format[4];
    SvModelDrawRoutine draw;
    uint32_t words[4];

    // Options: bit 0 keep the geometry source, bit 1 copy geometry to local memory.
    static int Bind(SvModelData* r, SvChunkHeader* structure, SvChunkHeader* geometry,
                    uint32_t options);
    static int GetDataType(SvChunkHeader* chunk);
    static int GetSubType(SvChunkHeader* chunk);
    static int GetCopyGeometryBit(SvChunkHeader* chunk);
    static int GetKeepWholeBit(SvChunkHeader* chunk);
    // Kind 1-4 (0 invalid) from the header word of LOD 0.
    static int GetKind(const SvModelData* r);
    static int GetNodeCount(const SvModelData* r);
    static float GetValue16(const SvModelData* r);
    static int FindNode(const SvModelData* r, uint32_t id);
    static uint32_t GetNodeId(const SvModelData* r, int index);
    static int FindNodeByValue80(const SvModelData* r, uint32_t value);
    // Leading LOD distances (of the first three) that depth x (443.54 / focal) lies below.
    static int SelectLodByDepth(const SvModelData* r, float depth);
    static int SelectLodByDepthFocal(const SvModelData* r, float depth, float focal);
    static int SelectLodByLevel(const SvModelData* r, int level);
    static void SetLod(SvModelData* r, int index);
    static void SetLodDistance(SvModelData* r, int index, float value);
    static int GetParentIndex(const SvModelData* r, int lod, int node);
    static int IsAncestor(const SvModelData* r, int lod, int ancestor, int node);
    static int GetRestPose(SvJointPose* out, const SvModelData* r, int node);
    static void ReleaseStreams(SvModelData* r);
    static void Unbind(SvModelData* r);
    // Structure-only copy of a version-1 "HMDL" (0 for anything else).
    static uint32_t CopySize(SvChunkHeader* chunk);
    static uint32_t CopyStructure(void* dst, SvChunkHeader* chunk);
    static uint32_t GetMorphWorkSize(const SvModelData* r);
    static void FillMorphWork(void* work, const SvModelData* r);

    // The mesh structure of a LOD with its node, flag and rest-pose arrays in guest memory, or
    // null.
    static const SvMeshStructure* Mesh(const SvModelData* r, int lod);
    static const SvNodeRecord* Nodes(const SvMeshStructure* m);
    static const uint16_t* NodeFlags(const SvMeshStructure* m);
    static const SvJointPose* RestPoses(const SvMeshStructure* m);
    // The mesh records of a LOD's structure, or null (none, or not in guest memory).
    static const SvMeshRecord* Meshes(const SvMeshStructure* m);
    // A node's linked palette entries (bit 31) and node list (bit 30), or null when the node
    // has none; `count` gets their number.
    static const SvNodeLink* Links(const SvNodeRecord* n, int* count);
    static const int16_t* NodeList(const SvNodeRecord* n, int* count);
};

// ---- Shape targets and morph motions ----
struct SvShapeTarget {
    uint8_t* structure;      // "SVSS" own data
    uint8_t* geometry;       // "SVSG" own data
    uint8_t* extra;          // "SVSH" header + 32 when its flag bit 16 is set
    uint32_t geometryBytes;  // own bytes of "SVSG": the target's vertices (offsets)

    static void Clear(SvShapeTarget* t);
    // "HSHP" > "SVSH" > "SVSS", "SVSG"; else "Bad shape target data." (3, 76) and 0.
    static int Load(SvShapeTarget* t, SvChunkHeader* chunk);
    // The vertex declaration named by the target structure's first word.
    static uint32_t GetFormat(const SvShapeTarget* t);
};

struct SvMorphHeader {
    uint32_t word0;
    uint32_t slotCount;
    guest::GuestPtr<uint8_t> slotIds;  // 16 bytes each
};
struct SvMorphChannel {
    uint32_t word0;
    guest::GuestPtr<int32_t> keyFrames;
    guest::GuestPtr<float> keyValues;
    uint32_t keyCount;
};
static_assert(sizeof(SvMorphChannel) == 16);
struct SvMorphInfo {
    uint32_t word0;
    uint32_t channelCount;
    uint32_t word2;
    float length;
    uint32_t words4[2];
    guest::GuestPtr<SvMorphChannel> channels;
};
static_assert(offsetof(SvMorphInfo, length) == 12 && offsetof(SvMorphInfo, channels) == 24);

struct SvMorphMotionData {
    const SvMorphHeader* header;
    const SvMorphInfo* info;
    int32_t targetCount;
    SvShapeTarget* targets;
    SvShapeTarget** slots;

    static void Clear(SvMorphMotionData* r);
    // "HMRP" of "SVML" (shapes and a header) and "SVMM" (first child "SVMI"); else "Bad morph
    // motion data." (3, 79) and 0; allocation failures (3, 2).
    static int Load(SvMorphMotionData* r, SvChunkHeader* chunk);
    static void Release(SvMorphMotionData* r);
    static int BindTarget(SvMorphMotionData* r, SvShapeTarget* target);
    static int Update(SvMorphMotionData*) { return 1; }
    // Target weights at the frame (wrapped into [0, length)): each channel's keys interpolated
    // linearly, the last key's value held past it; targets without a channel, and every target
    // of a motion of length 0 or below, get weight 0.
    static int Evaluate(SvMorphState* morph, const SvMorphMotionData* r, float frame);
    static int SlotCount(const SvMorphMotionData* r) {
        return r && r->header ? int(r->header->slotCount) : 0;
    }
};
