/*
 * Runs the program's tasks: a factory creates the task of a row, an Update call initialises it,
 * and from then on it sits in a priority list that is walked for updating and drawing. The run
 * mode decides, through each task's masks, which tasks take part. The message dialog is a state
 * machine driven by the Show methods, StepDialog and EndFrame. It advances only in run mode 1, so
 * a request needs ApplyPendingMode before the next Update can start it.
 */
#include "standard/app/TaskManager.h"

#include <cstring>

#include "standard/app/SmallUtilities.h"
#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/ByteOrder.h"
#include "standard/sys/InputManager.h"

namespace {

constexpr uint32_t S(int a) {
    return 1u << a;
}

// Time scale by frames per tick, half the index: 2 frames give 1.0, and 3 give 1.5.
const float kSpeedTable[5] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};

TaskManager::Factory gFactories[TaskManager::kRows];
MsgDialogApi gDialogApi;
void (*gDialogRelease)() = nullptr;
void (*gDialogRefill)() = nullptr;
void (*gGeSync)() = nullptr;

// Offsets of the message dialog parameter block.
constexpr int kOffSize = 0;
constexpr int kOffLanguage = 4;
constexpr int kOffButtons = 8;
constexpr int kOffGraphicsPrio = 12;
constexpr int kOffAccessPrio = 16;
constexpr int kOffFontPrio = 20;
constexpr int kOffSoundPrio = 24;
constexpr int kOffMode = 52;
constexpr int kOffError = 56;
constexpr int kOffText = 60;
constexpr int kOffOptions = 572;
constexpr int kOffButtonPressed = 576;

// Copies bytes, so the block needs no alignment; requestBlock_ is a plain byte array.
void PutWord(uint8_t* block, int offset, int32_t value) {
    std::memcpy(block + offset, &value, 4);
}

// A task with no behaviour (row 0).
class TaskEmpty : public TaskBase {
  public:
    using TaskBase::TaskBase;
};

}  // namespace

// Each row holds its work heap, priority list and scene mask. Lists are walked from 0 up, so list
// 3 tasks update and draw after those of list 0. S(0) | S(6) is 0x41: drawn in slots 0 and 6.
const TaskManager::RowSpec TaskManager::kRowTable[kRows] = {
    {kHeapInstance, 0, 0},                                 // 0 TaskEmpty
    {kHeapMode, 0, S(0) | S(6)},                           // 1 TaskMenu
    {kHeapInstance, 0, S(0) | S(6)},                       // 2 TaskMenuResident
    {kHeapMode, 0, S(0) | S(6)},                           // 3 TaskMenuTactics
    {kHeapMode, 0, S(4)},                                  // 4 TaskEventHuman
    {kHeapInstance, 3, S(6)},                              // 5 TaskSimpleScreen
    {kHeapInstance, 3, S(0) | S(1) | S(2) | S(3) | S(6)},  // 6 match task
    {kHeapResident, 3, S(7)},                              // 7 TaskPhotoStudio
    {kHeapInstance, 0, S(6)},                              // 8 TaskAdhoc
    {kHeapMode, 0, S(6)},                                  // 9 TaskSaveLoad
    {kHeapMode, 0, S(1) | S(6)},                           // 10 TaskFaceEditPreview
    {kHeapMode, 0, S(1) | S(6)},                           // 11 TaskUniformEdit3D
    {kHeapMode, 0, S(1) | S(6)},                           // 12 TaskEditTop3D
    {kHeapMode, 0, S(0) | S(6)},                           // 13 TaskPanel
    {kHeapMode, 0, S(4)},                                  // 14 TaskModelShowcase
    {kHeapMode, 0, S(1)},                                  // 15 TaskClubNenpyouPhoto
    {kHeapMode, 3, S(1)},                                  // 16 TaskEndingPhoto
    {kHeapInstance, 0, S(6)},                              // 17 TaskScreenshot
    {kHeapInstance, 3, S(6)},                              // 18 TaskDataInstall
    {kHeapInstance, 3, S(6)},                              // 19 TaskLoading
    {kHeapInstance, 3, S(6)},                              // 20 TaskLoadingFrame
    {kHeapInstance, 3, S(6)},                              // 21 TaskHtmlViewer
    {kHeapInstance, 0, 0},                                 // 22 TaskDLData
    {kHeapInstance, 0, 0},                                 // 23 no task
    {kHeapInstance, 0, 0},                                 // 24 no task
    {kHeapMode, 3, S(6)},                                  // 25 TaskSystemDialog
    {kHeapInstance, 3, S(6)},                              // 26 TaskTrialInstaller
};

