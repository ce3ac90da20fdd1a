/*
 * Keeps the program's process-wide state in one static block and drives a frame over it. Setting
 * the configuration table clears the settings, so it has to come before KdSystemInitSettings,
 * which in turn supplies the time scale that the frame-time setters multiply by. KdSystemInit then
 * creates the task system and process manager, and KdSystem::Update walks that task system once a
 * frame, calling out through the hook set. The system heap stands apart: it is built over one
 * kernel block and can exist before any of the rest.
 */
#include "tarn/framework/KdSystem.h"

#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/utility/SystemParam.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/FrameworkSound.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

namespace {

struct SystemState {
    uint8_t config[kKdConfigTableSize] = {};
    uint32_t gameState = 0;
    uint32_t debugSwitch = 0;
    KdSettings settings = {};
    KdBootProcessRow* bootTable = nullptr;
    // System heap holder.
    YqHeap* heap = nullptr;
    // Address returned by KdSystemAlloc, kept so that the same pointer can be handed back to
    // KdSystemFree.
    void* heapBlock = nullptr;
    // Storage for the heap object itself, so that creating the heap needs no other heap to
    // allocate from.
    alignas(YqHeap) unsigned char heapObject[sizeof(YqHeap)];
    TaskSystem* taskSystem = nullptr;
    KdProcessManager* manager = nullptr;
    int32_t halt = 0;
    KdHaltHook haltHooks[3] = {};
    KdSystemHooks hooks = {};
};

SystemState g_kd;

// The environment server's render unless a module above the framework replaces it.
bool envServerExists() {
    return g_pEnvServer != nullptr;
}
void envMakeRoot1Current() {
    if (g_pEnvServer)
        SvSetCurrentEnv(g_pEnvServer->GetRoot(1));
}
void envRenderAll() {
    if (g_pEnvServer)
        g_pEnvServer->RenderAll();
}
void envRenderRoot3() {
    if (g_pEnvServer)
        g_pEnvServer->RenderRoot(3);
}

// Fills only the environment hooks that are null; preUpdate has no default and stays null, so
// callers test it. The argument is a copy, so the stored hooks are not changed.
KdSystemHooks withEnvDefaults(KdSystemHooks h) {
    if (!h.hasEnvServer)
        h.hasEnvServer = envServerExists;
    if (!h.makeRoot1Current)
        h.makeRoot1Current = envMakeRoot1Current;
    if (!h.renderAll)
        h.renderAll = envRenderAll;
    if (!h.renderRoot3)
        h.renderRoot3 = envRenderRoot3;
    return h;
}

constexpr float kFrameTimeSeconds = 1.0f / 30.0f;

}  // namespace

float KdSettings::GetFloat(int i) const {
    float v;
    // The words are raw 32-bit storage shared by integers and floats, so the bits are copied
    // rather than converted: 1.0f is stored as 0x3F800000, not as 1.
    std::memcpy(&v, &words[i], sizeof v);
    return v;
}

void KdSettings::SetFloat(int i, float v) {
    std::memcpy(&words[i], &v, sizeof v);
}

void KdSystemSetHooks(const KdSystemHooks* hooks) {
    // A null argument puts every environment hook back to its default and removes preUpdate.
    g_kd.hooks = withEnvDefaults(hooks ? *hooks : KdSystemHooks{});
}

int KdSystemHasEnvServer() {
    return g_kd.hooks.hasEnvServer && g_kd.hooks.hasEnvServer() ? 1 : 0;
}

void KdSystemSetConfigTable(const void* table) {
    // The stored copy is cleared before the source is read, so the argument must not be the
    // pointer that KdSystemGetConfigTable returns. A non-null table must provide all 144 bytes.
    std::memset(g_kd.config, 0, sizeof g_kd.config);
    g_kd.gameState = 0;
    g_kd.settings = {};
    g_kd.bootTable = nullptr;
    if (table)
        std::memcpy(g_kd.config, table, sizeof g_kd.config);
}

const uint8_t* KdSystemGetConfigTable() {
    return g_kd.config;
}

uint32_t KdSystemGetConfigWord(int index) {
    // The table holds 144 / 4 = 36 words, so indices 0 to 35 are valid and others read as 0.
    if (index < 0 || index >= int(kKdConfigTableSize / 4))
        return 0;
    uint32_t w;
    std::memcpy(&w, g_kd.config + index * 4, sizeof w);
    return w;
}

