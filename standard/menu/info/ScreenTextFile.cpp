/*
 * Holds one message file on behalf of a screen and hands out its tables for as long as the screen
 * keeps it acquired.
 */
#include "standard/menu/info/ScreenTextFile.h"

#include "standard/app/MenuTextFile.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"

void ScreenTextFile::Acquire(MenuScreen& screen, int32_t id) {
    // A file already held is kept, so a second call does not request it again; Release clears
    // file_, which lets a later call ask anew.
    if (file_ != nullptr) {
        return;
    }
    HeapScope scope(screen.heap);
    file_ = ScreenAcquireFile(screen.owner, id, screen.heap);
    if (file_ != nullptr) {
        screen.AddResourceWait(file_);
    }
}

void ScreenTextFile::Release(MenuScreen& screen) {
    ScreenReleaseResource(screen.owner, file_);
    file_ = nullptr;
}

MessageTable ScreenTextFile::Table() const {
    return MenuTextFileTable(file_);
}

MessageTable ScreenTextFile::Set(int32_t n) const {
    return PackMessageTable(file_, static_cast<uint32_t>(n));
}
