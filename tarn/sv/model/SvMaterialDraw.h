#pragma once
// Drawing of a model's meshes through their three material lists: the per-item draw hooks, the
// material state sent to the GE (colours with the draw overrides, lighting, blend, culling,
// the first texture stage with its scroll and scale), a cache that skips repeated materials,
// and the primitive lists drawn as triangle strips with their palette matrices. Records lie in
// guest memory (pointer words are guest addresses) and are checked before they are read.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"

struct SvTexImage;
struct SvClutImage;

struct SvMaterialLayer {
    uint32_t flags;  // bit 0 texture matrix, 3 environment map, 5 power-of-two scale, 6 dither
    int16_t texture;
    uint16_t scrollSlot;
    uint32_t reserved8;
    uint8_t reserved12;
    uint8_t filter;
    uint8_t wrapU, wrapV;
    uint8_t reserved16[17];
    uint8_t scaleExponent;
    uint8_t reserved34[2];
    int32_t stage;
    guest::GuestPtr<const SvMatrix> matrix;
    uint8_t reserved44[20];
};
static_assert(sizeof(SvMaterialLayer) == 64 && offsetof(SvMaterialLayer, filter) == 13 &&
              offsetof(SvMaterialLayer, scaleExponent) == 33 &&
              offsetof(SvMaterialLayer, stage) == 36 && offsetof(SvMaterialLayer, matrix) == 40);

struct SvMaterial {
    uint32_t flags;  // bit 0 lit, bit 1 no fog
    uint32_t reserved[2];
    uint8_t layerCount;
    uint8_t blendSrc, blendDst;
    uint8_t cull;  // 0 none
    guest::GuestPtr<const SvMaterialLayer> layers[8];
    float colourB[4], colourD[4], colourA[4], colourC[4];
    uint8_t reserved112[40];
    uint8_t blendOp;
    uint8_t reserved153[3];
    uint32_t id;  // 0: none
};
static_assert(sizeof(SvMaterial) == 160 && offsetof(SvMaterial, colourB) == 48 &&
              offsetof(SvMaterial, colourA) == 80 && offsetof(SvMaterial, blendOp) == 152 &&
              offsetof(SvMaterial, id) == 156);

struct SvPrimList {
    int16_t pairCount;  // {palette index, bone slot} pairs; 0 none
    uint16_t pairsPerList;
    uint16_t reserved4;
    uint16_t vertexCount;
    uint16_t indexCount;
    uint16_t flip;  // bit 0 flips the front face
    guest::GuestPtr<const int16_t> pairs;
    uint32_t reserved16;
    uint32_t firstIndex;
    uint32_t firstVertex;
    uint32_t reserved28;
};
static_assert(sizeof(SvPrimList) == 32 && offsetof(SvPrimList, pairs) == 12 &&
              offsetof(SvPrimList, firstVertex) == 24);

struct SvMaterialEntry {
    uint32_t reserved[2];
    guest::GuestPtr<const SvMaterial> material;
    uint16_t reserved12;
    uint16_t primCount;
    guest::GuestPtr<const SvPrimList> prims;
    uint32_t reserved20[3];
};
static_assert(sizeof(SvMaterialEntry) == 32 && offsetof(SvMaterialEntry, primCount) == 14 &&
              offsetof(SvMaterialEntry, prims) == 16);

// A mesh's three material lists (draw passes 0-2).
struct SvMeshRecord {
    uint8_t reserved[34];
    uint16_t listCount[3];
    uint32_t reserved40;
    guest::GuestPtr<const SvMaterialEntry> lists[3];
    uint8_t reserved56[40];
};
static_assert(sizeof(SvMeshRecord) == 96 && offsetof(SvMeshRecord, listCount) == 34 &&
              offsetof(SvMeshRecord, lists) == 44);

// Calls f(material) for the material of every entry of the mesh's three lists, in list and
// entry order; entries and materials outside guest memory are skipped.
template <class F>
void SvForEachMeshMaterial(const SvMeshRecord* mesh, F&& f) {
    for (int k = 0; mesh && k < 3; ++k) {
        const SvMaterialEntry* entries = SvDataPtr(mesh->lists[k], mesh->listCount[k]);
        for (int i = 0; entries && i < mesh->listCount[k]; ++i)
            if (const SvMaterial* m = SvDataPtr(entries[i].material))
                f(*m);
    }
}

