#pragma once
// TopBar: the resident bar at the top of the menus: the club's colours, a three-digit
// counter, the month, the week, a mode mark and the club funds as an eight-digit figure that
// counts up or down to a new value, with a payment panel showing the change while it counts.
// Module of the screen framework; it uses the layouts of the common pack (file 155), the
// season state (funds, kit colours) and the sound system.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;
class QlvPart;
class QlvTextureSet;

class TopBar : public MenuScreen {
  public:
    static constexpr int32_t kCommonPack = 155;
    static constexpr int32_t kDigits = 8;
    static constexpr int32_t kMaxFunds = 99999999;
    static constexpr int32_t kBlank = 10;
    static constexpr int32_t kMinus = 11;
    enum Status : int32_t {
        kStatusOpening = 2,
        kStatusCounting = 3,
        kStatusSettled = 4,
        kStatusClosing = 5,
        kStatusClosed = 6,
        kStatusIdle = 7
    };
    enum PaymentState : int32_t {
        kPayIdle = 1,
        kPayStart = 2,
        kPayAppearing = 3,
        kPayShown = 4,
        kPayLeaving = 6,
        kPayGone = 7,
        kPayNone = 8
    };

    // One shown digit: its instance, the frame part it sits on, the pattern forced on its
    // "num" part, the digit value and the count direction while it is changing (else 0).
    struct DigitSlot {
        DrawObjectQlvBase* instance = nullptr;
        QlvPart* part = nullptr;
        QlvPartPatternModifier pattern;
        int32_t value = kBlank;
        int32_t changing = 0;
    };

    TopBar(TaskBase* owner, int32_t id, CHeap* heap);
    ~TopBar() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float*) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }
    int32_t IsReady() override { return 1; }

    void SetCounter(int32_t n);
    void SetMonth(int32_t m);
    void SetWeek(int32_t w);
    void SetMode(int32_t k);
    // Counter, month, week and mode in that order.
    void SetDate(int32_t counter, int32_t month, int32_t week, int32_t mode);
    void SetColours(int32_t a, int32_t b);
    // 1 when a payment panel started (the call ends there), else 0.
    int32_t SetFunds(int32_t amount, int32_t animate, int32_t withPayment);
    int32_t AddFunds(int32_t delta, int32_t animate, int32_t withPayment);
    int32_t IsSettled() const;

    int32_t GetShownFunds() const { return shown_; }
    int32_t GetTargetFunds() const { return target_; }
    int32_t GetDirection() const { return direction_; }
    int32_t GetPaymentState() const { return paymentState_; }
    // Digit values, units first (10 blank, 11 minus).
    int32_t GetFundsDigit(int32_t i) const { return funds_[i].value; }
    int32_t GetPaymentDigit(int32_t i) const { return payment_[i].value; }
    int32_t GetCounterDigit(int32_t i) const { return counter_[i]; }
    // Animation ids of the month, week, mode and bar instances (-1 without an instance).
    int32_t GetMonthAnimation() const;
    int32_t GetWeekAnimation() const;
    int32_t GetModeAnimation() const;
    int32_t GetBarAnimation() const;

  private:
    void ShowDigits(DigitSlot* slots, int32_t value, int32_t steady, int32_t up, int32_t down);
    void CountStep();
    void PaymentStep();
    void StartCountSound();
    bool SoundFinished() const;
    void StopSound();
    bool PaymentActive() const { return paymentState_ != kPayIdle && paymentState_ != kPayGone; }

    CommonPackLayout frameLayout_;
    CommonPackLayout partsLayout_;
    CommonPackLayout payLayoutLayout_;
    CommonPackLayout payPartsLayout_;
    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* bar_ = nullptr;
    QlvPart* barPart_ = nullptr;
    DrawObjectQlvBase* counterDigits_[3] = {};
    QlvPart* counterParts_[3] = {};
    DrawObjectQlvBase* month_ = nullptr;
    QlvPart* monthPart_ = nullptr;
    DrawObjectQlvBase* week_ = nullptr;
    QlvPart* weekPart_ = nullptr;
    DrawObjectQlvBase* mode_ = nullptr;
    QlvPart* modePart_ = nullptr;
    DrawObjectQlvBase* payLayout_ = nullptr;
    DrawObjectQlvBase* payParts_ = nullptr;
    QlvPart* payBase_ = nullptr;
    DrawObjectQlvBase* sign_ = nullptr;
    QlvPart* signPart_ = nullptr;
    int32_t counter_[3] = {kBlank, kBlank, 0};
    DigitSlot funds_[kDigits];
    DigitSlot payment_[kDigits];
    int32_t shown_ = 0;
    int32_t target_ = 0;
    int32_t difference_ = 0;
    int32_t lastPayment_ = 0;
    int32_t direction_ = 0;
    QlvPartColorModifier colour1_;
    QlvPartColorModifier colour2_;
    int32_t status_ = kStatusIdle;
    int32_t paymentState_ = kPayNone;
    int32_t paymentWait_ = 0;
    int32_t sound_ = -1;
    int32_t countFlag_ = 1;
    int32_t soundPending_ = 0;
};
