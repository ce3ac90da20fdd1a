#pragma once
// Streamed vertex lists: each vertex component in an array of its own, each strip vertex an
// index group into them. Every draw expands the strips into GE vertices inside the frame's list.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct WqTableEntry;

struct WqStreamSlot {
    uint32_t type;
    uint32_t count;  // elements (the bone collection reads slot 0's)
    uint32_t unused;
    uint32_t elements;  // guest address of the element array
};
struct WqVertexStreams {
    WqStreamSlot slot[4];
};
static_assert(sizeof(WqVertexStreams) == 64);

struct WqStreamStrips {
    uint32_t mask;           // bits 0-3: the slots the vertices index, lowest first
    int32_t attributeCount;  // indices per vertex
    int32_t stripCount;
    uint32_t lengths;  // 16-bit vertex counts
    uint32_t indices;  // attributeCount 16-bit indices per vertex
};
static_assert(sizeof(WqStreamStrips) == 20);

// Primitive list type of drawn streamed strips (0x40000, 0x80000 and 0x100000 draw nothing).
constexpr uint32_t kWqStreamStripsType = 0x20000;
constexpr uint32_t kWqStreamedVertexList = 0x10000;

struct WqStreamState {
    // Guest address of the first element of each component (0: absent).
    uint32_t position, normal, colour, texture, texture2, weights2, weights4;
    uint8_t positionStride, normalStride, colourStride, textureStride, texture2Stride;
    uint8_t positionIndex, normalIndex, colourIndex, textureIndex, texture2Index;
    uint8_t pad[2];
};
static_assert(sizeof(WqStreamState) == 40);

void wqInitStreamState(WqStreamState* state);
void wqDecodeStreams(WqStreamState* state, uint32_t* vertexType, const WqStreamStrips* strips,
                     const WqVertexStreams* streams);
void wqCollectStreamBones(int32_t* count, int32_t bones[8], const WqStreamState* state,
                          uint32_t* vertexType, const WqVertexStreams* streams);
void wqStreamVertexSize(const WqStreamState* state, uint32_t* size, int32_t boneCount);
// Writes one generated vertex for the index group `indices`; `second` takes the second
// texture coordinates. Returns the byte after it.
uint8_t* wqFillStreamVertex(uint8_t* out, const WqStreamState* state, const uint16_t* indices,
                            const int32_t* bones, int32_t boneCount, bool second);

// The arrays of a stream state as host pointers (null when absent), resolved once for the
// vertices of a whole draw.
struct WqStreamArrays {
    const uint8_t *position, *normal, *colour, *texture, *texture2, *weights2, *weights4;
    WqStreamState state;
};
void wqResolveStreams(WqStreamArrays* out, const WqStreamState* state);
uint8_t* wqFillStreamArraysVertex(uint8_t* out, const WqStreamArrays* arrays,
                                  const uint16_t* indices, const int32_t* bones, int32_t boneCount,
                                  bool second);

// Draws one streamed mesh (matrix index, mesh flags: bit 9 skinned) with the draw's matrices
// (or none); the normals and edges forms of the display modes.
void wqDrawStreamedMesh(int32_t matrixIndex, uint32_t meshFlags, const WqMatrix* matrices,
                        const WqTableEntry* vertexList, const WqTableEntry* primList,
                        uint32_t renderFlags);
void wqDrawStreamedNormals(int32_t matrixIndex, uint32_t meshFlags, const WqMatrix* matrices,
                           const WqTableEntry* vertexList, const WqTableEntry* primList,
                           uint32_t renderFlags);
void wqDrawStreamedEdges(int32_t matrixIndex, uint32_t meshFlags, const WqMatrix* matrices,
                         const WqTableEntry* vertexList, const WqTableEntry* primList,
                         uint32_t renderFlags);