// Draw hooks of one draw item; null entries are skipped. The before-hooks answer 0 to skip.
struct SvDrawHooks {
    int (*beforeModel)(uint32_t user, const uint16_t* nodeFlags, const SvMatrix* nodes,
                       const SvMatrix* palette);
    void (*afterModel)(uint32_t user);
    int (*beforeMesh)(uint32_t user, int mesh);
    void (*afterMesh)(uint32_t user, int mesh);
    int (*beforeMaterial)(uint32_t user, const SvMaterial* material);
    void (*afterMaterial)(uint32_t user, const SvMaterial* material);
    uint32_t modelUser, meshUser, materialUser;
};

// What the lists of one model instance draw from.
struct SvMaterialDrawSource {
    const uint8_t* vertices;  // the model's vertex buffer (guest memory)
    uint32_t vertexCount;
    uint32_t stride;
    const SvMatrix* palette;
    int32_t paletteCount;
    const SvTexImage* const* images;  // texture table by texture index; null: the texture list
    const SvClutImage* const* cluts;
    int32_t textureCount;
    float globalColour[4];  // the env's colour for lit materials
    float ambientLight[3];  // the ambient light's colour, times colour B of lit materials
    int32_t fog;            // the env's fog switch
    int32_t skinned;        // bone matrices take the palette pairs
    int32_t mirror;         // inverts the face flip
    float scroll[4][2];     // texture scroll slots
    const uint16_t* indices = nullptr;  // the model's index data (the reduced path's strips)
    uint32_t indexCount = 0;
};

// Meshes of the model in mesh order under its node flags (0x0004 hidden, 0x0100 culled skip a
// mesh) and node matrices; pass 0-2, or with override bit 0x1 only the forced pass, which draws
// all three lists. Returns the primitives drawn.
struct SvMeshDraw {
    const SvMeshRecord* meshes;
    int32_t meshCount;
    const uint16_t* nodeFlags;
    const SvMatrix* nodeMatrices;
    const SvMatrix* palette;
    // Per mesh i and list k, entry [i * 3 + k]: the instance's own copies of the list's entries
    // (same count) drawn instead of the model's, e.g. those a material motion animates; null
    // (the array or an entry) draws the model's.
    const SvMaterialEntry* const* overrideLists = nullptr;
};
int SvModelDrawMeshes(const SvMeshDraw* model, const SvMaterialDrawSource* source, int pass);
// The same loop without hooks (draw items of the plain kind).
int SvModelDrawMeshesPlain(const SvMeshDraw* model, const SvMaterialDrawSource* source, int pass);

// Draw mode of the current item: 1 draws the full material path, any other the reduced path
// (SvDrawMaterialListSimple); primitive lists draw in modes 0 and 1, mode 5 only switches
// texturing off, other modes draw none.
void SvSetDrawMode(int mode);
int SvGetDrawMode();
using SvMaterialListFn = int (*)(const SvMaterialEntry* entries, int count,
                                 const SvMaterialDrawSource* source);
using SvPrimListFn = int (*)(const SvPrimList* list, const SvMaterialDrawSource* source);
SvMaterialListFn SvGetMaterialDrawFn();
SvPrimListFn SvGetPrimListDrawFn();  // null: the mode draws no primitive lists

void SvSetDrawHooks(const SvDrawHooks* hooks);  // null: the default table, all entries null
const SvDrawHooks* SvGetDrawHooks();
void SvResetMaterialCache();
// Entries whose material repeated the last id and skipped its state change.
int SvGetMaterialRepeatCount();
// One list's entries; returns the vertices drawn.
int SvDrawMaterialList(const SvMaterialEntry* entries, int count,
                       const SvMaterialDrawSource* source);
int SvDrawPrimList(const SvPrimList* list, const SvMaterialDrawSource* source);
// The reduced path: per entry the cull mode, the first texture layer, the palette pairs, and
// each primitive list as indexed strips (indices inside the source's index data, each naming a
// vertex inside its vertex buffer). Returns the indices drawn.
int SvDrawMaterialListSimple(const SvMaterialEntry* entries, int count,
                             const SvMaterialDrawSource* source);
