/*
 * Draws the picture parts, from sprite animations and textured or plain rectangles to talk
 * pictures and a canvas that holds its children's rendering. The textured kinds share bindTexture,
 * which sets the texture and a vertex buffer to match, and their Draw fills that buffer anew at
 * each call. A face asks for its texture in SetFaceTexture and binds it in a later Draw, once the
 * data has arrived. A canvas needs SetupCanvas first; UpdateTransform then records where its quad
 * goes, and Draw renders the children if a redraw was requested before it shows the quad.
 */
#include "tarn/if/IfPartsSprite.h"

#include <cstring>
#include <new>

#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfOffscreenDrawScope.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfUtility.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqHeap.h"

namespace {

// Multiplies, drops the fraction and clamps to 0..255: 101 at 0.5 gives 50, 200 at 1.5 gives 255.
// The clamp keeps a channel from spilling into its neighbour when the word is packed.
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

// Red sits in the lowest byte and alpha in the highest; a null colour counts as white. For
// example, 0x80FF8040 with scale 0.5, alphaScale 1 and alpha 0.5 becomes 0x407F4020.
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
    return new (std::nothrow) IfPartsSprite(int16_t(GetId() + idOffset), GetOwner(),
                                            s ? s->sprite : nullptr, s ? s->texture : nullptr);
}

// ---- IfPartsTexSprite ----

IfPartsTexSprite::IfPartsTexSprite(int16_t id, IfProduct* owner, SvSprite* sprite,
                                   SvObject* texture)
    : IfPartsSizedSprite(id, owner, sprite, texture) {
    bindTexture(texture);
}

IfPartsTexSprite::~IfPartsTexSprite() {
    if (vertices_)
        YqFree(vertices_);
}

// The buffer holds four vertices in 96 bytes or eight in 192, and is replaced only when the needed
// size changes. A null texture counts as width 0 and takes the small one. After a failed
// allocation the size is 0 and Draw finds no buffer.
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
    // Both sizes are divisors for the texture coordinates below.
    if (tw <= 0.0f || th <= 0.0f)
        return;
    const uint32_t c = effectiveColour(colour, alpha);
    const float* r = GetSourceRect();
    const float w = GetWidth(), h = GetHeight();
    const float v0 = r[1] / th, v1 = r[3] / th;
    SvTexturedVertex* q = vertices_;
    // The buffer size is tested because eight vertices are written. A part no wider than 256 needs
    // no second quad, as that one runs from x = 256 to w. With a 512-texel image, a source from 0
    // to 480 and w = 480, the quads meet at u = 0.5 and end at u = 0.9375.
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
    // The texture is bound here instead of going through the constructor, since it is held as a
    // pointer to const. Both parts then show the same texture, each with its own vertex buffer.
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
    // Unbinding comes before the release, so the base never keeps a pointer to a texture that may
    // be gone.
    bindTexture(nullptr);
    if (faceTexture_)
        faceTexture_->Release();
    faceTexture_ = nullptr;
    textureId_ = 0;
}

