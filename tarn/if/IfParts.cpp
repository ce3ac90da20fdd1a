/*
 * Places, animates, times and draws one interface part. UpdateTransform steps a playing part's
 * animation, then derives the world position and angle from the parent's; the draw helpers build
 * their matrix from that result, so transforms come before draws and parents before children. A
 * motion that runs out or a timer that reaches zero updates the part first and tells the product
 * through Notify afterwards. The constructor files the part under the server root and, if it has a
 * free slot, in the server's cache; the destructor takes it out again. Drawing goes to the batch
 * while the IfManager mode is on, otherwise to the current environment.
 */
#include "tarn/if/IfParts.h"

#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfProduct.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

// Falls back to a step of 1.0 without settings, so timers and animations still move.
float IfFrameTime() {
    const KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// The cast is valid only because the four tag bytes are compared first.
SvTextureSurface* IfTextureSurfaceOf(SvObject* texture) {
    return texture && std::memcmp(texture->tag, "HTSF", 4) == 0
               ? static_cast<SvTextureSurface*>(texture)
               : nullptr;
}

// Both inputs are read before anything is written, so out and in may be the same vector, as in
// UpdateTransform. With s = 1 and c = 0, (3, 2) becomes (-2, 3).
void IfRotateZ(SvVector* out, const SvVector* in, int32_t angle) {
    float s, c;
    SvSinCos(&s, &c, angle);
    const float x = in->x, y = in->y;
    out->x = c * x - s * y;
    out->y = s * x + c * y;
    out->z = in->z;
    out->w = in->w;
}

namespace {

// The product root that holds the part's cache block: the owner's root, climbing through the
// owners of roots that are not product roots.
IfParts* blockRoot(const IfProduct* owner) {
    IfParts* r = owner ? owner->GetRoot() : nullptr;
    // The guard ends the climb after 64 steps should the owners form a loop; the kind test below
    // then turns a part that is no product root into null.
    for (int guard = 0; r && r->GetKind() != kIfKindRoot && guard < 64; ++guard)
        r = r->GetOwner() ? r->GetOwner()->GetRoot() : nullptr;
    return r && r->GetKind() == kIfKindRoot ? r : nullptr;
}

}  // namespace

// The root itself sits at its own id, so the parts of its block start one further on: with root id
// 100, part id 0 gets slot 101 and part id 5 gets slot 106. The owner is read here, so it must
// still exist whenever this is called.
int32_t IfParts::CacheSlot() const {
    if (kind_ == kIfKindRoot || !owner_)
        return -1;
    IfParts* root = blockRoot(owner_);
    if (!root)
        return -1;
    const int32_t base = root->GetId();
    if (base < 0 || id_ < 0 || id_ > owner_->GetIdCount())
        return -1;
    const int32_t slot = base + id_ + 1;
    return slot < IfServer::kCacheSlots ? slot : -1;
}

IfParts::IfParts(int16_t id, IfProduct* owner, int32_t kind, SvSprite* sprite, SvObject* texture)
    : id_(id), owner_(owner), kind_(kind) {
    if (owner)
        ownerSerial_ = owner->GetSerial();
    if (sprite) {
        // The flag records that sprite data was passed in, not that an instance exists: sprite_
        // can still be null, so test the pointer before use.
        flags_ |= kIfHasSprite;
        sprite_ = NewSpriteInstance(sprite, texture);
    }
    IfServer* server = IfServer::GetInstance();
    if (server && server->GetServerRoot())
        server->GetServerRoot()->AddChild(this);
    if (server && owner && owner->GetRoot() && kind != kIfKindRoot) {
        const int32_t slot = CacheSlot();
        if (slot >= 0) {
            IfParts* held = server->GetCache(slot);
            // The first part to take a slot keeps it, and a later one with the same id lives on
            // uncached. Only a holder flagged as released is replaced.
            if (held && !held->HasFlag(kIfReleased))
                YqPrintWarning("IfParts: Cash ID Duplicate Error.");
            else
                server->SetCache(slot, this);
        }
    }
}

IfParts::~IfParts() {
    StopTimer();
    // Children go first, while this part and its product's root are still whole.
    DeleteChildren();
    IfServer* server = IfServer::GetInstance();
    if (server) {
        if (kind_ == kIfKindRoot) {
            // The slot is emptied only while it still names this part, since a successor may
            // already have taken it.
            if (id_ >= 0 && server->GetCache(id_) == this)
                server->SetCache(id_, nullptr);
        } else {
            const int32_t slot = CacheSlot();
            if (slot >= 0) {
                if (server->GetCache(slot) == this)
                    server->SetCache(slot, nullptr);
                else if (!HasFlag(kIfReleased))
                    YqPrintWarning("IfParts: Cash ID Difference Error.");
            }
        }
    }
    // A product root that goes unlinks itself from its product.
    if (kind_ == kIfKindRoot && owner_ && owner_->GetRoot() == this)
        owner_->ClearRoot();
    // A parent that is deleting its children has already cleared this link, so the unlinking
    // matters only for a part deleted on its own.
    if (GetParent())
        GetParent()->RemoveChild(this);
    if (sprite_)
        sprite_->Release();
    sprite_ = nullptr;
}

// Gives null when the allocation fails or the instance reports failure, so callers must accept a
// part without a sprite.
SvSpriteObject* IfParts::NewSpriteInstance(SvSprite* sprite, SvObject* texture) {
    auto* instance = new (std::nothrow) SvSpriteObject(sprite, texture, 0);
    // Without an object manager the instance fails and nothing would ever delete it.
    if (instance && instance->IsFailed()) {
        static bool warned = false;
        if (!warned)
            YqPrintWarning("IfParts: no sprite instance without an object manager.");
        warned = true;
        delete instance;
        instance = nullptr;
    }
    return instance;
}

void IfParts::SetName(const char* name) {
    // Clearing all 16 bytes and copying at most 15 keeps the name terminated; a null name leaves
    // it empty.
    std::memset(name_, 0, sizeof(name_));
    if (name)
        std::strncpy(name_, name, sizeof(name_) - 1);
}

IfParts* IfParts::GetParentParts() const {
    return GetParent() ? GetParent()->AsParts() : nullptr;
}

int IfParts::Notify(IfMessage* message) {
    return owner_ ? owner_->OnMessage(this, message) : 0;
}

// Position and locator offset are added first and then turned by the parent's angle. With a parent
// at (100, 50) and angle 0, position (10, 5) and offset (2, 0) give (112, 55). The part's own
// angle does not move it; it goes into the world angle that its drawing uses.
void IfParts::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    if (flags_ & kIfPlaying) {
        flags_ |= kIfDirty;
        AdvanceAnimation();
    }
    if (locator_[0] != 0)
        GetLocatorOffset(&pivot_, locator_);
    else
        pivot_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector local{position_.x + pivot_.x, position_.y + pivot_.y, position_.z + pivot_.z, 1.0f};
    if (parentAngle != 0)
        IfRotateZ(&local, &local, parentAngle);
    worldPosition_ = {parent->x + local.x, parent->y + local.y, parent->z + local.z, 1.0f};
    worldAngle_ = angle_ + parentAngle;
}

