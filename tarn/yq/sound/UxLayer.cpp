/*
 * Implements the public calls of the sound layer over one global state with two lifetimes. UxInit
 * and UxExit hold the system modules, wave output, synthesizer, player thread and sound memory;
 * UxCreatePorts and UxDestroyPorts hold the ports, stream handles and bank registry. Cue requests
 * are only queued when made, and UxUpdate later starts them, between stepping the stream handles
 * and updating the ports. Stopping, querying or changing a cue therefore looks at the port's
 * players first and then at the queue.
 */
#include "tarn/yq/sound/UxLayer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/audio/Sas.h"
#include "platform/audio/SoundSequence.h"
#include "platform/module/Module.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/UxAdxHandle.h"
#include "tarn/yq/sound/UxBankRegistry.h"
#include "tarn/yq/sound/UxPlayerThread.h"
#include "tarn/yq/sound/UxPort.h"
#include "tarn/yq/sound/UxSoundMemory.h"
#include "tarn/yq/sound/UxSystemCalls.h"

namespace {

// What UxInit started, so that the end (or a failed start) undoes exactly that.
enum : uint32_t {
    kStartedSas = 1u << 0,  // modules loaded by the layer (not those already loaded)
    kStartedAv = 1u << 1,
    kStartedAtrac = 1u << 2,
    kStartedWave = 1u << 3,
    kStartedSs = 1u << 4,
    kStartedMutex = 1u << 5,
    kStartedThread = 1u << 6,
    kStartedMemory = 1u << 7,
};

constexpr int kModuleSas = 0x301;
constexpr int kModuleAv = 0x300;
constexpr int kModuleAtrac = 0x302;

constexpr UxFileLayer kKitFileLayer = {YqAdxGetMaxHandles, YqAdxSetReservedHandles};

// The registry and pending list belong to the port lifetime, while memory, thread and the started
// bits belong to UxInit. Any of the pointers may be null when its half is not running. The level
// range is in tenths of a decibel, so -960 is -96 dB.
struct UxLayerState {
    uint32_t flags = 0;
    int32_t requestedPorts = 0;
    int32_t portCount = 0;
    int32_t handleCount = 0;
    int16_t maxLevel = 0;
    int16_t minLevel = -960;
    float timeStep = 1.0f;
    UxBankRegistry* registry = nullptr;
    UxSoundMemory* memory = nullptr;
    UxPlayerThread* thread = nullptr;
    UxPendingRequest* pending = nullptr;
    int32_t initResult = kUxErrorNotStarted;
    uint32_t started = 0;
    UxFileLayer fileLayer = kKitFileLayer;
};

UxLayerState g_ux;
// Never destroyed: a program may end without UxDestroyPorts, after the kit the handles hold is
// gone, so static destruction must not reach the kit.
std::optional<UxPort>* const g_ports = new std::optional<UxPort>[kUxMaxPorts];
std::optional<UxAdxHandle>* const g_handles = new std::optional<UxAdxHandle>[kUxMaxHandles];

void writeLine(const char* format, va_list args, int level) {
    // Longer messages are cut to 511 characters; the newline check below works on the cut text, so
    // the line is still ended.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    const size_t n = std::strlen(text);
    const bool newline = n > 0 && text[n - 1] == '\n';
    if (level == 0) {
        YqPrintf("%s%s", text, newline ? "" : "\n");
        return;
    }
    YqLogWrite(text, level);
    if (!newline)
        YqLogWrite("\n", level);
}

bool soundStarted() {
    return g_ux.initResult == 0;
}

// Null for an index outside the created count or an empty slot. After UxDestroyPorts the count is
// 0, so every index fails here.
UxPort* port(int index) {
    if (index < 0 || index >= g_ux.portCount || !g_ports[index])
        return nullptr;
    return &*g_ports[index];
}

UxAdxHandle* handle(int index) {
    if (index < 0 || index >= g_ux.handleCount || !g_handles[index])
        return nullptr;
    return &*g_handles[index];
}

int32_t maxOpenFiles() {
    // -1 stands for an unknown maximum, which skips the warning in UxCreatePorts.
    return g_ux.fileLayer.maxOpenFiles ? g_ux.fileLayer.maxOpenFiles() : -1;
}

// When asked, `link` receives the address of the pointer that leads to the request, so the caller
// can unlink it without a second search.
UxPendingRequest* findPending(int portIndex, int32_t serial, UxPendingRequest*** link = nullptr) {
    for (UxPendingRequest** at = &g_ux.pending; *at; at = &(*at)->next) {
        if ((*at)->port == portIndex && (*at)->serial == serial) {
            if (link)
                *link = at;
            return *at;
        }
    }
    return nullptr;
}

void freePending() {
    while (g_ux.pending) {
        UxPendingRequest* r = g_ux.pending;
        g_ux.pending = r->next;
        delete r;
    }
}

// Undoes the started steps of UxInit, last first.
void undoStart() {
    const UxSystemCalls& sys = uxSys();
    if (g_ux.started & kStartedMemory) {
        delete g_ux.memory;
        g_ux.memory = nullptr;
    }
    // Tests the pointer and not a started bit, so a thread that was claimed but failed to start is
    // cleaned up too. The destructor is called directly and not through delete, so this code frees
    // no storage.
    if (g_ux.thread) {
        g_ux.thread->StopAndReset();
        g_ux.thread->Stop();
        g_ux.thread->~UxPlayerThread();
        g_ux.thread = nullptr;
    }
    // Released only after the thread has been stopped.
    if (g_ux.started & kStartedMutex)
        UxSoundMutex::Release();
    if ((g_ux.started & kStartedSs) && sys.ssExit() < 0)
        uxLogError("[Ux] sceSsExit() error.");
    if ((g_ux.started & kStartedWave) && sys.waveExit() < 0)
        uxLogError("[Ux] sceWaveExit() error.");
    // Modules that were already loaded before UxInit have no bit set and stay loaded.
    if (g_ux.started & kStartedAtrac)
        sys.unloadModule(kModuleAtrac);
    if (g_ux.started & kStartedAv)
        sys.unloadModule(kModuleAv);
    if (g_ux.started & kStartedSas)
        sys.unloadModule(kModuleSas);
    g_ux.started = 0;
}

// Keeps the code as the layer's result, which makes soundStarted() false until a later UxInit
// succeeds.
int32_t failStart(int32_t code) {
    undoStart();
    g_ux.initResult = code;
    return code;
}

}  // namespace

void uxLogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args, 2);
    va_end(args);
}

void uxLogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args, 0);
    va_end(args);
}

UxSoundMemory* UxGetSoundMemory() {
    return g_ux.memory;
}
UxBankRegistry* UxGetBankRegistry() {
    return g_ux.registry;
}
UxPlayerThread* UxGetPlayerThread() {
    return g_ux.thread;
}
UxPort* UxGetPort(int index) {
    return port(index);
}
UxAdxHandle* UxGetAdxHandle(int index) {
    return handle(index);
}

// The structure is copied, so the caller's may be temporary, but the functions it names must stay
// callable until it is replaced.
void UxSetFileLayer(const UxFileLayer* layer) {
    g_ux.fileLayer = layer ? *layer : kKitFileLayer;
}

// ---- Start and end ----

int32_t UxInit(const uint32_t areas[4]) {
    if (!areas)
        return kUxErrorNullConfig;
    // A second start while running succeeds without doing anything; the new areas are ignored.
    if (g_ux.started != 0 && soundStarted())
        return 0;
    const UxSystemCalls& sys = uxSys();
    g_ux.started = 0;
    const struct {
        int module;
        uint32_t bit;
    } modules[] = {
        {kModuleSas, kStartedSas}, {kModuleAv, kStartedAv}, {kModuleAtrac, kStartedAtrac}};
    for (const auto& m : modules) {
        const int r = sys.loadModule(m.module);
        // Only a module loaded here gets its bit. One that was already loaded is accepted but left
        // for its owner to unload.
        if (r == 0)
            g_ux.started |= m.bit;
        else if (r != kErrorUtilityModuleAlreadyLoaded)
            return failStart(r);
    }
    int r = sys.waveInit();
    if (r < 0)
        return failStart(r);
    // Set before waveStart, so a failure there still leads to waveExit.
    g_ux.started |= kStartedWave;
    r = sys.waveStart(16);
    if (r < 0) {
        uxLogError("[Ux] sceWaveStart error.");
        return failStart(r);
    }
    // The channel and the synthesizer are given the same grain, so one rendered block fills one
    // output block; change them together.
    sys.waveSetSample(UxPlayerThread::kChannel, UxPlayerThread::kGrain);
    r = sys.ssInit(32, UxPlayerThread::kGrain);
    if (r < 0) {
        uxLogError("[Ux] sceSsInit error.");
        return failStart(r);
    }
    g_ux.started |= kStartedSs;
    const SceSsEffectParam effect = {0xF, -1, 0, 0, 4096, 4096, 1, 0};
    r = sys.ssSetEffect(&effect);
    if (r < 0) {
        uxLogError("[Ux] sceSsSetEffect error.");
        return failStart(r);
    }
    // Failing to get the mutex does not stop the start; the bit only keeps the later release
    // paired with a successful acquire.
    if (UxSoundMutex::Acquire() == 0)
        g_ux.started |= kStartedMutex;
    g_ux.thread = UxPlayerThread::Claim();
    // The error code is read from the thread before failStart runs, because undoing the start
    // destroys the thread object.
    if (!g_ux.thread || !g_ux.thread->Start())
        return failStart(g_ux.thread ? g_ux.thread->GetLastError() : kUxErrorNotStarted);
    g_ux.started |= kStartedThread;
    // Comes last, after the steps that can return an error code, so those failures never have a
    // memory object to undo.
    g_ux.memory = new UxSoundMemory(areas);
    g_ux.started |= kStartedMemory;
    g_ux.initResult = 0;
    return 0;
}

