/*
 * Runs the life of the program's processes as a state machine, stepped from Phase1Begin.
 * Registered entries supply the factories by name. The manager boots the level 10 rows of the boot
 * table, waits at the menu, boots level 100 and then launches the main process at level 1000. When
 * that ends, it winds the levels down again, newest process first, and compares resource snapshots
 * taken before each boot. Launch, Terminate and the states share the running list, where main_ and
 * waited_ point at live work and become null when that work is terminated.
 */
#include "tarn/framework/KdProcess.h"

#include <cctype>
#include <cstring>

#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/TaskAccess.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

// Set by the manager's constructor; the global functions at the end answer null or 0 while it is
// null.
KdProcessManager* g_pKdProcessManager = nullptr;

namespace {

// These heads and tails are null before any constructor runs, so entries built during static
// initialization can link themselves in from whichever file comes first.
KdProcessEntry* g_processFirst = nullptr;
KdProcessEntry* g_processLast = nullptr;
KdProcessMenuEntry* g_menuFirst = nullptr;
KdProcessMenuEntry* g_menuLast = nullptr;
// The graphics object manager's answers and the black screen on root environment 2.
int32_t objectCount() {
    return SvObjectManager::GetObjectCount();
}
uint64_t newestObjectSerial() {
    return SvObjectManager::GetNewestSerial();
}
void* firstObject() {
    return SvObjectManager::GetFirstObject();
}
void* nextObject(void* o) {
    return SvObjectManager::GetNextObject(static_cast<SvObject*>(o));
}
uint64_t objectSerial(void* o) {
    return static_cast<SvObject*>(o)->serial;
}
uint32_t objectCreator(void* o) {
    return static_cast<SvObject*>(o)->creator;
}
int32_t pendingObjects() {
    return SvObjectManager::GetPendingCount();
}
int32_t textureCount() {
    SvTextureStats stats{};
    return SvGetTextureStats(&stats) ? int32_t(stats.words[4]) : 0;
}

// Without root environment 2 the clear alone is done and the quad is left out.
void drawBlackScreen() {
    SvSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    SvClearScreen();
    KdEnv* root = g_pEnvServer ? g_pEnvServer->GetRoot(2) : nullptr;
    if (!root)
        return;
    // Draws after this one keep the environment they had.
    SvEnv* previous = SvGetCurrentEnv();
    SvSetCurrentEnv(root);
    SvMatrix identity;
    SvMtxIdentity(&identity);
    SvEnv::SetMatrix(root, &identity);
    const SvColouredVertex quad[4] = {{0xFF000000u, 0.0f, 0.0f, -1.0f},
                                      {0xFF000000u, 0.0f, 720.0f, -1.0f},
                                      {0xFF000000u, 1280.0f, 0.0f, -1.0f},
                                      {0xFF000000u, 1280.0f, 720.0f, -1.0f}};
    SvDrawPolygon(quad, 4, 4, 2);
    SvSetCurrentEnv(previous);
}

// Fills each service left null with the graphics system's own. stopAllSoundEffects gets no default
// here, which is why the state that uses it tests it first.
KdProcessServices withDefaults(KdProcessServices s) {
    if (!s.objectCount)
        s.objectCount = objectCount;
    if (!s.newestObjectSerial)
        s.newestObjectSerial = newestObjectSerial;
    if (!s.firstObject)
        s.firstObject = firstObject;
    if (!s.nextObject)
        s.nextObject = nextObject;
    if (!s.objectSerial)
        s.objectSerial = objectSerial;
    if (!s.objectCreator)
        s.objectCreator = objectCreator;
    if (!s.pendingObjects)
        s.pendingObjects = pendingObjects;
    if (!s.textureCount)
        s.textureCount = textureCount;
    if (!s.drawBlackScreen)
        s.drawBlackScreen = drawBlackScreen;
    return s;
}

KdProcessServices g_services = withDefaults({});

constexpr int32_t kWarnFrames = 180;
constexpr uint32_t kLevelOffFlags = 0x1FF08000u | 0x000F0000u;
constexpr uint32_t kMenuBack = 1u << 28;
constexpr uint32_t kMenuForward = 1u << 29;
constexpr uint32_t kMenuConfirm = 1u << 5;

// Writes up to 1023 characters and the terminator, so out must hold 1024 bytes. The cast to
// unsigned char is needed because toupper is undefined for negative char values.
void upperCopy(char* out, const char* in) {
    size_t i = 0;
    for (; in[i] && i < 1023; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(in[i])));
    out[i] = 0;
}

