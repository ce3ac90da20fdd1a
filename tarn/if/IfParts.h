#pragma once
// The base of every interface part: a tree node with an id inside its product, a local position
// and Z rotation, an optional sprite instance whose scenes and motions the part's states play,
// a countdown timer and a link to the product that owns it. Parts report to their product only
// through messages (Notify). Every part lives under the interface server's root from birth.
#include <cstdint>

#include "tarn/if/IfNode.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/texture/SvTextureSurface.h"

class IfProduct;
class SvObject;
class SvSprite;
class SvSpriteObject;
struct IfMessage;
struct SvColouredVertex;
struct SvTexturedVertex;
struct SvTexImage;
struct SvClutImage;

// Part flags.
constexpr uint32_t kIfDebug = 0x1;
constexpr uint32_t kIfActive = 0x2;
constexpr uint32_t kIfNoDraw = 0x4;
constexpr uint32_t kIfPlaying = 0x8;
constexpr uint32_t kIfFocus = 0x20;
constexpr uint32_t kIfHidden = 0x40;
constexpr uint32_t kIfReleased = 0x80;
constexpr uint32_t kIfTimer = 0x100;
constexpr uint32_t kIfSuspended = 0x200;
constexpr uint32_t kIfClosed = 0x400;
constexpr uint32_t kIfDirty = 0x800;
// Updated by the transform walk every frame while set (a number that counts up).
constexpr uint32_t kIfTicking = 0x1000;
constexpr uint32_t kIfLoopState0 = 0x2000;
constexpr uint32_t kIfLoopState4 = 0x4000;
constexpr uint32_t kIfSkipped = 0x8000;
constexpr uint32_t kIfRectLayerDown = 0x10000;
constexpr uint32_t kIfSpriteLayerUp = 0x20000;
constexpr uint32_t kIfScopeSkip = 0x40000;
constexpr uint32_t kIfOwnChildren = 0x100000;
constexpr uint32_t kIfNoRefresh = 0x400000;
constexpr uint32_t kIfHasSprite = 0x800000;

// Part kinds.
constexpr int32_t kIfKindDigit = 1;
constexpr int32_t kIfKindRoot = 2;
constexpr int32_t kIfKindSprite = 3;
constexpr int32_t kIfKindNumber = 4;
constexpr int32_t kIfKindText = 5;
constexpr int32_t kIfKindListGroup = 6;
constexpr int32_t kIfKindGauge = 7;
constexpr int32_t kIfKindButton = 8;
constexpr int32_t kIfKindScrollBar = 11;
constexpr int32_t kIfKindScrollList = 14;

// The frame step the parts' timers and animations count in (the framework's time step: 2.0
// per frame at 30 frames a second).
float IfFrameTime();

// `texture` as a texture surface: null for a texture object (or nothing). For the parts that
// draw from a surface's own picture; the others take either.
SvTextureSurface* IfTextureSurfaceOf(SvObject* texture);

class IfParts : public IfNode {
  public:
    // The sprite instance draws with `texture`, a texture surface or a texture object.
    IfParts(int16_t id, IfProduct* owner, int32_t kind, SvSprite* sprite = nullptr,
            SvObject* texture = nullptr);
    ~IfParts() override;