int32_t UxGetInitResult() {
    return g_ux.initResult;
}

void UxExit() {
    // Ports go first: unbinding the banks calls the synthesizer and returns copies to the sound
    // memory, and undoStart removes both.
    if (g_ux.flags & kUxFlagInitialised)
        UxDestroyPorts();
    undoStart();
    g_ux.initResult = kUxErrorNotStarted;
}

// Does not depend on UxInit having succeeded. Ports and handles then still exist, but binding a
// bank fails, and without banks no cue request is accepted.
int32_t UxCreatePorts(const int32_t* config) {
    if (!config)
        return kUxErrorNullConfig;
    if (g_ux.flags & kUxFlagInitialised)
        UxDestroyPorts();
    g_ux.flags = 0;
    g_ux.registry = new UxBankRegistry();
    g_ux.timeStep = 1.0f;
    const int32_t ports = config[0] < 0 ? 0 : config[0];
    const int32_t handles = config[1] < 0 ? 0 : config[1];
    g_ux.requestedPorts = config[0];
    // Counts are held within the slots: a request for 8 ports gives 6, and -1 gives 0.
    g_ux.portCount = ports < kUxMaxPorts + 1 ? ports : kUxMaxPorts;
    g_ux.handleCount = handles < kUxMaxHandles + 1 ? handles : kUxMaxHandles;
    if (config[1] > 0)
        g_ux.flags |= kUxFlagHandles;
    const int32_t maxFiles = maxOpenFiles();
    // Only a warning; the handles are still created.
    if (maxFiles >= 0 && maxFiles < config[1])
        uxLogError("[Ux] warning: ADX port number is over ADX max open file.");
    // Each slot is built in place and keeps its own index.
    for (int i = 0; i < g_ux.portCount; ++i)
        g_ports[i].emplace(i);
    for (int i = 0; i < g_ux.handleCount; ++i)
        g_handles[i].emplace(i);
    g_ux.maxLevel = 0;
    g_ux.minLevel = -960;
    g_ux.flags |= kUxFlagInitialised;
    return 0;
}

// May be called with nothing created; the resets and the null check then have no effect.
void UxDestroyPorts() {
    g_ux.flags &= ~kUxFlagInitialised;
    // Requests still queued are dropped without ever starting.
    freePending();
    // Clears every slot, not just the counted ones.
    for (int i = 0; i < kUxMaxPorts; ++i)
        g_ports[i].reset();
    for (int i = 0; i < kUxMaxHandles; ++i)
        g_handles[i].reset();
    if (g_ux.registry) {
        // Needed before the delete, because the registry's destructor does not release its
        // records.
        g_ux.registry->UnbindAll(g_ux.memory);
        delete g_ux.registry;
        g_ux.registry = nullptr;
    }
    g_ux.portCount = 0;
    g_ux.handleCount = 0;
}

