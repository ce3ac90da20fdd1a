/*
 * Takes and drops a controller's reference to a resource set held by its owner task. Acquiring
 * fills the set only when it did not exist yet, so later holders share the members the first one
 * added. Both directions pick the heap through SetHeap, so the set is looked up with the same
 * choice; without an owner task they do nothing.
 */
#include "standard/menu/info/ControllerResourceSet.h"

#include "standard/app/TaskBase.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"

namespace {

CHeap* SetHeap(const MenuCtrl& ctrl) {
    TaskBase* task = ctrl.Owner();
    // The result is null when there is neither a controller heap nor an owner.
    return ctrl.Heap() != nullptr ? ctrl.Heap() : (task != nullptr ? task->workHeap : nullptr);
}

}  // namespace

void AcquireControllerResourceSet(MenuCtrl& ctrl, int32_t set, int32_t pack,
                                  std::initializer_list<int32_t> files) {
    AcquireControllerResourceSet(ctrl, set, {pack}, files);
}

void AcquireControllerResourceSet(MenuCtrl& ctrl, int32_t set, std::initializer_list<int32_t> packs,
                                  std::initializer_list<int32_t> files) {
    TaskBase* task = ctrl.Owner();
    if (task == nullptr) {
        return;
    }
    CHeap* heap = SetHeap(ctrl);
    // Looked up before the acquire, since afterwards the set exists either way and a second
    // controller would add the members again.
    const bool made = task->FindResourceSet(set, heap) == nullptr;
    ResourceSetRecord* record = task->AcquireResourceSet(set, heap, 0);
    if (record != nullptr && made) {
        for (int32_t id : packs) {
            task->AddResourceSetMember(record, id, FileBase::kFlagNoQueue, true);
        }
        for (int32_t id : files) {
            task->AddResourceSetMember(record, id, FileBase::kFlagNoQueue, false);
        }
    }
}

void ReleaseControllerResourceSet(MenuCtrl& ctrl, int32_t set) {
    if (TaskBase* task = ctrl.Owner()) {
        task->ReleaseResourceSet(set, SetHeap(ctrl));
    }
}