// Rows 23 and 24 have no task and cannot be bound. Binding a row again replaces its factory.
void TaskManager::BindRow(int row, Factory factory) {
    if (row >= 0 && row < kRows && row != 23 && row != 24) {
        gFactories[row] = factory;
    }
}

TaskManager::Factory TaskManager::RowFactory(int row) {
    // Row 0 gets the empty task on first use unless a factory was bound to it earlier.
    if (row == 0 && gFactories[0] == nullptr) {
        gFactories[0] = &CreateRowTask<TaskEmpty>;
    }
    return (row >= 0 && row < kRows) ? gFactories[row] : nullptr;
}

void TaskManager::SetMsgDialogApi(const MsgDialogApi& api) {
    gDialogApi = api;
}

void TaskManager::SetDialogMemoryHooks(void (*release)(), void (*refill)()) {
    gDialogRelease = release;
    gDialogRefill = refill;
}

void TaskManager::SetGeSyncHook(void (*sync)()) {
    gGeSync = sync;
}

TaskBase* TaskRow(int32_t row) {
    return gTaskManager != nullptr ? gTaskManager->GetTask(row) : nullptr;
}

TaskManager::TaskManager() {
    for (int g = 0; g < kTimeGroups; ++g) {
        timeScale_[g] = timeScaleSq_[g] = baseScale_[g] = 1.0f;
    }
    // The base entry of the speed stack, index 0: two frames per tick, which is normal speed.
    speedHandle_ = PushSpeed(2);
}

TaskManager::~TaskManager() {
    PopSpeed(speedHandle_);
    for (IntrusiveList& l : lists_) {
        l.Clear();
    }
    newTasks_.Clear();
    deleteList_.Clear();
}

// Returns the index of the new entry. Index 31 is the last of the 32, so a push onto a full stack
// stores nothing.
int32_t TaskManager::PushSpeed(int32_t value) {
    if (speedTop_ >= 31) {
        return speedTop_;
    }
    speedStack_[++speedTop_] = value;
    return speedTop_;
}

// The handle is ignored and the top entry goes, so pops must come in the reverse order of the
// pushes.
void TaskManager::PopSpeed(int32_t) {
    if (speedTop_ >= 0) {
        --speedTop_;
    }
}

// The new task takes over its row's slot at once, but joins a priority list only after its Init.
void TaskManager::Register(TaskBase* task, int32_t creatorRow, int32_t creatorArgument) {
    (void)creatorArgument;
    if (task->row >= 0 && task->row < kRows) {
        slots_[task->row] = task;
    }
    newTasks_.Append(&task->newLink, task);
    // The creator is looked up by row after the slot was set, so a task made by one of its own row
    // finds itself there; the last test keeps it from becoming its own child.
    if (creatorRow >= 0 && creatorRow < kRows && slots_[creatorRow] != nullptr &&
        slots_[creatorRow] != task) {
        slots_[creatorRow]->children.Append(&task->childLink, task);
    }
}

// The row reads as empty from here on, although the task lives until the end of Update. The slot
// is left alone if a newer task already holds it.
void TaskManager::QueueDelete(TaskBase* task) {
    deleteList_.Append(&task->deleteLink, task);
    if (task->row >= 0 && task->row < kRows && slots_[task->row] == task) {
        slots_[task->row] = nullptr;
    }
}

// Without this, a walk would go on through the link of a task deleted during an Init, Update or
// Draw.
void TaskManager::OnTaskUnlinking(TaskBase* task) {
    if (listCursor_ == &task->priorityLink) {
        listCursor_ = task->priorityLink.next;
    }
    if (newCursor_ == &task->newLink) {
        newCursor_ = task->newLink.next;
    }
}

TaskBase* TaskManager::CreateTask(int32_t row, int32_t argument, TaskBase* creator) {
    Factory f = RowFactory(row);
    if (f == nullptr) {
        return nullptr;
    }
    const int32_t creatorRow = creator != nullptr ? creator->row : -1;
    const int32_t creatorArgument = creator != nullptr ? creator->argument : -1;
    return f(row, argument, creatorRow, creatorArgument);
}

// The work heap stays current through both the shutdown and the destructor.
void TaskManager::DestroyTask(TaskBase* task) {
    if (task == nullptr) {
        return;
    }
    if (task->row >= 0 && task->row < kRows && slots_[task->row] == task) {
        slots_[task->row] = nullptr;
    }
    HeapScope scope(task->workHeap);
    task->Shutdown();
    delete task;
}

// Deletes at once, unlike QueueDelete, so the caller must not use the task afterwards.
void TaskManager::DeleteTask(int32_t row, int32_t) {
    TaskBase* task = GetTask(row);
    if (task == nullptr) {
        return;
    }
    slots_[row] = nullptr;
    DestroyTask(task);
}

