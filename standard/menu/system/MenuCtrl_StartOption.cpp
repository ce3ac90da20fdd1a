/*
 * Runs the option step as a state machine that Update advances: wait for loading, show the
 * options, ask for confirmation, then leave or go back. CreateScreens records the screen handles,
 * Start moves the machine out of state 0, and each later state waits for a decision or a screen
 * status before the next one. On "yes" the player ages are set according to option 1 and the next
 * step is opened before this one closes its screens. StartOptionApply stands apart from the
 * controller and only trims the player pool.
 */
#include "standard/menu/system/MenuCtrl_StartOption.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/StartOptionScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_start_options.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kPromptLayer = 202;
constexpr uint32_t kAllFlags = 0x1f;
constexpr int32_t kPromptMessage = 4010;

}  // namespace

void MenuCtrl_StartOption::CreateScreens() {
    AllocScreenHandles(3);
    optionScreen_ = AddSystemScreen<StartOptionScreen>(*this);
    messageWindow_ = CreateMessageWindow(Heap());
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        // Out of the prompt's range: it shows its message 0.
        prompt->SetMessageId(kPromptMessage);
    }
}

void MenuCtrl_StartOption::SetLayer(int32_t priority) {
    layer_ = priority;
    // The general layer goes to the screens first and the particular ones override it, so this
    // call must stay ahead of the others. With priority 10 the option screen ends on 12, while the
    // message window and the prompt keep their fixed 200 and 202.
    SetScreensLayer(priority + 1);
    SetScreenLayer(messageWindow_, kMessageWindowLayer);
    SetScreenLayer(optionScreen_, priority + 2);
    SetScreenLayer(prompt_, kPromptLayer);
}

void MenuCtrl_StartOption::Open() {
    OpenScreens();
    // State 3 means the options were accepted but the prompt is not open yet. Going back to 2
    // drops that acceptance, so the player has to confirm the options again.
    if (state_ == 3) {
        state_ = 2;
    }
}

void MenuCtrl_StartOption::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, textFile_);
}

void MenuCtrl_StartOption::Start() {
    SetScreenInput(optionScreen_, GetPadState());
    SetScreenInput(prompt_, GetPadState());
    SetScreenInput(messageWindow_, GetPadState());
    StartScreens();
    SetScreenFlags(optionScreen_, MenuScreen::kFlagHidden);
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(textFile_);
    // Update never leaves state 0 by itself; this assignment is what starts the sequence.
    state_ = 1;
}

void MenuCtrl_StartOption::ShowGuide(int32_t n) {
    // Update calls this on each pass through state 2, so an unchanged number returns early and the
    // guide is set only when the cursor has moved.
    if (n == guide_) {
        return;
    }
    guide_ = n;
    SetGuide(1, nullptr, 0);
    // SetMessage receives a pointer, so the message is kept in a member and outlives this call.
    message_ = MessageWindow::Message{&table_, n};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_StartOption::Leave() {
    ++leaves_;
    if (NewGameReturnToSetupMenu()) {
        return;
    }
    // Reached only when the set-up menu did not take over. An existing club goes on to the team
    // choice, a new one to the club editor.
    const ClubEventNext next =
        NewGameExistingClub() ? ClubEventNext::kTeamSelect : ClubEventNext::kClubEdit;
    if (!OpenClubEvent(*this, next)) {
        std::fprintf(stderr, "START_OPTION: the club set-up event could not be opened\n");
    }
}

int32_t MenuCtrl_StartOption::Update() {
    auto* options = static_cast<StartOptionScreen*>(GetScreen(optionScreen_));
    switch (state_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            ClearScreenFlags(optionScreen_, MenuScreen::kFlagHidden);
            OpenScreen(optionScreen_);
            state_ = 2;
            break;
        case 2: {
            const int32_t cursor = GetScreenCursor(optionScreen_);
            // Five options give guide numbers 4010 to 4014, for example cursor 3 shows 4013. A
            // cursor outside that range leaves the last line standing.
            if (cursor >= 0 && cursor < 5) {
                ShowGuide(kGuideBase + cursor);
            }
            const int32_t decision = GetScreenDecision(optionScreen_);
            if (decision == 1) {
                OpenScreen(optionScreen_);
                if (options != nullptr) {
                    options->MoveCursorToOk();
                }
            } else if (decision == 0) {
                state_ = 3;
            }
            break;
        }
        case 3:
            // The option screen stays visible behind the prompt but stops taking input, as both
            // screens were given the same pad.
            SetScreenFlags(optionScreen_, MenuScreen::kFlagInputOff);
            ClearScreenFlags(prompt_, kAllFlags);
            OpenScreen(prompt_);
            state_ = 4;
            break;
        case 4:
            if (GetScreenDecision(prompt_) >= 0) {
                state_ = 5;
            }
            break;
        case 5:
            if (IsScreenStatus(prompt_, 4)) {
                // Decision 0 is "yes". Any other answer closes the prompt and goes through state 6
                // back to the options.
                if (GetScreenDecision(prompt_) == 0) {
                    // Option 1: the other clubs' ages from the master records or generated.
                    if (sim_option_get(1) == 1) {
                        sim_roster_ages_random();
                    } else {
                        sim_roster_ages_from_master();
                    }
                    Leave();
                    CloseScreens();
                    state_ = 7;
                } else {
                    CloseScreen(prompt_);
                    state_ = 6;
                }
            }
            break;
        case 6:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                OpenScreen(optionScreen_);
                // Also lifts the input block set in state 3; without this the options would
                // reappear but not react.
                ClearScreenFlags(optionScreen_, kAllFlags);
                state_ = 2;
            }
            break;
        case 7:
            if (!IsScreenStatus(optionScreen_, 6)) {
                SetScreenFlags(optionScreen_, MenuScreen::kFlagHidden);
            }
            // The controller reports 3 only after all its screens have reached status 6, so it is
            // not finished while one is still closing.
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}

void StartOptionApply() {
    if (sim_option_get(2) == 1) {
        sim_pool_remove_special_players();
    }
    // Runs whatever option 2 says, and after the special players have been taken out.
    sim_pool_drop_locked();
}