uint32_t gameStateRequests(uint32_t mask) {
    return *KdSystemGameState() & mask;
}

}  // namespace

// ---- Registrations ----

KdProcessEntry::KdProcessEntry(const char* name, KdProcessFactory factory)
    : factory_(factory), name_(name) {
    // Entries are appended, so the list keeps registration order. The name is held by pointer and
    // must outlive the entry.
    prev_ = g_processLast;
    if (g_processLast)
        g_processLast->next_ = this;
    else
        g_processFirst = this;
    g_processLast = this;
}

KdProcessEntry::~KdProcessEntry() {
    (prev_ ? prev_->next_ : g_processFirst) = next_;
    (next_ ? next_->prev_ : g_processLast) = prev_;
}

KdProcessEntry* KdProcessEntry::First() {
    return g_processFirst;
}

// The match is case-sensitive, unlike SetAutoBoot, and the first registered of two equal names
// wins.
KdProcessEntry* KdProcessEntry::Find(const char* name) {
    if (!name)
        return nullptr;
    for (KdProcessEntry* e = g_processFirst; e; e = e->next_)
        if (e->name_ && std::strcmp(e->name_, name) == 0)
            return e;
    return nullptr;
}

KdProcessMenuEntry::KdProcessMenuEntry(const char* process, const char* label, int32_t first,
                                       int32_t second)
    : process_(process), label_(label ? label : process), first_(first), second_(second) {
    // Appending matters here: the menu cursor is a count of steps from the first entry.
    prev_ = g_menuLast;
    if (g_menuLast)
        g_menuLast->next_ = this;
    else
        g_menuFirst = this;
    g_menuLast = this;
}

KdProcessMenuEntry::~KdProcessMenuEntry() {
    (prev_ ? prev_->next_ : g_menuFirst) = next_;
    (next_ ? next_->prev_ : g_menuLast) = prev_;
}

KdProcessMenuEntry* KdProcessMenuEntry::First() {
    return g_menuFirst;
}

void KdProcessSetServices(const KdProcessServices* services) {
    // A null argument brings back the default services.
    g_services = withDefaults(services ? *services : KdProcessServices{});
}

// ---- Manager ----

KdProcessManager::KdProcessManager(TaskSystem* system) : Task(system) {
    SetTag(YqMakeTag("PROC"));
    g_pKdProcessManager = this;
    // The entries are counted once, so a menu entry registered later is outside the cursor's
    // range. With no entries at all the manager finishes at once and boots nothing.
    for (KdProcessMenuEntry* e = KdProcessMenuEntry::First(); e; e = e->Next())
        ++menuCount_;
    if (menuCount_ > 0)
        ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipDraw);
    else
        finishSelf();
}

KdProcessManager::~KdProcessManager() {
    // Terminate takes the entry off the list, so the head moves on until the list is empty.
    while (running_)
        Terminate(running_);
    // A manager made later may have taken over the global, which must then stay as it is.
    if (g_pKdProcessManager == this)
        g_pKdProcessManager = nullptr;
}

void KdProcessManager::finishSelf() {
    SetStatus(GetStatus() | kStatusFinished);
    SetFlags(kInertFlags);
}

void KdProcessManager::setReady(bool on) {
    SetStatus(on ? (GetStatus() | kStatusReady) : (GetStatus() & ~kStatusReady));
}

