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
#include "tarn/sv/SvPrintFont.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/system/SvCommandBuffer.h"
#include "tarn/sv/system/SvEnvServices.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/system/SvMemorySegment.h"

namespace {

// Eight 64-byte guard blocks and 64 bytes for aligning the base.
constexpr uint32_t kGuardBytes = 576;
// The scratch stack and the debug print's font chunk come from the start of the system-heap
// region.
constexpr uint32_t kScratchBytes = 64 * 1024;
constexpr uint32_t kSystemRegionMinimum = kScratchBytes + ((kSvPrintFontChunkBytes + 63) & ~63u);

SvObjectLayer g_layer{};

struct GraphicsState {
    int started = 0;
    bool layerStarted = false;
    uint32_t config[kSvConfigWords] = {};
    void* block = nullptr;
    uint32_t* guards[kSvGuardBlocks] = {};
    int frameInterval = 1;
    float refreshRate = 59.94f;
    float displayWidth = 480.0f;
    float displayHeight = 272.0f;
    uint32_t clearColor = 0;
    uint32_t frames = 0;
    uint32_t flips = 0;
    unsigned lastVcount = 0;
    bool vcountValid = false;
    // Vertical blanks since the last flip, and the semaphore waits made by the frame syncs.
    uint32_t blanks = 0;
    uint32_t syncWaits = 0;
    // T0 frame begin, T1 frame end, T2 list start, T3 list end, T4-T19 user signals.
    uint64_t stamps[kSvFrameStamps] = {};
    int geDrawing = 0;
    SvGeSignalHook signalHook = nullptr;
    // Slot ids are index + 1; `order` holds the ids on the vertical-blank list, newest first.
    SvVblankCallback callbacks[kSvVblankCallbackSlots] = {};
    int order[kSvVblankCallbackSlots] = {};
    int orderCount = 0;
    bool handlerRegistered = false;
    float offsetX = 0.0f, offsetY = 0.0f;
    SceUID vsyncSema = -1;
    bool listOpen = false;
    GuCallback previousSignal = nullptr;
    bool printStarted = false;
    bool graphicsCreated = false;
};

GraphicsState g_sv;

uint32_t round64(uint32_t v) {
    return (v + 63u) & ~63u;
}

int vblankHandler(int, void*) {
    ++g_sv.blanks;
    if (g_sv.vsyncSema > 0)
        sceKernelSignalSema(g_sv.vsyncSema, 1);
    for (int i = 0; i < g_sv.orderCount; ++i)
        if (SvVblankCallback cb = g_sv.callbacks[g_sv.order[i] - 1])
            cb();
    return 0;
}

uint32_t colourByte(float v) {
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint32_t>(v * 255.0f);
}

uint64_t now() {
    return sceKernelGetSystemTimeWide();
}

void emptySignalHook(int) {}

// The system's signal hook: time stamps of the list's start and end and of the user signals.
void stampSignal(int id) {
    const uint64_t t = now();
    if (id == 2) {
        g_sv.stamps[2] = t;
        for (int i = 4; i < kSvFrameStamps; ++i)
            g_sv.stamps[i] = t;
        g_sv.geDrawing = 1;
    } else if (id == 3) {
        g_sv.stamps[3] = t;
        g_sv.geDrawing = 0;
    } else if (id >= 0x1000 && id < 0x1000 + kSvFrameStamps - 4) {
        g_sv.stamps[4 + (id - 0x1000)] = t;
    }
}

// Signal 2 opens and signal 3 closes every frame's list; 2, 3 and the user signals from 0x1000
// reach the hook.
void geSignal(int id) {
    if (id == 3)
        SvSetGeBusy(0);
    else if (id == 2)
        SvSetGeBusy(1);
    if (id == 2 || id == 3 || id >= 0x1000)
        (g_sv.signalHook ? g_sv.signalHook : emptySignalHook)(id);
}

bool guardIntact(const uint32_t* guard) {
    return guard && guard[0] == kSvGuardWord && guard[15] == kSvGuardWord;
}

// Stops the program: an overrun of the frame's memory leaves nothing to recover.
[[noreturn]] void frameOverrun() {
    SvStop();
}

SvPrintConfig printConfig(const uint32_t* config) {
    return {int32_t(config[14]), int32_t(config[15])};
}

// Region sizes in layout order: system heap, object heap, texture heap, frame work, draw
// arena, command buffer, debug print.
void regionSizes(const uint32_t* config, uint32_t out[7]) {
    const SvPrintConfig print = printConfig(config);
    out[0] = round64(config[13] > kSystemRegionMinimum ? config[13] : kSystemRegionMinimum);
    out[1] = round64(config[7]);
    out[2] = round64(config[8]);
    out[3] = round64(config[10]);
    out[4] = round64(config[12]);
    out[5] = round64(config[11]);
    out[6] = round64(SvPrintWorkSize(&print));
}

}  // namespace

