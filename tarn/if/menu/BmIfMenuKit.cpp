/*
 * Makes the front-end menus' sprites, textures and parts, and wraps their calls to the interface
 * manager, the pad and the resource server. A file image is checked as a chunk tree before
 * anything is made from it, and BmIfSpriteSet holds the results until Clear. BmIfMenuFactory turns
 * a description into a part; BmIfMakePart adds the attaching and the first scene. The open and
 * close helpers drive a part by its closed flag and its state. A helper that finds no server,
 * manager or pad returns a plain default.
 */
#include "tarn/if/menu/BmIfMenuKit.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfProduct.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// The size is compared with the header first, since the tree check and the tag test both work on
// that header. The tag must have four characters. The result points into the caller's image;
// nothing is copied here.
const SvChunkHeader* chunkOf(const void* data, uint32_t size, const char* tag) {
    auto* chunk = static_cast<const SvChunkHeader*>(data);
    if (!chunk || size < sizeof(SvChunkHeader) || !SvChunkCheckTree(chunk, size))
        return nullptr;
    for (int i = 0; i < 4; ++i)
        if (chunk->tag[i] != tag[i])
            return nullptr;
    return chunk;
}

// Both outputs are written on every path, so a failed lookup leaves null and 0 instead of old
// values. An image of size 0 counts as a failure.
bool resourceImage(uint64_t id, const void** data, uint32_t* size) {
    ResourceServer* rs = ResourceServer::GetInstance();
    *data = rs && id ? rs->GetData(id) : nullptr;
    *size = rs && id ? rs->GetDataSize(id) : 0;
    return *data && *size;
}

BmPad* routedPad() {
    return g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
}

}  // namespace

// ---- sprite sets ----

BmIfSpriteSet::~BmIfSpriteSet() {
    Clear();
}

void BmIfSpriteSet::Clear() {
    // The surface goes before the texture it was made from.
    if (surface_)
        SvTextureSurfaceDestroy(surface_, 1);
    if (texture_)
        texture_->Release();
    if (sprite_)
        sprite_->Release();
    // Nulled so that a second Clear, such as the one from the destructor, releases nothing twice,
    // and so that the Make functions accept new data.
    surface_ = nullptr;
    texture_ = nullptr;
    sprite_ = nullptr;
}

bool BmIfSpriteSet::MakeSprite(const void* data, uint32_t size) {
    const SvChunkHeader* chunk = chunkOf(data, size, "HSPR");
    // A set that already has a sprite refuses another until Clear; otherwise the held one would be
    // overwritten and leaked.
    if (!chunk || sprite_)
        return false;
    auto* sprite = new (std::nothrow) SvSprite(const_cast<SvChunkHeader*>(chunk));
    // The constructor reports bad data through IsFailed, so the object exists and still has to be
    // released.
    if (sprite && sprite->IsFailed()) {
        sprite->Release();
        sprite = nullptr;
    }
    sprite_ = sprite;
    return sprite_ != nullptr;
}

bool BmIfSpriteSet::MakeTexture(const void* data, uint32_t size) {
    auto* chunk = static_cast<const SvChunkHeader*>(data);
    if (texture_ || !chunk || size < sizeof(SvChunkHeader) || !SvChunkCheckTree(chunk, size))
        return false;
    SvTexture* t = SvTextureCreateFromChunk(chunk);
    // Entry 0 is used below, so a texture without entries is dropped here.
    if (t && (t->IsFailed() || t->count <= 0)) {
        t->Release();
        t = nullptr;
    }
    if (!t)
        return false;
    surface_ = SvTextureSurfaceCreateFromTexture(t, 0);
    texture_ = t;
    return surface_ != nullptr;
}

bool BmIfSpriteSet::MakeSpriteFromResource(uint64_t id) {
    const void* data = nullptr;
    uint32_t size = 0;
    return resourceImage(id, &data, &size) && MakeSprite(data, size);
}

bool BmIfSpriteSet::MakeTextureFromResource(uint64_t id) {
    const void* data = nullptr;
    uint32_t size = 0;
    return resourceImage(id, &data, &size) && MakeTexture(data, size);
}

bool BmIfSpriteSet::MakeSpriteFromSlot(int32_t slot) {
    IfServer* server = IfServer::GetInstance();
    return server && MakeSpriteFromResource(server->GetTextureId(slot));
}

bool BmIfSpriteSet::MakeTextureFromSlot(int32_t slot) {
    IfServer* server = IfServer::GetInstance();
    return server && MakeTextureFromResource(server->GetTextureId(slot));
}

