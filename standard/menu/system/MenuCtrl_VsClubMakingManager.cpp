/*
 * Runs the manager choice as a state machine that Update advances frame by frame. Setup fetches
 * the club image and builds the screens and the candidate array, which the list, the view, the
 * card and the final write all index. After Start, state 1 opens the list and view, state 2 reads
 * cursor and decision, and 3, 9 and 10 carry the prompt. Answer 0 writes the chosen entry into the
 * image; state 8 then waits for the screens to close and opens the talk screen. States 5, 6 and 7
 * are a detour to the manager card that ends back in 2.
 */
#include "standard/menu/system/MenuCtrl_VsClubMakingManager.h"

#include <cstring>

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/club/ManagerDetailScreen.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/menu/club/StaffListScreen.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/sim/sim_squad.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Eight ids plus the current manager fill kMaxCandidates exactly. An id added here needs a larger
// kMaxCandidates too, or BuildCandidates would write past the end of the array.
constexpr int32_t kFixedManagers[8] = {0, 464, 465, 466, 467, 468, 469, 470};
constexpr int32_t kGuide = 5010;
constexpr int32_t kCancelled = 10000;
constexpr int32_t kCardHelp = 3;
constexpr uint32_t kCardFlag = 16;

// Null when no hook is installed, so callers test the result.
TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

MenuCtrl_VsClubMakingManager::MenuCtrl_VsClubMakingManager(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

// The current manager is left out of the fixed ones so that he is not listed twice. With staff_id
// 465 the order is 465, 0, 464, 466 to 470 and the result 8; an id outside the table gives 9.
int32_t MenuCtrl_VsClubMakingManager::BuildCandidates(const StaffEntry& current,
                                                      StaffOffer out[kMaxCandidates]) {
    // Clears all places first, so the ninth stays zero when only eight are filled.
    std::memset(out, 0, sizeof(StaffOffer) * kMaxCandidates);
    out[0].staff = current;
    int32_t n = 1;
    for (int32_t id : kFixedManagers) {
        if (id != current.staff_id) {
            sim_make_manager_entry(out[n].staff, id);
            ++n;
        }
    }
    return n;
}

void MenuCtrl_VsClubMakingManager::Setup(const void* /*block*/, uint32_t /*size*/) {
    // Must come before CreateScreens, which takes the current manager from this image.
    record_ = VsclubWorkImage();
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    CreateScreens();
}

void MenuCtrl_VsClubMakingManager::CreateScreens() {
    AllocScreenHandles(10);
    list_ = AddSystemScreen<StaffChoiceListScreen>(*this);
    auto* list = static_cast<StaffListScreen*>(GetScreen(list_));
    if (list != nullptr) {
        // Cancel answers (it keeps the current manager); no contract years are shown.
        list->SetMode(1, 1);
    }
    view_ = AddSystemScreen<ManagerDetailScreen>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_.Acquire(*this, kMessageFile);
    // Without a club image, candidate 0 is a default entry, so the list still has its first row.
    StaffEntry current{};
    if (record_ != nullptr) {
        current = record_->squad.manager;
    }
    count_ = BuildCandidates(current, candidates_);
    if (list != nullptr) {
        list->SetEntries(candidates_, count_);
    }
    if (auto* view = dynamic_cast<StaffDetailScreen*>(GetScreen(view_))) {
        view->SetMode(0);
    }
    AllocChildren(1);
    CreateManagerCard(0);
    state_ = 0;
}

void MenuCtrl_VsClubMakingManager::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // Comes after the general layer call so that the prompt keeps 202 whatever layer was passed
    // in.
    SetScreenLayer(prompt_, 202);
}

