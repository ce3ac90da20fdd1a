#pragma once
// DigitWheel: one wheel of a digit-entry screen. Its digit instance (always drawn) sits at one
// anchor part of the owner's wheel parts and shows the digit as its picture; its cursor
// instance, with the up and down arrows, sits at the other anchor and is drawn while the wheel
// is selected. A new digit rolls the digit instance up or down and shows once the roll ends.
// Module of the match menus; it uses the layout instances of the screen framework.
#include <cstdint>

#include "standard/ui/QlvPartModifiers.h"

class CHeap;
class CommonPackLayout;
class DrawObjectQlvBase;
class QlvPart;

class DigitWheel {
  public:
    struct Ids {
        int32_t digitTemplate;
        int32_t cursorTemplate;
        int32_t rollUp;
        int32_t rollDown;
        int32_t cursorUp;
        int32_t cursorDown;
        int32_t upArrow;  // parts of the cursor template
        int32_t downArrow;
    };

    DigitWheel() = default;
    DigitWheel(const DigitWheel&) = delete;
    DigitWheel& operator=(const DigitWheel&) = delete;
    ~DigitWheel() { Release(); }

    void Bind(const CommonPackLayout& parts, const QlvPart* digitAnchor,
              const QlvPart* cursorAnchor, const Ids& ids, CHeap* heap);
    void Release();
    // One frame of both instances at their anchors; a finished roll shows its digit.
    void Update(bool selected);
    void Draw(bool selected) const;
    void SetMode(int32_t mode) { mode_ = mode; }
    // Shown at once, no roll.
    void SetDigit(int32_t digit);
    // Each rolls only when the digit changes, and marks the wheel changed.
    void RollUpTo(int32_t digit);
    void RollDownTo(int32_t digit);
    void PlayCursor(bool up);
    // An arrow drawn opaque or transparent.
    void SetArrowOpaque(bool up, bool opaque);

    int32_t Shown() const { return shown_; }
    int32_t Current() const { return current_; }
    int32_t Previous() const { return previous_; }
    bool Changed() const { return changed_; }
    int32_t Mode() const { return mode_; }
    bool ArrowOpaque(bool up) const { return opaque_[up ? 0 : 1]; }
    const DrawObjectQlvBase* DigitInstance() const { return digit_; }

  private:
    void Roll(int32_t digit, int32_t animation);

    DrawObjectQlvBase* digit_ = nullptr;
    DrawObjectQlvBase* cursor_ = nullptr;
    const QlvPart* digitAnchor_ = nullptr;
    const QlvPart* cursorAnchor_ = nullptr;
    Ids ids_{};
    QlvPartPatternModifier picture_;
    QlvPartColorModifier arrows_[2];
    bool opaque_[2] = {true, true};
    int32_t shown_ = 0;
    int32_t current_ = 0;
    int32_t previous_ = 0;
    bool changed_ = false;
    int32_t mode_ = 0;
};
