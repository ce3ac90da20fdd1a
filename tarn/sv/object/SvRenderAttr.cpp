/*
 * Fills a render-attribute block with defaults, edits its flag and layer words, and sends its
 * parts to the render options and graphics state. The flags word steers many of the Send
 * functions, which pick out their own bits from it. They write to shared state, so values sent
 * from a later block replace the earlier ones.
 */
#include "tarn/sv/object/SvRenderAttr.h"

#include <cstring>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/system/SvGraphicsState.h"

void SvRenderAttr::Init(SvRenderAttr* b) {
    // Colour A and colour B are left as they are.
    b->flags = 0;
    b->layerMask = 0xFFFFFFFFu;
    b->drawParam = 0.5f;
    b->colour = 0xFFFFFFFFu;
    b->fogFar = 65536.0f;
    b->fogNear = 1.0f;
    b->spare[0] = b->spare[1] = 0;
    b->fogColour = 0xFFFFFFFFu;
    b->alphaRef = 0.5f;
    b->textureBias = 0.0f;
    b->sortWord = 127;
    b->depthWrite[0] = 0;
    b->depthWrite[1] = 0;
    b->depthWrite[2] = 1;
    b->depthTest[0] = b->depthTest[1] = b->depthTest[2] = 1;
    b->colourWrite = 0;
    b->passAlong = 0;
    b->blendMode = 3;
    b->filterMode = 0;
    b->wrapMode = 0;
    b->pad = 0;
}

// Bits in set win over keep: keep ~4u with set 0 turns fog off, and keep ~0u with set 4 turns it
// on.
void SvAttrSetFlags(SvRenderAttr* b, uint32_t keep, uint32_t set) {
    b->flags = (b->flags & keep) | set;
}

void SvAttrSetLayerMask(SvRenderAttr* b, uint32_t keep, uint32_t set) {
    b->layerMask = (b->layerMask & keep) | set;
}

void SvRenderAttr::SendBlend(const SvRenderAttr* b) {
    SvRenderOptions& o = SvGetRenderOptions();
    o.blendOverride = (b->flags >> 16) & 1;
    o.blend = b->blendMode;
}

void SvRenderAttr::Send3DTexture(const SvRenderAttr* b) {
    SvSetAlphaRef(b->alphaRef);
    SvRenderOptions& o = SvGetRenderOptions();
    o.filterOverride = (b->flags >> 8) & 1;
    o.filter = b->filterMode;
    o.biasOverride = (b->flags >> 6) & 1;
    o.bias = b->textureBias;
}

// Writes the same bias fields and alpha reference as Send3DTexture, so the later call decides
// them. The filter goes to its own field and needs no override bit.
void SvRenderAttr::Send2DTexture(const SvRenderAttr* b) {
    SvRenderOptions& o = SvGetRenderOptions();
    o.primFilter = b->filterMode;
    o.primWrap = b->wrapMode;
    SvSetAlphaRef(b->alphaRef);
    o.biasOverride = (b->flags >> 6) & 1;
    o.bias = b->textureBias;
}

void SvRenderAttr::SendModes(const SvRenderAttr* b) {
    SvRenderOptions& o = SvGetRenderOptions();
    const uint32_t f = b->flags;
    // The highest bit wins: 21 and 20 together give 1, and none of the three gives -1.
    o.volumeMode = (f & (1u << 22)) ? 2 : (f & (1u << 21)) ? 1 : (f & (1u << 20)) ? 0 : -1;
    o.colourModeA = 0;
    o.colourModeB = 0;
    // Here the lowest bit wins: 24 and 25 together give mode 2. With none set the mode stays 0 and
    // the colour already in the options is left alone.
    for (int i = 0; i < 3; ++i)
        if (f & (1u << (23 + i))) {
            o.colourModeA = i + 1;
            std::memcpy(o.colourA, b->colourA, sizeof o.colourA);
            break;
        }
    for (int i = 0; i < 3; ++i)
        if (f & (1u << (26 + i))) {
            o.colourModeB = i + 1;
            std::memcpy(o.colourB, b->colourB, sizeof o.colourB);
            break;
        }
    // Either low bit turns the override on and bit 0 is the value: f = 2 forces 0, f = 1 forces 1.
    o.lightingOverride = (f & 3u) ? 1 : 0;
    o.lightingValue = int32_t(f & 1u);
    o.option40 = (f >> 3) & 1;
    o.option10 = (f >> 5) & 1;
}

void SvRenderAttr::SendFog(const SvRenderAttr* b) {
    if (!(b->flags & 4u)) {
        SvSetFogDisable();
        return;
    }
    SvSetFogEnable();
    // A fogColour of 0xFF0080FF gives red 1, green 128 / 255 (about 0.5), blue 0 and alpha 1.
    const float rgba[4] = {
        float(b->fogColour & 0xFF) / 255.0f, float((b->fogColour >> 8) & 0xFF) / 255.0f,
        float((b->fogColour >> 16) & 0xFF) / 255.0f, float((b->fogColour >> 24) & 0xFF) / 255.0f};
    SvSetFogColor(rgba);
    SvSetFogRange(b->fogNear, b->fogFar);
}

void SvRenderAttr::SendWriteState(const SvRenderAttr* b) {
    SvSetDepthWriteAll(b->depthWrite[0], b->depthWrite[1], b->depthWrite[2]);
    SvSetDepthTest(b->depthTest[0], b->depthTest[1], b->depthTest[2]);
    SvSetColorWriteMask(b->colourWrite);
}

void SvRenderAttr::SendStageValue(const SvRenderAttr* b) {
    SvSetSelectorParam(b->drawParam);
}

void SvRenderAttr::SendDither(const SvRenderAttr* b) {
    if (b->flags & (1u << 7))
        SvSetDitherEnable();
    else
        SvSetDitherDisable();
}
