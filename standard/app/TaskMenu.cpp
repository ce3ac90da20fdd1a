/*
 * Keeps a stack of menu entries and drives the controller of the current one, making every change
 * in two steps. A push or pop moves top_ and notes what waits in pending_, popped_ or
 * popToOrigin_; CommitTransition then destroys, suspends or replaces entries and makes the pending
 * one current. Step commits only after the controller's Update has returned, so that call never
 * ends with its own controller gone. An entry must be pushed and committed before the first
 * Update, because a task without a current entry requests its deletion. BindMenuTaskRows registers
 * the task classes and the hooks that controllers and screens use.
 */
#include "standard/app/TaskMenu.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "standard/app/SceneManager.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/ScreenResources.h"

namespace {

void LogRefusedPush(const char* why) {
    std::fprintf(stderr, "TaskMenu: push refused: %s\n", why);
}

// static_cast checks nothing at run time, so the row number stands in for the type: whatever task
// carries row 1 must be a TaskMenu. Null and other rows give null, which the hooks below turn into
// an empty answer.
TaskMenu* AsMenu(TaskBase* task) {
    return (task != nullptr && task->row == 1) ? static_cast<TaskMenu*>(task) : nullptr;
}

}  // namespace

TaskMenu::TaskMenu(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                   int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {}

// The loop visits all 16 entries, not just those up to top_, because PopToScreen lowers top_
// before its commit and the entries above may still own controllers. A popped entry is met twice,
// but DestroyEntry has emptied it by then.
TaskMenu::~TaskMenu() {
    HideLoading();
    if (popped_ != nullptr) {
        DestroyEntry(popped_);
        popped_ = nullptr;
    }
    for (int32_t i = kStackSize - 1; i >= 0; --i) {
        DestroyEntry(&entries_[i]);
    }
    // This catches slots that were opened but never handed to an entry; for closed ones
    // CloseMenuSlot returns at once.
    for (int32_t i = 0; i < kSlots; ++i) {
        CloseMenuSlot(i);
    }
}

// The controller goes first because it lives in the slot's heap, whose memory CloseMenuSlot frees.
// Resetting both fields lets a second call on the same entry do nothing.
void TaskMenu::DestroyEntry(MenuStackEntry* entry) {
    if (entry->controller != nullptr) {
        MenuCtrl::Destroy(entry->controller);
        entry->controller = nullptr;
    }
    if (entry->slot != -1) {
        CloseMenuSlot(entry->slot);
        entry->slot = -1;
    }
}

int32_t TaskMenu::OpenMenuSlot(const char* screenId, uint32_t size, uint32_t alignment) {
    int32_t index = -1;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (slots_[i].inUse == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        return -1;
    }
    HeapScope scope(workHeap);
    // The slot is marked in use only once the block is there, so a full work heap leaves it free
    // for a later call.
    void* block = MemAllocTopAligned(size, alignment, "TaskMenu", 0);
    if (block == nullptr) {
        return -1;
    }
    MenuSlot& s = slots_[index];
    s.inUse = 1;
    std::memset(s.name, 0, sizeof s.name);
    if (screenId != nullptr) {
        // At most 15 characters go into the 16 cleared bytes, so a longer id is cut and the name
        // still ends in a zero.
        std::strncpy(s.name, screenId, sizeof s.name - 1);
    }
    s.memory = block;
    s.heap.Init(workHeap, s.name, 0x10000u + static_cast<uint32_t>(index), block, size, alignment);
    return index;
}

MenuSlot* TaskMenu::GetMenuSlot(int32_t index) {
    return (index >= 0 && index < kSlots) ? &slots_[index] : nullptr;
}

// The child heap is ended before its block is freed, since it manages that memory. An index out of
// range or a slot already closed is ignored.
void TaskMenu::CloseMenuSlot(int32_t index) {
    if (index < 0 || index >= kSlots || slots_[index].inUse == 0) {
        return;
    }
    MenuSlot& s = slots_[index];
    s.heap.Term();
    MemFree(s.memory);
    s.memory = nullptr;
    std::memset(s.name, 0, sizeof s.name);
    s.inUse = 0;
}

// All four public pushes end here. The checks run before anything is changed, and even an accepted
// push only prepares the entry: current_ keeps running until CommitTransition.
bool TaskMenu::Push(MenuCtrl* controller, int32_t kind, const void* data, uint32_t length,
                    int32_t backgroundImage, int32_t backgroundVariant, bool bgMode,
                    uint32_t coverFlags, int32_t slot) {
    const bool params = kind != MenuStackEntry::kControllerKind;
    if (!params && controller == nullptr) {
        LogRefusedPush("no controller");
        return false;
    }
    if (params && (kind < 0 || kind > 10)) {
        LogRefusedPush("no such parameter kind");
        return false;
    }
    // Only one change can wait at a time; a second one would overwrite these fields and lose track
    // of the entries the first still has to handle.
    if (pending_ != nullptr || popped_ != nullptr || popToOrigin_ >= 0) {
        LogRefusedPush("a transition waits for its commit");
        return false;
    }
    // A replacing push needs a free entry too, because the new one sits above the old until the
    // commit: with top_ at 15 it is refused as well.
    if (top_ + 1 >= kStackSize) {
        LogRefusedPush("the stack holds 16 entries");
        return false;
    }
    if (params) {
        coverFlags |= kCoverReplace;
    }
    ++top_;
    // The flags say how the current entry is to be covered, so they are stored there and not in
    // the new entry, which starts with none. On an empty stack they have no entry to go to.
    if (current_ != nullptr) {
        current_->coverFlags = coverFlags;
    }
    pending_ = &entries_[top_];
    // A screen laid over another gets a priority 8 higher: from the initial 64, the first such
    // push gets 72 and the second 80. A replacing push uses the counter as it stands.
    if (!params && (coverFlags & kCoverReplace) == 0) {
        priorityCounter_ += 8;
    }
    MenuStackEntry e;
    e.controller = controller;
    e.priority = priorityCounter_;
    e.slot = params ? -1 : slot;
    e.kind = kind;
    // Data past 64 bytes is dropped, and shorter data leaves the remaining bytes zero because e
    // starts cleared.
    if (params && data != nullptr) {
        std::memcpy(e.params, data,
                    length < MenuStackEntry::kParamsSize ? length : MenuStackEntry::kParamsSize);
    }
    // The two keep values are resolved here, while the entry to copy from is still current, so the
    // new entry holds a final number. Without a current entry they become 0.
    if (bgMode) {
        e.backgroundImage = 40;
        e.backgroundVariant = backgroundVariant != kKeepVariant
                                  ? backgroundVariant
                                  : (current_ != nullptr ? current_->backgroundVariant : 0);
    } else {
        e.backgroundImage = backgroundImage != kKeepImage
                                ? backgroundImage
                                : (current_ != nullptr ? current_->backgroundImage : 0);
        e.backgroundVariant = 4;
    }
    *pending_ = e;
    return true;
}

bool TaskMenu::PushScreen(MenuCtrl* controller, int32_t backgroundImage, uint32_t coverFlags,
                          int32_t slot) {
    return Push(controller, MenuStackEntry::kControllerKind, nullptr, 0, backgroundImage, 0, false,
                coverFlags, slot);
}

bool TaskMenu::PushScreenBgMode(MenuCtrl* controller, int32_t backgroundVariant,
                                uint32_t coverFlags, int32_t slot) {
    return Push(controller, MenuStackEntry::kControllerKind, nullptr, 0, 0, backgroundVariant, true,
                coverFlags, slot);
}

bool TaskMenu::PushParams(int32_t kind, const void* data, uint32_t length, int32_t backgroundImage,
                          uint32_t coverFlags) {
    // With this kind Push would take the call for a controller push and log a missing controller;
    // testing here logs the reason that fits.
    if (kind == MenuStackEntry::kControllerKind) {
        LogRefusedPush("no such parameter kind");
        return false;
    }
    return Push(nullptr, kind, data, length, backgroundImage, 0, false, coverFlags, -1);
}

bool TaskMenu::PushParamsBgMode(int32_t kind, const void* data, uint32_t length,
                                int32_t backgroundVariant, uint32_t coverFlags) {
    if (kind == MenuStackEntry::kControllerKind) {
        LogRefusedPush("no such parameter kind");
        return false;
    }
    return Push(nullptr, kind, data, length, 0, backgroundVariant, true, coverFlags, -1);
}

// An entry about to be current again: one whose screens were released loads and starts anew.
void TaskMenu::Uncover(MenuStackEntry* entry) {
    pending_ = entry;
    // The screens went away when the entry was covered, so they begin loading at the pop itself,
    // ahead of the commit.
    if ((entry->coverFlags & kCoverRelease) != 0 && entry->controller != nullptr) {
        entry->controller->CreateScreens();
        entry->controller->StartSound();
        // With bit 0 cleared the commit does not open the controller; Step starts and opens it
        // once it reports 1 and its sound is ready.
        entry->state &= ~1u;
    }
}

void TaskMenu::PopScreen() {
    if (top_ < 0 || popped_ != nullptr || pending_ != nullptr || popToOrigin_ >= 0) {
        return;
    }
    // The entry stays whole until the commit destroys it, so the leaving controller goes on being
    // updated in the meantime.
    popped_ = current_;
    --top_;
    // Popping the last entry leaves nothing pending, so the commit sets current_ to null and the
    // next Update requests deletion.
    if (top_ < 0) {
        pending_ = nullptr;
        return;
    }
    Uncover(&entries_[top_]);
    priorityCounter_ -= 8;
}

// The search starts below the top, so the current entry leaves even if its own tag matches. With
// top_ at 3 and the tag found at entry 1, top_ becomes 1, priorityCounter_ drops by 16, and the
// commit destroys entries 3 and 2.
void TaskMenu::PopToScreen(int32_t tag) {
    if (top_ < 0 || popped_ != nullptr || pending_ != nullptr || popToOrigin_ >= 0) {
        return;
    }
    popToOrigin_ = top_;
    for (int32_t i = top_ - 1; i >= 0; --i) {
        top_ = i;
        priorityCounter_ -= 8;
        MenuCtrl* ctrl = entries_[i].controller;
        if (ctrl != nullptr && ctrl->GetTag() == tag) {
            Uncover(&entries_[i]);
            return;
        }
    }
    top_ = -1;
}

// Both kinds of pop clear current_ first, so the covering part in the middle runs for pushes
// alone. The paths meet again where pending_ becomes current_.
void TaskMenu::CommitTransition() {
    if (popped_ != nullptr) {
        // The stack entry is emptied before its controller is destroyed, and popped_ stays set
        // meanwhile, so a push or pop made during that destruction is refused.
        MenuStackEntry gone = *popped_;
        *popped_ = MenuStackEntry{};
        DestroyEntry(&gone);
        popped_ = nullptr;
        current_ = nullptr;
    }
    if (popToOrigin_ >= 0) {
        for (int32_t i = popToOrigin_; i > top_; --i) {
            DestroyEntry(&entries_[i]);
            entries_[i] = MenuStackEntry{};
        }
        popToOrigin_ = -1;
        current_ = nullptr;
    }
    if (current_ != nullptr && pending_ != nullptr) {
        MenuCtrl* covered = current_->controller;
        const uint32_t flags = current_->coverFlags;
        // The covered entry keeps no early-commit request past its commit: left set by a push
        // whose caller reported finished, it would commit nothing when the entry runs again.
        current_->coverFlags &= ~kCoverEarlyCommit;
        if (covered != nullptr) {
            covered->Suspend(flags);
            if ((flags & kCoverRelease) != 0) {
                covered->ReleaseScreens();
            }
            // The loop stops short of top_, so the new entry keeps its layer. The flag remains on
            // the covered entry, and the block further down uses it to restore layer 6 when that
            // entry is current again.
            if ((flags & kCoverLayer0) != 0) {
                for (int32_t i = 0; i < top_; ++i) {
                    if (entries_[i].controller != nullptr) {
                        entries_[i].controller->SetScreensDrawLayer(0);
                    }
                }
                covered->SuspendGuide();
            }
        }
        // The new entry moves into the place of the old one. With the old at 2 and the new at 3,
        // entry 2 is destroyed, entry 3 is copied down and top_ returns to 2; pending_ has to
        // follow, or it would point at the emptied entry 3.
        if ((flags & kCoverReplace) != 0) {
            DestroyEntry(current_);
            --top_;
            entries_[top_] = *pending_;
            *pending_ = MenuStackEntry{};
            pending_ = &entries_[top_];
        }
    }
    current_ = pending_;
    pending_ = nullptr;
    if (current_ == nullptr) {
        return;
    }
    if (current_->kind != MenuStackEntry::kControllerKind) {
        if (!CreateMenuKindController(this, current_)) {
            // The stack stays whole: the entry that could not be made leaves it.
            std::fprintf(stderr, "TaskMenu: parameter entry of kind %d not created\n",
                         static_cast<int>(current_->kind));
            *current_ = MenuStackEntry{};
            --top_;
            current_ = nullptr;
            return;
        }
        // From here on this is a controller entry, so coming back to it later does not create a
        // second controller.
        current_->kind = MenuStackEntry::kControllerKind;
    }
    if ((current_->coverFlags & kCoverLayer0) != 0) {
        for (int32_t i = 0; i <= top_; ++i) {
            if (entries_[i].controller != nullptr) {
                entries_[i].controller->SetScreensDrawLayer(6);
            }
        }
        current_->coverFlags &= ~kCoverLayer0;
        if (current_->controller != nullptr) {
            current_->controller->ResumeGuide();
        }
    }
    PassBackground();
    MenuCtrl* ctrl = current_->controller;
    if (ctrl == nullptr) {
        return;
    }
    if (gInputManager != nullptr && ctrl->GetPadState() != nullptr) {
        gInputManager->MakeActive(ctrl->GetPadState());
    }
    // Bit 0 is set once Step has started the controller. An entry that was merely suspended is
    // therefore reopened here, while a new or released one is left for Step to open when loaded.
    if ((current_->state & 1u) != 0) {
        ctrl->EnableInput();
        ctrl->Open();
        if (MenuCtrl* child = ctrl->GetActiveChild()) {
            child->Open();
        }
    }
}

void TaskMenu::PassBackground() const {
    if (current_ == nullptr) {
        return;
    }
    if (TaskMenuResident* resident = GetMenuResidentTask()) {
        resident->SelectBackgroundImage(current_->backgroundImage, current_->backgroundVariant);
    }
}

// The values are written into the current entry, so they are also the ones passed on when it is
// uncovered later.
void TaskMenu::SetBackground(int32_t backgroundImage, int32_t backgroundVariant) {
    if (current_ == nullptr) {
        return;
    }
    if (backgroundImage != kKeepImage) {
        current_->backgroundImage = backgroundImage;
    }
    if (backgroundVariant != kKeepVariant) {
        current_->backgroundVariant = backgroundVariant;
    }
    PassBackground();
}

void TaskMenu::CountLoadingFrame() {
    if (loadingShown_ != 0) {
        return;
    }
    // The 390th call brings up the animation. A load that finishes sooner reaches HideLoading,
    // which sets the count back to 0.
    if (++loadingFrames_ < kLoadingFrames) {
        return;
    }
    if (gTaskManager != nullptr) {
        gTaskManager->CreateTask(20, 0, this);
        if (auto* frame = static_cast<TaskLoadingFrame*>(gTaskManager->GetTask(20))) {
            frame->SetKind(1);
        }
    }
    loadingShown_ = 1;
}

void TaskMenu::HideLoading() {
    loadingShown_ = 0;
    loadingFrames_ = 0;
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(20, 0);
    }
}