void MenuCtrl_VsClubMakingManager::Start() {
    for (int32_t h : {list_, prompt_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kCardHelp, -1);
    StartScreens();
    for (int32_t h : {list_, view_, prompt_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    // Gives the view the current manager while it is still hidden; state 1 then reveals it already
    // filled.
    ShowOnView(0);
    state_ = 1;
}

void MenuCtrl_VsClubMakingManager::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    messages_.Release(*this);
}

// Can be called every frame: an index that is out of range or already shown returns early, so
// SetStaff runs only on a change. Setting viewShown_ to -1 forces the next call through.
void MenuCtrl_VsClubMakingManager::ShowOnView(int32_t i) {
    if (i < 0 || i >= count_ || i == viewShown_) {
        return;
    }
    viewShown_ = i;
    if (auto* view = dynamic_cast<StaffDetailScreen*>(GetScreen(view_))) {
        view->SetStaff(candidates_[i].staff);
    }
}

// Works like ShowOnView but with its own memory, cardShown_, because the card can be filled at a
// different time from the view.
void MenuCtrl_VsClubMakingManager::ShowOnCard(int32_t i) {
    if (i < 0 || i >= count_ || i == cardShown_) {
        return;
    }
    cardShown_ = i;
    if (auto* card = dynamic_cast<MenuCtrl_ManagerCard*>(GetChild(0))) {
        // The current manager's card shows the club's emblem.
        card->SetManager(&candidates_[i].staff,
                         i == 0 && record_ != nullptr ? record_->club_record.club_id : 0, 0);
    }
}

// Returns 0 while state 0 is still loading, 1 once it is ready, 2 while the step runs and 3 when
// it has ended.
int32_t MenuCtrl_VsClubMakingManager::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            for (int32_t h : {list_, view_}) {
                ClearScreenFlags(h, MenuScreen::kFlagHidden);
                OpenScreen(h);
            }
            OpenMessageWindow(0);
            state_ = 2;
            break;
        case 2: {
            SetHelp(kCardHelp, -1);
            ShowOnView(GetScreenCursor(list_));
            messages_.Show(*this, kGuide);
            const int32_t d = GetScreenDecision(list_);
            if (d != -1) {
                // A decision of -1 means none yet. Any other value without a candidate falls back
                // to the current manager: with count_ 9, a 4 stays 4, while 12 and 10000 both
                // become 0.
                chosen_ = d == kCancelled || d < 0 || d >= count_ ? 0 : d;
                state_ = 3;
            } else if (GetScreenDecision(helpWindowHandle_) == kCardHelp) {
                // Keeps the list from taking input while the help window closes; state 5 lifts
                // this again.
                SetScreenFlags(list_, MenuScreen::kFlagInputOff);
                CloseScreen(helpWindowHandle_);
                state_ = 5;
            }
            break;
        }
        case 3:
            if (IsScreenStatus(list_, 4)) {
                // Clears every flag of the prompt, including the hidden one that Start set.
                ClearScreenFlags(prompt_, 0xFFFFFFFFu);
                OpenScreen(prompt_);
                CloseScreen(helpWindowHandle_);
                state_ = 9;
            }
            break;
        case 9:
            // The answer is read only once the help window has closed, so state 10 can reopen it
            // straight away on a refusal.
            if (IsScreenStatus(helpWindowHandle_, 6) && IsScreenStatus(prompt_, 4)) {
                answer_ = GetScreenDecision(prompt_);
                CloseScreen(prompt_);
                state_ = 10;
            }
            break;
        case 10:
            if (!IsScreenStatus(prompt_, 6)) {
                break;
            }
            // Any answer but 0 returns to the list. The image is untouched so far, and the next
            // decision replaces chosen_.
            if (answer_ != 0) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                OpenScreen(list_);
                OpenScreen(helpWindowHandle_);
                state_ = 2;
                break;
            }
            if (record_ != nullptr) {
                record_->squad.manager = candidates_[chosen_].staff;
            }
            CloseScreens();
            state_ = 8;
            break;
        case 8:
            if (AreScreensStatus(6)) {
                // If the talk screen does not open, the controller takes itself down instead.
                // Either way state 11 goes on returning 3.
                if (!OpenVsclubTalk(*this, VsclubTalk::kToName)) {
                    PopAndCloseScreens();
                }
                state_ = 11;
                return 3;
            }
            break;
        case 5:
            ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
            SetScreenFlags(list_, kCardFlag);
            RunChild(0, 0);
            {
                const int32_t shown = viewShown_;
                // Forgetting the shown index makes ShowOnView set the same candidate again, which
                // its early return would otherwise skip.
                viewShown_ = -1;
                ShowOnView(shown);
            }
            // Lets state 6 fill the card even when the cursor is on the candidate it showed last
            // time.
            cardShown_ = -1;
            state_ = 6;
            break;
        case 6:
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                // View and card both follow the list cursor until the card is no longer the active
                // child.
                ShowOnView(GetScreenCursor(list_));
                ShowOnCard(GetScreenCursor(list_));
                if (GetActiveChild() == nullptr) {
                    state_ = 7;
                }
            }
            break;
        case 7:
            ClearScreenFlags(list_, kCardFlag);
            OpenScreen(helpWindowHandle_);
            state_ = 2;
            break;
        case 11:
            return 3;
        case 4:
            OpenScreen(list_);
            state_ = 2;
            break;
        default:
            break;
    }
    return 2;
}
