/*
 * Keeps a private copy of a 16-bit string, renders it into a texture when the string changes, and
 * draws that texture as one scaled quad. SetWideText does the costly work; UpdateTransform and
 * Draw reuse its texture and measured size. Font size is applied as a scale at draw time, so
 * changing it needs no new render.
 */
#include "tarn/if/IfPartsGlyphText.h"

#include <cstring>
#include <new>

#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqHeap.h"

// The vertices come from YqAlloc and the string from new[], so each needs its own way of freeing.
IfPartsGlyphText::~IfPartsGlyphText() {
    releaseTexture();
    if (vertices_)
        YqFree(vertices_);
    delete[] wide_;
}

// Clearing the pointer lets this run again without destroying a surface twice, and zero sizes keep
// the anchor from using the old text's extent.
void IfPartsGlyphText::releaseTexture() {
    if (texture_)
        SvTextureSurfaceDestroy(texture_, 1);
    texture_ = nullptr;
    textWidth_ = textHeight_ = 0;
}

void IfPartsGlyphText::SetWideText(const uint16_t* text) {
    if (!text || !text[0])
        return;
    int32_t n = 0;
    while (text[n])
        ++n;
    // Comparing lengths first keeps memcmp inside both strings.
    if (wide_ && n == length_ && std::memcmp(wide_, text, size_t(n) * 2) == 0)
        return;
    // The copy is complete before the old string goes: a failed allocation leaves the shown text
    // untouched. The extra element holds the terminator, which the renderer needs as it gets no
    // length.
    auto* copy = new (std::nothrow) uint16_t[size_t(n) + 1];
    if (!copy)
        return;
    std::memcpy(copy, text, (size_t(n) + 1) * 2);
    delete[] wide_;
    wide_ = copy;
    length_ = n;
    releaseTexture();
    BmTextTexture made{};
    int32_t h = 0, w = 0;
    ++renders_;
    if (!BmLibFontMakeTextTexture(&made, &h, &w, wide_))
        return;  // too wide for a texture: nothing is shown
    texture_ = SvTextureSurfaceCreate(uint32_t(made.width), uint32_t(made.height), 2, made.pixels);
    // The pixel block is freed here whether or not the surface could be made.
    if (made.pixels)
        YqFree(made.pixels);
    if (texture_) {
        textWidth_ = w;
        textHeight_ = h;
    }
}

void IfPartsGlyphText::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    // At the default scale of 2/3, a text measuring 60 by 18 is anchored as 40 by 12, the size
    // Draw gives it.
    IfApplyAnchor(this, float(textWidth_) * scale_, float(textHeight_) * scale_, anchor_);
    IfPartsTextBase::UpdateTransform(parent, parentAngle);
}

void IfPartsGlyphText::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!texture_ || !texture_->image)
        return;
    if (!vertices_) {
        vertices_ = static_cast<SvTexturedVertex*>(YqAlloc(96));
        if (!vertices_)
            return;
    }
    const float tw = float(SvTexImageGetWidth(texture_->image));
    const float th = float(SvTexImageGetHeight(texture_->image));
    if (tw <= 0.0f || th <= 0.0f)
        return;
    const float w = float(textWidth_), h = float(textHeight_);
    // The text may fill just part of its texture: 96 pixels of text in a 128 wide texture give u1
    // = 0.75, which leaves the unused rest out.
    const float u1 = w / tw, v1 = h / th;
    const uint32_t white = 0xFFFFFFFFu;
    vertices_[0] = {0.0f, 0.0f, white, 0.0f, 0.0f, 0.0f};
    vertices_[1] = {u1, 0.0f, white, w, 0.0f, 0.0f};
    vertices_[2] = {0.0f, v1, white, 0.0f, h, 0.0f};
    vertices_[3] = {u1, v1, white, w, h, 0.0f};
    SvMatrix m;
    worldMatrix(&m);
    SvMatrix s;
    SvMtxIdentity(&s);
    s.m[0][0] = scale_;
    s.m[1][1] = scale_;
    SvMatrix scaled;
    SvMtxMultiply(&scaled, &s, &m);
    SvPrimBatchSetKind(IfDrawScope::TexturedKind());
    SvPrimBatchSetTextureFilter(1);
    SvPrimBatchSetTextureSurface(texture_);
    SvPrimBatchSetBlendMode(3);
    SvPrimBatchAddTexturedVertices(vertices_, 4, 4, &scaled);
}
