#pragma once
// Models as stored in "WUOB" chunks (used in place after relocation) and prepared display-list
// objects: each mesh becomes a `WqDlItem` whose small GE sub-lists (material, geometry, second
// layer) a draw only calls after loading its matrices.
#include <cstddef>
#include <cstdint>

#include "standard/wq/wqMath.h"

struct WqTableEntry {
    uint32_t type;
    uint32_t record;  // guest address
};
static_assert(sizeof(WqTableEntry) == 8);

struct WqObject {
    uint32_t head0[4];
    int32_t materialCount;
    uint32_t materials;
    int32_t vertexListCount;
    uint32_t vertexLists;
    int32_t primListCount;
    uint32_t primLists;
    int32_t nodeCount;
    uint32_t unused2C;
    uint32_t nodes;
    int32_t paletteCount;
    int32_t subObjectCount;
    uint32_t subObjects;
    uint32_t unused40;
    uint32_t flags;
    uint32_t tail[4];
};
static_assert(sizeof(WqObject) == 88);
static_assert(offsetof(WqObject, flags) == 0x44);

struct WqSubObject {
    uint32_t flags;
    int32_t meshCount;
    uint32_t meshes;
    uint32_t unused[2];
};
static_assert(sizeof(WqSubObject) == 20);

struct WqMesh {
    uint32_t unused[4];
    int32_t node;
    int32_t matrix;
    int32_t material;
    int32_t vertexList;
    int32_t primList;
};
static_assert(sizeof(WqMesh) == 36);

struct WqVertexList {
    uint32_t flags;
    uint32_t vertexType;
    uint8_t sizes[5];
    uint8_t stride;
    uint16_t stripCount;
    uint32_t strips;
    uint32_t vertices;
    uint32_t palette;
    int32_t paletteCount;
    uint32_t secondOffset;
    uint32_t unused[2];
    float scale[3];
};
static_assert(sizeof(WqVertexList) == 0x38);

// Primitive list of an indexed vertex list: word 1 points to the 16-bit indices of all strips.
struct WqPrimList {
    uint32_t unused0;
    uint32_t indices;
};

// Node of a tree object (the fields the drawing reads).
struct WqTreeNode {
    uint32_t flags;      // bit 1: has mesh groups; drawn directly only when exactly 0x80000002
    uint32_t nodeFlags;  // node flags of the transform builders
    int16_t paletteSlot;
    int16_t index;    // node index: pose and motion tracks
    uint32_t parent;  // guest addresses of the linked nodes, 0 for none
    uint32_t child;
    uint32_t sibling;
    float translation[3];
    int32_t angles[3];
    float scale[3];
    uint32_t transformWord;
    WqMatrix offset;
    float bounds[7];    // centre x (bone length of a chain joint), y, z, radius, half-extents
    uint32_t passMask;  // pass bits 0-2 and rigid/skinned bits 8-9 of the meshes below
    uint32_t unusedA0;
    uint32_t materials;
    uint32_t unusedA8;
    uint32_t vertexLists;
    uint32_t unusedB0;
    uint32_t primLists;
    int32_t groupCount;
    uint32_t groups;
    uint32_t unusedC0[2];
    uint32_t textureTable;  // 0: the table in force
};
static_assert(offsetof(WqTreeNode, index) == 0x0A);
static_assert(offsetof(WqTreeNode, child) == 0x10);
static_assert(offsetof(WqTreeNode, offset) == 0x40);
static_assert(offsetof(WqTreeNode, passMask) == 0x9C);
static_assert(offsetof(WqTreeNode, materials) == 0xA4);
static_assert(offsetof(WqTreeNode, groupCount) == 0xB8);
static_assert(offsetof(WqTreeNode, textureTable) == 0xC8);

struct WqMeshGroup {
    uint32_t flags;  // pass bits 0-2, bits 8-9
    int32_t material;
    uint32_t unused08;
    int32_t meshCount;
    uint32_t meshes;  // WqTreeMesh x meshCount
    uint32_t unused14[3];
};
static_assert(sizeof(WqMeshGroup) == 32);

struct WqTreeMesh {
    uint32_t flags;  // bits 8-9; bit 9 skinned
    int32_t matrix;
    int32_t vertexList;
    int32_t primList;
    uint32_t unused[4];
};
static_assert(sizeof(WqTreeMesh) == 32);