void UxUpdate() {
    if (!(g_ux.flags & kUxFlagInitialised))
        return;
    if (g_ux.flags & kUxFlagHandles) {
        int32_t busy = 0;
        for (int i = 0; i < g_ux.handleCount; ++i) {
            // Update returns true for an idle handle, so this counts those still in use, which the
            // file layer then sets against its maximum of open files.
            if (g_handles[i] && !g_handles[i]->Update(g_ux.timeStep))
                ++busy;
        }
        if (g_ux.fileLayer.setReservedHandles)
            g_ux.fileLayer.setReservedHandles(busy);
    }
    // Requests are pushed at the head, so those made between two updates start newest first: A
    // then B starts B, then A.
    while (g_ux.pending) {
        UxPendingRequest* r = g_ux.pending;
        g_ux.pending = r->next;
        // The request is freed below even when it could not be handed to a port.
        if (UxPort* p = port(r->port); p && g_ux.registry)
            p->Start(r->cueId, r->param, r->serial, *g_ux.registry);
        delete r;
    }
    // Runs after the queue is emptied, so cues started in this call are updated in it as well.
    for (int i = 0; i < g_ux.portCount; ++i) {
        if (g_ports[i])
            g_ports[i]->Update();
    }
    if (g_ux.thread)
        g_ux.thread->OnUpdate();
}

// The step is what each UxUpdate adds to a running fade: a fade of 60 lasts 60 updates at step 1
// and 30 at step 2. UxCreatePorts sets it back to 1.
void UxSetTimeStep(float step) {
    g_ux.timeStep = step;
}
float UxGetTimeStep() {
    return g_ux.timeStep;
}
uint32_t UxGetFlags() {
    return g_ux.flags;
}
int32_t UxGetPortCount() {
    return g_ux.portCount;
}
int32_t UxGetHandleCount() {
    return g_ux.handleCount;
}

// ---- Stream handles ----

int32_t UxAdxCreate(int index, int32_t channels, int32_t rate, int32_t streams, void* work,
                    int32_t reloadSectors) {
    UxAdxHandle* h = handle(index);
    if (!h)
        return kUxErrorBadIndex;
    // Without a stream count the work area is sized for the file layer's maximum, or for one
    // stream when that is unknown or zero.
    if (streams <= 0) {
        const int32_t maxFiles = maxOpenFiles();
        streams = maxFiles > 0 ? maxFiles : 1;
    }
    return h->CreateAdx(channels, rate, streams, work, reloadSectors, g_ux.maxLevel, g_ux.minLevel);
}

int32_t UxAtracCreate(int index, int32_t channels, int32_t decoderSlot, int32_t streams,
                      int32_t onMemory, void* work) {
    UxAdxHandle* h = handle(index);
    if (!h)
        return kUxErrorBadIndex;
    if (!soundStarted()) {  // the codec modules never loaded
        // A successful path would also have replaced the old kit handle, so the slot ends up empty
        // here too.
        h->Destroy();
        return kUxErrorNoKitHandle;
    }
    if (streams <= 0) {
        const int32_t maxFiles = maxOpenFiles();
        streams = maxFiles > 0 ? maxFiles : 1;
    }
    return h->CreateAtrac(channels, decoderSlot, streams, onMemory != 0, work, g_ux.maxLevel,
                          g_ux.minLevel);
}

// Only the kit handle and its work area go; the slot stays and can be used for another create.
int32_t UxAdxDestroy(int index) {
    UxAdxHandle* h = handle(index);
    if (!h)
        return kUxErrorBadIndex;
    h->Destroy();
    return 0;
}

// Returns 1 when the start was passed to the kit and 0 for a bad index or an empty handle, unlike
// the calls that return negative codes.
int32_t UxAdxStartAfs(int index, int32_t partitionId, int32_t fileIndex) {
    UxAdxHandle* h = handle(index);
    return h ? h->StartAfs(partitionId, fileIndex) : 0;
}

