#include "tarn/if/IfPartsSprite.h"

#include <cstring>
#include <new>

#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfUtility.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqHeap.h"

namespace {

uint32_t scaleByte(uint32_t v, float f) {
    const float r = float(v) * f;
    return r <= 0.0f ? 0u : r >= 255.0f ? 255u : uint32_t(r);
}

// The first image's width of a texture (0 without one).
uint32_t firstImageWidth(const SvObject* texture) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!texture || !SvTextureLookup(texture, 0, &image, &clut) || !image)
        return 0;
    return SvTexImageGetWidth(image);
}

}  // namespace

uint32_t IfEffectiveColour(uint32_t word, float scale, float alphaScale, const SvVector* colour,
                           float alpha) {
    const float cx = colour ? colour->x : 1.0f, cy = colour ? colour->y : 1.0f,
                cz = colour ? colour->z : 1.0f;
    const uint32_t r = scaleByte(word & 0xFFu, scale * cx);
    const uint32_t g = scaleByte((word >> 8) & 0xFFu, scale * cy);
    const uint32_t b = scaleByte((word >> 16) & 0xFFu, scale * cz);
    const uint32_t a = scaleByte(word >> 24, alphaScale * alpha);
    return r | (g << 8) | (b << 16) | (a << 24);
}

// ---- IfPartsSprite ----

void IfPartsSprite::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    DrawSprite(colour, alpha);
}

IfParts* IfPartsSprite::CreateSameKind(int16_t idOffset) {
    SvSpriteObject* s = GetSprite();
    return new (std::nothrow)
        IfPartsSprite(int16_t(GetId() + idOffset), GetOwner(), s ? s->sprite : nullptr,
                      static_cast<SvTextureSurface*>(s ? s->texture : nullptr));
}

// ---- IfPartsTexSprite ----

IfPartsTexSprite::IfPartsTexSprite(int16_t id, IfProduct* owner, SvSprite* sprite,
                                   SvTextureSurface* texture)
    : IfPartsSizedSprite(id, owner, sprite, texture) {
    bindTexture(texture);
}

IfPartsTexSprite::~IfPartsTexSprite() {
    if (vertices_)
        YqFree(vertices_);
}

void IfPartsTexSprite::bindTexture(const SvObject* texture) {
    texture_ = texture;
    // Two quads for an image past 256 texels (the GE's widest texture span).
    const uint32_t want = firstImageWidth(texture) > 256 ? 192u : 96u;
    if (vertices_ && bufferSize_ == want)
        return;
    if (vertices_)
        YqFree(vertices_);
    vertices_ = static_cast<SvTexturedVertex*>(YqAlloc(want));
    bufferSize_ = vertices_ ? want : 0;
    if (vertices_)
        std::memset(vertices_, 0, want);
}

void IfPartsTexSprite::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!vertices_ || !texture_)
        return;
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!SvTextureLookup(texture_, imageIndex_, &image, &clut) || !image)
        return;
    const float tw = float(SvTexImageGetWidth(image)), th = float(SvTexImageGetHeight(image));
    if (tw <= 0.0f || th <= 0.0f)
        return;
    const uint32_t c = effectiveColour(colour, alpha);
    const float* r = GetSourceRect();
    const float w = GetWidth(), h = GetHeight();
    const float v0 = r[1] / th, v1 = r[3] / th;
    SvTexturedVertex* q = vertices_;
    if (bufferSize_ >= 192 && firstImageWidth(texture_) > 256 && w > 256.0f) {
        const float um = (r[0] + 256.0f) / tw;
        const float u0 = r[0] / tw, u1 = r[2] / tw;
        q[0] = {u0, v0, c, 0.0f, 0.0f, 0.0f};
        q[1] = {um, v0, c, 256.0f, 0.0f, 0.0f};
        q[2] = {u0, v1, c, 0.0f, h, 0.0f};
        q[3] = {um, v1, c, 256.0f, h, 0.0f};
        q[4] = {um, v0, c, 256.0f, 0.0f, 0.0f};
        q[5] = {u1, v0, c, w, 0.0f, 0.0f};
        q[6] = {um, v1, c, 256.0f, h, 0.0f};
        q[7] = {u1, v1, c, w, h, 0.0f};
        DrawTexturedQuads(q, 8, image, clut);
        return;
    }
    const float u0 = r[0] / tw, u1 = r[2] / tw;
    q[0] = {u0, v0, c, 0.0f, 0.0f, 0.0f};
    q[1] = {u1, v0, c, w, 0.0f, 0.0f};
    q[2] = {u0, v1, c, 0.0f, h, 0.0f};
    q[3] = {u1, v1, c, w, h, 0.0f};
    DrawTexturedQuads(q, 4, image, clut);
}

