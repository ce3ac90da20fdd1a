/*
 * Ties the life of a kernel mutex to the object. kCreated guards the kernel calls, so after a
 * failed creation Lock and Unlock return 1 without touching the mutex, and kFailed records what
 * happened.
 */
#include "tarn/yq/YqSynchCriticalSection.h"

#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {
// Priority wake-up order as the game asks, and recursion for nested use by the holder.
constexpr SceUInt kYqCsAttr = PSP_LW_MUTEX_ATTR_PRIORITY | PSP_LW_MUTEX_ATTR_RECURSIVE;
}  // namespace

YqSynchCriticalSection::YqSynchCriticalSection() : tag_(YqMakeTag("YQSC")) {
    creator_ = YQ_CALLER();
    if (sceKernelCreateLwMutex(&work_, "YqCS", kYqCsAttr, 0, nullptr) < 0) {
        YqPrintError("YqSynchCriticalSection: Create failed.\n");
        flags_ |= kFailed;
    } else {
        flags_ |= kCreated;
    }
}

YqSynchCriticalSection::~YqSynchCriticalSection() {
    if (flags_ & kCreated) {
        // Waits until another thread that holds the mutex has let go, so that it is not deleted in
        // use. Because of this, destruction can block.
        Lock();
        Unlock();
        if (sceKernelDeleteLwMutex(&work_) < 0) {
            YqPrintError("YqSynchCriticalSection: Destroy failed.\n");
            flags_ |= kFailed;
        } else {
            flags_ &= ~kCreated;
        }
    }
    YqWriteTag(&tag_, kYqTagDead);
}

int YqSynchCriticalSection::Lock() {
    if (flags_ & kCreated)
        sceKernelLockLwMutex(&work_, 1, nullptr);
    return 1;
}

int YqSynchCriticalSection::Unlock() {
    if (flags_ & kCreated)
        sceKernelUnlockLwMutex(&work_, 1);
    return 1;
}