// Material record offsets (one and two texture layers).
constexpr uint32_t kWqMaterialColourList = 0x0C;
constexpr uint32_t kWqMaterialTextureIndex = 0xBC;
constexpr uint32_t kWqMaterialAnim = 0xC8;
constexpr uint32_t kWqDualColourList = 0x10;
constexpr uint32_t kWqDualSecondList = 0xC0;
constexpr uint32_t kWqDualTextureIndex = 0x140;
constexpr uint32_t kWqDualSecondTextureIndex = 0x144;
constexpr uint32_t kWqDualAnim = 0x158;

struct WqDlItem {
    uint32_t flags;
    int32_t matrix;
    int32_t node;
    int32_t paletteCount;
    int32_t palette[8];
    uint32_t countA;
    uint32_t area[24];
    uint32_t countB, listB;
    uint32_t countC, listC;
    uint32_t countD, listD;
    uint32_t anim;
    uint32_t diffuse;
};
static_assert(sizeof(WqDlItem) == 180);

// The stream state a streamed item keeps for its draws.
struct WqDlStreamWords {
    uint32_t vertexType;  // of the generated vertices
    int32_t stripCount;
    int32_t attributeCount;
    uint32_t vertexSize;
    uint32_t totalVertices;
    int32_t boneCount;
    uint32_t lengths;      // strip lengths
    uint32_t indices;      // index groups
    uint32_t second;       // 1: a second vertex array (second texture coordinates) is needed
    uint32_t streams[10];  // WqStreamState
    uint32_t unused[15];
};
static_assert(sizeof(WqDlStreamWords) == 34 * 4);

struct WqDlStreamedItem {
    WqDlItem item;
    WqDlStreamWords stream;
};
static_assert(sizeof(WqDlStreamedItem) == 316);

struct WqDlList {
    int32_t count;
    uint32_t items;  // guest address
};

struct WqDlObject {
    uint32_t flags;
    float scale[3];
    int32_t paletteCount;
    uint32_t zero[2];
    WqDlList lists[3];  // passes 1, 2 and 4
    uint32_t unset[3];
};
static_assert(sizeof(WqDlObject) == 64);

// Item flags.
constexpr uint32_t kWqItemEnvFirst = 1, kWqItemUnfogged = 2, kWqItemUnlit = 4, kWqItemNoCull = 8,
                   kWqItemAnimated = 0x10, kWqItemEnvSecond = 0x20;

uint32_t wqDlObjectSize(const WqObject* object);
// Builds into `out` (guest memory) or only sizes it when `out` is null; returns the size.
uint32_t wqBuildDlObject(WqDlObject* out, const WqObject* object, const void* textureTable);

void wqSetMatrixPaletteBuffer(WqMatrix* buffer, uint32_t capacity);
void wqDrawDlObject(const WqDlObject* dl, const WqMatrix* matrices, const uint32_t* hidden,
                    uint32_t mask, uint32_t flags, int stallUpdate);
void wqDrawDlObjectSingle(const WqDlObject* dl, const WqMatrix* matrix, const uint32_t* hidden,
                          uint32_t mask, uint32_t flags, int stallUpdate);
// Draws the object `count` times: `matrices` is an array of WqMatrix (contiguous) or of
// pointers to them (null entries skipped); `hiddenLists` null or one hidden array per instance.
void wqDrawDlObjectInstances(const WqDlObject* dl, const void* matrices,
                             const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                             int32_t count, int contiguous, int stallUpdate);
void wqDrawDlObjectInstanceList(const WqDlObject* dl, const WqMatrix* const* matrices,
                                const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                                int32_t count, int stallUpdate);

// Loads the environment texture matrix: the base matrix alone, or the base matrix times the
// rotation of `palette[index]` (the current model matrix when `palette` is null).
void wqSetEnvTextureMatrix(const WqMatrix* palette, int32_t index, int baseOnly);
// The model matrix of the current single-matrix draw or instance.
void wqSetModelMatrix(const WqMatrix* matrix);
// Colour words of an animation block inline, its texture, mapping mode and alpha.
void wqApplyAnimatedColours(const uint32_t* words, int32_t textureIndex, uint32_t envFlags,
                            float alphaFactor, uint32_t alpha);
// One generated vertex per strip vertex of a streamed item into `out` and, when given,
// `second` (with the second texture coordinates).
void wqFillStreamedVertices(const WqDlStreamedItem* item, void* out, void* second);