void TaskMenu::Init() {
    backdrop_.enabled = 0;
}

void TaskMenu::Draw(int /*sceneSlot*/) {
    if (gSceneManager != nullptr) {
        gSceneManager->LinkObject(&backdrop_);
    }
}

// When the current entry's flags ask for a backdrop, a level below its priority is raised to just
// under it: priority 72 turns level 0 into 71, giving the sort key 71 << 24, or 0x47000000. A
// level at or above the priority is kept.
void TaskMenu::UpdateBackdrop() {
    uint32_t level = backdropLevel_;
    if (current_ != nullptr && (current_->coverFlags & kCoverBackdrop) != 0 &&
        level < static_cast<uint32_t>(current_->priority)) {
        level = static_cast<uint32_t>(current_->priority) - 1;
    }
    if (level != 0) {
        backdrop_.enabled = 1;
        backdrop_.sortKey = level << 24;
    } else {
        backdrop_.enabled = 0;
        backdrop_.sortKey = 0;
    }
}

void TaskMenu::Update() {
    if (current_ == nullptr) {
        RequestDelete();
        return;
    }
    Step();
    UpdateBackdrop();
}

// The active child is updated before its parent. For both, 0 means still loading, 1 loaded and
// waiting to be started, and 3 finished; a parent's 2 matters only when an early commit was
// requested.
void TaskMenu::Step() {
    if (current_->controller == nullptr) {
        return;
    }
    MenuCtrl* ctrl = current_->controller;
    if (MenuCtrl* child = ctrl->GetActiveChild()) {
        switch (child->Update()) {
            case 0:
                CountLoadingFrame();
                break;
            case 1:
                child->Start();
                child->SetLayer(current_->priority + 8);
                child->EnableInput();
                child->Open();
                HideLoading();
                break;
            case 3:
                ctrl->ClearActiveChild();
                break;
            default:
                break;
        }
    }
    switch (ctrl->Update()) {
        case 0:
            CountLoadingFrame();
            break;
        case 1:
            // A loaded controller is held back until its sound is ready, and that wait also counts
            // towards the loading animation.
            if (ctrl->IsSoundReady()) {
                ctrl->Start();
                ctrl->SetLayer(current_->priority);
                ctrl->EnableInput();
                ctrl->Open();
                current_->state |= 1u;
                HideLoading();
            } else {
                CountLoadingFrame();
            }
            break;
        case 2:
            if ((current_->coverFlags & kCoverEarlyCommit) != 0) {
                current_->coverFlags &= ~kCoverEarlyCommit;
                CommitTransition();
            }
            break;
        case 3:
            // The commit may destroy ctrl, so nothing after it may use that pointer.
            CommitTransition();
            break;
        default:
            break;
    }
}

