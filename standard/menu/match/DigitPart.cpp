/*
 * Creates, updates and releases the two layout instances of one animated digit. Create binds this
 * object to a part of the frame, and Apply then writes shown_ into that part. SetDigit moves only
 * the target and starts the animation; the picture changes when the owner calls SetShownDigit or
 * Reset.
 */
#include "standard/menu/match/DigitPart.h"

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"

bool DigitPart::Create(MenuScreen* owner, const QlvPart* digitAnchor, const QlvPart* frameAnchor,
                       const Items& items) {
    // Lets Create be called again without leaking the earlier instances.
    Release();
    owner_ = owner;
    digitAnchor_ = digitAnchor;
    frameAnchor_ = frameAnchor;
    CHeap* heap = heap_ != nullptr ? heap_ : MemCurrentHeap();
    HeapScope scope(heap);
    digit_ = QlvManager::CreateDrawObject(items.digitItem, items.digitResource, heap);
    frame_ = QlvManager::CreateDrawObject(items.frameItem, items.frameResource, heap);
    if (digit_ == nullptr || frame_ == nullptr) {
        Release();
        return false;
    }
    DrawObjectQlvBase::PlayAnimation(frame_, kFrameOpenAnimation);
    if (frameAnchor != nullptr) {
        frame_->SetPartsSortOrder(frameAnchor->GetSortOrder());
    }
    if (digitAnchor != nullptr) {
        digit_->SetPartsSortOrder(digitAnchor->GetSortOrder());
    }
    // The frame now refers to this object, so it must be released before the object goes away.
    frame_->SetPartModifierById(items.hookItem, this);
    for (int32_t i = 0; i < 4; ++i) {
        animations_[i] = items.animations[i];
    }
    for (int32_t i = 0; i < 2; ++i) {
        if (items.colourParts[i] >= 0) {
            digit_->SetPartModifierById(items.colourParts[i], &colour_[i]);
        }
    }
    shown_ = target_;
    return true;
}

void DigitPart::Release() {
    DrawObjectQlvBase::Destroy(frame_);
    frame_ = nullptr;
    DrawObjectQlvBase::Destroy(digit_);
    digit_ = nullptr;
}

void DigitPart::Update() {
    if (frame_ != nullptr) {
        frame_->Advance();
        frame_->Update();
    }
    // A hidden digit is not advanced, so its animation stands still until it is visible again.
    if (digit_ != nullptr && digitVisible_ != 0) {
        digit_->Advance();
        digit_->Update();
    }
}

void DigitPart::SetLayer(int32_t layer) {
    const auto l = static_cast<uint8_t>(layer);
    if (frame_ != nullptr) {
        frame_->SetPartsSortLayer(l);
    }
    if (digit_ != nullptr) {
        digit_->SetPartsSortLayer(l);
    }
}

void DigitPart::Reset(int32_t digit) {
    target_ = digit;
    shown_ = digit;
    changed_ = 0;
}

void DigitPart::SetDigit(int32_t digit, int32_t animation) {
    // The comparison is with the reference, not the last target. With reference 3 and target 5, a
    // return to 3 plays nothing and leaves changed_ set; only Reset clears it.
    if (digit != reference_) {
        DrawObjectQlvBase::PlayAnimation(frame_, animation);
        changed_ = 1;
    }
    target_ = digit;
}

void DigitPart::Apply(QlvPart* part) {
    if (part != nullptr) {
        part->SetIntProperty(QlvPart::kPicture, shown_);
    }
}

void GameAfterPartModifier::Attach(DrawObjectQlvBase* target) {
    if (target != nullptr) {
        target->SetPartModifierById(item_, &colour_);
    }
}

void GameAfterSlotModifier::Apply(QlvPart* part) {
    if (embedded_ != nullptr && part != nullptr) {
        embedded_->Apply(part);
    }
}