Task* KdProcessManager::Launch(int32_t level, const char* name, int32_t first, int32_t second) {
    // Find rejects a null name, so the name can be used freely once an entry is found.
    KdProcessEntry* reg = KdProcessEntry::Find(name);
    if (!reg) {
        YqPrintf("[Process] Process name '%s' is invalid.\n", name ? name : "");
        return nullptr;
    }
    YqPrintf("[Process] Launch '%s' (%d, %d), level %d\n", name, first, second, level);
    Task* task = reg->Factory() ? reg->Factory()(this, name, first, second) : nullptr;
    if (!task) {
        YqPrintf("[Process] Launch '%s' ... Failed.\n", name);
        return nullptr;
    }
    // The record and its copy of the name share one block, with the name right behind the struct.
    // The caller's string may go away after the launch, and a single YqFree releases both.
    size_t n = std::strlen(name) + 1;
    auto* entry =
        static_cast<Running*>(YqAlloc(static_cast<uint32_t>(sizeof(Running) + n), YQ_CALLER()));
    if (!entry) {
        YqPrintf("[Process] Fatal: Process List Allocation failed.\n");
        // A task that cannot be listed could never be found or terminated by the manager, so it is
        // killed and the launch counts as failed.
        task->RequestKill();
        return nullptr;
    }
    char* copy = reinterpret_cast<char*>(entry + 1);
    std::memcpy(copy, name, n);
    *entry = {};
    entry->level = level;
    entry->name = copy;
    entry->first = first;
    entry->second = second;
    entry->launchTime = sceKernelGetSystemTimeWide();
    entry->serial = task->GetSerial();
    entry->task = task;
    entry->prev = nullptr;
    // New entries go to the tail, so list order is launch order; TerminateNewestOfLevel depends on
    // that.
    if (!running_) {
        running_ = entry;
    } else {
        Running* last = running_;
        while (last->next)
            last = last->next;
        last->next = entry;
        entry->prev = last;
    }
    return task;
}

Task* KdProcessManager::FindProcess(const char* name) const {
    if (!name)
        return nullptr;
    for (Running* e = running_; e; e = e->next)
        if (std::strcmp(e->name, name) == 0)
            return e->task;
    return nullptr;
}

KdProcessManager::Running* KdProcessManager::find(Task* task) const {
    for (Running* e = running_; e; e = e->next)
        if (e->task == task)
            return e;
    return nullptr;
}

int KdProcessManager::SetAutoBoot(const char* name, int32_t first, int32_t second) {
    // A null name turns the automatic boot off. An unknown name returns 0 and leaves the earlier
    // choice in place.
    if (!name) {
        autoBoot_ = nullptr;
        autoFirst_ = autoSecond_ = 0;
        return 1;
    }
    static char wanted[1024];
    static char candidate[1024];
    upperCopy(wanted, name);
    for (KdProcessEntry* e = KdProcessEntry::First(); e; e = e->Next()) {
        if (!e->Name())
            continue;
        upperCopy(candidate, e->Name());
        if (std::strcmp(wanted, candidate) == 0) {
            autoBoot_ = e;
            autoFirst_ = first;
            autoSecond_ = second;
            return 1;
        }
    }
    YqPrintf("[Process] Auto boot %s failed.\n", name);
    return 0;
}

void KdProcessManager::Terminate(Running* entry) {
    if (!entry)
        return;
    (entry->prev ? entry->prev->next : running_) = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    YqPrintf("[Process] '%s'(%d) is terminated.\n", entry->name,
             static_cast<int>(static_cast<uint32_t>(entry->serial)));
    // Both pointers are dropped before the entry is freed. The state machine reads a null main_ as
    // the main process having ended, and a null waited_ as leave to go on with the boot walk.
    if (main_ == entry->task)
        main_ = nullptr;
    if (waited_ == entry)
        waited_ = nullptr;
    // The task pointer and the name live in the entry, so the kill request and the log line must
    // come before the free.
    entry->task->RequestKill();
    YqFree(entry, YQ_CALLER());
}

int KdProcessManager::ReapFinished() {
    int any = 0;
    Running* e = running_;
    while (e) {
        // Terminate frees the entry, so its successor is read first.
        Running* next = e->next;
        if (e->task->GetStatus() & kStatusFinished) {
            Terminate(e);
            any = 1;
        }
        e = next;
    }
    return any;
}

void KdProcessManager::StopLevel(int32_t level) {
    // This only sets flags on the tasks. The entries stay listed until they are terminated, so the
    // level can still be taken down one by one.
    for (Running* e = running_; e; e = e->next)
        if (e->level == level)
            TaskAccess::SetFlagBits(e->task, kLevelOffFlags);
}