// The only place where the run mode changes; requests wait in pendingMode_, where -1 means none.
void TaskManager::ApplyPendingMode() {
    if (pendingMode_ != -1) {
        runMode_ = pendingMode_;
        pendingMode_ = -1;
    }
}

void TaskManager::Update() {
    framesPerTick_ = speedTop_ >= 0 ? speedStack_[speedTop_] : 2;
    // A count outside 0..4 scales time as 2 does, while framesPerTick_ keeps the value itself.
    // With a base of 1.0, a count of 3 gives a scale of 1.5 and a square of 2.25.
    const int speedIndex = (framesPerTick_ >= 0 && framesPerTick_ < 5) ? framesPerTick_ : 2;
    for (int g = 0; g < kTimeGroups; ++g) {
        timeScale_[g] = baseScale_[g] * kSpeedTable[speedIndex];
        timeScaleSq_[g] = timeScale_[g] * timeScale_[g];
    }

    // New tasks: initialised in creation order; tasks created by an Init join this walk.
    for (ListLink* l = newTasks_.first; l != nullptr; l = newCursor_) {
        newCursor_ = l->next;
        TaskBase* task = l->Get<TaskBase>();
        {
            HeapScope scope(task->workHeap);
            task->Init();
        }
        if (task->newLink.Linked()) {
            // Still in the list: its successor now includes the tasks its Init created.
            newCursor_ = task->newLink.next;
            // A list number out of range falls back to list 0. The lists are walked below, so a
            // new task can get its first update in the same call as its Init.
            const int list =
                (task->priorityList >= 0 && task->priorityList < kLists) ? task->priorityList : 0;
            lists_[list].Append(&task->priorityLink, task);
        }
    }
    newCursor_ = nullptr;
    newTasks_.Clear();

    // Update: the cursor survives the deletion of the current task and of its successor.
    const uint32_t modeBit = (runMode_ >= 0 && runMode_ < 32) ? (1u << runMode_) : 0;
    for (IntrusiveList& list : lists_) {
        for (ListLink* l = list.first; l != nullptr; l = listCursor_) {
            listCursor_ = l->next;
            TaskBase* task = l->Get<TaskBase>();
            const int g =
                (task->timeGroup >= 0 && task->timeGroup < kTimeGroups) ? task->timeGroup : 0;
            // Set before the mask test, so tasks that sit out this mode still hold current scales.
            task->timeScale = timeScale_[g];
            task->timeScaleSq = timeScaleSq_[g];
            if ((task->updateMask & modeBit) != 0) {
                HeapScope scope(task->workHeap);
                task->Update();
                if (task->priorityLink.Linked()) {
                    task->TickNodes();
                }
            }
        }
        listCursor_ = nullptr;
    }

    // Reads the head afresh each time, so tasks queued by a shutdown in this loop go too. It ends
    // only because a destroyed task leaves the list.
    while (deleteList_.first != nullptr) {
        TaskBase* task = deleteList_.first->Get<TaskBase>();
        DestroyTask(task);
    }

    if (runMode_ == 1) {
        StepDialog();
    }
}

// Draws a task only if both its mode bit and its slot bit are set. The walk shares listCursor_
// with Update, so neither may run inside the other: the inner one would leave the cursor null and
// end the outer list early.
void TaskManager::RunSceneSlot(int slot) {
    const uint32_t modeBit = (runMode_ >= 0 && runMode_ < 32) ? (1u << runMode_) : 0;
    const uint32_t slotBit = (slot >= 0 && slot < 32) ? (1u << slot) : 0;
    for (IntrusiveList& list : lists_) {
        for (ListLink* l = list.first; l != nullptr; l = listCursor_) {
            listCursor_ = l->next;
            TaskBase* task = l->Get<TaskBase>();
            if ((task->drawMask & modeBit) != 0 && (task->sceneMask & slotBit) != 0) {
                HeapScope scope(task->workHeap);
                task->Draw(slot);
                task->DrawNodes(slot);
            }
        }
        listCursor_ = nullptr;
    }
}

void TaskManager::ShowErrorDialog(int32_t errorCode, int32_t keepMemory, uint32_t options) {
    // Only an idle dialog needs the mode switch and the memory release; a request made while one
    // is up replaces the waiting request.
    if (dialogState_ == 0) {
        pendingMode_ = 1;
        if (keepMemory == 0 && gDialogRelease != nullptr) {
            gDialogRelease();
        }
    }
    keepMemory_ = keepMemory & 0xff;
    requestPending_ = 1;
    // Built apart from liveBlock_, which the system may still be using for the dialog on screen.
    std::memset(requestBlock_, 0, sizeof requestBlock_);
    PutWord(requestBlock_, kOffMode, 0);
    dialogResult_ = 0;
    PutWord(requestBlock_, kOffOptions, static_cast<int32_t>(options));
    PutWord(requestBlock_, kOffError, errorCode);
}

