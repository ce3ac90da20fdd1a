/*
 * Rolls one digit wheel from its current digit to a new one and keeps the old picture until the
 * animation ends. Roll records the new digit and starts the animation, and Update later copies it
 * to shown_ and the picture. Bind must come first, as it supplies the instances, the anchors and
 * the animation ids.
 */
#include "standard/menu/match/DigitWheel.h"

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr float kOpaque[4] = {255, 255, 255, 255};
// Only the fourth component differs, so an arrow vanishes without being detached.
constexpr float kClear[4] = {255, 255, 255, 0};

}  // namespace

void DigitWheel::Bind(const CommonPackLayout& parts, const QlvPart* digitAnchor,
                      const QlvPart* cursorAnchor, const Ids& ids, CHeap* heap) {
    Release();
    ids_ = ids;
    digitAnchor_ = digitAnchor;
    cursorAnchor_ = cursorAnchor;
    digit_ = parts.Create(ids.digitTemplate, heap);
    cursor_ = parts.Create(ids.cursorTemplate, heap);
    if (digit_ != nullptr && digit_->Root() != nullptr) {
        digit_->Root()->SetModifier(&picture_);
    }
    for (int32_t k = 0; k < 2; ++k) {
        arrows_[k].SetColor(kOpaque);
        opaque_[k] = true;
        if (cursor_ != nullptr) {
            cursor_->SetPartModifierById(k == 0 ? ids.upArrow : ids.downArrow, &arrows_[k]);
        }
    }
    // A newly bound wheel starts at 0 with no roll pending, so the owner sets its digit after
    // Bind.
    SetDigit(0);
}

void DigitWheel::Release() {
    DrawObjectQlvBase::Destroy(digit_);
    DrawObjectQlvBase::Destroy(cursor_);
    digit_ = nullptr;
    cursor_ = nullptr;
}

void DigitWheel::Update(bool selected) {
    const int32_t done = DrawObjectQlvBase::UpdateAtPart(digitAnchor_, digit_, false);
    // Without a digit instance no animation can end, so the digit is taken over at once.
    if (changed_ && (done != 0 || digit_ == nullptr)) {
        shown_ = current_;
        picture_.SetPattern(shown_);
        changed_ = false;
    }
    if (selected) {
        DrawObjectQlvBase::UpdateAtPart(cursorAnchor_, cursor_, false);
    }
}

void DigitWheel::Draw(bool selected) const {
    DrawObjectQlvBase::AddToScene(digit_);
    if (selected) {
        DrawObjectQlvBase::AddToScene(cursor_);
    }
}

void DigitWheel::SetDigit(int32_t digit) {
    shown_ = current_ = previous_ = digit;
    changed_ = false;
    picture_.SetPattern(digit);
}

void DigitWheel::Roll(int32_t digit, int32_t animation) {
    // From 4, a roll to 5 and then to 6 before the first ends leaves previous_ at 5 and shown_ at
    // 4; the picture then goes straight to 6.
    if (digit == current_) {
        return;
    }
    previous_ = current_;
    current_ = digit;
    changed_ = true;
    DrawObjectQlvBase::PlayAnimation(digit_, animation);
}

void DigitWheel::RollUpTo(int32_t digit) {
    Roll(digit, ids_.rollUp);
}

void DigitWheel::RollDownTo(int32_t digit) {
    Roll(digit, ids_.rollDown);
}

void DigitWheel::PlayCursor(bool up) {
    DrawObjectQlvBase::PlayAnimation(cursor_, up ? ids_.cursorUp : ids_.cursorDown);
}

void DigitWheel::SetArrowOpaque(bool up, bool opaque) {
    const int32_t k = up ? 0 : 1;
    opaque_[k] = opaque;
    arrows_[k].SetColor(opaque ? kOpaque : kClear);
}
