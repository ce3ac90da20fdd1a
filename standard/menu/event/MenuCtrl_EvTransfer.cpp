/*
 * Runs a negotiation over a fee, a contract or both, and books the outcome in the season data.
 * Setup turns the opener's kind into a first phase; ChooseScript prepares the talk for the phase
 * and selects its script, and OnScriptEnd picks the phase that follows. During a script,
 * RunCommand carries out its records. A command that has to wait sets sub_, and UpdateOwn steps
 * through the wait until Resume returns to the script. These methods share copy_, fee_, contract_
 * and gauge_, so a phase's set-up has to come before the commands that read them.
 */
#include "standard/menu/event/MenuCtrl_EvTransfer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/event/MoneySetting.h"
#include "standard/menu/event/NegotiationMeter.h"
#include "standard/menu/event/NegotiationPanels.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_transfer_talk.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TextFormat.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
constexpr int32_t kSeBank = 1;
constexpr int32_t kRelationPenalty = -256;
constexpr int32_t kOwnPlayerFlag = 0x400;
// Provisional amounts, which hold until commands 0 and 14 work out the real asking salary and fee.
constexpr int32_t kAskingStart = 2000;
constexpr int32_t kFeeStart = 1500;
constexpr int32_t kWithdrawPrompt = 36;
constexpr int32_t kSecondTalkNotice = 501;

// Pages of the information text, as passed to Guide. kGuideContract1 also serves the last row of
// the fee panel.
enum Guides : int32_t {
    kGuideYears = 201,
    kGuideSalary = 203,
    kGuideFee = 205,
    kGuideContract0 = 202,
    kGuideContract1 = 200,
    kGuideFee0 = 204,
    kGuideFee1 = 207,
};

// Limits the amount to 0 up to kSimFundsLimit and rounds down to a multiple of ten: 57 becomes 50
// and -5 becomes 0. Tens matter because the digit screens edit amounts divided by ten. The 64-bit
// parameter lets callers pass products that would overflow 32 bits.
int32_t Down10(int64_t v) {
    return v <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(v, kSimFundsLimit) / 10 * 10);
}

void MoneyArgA(int32_t slot, int32_t amount) {
    char16_t text[32];
    FormatMoney(text, 32, amount);
    MessageArgA(text, slot);
}

// The flag belongs to the caller, one static per place of use, so a message is printed once per
// run.
void LogOnce(bool* logged, const char* text) {
    if (!*logged) {
        *logged = true;
        std::fprintf(stderr, "%s\n", text);
    }
}

}  // namespace

MenuCtrl_EvTransfer::~MenuCtrl_EvTransfer() = default;

// The block holds the kind, the player and the club. A short block leaves the rest at 0 and a
// longer one is cut off.
void MenuCtrl_EvTransfer::Setup(const void* block, uint32_t size) {
    int32_t request[3] = {0, 0, 0};
    if (block != nullptr) {
        std::memcpy(request, block, std::min<uint32_t>(size, sizeof request));
    }
    // An unknown kind is treated as kRequest. This check also keeps the index into kFirstPhase
    // within its five entries.
    kind_ = request[0] >= kRequest && request[0] <= kPending ? request[0] : kRequest;
    clubArg_ = request[2];
    const int32_t player = request[1];
    if (kind_ == kPersonnel || kind_ == kRenewal || kind_ == kPending ||
        (kind_ == kBulkRenewal && sim_is_valid_player_id(player))) {
        member_ = *sim_own_member_by_player(player);
    } else if (kind_ == kBulkRenewal) {
        // Without a valid player, a bulk renewal takes the first occupied squad slot as member_.
        // An empty squad leaves member_ unchanged.
        const SquadRecord& squad = sim_state().own.squad;
        for (const SquadMember& m : squad.members) {
            if (sim_is_valid_player_id(m.player_id)) {
                member_ = m;
                break;
            }
        }
    }
    static constexpr int32_t kFirstPhase[5] = {0, 6, 8, 14, 10};
    phase_ = kFirstPhase[kind_];
    CreateScreens();
}

MenuCtrl_EvTransferSub* MenuCtrl_EvTransfer::Picker() const {
    return dynamic_cast<MenuCtrl_EvTransferSub*>(GetChild(0));
}

// Screens are created only when there is an owner. Later code therefore tests the result of
// GetScreen before using a panel. The handles are stored by screen number, so the order of the
// AddNode calls does not decide the index.
void MenuCtrl_EvTransfer::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    TaskBase* task = Owner();
    if (task != nullptr) {
        CHeap* heap = Heap();
        screens_[kContractPanel] = task->AddNode<ContractOfferPanel>(heap);
        screens_[kFeePanel] = task->AddNode<FeeOfferPanel>(heap);
        screens_[kSalaryDigits] = task->AddNode<MoneySettingSalary>(heap);
        screens_[kFeeDigits] = task->AddNode<MoneySettingFee>(heap);
        screens_[kYearsDigits] = task->AddNode<MoneySettingYears>(heap);
        screens_[kMeter] = task->AddNode<NegotiationMeter>(heap);
        screens_[kDemand] = task->AddNode<DemandPrompt>(heap, 0);
        screens_[kYesNo] = task->AddNode<YesNoPrompt>(heap);
        for (const int32_t h : screens_) {
            AddScreenHandle(h);
        }
    }
    // There is one child, the talk picker, which Picker() later finds as child 0.
    AllocChildren(1);
    if (auto* picker = CreateChild<MenuCtrl_EvTransferSub>()) {
        picker->Bind(this, GetPadState(), 1);
    }
    info_.Acquire(*this, kInformationText);
    names_ = AcquireMenuTextFile(*this, kNameFile);
}

// Places the two prompts one layer above the event's own layer.
void MenuCtrl_EvTransfer::SetEventLayer(int32_t layer) {
    SetScreenLayer(screens_[kDemand], layer + 1);
    SetScreenLayer(screens_[kYesNo], layer + 1);
}

// Acts only on the way back from the trade player list, for which sub state 16 was waiting. The
// list's result counts if it is a valid id; the -1 stored before the push leaves the fee talk's
// trade player as it was. The fee panel then takes input again in sub state 13.
void MenuCtrl_EvTransfer::OpenEvent() {
    if (State() != kOwn || sub_ != 16) {
        return;
    }
    if (sim_is_valid_player_id(tradeResult_)) {
        fee_.tradePlayer = tradeResult_;
    }
    ShowScreen(kFeePanel, true);
    RefreshFeePanel();
    SetSub(13);
}

void MenuCtrl_EvTransfer::ReleaseEvent() {
    info_.Release(*this);
    ReleaseMenuTextFile(*this, names_);
    DestroyChildren();
}

// Screens start hidden and share this controller's pad state; ShowScreen reveals them one at a
// time. The name table has to be set here before GetSpeakerName can look anyone up.
void MenuCtrl_EvTransfer::StartEvent() {
    for (const int32_t h : screens_) {
        SetScreenFlags(h, kHidden);
        SetScreenInput(h, GetPadState());
    }
    nameTable_ = MenuTextFileTable(names_);
}