int32_t UxAdxStartMem(int index, const void* data) {
    UxAdxHandle* h = handle(index);
    return h ? h->StartMem(data) : 0;
}

int32_t UxAdxStop(int index) {
    UxAdxHandle* h = handle(index);
    return h ? h->Stop() : kUxErrorBadIndex;
}

// This is the status stored by the last UxUpdate, so a start or stop made since then does not show
// yet.
int32_t UxAdxGetStatus(int index) {
    UxAdxHandle* h = handle(index);
    return h ? h->GetStatus() : 0;
}

int32_t UxAdxSetLevel(int index, float level) {
    UxAdxHandle* h = handle(index);
    return h ? h->SetLevel(level) : kUxErrorBadIndex;
}

float UxAdxGetLevel(int index) {
    UxAdxHandle* h = handle(index);
    return h ? h->GetLevel() : 0.0f;
}

int32_t UxAdxSetPan(int index, float pan) {
    UxAdxHandle* h = handle(index);
    return h ? h->SetPan(pan) : kUxErrorBadIndex;
}

// The duration is counted in time steps, not seconds, and values below 2 apply the target at once.
int32_t UxAdxFade(int index, int32_t stopAtEnd, float duration, float target) {
    UxAdxHandle* h = handle(index);
    return h ? h->Fade(stopAtEnd != 0, duration, target) : kUxErrorBadIndex;
}

int32_t UxAdxGetError(int index) {
    UxAdxHandle* h = handle(index);
    return h ? h->GetError() : 0;
}

// ---- Banks and sound memory ----

int32_t UxBindBank(const void* data, uint32_t size, int32_t area) {
    // Binding needs both the registry from UxCreatePorts and a successful UxInit.
    const int32_t id =
        g_ux.registry && soundStarted() ? g_ux.registry->Bind(data, size, area, g_ux.memory) : 0;
    if (id == 0)
        uxLogError("[Ux] Error: Cannot create memory block.\n");
    return id;
}

// Returns 0 for an unknown id as well; only a missing registry is an error.
int32_t UxUnbindBank(int32_t id) {
    if (!g_ux.registry)
        return kUxErrorNoRegistry;
    g_ux.registry->Unbind(id, g_ux.memory);
    return 0;
}

int32_t UxUnbindAllBanks() {
    if (!g_ux.registry)
        return kUxErrorNoRegistry;
    g_ux.registry->UnbindAll(g_ux.memory);
    return 0;
}

void UxCollectGarbage() {
    if (g_ux.memory)
        g_ux.memory->CollectGarbage();
}

// ---- Ports ----

int32_t UxPortAddBank(int portIndex, int32_t bankId) {
    UxPort* p = port(portIndex);
    if (!p)
        return kUxErrorBadIndex;
    if (!g_ux.registry || !g_ux.registry->Find(bankId))
        return kUxErrorNoRegistry;
    p->AddBank(bankId);
    return 0;
}

int32_t UxPortRemoveBank(int portIndex, int32_t bankId) {
    UxPort* p = port(portIndex);
    if (!p)
        return kUxErrorBadIndex;
    // The bank must still be registered, so remove it from its ports before unbinding it;
    // afterwards this call returns an error and leaves the port as it was.
    if (!g_ux.registry || !g_ux.registry->Find(bankId))
        return kUxErrorNoRegistry;
    p->RemoveBank(bankId);
    return 0;
}

int32_t UxPortSetVolume(int portIndex, float volume) {
    UxPort* p = port(portIndex);
    if (!p)
        return kUxErrorBadIndex;
    p->SetVolume(volume);
    return 0;
}

int32_t UxPortRequest(int portIndex, int32_t cueId, const UxCueParam* param) {
    UxPort* p = port(portIndex);
    // The bank has to be both added to the port and still registered, since unbinding does not go
    // through the ports here.
    if (!p || !param || !g_ux.registry || !p->HasBank(param->bankId) ||
        !g_ux.registry->Find(param->bankId))
        return 0;
    const int32_t serial = p->NextSerial();
    // The parameters are copied, so the caller's record need not outlive the call. The cue starts
    // at the next UxUpdate, but its serial is already valid for the calls below.
    g_ux.pending = new UxPendingRequest{g_ux.pending, cueId,     nullptr, param->bankId,
                                        *param,       portIndex, serial};
    return serial;
}

