/*
 * Lets a screen take a text file or layout pack through its owner task, wait for it and give it
 * back. Both classes share the two helpers below and differ only in how the file is requested and
 * read.
 */
#include "standard/menu/event/ScreenTextFile.h"

#include "standard/app/MenuTextFile.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"

namespace {

// The file of the id taken once (a pack or a plain file) and waited for by the screen.
void AcquireWaited(MenuScreen& screen, int32_t id, bool pack, FileBase** file) {
    // A second call keeps the file already held, whatever id it passes; release first to change
    // files.
    if (*file != nullptr) {
        return;
    }
    HeapScope scope(screen.heap);
    *file = pack ? ScreenAcquirePack(screen.owner, id, screen.heap)
                 : ScreenAcquireFile(screen.owner, id, screen.heap);
    if (*file != nullptr) {
        screen.AddResourceWait(*file);
    }
}

void ReleaseTaken(MenuScreen& screen, FileBase** file) {
    if (*file != nullptr) {
        // The pointer is cleared afterwards, so releasing twice is harmless and a later acquire
        // works again.
        ScreenReleaseResource(screen.owner, *file);
    }
    *file = nullptr;
}

}  // namespace

void ScreenTextFile::Acquire(MenuScreen& screen, int32_t id) {
    AcquireWaited(screen, id, false, &file_);
}

void ScreenTextFile::Release(MenuScreen& screen) {
    ReleaseTaken(screen, &file_);
}

void ScreenPack::Acquire(MenuScreen& screen, int32_t id) {
    AcquireWaited(screen, id, true, &file_);
}

void ScreenPack::Release(MenuScreen& screen) {
    ReleaseTaken(screen, &file_);
}

MessageTable ScreenTextFile::Table() const {
    return MenuTextFileTable(file_);
}

MessageTable ScreenTextFile::Set(int32_t n) const {
    return PackMessageTable(file_, static_cast<uint32_t>(n));
}
