#pragma once
// InstallPercentDisplay: the percent display of the install screens, built on a view control.
// The main item carries the percent in four digit slots (parts 2, 4, 3 and 5: a single digit in
// slot 0, or ones, tens and hundreds in slots 1-3) and a part "item" whose picture follows the
// band of the percent; circle, square and triangle presses swap that picture for a moment.
// Module of the screen framework; it uses the view control, the layout parts and the pad input.
#include <cstdint>

#include "standard/ui/PartModifier.h"

class CHeap;
class DrawObjectQlvBase;
class PadInput;
class QlvTextureSet;
class ViewControl;

class InstallPercentDisplay {
  public:
    static constexpr int32_t kSlots = 4;

    // The main item (with its set) on part 1 of the carrier item, the digit item of the main
    // set, then the percent 0.
    void Build(ViewControl& control, const uint8_t* mainItem, const QlvTextureSet* mainSet,
               const uint8_t* carrierItem, const QlvTextureSet* carrierSet,
               const uint8_t* digitItem, PadInput* pad, CHeap* heap);
    // Before the control releases its instances.
    void Clear();
    void SetCount(int32_t n);
    // Once a frame before the control's tick: the presses that swap the picture.
    void Update(const PadInput& pad);

    // The band value of a count: below 15: 3, 30: 0, 45: 1, 60: 2, 75: 5, 90: 4, 120: 6; from
    // 120 on the band stays as it was.
    static int32_t BandFor(int32_t n, int32_t current);
    int32_t GetCount() const { return lastCount_; }
    int32_t GetBand() const { return modifier_.band; }
    int32_t GetItemValue() const { return modifier_.value; }
    // The digit a slot shows, -1 when it is empty.
    int32_t SlotDigit(int32_t k) const;

  private:
    struct ItemModifier : PartModifier {
        void Apply(QlvPart* part) override;
        int32_t value = 0;
        int32_t band = 3;
        int32_t pending = -1;
        int32_t presses = 0;
    };
    void ShowDigit(int32_t slot, int32_t digit);

    ViewControl* control_ = nullptr;
    DrawObjectQlvBase* main_ = nullptr;
    const uint8_t* digitItem_ = nullptr;
    const QlvTextureSet* digitSet_ = nullptr;
    int32_t lastCount_ = -1;
    ItemModifier modifier_;
};
