#pragma once
// MenuCtrl_SaveLoad: a controller without screens that a save, load or erase menu runs as its
// child, its handle on the one save-load task (task row 9). It keeps the parameters of one
// run (mode, save kind, data buffer, icon and picture), creates, restarts and deletes the
// task, forwards the mode and the chosen slot, and answers the parent's questions. Until the
// task was started every query answers 0 or null and every command does nothing.
// Module of the start and system menus; it uses the screen controller base and the save-load
// task of the application frame.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class TaskSaveLoad;

class MenuCtrl_SaveLoad : public MenuCtrl {
  public:
    static constexpr int32_t kTaskRow = 9;

    struct Request {
        int32_t mode;
        int32_t kind;
        void* data;
    };

    MenuCtrl_SaveLoad(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void SetLayer(int32_t priority) override { layer_ = priority; }
    void CreateScreens() override { state_ = 0; }
    void Open() override;
    void ReleaseScreens() override;
    void Start() override { state_ = 1; }
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 4 ? 1 : 0; }

    void SetRequest(const Request& request);
    void SetIconData(const void* icon, const void* picture, int32_t iconSize, int32_t pictureSize);
    // Creates task row 9 and starts its run; the start's result (false: no task).
    bool StartTask();
    void RestartTask();
    void SetMode(int32_t mode);
    void SelectSlot(int32_t slot);
    // True once the task has read the list and waits for a choice, or has ended.
    bool IsListReady();
    void* GetReadData() const;
    bool HasError() const;
    bool HasReportedError() const;
    bool IsFreeingSpace() const;
    bool IsWaiting() const;
    void SetStrictRead();
    void FinishTask();

    int32_t GetState() const { return state_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetKind() const { return kind_; }
    bool IsTaskStarted() const { return taskStarted_ != 0; }

  private:
    TaskSaveLoad* Task() const;
    void PassIconData();

    int32_t state_ = 0;
    int32_t nextState_ = 0;
    int32_t mode_ = -1;
    int32_t kind_ = 0;
    int32_t taskStarted_ = 0;
    void* data_ = nullptr;
    int32_t layer_ = 0;
    const void* icon_ = nullptr;
    const void* picture_ = nullptr;
    int32_t iconSize_ = 0;
    int32_t pictureSize_ = 0;
};