uint32_t SvSystemGetWorkSize(const SvSystemConfig* config) {
    if (!config)
        return 0;
    uint32_t sizes[7];
    regionSizes(config->word, sizes);
    uint64_t total = kGuardBytes;
    for (uint32_t s : sizes)
        total += s;
    return total > 0xFFFFFFFFu ? 0 : uint32_t(total);
}

int SvLibraryStartup(const SvDeviceConfig* config) {
    g_sv.offsetX = g_sv.offsetY = 0.0f;
    g_sv.vsyncSema = sceKernelCreateSema("SvVSyncSema", 0x100, 8, 8, nullptr);
    if (g_sv.vsyncSema <= 0)
        return 0;
    g_sv.blanks = g_sv.syncWaits = 0;
    g_sv.handlerRegistered =
        sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 0, vblankHandler, nullptr) >= 0;
    if (g_sv.handlerRegistered)
        sceKernelEnableSubIntr(PSP_VBLANK_INT, 0);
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
    g_sv.signalHook = nullptr;
    g_sv.previousSignal = sceGuSetCallback(GU_CALLBACK_SIGNAL, geSignal);
    SvSetGeBusy(0);
    g_sv.graphicsCreated = true;
    return 1;
}

void SvLibraryShutdown() {
    if (!g_sv.graphicsCreated)
        return;
    sceGuSetCallback(GU_CALLBACK_SIGNAL, g_sv.previousSignal);
    g_sv.previousSignal = nullptr;
    SvSynchBufferManagerDestroy();
    SvVertexFormatsTerm();
    SvTextureListClear();
    SvDeviceDestroy();
    if (g_sv.handlerRegistered)
        sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 0);
    g_sv.handlerRegistered = false;
    if (g_sv.vsyncSema >= 0)
        sceKernelDeleteSema(g_sv.vsyncSema);
    g_sv.vsyncSema = -1;
    g_sv.graphicsCreated = false;
}

int SvSystemInit(const SvSystemConfig* configRecord, void* block) {
    if (!configRecord || !block)
        return 0;
    const uint32_t* config = configRecord->word;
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
            guard[w] = kSvGuardWord;
        g_sv.guards[i] = guard;
        at += 64;
        region[i] = at;
        at += sizes[i];
    }
    g_sv.guards[7] = reinterpret_cast<uint32_t*>(at);
    for (int w = 0; w < 16; ++w)
        g_sv.guards[7][w] = kSvGuardWord;
    SvScratchInit(region[0], kScratchBytes);
    SvFrameWorkInit(region[3], sizes[3]);
    SvPacketPoolInit(SvGetPacketPool(), region[4], sizes[4]);
    SvCommandBufferCreate(region[5], sizes[5]);
    for (uint64_t& t : g_sv.stamps)
        t = now();
    g_sv.geDrawing = 0;
    const SvDeviceConfig device{config[0], config[1], config[2], config[3], config[4]};
    if (!SvLibraryStartup(&device))
        return 0;
    SvSetGeSignalHook(stampSignal);
    if (!config[4])
        SvPrimSystem::Create();
    const SvPrintConfig print = printConfig(config);
    g_sv.printStarted = SvInitPrint(&print, region[6], region[0] + kScratchBytes) != 0;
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
    return g_sv.printStarted && (!g_layer.start || g_sv.layerStarted) ? 1 : 0;
}

