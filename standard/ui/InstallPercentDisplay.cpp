/*
 * Keeps a view control's digit slots and one picture part in step with a count. SetCount writes
 * the digits at once but merely stores the band; Update copies the band, or a pending press, into
 * the modifier's value while the main item's time is below 1, and the modifier hands that value to
 * the part. Build has to come first, and after Clear the null pointers make SetCount return early
 * and SlotDigit answer -1.
 */
#include "standard/ui/InstallPercentDisplay.h"

#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ViewControl.h"

namespace {

constexpr int32_t kDigitAnimation = 7;  // digit d plays 7 + d
constexpr int32_t kSlotParts[InstallPercentDisplay::kSlots] = {2, 4, 3, 5};

}  // namespace

void InstallPercentDisplay::ItemModifier::Apply(QlvPart* part) {
    part->SetIntProperty(QlvPart::kPicture, value);
}

void InstallPercentDisplay::Build(ViewControl& control, const uint8_t* mainItem,
                                  const QlvTextureSet* mainSet, const uint8_t* carrierItem,
                                  const QlvTextureSet* carrierSet, const uint8_t* digitItem,
                                  PadInput* pad, CHeap* heap) {
    control_ = &control;
    main_ = control.Create(mainItem, mainSet, pad, 0, 0, heap);
    if (main_ != nullptr) {
        main_->SetPartModifierByName("item", &modifier_);
    }
    control.CreatePartsInstance(carrierItem, carrierSet, 1);
    control.AllocPartSlots(kSlots);
    for (int32_t part : kSlotParts) {
        control.AddPartSlot(part);
    }
    digitItem_ = digitItem;
    digitSet_ = mainSet;
    modifier_.band = BandFor(0, modifier_.band);
    // -1 differs from 0, so the SetCount(0) below passes the duplicate check and fills the slots.
    lastCount_ = -1;
    SetCount(0);
}

void InstallPercentDisplay::Clear() {
    control_ = nullptr;
    main_ = nullptr;
    digitItem_ = nullptr;
    digitSet_ = nullptr;
}

int32_t InstallPercentDisplay::BandFor(int32_t n, int32_t current) {
    static constexpr int32_t kLimits[] = {15, 30, 45, 60, 75, 90, 120};
    static constexpr int32_t kBands[] = {3, 0, 1, 2, 5, 4, 6};
    // The first limit above n decides: 50 passes 15, 30 and 45, stops at 60 and gives band 2.
    for (int32_t i = 0; i < 7; ++i) {
        if (n < kLimits[i]) {
            return kBands[i];
        }
    }
    return current;
}

void InstallPercentDisplay::ShowDigit(int32_t slot, int32_t digit) {
    if (digit < 0) {
        control_->SetPartSlotItem(slot, nullptr, nullptr, 0);
    } else {
        control_->SetPartSlotItem(slot, digitItem_, digitSet_, kDigitAnimation + digit);
    }
}

void InstallPercentDisplay::SetCount(int32_t n) {
    if (main_ == nullptr || n == lastCount_) {
        return;
    }
    lastCount_ = n;
    modifier_.band = BandFor(n, modifier_.band);
    if (n > 9) {
        ShowDigit(0, -1);
        int32_t rest = n;
        for (int32_t slot = 1; slot <= 3; ++slot) {
            // Testing rest and not the digit keeps inner zeros and blanks leading ones: 100 gives
            // 0, 0, 1, while 42 gives 2, 4 and an empty slot 3.
            ShowDigit(slot, rest > 0 ? rest % 10 : -1);
            rest /= 10;
        }
    } else {
        ShowDigit(0, n < 0 ? 0 : n);
        for (int32_t slot = 1; slot <= 3; ++slot) {
            ShowDigit(slot, -1);
        }
    }
}

int32_t InstallPercentDisplay::SlotDigit(int32_t k) const {
    if (control_ == nullptr) {
        return -1;
    }
    const int32_t a = control_->PartSlotAnimation(k);
    return a >= kDigitAnimation && a < kDigitAnimation + 10 ? a - kDigitAnimation : -1;
}

void InstallPercentDisplay::Update(const PadInput& pad) {
    static constexpr int32_t kButtons[3][2] = {{kPadCircle, 9}, {kPadSquare, 8}, {kPadTriangle, 7}};
    for (const auto& [button, value] : kButtons) {
        if (pad.IsPressed(button)) {
            // Presses are collected whatever the time of main_; with two buttons in one frame the
            // later table row wins, yet both count.
            modifier_.pending = value;
            ++modifier_.presses;
        }
    }
    if (main_ == nullptr || main_->GetTime() >= 1) {
        return;
    }
    if (modifier_.pending < 0) {
        main_->SetSpeed(1);
        modifier_.value = modifier_.band;
    } else {
        // The fifth press since the last swap raises the speed to 2, which holds until a start
        // without a pending press sets 1 again.
        if (modifier_.presses > 4) {
            main_->SetSpeed(2);
        }
        modifier_.value = modifier_.pending;
        modifier_.pending = -1;
        modifier_.presses = 0;
    }
}
