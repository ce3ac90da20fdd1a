/*
 * Drives the event scripts one at a time through a state number that Update steps: 1 and 2 load
 * the booter, 3 idles, 4 and 5 load an event, 6 watches it run. Pushed entries wait in a queue,
 * and the booter script is run on them in order until it boots an event. When that event ends, a
 * booter process that still lives is resumed; otherwise the next entry gets a new one. kEventRuns
 * carries a booter's answer back to the queue code, so it is cleared before the booter runs. A
 * booter has to be loaded before entries are accepted.
 */
#include "tarn/script/server/BmScriptServer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/script/adv/ScriptDebugMenu.h"
#include "tarn/script/server/BmScriptSoundSet.h"
#include "tarn/script/server/BmScriptSystemSet.h"
#include "tarn/script/server/BmScriptTalkSet.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

namespace {

// The current server, not owned through this pointer. It goes back to null in Release and in the
// destructor, but only if it still names the object that is leaving.
BmScriptServer* g_instance = nullptr;

// Passed to InitFlags and used as the loop bound of clearWorkFlags, so the clearing covers the
// count that was set up.
constexpr int32_t kWorkFlags = 64;
// Flag-bit ids live in integer flags from this index up: 1024 ids at 32 per flag take 32 flags,
// 224 to 255.
constexpr int32_t kBitFlagBase = 224;

// The script's text goes in as an argument, not as the format, so a percent sign in it is printed
// as it stands.
void printHook(const char* text) {
    YqPrintf("%s", text);
}

// Cuts the name to 1023 characters plus the terminator; null becomes an empty name.
void copyName(char* out, const char* name) {
    std::snprintf(out, BmScriptServer::kNameBytes, "%s", name ? name : "");
}

// Yields 0 without a pad manager or a pad, which the skip test reads as nothing pressed.
uint32_t pressedButtons() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return pad ? pad->GetPressed() : 0;
}

// The constructor of this static object ties the process name to the function that creates the
// server.
KdProcessEntry g_entry("BmScriptServer", &KdProcessCreate<BmScriptServer>);

}  // namespace

// ---- BootParam ----

namespace {

// Index 9 becomes 7 and index -2 becomes 0, both with report 8100, so the callers can index params
// with the result directly.
int32_t clampParam(int32_t i) {
    const int32_t c = i < 0 ? 0 : i >= BootParam::kParams ? BootParam::kParams - 1 : i;
    if (c != i)
        ErrorDialogPrintf(8100, "Nothing %d in BootParam.", int(i));
    return c;
}

}  // namespace

const ScriptValue& BootParam::GetParam(int32_t i) const {
    return params[clampParam(i)];
}

void BootParam::SetParam(int32_t i, const ScriptValue& value) {
    params[clampParam(i)] = value;
}

void BootParam::SetParamInt(int32_t i, int32_t n) {
    params[clampParam(i)].SetInt(n);
}

// ---- the server ----

BmScriptServer::BmScriptServer(Task* parent) : Task(parent) {
    // A second server replaces the first. The pointer is cleared before Kill so that nothing run
    // by the old server's teardown can fetch it through GetInstance.
    if (g_instance) {
        YqPrintTagged(g_instance->TagWord(), "[%s]!failed! already created", "BmScriptServer");
        BmScriptServer* old = g_instance;
        g_instance = nullptr;
        old->Kill();
    }
    g_instance = this;
    SetTag(YqMakeTag("SSEV"));
    work_ = YqAlloc(kWorkBytes);
    if (work_) {
        std::memset(work_, 0, kWorkBytes);
        params_ = new ScriptParamManager(this);
    }
    if (params_) {
        params_->SetMessageMarkWork(work_, kWorkBytes);
        resetValues();
        system_ = new ScriptSystem(this);
    }
    // The stages above build on one another: without the work block there are no params, and
    // without params no machine. One test here therefore catches a failure at any stage.
    if (!work_ || !params_ || !system_) {
        ErrorDialogPrintf(8101, "ScriptSystem error.");
        return;
    }
    system_->SetPrintHook(printHook);
    resetValues();
    if (!ScriptDebugMenuCreate(this))
        YqPrintTagged(TagWord(), "[%s]!failed! debug menu", "BmScriptServer");
    // Reached only with all parts built: after the early return above, kSkipPhase1 and the ready
    // status stay as they were.
    ClearFlags(kSkipPhase1);
    SetStatus(GetStatus() | kStatusReady);
    YqPrintf("[Script] Initialized.\n");
}