void IfParts::Draw(const SvVector*, float) {
    if (flags_ & kIfDebug)
        SvPrint(worldPosition_.x, worldPosition_.y, "Debug!");
}

int IfParts::Update() {
    IfMessage m(kIfMsgUpdate);
    const int r = Notify(&m);
    // The pad moves a debug part only when the product answers the update message with 0, which is
    // also the answer for a part without an owner.
    if (r == 0 && (flags_ & kIfDebug))
        DebugDrag();
    return r;
}

int IfParts::DebugDrag() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    if (!pad)
        return 0;
    // The cast drops fractions: an axis at 0.5 gives 2.5 and moves the part by 2, and one below
    // 0.2 in size does not move it.
    position_.x += float(int32_t(pad->GetAxis(1) * 5.0f));
    position_.y += float(int32_t(-pad->GetAxis(2) * 5.0f));
    flags_ |= kIfDirty;
    return 0;
}

// The copy's constructor files it in the cache under the new id, so an offset of 0 meets the slot
// of a cached source and draws the duplicate warning. Clone calls this virtually, so a derived
// kind can supply its own object.
IfParts* IfParts::CreateSameKind(int16_t idOffset) {
    SvSprite* data = sprite_ ? sprite_->sprite : nullptr;
    SvObject* texture = sprite_ ? sprite_->texture : nullptr;
    return new (std::nothrow) IfParts(int16_t(id_ + idOffset), owner_, kind_, data, texture);
}

