#pragma once
// The system calls the sound layer starts and ends its libraries with, in one table so that
// start-up and shut-down can be traced and their failures driven (tests install their own).
#include "platform/audio/SoundSequence.h"
#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"

struct UxSystemCalls {
    int (*loadModule)(int module);
    int (*unloadModule)(int module);
    int (*waveInit)();
    int (*waveStart)(int priority);
    int (*waveSetSample)(int port, int samples);
    int (*waveExit)();
    int (*ssInit)(int voices, int grain);
    int (*ssSetEffect)(const SceSsEffectParam* param);
    int (*ssExit)();
    int (*createLwMutex)(SceKernelLwMutexWork* work, const char* name, SceUInt attr, int count,
                         void* option);
    int (*deleteLwMutex)(SceKernelLwMutexWork* work);
    SceUID (*createThread)(const char* name, SceKernelThreadEntry entry, int priority,
                           int stackSize, SceUInt attr, SceKernelThreadOptParam* option);
    int (*startThread)(SceUID thid, SceSize arglen, void* argp);
    int (*deleteThread)(SceUID thid);
};

// The platform's own calls.
const UxSystemCalls& UxDefaultSystemCalls();
// Installs a table (null: the platform's own); returns the previous one.
const UxSystemCalls* UxSetSystemCalls(const UxSystemCalls* calls);
const UxSystemCalls& uxSys();
