/*
 * Starts and stops the graphics library, brackets each frame and keeps the system's shared state
 * in g_sv. SvSystemInit starts the device and interrupt handlers, then cuts one block from the
 * caller into guarded regions for the heaps, frame work, draw arena, command lists and debug
 * print; SvSystemTerm undoes this. SvBeginFrame opens a command list, SvEndFrame sends it and
 * waits for the GE, and SvFrameSync and SvFrameFlip pace and show the result. Meanwhile the
 * vertical-blank handler and the GE signals feed the semaphore and time stamps that the frame
 * functions read.
 */
#include "tarn/sv/SvGraphicsSystem.h"

#include <cstdio>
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
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/system/SvCommandBuffer.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/system/SvEnvServices.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/sv/system/SvPlatformHooks.h"

namespace {

// Eight 64-byte guard blocks and 64 bytes for aligning the base.
constexpr uint32_t kGuardBytes = 576;
constexpr int kSystemHeap = 0, kObjectHeap = 1, kTextureHeap = 2;

SvObjectLayer g_layer{};
SvTextureLayer g_textures{};
void (*g_nodeHookReset)() = nullptr;

// Callback slots: id 1-32 fixed, on one of three lists (0 free, 1 vertical blank, 2 GE finish).
struct CallbackSlot {
    uint16_t id;
    // Must name the chain the slot is on, because unlinkSlot uses it to find the head to repair.
    uint16_t list;
    SvVblankCallback callback;
    CallbackSlot* prev;
    CallbackSlot* next;
};

struct GraphicsState {
    int started = 0;
    bool layerStarted = false;
    uint32_t config[kSvConfigWords] = {};
    // Belongs to the caller and is never freed here. It has to stay valid until SvSystemTerm
    // returns, since heaps, arena and command lists live inside it.
    void* block = nullptr;
    uint32_t* guards[kSvGuardBlocks] = {};
    int frameInterval = 1;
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
    SvVblankHook vblankHook = nullptr;
    CallbackSlot slots[kSvVblankCallbackSlots] = {};
    CallbackSlot* heads[3] = {};
    bool handlerRegistered = false;
    // The system, object and texture heaps, built in their storage over their regions.
    alignas(16) unsigned char heapStorage[3][kSvHeapObjectBytes] = {};
    YqHeap* heaps[3] = {};
    bool systemHeapStarted = false;
    bool textureStarted = false;
    bool lightsStarted = false;
    void* fontWork = nullptr;
    uint32_t frameWorkPeak = 0;
    SvFrameStatistics working{};
    SvFrameStatistics published{};
    // Until start-up: the console's refresh rate and one blank a frame.
    SvDisplaySettings settings{59.94f, 1, 1.0f, 0, 0};
    float offsetX = 0.0f, offsetY = 0.0f;
    SceUID vsyncSema = -1;
    bool listOpen = false;
    GuCallback previousSignal = nullptr;
    bool printStarted = false;
    bool graphicsCreated = false;
};

GraphicsState g_sv;

// Rounds up to a multiple of 64: 1 gives 64, 64 stays, 65 gives 128. Zero stays zero, which later
// marks a region without a heap.
uint32_t round64(uint32_t v) {
    return (v + 63u) & ~63u;
}

void runList(int list) {
    for (CallbackSlot* slot = g_sv.heads[list]; slot; slot = slot->next)
        if (slot->callback)
            slot->callback();
}

// Every slot free, handed out from id 32 down.
void buildSlots() {
    g_sv.heads[0] = g_sv.heads[1] = g_sv.heads[2] = nullptr;
    for (int i = 0; i < kSvVblankCallbackSlots; ++i) {
        CallbackSlot& slot = g_sv.slots[i];
        slot = {uint16_t(i + 1), 0, nullptr, nullptr, g_sv.heads[0]};
        if (g_sv.heads[0])
            g_sv.heads[0]->prev = &slot;
        g_sv.heads[0] = &slot;
    }
}

void clearSlots() {
    for (CallbackSlot& slot : g_sv.slots)
        slot = {};
    g_sv.heads[0] = g_sv.heads[1] = g_sv.heads[2] = nullptr;
}

// Takes a slot out of the list its list field names. Without a predecessor it is the head, so the
// head moves on to the next slot.
void unlinkSlot(CallbackSlot* slot) {
    if (slot->prev)
        slot->prev->next = slot->next;
    else if (g_sv.heads[slot->list] == slot)
        g_sv.heads[slot->list] = slot->next;
    if (slot->next)
        slot->next->prev = slot->prev;
    slot->prev = slot->next = nullptr;
}

void pushSlot(CallbackSlot* slot, int list) {
    slot->list = uint16_t(list);
    slot->prev = nullptr;
    slot->next = g_sv.heads[list];
    if (slot->next)
        slot->next->prev = slot;
    g_sv.heads[list] = slot;
}

// Moves the head of the free list to the front of the wanted list and returns its id, or 0 when
// all 32 slots are taken. The slot is linked while its callback is still null; an interrupt that
// walks the list at that moment skips it.
int addCallback(int list, SvVblankCallback callback) {
    CallbackSlot* slot = g_sv.heads[0];
    if (!slot)
        return 0;
    unlinkSlot(slot);
    pushSlot(slot, list);
    slot->callback = callback;
    return slot->id;
}

int emptyVblankHook(int, const void*) {
    return 0;
}

// The system's vertical-blank hook: the callback list, newest first.
int systemVblankHook(int, const void*) {
    runList(1);
    return 0;
}

// Interrupt handler for the vertical blank. The semaphore's maximum is 8, so the kernel refuses
// further signals while nobody takes any, and the count can't grow without bound. With no hook
// installed the empty one runs.
int vblankHandler(int, void*) {
    ++g_sv.blanks;
    if (g_sv.vsyncSema > 0)
        sceKernelSignalSema(g_sv.vsyncSema, 1);
    return (g_sv.vblankHook ? g_sv.vblankHook : emptyVblankHook)(1, nullptr);
}

// Written as a negated comparison so that NaN as well as zero and negatives gives 0. Between the
// limits the product is cut, not rounded: 0.5 gives 127.
uint32_t colourByte(float v) {
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint32_t>(v * 255.0f);
}

uint64_t now() {
    return SvTimerGetElapsed(1);
}

void heapFigures(int heap, uint32_t out[3]) {
    SvHeapFigures(g_sv.heaps[heap], out);
}

// Called after the GE has finished the list, so the use figures cover the whole frame. For arena
// and list the reported peak is never below the current use: with a stored peak of 100 and 120 in
// use it reports 120. A null command buffer gives zeros for the list.
void fillStatistics(const SvCommandBuffer* commands) {
    SvFrameStatistics& w = g_sv.working;
    w.frameWorkCapacity = SvFrameWorkGetCapacity();
    w.frameWorkUsed = SvFrameWorkGetUsed();
    if (w.frameWorkUsed > g_sv.frameWorkPeak)
        g_sv.frameWorkPeak = w.frameWorkUsed;
    w.frameWorkPeak = g_sv.frameWorkPeak;
    heapFigures(kTextureHeap, w.textureHeap);
    w.textureUnits = g_sv.textureStarted && g_textures.liveUnits ? g_textures.liveUnits() : 0;
    heapFigures(kObjectHeap, w.objectHeap);
    heapFigures(kSystemHeap, w.systemHeap);
    const SvDrawArena* arena = SvGetDrawArena();
    w.drawArena[0] = arena ? arena->capacity : 0;
    w.drawArena[1] = SvDrawArenaGetUsed(arena);
    w.drawArena[2] = arena && arena->peak > w.drawArena[1] ? arena->peak : w.drawArena[1];
    w.scratch[0] = SvScratchGetSize();
    w.scratch[1] = SvScratchGetUsed();
    w.scratch[2] = SvScratchGetPeak();
    w.commandList[0] = commands ? commands->capacity : 0;
    w.commandList[1] = commands ? commands->lists[commands->current].used : 0;
    w.commandList[2] = commands ? commands->lists[commands->current].peak : 0;
    if (w.commandList[1] > w.commandList[2])
        w.commandList[2] = w.commandList[1];
}

void destroyHeap(int heap) {
    SvHeapDestroy(g_sv.heaps[heap]);
    g_sv.heaps[heap] = nullptr;
}

void emptySignalHook(int) {}

// The system's signal hook: time stamps of the list's start and end and of the user signals.
void stampSignal(int id) {
    const uint64_t t = now();
    if (id == 2) {
        g_sv.stamps[2] = t;
        // User stamps start at the list's own start, so a signal that the frame doesn't send gives
        // a mark of 0 in the statistics instead of a time left from an earlier frame.
        for (int i = 4; i < kSvFrameStamps; ++i)
            g_sv.stamps[i] = t;
        g_sv.geDrawing = 1;
    } else if (id == 3) {
        g_sv.stamps[3] = t;
        g_sv.geDrawing = 0;
        runList(2);
    } else if (id >= 0x1000 && id < 0x1000 + kSvFrameStamps - 4) {
        // Signals 0x1000 to 0x100F fill stamps 4 to 19; 0x1002, for instance, goes to stamp 6.
        // Higher ids still reach the hook but are dropped here.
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
    // Both SvSystemGetWorkSize and SvSystemInit take their sizes from here, so the measured block
    // and the layout agree. The config words aren't in layout order: the object heap is word 7 but
    // the system heap word 13.
    const SvPrintConfig print = printConfig(config);
    out[0] = round64(config[13]);
    out[1] = round64(config[7]);
    out[2] = round64(config[8]);
    out[3] = round64(config[10]);
    out[4] = round64(config[12]);
    out[5] = round64(config[11]);
    out[6] = round64(SvPrintWorkSize(&print));
}

}  // namespace

// Returns the bytes the caller has to provide. The sum is kept in 64 bits, so a total beyond 32
// bits is noticed and gives 0 like a null config; any other result is at least 576. A heap word of
// 1000 adds 1024.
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
    g_sv.frameInterval = 1;
    // Begins full at 8 of 8, so a frame sync before the first flip passes without waiting;
    // SvFrameFlip then empties it.
    g_sv.vsyncSema = sceKernelCreateSema("SvVSyncSema", 0x100, 8, 8, nullptr);
    if (g_sv.vsyncSema <= 0)
        return 0;
    g_sv.blanks = g_sv.syncWaits = 0;
    g_sv.displayWidth = 480.0f;
    g_sv.displayHeight = 272.0f;
    if (!SvDeviceCreate(config)) {
        sceKernelDeleteSema(g_sv.vsyncSema);
        g_sv.vsyncSema = -1;
        return 0;
    }
    SvSetRenderTarget(nullptr);
    SvSetDepthTarget(nullptr);
    SvResetGlobalMatrices();
    SvRenderStateInit();
    SvStateStartup();
    if (!config->noSystems) {
        SvVertexFormatsInit();
        if (g_nodeHookReset)
            g_nodeHookReset();
    }
    SvTextureListClear();
    SvSetShadowPassDisabled(1);
    // Registered only once the semaphore exists, since the handler signals it. A failure isn't
    // fatal: the flag stays false and SvFrameSync waits on the display instead.
    g_sv.handlerRegistered =
        sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 0, vblankHandler, nullptr) >= 0;
    if (g_sv.handlerRegistered)
        sceKernelEnableSubIntr(PSP_VBLANK_INT, 0);
    g_sv.previousSignal = sceGuSetCallback(GU_CALLBACK_SIGNAL, geSignal);
    g_sv.signalHook = nullptr;
    g_sv.vblankHook = nullptr;
    SvSetGeBusy(0);
    SvSynchBufferManagerCreate();
    std::printf("\nSolvane Graphics library version %s.%s.%s\n", "3", "30", "00");
    g_sv.graphicsCreated = true;
    return 1;
}

