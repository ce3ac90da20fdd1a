/*
 * Runs the last menu of versus club making as a state machine that Update advances. Setup takes
 * the club image into record_ and has CreateScreens build the tactics task and the screens; Start
 * then moves the machine to state 2. Most choices in the list go through state 5, which closes the
 * screens and continues with the state kept in next_. Shirt numbers and the save menu run as
 * controllers in memory slots of their own, and Open brings the machine back to the list
 * afterwards. The tactics task is made with this menu's screens and deleted with them.
 */
#include "standard/menu/system/MenuCtrl_VsclubMakingEtc.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/VersusEtcMenuListScreen.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/sim/sim_query.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kFirstGuide = 7010;
constexpr int32_t kFinishGuide = 7013;
constexpr int32_t kQuitPrompt = 34;
constexpr int32_t kKeepBackground = 39;
// 1 MiB (1024 * 1024 bytes), the size asked for the slot in which the shirt number controller is
// built.
constexpr uint32_t kShirtSlotBytes = 1048576;

TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

// The controller of the class in a slot of its own above `from`, which stays with its screens.
bool PushAbove(MenuCtrl& from, const char* screenId, uint32_t bytes, const char* className,
               const void* block, uint32_t size) {
    // Slots and pushed controllers are handled by TaskMenu, so an owner of another type ends here
    // with false.
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot(screenId, bytes, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "VSCLUB_MAKING_ETC: no menu slot for %s\n", screenId);
        return false;
    }
    MenuCtrl* next = CreateMenuCtrl(className, menu, block, size, &s->heap);
    // A failure from here on undoes the earlier steps in reverse order. The controller was built
    // on the slot's heap, so it is destroyed with that heap in scope before the slot is closed;
    // closing first would take the memory from under it.
    if (next == nullptr || !menu->PushScreen(next, kKeepBackground, 0, slot)) {
        if (next != nullptr) {
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(next);
        }
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}

}  // namespace

MenuCtrl_VsclubMakingEtc::MenuCtrl_VsclubMakingEtc(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

void MenuCtrl_VsclubMakingEtc::Setup(const void* /*block*/, uint32_t /*size*/) {
    // The block is ignored. record_ must be set before CreateScreens, which hands it to the
    // tactics task.
    record_ = VsclubWorkImage();
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    CreateScreens();
}

// Looks the task up on each call instead of keeping a pointer. The result is null without a task
// manager, for an empty row or for a task of another type, so callers test it.
TaskMenuTactics* MenuCtrl_VsclubMakingEtc::Tactics() const {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))
               : nullptr;
}

void MenuCtrl_VsclubMakingEtc::CreateScreens() {
    if (gTaskManager != nullptr) {
        if (auto* tactics =
                dynamic_cast<TaskMenuTactics*>(gTaskManager->CreateTask(kTacticsRow, 0, Owner()))) {
            // The task gets the same image that the shirt number and save steps use, so no copying
            // back is done in this class.
            tactics->SetVersusData(record_);
            tactics->SetMode(3);
        }
    }
    AllocScreenHandles(4);
    list_ = AddSystemScreen<VersusEtcMenuListScreen>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_.Acquire(*this, kMessageFile);
    state_ = 0;
}

void MenuCtrl_VsclubMakingEtc::SetTacticsHidden(bool hidden) {
    TaskMenuTactics* tactics = Tactics();
    // The null test is part of the loop condition, so without a tactics task the body does not run
    // at all.
    for (int32_t i = 0; tactics != nullptr && i < TaskMenuTactics::kScreens; ++i) {
        if (MenuScreen* s = tactics->GetScreen(i)) {
            if (hidden) {
                s->SetFlags(MenuScreen::kFlagHidden);
            } else {
                s->ClearFlags(MenuScreen::kFlagHidden);
            }
        }
    }
}

void MenuCtrl_VsclubMakingEtc::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // Comes after the common layer has been set for all screens, which would otherwise replace the
    // prompt's own.
    SetScreenLayer(prompt_, 202);
}

void MenuCtrl_VsclubMakingEtc::Start() {
    for (int32_t h : {list_, prompt_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    if (TaskMenuTactics* tactics = Tactics()) {
        if (MenuScreen* first = tactics->GetScreen(0)) {
            first->SetFlags(12);
        }
    }
    SetHelp(-1, -1);
    StartScreens();
    // Both stay hidden after the start: state 2 shows the list and state 7 the prompt.
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    SetTacticsHidden(true);
    state_ = 2;
}

void MenuCtrl_VsclubMakingEtc::Open() {
    OpenScreens();
    SetTacticsHidden(true);
    // Tactics and shirt numbers leave the machine in 6, the save menu in 11. State 2 from Start
    // matches neither test and goes on unchanged.
    if (state_ == 6 || state_ == 11 || state_ == 12) {
        state_ = 3;  // the controller pushed above has been popped: the menu again
    } else if (state_ == 10) {
        state_ = 7;
    }
}

void MenuCtrl_VsclubMakingEtc::ReleaseScreens() {
    ReleaseScreenHandles();
    messages_.Release(*this);
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kTacticsRow, 0);
    }
}

bool MenuCtrl_VsclubMakingEtc::OpenShirtNumbers() {
    // Two 32-bit words, 8 bytes: a 1 and the guest address of the club image, or 0 when there is
    // no image.
    const uint32_t block[2] = {1, record_ != nullptr ? guest::toGuest(record_) : 0u};
    return PushAbove(*this, "SEBANGO_SETTING", kShirtSlotBytes, "MenuCtrl_SebangoSetting", block,
                     sizeof block);
}

