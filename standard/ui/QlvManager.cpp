/*
 * Creates file objects of several kinds through one template, which the public loaders call with
 * their own type, parent and source. The template settles the load flags, constructs and
 * initialises the object on the given heap, registers it under an owner, and finally offers it to
 * a resource-set source.
 */
#include "standard/ui/QlvManager.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/ids/FileIdTable.h"

namespace {

template <class Kind>
FileBase* Create(FileBase* parent, int32_t id, FileBase* source, CHeap* heap, uint32_t loadFlags) {
    char path[kFileIdPathSize];
    FilePathById(path, id);
    InstallFileInfo info;
    // The install table is consulted only without a source, so kFlagInstalled and kFlagNoQueue are
    // never both added here, and info is read later only if this lookup succeeded.
    bool installed =
        source == nullptr && FileIsInstalledDataMode() != 0 && InstallTableGetFile(id, &info);
    if (installed) {
        loadFlags |= FileBase::kFlagInstalled;
    }
    if (source != nullptr) {
        // Handed in by the source pack: never read on its own.
        loadFlags |= FileBase::kFlagNoQueue;
    }
    Kind* file;
    {
        HeapScope scope(heap);
        file = new Kind;
        if (file != nullptr) {
            // The flags must be complete by now, since InitByPath receives them by value.
            file->InitByPath(path, heap, loadFlags);
        }
    }
    if (file == nullptr) {
        return nullptr;
    }
    // A source takes precedence over the parent as owner; the parent counts only when there is no
    // source.
    FileBase* owner = source != nullptr ? source : parent;
    if (gFileManager != nullptr) {
        gFileManager->AddFile(owner, file);
    }
    if (installed) {
        file->SetInstalled(info.name, info.size, info.digest);
    }
    // The cast gives null for a null source or one of another type, so only a resource-set pack is
    // given the entry, after registration.
    if (auto* set = dynamic_cast<FileResourceSetPack*>(source)) {
        HeapScope scope(heap);
        set->GiveEntry(file);
    }
    return file;
}

}  // namespace

FileBase* QlvManager::LoadPack(FileBase* source, int32_t id, CHeap* heap, uint32_t loadFlags) {
    // The null parent means that a pack without a source is registered with no owner.
    return Create<QlvPack>(nullptr, id, source, heap, loadFlags);
}

FileBase* QlvManager::LoadSetPack(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags) {
    return Create<FileResourceSetPack>(parent, id, nullptr, heap, loadFlags);
}

FileBase* QlvManager::LoadSetPackShared(FileBase* parent, int32_t id, FileBase* source, CHeap* heap,
                                        uint32_t loadFlags) {
    return Create<FileResourceSetPack>(parent, id, source, heap, loadFlags);
}

FileBase* QlvManager::LoadArchive(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags) {
    return Create<FileArchive>(parent, id, nullptr, heap, loadFlags);
}

FileBase* QlvManager::LoadFile(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags) {
    return Create<FileBase>(parent, id, nullptr, heap, loadFlags);
}

FileBase* QlvManager::LoadPackShared(FileBase* parent, int32_t id, FileBase* source, CHeap* heap,
                                     uint32_t loadFlags) {
    // With a source this acts like LoadPack, as the parent is then ignored; with a null source the
    // pack is registered under the parent.
    return Create<QlvPack>(parent, id, source, heap, loadFlags);
}

FileBase* QlvManager::LoadFileShared(FileBase* parent, int32_t id, FileBase* source, CHeap* heap,
                                     uint32_t loadFlags) {
    return Create<FileBase>(parent, id, source, heap, loadFlags);
}