// Does nothing unless start-up reached its end, so a second call has no effect. The interrupt
// handler is released before its semaphore is deleted, and the GE callback found at start-up is
// put back.
void SvLibraryShutdown() {
    if (!g_sv.graphicsCreated)
        return;
    SvSynchBufferManagerDestroy();
    g_sv.signalHook = nullptr;
    g_sv.vblankHook = nullptr;
    if (g_sv.handlerRegistered)
        sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 0);
    g_sv.handlerRegistered = false;
    sceGuSetCallback(GU_CALLBACK_SIGNAL, g_sv.previousSignal);
    g_sv.previousSignal = nullptr;
    SvTextureListClear();
    if (g_nodeHookReset)
        g_nodeHookReset();
    SvVertexFormatsTerm();
    SvStateShutdown();
    SvDeviceDestroy();
    if (g_sv.vsyncSema >= 0)
        sceKernelDeleteSema(g_sv.vsyncSema);
    g_sv.vsyncSema = -1;
    g_sv.graphicsCreated = false;
}

// Needs a block of at least SvSystemGetWorkSize bytes at any alignment. Failures of the print,
// object or texture part are reported but don't stop the sequence; they turn the result to 0
// although the system counts as started. An absent object or texture layer isn't a failure.
int SvSystemInit(const SvSystemConfig* configRecord, void* block) {
    if (!configRecord || !block)
        return 0;
    const uint32_t* config = configRecord->word;
    SvInitObjectErrorTable();
    std::memcpy(g_sv.config, config, sizeof g_sv.config);
    buildSlots();
    const SvDeviceConfig device{config[0], config[1], config[2], config[3], config[4]};
    if (!SvLibraryStartup(&device))
        return 0;
    // Installed only now because SvLibraryStartup clears both hooks near its end.
    SvSetGeSignalHook(stampSignal);
    SvSetVblankHook(systemVblankHook);
    g_sv.frameInterval = static_cast<int>(config[6]);
    g_sv.block = block;
    uint32_t sizes[7];
    regionSizes(config, sizes);
    // Rounds the base up to 64, for example 0x1010 to 0x1040. That uses at most 63 of the 64 spare
    // bytes in kGuardBytes.
    auto* at =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + 63) & ~uintptr_t(63));
    uint8_t* region[7];
    // Guard and region alternate, so a write just past the end of a region hits the guard after
    // it. With a system heap of 1024 bytes, guard 0 is at the base, the heap at +64 and guard 1 at
    // +1088.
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
    float rate;
    std::memcpy(&rate, &config[5], sizeof rate);
    g_sv.settings = {rate, g_sv.frameInterval, float(g_sv.frameInterval), 0, 0};
    g_sv.working = g_sv.published = SvFrameStatistics{};
    g_sv.frameWorkPeak = 0;
    for (uint64_t& t : g_sv.stamps)
        t = now();
    g_sv.geDrawing = 0;
    SvCommandBufferCreate(region[5], sizes[5]);
    if (sizes[0])
        g_sv.heaps[kSystemHeap] =
            SvHeapCreate(g_sv.heapStorage[kSystemHeap], region[0], sizes[0], 64);
    g_sv.systemHeapStarted = true;
    SvFrameWorkInit(region[3], sizes[3]);
    SvDrawArenaCreate(region[4], sizes[4]);
    // Texture system over the texture heap (none when its size is 0: the default heap serves).
    bool texturesOk = false;
    if (g_textures.preStart && g_textures.preStart()) {
        if (sizes[2])
            g_sv.heaps[kTextureHeap] =
                SvHeapCreate(g_sv.heapStorage[kTextureHeap], region[2], sizes[2], 64);
        if ((!sizes[2] || g_sv.heaps[kTextureHeap]) && g_textures.create &&
            g_textures.create(g_sv.heaps[kTextureHeap])) {
            texturesOk = g_sv.textureStarted = true;
        } else {
            // preStart already succeeded, so its counterpart postStop has to follow the failed
            // creation; SvSystemTerm won't call it because textureStarted stays false.
            destroyHeap(kTextureHeap);
            if (g_textures.postStop)
                g_textures.postStop();
            SvReportObjectError(4, 3);
        }
    } else if (g_textures.preStart) {
        SvReportObjectError(4, 3);
    }
    // Object manager, draw environments and lights over the object heap.
    if (sizes[1])
        g_sv.heaps[kObjectHeap] =
            SvHeapCreate(g_sv.heapStorage[kObjectHeap], region[1], sizes[1], 64);
    // The order of the tests matters: start is called only when the layer has one and its heap
    // exists, or when a size of 0 asked for no separate heap.
    g_sv.layerStarted = g_layer.start && (!sizes[1] || g_sv.heaps[kObjectHeap]) && g_layer.start();
    if (!g_sv.layerStarted)
        destroyHeap(kObjectHeap);
    if (g_layer.start && !g_sv.layerStarted)
        SvReportObjectError(4, 2);
    g_sv.lightsStarted = SvLightSystemStart() != 0;
    if (!g_sv.lightsStarted) {
        SvReportObjectError(4, 6);
        return 0;
    }
    if (!config[4])
        SvPrimSystem::Create();
    const SvPrintConfig print = printConfig(config);
    g_sv.fontWork = SvSystemAlloc(kSvPrintFontChunkBytes);
    g_sv.printStarted = SvInitPrint(&print, region[6], g_sv.fontWork) != 0;
    if (!g_sv.printStarted) {
        SvTermPrint();
        SvSystemFree(g_sv.fontWork);
        g_sv.fontWork = nullptr;
        SvReportObjectError(4, 7);
    }
    g_sv.working.frameWorkCapacity = g_sv.published.frameWorkCapacity = SvFrameWorkGetCapacity();
    g_sv.frames = g_sv.flips = 0;
    g_sv.vcountValid = false;
    g_sv.started = 1;
    const bool layerOk = !g_layer.start || g_sv.layerStarted;
    const bool texturesWanted = g_textures.preStart != nullptr;
    return g_sv.printStarted && layerOk && (texturesOk || !texturesWanted) ? 1 : 0;
}

