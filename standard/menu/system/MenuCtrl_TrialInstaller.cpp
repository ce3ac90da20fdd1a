/*
 * Walks the player through installing game data: a start screen, an install or reinstall question,
 * a progress display, then a closing notice or the dialogs for a failure. The copying belongs to a
 * separate task, looked up on each use; Update starts it, polls its progress and reads its result.
 * A failure borrows the volatile memory for system dialogs, may offer the savedata delete utility,
 * and goes back to the start screen. The shared dialog state must be cleared between two dialogs,
 * and the memory given back before the menu resumes.
 */
#include "standard/menu/system/MenuCtrl_TrialInstaller.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "standard/app/GeFrameManager.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskTrialInstaller.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/InstallCancelScreen.h"
#include "standard/menu/system/InstallProgressScreen.h"
#include "standard/menu/system/NoticeTextScreen.h"
#include "standard/menu/system/TrialStartScreen.h"
#include "standard/menu/system/TrialYesNoScreen.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/UtilityDialogBase.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kTaskRow = 26;
constexpr int32_t kOptionsYesNo = 400;
constexpr int32_t kOptionsNotice = 160;
constexpr float kFadeSeconds = 0.2f;

// Two frames a tick are assumed when there is no task manager.
int32_t FrameStep() {
    return gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2;
}

// One poll of a running system utility; true when it has finished.
bool PollUtility(int (*status)(), int (*update)(int), int (*shutdown)()) {
    switch (status()) {
        case PSP_UTILITY_DIALOG_NONE:
            return true;
        case PSP_UTILITY_DIALOG_VISIBLE:
            if (gGeFrameManager != nullptr) {
                gGeFrameManager->BeginForeignDraw();
            }
            update(FrameStep());
            if (gGeFrameManager != nullptr) {
                gGeFrameManager->EndForeignDraw();
            }
            return false;
        case PSP_UTILITY_DIALOG_QUIT:
            shutdown();
            return false;
        default:
            return false;
    }
}

}  // namespace

// Picked by index, so the order matters: 0 and 1 form the missing-stick notice, 5 to 9 the
// shortage question, 10 and 11 the general failure notice.
const char* const MenuCtrl_TrialInstaller::kDialogTexts[15] = {
    "Memory Stick Duo™が差し込まれていません。",
    "Memory Stick Duo™を差し込んでください。",
    "",
    "",
    "",
    "Memory Stick Duo™の",
    "空き容量が不足しています。",
    "インストールを行なうには空き容量があと",
    "KB以上必要です。",
    "削除ユーティリティを起動しますか？",
    "インストールに失敗しました。",
    "再度インストールを行なってください。",
    "",
    "",
    "",
};

MenuCtrl_TrialInstaller::MenuCtrl_TrialInstaller(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

// Null when there is no task manager or when the row holds another kind of task; callers must cope
// with both.
TaskTrialInstaller* MenuCtrl_TrialInstaller::Task() const {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskTrialInstaller*>(gTaskManager->GetTask(kTaskRow))
               : nullptr;
}

void MenuCtrl_TrialInstaller::CreateScreens() {
    AllocScreenHandles(kScreens);
    handles_[kStart] = AddSystemScreen<TrialStartScreen>(*this);
    handles_[kProgress] = AddSystemScreen<InstallProgressScreen>(*this);
    handles_[kReinstallQuestion] = AddSystemScreen<TrialYesNoScreen>(*this);
    if (auto* s = static_cast<TrialYesNoScreen*>(GetScreen(handles_[kReinstallQuestion]))) {
        // The two questions share a class, and this variant sets the reinstall one apart.
        s->SetVariant(1);
    }
    handles_[kInstallQuestion] = AddSystemScreen<TrialYesNoScreen>(*this);
    // The common yes/no prompt is made and stays hidden for good in this menu (a hidden screen
    // answers every status test).
    handles_[kCommonYesNo] = AddSystemScreen<YesNoPrompt>(*this);
    handles_[kNotice] = AddSystemScreen<NoticeTextScreen>(*this);
    if (auto* s = static_cast<NoticeTextScreen*>(GetScreen(handles_[kNotice]))) {
        s->SetVariant(0);
    }
    handles_[kCancelConfirm] = AddSystemScreen<InstallCancelScreen>(*this);
    if (Owner() != nullptr) {
        // Acquired through the owner, so ReleaseScreens must hand it back to the same owner.
        messageFile_ = Owner()->AcquireFileResource(kMessageFile, Heap(), 0);
        if (messageFile_ != nullptr) {
            // Makes step 0 of Update wait for the texts as well as for the screens.
            AddResourceWait(messageFile_);
        }
    }
}

void MenuCtrl_TrialInstaller::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    SetScreenLayer(handles_[kCancelConfirm], priority + 1);
}

