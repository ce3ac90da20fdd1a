/*
 * Runs the choice of a promotion plan as a state machine that Update advances one step per call.
 * After loading, the secretary speaks an introduction, and then the plan and level cursors drive
 * the detail screen until the player buys, leaves or opens the calendar child to browse. Buying
 * and leaving both go through the one yes/no prompt, and AskPrompt sets the state that will read
 * its answer. A refusal returns to choosing; a yes writes the plan to the schedule simulation and
 * closes the screens. Menu rows count from 0 and plans from 1, because plan 0 is what leaving
 * without a plan stores.
 */
#include "standard/menu/player/MenuCtrl_PromoPlan.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/MenuCtrl_PromoCalendar.h"
#include "standard/menu/player/PlanScreens.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_schedule_conditions.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Fixed layers, independent of the layer given to SetLayer; help lies one above the message
// window.
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
// Binary 11111: the five lowest flag bits, cleared together before a screen is opened.
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kAnswered = 4;
constexpr int32_t kClosed = 6;
constexpr int32_t kSecretaryStyle = 3;
// "PROMO_SEQ_MESSAGE".
constexpr int32_t kChoosingGuide = 1001;
constexpr int32_t kBuyQuestion = 1002;
constexpr int32_t kLeaveQuestion = 1003;
constexpr int32_t kTooExpensive = 10000;

}  // namespace

// Numbers the texts row by row, three levels to a plan: plan 2, level 1 gives 2 * 3 + 1 = 7.
MenuCtrl_PromoPlan::MenuCtrl_PromoPlan(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    for (int32_t p = 0; p < 6; ++p) {
        for (int32_t l = 0; l < 3; ++l) {
            textIds_[p][l] = p * 3 + l;
        }
    }
}

// The schedule items are refreshed before the screens and the calendar child are created.
void MenuCtrl_PromoPlan::Setup(const void*, uint32_t) {
    sim_schedule_items_refresh();
    CreateScreens();
}

// The simulation counts in thousands: a figure of 250 becomes 250000, the unit in which funds are
// compared and charged. The product must fit int32_t, so figures above 2147483 would overflow.
int32_t MenuCtrl_PromoPlan::CostOf(int32_t plan, int32_t level) {
    return sim_promotion_plan_cost(plan, level) * 1000;
}

int32_t MenuCtrl_PromoPlan::TextId(int32_t plan, int32_t level) const {
    return textIds_[sim_clamped_index(plan, 6)][sim_clamped_index(level, 3)];
}

// The common layer is set first because the later calls override it for single screens. With layer
// 10 the frame stays at 10, menu, detail and level go to 11, and the prompt to 12, above them all.
void MenuCtrl_PromoPlan::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    for (Screen s : {kMenu, kDetail, kLevel}) {
        SetScreenLayer(handles_[s], layer + 1);
    }
    SetScreenLayer(handles_[kPrompt], layer + 2);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_PromoPlan::CreateScreens() {
    // Five screens added below plus the message and help windows; raise this number when adding a
    // screen.
    AllocScreenHandles(7);
    handles_[kMenu] = AddSystemScreen<PlanMenuScreen>(*this);
    handles_[kDetail] = AddSystemScreen<PlanDetailScreen>(*this);
    handles_[kLevel] = AddSystemScreen<PlanLevelScreen>(*this);
    handles_[kFrame] = AddSystemScreen<PlanFrameScreen>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    seqFile_ = AcquireMenuTextFile(*this, kSeqFile);
    AllocChildren(1);
    calendar_ = CreateChild<MenuCtrl_PromoCalendar>();
    state_ = 0;
}