// Takes users down before their memory: the layers stop before their heaps go, the font work is
// freed while the system heap still exists, and the callback slots are cleared only when the
// interrupt handler is gone. Afterwards the caller may reuse the block.
int SvSystemTerm() {
    if (g_sv.listOpen) {
        SvCommandBufferEnd(SvGetCommandBuffer());
        g_sv.listOpen = false;
        SvSetFrameListOpen(0);
    }
    if (g_sv.printStarted) {
        SvTermPrint();
        SvSystemFree(g_sv.fontWork);
        g_sv.fontWork = nullptr;
    }
    g_sv.printStarted = false;
    if (g_sv.lightsStarted)
        SvLightSystemStop();
    g_sv.lightsStarted = false;
    if (g_sv.layerStarted && g_layer.stop)
        g_layer.stop();
    g_sv.layerStarted = false;
    destroyHeap(kObjectHeap);
    if (g_sv.textureStarted) {
        if (g_textures.destroy)
            g_textures.destroy();
        destroyHeap(kTextureHeap);
        if (g_textures.postStop)
            g_textures.postStop();
    }
    g_sv.textureStarted = false;
    SvFrameWorkInit(nullptr, 0);
    SvDrawArenaDestroy();
    destroyHeap(kSystemHeap);
    g_sv.systemHeapStarted = false;
    SvPrimSystem::Destroy();
    SvSetGeSignalHook(nullptr);
    SvSetVblankHook(nullptr);
    SvCommandBufferDestroy();
    SvLibraryShutdown();
    clearSlots();
    SvTermObjectErrorTable();
    g_sv.started = 0;
    g_sv.block = nullptr;
    for (uint32_t*& g : g_sv.guards)
        g = nullptr;
    return 1;
}