    IfParts* AsParts() override { return this; }
    virtual int Notify(IfMessage* message);
    virtual void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle);
    virtual void Draw(const SvVector* colour, float alpha);
    virtual int Update();
    virtual int DebugDrag();
    virtual IfParts* Clone(int16_t idOffset);
    virtual IfParts* CreateSameKind(int16_t idOffset);
    virtual void GetLocatorOffset(SvVector* out, int32_t* locator);
    virtual void SetState(int32_t state);
    virtual void AdvanceAnimation();
    virtual void SetUserValue(int32_t) {}
    virtual int32_t GetUserValue() { return 0; }
    virtual void Hook16() {}
    virtual int Hook17() { return 0; }
    virtual void Hook18() {}
    virtual int Hook19() { return 0; }
    // A data list hands a row part its row (null: none).
    virtual void SetRowData(const void*) {}
    virtual void SetAlpha(float alpha);
    virtual void SetColourScale(float scale);

    void SetFlag(uint32_t bits) { flags_ |= bits; }
    void ClearFlag(uint32_t bits) { flags_ &= ~bits; }
    bool HasFlag(uint32_t bits) const { return (flags_ & bits) != 0; }
    void StopTimer() { ClearFlag(kIfTimer); }
    int UpdateTimer();
    void SetTimer(bool force, float seconds);
    int32_t GetAnimation() const;
    void SetAnimation(int32_t scene);
    void SetAnimation(int32_t scene, int32_t motion);
    void SetAnimationFrame(float frame);
    float GetAnimationFrame() const;
    void OnStateEnd();
    void Detach();
    void Attach(IfNode* parent, int32_t locatorKey, int32_t locatorScene);
    void AttachAt(IfNode* parent, int32_t position, int32_t locatorKey, int32_t locatorScene);

    // Draw helpers of the kinds.
    // The sprite animation at the world matrix, or at `matrix` when given.
    void DrawSprite(const SvVector* colour, float alpha, const SvMatrix* matrix = nullptr);
    void DrawRect(SvColouredVertex* out, uint32_t colour, float width, float height);
    void DrawTexturedRect(SvTexturedVertex* out, SvTextureSurface* const* textureSet, int32_t index,
                          uint32_t colour, float width, float height);
    // Textured quads (4 vertices each) at the world matrix, through the battle batch or the
    // current environment.
    void DrawTexturedQuads(const SvTexturedVertex* v, int count, const SvTexImage* image,
                           const SvClutImage* clut);

    // Fields.
    int16_t GetId() const { return id_; }
    void SetId(int16_t id) { id_ = id; }
    IfProduct* GetOwner() const { return owner_; }
    void SetOwner(IfProduct* owner) { owner_ = owner; }
    int32_t GetKind() const { return kind_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    SvSpriteObject* GetSprite() const { return sprite_; }
    const SvVector& GetWorldPosition() const { return worldPosition_; }
    const SvVector& GetPosition() const { return position_; }
    void SetPosition(float x, float y, float z) {
        position_ = {x, y, z, 1.0f};
        SetFlag(kIfDirty);
    }
    void MoveBy(float dx, float dy) {
        position_.x += dx;
        position_.y += dy;
    }
    const SvVector& GetPivotOffset() const { return pivot_; }
    int32_t GetAngle() const { return angle_; }
    void SetAngle(int32_t angle) { angle_ = angle; }
    int32_t GetWorldAngle() const { return worldAngle_; }
    int32_t GetLocatorKey() const { return locator_[0]; }
    int32_t GetLocatorScene() const { return locator_[1]; }
    int32_t GetLocatorNode() const { return locator_[2]; }
    void SetLocator(int32_t key, int32_t node) {
        locator_[0] = key;
        locator_[2] = node;
    }
    int32_t GetStateMotion(int s) const { return s >= 0 && s < 7 ? stateMotion_[s] : 0; }
    void SetStateMotion(int s, int32_t motion) {
        if (s >= 0 && s < 7)
            stateMotion_[s] = motion;
    }
    int32_t GetState() const { return state_; }
    float GetTimer() const { return timer_; }
    int32_t GetSoundId() const { return soundId_; }
    float GetWidth() const { return width_; }
    void SetWidth(float w) { width_ = w; }
    float GetHeight() const { return height_; }
    void SetHeight(float h) { height_ = h; }
    uint32_t GetColour() const { return colour_; }
    void SetColour(uint32_t c) { colour_ = c; }
    uint32_t GetSpare() const { return spare_; }
    void SetSpare(uint32_t v) { spare_ = v; }
    const float* GetSourceRect() const { return sourceRect_; }
    void SetSourceRect(float l, float t, float r, float b) {
        sourceRect_[0] = l;
        sourceRect_[1] = t;
        sourceRect_[2] = r;
        sourceRect_[3] = b;
    }
    const char* GetName() const { return name_; }
    void SetName(const char* name);
    int32_t GetOwnerSerial() const { return ownerSerial_; }
    void SetOwnerSerial(int32_t serial) { ownerSerial_ = serial; }
    int32_t GetHideLevel() const { return hideLevel_; }
    void SetHideLevel(int32_t level) { hideLevel_ = level; }
    // The parent as a part (null for none or a plain node).
    IfParts* GetParentParts() const;

    // The cache slot of a part: base + id + 1 inside its product's block; -1 when uncached.
    int32_t CacheSlot() const;

  protected:
    // A sprite instance of `sprite`; null (warned once) without an object manager.
    static SvSpriteObject* NewSpriteInstance(SvSprite* sprite, SvObject* texture);
    // DrawSprite with another instance.
    void DrawSpriteInstance(SvSpriteObject* sprite, const SvVector* colour, float alpha,
                            const SvMatrix* matrix);
    // The matrix of the draw helpers: the world position, turned by the world angle.
    void worldMatrix(SvMatrix* out) const;
    void setWorldPosition(const SvVector& v) { worldPosition_ = v; }

  private:
    int16_t id_;
    IfProduct* owner_;
    int32_t kind_;
    uint32_t flags_ = 0;
    SvSpriteObject* sprite_ = nullptr;
    SvVector worldPosition_{0, 0, 0, 1};
    SvVector position_{0, 0, 0, 1};
    SvVector pivot_{0, 0, 0, 1};
    int32_t angle_ = 0;
    int32_t worldAngle_ = 0;
    int32_t locator_[3] = {0, 0, -1};  // key, scene, node
    int32_t stateMotion_[7] = {};
    int32_t state_ = 0;
    float timer_ = 0.0f;
    int32_t soundId_ = -1;
    float width_ = 0.0f;
    float height_ = 0.0f;
    uint32_t colour_ = 0xFFFFFFFFu;
    uint32_t spare_ = 0;
    float sourceRect_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    char name_[16] = {};
    int32_t ownerSerial_ = -1;
    int32_t hideLevel_ = 0;
};

// Whether `node` is `top` or lies below it.
bool IfIsInSubtree(const IfNode* top, const IfNode* node);
// Rotates (x, y) about Z by a 16-bit angle.
void IfRotateZ(SvVector* out, const SvVector* in, int32_t angle);
