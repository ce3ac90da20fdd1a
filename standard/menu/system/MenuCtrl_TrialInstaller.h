#pragma once
// MenuCtrl_TrialInstaller: the controller of menu 79 "TRIAL_INSTALLER", the delivered module's
// only menu. A start screen, the install (or install again) question, the copy with its percent
// and a cancel confirmation, the system message dialog on failure (with the savedata delete
// utility when space is short) and back to the start, or the completion notice and then the
// closing notice, which stays for good: the controller never finishes.
// Module of the start and system menus; it drives the trial installer task (task row 26).
#include <cstdint>

#include "platform/utility/MsgDialog.h"
#include "platform/utility/SaveData.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class TaskTrialInstaller;

class MenuCtrl_TrialInstaller : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 398;
    static constexpr int32_t kCompletionText = 5002;
    static constexpr int32_t kClosingText = 5003;
    // Screen handles, in creation order.
    enum Screen : int32_t {
        kStart = 0,
        kProgress,
        kReinstallQuestion,
        kInstallQuestion,
        kCommonYesNo,
        kNotice,
        kCancelConfirm,
        kScreens
    };

    MenuCtrl_TrialInstaller(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_TrialInstaller() override = default;

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetStep() const { return step_; }
    int32_t GetDialogKind() const { return dialogKind_; }
    // 1 while a message dialog runs.
    int32_t GetDialogState() const { return dialogState_; }
    // 1 while the delete utility runs.
    int32_t GetDeleteState() const { return deleteState_; }
    int32_t GetCopyResult() const { return copyResult_; }
    int32_t GetCancelStep() const { return cancelStep_; }
    int32_t ScreenHandle(int32_t screen) const { return handles_[screen]; }
    const SceUtilityMsgDialogParams& DialogBlock() const { return dialog_; }
    const SceUtilitySavedataParam& SavedataBlock() const { return savedata_; }

    // The dialog texts, UTF-8.
    static const char* const kDialogTexts[15];

  private:
    TaskTrialInstaller* Task() const;
    void Show(int32_t screen);
    void Hide(int32_t screen);
    int32_t Status(int32_t screen) const;
    void StepCancel();
    // Fills the message dialog block with the text and options; the dialog starts at the next
    // run.
    void PrepareDialog(const char* text, int32_t options);
    // One frame of the message dialog (state 0 starts it); true when it has finished.
    bool RunMessageDialog();
    bool RunDeleteUtility();
    // The failure dialog of the copy result; true when it has finished.
    bool RunFailureDialog();

    int32_t dialogState_ = 0;
    int32_t dialogKind_ = 0;
    bool dialogPrepared_ = false;
    SceUtilityMsgDialogParams dialog_{};
    int32_t deleteState_ = 0;
    SceUtilitySavedataParam savedata_{};
    int32_t step_ = 0;
    int32_t returnStep_ = 0;
    int32_t cancelStep_ = 0;
    int32_t cancelAnswer_ = -1;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t layer_ = 0;
    int32_t copyResult_ = 0;
    FileBase* messageFile_ = nullptr;
};
