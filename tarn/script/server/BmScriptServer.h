#pragma once
// The script server: the process that owns the script machine of the event scripts. It loads
// a mission's booter script and, one at a time, the event scripts it boots from
// "data/resource/event/script", registers the native command sets while a booter is set,
// queues up to 16 pending events, maps flag-bit ids onto the machine's integer flags and saves
// the machine's state as the "SSEV" chunk of the save stream.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/script/vm/ScriptValue.h"

class ScriptInstructionSet;
class ScriptParamManager;
class ScriptProcess;
class ScriptSystem;

// One queued event: its boot timing and eight boot parameters.
struct BootParam {
    static constexpr int kParams = 8;
    int32_t timing = 0;
    ScriptValue params[kParams];

    // Parameter i; an index outside 0..7 reports 8100 and is clamped.
    const ScriptValue& GetParam(int32_t i) const;
    void SetParam(int32_t i, const ScriptValue& value);
    void SetParamInt(int32_t i, int32_t n);
};

// The save-client interface: 1 on success, 0 on failure.
class BmSaveClient {
  public:
    virtual ~BmSaveClient() = default;
    virtual int Save() = 0;
    virtual int Load() = 0;
};

class BmScriptServer : public Task, public BmSaveClient {
  public:
    static constexpr uint32_t kEventRuns = 0x1;
    static constexpr uint32_t kSkipEnabled = 0x2;
    static constexpr uint32_t kSkipRequested = 0x4;
    static constexpr uint32_t kBooterLoading = 0x80000000u;
    static constexpr int kQueueSize = 16;
    static constexpr int kSlots = 5;
    static constexpr int kSlotSystem = 0;
    static constexpr int kSlotBattle = 2;
    static constexpr int kSlotTalk = 3;
    static constexpr int kSlotSound = 4;
    static constexpr int kNameBytes = 1024;
    static constexpr uint32_t kWorkBytes = 640;
    // Tries of an event start before the event is given up.
    static constexpr int kStartTries = 3;
    static constexpr const char* kFolder = "data/resource/event/script";

    explicit BmScriptServer(Task* parent);
    BmScriptServer(Task* parent, int32_t, int32_t) : BmScriptServer(parent) {}
    ~BmScriptServer() override;
    BmScriptServer(const BmScriptServer&) = delete;
    BmScriptServer& operator=(const BmScriptServer&) = delete;

    static BmScriptServer* GetInstance();

    void Phase1Begin() override { Update(); }
    void Kill() override { Release(); }

    int SetBooter(const char* name);
    void ReleaseBooter();
    int SetNativeSet(int slot, ScriptInstructionSet* set);
    int PushEvent(const BootParam& entry);
    int IsOnEvent() const { return (bits_ & kEventRuns) != 0; }
    BootParam* GetCurrentBootParam();
    void SetCurrentBootParam(int32_t index, const ScriptValue& value);
    int BootEvent(const char* name, int32_t number);
    void UpdateEvent();
    void SetBit(int32_t id, int32_t on);
    void ResetBit(int32_t id) { SetBit(id, 0); }
    int32_t CheckBit(int32_t id);
    int Save() override;
    int Load() override;
    void Update();
    void Release();

    uint32_t GetBits() const { return bits_; }
    void SetBits(uint32_t bits) { bits_ |= bits; }
    int32_t GetState() const { return state_; }
    int32_t GetQueueCount() const { return queueCount_; }
    int32_t GetCurrentIndex() const { return current_; }
    const BootParam& GetQueueEntry(int i) const { return queue_[i]; }
    ScriptSystem* GetSystem() const { return system_; }
    ScriptParamManager* GetParams() const { return params_; }
    int32_t GetSlot(int slot) const { return slot >= 0 && slot < kSlots ? slots_[slot] : 0; }
    const char* GetEventName() const { return eventName_; }
    int32_t GetEventNumber() const { return eventNumber_; }
    int32_t GetEventProcessId() const { return eventProcess_; }
    int32_t GetBooterBinary() const { return booterBinary_; }

  private:
    void resetValues();
    void registerNativeSets();
    void releaseNativeSets();
    int runEventQueue();
    int runBooterMain(ScriptProcess* process);
    int startEventScript(const void* data, const char* name, int32_t number);
    void finishEvent();
    void endEvent();
    void unloadBooter();
    void clearWorkFlags();
    void adjustQuiet(ScriptProcess* process, bool suspended);
    void showEvent(const char* name, int32_t number);
    void stepLoadEvent();
    // The flag kind and index of a flag-bit id; false (8107 reported) for no bit.
    static bool bitOf(int32_t id, int32_t* kind, int32_t* index, uint32_t* mask);

    uint32_t bits_ = 0;
    void* work_ = nullptr;
    ScriptParamManager* params_ = nullptr;
    ScriptSystem* system_ = nullptr;
    int32_t state_ = 0;
    BootParam queue_[kQueueSize];
    int32_t queueCount_ = 0;
    int32_t current_ = 0;  // the entry the booter decides on
    int32_t slots_[kSlots] = {};
    char booterName_[kNameBytes] = {};
    uint64_t booterResource_ = 0;
    int32_t booterBinary_ = 0;
    int32_t booterProcess_ = 0;
    char eventName_[kNameBytes] = {};
    uint64_t eventResource_ = 0;
    int32_t eventBinary_ = 0;
    int32_t eventProcess_ = 0;
    int32_t eventNumber_ = 0;
    int32_t startTries_ = 0;
};

// Links the server's process registration into the program.
void BmScriptServerLink();
// Whether an event script runs (0 without a server; no message).
int BmScriptServerIsOnEvent();