// ---- parts ----

BmIfValueGauge::BmIfValueGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : IfParts(id, owner, kIfKindGauge, sprite, texture) {}

// With a maximum of 4 and a motion that ends at frame 60, value 3 shows frame 3 / 4 x 60 = 45. The
// value is stored before the checks, so GetUserValue returns it even when no sprite can show it. A
// maximum of 0 would divide by zero and moves nothing. The value is not clamped to the maximum.
void BmIfValueGauge::SetUserValue(int32_t value) {
    value_ = value;
    SvSpriteObject* s = GetSprite();
    if (!s || !s->sprite || maximum_ == 0)
        return;
    const float end = SvSprite::GetLastFrameOfMotion(s->sprite, s->scene, s->motion);
    SetAnimationFrame(float(value) / float(maximum_) * end);
}

void BmIfMenuSprite::AdvanceAnimation() {
    SvSpriteObject* s = GetSprite();
    if (s && s->sprite) {
        IfPartsSprite::AdvanceAnimation();
        return;
    }
    // Read before OnStateEnd, so the message names the state that ended even if that call moves
    // the part on to another.
    const int32_t ended = GetState();
    OnStateEnd();
    IfMessage m(kIfMsgStateEnd);
    m.sub = ended;
    Notify(&m);
}

IfParts* BmIfMenuFactory::CreateSprite(const IfPartsDesc& d) {
    if (d.texture && !d.sprite)
        return new (std::nothrow) IfPartsTexSprite(d.id, d.owner, nullptr, d.texture);
    return new (std::nothrow) BmIfMenuSprite(d.id, d.owner, d.sprite, d.texture);
}

IfParts* BmIfMenuFactory::CreateNumber(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsFontNumber(d.id, d.owner, nullptr, nullptr);
}

IfParts* BmIfMenuFactory::CreateText(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsFontText(d.id, d.owner, nullptr, nullptr);
}

IfParts* BmIfMenuFactory::CreateValue(const IfPartsDesc& d) {
    return new (std::nothrow) BmIfValueGauge(d.id, d.owner, d.sprite, d.texture);
}

