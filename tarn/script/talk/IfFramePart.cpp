/*
 * Draws a window frame as a single strip whose corners keep their size while the middle stretches.
 * Draw rebuilds the vertices from the current size, colour and factors, then sends them either to
 * the primitive batch or straight to the current environment. Vertices are relative to the part,
 * and its world position goes into the matrix.
 */
#include "tarn/script/talk/IfFramePart.h"

#include "tarn/if/IfManager.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int kFrameBatchKind = 3;
constexpr int kFrameBlendMode = 3;
constexpr int kFramePass = 2;

// Clamps before converting, so a bright channel cannot spill into its neighbour: 200 x 1.5 gives
// 255, not 300. Fractions are cut off, so 255 x 0.5 gives 127.
uint32_t scaleChannel(uint32_t colour, int shift, float factor) {
    float c = float((colour >> shift) & 0xFFu) * factor;
    c = c < 0.0f ? 0.0f : (c > 255.0f ? 255.0f : c);
    return uint32_t(c) << shift;
}

}  // namespace

IfFramePart::IfFramePart(int16_t id, IfProduct* owner, const SvObject* texture)
    : IfParts(id, owner, kIfKindSprite), texture_(texture) {}

void IfFramePart::BuildVertices() {
    const uint32_t c = GetColour();
    const uint32_t colour =
        scaleChannel(c, 24, alphaFactor_) | scaleChannel(c, 16, brightnessFactor_) |
        scaleChannel(c, 8, brightnessFactor_) | scaleChannel(c, 0, brightnessFactor_);
    // The two 16-unit borders come off each side. A 100 x 50 frame gets iw 68, ih 18 and rows 0,
    // 16, 34, 50; anything under 32 is drawn with 32-unit borders and no middle.
    const float iw = frameWidth_ > 32.0f ? frameWidth_ - 32.0f : 0.0f;
    const float ih = frameHeight_ > 32.0f ? frameHeight_ - 32.0f : 0.0f;
    const float rows[4] = {0.0f, 16.0f, 16.0f + ih, 32.0f + ih};
    SvTexturedVertex* v = vertices_;
    const auto put = [&](float x, float y, float u, float texelRow) {
        *v++ = {u, texelRow / 128.0f, colour, x, y, 0.0f};
    };
    // Left corner column, top to bottom.
    for (int k = 0; k < 4; ++k) {
        put(1.0f, rows[k], 1.0f, 16.0f * float(k));
        put(16.0f, rows[k], 2.0f, 16.0f * float(k));
    }
    // Middle column, bottom to top, from texel rows 48-95.
    for (int k = 3; k >= 0; --k) {
        // Running back up keeps the strip unbroken: this column starts on the row where the left
        // one ended, so the joining triangles lie on one line and have no area.
        put(16.0f + iw, rows[k], 1.0f, 48.0f + 16.0f * float(k));
        put(16.0f, rows[k], 0.0f, 48.0f + 16.0f * float(k));
    }
    // Right corner column (the left one mirrored), top to bottom.
    for (int k = 0; k < 4; ++k) {
        // Here u runs from -1 at the outer edge to 0 inside, against 1 to 2 on the left, which
        // mirrors the corner when the texture repeats.
        put(31.0f + iw, rows[k], -1.0f, 16.0f * float(k));
        put(16.0f + iw, rows[k], 0.0f, 16.0f * float(k));
    }
}

void IfFramePart::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!SvTextureEntryLookup(texture_, textureEntry_, &image, &clut))
        return;
    BuildVertices();
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = GetWorldPosition().x;
    m.m[3][1] = GetWorldPosition().y;
    m.m[3][2] = GetWorldPosition().z;
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(kFrameBatchKind);
        SvPrimBatchSetTexture(image, clut);
        SvPrimBatchSetBlendMode(kFrameBlendMode);
        SvPrimBatchAddTexturedVertices(vertices_, kVertexCount, kVertexCount, &m);
        return;
    }
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return;
    SvEnv::SetMatrix(env, &m);
    SvEnv::SetTexture(env, image, clut);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    const uint8_t blend = attr ? attr->blendMode : 0;
    // The environment's blend mode is changed for this draw alone and put back below, so later
    // draws keep theirs.
    if (attr)
        attr->blendMode = kFrameBlendMode;
    SvDrawTexturedPolygon(vertices_, kVertexCount, kVertexCount, kFramePass);
    if (SvRenderAttr* now = SvEnv::GetWritableAttr(env))
        now->blendMode = blend;
}