void KdSystemInitSettings() {
    KdSettings& s = g_kd.settings;
    float interval = SvGetFrameInterval();
    s.SetFloat(7, 1.0f);
    s.SetFloat(kKdSettingFrameInterval, interval);
    s.SetFloat(kKdSettingTimeScale, 1.0f);
    s.SetFloat(kKdSettingTimeStep, interval * 1.0f);
    s.words[11] = 2;
    s.words[14] = 1;
    int confirm = 0;
    // The button word is written only when the system parameter can be read; otherwise it keeps
    // its earlier value. The current language is read first because the set call takes both
    // values, and only the button choice is meant to change.
    if (sceUtilityGetSystemParamInt(9, &confirm) == 0) {
        s.words[kKdSettingConfirmButton] = confirm != 0 ? 1 : 0;
        int language = 0, buttons = 0;
        if (sceImposeGetLanguageMode(&language, &buttons) == 0)
            sceImposeSetLanguageMode(language, confirm != 0 ? 1 : 0);
    }
    if (s.words[kKdSettingConfirmButton])
        YqPadSetSwap(1);
    YqLogSetOutputLevel(2);
    YqLogSetPrintLevel(3);
    s.words[17] = 3;
    s.words[kKdSettingDisplayMode] = 10;
    s.SetFloat(kKdSettingFrameTime, kFrameTimeSeconds);
    g_kd.debugSwitch = 0;
}

void KdSystemTermSettings() {
    if (g_kd.bootTable)
        YqFree(g_kd.bootTable, YQ_CALLER());
    g_kd.bootTable = nullptr;
    g_kd.settings = {};
    g_kd.gameState = 0;
    std::memset(g_kd.config, 0, sizeof g_kd.config);
}

KdSettings* KdSystemGetSettings() {
    return &g_kd.settings;
}

uint32_t KdSystemGetDebugSwitch() {
    return g_kd.debugSwitch;
}

void KdSystemSetDebugSwitch(uint32_t on) {
    g_kd.debugSwitch = on;
}

uint32_t* KdSystemGameState() {
    return &g_kd.gameState;
}

int SetSystemBootProcessTable(const KdBootProcess* rows) {
    // The old copy goes first, so a failed allocation below leaves no table at all. The new rows
    // and their names must therefore not lie in the old copy.
    if (g_kd.bootTable) {
        YqFree(g_kd.bootTable, YQ_CALLER());
        g_kd.bootTable = nullptr;
    }
    uint32_t count = 0, names = 0;
    if (rows) {
        for (; rows[count].name; ++count)
            names += static_cast<uint32_t>(std::strlen(rows[count].name)) + 1;
    }
    // One block holds the rows, the end row and the names, so a single free releases everything.
    // Names "ab" and "cde" give 16 * 3 + 3 + 4 = 55 bytes, with the texts at offsets 48 and 51.
    // Null rows give a table of just the end row.
    uint32_t size = static_cast<uint32_t>(sizeof(KdBootProcessRow)) * (count + 1) + names;
    auto* copy = static_cast<KdBootProcessRow*>(YqAlloc(size, YQ_CALLER()));
    if (!copy) {
        YqPrintf("[KdSystem] SetSystemBootProcessTable failed.\n");
        return 0;
    }
    char* text = reinterpret_cast<char*>(copy + count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        size_t n = std::strlen(rows[i].name) + 1;
        std::memcpy(text, rows[i].name, n);
        copy[i] = {rows[i].level, guest::GuestPtr<const char>(text), rows[i].first, rows[i].second};
        text += n;
    }
    copy[count] = {0, nullptr, 0, 0};
    g_kd.bootTable = copy;
    return 1;
}

const KdBootProcessRow* KdSystemGetBootProcessTable() {
    return g_kd.bootTable;
}

void KdSystemSetFrameTime(float interval) {
    KdSettings& s = g_kd.settings;
    s.SetFloat(kKdSettingFrameInterval, interval);
    // The step is derived here and does not follow a later change of the time scale until this
    // runs again. An interval of 2 at scale 0.5 gives a step of 1, which the sound side receives
    // too.
    float step = interval * s.GetFloat(kKdSettingTimeScale);
    s.SetFloat(kKdSettingTimeStep, step);
    FrameworkSoundSetTimeStep(step);
}

float KdSystemSetFrameInterval(int vblanks) {
    SvSetFrameInterval(vblanks);
    // Expresses the interval in units of 1/59.94 second, whatever the display's rate: a frame
    // interval of 2 stays 2 at 59.94 Hz and becomes about 2.4 at 50 Hz.
    float interval = 59.94f / SvGetRefreshRate() * SvGetFrameInterval();
    KdSystemSetFrameTime(interval);
    return interval;
}

int KdSystemPrint(const char*) {
    return 0;
}

void* KdSystemAlloc(uint32_t size) {
    // Keeps the rounding and the extra 64 bytes below from wrapping past 32 bits.
    if (size > 0xFFFFFF00u)
        return nullptr;
    // Rounds up to whole 64-byte units and adds one unit in front for the block id: 100 bytes
    // become 128 + 64 = 192.
    uint32_t total = ((size + 63u) & ~63u) + 64u;
    SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "KdSystemAlloc", PSP_SMEM_Low, total,
                                              nullptr);
    if (id <= 0)
        return nullptr;
    void* head = sceKernelGetBlockHeadAddr(id);
    if (!head) {
        sceKernelFreePartitionMemory(id);
        return nullptr;
    }
    uintptr_t p = (reinterpret_cast<uintptr_t>(head) + 63u) & ~uintptr_t(63);
    *reinterpret_cast<SceUID*>(p) = id;
    return reinterpret_cast<void*>(p + 64);
}