void* SvSystemAlloc(uint32_t size) {
    return SvHeapAlloc(g_sv.heaps[kSystemHeap], size, 16);
}

void SvSystemFree(void* block) {
    SvHeapFree(block);
}

YqHeap* SvGetSystemHeap() {
    return g_sv.heaps[kSystemHeap];
}

YqHeap* SvGetObjectHeap() {
    return g_sv.heaps[kObjectHeap];
}

YqHeap* SvGetTextureHeap() {
    return g_sv.heaps[kTextureHeap];
}

// Copies the table, so the caller's needn't stay. Set it before SvSystemInit, which makes the
// creation calls, and leave it until SvSystemTerm, which needs the matching stop calls.
void SvSetTextureLayer(const SvTextureLayer* layer) {
    g_textures = layer ? *layer : SvTextureLayer{};
}

uint32_t* SvGetGuardBlock(int index) {
    return index >= 0 && index < kSvGuardBlocks ? g_sv.guards[index] : nullptr;
}

int SvSystemIsStarted() {
    return g_sv.started;
}

// Publishes the last frame's figures and opens a new list. The result tells whether the texture
// layer is live, so 0 can also come from a frame that did open. The frame counter rises even when
// the frame is refused because a list is already open.
int SvBeginFrame() {
    const uint64_t t = now();
    SvFrameStatistics& w = g_sv.working;
    w.geTime = g_sv.stamps[3] - g_sv.stamps[2];
    for (int i = 0; i < 16; ++i)
        w.userMarks[i] = g_sv.stamps[4 + i] - g_sv.stamps[2];
    ++g_sv.frames;
    SvDevice* d = SvGetDevice();
    SvCommandBuffer* commands = SvGetCommandBuffer();
    if (!d || !commands || g_sv.listOpen)
        return 0;
    SvSynchBufferFlush();
    // The two lists take turns, so a list the GE still reads is kept.
    SvCommandBufferSwap(commands);
    SvCommandBufferBegin(commands);
    if (!commands->recording)
        return 0;
    g_sv.listOpen = true;
    SvSetFrameListOpen(1);
    SvDeviceBeginFrame(d);
    SvDrawArenaReset(SvGetDrawArena());
    SvInvalidateStateCache();
    const int live = g_sv.textureStarted && g_textures.isLive && g_textures.isLive() ? 1 : 0;
    // Uses both stamps of the previous frame, so it has to come before stamp 0 is overwritten; t
    // was read at entry so that the work above counts towards the new frame.
    w.cpuTime = g_sv.stamps[1] - g_sv.stamps[0];
    g_sv.stamps[0] = t;
    g_sv.published = w;
    return live;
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

// Packs red in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) becomes 0xFF007FFF.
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
    // The selected draw target and the screen state first, so the clear lands where the frame
    // draws.
    SvApplyRenderTarget(0);
    SvApplyViewport();
    sceGuClearColor(g_sv.clearColor);
    // Depth 0 is the far end here, as the near plane is at 65000, so cleared pixels lie behind
    // what is drawn later.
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
    // Taken before the list is sent, so the CPU time leaves out the wait for the GE below.
    g_sv.stamps[1] = now();
    SvDeviceEndFrame(d);
    // The next frame's first draw sends every cached group into its new list.
    SvStateInvalidateAll();
    SvCommandBuffer* commands = SvGetCommandBuffer();
    SvCommandBufferEnd(commands);
    g_sv.listOpen = false;
    SvSetFrameListOpen(0);
    // The finished list goes to the GE at once, so the flip that follows shows this frame.
    SvCommandBufferSend(commands);
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    fillStatistics(commands);
    // Frame work must stay below its capacity, the list below its size; every guard keeps its
    // first and last word, every command-buffer guard all of its words.
    if (SvFrameWorkGetCapacity() && SvFrameWorkGetUsed() >= SvFrameWorkGetCapacity()) {
        SvReportObjectError(4, 9);
        frameOverrun();
    }
    if (!SvCommandBufferCheckOverrun(commands))
        frameOverrun();
    for (const uint32_t* guard : g_sv.guards) {
        // The guards are null until SvSystemInit has laid out the block, so the check applies only
        // to a started system.
        if (g_sv.started && !guardIntact(guard)) {
            SvReportObjectError(4, 10);
            frameOverrun();
        }
    }
    if (!SvCommandBufferCheckGuards(commands))
        frameOverrun();
    return 1;
}