void MenuCtrl_TrialInstaller::ReleaseScreens() {
    ReleaseScreenHandles();
    if (messageFile_ != nullptr) {
        // The wait is removed before the file is released, so that no wait is left on a file
        // already given back.
        RemoveResourceWait(messageFile_);
        if (Owner() != nullptr) {
            Owner()->ReleaseResource(messageFile_);
        }
        messageFile_ = nullptr;
    }
}

void MenuCtrl_TrialInstaller::Start() {
    for (int32_t s = 0; s < kScreens; ++s) {
        // The progress screen only displays and gets no pad.
        if (s != kProgress) {
            SetScreenInput(handles_[s], GetPadState());
        }
    }
    StartScreens();
    // All screens begin hidden; the steps of Update bring them up through Show.
    SetScreensFlags(MenuScreen::kFlagHidden);
    step_ = 1;
}

void MenuCtrl_TrialInstaller::Show(int32_t screen) {
    // The flag goes first, so that the screen is no longer hidden when it is opened.
    ClearScreenFlags(handles_[screen], MenuScreen::kFlagHidden);
    OpenScreen(handles_[screen]);
}

// Only sets the flag and closes nothing; for the notice and the cancel question the callers first
// wait for status 6.
void MenuCtrl_TrialInstaller::Hide(int32_t screen) {
    SetScreenFlags(handles_[screen], MenuScreen::kFlagHidden);
}

// Gives the screen's own status, without the pass that a hidden screen gets from the common status
// test. A missing screen gives -1, which matches neither 4 nor 6, so a step waiting on it stays
// where it is.
int32_t MenuCtrl_TrialInstaller::Status(int32_t screen) const {
    MenuScreen* s = GetScreen(handles_[screen]);
    return s != nullptr ? s->GetStatus() : -1;
}

void MenuCtrl_TrialInstaller::PrepareDialog(const char* text, int32_t options) {
    // Clearing the whole block also resets buttonPressed, so an answer to an earlier dialog can't
    // be taken for this one's.
    dialog_ = SceUtilityMsgDialogParams{};
    UtilityDialogBase(dialog_.base, sizeof dialog_);
    dialog_.mode = 1;
    // A text longer than the message field is cut, and is terminated in any case.
    std::snprintf(dialog_.message, sizeof dialog_.message, "%s", text);
    dialog_.options = options;
    std::snprintf(dialog_.yesText, sizeof dialog_.yesText, "%s", "はい");
    std::snprintf(dialog_.noText, sizeof dialog_.noText, "%s", "いいえ");
    // Tells the callers, which run every frame, not to build the same dialog again.
    dialogPrepared_ = true;
}

// Called once a frame until it returns true. The first call starts the prepared dialog and later
// ones poll it; the caller then resets dialogState_ to 0 for the next dialog.
bool MenuCtrl_TrialInstaller::RunMessageDialog() {
    if (dialogState_ == 0) {
        if (sceUtilityMsgDialogInitStart(&dialog_) < 0) {
            std::fprintf(stderr, "trial installer: the message dialog did not start\n");
            // A dialog that can't start counts as finished, so the menu moves on. buttonPressed is
            // still 0 from the preparation, which is not a yes.
            return true;
        }
        dialogState_ = 1;
        return false;
    }
    return PollUtility(&sceUtilityMsgDialogGetStatus, &sceUtilityMsgDialogUpdate,
                       &sceUtilityMsgDialogShutdownStart);
}

bool MenuCtrl_TrialInstaller::RunFailureDialog() {
    // Builds the text once, on the first call. If a dialog is already running, it is polled on
    // instead of being replaced.
    if (dialogState_ == 0 && !dialogPrepared_) {
        switch (copyResult_) {
            case TaskTrialInstaller::kResultNoSpace: {
                // Kind 1 marks the one dialog whose yes leads to the delete utility.
                dialogKind_ = 1;
                const TaskTrialInstaller* task = Task();
                const int32_t kb = task != nullptr ? task->GetShortfallKB() : 0;
                // The number stands directly before text 8 on the same line: a shortfall of 512
                // puts 512 in front of the KB wording.
                std::string text = std::string(kDialogTexts[5]) + "\n" + kDialogTexts[6] + "\n" +
                                   kDialogTexts[7] + "\n" + std::to_string(kb) + kDialogTexts[8] +
                                   "\n" + kDialogTexts[9];
                PrepareDialog(text.c_str(), kOptionsYesNo);
                break;
            }
            case TaskTrialInstaller::kResultNoStick:
            case TaskTrialInstaller::kResultStatNoMedium:
                // Nothing is shown for these results, so dialogKind_ keeps the 0 set in step 10
                // and the menu returns to the start screen.
                return true;
            default: {
                dialogKind_ = 2;
                std::string text = std::string(kDialogTexts[10]) + "\n" + kDialogTexts[11];
                PrepareDialog(text.c_str(), kOptionsNotice);
                break;
            }
        }
    }
    return RunMessageDialog();
}

