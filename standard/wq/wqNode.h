#pragma once
// Model skeletons: node records (index form, as stored in node sets), the composition of a
// node's local matrix, single-node builders walking up the parents, the whole-tree palette walk
// over a matrix stack, the motion-direct transform of node 0 and the joint-chain solvers.
#include <cstddef>
#include <cstdint>

#include "standard/wq/wqMath.h"
#include "standard/wq/wqMotion.h"

struct WqNodeSet {
    float centre[3];
    float radius;
    uint32_t unused10[6];
    int32_t nodeCount;
    uint32_t unused2C;
    uint32_t nodes;  // guest address of WqNode x nodeCount
};
static_assert(offsetof(WqNodeSet, nodeCount) == 40);
static_assert(offsetof(WqNodeSet, nodes) == 48);

struct WqNode {
    uint32_t flags;
    int16_t paletteSlot;
    int16_t parent;
    int16_t child;
    int16_t sibling;
    float translation[3];
    int32_t angles[3];
    float scale[3];
    WqMatrix offset;
    float boundCentre[3];
    float boundRadius;
    uint32_t unused80;
    float boxHalf[3];  // x is also the bone length of a chain joint
};
static_assert(sizeof(WqNode) == 144);
static_assert(offsetof(WqNode, offset) == 48);
static_assert(offsetof(WqNode, boxHalf) == 132);

constexpr uint32_t kWqNodeNoTranslate = 0x1;
constexpr uint32_t kWqNodeNoRotate = 0x2;
constexpr uint32_t kWqNodeNoScale = 0x4;
constexpr uint32_t kWqNodeWorldPalette = 0x8;
constexpr uint32_t kWqNodeOrderMask = 0xF00;
constexpr uint32_t kWqNodeBillboard = 0x1000;
constexpr uint32_t kWqNodeRefTranslate = 0x2000;
constexpr uint32_t kWqNodeAimRoot = 0x4000;
constexpr uint32_t kWqNodeTwoJointRoot = 0x8000;
constexpr uint32_t kWqNodeMiddleJoint = 0x10000;
constexpr uint32_t kWqNodeBend = 0x20000;
constexpr uint32_t kWqNodeChainMask = 0x1C000;

const WqNode* wqNodeSetNodes(const WqNodeSet* set);

void wqMatRotateEulerXYZ(WqMatrix* m, int32_t x, int32_t y, int32_t z);
void wqMatRotateEulerXZY(WqMatrix* m, int32_t x, int32_t y, int32_t z);
void wqMatRotateEulerZXY(WqMatrix* m, int32_t x, int32_t y, int32_t z);
// The Euler rotation of a node's order code (flags 0xF00).
void wqMatRotateEulerOrder(WqMatrix* m, const int32_t angles[3], uint32_t flags);

void wqNodeRestMatrix(WqMatrix* out, const WqNodeSet* set, int32_t index,
                      const WqMatrix* reference);
void wqNodeMatrixFromPoses(WqMatrix* out, const WqNodeSet* set, int32_t index, const WqPose* poses,
                           const WqMatrix* reference);
void wqNodeBuildPalette(WqMatrix* palette, const WqNodeSet* set, const WqPose* poses,
                        const WqMatrix* reference, wqMatrixStack* stack);
// Linked form: the nodes of a tree object through its node pointer array; poses by node index.
void wqDrawNodeBuildPalette(WqMatrix* palette, const WqObject* object, const WqPose* poses,
                            const WqMatrix* reference, wqMatrixStack* stack);
void wqDrawNodeMatrixFromPoses(WqMatrix* out, const WqObject* object, int32_t index,
                               const WqPose* poses, const WqMatrix* reference);
// Draw-node edits (parts: 0x1 identity, 0x2 transform, 0x4 bounds, 0x8 meshes and texture).
void wqDrawObjectSetNodeTextureTable(const WqObject* object, uint32_t textureTable);
void wqDrawNodeCopyParts(const WqObject* target, const WqObject* source, uint32_t parts);
void wqDrawNodeClearParts(WqTreeNode* node, uint32_t parts);
void wqDrawObjectClearNodeParts(const WqObject* object, const WqObject* source, uint32_t parts);
// Draws an object with one matrix per node: the full direct draw when `flags` is not 0, else
// its plain twin with flags 0; the arguments are those of wqDrawObject.
void wqDrawObjectDrawWithNodes(const WqObject* object, const WqMatrix* matrices,
                               const uint32_t* hidden, uint32_t mask, uint32_t flags);

int32_t wqMotionNodeMatrix(WqMatrix* m, const WqMatrix* reference, const WqNode* node,
                           int32_t index, const WqMotion* motion, int32_t firstTrack, float t);

// Joint chains. M enters as the chain root's parent world matrix and leaves as the root's; E
// enters with the target in its translation and leaves as the end's world matrix.
void wqMatRotateColumnsXY(WqMatrix* m, float s, float c);
void wqMatRotateColumnsXZ(WqMatrix* m, float s, float c);
void wqIkAimAxis(WqMatrix* m, const WqVector* v);
void wqIkTriangle(float p, float q, float r, float* sinA, float* cosA, float* sinB, float* cosB);
int wqIkAim(WqMatrix* m, WqMatrix* r, WqMatrix* e, float length);
int wqIkTwoJoint(WqMatrix* m, WqMatrix* r, WqMatrix* mid, WqMatrix* rm, WqMatrix* e, int bend,
                 float l1, float l2);