int KdProcessManager::TerminateNewestOfLevel(int32_t level) {
    // Searching from the tail ends later processes before the earlier ones they were started
    // after.
    Running* last = running_;
    while (last && last->next)
        last = last->next;
    for (Running* e = last; e; e = e->prev) {
        if (e->level == level) {
            Terminate(e);
            return 1;
        }
    }
    return 0;
}

void KdProcessManager::TakeSnapshot(KdResourceSnapshot* out) {
    *out = {};
    if (YqHeap* heap = KdSystemGetHeap()) {
        YqHeapStats stats{};
        YqHeapGetStats(heap, &stats);
        out->usedBlocks = stats.usedCount;
        // The highest serial is searched over the whole chain, so the result does not depend on
        // the chain's order. LeakCheck uses it as the line between old and new blocks.
        for (void* b = YqHeapGetNewestBlock(heap); b; b = YqHeapGetNextBlock(b)) {
            uint64_t serial = YqHeapGetBlockSerial(b);
            if (serial > out->newestBlockSerial)
                out->newestBlockSerial = serial;
        }
    }
    if (g_services.objectCount)
        out->objectCount = g_services.objectCount();
    if (g_services.newestObjectSerial)
        out->newestObjectSerial = g_services.newestObjectSerial();
    if (g_services.textureCount)
        out->textureCount = g_services.textureCount();
}

int KdProcessManager::LeakCheck(const KdResourceSnapshot& before) {
    KdResourceSnapshot now;
    TakeSnapshot(&now);
    int clean = 1;
    // A count that differs in either direction is reported, and the items newer than the snapshot
    // are then listed. With 40 blocks and newest serial 900 before, 41 blocks now lead to a list
    // of the blocks with serials from 901 on.
    if (now.objectCount != before.objectCount) {
        clean = 0;
        YqPrintf("[Process] : **** Fatal: Detected leak on Object Memory. ****\n");
        YqPrintf("[Process] : **** container count = %d (!= %d) ****\n", now.objectCount,
                 before.objectCount);
        if (g_services.firstObject && g_services.nextObject && g_services.objectSerial) {
            for (void* o = g_services.firstObject(); o; o = g_services.nextObject(o)) {
                if (g_services.objectSerial(o) > before.newestObjectSerial)
                    YqPrintf(
                        "[Process] : **** Leak container 0x%x, created(or enabled) at 0x%x "
                        "****\n",
                        guest::contains(o) ? guest::toGuest(o) : 0u,
                        g_services.objectCreator ? g_services.objectCreator(o) : 0u);
            }
        }
    }
    if (now.usedBlocks != before.usedBlocks) {
        clean = 0;
        YqPrintf("[Process] : **** Fatal: Detected leak on System Heap. ****\n");
        YqPrintf("[Process] : **** use block count = %d (!= %d) ****\n",
                 static_cast<int>(now.usedBlocks), static_cast<int>(before.usedBlocks));
        if (YqHeap* heap = KdSystemGetHeap()) {
            for (void* b = YqHeapGetNewestBlock(heap); b; b = YqHeapGetNextBlock(b)) {
                if (YqHeapGetBlockSerial(b) > before.newestBlockSerial)
                    YqPrintf("[Process] : **** Leak memory block 0x%x, allocated at 0x%x ****\n",
                             guest::toGuest(b), YqHeapGetBlockCaller(b));
            }
        }
    }
    if (now.textureCount != before.textureCount) {
        clean = 0;
        YqPrintf("[Process] Fatal: Detected leak on Texture Memory.\n");
        YqPrintf("[Process] : texture count = %d (!= %d)\n", now.textureCount, before.textureCount);
    }
    return clean;
}

bool KdProcessManager::bootWalk(int32_t waitState, int32_t endState) {
    // The walk passes over rows of other levels and rows whose launch fails, and ends at the row
    // without a name. After a launch the cursor stays on that row, and waitReady moves it on. For
    // levels 10, 100, 10 a level 10 walk launches the first row, waits, skips the second and
    // launches the third.
    for (;;) {
        if (!cursor_ || !cursor_->name) {
            state_ = endState;
            return true;
        }
        if (cursor_->level != level_) {
            ++cursor_;
            continue;
        }
        Task* task = Launch(cursor_->level, cursor_->name.get(), cursor_->first, cursor_->second);
        if (!task) {
            ++cursor_;
            continue;
        }
        waited_ = find(task);
        state_ = waitState;
        return true;
    }
}