// The first call fades the game out and starts the utility, later calls poll it, and the last one
// fades back in and returns true.
bool MenuCtrl_TrialInstaller::RunDeleteUtility() {
    if (deleteState_ == 0) {
        if (gScreenFade != nullptr) {
            gScreenFade->StartFadeOut(0, kFadeSeconds);
        }
        savedata_ = SceUtilitySavedataParam{};
        UtilityDialogBase(savedata_.base, sizeof savedata_);
        savedata_.mode = PSP_UTILITY_SAVEDATA_LISTALLDELETE;
        // Set before the start is tried, so a refused start is only logged and the next call goes
        // on to poll.
        deleteState_ = 1;
        if (sceUtilitySavedataInitStart(&savedata_) < 0) {
            std::fprintf(stderr, "trial installer: the savedata delete utility did not start\n");
        }
        return false;
    }
    if (!PollUtility(&sceUtilitySavedataGetStatus, &sceUtilitySavedataUpdate,
                     &sceUtilitySavedataShutdownStart)) {
        return false;
    }
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeIn(0, kFadeSeconds);
    }
    return true;
}

// The cancel question as a small machine of its own, stepped while the copy runs. Nothing here
// pauses the task: if it ends while the question is up, step 9 closes all screens and step 10
// resets cancelStep_.
void MenuCtrl_TrialInstaller::StepCancel() {
    switch (cancelStep_) {
        case 0:
            if (GetPadState() != nullptr && GetPadState()->IsCancelPressed()) {
                Show(kCancelConfirm);
                cancelStep_ = 1;
            }
            break;
        case 1:
            if (Status(kCancelConfirm) == 4) {
                // Read before the screen is closed, then kept for step 2, which acts once the
                // closing is over.
                cancelAnswer_ = GetScreenDecision(handles_[kCancelConfirm]);
                CloseScreen(handles_[kCancelConfirm]);
                cancelStep_ = 2;
            }
            break;
        case 2:
            if (Status(kCancelConfirm) == 6) {
                Hide(kCancelConfirm);
                // Answer 0 confirms the cancel. step_ is left alone: step 9 notices the end of the
                // task and takes its result as for any other copy.
                if (cancelAnswer_ == 0) {
                    if (TaskTrialInstaller* task = Task()) {
                        task->Cancel();
                    }
                }
                EnableInput();
                // Ready for another press, should the player have chosen to go on.
                cancelStep_ = 0;
            }
            break;
        default:
            break;
    }
}

