/*
 * Moves the match menus from page to page on the menu task, and takes and drops the resource sets
 * of their controllers. Page changes go through the task that MatchMenuTask finds, while resource
 * sets go through the controller's own owner task. Acquire and release pick the heap by the same
 * rule, and must keep doing so for a release to name the heap its set was acquired with.
 */
#include "standard/menu/match/MatchMenuFlow.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"

TaskMenu* MatchMenuTask() {
    // A task 1 of another type also gives null, through the cast.
    return gTaskManager != nullptr ? dynamic_cast<TaskMenu*>(gTaskManager->GetTask(1)) : nullptr;
}

void MatchMenuAcquireSet(const MenuCtrl& ctrl, int32_t set, const MatchSetMember* members,
                         int32_t count) {
    TaskBase* task = ctrl.Owner();
    if (task == nullptr) {
        return;
    }
    CHeap* heap = ctrl.Heap() != nullptr ? ctrl.Heap() : task->workHeap;
    if (ResourceSetRecord* record = task->AcquireResourceSet(set, heap, 0)) {
        for (int32_t i = 0; i < count; ++i) {
            task->AddResourceSetMember(record, members[i].id, FileBase::kFlagNoQueue,
                                       members[i].pack);
        }
    }
}

void MatchMenuReleaseSet(const MenuCtrl& ctrl, int32_t set) {
    if (TaskBase* task = ctrl.Owner()) {
        task->ReleaseResourceSet(set, ctrl.Heap() != nullptr ? ctrl.Heap() : task->workHeap);
    }
}

bool MatchCompetitionHasInfo(int32_t competition) {
    const int32_t kind = sim_competition_master(competition)->format;
    return kind != 0 && kind != 1 && competition != 6;
}

bool MatchMenuReplaceWith(const char* screenId, const char* className, uint32_t slotSize) {
    TaskMenu* menu = MatchMenuTask();
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot(screenId, slotSize, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    MenuCtrl* next = s != nullptr ? CreateMenuCtrl(className, menu, nullptr, 0, &s->heap) : nullptr;
    if (next != nullptr &&
        menu->PushScreen(next, TaskMenu::kKeepImage, TaskMenu::kCoverReplace, slot)) {
        return true;
    }
    if (next != nullptr) {
        // The controller goes first, since it was created on the heap of the slot closed below.
        MenuCtrl::Destroy(next);
    }
    if (slot >= 0) {
        menu->CloseMenuSlot(slot);
    }
    // One line per page name; the pages of the flow are few.
    static const char* logged[4] = {};
    bool seen = false;
    // The array keeps the pointer, not a copy, so screenId must stay valid for later calls, as a
    // string literal does. Once four names are stored, any other name is logged on each failure.
    for (const char*& l : logged) {
        if (l != nullptr && std::strcmp(l, screenId) == 0) {
            seen = true;
            break;
        }
        if (l == nullptr) {
            l = screenId;
            break;
        }
    }
    if (!seen) {
        std::fprintf(stderr, "TaskMenu: no menu slot for %s, back to the entry below\n", screenId);
    }
    menu->PopScreen();
    return false;
}
