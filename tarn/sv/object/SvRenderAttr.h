#pragma once
// The render-attribute block every draw entry captures (copied whole, compared by address) and
// the steps that send its parts to the GE state.
#include <cstddef>
#include <cstdint>

struct SvRenderAttr {
    float colourA[4];
    float colourB[4];
    uint32_t flags;
    uint32_t layerMask;
    float drawParam;
    uint32_t colour;  // colour word of immediate draws (ABGR)
    float fogFar;
    float fogNear;
    uint32_t spare[2];
    uint32_t fogColour;  // red in the low byte
    float alphaRef;
    float textureBias;
    uint16_t sortWord;
    uint8_t depthWrite[3];
    uint8_t depthTest[3];
    uint8_t colourWrite;
    uint8_t passAlong;
    uint8_t blendMode;
    uint8_t filterMode;
    uint8_t wrapMode;
    uint8_t pad;

    static void Init(SvRenderAttr* block);
    static void SendBlend(const SvRenderAttr* block);
    static void Send3DTexture(const SvRenderAttr* block);
    static void Send2DTexture(const SvRenderAttr* block);
    static void SendModes(const SvRenderAttr* block);
    static void SendFog(const SvRenderAttr* block);
    static void SendWriteState(const SvRenderAttr* block);
    static void SendStageValue(const SvRenderAttr* block);
    static void SendDither(const SvRenderAttr* block);
};
static_assert(offsetof(SvRenderAttr, flags) == 32 && offsetof(SvRenderAttr, sortWord) == 76);

void SvAttrSetFlags(SvRenderAttr* block, uint32_t keepMask, uint32_t setBits);
void SvAttrSetLayerMask(SvRenderAttr* block, uint32_t keepMask, uint32_t setBits);