const char16_t* MenuCtrl_EvTransfer::GetSpeakerName(int32_t personId) {
    int32_t length = 0;
    return MessageTable::GetText(&nameTable_, personId, &length);
}

// A pending case pushes its parameters to the menu task instead of finishing in the usual way. If
// the owner is no TaskMenu, the base class finishes it as for the other kinds.
void MenuCtrl_EvTransfer::Finish() {
    if (kind_ == kPending) {
        if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
            menu->PushParams(3, nullptr, 0, 2, 0);
            return;
        }
    }
    MenuCtrl_EventBase::Finish();
}

// ---- Phases ----

void MenuCtrl_EvTransfer::TakeFunds() {
    // Keeps a snapshot with debts counted as 0. Limits are worked out from funds_, not from the
    // live value, so the set-up methods refresh it before they use it.
    funds_ = std::max(sim_state().own.funds, 0);
}

// The factor is 3 when a fee is paid in instalments. Funds of 1234 then allow 3702, rounded down
// to 3700.
int32_t MenuCtrl_EvTransfer::FundsRounded(int32_t times) const {
    return Down10(int64_t{funds_} * times);
}

// Builds the player's record from where the request says he is. If the roster or the free agent
// pool has no such entry, the switch falls out to the general lookup at the end. For the own squad
// it returns the copy made in Setup.
SquadMember MenuCtrl_EvTransfer::BuildBySource(const PersonnelRequest& r) const {
    SquadMember m{};
    switch (r.source) {
        case kSourceRoster:
            if (const RosterEntry* e = sim_club_roster_entry(r.club_id, r.player_id)) {
                sim_build_member_from_roster(m, r.club_id, *e);
                return m;
            }
            break;
        case kSourceOwnSquad:
            return member_;
        case kSourcePool:
            if (const FreeAgentEntry* e = sim_free_agent_entry(r.player_id)) {
                sim_build_member_from_pool(m, *e);
                return m;
            }
            break;
        default:
            break;
    }
    return *sim_member_of_any_player(r.player_id, r.age);
}

// Reads copy_, so the phase must have filled that first. Phases 10 to 13 show the club given by
// the opener, the others the club of the request.
void MenuCtrl_EvTransfer::SetCast(int32_t phase) {
    const PersonnelRequest& c = copy_;
    Cast(2).personId = c.player_id;
    SetPlayerVariant(2);
    MessageArgB(PersonName(c.player_id), 0);
    const int32_t club = phase >= 10 && phase <= 13 ? clubArg_ : c.club_id;
    Cast(20).personId = club;
    MessageArgC(ClubNameTable2(club), 0);
}

// The option ids form three consecutive ranges: 0 to 15 for a contract, 16 to 27 for a fee and 28
// to 39 for a renewal. When no hint is found, Variable(9) gets the count itself, 16 or 12, which
// lies one past the last position.
void MenuCtrl_EvTransfer::DrawHint(int32_t mode) {
    const int32_t count = mode == kSimTalkContract ? 16 : 12;
    int32_t ids[16];
    for (int32_t i = 0; i < count; ++i) {
        ids[i] = mode == kSimTalkContract ? i : mode == kSimTalkFee ? 16 + i : 28 + i;
    }
    const int32_t hint = sim_pick_talk_hint(ids, count, copy_.club_id, copy_.player_id);
    Variable(9) = hint >= 0 ? hint : count;
}

// Any mode but the fee reads contract_, so a renewal uses the contract values. The meter is set
// directly here, without the AnimateSegment call that follows an offer or an option.
void MenuCtrl_EvTransfer::SetMeter(int32_t mode) {
    NegotiationMeterState::Turn t;
    const bool fee = mode == kSimTalkFee;
    t.lastTurn = fee ? fee_.lastTurn : contract_.lastTurn;
    t.turn = fee ? fee_.turn : contract_.turn;
    t.values[0] = gauge_.percentage;
    t.values[2] = gauge_.bonus;
    if (auto* meter = dynamic_cast<NegotiationMeter*>(GetScreen(screens_[kMeter]))) {
        meter->SetValues(t, true);
    }
}

// Starts a fresh fee talk on turn 1 with a clean gauge. copy_ must be ready, since it gives the
// first asking fee and is stored in fee_, from where ContractFromFee restores it in phase 5.
void MenuCtrl_EvTransfer::FeeSetUp(bool secondTalk) {
    TakeFunds();
    fee_ = FeeTalk{};
    fee_.instalmentCount = 1;
    fee_.askingFee = copy_.amounts[0];
    fee_.minFee = 0;
    fee_.maxFee = FundsRounded(1);
    fee_.offeredFee = kFeeStart;
    fee_.turn = 1;
    // A second talk blocks the trade player row of the fee panel, as sub state 13 shows.
    fee_.secondTalk = secondTalk ? 1 : 0;
    fee_.copy = copy_;
    gauge_ = NegotiationGauge{};
    SetMeter(kSimTalkFee);
}

// Prepares a contract talk that had no fee talk before it. feeInvolved stays 0, which later makes
// Conclude and EndByKind address request 1 instead of request 0.
void MenuCtrl_EvTransfer::ContractFromRequest() {
    TakeFunds();
    ContractTalk& t = contract_;
    t = ContractTalk{};
    t.feeInvolved = 0;
    t.fee = copy_.amounts[0];
    // With instalments a third is due at once: a fee of 3000 gives 1000 now.
    t.feeNow = copy_.amounts[1] != 0 ? t.fee / 3 : t.fee;
    t.askingSalary = kAskingStart;
    t.minSalary = kMinimumSalary;
    t.maxSalary = FundsRounded(1);
    t.offeredSalary = t.askingSalary;
    t.loan = copy_.mode == 1 ? 1 : 0;
    // A loan asks for exactly one year; otherwise the length is worked out from the player's
    // record.
    t.askedYears = t.loan != 0 ? 1 : sim_contract_length(BuildBySource(copy_));
    t.offeredYears = t.askedYears;
    t.currentYears = 0;
    t.turn = 1;
    t.instalments = copy_.amounts[1] != 0 ? 1 : 0;
    t.copy = copy_;
    DrawHint(kSimTalkContract);
    gauge_ = NegotiationGauge{};
    SetMeter(kSimTalkContract);
}