bool KdProcessManager::waitReady(int32_t walkState, int32_t failState) {
    // A request to end or reboot breaks off the boot, even while a process is still starting.
    if (gameStateRequests(kKdGameStateEnd | kKdGameStateReboot)) {
        state_ = failState;
        return true;
    }
    if (!waited_) {
        // Finished and terminated before it reported ready: the walk goes on.
        ++cursor_;
        state_ = walkState;
        return true;
    }
    ++waited_->framesWaited;
    uint32_t status = waited_->task->GetStatus();
    int serial = static_cast<int>(static_cast<uint32_t>(waited_->serial));
    // Error is tested before ready, so a process that reports both still aborts the sequence.
    if (status & kStatusError) {
        YqPrintf("[Process] Fatal: '%s'(%d) stopped with error.  Sequence aborted.\n",
                 waited_->name, serial);
        waited_ = nullptr;
        state_ = failState;
        return true;
    }
    if (status & kStatusReady) {
        waited_ = nullptr;
        ++cursor_;
        state_ = walkState;
        return true;
    }
    // The test is for equality, so the warning is printed once per process and the wait itself
    // goes on.
    if (waited_->framesWaited == kWarnFrames)
        YqPrintf("[Process] Warning: '%s'(%d) does not respond.\n", waited_->name, serial);
    return false;
}

void KdProcessManager::Phase1Begin() {
    // Finished processes are removed before the states run, so an ended main or awaited process is
    // noticed in the same frame.
    ReapFinished();
    uint32_t* gameState = KdSystemGameState();
    // A step that returns true lets the next state run in the same frame; false leaves it for the
    // next frame.
    while (step(gameState)) {
    }
}

bool KdProcessManager::step(uint32_t* gameState) {
    switch (state_) {
        case kStateStart:
            // Taken before any boot process exists, this is the baseline for the check after level
            // 10 is gone. A reboot re-enters at the next state and keeps it.
            TakeSnapshot(&beforeBoot_);
            state_ = kStateSystemLevel;
            return true;
        // The reboot request must be cleared here, or waitReady would see it and abort the new
        // boot straight away.
        case kStateSystemLevel:
            *gameState &= ~kKdGameStateReboot;
            return beginLevel(10, kStateSystemWalk);
        case kStateSystemWalk:
            return bootWalk(kStateSystemWait, kStateSystemBooted);
        // A failure in level 10 leads to the shutdown of that level, whereas one in level 100
        // takes down level 100 and returns to the menu.
        case kStateSystemWait:
            return waitReady(kStateSystemWalk, kStateSystemLevelStop);
        case kStateSystemBooted:
            // The baseline for each game run: level 10 is up and level 100 is not. Later runs
            // return to the menu state directly, so this snapshot and the cursor position are
            // kept.
            TakeSnapshot(&beforeMain_);
            menuCursor_ = 0;
            state_ = kStateMenu;
            return true;
        case kStateMenu:
            return bootMenu();
        case kStateMenuClosed:
            menuShown_ = 0;
            state_ = kStateGameLevel;
            return true;
        case kStateGameLevel:
            return beginLevel(100, kStateGameWalk);
        case kStateGameWalk:
            return bootWalk(kStateGameWait, kStateGameBooted);
        case kStateGameWait:
            return waitReady(kStateGameWalk, kStateGameLevelStop);
        case kStateGameBooted:
        case kStateLaunchMain:
            return launchMain(gameState);
        case kStateMainRuns:
            return mainRuns(gameState);
        case kStateMainEnded:
            // The black screen stays on through the sound stop and the two pause states, and
            // stopMainLevel takes it off again.
            blackScreen_ = 1;
            state_ = kStateStopSounds;
            return true;
        case kStateStopSounds:
            if (g_services.stopAllSoundEffects)
                g_services.stopAllSoundEffects();
            state_ = kStatePause1;
            return false;
        case kStatePause1:
            state_ = kStatePause2;
            return false;
        case kStatePause2:
            state_ = kStateMainStopped;
            return false;
        case kStateMainStopped:
            return stopMainLevel();
        case kStateGameLevelStop:
            level100Booted_ = 0;
            StopLevel(100);
            state_ = kStateGameLevelTerminate;
            return true;
        case kStateGameLevelTerminate:
            return terminateLevel(100, kStateGameLevelNextFrame, kStateGameLevelDrain);
        // This state only lets a frame pass between two terminations.
        case kStateGameLevelNextFrame:
            state_ = kStateGameLevelTerminate;
            return false;
        case kStateGameLevelDrain:
            // Objects still pending would upset the object count, so the leak check waits until
            // there are none.
            if (!drainPending())
                return false;
            state_ = kStateGameLevelChecked;
            return true;
        case kStateGameLevelChecked:
            // The result is not used: a leak is logged and the sequence goes on to the menu.
            LeakCheck(beforeMain_);
            state_ = kStateMenu;
            return true;
        case kStateSystemLevelStop:
            StopLevel(10);
            state_ = kStateSystemLevelTerminate;
            return true;
        case kStateSystemLevelTerminate:
            return terminateLevel(10, kStateSystemLevelNextFrame, kStateSystemLevelDrain);
        case kStateSystemLevelNextFrame:
            state_ = kStateSystemLevelTerminate;
            return false;
        case kStateSystemLevelDrain:
            return systemLevelChecked(gameState);
        case kStateRebootCheck:
            // The request is read again here, so a reboot asked for since the leak check still
            // counts before the program quits.
            state_ = (*gameState & kKdGameStateReboot) ? kStateSystemLevel : kStateQuit;
            return true;
        case kStateQuit:
            *gameState |= kKdGameStateQuit;
            finishSelf();
            return false;
        default:
            state_ = kStateEnded;
            finishSelf();
            return false;
    }
}

