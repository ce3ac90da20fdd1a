#pragma once
// The chip of the area map: up to nine stacked sprites of the battle sprite model that show a
// unit's side, operator, owner, class, state and heading, a number badge and short marker
// animations, or the look of a map object (a stronghold's owner and state, the icon of another
// kind of object). Layers are made when a picture needs them and deleted when it does not; a
// steady chip only draws and steps its animations.
#include <cstdint>

#include "tarn/if/slg/SlgIfChipBase.h"

struct SlgMapDataObject;
class SlgUnit;

class SlgIfUnitChip : public SlgIfChipBase {
  public:
    static constexpr int32_t kLayers = 9;
    static constexpr int32_t kMarkerA = 7;
    static constexpr int32_t kMarkerB = 8;
    // Chip badge colours (alpha, blue, green, red from the high byte).
    static constexpr uint32_t kEnemyBadge = 0xff00c0ffu;
    static constexpr uint32_t kFriendBadge = 0xffffc800u;

    SlgIfUnitChip(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~SlgIfUnitChip() override;

    void Draw(const SvVector* colour, float alpha) override;
    void AdvanceAnimation() override;
    void SetUnitId(int32_t unitId) override;
    void SetObjectId(int32_t objectId) override;

    void SetObjectIdAndRefresh(int32_t objectId, int strongholdLook);
    void UpdateFromUnit();
    void RefreshObject(int strongholdLook);
    void ShowKnockedDown();
    void ShowLastSeen();
    void SetMarker(int32_t kind);

    // The layer sprite (null when absent), its scene and motion (-1 when absent).
    SvSpriteObject* GetLayer(int32_t i) const {
        return i >= 0 && i < kLayers ? layers_[i] : nullptr;
    }
    int32_t GetLayerScene(int32_t i) const;
    int32_t GetLayerMotion(int32_t i) const;
    int32_t GetHeading() const { return heading_; }
    float GetLayerAlpha() const { return layerAlpha_; }
    int32_t GetBadgeNumber() const { return badge_; }
    uint32_t GetBadgeColour() const { return badgeColour_; }

    // The badge cell of digit n: its u range on the digit strip; false (no digit) outside
    // 1..10.
    static bool BadgeCell(int32_t n, float* u0, float* u1);
    // The object icon scene of a map object by its category (-1: no icon).
    static int32_t ObjectIconScene(const SlgMapDataObject* object);

  private:
    // Makes layer i when missing and selects (scene, motion) when it shows another; false
    // when the layer cannot be made.
    bool setLayer(int32_t i, int32_t scene, int32_t motion);
    void deleteLayer(int32_t i);
    void deleteLayers(int32_t from, int32_t to);
    void showWhole(int32_t scene);
    // Advances a layer by one frame step: true when it reached its motion's end.
    bool step(SvSpriteObject* layer, bool hold);
    void drawBadge(const SvMatrix& matrix, float alpha);

    SvSpriteObject* layers_[kLayers] = {};
    SvSprite* spriteData_;
    SvObject* texture_;
    int32_t heading_ = 0;
    float layerAlpha_ = 1.0f;
    int32_t badge_ = 0;
    uint32_t badgeColour_ = 0xffffffffu;
};