int SvSystemTerm() {
    if (g_sv.listOpen) {
        SvCommandBufferEnd(SvGetCommandBuffer());
        g_sv.listOpen = false;
        SvSetFrameListOpen(0);
    }
    if (g_sv.layerStarted && g_layer.stop)
        g_layer.stop();
    g_sv.layerStarted = false;
    SvTermPrint();
    g_sv.printStarted = false;
    SvPrimSystem::Destroy();
    SvLibraryShutdown();
    SvPacketPoolInit(SvGetPacketPool(), nullptr, 0);
    SvFrameWorkInit(nullptr, 0);
    SvScratchReset();
    SvCommandBufferDestroy();
    SvTermObjectErrorTable();
    g_sv.started = 0;
    g_sv.block = nullptr;
    for (uint32_t*& g : g_sv.guards)
        g = nullptr;
    for (SvVblankCallback& cb : g_sv.callbacks)
        cb = nullptr;
    g_sv.orderCount = 0;
    return 1;
}

uint32_t* SvGetGuardBlock(int index) {
    return index >= 0 && index < kSvGuardBlocks ? g_sv.guards[index] : nullptr;
}

int SvSystemIsStarted() {
    return g_sv.started;
}

int SvBeginFrame() {
    ++g_sv.frames;
    g_sv.stamps[0] = now();
    SvDevice* d = SvGetDevice();
    SvCommandBuffer* commands = SvGetCommandBuffer();
    if (!d || !commands || g_sv.listOpen)
        return 0;
    SvSynchBufferFlush();
    SvPacketPoolReset(SvGetPacketPool());
    // The two lists take turns, so a list the GE still reads is kept.
    SvCommandBufferSwap(commands);
    SvCommandBufferBegin(commands);
    if (!commands->recording)
        return 0;
    g_sv.listOpen = true;
    SvSetFrameListOpen(1);
    SvDeviceBeginFrame(d);
    SvInvalidateStateCache();
    return 1;
}

int SvChangeFrameBufferMode(uint32_t mode) {
    SvDevice* d = SvGetDevice();
    SvCommandBuffer* commands = SvGetCommandBuffer();
    if (!d || !commands || g_sv.listOpen)
        return 0;
    // Both lists end as complete empty lists before the buffers move.
    for (int round = 0; round < 2; ++round) {
        SvCommandBufferSwap(commands);
        SvCommandBufferBegin(commands);
        SvCommandBufferEnd(commands);
    }
    return SvDeviceChangeMode(d, mode);
}

void SvSetClearColor(uint32_t colour) {
    g_sv.clearColor = colour;
}