// Everything taken from frame work is given up here, before the step, so the step begins with an
// empty area and nothing from the ended frame may still point into it.
void SvFinishFrame() {
    SvFrameWorkReset();
    if (g_sv.layerStarted && g_layer.step)
        g_layer.step();
}

void SvSetObjectLayer(const SvObjectLayer* layer) {
    g_layer = layer ? *layer : SvObjectLayer{};
}

void SvSetNodeHookReset(void (*reset)()) {
    g_nodeHookReset = reset;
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
        // Microseconds, set anew each round because the kernel writes the remaining time back. A
        // timeout just tries again, while another error leaves the loop, so a deleted semaphore
        // can't hang the frame.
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

// The flip itself is skipped while a list is open, but the counters move on regardless. Emptying
// the semaphore makes the next sync count only blanks after this flip.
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
    return addCallback(1, callback);
}

int SvAddGeFinishCallback(SvVblankCallback callback) {
    return addCallback(2, callback);
}

// Serves both lists, since ids come from one pool. An id out of range or already free is ignored,
// and the answer is 1 in any case.
int SvRemoveVblankCallback(int id) {
    if (id < 1 || id > kSvVblankCallbackSlots)
        return 1;
    CallbackSlot* slot = &g_sv.slots[id - 1];
    if (slot->list == 0)
        return 1;
    unlinkSlot(slot);
    slot->callback = nullptr;
    pushSlot(slot, 0);
    return 1;
}