void IfPartsFaceSprite::SetFaceTexture(int32_t memberKind, int32_t number) {
    // The former face is dropped first, so when no name is found the part goes blank and does not
    // go on showing the old one.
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
    // While an id is held and no texture is bound, each Draw asks the server again. Once a texture
    // is bound this block is skipped.
    if (!GetTextureObject() && textureId_) {
        IfServer* server = IfServer::GetInstance();
        ResourceServer* rs = ResourceServer::GetInstance();
        auto* chunk =
            static_cast<SvChunkHeader*>(server ? server->GetLoadedTexture(textureId_) : nullptr);
        const uint32_t size = chunk && rs ? rs->GetDataSize(textureId_) : 0;
        // The size and the chunk tree are checked before the texture is built from the data. A
        // failure here keeps the id, so the next Draw tries again.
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

namespace {
// `out` = scale (x, y, z) then `world`.
void scaleFirst(const SvMatrix& world, const SvVector& scale, SvMatrix* out) {
    // Scaling first means the part grows about its own origin and its place stays put: with scale
    // 2 and a world x of 100, a local x of 10 lands at 120, not 220.
    SvMatrix s;
    SvMtxIdentity(&s);
    s.m[0][0] = scale.x;
    s.m[1][1] = scale.y;
    s.m[2][2] = scale.z;
    SvMtxMultiply(out, &s, &world);
}
}  // namespace

void IfPartsModelSprite::Draw(const SvVector* colour, float alpha) {
    // The base's Draw is called directly, because IfPartsSprite::Draw would also draw the sprite
    // unscaled. The sprite itself gets the inherited alpha but a null colour.
    IfParts::Draw(colour, alpha);
    SvMatrix m;
    worldMatrix(&m);
    SvMatrix scaled;
    scaleFirst(m, scale_, &scaled);
    DrawSprite(nullptr, alpha, &scaled);
}

// ---- IfPartsTalkItem ----

namespace {
const IfTalkItemHooks* g_talkItemHooks = nullptr;
}

void IfPartsTalkItem::SetHooks(const IfTalkItemHooks* hooks) {
    g_talkItemHooks = hooks;
}

IfPartsTalkItem::IfPartsTalkItem(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : IfPartsSpriteBase(id, owner, sprite, texture) {
    const IfTalkItemHooks* h = g_talkItemHooks;
    // A table counts only with all five entries filled, so later calls need no checks of their
    // own. hooks_ is set only together with item_, which is why the other methods test item_
    // alone.
    if (h && h->create && h->destroy && h->load && h->setColour && h->draw)
        item_ = h->create();
    if (item_)
        hooks_ = h;
}

IfPartsTalkItem::~IfPartsTalkItem() {
    // The part's own table is used, so an item goes back to the hooks that made it even if
    // SetHooks has installed others since.
    if (item_)
        hooks_->destroy(item_);
}

int IfPartsTalkItem::LoadItem(uint64_t resource) {
    if (!item_)
        return 0;
    return hooks_->load(item_, resource) ? 1 : 0;
}

void IfPartsTalkItem::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!item_)
        return;
    // The clamp keeps the product within a byte; an alpha of 1.5 would give 382 and lose its top
    // bit in the shift.
    const float a = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    // The walk's alpha replaces the alpha byte of the part's colour and is not multiplied with it:
    // 0.5 gives 127.
    hooks_->setColour(item_, (GetColour() & 0x00FFFFFFu) | (uint32_t(a * 255.0f) << 24));
    SvMatrix m;
    worldMatrix(&m);
    SvMatrix scaled;
    scaleFirst(m, scale_, &scaled);
    hooks_->draw(item_, IfManager::IsSlgActive() ? 1 : 0, &scaled);
}

// ---- IfPartsRect ----

IfPartsRect::IfPartsRect(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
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
    // No sprite or texture is handed on, as the rectangle is drawn from its colour and size alone.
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

// ---- IfPartsCanvasSprite ----

namespace {

constexpr int32_t kCanvasFormat = int32_t(0xF6000007u);
constexpr uint16_t kCanvasPriority = 127;
constexpr uint16_t kAfterCanvasPriority = 107;

void setPriority(uint16_t priority) {
    if (SvEnv* env = SvGetCurrentEnv())
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env))
            attr->sortWord = priority;
}

}  // namespace

IfPartsCanvasSprite::~IfPartsCanvasSprite() {
    // The quad is freed apart from release(), which SetupCanvas also calls and after which the
    // quad is used again.
    release();
    if (quad_)
        YqFree(quad_);
}

void IfPartsCanvasSprite::release() {
    if (canvas_)
        canvas_->Release();
    if (env_)
        env_->Release();
    if (screen_)
        screen_->Release();
    canvas_ = nullptr;
    env_ = nullptr;
    screen_ = nullptr;
}

void IfPartsCanvasSprite::SetupCanvas(uint32_t width, uint32_t height) {
    release();
    canvasWidth_ = width;
    canvasHeight_ = height;
    if (!quad_)
        quad_ = static_cast<SvTexturedVertex*>(YqAlloc(96));
    canvas_ = new (std::nothrow) SvTexture(width, height, kCanvasFormat, nullptr, 0);
    screen_ = new (std::nothrow) SvScreen();
    env_ = new (std::nothrow) SvEnv(1);
    // One failure undoes the whole set. Draw then finds no canvas and returns before it touches
    // the batch.
    if (!quad_ || !canvas_ || canvas_->IsFailed() || !screen_ || !env_) {
        release();
        return;
    }
    env_->screen = screen_;
    // The canvas origin at the canvas centre, the parts in front. The graphics layer's
    // orthographic projection maps the view origin to the display's middle, so the view
    // moves it there (the no-camera attribute would skip the view and is not set).
    SvMtxIdentity(&env_->view);
    // With a display 480 wide and a canvas 256 wide this is 128 - 240 = -112.
    env_->view.m[3][0] = float(width) / 2.0f - SvGetDisplayWidth() / 2.0f;
    env_->view.m[3][1] = float(height) / 2.0f - SvGetDisplayHeight() / 2.0f;
    env_->view.m[3][2] = -100.0f;
    SvProjection::SetType(&screen_->projection, 1);
    SvProjection::SetFov(&screen_->projection, 0.0f);
    SvProjection::SetCenter(&screen_->projection, float(width) / 2.0f, float(height) / 2.0f);
    SvViewport::SetRect(&screen_->viewport, 0.0f, 0.0f, float(width), float(height));
    // The children are drawn into the canvas only.
    SetFlag(kIfOwnChildren);
}