int32_t UxPortStop(int portIndex, int32_t serial, int32_t keepTracking) {
    UxPort* p = port(portIndex);
    if (!p)
        return kUxErrorBadIndex;
    // 0 means the port had a player for the serial; otherwise the cue may still be waiting in the
    // queue.
    if (p->Stop(serial, keepTracking != 0) == 0)
        return 0;
    UxPendingRequest** link = nullptr;
    if (UxPendingRequest* r = findPending(portIndex, serial, &link)) {
        *link = r->next;
        // A request removed here never starts.
        delete r;
        return 0;
    }
    return kUxErrorNoSuchCue;
}

int32_t UxPortGetStatus(int portIndex, int32_t serial) {
    UxPort* p = port(portIndex);
    if (!p)
        return kUxErrorBadIndex;
    const int32_t status = p->GetStatus(serial);
    // A negative status means the port has no player for this serial. A queued cue then reports 1,
    // as it has yet to start, and an unknown serial reports 0.
    if (status >= 0)
        return status;
    return findPending(portIndex, serial) ? 1 : 0;
}

namespace {

// The parameter record of a sounding player or a pending request; null when neither exists.
UxCueParam* cueParam(int portIndex, int32_t serial, UxPlayerSlot** player) {
    *player = nullptr;
    // For a queued request `player` stays null, which tells the writer that nothing is sounding
    // yet.
    if (UxPort* p = port(portIndex)) {
        if ((*player = p->FindPlayer(serial)))
            return &(*player)->param;
    }
    UxPendingRequest* r = findPending(portIndex, serial);
    // Changes written here travel with the request and are handed to the port when it starts.
    return r ? &r->param : nullptr;
}

// Shared by the cue setters: a bad port and an unknown serial give different codes, and `write`
// runs only once a record has been found.
template <typename F>
int32_t setCue(int portIndex, int32_t serial, F write) {
    if (!port(portIndex))
        return kUxErrorBadIndex;
    UxPlayerSlot* player;
    UxCueParam* param = cueParam(portIndex, serial, &player);
    if (!param)
        return kUxErrorNoSuchCue;
    write(*param, player);
    return 0;
}

}  // namespace

int32_t UxPortSetCueVolume(int portIndex, int32_t serial, float volume) {
    return setCue(portIndex, serial, [&](UxCueParam& p, UxPlayerSlot* player) {
        p.volume = volume;
        // Only a sounding player needs the mark; a queued request is started with the new volume
        // already in its record.
        if (player)
            player->levelDirty = 1;
    });
}

int32_t UxPortSetCueParam1(int portIndex, int32_t serial, float value) {
    return setCue(portIndex, serial, [&](UxCueParam& p, UxPlayerSlot*) { p.param1 = value; });
}

int32_t UxPortSetCuePan(int portIndex, int32_t serial, float pan) {
    return setCue(portIndex, serial, [&](UxCueParam& p, UxPlayerSlot*) { p.pan = pan; });
}

int32_t UxPortSetCueDirection(int portIndex, int32_t serial, float direction, float value9) {
    return setCue(portIndex, serial, [&](UxCueParam& p, UxPlayerSlot*) {
        p.direction = direction;
        // `value9` is stored as the distance ratio, together with the direction.
        p.distanceRatio = value9;
    });
}

int32_t UxPortCountVoices(int portIndex) {
    UxPort* p = port(portIndex);
    return p ? p->CountVoices() : kUxErrorBadIndex;
}

int32_t UxCountBusyVoices() {
    // The voices can be queried only while the synthesizer is running.
    if (!soundStarted())
        return 0;
    int32_t n = 0;
    // Covers every synthesizer voice, whichever port uses it, in contrast to UxPortCountVoices.
    for (int v = 0; v < SCE_SAS_VOICE_MAX; ++v) {
        if (sceSsVoiceIsBusy(v) == 1)
            ++n;
    }
    return n;
}