// The calendar belongs to the child slot, so its pointer is cleared once the children are
// destroyed. seq_ was taken from seqFile_ and is reset along with it, and the handles become -1 so
// that no old one is used again.
void MenuCtrl_PromoPlan::ReleaseScreens() {
    DestroyChildren();
    calendar_ = nullptr;
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, seqFile_);
    seq_ = MessageTable();
    secretary_.Release();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_PromoPlan::Start() {
    for (int32_t h : {handles_[kMenu], handles_[kLevel], handles_[kPrompt], messageWindowHandle_,
                      helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kBrowseGuide, -1);
    StartScreens();
    const int32_t descriptor[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 0, 0});
    // Everything stays hidden during the secretary's introduction; state 3 reveals the screens,
    // and the prompt waits for AskPrompt.
    for (int32_t h : handles_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
    seq_ = MenuTextFileTable(seqFile_);
    state_ = 1;
}

void MenuCtrl_PromoPlan::Guide(int32_t id, int32_t style) {
    guide_.Show(*this, style, seq_.IsNull() ? nullptr : &seq_, id);
}

// Covers the screens that compete with the prompt for input. The prompt itself is left out, since
// it must still take the answer.
void MenuCtrl_PromoPlan::Inputs(bool on) {
    for (int32_t h : {handles_[kMenu], handles_[kLevel], helpWindowHandle_}) {
        if (on) {
            ClearScreenFlags(h, MenuScreen::kFlagInputOff);
        } else {
            SetScreenFlags(h, MenuScreen::kFlagInputOff);
        }
    }
}

// `next` is the state that will read the answer: 5 for buying, 6 for leaving. Input to the other
// screens is switched off, so the level cursor should hold still until state 5 reads it again.
void MenuCtrl_PromoPlan::AskPrompt(int32_t message, int32_t next) {
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageText(seq_.IsNull() ? u"" : MessageTable::GetText(&seq_, message, nullptr));
    }
    ClearScreenFlags(handles_[kPrompt], kAllFlags);
    OpenScreen(handles_[kPrompt]);
    Inputs(false);
    state_ = next;
}

