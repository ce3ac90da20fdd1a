#pragma once
// MenuCtrl_StartOption: the controller of "START_OPTION", the first step of a new game: the
// option screen, then a yes/no confirmation. Cancel on the options only moves their cursor to
// OK; "no" in the confirmation returns to the options with the values kept; "yes" leaves the
// step. The guide line follows the option cursor (messages 4010..4014 of file 398).
// Module of the start and system menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_StartOption : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 398;
    static constexpr int32_t kGuideBase = 4010;

    MenuCtrl_StartOption(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t OptionScreenHandle() const { return optionScreen_; }
    int32_t PromptHandle() const { return prompt_; }
    // The guide message shown, 0 before any.
    int32_t GuideMessage() const { return guide_; }
    // Times the step was left after a "yes".
    int32_t LeaveCount() const { return leaves_; }

  private:
    void ShowGuide(int32_t n);
    void Leave();

    int32_t state_ = 0;
    int32_t optionScreen_ = -1;
    int32_t prompt_ = -1;
    int32_t messageWindow_ = -1;
    int32_t layer_ = 0;
    FileBase* textFile_ = nullptr;
    int32_t guide_ = 0;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t leaves_ = 0;
};

// After the new season is built: option 2 set takes the special players out of the free-agent
// pool.
void StartOptionApply();
