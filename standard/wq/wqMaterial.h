#pragma once
// Material texture binding and the per-draw overrides that render flags ask for (colour,
// alpha, texture offset, blend, environment mapping).
#include <cstdint>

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