// The boot walk of a level starts at the table's first row.
bool KdProcessManager::beginLevel(int32_t level, int32_t walkState) {
    cursor_ = KdSystemGetBootProcessTable();
    level_ = level;
    state_ = walkState;
    return true;
}

// The automatic boot goes on at once; otherwise the boot menu waits for its confirm press.
bool KdProcessManager::bootMenu() {
    // Requests are tested before the automatic boot, which would otherwise start the game again
    // instead of letting the program end.
    if (gameStateRequests(kKdGameStateEnd | kKdGameStateReboot)) {
        state_ = kStateSystemLevelStop;
        return true;
    }
    if (autoBoot_) {
        state_ = kStateMenuClosed;
        return true;
    }
    menuShown_ = 1;
    menuFlag_ = 1;
    YqPadClient* pad = BmPadManagerGetMenuPad();
    if (pad && menuCount_ > 0) {
        // The count is added before the subtraction so the remainder never goes negative: with 5
        // entries, back from 0 gives (0 + 5 - 1) % 5 = 4, and forward from 4 gives 0. Moving
        // follows the pad's repeat, while confirming needs a fresh press.
        if (pad->GetRepeat() & kMenuBack)
            menuCursor_ = (menuCursor_ + menuCount_ - 1) % menuCount_;
        if (pad->GetRepeat() & kMenuForward)
            menuCursor_ = (menuCursor_ + 1) % menuCount_;
        if (pad->GetPressed() & kMenuConfirm) {
            state_ = kStateMenuClosed;
            return true;
        }
    }
    return false;
}

// The main process: the automatic boot's, or the boot menu entry under the cursor.
bool KdProcessManager::launchMain(uint32_t* gameState) {
    level100Booted_ = 1;
    level_ = 1000;
    Task* task = nullptr;
    if (autoBoot_) {
        task = KdProcessLaunch(autoBoot_->Name(), autoFirst_, autoSecond_);
    } else {
        KdProcessMenuEntry* e = KdProcessMenuEntry::First();
        // The cursor is turned into an entry by stepping from the head; if the list ends first,
        // nothing is launched.
        for (int i = 0; e && i < menuCursor_; ++i)
            e = e->Next();
        if (e)
            task = KdProcessLaunch(e->Process(), e->FirstArg(), e->SecondArg());
    }
    // A failed launch leaves this null, so the next frame treats the main process as ended and the
    // run winds down to the menu.
    main_ = task;
    setReady(true);
    // The restart request that ended the last run is cleared below, or mainRuns would end the new
    // process as well.
    ++mainLaunches_;
    *gameState &= ~kKdGameStateRestartGame;
    state_ = kStateMainRuns;
    return false;
}