IfParts* IfPartsTexSprite::CreateSameKind(int16_t idOffset) {
    SvSpriteObject* s = GetSprite();
    auto* t = new (std::nothrow)
        IfPartsTexSprite(int16_t(GetId() + idOffset), GetOwner(), s ? s->sprite : nullptr, nullptr);
    if (t)
        t->bindTexture(texture_);
    return t;
}

IfParts* IfPartsTexSprite::Clone(int16_t idOffset) {
    IfParts* copy = IfParts::Clone(idOffset);
    if (auto* t = dynamic_cast<IfPartsTexSprite*>(copy)) {
        t->SetImageIndex(imageIndex_);
        t->SetPartWidth(GetWidth());
        t->SetPartHeight(GetHeight());
    }
    return copy;
}

// ---- IfPartsFaceSprite ----

IfPartsFaceSprite::~IfPartsFaceSprite() {
    forget();
}

void IfPartsFaceSprite::forget() {
    bindTexture(nullptr);
    if (faceTexture_)
        faceTexture_->Release();
    faceTexture_ = nullptr;
    textureId_ = 0;
}

void IfPartsFaceSprite::SetFaceTexture(int32_t memberKind, int32_t number) {
    forget();
    char directory[128];
    char name[128];
    if (!IfUtility::GetFaceTextureName(memberKind, number, directory, sizeof(directory), name,
                                       sizeof(name)))
        return;
    if (IfServer* server = IfServer::GetInstance())
        textureId_ = server->LoadTexture(directory, name);
}

void IfPartsFaceSprite::Draw(const SvVector* colour, float alpha) {
    if (!GetTextureObject() && textureId_) {
        IfServer* server = IfServer::GetInstance();
        ResourceServer* rs = ResourceServer::GetInstance();
        auto* chunk =
            static_cast<SvChunkHeader*>(server ? server->GetLoadedTexture(textureId_) : nullptr);
        const uint32_t size = chunk && rs ? rs->GetDataSize(textureId_) : 0;
        if (!chunk || size < 32 || !SvChunkCheckTree(chunk, size))
            return;  // not loaded yet (or not a texture image): blank this frame
        SvTexture* texture = SvTextureCreateFromChunk(chunk);
        if (!texture || texture->count <= 0) {
            if (texture)
                texture->Release();
            textureId_ = 0;  // the image's fault was reported once; it is not retried
            return;
        }
        faceTexture_ = texture;
        bindTexture(texture);
    }
    if (GetTextureObject())
        IfPartsTexSprite::Draw(colour, alpha);
}

// ---- IfPartsModelSprite ----

void IfPartsModelSprite::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    SvMatrix m;
    worldMatrix(&m);
    SvMatrix s;
    SvMtxIdentity(&s);
    s.m[0][0] = scale_.x;
    s.m[1][1] = scale_.y;
    s.m[2][2] = scale_.z;
    SvMatrix scaled;
    SvMtxMultiply(&scaled, &s, &m);
    DrawSprite(nullptr, alpha, &scaled);
}

// ---- IfPartsRect ----

IfPartsRect::IfPartsRect(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
    : IfPartsSizedSprite(id, owner, sprite, texture) {
    vertices_ = static_cast<SvColouredVertex*>(YqAlloc(64));
    if (vertices_)
        std::memset(vertices_, 0, 64);
}

IfPartsRect::~IfPartsRect() {
    if (vertices_)
        YqFree(vertices_);
}

void IfPartsRect::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!vertices_ || GetWidth() <= 0.0f || GetHeight() <= 0.0f)
        return;
    DrawRect(vertices_, effectiveColour(colour, alpha), GetWidth(), GetHeight());
}

IfParts* IfPartsRect::CreateSameKind(int16_t idOffset) {
    return new (std::nothrow)
        IfPartsRect(int16_t(GetId() + idOffset), GetOwner(), nullptr, nullptr);
}

IfParts* IfPartsRect::Clone(int16_t idOffset) {
    IfParts* copy = IfParts::Clone(idOffset);
    if (auto* r = dynamic_cast<IfPartsRect*>(copy)) {
        r->SetPartWidth(GetWidth());
        r->SetPartHeight(GetHeight());
    }
    return copy;
}
