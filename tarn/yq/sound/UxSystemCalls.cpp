/*
 * Keeps the table through which the sound layer reaches the platform: uxSys() hands out the
 * current one, and UxSetSystemCalls swaps it.
 */
#include "tarn/yq/sound/UxSystemCalls.h"

#include "platform/audio/Audio.h"
#include "platform/module/Module.h"

namespace {

const UxSystemCalls kDefault = {
    sceUtilityLoadModule,
    sceUtilityUnloadModule,
    sceWaveInit,
    sceWaveStart,
    sceWaveAudioSetSample,
    sceWaveExit,
    sceSsInit,
    sceSsSetEffect,
    sceSsExit,
    sceKernelCreateLwMutex,
    sceKernelDeleteLwMutex,
    sceKernelCreateThread,
    sceKernelStartThread,
    sceKernelDeleteThread,
};

const UxSystemCalls* g_calls = &kDefault;

}  // namespace

const UxSystemCalls& UxDefaultSystemCalls() {
    return kDefault;
}

const UxSystemCalls* UxSetSystemCalls(const UxSystemCalls* calls) {
    const UxSystemCalls* previous = g_calls;
    // g_calls never becomes null, so uxSys() needs no check; an installed table is kept by pointer
    // and must outlive its use.
    g_calls = calls ? calls : &kDefault;
    return previous;
}

const UxSystemCalls& uxSys() {
    return *g_calls;
}