bool MenuCtrl_VsclubMakingEtc::OpenSaveMenu() {
    if (record_ != nullptr) {
        // What a stored versus team carries: the made-team mark and its foreign players.
        record_->reserved18315 = 1;
        // Worked out from the squad as it stands now, so changes made earlier in this menu count.
        // The rule's result is stored as 1 or 0.
        record_->foreign_players = sim_squad_foreign_count(nullptr, record_->squad);
        record_->foreign_test = sim_squad_meets_foreign_rule(record_->squad) ? 1 : 0;
    }
    auto* request = static_cast<int32_t*>(GetMemoryManager().TakeScratchBuffer());
    if (request == nullptr) {
        std::fprintf(stderr, "VSCLUB_MAKING_ETC: no scratch buffer, the save menu not opened\n");
        return false;
    }
    // The request is 20 bytes, five 32-bit words, cleared first so that no old scratch content is
    // passed on; only word 1 is then set. The buffer is given back after PushAbove has returned,
    // whether the push worked or not.
    std::memset(request, 0, 20);
    request[1] = 8;
    const bool opened =
        PushAbove(*this, "SETSAVE", kVsclubSaveSlotBytes, "MenuCtrl_SettingSave", request, 20);
    GetMemoryManager().ReturnScratchBuffer();
    return opened;
}

// Returns 1 when loading is done, 2 while the menu keeps running and 3 when it gives way to
// another controller or has finished.
int32_t MenuCtrl_VsclubMakingEtc::Update() {
    switch (state_) {
        case 0: {
            TaskMenuTactics* tactics = Tactics();
            // A missing tactics task counts as ready, so it cannot hold up the menu.
            const bool ready = tactics == nullptr || tactics->IsStarted();
            return AreScreensStatus(1) && AreResourcesLoaded() && ready ? 1 : 2;
        }
        case 2:
            OpenMessageWindow(0);
            ClearScreenFlags(list_, MenuScreen::kFlagHidden);
            state_ = 3;
            break;
        case 3:
            if (TaskMenuTactics* tactics = Tactics()) {
                tactics->HideScreens();
            }
            SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
            SetTacticsHidden(true);
            // Clears every flag, not just the hidden one: state 7 turns the list's input off, and
            // a no on the prompt comes back through here.
            ClearScreenFlags(list_, 0xFFFFFFFFu);
            OpenScreen(list_);
            ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
            OpenMessageWindow(0);
            ClearScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
            state_ = 4;
            break;
        case 4: {
            const int32_t cursor = GetScreenCursor(list_);
            // Cursors 0 to 3 give guides 7010 to 7013, so cursor 2 gives 7012; a cursor outside
            // that range gets 7013. The message is sent only when the guide differs from the last
            // one.
            const int32_t guide = cursor >= 0 && cursor < 4 ? kFirstGuide + cursor : kFinishGuide;
            if (guide != guide_) {
                guide_ = guide;
                messages_.Show(*this, guide);
            }
            const int32_t d = GetScreenDecision(list_);
            if (d == kTactics) {
                SetTacticsHidden(false);
                if (TaskMenuTactics* tactics = Tactics()) {
                    tactics->OpenController(0, 0);
                }
                next_ = 6;
                state_ = 5;
            } else if (d == kShirtNumbers) {
                // The push happens before this menu's screens close. If it fails, next_ is 3, so
                // the screens close and the list opens again.
                next_ = OpenShirtNumbers() ? 6 : 3;
                state_ = 5;
            } else if (d == kStore) {
                next_ = 11;
                state_ = 5;
            } else if (d == kFinish) {
                // Finish asks first: state 5 is reached only after a yes, and until then the list
                // is not closed.
                state_ = 7;
            } else if (d != -1) {
                // Cancel: the cursor goes to the finish entry.
                OpenScreen(list_);
                SetScreenCursor(list_, kFinish);
            }
            break;
        }
        case 5:
            if (IsScreenStatus(list_, 4)) {
                CloseScreens();
                if (TaskMenuTactics* tactics = Tactics()) {
                    tactics->CloseScreens();
                }
                state_ = next_;
            }
            break;
        case 6:
            // Gives way only when all screens report status 6, closed. The state stays 6 until
            // Open sets it to 3.
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        case 7:
            if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
                // The cursor starts on 1, the no, since state 8 takes only decision 0 as a yes.
                p->SetDefaultCursor(1);
                p->SetMessageId(kQuitPrompt);
            }
            SetScreenFlags(list_, MenuScreen::kFlagInputOff);
            ClearScreenFlags(prompt_, 0xFFFFFFFFu);
            OpenScreen(prompt_);
            state_ = 8;
            break;
        case 8:
            if (!IsScreenStatus(prompt_, 4) || TestScreenFlags(prompt_, MenuScreen::kFlagHidden)) {
                break;
            }
            if (GetScreenDecision(prompt_) == 0) {
                next_ = 11;
                state_ = 5;
            } else {
                CloseScreen(prompt_);
                next_ = 3;
                state_ = 9;
            }
            break;
        case 9:
            if (IsScreenStatus(prompt_, 6)) {
                if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
                    p->SetDefaultCursor(0);
                }
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                state_ = next_;
            }
            break;
        case 11:
            if (!AreScreensStatus(6)) {
                break;
            }
            // Store and finish both arrive in state 11, and the list's last decision tells them
            // apart.
            if (GetScreenDecision(list_) == kStore) {
                SetScreensFlags(MenuScreen::kFlagHidden);
                // Without a save menu the list returns through state 3. With one the state stays
                // 11, which Open later turns into 3.
                if (!OpenSaveMenu()) {
                    state_ = 3;
                    break;
                }
            } else {
                // Finished: nothing above, the menu task is left without a controller.
                PopAndCloseScreens();
            }
            return 3;
        case 12:
            return 3;
        default:
            break;
    }
    return 2;
}
