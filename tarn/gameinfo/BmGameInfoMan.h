#pragma once
// "BmGameInfoMan": the process that loads the game-information packages, binds them into the
// game information and keeps them loaded: the nine standing packages at start, a mission
// package per battle and the test-mission package on request. One package loads at a time.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class KdScene;

class BmGameInfoMan : public KdUnit {
  public:
    struct Slot {
        uint64_t resource;
        KdScene* scene;
        int32_t status;  // 0 free, 1 requested, 2 loading, 3 loaded, 4 failed
        int32_t keep;    // 0 keep, 1 release after binding, 2 until the mission ends
    };
    static constexpr int kSlotCount = 16;
    static constexpr uint32_t kBusy = 0x80000000u;
    static constexpr uint32_t kReady = 0x20000000u;

    BmGameInfoMan(Task* parent, int32_t first = 0, int32_t second = 0);
    ~BmGameInfoMan() override;
    void Phase1Begin() override { Step(); }
    void Kill() override;

    void Start();
    void Step();
    void RequestStandingPackages();
    // The slot index, or -1 when nothing was requested.
    int32_t Request(const char* directory, const char* file, int32_t keep);
    int32_t RequestMission();
    int32_t RequestTestMissionInfo();
    int IsSlotSettled(int32_t index) const;
    void Unload(int32_t index);
    void EndMission();
    void Reset();

    const Slot& GetSlot(int32_t index) const { return slots_[index]; }
    int32_t GetState() const { return state_; }

  private:
    void unloadSlot(Slot* slot);
    void unloadAll();
    void enableStep(bool on);

    Slot slots_[kSlotCount] = {};
    Slot* current_ = nullptr;
    int32_t state_ = 0;  // 0 idle, 1 searching, 2 loading
};

BmGameInfoMan* BmGetGameInfoMan();
Task* BmGameInfoManCreate(Task* parent, const char* name, int32_t first, int32_t second);
// Keeps the process entry linked into programs that use the manager.
void BmGameInfoManLink();
