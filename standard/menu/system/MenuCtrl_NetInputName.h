#pragma once
// MenuCtrl_NetInputName: the controller of "NET_INPUTNAME", the first screen of the versus mode
// (menu 57). It reads the system data from the memory stick (the versus profile with the
// player's versus name), offers to keep a stored name or to type a new one on the keyboard
// (MenuCtrl_TextInput pushed above it) and saves a new name back on the player's word. Load
// errors offer to go on or retry; save errors offer to go on without saving or to be asked
// again. Messages: file 353 (1 keep or change, 2 save, 3 after a failed save) and message 10 of
// file 348 after a save.
// Module of the start and system menus; it uses the save-load task and the system dialog of the
// application frame and the yes/no prompt and message window of the screen framework.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
struct SystemSaveRecord;

class MenuCtrl_NetInputName : public MenuCtrl {
  public:
    static constexpr int32_t kSequenceFile = 353;
    static constexpr int32_t kInfoFile = 348;
    static constexpr int32_t kIconFile = 88;
    static constexpr int32_t kPictureFile = 92;
    static constexpr int32_t kIconCapacity = 32768;
    static constexpr int32_t kPictureCapacity = 262144;
    static constexpr int32_t kSaveLoadRow = 9;
    static constexpr int32_t kDialogRow = 25;
    static constexpr int32_t kNoticeFrames = 30;  // half a second of 60 frames

    MenuCtrl_NetInputName(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_NetInputName() override;

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetLoadStep() const { return loadStep_; }
    int32_t GetSaveStep() const { return saveStep_; }
    int32_t GetInputResult() const { return inputResult_; }
    int32_t PromptHandle() const { return prompt_; }
    int32_t IconSize() const { return iconSize_; }
    int32_t PictureSize() const { return pictureSize_; }
    // Updates the stored-name notice has been counted (the timer in frames of 60 a second).
    int32_t NoticeFrames() const { return noticeFrames_; }
    // The system-dialog requests made so far, in order (at most 8 kept).
    const int32_t* Requests() const { return requests_; }
    int32_t RequestCount() const { return requestCount_; }

  private:
    bool LoadStep();
    bool SaveStep();
    void Request(int32_t kind);
    void Ask(int32_t message);
    void BeginSaveLoad(int32_t operation);
    static SystemSaveRecord* Profile();

    int32_t state_ = 0;
    int32_t answer_ = -1;
    int32_t prompt_ = -1;
    int32_t indicator_ = -1;
    int32_t layer_ = 0;
    FileBase* sequenceFile_ = nullptr;
    FileBase* infoFile_ = nullptr;
    FileBase* iconFile_ = nullptr;
    FileBase* pictureFile_ = nullptr;
    int32_t inputResult_ = 0;
    int32_t loadStep_ = 1;
    int32_t saveStep_ = 0;
    int32_t noticeFrames_ = 0;
    uint8_t* icon_ = nullptr;
    uint8_t* picture_ = nullptr;
    int32_t iconSize_ = 0;
    int32_t pictureSize_ = 0;
    MessageTable sequence_;
    MessageTable info_;
    MessageWindow::Message message_;
    int32_t requests_[8] = {};
    int32_t requestCount_ = 0;
};
