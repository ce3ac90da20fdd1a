#pragma once
// The model draw: one strip per node of the chosen level of detail, drawn with the node's matrix
// times the entry's view, the node's material colour, the first texture and the lights switched
// on in the GE light slots (directional ones as they are, positional ones towards the node).
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvModelData;
struct SvTexImage;
struct SvClutImage;

struct SvModelDrawInput {
    const SvModelData* model;
    const SvMatrix* nodeMatrices;  // null: every node at the identity
    int32_t nodeCount;
    const SvMatrix* view;  // the entry's world x view
    const SvTexImage* image;
    const SvClutImage* clut;
    int32_t lod;
    int32_t pass;            // 0 opaque, 1 alpha-tested, 2 blended
    const float* colour;     // multiplier of every node's material colour (r, g, b, a), or null
    float scrollU, scrollV;  // texture offset of the first layer
};

// Draws the nodes whose primitives belong to the pass (a node without counts draws in the
// opaque pass). Returns 1, or 0 when the model has no stream for the level.
int SvModelDrawNormal(const SvModelDrawInput* input);
// Models of the other draw kinds show nothing.
int SvModelDrawOther(const SvModelDrawInput* input);
// Range of the positional light loaded into GE slot 1-10 (squares of its near and far range;
// 0, 0 for a light without a range). A light with a range is ignored by a node at or beyond its
// far range and scaled by near squared over the squared distance (at most 1) nearer.
void SvModelDrawSetSlotRange(int slot, float nearSq, float farSq);
// Nodes drawn by the last draw call (for tests and statistics).
int SvModelDrawGetLastNodeCount();
