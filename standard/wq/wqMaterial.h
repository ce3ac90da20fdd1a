#pragma once
// Material set-up of the direct draws (flag state, colour list, texture layers) with its cache,
// texture binding and the per-draw overrides that render flags ask for (colour, alpha, texture
// offset, blend, environment mapping).
#include <cstdint>

#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqTexture.h"

// Override modes: 1 replace, 2 add, 3 multiply; any other mode keeps the material's value.
void wqSetAmbientOverride(int32_t mode, float r, float g, float b);
void wqSetAlphaOverride(int32_t mode, float a);
void wqSetDiffuseOverride(int32_t mode, float r, float g, float b);
void wqSetTextureOffsetOverride(int layer, int32_t mode, float u, float v);
// 0 alpha blend, 1 additive, 2 subtractive.
void wqSetBlendOverrideMode(int32_t mode);

// Binds a layer's texture (object, or entry `textureIndex` of the current table), its mapping
// mode and the material alpha factor x alpha.
void wqBindLayerTexture(const WqTexture* texture, int32_t textureIndex, uint32_t layerFlags,
                        uint32_t materialFlags, float alphaFactor, float alpha);

// What the overrides of one layer start from.
struct WqOverrideSource {
    int layer;  // 1 or 2
    uint32_t renderFlags;
    uint32_t materialFlags;
    const uint32_t* colours;  // ambient, diffuse, specular and alpha command words
    const uint32_t* offsets;  // the layer's texture offset U and V command words
    float alphaFactor;
    int unlitAmbient;  // 1 while the unlit colouring is in force
};
void wqApplyOverrides(const WqOverrideSource& source);

// The library's draw state, shared by the direct draws and the material set-up.
struct WqDrawState {
    int32_t material;      // material index of the current mesh
    int32_t lastMaterial;  // -1: none, forces a full set-up
    int32_t vertexList;
    int32_t previousVertexList;
    int32_t node;
    int32_t mesh;       // within its subobject or group
    int32_t subObject;  // subobject index
    const WqTableEntry* materialEntry;
    const WqTableEntry* vertexListEntry;
    const WqObject* object;
    const WqMatrix* matrices;
    const uint32_t* hidden;
    uint32_t mask;
    uint32_t renderFlags;
    int32_t resetCache;  // nonzero: the set-up resets its cache
    int32_t repeat;
};
WqDrawState* wqGetDrawState();

// Material types of a table entry (bit 31 marks an animated material).
constexpr uint32_t kWqMaterialAnimated = 0x80000000u;

// Sets up the state's material; 1 to draw the mesh, 0 for a hidden material.
int wqApplyMaterial(WqDrawState* state);
// Texture of layer 1 or 2 of the current material with that layer's overrides.
void wqBindFirstLayer();
void wqBindSecondLayer();
void wqResetMaterialCache();
// Face culling of render flags 0x60: 0x40 culls the other face, 0x20 turns culling off, any
// other value culls the usual face.
void wqSetCulling(uint32_t renderFlags);
// Flat colouring of the debug and display modes in place of the material.
void wqSetupSpecialMode(const WqDrawState* state);
bool wqIsSpecialMode(uint32_t renderFlags);
// 1 when one of the motion's tracks drives target `index`.
int wqMotionHasTarget(int32_t index, const void* motion);

// Words of the material cache that the draws read and clear.
int wqMaterialTwoLayer();
uint32_t wqMaterialLayerFlags(int layer);
int wqMaterialUnlitAmbient();
// Clears the unlit-ambient and two-layer words (start of every direct draw).
void wqClearMaterialDrawWords();