void TaskManager::ShowTextDialog(const char* text, int32_t keepMemory, uint32_t options) {
    // A null text leaves any current dialog and request untouched.
    if (text == nullptr) {
        return;
    }
    if (dialogState_ == 0) {
        pendingMode_ = 1;
        if (keepMemory == 0 && gDialogRelease != nullptr) {
            gDialogRelease();
        }
    }
    keepMemory_ = keepMemory & 0xff;
    requestPending_ = 1;
    std::memset(requestBlock_, 0, sizeof requestBlock_);
    PutWord(requestBlock_, kOffMode, 1);
    PutWord(requestBlock_, kOffOptions, static_cast<int32_t>(options));
    // The text field is 512 bytes and ends at 60 + 512 = 572, where the options word begins.
    StrCopyBounded(reinterpret_cast<char*>(requestBlock_ + kOffText), text, 512);
    PutWord(requestBlock_, kOffError, 0);
    dialogResult_ = 0;
}

// A failed start changes neither the state nor the request, so the next StepDialog tries again.
bool TaskManager::StartDialog() {
    if (gDialogApi.initStart == nullptr || gDialogApi.initStart(liveBlock_) != 0) {
        return false;
    }
    requestPending_ = 0;
    dialogState_ = 3;
    return true;
}

// States: 0 idle, 1 fill the block and start, 2 start again with the same block, 3 started, 4
// visible, 5 ended. EndFrame makes the moves out of 3 and 4.
void TaskManager::StepDialog() {
    switch (dialogState_) {
        case 0:
            if (requestPending_ == 0) {
                break;
            }
            dialogState_ = 1;
            [[fallthrough]];
        case 1:
            // The copy must come first: the request's header words are zero and would wipe the
            // values written below.
            std::memcpy(liveBlock_, requestBlock_, sizeof liveBlock_);
            PutWord(liveBlock_, kOffSize, kDialogBlockSize);
            PutWord(liveBlock_, kOffLanguage, 0);
            PutWord(liveBlock_, kOffButtons,
                    gInputManager != nullptr ? gInputManager->GetEnterButton() : 1);
            PutWord(liveBlock_, kOffGraphicsPrio, 17);
            PutWord(liveBlock_, kOffAccessPrio, 19);
            PutWord(liveBlock_, kOffFontPrio, 18);
            PutWord(liveBlock_, kOffSoundPrio, 16);
            StartDialog();
            break;
        case 2:
            StartDialog();
            break;
        case 4:
            // A newer request closes the visible dialog; EndFrame then moves to state 5, which
            // starts the new one.
            if (requestPending_ != 0 && gDialogApi.abort != nullptr) {
                gDialogApi.abort();
            }
            break;
        case 5:
            // The next dialog follows directly, so the run mode stays 1 and the memory is not
            // refilled in between.
            if (requestPending_ != 0) {
                dialogState_ = 1;
                break;
            }
            pendingMode_ = 0;
            if (keepMemory_ == 0 && gDialogRefill != nullptr) {
                gDialogRefill();
            }
            // The result is the button word the system left in the live block; callers read it
            // once the dialog is idle.
            dialogResult_ = LeI32(liveBlock_, kOffButtonPressed);
            keepMemory_ = 0;
            dialogState_ = 0;
            break;
        default:
            break;
    }
}

void TaskManager::EndFrame() {
    if (runMode_ != 1 || (dialogState_ != 3 && dialogState_ != 4)) {
        return;
    }
    // The GE must be idle before the utility is polled and draws.
    if (gGeSync != nullptr) {
        gGeSync();
    }
    const int status = gDialogApi.getStatus != nullptr ? gDialogApi.getStatus() : kStatusNone;
    switch (status) {
        case kStatusVisible:
            if (gDialogApi.update != nullptr) {
                gDialogApi.update(framesPerTick_);
            }
            dialogState_ = 4;
            break;
        case kStatusQuit:
            if (gDialogApi.shutdownStart != nullptr) {
                gDialogApi.shutdownStart();
            }
            break;
        case kStatusNone:
            // In state 3 this status only means that the dialog is not up yet. After it was
            // visible, it has closed: a button value of 1 leads to state 5 and becomes the result,
            // while 0 with no new request leads to 2 and shows the same dialog again.
            if (dialogState_ == 4) {
                dialogState_ =
                    (LeI32(liveBlock_, kOffButtonPressed) != 0 || requestPending_ != 0) ? 5 : 2;
            }
            break;
        default:
            break;
    }
}
