#include "standard/app/VolatileHeap.h"

#include <new>

#include "platform/kernel/Kernel.h"
#include "standard/app/MemoryManager.h"

namespace {
void (*gBeforeUnlock)() = nullptr;
}

VolatileHeap& GetVolatileHeap() {
    // Never destroyed: the memory manager may still search it at process exit.
    alignas(VolatileHeap) static unsigned char storage[sizeof(VolatileHeap)];
    static VolatileHeap* heap = new (storage) VolatileHeap;
    return *heap;
}

void VolatileHeap::SetUnlockHook(void (*beforeUnlock)()) {
    gBeforeUnlock = beforeUnlock;
}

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
    if (gBeforeUnlock != nullptr) {
        gBeforeUnlock();
    }
    Empty();
    Term();
    GetMemoryManager().SetExtraHeap(nullptr);
    sceKernelVolatileMemUnlock(0);
    block_ = nullptr;
    blockSize_ = 0;
    state_ = 0;
}

void VolatileHeap::Fill() {
    // The font pages and the unpacked season files join the scratch buffers once the file
    // layer provides them.
    GetMemoryManager().AllocScratchBuffers(this);
}

void VolatileHeap::Empty() {
    GetMemoryManager().FreeScratchBuffers(this);
}

void VolatileHeap::OnPowerSuspend() {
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
    dialogRequest_ = dialogRequest_ == 2 ? 0 : 1;
}

void VolatileHeap::EndDialogRelease() {
    dialogRequest_ = dialogRequest_ == 1 ? 0 : 2;
}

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