// Release nulls the machine, the params and the work block, so after a Kill there is nothing left
// to free here. The deletes matter for a server destroyed without Kill.
BmScriptServer::~BmScriptServer() {
    if (g_instance == this)
        g_instance = nullptr;
    // The machine goes before the work block it marks its messages in.
    delete system_;
    delete params_;
    if (work_)
        YqFree(work_);
}

BmScriptServer* BmScriptServer::GetInstance() {
    if (!g_instance)
        YqPrintf("[%s]!failed! instance is NULL\n", "GetInstance");
    return g_instance;
}

void BmScriptServer::resetValues() {
    if (params_)
        params_->InitFlags(256, 256, 16, kWorkFlags, 32, 16);
    // Clears the low 16 bits, which hold the event and skip bits; kBooterLoading in the top bit
    // survives.
    bits_ &= ~0xFFFFu;
}

// Drops the old booter first, while booterName_ still holds its name for the log. Nothing is
// loaded yet: state 1 makes the next Update request the file, and until the binary is there
// PushEvent answers 0.
int BmScriptServer::SetBooter(const char* name) {
    ReleaseBooter();
    copyName(booterName_, name);
    registerNativeSets();
    state_ = 1;
    bits_ |= kBooterLoading;
    YqPrintf("[Script] SetBooter( %s )\n", booterName_);
    return 1;
}

// Scripts go before the command sets they call: first the event, then the booter, then the sets.
// State 0 then stops Update from polling resources that no longer exist.
void BmScriptServer::ReleaseBooter() {
    YqPrintf("[Script] ReleaseBooter( %s )\n", booterName_);
    endEvent();
    unloadBooter();
    releaseNativeSets();
    state_ = 0;
}

// A result of 1 means the set has been taken over, even when the slot was occupied and the new set
// was deleted. On 0 the set is untouched and still belongs to the caller. A slot value of 0 means
// free.
int BmScriptServer::SetNativeSet(int slot, ScriptInstructionSet* set) {
    if (!system_ || slot < 0 || slot >= kSlots)
        return 0;
    if (!slots_[slot])
        slots_[slot] = system_->RegisterInstructionSet(set);
    else
        delete set;  // the slot keeps its set; the machine never took this one
    return 1;
}

void BmScriptServer::registerNativeSets() {
    if (!system_)
        return;
    if (!slots_[kSlotSystem])
        SetNativeSet(kSlotSystem, new (std::nothrow) BmScriptSystemSet);
    if (!slots_[kSlotTalk])
        SetNativeSet(kSlotTalk, new (std::nothrow) BmScriptTalkSet);
    // The pointer is not kept: the event code and releaseNativeSets reach the talk system through
    // GetInstance. The test prevents a second one.
    if (!BmTalkSystem::GetInstance())
        new BmTalkSystem(this);
    if (!slots_[kSlotSound])
        SetNativeSet(kSlotSound, new (std::nothrow) BmScriptSoundSet);
}

void BmScriptServer::releaseNativeSets() {
    if (!system_)
        return;
    // Goes through all five slots, so sets that other code placed with SetNativeSet are
    // unregistered too.
    for (int i = 0; i < kSlots; ++i) {
        if (slots_[i]) {
            system_->UnregisterInstructionSet(slots_[i]);
            slots_[i] = 0;
        }
        // The talk system is killed after its command set has been unregistered, and also when the
        // talk slot was empty.
        if (i == kSlotTalk)
            if (BmTalkSystem* talk = BmTalkSystem::GetInstance())
                talk->Kill();
    }
}

void BmScriptServer::clearWorkFlags() {
    for (int32_t i = 0; i < kWorkFlags; ++i)
        SetScriptFlag(ScriptParamManager::kWork, i, ScriptValue::Int(0));
}

