#pragma once
// MenuCtrl_EvTransfer: the negotiation event of "EV_TRANSFER" (scripts of file 74, messages
// 316). It plays the fee talk with a selling club and the contract talk with the player, or a
// renewal with an own player, and either concludes the contract (the season rules carry out
// the transfer, the funds are charged) or closes the request. Its scripts pause on controller
// commands while the offer panels, the digit wheels, the meter, the demand prompt and the
// talk-topic picker (its child) run; the sub-state says what it waits for.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventBase.h"
#include "standard/menu/event/TalkPicker.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_negotiation.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_types.h"

class MenuCtrl_EvTransfer : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 74;
    static constexpr int32_t kMessageFile = 316;
    static constexpr int32_t kNameFile = 302;
    static constexpr int32_t kMinimumSalary = 480;
    static constexpr int32_t kCooldownMark = 24;

    enum Kind : int32_t {
        kRequest = 0,
        kPersonnel = 1,
        kRenewal = 2,
        kBulkRenewal = 3,
        kPending = 4
    };
    enum Screen : int32_t {
        kContractPanel = 0,
        kFeePanel,
        kSalaryDigits,
        kFeeDigits,
        kYearsDigits,
        kMeter,
        kDemand,
        kYesNo,
        kScreenCount
    };

    // The contract talk: the offer to the player.
    struct ContractTalk {
        int32_t feeInvolved = 0;
        int32_t fee = 0;
        int32_t feeNow = 0;
        int32_t askingSalary = 0;
        int32_t minSalary = 0;
        int32_t maxSalary = 0;
        int32_t offeredSalary = 0;
        int32_t askedYears = 0;
        int32_t offeredYears = 0;
        int32_t currentYears = 0;
        int32_t turn = 0;
        int32_t lastTurn = 0;
        int32_t instalments = 0;
        int32_t salaryFlag = 0;
        int32_t tradePlayer = -1;
        int32_t loan = 0;
        PersonnelRequest copy{};
        int32_t demandAccepted = 0;
        int32_t demand[3] = {};
    };
    // The fee talk: the offer to the selling club.
    struct FeeTalk {
        int32_t instalmentCount = 1;
        int32_t askingFee = 0;
        int32_t minFee = 0;
        int32_t maxFee = 0;
        int32_t offeredFee = 0;
        int32_t turn = 0;
        int32_t lastTurn = 0;
        int32_t instalmentFlag = 0;
        int32_t discount = 0;
        int32_t tradePlayer = -1;
        int32_t secondTalk = 0;
        PersonnelRequest copy{};
    };

    using MenuCtrl_EventBase::MenuCtrl_EventBase;
    ~MenuCtrl_EvTransfer() override;

    // Block {kind, player id, club id}.
    void Setup(const void* block, uint32_t size);

    int32_t GetScreenCount() override { return kScreenCount; }
    void CreateEventScreens() override;
    void SetEventLayer(int32_t layer) override;
    void OpenEvent() override;
    void ReleaseEvent() override;
    void StartEvent() override;
    void ChooseScript() override;
    void OnScriptEnd() override;
    int32_t UpdateOwn() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* record) override;
    const char16_t* GetSpeakerName(int32_t personId) override;
    void Finish() override;

    // What the tests and the screens read.
    int32_t Kind() const { return kind_; }
    int32_t Phase() const { return phase_; }
    int32_t SubState() const { return sub_; }
    int32_t Funds() const { return funds_; }
    const ContractTalk& Contract() const { return contract_; }
    const FeeTalk& Fee() const { return fee_; }
    const NegotiationGauge& Gauge() const { return gauge_; }
    const SquadMember& Member() const { return member_; }
    int32_t Handle(int32_t screen) const {
        return screen >= 0 && screen < kScreenCount ? screens_[screen] : -1;
    }
    int32_t RenewalTotal() const { return renewalTotal_; }
    int32_t TradeValue() const { return tradeValue_; }
    const TalkOptionsUsed& Used() const { return used_; }
    MenuCtrl_EvTransferSub* Picker() const;

    // The talk's gauge result: the fee talk with its own turn; 0 lowers the selling club's
    // relation by 256 (clamped, so to 0).
    bool FeeAgreed();
    // The contract talk's gauge result for its turn (3, or 4 with the scout's extra turn).
    int32_t ContractResult() const;
    // Presents the current offer (mode 0 contract, 1 fee) and animates the meter.
    void PresentOffer(int32_t mode);
    // A talk option of the talk's mode (0 contract, 1 fee, 2 renewal); false when used.
    bool ChooseOption(int32_t mode, int32_t category, int32_t option);
    // The contract panel's and the fee panel's values from the talks.
    void RefreshContractPanel();
    void RefreshFeePanel();

  private:
    void SetSub(int32_t sub);
    void Resume();
    void SetCast(int32_t phase);
    void DrawHint(int32_t mode);
    void SetMeter(int32_t mode);
    void FeeSetUp(bool secondTalk);
    void ContractFromRequest();
    void ContractFromFee(bool fromPhase5);
    void RenewalSetUp();
    void AskingFee();
    void AskingSalary();
    void Conclude();
    void RenewAll();
    void EndByKind();
    void OpenDigits(int32_t screen, int32_t minimum, int32_t maximum, int32_t value);
    void RunPicker(int32_t mode, int32_t sub);
    void Guide(int32_t page);
    void ShowScreen(int32_t screen, bool input);
    bool Closed(int32_t screen) const { return IsScreenStatus(screens_[screen], 6); }
    bool Decided(int32_t screen) const;
    bool TopBarDone() const;
    SquadMember BuildBySource(const PersonnelRequest& r) const;
    int32_t FundsRounded(int32_t times) const;
    bool FundsShort() const { return funds_ < kMinimumSalary; }
    void TakeFunds();

    int32_t kind_ = 0;
    SquadMember member_{};
    int32_t clubArg_ = 0;
    int32_t phase_ = 0;
    int32_t sub_ = 0;
    int32_t screens_[kScreenCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t chosenCategory_ = -1;
    int32_t chosenOption_ = -1;
    int32_t pickerMode_ = 0;
    TalkOptionsUsed used_{};
    ContractTalk contract_;
    FeeTalk fee_;
    int32_t tradeResult_ = -1;
    int32_t tradeValue_ = 0;
    NegotiationGauge gauge_{};
    int32_t demandAnswer_ = -1;
    int32_t funds_ = 0;
    PersonnelRequest copy_{};
    int32_t renewalTotal_ = 0;
    int32_t contractLastTurn_ = 3;
    int32_t guidePage_ = -1;
    MenuGuideFile info_;
    FileBase* names_ = nullptr;
    MessageTable nameTable_;
};