int32_t MenuCtrl_PromoPlan::Update() {
    const int32_t menu = handles_[kMenu];
    const int32_t level = handles_[kLevel];
    const int32_t prompt = handles_[kPrompt];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (secretary_.IsReady()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
                }
                // In the first year (index 0) the introduction has three messages, in later years
                // a single one.
                if (sim_state().date.year_index == 0) {
                    sequence_[0] = 100;
                    sequence_[1] = 101;
                    sequence_[2] = 102;
                    sequenceLength_ = 3;
                } else {
                    sequence_[0] = 103;
                    sequenceLength_ = 1;
                }
                step_ = 0;
                state_ = 2;
            }
            break;
        case 2:
            Guide(sequence_[step_], kSecretaryStyle);
            state_ = 3;
            break;
        case 3:
            PromoFollowTalk(*this, secretary_, talking_);
            if (IsMessageAcknowledged()) {
                if (++step_ < sequenceLength_) {
                    state_ = 2;
                    break;
                }
                // step_ has just run past the end; it is pulled back to stay a valid index, for
                // example from 3 to 2.
                step_ = sequenceLength_ - 1;
                for (Screen s : {kMenu, kDetail, kLevel, kFrame}) {
                    ClearScreenFlags(handles_[s], kAllFlags);
                    OpenScreen(handles_[s]);
                }
                ClearScreenFlags(helpWindowHandle_, kAllFlags);
                OpenScreen(helpWindowHandle_);
                state_ = 4;
            }
            break;
        case 4: {
            Guide(kChoosingGuide, 1);
            const int32_t row = GetScreenCursor(menu);
            const int32_t lv = GetScreenCursor(level);
            if (row < 0 || lv < 0) {
                break;
            }
            // The detail screen is refreshed only when the plan or level cursor has moved.
            if (row != lastMenu_ || lv != lastLevel_) {
                lastMenu_ = row;
                lastLevel_ = lv;
                if (auto* d = static_cast<PlanDetailScreen*>(GetScreen(handles_[kDetail]))) {
                    d->ShowPlan(row + 1, lv, TextId(row + 1, lv));
                }
            }
            if (IsScreenStatus(menu, kAnswered)) {
                const int32_t d = GetScreenDecision(menu);
                if (d >= 0 && d < PlanMenuScreen::kRows) {
                    decidedRow_ = d;
                    // Funds equal to the cost are enough. When they fall short, the menu is
                    // reopened and the state stays 4, so the player can choose again at once.
                    if (sim_state().own.funds < CostOf(d + 1, lv)) {
                        timed_ =
                            MessageWindow::Message{seq_.IsNull() ? nullptr : &seq_, kTooExpensive};
                        ShowTimedMessage(&timed_, 0, 1);
                        OpenScreen(menu);
                    } else {
                        AskPrompt(kBuyQuestion, 5);
                    }
                } else {
                    decidedRow_ = -1;
                    AskPrompt(kLeaveQuestion, 6);
                }
            } else if (IsScreenStatus(helpWindowHandle_, kAnswered) &&
                       GetScreenDecision(helpWindowHandle_) == kBrowseGuide) {
                SetScreenFlags(menu, MenuScreen::kFlagInputOff);
                SetScreenFlags(level, MenuScreen::kFlagInputOff);
                if (calendar_ != nullptr) {
                    // The plan and level are handed over before the child runs. Without a
                    // calendar, state 9 finds no active child and returns to choosing.
                    calendar_->ShowPlan(row + 1, lv);
                    RunChild(0, 0);
                }
                SetGuide(0, nullptr, 0);
                state_ = 9;
            }
            break;
        }
        case 5:
            if (IsScreenStatus(prompt, kAnswered)) {
                const int32_t plan = (decidedRow_ >= 0 ? decidedRow_ : 0) + 1;
                const int32_t lv = GetScreenCursor(level) >= 0 ? GetScreenCursor(level) : 0;
                const int32_t cost = CostOf(plan, lv);
                CloseScreen(prompt);
                // Decision 0 is yes. Funds are checked again right before the charge, and either
                // failure leads to state 8 with nothing paid or stored.
                if (GetScreenDecision(prompt) != 0 || sim_state().own.funds < cost) {
                    state_ = 8;
                    break;
                }
                AddFunds(kFundsCategory, -cost);
                ShowFundsOnTopBar(1, 1);
                sim_schedule_plan_set(plan, lv);
                state_ = 7;
            }
            break;
        case 6:
            if (IsScreenStatus(prompt, kAnswered)) {
                if (GetScreenDecision(prompt) == 0) {
                    // Leaving stores plan 0 at level 0 and charges nothing.
                    sim_schedule_plan_set(0, 0);
                    state_ = 7;
                } else {
                    state_ = 8;
                }
                CloseScreen(prompt);
            }
            break;
        case 7:
            // Reached after a purchase or a confirmed leave; the screens close only when the
            // prompt has closed and the top bar reports its status.
            if (IsScreenStatus(prompt, kClosed) && IsTopBarStatus4()) {
                SetScreenFlags(level, MenuScreen::kFlagHidden);
                PopAndCloseScreens();
                state_ = 10;
            }
            break;
        case 8:
            // The prompt must finish closing before it is hidden and input returns to the menu.
            if (IsScreenStatus(prompt, kClosed)) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                Inputs(true);
                OpenScreen(menu);
                state_ = 4;
            }
            break;
        case 9:
            if (GetActiveChild() == nullptr) {
                ClearScreenFlags(menu, MenuScreen::kFlagInputOff);
                ClearScreenFlags(level, MenuScreen::kFlagInputOff);
                Inputs(true);
                // Help was left answered when it opened the calendar, so it is reopened before
                // state 4 tests it again.
                OpenScreen(helpWindowHandle_);
                state_ = 4;
            }
            break;
        case 10:
            // 3 reports the end, once every screen has closed; until then the result stays 2, as
            // in the other states after loading.
            return AreScreensStatus(kClosed) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
