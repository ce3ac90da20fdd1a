/*
 * Drives the name step through the states of Update: 2 pushes the keyboard, 3 waits below it, 8
 * judges the result, 9 and 10 handle the prompt, and 11 stores the name. Open makes the step from
 * 3 to 8, so the result is read only after this controller is opened again. result_ and before_
 * carry what state 8 needs across that gap. Both ways out open a talk screen and rest in state 12.
 */
#include "standard/menu/system/MenuCtrl_VsclubMakingName.h"

#include <cstring>

#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/system/MenuCtrl_TextInput.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// The keyboard's decisions: a text confirmed, cancelled, emptied, left empty.
constexpr int32_t kConfirmed = 5;
constexpr int32_t kCancelledInput = 4;

}  // namespace

MenuCtrl_VsclubMakingName::MenuCtrl_VsclubMakingName(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

void MenuCtrl_VsclubMakingName::Setup(const void* /*block*/, uint32_t /*size*/) {
    record_ = VsclubWorkImage();
    CreateScreens();
}

void MenuCtrl_VsclubMakingName::CreateScreens() {
    AllocScreenHandles(3);
    CreateMessageWindow(Heap());
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    messages_.Acquire(*this, kMessageFile);
    state_ = 0;
}

void MenuCtrl_VsclubMakingName::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

void MenuCtrl_VsclubMakingName::Start() {
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(prompt_, GetPadState());
    StartScreens();
    // The prompt stays hidden until state 8 clears its flags.
    SetScreensFlags(MenuScreen::kFlagHidden);
    state_ = 2;
}

void MenuCtrl_VsclubMakingName::Open() {
    OpenScreens();
    // Only the wait below the keyboard is changed here; state 2 from Start goes on as it is.
    if (state_ == 3) {
        state_ = 8;
    }
}

void MenuCtrl_VsclubMakingName::ReleaseScreens() {
    ReleaseScreenHandles();
    messages_.Release(*this);
}

void MenuCtrl_VsclubMakingName::StartTextInput() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (record_ == nullptr || menu == nullptr) {
        return;
    }
    // Saves 32 bytes (16 units of 2) each time the keyboard opens, because the input overwrites
    // the name in place. After a no on the prompt this holds the name just refused.
    std::memcpy(before_, record_->club_name, sizeof before_);
    TextInputParams params;
    // The input is given the addresses of result_ and of the name in the club image, so both must
    // stay valid while it runs.
    params.result = &result_;
    params.output = record_->club_name;
    params.maxLength = kNameUnits;
    params.keyboardLimit = 15;
    params.kind = 1;
    params.inputType = 0;
    params.forbidEmpty = 0;
    // An empty name is passed as null, not as an empty text.
    params.initialText = record_->club_name[0] != 0 ? record_->club_name : nullptr;
    // Reset so that a 5 from an earlier round cannot pass for a new confirmation.
    result_ = 0;
    MenuCtrl_TextInput* input = MenuCtrl_TextInput::Create(Owner(), params, Heap());
    // After a refused push the input still belongs to this method, which destroys it under the
    // heap it was created on.
    if (input != nullptr && !menu->PushScreen(input, 39, 0, -1)) {
        HeapScope scope(Heap());
        MenuCtrl::Destroy(input);
    }
}

void MenuCtrl_VsclubMakingName::RebuildLineups(SquadRecord& squad) {
    // One object serves three calls and is initialised before each: with 1 for the pick, 0 for set
    // 0 and 1 for set 1. Leaving one out would carry the previous call's options into the next.
    SimLineupLimits limits{};
    sim_lineup_options_init(&limits, 1);
    sim_lineup_auto_pick(squad, 2, false, limits, true);
    sim_lineup_options_init(&limits, 0);
    sim_lineup_build(squad.lineups[0], squad, true, false, nullptr, sim_lineup_default_weights(),
                     limits, true);
    sim_lineup_options_init(&limits, 1);
    sim_lineup_build(squad.lineups[1], squad, true, false, nullptr, sim_lineup_default_weights(),
                     limits, true);
}

int32_t MenuCtrl_VsclubMakingName::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2:
            StartTextInput();
            state_ = 3;
            break;
        case 3:
            return 3;
        case 8: {
            // A name counts as new only when it was typed and differs from the one before.
            const bool changed = record_ != nullptr && result_ == kConfirmed &&
                                 record_->club_name[0] != 0 &&
                                 std::memcmp(before_, record_->club_name, sizeof before_) != 0;
            if (!changed || result_ == kCancelledInput) {
                // If the talk screen cannot be opened, the step pops itself instead of staying in
                // state 12 with nothing above it.
                if (!OpenVsclubTalk(*this, VsclubTalk::kToNameAgain)) {
                    PopAndCloseScreens();
                }
                state_ = 12;
                return 3;
            }
            ClearScreenFlags(prompt_, 0xFFFFFFFFu);
            OpenScreen(prompt_);
            ++prompts_;
            state_ = 9;
            break;
        }
        case 9:
            if (GetScreenDecision(prompt_) != -1) {
                CloseScreen(prompt_);
                state_ = 10;
            }
            break;
        case 10:
            if (!IsScreenStatus(prompt_, 6)) {
                break;
            }
            // The decision is read again once the prompt has closed: 0 is yes and goes on to store
            // the name, anything else hides the prompt and opens the keyboard again.
            if (GetScreenDecision(prompt_) != 0) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                state_ = 2;
                break;
            }
            state_ = 11;
            [[fallthrough]];
        case 11:
            if (record_ != nullptr) {
                // The length is that of the season field, so the name in the club image must be at
                // least as long.
                std::memcpy(sim_state().own.club_name, record_->club_name,
                            sizeof sim_state().own.club_name);
                RebuildLineups(record_->squad);
            }
            if (!OpenVsclubTalk(*this, VsclubTalk::kToFinishing)) {
                PopAndCloseScreens();
            }
            state_ = 12;
            return 3;
        case 12:
            return 3;
        default:
            break;
    }
    return 2;
}
