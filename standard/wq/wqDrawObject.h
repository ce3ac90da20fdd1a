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
// Builds into `out` (guest memory) or only sizes it when `out` is null; returns the size, or
// 0 for an object this library cannot prepare (tree and streamed objects are sized only).
uint32_t wqBuildDlObject(WqDlObject* out, const WqObject* object, const void* textureTable);

void wqSetMatrixPaletteBuffer(WqMatrix* buffer, uint32_t capacity);
void wqDrawDlObject(const WqDlObject* dl, const WqMatrix* matrices, const uint32_t* hidden,
                    uint32_t mask, uint32_t flags, int stallUpdate);
void wqDrawDlObjectSingle(const WqDlObject* dl, const WqMatrix* matrix, const uint32_t* hidden,
                          uint32_t mask, uint32_t flags, int stallUpdate);
