#include "tarn/sv/SvGraphicsSystem.h"

#include <cstring>

#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"

namespace {

constexpr uint32_t kGuardBytes = 256;

struct GraphicsState {
    int started = 0;
    uint32_t config[kSvConfigWords] = {};
    void* block = nullptr;
    int frameInterval = 1;
    float refreshRate = 59.94f;
    float displayWidth = 480.0f;
    float displayHeight = 272.0f;
    uint32_t clearColor = 0;
    uint32_t frames = 0;
    uint32_t flips = 0;
    unsigned lastVcount = 0;
    bool vcountValid = false;
    SvVBlankCallback callbacks[kSvVBlankCallbackSlots] = {};
    bool handlerRegistered = false;
};

GraphicsState g_sv;

uint32_t round64(uint32_t v) {
    return (v + 63u) & ~63u;
}

int vblankHandler(int, void*) {
    for (SvVBlankCallback cb : g_sv.callbacks)
        if (cb)
            cb();
    return 0;
}

uint8_t colourByte(float v) {
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

uint32_t SvSystemGetMemorySize(const uint32_t* config) {
    if (!config)
        return 0;
    static constexpr int kAreas[] = {8, 9, 11, 12, 13, 14};
    uint32_t total = kGuardBytes;
    for (int word : kAreas)
        total += round64(config[word - 1]);
    total += round64(config[15 - 1]);
    return total;
}

int SvSystemInit(const uint32_t* config, void* block) {
    if (!config || !block)
        return 0;
    std::memcpy(g_sv.config, config, sizeof g_sv.config);
    g_sv.block = block;
    float rate;
    std::memcpy(&rate, &config[5], sizeof rate);
    g_sv.refreshRate = rate > 0.0f ? rate : 59.94f;
    g_sv.frameInterval = config[6] > 0 ? static_cast<int>(config[6]) : 1;
    g_sv.displayWidth = static_cast<float>(config[0]);
    g_sv.displayHeight = static_cast<float>(config[1]);
    g_sv.frames = g_sv.flips = 0;
    g_sv.vcountValid = false;
    g_sv.started = 1;
    return 1;
}

void SvSystemTerm() {
    g_sv.started = 0;
    g_sv.block = nullptr;
}

int SvSystemIsStarted() {
    return g_sv.started;
}

void SvFrameBegin() {
    ++g_sv.frames;
}

void SvSetClearColor(float red, float green, float blue, float alpha) {
    g_sv.clearColor = uint32_t(colourByte(red)) | uint32_t(colourByte(green)) << 8 |
                      uint32_t(colourByte(blue)) << 16 | uint32_t(colourByte(alpha)) << 24;
}

uint32_t SvGetClearColor() {
    return g_sv.clearColor;
}

void SvClearScreen() {}

void SvFrameEnd() {}

void SvSystemStep() {}

void SvWaitVBlank() {
    unsigned now = sceDisplayGetVcount();
    if (!g_sv.vcountValid) {
        g_sv.lastVcount = now;
        g_sv.vcountValid = true;
    }
    unsigned due = g_sv.lastVcount + static_cast<unsigned>(g_sv.frameInterval);
    // A wait the system refuses (no thread to wait on) ends the wait.
    while (static_cast<int>(due - sceDisplayGetVcount()) > 0)
        if (sceDisplayWaitVblankStart() < 0)
            break;
    g_sv.lastVcount = sceDisplayGetVcount();
}

void SvFlip() {
    ++g_sv.flips;
}

uint32_t SvGetFrameCount() {
    return g_sv.frames;
}

uint32_t SvGetFlipCount() {
    return g_sv.flips;
}

int SvAddVBlankCallback(SvVBlankCallback callback) {
    if (!callback)
        return 0;
    for (int i = 0; i < kSvVBlankCallbackSlots; ++i) {
        if (!g_sv.callbacks[i]) {
            g_sv.callbacks[i] = callback;
            if (!g_sv.handlerRegistered) {
                if (sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 14, vblankHandler, nullptr) >=
                    0) {
                    sceKernelEnableSubIntr(PSP_VBLANK_INT, 14);
                    g_sv.handlerRegistered = true;
                }
            }
            return i + 1;
        }
    }
    return 0;
}

void SvRemoveVBlankCallback(int handle) {
    if (handle < 1 || handle > kSvVBlankCallbackSlots)
        return;
    g_sv.callbacks[handle - 1] = nullptr;
    for (SvVBlankCallback cb : g_sv.callbacks)
        if (cb)
            return;
    if (g_sv.handlerRegistered) {
        sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 14);
        g_sv.handlerRegistered = false;
    }
}

float SvGetFrameInterval() {
    return static_cast<float>(g_sv.frameInterval);
}

void SvSetFrameInterval(int vblanks) {
    g_sv.frameInterval = vblanks > 0 ? vblanks : 1;
}

float SvGetRefreshRate() {
    return g_sv.refreshRate;
}

void SvSetRefreshRate(float hertz) {
    g_sv.refreshRate = hertz;
}

float SvGetDisplayWidth() {
    return g_sv.displayWidth;
}

float SvGetDisplayHeight() {
    return g_sv.displayHeight;
}

void SvSetDisplayWidth(float width) {
    g_sv.displayWidth = width;
}

void SvSetDisplayHeight(float height) {
    g_sv.displayHeight = height;
}

void SvSetDisplaySize(float width, float height) {
    g_sv.displayWidth = width;
    g_sv.displayHeight = height;
}

int SvGetTextureStats(SvTextureStats* stats) {
    if (stats)
        std::memset(stats, 0, sizeof *stats);
    return 0;
}
