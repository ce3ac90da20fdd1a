/*
 * Runs a heap over the block lent by sceKernelVolatileMemLock and gives the block back while a
 * suspend or a dialog needs it. Callbacks only post powerRequest_ and dialogRequest_; Step
 * consumes them and moves state_ between 1 (held), 2 (released for a suspend), 3 (released for a
 * dialog) and 4 (released for both). Lock builds the heap and calls Fill, and Unlock calls Empty
 * before it tears the heap down, so pointers into the heap do not outlive a release. Font pages
 * and the work done before an unlock come in through hooks, which are skipped while null.
 */
#include "standard/app/VolatileHeap.h"

#include <cstdio>
#include <new>

#include "platform/kernel/Kernel.h"
#include "platform/sdk/Deflate.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_master.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace {
void (*gBeforeUnlock)() = nullptr;
void (*gLoadFontPages)(CHeap*) = nullptr;
void (*gUnloadFontPages)() = nullptr;
}  // namespace

void VolatileHeap::SetFontPageHooks(void (*load)(CHeap* heap), void (*unload)()) {
    gLoadFontPages = load;
    gUnloadFontPages = unload;
}

bool VolatileHeap::Unpack(int32_t fileId, void* block, uint32_t capacity) {
    FileBase* file = FileGetById(fileId);
    // The size is signed, so zero and negative values are turned away before the cast to size_t,
    // where -1 would become a huge input length.
    if (file == nullptr || !file->IsLoaded() || file->GetData() == nullptr ||
        file->GetSize() <= 0) {
        return false;
    }
    // Bounded on both sides: the file's bytes and the block.
    host::InflateResult r = host::inflate(host::InflateFormat::Gzip, block, capacity,
                                          file->GetData(), static_cast<size_t>(file->GetSize()));
    return r.ok();
}

void VolatileHeap::LoadMasterArchive() {
    const void* data = nullptr;
    uint32_t size = 0;
    // Without a source nothing is allocated and archive_ stays null, so the next Fill comes back
    // here.
    if (!FileLoadedData(kMasterArchiveFile, &data, &size)) {
        archiveStatus_ = kSimArchiveNoSource;
        std::fprintf(stderr,
                     "Volatile: file %d (SIM_ROM_DATA_ARCH) is not loaded; no season "
                     "master archive\n",
                     kMasterArchiveFile);
        return;
    }
    archive_ = Alloc(kMasterArchiveSize, GetAlignment());
    if (archive_ == nullptr) {
        archiveStatus_ = kSimArchiveBadArgument;
        return;
    }
    // Unpacked, size- and CRC-checked and validated as a container before the season data may
    // read it; the resident copy becomes current unless a mission copy is.
    archiveStatus_ = sim_archive_load(kSimResidentSlot, archive_, kMasterArchiveSize, data, size);
    if (archiveStatus_ != kSimArchiveOk) {
        // Refused (reported by the season data): no unchecked bytes stay behind. The next fill
        // tries again.
        Free(archive_);
        archive_ = nullptr;
    }
}

VolatileHeap& GetVolatileHeap() {
    // Never destroyed: the memory manager may still search it at process exit.
    alignas(VolatileHeap) static unsigned char storage[sizeof(VolatileHeap)];
    // Placement new into static storage registers no destructor call for exit, and the static
    // pointer makes the construction happen once.
    static VolatileHeap* heap = new (storage) VolatileHeap;
    return *heap;
}

void VolatileHeap::SetUnlockHook(void (*beforeUnlock)()) {
    gBeforeUnlock = beforeUnlock;
}

// Does nothing when the block is already held. Init has to come before Fill, because Fill
// allocates from this heap.
void VolatileHeap::Lock() {
    if (state_ == 1) {
        return;
    }
    void* p = nullptr;
    int size = 0;
    sceKernelVolatileMemLock(0, &p, &size);
    block_ = p;
    blockSize_ = size;
    state_ = 1;
    if (p != nullptr && size > 0) {
        Init(nullptr, "Volatile", 0, p, static_cast<uint32_t>(size), 128);
        GetMemoryManager().SetExtraHeap(this);
        Fill();
    }
}

void VolatileHeap::Unlock() {
    if (state_ != 1) {
        return;
    }
    // The hook runs while the heap and its contents are still intact.
    if (gBeforeUnlock != nullptr) {
        gBeforeUnlock();
    }
    // The blocks are freed while the heap still exists, and the memory manager drops its pointer
    // to the heap before the kernel gets the memory back.
    Empty();
    Term();
    GetMemoryManager().SetExtraHeap(nullptr);
    sceKernelVolatileMemUnlock(0);
    block_ = nullptr;
    blockSize_ = 0;
    state_ = 0;
}

