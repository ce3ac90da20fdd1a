#pragma once
// The model draw: each mesh of a level draws its material lists (SvModelDrawPass) from the
// instance work the update filled, under the lights of the GE light slots.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvModelData;
struct SvModelWorkHeader;
struct SvMaterialEntry;
struct SvDrawHooks;
struct SvMorphState;

// 1 when the level carries mesh records.
int SvModelHasMeshes(const SvModelData* model, int lod);
// Work bytes of the level's update (SvModelWorkSize of its node count).
uint32_t SvModelItemWorkSize(const SvModelData* model, int lod);
// 1 when the level's vertex description is skinned.
int SvModelIsSkinned(const SvModelData* model, int lod);
// The level's update into `work` (laid out here): node matrices = `nodeMatrices` (model space,
// `count` of them; null or short: the identity) followed by `root` (model to view), billboards,
// the skin palette over `bindInverse` (`bindCount` of them; null or short: none), and with
// `cull` the node culling. Returns 1, or 0 when the level has no nodes.
int SvModelUpdateItem(SvModelWorkHeader* work, const SvModelData* model, int lod,
                      const SvMatrix* nodeMatrices, int count, const SvMatrix* bindInverse,
                      int bindCount, const SvMatrix* root, int cull);

// One draw item of a mesh-form level.
struct SvModelDrawItem {
    const SvModelData* model;
    int32_t lod;
    SvModelWorkHeader* work;
    // Per mesh i and list k, entry [i * 3 + k]: the instance's own entry copies, or null.
    const SvMaterialEntry* const* overrideLists;
    float globalColour[4];  // multiplies the colour A of lit materials
    int32_t fog;  // fog on for every material without bit 1 (also when the render state has it)
    float scroll[4][2];        // texture scroll slots 0-3
    const SvDrawHooks* hooks;  // null: the default table
    int32_t drawMode;          // SvSetDrawMode: 1 the full material path
    // A morph item: the level's vertices with `morphCount` records a vertex (the vertex, then
    // each target's offsets), drawn under the state's GE morph weights; null: the model's.
    const uint8_t* morphVertices = nullptr;
    int32_t morphCount = 0;
    const SvMorphState* morph = nullptr;
};
// Stores the pass, selects the item's hooks and draw mode, draws the level's meshes through
// their material lists with the textures of the current texture list, resets the pass.
// Returns what the lists drew. The plain form draws the same without hooks.
int SvModelDrawPass(const SvModelDrawItem* item, int pass);
int SvModelDrawPassPlain(const SvModelDrawItem* item, int pass);
// The pass being drawn, 0x7FFFFFFF between items.
int SvGetCurrentDrawPass();

// Range of the positional light loaded into GE slot 1-10 (squares of its near and far range;
// 0, 0 for a light without a range). A light with a range is ignored by an item whose origin
// lies at or beyond its far range and scaled by near squared over the squared distance (at most
// 1) nearer.
void SvModelDrawSetSlotRange(int slot, float nearSq, float farSq);