// Carries the result of the fee talk into a contract talk. In phase 5 the player is new to the
// club, so his current years are 0 and the request comes back from fee_.copy. In phase 13 he is
// the club's own member and brings his remaining years.
void MenuCtrl_EvTransfer::ContractFromFee(bool fromPhase5) {
    if (fromPhase5) {
        copy_ = fee_.copy;
    }
    TakeFunds();
    ContractTalk& t = contract_;
    t = ContractTalk{};
    t.feeInvolved = 1;
    t.fee = fee_.offeredFee;
    // An agreed fee of 4500 in 3 instalments makes 1500 due now. The lower bound of 1 keeps a
    // count of 0 from dividing by zero.
    t.feeNow = fee_.offeredFee / std::max(fee_.instalmentCount, 1);
    t.askingSalary = kAskingStart;
    t.minSalary = kMinimumSalary;
    t.maxSalary = FundsRounded(1);
    t.offeredSalary = t.askingSalary;
    t.askedYears = sim_contract_length(BuildBySource(copy_));
    t.offeredYears = t.askedYears;
    t.currentYears = fromPhase5 ? 0 : member_.contract_years_left;
    t.turn = 1;
    t.instalments = fee_.instalmentFlag;
    t.tradePlayer = fee_.tradePlayer;
    t.copy = copy_;
    DrawHint(kSimTalkContract);
    gauge_ = NegotiationGauge{};
    SetMeter(kSimTalkContract);
}

// A renewal runs as a contract talk over member_, with his remaining years as the current ones.
void MenuCtrl_EvTransfer::RenewalSetUp() {
    TakeFunds();
    ContractTalk& t = contract_;
    t = ContractTalk{};
    t.feeInvolved = 1;
    t.askingSalary = kAskingStart;
    t.minSalary = kMinimumSalary;
    t.maxSalary = FundsRounded(1);
    t.offeredSalary = t.askingSalary;
    t.askedYears = sim_contract_length(member_);
    t.offeredYears = t.askedYears;
    t.currentYears = member_.contract_years_left;
    t.turn = 1;
    t.copy = copy_;
    // Only the hint comes from the renewal options; the meter call below uses the contract mode
    // because the turn is kept in contract_.
    DrawHint(kSimTalkRenewal);
    gauge_ = NegotiationGauge{};
    SetMeter(kSimTalkContract);
}

// Phase 1 has no case, so setting it after a refusal or a shortage of funds lets the selected
// script play and then ends the talk. Those branches return early and therefore set the cast
// themselves. The other branches reach the common SetCast at the end.
void MenuCtrl_EvTransfer::ChooseScript() {
    const int32_t phase = phase_;
    bool cast = phase == 0 || phase == 2 || (phase >= 4 && phase <= 13);
    switch (phase) {
        case 0:
            // A waiting fee request goes before a waiting contract request. Both count as waiting
            // in state 1.
            if (sim_request_state(0) == 1) {
                copy_ = sim_request(0);
                if (sim_request_refused(0)) {
                    SelectScript(5, 0);
                    SetCast(phase);
                    // Closing the request here means that a refusal needs no command from its
                    // script.
                    sim_request_close(0);
                    phase_ = 1;
                    return;
                }
                SelectScript(4, 0);
                DrawHint(kSimTalkFee);
                phase_ = 2;
            } else if (sim_request_state(1) == 1) {
                copy_ = sim_request(1);
                TakeFunds();
                if (sim_request_refused(1) && sim_request_answer_needed(1)) {
                    SelectScript(12, 0);
                    SetCast(phase);
                    sim_request_close(1);
                    phase_ = 1;
                    return;
                }
                if (FundsShort()) {
                    SelectScript(13, 0);
                    SetCast(phase);
                    sim_request_close(1);
                    phase_ = 1;
                    return;
                }
                SelectScript(3, 0);
                DrawHint(kSimTalkContract);
                phase_ = 2;
            } else {
                cast = false;
            }
            break;
        case 2:
            if (sim_request_state(0) == 1) {
                FeeSetUp(false);
                SelectScript(2, 0);
                // Moves the request out of state 1, so that phase 0 does not take it up again when
                // the talk returns there for the next one.
                sim_request_set_state(0, 2);
                phase_ = 3;
            } else if (sim_request_state(1) == 1) {
                ContractFromRequest();
                SelectScript(1, 0);
                sim_request_set_state(1, 2);
                // The contract request joins the fee path at phase 5, whose script end leads back
                // to phase 0.
                phase_ = 5;
            } else {
                cast = false;
            }
            break;
        case 4:
            // The fee is agreed by now. The funds are read again and must pass the shortage test
            // before the contract talk opens.
            TakeFunds();
            if (FundsShort()) {
                SelectScript(13, 0);
                SetCast(phase);
                sim_request_close(0);
                phase_ = 1;
                return;
            }
            SelectScript(3, 0);
            DrawHint(kSimTalkContract);
            break;
        case 5:
        case 13:
            ContractFromFee(phase == 5);
            SelectScript(phase == 5 ? 1 : 9, 0);
            break;
        case 6:
        case 8:
            // A renewal has no stored request, so one is made up from member_. The own-squad
            // source makes BuildBySource return that same member.
            copy_ = PersonnelRequest{};
            copy_.player_id = member_.player_id;
            copy_.club_id = static_cast<uint16_t>(sim_state().own.club_record.club_id);
            copy_.source = kSourceOwnSquad;
            copy_.age = member_.age;
            TakeFunds();
            if (FundsShort()) {
                SelectScript(13, 0);
                SetCast(phase);
                sim_mark_squad_member(member_.player_id, 4);
                phase_ = 1;
                return;
            }
            SelectScript(10, 0);
            DrawHint(kSimTalkRenewal);
            break;
        case 7:
        case 9:
            RenewalSetUp();
            SelectScript(phase == 7 ? 6 : 8, 0);
            break;
        case 10:
            // As with a renewal, the request is made up from member_, but the club is the one
            // named by the opener.
            copy_ = PersonnelRequest{};
            copy_.player_id = member_.player_id;
            copy_.club_id = static_cast<uint16_t>(clubArg_);
            copy_.source = kSourceOwnSquad;
            copy_.age = member_.age;
            copy_.mode = 2;
            DrawHint(kSimTalkFee);
            SelectScript(11, 0);
            break;
        case 11:
            FeeSetUp(true);
            SelectScript(2, 0);
            sim_request_set_state(0, 2);
            break;
        case 12:
            TakeFunds();
            if (FundsShort()) {
                SelectScript(13, 0);
                SetCast(phase);
                EndByKind();
                phase_ = 1;
                return;
            }
            SelectScript(3, 0);
            DrawHint(kSimTalkContract);
            break;
        case 14: {
            SelectScript(7, 0);
            RenewalItem items[kSimSquadSlots];
            const int32_t n = sim_renewal_list(items);
            int64_t total = 0;
            // The sum is kept in 64 bits and capped before it is narrowed. Two items of 3 years at
            // 400 and 2 years at 500 give 1200 + 1000 = 2200.
            for (int32_t i = 0; i < n; ++i) {
                total += int64_t{items[i].years} * items[i].salary;
            }
            renewalTotal_ = static_cast<int32_t>(std::min<int64_t>(total, kSimFundsLimit));
            MoneyArgA(0, renewalTotal_);
            break;
        }
        default:
            cast = false;
            break;
    }
    // The cast is set only if a script was really selected; branches that found no work have
    // cleared the flag.
    if (cast && CurrentScript() != nullptr) {
        SetCast(phase);
    }
}

