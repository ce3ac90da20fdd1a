#pragma once
// TaskDataInstall (task row 18): asks the player to confirm the data install on the yes/no
// cursor screen of pack 138, shows its progress on the percent screen, forwards the install
// thread's questions and messages to the system message dialog, lets the player cancel (button
// 17 held), and on success switches the file layer to the installed copy and shows the closing
// message (text 6000 of file 398). The three screens are its nodes, bound to its pad state. The
// savedata utility the install thread asks for is stepped from inside the scene draw, through a
// draw hook on layer 13.
#include <cstdint>

#include "standard/app/TaskBase.h"

class DataInstallMessageScreen;
class DataInstallProgressScreen;
class FileBase;
class MenuScreen;
class PadState;
class TaskDrawHook;

class TaskDataInstall : public TaskBase {
  public:
    using TaskBase::TaskBase;

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    void OnSceneDraw() override;
    bool IsFinished() const { return state_ == 1000; }
    int32_t GetState() const { return state_; }
    bool Succeeded() const { return success_; }
    int32_t GetProgressShown() const { return progressShown_; }

    MenuScreen* Confirmation() const;
    DataInstallProgressScreen* Progress() const;
    DataInstallMessageScreen* Message() const;
    TaskDrawHook* GetHook() const { return hook_; }

  private:
    void StartScreen(MenuScreen* screen);
    void StepProgress();
    void ServeDialog();

    int32_t state_ = 0;
    int32_t confirmId_ = -1;
    int32_t progressId_ = -1;
    int32_t messageId_ = -1;
    PadState* pad_ = nullptr;
    TaskDrawHook* hook_ = nullptr;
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