// While an event runs the entry just waits, and the result is 1. Otherwise the queue is run at
// once, and the result tells whether an event was booted. Work flags are cleared before that run,
// so what the booter writes into them reaches its event.
int BmScriptServer::PushEvent(const BootParam& entry) {
    if (!booterBinary_)
        return 0;
    if (queueCount_ >= kQueueSize) {
        ErrorDialogPrintf(8102, "Over event count.");
        return 0;
    }
    queue_[queueCount_++] = entry;
    if (bits_ & kEventRuns)
        return 1;
    clearWorkFlags();
    runEventQueue();
    return IsOnEvent();
}

// Outside a booter's run on a later entry current_ is 0, the entry whose event is running. An
// empty queue fails the test as well (0 >= 0) and gives null with report 8102.
BootParam* BmScriptServer::GetCurrentBootParam() {
    if (current_ >= queueCount_) {
        ErrorDialogPrintf(8102, "Over event count.");
        return nullptr;
    }
    return &queue_[current_];
}

void BmScriptServer::SetCurrentBootParam(int32_t index, const ScriptValue& value) {
    if (current_ >= queueCount_) {
        ErrorDialogPrintf(8102, "Over event count.");
        return;
    }
    queue_[current_].SetParam(index, value);
}

// Returns 1 once a booter has booted an event, and 0 when the queue is used up or no booter can be
// started. Queue entries stay in place while they are tried and are moved down only after a
// success.
int BmScriptServer::runEventQueue() {
    if (!system_)
        return 0;
    // Must be clear before a booter runs: runBooterMain takes a set bit afterwards as proof that
    // BootEvent was called.
    bits_ &= ~kEventRuns;
    if (!booterBinary_)
        return 0;
    int32_t i = 0;
    // A booter left over from the finished event continues with entry 0. If it ends without
    // booting another event, entry 0 is done and the loop starts new booters from entry 1.
    if (ScriptProcess* booter = booterProcess_ ? system_->FindProcess(booterProcess_) : nullptr) {
        i = 1;
        if (runBooterMain(booter))
            return 1;
    }
    for (; i < queueCount_; ++i) {
        booterProcess_ = system_->CreateProcess(booterBinary_, "main", 1, 0);
        ScriptProcess* booter = booterProcess_ ? system_->FindProcess(booterProcess_) : nullptr;
        if (!booter || booter->Has(ScriptProcess::kFailed)) {
            if (booter)
                system_->DeleteProcess(booterProcess_);
            booterProcess_ = 0;
            return 0;
        }
        // The booter decides on entry i: that is the current entry while it runs.
        current_ = i;
        const int booted = runBooterMain(booter);
        current_ = 0;
        if (booted) {
            // Drops the entries that were passed over, so the booted one becomes entry 0. With
            // three entries and a boot on i = 1, entries 1 and 2 move to 0 and 1 and the count
            // becomes 2.
            for (int32_t k = i; k < queueCount_; ++k)
                queue_[k - i] = queue_[k];
            queueCount_ -= i;
            return 1;
        }
    }
    queueCount_ = 0;
    state_ = 3;
    return 0;
}

// Runs the booter on the spot instead of leaving it to a later frame, so the caller has its answer
// on return. A booter that booted an event keeps its process for finishEvent to resume; one that
// did not is deleted here.
int BmScriptServer::runBooterMain(ScriptProcess* process) {
    adjustQuiet(process, false);
    process->Set(ScriptProcess::kRunnable);
    system_->RunProcess(process);
    process->Clear(ScriptProcess::kRunnable);
    if (bits_ & kEventRuns) {
        state_ = 4;
        return 1;
    }
    system_->DeleteProcess(process->id);
    booterProcess_ = 0;
    return 0;
}

// Moves the counter by one per call: down towards 0 while the menu's log printing is on and the
// process is not suspended, up otherwise. From 3 it takes three such calls to reach 0.
void BmScriptServer::adjustQuiet(ScriptProcess* process, bool suspended) {
    const ScriptDebugMenu* menu = ScriptDebugMenu::GetInstance();
    const bool logPrint = menu && menu->GetLogPrint() != 0;
    if (logPrint && !suspended) {
        if (process->traceQuiet > 0)
            --process->traceQuiet;
    } else {
        ++process->traceQuiet;
    }
}