void MenuCtrl_EvTransfer::OnScriptEnd() {
    // Phases 0 and 2 are absent because ChooseScript moves them on itself. A fee request runs 0,
    // 2, 3, 4, 5 and back to 0. The other kinds run 6, 7 or 8, 9 or 10, 11, 12, 13 and end in
    // phase 1; a bulk renewal goes there straight from 14.
    switch (phase_) {
        case 3:
            // Without an agreement the contract phases are skipped and the next waiting request is
            // looked for.
            phase_ = FeeAgreed() ? 4 : 0;
            break;
        case 4:
            phase_ = 5;
            break;
        case 5:
            phase_ = 0;
            break;
        case 6:
            phase_ = 7;
            break;
        case 7:
        case 9:
        case 13:
        case 14:
            phase_ = 1;
            break;
        case 8:
            phase_ = 9;
            break;
        case 10:
            phase_ = 11;
            break;
        case 11:
            phase_ = FeeAgreed() ? 12 : 1;
            break;
        case 12:
            phase_ = 13;
            break;
        default:
            break;
    }
}

// ---- The gauge ----

bool MenuCtrl_EvTransfer::FeeAgreed() {
    // The fee talk keeps its own turn and club (the contract talk's are not set yet).
    const int32_t result = sim_gauge_result(gauge_, fee_.turn);
    // Result 2 is an agreement. Result 0 also costs 256 points of relation with the club, so a
    // call has an effect and is not a mere test.
    if (result == 0) {
        sim_club_relation_add(fee_.copy.club_id, kRelationPenalty);
    }
    return result == 2;
}

// Passes contractLastTurn_ as well, the limit of 3 or 4 turns that condition 23 stores.
int32_t MenuCtrl_EvTransfer::ContractResult() const {
    return sim_gauge_result(gauge_, contract_.turn, contractLastTurn_);
}

// Puts the current offer on the gauge and leaves the reaction in Variable(0) for the script. The
// caller then waits in sub state 23 for the meter.
void MenuCtrl_EvTransfer::PresentOffer(int32_t mode) {
    const bool fee = mode == kSimTalkFee;
    int32_t amount = fee ? fee_.offeredFee : contract_.offeredSalary;
    if (fee && sim_is_valid_player_id(fee_.tradePlayer)) {
        const SquadMember* trade = sim_own_member_by_player(fee_.tradePlayer);
        // A trade player's value counts towards the gauge only: 1000 in money and a player worth
        // 500 are judged as 1500, while offeredFee stays 1000 for the panel and the payment.
        amount +=
            sim_trade_player_value(*trade, sim_state().own.squad.club_level, fee_.copy.club_id);
    }
    sim_gauge_offer(gauge_, amount);
    Variable(0) = sim_gauge_reaction(gauge_);
    MenuPlaySeOfBank(kSeBank, 0);
    if (auto* meter = dynamic_cast<NegotiationMeter*>(GetScreen(screens_[kMeter]))) {
        NegotiationMeterState::Turn t;
        t.lastTurn = fee ? fee_.lastTurn : contract_.lastTurn;
        t.turn = fee ? fee_.turn : contract_.turn;
        t.values[0] = gauge_.percentage;
        t.values[2] = gauge_.bonus;
        meter->SetValues(t, false);
        // An offer animates segment 0; a talk option animates segment 2 in ChooseOption.
        meter->AnimateSegment(0);
    }
    if (fee) {
        // The offer becomes the new floor, so the next one cannot be lower. After 1800, the digit
        // screen opens with a minimum of 180 tens.
        fee_.minFee = fee_.offeredFee;
    } else {
        contract_.minSalary = contract_.offeredSalary;
    }
}

// Applies one talk option to the gauge. If sim_talk_option_use turns the option down, the method
// returns false and neither the gauge nor the Variables change.
bool MenuCtrl_EvTransfer::ChooseOption(int32_t mode, int32_t category, int32_t option) {
    if (!sim_talk_option_use(used_, category, option)) {
        return false;
    }
    const int32_t id = sim_talk_option_id(mode, category, option);
    const bool fee = mode == kSimTalkFee;
    const int32_t turn = fee ? fee_.turn : contract_.turn;
    const int32_t rating = sim_rate_talk_option(id, copy_.club_id, copy_.player_id);
    sim_gauge_apply_rating(gauge_, rating, turn);
    Variable(0) = sim_gauge_reaction(gauge_);
    // Needs the rating that sim_gauge_apply_rating has just stored in the gauge, so it has to come
    // after that call.
    Variable(1) = sim_talk_reaction_text(mode, category, option, gauge_.last_rating);
    MenuPlaySeOfBank(kSeBank, 0);
    if (auto* meter = dynamic_cast<NegotiationMeter*>(GetScreen(screens_[kMeter]))) {
        NegotiationMeterState::Turn t;
        t.lastTurn = fee ? fee_.lastTurn : contract_.lastTurn;
        t.turn = turn;
        t.values[0] = gauge_.percentage;
        t.values[2] = gauge_.bonus;
        meter->SetValues(t, false);
        meter->AnimateSegment(2);
    }
    return true;
}

// ---- Amounts ----

void MenuCtrl_EvTransfer::AskingFee() {
    // Works out the fee from the current instalment and discount flags, so commands 73 and 76 take
    // effect when command 14 runs this again.
    const SquadMember m = BuildBySource(fee_.copy);
    const int32_t asking = sim_transfer_asking_fee(m, sim_state().own.squad.club_level,
                                                   fee_.instalmentFlag != 0, fee_.discount != 0);
    fee_.askingFee = asking;
    fee_.offeredFee = asking;
    // Instalments triple the ceiling, as only a third is due at once. With funds of 1000 the limit
    // is 3000, and an asking fee of 3500 is first offered as 3000.
    fee_.maxFee = FundsRounded(fee_.instalmentFlag != 0 ? 3 : 1);
    fee_.offeredFee = std::min(fee_.offeredFee, fee_.maxFee);
    // The message names the full asking fee and the gauge is measured against it, even where the
    // offer was capped.
    MoneyArgA(0, asking);
    sim_gauge_reset(gauge_, asking);
    RefreshFeePanel();
}

