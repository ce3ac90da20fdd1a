#pragma once
// The map of the whole mission on the mission map screen: one picture per battle area (up to
// 8) and, per stronghold (up to 12), an icon and an overlay (the change effect or the
// selection blink), all from one sprite whose locators place the areas and strongholds.
// Children attach at an area or stronghold locator through the slot word of their attach key.
#include <cstdint>

#include "tarn/if/IfParts.h"

class SlgIfMissionMapPart : public IfParts {
  public:
    static constexpr int32_t kSlots = 32;
    static constexpr int32_t kAreas = 8;
    static constexpr int32_t kStrongholds = 12;

    SlgIfMissionMapPart(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~SlgIfMissionMapPart() override;

    void Draw(const SvVector* colour, float alpha) override;
    void GetLocatorOffset(SvVector* out, int32_t* locator) override;
    void AdvanceAnimation() override;

    void Init(int32_t areaCount, int32_t strongholdCount);
    int SetAreaState(int32_t area, int32_t state);
    int SetStrongholdState(int32_t number, int32_t state, int effect);
    void SetSelectedStronghold(int32_t number);
    void RefreshStronghold(int32_t number);
    void CentreOnAreas();
    // The attach key of an area or a stronghold: the node name and the slot word.
    static void GetAreaAttachKey(int32_t area, int32_t* name, int32_t* slotWord);
    static void GetStrongholdAttachKey(int32_t number, int32_t* name, int32_t* slotWord);

    bool HasSlots() const { return slots_ != nullptr; }
    SvSpriteObject* GetSlot(int32_t i) const {
        return slots_ && i >= 0 && i < kSlots ? slots_[i] : nullptr;
    }
    int32_t GetSelectedStronghold() const { return selected_; }

  private:
    // Slot i, made when missing (null when it cannot be made).
    SvSpriteObject* slot(int32_t i);
    void deleteSlot(int32_t i);
    void deleteSlots();

    SvSpriteObject** slots_ = nullptr;
    SvSprite* spriteData_;
    SvObject* texture_;
    int8_t selected_ = -1;
};
