/*
 * Ties a text file to a controller's life: it is acquired with the controller's heap, waited for,
 * read as a table once loaded, then given back.
 */
#include "standard/app/MenuTextFile.h"

#include "standard/app/TaskBase.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"

FileBase* AcquireMenuTextFile(MenuCtrl& ctrl, int32_t id) {
    if (ctrl.Owner() == nullptr) {
        return nullptr;
    }
    FileBase* file = ctrl.Owner()->AcquireFileResource(id, ctrl.Heap(), 0);
    if (file != nullptr) {
        ctrl.AddResourceWait(file);
    }
    return file;
}

void ReleaseMenuTextFile(MenuCtrl& ctrl, FileBase*& file) {
    if (file == nullptr) {
        return;
    }
    // The wait is dropped before the file goes back, so the controller is not left waiting on a
    // released file.
    ctrl.RemoveResourceWait(file);
    if (ctrl.Owner() != nullptr) {
        ctrl.Owner()->ReleaseResource(file);
    }
    // Clears the caller's own pointer, so a second release does nothing.
    file = nullptr;
}

MessageTable MenuTextFileTable(FileBase* file) {
    return file != nullptr && FileBase::IsLoaded(file)
               ? MessageTable(file->GetData(), static_cast<uint32_t>(file->GetSize()))
               : MessageTable();
}

MessageTable PackMessageTable(const FileBase* file, uint32_t n) {
    if (!FileBase::IsLoaded(file) || file->GetSize() <= 0) {
        return MessageTable();
    }
    const void* pack = file->GetData();
    // The index is tested at full width before the 16-bit cast below, which would turn 65536 into
    // 0. With 3 tables, n = 3 is already refused.
    if (!DataPack::Check(pack, static_cast<uint32_t>(file->GetSize())) ||
        n >= DataPack::GetCount(pack)) {
        return MessageTable();
    }
    const int32_t size = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
    return size > 0 ? MessageTable(DataPack::GetEntry(pack, n), static_cast<uint32_t>(size))
                    : MessageTable();
}