// Works out the demand, the asking salary and the highest affordable offer for the years chosen.
// It has to run after the years are settled, since the salary and the ceiling both depend on them.
void MenuCtrl_EvTransfer::AskingSalary() {
    ContractTalk& t = contract_;
    const SquadMember m = kind_ == kRequest ? BuildBySource(t.copy) : member_;
    sim_player_demand(t.demand, m);
    const int32_t level = sim_state().own.squad.club_level;
    // Personnel talks and renewals use the renewal formula; requests and pending cases use the
    // general one.
    const int32_t salary = kind_ == kPersonnel || kind_ == kRenewal
                               ? sim_renewal_asking_salary(m, level, t.offeredYears)
                               : sim_asking_salary(m, level, t.offeredYears);
    t.askingSalary = salary;
    t.offeredSalary = salary;
    // A contract of 0 years still divides by one year.
    t.maxSalary = Down10((int64_t{funds_} - t.feeNow) / std::max(t.offeredYears, 1));
    // With funds of 1000, a fee of 100 due now and 4 years, the ceiling is 900 / 4 = 225, rounded
    // down to 220. An asking salary of 300 is then first offered as 220. A fee above the funds
    // gives a ceiling of 0.
    t.offeredSalary = std::min(t.offeredSalary, t.maxSalary);
    MoneyArgA(0, salary);
    sim_gauge_reset(gauge_, salary);
    RefreshContractPanel();
}

void MenuCtrl_EvTransfer::RefreshContractPanel() {
    auto* panel = dynamic_cast<ContractOfferPanel*>(GetScreen(screens_[kContractPanel]));
    if (panel == nullptr) {
        return;
    }
    const ContractTalk& t = contract_;
    // A negative input turns the total into -1 instead of a misleading product. The multiplication
    // is done in 64 bits, and the result is capped only when it is passed to the panel.
    const int64_t totalSalary =
        t.offeredYears < 0 || t.offeredSalary < 0 ? -1 : int64_t{t.offeredYears} * t.offeredSalary;
    const int64_t total = t.fee < 0 || totalSalary < 0 ? -1 : t.fee + totalSalary;
    panel->SetValue(ContractOfferPanel::kYears, t.offeredYears);
    panel->SetValue(ContractOfferPanel::kSalary, t.offeredSalary);
    panel->SetValue(ContractOfferPanel::kFee, t.fee);
    panel->SetValue(ContractOfferPanel::kTotalSalary,
                    static_cast<int32_t>(std::min<int64_t>(totalSalary, kSimFundsLimit)));
    panel->SetValue(ContractOfferPanel::kTotal,
                    static_cast<int32_t>(std::min<int64_t>(total, kSimFundsLimit)));
    panel->Refresh();
}

void MenuCtrl_EvTransfer::RefreshFeePanel() {
    auto* panel = dynamic_cast<FeeOfferPanel*>(GetScreen(screens_[kFeePanel]));
    if (panel == nullptr) {
        return;
    }
    const FeeTalk& t = fee_;
    panel->SetValue(FeeOfferPanel::kInstalments, t.instalmentCount);
    panel->SetValue(FeeOfferPanel::kFee, t.offeredFee);
    // The division drops the remainder: 1000 in 3 instalments shows 333.
    panel->SetValue(FeeOfferPanel::kFeePerInstalment,
                    t.offeredFee / std::max(t.instalmentCount, 1));
    panel->SetValue(FeeOfferPanel::kInstalmentsAgain, t.instalmentCount);
    panel->SetValue(FeeOfferPanel::kFeeAgain, t.offeredFee);
    panel->SetValue(FeeOfferPanel::kTradePlayer, t.tradePlayer);
    panel->SetValue(FeeOfferPanel::kSecondTalk, t.secondTalk);
    panel->Refresh();
}

// ---- Conclusion ----

void MenuCtrl_EvTransfer::Conclude() {
    ContractTalk& t = contract_;
    // A null pointer stands for a demand that was not accepted, and in that case the new contract
    // receives no promise.
    const int32_t* demand = t.demandAccepted != 0 ? t.demand : nullptr;
    const int32_t totalSalary = static_cast<int32_t>(
        std::min<int64_t>(int64_t{t.offeredYears} * t.offeredSalary, kSimFundsLimit));
    int32_t change = 0;
    // Books the fee and keeps the signed amount in change for the top bar. Instalments are used
    // only after a fee talk; in other cases the part due now is booked directly.
    auto payFee = [&] {
        if (t.feeInvolved != 0 && t.instalments != 0) {
            change = -sim_pay_fee_in_installments(t.fee);
        } else if (t.feeNow != 0) {
            AddFunds(9, -t.feeNow);
            change = -t.feeNow;
        }
    };
    // A pending case renews the contract of the club's own player and then pays the agreed fee.
    if (kind_ == kPending) {
        sim_renew_pending_contract(t.copy.player_id, t.offeredYears, t.offeredSalary, demand);
        payFee();
    } else if (kind_ == kRequest) {
        AgreementEntry e{};
        e.player_id = t.copy.player_id;
        e.source = t.copy.source;
        e.exchange_player = sim_is_valid_player_id(t.tradePlayer) ? t.tradePlayer : 0;
        e.source_club = t.copy.club_id;
        e.age = t.copy.age;
        // The entry stores the years in one byte, so they are clamped to 0 to 255 before the cast.
        e.years = static_cast<uint8_t>(std::clamp(t.offeredYears, 0, 255));
        e.salary = t.offeredSalary;
        if (demand != nullptr) {
            std::memcpy(e.promise, demand, sizeof e.promise);
        }
        e.loan = t.copy.mode == 1 ? 1 : 0;
        e.region_knowledge = t.feeInvolved == 0 ? 1 : 0;  // the contract-only byte
        e.fee = t.copy.mode == 2 ? t.fee : 0;
        if (!sim_execute_transfer(e)) {
            static bool logged = false;
            LogOnce(&logged, "MenuCtrl_EvTransfer: the arrivals list is full, nothing signed");
        } else {
            // The fee is paid only once the transfer has been carried out.
            payFee();
        }
        // Clears the request the talk came from: 0 after a fee talk, 1 for a contract alone.
        sim_request_clear(t.feeInvolved != 0 ? 0 : 1);
    } else {
        sim_renew_contract(t.copy.player_id, t.offeredYears, t.offeredSalary, demand);
        if (t.feeNow != 0) {
            AddFunds(9, -t.feeNow);
            change = -t.feeNow;
        }
    }
    if (totalSalary != 0) {
        // The salary of all the years is booked at once: 3 years at 400 take 1200 from the funds.
        AddFunds(10, -totalSalary);
    }
    // Both parts are expenses. A fee of 1000 and salaries of 1200 appear as -2200.
    ShowFundsOnTopBar(change - totalSalary, 1);
}

// Builds the list anew, so it reflects the season data at this moment. An empty or unaffordable
// list changes nothing.
void MenuCtrl_EvTransfer::RenewAll() {
    RenewalItem items[kSimSquadSlots];
    const int32_t n = sim_renewal_list(items);
    if (n > 0 && sim_renewal_affordable(items, n)) {
        sim_renewal_apply(items, n);
    }
}

