#pragma once
// Processes: task classes registered under a name, launched as children of the process
// manager and watched until they finish. The manager (the first task of the tree) boots the
// boot table's levels one process at a time, waits for each to report ready, launches the main
// process, shuts levels down newest first, checks for leaks and finally asks the program to
// quit or boots again.
#include <cstdint>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/Task.h"

class YqPadClient;

using KdProcessFactory = Task* (*)(Task* parent, const char* name, int32_t first, int32_t second);

class KdProcessEntry {
  public:
    KdProcessEntry(const char* name, KdProcessFactory factory);
    ~KdProcessEntry();
    KdProcessEntry(const KdProcessEntry&) = delete;
    KdProcessEntry& operator=(const KdProcessEntry&) = delete;

    static KdProcessEntry* First();
    static KdProcessEntry* Find(const char* name);
    KdProcessEntry* Next() const { return next_; }
    const char* Name() const { return name_; }
    KdProcessFactory Factory() const { return factory_; }

  private:
    KdProcessEntry* prev_ = nullptr;
    KdProcessEntry* next_ = nullptr;
    KdProcessFactory factory_;
    const char* name_;
};

// Registers a process class T whose constructor takes (Task* parent, int32_t first,
// int32_t second).
template <class T>
Task* KdProcessCreate(Task* parent, const char*, int32_t first, int32_t second) {
    return new T(parent, first, second);
}

class KdProcessMenuEntry {
  public:
    KdProcessMenuEntry(const char* process, const char* label, int32_t first = 0,
                       int32_t second = 0);
    ~KdProcessMenuEntry();
    KdProcessMenuEntry(const KdProcessMenuEntry&) = delete;
    KdProcessMenuEntry& operator=(const KdProcessMenuEntry&) = delete;

    static KdProcessMenuEntry* First();
    KdProcessMenuEntry* Next() const { return next_; }
    const char* Process() const { return process_; }
    const char* Label() const { return label_; }
    int32_t FirstArg() const { return first_; }
    int32_t SecondArg() const { return second_; }

  private:
    KdProcessMenuEntry* prev_ = nullptr;
    KdProcessMenuEntry* next_ = nullptr;
    const char* process_;
    const char* label_;
    int32_t first_;
    int32_t second_;
};

// What the leak check and the shut-down read of modules above the framework; the object and
// texture answers and the black screen default to the graphics object manager and the
// environment server's root 2, the sound stop to nothing.
struct KdProcessServices {
    int32_t (*objectCount)();
    uint64_t (*newestObjectSerial)();
    void* (*firstObject)();
    void* (*nextObject)(void* object);
    uint64_t (*objectSerial)(void* object);
    uint32_t (*objectCreator)(void* object);
    int32_t (*pendingObjects)();
    int32_t (*textureCount)();
    void (*stopAllSoundEffects)();
    void (*drawBlackScreen)();
};
void KdProcessSetServices(const KdProcessServices* services);

struct KdResourceSnapshot {
    uint32_t usedBlocks;
    uint32_t reserved0;
    int32_t objectCount;
    int32_t textureCount;
    uint64_t newestBlockSerial;
    uint32_t reserved1;
    uint32_t reserved2;
    uint64_t newestObjectSerial;
};

class KdProcessManager : public Task {
  public:
    struct Running {
        Running* prev;
        Running* next;
        int32_t level;
        const char* name;
        int32_t first;
        int32_t second;
        int32_t framesWaited;
        int32_t reserved;
        uint64_t launchTime;
        uint64_t serial;
        Task* task;
    };

    explicit KdProcessManager(TaskSystem* system);
    ~KdProcessManager() override;

    Task* Launch(int32_t level, const char* name, int32_t first, int32_t second);
    Task* FindProcess(const char* name) const;
    int SetAutoBoot(const char* name, int32_t first, int32_t second);
    void Terminate(Running* entry);
    int ReapFinished();
    int IsBooted() const { return (GetStatus() & kStatusReady) != 0; }
    void StopLevel(int32_t level);
    int TerminateNewestOfLevel(int32_t level);
    int LeakCheck(const KdResourceSnapshot& before);
    static void TakeSnapshot(KdResourceSnapshot* out);