void KdSystemFree(void* address) {
    if (!address)
        return;
    // Reads the id from the unit in front of the address, so only pointers obtained from
    // KdSystemAlloc may be passed.
    SceUID id = *reinterpret_cast<SceUID*>(static_cast<uint8_t*>(address) - 64);
    sceKernelFreePartitionMemory(id);
}

int KdSystemCreateHeap() {
    if (g_kd.heap)
        return 1;
    void* block = KdSystemAlloc(kKdSystemHeapSize);
    if (!block)
        return 0;
    g_kd.heapBlock = block;
    g_kd.heap = new (g_kd.heapObject) YqHeap(block, kKdSystemHeapSize, 16, YQ_CALLER());
    return 1;
}

void KdSystemDestroyHeap() {
    if (!g_kd.heap)
        return;
    // The heap object lives in static storage: destroyed, never freed.
    g_kd.heap->~YqHeap();
    g_kd.heap = nullptr;
    // The kernel block goes back only after the heap built over it has been destroyed.
    KdSystemFree(g_kd.heapBlock);
    g_kd.heapBlock = nullptr;
}

YqHeap* KdSystemGetHeap() {
    return g_kd.heap;
}

void* KdSystemHeapNew(uint32_t size, uint32_t caller) {
    // Without a heap the request yields null, and KdSystemHeapDelete likewise ignores pointers
    // once the heap is gone.
    if (!g_kd.heap)
        return nullptr;
    return g_kd.heap->Alloc(size, caller);
}

void KdSystemHeapDelete(void* p, uint32_t caller) {
    if (p && g_kd.heap)
        g_kd.heap->Free(p, caller);
}

// Clears the halt state and all three halt hooks, so hooks have to be installed after this call.
int KdSystemInit() {
    g_kd.taskSystem = nullptr;
    g_kd.manager = nullptr;
    g_kd.halt = 0;
    for (KdHaltHook& h : g_kd.haltHooks)
        h = nullptr;
    // TaskSystem's own allocation takes it from the default heap, aligned to 16.
    g_kd.taskSystem = new TaskSystem(0);
    if (!g_kd.taskSystem)
        return 0;
    g_kd.manager = new KdProcessManager(g_kd.taskSystem);
    return 1;
}

int KdSystemTerm() {
    if (g_kd.taskSystem) {
        delete g_kd.taskSystem;
        g_kd.taskSystem = nullptr;
    }
    g_kd.manager = nullptr;
    return 1;
}

TaskSystem* KdSystemGetTaskSystem() {
    return g_kd.taskSystem;
}

KdProcessManager* KdSystemGetProcessManager() {
    return g_kd.manager;
}

void KdSystemSetHalt(int on) {
    g_kd.halt = on;
}

void KdSystemSetHaltHook(KdHaltHook hook) {
    g_kd.haltHooks[1] = hook;
}

void KdSystemSetHaltHooks(KdHaltHook first, KdHaltHook third) {
    g_kd.haltHooks[0] = first;
    g_kd.haltHooks[2] = third;
}

// Runs one frame: task walks or halt hooks, then draw, environment rendering, the optional dump
// and cleanup. It returns 1 even when there is no task system.
int KdSystem::Update(int, int dump) {
    // Works on a copy, so hooks replaced during the frame take effect in the next one. Defaults
    // are applied again because the stored set is all null until KdSystemSetHooks runs.
    const KdSystemHooks h = withEnvDefaults(g_kd.hooks);
    // Sampled before the walks: if booting finishes during this frame, the frame still renders
    // root 3 only.
    bool booted = KdProcessIsBooted() != 0;
    TaskSystem* ts = g_kd.taskSystem;
    if (!ts)
        return 1;
    bool env = h.hasEnvServer && h.hasEnvServer();
    if (!g_kd.halt) {
        if (h.preUpdate)
            h.preUpdate();
        ts->RunPhase1();
        ts->RunPhase2();
        if (booted && env && h.makeRoot1Current)
            h.makeRoot1Current();
        ts->RunPhase4();
        ts->RunDraw();
    } else {
        // While halted, phases 1, 2 and 4 and preUpdate are skipped and the hooks run in slot
        // order, but drawing goes on.
        for (KdHaltHook hook : g_kd.haltHooks)
            if (hook)
                hook();
        if (booted && env && h.makeRoot1Current)
            h.makeRoot1Current();
        ts->RunDraw();
    }
    if (env) {
        if (booted) {
            if (h.renderAll)
                h.renderAll();
        } else if (h.renderRoot3) {
            h.renderRoot3();
        }
    }
    if (dump) {
        int size = ts->GetPerformanceSize();
        if (size > 0) {
            // If no buffer is available the dump is dropped and the frame carries on.
            void* buffer = YqAlloc(static_cast<uint32_t>(size), YQ_CALLER());
            if (buffer) {
                ts->DumpPerformance(buffer);
                YqFile file("root+", kKdPerformanceFile);
                file.WriteSync(buffer, 0, size);
                YqFree(buffer, YQ_CALLER());
            }
        }
    }
    ts->Cleanup();
    return 1;
}