void IfPartsCanvasSprite::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    // This method ends by overwriting the local position, so the real one is saved at the first
    // call and put back at each later one. saved_ is not cleared again, so a position set from
    // outside after the first call is replaced by the saved one.
    if (!saved_) {
        savedLocal_ = GetPosition();
        saved_ = 1;
    } else {
        SetPosition(savedLocal_.x, savedLocal_.y, savedLocal_.z);
    }
    IfPartsTexSprite::UpdateTransform(parent, parentAngle);
    // The children are placed from the canvas origin.
    savedWorld_ = GetWorldPosition();
    // The real world position has been kept for Draw, which places the quad with it. The children
    // see an origin of zero with the same depth.
    setWorldPosition({0.0f, 0.0f, savedWorld_.z, 1.0f});
    const SvVector& pivot = GetPivotOffset();
    SetPosition(-pivot.x, -pivot.y, -pivot.z);
}

void IfPartsCanvasSprite::renderChildren() {
    const int32_t key = GetLocatorKey();
    const int32_t node = GetLocatorNode();
    // These settings hold for the walk alone: the children are opened to it, the canvas part is
    // kept from drawing itself, and the locator is taken off. All are put back below.
    ClearFlag(kIfOwnChildren);
    SetFlag(kIfNoDraw);
    SetLocator(0, -1);
    SvEnv* screenEnv = SvGetCurrentEnv();
    {
        IfOffscreenDrawScope scope(env_, canvas_);
        Accept(&scope);
    }
    // The inner block has ended the scope by now, so the screen's environment is set after the
    // scope's own clean-up.
    SvSetCurrentEnv(screenEnv);
    SetLocator(key, node);
    ClearFlag(kIfNoDraw);
    SetFlag(kIfOwnChildren);
}

void IfPartsCanvasSprite::Draw(const SvVector*, float alpha) {
    if (!canvas_ || !env_ || !quad_)
        return;
    // An open batch is closed before the priority and the environment change; the state is
    // remembered so that a batch can be opened again for the parts that follow.
    const bool batchOpen = SvPrimBatchIsOpen() != 0;
    SvPrimBatchEnd();
    setPriority(kCanvasPriority);
    if (redraw_) {
        renderChildren();
        redraw_ = 0;
    }
    const float w = GetWidth(), h = GetHeight();
    const float cw = float(canvasWidth_), ch = float(canvasHeight_);
    // Only the alpha of the part's colour is used; the quad stays white so that the rendered
    // children keep their colours.
    const auto a = uint32_t(float(GetColour() >> 24) * alpha);
    const uint32_t c = 0x00FFFFFFu | ((a > 255 ? 255u : a) << 24);
    const float x = savedWorld_.x, y = savedWorld_.y, z = savedWorld_.z - 50.0f;
    // The corners are already in world space, hence the identity matrix below. A part smaller than
    // its canvas shows the upper left portion: a width of 100 on a canvas of 256 ends at u =
    // 0.390625.
    quad_[0] = {0.0f, 0.0f, c, x, y, z};
    quad_[1] = {w / cw, 0.0f, c, x + w, y, z};
    quad_[2] = {0.0f, h / ch, c, x, y + h, z};
    quad_[3] = {w / cw, h / ch, c, x + w, y + h, z};
    SvMatrix identity;
    SvMtxIdentity(&identity);
    if (SvPrimBatchBegin(2)) {
        SvPrimBatchSetTextureFilter(1);
        SvPrimBatchSetKind(3);
        SvPrimBatchSetTextureSurface(canvas_);
        SvPrimBatchSetBlendMode(3);
        SvPrimBatchAddTexturedVertices(quad_, 4, 4, &identity);
        SvPrimBatchEnd();
    }
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::SetMatrix(env, &identity);
    setPriority(kAfterCanvasPriority);
    if (batchOpen)
        SvPrimBatchBegin(2);
}
