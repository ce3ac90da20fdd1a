#include "tarn/sv/SvGraphicsSystem.h"

#include <cstring>

#include "platform/display/Display.h"
#include "platform/ge/Gu.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/system/SvEnvServices.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/system/SvMemorySegment.h"

namespace {

// Eight 64-byte guard blocks and 64 bytes for aligning the base.
constexpr uint32_t kGuardBytes = 576;
constexpr uint32_t kGuardWord = 0x55464741;  // "UFGA"
// Temporary GE lists come from the start of the system-heap region.
constexpr uint32_t kScratchBytes = 64 * 1024;

SvObjectLayer g_layer{};

struct GraphicsState {
    int started = 0;
    bool layerStarted = false;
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
    float offsetX = 0.0f, offsetY = 0.0f;
    SceUID vsyncSema = -1;
    uint8_t* commandBuffer = nullptr;
    uint32_t commandHalf = 0;
    bool listOpen = false;
    bool printStarted = false;
    bool graphicsCreated = false;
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

SvPrintConfig printConfig(const uint32_t* config) {
    return {int32_t(config[14]), int32_t(config[15])};
}

// Region sizes in layout order: system heap, object heap, texture heap, frame work, draw
// arena, command buffer, debug print.
void regionSizes(const uint32_t* config, uint32_t out[7]) {
    const SvPrintConfig print = printConfig(config);
    out[0] = round64(config[13] > kScratchBytes ? config[13] : kScratchBytes);
    out[1] = round64(config[7]);
    out[2] = round64(config[8]);
    out[3] = round64(config[10]);
    out[4] = round64(config[12]);
    out[5] = round64(config[11]);
    out[6] = round64(SvPrintWorkSize(&print));
}

}  // namespace

uint32_t SvSystemGetMemorySize(const uint32_t* config) {
    if (!config)
        return 0;
    uint32_t sizes[7];
    regionSizes(config, sizes);
    uint64_t total = kGuardBytes;
    for (uint32_t s : sizes)
        total += s;
    return total > 0xFFFFFFFFu ? 0 : uint32_t(total);
}

int SvCreateGraphics(const SvDeviceConfig* config) {
    g_sv.offsetX = g_sv.offsetY = 0.0f;
    g_sv.vsyncSema = sceKernelCreateSema("SvVSyncSema", 0, 8, 8, nullptr);
    if (g_sv.vsyncSema < 0)
        return 0;
    if (!SvDeviceCreate(config)) {
        sceKernelDeleteSema(g_sv.vsyncSema);
        g_sv.vsyncSema = -1;
        return 0;
    }
    SvSetRenderTarget(nullptr);
    SvResetGlobalMatrices();
    SvTextureListClear();
    SvRenderStateInit();
    if (!config->noSystems)
        SvVertexFormatsInit();
    SvSynchBufferManagerCreate();
    g_sv.graphicsCreated = true;
    return 1;
}

void SvDestroyGraphics() {
    if (!g_sv.graphicsCreated)
        return;
    SvSynchBufferManagerDestroy();
    SvVertexFormatsTerm();
    SvTextureListClear();
    SvDeviceDestroy();
    if (g_sv.vsyncSema >= 0)
        sceKernelDeleteSema(g_sv.vsyncSema);
    g_sv.vsyncSema = -1;
    g_sv.graphicsCreated = false;
}

int SvSystemInit(const uint32_t* config, void* block) {
    if (!config || !block)
        return 0;
    std::memcpy(g_sv.config, config, sizeof g_sv.config);
    g_sv.block = block;
    SvInitObjectErrorTable();
    uint32_t sizes[7];
    regionSizes(config, sizes);
    auto* at =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + 63) & ~uintptr_t(63));
    uint8_t* region[7];
    for (int i = 0; i < 7; ++i) {
        auto* guard = reinterpret_cast<uint32_t*>(at);
        for (int w = 0; w < 16; ++w)
            guard[w] = kGuardWord;
        at += 64;
        region[i] = at;
        at += sizes[i];
    }
    for (int w = 0; w < 16; ++w)
        reinterpret_cast<uint32_t*>(at)[w] = kGuardWord;
    SvScratchInit(region[0], kScratchBytes);
    SvFrameWorkInit(region[3], sizes[3]);
    SvPacketPoolInit(SvGetPacketPool(), region[4], sizes[4]);
    g_sv.commandBuffer = region[5];
    g_sv.commandHalf = (sizes[5] / 2) & ~63u;
    const SvDeviceConfig device{config[0], config[1], config[2], config[3], config[4]};
    if (!SvCreateGraphics(&device))
        return 0;
    if (!config[4])
        SvPrimSystem::Create();
    const SvPrintConfig print = printConfig(config);
    g_sv.printStarted = SvInitPrint(&print, region[6]) != 0;
    if (!g_sv.printStarted)
        SvReportObjectError(4, 7);
    g_sv.layerStarted = g_layer.start && g_layer.start();
    if (g_layer.start && !g_sv.layerStarted)
        SvReportObjectError(4, 2);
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
    if (g_sv.listOpen) {
        sceGuFinish();
        g_sv.listOpen = false;
        SvSetFrameListOpen(0);
    }
    if (g_sv.layerStarted && g_layer.stop)
        g_layer.stop();
    g_sv.layerStarted = false;
    SvTermPrint();
    g_sv.printStarted = false;
    SvPrimSystem::Destroy();
    SvDestroyGraphics();
    SvPacketPoolInit(SvGetPacketPool(), nullptr, 0);
    SvFrameWorkInit(nullptr, 0);
    SvScratchReset();
    SvTermObjectErrorTable();
    g_sv.commandBuffer = nullptr;
    g_sv.started = 0;
    g_sv.block = nullptr;
}

