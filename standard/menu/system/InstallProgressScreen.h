#pragma once
// InstallProgressScreen: the percent display of the trial installation (pack 196). The main
// item 0 of "parts" carries the percent in four digit slots (parts 2, 4, 3 and 5: a single
// digit in slot 0, or ones, tens and hundreds in slots 1-3) and a part "item" whose picture
// follows the band of the percent; circle, square and triangle presses swap that picture for a
// moment when the screen has a pad.
// Module of the start and system menus.
#include <cstdint>

#include "standard/menu/system/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PartModifier.h"

class InstallProgressScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 196;
    static constexpr int32_t kSlots = 4;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }
    void UpdateContents() override;

    void SetCount(int32_t n);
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

    ScreenLayoutPack pack_;
    DrawObjectQlvBase* main_ = nullptr;
    const uint8_t* digitItem_ = nullptr;
    int32_t lastCount_ = -1;
    ItemModifier modifier_;
};