void BmScriptServer::showEvent(const char* name, int32_t number) {
    if (ScriptDebugMenu* menu = ScriptDebugMenu::GetInstance())
        menu->SetScriptNumber(name, number);
}

// Records the request and returns; the file is requested by the next Update in state 4. Setting
// kEventRuns already here blocks a second boot and tells runBooterMain that the booter chose an
// event.
int BmScriptServer::BootEvent(const char* name, int32_t number) {
    if (bits_ & kEventRuns) {
        ErrorDialogPrintf(8103, "Already boot event.");
        return 0;
    }
    if (!name || !*name) {
        ErrorDialogPrintf(8104, "Script file load error.");
        return 0;
    }
    copyName(eventName_, name);
    eventNumber_ = number;
    showEvent(eventName_, number);
    bits_ |= kEventRuns;
    state_ = 4;
    startTries_ = 0;
    return 1;
}

// Needs kEventRuns clear, which stepLoadEvent sees to just before the call; on success the bit is
// set again. Number 0 starts the module "main", 7 starts "main_007" and 1000 starts "main_1000".
int BmScriptServer::startEventScript(const void* data, const char* name, int32_t number) {
    if (bits_ & kEventRuns) {
        ErrorDialogPrintf(8103, "Already boot event.");
        return 0;
    }
    if (!system_)
        return 0;
    eventBinary_ = system_->LoadBinary(data, 0, name);
    if (!eventBinary_)
        return 0;
    char module[32];
    if (number == 0)
        std::snprintf(module, sizeof(module), "main");
    else
        std::snprintf(module, sizeof(module), "main_%03d", int(number));
    eventProcess_ = system_->CreateProcess(eventBinary_, module, 1, 0);
    ScriptProcess* p = eventProcess_ ? system_->FindProcess(eventProcess_) : nullptr;
    if (!p || p->Has(ScriptProcess::kFailed)) {
        ErrorDialogPrintf(8108, "%s(%d) Can't start script.", name, int(number));
        // The failed attempt's process and binary go, so a retry starts clean.
        if (p)
            system_->DeleteProcess(eventProcess_);
        system_->UnloadBinary(eventBinary_);
        eventProcess_ = 0;
        eventBinary_ = 0;
        return 0;
    }
    // With a live booter the work flags may hold what it prepared for this event, so they are
    // kept. An event without one starts from zeros.
    if (!booterProcess_)
        clearWorkFlags();
    ++p->traceQuiet;
    p->Set(ScriptProcess::kRunnable);
    // Skipping is allowed from the start, and a request left over from the previous event is
    // dropped, as it would suspend this one at once.
    bits_ = (bits_ | kEventRuns | kSkipEnabled) & ~kSkipRequested;
    return 1;
}

void BmScriptServer::stepLoadEvent() {
    ResourceServer* rs = ResourceServer::GetInstance();
    // Enabled and not yet taken up by the loader (2) counts as loading too.
    const int32_t status = rs && eventResource_ ? rs->GetResourceStatus(eventResource_) : 0;
    if (status == 4 || status == 2)
        return;
    // The load is over either way. startEventScript refuses to run while this bit is set.
    bits_ &= ~kEventRuns;
    // Status 3 can only have come from a resource server, so rs is not null here.
    const void* data = status == 3 ? rs->GetData(eventResource_) : nullptr;
    if (!data) {
        finishEvent();
        return;
    }
    if (startEventScript(data, eventName_, eventNumber_)) {
        if (slots_[kSlotTalk])
            if (BmTalkSystem* talk = BmTalkSystem::GetInstance())
                talk->Start();
        state_ = 6;
        return;
    }
    // A start that keeps failing is given up after a few frames.
    if (++startTries_ >= kStartTries) {
        ErrorDialogPrintf(8108, "%s(%d) Can't start script.", eventName_, int(eventNumber_));
        finishEvent();
    }
}