// Replacing the system's hook also stops the callbacks of list 1, which only systemVblankHook
// runs.
void SvSetVblankHook(SvVblankHook hook) {
    g_sv.vblankHook = hook;
}

const SvFrameStatistics& SvGetFrameStatistics() {
    return g_sv.published;
}

SvDisplaySettings SvGetDisplaySettings() {
    return g_sv.settings;
}

void SvSetDisplayStateWord(uint32_t state) {
    g_sv.settings.state = state;
}

float SvGetFrameInterval() {
    return g_sv.settings.intervalF;
}

int SvGetFrameIntervalInt() {
    return g_sv.settings.interval;
}

// Three copies have to move together: SvFrameSync reads the first, the getters the other two.
// Values of 0 or less are stored as given and cause no semaphore wait.
void SvSetFrameInterval(int vblanks) {
    g_sv.frameInterval = vblanks;
    g_sv.settings.interval = vblanks;
    g_sv.settings.intervalF = float(vblanks);
}

float SvGetRefreshRate() {
    return g_sv.settings.refreshRate;
}

void SvSetRefreshRate(float hertz) {
    g_sv.settings.refreshRate = hertz;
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

// Clears the record first, so it holds zeros when there is no running texture layer to fill it.
int SvGetTextureStats(SvTextureStats* stats) {
    if (!stats)
        return 0;
    std::memset(stats, 0, sizeof *stats);
    return g_sv.textureStarted && g_textures.heapInfo ? g_textures.heapInfo(stats->words) : 0;
}
