#pragma once
// MoneySetting: the screen on which a number is set wheel by wheel within a minimum and a
// maximum (the common pack's "money_setting_layout" and "money_setting_parts"). Up and down
// step the selected wheel (a 9 carries, a 0 borrows, the range holds), left and right move the
// selection, enter decides the value. Three variants: six wheels for the salary and the fee,
// one for the contract years. No cancel: it ends by a decision or by its controller's close.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/match/DigitWheel.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"
#include "standard/ui/DigitEntryValue.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

class MoneySetting : public MenuScreen {
  public:
    enum Phase : int32_t {
        kOpening = 0,
        kEditing = 1,
        kDeciding = 2,
        kDecided = 3,
        kClosing = 4,
        kClosed = 5
    };
    // The variant's layout items and defaults.
    struct Variant {
        int32_t digits;
        int32_t title;  // of system message table 4
        int32_t minimum, maximum;
        int32_t frameItem;
        int32_t wheelParts;
        int32_t digitTemplate, cursorTemplate;
        int32_t digitAnchorBase;  // wheel i: digit anchor base - i, cursor anchor base + 1 + i
        int32_t cursorAnchorBase;
        int32_t upArrow, downArrow;
        int32_t cursorUp, cursorDown;
        int32_t titleA, titleB;
    };
    static const Variant kSalary;
    static const Variant kFee;
    static const Variant kYears;

    MoneySetting(TaskBase* owner, int32_t id, CHeap* heap, const Variant& variant);
    ~MoneySetting() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return selected_; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    void Close() override;
    void Open() override { ResetDecision(); }
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    // The maximum is never above what the wheels show (999,999 for six).
    void SetRange(int32_t minimum, int32_t maximum);
    void SetValue(int32_t value);
    int32_t GetValue() const { return value_.GetValue(); }
    int32_t GetDigit(int32_t i) const { return value_.GetDigit(i); }
    bool IsAtMinimum() const { return value_.IsAtMinimum(); }
    bool IsAtMaximum() const { return value_.IsAtMaximum(); }
    int32_t Phase() const { return phase_; }
    const DigitWheel& Wheel(int32_t i) const { return wheels_[i < 0 || i >= kMaxWheels ? 0 : i]; }
    const Variant& Kind() const { return variant_; }
    // The title text (null before the start).
    const Font* TitleFont() const { return title_.FontAt(0); }

  private:
    static constexpr int32_t kMaxWheels = DigitEntryValue::kMaxDigits;
    void ShowValue(bool rollUp);

    const Variant& variant_;
    DigitEntryValue value_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* wheelParts_ = nullptr;
    DigitWheel wheels_[kMaxWheels];
    ControlAttachSlots titleSlots_;
    ControlTextBoxSet title_;
    int32_t phase_ = kOpening;
    int32_t decided_ = -1;
    int32_t selected_ = -1;
    float offset_[2] = {0, 0};
};

// The three variants as the negotiation opens them.
class MoneySettingSalary : public MoneySetting {
  public:
    MoneySettingSalary(TaskBase* owner, int32_t id, CHeap* heap)
        : MoneySetting(owner, id, heap, kSalary) {}
};
class MoneySettingFee : public MoneySetting {
  public:
    MoneySettingFee(TaskBase* owner, int32_t id, CHeap* heap)
        : MoneySetting(owner, id, heap, kFee) {}
};
class MoneySettingYears : public MoneySetting {
  public:
    MoneySettingYears(TaskBase* owner, int32_t id, CHeap* heap)
        : MoneySetting(owner, id, heap, kYears) {}
};