// Notices the end of an event by its process being gone from the machine. A Start press while
// skipping is enabled only sets the request; from the next call on the process is suspended, once
// per frame, until it disappears.
void BmScriptServer::UpdateEvent() {
    if (!eventProcess_ || !system_)
        return;
    if (ScriptProcess* p = system_->FindProcess(eventProcess_)) {
        if (bits_ & kSkipRequested)
            system_->SuspendProcess(p);
        else if ((bits_ & kSkipEnabled) && (pressedButtons() & kYqPadStart))
            bits_ |= kSkipRequested;
        return;
    }
    // Zeroed first, so that endEvent does not delete a process that no longer exists.
    eventProcess_ = 0;
    finishEvent();
    if (slots_[kSlotTalk])
        if (BmTalkSystem* talk = BmTalkSystem::GetInstance())
            talk->End();
}

// Picks what follows an event: state 0 without a booter, the resumed booter if it still lives, or
// the next entry. endEvent has to run first because runEventQueue may boot a new event, whose name
// and state must not be wiped afterwards.
void BmScriptServer::finishEvent() {
    endEvent();
    if (!booterBinary_) {
        state_ = 0;
        return;
    }
    if (booterProcess_ && system_ && system_->FindProcess(booterProcess_)) {
        runEventQueue();
        return;
    }
    // The booter that booted this event has ended: its entry is done, the rest still wait.
    booterProcess_ = 0;
    if (queueCount_ > 0) {
        for (int32_t k = 1; k < queueCount_; ++k)
            queue_[k - 1] = queue_[k];
        --queueCount_;
    }
    if (queueCount_ > 0)
        runEventQueue();
    else
        state_ = 3;
}