void VolatileHeap::Fill() {
    GetMemoryManager().AllocScratchBuffers(this);
    if (gLoadFontPages != nullptr) {
        gLoadFontPages(this);
    }
    // The null checks keep a block that is already loaded and retry one that is missing.
    if (archive_ == nullptr) {
        LoadMasterArchive();
    }
    if (second_ == nullptr) {
        second_ = Alloc(kSecondBlockSize, GetAlignment());
        if (second_ != nullptr) {
            Unpack(kSecondFile, second_, kSecondBlockSize);
        }
    }
}

void VolatileHeap::Empty() {
    GetMemoryManager().FreeScratchBuffers(this);
    if (gUnloadFontPages != nullptr) {
        gUnloadFontPages();
    }
    if (archive_ != nullptr) {
        // The season data forgets the copy before its memory goes.
        sim_archive_release(kSimResidentSlot);
        Free(archive_);
        archive_ = nullptr;
    }
    if (second_ != nullptr) {
        Free(second_);
        second_ = nullptr;
    }
}

void VolatileHeap::OnPowerSuspend() {
    // A suspend cancels a resume that Step has not yet seen, and OnPowerResume does the reverse.
    // In state 1, a suspend sets 1 and a resume before the next Step sets 0, so the memory is
    // never released. States already released for power ignore a second suspend.
    if (powerRequest_ == 2) {
        powerRequest_ = 0;
    } else if (state_ == 1 || state_ == 3) {
        powerRequest_ = 1;
    }
}

void VolatileHeap::OnPowerResume() {
    if (powerRequest_ == 1) {
        powerRequest_ = 0;
    } else if (state_ == 2 || state_ == 4) {
        powerRequest_ = 2;
    }
}

void VolatileHeap::RequestDialogRelease() {
    // The same cancelling as for power, but without a look at state_: 2 goes to 0, anything else
    // becomes 1.
    dialogRequest_ = dialogRequest_ == 2 ? 0 : 1;
}

void VolatileHeap::EndDialogRelease() {
    dialogRequest_ = dialogRequest_ == 1 ? 0 : 2;
}

// Makes at most one transition per call and looks at power first. With both requests posted in
// state 1 it unlocks once and goes to 4; a resume then gives 3, and the end of the dialog locks
// again and gives 1. In state 0 requests stay pending. The result is true for state 2 alone, not
// for 4.
bool VolatileHeap::Step() {
    switch (state_) {
        case 1:
            if (powerRequest_ == 1) {
                powerRequest_ = 0;
                Unlock();
                if (dialogRequest_ == 1) {
                    dialogRequest_ = 0;
                    state_ = 4;
                } else {
                    // Set after Unlock, which leaves state_ at 0.
                    state_ = 2;
                }
            } else if (dialogRequest_ == 1) {
                dialogRequest_ = 0;
                Unlock();
                state_ = 3;
            }
            break;
        case 2:
            if (powerRequest_ == 2) {
                powerRequest_ = 0;
                // The resume and a new dialog meet here, so the state goes straight to 3 without
                // locking and refilling in between.
                if (dialogRequest_ == 1) {
                    dialogRequest_ = 0;
                    state_ = 3;
                } else {
                    state_ = 0;
                    Lock();
                }
            } else if (dialogRequest_ == 1) {
                dialogRequest_ = 0;
                state_ = 4;
            }
            break;
        case 3:
            if (powerRequest_ == 1) {
                powerRequest_ = 0;
                // The dialog ended as the suspend came in: the memory stays released, now for the
                // suspend alone.
                if (dialogRequest_ == 2) {
                    dialogRequest_ = 0;
                    state_ = 2;
                } else {
                    state_ = 4;
                }
            } else if (dialogRequest_ == 2) {
                dialogRequest_ = 0;
                state_ = 0;
                Lock();
            }
            break;
        case 4:
            if (powerRequest_ == 2) {
                powerRequest_ = 0;
                if (dialogRequest_ == 2) {
                    dialogRequest_ = 0;
                    state_ = 0;
                    Lock();
                } else {
                    state_ = 3;
                }
            } else if (dialogRequest_ == 2) {
                dialogRequest_ = 0;
                state_ = 2;
            }
            break;
        default:
            break;
    }
    return state_ == 2;
}
