/*
 * Keeps one counted kernel mutex and one statically stored player object, whose thread feeds
 * synthesized audio to a wave channel. Claim hands out the object, Start creates the kernel
 * thread, and Entry finds the object again through the static storage. Acquire has to succeed
 * before Start or Stop, because both lock the mutex.
 */
#include "tarn/yq/sound/UxPlayerThread.h"

#include <new>

#include "platform/audio/Audio.h"
#include "tarn/yq/sound/UxLayer.h"
#include "tarn/yq/sound/UxSystemCalls.h"

namespace {

SceKernelLwMutexWork g_mutex;
int g_mutexUsers = 0;

alignas(UxPlayerThread) unsigned char g_threadStorage[sizeof(UxPlayerThread)];
bool g_threadClaimed = false;

}  // namespace

int UxSoundMutex::Acquire() {
    // The count rises only after a successful creation, so a failed first call leaves it at 0 and
    // the next call tries again.
    if (g_mutexUsers == 0) {
        const int r = uxSys().createLwMutex(
            &g_mutex, "ux_sound_mutex", PSP_LW_MUTEX_ATTR_PRIORITY | PSP_LW_MUTEX_ATTR_RECURSIVE, 0,
            nullptr);
        if (r < 0) {
            uxLogError("[Ux] LwMutex Create Error : %#8x", unsigned(r));
            return r;
        }
    }
    ++g_mutexUsers;
    return 0;
}

void UxSoundMutex::Release() {
    if (g_mutexUsers > 0 && --g_mutexUsers == 0)
        uxSys().deleteLwMutex(&g_mutex);
}

bool UxSoundMutex::Exists() {
    return g_mutexUsers > 0;
}

void UxSoundMutex::Lock() {
    const int r = g_mutexUsers > 0 ? sceKernelLockLwMutex(&g_mutex, 1, nullptr) : -1;
    if (r < 0)
        uxLogError("[Ux] LwMutex Lock failed : %#8x", unsigned(r));
}

void UxSoundMutex::Unlock() {
    const int r = g_mutexUsers > 0 ? sceKernelUnlockLwMutex(&g_mutex, 1) : -1;
    if (r < 0)
        uxLogError("[Ux] LwMutex Unlock failed : %#8x", unsigned(r));
}

UxPlayerThread* UxPlayerThread::Claim() {
    if (g_threadClaimed)
        return nullptr;
    g_threadClaimed = true;
    // The object lives in static storage, so it is ended by an explicit destructor call and not by
    // delete; the destructor lets Claim succeed again.
    UxPlayerThread* t = new (g_threadStorage) UxPlayerThread();
    t->inUse_ = 1;
    return t;
}

UxPlayerThread::~UxPlayerThread() {
    Stop();
    inUse_ = 0;
    g_threadClaimed = false;
}

void UxPlayerThread::StopAndReset() {
    // Lets Loop run out without waiting for it; threadId_ stays, so Stop is still needed to delete
    // the thread.
    running_ = 0;
    started_ = 0;
}

bool UxPlayerThread::Start() {
    UxSoundMutex::Lock();
    bool ok = false;
    const SceUID id =
        uxSys().createThread("ux_sndp_thread", Entry, kPriority, kStackSize, 0, nullptr);
    if (id < 0) {
        uxLogError("[Ux] Thread create was failed. sceKernelCreateThread:%08X", unsigned(id));
        lastError_ = id;
    } else {
        threadId_ = id;
        // Set before the thread starts, since Loop tests it first and would otherwise go straight
        // to the drain.
        running_ = 1;
        const int r = uxSys().startThread(id, 0, nullptr);
        if (r < 0) {
            uxLogError("[Ux] Thread start was failed. sceKernelStartThread:%08X", unsigned(r));
            lastError_ = r;
            running_ = 0;
            uxSys().deleteThread(id);
            threadId_ = -1;
        } else {
            started_ = 1;
            ok = true;
        }
    }
    UxSoundMutex::Unlock();
    return ok;
}

void UxPlayerThread::Stop() {
    if (threadId_ < 0)
        return;
    UxSoundMutex::Lock();
    // Cleared before the wait, which would otherwise not end. Loop takes no lock, so waiting with
    // the mutex held cannot block it.
    running_ = 0;
    sceKernelWaitThreadEnd(threadId_, nullptr);
    uxSys().deleteThread(threadId_);
    threadId_ = -1;
    started_ = 0;
    UxSoundMutex::Unlock();
}

int UxPlayerThread::Entry(SceSize, void*) {
    return std::launder(reinterpret_cast<UxPlayerThread*>(g_threadStorage))->Loop();
}

int UxPlayerThread::Loop() {
    int current = 0;
    while (running_) {
        sceSsSynthesis(buffers_[current]);
        sceWaveAudioWriteBlocking(kChannel, 0x8000, 0x8000, buffers_[current]);
        current ^= 1;
    }
    while (sceWaveAudioGetRestSample(kChannel) > 0)
        sceKernelDelayThread(1000);
    return 0;
}
