#pragma once
// TaskDataInstall (task row 18): asks the player to confirm the data install, shows its
// progress, forwards the install thread's questions and messages to the system message dialog,
// lets the player cancel (button 17 held), and on success switches the file layer to the
// installed copy. The screen framework's confirmation, progress and message screens are not
// built yet: their least stand-ins take the decision from the pad (enter installs, back does
// not) and draw nothing.
#include <cstdint>

#include "standard/app/TaskBase.h"

class FileBase;
class PadState;

class TaskDataInstall : public TaskBase {
  public:
    using TaskBase::TaskBase;

    void Init() override;
    void Term() override;
    void Update() override;
    bool IsFinished() const { return state_ == 1000; }
    int32_t GetState() const { return state_; }
    bool Succeeded() const { return success_; }
    int32_t GetProgressShown() const { return progressShown_; }

    // The least of a screen of the install: status 0 loading, 1 ready, 2 running, 3 decided,
    // 6 closed; the decision 0 (enter) or 1 (back).
    struct Panel {
        int32_t status = 1;
        int32_t decision = -1;
        bool wantsDecision = false;
        void Start(bool decide) {
            status = 2;
            decision = -1;
            wantsDecision = decide;
        }
        void Close() { status = 6; }
    };
    const Panel& Confirmation() const { return confirm_; }

  private:
    void StepPanel(Panel& panel);
    void StepProgress();
    void ServeDialog();

    int32_t state_ = 0;
    Panel confirm_;
    Panel progress_;
    Panel message_;
    PadState* pad_ = nullptr;
    uint8_t* icon_ = nullptr;
    uint8_t* picture_ = nullptr;
    FileBase* iconFile_ = nullptr;
    FileBase* pictureFile_ = nullptr;
    FileBase* textFile_ = nullptr;
    bool setUp_ = false;
    bool over_ = false;
    bool success_ = false;
    bool questionOpen_ = false;
    bool questionShown_ = false;
    int32_t progressShown_ = 0;
    int32_t waitFrames_ = 0;
};
