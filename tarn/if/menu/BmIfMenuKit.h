#pragma once
// What the front-end menu products share: the sprite set and texture made from a layout file
// (".hsp": a sprite chunk) and a texture file (".htx": a texture chunk) of an interface server
// slot or a resource, the menus' parts factory, the open and close of a part, messages to the
// first interface manager, the pad words and the resources a screen loads itself.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsSprite.h"

class SvSprite;
class SvTexture;
class SvTextureSurface;
struct IfMessage;

// A sprite set and/or texture made from file images; owns what it made.
class BmIfSpriteSet {
  public:
    BmIfSpriteSet() = default;
    ~BmIfSpriteSet();
    BmIfSpriteSet(const BmIfSpriteSet&) = delete;
    BmIfSpriteSet& operator=(const BmIfSpriteSet&) = delete;

    // The sprite of a sprite chunk image; false (nothing made) for an image that is not one.
    bool MakeSprite(const void* data, uint32_t size);
    // The first entry of a texture chunk image.
    bool MakeTexture(const void* data, uint32_t size);
    // From a resource of the resource server (its loaded file image).
    bool MakeSpriteFromResource(uint64_t id);
    bool MakeTextureFromResource(uint64_t id);
    // From an interface server slot.
    bool MakeSpriteFromSlot(int32_t slot);
    bool MakeTextureFromSlot(int32_t slot);
    void Clear();

    SvSprite* GetSprite() const { return sprite_; }
    SvTextureSurface* GetTexture() const { return surface_; }

  private:
    SvSprite* sprite_ = nullptr;
    SvTexture* texture_ = nullptr;
    SvTextureSurface* surface_ = nullptr;
};

// A sprite part whose states, without sprite data, end at once (with their message 2), so that
// a menu whose layout file lacks a sprite set still runs through its states.
class BmIfMenuSprite : public IfPartsSprite {
  public:
    using IfPartsSprite::IfPartsSprite;
    void AdvanceAnimation() override;
};

// The menus' parts factory: 1 a sprite part over a sprite set (and texture), or an image part
// over a texture without sprite set; 2 a number shown in font digits; 3 a line of 60
// characters of font text; 7 a gauge that shows value / maximum of its motion; the others as
// the extended factory.
class BmIfMenuFactory : public IfPartsFactoryEx {
  public:
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    IfParts* CreateNumber(const IfPartsDesc& desc) override;
    IfParts* CreateText(const IfPartsDesc& desc) override;
    IfParts* CreateValue(const IfPartsDesc& desc) override;
};

// The gauge part (kind 7): value and maximum (1 at creation); a value shows the frame
// value / maximum x the end frame of the current motion.
class BmIfValueGauge : public IfParts {
  public:
    BmIfValueGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    void SetUserValue(int32_t value) override;
    int32_t GetUserValue() override { return value_; }
    void SetMaximum(int32_t maximum) { maximum_ = maximum; }
    int32_t GetMaximum() const { return maximum_; }

  private:
    int32_t value_ = 0;
    int32_t maximum_ = 1;
};

// Sprite set `set` of the multi-model in interface server slot `slot` with its texture as a
// surface kept by the model (each null when the slot holds no such model or part); true when
// the sprite set exists.
bool BmIfModelSpriteSet(int32_t slot, int32_t set, SvSprite** sprite, SvTextureSurface** texture);

// Opens a part that is closed and not opening: clears 0x400, plays state 1. False otherwise.
bool BmIfOpenPart(IfParts* part);
// Closes a part that is open and not closing: plays state 2. False otherwise.
bool BmIfClosePart(IfParts* part);
// A part's state-0 motion set and played.
void BmIfPlayIdle(IfParts* part, int32_t motion);
// States 0, 1, 2 play the motions 0, 1, 2.
void BmIfSetInOut(IfParts* part);
// A part of factory slot `slot` with that id, attached under `parent` at `node` (0 none),
// showing `scene` (-1 leaves it); null when it cannot be made.
IfParts* BmIfMakePart(IfPartsFactory* factory, int slot, int16_t id, IfProduct* owner,
                      SvSprite* sprite, SvTextureSurface* texture, IfParts* parent, int32_t node,
                      int32_t scene);
// The lengths of the x, y and z axes of the matrix of the part's sprite node `node` in its
// current scene ({1, 1, 1} when the part has no sprite or the scene no such node).
SvVector BmIfNodeAxisScale(IfParts* part, int32_t node);
// The text of a text part (null when it is none or has no text).
const char* BmIfPartText(IfParts* part);
// Sets a text part's text; false for a part that is not a text part.
bool BmIfSetPartText(IfParts* part, const char* text);
bool BmIfSetPartTextColour(IfParts* part, uint32_t colour);

// A message to the first registered manager (null sender); 0 without one.
int BmIfSendFirstManager(IfMessage* message);
// {id, arg product} to the first manager.
int BmIfSendToProduct(int32_t id, int32_t product);
// Whether product `id` of the first manager exists and is still starting (its root not yet
// handed over with message 15).
bool BmIfIsProductStarting(int32_t id);

// The game pad words of the routed pad (0 without one).
uint32_t BmIfPadPressed();
uint32_t BmIfPadRepeat();
// Whether the confirm and cancel buttons are swapped (the system setting).
bool BmIfConfirmSwapped();

// A resource created and enabled (0 when it could not be made).
uint64_t BmIfLoadResource(int32_t kind, const char* folder, const char* file);
// Its status (4 loading, 1 failed; 1 for an id the server does not know or 0).
int32_t BmIfResourceStatus(uint64_t id);
// Drops one reference and clears the id.
void BmIfDropResource(uint64_t& id);

constexpr uint32_t kBmIfPadUp = 0x1;
constexpr uint32_t kBmIfPadDown = 0x2;
constexpr uint32_t kBmIfPadLeft = 0x4;
constexpr uint32_t kBmIfPadRight = 0x8;
constexpr uint32_t kBmIfPadCancel = 0x10;
constexpr uint32_t kBmIfPadDecide = 0x20;
constexpr uint32_t kBmIfPadSquare = 0x80;
constexpr uint32_t kBmIfPadL = 0x400;
constexpr uint32_t kBmIfPadR = 0x800;
constexpr uint32_t kBmIfPadStart = 0x1000;
constexpr uint32_t kBmIfPadSelect = 0x2000;
constexpr int32_t kBmIfStatusLoading = 4;
constexpr int32_t kBmIfStatusFailed = 1;

// A node code from its four characters (the first in the low byte).
constexpr int32_t BmIfNode(const char (&c)[5]) {
    return int32_t(uint32_t(uint8_t(c[0])) | (uint32_t(uint8_t(c[1])) << 8) |
                   (uint32_t(uint8_t(c[2])) << 16) | (uint32_t(uint8_t(c[3])) << 24));
}
// Product part `id`, never the root (null when none).
IfParts* BmIfPart(IfProduct* product, int32_t id);
// Marks a part and its whole subtree removed (the server deletes them; their ids are free).
void BmIfReleaseTree(IfParts* part);
