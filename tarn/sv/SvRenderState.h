#pragma once
// Cached GE state of the graphics library: the fixed-function render state applied per draw
// batch, blend and texture filter/wrap presets, the pending render target, the texture list
// that packets index, the two library-wide matrices and the registry of built-in vertex formats.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvTexImage;
struct SvClutImage;

// Validity word of GE state groups: setters clear bits, apply steps test and set them again.
constexpr uint32_t kSvStateRender = 7;
constexpr uint32_t kSvStateTarget = 8;
void SvInvalidateStateGroup(uint32_t mask);
bool SvIsStateGroupValid(uint32_t mask);
void SvValidateStateGroup(uint32_t mask);
uint32_t SvGetStateValidity();

struct SvRenderState {
    float fogNear, fogFar;
    float fogColour[4];
    uint32_t fogColourPacked;
    int32_t fogEnable;
    int32_t dither;
    float stage[4][2];
    float alphaRef;
    uint32_t depthWriteMask[3];  // 1: no depth writes in that render mode
    uint32_t depthTest[3];
    int32_t selector[3];
    float selectorParam;
    int32_t selectorInvalidating;
    uint32_t colourWriteMask;
    uint32_t secondMask;
};

SvRenderState& SvGetRenderState();
void SvRenderStateInit();
void SvRenderStateInvalidate();
void SvSetAlphaRef(float value);
void SvSetDepthWrite(int mode, uint32_t mask);
void SvSetDepthWriteAll(uint32_t mask0, uint32_t mask1, uint32_t mask2);
void SvSetDepthTest(uint32_t mode0, uint32_t mode1, uint32_t mode2);
void SvSetFogRange(float nearValue, float farValue);
void SvSetFogColor(const float* rgba);
void SvSetFogEnable();
void SvSetFogDisable();
void SvSetDitherEnable();
void SvSetDitherDisable();
void SvSetColorWriteMask(int on);
void SvSetStageValues(int slot, float a, float b);
void SvSetSelector(int index, int32_t value);
void SvSetSelectorParam(float value);
void SvSetInvalidatingSelector(int32_t value);
// Sends the state to the GE when the group is invalid, for the device's current render mode.
void SvRenderStateApply();
// Marks the GE state cache stale (before each pass).
void SvInvalidateStateCache();
// Pending render state (fog, depth, alpha, blending by render mode) to the GE.
void SvFlushRenderState();

// Blend presets 0-7.
struct SvBlendPreset {
    int op, src;
    uint32_t srcFix;
    int dst;
    uint32_t dstFix;
};
const SvBlendPreset* SvGetBlendPreset(int preset);

// Filter preset 0-4 and wrap index 0-3 into (magnification, minification, wrap u, wrap v).
void SvTexFilterFromPreset(int preset, uint16_t* mag, uint16_t* min);
void SvTexWrapFromIndex(int index, uint16_t* wrapU, uint16_t* wrapV);

// Pending render target (a texture image or null for the device's draw buffer).
void SvSetRenderTarget(const SvTexImage* target);
const SvTexImage* SvGetRenderTarget();
// Pending depth target (a depth target image or null for the device's depth buffer).
void SvSetDepthTarget(const SvTexImage* target);
const SvTexImage* SvGetDepthTarget();
// Sends the pending targets when forced or changed; the scissor then keeps to the target.
void SvApplyRenderTarget(int force);

// Texture list: pairs of image and CLUT that primitive packets name by index.
constexpr int kSvTextureListMax = 256;
struct SvTexturePair {
    const SvTexImage* image;
    const SvClutImage* clut;
};
void SvTextureListSet(const SvTexturePair* pairs, int count);
void SvTextureListClear();
int SvTextureListCount();
const SvTexImage* SvTextureListGetImage(int index);
const SvClutImage* SvTextureListGetClut(int index);
void SvTextureListBind(int index, int stage);
void SvTextureListBindPair(const SvTexImage* image, const SvClutImage* clut, int stage);

// Library-wide matrices read by the draw path.
SvMatrix& SvGetGlobalMatrix(int index);
void SvResetGlobalMatrices();

// Built-in vertex formats.
struct SvVertexFormat {
    uint32_t id;
    int32_t skinning;
    int32_t hasNormals;
    uint32_t vertexType;
    SvVertexFormat* prev;
    SvVertexFormat* next;
};
constexpr int kSvVertexFormatCount = 180;
// Returns 1, or 0 when a node could not be allocated (reported 4, 5).
int SvVertexFormatsInit();
const SvVertexFormat* SvVertexFormatFind(uint32_t id);
int SvVertexFormatsCount();
void SvVertexFormatsTerm();
