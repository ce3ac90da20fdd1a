/*
 * Wraps one run of the save-load task for a parent menu. The parent stores the run's parameters
 * with SetRequest and SetIconData, starts the task with StartTask, polls the queries, and ends
 * with FinishTask. Update has no part in the saving itself: it keeps the child alive until
 * FinishTask, then waits for the task to finish and answers 3.
 */
#include "standard/menu/system/MenuCtrl_SaveLoad.h"

#include "standard/app/TaskManager.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/core/AppGlobals.h"

TaskSaveLoad* MenuCtrl_SaveLoad::Task() const {
    return static_cast<TaskSaveLoad*>(TaskRow(kTaskRow));
}

void MenuCtrl_SaveLoad::Open() {
    // Sends a child that was ending back to state 1, which reads nextState_ again.
    if (state_ >= 2 && state_ <= 4) {
        state_ = 1;
    }
}

void MenuCtrl_SaveLoad::ReleaseScreens() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kTaskRow, 0);
    }
}

int32_t MenuCtrl_SaveLoad::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() ? 1 : 2;
        case 1:
            // nextState_ is 0 until FinishTask sets it to 2, so before that state 1 falls back to
            // 0 and the child does not end.
            state_ = nextState_;
            return 2;
        case 2: {
            TaskSaveLoad* task = Task();
            if (taskStarted_ != 0 && task != nullptr && task->IsFinished()) {
                state_ = 4;
            }
            return 2;
        }
        case 3:
        case 4:
            return 3;
        default:
            return 2;
    }
}

void MenuCtrl_SaveLoad::SetRequest(const Request& request) {
    mode_ = request.mode;
    kind_ = request.kind;
    data_ = request.data;
    CreateScreens();
}

// Hands the images over just when the task, both buffers and both sizes are there. SetIconData may
// come before the task exists, so IsListReady calls this again on each poll.
void MenuCtrl_SaveLoad::PassIconData() {
    TaskSaveLoad* task = Task();
    if (task != nullptr && icon_ != nullptr && picture_ != nullptr && iconSize_ > 0 &&
        pictureSize_ > 0) {
        task->SetImages(icon_, picture_, static_cast<uint32_t>(iconSize_),
                        static_cast<uint32_t>(pictureSize_));
    }
}

void MenuCtrl_SaveLoad::SetIconData(const void* icon, const void* picture, int32_t iconSize,
                                    int32_t pictureSize) {
    // The addresses are kept, not copies, so the caller's buffers must outlive the run.
    icon_ = icon;
    picture_ = picture;
    iconSize_ = iconSize;
    pictureSize_ = pictureSize;
    PassIconData();
}

bool MenuCtrl_SaveLoad::StartTask() {
    if (gTaskManager == nullptr) {
        return false;
    }
    auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(kTaskRow, 0, nullptr));
    if (task == nullptr) {
        return false;
    }
    task->Start(false, mode_, kind_, data_, false);
    taskStarted_ = 1;
    return true;
}

void MenuCtrl_SaveLoad::RestartTask() {
    // The old task is deleted before StartTask creates one on the same row. The new run starts
    // with the stored mode_, so a SetMode made before the restart carries over.
    ReleaseScreens();
    CreateScreens();
    StartTask();
}

void MenuCtrl_SaveLoad::SetMode(int32_t mode) {
    TaskSaveLoad* task = Task();
    if (taskStarted_ == 0 || task == nullptr) {
        return;
    }
    // A mode outside 0 to 3 becomes 0; 4 and -1 both do.
    mode_ = (mode < 0 || mode > 3) ? 0 : mode;
    task->SetOperation(mode_);
}

void MenuCtrl_SaveLoad::SelectSlot(int32_t slot) {
    TaskSaveLoad* task = Task();
    if (taskStarted_ != 0 && task != nullptr) {
        task->ChooseSlot(slot);
    }
}

bool MenuCtrl_SaveLoad::IsListReady() {
    TaskSaveLoad* task = Task();
    if (taskStarted_ == 0 || task == nullptr) {
        return false;
    }
    PassIconData();
    // A run that ended (an error while listing included) counts as ready: the parent reads
    // the error next.
    return task->IsWaitingForChoice();
}

void* MenuCtrl_SaveLoad::GetReadData() const {
    TaskSaveLoad* task = Task();
    return taskStarted_ != 0 && task != nullptr ? task->GetImage() : nullptr;
}

bool MenuCtrl_SaveLoad::HasError() const {
    TaskSaveLoad* task = Task();
    return taskStarted_ != 0 && task != nullptr && task->HasFailed();
}

bool MenuCtrl_SaveLoad::HasReportedError() const {
    TaskSaveLoad* task = Task();
    return taskStarted_ != 0 && task != nullptr && task->HadDialog();
}

bool MenuCtrl_SaveLoad::IsFreeingSpace() const {
    TaskSaveLoad* task = Task();
    return taskStarted_ != 0 && task != nullptr && task->IsDeleteOffered() && !task->IsFinished();
}

bool MenuCtrl_SaveLoad::IsWaiting() const {
    TaskSaveLoad* task = Task();
    return taskStarted_ != 0 && task != nullptr && task->IsWaitingForChoice();
}

void MenuCtrl_SaveLoad::SetStrictRead() {
    TaskSaveLoad* task = Task();
    if (taskStarted_ != 0 && task != nullptr) {
        task->SetStrictRead(true);
    }
}

void MenuCtrl_SaveLoad::FinishTask() {
    TaskSaveLoad* task = Task();
    if (taskStarted_ == 0 || task == nullptr) {
        return;
    }
    task->Cancel();
    // Lets Update go from state 1 to 2, where it waits for the cancelled task to report its end
    // before the child answers 3.
    nextState_ = 2;
}