// The counterpart of Conclude for a talk that failed: requests are closed, and own players are
// marked.
void MenuCtrl_EvTransfer::EndByKind() {
    switch (kind_) {
        case kRequest:
            sim_request_close(contract_.feeInvolved != 0 ? 0 : 1);
            break;
        case kPersonnel:
            sim_mark_squad_member(contract_.copy.player_id, 4);
            break;
        case kRenewal:
            // Works on the live squad record, not on the copy in member_, so that the flag lasts
            // beyond the talk. A player no longer found is left out.
            if (SquadMember* m = sim_own_member_ptr(contract_.copy.player_id)) {
                m->flags |= kOwnPlayerFlag;
            }
            break;
        case kPending:
            sim_mark_squad_member(contract_.copy.player_id, kCooldownMark);
            break;
        default:
            break;
    }
}

// ---- Commands, conditions and waits ----

void MenuCtrl_EvTransfer::SetSub(int32_t sub) {
    // Pairs with Resume: sub_ names the wait that UpdateOwn has to step through, and kOwn stays in
    // force until Resume sets kRun.
    sub_ = sub;
    SetState(kOwn);
}

void MenuCtrl_EvTransfer::Resume() {
    sub_ = 0;
    SetState(kRun);
}

// UpdateOwn asks for the page again on each pass of a wait, so an unchanged page returns at once.
// A negative page, or a missing text file, clears the guide.
void MenuCtrl_EvTransfer::Guide(int32_t page) {
    if (page == guidePage_) {
        return;
    }
    guidePage_ = page;
    if (page < 0 || info_.Message() == nullptr) {
        SetGuide(0, nullptr, 0);
        return;
    }
    SetGuide(1, info_.Message(), page);
}

// Without input the panel is only displayed. Both flags are set explicitly because the same panel
// is shown in either way during a talk.
void MenuCtrl_EvTransfer::ShowScreen(int32_t screen, bool input) {
    const int32_t h = screens_[screen];
    ClearScreenFlags(h, kHidden);
    if (input) {
        ClearScreenFlags(h, kInputOff);
    } else {
        SetScreenFlags(h, kInputOff);
    }
    OpenScreen(h);
}

// A missing screen counts as decided, so a wait for it ends instead of lasting forever.
bool MenuCtrl_EvTransfer::Decided(int32_t screen) const {
    const MenuScreen* s = GetScreen(screens_[screen]);
    return s == nullptr || const_cast<MenuScreen*>(s)->GetDecidedIndex() >= 0;
}

bool MenuCtrl_EvTransfer::TopBarDone() const {
    // A missing hook or a missing bar counts as done. The hook is tested before it is called.
    return MenuCtrlGetTaskHooks().residentTopBar == nullptr ||
           MenuCtrlGetTaskHooks().residentTopBar() == nullptr || IsTopBarStatus4();
}

// Works in the units of the digit screen. Callers pass money divided by ten and multiply the
// decision by ten again, while years go through unchanged.
void MenuCtrl_EvTransfer::OpenDigits(int32_t screen, int32_t minimum, int32_t maximum,
                                     int32_t value) {
    if (auto* digits = dynamic_cast<MoneySetting*>(GetScreen(screens_[screen]))) {
        digits->SetRange(minimum, maximum);
        digits->SetValue(value);
    }
    ShowScreen(screen, true);
}

// Starts the child that lets the player choose a talk option. It writes the choice through
// pointers to chosenCategory_ and chosenOption_. The -1 stored beforehand remains if nothing is
// chosen, and sub state 7, 19 or 22 then applies no option.
void MenuCtrl_EvTransfer::RunPicker(int32_t mode, int32_t sub) {
    MenuCtrl_EvTransferSub* picker = Picker();
    pickerMode_ = mode;
    chosenCategory_ = -1;
    chosenOption_ = -1;
    if (picker == nullptr) {
        static bool logged = false;
        LogOnce(&logged, "MenuCtrl_EvTransfer: no talk picker, the option is skipped");
        Resume();
        return;
    }
    TalkPickerStart start;
    start.mode = mode;
    // Copies as many bytes as the picker's array holds, so used_.used must be at least that large.
    std::memcpy(start.used, used_.used, sizeof start.used);
    start.player = copy_.player_id;
    start.club = copy_.club_id;
    const int32_t turn = mode == kSimTalkFee ? fee_.turn : contract_.turn;
    // The hint is offered only on turn 3, and only with scout ability 17.
    start.hint = turn == 3 && sim_scout_has_ability(17) ? 1 : 0;
    start.category = &chosenCategory_;
    start.option = &chosenOption_;
    picker->SetStartValues(start);
    RunChild(0, 0);
    SetSub(sub);
}