bool BmIfModelSpriteSet(int32_t slot, int32_t set, SvSprite** sprite, SvTextureSurface** texture) {
    *sprite = nullptr;
    *texture = nullptr;
    IfServer* server = IfServer::GetInstance();
    auto* model =
        server ? dynamic_cast<KdMlxResource*>(server->GetResourceContainer(slot)) : nullptr;
    if (!model)
        return false;
    // The object is held as a plain SvObject, so its tag is compared before the cast. The sprite
    // alone decides the result; a missing texture is not a failure.
    SvObject* s = model->GetPart(wj_multimodel::kSprites, set);
    *sprite = s && std::memcmp(s->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(s) : nullptr;
    *texture = model->GetSpriteSurface(set);
    return *sprite != nullptr;
}

bool BmIfOpenPart(IfParts* part) {
    if (!part || !part->HasFlag(kIfClosed) || part->GetState() == 1)
        return false;
    // With the closed flag gone, a second call is refused by the test above and cannot restart the
    // opening motion.
    part->ClearFlag(kIfClosed);
    part->SetState(1);
    part->SetFlag(kIfPlaying);
    return true;
}

bool BmIfClosePart(IfParts* part) {
    if (!part || part->HasFlag(kIfClosed) || part->GetState() == 2)
        return false;
    part->SetState(2);
    part->SetFlag(kIfPlaying);
    return true;
}

void BmIfPlayIdle(IfParts* part, int32_t motion) {
    if (!part)
        return;
    part->SetStateMotion(0, motion);
    part->SetState(0);
    part->SetFlag(kIfPlaying);
}

void BmIfSetInOut(IfParts* part) {
    if (!part)
        return;
    for (int s = 0; s < 3; ++s)
        part->SetStateMotion(s, s);
}

IfParts* BmIfMakePart(IfPartsFactory* factory, int slot, int16_t id, IfProduct* owner,
                      SvSprite* sprite, SvTextureSurface* texture, IfParts* parent, int32_t node,
                      int32_t scene) {
    if (!factory)
        return nullptr;
    const IfPartsDesc desc{id, owner, sprite, texture, sprite ? 100 : 0};
    IfParts* p = factory->Create(slot, desc);
    if (!p)
        return nullptr;
    if (parent)
        p->Attach(parent, node, 0);
    if (scene >= 0)
        p->SetAnimation(scene);
    return p;
}

SvVector BmIfNodeAxisScale(IfParts* part, int32_t node) {
    SvVector scale{1.0f, 1.0f, 1.0f, 1.0f};
    SvSpriteObject* s = part ? part->GetSprite() : nullptr;
    const int i = s && s->sprite ? s->sprite->FindNodeIndex(s->scene, uint32_t(node)) : -1;
    if (i < 0)
        return scale;
    s->Update();
    const SvAffine2D* m = nullptr;
    if (const SvSpriteNodeState* full = s->GetNodeState(i))
        m = &full->combined;
    else if (const SvSpriteLiteNodeState* lite = s->GetLiteNodeState(i))
        m = &lite->combined;
    if (m) {
        // A 2D node matrix: its z axis keeps length 1.
        scale.x = std::hypot(m->m[0][0], m->m[0][1]);
        // The length of a row does not depend on rotation: a node doubled in size and turned by 30
        // degrees has a row of about (1.73, 1), whose length is 2.
        scale.y = std::hypot(m->m[1][0], m->m[1][1]);
    }
    return scale;
}

const char* BmIfPartText(IfParts* part) {
    auto* t = dynamic_cast<IfPartsTextBase*>(part);
    return t ? t->GetText() : nullptr;
}

bool BmIfSetPartText(IfParts* part, const char* text) {
    auto* t = dynamic_cast<IfPartsTextBase*>(part);
    if (!t)
        return false;
    t->SetText(text);
    return true;
}

bool BmIfSetPartTextColour(IfParts* part, uint32_t colour) {
    // This cast is narrower than the one in BmIfSetPartText: a text part that is not font text
    // takes a text but returns false for a colour.
    auto* t = dynamic_cast<IfPartsFontText*>(part);
    if (!t)
        return false;
    t->SetTextColour(colour);
    return true;
}

// ---- messages ----

int BmIfSendFirstManager(IfMessage* message) {
    IfManager* manager = IfGetRequestManager();
    return manager ? manager->OnMessage(nullptr, message) : 0;
}

int BmIfSendToProduct(int32_t id, int32_t product) {
    // The message lives on the stack, so the receiver may use it only during the call.
    IfMessage m(id);
    m.arg = product;
    return BmIfSendFirstManager(&m);
}

bool BmIfIsProductStarting(int32_t id) {
    // Made and attached, but not yet handed over (message 15 clears its 0x40).
    IfManager* manager = IfGetRequestManager();
    IfParts* root = manager ? manager->FindChildById(id) : nullptr;
    return root && root->HasFlag(kIfHidden);
}

// ---- pad ----

uint32_t BmIfPadPressed() {
    BmPad* pad = routedPad();
    return pad ? pad->GetPressed() : 0;
}

uint32_t BmIfPadRepeat() {
    BmPad* pad = routedPad();
    return pad ? pad->GetRepeat() : 0;
}

bool BmIfConfirmSwapped() {
    KdSettings* s = KdSystemGetSettings();
    return s && s->words[kKdSettingConfirmButton] != 0;
}

// ---- resources ----

uint64_t BmIfLoadResource(int32_t kind, const char* folder, const char* file) {
    const uint64_t id = RcsvCreateResource(kind, folder, file);
    if (id)
        RcsvEnableResource(id);
    return id;
}

int32_t BmIfResourceStatus(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    // Without a server or an id the answer is failed, not loading, so a caller that polls stops
    // waiting.
    return rs && id ? rs->GetResourceStatus(id) : kBmIfStatusFailed;
}

void BmIfDropResource(uint64_t& id) {
    if (!id)
        return;
    // Undoes BmIfLoadResource in reverse: disable, then destroy. The id is cleared even without a
    // server, so a second call returns at once.
    if (ResourceServer* rs = ResourceServer::GetInstance()) {
        rs->DisableResource(id);
        rs->DestroyResource(id);
    }
    id = 0;
}

IfParts* BmIfPart(IfProduct* product, int32_t id) {
    IfParts* p = product ? product->GetParts(id) : nullptr;
    // The result of the lookup is checked again: the root, or a part with another id, counts as
    // none.
    return p && p != product->GetRoot() && p->GetId() == id ? p : nullptr;
}

void BmIfReleaseTree(IfParts* part) {
    if (!part)
        return;
    // Only a flag is set and nothing is unlinked, so the child list stays whole while the
    // recursion walks it. A null part is accepted, which lets callers pass a lookup result
    // directly.
    part->SetFlag(kIfReleased);
    for (const IfNodeList::Cell* c = part->GetChildren().GetHead(); c; c = c->next)
        BmIfReleaseTree(c->item ? c->item->AsParts() : nullptr);
}
