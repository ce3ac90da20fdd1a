#pragma once
// The model draw: one strip per node of the chosen level of detail, drawn with the node's matrix
// times the entry's view, the node's material colour, the first texture and the directional
// lights switched on in the GE light slots.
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
// Nodes drawn by the last draw call (for tests and statistics).
int SvModelDrawGetLastNodeCount();