bool MenuCtrl_EvTransfer::RunCommand(const uint8_t* record) {
    // The first byte of the record is the command. True is returned after a command that went
    // through SetSub or RunPicker, false where nothing has to be waited for. Many fee commands
    // mirror a contract command, such as 14 for 0, 17 for 4 and 23 for 13.
    switch (record[0]) {
        case 0:
            AskingSalary();
            return false;
        case 1:
            RefreshContractPanel();
            ShowScreen(kContractPanel, false);
            return false;
        case 2:
        case 16:
            ShowScreen(kMeter, false);
            return false;
        case 4:
            ShowScreen(kContractPanel, true);
            SetScreenCursor(screens_[kContractPanel], 0);
            Guide(-1);
            SetSub(3);
            return true;
        case 5:
            RunPicker(kSimTalkContract, 7);
            return true;
        case 6:
            if (auto* prompt = dynamic_cast<DemandPrompt*>(GetScreen(screens_[kDemand]))) {
                prompt->ShowCondition(contract_.demand[0], contract_.demand[1]);
            }
            ShowScreen(kDemand, true);
            Guide(-1);
            SetSub(8);
            return true;
        case 7: {
            const int32_t age = contract_.copy.age;
            const int32_t limit = sim_contract_years_limit(contract_.currentYears, age);
            // The funds must cover the minimum salary for the chosen years. If they cover two such
            // years and the limit is 4, the choice is 1 to 2. The outer bound of 1 keeps the range
            // from being empty.
            const int32_t top = std::max(1, std::min(funds_ / kMinimumSalary, limit));
            OpenDigits(kYearsDigits, 1, top, contract_.askedYears);
            SetSub(1);
            return true;
        }
        case 9:
        case 19: {
            const bool fee = record[0] == 19;
            int32_t& turn = fee ? fee_.turn : contract_.turn;
            // The talk starts on turn 1, so the third call brings the turn to 4 and sets lastTurn.
            ++turn;
            if (turn > 3) {
                (fee ? fee_.lastTurn : contract_.lastTurn) = 1;
            }
            SetMeter(fee ? kSimTalkFee : kSimTalkContract);
            return false;
        }
        case 10:
        case 20:
            // Commands 10 and 20 close the meter with sound 1, commands 12 and 22 with sound 2.
            // Both pairs wait until the meter has closed.
            if (auto* meter = dynamic_cast<NegotiationMeter*>(GetScreen(screens_[kMeter]))) {
                meter->Close();
            }
            MenuPlaySeOfBank(kSeBank, 1);
            SetSub(record[0] == 10 ? 10 : 20);
            return true;
        case 11:
            Conclude();
            CloseScreen(screens_[kContractPanel]);
            // Sub state 12 waits for the panel and for the top bar, which is still showing the
            // change in funds.
            SetSub(12);
            return true;
        case 12:
        case 22:
            if (auto* meter = dynamic_cast<NegotiationMeter*>(GetScreen(screens_[kMeter]))) {
                meter->Close();
            }
            MenuPlaySeOfBank(kSeBank, 2);
            SetSub(record[0] == 12 ? 10 : 20);
            return true;
        case 13:
            EndByKind();
            CloseScreen(screens_[kContractPanel]);
            Guide(-1);
            SetSub(11);
            return true;
        case 14:
            AskingFee();
            return false;
        case 15:
            RefreshFeePanel();
            ShowScreen(kFeePanel, false);
            return false;
        case 17:
            ShowScreen(kFeePanel, true);
            SetScreenCursor(screens_[kFeePanel], 0);
            Guide(-1);
            SetSub(13);
            return true;
        case 18:
            RunPicker(kSimTalkFee, 19);
            return true;
        case 21:
        case 23:
            CloseScreen(screens_[kFeePanel]);
            Guide(-1);
            // Command 21 only closes the fee panel. Command 23 also records the failure, as a
            // cooldown mark on the player or as a closed request.
            if (record[0] == 23) {
                if (kind_ == kPending) {
                    sim_mark_squad_member(fee_.copy.player_id, kCooldownMark);
                } else if (kind_ == kRequest) {
                    sim_request_close(0);
                }
            }
            SetSub(21);
            return true;
        case 24:
            RunPicker(kSimTalkRenewal, 22);
            return true;
        case 41:
            RenewAll();
            return false;
        case 42: {
            MenuPushRequest r{
                "RENEWALSALARY", 3950592u, "MenuCtrl_RenewalSalary", nullptr, 0, 39, 5};
            // If the salary screen cannot be pushed, the script carries on without a wait.
            if (!MenuPushController(*this, "negotiation", r)) {
                return false;
            }
            SetSub(25);
            return true;
        }
        case 64:
            ShowFundsOnTopBar(-renewalTotal_, 1);
            SetSub(29);
            return true;
        case 73:
            // The flag and the count belong together: AskingFee reads the flag for price and
            // ceiling, while the panel and ContractFromFee divide by the count.
            fee_.instalmentFlag = 1;
            fee_.instalmentCount = 3;
            return false;
        case 74:
            if (auto* prompt = dynamic_cast<DemandPrompt*>(GetScreen(screens_[kDemand]))) {
                prompt->ShowCondition(contract_.demand[0], contract_.demand[1]);
            }
            // Shown without input, as a display that command 75 closes later. Command 6 shows the
            // same prompt to get an answer.
            ShowScreen(kDemand, false);
            SetSub(26);
            return true;
        case 75:
            CloseScreen(screens_[kDemand]);
            SetSub(27);
            return true;
        case 76:
            fee_.discount = 1;
            return false;
        case 77:
            contract_.salaryFlag = 1;
            return false;
        case 78: {
            const int32_t trade = contract_.tradePlayer;
            // Without a valid trade player the value is 0, which condition 34 tests for. Command
            // 79 later adds this amount to the funds.
            tradeValue_ = sim_is_valid_player_id(trade)
                              ? sim_contract_remaining_value(*sim_own_member_by_player(trade))
                              : 0;
            MoneyArgA(0, tradeValue_);
            MessageArgB(sim_is_valid_player_id(trade) ? PersonName(trade) : u"", 2);
            return false;
        }
        case 79:
            AddFunds(10, tradeValue_);
            ShowFundsOnTopBar(tradeValue_, 1);
            SetSub(28);
            return true;
        default:
            return false;
    }
}

// Answers the script's conditions; an unknown one is false. Conditions 13 and 23 do more than
// test: the first goes through FeeAgreed, the second stores the turn limit.
bool MenuCtrl_EvTransfer::TestCondition(const uint8_t* record) {
    const int32_t age = contract_.copy.age;
    switch (record[0]) {
        case 0:
            return true;
        case 3:
            return ContractResult() == 2;
        case 5:
            return ContractResult() == 1;
        case 6:
            return demandAnswer_ == 0;
        case 12:
            return Variable(8) == 36;
        case 13:
            return FeeAgreed();
        case 14:
            return contract_.copy.mode == 1;
        case 15: {
            RenewalItem items[kSimSquadSlots];
            const int32_t n = sim_renewal_list(items);
            return n > 0 && funds_ < renewalTotal_;
        }
        case 22: {
            const int32_t fee = fee_.askingFee;
            return sim_can_pay_in_installments(fee);
        }
        case 23: {
            const bool extra = sim_scout_extra_turn();
            // ContractResult reads this limit, so the answer given here also decides how many
            // turns the contract talk has.
            contractLastTurn_ = extra ? 4 : 3;
            return extra;
        }
        case 24:
            return sim_scout_has_negotiation_skill(true, age);
        case 25:
            return sim_scout_has_negotiation_skill(false, fee_.copy.age);
        case 26:
            return sim_scout_has_ability(16);
        case 27:
            return sim_is_valid_player_id(contract_.tradePlayer);
        case 34:
            return tradeValue_ == 0;
        case 35:
            return sim_state().own.scout_staff.contract_years < 2;
        default:
            return false;
    }
}

