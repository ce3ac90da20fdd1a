#pragma once
// ConstructionCtrlBase: what the two construction controllers (the stadium side and the
// clubhouse side) share: the state machine's entry flags, the guide message from the
// construction information table (file 342) or from a table of the texts (file 432), the
// timed notices that return to the state that raised them, the yes/no prompt's questions, the
// screens' decisions, and the sound of bank 6 played at the end of the deciding frame.
// Module of the club management menus; it uses the screen framework and the construction
// texts.
#include <cstdint>
#include <utility>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class ConstructionCtrlBase : public MenuCtrl {
  public:
    static constexpr int32_t kCancel = 10000;

    using MenuCtrl::MenuCtrl;
    ~ConstructionCtrlBase() override;

    int32_t GetState() const { return state_; }
    // The guide pair last sent (source 1 the information table, 2 the texts, 3 after a notice).
    int32_t GuideSource() const { return guideSource_; }
    int32_t GuideId() const { return guideId_; }
    // The notice last shown (-1 none) and the sound effect of bank 6 last played (-1 none).
    int32_t LastNotice() const { return lastNotice_; }
    int32_t LastSound() const { return lastSound_; }
    int32_t PromptHandle() const { return prompt_; }

  protected:
    // The two files, on the controller's wait list.
    void AcquireFiles(bool withTexts);
    void ReleaseFiles();
    // The decision of a screen while it is decided or closing (status 4 or 5), else -1.
    int32_t Decision(int32_t handle) const;
    // All flags cleared, then opened.
    void ShowScreen(int32_t handle);
    // The cursor to 0 unless the state is entered again after a notice.
    void ResetCursor(int32_t handle);
    // Nothing in the notice state or when the pair is the one shown.
    void ShowGuideMessage(int32_t source, int32_t id);
    void ShowNotice(int32_t id);
    // -1 while unanswered, 0 yes, 1 (or any other answer) no.
    int32_t Ask(int32_t messageId);
    void ChangeState(int32_t state, int32_t enter = 1) {
        state_ = state;
        enter_ = enter;
    }
    // The end of a running frame: the entry flags roll on, closed screens are hidden, and the
    // pending sound plays.
    void EndFrame();
    void PlayPendingSound();
    bool TimedMessageShowing() const { return IsMessageWindowStyle1(); }
    // The notice state: once the notice is gone, the saved state is entered again.
    bool NoticeDone();
    // The entry into the current state this frame: 0 none, 1 fresh, 2 again after a notice.
    int32_t Entering() const { return entering_; }
    // The texts' table of entry n of file 432.
    const MessageTable* TextTable(int32_t n);
    const MessageTable* InfoTable() { return &info_; }

    // A screen of the controller's table, made on its heap and kept by handle.
    template <class T, class... Args>
    int32_t AddScreen(Args&&... args);

    int32_t noticeState_ = 9;
    int32_t handles_[20] = {};
    int32_t handleCount_ = 0;
    int32_t state_ = 0;
    int32_t enter_ = 0;
    int32_t entering_ = 0;
    int32_t savedState_ = 0;
    int32_t promptOpen_ = 0;
    int32_t pendingSound_ = -1;
    int32_t prompt_ = -1;
    int32_t layer_ = 0;
    int32_t textsEntry_ = 1;

  private:
    FileBase* infoFile_ = nullptr;
    FileBase* textFile_ = nullptr;
    MessageTable info_;
    MessageTable texts_;
    MessageWindow::Message guide_;
    MessageWindow::Message notice_;
    int32_t guideSource_ = 0;
    int32_t guideId_ = -1;
    int32_t lastNotice_ = -1;
    int32_t lastSound_ = -1;
};

#include "standard/app/TaskBase.h"

template <class T, class... Args>
int32_t ConstructionCtrlBase::AddScreen(Args&&... args) {
    const int32_t h =
        Owner() != nullptr ? Owner()->AddNode<T>(Heap(), std::forward<Args>(args)...) : -1;
    AddScreenHandle(h);
    if (handleCount_ < 20) {
        handles_[handleCount_++] = h;
    }
    return h;
}