IfParts* IfParts::Clone(int16_t idOffset) {
    IfParts* copy = CreateSameKind(idOffset);
    if (!copy)
        return nullptr;
    // The flags are merged, not assigned, to keep those the constructor set. They go first because
    // SetAnimation below reads kIfNoRefresh.
    copy->flags_ |= flags_;
    copy->position_ = position_;
    copy->angle_ = angle_;
    copy->locator_[0] = locator_[0];
    // The node index is looked up afresh, since the copy may hang under a different sprite. The
    // copy itself stays under the server root, without the source's children, until it is
    // attached.
    copy->locator_[2] = -1;
    std::memcpy(copy->stateMotion_, stateMotion_, sizeof(stateMotion_));
    // The scene must be set before the state, because SetState picks a motion within the current
    // scene from the table copied above.
    copy->SetAnimation(GetAnimation());
    copy->SetState(state_);
    copy->width_ = width_;
    copy->height_ = height_;
    copy->colour_ = colour_;
    copy->spare_ = spare_;
    std::memcpy(copy->sourceRect_, sourceRect_, sizeof(sourceRect_));
    std::memcpy(copy->name_, name_, sizeof(name_));
    copy->flags_ |= kIfDirty;
    return copy;
}

// Finds where the locator's node lies in the nearest ancestor that has sprite data; without one
// the offset is zero.
void IfParts::GetLocatorOffset(SvVector* out, int32_t* locator) {
    IfParts* parent = GetParentParts();
    if (!parent) {
        *out = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    SvSpriteObject* s = parent->GetSprite();
    if (!s || !s->sprite) {
        // The parent passes the same locator array up, so the result still lands in the caller's
        // locator.
        parent->GetLocatorOffset(out, locator);
        return;
    }
    const SvSprite* data = s->sprite;
    // The search runs only while no node is known. If the key is first found in scene 2 as node 7,
    // the locator keeps 2 and 7 and later calls skip the search.
    for (int scene = 0; locator[2] < 0 && scene < data->GetSceneCount(); ++scene) {
        const int node = data->FindNodeIndex(scene, uint32_t(locator[0]));
        if (node >= 0) {
            locator[1] = scene;
            locator[2] = node;
        }
    }
    if (locator[2] < 0 || !s->GetNodeTranslation(locator[2], out))
        *out = {0.0f, 0.0f, 0.0f, 1.0f};
    out->w = 1.0f;
}

// Keeps the scene and changes only the motion. The state is recorded even when SetAnimation
// refuses the motion, for instance on a part without a sprite; a state outside 0 to 6 changes
// nothing.
void IfParts::SetState(int32_t s) {
    if (s < 0 || s > 6)
        return;
    SetAnimation(GetAnimation(), stateMotion_[s]);
    state_ = s;
}

int32_t IfParts::GetAnimation() const {
    return sprite_ ? sprite_->scene : -1;
}

void IfParts::SetAnimation(int32_t scene) {
    if (!sprite_ || !sprite_->sprite || scene < 0 || scene >= sprite_->sprite->GetSceneCount())
        return;
    sprite_->SetScene(scene);
    if (!(flags_ & kIfNoRefresh))
        sprite_->Update();
}

void IfParts::SetAnimation(int32_t scene, int32_t motion) {
    if (!sprite_ || !sprite_->sprite || scene < 0 || scene >= sprite_->sprite->GetSceneCount() ||
        motion < 0 || motion >= sprite_->sprite->GetMotionCount(scene))
        return;
    sprite_->SetSceneMotion(scene, motion);
    if (!(flags_ & kIfNoRefresh))
        sprite_->Update();
}

void IfParts::SetAnimationFrame(float frame) {
    if (sprite_)
        sprite_->SetFrame(frame);
}

float IfParts::GetAnimationFrame() const {
    return sprite_ ? sprite_->frame : 0.0f;
}

// Without sprite data the state ends at once, and no message is sent.
void IfParts::AdvanceAnimation() {
    if (!sprite_ || !sprite_->sprite) {
        OnStateEnd();
        return;
    }
    float next = sprite_->frame + IfFrameTime();
    const float end =
        SvSprite::GetLastFrameOfMotion(sprite_->sprite, sprite_->scene, sprite_->motion);
    // The last frame itself is still shown: with an end of 30 and a step of 2, frame 28 goes on to
    // 30, and the next call reaches 32 and ends the motion.
    if (next > end) {
        // OnStateEnd may change the state, so the one that ended is kept for the message.
        const int32_t ended = state_;
        OnStateEnd();
        IfMessage m(kIfMsgStateEnd);
        m.sub = ended;
        // The handler already sees the new state. It must not delete this part, because the sprite
        // is used again below.
        Notify(&m);
        next = 0.0f;
    }
    sprite_->SetFrame(next);
}

// States 1, 5 and 6 run on into 0, and 3 into 4, with kIfPlaying left as it is. States 0 and 4
// stop unless their loop flag is set, and 2 returns to 0, stopped and marked closed.
void IfParts::OnStateEnd() {
    switch (state_) {
        case 0:
            if (!(flags_ & kIfLoopState0))
                flags_ &= ~kIfPlaying;
            break;
        case 1:
        case 5:
        case 6:
            SetState(0);
            break;
        case 2:
            SetState(0);
            flags_ &= ~kIfPlaying;
            flags_ |= kIfClosed;
            break;
        case 3:
            SetState(4);
            break;
        case 4:
            if (!(flags_ & kIfLoopState4))
                flags_ &= ~kIfPlaying;
            break;
        default:
            break;
    }
}

// Returns 0 only while the countdown is still running; 1 means that no timer was set or that it
// has just run out.
int IfParts::UpdateTimer() {
    if (!(flags_ & kIfTimer))
        return 1;
    timer_ -= IfFrameTime();
    if (timer_ > 0.0f)
        return 0;
    // The flag is cleared before the message goes out, so the handler can start a new timer even
    // without force.
    flags_ &= ~kIfTimer;
    timer_ = 0.0f;
    IfMessage m(kIfMsgTimer);
    Notify(&m);
    return 1;
}

// The value counts in IfFrameTime steps, not in seconds: 60 with a step of 2.0 runs out on the
// 30th UpdateTimer call. Without force a running timer keeps its value.
void IfParts::SetTimer(bool force, float seconds) {
    if ((flags_ & kIfTimer) && !force)
        return;
    timer_ = seconds;
    flags_ |= kIfTimer;
}

void IfParts::SetAlpha(float a) {
    if (!sprite_)
        return;
    sprite_->alpha = a;
    sprite_->changed = 1;
}

void IfParts::SetColourScale(float scale) {
    if (!sprite_)
        return;
    sprite_->red = sprite_->green = sprite_->blue = scale;
    sprite_->changed = 1;
}

// A part taken from any other parent moves under the server root, so it still has an owner in the
// tree. A part that is already directly under that root ends up with no parent at all.
void IfParts::Detach() {
    IfNode* parent = GetParent();
    if (!parent)
        return;
    parent->RemoveChild(this);
    IfServer* server = IfServer::GetInstance();
    IfParts* holding = server ? server->GetServerRoot() : nullptr;
    if (holding && parent != holding)
        holding->AddChild(this);
}

void IfParts::Attach(IfNode* parent, int32_t key, int32_t scene) {
    AttachAt(parent, -2, key, scene);
}

bool IfIsInSubtree(const IfNode* top, const IfNode* node) {
    for (const IfNode* n = node; n; n = n->GetParent())
        if (n == top)
            return true;
    return false;
}

// Position -2 appends, -1 puts the part first, and k puts it after the child at index k. A null
// parent, the part itself or one of its descendants is refused before anything changes.
void IfParts::AttachAt(IfNode* parent, int32_t position, int32_t key, int32_t scene) {
    // A parent inside the part's own subtree would close a loop.
    if (!parent || IfIsInSubtree(this, parent))
        return;
    // Usually this only moves the part to the server root, so the step below must unlink it once
    // more; otherwise it would stand in two child lists.
    Detach();
    if (GetParent())
        GetParent()->RemoveChild(this);  // leave the server root
    flags_ |= kIfDirty;
    if (position == -2)
        parent->AddChild(this);
    else
        parent->InsertChild(this, position);
    locator_[0] = key;
    locator_[1] = scene;
    // The old node index belonged to the former parent's sprite, so the next lookup has to search
    // again.
    locator_[2] = -1;
}

void IfParts::worldMatrix(SvMatrix* out) const {
    SvMtxIdentity(out);
    out->m[3][0] = worldPosition_.x;
    out->m[3][1] = worldPosition_.y;
    out->m[3][2] = worldPosition_.z;
    if (worldAngle_ != 0)
        SvMtxRotateZ(out, out, worldAngle_);
}

void IfParts::DrawSprite(const SvVector* colour, float a, const SvMatrix* matrix) {
    DrawSpriteInstance(sprite_, colour, a, matrix);
}

void IfParts::DrawSpriteInstance(SvSpriteObject* sprite, const SvVector* colour, float a,
                                 const SvMatrix* matrix) {
    if (!sprite)
        return;
    SvMatrix m;
    if (matrix)
        m = *matrix;
    else
        worldMatrix(&m);
    // The instance is tinted for this one draw and then put back, or the factors would pile up
    // frame after frame. An instance alpha of 0.5 drawn with a at 0.5 shows at 0.25 and returns to
    // 0.5.
    const float savedAlpha = sprite->alpha;
    const float saved[3] = {sprite->red, sprite->green, sprite->blue};
    const bool scaleAlpha = a < 0.999f;
    const bool scaleColour = colour && colour->x * colour->y * colour->z < 0.999f;
    if (scaleAlpha)
        sprite->alpha *= a;
    if (scaleColour) {
        sprite->red *= colour->x;
        sprite->green *= colour->y;
        sprite->blue *= colour->z;
    }
    if (scaleAlpha || scaleColour)
        sprite->changed = 1;
    if (IfManager::IsSlgActive()) {
        sprite->DrawImmediate(&m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        SvEnv::SetMatrix(env, &m);
        SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
        const uint16_t layer = attr ? attr->sortWord : 0;
        // The raised layer holds for this draw only: a sort word of 100 becomes 110 and then 100
        // again.
        if (attr && (flags_ & kIfSpriteLayerUp))
            attr->sortWord = uint16_t(layer + 10);
        sprite->Draw(2);
        // The draw took the block; the restore goes to the environment's current one.
        if (attr && (flags_ & kIfSpriteLayerUp))
            if (SvRenderAttr* now = SvEnv::GetWritableAttr(env))
                now->sortWord = layer;
    }
    if (scaleAlpha || scaleColour) {
        sprite->alpha = savedAlpha;
        sprite->red = saved[0];
        sprite->green = saved[1];
        sprite->blue = saved[2];
        sprite->changed = 1;
    }
}

// The caller's array must have room for four vertices. The rectangle starts at the part's world
// position and extends by width and height from there.
void IfParts::DrawRect(SvColouredVertex* out, uint32_t colour, float width, float height) {
    // Strip order: the polygon draws are triangle strips.
    out[0] = {colour, 0.0f, 0.0f, 0.0f};
    out[1] = {colour, width, 0.0f, 0.0f};
    out[2] = {colour, 0.0f, height, 0.0f};
    out[3] = {colour, width, height, 0.0f};
    SvMatrix m;
    worldMatrix(&m);
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(IfDrawScope::ColouredKind());
        SvPrimBatchSetBlendMode(3);
        SvPrimBatchAddVertices(out, 4, 4, &m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        SvEnv::SetMatrix(env, &m);
        SvDrawPolygon(out, 4, 4, 0);
    }
}

void IfParts::DrawTexturedRect(SvTexturedVertex* out, SvTextureSurface* const* set, int32_t index,
                               uint32_t colour, float width, float height) {
    // Only a negative index is caught, so the caller must keep the index within the set.
    if (!set || index < 0 || !set[index])
        return;
    SvTextureSurface* tex = set[index];
    const float tw = float(SvTexImageGetWidth(tex->image));
    const float th = float(SvTexImageGetHeight(tex->image));
    // An empty picture would make the divisions below divide by zero.
    if (tw <= 0.0f || th <= 0.0f)
        return;
    // The source rectangle is in texels, apart from the drawn size: (32, 0, 64, 16) on a 128 by 64
    // picture gives u from 0.25 to 0.5 and v from 0 to 0.25.
    const float u0 = sourceRect_[0] / tw, v0 = sourceRect_[1] / th;
    const float u1 = sourceRect_[2] / tw, v1 = sourceRect_[3] / th;
    out[0] = {u0, v0, colour, 0.0f, 0.0f, 0.0f};
    out[1] = {u1, v0, colour, width, 0.0f, 0.0f};
    out[2] = {u0, v1, colour, 0.0f, height, 0.0f};
    out[3] = {u1, v1, colour, width, height, 0.0f};
    DrawTexturedQuads(out, 4, tex->image, tex->clut);
}

// The count is in vertices, not quads, so two quads take 8.
void IfParts::DrawTexturedQuads(const SvTexturedVertex* v, int count, const SvTexImage* image,
                                const SvClutImage* clut) {
    if (!v || count <= 0 || !image)
        return;
    SvMatrix m;
    worldMatrix(&m);
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(IfDrawScope::TexturedKind());
        SvPrimBatchSetTextureFilter(1);
        SvPrimBatchSetTexture(image, clut);
        SvPrimBatchSetBlendMode(3);
        SvPrimBatchAddTexturedVertices(v, count, 4, &m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        SvEnv::SetMatrix(env, &m);
        SvEnv::SetTexture(env, image, clut);
        SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
        const uint16_t layer = attr ? attr->sortWord : 0;
        // The lowered layer lasts for this draw only: 100 becomes 70, and the old value is written
        // back to the block that is current after the draw.
        if (attr && (flags_ & kIfRectLayerDown))
            attr->sortWord = uint16_t(layer - 30);
        SvDrawTexturedPolygon(v, count, 4, 0);
        if (attr && (flags_ & kIfRectLayerDown))
            if (SvRenderAttr* now = SvEnv::GetWritableAttr(env))
                now->sortWord = layer;
    }
}