// Advances one wait per call. Editing the salary runs through sub states 3, 4, 5, 6 and back to 3;
// presenting the offer goes from 4 to 23 and then back to the script. The return value is 3 only
// while another controller has been pushed, in sub states 16 and 25.
int32_t MenuCtrl_EvTransfer::UpdateOwn() {
    switch (sub_) {
        case 1:
            Guide(kGuideYears);
            if (Decided(kYearsDigits)) {
                const int32_t v = GetScreenDecision(screens_[kYearsDigits]);
                // A negative decision falls back to the years asked for.
                contract_.offeredYears = v >= 0 ? v : contract_.askedYears;
                // Tells the script how far the offer is from the wish, in either direction: 3
                // asked and 1 offered gives 2.
                Variable(3) = std::abs(contract_.askedYears - contract_.offeredYears);
                sub_ = 2;
            }
            break;
        case 2:
            if (IsScreenStatus(screens_[kYearsDigits], 4)) {
                SetScreenFlags(screens_[kYearsDigits], kHidden);
                RefreshContractPanel();
                Guide(-1);
                Resume();
            }
            break;
        case 3: {
            const int32_t cursor = GetScreenCursor(screens_[kContractPanel]);
            Guide(cursor == 0 ? kGuideContract0 : kGuideContract1);
            if (IsScreenStatus(screens_[kContractPanel], 4)) {
                Guide(-1);
                sub_ = 4;
            }
            break;
        }
        case 4:
            if (IsScreenStatus(screens_[kContractPanel], 4)) {
                // Decision 0 edits the salary; any other decision presents the offer as it stands.
                if (GetScreenDecision(screens_[kContractPanel]) == 0) {
                    OpenDigits(kSalaryDigits, contract_.minSalary / 10, contract_.maxSalary / 10,
                               contract_.offeredSalary / 10);
                    sub_ = 5;
                } else {
                    SetScreenFlags(screens_[kContractPanel], kInputOff);
                    PresentOffer(kSimTalkContract);
                    sub_ = 23;
                }
            }
            break;
        case 5:
            Guide(kGuideSalary);
            if (Decided(kSalaryDigits)) {
                const int32_t v = GetScreenDecision(screens_[kSalaryDigits]);
                // A negative decision keeps the previous salary. Otherwise the entry is in tens,
                // so 180 means 1800.
                if (v >= 0) {
                    contract_.offeredSalary = v * 10;
                }
                Guide(-1);
                sub_ = 6;
            }
            break;
        case 6:
            if (IsScreenStatus(screens_[kSalaryDigits], 4)) {
                SetScreenFlags(screens_[kSalaryDigits], kHidden);
                ShowScreen(kContractPanel, true);
                RefreshContractPanel();
                sub_ = 3;
            }
            break;
        case 7:
        case 19:
        case 22: {
            const MenuCtrl_EvTransferSub* picker = Picker();
            // The picker has finished when no child is active and its state is kDone. A missing
            // picker ends the wait too.
            if (picker == nullptr ||
                (GetActiveChild() == nullptr && picker->State() == MenuCtrl_EvTransferSub::kDone)) {
                if (chosenCategory_ >= 0 && chosenOption_ >= 0) {
                    ChooseOption(pickerMode_, chosenCategory_, chosenOption_);
                }
                sub_ = 24;
            }
            break;
        }
        case 8:
            if (Decided(kDemand)) {
                demandAnswer_ = GetScreenDecision(screens_[kDemand]);
                // Answer 0 accepts the demand. Conclude reads demandAccepted, and condition 6
                // tests the answer itself.
                if (demandAnswer_ == 0) {
                    contract_.demandAccepted = 1;
                }
                CloseScreen(screens_[kDemand]);
                sub_ = 9;
            }
            break;
        case 9:
        case 27:
            if (Closed(kDemand)) {
                SetScreenFlags(screens_[kDemand], kHidden);
                Resume();
            }
            break;
        case 10:
        case 20:
            if (Closed(kMeter)) {
                SetScreenFlags(screens_[kMeter], kHidden);
                Resume();
            }
            break;
        case 11:
            if (Closed(kContractPanel)) {
                SetScreenFlags(screens_[kContractPanel], kHidden);
                Resume();
            }
            break;
        case 12:
            if (Closed(kContractPanel) && TopBarDone()) {
                SetScreenFlags(screens_[kContractPanel], kHidden);
                Resume();
            }
            break;
        case 13: {
            const int32_t cursor = GetScreenCursor(screens_[kFeePanel]);
            Guide(cursor == 0   ? kGuideFee0
                  : cursor == 1 ? (fee_.secondTalk != 0 ? kSecondTalkNotice : kGuideFee1)
                                : kGuideContract1);
            if (!IsScreenStatus(screens_[kFeePanel], 4)) {
                break;
            }
            const int32_t decision = GetScreenDecision(screens_[kFeePanel]);
            if (decision == 0) {
                OpenDigits(kFeeDigits, fee_.minFee / 10, fee_.maxFee / 10, fee_.offeredFee / 10);
                sub_ = 14;
            } else if (decision == 1 && fee_.secondTalk != 0) {
                info_.ShowTimed(*this, kSecondTalkNotice, 1);
                OpenScreen(screens_[kFeePanel]);
            } else if (decision == 1 && sim_is_valid_player_id(fee_.tradePlayer)) {
                if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(screens_[kYesNo]))) {
                    prompt->SetMessageId(kWithdrawPrompt);
                }
                ShowScreen(kYesNo, true);
                sub_ = 17;
            } else if (decision == 1) {
                // Cleared before the push, so that leaving the list without a choice yields no
                // valid id in OpenEvent. The list gets the address of this member, not of a local
                // variable.
                tradeResult_ = -1;
                int32_t* out = &tradeResult_;
                MenuPushRequest r{"TRADEPLAYERLIST",
                                  2097152u,
                                  "MenuCtrl_TradePlayerList",
                                  &out,
                                  sizeof out,
                                  39,
                                  0};
                if (MenuPushController(*this, "negotiation", r)) {
                    sub_ = 16;
                } else {
                    // If the push fails, the panel is opened again and sub state 13 continues.
                    OpenScreen(screens_[kFeePanel]);
                }
            } else {
                SetScreenFlags(screens_[kFeePanel], kInputOff);
                PresentOffer(kSimTalkFee);
                sub_ = 23;
            }
            break;
        }
        case 14:
            Guide(kGuideFee);
            if (Decided(kFeeDigits)) {
                const int32_t v = GetScreenDecision(screens_[kFeeDigits]);
                // As with the salary, a negative decision keeps the old fee and the entry is in
                // tens.
                if (v >= 0) {
                    fee_.offeredFee = v * 10;
                }
                sub_ = 15;
            }
            break;
        case 15:
            if (IsScreenStatus(screens_[kFeeDigits], 4)) {
                ShowScreen(kFeePanel, true);
                SetScreenFlags(screens_[kFeeDigits], kHidden);
                RefreshFeePanel();
                Guide(-1);
                sub_ = 13;
            }
            break;
        case 16:
        case 25:
            return 3;
        case 17:
            if (IsScreenStatus(screens_[kYesNo], 4)) {
                // Only answer 0 withdraws the trade player; any other answer keeps him. The fee
                // panel returns either way.
                if (GetScreenDecision(screens_[kYesNo]) == 0) {
                    fee_.tradePlayer = -1;
                }
                CloseScreen(screens_[kYesNo]);
                sub_ = 18;
            }
            break;
        case 18:
            if (Closed(kYesNo)) {
                ShowScreen(kFeePanel, true);
                SetScreenFlags(screens_[kYesNo], kHidden);
                RefreshFeePanel();
                sub_ = 13;
            }
            break;
        case 21:
            if (Closed(kFeePanel)) {
                SetScreenFlags(screens_[kFeePanel], kHidden);
                Resume();
            }
            break;
        case 23:
        case 24:
            // The meter reports the end of its animation as a decision, and the script goes on
            // only then.
            if (Decided(kMeter)) {
                Resume();
            }
            break;
        case 26:
            if (IsScreenStatus(screens_[kDemand], 3)) {
                Resume();
            }
            break;
        case 28:
        case 29:
            if (TopBarDone()) {
                Resume();
            }
            break;
        default:
            // An unknown sub state returns to the script, so the talk cannot get stuck in a wait
            // that has no case.
            Resume();
            break;
    }
    return 2;
}