void SvSetClearColorF(float red, float green, float blue, float alpha) {
    g_sv.clearColor =
        colourByte(red) | colourByte(green) << 8 | colourByte(blue) << 16 | colourByte(alpha) << 24;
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

int SvEndFrame() {
    SvDevice* d = SvGetDevice();
    if (!d || !g_sv.listOpen)
        return 1;
    if (g_sv.layerStarted && g_layer.frameEnd)
        g_layer.frameEnd();
    else
        SvPrintFrameEnd();
    g_sv.stamps[1] = now();
    SvDeviceEndFrame(d);
    SvCommandBuffer* commands = SvGetCommandBuffer();
    SvCommandBufferEnd(commands);
    g_sv.listOpen = false;
    SvSetFrameListOpen(0);
    // The finished list goes to the GE at once, so the flip that follows shows this frame.
    SvCommandBufferSend(commands);
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    // Frame work must stay below its capacity, the list below its size; every guard keeps its
    // first and last word, every command-buffer guard all of its words.
    if (SvFrameWorkGetCapacity() && SvFrameWorkGetUsed() >= SvFrameWorkGetCapacity()) {
        SvReportObjectError(4, 9);
        frameOverrun();
    }
    if (!SvCommandBufferCheckOverrun(commands))
        frameOverrun();
    for (const uint32_t* guard : g_sv.guards) {
        if (g_sv.started && !guardIntact(guard)) {
            SvReportObjectError(4, 10);
            frameOverrun();
        }
    }
    if (!SvCommandBufferCheckGuards(commands))
        frameOverrun();
    return 1;
}

void SvFinishFrame() {
    SvFrameWorkReset();
    if (g_sv.layerStarted && g_layer.step)
        g_layer.step();
}

void SvSetObjectLayer(const SvObjectLayer* layer) {
    g_layer = layer ? *layer : SvObjectLayer{};
}

void SvFrameSync() {
    // interval - 1 blanks counted by the semaphore; the flip waits for the last one. Blanks that
    // passed while the frame was built already sit in the semaphore.
    int n = g_sv.frameInterval > 0 ? g_sv.frameInterval - 1 : 0;
    while (n > 0) {
        if (!g_sv.handlerRegistered) {
            // Without the blank handler nothing signals the semaphore: wait on the display.
            if (sceDisplayWaitVblankStart() < 0)
                break;
            --n;
            continue;
        }
        SceUInt timeout = 30;
        const int r = sceKernelWaitSema(g_sv.vsyncSema, 1, &timeout);
        if (r == 0) {
            --n;
            ++g_sv.syncWaits;
        } else if (r != kErrorWaitTimeout) {
            break;
        }
    }
    g_sv.lastVcount = sceDisplayGetVcount();
    g_sv.vcountValid = true;
}

void SvSetGeSignalHook(SvGeSignalHook hook) {
    g_sv.signalHook = hook;
}

uint64_t SvGetFrameStamp(int index) {
    return index >= 0 && index < kSvFrameStamps ? g_sv.stamps[index] : 0;
}

int SvIsGeDrawing() {
    return g_sv.geDrawing;
}

uint32_t SvGetFrameSyncWaits() {
    return g_sv.syncWaits;
}

void SvFrameFlip() {
    SvDevice* d = SvGetDevice();
    if (d && !g_sv.listOpen) {
        SvDeviceSync(d);
        SvDeviceFlip(d);
    }
    if (g_sv.vsyncSema > 0)
        while (sceKernelPollSema(g_sv.vsyncSema, 1) >= 0) {
        }
    g_sv.blanks = 0;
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

int SvAddVblankCallback(SvVblankCallback callback) {
    // Free slots are handed out from id 32 down.
    int id = 0;
    for (int i = kSvVblankCallbackSlots; i >= 1 && !id; --i) {
        bool used = false;
        for (int k = 0; k < g_sv.orderCount; ++k)
            used = used || g_sv.order[k] == i;
        if (!used)
            id = i;
    }
    if (!id)
        return 0;
    for (int k = g_sv.orderCount; k > 0; --k)
        g_sv.order[k] = g_sv.order[k - 1];
    g_sv.order[0] = id;
    ++g_sv.orderCount;
    g_sv.callbacks[id - 1] = callback;
    return id;
}

int SvRemoveVblankCallback(int id) {
    int at = -1;
    for (int k = 0; k < g_sv.orderCount; ++k)
        if (g_sv.order[k] == id)
            at = k;
    if (at < 0)
        return 1;
    for (int k = at; k + 1 < g_sv.orderCount; ++k)
        g_sv.order[k] = g_sv.order[k + 1];
    --g_sv.orderCount;
    g_sv.callbacks[id - 1] = nullptr;
    return 1;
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