// Takes things down in reverse order of creation: process, binary, resource. The ids are zeroed,
// so a repeated call finds nothing to delete.
void BmScriptServer::endEvent() {
    if (system_) {
        if (eventProcess_)
            system_->DeleteProcess(eventProcess_);
        if (eventBinary_)
            system_->UnloadBinary(eventBinary_);
    }
    if (eventResource_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->DestroyResource(eventResource_);
    eventName_[0] = 0;
    showEvent(eventName_, 0);
    eventResource_ = 0;
    eventBinary_ = 0;
    eventProcess_ = 0;
    bits_ &= ~(kEventRuns | kSkipEnabled);
}

void BmScriptServer::unloadBooter() {
    if (system_) {
        if (booterProcess_)
            system_->DeleteProcess(booterProcess_);
        if (booterBinary_)
            system_->UnloadBinary(booterBinary_);
    }
    if (booterResource_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->DestroyResource(booterResource_);
    booterResource_ = 0;
    booterBinary_ = 0;
    booterProcess_ = 0;
}

// Id 10037 is 37 past its base: index 224 + 37 / 32 = 225 and mask 1 << 5 = 0x20. The last id,
// 11023, gives index 255 and bit 31. Ids between the two ranges are refused.
bool BmScriptServer::bitOf(int32_t id, int32_t* kind, int32_t* index, uint32_t* mask) {
    int32_t base = 0;
    if (id >= 10000 && id <= 11023) {
        *kind = ScriptParamManager::kSystem;
        base = 10000;
    } else if (id >= 20000 && id <= 21023) {
        *kind = ScriptParamManager::kGame;
        base = 20000;
    } else {
        ErrorDialogPrintf(8107, "%d is not bit.", int(id));
        return false;
    }
    *index = kBitFlagBase + (id - base) / 32;
    *mask = 1u << ((id - base) % 32);
    return true;
}

void BmScriptServer::SetBit(int32_t id, int32_t on) {
    int32_t kind = 0;
    int32_t index = 0;
    uint32_t mask = 0;
    if (!bitOf(id, &kind, &index, &mask))
        return;
    // Reads the whole flag, changes one bit and writes it back, which preserves the 31
    // neighbouring ids in the same flag.
    uint32_t word = uint32_t(GetScriptFlag(kind, index).GetInt());
    word = on ? word | mask : word & ~mask;
    SetScriptFlag(kind, index, ScriptValue::Int(int32_t(word)));
}

// The result is the masked bit, not 1: id 10037 gives 32 when set, and a bit 31 comes out
// negative. Test it against 0.
int32_t BmScriptServer::CheckBit(int32_t id) {
    int32_t kind = 0;
    int32_t index = 0;
    uint32_t mask = 0;
    if (!bitOf(id, &kind, &index, &mask))
        return 0;
    return int32_t(uint32_t(GetScriptFlag(kind, index).GetInt()) & mask);
}

namespace {

// The chunk tag: the tag word's bytes reversed, so that it reads "SSEV" from its top byte.
uint32_t saveTag(uint32_t tagWord) {
    return __builtin_bswap32(tagWord);
}

}  // namespace

// The size is asked first because the stream hands out a chunk of that size for params_ to fill. A
// chunk can only exist if params_ does, so the call after the test needs no check of its own.
int BmScriptServer::Save() {
    const int32_t size = params_ ? params_->GetSaveSize() : -1;
    void* chunk = g_pBmSaveStream && size > 0
                      ? BmSaveStreamWrite(g_pBmSaveStream, uint32_t(size), saveTag(*TagWord()))
                      : nullptr;
    if (!chunk || params_->Save(chunk, uint32_t(size)) < 0) {
        YqPrintTagged(TagWord(), "[%s]!failed! save error", "Save");
        return 0;
    }
    return 1;
}

int BmScriptServer::Load() {
    const void* chunk = g_pBmSaveStream && params_
                            ? BmSaveStreamRead(g_pBmSaveStream, 0, saveTag(*TagWord()))
                            : nullptr;
    if (!chunk || !params_->Load(chunk, BmSaveStreamBlockSize(chunk))) {
        YqPrintTagged(TagWord(), "[%s]!failed! load error", "Load");
        return 0;
    }
    return 1;
}

void BmScriptServer::Update() {
    switch (state_) {
        // Requests the booter file once, then falls through to check its status in the same frame.
        case 1:
            booterResource_ = RcsvCreateResource(12, kFolder, booterName_);
            RcsvEnableResource(booterResource_);
            state_ = 2;
            [[fallthrough]];
        case 2: {
            ResourceServer* rs = ResourceServer::GetInstance();
            if (rs && system_ && rs->GetResourceStatus(booterResource_) == 3) {
                booterBinary_ = system_->LoadBinary(rs->GetData(booterResource_), 0, nullptr);
                if (booterBinary_) {
                    bits_ &= ~kBooterLoading;
                    state_ = 3;
                }
            }
            break;
        }
        case 4:
            eventResource_ = RcsvCreateResource(12, kFolder, eventName_);
            RcsvEnableResource(eventResource_);
            state_ = 5;
            [[fallthrough]];
        case 5:
            stepLoadEvent();
            break;
        case 6:
            UpdateEvent();
            break;
        default:
            break;
    }
    // Looked up again after the switch, since the step above may have ended the event or started a
    // new one.
    if (eventProcess_ && system_)
        if (ScriptProcess* p = system_->FindProcess(eventProcess_))
            adjustQuiet(p, p->Has(ScriptProcess::kSuspended));
}

// The kKilled test makes a second Kill harmless. ReleaseBooter must come while system_ is still
// set: deleting processes, unloading binaries and unregistering sets are all skipped without it.
void BmScriptServer::Release() {
    if (GetFlags() & kKilled)
        return;
    ReleaseBooter();
    YqPrintf("[Script] Release.\n");
    if (g_instance == this)
        g_instance = nullptr;
    if (system_)
        system_->Kill();
    if (params_)
        params_->Kill();
    system_ = nullptr;
    params_ = nullptr;
    if (work_)
        YqFree(work_);
    work_ = nullptr;
    Task::Kill();
}

// A call from another file makes the linker keep this one when it sits in a static library;
// otherwise g_entry would never be constructed.
void BmScriptServerLink() {
    (void)g_entry;
}

// Reads the pointer directly because GetInstance would log a line for a missing server.
int BmScriptServerIsOnEvent() {
    return g_instance ? g_instance->IsOnEvent() : 0;
}