int SvSystemIsStarted() {
    return g_sv.started;
}

void SvFrameBegin() {
    ++g_sv.frames;
    SvDevice* d = SvGetDevice();
    if (!d || !g_sv.commandBuffer || g_sv.listOpen)
        return;
    SvSynchBufferFlush();
    SvPacketPoolReset(SvGetPacketPool());
    // The two halves of the command buffer take turns, so a list the GE still reads is kept.
    sceGuStart(GU_DIRECT, g_sv.commandBuffer + (g_sv.frames & 1) * g_sv.commandHalf,
               int(g_sv.commandHalf));
    g_sv.listOpen = true;
    SvSetFrameListOpen(1);
    SvDeviceBeginFrame(d);
    SvInvalidateStateCache();
}

void SvSetClearColor(float red, float green, float blue, float alpha) {
    g_sv.clearColor = uint32_t(colourByte(red)) | uint32_t(colourByte(green)) << 8 |
                      uint32_t(colourByte(blue)) << 16 | uint32_t(colourByte(alpha)) << 24;
}

uint32_t SvGetClearColor() {
    return g_sv.clearColor;
}

void SvClearScreen() {
    if (!g_sv.listOpen)
        return;
    sceGuClearColor(g_sv.clearColor);
    sceGuClearDepth(0);
    sceGuClearStencil(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_STENCIL_BUFFER_BIT | GU_DEPTH_BUFFER_BIT |
               GU_FAST_CLEAR_BIT);
}

void SvFrameEnd() {
    SvDevice* d = SvGetDevice();
    if (!d || !g_sv.listOpen)
        return;
    if (g_sv.layerStarted && g_layer.frameEnd)
        g_layer.frameEnd();
    else
        SvPrintFrameEnd();
    SvDeviceEndFrame(d);
    sceGuFinish();
    g_sv.listOpen = false;
    SvSetFrameListOpen(0);
}

void SvSystemStep() {
    SvFrameWorkReset();
    if (g_sv.layerStarted && g_layer.step)
        g_layer.step();
}

void SvSetObjectLayer(const SvObjectLayer* layer) {
    g_layer = layer ? *layer : SvObjectLayer{};
}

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
    SvDevice* d = SvGetDevice();
    if (d && !g_sv.listOpen) {
        SvDeviceSync(d);
        SvDeviceFlip(d);
    }
    ++g_sv.flips;
}

bool SvVBlankWaitedNow() {
    return g_sv.vcountValid && g_sv.lastVcount == sceDisplayGetVcount();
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

void SvSetDisplayOffset(float x, float y) {
    g_sv.offsetX = x;
    g_sv.offsetY = y;
}

float SvGetDisplayOffsetX() {
    return g_sv.offsetX;
}

float SvGetDisplayOffsetY() {
    return g_sv.offsetY;
}

int SvGetTextureStats(SvTextureStats* stats) {
    if (stats)
        std::memset(stats, 0, sizeof *stats);
    return 0;
}