void BindMenuTaskRows() {
    // A row already bound (a test's own task) keeps its class.
    const std::pair<int, TaskManager::Factory> rows[] = {
        {1, &CreateRowTask<TaskMenu>},
        {2, &CreateRowTask<TaskMenuResident>},
        {19, &CreateRowTask<TaskLoading>},
        {20, &CreateRowTask<TaskLoadingFrame>},
    };
    for (const auto& [row, factory] : rows) {
        if (TaskManager::RowFactory(row) == nullptr) {
            TaskManager::BindRow(row, factory);
        }
    }
    MenuCtrlTaskHooks hooks;
    hooks.findNode = [](TaskBase* task, int32_t id) -> TaskNode* {
        return task != nullptr ? task->FindNode(id) : nullptr;
    };
    hooks.releaseNode = [](TaskBase* task, int32_t id) {
        if (task != nullptr) {
            task->DestroyNode(id);
        }
    };
    // The id is taken before make runs but used up only if a node comes back, so a failure leaves
    // no gap. The node joins the task's list before its Create runs.
    hooks.addNode = [](TaskBase* task, CHeap* heap,
                       TaskNode* (*make)(TaskBase*, int32_t, CHeap*)) -> int32_t {
        if (task == nullptr) {
            return -1;
        }
        CHeap* h = heap != nullptr ? heap : task->workHeap;
        const int32_t id = task->nextNodeId;
        HeapScope scope(h);
        TaskNode* node = make(task, id, h);
        if (node == nullptr) {
            return -1;
        }
        ++task->nextNodeId;
        task->nodes.Append(&node->link, node);
        node->Create();
        return id;
    };
    hooks.openMenuSlot = [](TaskBase* task, const char* screenId, uint32_t size,
                            uint32_t alignment) -> int32_t {
        TaskMenu* menu = AsMenu(task);
        return menu != nullptr ? menu->OpenMenuSlot(screenId, size, alignment) : -1;
    };
    hooks.getMenuSlot = [](TaskBase* task, int32_t slot) -> MenuSlot* {
        TaskMenu* menu = AsMenu(task);
        return menu != nullptr ? menu->GetMenuSlot(slot) : nullptr;
    };
    hooks.popScreen = [](TaskBase* task) {
        if (TaskMenu* menu = AsMenu(task)) {
            menu->PopScreen();
        }
    };
    hooks.residentTopBar = []() -> TopBar* {
        TaskMenuResident* resident = GetMenuResidentTask();
        return resident != nullptr ? resident->GetTopBar() : nullptr;
    };
    MenuCtrlSetTaskHooks(hooks);
    // The screens take their packs and files from their owner task's registry.
    ScreenResourceHooks resources;
    resources.acquirePack = [](TaskBase* task, int32_t id, CHeap* heap, uint32_t flags) {
        return task != nullptr ? task->AcquireResource(id, heap, flags)
                               : QlvManager::LoadPack(nullptr, id, heap, flags);
    };
    resources.acquireFile = [](TaskBase* task, int32_t id, CHeap* heap, uint32_t flags) {
        return task != nullptr ? task->AcquireFileResource(id, heap, flags)
                               : QlvManager::LoadFile(nullptr, id, heap, flags);
    };
    // A file must be released with the same task, or the same null, that acquired it: this choice
    // sends it either to the task's registry or straight to FileRelease.
    resources.release = [](TaskBase* task, FileBase* file) {
        if (task != nullptr) {
            task->ReleaseResource(file);
        } else {
            FileRelease(file);
        }
    };
    ScreenResourcesSetHooks(resources);
}
