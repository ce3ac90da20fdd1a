#pragma once
// Shared state of the sound layer's parts, and its log lines ("[Ux]" lines go out at the error
// level, the memory lines at the information level).
#include <cstdint>

#include "tarn/yq/sound/Ux.h"

class UxAdxHandle;
class UxBankRegistry;
class UxPlayerThread;
class UxPort;
class UxSoundMemory;

struct UxPendingRequest {
    UxPendingRequest* next;
    int32_t cueId;
    void* attached;
    int32_t bankId;
    UxCueParam param;
    int32_t port;
    int32_t serial;
};

void uxLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void uxLogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The layer's objects (null while they do not exist), for tests and diagnostics.
UxSoundMemory* UxGetSoundMemory();
UxBankRegistry* UxGetBankRegistry();
UxPlayerThread* UxGetPlayerThread();
UxPort* UxGetPort(int index);
UxAdxHandle* UxGetAdxHandle(int index);
