/*
 * Loads and starts the program's kernel modules from disc and keeps their ids in a heap array,
 * from which UnloadAll later stops and unloads them in the same order.
 */
#include "standard/sys/ModuleSet.h"

#include <cstdio>

#include "platform/kernel/Kernel.h"
#include "platform/module/Module.h"
#include "platform/umd/Umd.h"

void ModuleSet::LoadAll() {
    count_ = 3;
    handles_ = static_cast<SceUID*>(MemAlloc(sizeof(SceUID) * count_, __FILE__, __LINE__));
    for (uint32_t i = 0; i < count_; ++i) {
        const SceUID h = LoadAndStart(kModules[i]);
        if (handles_ != nullptr) {
            handles_[i] = h;
        }
    }
}

SceUID ModuleSet::LoadAndStart(const char* name) {
    char path[260];
    std::snprintf(path, sizeof path, "%s%s", kRoot, name);
    SceUID id;
    for (;;) {
        // The path lies on the disc, so each load attempt first waits until the drive reports
        // ready.
        while (sceUmdWaitDriveStat(PSP_UMD_READY) < 0) {
        }
        id = sceKernelLoadModule(path, 0, nullptr);
        if (id >= 0) {
            break;
        }
        sceKernelDelayThreadCB(3000000);
    }
    int status = 0;
    // Only the start is repeated here: the module is already loaded and keeps its id.
    while (sceKernelStartModule(id, 0, nullptr, &status, nullptr) < 0) {
        sceKernelDelayThreadCB(3000000);
    }
    return id;
}

void ModuleSet::Unload(SceUID handle) {
    int status = 0;
    sceKernelStopModule(handle, 0, nullptr, &status, nullptr);
    sceKernelUnloadModule(handle);
}

void ModuleSet::UnloadAll() {
    if (handles_ != nullptr) {
        for (uint32_t i = 0; i < count_; ++i) {
            Unload(handles_[i]);
        }
        MemFree(handles_);
    }
    // Cleared so that a second UnloadAll finds nothing to do.
    handles_ = nullptr;
    count_ = 0;
}
