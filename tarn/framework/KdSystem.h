#pragma once
// The runtime's global state and per-frame driver: the system heap served from kernel memory
// blocks, the copy of the system configuration table, the settings block, the copy of the boot
// process table, and the task system whose first task is the process manager. KdSystem::Update
// runs the task walks of one frame in their fixed order.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"

class TaskSystem;
class YqHeap;
class KdProcessManager;

constexpr uint32_t kKdConfigTableSize = 144;
constexpr uint32_t kKdSystemHeapSize = 0x380000;

// Game-state word.
constexpr uint32_t kKdGameStateQuit = 1u << 0;
constexpr uint32_t kKdGameStateEnd = 1u << 1;
constexpr uint32_t kKdGameStateReboot = 1u << 2;
constexpr uint32_t kKdGameStateRestartGame = 1u << 3;
constexpr uint32_t kKdGameStateHoldMain = 1u << 4;

// Boot process table row as the program compiles it in; a row whose name is 0 ends the table.
struct KdBootProcess {
    int32_t level;
    const char* name;
    int32_t first;
    int32_t second;
};

// Row of the copied table: the name refers into the copy's name area.
struct KdBootProcessRow {
    int32_t level;
    guest::GuestPtr<const char> name;
    int32_t first;
    int32_t second;
};
static_assert(sizeof(KdBootProcessRow) == 16);
static_assert(offsetof(KdBootProcessRow, name) == 4 && offsetof(KdBootProcessRow, first) == 8 &&
              offsetof(KdBootProcessRow, second) == 12);

// Settings block: 20 words (see KdSystemInitSettings).
struct KdSettings {
    uint32_t words[20];
    float GetFloat(int i) const;
    void SetFloat(int i, float v);
};
constexpr int kKdSettingTimeStep = 8;
constexpr int kKdSettingFrameInterval = 9;
constexpr int kKdSettingTimeScale = 10;
constexpr int kKdSettingMenuPad = 12;
constexpr int kKdSettingConfirmButton = 13;
constexpr int kKdSettingDisplayMode = 18;
constexpr int kKdSettingFrameTime = 19;

// Steps of other modules that one frame runs; each may be left unset (the environment hooks
// then fall back to the environment server).
struct KdSystemHooks {
    void (*preUpdate)();         // the game's step before the task walks
    bool (*hasEnvServer)();      // the environment server exists
    void (*makeRoot1Current)();  // root environment 1 becomes the current draw environment
    void (*renderAll)();         // render all four root environments
    void (*renderRoot3)();       // render root environment 3 only
};
void KdSystemSetHooks(const KdSystemHooks* hooks);
// Whether the environment server exists (through the installed hook).
int KdSystemHasEnvServer();

void KdSystemSetConfigTable(const void* table);
const uint8_t* KdSystemGetConfigTable();
uint32_t KdSystemGetConfigWord(int index);
void KdSystemInitSettings();
void KdSystemTermSettings();
KdSettings* KdSystemGetSettings();
uint32_t* KdSystemGameState();
// The program's debug switch: 0 from the start-up settings; nothing in the game sets it again.
uint32_t KdSystemGetDebugSwitch();
void KdSystemSetDebugSwitch(uint32_t on);

int SetSystemBootProcessTable(const KdBootProcess* rows);
// The copy: all rows with the end row, then every name with its terminator.
const KdBootProcessRow* KdSystemGetBootProcessTable();

void KdSystemSetFrameTime(float interval);
float KdSystemSetFrameInterval(int vblanks);
int KdSystemPrint(const char* text);

// Kernel blocks: 64-byte aligned, the block id stored 64 bytes before the address.
void* KdSystemAlloc(uint32_t size);
void KdSystemFree(void* address);

// The system heap: created on first use over a 3.5 MB kernel block (absent when refused).
// The program's global operator new serves from it through KdSystemHeapNew/KdSystemHeapDelete.
YqHeap* KdSystemGetHeap();
int KdSystemCreateHeap();
void KdSystemDestroyHeap();
void* KdSystemHeapNew(uint32_t size, uint32_t caller);
void KdSystemHeapDelete(void* p, uint32_t caller);

int KdSystemInit();
int KdSystemTerm();
TaskSystem* KdSystemGetTaskSystem();
KdProcessManager* KdSystemGetProcessManager();
void KdSystemSetHalt(int on);
using KdHaltHook = void (*)();
void KdSystemSetHaltHook(KdHaltHook hook);
// First and third halt hooks (the second is KdSystemSetHaltHook's).
void KdSystemSetHaltHooks(KdHaltHook first, KdHaltHook third);

// Name of the performance dump under "root+".
constexpr const char* kKdPerformanceFile = "task_pfc.dat";

struct KdSystem {
    static int Update(int ignored, int dump);
};