    void Phase1Begin() override;
    void Phase2Begin() override {}
    void DrawBegin() override;

    // States of the manager's update, by number.
    enum State : int32_t {
        kStateEnded = -1,
        kStateStart = 0,         // before-boot snapshot
        kStateSystemLevel = 1,   // the level-10 boot begins
        kStateSystemWalk = 2,    // launch the next level-10 process
        kStateSystemWait = 3,    // wait for it to be ready
        kStateSystemBooted = 4,  // before-main snapshot
        kStateMenu = 10,         // automatic boot or the boot menu
        kStateMenuClosed = 11,
        kStateGameLevel = 20,  // the level-100 boot begins
        kStateGameWalk = 21,
        kStateGameWait = 22,
        kStateGameBooted = 23,
        kStateLaunchMain = 30,
        kStateMainRuns = 31,
        kStateMainEnded = 32,  // black screen on
        kStateStopSounds = 33,
        kStatePause1 = 34,
        kStatePause2 = 35,
        kStateMainStopped = 36,  // black screen off, level 1000 off
        kStateGameLevelStop = 40,
        kStateGameLevelTerminate = 41,
        kStateGameLevelNextFrame = 42,
        kStateGameLevelDrain = 45,
        kStateGameLevelChecked = 46,
        kStateSystemLevelStop = 50,
        kStateSystemLevelTerminate = 51,
        kStateSystemLevelNextFrame = 52,
        kStateSystemLevelDrain = 54,
        kStateRebootCheck = 55,
        kStateQuit = 56,
    };
    int32_t GetState() const { return state_; }
    Running* GetRunning() const { return running_; }
    Task* GetMainProcess() const { return main_; }
    int32_t GetMainLaunchCount() const { return mainLaunches_; }
    int GetBlackScreen() const { return blackScreen_; }
    int GetMenuShown() const { return menuShown_; }
    int GetMenuCursor() const { return menuCursor_; }
    void SetMenuFlag(int on) { menuFlag_ = on; }

  private:
    Running* find(Task* task) const;
    void finishSelf();
    // The boot walk of the current level; false when the frame's work is done.
    bool bootWalk(int32_t waitState, int32_t endState);
    bool waitReady(int32_t walkState, int32_t failState);
    void setReady(bool on);
    // One state of the update: true when the next state runs in the same frame.
    bool step(uint32_t* gameState);
    bool beginLevel(int32_t level, int32_t walkState);
    bool bootMenu();
    bool launchMain(uint32_t* gameState);
    bool mainRuns(uint32_t* gameState);
    bool stopMainLevel();
    bool terminateLevel(int32_t level, int32_t nextFrameState, int32_t doneState);
    bool drainPending() const;
    bool systemLevelChecked(uint32_t* gameState);

    int32_t state_ = 0;
    Running* running_ = nullptr;
    const KdBootProcessRow* cursor_ = nullptr;
    int32_t level_ = 0;
    Running* waited_ = nullptr;
    int32_t mainLaunches_ = 0;
    int32_t blackScreen_ = 0;
    int32_t menuFlag_ = 0;
    int32_t level100Booted_ = 0;
    int32_t menuShown_ = 0;
    int32_t menuCount_ = 0;
    int32_t menuCursor_ = 0;
    Task* main_ = nullptr;
    KdProcessEntry* autoBoot_ = nullptr;
    int32_t autoFirst_ = 0;
    int32_t autoSecond_ = 0;
    KdResourceSnapshot beforeMain_ = {};
    KdResourceSnapshot beforeBoot_ = {};
};

extern KdProcessManager* g_pKdProcessManager;

Task* KdProcessLaunch(const char* name, int32_t first, int32_t second);
Task* KdProcessFindProcess(const char* name);
int KdProcessSetAutoBoot(const char* name, int32_t first, int32_t second);
int KdProcessReapFinished();
int KdProcessIsBooted();
Task* KdProcessGetMainProcess();
int32_t KdProcessGetMainLaunchCount();
void KdProcessSetMenuFlag();
void KdProcessClearMenuFlag();
