/*
 * Holds one message file for a controller: Acquire takes it and puts it on the wait list, Read
 * turns the loaded bytes into a table, and the guide and notice calls show messages that point at
 * that table.
 */
#include "standard/menu/club/ScheduleMessages.h"

#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/ScreenResources.h"

void ScheduleMessages::Acquire(MenuCtrl& ctrl, int32_t fileId) {
    file_ = ScreenAcquireFile(ctrl.Owner(), fileId, ctrl.Heap());
    if (file_ != nullptr) {
        ctrl.AddResourceWait(file_);
    }
}

void ScheduleMessages::Release(MenuCtrl& ctrl) {
    if (file_ != nullptr) {
        // The wait entry goes first, while file_ still names the resource that is about to be
        // given back.
        ctrl.RemoveResourceWait(file_);
        ScreenReleaseResource(ctrl.Owner(), file_);
        file_ = nullptr;
    }
    table_ = MessageTable();
}

void ScheduleMessages::Read() {
    if (FileBase::IsLoaded(file_)) {
        table_ = MessageTable(file_->GetData(), static_cast<uint32_t>(file_->GetSize()));
    }
}

void ScheduleMessages::Guide(MenuCtrl& ctrl, int32_t id) {
    guide_ = {&table_, id};
    ctrl.SetGuide(id, &guide_, 0);
}

void ScheduleMessages::GuideAt(MenuCtrl& ctrl, int32_t index, int32_t id) {
    guide_ = {&table_, id};
    ctrl.SetGuide(index, &guide_, 0);
}

void ScheduleMessages::Timed(MenuCtrl& ctrl, int32_t id) {
    notice_ = {&table_, id};
    ctrl.ShowTimedMessage(&notice_, 0, 0);
}