// Returns 0 while loading and 1 when ready; from step 1 on the result is 2 in every step. The task
// pointer is fetched anew each time and may be null.
int32_t MenuCtrl_TrialInstaller::Update() {
    TaskTrialInstaller* task = Task();
    switch (step_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            Show(kStart);
            step_ = 2;
            break;
        case 2:
            // Status 4 alone is not enough; the screen must also hold a decision of 0 or more.
            if (Status(kStart) == 4 && GetScreenDecision(handles_[kStart]) >= 0) {
                CloseScreen(handles_[kStart]);
                step_ = 3;
            }
            break;
        case 3:
            // Without a task the plain install question is asked.
            step_ = (task != nullptr && task->IsInstalled()) ? 4 : 6;
            break;
        case 4:
        case 6: {
            Show(step_ == 4 ? kReinstallQuestion : kInstallQuestion);
            // Steps 4 and 6 show their question, and the increment leads to the matching wait: 4
            // to 5, 6 to 7.
            ++step_;
            break;
        }
        case 5:
        case 7: {
            const int32_t screen = step_ == 5 ? kReinstallQuestion : kInstallQuestion;
            if (Status(screen) == 4) {
                const int32_t d = GetScreenDecision(handles_[screen]);
                // Decisions 1 and 2 decline and go to the closing notice in step 16; any other,
                // such as 0, starts the copy in step 8. The target is kept while step 18 runs.
                returnStep_ = (d == 1 || d == 2) ? 16 : 8;
                CloseScreen(handles_[screen]);
                step_ = 18;
            }
            break;
        }
        case 18:
            // The common prompt stays hidden, so this test passes and the step only hands over to
            // returnStep_.
            if (IsScreenStatus(handles_[kCommonYesNo], 6)) {
                Hide(kCommonYesNo);
                step_ = returnStep_;
            }
            break;
        case 8:
            Show(kProgress);
            if (task != nullptr) {
                task->Start();
            }
            // Clears what an earlier attempt may have left, since the menu can come through here
            // again after a failure.
            cancelStep_ = 0;
            step_ = 9;
            break;
        case 9: {
            if (auto* p = static_cast<InstallProgressScreen*>(GetScreen(handles_[kProgress]))) {
                p->SetCount(task != nullptr ? static_cast<int32_t>(task->GetProgress()) : 0);
            }
            // A missing task counts as finished with a folder failure, so the menu can't wait for
            // a copy that never started.
            if (task == nullptr || task->IsFinished()) {
                copyResult_ =
                    task != nullptr ? task->GetResult() : TaskTrialInstaller::kResultFolder;
                CloseScreens();
                step_ = 10;
            } else {
                // Polled only while the copy runs, so a finished task can no longer be cancelled.
                StepCancel();
            }
            break;
        }
        case 10:
            // Waits for every screen to close before hiding them, as a hidden one would pass the
            // test at once. A return to step 1 then finds them all hidden.
            if (!AreScreensStatus(6)) {
                break;
            }
            SetScreensFlags(MenuScreen::kFlagHidden);
            cancelStep_ = 0;
            if (copyResult_ < 0) {
                // Each failure starts from a clear dialog kind and answer: an earlier shortage
                // question must not start the delete utility for a failure without a dialog.
                dialogKind_ = 0;
                dialog_.buttonPressed = 0;
                dialogPrepared_ = false;
                // Balanced by one EndDialogRelease: in step 14 when no delete utility follows,
                // otherwise in step 20.
                GetVolatileHeap().RequestDialogRelease();
                dialogState_ = 0;
                step_ = 13;
            } else {
                // Zeroed and one unit longer than the limit passed on, so the text is terminated
                // even at full length.
                char16_t text[NoticeTextScreen::kMaxChars + 1] = {};
                MessageFormatToBuffer(
                    text, NoticeTextScreen::kMaxChars,
                    MessageTable(messageFile_ != nullptr ? messageFile_->GetData() : nullptr,
                                 messageFile_ != nullptr
                                     ? static_cast<uint32_t>(messageFile_->GetSize())
                                     : 0),
                    kCompletionText);
                if (auto* n = static_cast<NoticeTextScreen*>(GetScreen(handles_[kNotice]))) {
                    n->SetText(text);
                }
                step_ = 11;
                Show(kNotice);
            }
            break;
        case 11:
            if (Status(kNotice) == 4) {
                CloseScreen(handles_[kNotice]);
                step_ = 12;
            }
            break;
        case 12:
            if (Status(kNotice) == 6) {
                Hide(kNotice);
                step_ = 16;
            }
            break;
        case 16: {
            const MessageTable table(
                messageFile_ != nullptr ? messageFile_->GetData() : nullptr,
                messageFile_ != nullptr ? static_cast<uint32_t>(messageFile_->GetSize()) : 0);
            if (auto* n = static_cast<NoticeTextScreen*>(GetScreen(handles_[kNotice]))) {
                n->SetText(MessageTableGetTextOrBlank(table, kClosingText));
            }
            // The closing text takes no input, since there is nothing left to decide.
            SetScreenFlags(handles_[kNotice], MenuScreen::kFlagInputOff);
            Show(kNotice);
            step_ = 17;
            break;
        }
        // Update has no way out of this step: the closing notice stays up.
        case 17:
            break;
        case 13:
            // The system dialogs must not start before the volatile memory is released to them.
            if (!GetVolatileHeap().IsReleasedForDialog()) {
                break;
            }
            // With a stick in place the missing-stick notice is passed over and the failure itself
            // is explained.
            if (task != nullptr && task->IsMemoryStickPresent() != 0) {
                step_ = 14;
                break;
            }
            if (dialogState_ == 0 && !dialogPrepared_) {
                const std::string text = std::string(kDialogTexts[0]) + "\n" + kDialogTexts[1];
                PrepareDialog(text.c_str(), kOptionsNotice);
            }
            if (RunMessageDialog()) {
                // Both are cleared so that step 14 can build its own dialog from the beginning.
                dialogState_ = 0;
                dialogPrepared_ = false;
                step_ = 14;
            }
            break;
        case 14:
            if (!GetVolatileHeap().IsReleasedForDialog() || !RunFailureDialog()) {
                break;
            }
            dialogState_ = 0;
            dialogPrepared_ = false;
            // Both tests are needed: buttonPressed may be 1 after a plain notice too, but only a
            // yes to the shortage question opens the delete utility.
            if (dialogKind_ == 1 && dialog_.buttonPressed == 1) {
                deleteState_ = 0;
                // The memory stays lent, because the delete utility is a system dialog as well.
                step_ = 20;
            } else {
                GetVolatileHeap().EndDialogRelease();
                step_ = 1;
            }
            break;
        case 20:
            if (RunDeleteUtility()) {
                GetVolatileHeap().EndDialogRelease();
                // Back to the start screen, so that the player can try the installation again with
                // the space gained.
                step_ = 1;
            }
            break;
        default:
            break;
    }
    return 2;
}