// A request ends the main process (unless held); without one it runs until it ends itself.
bool KdProcessManager::mainRuns(uint32_t* gameState) {
    if (gameStateRequests(kKdGameStateEnd | kKdGameStateReboot | kKdGameStateRestartGame)) {
        // While the hold bit is set the request stays pending, because nothing is cleared here,
        // and it takes effect once the bit goes.
        if (*gameState & kKdGameStateHoldMain)
            return false;
        // The process is only marked as finished; ReapFinished terminates it at the start of the
        // next frame.
        if (main_)
            TaskAccess::SetStatusBits(main_, kStatusFinished);
        main_ = nullptr;
        state_ = kStateMainEnded;
        return false;
    }
    // Terminate clears main_ when the process is reaped, so null here means that it ended by
    // itself or never started.
    if (main_)
        return false;
    state_ = kStateMainEnded;
    return true;
}

bool KdProcessManager::stopMainLevel() {
    blackScreen_ = 0;
    StopLevel(1000);
    setReady(false);
    state_ = kStateGameLevelStop;
    return true;
}

// One process of the level ends every other frame, newest first.
bool KdProcessManager::terminateLevel(int32_t level, int32_t nextFrameState, int32_t doneState) {
    // Three processes end in frames 0, 2 and 4, and frame 6 finds none left and moves on to the
    // done state.
    if (TerminateNewestOfLevel(level)) {
        state_ = nextFrameState;
        return false;
    }
    state_ = doneState;
    return true;
}

// True once the graphics object manager holds no pending objects.
bool KdProcessManager::drainPending() const {
    return !(g_services.pendingObjects && g_services.pendingObjects() >= 1);
}

bool KdProcessManager::systemLevelChecked(uint32_t* gameState) {
    // As after level 100, the check waits for pending objects, here against the snapshot from
    // before the first boot.
    if (!drainPending())
        return false;
    LeakCheck(beforeBoot_);
    // A reboot goes straight back to booting level 10, without taking a new baseline.
    state_ = (*gameState & kKdGameStateReboot) ? kStateSystemLevel : kStateRebootCheck;
    return true;
}

void KdProcessManager::DrawBegin() {
    if (blackScreen_ && g_services.drawBlackScreen)
        g_services.drawBlackScreen();
}

// ---- Global forms ----

Task* KdProcessLaunch(const char* name, int32_t first, int32_t second) {
    // Processes launched through this form belong to level 1000, the level of the main process,
    // and are stopped with it.
    return g_pKdProcessManager ? g_pKdProcessManager->Launch(1000, name, first, second) : nullptr;
}

Task* KdProcessFindProcess(const char* name) {
    return g_pKdProcessManager ? g_pKdProcessManager->FindProcess(name) : nullptr;
}

int KdProcessSetAutoBoot(const char* name, int32_t first, int32_t second) {
    return g_pKdProcessManager ? g_pKdProcessManager->SetAutoBoot(name, first, second) : 0;
}

int KdProcessReapFinished() {
    return g_pKdProcessManager ? g_pKdProcessManager->ReapFinished() : 0;
}

int KdProcessIsBooted() {
    return g_pKdProcessManager ? g_pKdProcessManager->IsBooted() : 0;
}

Task* KdProcessGetMainProcess() {
    return g_pKdProcessManager ? g_pKdProcessManager->GetMainProcess() : nullptr;
}

int32_t KdProcessGetMainLaunchCount() {
    return g_pKdProcessManager ? g_pKdProcessManager->GetMainLaunchCount() : 0;
}

void KdProcessSetMenuFlag() {
    if (g_pKdProcessManager)
        g_pKdProcessManager->SetMenuFlag(1);
}

void KdProcessClearMenuFlag() {
    if (g_pKdProcessManager)
        g_pKdProcessManager->SetMenuFlag(0);
}
